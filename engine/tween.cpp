/*
 * Builds a list of step groups and plays them one after another, the steps within a group running
 * together. The tween_* methods add steps through _append(), which decides whether a step joins
 * the last group or opens a new one. _advance() then runs once per frame, hands each unfinished
 * step the frame's time and carries what is left over into the next group. Its return value tells
 * the caller whether to keep the tween, and _dead marks the end for both sides.
 */
#include "engine/tween.h"

#include "engine/callback_tweener.h"
#include "engine/node_base.h"
#include "engine/scene_tree.h"

#include <QGraphicsObject>
#include <QLoggingCategory>

namespace engine {

Tween::Tween(SceneTree* tree, QObject* bound)
    : QObject(tree ? static_cast<QObject*>(tree) : bound), _bound(bound) {
    if (tree)
        tree->_register_tween(this);
    else
        qWarning("Tween: created for an object outside a scene tree; it will not run");
}

Tween::~Tween() = default;

// The parallel() flag serves one step and is then cleared; the first step opens a group whatever
// the flags say. A, parallel(), B, C gives the groups {A, B} and {C}. The returned reference stays
// valid as the vectors grow, since each step has its own heap allocation.
Tweener& Tween::_append(std::unique_ptr<Tweener> tweener) {
    const bool join = (_parallel_next || _all_parallel) && !_groups.empty();
    _parallel_next = false;
    if (!join)
        _groups.emplace_back();
    _groups.back().push_back(std::move(tweener));
    return *_groups.back().back();
}

PropertyTweener& Tween::tween_property(QObject* target, const char* property, const QVariant& to,
                                       double duration) {
    // The closures hold a guarded pointer and their own copy of the name, so the target may die
    // and the caller's string may go while the tween runs. The current _trans and _ease are passed
    // along now, so later set_trans() and set_ease() calls affect only steps added after them.
    QPointer<QObject> t(target);
    const QByteArray name(property);
    auto get = [t, name]() { return t ? t->property(name.constData()) : QVariant(); };
    auto set = [t, name](const QVariant& v) {
        if (t)
            t->setProperty(name.constData(), v);
    };
    return static_cast<PropertyTweener&>(
        _append(std::make_unique<PropertyTweener>(target, get, set, to, duration, _trans, _ease)));
}

PropertyTweener& Tween::tween_method(std::function<void(const QVariant&)> set, const QVariant& from,
                                     const QVariant& to, double duration) {
    auto& tw = static_cast<PropertyTweener&>(_append(std::make_unique<PropertyTweener>(
        nullptr, nullptr, std::move(set), to, duration, _trans, _ease)));
    // There is no getter to read a starting value from, so it is given here.
    tw.from(from);
    return tw;
}

Tween& Tween::tween_interval(double seconds) {
    _append(std::make_unique<IntervalTweener>(seconds));
    return *this;
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    _append(std::make_unique<CallbackTweener>(std::move(fn)));
    return *this;
}

Tween& Tween::parallel() {
    _parallel_next = true;
    return *this;
}

Tween& Tween::chain() {
    _parallel_next = false;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    _all_parallel = on;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    // Negative counts become 0, which means endless.
    _loops = std::max(0, loops);
    return *this;
}

Tween& Tween::set_speed_scale(double speed) {
    _speed = std::max(0.0, speed);
    return *this;
}

Tween& Tween::set_trans(Trans trans) {
    _trans = trans;
    return *this;
}

Tween& Tween::set_ease(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::set_process_mode(ProcessMode mode) {
    _mode = mode;
    return *this;
}

// Only marks the tween, so a step may call it in the middle of _advance(), whose loops test the
// flag. finished() is not emitted for a kill alone.
void Tween::kill() {
    _dead = true;
}

void Tween::_start_group() {
    Group& group = _groups[_current];
    // Cleared for each group and each new loop, with one flag per step of the group.
    _done.assign(group.size(), false);
    for (auto& t : group)
        t->start();
}

bool Tween::_may_run() const {
    if (_mode == ProcessMode::Always)
        return true;
    if (_mode == ProcessMode::Disabled)
        return false;
    // In Inherit mode a bound node decides for itself; any other bound object follows the tree's
    // pause state. A tween that may not run is kept, not ended.
    auto* tree = qobject_cast<SceneTree*>(parent());
    if (auto* obj = qobject_cast<QGraphicsObject*>(_bound.data())) {
        if (NodeBase* node = NodeBase::of(obj))
            return node->can_process();
    }
    return !(tree && tree->is_paused());
}

bool Tween::_advance(double delta) {
    if (_dead)
        return false;
    if (!_bound) {
        _dead = true;
        return false;
    }
    if (auto* obj = qobject_cast<QGraphicsObject*>(_bound.data())) {
        NodeBase* node = NodeBase::of(obj);
        if (node && node->is_releasing()) {
            _dead = true;
            return false;
        }
    }
    if (!_may_run())
        return true;
    if (_groups.empty()) {
        _dead = true;
        emit finished();
        return false;
    }
    if (!_started) {
        _started = true;
        _current = 0;
        _start_group();
    }
    double left = delta * _speed;
    double spent_in_loop = 0.0;
    while (!_dead) {
        Group& group = _groups[_current];
        bool all_done = true;
        // The group ends with its slowest step, so the smallest remainder is carried on: steps of
        // 0.1 s and 0.3 s given 0.4 s return 0.3 and 0.1, and the next group starts with 0.1 s.
        double leftover = left;
        for (size_t i = 0; i < group.size() && !_dead; ++i) {
            if (_done[i])
                continue;
            const double r = group[i]->step(left);
            if (r < 0.0) {
                all_done = false;
            } else {
                _done[i] = true;
                leftover = std::min(leftover, r);
            }
        }
        // A setter or callback run by step() may have killed the tween or destroyed the bound
        // object.
        if (_dead || !_bound)
            return false;
        if (!all_done)
            return true;
        // Time used by this pass within the current frame. A 0.01 s loop can repeat several times
        // in a 0.05 s frame, while a loop of callbacks alone uses none and gets one pass per
        // frame.
        spent_in_loop += left - leftover;
        left = leftover;
        emit step_finished(int(_current));
        if (++_current < _groups.size()) {
            _start_group();
            continue;
        }
        ++_loops_done;
        emit loop_finished(_loops_done);
        if (_loops != 0 && _loops_done >= _loops) {
            // Set before the signal, so is_running() is already false in the handlers.
            _dead = true;
            emit finished();
            return false;
        }
        _current = 0;
        _start_group();
        // An endless loop of zero-length steps would spin forever within one frame.
        if (spent_in_loop <= 0.0)
            return true;
        spent_in_loop = 0.0;
    }
    return false;
}

} // namespace engine
