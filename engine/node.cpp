#include "engine/node.h"

#include <QPainter>

namespace engine {

Node::Node(const QString& name) : NodeBase(this) {
    setObjectName(name);
    setFlag(ItemHasNoContents, true);
}

Node::~Node() = default;

void Node::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (additive())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    _draw(painter);
}

void Node::set_draw(const QRectF& bounds, DrawFn fn) {
    _draw_fn = std::move(fn);
    setFlag(ItemHasNoContents, !_draw_fn);
    set_bounds(bounds);
}

void Node::set_bounds(const QRectF& bounds) {
    if (bounds == _bounds)
        return;
    prepareGeometryChange();
    _bounds = bounds;
}

void Node::_draw(QPainter* painter) {
    if (_draw_fn)
        _draw_fn(painter, this);
}

QVariant Node::itemChange(GraphicsItemChange change, const QVariant& value) {
    _handle_item_change(change);
    return QGraphicsObject::itemChange(change, value);
}

} // namespace engine
