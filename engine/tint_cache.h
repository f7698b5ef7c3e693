#pragma once

#include "engine/tint.h"

#include <QImage>

namespace engine {

// Tinted copies of images, made once per image and tint: every pixel's colour multiplied by
// the tint and clamped. The identity tint gives the image itself. Each cache is dropped whole
// when it grows past its limit, which only happens when tints animate through many values or
// images are made anew all the time.
class TintCache {
public:
    static constexpr int MAX_ENTRIES = 512;
    // Straight-alpha images up to this many pixels get a drawable copy, and the copies hold at
    // most this many pixels together (32 MB).
    static constexpr qint64 MAX_DRAWABLE_IMAGE = 512 * 512;
    static constexpr qint64 MAX_DRAWABLE_PIXELS = 8 * 1024 * 1024;

    static QImage tinted(const QImage& image, const Tint& tint);
    static QImage multiply(const QImage& image, const Tint& tint); // uncached
    // The image ready to draw without a conversion: a straight-alpha image (up to
    // MAX_DRAWABLE_IMAGE pixels) as a premultiplied copy kept per image, any other as it is.
    static QImage drawable(const QImage& image);
    static void clear();
    static int size();
};

} // namespace engine
