#pragma once

#include "engine/process_mode.h"
#include "engine/tint.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace engine {

class SceneTree;
class Tween;

// What every item of the scene tree has, shared by Node (a QGraphicsObject) and Control (a
// QGraphicsWidget): a name (objectName) with lookup, metas (dynamic properties), tint, per-axis
// scale and rotation about a pivot, enter/exit-tree hooks, per-frame processing and process
// modes, node-bound calls and release. Items are added to a parent with add_child() after they
// are fully constructed, so the enter-tree hook reaches the most derived class.
class NodeBase {
public:
    explicit NodeBase(QGraphicsObject* self);
    virtual ~NodeBase();
    NodeBase(const NodeBase&) = delete;
    NodeBase& operator=(const NodeBase&) = delete;

    // The NodeBase of an item, or nullptr for a plain Qt item.
    static NodeBase* of(const QGraphicsItem* item);

    QGraphicsObject* object() const { return _self; }
    QString name() const { return _self->objectName(); }
    void set_name(const QString& name) { _self->setObjectName(name); }

    // Tree.
    SceneTree* tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }
    // Shown on screen: in a tree and neither this item nor any ancestor hidden.
    bool is_visible_in_tree() const { return _tree && _self->isVisible(); }
    void add_child(QGraphicsItem* child);
    bool has_child(const QGraphicsItem* item) const { return item && item->parentItem() == _self; }
    // Moves a child to `index` among its siblings (draw and layout order); past the end puts
    // it last, in front of the others.
    void move_child(QGraphicsItem* child, int index);
    void move_child_first(QGraphicsItem* child) { move_child(child, 0); }
    void move_to_front();
    // The first descendant (depth first, any depth) with this name.
    QGraphicsObject* find_node(const QString& name) const;
    template <class T> T* find(const QString& name) const {
        return dynamic_cast<T*>(find_node(name));
    }
    // A descendant by a path of names separated by '/' ("Margen/Columna/Barra").
    QGraphicsObject* get_node(const QString& path) const;
    // The number of ancestors up to the root of the item hierarchy.
    int depth() const;

    // Metas.
    void set_meta(const char* key, const QVariant& value) { _self->setProperty(key, value); }
    QVariant meta(const char* key, const QVariant& fallback = {}) const;
    bool has_meta(const char* key) const { return _self->property(key).isValid(); }
    void remove_meta(const char* key) { _self->setProperty(key, QVariant()); }

    // Tint: own (inherited by children) and self-only. effective_tint() is what drawing uses.
    void set_tint(const Tint& tint);
    Tint tint() const { return _tint; }
    void set_self_tint(const Tint& tint);
    Tint self_tint() const { return _self_tint; }
    Tint inherited_tint() const; // own tint times every ancestor's tint
    Tint effective_tint() const { return inherited_tint() * _self_tint; }
    // Additive blending of this item's own drawing.
    void set_additive(bool on);
    bool additive() const { return _additive; }

    // Transform: scale on each axis and rotation in degrees, both about the pivot.
    void set_scale_xy(const QPointF& scale);
    QPointF scale_xy() const { return _scale; }
    void set_rotation_degrees(double degrees);
    double rotation_degrees() const { return _rotation; }
    void set_pivot(const QPointF& pivot);
    QPointF pivot() const { return _pivot; }
    void set_clip_children(bool on) { _self->setFlag(QGraphicsItem::ItemClipsChildrenToShape, on); }

    // Processing.
    void set_process(bool on);
    bool is_processing() const { return _processing; }
    void set_process_mode(ProcessMode mode) { _process_mode = mode; }
    ProcessMode process_mode() const { return _process_mode; }
    // Whether this node runs now, given its mode, its ancestors' and the tree's pause.
    bool can_process() const;

    // Calls bound to this node: none of them runs once the node is released or gone.
    void call_deferred(std::function<void()> fn);   // at the end of this frame
    void call_next_frame(std::function<void()> fn); // at the start of the next frame
    // A one-shot timer on the frame clock; it stops while this node cannot process.
    void after(double seconds, std::function<void()> fn);
    // Runs fn once, the next time `signal` of `sender` fires, unless this node is released.
    template <class Sender, class Signal>
    void when(Sender* sender, Signal signal, std::function<void()> fn) {
        QPointer<QGraphicsObject> self(_self);
        QObject::connect(
            sender, signal, _self,
            [self, this, fn = std::move(fn)] {
                if (self && !is_releasing())
                    fn();
            },
            Qt::SingleShotConnection);
    }
    // A tween bound to this node's life, driven by its tree's clock.
    Tween* create_tween();

    // Release at the end of the frame, with every child. Outside a tree it happens at once.
    void release();
    bool is_releasing() const { return _releasing; }

protected:
    // Entering runs children first (like a "ready" notice): a node's hook finds its children
    // in the tree already.
    virtual void _enter_tree() {}
    virtual void _exit_tree() {}
    virtual void _process(double delta) { Q_UNUSED(delta); }
    // A tint of this item or of an ancestor changed.
    virtual void _tint_changed() { _self->update(); }
    // The order of the children changed (containers lay them out again).
    virtual void _children_reordered() {}
    // release() was called: the node leaves its parent's layout at once.
    virtual void _release_started() {}

    // Node and Control forward their itemChange here.
    void _handle_item_change(QGraphicsItem::GraphicsItemChange change);

private:
    friend class SceneTree;
    void _apply_transform();
    void _notify_tint_subtree();
    void _enter(SceneTree* tree);
    void _exit();

    QGraphicsObject* _self;
    SceneTree* _tree = nullptr;
    Tint _tint;
    Tint _self_tint;
    // The product of the ancestors' tints and this one's, kept until a tint above or here
    // changes or the node moves: every drawing asks for it, and walking up cast each parent.
    mutable Tint _inherited;
    mutable bool _inherited_known = false;
    QPointF _scale{1.0, 1.0};
    QPointF _pivot;
    double _rotation = 0.0;
    ProcessMode _process_mode = ProcessMode::Inherit;
    bool _processing = false;
    bool _releasing = false;
    bool _additive = false;
};

} // namespace engine
