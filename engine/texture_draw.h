#pragma once

#include "engine/tint.h"

#include <QImage>
#include <QMargins>
#include <QRectF>

class QPainter;

namespace engine {

// Drawing helpers for images with a tint (through TintCache). Pixel art is drawn with
// nearest-neighbour sampling unless `smooth` is set.
namespace draw {

void texture(QPainter* p, const QImage& image, const QRectF& target, const Tint& tint,
             bool smooth = false, const QRectF& source = {});
// Tiled from the target's top-left corner; `mirror` flips every other tile.
void tiled(QPainter* p, const QImage& image, const QRectF& target, const Tint& tint,
           bool mirror = false);
// Corners kept at their size, edges stretched (or tiled) along their length, and the centre
// stretched (or tiled) both ways, unless `draw_center` is off.
void nine_patch(QPainter* p, const QImage& image, const QRectF& target, const QMargins& margins,
                const Tint& tint, bool tile = false, bool draw_center = true);

// `source` enlarged `k` times by repeating each pixel, written into `into` (reallocated when its
// size or format differs). Laying a big picture on screen unscaled costs the raster engine a
// fraction of a scaled draw, so pictures drawn at a fraction of the screen's size are enlarged
// once per change with this and then drawn as they are.
void enlarge(const QImage& source, int k, QImage& into,
             QImage::Format format = QImage::Format_ARGB32_Premultiplied);

} // namespace draw
} // namespace engine
