#pragma once

#include <QList>
#include <QRectF>

class QGraphicsItem;

// Name tags over figures that stand close: each tag rises just enough to clear the other
// figures' bodies and the tags already placed, so neither tags pile up nor a tag (drawn above
// every figure) covers a neighbour. Plain rectangles in one space; the screens move the tags.
class TagStack {
public:
    static constexpr double GAP = 1.0; // between a lifted tag and what it cleared

    struct Figure {
        QRectF tag;  // where the tag is asked to stand
        QRectF body; // what the figure covers
        double depth = 0.0; // larger is nearer the viewer (the feet's y)
    };

    // The tags' rectangles in the figures' order, only ever moved up. Nearer figures are placed
    // first and so keep the lower places (ties: the earlier one counts as nearer).
    static QList<QRectF> lift(const QList<Figure>& figures);

    // A figure's tag and its bubble (nullptr for none), in the figures' order.
    struct Nodes {
        QGraphicsItem* tag = nullptr;
        QGraphicsItem* bubble = nullptr;
    };
    // Moves each tag, and its bubble with it, up by what lift() asks of it.
    static void lift(const QList<Figure>& figures, const QList<Nodes>& nodes);
};
