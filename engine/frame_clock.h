#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace engine {

// The source of frames for one tree. Tests call step() by hand; the program calls start(),
// which ticks on a precise timer at the frame cap and measures real deltas. A delta is never
// above MAX_DELTA, so a stall (a debugger, a suspended phone) does not leap animations.
class FrameClock : public QObject {
    Q_OBJECT
public:
    static constexpr double MAX_DELTA = 0.25;

    explicit FrameClock(QObject* parent = nullptr);

    void step(double delta);
    void start();
    void stop();
    bool is_running() const { return _timer.isActive(); }
    // Frames per second at most; 0 means as fast as the timer allows (about 1 ms).
    void set_max_fps(int fps);
    int max_fps() const { return _max_fps; }

    quint64 frames() const { return _frames; }
    double elapsed() const { return _elapsed; } // seconds of frames stepped so far
    double last_delta() const { return _last_delta; }

signals:
    void frame(double delta);

private:
    void _on_timer();

    QTimer _timer;
    QElapsedTimer _wall;
    int _max_fps = 60;
    quint64 _frames = 0;
    double _elapsed = 0.0;
    double _last_delta = 0.0;
};

} // namespace engine
