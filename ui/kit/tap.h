#pragma once

#include <functional>

namespace engine {
class Control;
}

// Turns a press and release of the left button (or a finger) close to each other into a tap,
// so that a drag, as when scrolling a list, never counts as one.
class Tap {
public:
    static constexpr double MAX_MOVE = 6.0;
    static constexpr const char* FROM_META = "_tap_from";

    // The callback runs on every release that lies within MAX_MOVE px of its press. It stays
    // connected for the control's life.
    static void connect_tap(engine::Control* control, std::function<void()> callback);
};
