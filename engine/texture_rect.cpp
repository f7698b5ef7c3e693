/*
 * Shows one image in a control: the stretch mode and the control's size give a rectangle, and
 * drawing fills it, except for tiling, which covers the whole control. The image is kept as given
 * for measuring, beside a copy with the flips applied for drawing.
 */
#include "engine/texture_rect.h"

#include "engine/texture_draw.h"

#include <QPainter>
#include <cmath>

namespace engine {

TextureRect::TextureRect(const QImage& image, const QString& name) : Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
    set_texture(image);
}

void TextureRect::set_texture(const QImage& image) {
    _image = image;
    _flipped = (_flip_h || _flip_v) ? image.mirrored(_flip_h, _flip_v) : image;
    update_minimum_size();
    update();
}

void TextureRect::set_stretch(Stretch s) {
    _stretch = s;
    update();
}

void TextureRect::set_smooth(bool on) {
    _smooth = on;
    update();
}

void TextureRect::set_flip(bool h, bool v) {
    _flip_h = h, _flip_v = v;
    // Mirrors again from the unflipped image, so repeated calls never add up; the flags must be
    // set before this.
    set_texture(_image);
}

void TextureRect::set_expand(bool on) {
    _expand = on;
    update_minimum_size();
}

QSizeF TextureRect::_content_minimum_size() const {
    return _expand ? QSizeF() : QSizeF(_image.size());
}

QRectF TextureRect::image_rect() const {
    const QSizeF s = size(), img = _image.size();
    // Also keeps the divisions below from dividing by zero.
    if (img.isEmpty())
        return {};
    switch (_stretch) {
    case Stretch::Keep:
        return QRectF(QPointF(), img);
    case Stretch::KeepCentered:
        // Rounded down to a whole offset, so the pixels stay on the grid: 64 px in 101 start at
        // 18, not 18.5.
        return QRectF(QPointF(std::floor((s.width() - img.width()) / 2),
                              std::floor((s.height() - img.height()) / 2)),
                      img);
    case Stretch::KeepAspect:
    case Stretch::KeepAspectCentered:
    case Stretch::KeepAspectCovered: {
        // A 50x50 image in a 200x100 control has ratios 4 and 2. Fitting takes 2, giving 100x100,
        // at x = 50 when centred; covering takes 4, giving 200x200 from y = -50.
        const double fit = std::min(s.width() / img.width(), s.height() / img.height());
        const double cover = std::max(s.width() / img.width(), s.height() / img.height());
        const double k = _stretch == Stretch::KeepAspectCovered ? cover : fit;
        const QSizeF d(img.width() * k, img.height() * k);
        const QPointF at = _stretch == Stretch::KeepAspect ? QPointF()
                                                           : QPointF((s.width() - d.width()) / 2,
                                                                     (s.height() - d.height()) / 2);
        return QRectF(at, d);
    }
    default:
        return local_rect();
    }
}

void TextureRect::_draw(QPainter* painter) {
    if (_image.isNull())
        return;
    const Tint tint = effective_tint();
    if (_stretch == Stretch::Tile) {
        draw::tiled(painter, _flipped, local_rect(), tint);
        return;
    }
    // These modes can reach outside the control, as the first two never shrink the image and
    // covering overflows one axis.
    const bool clip = _stretch == Stretch::KeepAspectCovered || _stretch == Stretch::Keep ||
                      _stretch == Stretch::KeepCentered;
    if (clip) {
        painter->save();
        painter->setClipRect(local_rect(), Qt::IntersectClip);
    }
    draw::texture(painter, _flipped, image_rect(), tint, _smooth);
    if (clip)
        painter->restore();
}

} // namespace engine
