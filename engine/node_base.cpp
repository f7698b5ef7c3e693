#include "engine/node_base.h"

#include "engine/scene_tree.h"
#include "engine/tween.h"

#include <QTransform>
#include <climits>

namespace engine {

NodeBase::NodeBase(QGraphicsObject* self) : _self(self) {}

NodeBase::~NodeBase() {
    if (_tree)
        _tree->_register_process(this, false);
}

NodeBase* NodeBase::of(const QGraphicsItem* item) {
    return item ? dynamic_cast<NodeBase*>(const_cast<QGraphicsItem*>(item)) : nullptr;
}

void NodeBase::add_child(QGraphicsItem* child) {
    if (!child || child->parentItem() == _self)
        return;
    child->setParentItem(_self);
}

void NodeBase::move_child(QGraphicsItem* child, int index) {
    if (!has_child(child))
        return;
    QList<QGraphicsItem*> others = _self->childItems();
    others.removeOne(child);
    if (index >= 0 && index < others.size()) {
        child->stackBefore(others[index]);
    } else {
        const QList<QGraphicsItem*> order = _self->childItems();
        for (qsizetype i = order.indexOf(child) + 1; i < order.size(); ++i)
            order[i]->stackBefore(child);
    }
    _children_reordered();
}

void NodeBase::move_to_front() {
    if (NodeBase* parent = of(_self->parentItem()))
        parent->move_child(_self, INT_MAX);
}

static QGraphicsObject* find_in(const QGraphicsItem* item, const QString& name) {
    const auto children = item->childItems();
    for (QGraphicsItem* child : children) {
        QGraphicsObject* obj = child->toGraphicsObject();
        if (obj && obj->objectName() == name)
            return obj;
    }
    for (QGraphicsItem* child : children) {
        if (QGraphicsObject* found = find_in(child, name))
            return found;
    }
    return nullptr;
}

QGraphicsObject* NodeBase::find_node(const QString& name) const {
    return name.isEmpty() ? nullptr : find_in(_self, name);
}

QGraphicsObject* NodeBase::get_node(const QString& path) const {
    QGraphicsObject* at = _self;
    const auto parts = path.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QGraphicsObject* next = nullptr;
        if (part == "..") {
            next = at->parentObject();
        } else {
            for (QGraphicsItem* child : at->childItems()) {
                QGraphicsObject* obj = child->toGraphicsObject();
                if (obj && obj->objectName() == part) {
                    next = obj;
                    break;
                }
            }
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

int NodeBase::depth() const {
    int d = 0;
    for (QGraphicsItem* p = _self->parentItem(); p; p = p->parentItem())
        ++d;
    return d;
}

QVariant NodeBase::meta(const char* key, const QVariant& fallback) const {
    QVariant v = _self->property(key);
    return v.isValid() ? v : fallback;
}

void NodeBase::set_tint(const Tint& tint) {
    if (tint == _tint)
        return;
    _tint = tint;
    _notify_tint_subtree();
}

void NodeBase::set_self_tint(const Tint& tint) {
    if (tint == _self_tint)
        return;
    _self_tint = tint;
    _tint_changed();
}

Tint NodeBase::inherited_tint() const {
    if (_inherited_known)
        return _inherited;
    Tint t = _tint;
    for (QGraphicsItem* p = _self->parentItem(); p; p = p->parentItem()) {
        if (const NodeBase* n = of(p))
            t = t * n->_tint;
    }
    _inherited = t;
    _inherited_known = true;
    return t;
}

void NodeBase::_notify_tint_subtree() {
    _inherited_known = false;
    _tint_changed();
    QList<QGraphicsItem*> stack = _self->childItems();
    while (!stack.isEmpty()) {
        QGraphicsItem* item = stack.takeLast();
        if (NodeBase* n = of(item)) {
            n->_inherited_known = false;
            n->_tint_changed();
        } else {
            item->update();
        }
        stack.append(item->childItems());
    }
}

void NodeBase::set_additive(bool on) {
    _additive = on;
    _self->update();
}

void NodeBase::set_scale_xy(const QPointF& scale) {
    _scale = scale;
    _apply_transform();
}

void NodeBase::set_rotation_degrees(double degrees) {
    _rotation = degrees;
    _apply_transform();
}

void NodeBase::set_pivot(const QPointF& pivot) {
    _pivot = pivot;
    _apply_transform();
}

void NodeBase::_apply_transform() {
    QTransform t;
    if (_scale != QPointF(1.0, 1.0) || _rotation != 0.0) {
        t.translate(_pivot.x(), _pivot.y());
        t.rotate(_rotation);
        t.scale(_scale.x(), _scale.y());
        t.translate(-_pivot.x(), -_pivot.y());
    }
    _self->setTransform(t);
}

void NodeBase::set_process(bool on) {
    if (on == _processing)
        return;
    _processing = on;
    if (_tree)
        _tree->_register_process(this, on);
}

bool NodeBase::can_process() const {
    if (!_tree || _releasing)
        return false;
    ProcessMode mode = _process_mode;
    for (QGraphicsItem* p = _self->parentItem(); p && mode == ProcessMode::Inherit;
         p = p->parentItem()) {
        if (const NodeBase* n = of(p))
            mode = n->_process_mode;
    }
    switch (mode) {
    case ProcessMode::Always:
        return true;
    case ProcessMode::Disabled:
        return false;
    default:
        return !_tree->is_paused();
    }
}

void NodeBase::call_deferred(std::function<void()> fn) {
    if (_tree)
        _tree->call_end_of_frame(_self, std::move(fn));
}

void NodeBase::call_next_frame(std::function<void()> fn) {
    if (_tree)
        _tree->call_next_frame(_self, std::move(fn));
}

void NodeBase::after(double seconds, std::function<void()> fn) {
    if (_tree)
        _tree->create_timer(seconds, _self, std::move(fn));
}

Tween* NodeBase::create_tween() {
    return new Tween(_tree, _self);
}

void NodeBase::release() {
    if (_releasing)
        return;
    _releasing = true;
    _release_started();
    if (_tree)
        _tree->queue_release(_self);
    else
        delete _self;
}

void NodeBase::_handle_item_change(QGraphicsItem::GraphicsItemChange change) {
    if (change == QGraphicsItem::ItemSceneHasChanged) {
        auto* now = qobject_cast<SceneTree*>(_self->scene());
        if (now != _tree) {
            if (_tree)
                _exit();
            if (now)
                _enter(now);
        }
    } else if (change == QGraphicsItem::ItemParentHasChanged) {
        _notify_tint_subtree();
    }
}

void NodeBase::_enter(SceneTree* tree) {
    _tree = tree;
    if (_processing)
        _tree->_register_process(this, true);
    _enter_tree();
    emit _tree->node_added(_self);
}

void NodeBase::_exit() {
    _exit_tree();
    SceneTree* old = _tree;
    old->_register_process(this, false);
    _tree = nullptr;
    emit old->node_removed(_self);
}

} // namespace engine
