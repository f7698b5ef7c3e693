/*
 * Gives the duel shows their common machinery: one main tween, any number of side tweens, a list
 * of the nodes they put on the layer, and helpers that queue moves, blinks and fades. The nodes
 * and side tweens are held through guarded pointers, so they may vanish earlier without harm.
 * skip() is the single way out, reached by pressing the veil or by the last step of _wind_up: it
 * stops the tweens and then releases the nodes. PvpEndShow adds a finished signal, guarded by a
 * done flag and a generation number that _begin() raises for each new run.
 */
#include "ui/game/pvp_show.h"

#include "engine/label.h"
#include "engine/panel.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tween.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"

#include <cmath>

using engine::Control;
using engine::Tween;

PvpShow::PvpShow(Control* layer) : CardFx(layer) {
    set_process(true);
}

PvpShow::~PvpShow() {
    for (const QPointer<Tween>& t : _sides)
        if (t)
            t->kill();
    if (_tween)
        _tween->kill();
}

bool PvpShow::playing() const {
    return _tween && _tween->is_running();
}

void PvpShow::_process(double delta) {
    // Counts only while the main tween runs; side tweens do not count as playing.
    if (playing())
        _elapsed += delta;
}

// There is one main tween at a time: an earlier one is killed and the elapsed time starts from
// zero.
Tween* PvpShow::_start() {
    if (_tween)
        _tween->kill();
    _elapsed = 0.0;
    _tween = Motion::tween(this);
    return _tween;
}

// Runs alongside the main tween and is remembered so that skip() and the destructor can stop it.
Tween* PvpShow::_side_tween() {
    Tween* t = Motion::tween(this);
    _sides.append(t);
    return t;
}

void PvpShow::_own_node(QGraphicsObject* node) {
    if (node)
        _nodes.append(node);
}

QList<QGraphicsObject*> PvpShow::owned() const {
    QList<QGraphicsObject*> out;
    for (const QPointer<QGraphicsObject>& n : _nodes)
        if (n)
            out.append(n);
    return out;
}

void PvpShow::skip() {
    // Tweens are stopped before any node is released, so no queued step acts on a node that is on
    // its way out.
    if (_tween)
        _tween->kill();
    _tween = nullptr;
    for (const QPointer<Tween>& t : _sides)
        if (t)
            t->kill();
    _sides.clear();
    // The list is emptied before the loop, so a nested skip() finds nothing left to release.
    const QList<QPointer<QGraphicsObject>> nodes = std::exchange(_nodes, {});
    for (const QPointer<QGraphicsObject>& n : nodes) {
        if (!n)
            continue;
        // Hiding takes the node off the screen at once, without relying on when release() deletes
        // it.
        n->setVisible(false);
        if (engine::NodeBase* b = engine::NodeBase::of(n))
            b->release();
    }
}

Control* PvpShow::_veil(const QString& name, const QColor& color) {
    auto* veil = new engine::Panel(name);
    veil->add_stylebox_override(QStringLiteral("panel"), engine::StyleBoxFlat::make(color));
    veil->set_mouse_filter(Control::MouseFilter::Stop);
    veil->set_rect(QRectF(QPointF(), layer()->size()));
    _set_alpha(veil, 0.0);
    layer()->add_child(veil);
    QPointer<PvpShow> self(this);
    connect(veil, &Control::gui_input, this, [self](const engine::InputEvent& ev) {
        const bool press = (ev.kind == engine::InputEvent::Kind::MouseButton && ev.pressed) ||
                           ev.kind == engine::InputEvent::Kind::TouchDown;
        // Deferred because skip() releases the veil, and the veil is still delivering this very
        // event.
        if (press && self)
            self->call_deferred([self] {
                if (self)
                    self->skip();
            });
    });
    return _own(veil);
}

Control* PvpShow::_frame(const QString& name, const QRectF& local, const QColor& color,
                         int border, int radius, bool owned) {
    auto* frame = new engine::Panel(name);
    auto box = engine::StyleBoxFlat::make(QColor(0, 0, 0, 0));
    box->draw_center = false;
    box->set_border_width_all(border);
    box->border_color = color;
    box->set_corner_radius_all(radius);
    box->anti_aliased = false;
    frame->add_stylebox_override(QStringLiteral("panel"), box);
    frame->set_mouse_filter(Control::MouseFilter::Ignore);
    frame->set_rect(local);
    layer()->add_child(frame);
    // With `owned` false the frame is not handed to _own, so the caller has to look after its
    // removal.
    if (owned)
        _own(frame);
    return frame;
}

engine::Label* PvpShow::_label(const QString& name, const QString& text, int size,
                               const QColor& color, int outline, bool title) {
    auto* label = new engine::Label(text, name);
    if (title)
        label->set_theme_type_variation(QString::fromLatin1(LobbyUi::TITLE_VARIATION));
    label->set_font_size(size);
    label->set_font_color(color);
    if (outline > 0)
        label->set_outline(outline, Palette::BG_DEEP);
    label->set_mouse_filter(Control::MouseFilter::Ignore);
    layer()->add_child(label);
    // Measured last, once the font size, outline and theme variation that affect it are set.
    label->set_size(label->minimum_size());
    return _own(label);
}

void PvpShow::_place_label(engine::Label* label, double centre_x, double top) {
    const QSizeF size = label->minimum_size();
    // Rounded to whole positions: a label 101 wide centred on 640 starts at 590, not 589.5.
    label->set_rect(QRectF(QPointF(std::round(centre_x - size.width() / 2.0), std::round(top)),
                           size));
}

void PvpShow::_centre_on(Control* node, const QPointF& c) {
    const QSizeF s = node->size();
    node->setPos(std::round(c.x() - s.width() / 2.0), std::round(c.y() - s.height() / 2.0));
}

// The path runs between the given points whatever the node's position is at the time, and each
// step is rounded to whole units. With `parallel` the move joins the tween step before it instead
// of waiting for it.
void PvpShow::_move(Tween* tw, Control* node, const QPointF& from, const QPointF& to,
                    double seconds, engine::Trans trans, engine::Ease ease, bool parallel) {
    QPointer<Control> ptr(node);
    if (parallel)
        tw->parallel();
    tw->tween_method(
          [ptr](const QVariant& v) {
              if (!ptr)
                  return;
              const QPointF p = v.toPointF();
              ptr->setPos(std::round(p.x()), std::round(p.y()));
          },
          from, to, seconds)
        .set_trans(trans)
        .set_ease(ease);
}

// Jumps from one alpha to the next instead of fading smoothly: {0.35, 0.65, 0.9} held for 0.05 s
// each takes 0.15 s.
void PvpShow::_alpha_steps(Tween* tw, engine::NodeBase* node, const QList<double>& steps,
                           double hold) {
    QPointer<QGraphicsObject> ptr(node->object());
    for (double a : steps) {
        tw->tween_callback([ptr, a] {
            if (engine::NodeBase* b = ptr ? engine::NodeBase::of(ptr) : nullptr)
                _set_alpha(b, a);
        });
        tw->tween_interval(hold);
    }
}

void PvpShow::_blink(Tween* tw, QGraphicsObject* node, int count, double hold, bool show_first,
                     bool end_visible) {
    QPointer<QGraphicsObject> ptr(node);
    for (int i = 0; i < count; ++i) {
        // Even steps take `show_first` and odd steps its opposite, so a count of 3 starting
        // visible gives on, off, on. The final callback then sets the end state whatever the count
        // was.
        const bool on = (i % 2 == 0) == show_first;
        tw->tween_callback([ptr, on] {
            if (ptr)
                ptr->setVisible(on);
        });
        tw->tween_interval(hold);
    }
    tw->tween_callback([ptr, end_visible] {
        if (ptr)
            ptr->setVisible(end_visible);
    });
}

void PvpShow::_steps(Tween* tw, Control* node, int count, double hold,
                     const std::function<void(Control*, int)>& step) {
    QPointer<Control> ptr(node);
    for (int i = 0; i < count; ++i) {
        // Each callback keeps its own copy of `step`, since the reference is gone by the time the
        // tween runs.
        tw->tween_callback([ptr, step, i] {
            if (ptr)
                step(ptr.data(), i);
        });
        tw->tween_interval(hold);
    }
}

void PvpShow::_release(Tween* tw, Control* node) {
    QPointer<Control> ptr(node);
    tw->tween_callback([ptr] {
        if (ptr)
            ptr->release();
    });
}

// Must be queued last, because its final step calls skip(), which kills this tween. The nodes are
// hidden while the veil is still dark, so lifting it uncovers the table and not the show.
void PvpShow::_wind_up(Tween* tw, Control* veil, const QList<double>& steps) {
    QPointer<PvpShow> self(this);
    QPointer<Control> vp(veil);
    tw->tween_callback([self, vp] {
        if (!self)
            return;
        // The list is read when the step runs, so nodes created by earlier callbacks are hidden
        // too.
        for (QGraphicsObject* n : self->owned())
            if (n != vp.data())
                n->setVisible(false);
    });
    _alpha_steps(tw, veil, steps, 0.05);
    tw->tween_callback([self] {
        if (self)
            self->skip();
    });
}

PvpEndShow::PvpEndShow(Control* layer) : PvpShow(layer) {}

void PvpEndShow::skip() {
    PvpShow::skip();
    if (!_done) {
        // Set before the signal goes out, so a slot that calls skip() again does not cause a
        // second one.
        _done = true;
        emit finished();
    }
}

void PvpEndShow::_begin() {
    // If the previous run had not finished, this ends it and sends its signal before the new run
    // begins.
    skip();
    _done = false;
    ++_generation;
}

// Sends the signal after play() has returned, never from inside it. The generation is remembered
// because a new run resets `_done`: if run 4 left a callback waiting and run 5 has started, 4
// differs from 5 and the old callback does not end the new run.
void PvpEndShow::_finish_later() {
    const int generation = _generation;
    QPointer<PvpEndShow> self(this);
    auto emit_it = [self, generation] {
        if (!self || self->_done || self->_generation != generation)
            return;
        self->_done = true;
        emit self->finished();
    };
    // The next-frame call is used only inside a scene tree; otherwise Qt's event queue delivers
    // the signal.
    if (tree())
        call_next_frame(emit_it);
    else
        QMetaObject::invokeMethod(this, emit_it, Qt::QueuedConnection);
}
