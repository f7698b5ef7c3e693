// The action card and legendary card shows, and the ring, banner and stolen card they use.
#include "ui/game/card_fx.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/particles.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/components/card_view.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <memory>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

// Runs two card shows on the effects layer, one for an action card and one for a legendary card.
// Each builds its nodes first and then drives them with one main tween, whose callbacks fire the
// ring, banner and stolen card at set moments. Those helpers run tweens of their own, so they play
// alongside the main timeline without lengthening it. Rectangles arrive in screen coordinates and
// go through _local before placing a node, while flash, burst, _shockwave and _banner are handed
// screen coordinates. Callbacks hold nodes through QPointer, because a node may be gone when its
// step runs.
QString CardFx::activation_subtitle(const QString& player_name) {
    if (player_name == engine::Tr::t(QStringLiteral("GAME_YOU")))
        return engine::Tr::t(QStringLiteral("CARD_ACTIVATES_MINE"));
    return engine::Tr::t(QStringLiteral("CARD_ACTIVATES"),
                         {{QStringLiteral("nombre"), player_name}});
}

void CardFx::activate(const QString& kind, const QString& player_name, const QRectF& from,
                      const QRectF& to) {
    // Requested before the motion check, so reduced motion drops the visuals but not the sound.
    _sound(QStringLiteral("trampa"));
    if (Motion::reduced || !_layer)
        return;
    // A kind missing from the palette table falls back to yellow.
    const QColor color = Palette::ACTIONS().value(kind, Palette::YELLOW);
    Control* veil =
        _plain_rect(QStringLiteral("Velo"), Palette::BG_DEEP, QRectF(QPointF(), _layer->size()));
    _set_alpha(veil, 0.0);

    const QRectF layer_screen = screen_rect(_layer);
    // The card rests 14 px above the middle of the layer, and the banner goes 6 px under its
    // bottom edge.
    const QPointF centre = layer_screen.center() - QPointF(0.0, 14.0);
    const QRectF big(centre - _centre(ACTION_SIZE), ACTION_SIZE); // screen coordinates
    auto* card = new CardView(QStringLiteral("CartaAccion"));
    card->show_action(kind);
    card->set_custom_minimum_size(ACTION_SIZE);
    card->set_rect(_local(big));
    card->set_pivot(_centre(ACTION_SIZE));
    // The face already sits at its final place and size but stays hidden until the back has been
    // squeezed to zero width. From then on its opening is just a change of scale.
    card->setVisible(false);
    _layer->add_child(card);

    // The back starts at 35% of the full size, centred on the rectangle the card is played from,
    // and grows during the flight.
    const QSizeF small = ACTION_SIZE * 0.35;
    Control* back = _card_back(_local(QRectF(from.center() - _centre(small), small)));
    back->set_rotation_degrees(-0.6 * TO_DEGREES);
    QPointer<Control> back_ptr(back), veil_ptr(veil);
    QPointer<CardView> card_ptr(card);
    // This kind holds the open card for 0.25 s instead of 0.55 s.
    const bool quick = kind == QLatin1String("ayuda");
    const QRectF big_local = _local(big);
    const double banner_y = big.bottom() + 6.0;
    const QString title = engine::Tr::t(CardView::ACTION_NAMES().value(kind)).toUpper();
    const QString subtitle = activation_subtitle(player_name);

    Tween* tw = Motion::tween(_layer);
    // The veil and the parallel steps below start together. The flight takes 0.3 s, so the squeeze
    // starts at 0.3 s and the face appears at 0.38 s.
    tw->tween_property(veil, "tint", _with_alpha(veil, 0.55), 0.15);
    tw->parallel()
        .tween_property(back, "position", big_local.topLeft(), 0.3)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->parallel()
        .tween_property(back, "control_size", ACTION_SIZE, 0.3)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    // The pivot is a fixed point, not a fraction of the size, so it has to move while the back
    // grows. It ends on the centre of the full size, which makes the squeeze that follows close
    // around the middle of the card.
    tw->parallel().tween_method(
        [back_ptr](const QVariant& v) {
            if (back_ptr)
                back_ptr->set_pivot(v.toPointF());
        },
        back->pivot(), _centre(ACTION_SIZE), 0.3);
    tw->parallel().tween_property(back, "rotation_degrees", 0.0, 0.3);
    // First half of the flip: the back narrows to nothing around its pivot. The face then opens
    // from the same zero width, so the two read as one turning card.
    tw->tween_property(back, "scale_xy", QPointF(0.0, 1.0), 0.08);
    // Swaps back for face at the moment neither has any width, so the exchange can't be seen. The
    // flash, particles, ring and banner start here to coincide with the reveal.
    tw->tween_callback([this, back_ptr, card_ptr, big, color, title, subtitle, banner_y] {
        if (back_ptr)
            back_ptr->release();
        if (card_ptr) {
            card_ptr->set_scale_xy(QPointF(0.0, 1.0));
            card_ptr->setVisible(true);
        }
        flash(big, color);
        burst(big.center(), color, 24);
        _shockwave(big.center(), color);
        _banner(subtitle, title, color, banner_y);
    });
    tw->tween_property(card, "scale_xy", QPointF(1.0, 1.0), 0.12)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
    // The shine and aura wait until the face is fully open.
    tw->tween_callback([card_ptr] {
        if (!card_ptr)
            return;
        card_ptr->shine();
        card_ptr->set_aura(true);
    });
    tw->tween_interval(quick ? 0.25 : 0.55);
    // The top left corner that puts an unscaled card's centre on the target. The pivot is the
    // card's centre, so shrinking to 0.3 on the way doesn't shift where it lands.
    const QPointF goal = _local(to.center()) - _centre(ACTION_SIZE);
    if (kind == QLatin1String("alto")) {
        tw->tween_property(card, "position", goal, 0.35).set_trans(Trans::Cubic).set_ease(Ease::In);
        tw->parallel()
            .tween_property(card, "scale_xy", QPointF(0.3, 0.3), 0.35)
            .set_trans(Trans::Cubic)
            .set_ease(Ease::In);
        tw->parallel().tween_property(card, "rotation_degrees", 0.8 * TO_DEGREES, 0.35);
        // The card is just hidden on impact. Its release is left to the last callback, which runs
        // after the veil has faded.
        tw->tween_callback([this, card_ptr, to, color] {
            if (card_ptr)
                card_ptr->setVisible(false);
            flash(to, color);
            burst(to.center(), color, 20);
        });
    } else if (kind == QLatin1String("roba")) {
        tw->tween_property(card, "position", goal, 0.3).set_trans(Trans::Cubic).set_ease(Ease::In);
        tw->parallel()
            .tween_property(card, "scale_xy", QPointF(0.3, 0.3), 0.3)
            .set_trans(Trans::Cubic)
            .set_ease(Ease::In);
        // The played card vanishes at the target and a card back sets off the opposite way, so the
        // two rectangles are passed swapped.
        tw->tween_callback([this, card_ptr, from, to, color] {
            if (card_ptr)
                card_ptr->setVisible(false);
            burst(to.center(), color, 14);
            _stolen_card(to, from, color);
        });
        // The stolen card flies for 0.45 s on its own tween. This wait keeps the veil up until it
        // has arrived.
        tw->tween_interval(0.5);
    } else {
        // Any other kind has no target to hit: the card rises 12 px while fading out, then sparks
        // appear both where it stood and where it was played from.
        tw->tween_property(card, "position", big_local.topLeft() - QPointF(0.0, 12.0), 0.25);
        tw->parallel().tween_property(card, "tint", _with_alpha(card, 0.0), 0.25);
        tw->tween_callback([this, big, from, color] {
            burst(big.center(), color, 16);
            burst(from.center(), color, 10);
        });
    }
    // All three branches join here. The veil fades last, and then it and the card are released;
    // the back already went at the flip.
    tw->tween_property(veil, "tint", _with_alpha(veil, 0.0), 0.25);
    tw->tween_callback([veil_ptr, card_ptr] {
        if (veil_ptr)
            veil_ptr->release();
        if (card_ptr)
            card_ptr->release();
    });
}

// Flies a card back from one screen rectangle to the other in 0.45 s while it makes a full turn,
// then bursts and flashes at the destination. The back takes the pixel size of its image and is
// drawn at 0.6 of it, so the start and end positions are worked out from the unscaled size.
void CardFx::_stolen_card(const QRectF& from, const QRectF& to, const QColor& color) {
    if (!_layer)
        return;
    const QImage image = _art(QStringLiteral("carta_dorso.png"));
    const QSizeF natural = image.size();
    Control* back = _card_back(_local(QRectF(from.center() - _centre(natural), natural)));
    back->set_name(QStringLiteral("CartaRobada"));
    back->set_scale_xy(QPointF(0.6, 0.6));
    engine::Particles* trail = _particles(color, 12, 0.5);
    trail->setPos(_centre(natural));
    // As a child placed at the card's centre, the trail follows the flight without steps of its
    // own.
    back->add_child(trail);
    trail->set_emitting(true);
    QPointer<Control> ptr(back);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(back, "position", _local(to.center()) - _centre(natural), 0.45)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    tw->parallel().tween_property(back, "rotation_degrees", 360.0, 0.45);
    tw->tween_callback([this, ptr, to, color] {
        burst(to.center(), color, 14);
        flash(to, color);
        if (ptr)
            ptr->release();
    });
}

// Grows an outline around a screen point while it fades, then releases it. It starts at 90 by 124
// and ends at 1.8 times that, 162 by about 223. The centred pivot makes it spread evenly, and
// without a drawn centre it doesn't cover the card inside it.
void CardFx::_shockwave(const QPointF& at, const QColor& color) {
    if (!_layer)
        return;
    auto box = engine::StyleBoxFlat::make(Qt::transparent);
    box->draw_center = false;
    box->border_color = Palette::lightened(color, 0.4);
    box->set_border_width_all(2);
    box->set_corner_radius_all(4);
    box->anti_aliased = false;
    auto* ring = new engine::Panel(QStringLiteral("Onda"));
    ring->add_stylebox_override(QStringLiteral("panel"), box);
    ring->set_mouse_filter(Control::MouseFilter::Ignore);
    const QSizeF size(90, 124);
    ring->set_rect(QRectF(_local(at) - _centre(size), size));
    ring->set_pivot(_centre(size));
    _layer->add_child(ring);
    QPointer<Control> ptr(ring);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(ring, "scale_xy", QPointF(1.8, 1.8), 0.4)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->parallel().tween_property(ring, "tint", _with_alpha(ring, 0.0), 0.4);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

// Slides a band as wide as the layer in from the left, holds it for 0.6 s and sends it out on the
// right, one second in all. The y given is the screen height of the band's top edge.
void CardFx::_banner(const QString& subtitle, const QString& title, const QColor& color, double y) {
    if (!_layer)
        return;
    auto box = engine::StyleBoxFlat::make(Palette::darkened(color, 0.55));
    box->bg_color.setAlphaF(0.92f);
    box->border_color = Palette::lightened(color, 0.2);
    box->border = {0, 2, 0, 2};
    box->set_content_margins(2);
    auto* band = new engine::PanelContainer(QStringLiteral("Banda"));
    band->add_stylebox_override(QStringLiteral("panel"), box);
    band->set_mouse_filter(Control::MouseFilter::Ignore);
    auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
    row->set_alignment(engine::BoxContainer::Align::Center);
    row->set_separation(8);
    auto* sub = new engine::Label(subtitle, QStringLiteral("Subtitulo"));
    sub->set_font_size(9);
    sub->set_font_color(Palette::TEXT);
    sub->set_v_size_flags(Control::SHRINK_CENTER);
    auto* head = new engine::Label(title, QStringLiteral("Titulo"));
    head->set_theme_type_variation(QStringLiteral("Titulo"));
    head->set_font_size(16);
    head->set_font_color(Palette::lightened(color, 0.35));
    head->set_outline(4, Palette::BG_DEEP);
    row->add_child(sub);
    row->add_child(head);
    band->add_child(row);
    const double width = _layer->size().width();
    _layer->add_child(band);
    // The band starts exactly one layer width to the left. On a layer 640 wide its x goes from
    // -640 to 0 and then to 640, so it is fully outside at both ends.
    band->set_rect(QRectF(QPointF(-width, _local(QPointF(0.0, y)).y()),
                          QSizeF(width, band->minimum_size().height())));
    QPointer<Control> ptr(band);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(band, "position", QPointF(0.0, band->pos().y()), 0.2)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->tween_interval(0.6);
    tw->tween_property(band, "position", QPointF(width, band->pos().y()), 0.2)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::In);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

// Plays the show with a copy of the card while the real one waits unseen in its place, then lands
// the copy on it and swaps them. When the card can't be animated it is settled at once, and a null
// card gets just the sound.
void CardFx::legendary(CardView* card, const QJsonObject& question, Control* shake_target) {
    _sound(QStringLiteral("legendaria"));
    if (!card)
        return;
    card->set_aura(false);
    if (!_can_animate(card)) {
        _settle(card);
        return;
    }
    // The last callback is what brings this alpha back to 1, so each change to the timeline must
    // still reach it.
    _set_alpha(card, 0.0);
    const QColor gold = Palette::GOLD;
    Control* veil =
        _plain_rect(QStringLiteral("Velo"), Palette::BG_DEEP, QRectF(QPointF(), _layer->size()));
    _set_alpha(veil, 0.0);

    const QRectF layer_screen = screen_rect(_layer);
    const QPointF centre = layer_screen.center() - QPointF(0.0, 16.0);
    const QRectF big(centre - _centre(LEGENDARY_SIZE), LEGENDARY_SIZE); // screen coordinates
    const QRectF big_local = _local(big);

    auto* rays =
        new engine::TextureRect(_art(QStringLiteral("carta_rayos.png")), QStringLiteral("Rayos"));
    rays->set_stretch(engine::TextureRect::Stretch::Scale);
    rays->set_smooth(false);
    rays->set_mouse_filter(Control::MouseFilter::Ignore);
    rays->set_custom_minimum_size(QSizeF(0, 0));
    rays->set_rect(QRectF(_local(centre) - _centre(RAYS_SIZE), RAYS_SIZE));
    rays->set_pivot(_centre(RAYS_SIZE));
    rays->set_additive(true);
    _set_alpha(rays, 0.0);
    _layer->add_child(rays);
    // The rays turn on a separate looping tween, which the last callback has to kill. Starting
    // every turn from 0 makes the jump from 360 invisible.
    QPointer<Tween> spin = Motion::tween(_layer);
    spin->set_loops(0);
    spin->tween_property(rays, "rotation_degrees", 360.0, RAYS_TURN).from(0.0);

    auto* show = new CardView(QStringLiteral("CartaLegendaria"));
    show->show_card(question);
    show->set_custom_minimum_size(LEGENDARY_SIZE);
    show->set_rect(big_local);
    show->set_pivot(_centre(LEGENDARY_SIZE));
    show->setVisible(false);
    _layer->add_child(show);

    // The back starts at full size above the layer, with its bottom edge 10 px over the top, and
    // drops straight down to the centre.
    Control* back = _card_back(
        QRectF(QPointF(big_local.left(), -10.0 - LEGENDARY_SIZE.height()), LEGENDARY_SIZE));
    // Measured once, before the show starts. If the card moves meanwhile, the copy still lands on
    // this rectangle.
    const QRectF target = screen_rect(card);
    QPointer<Control> back_ptr(back), veil_ptr(veil), rays_ptr(rays), shaken(shake_target);
    QPointer<CardView> show_ptr(show), card_ptr(card);
    const QString title = question.value(QStringLiteral("malware")).toString().toUpper();
    const QString subtitle = engine::Tr::t(QStringLiteral("CARD_LEGENDARY_BANNER"));
    const double banner_y = big.bottom() + 6.0;

    Tween* tw = Motion::tween(_layer);
    tw->tween_property(veil, "tint", _with_alpha(veil, 0.7), 0.2);
    tw->parallel().tween_property(rays, "tint", _with_alpha(rays, 0.9), 0.4);
    tw->tween_property(back, "position", big_local.topLeft(), 0.4)
        .set_trans(Trans::Bounce)
        .set_ease(Ease::Out);
    // The table shakes as the card hits it, 0.3 s into the drop.
    auto shook = std::make_shared<bool>(false);
    // Runs from 0 to 0.4 over 0.4 s, so the value reads as seconds since the drop began. The
    // shared flag lets one tick trigger the shake: 0.28 does nothing, 0.31 shakes, and 0.33
    // returns early.
    tw->parallel().tween_method(
        [this, shook, shaken](const QVariant& v) {
            if (*shook || v.toDouble() < 0.3)
                return;
            *shook = true;
            if (shaken)
                shake(shaken, 5.0, 0.3);
        },
        0.0, 0.4, 0.4);
    tw->tween_interval(0.15);
    tw->tween_property(back, "scale_xy", QPointF(0.0, 1.0), 0.1);
    tw->tween_callback([this, back_ptr, show_ptr, big, gold, title, subtitle, banner_y] {
        if (back_ptr)
            back_ptr->release();
        if (show_ptr) {
            show_ptr->set_scale_xy(QPointF(0.0, 1.0));
            show_ptr->setVisible(true);
        }
        // The flash covers the whole layer here, not just the card.
        flash(_layer ? screen_rect(_layer) : big, gold);
        burst(big.center(), gold, 40);
        burst(big.center(), Palette::YELLOW, 24);
        _shockwave(big.center(), gold);
        _banner(subtitle, title, gold, banner_y);
    });
    tw->tween_property(show, "scale_xy", QPointF(1.0, 1.0), 0.15)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
    // The second ring plays even if the copy is gone; just the shine and aura need it.
    tw->tween_callback([this, show_ptr, big] {
        _shockwave(big.center(), Palette::YELLOW);
        if (!show_ptr)
            return;
        show_ptr->shine(0.5);
        show_ptr->set_aura(true);
    });
    // The open card is held for 1.15 s in all, with a second shine after 0.6 s.
    tw->tween_interval(0.6);
    tw->tween_callback([show_ptr] {
        if (show_ptr)
            show_ptr->shine(0.5);
    });
    tw->tween_interval(0.55);
    const QPointF land = _local(target.center()) - _centre(LEGENDARY_SIZE);
    // The copy is shrunk by scale, not resized. If it were 200 wide and the real card 80, the x
    // scale would end at 0.4, and the centred pivot keeps it on the target's centre.
    const QPointF land_scale(target.width() / LEGENDARY_SIZE.width(),
                             target.height() / LEGENDARY_SIZE.height());
    tw->tween_property(show, "position", land, 0.35).set_trans(Trans::Cubic).set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(show, "scale_xy", land_scale, 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(veil, "tint", _with_alpha(veil, 0.0), 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(rays, "tint", _with_alpha(rays, 0.0), 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    // The real card reappears in the same callback that releases the copy, so there is no moment
    // with neither or both on the table.
    tw->tween_callback([this, spin, veil_ptr, rays_ptr, show_ptr, card_ptr, target, gold] {
        if (spin)
            spin->kill();
        for (Control* c : {static_cast<Control*>(veil_ptr), static_cast<Control*>(rays_ptr),
                           static_cast<Control*>(show_ptr)})
            if (c)
                c->release();
        if (card_ptr) {
            _set_alpha(card_ptr, 1.0);
            card_ptr->set_aura(true);
        }
        burst(target.center(), gold, 12);
    });
}
