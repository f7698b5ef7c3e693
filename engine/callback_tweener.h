#pragma once

#include "engine/tweener.h"

#include <functional>

namespace engine {

// Calls a function when the sequence reaches it, then ends at once.
class CallbackTweener : public Tweener {
public:
    explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}
    double step(double delta) override {
        if (_fn)
            _fn();
        return delta;
    }

private:
    std::function<void()> _fn;
};

} // namespace engine
