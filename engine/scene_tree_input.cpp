/*
 * Converts Qt's mouse, wheel, key and touch events into InputEvents and passes them through two
 * hook lists placed around QGraphicsScene's own handling. Touches go to the hooks only; finger 0
 * is also replayed as mouse events, which is how items come to react to it. The mouse, wheel and
 * key feed functions build Qt events and send them through event(), so fed input takes the same
 * path as input from a window. The held keys and the open press of finger 0 are remembered from
 * one event to the next.
 */
#include "engine/scene_tree.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QTouchEvent>

namespace engine {

// Input routing: hooks first (they may consume), then Qt's delivery to the items, then the
// unhandled hooks for what no item accepted.

void SceneTree::add_input_hook(QObject* owner, InputHook hook) {
    _input_hooks.append({owner, std::move(hook)});
}

void SceneTree::add_unhandled_hook(QObject* owner, InputHook hook) {
    _unhandled_hooks.append({owner, std::move(hook)});
}

// Offers the event in the order the hooks were added and stops at the first one that returns true.
// Hooks whose owner is gone are dropped first, and so is a hook added with a null owner.
bool SceneTree::_offer(QList<Hook>& hooks, const InputEvent& ev) {
    hooks.removeIf([](const Hook& h) { return !h.owner; });
    // A hook may add hooks or feed more input while it runs, so the loop walks a copy; hooks added
    // meanwhile wait for the next event. The owner is checked again because an earlier hook may
    // have deleted it.
    const QList<Hook> snapshot = hooks;
    for (const Hook& h : snapshot) {
        if (h.owner && h.fn(ev))
            return true;
    }
    return false;
}

static InputEvent from_mouse(QGraphicsSceneMouseEvent* e, bool pressed, bool from_touch) {
    InputEvent ev;
    ev.kind = e->type() == QEvent::GraphicsSceneMouseMove ? InputEvent::Kind::MouseMotion
                                                          : InputEvent::Kind::MouseButton;
    ev.position = e->scenePos();
    ev.button = e->button();
    ev.buttons = e->buttons();
    ev.pressed = pressed;
    ev.modifiers = e->modifiers();
    // A touch is recognised in two ways: by the flag set while _send_mouse() replays one, or by
    // Qt's own mark on mouse events synthesized from another source.
    ev.from_touch = from_touch || e->source() != Qt::MouseEventNotSynthesized;
    return ev;
}

void SceneTree::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    const InputEvent ev = from_mouse(event, true, _feeding_touch_mouse);
    // A consumed event reaches neither the items nor the unhandled hooks.
    if (_offer(_input_hooks, ev))
        return event->accept();
    QGraphicsScene::mousePressEvent(event);
    if (!event->isAccepted() && _offer(_unhandled_hooks, ev))
        event->accept();
}

void SceneTree::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    const InputEvent ev = from_mouse(event, false, _feeding_touch_mouse);
    if (_offer(_input_hooks, ev))
        return event->accept();
    QGraphicsScene::mouseReleaseEvent(event);
    if (!event->isAccepted() && _offer(_unhandled_hooks, ev))
        event->accept();
}

// Moves are offered to the input hooks and the items, but not to the unhandled hooks.
void SceneTree::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    const InputEvent ev = from_mouse(event, false, _feeding_touch_mouse);
    if (_offer(_input_hooks, ev))
        return event->accept();
    QGraphicsScene::mouseMoveEvent(event);
}

void SceneTree::wheelEvent(QGraphicsSceneWheelEvent* event) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Wheel;
    ev.position = event->scenePos();
    ev.modifiers = event->modifiers();
    // Qt gives the delta in eighths of a degree: 120 becomes 15 degrees.
    ev.wheel_delta = event->orientation() == Qt::Horizontal ? QPointF(event->delta() / 8.0, 0)
                                                            : QPointF(0, event->delta() / 8.0);
    if (_offer(_input_hooks, ev))
        return event->accept();
    QGraphicsScene::wheelEvent(event);
    if (!event->isAccepted() && _offer(_unhandled_hooks, ev))
        event->accept();
}

static InputEvent from_key(QKeyEvent* e, bool pressed) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = e->key();
    ev.pressed = pressed;
    ev.echo = e->isAutoRepeat();
    ev.modifiers = e->modifiers();
    ev.text = e->text();
    return ev;
}

void SceneTree::keyPressEvent(QKeyEvent* event) {
    // Recorded before the hooks run, so is_key_held() is right even for a press that a hook
    // consumes. Auto-repeat does not change the set.
    if (!event->isAutoRepeat())
        _held_keys.insert(event->key());
    const InputEvent ev = from_key(event, true);
    if (_offer(_input_hooks, ev))
        return event->accept();
    // Key events start out accepted; clearing that first lets the check after delivery tell
    // whether an item took the key.
    event->ignore();
    QGraphicsScene::keyPressEvent(event);
    if (!event->isAccepted() && _offer(_unhandled_hooks, ev))
        event->accept();
}

void SceneTree::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        _held_keys.remove(event->key());
    const InputEvent ev = from_key(event, false);
    if (_offer(_input_hooks, ev))
        return event->accept();
    event->ignore();
    QGraphicsScene::keyReleaseEvent(event);
    if (!event->isAccepted())
        _offer(_unhandled_hooks, ev);
}

bool SceneTree::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        for (const QEventPoint& p : touch->points()) {
            // Moved points keep this default. The cancel test comes before the stationary one, so
            // a resting finger still gets its TouchUp when the touch is cancelled; otherwise
            // resting fingers are skipped.
            InputEvent::Kind kind = InputEvent::Kind::TouchDrag;
            if (p.state() == QEventPoint::Pressed)
                kind = InputEvent::Kind::TouchDown;
            else if (p.state() == QEventPoint::Released || event->type() == QEvent::TouchCancel)
                kind = InputEvent::Kind::TouchUp;
            else if (p.state() == QEventPoint::Stationary)
                continue;
            feed_touch(p.id(), kind, p.scenePosition());
        }
        // Accepting the touch keeps its updates coming and stops Qt from making its own mouse
        // events from it, which would double those sent for finger 0. The base class is not
        // called, so items get no touch events.
        event->accept();
        return true;
    }
    case QEvent::WindowDeactivate:
        _held_keys.clear(); // keys let go in another window never send their release here
        break;
    default:
        break;
    }
    return QGraphicsScene::event(event);
}

void SceneTree::feed_touch(int finger, InputEvent::Kind kind, const QPointF& pos) {
    InputEvent ev;
    ev.kind = kind;
    ev.finger = finger;
    ev.position = pos;
    ev.pressed = kind != InputEvent::Kind::TouchUp;
    // Items are not asked in between, so the unhandled hooks follow directly. A hook that consumes
    // the touch does not stop the mouse replay below.
    if (!_offer(_input_hooks, ev))
        _offer(_unhandled_hooks, ev);
    if (finger != 0)
        return;
    // The first finger also drives the mouse, marked as coming from a touch.
    switch (kind) {
    case InputEvent::Kind::TouchDown:
        // A finger arrives without hovering, so a move with no buttons first brings the hover
        // state to the point that is about to be pressed.
        _send_mouse(QEvent::GraphicsSceneMouseMove, Qt::NoButton, Qt::NoButton, pos, true);
        _send_mouse(QEvent::GraphicsSceneMousePress, Qt::LeftButton, Qt::LeftButton, pos, true);
        _touch_mouse_down = true;
        break;
    case InputEvent::Kind::TouchDrag:
        // A drag with no open press is sent as a plain hover move.
        _send_mouse(QEvent::GraphicsSceneMouseMove, Qt::NoButton,
                    _touch_mouse_down ? Qt::LeftButton : Qt::NoButton, pos, true);
        break;
    case InputEvent::Kind::TouchUp:
        // Released only if a press was sent, so a lone TouchUp causes no stray release.
        if (_touch_mouse_down)
            _send_mouse(QEvent::GraphicsSceneMouseRelease, Qt::LeftButton, Qt::NoButton, pos, true);
        _touch_mouse_down = false;
        break;
    default:
        break;
    }
}

void SceneTree::feed_mouse(Qt::MouseButton button, bool pressed, const QPointF& pos,
                           bool from_touch) {
    // The button set holds just this button on a press and is empty on a release; other buttons
    // fed earlier are not tracked.
    _send_mouse(pressed ? QEvent::GraphicsSceneMousePress : QEvent::GraphicsSceneMouseRelease,
                button, pressed ? Qt::MouseButtons(button) : Qt::MouseButtons(Qt::NoButton), pos,
                from_touch);
}

void SceneTree::feed_mouse_motion(const QPointF& pos, Qt::MouseButtons buttons, bool from_touch) {
    _send_mouse(QEvent::GraphicsSceneMouseMove, Qt::NoButton, buttons, pos, from_touch);
}

void SceneTree::_send_mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                            const QPointF& pos, bool from_touch) {
    QGraphicsSceneMouseEvent e(type);
    e.setScenePos(pos);
    e.setScreenPos(pos.toPoint());
    // The last and button-down positions all equal the current one, so a handler that needs a drag
    // distance for fed events must remember the press point itself.
    e.setLastScenePos(pos);
    e.setLastScreenPos(pos.toPoint());
    e.setButton(button);
    e.setButtons(buttons);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        e.setButtonDownScenePos(b, pos);
        e.setButtonDownScreenPos(b, pos.toPoint());
    }
    if (from_touch)
        e.setSource(Qt::MouseEventSynthesizedByApplication);
    // Starts unaccepted, so an accepted event after delivery means that someone took it.
    e.setAccepted(false);
    // A handler may feed more input from inside event(). Restoring the old value, not false, keeps
    // the outer event's touch mark intact.
    const bool was = _feeding_touch_mouse;
    _feeding_touch_mouse = from_touch;
    event(&e);
    _feeding_touch_mouse = was;
}

void SceneTree::feed_wheel(const QPointF& pos, const QPointF& degrees) {
    QGraphicsSceneWheelEvent e(QEvent::GraphicsSceneWheel);
    e.setScenePos(pos);
    e.setScreenPos(pos.toPoint());
    // A wheel event has one axis, and a non-zero x wins: (0, 15) is sent as vertical 120, while
    // (5, 15) is sent as horizontal 40 and its y is dropped. wheelEvent() divides by 8 again.
    const bool horizontal = degrees.x() != 0.0;
    e.setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
    e.setDelta(int((horizontal ? degrees.x() : degrees.y()) * 8));
    e.setAccepted(false);
    event(&e);
}

void SceneTree::feed_key(int key, bool pressed, bool echo, const QString& text) {
    // `echo` becomes the auto-repeat flag, so an echoed press leaves the held keys alone. Fed keys
    // carry no modifiers.
    QKeyEvent e(pressed ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, echo);
    event(&e);
}

} // namespace engine
