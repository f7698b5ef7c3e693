/*
 * Shared helpers that build and update small pieces of the interface: duration texts, icons,
 * screen headers, the bits badge and cosmetic thumbnails. The header and the thumbnails look up
 * the running Session themselves and have a fallback when there is none. A badge carries its state
 * as metadata, which set_bits reads to choose between a coin effect and a plain text change, timed
 * by a clock that callers can replace.
 */
#include "ui/kit/cosmetic_ui.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"
#include "ui/kit/zeroroda_fx.h"
#include "ui/msec_clock.h"
#include "ui/palette.h"

#include <cmath>

namespace {
// Created on first use, so it does not depend on the order in which static objects are set up.
MsecClock& shared_clock() {
    static MsecClock c;
    return c;
}
} // namespace

void CosmeticUi::set_clock(std::function<qint64()> msec) {
    shared_clock().set(std::move(msec));
}

qint64 CosmeticUi::now_msec() {
    return shared_clock().now();
}

// Searches each live scene tree and returns the first match, or null; callers must check.
Session* CosmeticUi::session() {
    for (engine::SceneTree* tree : engine::SceneTree::instances())
        if (auto* s = qobject_cast<Session*>(tree->find_node(QStringLiteral("Session"))))
            return s;
    return nullptr;
}

// Shows the two largest units, rounded down: 90061 s gives 1 day 1 hour, and 7325 s gives 2 hours
// 2 minutes. Anything under a minute, including zero, negative and non-finite input, reads as 1
// minute. The cap keeps huge values within the range of qint64 before the conversion.
QString CosmeticUi::time_left(double seconds) {
    qint64 s = 0;
    if (std::isfinite(seconds) && seconds > 0)
        s = seconds >= 9.0e15 ? qint64(9.0e15) : qint64(std::trunc(seconds));
    const qint64 days = s / 86400;
    const qint64 hours = (s % 86400) / 3600;
    const qint64 minutes = (s % 3600) / 60;
    if (days > 0)
        return engine::Tr::t(QStringLiteral("TIME_DAYS_HOURS"), {{"d", days}, {"h", hours}});
    if (hours > 0)
        return engine::Tr::t(QStringLiteral("TIME_HOURS_MINUTES"), {{"h", hours}, {"m", minutes}});
    return engine::Tr::t(QStringLiteral("TIME_MINUTES"), {{"m", std::max<qint64>(minutes, 1)}});
}

engine::TextureRect* CosmeticUi::menu_icon(const QString& name, int side) {
    QImage image(QString::fromLatin1(MENU_ICON_PATH).arg(name));
    if (image.isNull())
        image = QImage(); // an empty picture that still takes its square
    auto* icon = new engine::TextureRect(image, QStringLiteral("Icono"));
    icon->set_expand(false);
    icon->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    icon->set_custom_minimum_size(QSizeF(side, side));
    icon->set_v_size_flags(engine::Control::SHRINK_CENTER);
    icon->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return icon;
}

BitsBadge* CosmeticUi::bits_badge(qint64 amount, int font_size) {
    return new BitsBadge(amount, font_size);
}

// Returns the row together with the parts a screen still has to deal with: the back button has no
// action yet and the subtitle is empty. The row is not added to a parent here.
CosmeticUi::ScreenHeader CosmeticUi::header(const QString& title_key, const QString& icon,
                                            const QColor& title_color) {
    ScreenHeader h;
    h.fila = new engine::HBoxContainer(QStringLiteral("Encabezado"));
    h.fila->set_separation(10);

    h.volver = new engine::Button({}, QStringLiteral("Volver"));
    h.volver->set_text_key(QStringLiteral("NAV_BACK"));
    h.volver->set_font_size(10);
    h.volver->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(h.volver, Palette::NEON_CYAN, false);
    LobbyUi::pad_sides(h.volver);
    h.fila->add_child(h.volver);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(0);
    column->set_h_size_flags(engine::Control::EXPAND_FILL);
    auto* title_row = new engine::HBoxContainer(QStringLiteral("FilaTitulo"));
    title_row->set_separation(6);
    title_row->add_child(menu_icon(icon, 20));
    engine::Label* title = LobbyUi::label(title_key, 16, title_color);
    title->setObjectName(QStringLiteral("Titulo"));
    title_row->add_child(title);
    column->add_child(title_row);
    h.subtitulo = LobbyUi::label(QString(), 10, Palette::TEXT_DIM);
    h.subtitulo->setObjectName(QStringLiteral("Subtitulo"));
    h.subtitulo->set_autowrap(true);
    column->add_child(h.subtitulo);
    h.fila->add_child(column);

    Session* s = session();
    // Without a session the badge starts at 0.
    h.bits = bits_badge(s ? s->bits() : 0);
    h.bits->setObjectName(QStringLiteral("MisBits"));
    h.fila->add_child(h.bits);
    return h;
}

void CosmeticUi::set_bits(engine::Control* badge, qint64 amount, engine::Control* toward) {
    if (!badge)
        return;
    const QVariant before_meta = badge->meta(AMOUNT_META);
    // A badge with no recorded amount counts as unchanged, so its first update plays no effect.
    const qint64 before = before_meta.isValid() ? before_meta.toLongLong() : amount;
    // Recorded before any effect starts, so that the metadata holds the target while the label may
    // still be counting. A second call during the count then compares with that target, not with
    // the number on screen.
    badge->set_meta(AMOUNT_META, amount);
    const qint64 since = badge->meta(SINCE_META, qint64(0)).toLongLong();
    const bool fresh = now_msec() - since < SETTLE_MSEC;
    // An effect needs a real change, a badge older than SETTLE_MSEC and one that is visible. If
    // play declines, the text is set directly below.
    if (amount != before && !fresh && badge->is_visible_in_tree() &&
        ZerorodaFx::play(badge, before, amount, toward))
        return;
    if (badge->has_meta(EFFECT_META) && ZerorodaFx::owner_of(badge))
        return; // the running effect writes the latest amount when it ends
    // No effect owns the badge at this point, so a leftover mark is cleared before the label is
    // written.
    badge->remove_meta(EFFECT_META);
    if (auto* label = badge->find<engine::Label>(QStringLiteral("Cantidad")))
        label->set_text(LobbyUi::thousands(amount));
}

// A name style is previewed on the player's own name; other kinds, or a missing name, use the
// stock picture. A non-empty name implies a session, which is why s is used unchecked further
// down.
engine::Control* CosmeticUi::thumbnail(const QString& id, int pixel_scale) {
    Session* s = session();
    const QString name = s ? s->settings().player_name : QString();
    if (Cosmetics::kind(id) != QLatin1String("nombre") || name.isEmpty())
        return CosmeticArt::thumbnail(id, pixel_scale);
    auto* box = new engine::MarginContainer(QStringLiteral("Miniatura"));
    box->set_margins(4, 0, 4, 0);
    box->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    // The font grows by 3 per scale step from a minimum of 12: a scale of 2 gives 15, and 0 or
    // less counts as 1.
    MarqueeLabel* marquee = MarqueeLabel::make(name, 9 + 3 * std::max(1, pixel_scale));
    marquee->setObjectName(QStringLiteral("MiNombreMuestra"));
    marquee->label->set_h_align(engine::Label::HAlign::Center);
    marquee->label->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    marquee->set_v_size_flags(engine::Control::SHRINK_CENTER);
    box->add_child(marquee);
    const QString style = Cosmetics::value(id);
    // Decorated at the end of the frame, once the marquee has laid its label out.
    QPointer<MarqueeLabel> guard(marquee);
    auto decorate = [guard, style] {
        if (guard && guard->label)
            CosmeticArt::decorate_name(guard->label, style);
    };
    // Outside a tree there is no end of frame to wait for, so the style is applied at once. The
    // guarded pointer covers a marquee deleted before a deferred call runs.
    if (s->tree())
        s->tree()->call_end_of_frame(marquee, decorate);
    else
        decorate();
    return box;
}
