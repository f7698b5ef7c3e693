/*
 * Turns first-finger touch events, seen through an input hook on the tree, into scrolling of the
 * container under the finger. A touch down stops a running fling and picks the target and its
 * axis; a drag past the dead zone cancels the press and moves the content; lifting the finger
 * turns the recent samples into a fling, which _process() advances frame by frame. Both targets
 * are guarded pointers, so a container destroyed midway ends the movement.
 */
#include "ui/touch_scroll.h"

#include "engine/line_edit.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/slider.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cmath>

namespace {
TouchScroll* g_instance = nullptr;
}

TouchScroll::TouchScroll() : engine::Node("TouchScroll") {
    g_instance = this;
    _wall.start();
    _ms = [this] { return _wall.elapsed(); };
}

TouchScroll::~TouchScroll() {
    // A newer instance may have taken over g_instance, and is_dragging() must keep finding it.
    if (g_instance == this)
        g_instance = nullptr;
}

bool TouchScroll::is_dragging(const engine::ScrollContainer* scroll) {
    const TouchScroll* t = g_instance;
    if (!t || !scroll)
        return false;
    return (t->_dragging && t->_target == scroll) ||
           (t->_fling_speed != 0.0 && t->_fling_target == scroll);
}

void TouchScroll::_enter_tree() {
    set_process(true);
    tree()->add_input_hook(this, [this](const engine::InputEvent& ev) { return _on_input(ev); });
}

double TouchScroll::_value() const {
    if (!_target)
        return 0.0;
    return _vertical ? _target->scroll_v() : _target->scroll_h();
}

void TouchScroll::_set_value(engine::ScrollContainer* s, double v) const {
    if (_vertical)
        s->set_scroll_v(std::round(v));
    else
        s->set_scroll_h(std::round(v));
}

bool TouchScroll::_on_input(const engine::InputEvent& ev) {
    using Kind = engine::InputEvent::Kind;
    if (_injecting || !can_process())
        return false;
    // Once a drag has begun, mouse motion made up from the touch would drag controls too.
    if (ev.kind == Kind::MouseMotion && ev.from_touch)
        return _dragging;
    if (!ev.is_touch() || ev.finger != 0)
        return false;
    switch (ev.kind) {
    case Kind::TouchDown:
        _stop_fling();
        _target = _find_target(ev.position);
        _start = ev.position;
        _dragging = false;
        _samples.clear();
        return false;
    case Kind::TouchDrag: {
        if (!_target || !_target->is_visible_in_tree())
            return false;
        QPointF move = ev.position - _start;
        double along = _vertical ? move.y() : move.x();
        const double across = _vertical ? move.x() : move.y();
        if (!_dragging) {
            // The distance along the axis must reach 6 and be no smaller than the sideways one: on
            // a vertical target a move of (2, 7) starts the drag, while (9, 7) keeps waiting.
            if (std::abs(along) < DEADZONE || std::abs(along) < std::abs(across))
                return true;
            _dragging = true;
            // Measuring restarts here, so the content does not jump by the dead zone. From a start
            // value of 200, a finger 30 further up gives along = -30 and asks for 230.
            _start = ev.position;
            _start_value = _value();
            _cancel_press();
            along = 0.0;
        }
        _set_value(_target, _start_value - along);
        const qint64 now = _ms();
        _samples.append({now, _vertical ? ev.position.y() : ev.position.x()});
        while (_samples.size() > 2 && now - _samples.first().ms > SAMPLE_WINDOW_MS)
            _samples.removeFirst();
        return true;
    }
    case Kind::TouchUp:
        // The fling reads _target, so it must start before the target is cleared.
        if (_dragging)
            _start_fling();
        _dragging = false;
        _target = nullptr;
        return false;
    default:
        return false;
    }
}

static bool handles_own_drag(QGraphicsItem* item) {
    for (QGraphicsItem* it = item; it; it = it->parentItem()) {
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(it)) {
            QWidget* w = proxy->widget();
            if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                qobject_cast<QAbstractSpinBox*>(w))
                return true;
        }
        QGraphicsObject* obj = it->toGraphicsObject();
        if (qobject_cast<engine::Slider*>(obj) || qobject_cast<engine::LineEdit*>(obj))
            return true;
        // The break follows the checks, so the nearest enclosing object is still examined: a plain
        // item drawn inside a slider counts as the slider.
        if (obj && it != item)
            break; // only the control under the pointer itself counts
    }
    return false;
}

engine::ScrollContainer* TouchScroll::_find_target(const QPointF& pos) const {
    engine::SceneTree* t = tree();
    const QList<QGraphicsItem*> under = t->items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    engine::Control* hovered = nullptr;
    for (QGraphicsItem* item : under) {
        if (!item->isVisible())
            continue;
        if (handles_own_drag(item))
            return nullptr;
        auto* c = dynamic_cast<engine::Control*>(item);
        if (c && c->mouse_filter() != engine::Control::MouseFilter::Ignore) {
            hovered = c;
            break;
        }
    }
    // The deepest scrollable container that is, or contains, the hovered control wins, so an inner
    // list goes before the page around it. If it can scroll both ways, the vertical axis is used.
    engine::ScrollContainer* best = nullptr;
    int best_depth = -1;
    for (QGraphicsItem* item : t->items()) {
        auto* s = dynamic_cast<engine::ScrollContainer*>(item);
        if (!s || !s->is_visible_in_tree() || !s->sceneBoundingRect().contains(pos))
            continue;
        if (hovered && hovered != s && !s->isAncestorOf(hovered))
            continue;
        if (!s->can_scroll_v() && !s->can_scroll_h())
            continue;
        const int d = s->depth();
        if (d > best_depth) {
            best = s;
            best_depth = d;
        }
    }
    if (best)
        const_cast<TouchScroll*>(this)->_vertical = best->can_scroll_v();
    return best;
}

void TouchScroll::_cancel_press() {
    // A far-off motion with the button held: the control under the finger loses hover and
    // press, so letting go does not fire it.
    _injecting = true;
    // _dragging is already true here, so without _injecting the hook could swallow this motion as
    // touch-made and the control would keep its press.
    tree()->feed_mouse_motion(QPointF(-100000, -100000), Qt::LeftButton, true);
    _injecting = false;
}

void TouchScroll::_start_fling() {
    if (_samples.size() < 2 || !_target)
        return;
    const Sample& first = _samples.first();
    const Sample& last = _samples.last();
    const double secs = (last.ms - first.ms) / 1000.0;
    if (secs <= 0.0)
        return;
    // Content moves against the finger: from 300 to 240 in 50 ms gives +1200 px/s.
    const double speed = -(last.pos - first.pos) / secs;
    // Starting takes 120 px/s but stopping comes below 40, so even the slowest fling needs about
    // ln 3 / 5 = 0.22 s to fade.
    if (std::abs(speed) < 3 * MIN_FLING_SPEED)
        return;
    _fling_speed = std::clamp(speed, -MAX_FLING_SPEED, MAX_FLING_SPEED);
    _fling_target = _target;
    _fling_vertical = _vertical;
    _fling_pos = _value();
}

void TouchScroll::_stop_fling() {
    _fling_speed = 0.0;
    _fling_target = nullptr;
}

void TouchScroll::_process(double delta) {
    if (_fling_speed == 0.0)
        return;
    engine::ScrollContainer* s = _fling_target;
    if (!s || !s->is_visible_in_tree())
        return _stop_fling();
    const double before = _fling_vertical ? s->scroll_v() : s->scroll_h();
    // The unrounded position is kept here, so fractions of a pixel add up over frames instead of
    // being lost.
    _fling_pos += _fling_speed * delta;
    if (_fling_vertical)
        s->set_scroll_v(std::round(_fling_pos));
    else
        s->set_scroll_h(std::round(_fling_pos));
    const double after = _fling_vertical ? s->scroll_v() : s->scroll_h();
    // Exponential decay gives the same slowdown whatever the frame length: two steps of 8 ms equal
    // one of 16. From 1200 px/s the glide covers about (1200 - 40) / 5 = 232 px.
    _fling_speed *= std::exp(-FRICTION * delta);
    // A value that did not change, as at the end of the content, also ends the fling.
    if (std::abs(_fling_speed) < MIN_FLING_SPEED || after == before)
        _stop_fling();
}
