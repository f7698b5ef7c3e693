/*
 * Emits frames with a clamped delta, either from step() called directly or from a timer that
 * measures wall time between ticks and calls step() itself.
 */
#include "engine/frame_clock.h"

#include <algorithm>

namespace engine {

FrameClock::FrameClock(QObject* parent) : QObject(parent) {
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &FrameClock::_on_timer);
}

void FrameClock::step(double delta) {
    delta = std::clamp(delta, 0.0, MAX_DELTA);
    // The counters change before the signal goes out, so slots that read them see the current
    // frame included.
    ++_frames;
    _elapsed += delta;
    _last_delta = delta;
    emit frame(delta);
}

void FrameClock::start() {
    _wall.start();
    // Whole milliseconds: a cap of 60 gives 1000 / 60 = 16 ms.
    _timer.start(_max_fps > 0 ? 1000 / _max_fps : 1);
}

void FrameClock::stop() {
    _timer.stop();
}

void FrameClock::set_max_fps(int fps) {
    _max_fps = std::max(0, fps);
    if (_timer.isActive())
        _timer.setInterval(_max_fps > 0 ? 1000 / _max_fps : 1);
}

void FrameClock::_on_timer() {
    const double delta = double(_wall.nsecsElapsed()) / 1e9;
    _wall.restart();
    step(delta);
}

} // namespace engine
