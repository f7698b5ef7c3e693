/*
 * Plays the finale as one timeline: up to four cards fly in around a central icon, traces run from
 * them to it, a beam strikes the loser's bar and a title band slides across. play() builds the
 * nodes hidden or at their start, then queues every stage on the main tween; card flights, border
 * blinks and the title run on side tweens whose lengths are matched to it by hand. FinaleCircuit
 * holds the traces and the beam as plain state: the tween's callbacks set progress, pulsing, beam
 * and flicker, and _draw paints from them.
 */
#include "ui/game/pvp_finale.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tween.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_view.h"
#include "ui/game/damage_fx.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonObject>
#include <QPainter>
#include <cmath>

using engine::Control;
using engine::Ease;
using engine::Trans;
using engine::Tween;

namespace {
// Whole coordinates keep the pixel-style shapes from landing between pixels.
QPointF rounded(const QPointF& p) {
    return QPointF(std::round(p.x()), std::round(p.y()));
}
} // namespace

PvpFinale::PvpFinale(Control* layer) : PvpEndShow(layer) {
    setObjectName(QStringLiteral("PvpFinale"));
}

// Each flash is two toggles of 0.05 s, hidden then shown, so `times` = 2 lasts 0.2 s. The release
// is queued on the same tween, which makes the frame remove itself after its last flash.
void PvpFinale::_blink_border(const QRectF& local, const QColor& color, int times) {
    Control* frame = _frame(QStringLiteral("Borde"), local, color, 2, 3);
    Tween* tw = _side_tween();
    _blink(tw, frame, times * 2, 0.05, false, true);
    _release(tw, frame);
}

void PvpFinale::_title(const QString& title, const QString& subtitle, const QColor& color,
                       const QPointF& centre) {
    auto* band = new engine::PanelContainer(QStringLiteral("Cartel"));
    auto box = engine::StyleBoxFlat::make(Palette::darkened(color, 0.8));
    box->border = {0, 2, 0, 2};
    box->border_color = Palette::lightened(color, 0.25);
    box->content_margins = QMarginsF(0, 6, 0, 7);
    band->add_stylebox_override(QStringLiteral("panel"), box);
    band->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    auto* col = new engine::VBoxContainer;
    col->set_separation(1);
    col->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    const QColor title_color = Palette::lightened(color, 0.45);
    auto* t = new engine::Label(title, QStringLiteral("Titulo"));
    t->set_theme_type_variation(QStringLiteral("Titulo"));
    t->set_font_size(24);
    t->set_font_color(title_color);
    t->set_outline(8, Palette::BG_DEEP);
    t->set_h_align(engine::Label::HAlign::Center);
    auto* s = new engine::Label(subtitle, QStringLiteral("Subtitulo"));
    s->set_font_size(11);
    s->set_font_color(Palette::TEXT);
    s->set_h_align(engine::Label::HAlign::Center);
    col->add_child(t);
    col->add_child(s);
    band->add_child(col);
    layer()->add_child(band);
    _own(band);
    const double w = layer()->size().width();
    // The height is read only after both labels are inside the band, since it comes from their
    // minimum sizes. With a centre at y = 346 and a height of 50 the band's top is 321.
    const double h = band->minimum_size().height();
    const double y = std::round(centre.y() - h / 2.0);
    // Starts one full width to the left, just out of view, and slides to x = 0.
    band->set_rect(QRectF(-w, y, w, h));
    Tween* tw = _side_tween();
    _move(tw, band, QPointF(-w, y), QPointF(0, y), 0.2, Trans::Cubic, Ease::Out);
    QPointer<engine::Label> tp(t);
    for (int i = 0; i < 4; ++i) {
        // Runs after the slide: white on even steps, the title's colour on odd ones. With four
        // steps the last is odd, so the text ends in its proper colour.
        const QColor c = i % 2 == 0 ? QColor(Qt::white) : title_color;
        tw->tween_callback([tp, c] {
            if (tp)
                tp->set_font_color(c);
        });
        tw->tween_interval(0.07);
    }
}

void PvpFinale::play(const QJsonArray& cards, const QString& vector, const QRectF& from,
                     std::function<QRectF()> locate_target, const QString& title,
                     const QString& subtitle, Control* shake_target) {
    _begin();
    // An empty card list is treated like reduced motion: nothing is drawn and only the finished
    // signal follows.
    if (Motion::reduced || cards.isEmpty() || !layer()) {
        _finish_later();
        return;
    }
    const QColor color = Palette::vector_color(vector);
    const QColor light = Palette::lightened(color, 0.45);
    const QSizeF area = layer()->size();
    const QPointF centre = rounded(QPointF(area.width() / 2.0, area.height() / 2.0 - 14.0));
    Control* veil = _veil(QStringLiteral("VeloFinal"), QColor::fromRgbF(0.02f, 0.01f, 0.06f));
    // The traces stop 36 / 2 + 5 = 23 from the centre, which is half of the 46-unit icon frame
    // placed below, so they end at its edge. A change to ICON needs the frame's fixed numbers
    // changed too.
    auto* circuit = new FinaleCircuit(color, centre, ICON / 2.0 + 5.0);
    circuit->set_rect(QRectF(QPointF(), area));
    layer()->add_child(circuit);
    _own(circuit);

    // The order is top, right, bottom, left; the `facing` offsets below depend on these indices.
    const QList<QPointF> spots = {centre + QPointF(0, -SPREAD.height()),
                                  centre + QPointF(SPREAD.width(), 0),
                                  centre + QPointF(0, SPREAD.height()),
                                  centre + QPointF(-SPREAD.width(), 0)};
    // `from` is a scene rectangle, so its centre is converted to layer coordinates and then
    // shifted by half a card to give a top-left corner.
    const QPointF start = _local(from.center()) - QPointF(CARD.width() / 2, CARD.height() / 2);
    QList<QPointer<Control>> views;
    // There are four spots, so further cards are ignored; with fewer cards the later spots stay
    // empty and get no trace.
    for (int i = 0; i < std::min<qsizetype>(4, cards.size()); ++i) {
        auto* card = new CardView(QStringLiteral("CartaFinal%1").arg(i));
        card->show_card(cards.at(i).toObject());
        card->set_custom_minimum_size(CARD);
        card->set_rect(QRectF(rounded(start), CARD));
        card->setVisible(false);
        layer()->add_child(card);
        _own(card);
        views.append(card);
        const QPointF spot = spots[i];
        // Middle of the card edge that looks at the icon, where its trace begins. With the centre
        // at (640, 346) the top card is centred on (640, 276) and its trace starts at (640, 312);
        // the right card is centred on (744, 346) and its trace starts at (718, 346).
        const QPointF facing = i % 2 == 0
                                   ? QPointF(0, (i == 0 ? 1 : -1) * CARD.height() / 2.0)
                                   : QPointF((i == 1 ? -1 : 1) * CARD.width() / 2.0, 0);
        circuit->ends.append(rounded(spot + facing));
        const QPointF goal = rounded(spot - QPointF(CARD.width() / 2, CARD.height() / 2));
        Tween* fly = _side_tween();
        // Cards leave 0.12 s apart; the fourth starts at 0.36 s and lands at 0.70 s.
        fly->tween_interval(0.12 * i);
        QPointer<CardView> cp(card);
        fly->tween_callback([cp] {
            if (cp)
                cp->setVisible(true);
        });
        _move(fly, card, rounded(start), goal, 0.34, Trans::Cubic, Ease::Out);
        QPointer<PvpFinale> self(this);
        fly->tween_callback([self, goal] {
            if (self)
                self->_blink_border(QRectF(goal, CARD).adjusted(-2, -2, 2, 2), Qt::white, 2);
        });
    }

    auto* icon_frame = new engine::PanelContainer(QStringLiteral("MarcoIcono"));
    auto icon_box = engine::StyleBoxFlat::make(Palette::darkened(color, 0.75));
    icon_box->set_border_width_all(2);
    icon_box->border_color = Palette::lightened(color, 0.3);
    icon_box->set_corner_radius_all(4);
    icon_box->anti_aliased = false;
    icon_box->set_content_margins(3);
    icon_frame->add_stylebox_override(QStringLiteral("panel"), icon_box);
    icon_frame->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    auto* glyph = new IconGlyph(Palette::vector_icon(vector), Palette::lightened(color, 0.2));
    glyph->set_custom_minimum_size(QSizeF(ICON, ICON));
    glyph->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    icon_frame->add_child(glyph);
    icon_frame->set_rect(QRectF(centre - QPointF(23, 23), QSizeF(46, 46)));
    icon_frame->setVisible(false);
    layer()->add_child(icon_frame);
    _own(icon_frame);

    // The callbacks below run long after this method has returned, so they hold guarded pointers
    // and test them before use.
    QPointer<PvpFinale> self(this);
    QPointer<FinaleCircuit> cir(circuit);
    QPointer<Control> shake_ptr(shake_target);
    // Shared between the callback that looks up the bar and the beam steps that follow it, since
    // both outlive this call.
    auto target = std::make_shared<QRectF>();
    Tween* tw = _start();
    _alpha_steps(tw, veil, {0.35, 0.65, 0.9}, 0.05);
    // With the veil's 0.15 s this reaches 0.8 s, just after the last card lands. Lengthening the
    // flights means lengthening this wait, or the traces start before the cards are in place.
    tw->tween_interval(0.65);
    tw->tween_callback([self] {
        if (self)
            self->_sound(QStringLiteral("carta"));
    });
    tw->tween_method(
        [cir](const QVariant& v) {
            if (cir)
                cir->set_progress(v.toDouble());
        },
        0.0, 1.0, 0.45);
    tw->tween_callback([self] {
        if (self)
            self->_sound(QStringLiteral("turno"));
    });
    _blink(tw, icon_frame, 3, 0.05, true, true);
    tw->tween_callback([cir] {
        if (cir)
            cir->set_pulsing(true);
    });
    for (int i = 0; i < 6; ++i) {
        const QColor c = i % 2 == 0 ? QColor(Qt::white) : Palette::lightened(color, 0.3);
        tw->tween_callback([icon_box, c, icon_frame = QPointer<Control>(icon_frame)] {
            // The colour is changed inside the style box the frame already uses, so the frame has
            // to be told to repaint. Six steps end on an odd index, which leaves the tinted border
            // rather than the white one.
            icon_box->border_color = c;
            if (icon_frame)
                icon_frame->update();
        });
        tw->tween_interval(0.15);
    }
    // 2.3 s: the beam toward the loser's bar.
    tw->tween_callback([self, cir, locate_target, target] {
        if (!self || !cir)
            return;
        // The bar is looked up now, not when play() was called, so the beam aims at where it
        // currently is. An empty rectangle clears the beam's goal and the finale goes on without a
        // beam.
        cir->set_pulsing(false);
        *target = locate_target ? locate_target() : QRectF();
        if (target->isEmpty()) {
            cir->set_beam_to(std::nullopt);
            return;
        }
        cir->set_beam_to(self->_local(target->center()));
        self->_sound(QStringLiteral("critico"));
    });
    tw->tween_method(
        [cir, target](const QVariant& v) {
            // Without a target the steps do nothing but still use up their 0.16 s, so the later
            // stages keep their timing.
            if (cir && !target->isEmpty())
                cir->set_beam(v.toDouble());
        },
        0.0, 1.0, 0.16);
    tw->tween_callback([self, locate_target, shake_ptr, light] {
        if (!self)
            return;
        // Asked again at the moment of impact, in case the bar has moved during the beam. The
        // shake comes before the empty check and so happens even without a bar.
        const QRectF r = locate_target ? locate_target() : QRectF();
        self->shake(shake_ptr, 6.0, 0.3);
        if (r.isEmpty())
            return;
        self->_blink_border(self->_local(r).adjusted(-2, -2, 2, 2), Qt::white, 3);
        // Made on the first hit and kept as a child of this show, so later finales reuse it.
        if (!self->_blocks) {
            self->_blocks = new DamageFx(self->layer());
            self->add_child(self->_blocks);
        }
        // shatter() is given the scene rectangle, whereas the border above needs it converted with
        // _local.
        self->_blocks->shatter(r.adjusted(1, 1, -1, -1), light);
    });
    // Flicker goes on, off, on, off and so ends in the normal colours. The cast holds because the
    // node handed to _steps is the circuit itself.
    _steps(tw, cir, 4, 0.06,
           [](Control* c, int i) { static_cast<FinaleCircuit*>(c)->set_flicker(i % 2 == 0); });
    tw->tween_callback([self, cir, views, icon_frame = QPointer<Control>(icon_frame), title,
                        subtitle, color, centre] {
        if (!self)
            return;
        // A beam of zero also discards its path, so only the dimmed traces remain behind the
        // title.
        if (cir)
            cir->set_beam(0.0);
        self->_sound(QStringLiteral("victoria"));
        const engine::Tint dim(0.4f, 0.4f, 0.5f, 1.0f);
        if (cir)
            cir->set_self_tint(dim);
        if (icon_frame)
            icon_frame->set_self_tint(dim);
        for (const QPointer<Control>& v : views)
            if (v)
                v->set_self_tint(dim);
        self->_title(title, subtitle, color, centre);
    });
    // The title appears at 2.3 + 0.16 + 0.24 = 2.7 s; this hold brings the finale to 4.4 s before
    // the veil lifts.
    tw->tween_interval(1.7);
    _wind_up(tw, veil, {0.6, 0.3, 0.0});
}

FinaleCircuit::FinaleCircuit(const QColor& color, const QPointF& centre, double icon_half)
    : Control(QStringLiteral("Circuito")), _color(color),
      _light(Palette::lightened(color, 0.45)), _centre(centre), _icon_half(icon_half) {
    set_mouse_filter(engine::Control::MouseFilter::Ignore);
    set_process(true);
}

void FinaleCircuit::set_beam(double b) {
    // The path is kept while the beam grows, so its shape stays fixed from frame to frame; at zero
    // it is dropped and the next beam computes a new one.
    _beam = b;
    if (_beam <= 0.0)
        _points.clear();
    update();
}

void FinaleCircuit::_process(double delta) {
    // The clock runs all the time, but only the moving pulses depend on it, so repaints are
    // requested only while they are on.
    _clock += delta;
    if (_pulsing)
        update();
}

void FinaleCircuit::_draw(QPainter* p) {
    const QColor under = Palette::darkened(_color, 0.3);
    for (const QPointF& end : ends) {
        const QPointF d = _centre - end;
        const double len = std::hypot(d.x(), d.y());
        // Stops short of the centre by the icon's half size; the length test avoids dividing by
        // zero when an end lies on the centre.
        const QPointF stop = len > 0 ? rounded(_centre - d / len * _icon_half) : _centre;
        const QPointF tip = rounded(end + (stop - end) * _progress);
        const QRectF span = QRectF(end, tip).normalized();
        p->fillRect(span.adjusted(-2, -2, 2, 2), under);
        p->fillRect(span.adjusted(-1, -1, 1, 1), _light);
        p->fillRect(QRectF(end - QPointF(3, 3), QSizeF(6, 6)), _light);
        p->fillRect(QRectF(end - QPointF(1, 1), QSizeF(2, 2)), Qt::white);
        if (_pulsing)
            for (int k = 0; k < 3; ++k) {
                // Three dots spaced a third of the way apart, each making 1.6 trips per second. At
                // clock 0.5 they are at 0.8, 0.13 and 0.47 of the path.
                const double f = std::fmod(1.6 * _clock + k / 3.0, 1.0);
                const QPointF at = end + (stop - end) * f;
                p->fillRect(QRectF(at - QPointF(2, 2), QSizeF(4, 4)), Qt::white);
            }
    }
    if (_beam <= 0.0 || !_beam_to)
        return;
    if (_points.isEmpty()) {
        const QPointF d = *_beam_to - _centre;
        const double len = std::hypot(d.x(), d.y());
        // One point per 4 units: a length of 100 gives 25 steps and 26 points. The minimum of 1
        // protects the division by `steps` below.
        const int steps = std::max(1, int(len / BEAM_STEP));
        const QPointF side = len > 0 ? QPointF(d.y(), -d.x()) / len : QPointF();
        static const int WOBBLE[4] = {0, 1, 0, -1};
        for (int i = 0; i <= steps; ++i) {
            // Three neighbouring points share an offset: 0 to 2 lie on the line, 3 to 5 one step
            // to the side, 6 to 8 on it, 9 to 11 to the other side. Both ends are forced onto the
            // line so the beam leaves the centre and hits its goal.
            const int w = (i == 0 || i == steps) ? 0 : WOBBLE[(i / 3) % 4];
            const QPointF pt = _centre + d * (double(i) / steps) + side * (BEAM_STEP * w);
            // Snaps to a grid of 4, so 637 becomes 636 and the beam looks stepped.
            _points.append(QPointF(std::round(pt.x() / 4) * 4, std::round(pt.y() / 4) * 4));
        }
    }
    // Rounding up shows at least one point for any beam above zero; half a beam of 26 points shows
    // 13.
    const int shown = int(std::ceil(_beam * _points.size()));
    const QColor outer = _flicker ? QColor(Qt::white) : _light;
    const QColor inner = _flicker ? _light : QColor(Qt::white);
    // The dark outline is laid down for all points first; in a single pass each point's outline
    // would cover part of the bright core before it.
    for (int i = 0; i < shown && i < _points.size(); ++i)
        p->fillRect(QRectF(_points[i] - QPointF(4, 4), QSizeF(8, 8)),
                    Palette::darkened(_color, 0.2));
    for (int i = 0; i < shown && i < _points.size(); ++i) {
        p->fillRect(QRectF(_points[i] - QPointF(3, 3), QSizeF(6, 6)), outer);
        p->fillRect(QRectF(_points[i] - QPointF(2, 2), QSizeF(4, 4)), inner);
    }
}
