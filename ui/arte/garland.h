#pragma once

#include "engine/node.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

// A string of Christmas lights: a wire of one-pixel points and bulbs hanging from it, half of
// them lit in turn. Whoever owns it advances `phase` (the backdrop's clock, a panel's timer) and
// calls redraw().
class Garland : public engine::Node {
    Q_OBJECT
public:
    struct Bulb {
        QPointF at;
        QColor color;
    };

    explicit Garland(const QString& name = {});

    QList<QPointF> wire;
    QList<Bulb> bulbs;
    QColor wire_color = Qt::white;
    QColor metal = Qt::white;
    int phase = 0;

    // Bulb i is lit when i + phase is even.
    bool is_lit(int bulb) const { return (bulb + phase) % 2 == 0; }
    // Takes the current wire and bulbs into the drawing.
    void redraw();

protected:
    void _draw(QPainter* painter) override;

private:
    // The wire never blinks: its thousand points are drawn once into a picture, made again
    // after redraw() or when the wire or its colour changed.
    void _cache_wire();

    QImage _wire_picture;
    QPoint _wire_origin;
    qsizetype _cached_points = -1;
    QColor _cached_color;
};
