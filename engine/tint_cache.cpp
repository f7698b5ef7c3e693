/*
 * Multiplies images by a tint and keeps the results, and separately keeps premultiplied copies of
 * small straight-alpha images. tinted() looks in a table keyed by image and rounded tint and calls
 * multiply() on a miss, while drawable() has its own table and pixel count. Both tables are
 * static, so all callers share them.
 */
#include "engine/tint_cache.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Key {
    qint64 image;
    quint32 r, g, b, a; // tint components in 1/256 steps
    bool operator==(const Key& o) const = default;
};
size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.image, k.r, k.g, k.b, k.a);
}
QHash<Key, QImage>& cache() {
    static QHash<Key, QImage> c;
    return c;
}
// Rounds a component for the key: 0.5 and 0.501 both give 128 and so share one stored image.
// Negatives become 0, as they do in multiply(), but there is no upper cap, so 1.5 (384) stays
// apart from 1.0 (256).
quint32 step(float v) {
    return quint32(std::lround(std::max(0.0f, v) * 256.0f));
}
} // namespace

QImage TintCache::multiply(const QImage& image, const Tint& tint) {
    // This format holds R, G, B, A bytes in that order on any host, with straight alpha, so px[0]
    // is red and colour scales apart from alpha.
    QImage out = image.convertToFormat(QImage::Format_RGBA8888);
    const int w = out.width(), h = out.height();
    // Clamps before narrowing to uchar: 200 * 1.5 is stored as 255 instead of wrapping round to
    // 44.
    auto mul = [](uchar c, float f) { return uchar(std::clamp(int(c * f + 0.5f), 0, 255)); };
    for (int y = 0; y < h; ++y) {
        uchar* px = out.scanLine(y);
        for (int x = 0; x < w; ++x, px += 4) {
            px[0] = mul(px[0], tint.r);
            px[1] = mul(px[1], tint.g);
            px[2] = mul(px[2], tint.b);
            px[3] = mul(px[3], tint.a);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage TintCache::tinted(const QImage& image, const Tint& tint) {
    if (tint.is_identity() || image.isNull())
        return image;
    const Key key{image.cacheKey(), step(tint.r), step(tint.g), step(tint.b), step(tint.a)};
    auto& c = cache();
    auto it = c.constFind(key);
    if (it != c.constEnd())
        return it.value();
    if (c.size() >= MAX_ENTRIES)
        c.clear();
    QImage out = multiply(image, tint);
    c.insert(key, out);
    return out;
}

QImage TintCache::drawable(const QImage& image) {
    const QImage::Format f = image.format();
    const qint64 pixels = qint64(image.width()) * image.height();
    if ((f != QImage::Format_RGBA8888 && f != QImage::Format_ARGB32) || pixels > MAX_DRAWABLE_IMAGE)
        return image;
    // The raster painter converts these formats on every draw, and pixel art is drawn every
    // frame: the premultiplied copy is made once per image.
    static QHash<qint64, QImage> converted;
    static qint64 held = 0;
    auto it = converted.constFind(image.cacheKey());
    if (it != converted.constEnd())
        return it.value();
    // 32 images of 512 x 512 fill the budget exactly; the next new one empties the table first.
    if (held + pixels > MAX_DRAWABLE_PIXELS) {
        converted.clear();
        held = 0;
    }
    held += pixels;
    return *converted.insert(image.cacheKey(),
                             image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TintCache::clear() {
    cache().clear();
}
int TintCache::size() {
    return int(cache().size());
}

} // namespace engine
