#pragma once

#include "engine/style_box.h"

#include <QImage>
#include <QMargins>
#include <QVector>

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

private:
    // Nine stretched pieces cost far more than one picture laid on unscaled, so a box landing
    // on whole device pixels is put together once per size and tint and copied from then on.
    // On whole pixels the pieces never overlap and each samples the texture as it would on
    // screen, so the copy gives the very pixels the pieces would.
    struct Picture {
        qint64 texture_key = 0;
        QMargins margins;
        bool draw_center = true;
        Tint tint;
        QSize size;
        QImage image;
    };
    static constexpr int PICTURES = 8;
    const QImage* _picture(QPainter* painter, const QRectF& rect, const Tint& tint) const;
    mutable QVector<Picture> _pictures;
    // The size and tint last drawn without a picture: one is made when they are asked for
    // again, so that a tint or size that changes every frame does not make one every frame.
    mutable QSize _last_size;
    mutable Tint _last_tint;
};

} // namespace engine
