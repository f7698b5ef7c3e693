/*
 * Paints rays, pedestals and coin heaps from palette colours and shape formulas. Each of the three
 * painters first looks in its own static cache, and on a miss draws the picture and keeps it under
 * a key built from its arguments. Shapes are tested at pixel centres, hence the 0.5 added to x and
 * y. A heap is assembled from lying_coin() and outline(), one whole column at a time.
 */
#include "ui/kit/shop_art.h"

#include "ui/art_palette.h"

#include <QHash>
#include <QPainter>
#include <cmath>

namespace {

QImage clear_image(int w, int h) {
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(Qt::transparent);
    return img;
}

QColor at_alpha(const QColor& c, double alpha) {
    QColor out = c;
    out.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return out;
}

QString color_key(const QColor& c) {
    // Alpha is part of the key, so two tints that differ only in opacity get separate pictures;
    // opaque red gives "ffff0000".
    return QString::number(c.rgba64().toArgb32(), 16);
}

// The rays reach past the picture's sides; cut there, they would end in its square edges. They
// fade out in two steps instead, on the largest ellipse about the centre that fits inside.
double edge_fade(double ox, double oy, double cx, double cy, int w, int h) {
    // The centre lies below the middle, so each side has its own radius: with h = 100 and cy = 58
    // the ellipse reaches 58 up and 42 down.
    const double rx = ox < 0 ? cx : w - cx, ry = oy < 0 ? cy : h - cy;
    const double e = std::hypot(ox / rx, oy / ry);
    return e < 0.92 ? 1.0 : e < 0.97 ? 0.5 : 0.0;
}

QImage ray_frame(const QSize& size, const QColor& color, int f) {
    const int w = size.width(), h = size.height();
    QImage img = clear_image(w, h);
    const double cx = w / 2.0, cy = 0.58 * h;
    const double reach = 0.75 * std::max(w, h);
    const double turn = f * 2.0 * M_PI / (ShopArt::RAY_COUNT * ShopArt::RAY_FRAMES);
    const double sector = 2.0 * M_PI / ShopArt::RAY_COUNT;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double ox = x + 0.5 - cx, oy = y + 0.5 - cy;
            const double r = std::hypot(ox, oy) / reach;
            double alpha = 0.0;
            // Adding a full turn keeps the angle positive, as atan2 can return values down to -pi.
            // RAY_COUNT must stay even: crossing the seam at pi shifts n by a whole round of 14,
            // and only an even shift keeps lit and dark sectors alternating there.
            const int n = int(std::floor((std::atan2(oy, ox) + turn + 2.0 * M_PI) / sector));
            if (n % 2 == 0)
                alpha = r < 0.3 ? 0.3 : r < 0.55 ? 0.2 : r < 0.85 ? 0.11 : 0.0;
            // The glow round the centre also covers dark sectors: at r = 0.2 a dark one gets 0.1
            // and a lit one 0.3 + 0.1 = 0.4.
            alpha += r < 0.16 ? 0.22 : r < 0.26 ? 0.1 : 0.0;
            alpha *= edge_fade(ox, oy, cx, cy, w, h);
            if (alpha > 0.0)
                img.setPixelColor(x, y, at_alpha(color, alpha));
        }
    return img;
}

// Normalised squared distance of a pixel's centre from an ellipse's centre.
double ellipse(double px, double py, double cx, double cy, double rx, double ry) {
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy;
}

// One coin lying flat, 14 x 7, with its top-left corner at (ox, oy).
void lying_coin(QImage& img, int ox, int oy, bool top_coin) {
    const QRgb c0 = ArtPalette::c("cian_0").rgba();
    const QRgb c1 = ArtPalette::c("cian_1").rgba();
    const QRgb c2 = ArtPalette::c("cian_2").rgba();
    const QRgb dark = ArtPalette::c("cian_oscuro").rgba();
    const QRgb shadow = ArtPalette::c("caja_sombra").rgba();
    const double half = ShopArt::COIN_W / 2.0;
    auto face_d = [&](int x, int y) { return ellipse(x + 0.5, y + 0.5, half, 2.5, half, 2.5); };
    // The same oval two rows lower; what the face leaves uncovered of it is the coin's edge.
    auto side_d = [&](int x, int y) { return ellipse(x + 0.5, y + 0.5, half, 4.5, half, 2.5); };
    auto put = [&](int x, int y, QRgb c) {
        if (img.rect().contains(ox + x, oy + y))
            img.setPixel(ox + x, oy + y, c);
    };
    for (int y = 3; y <= 6; ++y)
        for (int x = 0; x < ShopArt::COIN_W; ++x) {
            if (side_d(x, y) > 1.0)
                continue;
            // True for the bottom row of the edge: outside the face, with nothing of the side
            // below it.
            const bool lowest = y >= 5 && face_d(x, y) > 1.0 && side_d(x, y + 1) > 1.0;
            // 13 is COIN_W - 1, so t runs from 0 to 1 and the shading bands are columns 0-2, 3-9
            // and 10-13.
            const double t = x / 13.0;
            QRgb c;
            if (t < 0.22)
                c = lowest ? dark : c1;
            else if (t < 0.72)
                c = lowest ? c0 : dark;
            else
                c = lowest ? shadow : c0;
            put(x, y, c);
        }
    for (int y = 0; y < ShopArt::COIN_H; ++y)
        for (int x = 0; x < ShopArt::COIN_W; ++x) {
            const double d = face_d(x, y);
            if (d > 1.0)
                continue;
            QRgb c;
            if (d > 0.6)
                c = y <= 1 ? c1 : dark;
            else
                c = (top_coin && y <= 2 && x + 0.5 < half) ? c2 : c1;
            put(x, y, c);
        }
}

// Every transparent pixel beside an opaque one that is not already the outline becomes the
// outline, judged on the picture as it was before.
void outline(QImage& img) {
    const QRgb night = ArtPalette::c("noche").rgba();
    const QImage before = img.copy();
    auto solid = [&](int x, int y) {
        if (!before.rect().contains(x, y))
            return false;
        const QRgb p = before.pixel(x, y);
        return qAlpha(p) > 0 && p != night;
    };
    // Diagonal neighbours don't count, so the line stays one pixel thin at corners.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(before.pixel(x, y)) == 0 &&
                (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                img.setPixel(x, y, night);
}

} // namespace

const QList<QList<int>>& ShopArt::PILES() {
    static const QList<QList<int>> piles = {{}, {3, 5}, {4, 7, 5}, {5, 8, 11, 9, 6}};
    return piles;
}

QList<QImage> ShopArt::rays(const QSize& size, const QColor& color) {
    static QHash<QString, QList<QImage>> cache;
    if (size.width() < 1 || size.height() < 1)
        return {};
    const QString key =
        QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(color_key(color));
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QList<QImage> frames;
    for (int f = 0; f < RAY_FRAMES; ++f)
        frames << ray_frame(size, color, f);
    return *cache.insert(key, frames);
}

QImage ShopArt::pedestal(int width, const QColor& color) {
    static QHash<QString, QImage> cache;
    if (width < 1)
        return {};
    const QString key = QStringLiteral("%1/%2").arg(width).arg(color_key(color));
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QImage img = clear_image(width, PEDESTAL_HEIGHT);
    const double rx = width / 2.0, ry = 3.5, cx = width / 2.0, cy = 4.5;
    const QColor shadow = ArtPalette::c("caja_sombra");
    for (int y = 0; y < PEDESTAL_HEIGHT; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (py < cy)
                continue;
            // The smallest drop that covers the pixel wins, so the tint of k = 4 lands only where
            // the higher ovals don't reach.
            for (int k = 0; k <= 4; ++k)
                if (ellipse(px, py, cx, cy + k, rx, ry) <= 1.0) {
                    img.setPixelColor(x, y, k < 4 ? shadow : at_alpha(color, 0.85));
                    break;
                }
        }
    const QColor top = ArtPalette::c("negro_3");
    const QColor bottom = ArtPalette::c("negro_2");
    QColor rim = color;
    // setPixelColor() replaces rather than blends, so a translucent rim would leave the pedestal
    // see-through there.
    rim.setAlpha(255);
    for (int y = 0; y < PEDESTAL_HEIGHT; ++y)
        for (int x = 0; x < width; ++x) {
            const double d = ellipse(x + 0.5, y + 0.5, cx, cy, rx, ry);
            if (d > 1.0)
                continue;
            img.setPixelColor(x, y, d > 0.62 ? rim : (y + 0.5 < cy ? top : bottom));
        }
    return *cache.insert(key, img);
}

QImage ShopArt::pile(int pack) {
    static QHash<int, QImage> cache;
    auto it = cache.find(pack);
    if (it != cache.end())
        return *it;
    const QList<int>& columns = PILES()[std::clamp(pack, 0, int(PILES().size()) - 1)];
    if (columns.isEmpty())
        return *cache.insert(pack, QImage());
    const int n = int(columns.size());
    const int tallest = *std::max_element(columns.begin(), columns.end());
    // The spare 4 px leave two on each side, one for the jitter and one for the outline. Pack 1,
    // with columns of 3 and 5 coins, gets 14 + 11 + 4 = 29 px by 7 + 8 + 3 = 18 px.
    const int width = COIN_W + STACK_STEP * (n - 1) + 4;
    const int height = COIN_H + 2 * (tallest - 1) + 3;
    QImage img = clear_image(width, height);
    // Outermost columns first, so the middle ones stand in front.
    QList<int> order;
    for (int j = 0; j < n; ++j)
        order << j;
    const double middle = (n - 1) / 2.0;
    // Stable, so columns equally far out keep their left-to-right order: four columns are drawn 0,
    // 3, 1, 2.
    std::stable_sort(order.begin(), order.end(), [middle](int a, int b) {
        return std::abs(a - middle) > std::abs(b - middle);
    });
    // Each column is outlined on its own and then laid over those behind it, so that its whole
    // silhouette is outlined, also where it stands in front of another column.
    QPainter painter(&img);
    for (int j : order) {
        QImage column = clear_image(width, height);
        const int x0 = 2 + STACK_STEP * j;
        for (int k = 0; k < columns[j]; ++k) {
            // Each column starts three entries further into JITTER, so neighbours lean
            // differently: column 1, coin 1 takes entry 4, a shift of -1.
            const int shift = JITTER[size_t((k + 3 * j) % int(JITTER.size()))];
            // Coins go from the bottom up, 2 px apart, so each covers the one below and leaves a
            // strip of its edge in view.
            lying_coin(column, x0 + shift, height - 9 - 2 * k, k == columns[j] - 1);
        }
        outline(column);
        painter.drawImage(0, 0, column);
    }
    painter.end();
    return *cache.insert(pack, img);
}
