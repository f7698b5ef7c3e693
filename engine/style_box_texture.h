#pragma once

#include "engine/style_box.h"

#include <QImage>
#include <QMargins>

namespace engine {

// A style box drawn from an image as a nine-patch, with the control's tint.
class StyleBoxTexture : public StyleBox {
public:
    void draw(QPainter* painter, const QRectF& rect, const Tint& tint) const override;

    QImage texture;
    QMargins patch_margins;
    bool tile = false;
    bool draw_center = true;
    Tint modulate;
};

} // namespace engine
