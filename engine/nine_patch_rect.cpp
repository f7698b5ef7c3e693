#include "engine/nine_patch_rect.h"

#include "engine/texture_draw.h"

namespace engine {

NinePatchRect::NinePatchRect(const QImage& image, const QMargins& margins, const QString& name)
    : Control(name), _image(image), _margins(margins) {
    set_mouse_filter(MouseFilter::Ignore);
}

void NinePatchRect::set_patch_margins(const QMargins& m) {
    _margins = m;
    update_minimum_size();
    update();
}

QSizeF NinePatchRect::_content_minimum_size() const {
    return QSizeF(_margins.left() + _margins.right(), _margins.top() + _margins.bottom());
}

void NinePatchRect::_draw(QPainter* painter) {
    draw::nine_patch(painter, _image, local_rect(), _margins, effective_tint(), _tile, _center);
}

} // namespace engine
