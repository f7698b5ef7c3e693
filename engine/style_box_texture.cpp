#include "engine/style_box_texture.h"

#include "engine/texture_draw.h"

#include <QPainter>
#include <cmath>

namespace engine {

namespace {

bool whole(double v) {
    return std::abs(v - std::round(v)) < 1e-9;
}

// Largest picture kept, in pixels: cards and panels, not whole screens.
constexpr qint64 MAX_PICTURE_PIXELS = 512 * 512;

} // namespace

const QImage* StyleBoxTexture::_picture(QPainter* painter, const QRectF& rect,
                                        const Tint& tint) const {
    if (tile || texture.isNull() || painter->transform().type() > QTransform::TxTranslate ||
        painter->opacity() < 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const QRectF device = painter->transform().mapRect(rect);
    if (!whole(device.left()) || !whole(device.top()) || !whole(device.width()) ||
        !whole(device.height()))
        return nullptr;
    const QSize size(int(std::round(rect.width())), int(std::round(rect.height())));
    const QMargins& m = patch_margins;
    // Corners that would overlap are blended twice on screen: drawn as they are.
    if (size.width() < m.left() + m.right() || size.height() < m.top() + m.bottom() ||
        qint64(size.width()) * size.height() > MAX_PICTURE_PIXELS)
        return nullptr;
    for (const Picture& p : _pictures) {
        if (p.size == size && p.tint == tint && p.texture_key == texture.cacheKey() &&
            p.margins == m && p.draw_center == draw_center)
            return &p.image;
    }
    if (size != _last_size || !(tint == _last_tint)) {
        _last_size = size;
        _last_tint = tint;
        return nullptr;
    }
    Picture p{texture.cacheKey(), m, draw_center, tint, size, QImage()};
    if (_pictures.size() >= PICTURES) {
        // An animated tint asks for the same size every frame: its buffer is reused.
        if (_pictures.first().image.size() == size)
            p.image = std::move(_pictures.first().image);
        _pictures.removeFirst();
    }
    if (p.image.isNull())
        p.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (p.image.isNull())
        return nullptr; // no memory for it: drawn piece by piece
    p.image.fill(Qt::transparent);
    QPainter into(&p.image);
    draw::nine_patch(&into, texture, QRectF(QPointF(), QSizeF(size)), m, tint, false, draw_center);
    into.end();
    _pictures.append(std::move(p));
    return &_pictures.last().image;
}

void StyleBoxTexture::draw(QPainter* painter, const QRectF& rect, const Tint& tint) const {
    const Tint t = tint * modulate;
    if (t.a <= 0.0f || rect.isEmpty())
        return; // nothing would show
    if (const QImage* picture = _picture(painter, rect, t)) {
        painter->drawImage(rect.topLeft(), *picture);
        return;
    }
    draw::nine_patch(painter, texture, rect, patch_margins, t, tile, draw_center);
}

} // namespace engine
