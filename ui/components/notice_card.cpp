/*
 * Shows notices one at a time on a card that slides in from above, waits and slides out again. The
 * push methods add to _queue and start _show_next() only when nothing is showing. From there a
 * card goes through _build(), _slide_in() one frame later and dismiss(), whose last step calls
 * _show_next() again. _busy stays true along this whole chain and falls only when the queue is
 * found empty, which keeps two cards from overlapping.
 */
#include "ui/components/notice_card.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <cmath>

NoticeCard::NoticeCard() : engine::Control(QStringLiteral("TarjetaAviso")) {
    // This control covers its whole parent, so it ignores the pointer and leaves presses outside
    // the card to what lies below.
    set_mouse_filter(MouseFilter::Ignore);
}

void NoticeCard::_enter_tree() {
    set_name(QStringLiteral("TarjetaAviso"));
    set_full_rect();
    setZValue(DRAW_ORDER);
}

// Only the first item counts. An empty list, or a first item outside the catalogue, gives cyan.
QColor NoticeCard::color_for(const QStringList& items) {
    if (!items.isEmpty() && Cosmetics::in_catalog(items.first()))
        return CosmeticArt::rarity_color(items.first());
    return Palette::NEON_CYAN;
}

void NoticeCard::push(const QString& text, const QStringList& items, const QImage& icon) {
    _queue.append(Notice{text, items, icon, QString()});
    if (!_busy)
        _show_next();
}

void NoticeCard::push_key(const QString& key, const QImage& icon) {
    // The text stays empty and the key travels in its place; _build() hands it to the label.
    _queue.append(Notice{QString(), {}, icon, key});
    if (!_busy)
        _show_next();
}

void NoticeCard::take_notices(Session* session) {
    if (!session)
        return;
    const NoticeQueue waiting = session->take_notices();
    // value(i) gives an empty list when there are fewer item lists than texts. With three texts
    // and two lists, the third notice simply has no items.
    for (int i = 0; i < waiting.texts.size(); ++i)
        push(waiting.texts.at(i), waiting.items.value(i));
}

engine::PanelContainer* NoticeCard::_build(const Notice& notice) {
    const QColor color = color_for(notice.items);
    auto* card = new engine::PanelContainer(QStringLiteral("Aviso"));
    card->set_custom_minimum_size(QSizeF(WIDTH, 0));
    auto box = Palette::neon_box(color, QColor::fromRgbF(0.03f, 0.05f, 0.16f, 0.97f), 2, 8);
    box->set_content_margins(6);
    card->add_stylebox_override("panel", box);

    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(8);
    card->add_child(row);

    const QString first = notice.items.isEmpty() ? QString() : notice.items.first();
    engine::Control* picture = nullptr;
    // An icon given by the caller wins, then the thumbnail of the first item if the catalogue has
    // it, and the bell covers the rest.
    if (!notice.icono.isNull()) {
        // Doubled without smoothing, so pixel art stays sharp: a 16 x 16 icon becomes 32 x 32,
        // each pixel a block of 2 x 2.
        auto* image = new engine::TextureRect(notice.icono.scaled(notice.icono.size() * 2,
                                                                  Qt::IgnoreAspectRatio,
                                                                  Qt::FastTransformation),
                                              QStringLiteral("Icono"));
        image->set_smooth(false);
        picture = image;
    } else if (!first.isEmpty() && Cosmetics::in_catalog(first)) {
        picture = CosmeticUi::thumbnail(first, 1);
        picture->set_name(QStringLiteral("Miniatura"));
    } else {
        picture = LobbyUi::glyph(QStringLiteral("campana"), color, 16);
        picture->set_name(QStringLiteral("Campana"));
    }
    picture->set_v_size_flags(SHRINK_CENTER);
    picture->set_mouse_filter(MouseFilter::Ignore);
    row->add_child(picture);

    engine::Label* text = LobbyUi::plain_label(notice.texto, 10, Palette::TEXT);
    if (!notice.clave.isEmpty())
        text->set_text_key(notice.clave);
    text->set_name(QStringLiteral("TextoAviso"));
    text->set_autowrap(true);
    // Of the 70 held back, the side margins take 12 and the gap 8, which leaves 50 for the
    // picture.
    text->set_custom_minimum_size(QSizeF(WIDTH - 70, 0));
    text->set_h_size_flags(EXPAND_FILL);
    text->set_v_size_flags(SHRINK_CENTER);
    row->add_child(text);

    QPointer<engine::PanelContainer> guard(card);
    connect(card, &engine::Control::gui_input, this, [this, guard](const engine::InputEvent& ev) {
        // Mouse and touch both count. If one tap arrives as both, dismiss() ignores the second.
        const bool press = (ev.kind == engine::InputEvent::Kind::MouseButton && ev.pressed) ||
                           ev.kind == engine::InputEvent::Kind::TouchDown;
        if (press && guard)
            dismiss(guard);
    });
    return card;
}

void NoticeCard::_show_next() {
    if (_queue.isEmpty()) {
        _busy = false;
        return;
    }
    _busy = true;
    const Notice notice = _queue.takeFirst();
    engine::PanelContainer* card = _build(notice);
    _card = card;
    // Placed out of sight until its size is known.
    card->setPos(0, -10000);
    add_child(card);
    // The card may be dismissed or released before the next frame; sliding it in then would work
    // against its exit.
    QPointer<engine::PanelContainer> guard(card);
    card->call_next_frame([this, guard] {
        if (guard && !guard->is_releasing() && !guard->meta(LEAVING_META).toBool())
            _slide_in(guard);
    });
}

void NoticeCard::_slide_in(engine::PanelContainer* card) {
    card->set_size(card->minimum_size());
    const QSizeF size = card->size();
    // Rounded to a whole unit: a card 301 wide in a space of 640 lands at 170, not 169.5.
    const double x = std::round((this->size().width() - size.width()) / 2.0);
    card->setPos(x, -size.height() - ABOVE);
    // The slides play in full under reduced motion as well.
    engine::Tween* tween = card->create_tween();
    tween->tween_property(card, "position", QPointF(x, _top), SLIDE_IN)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    // The wait starts after the slide in, so the card rests in place for the full SECONDS.
    tween->tween_interval(SECONDS);
    QPointer<engine::PanelContainer> guard(card);
    tween->tween_callback([this, guard] {
        if (guard)
            dismiss(guard);
    });
    // Kept so that dismiss() can stop the wait when the card is pressed early.
    _hold = tween;
}

// Both the press and the end of the wait come here. The mark is set on the first call and makes
// later ones return, since a second exit would call _show_next() twice and put two cards on
// screen.
void NoticeCard::dismiss(engine::PanelContainer* card) {
    if (!card || card->is_releasing() || card->meta(LEAVING_META).toBool())
        return;
    card->set_meta(LEAVING_META, true);
    // Stops the slide in or the wait, which would otherwise go on moving the card or dismiss it
    // again.
    if (_hold && card == _card)
        _hold->kill();
    // Leaves from where it is now, so a card pressed halfway in turns back without a jump.
    const QPointF from = card->pos();
    engine::Tween* tween = card->create_tween();
    tween->tween_property(card, "position", QPointF(from.x(), -card->size().height() - ABOVE),
                          SLIDE_OUT);
    QPointer<engine::PanelContainer> guard(card);
    tween->tween_callback([this, guard] {
        if (guard)
            guard->release();
        // Outside the guard, so the queue moves on, or _busy is cleared, even if the card is
        // already gone.
        _show_next();
    });
}
