#pragma once

#include "engine/tint.h"

#include <QImage>

namespace engine {

// Tinted copies of images, made once per image and tint: every pixel's colour multiplied by
// the tint and clamped. The identity tint gives the image itself. The cache is dropped whole
// when it grows past MAX_ENTRIES, which only happens when tints animate through many values.
class TintCache {
public:
    static constexpr int MAX_ENTRIES = 512;

    static QImage tinted(const QImage& image, const Tint& tint);
    static QImage multiply(const QImage& image, const Tint& tint); // uncached
    static void clear();
    static int size();
};

} // namespace engine
