/*
 * Gives the base box, which draws nothing and needs only the room of its content margins.
 */
#include "engine/style_box.h"

namespace engine {

void StyleBox::draw(QPainter*, const QRectF&, const Tint&) const {}

QSizeF StyleBox::minimum_size() const {
    return {content_margins.left() + content_margins.right(),
            content_margins.top() + content_margins.bottom()};
}

} // namespace engine
