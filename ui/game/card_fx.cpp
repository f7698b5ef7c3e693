#include "ui/game/card_fx.h"

#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/container.h"
#include "engine/control.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/particles.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/components/card_view.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QVector4D>
#include <cmath>
#include <memory>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

namespace {

constexpr double RADIANS_TO_DEGREES = 180.0 / M_PI;

QVector4D with_alpha(const engine::NodeBase* node, double alpha) {
    QVector4D v = node->tint().to_vector();
    v.setW(float(alpha));
    return v;
}

void set_alpha(engine::NodeBase* node, double alpha) {
    node->set_tint(engine::Tint::from_vector(with_alpha(node, alpha)));
}

QImage art(const QString& file) {
    return engine::ResourceLoader::image(QString::fromLatin1(CardFx::ART) + file);
}

QPointF centre_of(const QSizeF& s) {
    return QPointF(s.width() / 2.0, s.height() / 2.0);
}

// A rectangle of one colour that draws nothing else (the flash).
class FlashRect : public Control {
public:
    explicit FlashRect(const QColor& color) : Control(QStringLiteral("Destello")), _color(color) {
        set_mouse_filter(MouseFilter::Ignore);
    }

protected:
    void _draw(QPainter* painter) override {
        painter->fillRect(local_rect(), effective_tint().apply(_color));
    }

private:
    QColor _color;
};

} // namespace

CardFx::CardFx(Control* layer) : engine::Node(QStringLiteral("CardFx")), _layer(layer) {}

QRectF CardFx::screen_rect(const Control* control) {
    if (!control)
        return {};
    return QRectF(control->scenePos(), control->size());
}

QPointF CardFx::_local(const QPointF& screen) const {
    if (!_layer)
        return screen;
    return screen - _layer->scenePos();
}

QRectF CardFx::_local(const QRectF& screen) const {
    return QRectF(_local(screen.topLeft()), screen.size());
}

void CardFx::_sound(const QString& name, double pitch) {
    engine::SceneTree* t = tree() ? tree() : (_layer ? _layer->tree() : nullptr);
    if (!t)
        return;
    if (auto* sound = qobject_cast<Sound*>(t->find_node(QStringLiteral("Sound"))))
        sound->play(name, pitch);
}

Control* CardFx::_card_back(const QRectF& rect) {
    auto* back = new engine::TextureRect(art(QStringLiteral("carta_dorso.png")),
                                         QStringLiteral("Dorso"));
    back->set_stretch(engine::TextureRect::Stretch::Scale);
    back->set_smooth(false);
    back->set_mouse_filter(Control::MouseFilter::Ignore);
    back->set_custom_minimum_size(QSizeF(0, 0));
    back->set_rect(rect);
    back->set_pivot(centre_of(rect.size()));
    _layer->add_child(back);
    return back;
}

void CardFx::reveal(CardView* card, const QRectF& from) {
    _sound(QStringLiteral("carta"));
    if (!card)
        return;
    card->set_aura(false);
    if (Motion::reduced || card->size().width() <= 0.0 || !_layer) {
        set_alpha(card, 1.0);
        card->set_aura(true);
        return;
    }
    set_alpha(card, 0.0);
    const QRectF target = screen_rect(card);
    const QRectF to = _local(target);
    const QColor color = card->frame_color();
    Control* back = _card_back(_local(from));
    back->set_rotation_degrees(-0.25 * RADIANS_TO_DEGREES);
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
    tw->parallel().tween_method(
        [back_ptr](const QVariant& v) {
            if (back_ptr)
                back_ptr->set_pivot(v.toPointF());
        },
        pivot_from, centre_of(to.size()), 0.35);
    tw->parallel().tween_property(back, "rotation_degrees", 0.0, 0.35);
    tw->tween_property(back, "scale_xy", QPointF(0.0, 1.0), 0.09)
        .set_trans(Trans::Sine)
        .set_ease(Ease::InOut);
    tw->tween_callback([this, back_ptr, card_ptr, target, color] {
        if (back_ptr)
            back_ptr->release();
        if (!card_ptr)
            return;
        card_ptr->set_pivot(centre_of(card_ptr->size()));
        card_ptr->set_scale_xy(QPointF(0.0, 1.0));
        set_alpha(card_ptr, 1.0);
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

CardView* CardFx::_ghost(CardView* card, const QJsonObject& question) {
    auto* ghost = new CardView(QStringLiteral("Fantasma"));
    ghost->show_card(question);
    ghost->set_custom_minimum_size(card->size());
    ghost->set_rect(_local(screen_rect(card)));
    ghost->set_pivot(centre_of(card->size()));
    _layer->add_child(ghost);
    return ghost;
}

void CardFx::win(CardView* card, const QJsonObject& question, const QRectF& to, int points) {
    _sound(QStringLiteral("acierto"));
    if (card)
        card->set_aura(false);
    const QString text = QStringLiteral("+") + QString::number(points);
    if (Motion::reduced || !card || card->size().width() <= 0.0 || !_layer) {
        float_text(to.center(), text, Palette::GREEN);
        return;
    }
    const QColor color = card->frame_color();
    const QRectF card_rect = screen_rect(card);
    CardView* ghost = _ghost(card, question);
    set_alpha(card, 0.0);
    engine::Particles* trail = _particles(color, 10, 0.5);
    trail->setPos(centre_of(ghost->size()));
    ghost->add_child(trail);
    QPointer<CardView> ghost_ptr(ghost);
    QPointer<engine::Particles> trail_ptr(trail);
    const QPointF goal = _local(to.center()) - centre_of(ghost->size());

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
    tw->parallel().tween_property(ghost, "rotation_degrees", 0.5 * RADIANS_TO_DEGREES, 0.45);
    tw->tween_callback([this, ghost_ptr, to, color, text] {
        burst(to.center(), color, 14);
        float_text(to.center(), text, Palette::GREEN);
        if (ghost_ptr)
            ghost_ptr->release();
    });
}

void CardFx::lose(CardView* card, const QJsonObject& question, const QRectF& to, bool glitch) {
    if (glitch)
        _sound(QStringLiteral("error"));
    else
        _sound(QStringLiteral("carta"), 0.8);
    if (!card)
        return;
    card->set_aura(false);
    if (Motion::reduced || card->size().width() <= 0.0 || !_layer)
        return;
    CardView* ghost = _ghost(card, question);
    set_alpha(card, 0.0);
    const QPointF start = ghost->pos();
    QPointer<CardView> ghost_ptr(ghost);
    Tween* tw = Motion::tween(_layer);

    if (glitch) {
        auto copy = [&](const engine::Tint& tint) {
            CardView* c = _ghost(card, question);
            c->set_self_tint(tint);
            c->set_additive(true);
            set_alpha(c, 0.0);
            return c;
        };
        CardView* red = copy(engine::Tint(1.0f, 0.2f, 0.3f));
        CardView* cyan = copy(engine::Tint(0.2f, 1.0f, 1.0f));
        for (int i = 0; i < 6; ++i) {
            const QPointF offset((i % 2 == 0) ? 4.0 : -4.0, 0.0);
            tw->tween_property(ghost, "position", start + offset / 2.0, 0.05);
            tw->parallel().tween_property(red, "position", start + offset, 0.05);
            tw->parallel().tween_property(cyan, "position", start - offset, 0.05);
            tw->parallel().tween_property(red, "tint", with_alpha(red, 0.6), 0.05);
            tw->parallel().tween_property(cyan, "tint", with_alpha(cyan, 0.6), 0.05);
            tw->parallel().tween_property(ghost, "tint",
                                          with_alpha(ghost, (i % 2 == 0) ? 1.0 : 0.6), 0.05);
        }
        QPointer<CardView> red_ptr(red), cyan_ptr(cyan);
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
    const QPointF goal = _local(to.center()) - centre_of(ghost->size());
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
    if (auto* running = qobject_cast<Tween*>(node->meta(SHAKE_TWEEN).value<QObject*>()))
        running->kill();
    const QPointF rest =
        node->has_meta(SHAKE_ORIGIN) ? node->meta(SHAKE_ORIGIN).toPointF() : node->pos();
    node->set_meta(SHAKE_ORIGIN, rest);
    QPointer<Control> target(node);
    // Bound to the node, so a node freed mid-shake takes its shake with it.
    Tween* tw = node->create_tween();
    node->set_meta(SHAKE_TWEEN, QVariant::fromValue<QObject*>(tw));
    const double hold = duration / 8.0;
    for (int i = 0; i < 8; ++i) {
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
        if (auto* box = dynamic_cast<engine::Container*>(target->parentItem()))
            box->queue_sort();
    });
}

void CardFx::flash(const QRectF& rect, const QColor& color) {
    if (Motion::reduced || !_layer)
        return;
    auto* flash = new FlashRect(CardView::lightened(color, 0.5));
    flash->set_additive(true);
    flash->set_rect(_local(rect));
    set_alpha(flash, 0.6);
    _layer->add_child(flash);
    QPointer<FlashRect> ptr(flash);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(flash, "tint", with_alpha(flash, 0.0), FLASH_TIME);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

engine::Particles* CardFx::_particles(const QColor& color, int amount, double lifetime) {
    auto* p = new engine::Particles(QStringLiteral("Chispas"));
    p->set_texture(engine::ResourceLoader::image(QString::fromLatin1(PIXEL)));
    p->set_amount(amount);
    p->set_lifetime(lifetime);
    p->set_emitting(false);
    p->set_scale_range(2.0, 3.0);
    p->set_direction(QPointF(0.0, -1.0));
    p->set_spread(40.0);
    p->set_speed(10.0, 25.0);
    p->set_gravity(QPointF(0.0, 0.0));
    QColor start = CardView::lightened(color, 0.5);
    start.setAlphaF(1.0);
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
    const QSizeF size = label->minimum_size();
    label->set_rect(QRectF(_local(at) - centre_of(size), size));
    QPointer<engine::Label> ptr(label);
    // Its own timings even under reduced motion: the text still shows and fades there.
    Tween* tw = _layer->create_tween();
    if (!Motion::reduced)
        tw->tween_property(label, "position", label->pos() - QPointF(0.0, 22.0), 0.9)
            .set_trans(Trans::Sine)
            .set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(label, "tint", with_alpha(label, 0.0), 0.9)
        .set_delay(0.4);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

QString CardFx::activation_subtitle(const QString& player_name) {
    if (player_name == engine::Tr::t(QStringLiteral("GAME_YOU")))
        return engine::Tr::t(QStringLiteral("CARD_ACTIVATES_MINE"));
    return engine::Tr::t(QStringLiteral("CARD_ACTIVATES"), {{QStringLiteral("nombre"), player_name}});
}

void CardFx::activate(const QString& kind, const QString& player_name, const QRectF& from,
                      const QRectF& to) {
    _sound(QStringLiteral("trampa"));
    if (Motion::reduced || !_layer)
        return;
    const QColor color = Palette::ACTIONS().value(kind, Palette::YELLOW);
    auto* veil = new FlashRect(Palette::BG_DEEP);
    veil->set_name(QStringLiteral("Velo"));
    veil->set_rect(QRectF(QPointF(), _layer->size()));
    set_alpha(veil, 0.0);
    _layer->add_child(veil);

    const QRectF layer_screen = screen_rect(_layer);
    const QPointF centre = layer_screen.center() - QPointF(0.0, 14.0);
    const QRectF big(centre - centre_of(ACTION_SIZE), ACTION_SIZE); // screen coordinates
    auto* card = new CardView(QStringLiteral("CartaAccion"));
    card->show_action(kind);
    card->set_custom_minimum_size(ACTION_SIZE);
    card->set_rect(_local(big));
    card->set_pivot(centre_of(ACTION_SIZE));
    card->setVisible(false);
    _layer->add_child(card);

    const QSizeF small = ACTION_SIZE * 0.35;
    Control* back = _card_back(_local(QRectF(from.center() - centre_of(small), small)));
    back->set_rotation_degrees(-0.6 * RADIANS_TO_DEGREES);
    QPointer<Control> back_ptr(back), veil_ptr(veil);
    QPointer<CardView> card_ptr(card);
    const bool quick = kind == QLatin1String("ayuda");
    const QRectF big_local = _local(big);
    const double banner_y = big.bottom() + 6.0;
    const QString title = engine::Tr::t(CardView::ACTION_NAMES().value(kind)).toUpper();
    const QString subtitle = activation_subtitle(player_name);

    Tween* tw = Motion::tween(_layer);
    tw->tween_property(veil, "tint", with_alpha(veil, 0.55), 0.15);
    tw->parallel()
        .tween_property(back, "position", big_local.topLeft(), 0.3)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->parallel()
        .tween_property(back, "control_size", ACTION_SIZE, 0.3)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->parallel().tween_method(
        [back_ptr](const QVariant& v) {
            if (back_ptr)
                back_ptr->set_pivot(v.toPointF());
        },
        back->pivot(), centre_of(ACTION_SIZE), 0.3);
    tw->parallel().tween_property(back, "rotation_degrees", 0.0, 0.3);
    tw->tween_property(back, "scale_xy", QPointF(0.0, 1.0), 0.08);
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
    tw->tween_callback([card_ptr] {
        if (!card_ptr)
            return;
        card_ptr->shine();
        card_ptr->set_aura(true);
    });
    tw->tween_interval(quick ? 0.25 : 0.55);
    const QPointF goal = _local(to.center()) - centre_of(ACTION_SIZE);
    if (kind == QLatin1String("alto")) {
        tw->tween_property(card, "position", goal, 0.35).set_trans(Trans::Cubic).set_ease(Ease::In);
        tw->parallel()
            .tween_property(card, "scale_xy", QPointF(0.3, 0.3), 0.35)
            .set_trans(Trans::Cubic)
            .set_ease(Ease::In);
        tw->parallel().tween_property(card, "rotation_degrees", 0.8 * RADIANS_TO_DEGREES, 0.35);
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
        tw->tween_callback([this, card_ptr, from, to, color] {
            if (card_ptr)
                card_ptr->setVisible(false);
            burst(to.center(), color, 14);
            _stolen_card(to, from, color);
        });
        tw->tween_interval(0.5);
    } else {
        tw->tween_property(card, "position", big_local.topLeft() - QPointF(0.0, 12.0), 0.25);
        tw->parallel().tween_property(card, "tint", with_alpha(card, 0.0), 0.25);
        tw->tween_callback([this, big, from, color] {
            burst(big.center(), color, 16);
            burst(from.center(), color, 10);
        });
    }
    tw->tween_property(veil, "tint", with_alpha(veil, 0.0), 0.25);
    tw->tween_callback([veil_ptr, card_ptr] {
        if (veil_ptr)
            veil_ptr->release();
        if (card_ptr)
            card_ptr->release();
    });
}

void CardFx::_stolen_card(const QRectF& from, const QRectF& to, const QColor& color) {
    if (!_layer)
        return;
    const QImage image = art(QStringLiteral("carta_dorso.png"));
    const QSizeF natural = image.size();
    Control* back = _card_back(_local(QRectF(from.center() - centre_of(natural), natural)));
    back->set_name(QStringLiteral("CartaRobada"));
    back->set_scale_xy(QPointF(0.6, 0.6));
    engine::Particles* trail = _particles(color, 12, 0.5);
    trail->setPos(centre_of(natural));
    back->add_child(trail);
    trail->set_emitting(true);
    QPointer<Control> ptr(back);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(back, "position", _local(to.center()) - centre_of(natural), 0.45)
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

void CardFx::_shockwave(const QPointF& at, const QColor& color) {
    if (!_layer)
        return;
    auto box = engine::StyleBoxFlat::make(Qt::transparent);
    box->draw_center = false;
    box->border_color = CardView::lightened(color, 0.4);
    box->set_border_width_all(2);
    box->set_corner_radius_all(4);
    box->anti_aliased = false;
    auto* ring = new engine::Panel(QStringLiteral("Onda"));
    ring->add_stylebox_override(QStringLiteral("panel"), box);
    ring->set_mouse_filter(Control::MouseFilter::Ignore);
    const QSizeF size(90, 124);
    ring->set_rect(QRectF(_local(at) - centre_of(size), size));
    ring->set_pivot(centre_of(size));
    _layer->add_child(ring);
    QPointer<Control> ptr(ring);
    Tween* tw = Motion::tween(_layer);
    tw->tween_property(ring, "scale_xy", QPointF(1.8, 1.8), 0.4)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::Out);
    tw->parallel().tween_property(ring, "tint", with_alpha(ring, 0.0), 0.4);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

void CardFx::_banner(const QString& subtitle, const QString& title, const QColor& color,
                     double y) {
    if (!_layer)
        return;
    auto box = engine::StyleBoxFlat::make(CardView::darkened(color, 0.55));
    box->bg_color.setAlphaF(0.92f);
    box->border_color = CardView::lightened(color, 0.2);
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
    head->set_font_color(CardView::lightened(color, 0.35));
    head->set_outline(4, Palette::BG_DEEP);
    row->add_child(sub);
    row->add_child(head);
    band->add_child(row);
    const double width = _layer->size().width();
    _layer->add_child(band);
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

void CardFx::legendary(CardView* card, const QJsonObject& question, Control* shake_target) {
    _sound(QStringLiteral("legendaria"));
    if (!card)
        return;
    card->set_aura(false);
    if (Motion::reduced || card->size().width() <= 0.0 || !_layer) {
        set_alpha(card, 1.0);
        card->set_aura(true);
        return;
    }
    set_alpha(card, 0.0);
    const QColor gold = Palette::GOLD;
    auto* veil = new FlashRect(Palette::BG_DEEP);
    veil->set_name(QStringLiteral("Velo"));
    veil->set_rect(QRectF(QPointF(), _layer->size()));
    set_alpha(veil, 0.0);
    _layer->add_child(veil);

    const QRectF layer_screen = screen_rect(_layer);
    const QPointF centre = layer_screen.center() - QPointF(0.0, 16.0);
    const QRectF big(centre - centre_of(LEGENDARY_SIZE), LEGENDARY_SIZE); // screen coordinates
    const QRectF big_local = _local(big);

    auto* rays = new engine::TextureRect(art(QStringLiteral("carta_rayos.png")),
                                         QStringLiteral("Rayos"));
    rays->set_stretch(engine::TextureRect::Stretch::Scale);
    rays->set_smooth(false);
    rays->set_mouse_filter(Control::MouseFilter::Ignore);
    rays->set_custom_minimum_size(QSizeF(0, 0));
    rays->set_rect(QRectF(_local(centre) - centre_of(RAYS_SIZE), RAYS_SIZE));
    rays->set_pivot(centre_of(RAYS_SIZE));
    rays->set_additive(true);
    set_alpha(rays, 0.0);
    _layer->add_child(rays);
    QPointer<Tween> spin = Motion::tween(_layer);
    spin->set_loops(0);
    spin->tween_property(rays, "rotation_degrees", 360.0, RAYS_TURN).from(0.0);

    auto* show = new CardView(QStringLiteral("CartaLegendaria"));
    show->show_card(question);
    show->set_custom_minimum_size(LEGENDARY_SIZE);
    show->set_rect(big_local);
    show->set_pivot(centre_of(LEGENDARY_SIZE));
    show->setVisible(false);
    _layer->add_child(show);

    Control* back = _card_back(QRectF(QPointF(big_local.left(), -10.0 - LEGENDARY_SIZE.height()),
                                      LEGENDARY_SIZE));
    const QRectF target = screen_rect(card);
    QPointer<Control> back_ptr(back), veil_ptr(veil), rays_ptr(rays), shaken(shake_target);
    QPointer<CardView> show_ptr(show), card_ptr(card);
    const QString title = question.value(QStringLiteral("malware")).toString().toUpper();
    const QString subtitle = engine::Tr::t(QStringLiteral("CARD_LEGENDARY_BANNER"));
    const double banner_y = big.bottom() + 6.0;

    Tween* tw = Motion::tween(_layer);
    tw->tween_property(veil, "tint", with_alpha(veil, 0.7), 0.2);
    tw->parallel().tween_property(rays, "tint", with_alpha(rays, 0.9), 0.4);
    tw->tween_property(back, "position", big_local.topLeft(), 0.4)
        .set_trans(Trans::Bounce)
        .set_ease(Ease::Out);
    // The table shakes as the card hits it, 0.3 s into the drop.
    auto shook = std::make_shared<bool>(false);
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
        flash(_layer ? screen_rect(_layer) : big, gold);
        burst(big.center(), gold, 40);
        burst(big.center(), Palette::YELLOW, 24);
        _shockwave(big.center(), gold);
        _banner(subtitle, title, gold, banner_y);
    });
    tw->tween_property(show, "scale_xy", QPointF(1.0, 1.0), 0.15)
        .set_trans(Trans::Back)
        .set_ease(Ease::Out);
    tw->tween_callback([this, show_ptr, big] {
        _shockwave(big.center(), Palette::YELLOW);
        if (!show_ptr)
            return;
        show_ptr->shine(0.5);
        show_ptr->set_aura(true);
    });
    tw->tween_interval(0.6);
    tw->tween_callback([show_ptr] {
        if (show_ptr)
            show_ptr->shine(0.5);
    });
    tw->tween_interval(0.55);
    const QPointF land = _local(target.center()) - centre_of(LEGENDARY_SIZE);
    const QPointF land_scale(target.width() / LEGENDARY_SIZE.width(),
                             target.height() / LEGENDARY_SIZE.height());
    tw->tween_property(show, "position", land, 0.35).set_trans(Trans::Cubic).set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(show, "scale_xy", land_scale, 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(veil, "tint", with_alpha(veil, 0.0), 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    tw->parallel()
        .tween_property(rays, "tint", with_alpha(rays, 0.0), 0.35)
        .set_trans(Trans::Cubic)
        .set_ease(Ease::InOut);
    tw->tween_callback([this, spin, veil_ptr, rays_ptr, show_ptr, card_ptr, target, gold] {
        if (spin)
            spin->kill();
        for (Control* c : {static_cast<Control*>(veil_ptr), static_cast<Control*>(rays_ptr),
                           static_cast<Control*>(show_ptr)})
            if (c)
                c->release();
        if (card_ptr) {
            set_alpha(card_ptr, 1.0);
            card_ptr->set_aura(true);
        }
        burst(target.center(), gold, 12);
    });
}
