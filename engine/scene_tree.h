#pragma once

#include "engine/frame_clock.h"
#include "engine/input_event.h"
#include "engine/node.h"

#include <QEvent>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <functional>

namespace engine {

class NodeBase;
class Tween;

// One scene tree: a QGraphicsScene with its frame clock, pause state, the registries of
// processing nodes, timers, tweens and end-of-frame calls, the layers above the screen and the
// input hooks. step() runs one frame in a fixed order (see scene_tree.cpp).
class SceneTree : public QGraphicsScene {
    Q_OBJECT
public:
    using InputHook = std::function<bool(const InputEvent&)>; // true consumes the event

    explicit SceneTree(QObject* parent = nullptr);
    ~SceneTree() override;

    // Every live tree, for process-wide settings that must repaint everything.
    static QList<SceneTree*> instances();

    FrameClock* clock() { return &_clock; }
    void set_paused(bool paused);
    bool is_paused() const { return _paused; }

    // The item that holds the screens; a screen shake moves it and nothing else.
    Node* screen_root() const { return _screen_root; }
    // The layer of this order above the screen (20, 40, ...), created on first use.
    Node* layer(int order);
    // The layers created so far, lowest first.
    QList<Node*> layers() const;
    // Adds a top-level item to the screen root.
    void add_child(QGraphicsItem* item);
    QGraphicsObject* find_node(const QString& name) const;

    // Frame services. Every call is bound to `bound` and skipped once it is gone or released.
    void call_end_of_frame(QObject* bound, std::function<void()> fn);
    void call_next_frame(QObject* bound, std::function<void()> fn);
    // A one-shot timer of `seconds` frame time. It waits while its owner cannot process (or,
    // with no owner, while the tree is paused), unless `always` is set.
    void create_timer(double seconds, QObject* bound, std::function<void()> fn,
                      bool always = false);
    void queue_release(QGraphicsObject* item);

    // Input. Hooks see every event before the controls do; unhandled hooks see what no
    // control took. Both are removed with their owner.
    void add_input_hook(QObject* owner, InputHook hook);
    void add_unhandled_hook(QObject* owner, InputHook hook);
    bool is_key_held(int key) const { return _held_keys.contains(key); }
    // Test and platform entry points; a touch of finger 0 also drives the mouse.
    void feed_touch(int finger, InputEvent::Kind kind, const QPointF& pos);
    void feed_mouse(Qt::MouseButton button, bool pressed, const QPointF& pos,
                    bool from_touch = false);
    void feed_mouse_motion(const QPointF& pos, Qt::MouseButtons buttons, bool from_touch = false);
    void feed_wheel(const QPointF& pos, const QPointF& degrees);
    void feed_key(int key, bool pressed, bool echo = false, const QString& text = {});

    // The scene rect drawn into a new image of `size` (a frame read back, or a test's view).
    QImage grab(const QSize& size);

    // One frame: the frame order.
    void step(double delta);
    // Runs end-of-frame work (layout, deferred calls, releases) without advancing time.
    void flush();

signals:
    void node_added(QGraphicsObject* node);
    void node_removed(QGraphicsObject* node);
    void frame_started(double delta);
    void paused_changed(bool paused);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class NodeBase;
    friend class Tween;
    struct Call {
        QPointer<QObject> bound;
        std::function<void()> fn;
    };
    struct Timer {
        QPointer<QObject> bound;
        std::function<void()> fn;
        double left;
        bool always;
    };
    struct Hook {
        QPointer<QObject> owner;
        InputHook fn;
    };

    void _register_process(NodeBase* node, bool on);
    void _register_tween(Tween* tween);
    void _run_process(double delta);
    void _run_timers(double delta);
    void _run_tweens(double delta);
    void _run_calls(QList<Call>& queue);
    void _run_releases();
    bool _offer(QList<Hook>& hooks, const InputEvent& ev);
    bool _timer_may_run(const Timer& timer) const;
    void _send_mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                     const QPointF& pos, bool from_touch);

    FrameClock _clock;
    QPointer<Node> _screen_root;
    QMap<int, QPointer<Node>> _layers;
    bool _paused = false;
    QHash<NodeBase*, QPointer<QGraphicsObject>> _process_nodes;
    QList<NodeBase*> _process_order;
    QList<Timer> _timers;
    QList<QPointer<Tween>> _tweens;
    QList<Call> _end_of_frame;
    QList<Call> _next_frame;
    QList<QPointer<QGraphicsObject>> _releases;
    QList<Hook> _input_hooks;
    QList<Hook> _unhandled_hooks;
    QSet<int> _held_keys;
    bool _touch_mouse_down = false;
    bool _feeding_touch_mouse = false;
};

} // namespace engine
