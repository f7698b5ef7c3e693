#pragma once

#include "engine/node_base.h"

#include <QGraphicsObject>
#include <functional>

namespace engine {

// A plain item of the tree: a group for children, or a drawing when given bounds and a draw
// function (or when a subclass overrides boundingRect() and _draw()).
class Node : public QGraphicsObject, public NodeBase {
    Q_OBJECT
    Q_PROPERTY(QPointF position READ pos WRITE setPos)
    Q_PROPERTY(QPointF scale_xy READ scale_xy WRITE set_scale_xy)
    Q_PROPERTY(double rotation_degrees READ rotation_degrees WRITE set_rotation_degrees)
    Q_PROPERTY(QVector4D tint READ tint_vector WRITE set_tint_vector)
    Q_PROPERTY(QVector4D self_tint READ self_tint_vector WRITE set_self_tint_vector)
public:
    using DrawFn = std::function<void(QPainter*, const Node*)>;

    explicit Node(const QString& name = {});
    ~Node() override;

    QRectF boundingRect() const override { return _bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Custom drawing in local coordinates within `bounds`.
    void set_draw(const QRectF& bounds, DrawFn fn);
    void set_bounds(const QRectF& bounds);

    QVector4D tint_vector() const { return tint().to_vector(); }
    void set_tint_vector(const QVector4D& v) { set_tint(Tint::from_vector(v)); }
    QVector4D self_tint_vector() const { return self_tint().to_vector(); }
    void set_self_tint_vector(const QVector4D& v) { set_self_tint(Tint::from_vector(v)); }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    virtual void _draw(QPainter* painter);

private:
    QRectF _bounds;
    DrawFn _draw_fn;
};

} // namespace engine
