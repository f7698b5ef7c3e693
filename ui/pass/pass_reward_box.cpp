/*
 * Builds one reward cell of the pass as a button whose look is fixed at construction. The
 * constructor picks an accent colour from the kind of reward (an item, coins or nothing yet), then
 * runs _style for the frame, _add_picture for the content and track stripe, and _add_marks for the
 * state. The steps share the accent and the child named "Contenido", which _add_picture creates
 * and _add_marks looks up, so their order matters. Children are placed by hand from reward.size.
 */
#include "ui/pass/pass_reward_box.h"

#include "engine/box_container.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/zeroroda.h"
#include "ui/palette.h"
#include "ui/pass/pass_screen.h"

namespace {

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// t = 0 gives a and t = 1 gives b; the alphas of both are ignored in favour of the alpha argument.
// A red of 0.06 blended 0.12 of the way to 1 becomes about 0.17.
QColor blend(const QColor& a, const QColor& b, double t, double alpha) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(alpha));
}

} // namespace

PassRewardBox::PassRewardBox(const Reward& reward)
    : engine::Button(QString(), QStringLiteral("Premio_%1_%2").arg(reward.track).arg(reward.level)),
      _track(reward.track), _level(reward.level) {
    setFocusPolicy(Qt::NoFocus);
    set_clip_contents(true);
    set_custom_minimum_size(reward.size);
    set_size(reward.size);
    // An item takes precedence over coins, here and in _add_picture; the two must test in the same
    // order or the accent would not match the picture. The "premio" meta holds the item's name,
    // "zerorodas:50" for 50 coins, or an empty string.
    const bool item = !reward.item.isEmpty();
    QColor accent;
    if (item) {
        accent = CosmeticArt::rarity_color(reward.item);
        set_meta("premio", reward.item);
    } else if (reward.coins > 0) {
        accent = CosmeticUi::BITS_COLOR;
        set_meta("premio", QStringLiteral("zerorodas:%1").arg(reward.coins));
    } else {
        accent = with_alpha(Palette::TEXT_DIM, 0.6);
        set_meta("premio", QString());
    }
    set_meta("estado", reward.state);
    _style(accent, item, reward.next);
    _add_picture(reward, accent);
    _add_marks(reward);
}

void PassRewardBox::_style(const QColor& accent, bool item, bool next) {
    const QColor base = QColor::fromRgbF(0.06f, 0.04f, 0.14f);
    const QColor fill = blend(base, accent, item ? 0.12 : 0.05, 0.97);
    // The next reward is framed in yellow whatever its kind. Otherwise the border takes the
    // accent, stronger for an item than for coins or an empty cell.
    const QColor border = next ? Palette::YELLOW : with_alpha(accent, item ? 0.9 : 0.5);
    const bool glow = next || item;
    auto normal = Palette::neon_box(border, fill, glow ? 2 : 1, glow ? 5.0 : 0.0);
    // These looks share one box, so the cell changes only on hover; any edit to that box would
    // show in all five.
    for (const char* look : {"normal", "pressed", "hover_pressed", "disabled", "focus"})
        add_stylebox_override(QString::fromLatin1(look), normal);
    auto hover = Palette::neon_box(next ? Palette::YELLOW : accent,
                                   with_alpha(Palette::lightened(fill, 0.06), fill.alphaF()),
                                   glow ? 2 : 1, glow ? 5.0 : 0.0);
    add_stylebox_override(QStringLiteral("hover"), hover);
}

void PassRewardBox::_add_picture(const Reward& reward, const QColor& accent) {
    auto* content = new engine::VBoxContainer(QStringLiteral("Contenido"));
    content->set_separation(0);
    content->set_alignment(engine::BoxContainer::Align::Center);
    content->set_mouse_filter(MouseFilter::Ignore);
    add_child(content);
    // The content starts at 3 and ends 4 above the bottom, where the stripe begins. In a cell 80
    // high it covers 3 to 76 and the stripe 76 to 78.
    content->set_rect(QRectF(0, 3, reward.size.width(), reward.size.height() - 7));

    engine::Control* picture = nullptr;
    engine::Label* caption = nullptr;
    if (!reward.item.isEmpty()) {
        picture = CosmeticUi::thumbnail(reward.item, 1);
    } else if (reward.coins > 0) {
        auto* holder = new engine::CenterContainer(QStringLiteral("Dibujo"));
        auto* coin = new Zeroroda(2);
        coin->setObjectName(QStringLiteral("Moneda"));
        // The shine interval depends on the level, so coins on consecutive levels do not keep
        // flashing together: level 5 gives 3.0, level 6 gives 3.7 and level 9 gives 5.8.
        coin->shine_every = 3.0 + (reward.level % 5) * 0.7;
        holder->add_child(coin);
        picture = holder;
        caption = LobbyUi::plain_label(QStringLiteral("+%1").arg(reward.coins), 10,
                                       Palette::lightened(accent, 0.3), engine::Label::HAlign::Center);
    } else {
        picture = LobbyUi::plain_label(QStringLiteral("?"), 20, with_alpha(Palette::TEXT_DIM, 0.7),
                                       engine::Label::HAlign::Center);
        caption = LobbyUi::label(QStringLiteral("PASS_SOON_SHORT"), 8,
                                 with_alpha(Palette::TEXT_DIM, 0.8), engine::Label::HAlign::Center);
        caption->set_meta("texto_chico", true);
        caption->set_ellipsis(true);
    }
    picture->set_mouse_filter(MouseFilter::Ignore);
    picture->set_v_size_flags(EXPAND_FILL);
    content->add_child(picture);
    // Items have no caption, so their thumbnail gets the whole height.
    if (caption) {
        caption->setObjectName(QStringLiteral("Leyenda"));
        content->add_child(caption);
    }

    auto* stripe = new engine::Panel(QStringLiteral("Franja"));
    // Only "pagado" gets the paid colour; another track name falls back to the free one.
    stripe->add_stylebox_override(
        QStringLiteral("panel"),
        engine::StyleBoxFlat::make(with_alpha(reward.track == QLatin1String("pagado") ? PassScreen::PAID
                                                                                      : PassScreen::FREE,
                                              0.85)));
    stripe->set_mouse_filter(MouseFilter::Ignore);
    add_child(stripe);
    stripe->set_rect(QRectF(2, reward.size.height() - 4, reward.size.width() - 4, 2));
}

void PassRewardBox::_add_marks(const Reward& reward) {
    // Found by object name, and used below without a null check, so _add_picture must have run and
    // the name must stay the same in both places.
    auto* content = find<engine::Control>(QStringLiteral("Contenido"));
    // The marks are 10 wide, so starting 13 from the right edge leaves a margin of 3, equal to the
    // one above.
    const QPointF corner(reward.size.width() - 13, 3);
    if (reward.state == QLatin1String("tuyo")) {
        content->set_tint(engine::Tint(0.8f, 0.8f, 0.85f));
        IconGlyph* tick = LobbyUi::glyph(QStringLiteral("check"), Palette::GREEN, 10);
        tick->setObjectName(QStringLiteral("Ganado"));
        add_child(tick);
        tick->set_rect(QRectF(corner, QSizeF(10, 10)));
    } else if (reward.state == QLatin1String("pase")) {
        IconGlyph* lock = LobbyUi::glyph(QStringLiteral("candado"), PassScreen::PAID, 10);
        lock->setObjectName(QStringLiteral("Candado"));
        add_child(lock);
        lock->set_rect(QRectF(corner, QSizeF(10, 10)));
    } else if (!reward.next) {
        // Reached for a state other than "tuyo" and "pase" when the reward is not the next one.
        // The tint goes on the content alone, so the frame and stripe keep their colours.
        content->set_tint(engine::Tint(0.62f, 0.6f, 0.74f));
    }
}
