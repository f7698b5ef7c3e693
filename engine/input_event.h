#pragma once

#include <QPointF>
#include <QString>
#include <Qt>

namespace engine {

// One input event as the tree's hooks and controls see it, in scene coordinates. Touches carry
// their finger index; mouse events made up from a touch say so, so that code listening to real
// touches can ignore them.
struct InputEvent {
    enum class Kind { MouseButton, MouseMotion, Wheel, TouchDown, TouchUp, TouchDrag, Key };

    Kind kind = Kind::MouseMotion;
    QPointF position;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::NoButton;
    bool pressed = false;
    int finger = 0;
    bool from_touch = false; // a mouse event emulated from a touch
    QPointF wheel_delta;     // in degrees, as Qt reports angle deltas / 8
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool echo = false; // key auto-repeat
    QString text;

    bool is_mouse() const { return kind == Kind::MouseButton || kind == Kind::MouseMotion; }
    bool is_touch() const {
        return kind == Kind::TouchDown || kind == Kind::TouchUp || kind == Kind::TouchDrag;
    }
    bool is_key() const { return kind == Kind::Key; }
    // A left button press or release, or a touch going down or up.
    bool is_left_press() const {
        return kind == Kind::MouseButton && button == Qt::LeftButton && pressed;
    }
    bool is_left_release() const {
        return kind == Kind::MouseButton && button == Qt::LeftButton && !pressed;
    }
};

} // namespace engine
