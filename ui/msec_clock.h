#pragma once

#include <QElapsedTimer>
#include <functional>

// Milliseconds on the monotonic clock since the first call, or from a function a test puts in
// its place. For widgets that must agree on a phase across instances (a shared animation clock).
class MsecClock {
public:
    void set(std::function<qint64()> msec) { _fn = std::move(msec); }
    qint64 now() const {
        if (_fn)
            return _fn();
        static const QElapsedTimer since_start = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return since_start.elapsed();
    }

private:
    std::function<qint64()> _fn;
};
