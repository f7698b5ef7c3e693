#pragma once

#include <algorithm>

namespace engine {

// One step of a tween. start() is called when the step begins; step() advances it by `delta`
// seconds and returns the time left over once it has finished (negative while it runs).
class Tweener {
public:
    virtual ~Tweener() = default;
    virtual void start() {}
    virtual double step(double delta) = 0;
};

// A pause within a sequence.
class IntervalTweener : public Tweener {
public:
    explicit IntervalTweener(double seconds) : _duration(seconds) {}
    void start() override { _elapsed = 0.0; }
    double step(double delta) override {
        _elapsed += delta;
        return _elapsed >= _duration - 1e-9 ? std::max(0.0, _elapsed - _duration) : -1.0;
    }

private:
    double _duration;
    double _elapsed = 0.0;
};

} // namespace engine
