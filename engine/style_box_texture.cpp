#include "engine/style_box_texture.h"

#include "engine/texture_draw.h"

namespace engine {

void StyleBoxTexture::draw(QPainter* painter, const QRectF& rect, const Tint& tint) const {
    draw::nine_patch(painter, texture, rect, patch_margins, tint * modulate, tile, draw_center);
}

} // namespace engine
