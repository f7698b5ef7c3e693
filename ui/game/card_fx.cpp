/*
 * Plays card effects by putting temporary nodes on the effects layer and queuing tweens that move,
 * fade and finally release them. Public calls take scene coordinates and convert them with _local
 * just before placing a node, so one effect can hand its scene points on to flash, burst or
 * float_text. For a won or lost card the real CardView is only made transparent while a copy from
 * _ghost flies in its place; reveal is what brings its alpha back to 1. Callbacks hold QPointers
 * because a node may be freed while its tween is still running.
 */
#include "ui/game/card_fx.h"

#include "client/sound.h"
#include "engine/container.h"
#include "engine/control.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/particles.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tween.h"
#include "ui/components/card_view.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QVector4D>
#include <cmath>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

CardFx::CardFx(Control* layer) : engine::Node(QStringLiteral("CardFx")), _layer(layer) {}

// Replaces only the alpha of the node's tint as it is at the time of the call. Used as a tween
// target, it fades a node without changing its colour, but a tint set later is not taken into
// account.
QVector4D CardFx::_with_alpha(const engine::NodeBase* node, double alpha) {
    QVector4D v = node->tint().to_vector();
    v.setW(float(alpha));
    return v;
}

void CardFx::_set_alpha(engine::NodeBase* node, double alpha) {
    node->set_tint(engine::Tint::from_vector(_with_alpha(node, alpha)));
}

QImage CardFx::_art(const QString& file) {
    return engine::ResourceLoader::image(QStringLiteral(":/") + QLatin1String(ART) + file);
}

QPointF CardFx::_centre(const QSizeF& size) {
    return QPointF(size.width() / 2.0, size.height() / 2.0);
}

// Expects a rectangle already in layer coordinates and a live layer, which the caller checks
// beforehand.
Control* CardFx::_plain_rect(const QString& name, const QColor& color, const QRectF& rect) {
    auto* panel = new engine::Panel(name);
    panel->add_stylebox_override(QStringLiteral("panel"), engine::StyleBoxFlat::make(color));
    panel->set_mouse_filter(Control::MouseFilter::Ignore);
    panel->set_rect(rect);
    _layer->add_child(panel);
    return panel;
}

QRectF CardFx::screen_rect(const Control* control) {
    if (!control)
        return {};
    return QRectF(control->scenePos(), control->size());
}

// Only shifts by the layer's scene position; sizes pass through the QRectF overload unchanged, so
// the two spaces must share the same scale.
QPointF CardFx::_local(const QPointF& screen) const {
    if (!_layer)
        return screen;
    return screen - _layer->scenePos();
}

QRectF CardFx::_local(const QRectF& screen) const {
    return QRectF(_local(screen.topLeft()), screen.size());
}

void CardFx::_sound(const QString& name, double pitch) {
    // Falls back to the layer's tree, so sounds also play when this node itself was not added to
    // one. Without a tree or a node named "Sound" the call does nothing.
    engine::SceneTree* t = tree() ? tree() : (_layer ? _layer->tree() : nullptr);
    if (!t)
        return;
    if (auto* sound = qobject_cast<Sound*>(t->find_node(QStringLiteral("Sound"))))
        sound->play(name, pitch);
}

Control* CardFx::_card_back(const QRectF& rect) {
    auto* back =
        new engine::TextureRect(_art(QStringLiteral("carta_dorso.png")), QStringLiteral("Dorso"));
    back->set_stretch(engine::TextureRect::Stretch::Scale);
    back->set_smooth(false);
    back->set_mouse_filter(Control::MouseFilter::Ignore);
    back->set_custom_minimum_size(QSizeF(0, 0));
    back->set_rect(rect);
    // The pivot sits in the middle so that the tilt and the sideways squeeze in reveal happen
    // about the card's centre.
    back->set_pivot(_centre(rect.size()));
    _layer->add_child(back);
    return back;
}

// A width of zero means the card has not been laid out yet, so there would be no rectangle to
// animate to or copy.
bool CardFx::_can_animate(const CardView* card) const {
    return !Motion::reduced && card && card->size().width() > 0.0 && _layer;
}

void CardFx::_settle(CardView* card) {
    _set_alpha(card, 1.0);
    card->set_aura(true);
}

// Flips the card in three steps: the back flies to the card's place (0.35 s), narrows to nothing
// (0.09 s), and the face opens from zero width (0.12 s), 0.56 s in all as in REVEAL_TIME. The
// sound comes before the null check, so it plays even without a card.
void CardFx::reveal(CardView* card, const QRectF& from) {
    _sound(QStringLiteral("carta"));
    if (!card)
        return;
    card->set_aura(false);
    if (!_can_animate(card)) {
        _settle(card);
        return;
    }
    _set_alpha(card, 0.0);
    // Taken once at the start: the back flies to where the card is now, even if the layout moves
    // it during the flight.
    const QRectF target = screen_rect(card);
    const QRectF to = _local(target);
    const QColor color = card->frame_color();
    Control* back = _card_back(_local(from));
    back->set_rotation_degrees(-0.25 * TO_DEGREES);
    QPointer<Control> back_ptr(back);
    QPointer<CardView> card_ptr(card);
    const QPointF pivot_from = back->pivot();

    Tween* tw = Motion::tween(_layer);
    tw->tween_property(back, "position", to.topLeft(), 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->parallel()
        .tween_property(back, "control_size", to.size(), 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    // The back changes size in flight, so its pivot has to move along with it. Going from 40 x 60
    // to 84 x 118, it slides from (20, 30) to (42, 59); left at the old point, the squeeze that
    // follows would close off centre.
    tw->parallel().tween_method(
        [back_ptr](const QVariant& v) {
            if (back_ptr)
                back_ptr->set_pivot(v.toPointF());
        },
        pivot_from, _centre(to.size()), 0.35);
    tw->parallel().tween_property(back, "rotation_degrees", 0.0, 0.35);
    tw->tween_property(back, "scale_xy", QPointF(0.0, 1.0), 0.09)
        .set_trans(Trans::Sine)
        .set_ease(Ease::InOut);
    // The swap happens while both are at zero width, so the change from back to face is not seen.
    // The card must get its zero scale before its alpha returns, or the full face would show for a
    // moment.
    tw->tween_callback([this, back_ptr, card_ptr, target, color] {
        if (back_ptr)
            back_ptr->release();
        if (!card_ptr)
            return;
        card_ptr->set_pivot(_centre(card_ptr->size()));
        card_ptr->set_scale_xy(QPointF(0.0, 1.0));
        _set_alpha(card_ptr, 1.0);
        flash(target, color);
        burst(target.center(), color, 18);
    });
    tw->tween_property(card, "scale_xy", QPointF(1.0, 1.0), 0.12)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
    tw->tween_callback([card_ptr] {
        if (!card_ptr)
            return;
        card_ptr->shine();
        card_ptr->set_aura(true);
    });
}

// Makes a second view of the same question exactly over the card, on the layer. The original stays
// in its place, so its parent's layout is not disturbed by the flight.
CardView* CardFx::_ghost(CardView* card, const QJsonObject& question) {
    auto* ghost = new CardView(QStringLiteral("Fantasma"));
    ghost->show_card(question);
    ghost->set_custom_minimum_size(card->size());
    ghost->set_rect(_local(screen_rect(card)));
    ghost->set_pivot(_centre(card->size()));
    _layer->add_child(ghost);
    return ghost;
}

void CardFx::win(CardView* card, const QJsonObject& question, const QRectF& to, int points) {
    _sound(QStringLiteral("acierto"));
    if (card)
        card->set_aura(false);
    const QString text = QStringLiteral("+") + QString::number(points);
    // With no flight possible, the points still appear at once at the destination and the card
    // keeps its alpha.
    if (!_can_animate(card)) {
        float_text(to.center(), text, Palette::GREEN);
        return;
    }
    const QColor color = card->frame_color();
    const QRectF card_rect = screen_rect(card);
    CardView* ghost = _ghost(card, question);
    _set_alpha(card, 0.0);
    // The trail is a child of the ghost, so it travels and shrinks with it. It stays silent until
    // the pop and the pause are over.
    engine::Particles* trail = _particles(color, 10, 0.5);
    trail->setPos(_centre(ghost->size()));
    ghost->add_child(trail);
    QPointer<CardView> ghost_ptr(ghost);
    QPointer<engine::Particles> trail_ptr(trail);
    // A position is a top-left corner, so half the ghost's size is taken off. As scaling works
    // about the central pivot, the full size is right even though the ghost lands at 0.3: an 84 x
    // 118 ghost goes to the target centre minus (42, 59).
    const QPointF goal = _local(to.center()) - _centre(ghost->size());

    Tween* tw = Motion::tween(_layer);
    tw->tween_property(ghost, "scale_xy", QPointF(1.18, 1.18), 0.16)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
    tw->parallel().tween_callback([this, ghost_ptr, card_rect] {
        flash(card_rect, Qt::white);
        if (ghost_ptr)
            ghost_ptr->shine(0.35);
    });
    tw->tween_interval(0.15);
    tw->tween_callback([trail_ptr] {
        if (trail_ptr)
            trail_ptr->set_emitting(true);
    });
    tw->tween_property(ghost, "position", goal, 0.45).set_trans(Trans::Cubic).set_ease(Ease::In);
    tw->parallel()
        .tween_property(ghost, "scale_xy", QPointF(0.3, 0.3), 0.45)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::In);
    tw->parallel().tween_property(ghost, "rotation_degrees", 0.5 * TO_DEGREES, 0.45);
    // Runs on landing, 0.76 s after the start (0.16 + 0.15 + 0.45). It passes `to` unconverted
    // because burst and float_text do their own conversion.
    tw->tween_callback([this, ghost_ptr, to, color, text] {
        burst(to.center(), color, 14);
        float_text(to.center(), text, Palette::GREEN);
        if (ghost_ptr)
            ghost_ptr->release();
    });
}

// Sends a greyed, fading copy of the card to `to`. With `glitch` a jitter of 0.3 s comes first,
// making 0.7 s in all instead of 0.4 s. When it cannot animate, only the sound plays and the aura
// goes off; the card's alpha is left alone.
void CardFx::lose(CardView* card, const QJsonObject& question, const QRectF& to, bool glitch) {
    if (glitch)
        _sound(QStringLiteral("error"));
    else
        _sound(QStringLiteral("carta"), 0.8);
    if (!card)
        return;
    card->set_aura(false);
    if (!_can_animate(card))
        return;
    CardView* ghost = _ghost(card, question);
    _set_alpha(card, 0.0);
    const QPointF start = ghost->pos();
    QPointer<CardView> ghost_ptr(ghost);
    Tween* tw = Motion::tween(_layer);

    if (glitch) {
        // Colour goes in the self tint and the fade in the tint, so animating alpha leaves the red
        // or cyan intact. Each copy starts invisible and rises to 0.6 in the first jitter step.
        auto copy = [&](const engine::Tint& tint) {
            CardView* c = _ghost(card, question);
            c->set_self_tint(tint);
            c->set_additive(true);
            _set_alpha(c, 0.0);
            return c;
        };
        CardView* red = copy(engine::Tint(1.0f, 0.2f, 0.3f));
        CardView* cyan = copy(engine::Tint(0.2f, 1.0f, 1.0f));
        for (int i = 0; i < 6; ++i) {
            // On even steps red goes 4 pixels right, cyan 4 left and the ghost 2 right; odd steps
            // mirror this. The ghost's tween opens each step and the parallel ones join it, so the
            // order of these calls matters.
            const QPointF offset((i % 2 == 0) ? 4.0 : -4.0, 0.0);
            tw->tween_property(ghost, "position", start + offset / 2.0, 0.05);
            tw->parallel().tween_property(red, "position", start + offset, 0.05);
            tw->parallel().tween_property(cyan, "position", start - offset, 0.05);
            tw->parallel().tween_property(red, "tint", _with_alpha(red, 0.6), 0.05);
            tw->parallel().tween_property(cyan, "tint", _with_alpha(cyan, 0.6), 0.05);
            tw->parallel().tween_property(ghost, "tint",
                                          _with_alpha(ghost, (i % 2 == 0) ? 1.0 : 0.6), 0.05);
        }
        QPointer<CardView> red_ptr(red), cyan_ptr(cyan);
        // The last jitter step leaves the ghost 2 pixels off and at alpha 0.6, so its place and
        // opacity are reset before the flight.
        tw->tween_callback([ghost_ptr, red_ptr, cyan_ptr, start] {
            if (red_ptr)
                red_ptr->release();
            if (cyan_ptr)
                cyan_ptr->release();
            if (ghost_ptr) {
                ghost_ptr->setPos(start);
                ghost_ptr->set_tint(engine::Tint(0.7f, 0.7f, 0.8f, 1.0f));
            }
        });
    }
    const QPointF goal = _local(to.center()) - _centre(ghost->size());
    tw->tween_property(ghost, "position", goal, 0.4).set_trans(Trans::Cubic).set_ease(Ease::In);
    tw->parallel().tween_property(ghost, "scale_xy", QPointF(0.4, 0.4), 0.4);
    tw->parallel().tween_property(ghost, "tint", QVector4D(0.7f, 0.7f, 0.8f, 0.0f), 0.4);
    tw->tween_callback([ghost_ptr] {
        if (ghost_ptr)
            ghost_ptr->release();
    });
}

void CardFx::shake(Control* node, double strength, double duration) {
    if (Motion::reduced || !node)
        return;
    // A new shake replaces a running one; two tweens would otherwise fight over the same position.
    if (auto* running = qobject_cast<Tween*>(node->meta(SHAKE_TWEEN).value<QObject*>()))
        running->kill();
    // A node caught mid-shake is displaced, so its rest position comes from the stored origin.
    // Reading pos() there would make repeated shakes drift away from the true place.
    const QPointF rest =
        node->has_meta(SHAKE_ORIGIN) ? node->meta(SHAKE_ORIGIN).toPointF() : node->pos();
    node->set_meta(SHAKE_ORIGIN, rest);
    QPointer<Control> target(node);
    // Bound to the node, so a node freed mid-shake takes its shake with it.
    Tween* tw = node->create_tween();
    node->set_meta(SHAKE_TWEEN, QVariant::fromValue<QObject*>(tw));
    const double hold = duration / 8.0;
    for (int i = 0; i < 8; ++i) {
        // The swing shrinks from full to one eighth. With strength 8 and rest (100, 50), the first
        // two positions are (108, 54) and (93, 47), rounded to whole pixels.
        const double fade = 1.0 - i / 8.0;
        const QPointF offset(strength * fade * ((i % 2 == 0) ? 1.0 : -1.0),
                             strength * 0.5 * fade * ((i % 3 == 0) ? 1.0 : -1.0));
        const QPointF at(std::round(rest.x() + offset.x()), std::round(rest.y() + offset.y()));
        tw->tween_callback([target, at] {
            if (target)
                target->setPos(at);
        });
        tw->tween_interval(hold);
    }
    tw->tween_callback([target, rest] {
        if (!target)
            return;
        target->setPos(rest);
        target->remove_meta(SHAKE_ORIGIN);
        target->remove_meta(SHAKE_TWEEN);
        // The container may have been laid out anew during the shake, which would make the
        // remembered position stale, so it is asked to place its children again.
        if (auto* box = dynamic_cast<engine::Container*>(target->parentItem()))
            box->queue_sort();
    });
}

void CardFx::flash(const QRectF& rect, const QColor& color) {
    if (Motion::reduced || !_layer)
        return;
    Control* flash =
        _plain_rect(QStringLiteral("Destello"), Palette::lightened(color, 0.5), _local(rect));
    flash->set_additive(true);
    _set_alpha(flash, 0.6);
    QPointer<Control> ptr(flash);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(flash, "tint", _with_alpha(flash, 0.0), FLASH_TIME);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

// Returns an emitter that is switched off and has no parent; the caller adds it to a node and
// starts it. The settings suit a slow upward trail, and burst overrides spread, speed and gravity.
engine::Particles* CardFx::_particles(const QColor& color, int amount, double lifetime) {
    auto* p = new engine::Particles(QStringLiteral("Chispas"));
    p->set_texture(engine::ResourceLoader::image(QStringLiteral(":/") + QLatin1String(PIXEL)));
    p->set_amount(amount);
    p->set_lifetime(lifetime);
    p->set_emitting(false);
    p->set_scale_range(2.0, 3.0);
    p->set_direction(QPointF(0.0, -1.0));
    p->set_spread(40.0);
    p->set_speed(10.0, 25.0);
    p->set_gravity(QPointF(0.0, 0.0));
    QColor start = Palette::lightened(color, 0.5);
    start.setAlphaF(1.0);
    // The end keeps the colour and drops only its alpha, so sparks fade out without darkening.
    QColor end = color;
    end.setAlphaF(0.0);
    p->set_color_ramp({{0.0, start}, {1.0, end}});
    return p;
}

void CardFx::burst(const QPointF& at, const QColor& color, int amount) {
    if (Motion::reduced || !_layer)
        return;
    engine::Particles* p = _particles(color, amount, BURST_LIFE);
    p->set_one_shot(true);
    p->set_explosiveness(1.0);
    p->set_spread(180.0);
    p->set_speed(40.0, 95.0);
    p->set_gravity(QPointF(0.0, 90.0));
    p->setPos(_local(at));
    _layer->add_child(p);
    QPointer<engine::Particles> ptr(p);
    QObject::connect(p, &engine::Particles::finished, p, [ptr] {
        if (ptr)
            ptr->release();
    });
    // Emission starts last, once the emitter is set up, placed on the layer and connected to the
    // handler that releases it.
    p->set_emitting(true);
}

void CardFx::float_text(const QPointF& at, const QString& text, const QColor& color) {
    if (!_layer)
        return;
    auto* label = new engine::Label(text, QStringLiteral("TextoFlotante"));
    label->set_theme_type_variation(QStringLiteral("Titulo"));
    label->set_font_size(16);
    label->set_font_color(color);
    label->set_outline(4, Palette::BG_DEEP);
    label->set_mouse_filter(Control::MouseFilter::Ignore);
    _layer->add_child(label);
    // Measured after the font size and outline are set, so that the text can be centred on the
    // point.
    const QSizeF size = label->minimum_size();
    label->set_rect(QRectF(_local(at) - _centre(size), size));
    QPointer<engine::Label> ptr(label);
    // Its own timings even under reduced motion: the text still shows and fades there.
    Tween* tw = _layer->create_tween();
    if (!Motion::reduced)
        tw->tween_property(label, "position", label->pos() - QPointF(0.0, 22.0), 0.9)
            .set_trans(Trans::Sine)
            .set_ease(Ease::InOut);
    // The fade starts 0.4 s in and takes 0.9 s, so the label lives 1.3 s, as in FLOAT_TIME. Under
    // reduced motion there is no rise beside it and the fade is the tween's first step.
    tw->parallel().tween_property(label, "tint", _with_alpha(label, 0.0), 0.9).set_delay(0.4);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}
