/*
 * Draws a filled box with border, rounded corners and a glow, by one of three routes that draw()
 * picks from. Opaque square-cornered boxes without glow go straight to _paint(); translucent ones
 * that land on whole device pixels go to _paint_square(); the rest are painted by _paint() into an
 * image that is cached. The cache key is made from the parameters, so changing a field needs no
 * reset but leads to a new entry. _paint() adds expand_margins itself, while _paint_square()
 * expects a rect that already has them.
 */
#include "engine/style_box_flat.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace engine {

std::shared_ptr<StyleBoxFlat> StyleBoxFlat::make(const QColor& fill) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = fill;
    return box;
}

// Lists the points clockwise from the top left: one for a square corner, detail + 1 for a rounded
// one. The radii must already fit the rect, as _paint() ensures for the box by capping them.
QPolygonF StyleBoxFlat::_outline(const QRectF& r, const std::array<double, 4>& radii) const {
    QPolygonF poly;
    // Corner centres and the angle each corner's arc starts at (screen y grows downwards).
    const QPointF centres[4] = {{r.left() + radii[0], r.top() + radii[0]},
                                {r.right() - radii[1], r.top() + radii[1]},
                                {r.right() - radii[2], r.bottom() - radii[2]},
                                {r.left() + radii[3], r.bottom() - radii[3]}};
    // With y downwards, 180 degrees is left and 270 is up: the top left corner of a box at (0, 0)
    // with radius 8 runs from (0, 8) to (8, 0).
    const double starts[4] = {180.0, 270.0, 0.0, 90.0};
    // At least 1, since detail divides the angle below; 1 gives a straight cut corner.
    const int detail = std::max(1, corner_detail);
    for (int c = 0; c < 4; ++c) {
        if (radii[c] <= 0.0) {
            const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            poly << corners[c];
            continue;
        }
        for (int i = 0; i <= detail; ++i) {
            const double a = (starts[c] + 90.0 * i / detail) * M_PI / 180.0;
            poly << QPointF(centres[c].x() + radii[c] * std::cos(a),
                            centres[c].y() + radii[c] * std::sin(a));
        }
    }
    return poly;
}

namespace {

bool whole(double v) {
    // The tolerance absorbs rounding errors from the transform: 12.0000001 counts as whole, 12.5
    // does not.
    return std::abs(v - std::round(v)) < 1e-6;
}

// A box without rounded corners or glow, landing on whole device pixels, is a few rectangles
// that fill exactly like its cached picture, for less than blending the picture.
bool square_on_whole_pixels(const StyleBoxFlat& box, QPainter* painter, const QRectF& r) {
    for (int radius : box.radius_of)
        if (radius > 0)
            return false;
    if (box.shadow_size > 0 && box.shadow_color.alpha() > 0)
        return false;
    // Scaling and rotation are ruled out here; a shift by a fraction fails the test on the mapped
    // rect.
    if (painter->transform().type() > QTransform::TxTranslate)
        return false;
    const QRectF d = painter->transform().mapRect(r);
    return whole(d.left()) && whole(d.top()) && whole(d.width()) && whole(d.height());
}

} // namespace

bool StyleBoxFlat::_is_plain_opaque() const {
    for (int r : radius_of)
        if (r > 0)
            return false;
    // A part that is not drawn may have any alpha.
    return (shadow_size <= 0 || shadow_color.alpha() == 0) &&
           (!draw_center || bg_color.alpha() == 255) &&
           (!has_border() || border_color.alpha() == 255);
}

// Must take in each value that changes the picture: with a field left out, the image painted
// before it changed would still be shown.
size_t StyleBoxFlat::_params_key(const QSizeF& size, const Tint& tint) const {
    size_t h = qHashMulti(0, size.width(), size.height(), tint.r, tint.g, tint.b, tint.a,
                          bg_color.rgba(), border_color.rgba(), shadow_color.rgba(), shadow_size);
    h = qHashMulti(h, draw_center, corner_detail, anti_aliased, shadow_offset.x(),
                   shadow_offset.y(), expand_margins.left(), expand_margins.top(),
                   expand_margins.right(), expand_margins.bottom());
    for (int i = 0; i < 4; ++i)
        h = qHashMulti(h, border[i], radius_of[i]);
    return h;
}

QMarginsF StyleBoxFlat::draw_margins() const {
    const double glow =
        shadow_size > 0 && shadow_color.alpha() > 0
            ? shadow_size + std::max(std::abs(shadow_offset.x()), std::abs(shadow_offset.y()))
            : 0.0;
    // A glow of 6 shifted by (2, -3) reaches 9 on each side; a side with an expand margin of 4
    // then reports 13. A negative sum counts as 0.
    const auto side = [glow](double expand) { return std::max(0.0, expand + glow); };
    return {side(expand_margins.left()), side(expand_margins.top()), side(expand_margins.right()),
            side(expand_margins.bottom())};
}

void StyleBoxFlat::draw(QPainter* painter, const QRectF& rect, const Tint& tint) const {
    if (rect.width() <= 0 || rect.height() <= 0 || tint.a <= 0.0f)
        return; // nothing would show
    if (_is_plain_opaque() && tint.a >= 1.0f) {
        _paint(painter, rect, tint); // opaque rectangles fill fast: no image needed
        return;
    }
    if (square_on_whole_pixels(*this, painter, rect.marginsAdded(expand_margins))) {
        _paint_square(painter, rect.marginsAdded(expand_margins), tint);
        return;
    }
    const double grow = std::max(0, shadow_size) +
                        std::max(std::abs(shadow_offset.x()), std::abs(shadow_offset.y()));
    const QMarginsF m = expand_margins + QMarginsF(grow, grow, grow, grow);
    // The image starts on a whole coordinate and the fraction moves into inside: left 10.5 with
    // margin 4 gives origin 6 and inside 4.5.
    const QPointF origin(std::floor(rect.left() - m.left()), std::floor(rect.top() - m.top()));
    const QPointF inside = rect.topLeft() - origin;
    const QSizeF local_size(inside.x() + rect.width(), inside.y() + rect.height());
    // The fraction is part of the key but the position is not, so equal boxes share one image
    // wherever they stand, if their fractions match.
    const size_t key = qHashMulti(_params_key(rect.size(), tint), inside.x(), inside.y());
    auto it = _cache.constFind(key);
    if (it == _cache.constEnd()) {
        const QSize need(int(std::ceil(local_size.width() + m.right())),
                         int(std::ceil(local_size.height() + m.bottom())));
        QImage img;
        if (_cache.size() >= CACHE_ENTRIES) {
            // Evict one entry; an animated tint asks for the same size every frame, so its
            // buffer is reused rather than allocated again.
            auto victim = _cache.begin();
            // Iteration order picks the victim, not age. Its image is moved out before the erase,
            // and only when the size is the same.
            if (victim->size() == need)
                img = std::move(*victim);
            _cache.erase(victim);
        }
        if (img.isNull())
            img = QImage(need, QImage::Format_ARGB32_Premultiplied);
        if (img.isNull())
            return; // no memory for a box this size: left undrawn
        // Needed both ways: a new QImage is uninitialised and a reused one holds the old picture.
        img.fill(Qt::transparent);
        QPainter p(&img);
        // The glow rings, the border and the centre never overlap, so on a clear image each
        // may simply replace what is below it, which is many times faster than blending.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        _paint(&p, QRectF(inside, rect.size()), tint);
        p.end();
        it = _cache.insert(key, img);
    }
    painter->drawImage(origin, *it);
}

void StyleBoxFlat::_paint_square(QPainter* p, const QRectF& r, const Tint& tint) const {
    const QRectF in = r.adjusted(border[LEFT], border[TOP], -border[RIGHT], -border[BOTTOM]);
    const bool has_inner = in.width() > 0 && in.height() > 0;
    if (has_border() && border_color.alpha() > 0) {
        const QColor c = tint.apply(border_color);
        if (!has_inner) {
            p->fillRect(r, c);
        } else {
            // Top and bottom take the full width and the sides only the height between, so a
            // translucent border is not blended twice at the corners.
            p->fillRect(QRectF(r.left(), r.top(), r.width(), border[TOP]), c);
            p->fillRect(QRectF(r.left(), in.bottom(), r.width(), border[BOTTOM]), c);
            p->fillRect(QRectF(r.left(), in.top(), border[LEFT], in.height()), c);
            p->fillRect(QRectF(in.right(), in.top(), border[RIGHT], in.height()), c);
        }
    }
    if (draw_center && has_inner && bg_color.alpha() > 0)
        p->fillRect(in, tint.apply(bg_color));
}

void StyleBoxFlat::_paint(QPainter* painter, const QRectF& rect, const Tint& tint) const {
    const QRectF r = rect.marginsAdded(expand_margins);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // In a box 100 by 30 a radius of 20 is capped at 15, so neighbouring arcs can meet but not
    // cross.
    const double max_r = std::min(r.width(), r.height()) / 2.0;
    std::array<double, 4> radii;
    for (int i = 0; i < 4; ++i)
        radii[i] = std::min<double>(radius_of[i], max_r);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, anti_aliased);
    painter->setPen(Qt::NoPen);

    const QPolygonF outer = _outline(r, radii);
    if (shadow_size > 0 && shadow_color.alpha() > 0) {
        // The glow: rings around the box, fading to nothing at shadow_size.
        const QColor base = tint.apply(shadow_color);
        // Each ring is cut out by the one before, so translucent rings do not pile up. With
        // shadow_size 4 their alphas are 1, 0.75, 0.5 and 0.25 of the base.
        QPolygonF inner = outer.translated(shadow_offset);
        for (int i = 1; i <= shadow_size; ++i) {
            std::array<double, 4> grown;
            // Growing the radius along with the rect keeps the corner centres where they are, so
            // the glow goes round even a square corner at an even width.
            for (int c = 0; c < 4; ++c)
                grown[c] = radii[c] + i;
            const QPolygonF ring =
                _outline(r.adjusted(-i, -i, i, i), grown).translated(shadow_offset);
            QColor c = base;
            c.setAlphaF(base.alphaF() * (1.0 - double(i - 1) / shadow_size));
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addPolygon(ring);
            path.addPolygon(inner);
            painter->fillPath(path, c);
            inner = ring;
        }
    }

    const QRectF in = r.adjusted(border[LEFT], border[TOP], -border[RIGHT], -border[BOTTOM]);
    std::array<double, 4> in_radii;
    const int adj[4][2] = {{LEFT, TOP}, {RIGHT, TOP}, {RIGHT, BOTTOM}, {LEFT, BOTTOM}};
    // The thicker side counts: radius 10 between borders of 2 and 4 leaves 6, and a border thicker
    // than the radius leaves a square inner corner.
    for (int c = 0; c < 4; ++c)
        in_radii[c] = std::max(0.0, radii[c] - std::max(border[adj[c][0]], border[adj[c][1]]));
    const bool has_inner = in.width() > 0 && in.height() > 0;
    const QPolygonF inner = has_inner ? _outline(in, in_radii) : QPolygonF();

    if (has_border() && border_color.alpha() > 0) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(outer);
        // With no inner outline to cut out, the border colour fills the whole box.
        if (has_inner)
            path.addPolygon(inner);
        painter->fillPath(path, tint.apply(border_color));
    }
    if (draw_center && has_inner && bg_color.alpha() > 0) {
        painter->setBrush(tint.apply(bg_color));
        painter->drawPolygon(inner);
    }
    painter->restore();
}

} // namespace engine
