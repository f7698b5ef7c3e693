#pragma once

#include "engine/input_event.h"
#include "engine/node.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

namespace engine {
class ScrollContainer;
}

// Lets a finger scroll any scroll container by dragging anywhere on its content, with a fling
// that runs on after the finger lifts, while taps on buttons inside still work. Only the first
// finger of a real touch counts; mouse input never scrolls through here. Follows the game's
// pause: while paused it starts no drag and advances no fling.
class TouchScroll : public engine::Node {
    Q_OBJECT
public:
    static constexpr double DEADZONE = 6.0;
    static constexpr double FRICTION = 5.0;
    static constexpr double MIN_FLING_SPEED = 40.0;
    static constexpr double MAX_FLING_SPEED = 2400.0;
    static constexpr double SAMPLE_WINDOW_MS = 100.0;

    TouchScroll();
    ~TouchScroll() override;

    // True while a finger drags that container or a fling moves it.
    static bool is_dragging(const engine::ScrollContainer* scroll);
    // The milliseconds clock for drag samples (tests drive it by hand).
    void set_clock(std::function<qint64()> ms) { _ms = std::move(ms); }
    double fling_speed() const { return _fling_speed; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    struct Sample {
        qint64 ms;
        double pos;
    };
    bool _on_input(const engine::InputEvent& ev);
    engine::ScrollContainer* _find_target(const QPointF& pos) const;
    double _value() const;
    void _set_value(engine::ScrollContainer* s, double v) const;
    void _cancel_press();
    void _start_fling();
    void _stop_fling();

    QPointer<engine::ScrollContainer> _target;
    bool _vertical = true;
    bool _dragging = false;
    bool _injecting = false;
    QPointF _start;
    double _start_value = 0.0;
    QList<Sample> _samples;
    double _fling_speed = 0.0;
    QPointer<engine::ScrollContainer> _fling_target;
    bool _fling_vertical = true;
    double _fling_pos = 0.0;
    QElapsedTimer _wall;
    std::function<qint64()> _ms;
};
