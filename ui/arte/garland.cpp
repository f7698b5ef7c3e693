#include "ui/arte/garland.h"

#include <QPainter>

Garland::Garland(const QString& name) : Node(name) {
    setFlag(ItemHasNoContents, false);
}

void Garland::redraw() {
    QRectF area;
    for (const QPointF& p : std::as_const(wire))
        area |= QRectF(p, QSizeF(1, 1));
    // A bulb reaches from its glow, 2 px left of its point, to the bottom of its glass.
    for (const Bulb& b : std::as_const(bulbs))
        area |= QRectF(b.at + QPointF(-2, 0), QSizeF(5, 6));
    set_bounds(area);
    update();
}

void Garland::_draw(QPainter* painter) {
    const engine::Tint tint = effective_tint();
    auto fill = [&](double x, double y, double w, double h, QColor c, double alpha) {
        c.setAlphaF(float(c.alphaF() * alpha));
        painter->fillRect(QRectF(x, y, w, h), tint.apply(c));
    };
    for (const QPointF& p : std::as_const(wire))
        fill(p.x(), p.y(), 1, 1, wire_color, 1.0);
    for (int i = 0; i < bulbs.size(); ++i) {
        const Bulb& b = bulbs[i];
        const double x = b.at.x(), y = b.at.y();
        const bool lit = is_lit(i);
        if (lit)
            fill(x - 2, y, 5, 6, b.color, 0.3);
        fill(x - 1, y + 1, 3, 1, metal, 1.0);
        fill(x - 1, y + 2, 3, 3, b.color, lit ? 1.0 : 0.45);
        fill(x - 1, y + 2, 1, 1, Qt::white, 0.8);
    }
}
