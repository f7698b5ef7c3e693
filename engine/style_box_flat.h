#pragma once

#include "engine/style_box.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <array>
#include <memory>

class QPolygonF;

namespace engine {

// A flat box: a fill, a border of its own width on each side, rounded or cut corners (with or
// without anti-aliasing), and a shadow drawn as a glow around it that fades outwards.
class StyleBoxFlat : public StyleBox {
public:
    enum Side { LEFT, TOP, RIGHT, BOTTOM };
    enum Corner { TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT };

    static std::shared_ptr<StyleBoxFlat> make(const QColor& fill);

    void draw(QPainter* painter, const QRectF& rect, const Tint& tint) const override;
    QMarginsF draw_margins() const override;

    void set_border_width_all(int width) { border = {width, width, width, width}; }
    void set_corner_radius_all(int radius) { radius_of = {radius, radius, radius, radius}; }
    bool has_border() const { return border[0] || border[1] || border[2] || border[3]; }

    QColor bg_color{153, 153, 153};
    bool draw_center = true;
    QColor border_color{204, 204, 204};
    std::array<int, 4> border{0, 0, 0, 0};    // by Side
    std::array<int, 4> radius_of{0, 0, 0, 0}; // by Corner
    int corner_detail = 8; // segments per rounded corner; 1 cuts the corner straight
    bool anti_aliased = true;
    QColor shadow_color{0, 0, 0, 0};
    int shadow_size = 0;
    QPointF shadow_offset;
    QMarginsF expand_margins; // the box is drawn this much outside the rect

private:
    QPolygonF _outline(const QRectF& r, const std::array<double, 4>& radii) const;
    void _paint(QPainter* painter, const QRectF& rect, const Tint& tint) const;
    void _paint_square(QPainter* painter, const QRectF& rect, const Tint& tint) const;
    bool _is_plain_opaque() const;
    size_t _params_key(const QSizeF& size, const Tint& tint) const;

    // Translucent fills are slow to rasterise, so a box is drawn once into an image per size,
    // tint and set of parameters, and blitted from then on. A few entries per box: boxes are
    // shared by controls of different sizes.
    static constexpr int CACHE_ENTRIES = 8;
    mutable QHash<size_t, QImage> _cache;
};

} // namespace engine
