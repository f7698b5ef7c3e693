#include "engine/offscreen_view.h"

#include "engine/scene_tree.h"
#include "engine/texture_draw.h"

#include <QPainter>
#include <cmath>
#include <utility>

namespace engine {

OffscreenView::OffscreenView(const QString& name) : Control(name), _sub(new SceneTree(this)) {
    connect(this, &Control::visibility_changed, this, [this] {
        if (_dirty)
            _schedule();
    });
}

OffscreenView::~OffscreenView() = default;

void OffscreenView::set_shrink(int factor) {
    factor = std::max(1, factor);
    if (factor == _shrink)
        return;
    _shrink = factor;
    _resize_view();
}

void OffscreenView::set_clear_color(const QColor& color) {
    _clear = color;
    mark_dirty();
}

void OffscreenView::set_overlay(const QColor& color) {
    if (color == _overlay)
        return;
    _overlay = color;
    update();
}

bool OffscreenView::covers_opaquely() const {
    return isVisible() && !_image.isNull() && _clear.alpha() == 255 && effective_tint().a >= 1.0f &&
           !additive() && effectiveOpacity() >= 1.0 && transform().isIdentity() &&
           _image.width() * _shrink >= size().width() && _image.height() * _shrink >= size().height();
}

void OffscreenView::_on_resized() {
    _resize_view();
}

void OffscreenView::_resize_view() {
    const QSize view(int(std::ceil(size().width() / _shrink - 1e-9)),
                     int(std::ceil(size().height() / _shrink - 1e-9)));
    if (view == _view)
        return;
    _view = view;
    _sub->setSceneRect(QRectF(QPointF(), QSizeF(_view)));
    emit view_resized();
    mark_dirty();
}

void OffscreenView::mark_dirty() {
    _dirty = true;
    _schedule();
}

void OffscreenView::_schedule() {
    if (_scheduled || !is_inside_tree())
        return;
    _scheduled = true;
    call_deferred([this] {
        _scheduled = false;
        // A hidden view keeps its mark until it shows again.
        if (_dirty && is_visible_in_tree())
            _render();
    });
}

void OffscreenView::_enter_tree() {
    set_process(true);
    // A render asked for in a tree that went away before its frame ended is asked again here.
    _scheduled = false;
    _resize_view();
    if (_dirty)
        _schedule();
}

void OffscreenView::_process(double delta) {
    _sub->clock()->step(delta);
}

void OffscreenView::_render() {
    _dirty = false;
    if (_view.isEmpty()) {
        _image = QImage();
    } else {
        if (_image.size() != _view)
            _image = QImage(_view, QImage::Format_ARGB32_Premultiplied);
        // Without memory for the view nothing is rendered; _draw skips a null image.
        if (!_image.isNull()) {
            _image.fill(_clear);
            QPainter painter(&_image);
            const QRectF area{QPointF(), QSizeF(_view)};
            _sub->render(&painter, area, area);
        }
    }
    _enlarged_stale = true;
    ++_renders;
    update();
    emit rendered();
}

void OffscreenView::_draw(QPainter* painter) {
    if (_image.isNull())
        return;
    painter->save();
    painter->setClipRect(local_rect());
    const QRectF target{QPointF(), QSizeF(_image.size()) * _shrink};
    const Tint tint = effective_tint();
    if (tint.is_identity() && _shrink > 1 && painter->transform().type() <= QTransform::TxTranslate) {
        // Enlarged once per render, the picture is laid on unscaled every frame; over an
        // opaque ground it has no alpha and is copied instead of blended.
        // On an opaque picture the veil is laid on the small picture before it is enlarged:
        // each pixel blends as it would on screen, on a quarter of the pixels, once a render.
        const bool opaque = _clear.alpha() == 255;
        const QColor baked = opaque ? _overlay : QColor(Qt::transparent);
        if (std::exchange(_enlarged_stale, false) || _enlarged_overlay != baked) {
            QImage veiled = _image;
            if (baked.alpha() > 0) {
                QPainter p(&veiled);
                p.fillRect(veiled.rect(), baked);
            }
            draw::enlarge(veiled, _shrink, _enlarged,
                          opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            _enlarged_overlay = baked;
        }
        painter->drawImage(QPointF(), _enlarged);
        if (!opaque && _overlay.alpha() > 0)
            painter->fillRect(local_rect(), _overlay);
        painter->restore();
        return;
    } else if (tint.is_identity()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(target, _image);
    } else {
        draw::texture(painter, _image, target, tint);
    }
    if (_overlay.alpha() > 0)
        painter->fillRect(local_rect(), tint.apply(_overlay));
    painter->restore();
}

} // namespace engine
