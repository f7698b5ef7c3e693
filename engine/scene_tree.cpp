#include "engine/scene_tree.h"

#include "engine/node.h"
#include "engine/tween.h"

#include <QPainter>

namespace engine {

static QList<SceneTree*>& live_trees() {
    static QList<SceneTree*> trees;
    return trees;
}

SceneTree::SceneTree(QObject* parent) : QGraphicsScene(parent) {
    live_trees().append(this);
    // The scene index costs more than it saves for trees that move every frame.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    connect(&_clock, &FrameClock::frame, this, &SceneTree::step);
    _screen_root = new Node("Pantalla");
    addItem(_screen_root);
}

SceneTree::~SceneTree() {
    live_trees().removeAll(this);
    // Items go first, while the registries they unregister from still exist.
    clear();
    _screen_root = nullptr;
    _layers.clear();
}

QList<SceneTree*> SceneTree::instances() {
    return live_trees();
}

void SceneTree::set_paused(bool paused) {
    if (paused == _paused)
        return;
    _paused = paused;
    emit paused_changed(paused);
}

Node* SceneTree::layer(int order) {
    if (Node* existing = _layers.value(order))
        return existing;
    auto* layer = new Node(QStringLiteral("Capa%1").arg(order));
    layer->setZValue(order);
    addItem(layer);
    _layers.insert(order, layer);
    return layer;
}

QList<Node*> SceneTree::layers() const {
    QList<Node*> out;
    for (const QPointer<Node>& layer : _layers)
        if (layer)
            out << layer;
    return out;
}

void SceneTree::add_child(QGraphicsItem* item) {
    _screen_root->add_child(item);
}

QGraphicsObject* SceneTree::find_node(const QString& name) const {
    for (QGraphicsItem* item : items(Qt::AscendingOrder)) {
        if (item->parentItem())
            continue;
        QGraphicsObject* obj = item->toGraphicsObject();
        if (!obj)
            continue;
        if (obj->objectName() == name)
            return obj;
        if (NodeBase* n = NodeBase::of(obj)) {
            if (QGraphicsObject* found = n->find_node(name))
                return found;
        }
    }
    return nullptr;
}

void SceneTree::call_end_of_frame(QObject* bound, std::function<void()> fn) {
    _end_of_frame.append({bound, std::move(fn)});
}

void SceneTree::call_next_frame(QObject* bound, std::function<void()> fn) {
    _next_frame.append({bound, std::move(fn)});
}

void SceneTree::create_timer(double seconds, QObject* bound, std::function<void()> fn,
                             bool always) {
    _timers.append({bound, std::move(fn), seconds, always});
}

void SceneTree::queue_release(QGraphicsObject* item) {
    _releases.append(item);
}

void SceneTree::_register_process(NodeBase* node, bool on) {
    if (on) {
        if (!_process_nodes.contains(node)) {
            _process_nodes.insert(node, node->object());
            _process_order.append(node);
        }
    } else if (_process_nodes.remove(node)) {
        _process_order.removeOne(node);
    }
}

void SceneTree::_register_tween(Tween* tween) {
    _tweens.append(tween);
}

// The frame order. Input has already been delivered by Qt's event loop before the frame.
void SceneTree::step(double delta) {
    // Calls asked for "one frame later" run first, so they see a fresh frame.
    QList<Call> next;
    next.swap(_next_frame);
    _run_calls(next);
    emit frame_started(delta);
    // Per-frame processing of nodes, in the order they switched it on.
    _run_process(delta);
    // Timers, then tweens: a timer that starts a tween sees it move in the same frame.
    _run_timers(delta);
    _run_tweens(delta);
    // End-of-frame work: deferred calls (layout sorts among them), then releases.
    flush();
}

QImage SceneTree::grab(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    render(&painter, QRectF(QPointF(), QSizeF(size)), QRectF(QPointF(), QSizeF(size)));
    return image;
}

void SceneTree::flush() {
    // Deferred calls may queue more; each round runs what was queued before it began.
    for (int round = 0; round < 64 && !_end_of_frame.isEmpty(); ++round) {
        QList<Call> calls;
        calls.swap(_end_of_frame);
        _run_calls(calls);
    }
    _run_releases();
}

void SceneTree::_run_process(double delta) {
    const QList<NodeBase*> order = _process_order;
    for (NodeBase* node : order) {
        auto it = _process_nodes.constFind(node);
        if (it == _process_nodes.constEnd() || !it.value())
            continue;
        if (node->can_process())
            node->_process(delta);
    }
}

bool SceneTree::_timer_may_run(const Timer& timer) const {
    if (timer.always)
        return true;
    if (auto* obj = qobject_cast<QGraphicsObject*>(timer.bound.data())) {
        if (NodeBase* node = NodeBase::of(obj))
            return node->can_process();
    }
    return !_paused;
}

void SceneTree::_run_timers(double delta) {
    QList<Timer> due;
    for (int i = 0; i < _timers.size();) {
        Timer& t = _timers[i];
        if (!t.bound) {
            _timers.removeAt(i);
            continue;
        }
        if (_timer_may_run(t)) {
            t.left -= delta;
            if (t.left <= 1e-9) {
                due.append(std::move(t));
                _timers.removeAt(i);
                continue;
            }
        }
        ++i;
    }
    for (Timer& t : due) {
        if (!t.bound)
            continue;
        auto* obj = qobject_cast<QGraphicsObject*>(t.bound.data());
        NodeBase* node = obj ? NodeBase::of(obj) : nullptr;
        if (node && node->is_releasing())
            continue;
        t.fn();
    }
}

void SceneTree::_run_tweens(double delta) {
    const QList<QPointer<Tween>> tweens = _tweens;
    for (const QPointer<Tween>& tween : tweens) {
        if (tween && !tween->_advance(delta))
            delete tween.data();
    }
    _tweens.removeAll(QPointer<Tween>());
}

void SceneTree::_run_calls(QList<Call>& queue) {
    for (Call& call : queue) {
        if (!call.bound)
            continue;
        auto* obj = qobject_cast<QGraphicsObject*>(call.bound.data());
        NodeBase* node = obj ? NodeBase::of(obj) : nullptr;
        if (node && node->is_releasing())
            continue;
        call.fn();
    }
}

void SceneTree::_run_releases() {
    while (!_releases.isEmpty()) {
        QList<QPointer<QGraphicsObject>> releases;
        releases.swap(_releases);
        for (const QPointer<QGraphicsObject>& item : releases) {
            if (!item)
                continue;
            // Leaving the scene first runs every exit hook of the subtree.
            if (item->scene())
                removeItem(item);
            delete item.data();
        }
    }
}

} // namespace engine
