#pragma once

#include "engine/easing.h"
#include "engine/process_mode.h"
#include "engine/property_tweener.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneTree;

// A sequence of steps run by the tree's frame clock: property and method steps, intervals and
// callbacks. A step added after parallel() (or every step under set_parallel(true)) runs with
// the one before. The tween lives as long as the object it is bound to: once that object is
// gone or released, it stops and is deleted by the tree. A finished or killed tween is deleted
// by the tree at the next frame; hold it in a QPointer.
class Tween : public QObject {
    Q_OBJECT
public:
    Tween(SceneTree* tree, QObject* bound);
    ~Tween() override;

    PropertyTweener& tween_property(QObject* target, const char* property, const QVariant& to,
                                    double duration);
    // Any setter: calls `set` with values from `from` to `to`.
    PropertyTweener& tween_method(std::function<void(const QVariant&)> set, const QVariant& from,
                                  const QVariant& to, double duration);
    Tween& tween_interval(double seconds);
    Tween& tween_callback(std::function<void()> fn);

    Tween& parallel();
    Tween& chain();
    Tween& set_parallel(bool on = true);
    // 0 loops forever.
    Tween& set_loops(int loops = 0);
    Tween& set_speed_scale(double speed);
    Tween& set_trans(Trans trans);
    Tween& set_ease(Ease ease);
    Tween& set_process_mode(ProcessMode mode);

    void kill();
    bool is_running() const { return !_dead; }
    double speed_scale() const { return _speed; }
    int loops_done() const { return _loops_done; }

signals:
    void step_finished(int index);
    void loop_finished(int loop);
    void finished();

private:
    friend class SceneTree;
    using Group = std::vector<std::unique_ptr<Tweener>>;

    Tweener& _append(std::unique_ptr<Tweener> tweener);
    void _start_group();
    bool _may_run() const;
    // Advances by one frame; false once the tween is over and may be deleted.
    bool _advance(double delta);

    QPointer<QObject> _bound;
    std::vector<Group> _groups;
    std::vector<bool> _done;
    size_t _current = 0;
    bool _started = false;
    bool _dead = false;
    bool _parallel_next = false;
    bool _all_parallel = false;
    int _loops = 1;
    int _loops_done = 0;
    double _speed = 1.0;
    Trans _trans = Trans::Linear;
    Ease _ease = Ease::InOut;
    ProcessMode _mode = ProcessMode::Inherit;
};

} // namespace engine
