/*
 * Keeps the source image untouched and derives the picture to draw from it: a setter that affects
 * the shape runs _refresh(), which rebuilds the picture and the item's bounds, and _draw() only
 * paints the result.
 */
#include "engine/sprite.h"

#include "engine/texture_draw.h"

namespace engine {

Sprite::Sprite(const QImage& image, const QString& name) : Node(name) {
    setFlag(ItemHasNoContents, false);
    set_texture(image);
}

void Sprite::set_texture(const QImage& image) {
    _image = image;
    _refresh();
}

void Sprite::set_centered(bool on) {
    _centered = on;
    _refresh();
}

void Sprite::set_offset(const QPointF& offset) {
    _offset = offset;
    _refresh();
}

void Sprite::set_flip(bool h, bool v) {
    _flip_h = h, _flip_v = v;
    _refresh();
}

void Sprite::set_region(const QRect& region) {
    _region = region;
    _refresh();
}

void Sprite::_refresh() {
    // The cut comes before the flip, so the region is in coordinates of the unflipped image.
    _shown = _region.isEmpty() ? _image : _image.copy(_region);
    if (_flip_h || _flip_v)
        _shown = _shown.mirrored(_flip_h, _flip_v);
    QPointF at = _offset;
    // Floored to keep whole pixels: a picture 15 wide moves left by 7.
    if (_centered)
        at -= QPointF(std::floor(_shown.width() / 2.0), std::floor(_shown.height() / 2.0));
    set_bounds(QRectF(at, _shown.size()));
    update();
}

void Sprite::_draw(QPainter* painter) {
    draw::texture(painter, _shown, boundingRect(), effective_tint(), _smooth);
}

} // namespace engine
