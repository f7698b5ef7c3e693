/*
 * Paints tinted images whole, tiled or as a nine-patch, and enlarges pictures by a whole factor.
 * The three painting functions do nothing for a null image or an empty target, take the tinted
 * image from TintCache and put back the painter state they change. The enlarging works on pixel
 * rows alone, with neither painter nor tint, and fills a buffer that the caller keeps between
 * calls.
 */
#include "engine/texture_draw.h"

#include "engine/tint_cache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::draw {

void texture(QPainter* p, const QImage& image, const QRectF& target, const Tint& tint, bool smooth,
             const QRectF& source) {
    if (image.isNull() || target.isEmpty())
        return;
    const QImage img = TintCache::drawable(TintCache::tinted(image, tint));
    const bool was = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p->drawImage(target, img, source.isNull() ? QRectF(img.rect()) : source);
    p->setRenderHint(QPainter::SmoothPixmapTransform, was);
}

void tiled(QPainter* p, const QImage& image, const QRectF& target, const Tint& tint, bool mirror) {
    if (image.isNull() || target.isEmpty())
        return;
    const QImage img = TintCache::tinted(image, tint);
    if (!mirror) {
        p->drawTiledPixmap(target, QPixmap::fromImage(img));
        return;
    }
    // The flipped copies are made once per call, so the loop only picks one by the parity of
    // column and row.
    const QImage flipped_h = img.mirrored(true, false), flipped_v = img.mirrored(false, true);
    const QImage flipped_hv = img.mirrored(true, true);
    p->save();
    // The last column and row may run past the target. A 16 px image over 40 px lands at 0, 16 and
    // 32, and the clip cuts the third to 8 px. Intersecting keeps the clip already set by the
    // caller.
    p->setClipRect(target, Qt::IntersectClip);
    int row = 0;
    for (double y = target.top(); y < target.bottom(); y += img.height(), ++row) {
        int col = 0;
        for (double x = target.left(); x < target.right(); x += img.width(), ++col) {
            const bool fx = col % 2, fy = row % 2;
            p->drawImage(QPointF(x, y), fx && fy ? flipped_hv
                                        : fx     ? flipped_h
                                        : fy     ? flipped_v
                                                 : img);
        }
    }
    p->restore();
}

void nine_patch(QPainter* p, const QImage& image, const QRectF& t, const QMargins& m,
                const Tint& tint, bool tile, bool draw_center) {
    if (image.isNull() || t.isEmpty())
        return;
    const QImage img = TintCache::tinted(image, tint);
    const double w = img.width(), h = img.height();
    // Four cut lines per axis bound three columns and three rows, piece c running from [c] to [c +
    // 1]. A 48 px image with margins of 16 is cut at 0, 16, 32, 48; on a target 100 wide from 0
    // the cuts are 0, 16, 84, 100, so the middle 16 px cover 68.
    const double sx[4] = {0, double(m.left()), w - m.right(), w};
    const double sy[4] = {0, double(m.top()), h - m.bottom(), h};
    const double dx[4] = {t.left(), t.left() + m.left(), t.right() - m.right(), t.right()};
    const double dy[4] = {t.top(), t.top() + m.top(), t.bottom() - m.bottom(), t.bottom()};
    const bool was = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (r == 1 && c == 1 && !draw_center)
                continue;
            const QRectF src(QPointF(sx[c], sy[r]), QPointF(sx[c + 1], sy[r + 1]));
            const QRectF dst(QPointF(dx[c], dy[r]), QPointF(dx[c + 1], dy[r + 1]));
            // Margins that meet or cross leave a middle of zero or negative width, which counts as
            // empty. On a target 20 wide with margins of 16 the middle would run from 16 back to 4
            // and is skipped, while the corners keep their size and overlap.
            if (src.isEmpty() || dst.isEmpty())
                continue;
            // True for the four edges and the centre; corners are drawn at their own size even
            // when tiling.
            const bool stretched = (r == 1 || c == 1);
            if (tile && stretched) {
                const QImage part = img.copy(src.toRect());
                p->drawTiledPixmap(dst, QPixmap::fromImage(part));
            } else {
                p->drawImage(dst, img, src);
            }
        }
    }
    p->setRenderHint(QPainter::SmoothPixmapTransform, was);
}

namespace {
// One row of pixels, each written `K` times; a known factor lets the compiler unroll the inner
// copy, which halves the time of the common factors of two and three.
template <int K> void spread(const quint32* from, int w, quint32* to, int) {
    for (int x = 0; x < w; ++x, to += K)
        for (int i = 0; i < K; ++i)
            to[i] = from[x];
}

// Takes the same parameters as spread, so one function pointer can hold either; serves a factor of
// 1 and those above 4.
void spread_any(const quint32* from, int w, quint32* to, int k) {
    for (int x = 0; x < w; ++x, to += k)
        std::fill_n(to, k, from[x]);
}
} // namespace

void enlarge(const QImage& source, int k, QImage& into, QImage::Format format) {
    k = std::max(1, k);
    // Rows are read as 32-bit words, so other depths are converted first. The words are then
    // copied unchanged whatever `format` says: a 32-bit source must already be laid out that way.
    const QImage src = source.depth() == 32 ? source
                                            : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height();
    const QSize full = src.size() * k;
    if (into.size() != full || into.format() != format)
        into = QImage(full, format);
    if (into.isNull())
        return; // no memory for the enlargement: the caller draws nothing
    auto* row_of = k == 2 ? &spread<2> : k == 3 ? &spread<3> : k == 4 ? &spread<4> : &spread_any;
    const size_t row = size_t(full.width()) * 4;
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(src.constScanLine(y));
        // Only the first row of each block is spread pixel by pixel; the others are copied from
        // it. With k = 3, source row 2 is spread into row 6 and copied to 7 and 8.
        row_of(from, w, reinterpret_cast<quint32*>(into.scanLine(y * k)), k);
        const uchar* first = into.constScanLine(y * k);
        for (int r = 1; r < k; ++r)
            std::memcpy(into.scanLine(y * k + r), first, row);
    }
}

} // namespace engine::draw
