/*
 * Turns character maps and palette names into small pictures, and holds the pixel helpers that the
 * class's painters draw with. A painter takes a transparent image from _blank and lays shapes over
 * it in order, later ones covering earlier ones. box and px replace a pixel outright and clip to
 * the image, while tint blends with what is there, and light_pool works through tint. Where
 * outline is used it comes last, because it rings whatever has been painted by then. carpet
 * differs in painting into the caller's image.
 */
#include "ui/arte/plaza_art.h"

#include "core/rng.h"
#include "ui/art_palette.h"

#include <QtGlobal>

#include <cmath>

// Constant tables, the pixel helpers and the small pictures (snacks, coin, bulbs, garland, rug).

const QHash<QString, QStringList> PlazaArt::ICONS = {
    {"corredor", {"..##..", "..##..", "######", "..##..", ".#..#."}},
    {"desencripta", {"#.#.#.", "......", ".#.#.#", "......", "#.#.#."}},
    {"atrapa", {".#..#.", "######", "..##..", "######", ".#..#."}},
    {"comedatos", {"######", "#.#..#", "#...##", "#.#..#", "######"}},
    {"esquiva", {"...#..", "..###.", ".#####", "......", "##..##"}},
};

// Each letter is looked up in SNACK_COLORS; a character without an entry, such as the dot, leaves
// its pixel clear.
const QHash<QString, QStringList> PlazaArt::SNACKS = {
    {"cafe",
     {"..l..l...", ".l..l....", "..l..l...", "#ccccc#..", "########.", "#######.#", "########.",
      ".#####..."}},
    {"helado",
     {"..mmmm..", ".mmMmmm.", ".mMmmmm.", "mmmmmmmm", ".CcCcCc.", "..cCcC..", "..CcCc..",
      "...cC..."}},
    {"pizza",
     {"OOoooooO", "yyyyyyyy", ".yryyry.", ".yyyyyy.", "..yryy..", "..yyyy..", "...ry...",
      "...y...."}},
};

const QHash<QChar, QString> PlazaArt::SNACK_COLORS = {
    {'l', "lavanda"}, {'#', "luna"},  {'c', "cobre"},    {'m', "magenta_2"}, {'M', "magenta_1"},
    {'C', "ambar"},   {'o', "ambar"}, {'O', "naranja_3"}, {'y', "dorado_4"},  {'r', "rojo_3"},
};

const QStringList PlazaArt::HANGER = {
    "....##.....", "......#....", ".....#.....", "....#.#....",
    "..##...##..", ".#.......#.", "###########",
};

QColor PlazaArt::c(const QString& name) { return ArtPalette::c(name); }

QColor PlazaArt::tone(const QString& name, int level) {
    // The exact level is tried first, then the nearest ones, the lower before the higher. Asked
    // for level 4 of a family that ends at 3, the loop misses once and takes level 3.
    for (int step : {0, -1, 1, -2, 2}) {
        const QString key = name + QLatin1Char('_') + QString::number(level + step);
        if (ArtPalette::has(key))
            return ArtPalette::c(key);
    }
    return ArtPalette::c("metal_1");
}

void PlazaArt::box(QImage& image, int x0, int y0, int x1, int y1, const QColor& color) {
    // Clipping comes first, so the loops never touch a pixel outside the image. Reversed corners
    // leave an empty range and paint nothing, which carpet relies on for tiny rugs.
    const int left = qMax(x0, 0), right = qMin(x1, image.width() - 1);
    const int top = qMax(y0, 0), bottom = qMin(y1, image.height() - 1);
    const QRgb value = color.rgba();
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, value);
}

// Pixels outside the image are dropped silently, so callers may let a shape run over the edge.
void PlazaArt::px(QImage& image, int x, int y, const QColor& color) {
    if (image.valid(x, y))
        image.setPixel(x, y, color.rgba());
}

void PlazaArt::tint(QImage& image, int x, int y, const QColor& color) {
    if (!image.valid(x, y))
        return;
    const double sa = color.alphaF();
    // Leaving here for a clear colour also keeps out_a above zero, so the division in `mix` is
    // always defined.
    if (sa <= 0.0)
        return;
    const QColor dst = QColor::fromRgba(image.pixel(x, y));
    const double da = dst.alphaF();
    const double out_a = sa + da * (1.0 - sa);
    // Straight-alpha blending. Over a clear pixel the result is the colour itself with its own
    // alpha; at alpha 0.5 over an opaque pixel it is the plain average, fully opaque.
    auto mix = [&](double s, double d) { return (s * sa + d * da * (1.0 - sa)) / out_a; };
    image.setPixel(x, y,
                   QColor::fromRgbF(mix(color.redF(), dst.redF()), mix(color.greenF(), dst.greenF()),
                                    mix(color.blueF(), dst.blueF()), out_a)
                       .rgba());
}

void PlazaArt::light_pool(QImage& image, const QPointF& centre, double rx, double ry,
                          const QColor& color, double strength) {
    if (rx <= 0.0 || ry <= 0.0)
        return;
    // The casts cut off fractions, so the box is widened by one pixel on each side; the test on d
    // then decides what is lit.
    const int x0 = static_cast<int>(centre.x() - rx) - 1, x1 = static_cast<int>(centre.x() + rx) + 1;
    const int y0 = static_cast<int>(centre.y() - ry) - 1, y1 = static_cast<int>(centre.y() + ry) + 1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre, hence the 0.5, and scaled so that the rim of the
            // ellipse is at d = 1.
            const double dx = (x + 0.5 - centre.x()) / rx, dy = (y + 0.5 - centre.y()) / ry;
            const double d = dx * dx + dy * dy;
            if (d > 1.0)
                continue;
            // d is a squared distance, so the brightest step ends at half the radius (0.25) and
            // the second at about 0.77 of it (0.6).
            const double alpha = (d <= 0.25 ? 0.2 : d <= 0.6 ? 0.13 : 0.07) * strength;
            QColor light = color;
            // A strength above 5 would push the inner step past 1, so the alpha is clamped.
            light.setAlphaF(static_cast<float>(qBound(0.0, alpha, 1.0)));
            tint(image, x, y, light);
        }
    }
}

QImage PlazaArt::oval(int w, int h, const QColor& color) {
    QImage image = _blank(w, h);
    const double hw = w / 2.0, hh = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a 4 x 4 oval the corner pixel gives 0.5625 + 0.5625 = 1.125 and stays clear,
            // while its neighbour gives 0.0625 + 0.5625 and is painted.
            const double dx = (x + 0.5 - hw) / hw, dy = (y + 0.5 - hh) / hh;
            if (dx * dx + dy * dy <= 1.0)
                image.setPixel(x, y, color.rgba());
        }
    }
    return image;
}

// Only clear pixels change, so the picture itself is never covered. A shape that touches the
// image's edge gets no ring on that side.
QImage PlazaArt::outline(const QImage& source) {
    const QImage src = source.convertToFormat(QImage::Format_RGBA8888);
    QImage out = src.copy();
    const QRgb ink = c("noche").rgba();
    // Reads `src`, not `out`: testing the copy being painted would let fresh ink count as picture
    // and spread across the clear area. Any alpha above zero counts as opaque.
    auto opaque = [&](int x, int y) { return src.valid(x, y) && qAlpha(src.pixel(x, y)) > 0; };
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(src.pixel(x, y)) != 0)
                continue;
            if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1))
                out.setPixel(x, y, ink);
        }
    }
    return out;
}

// Negative sizes are raised to 0, which gives an empty image.
QImage PlazaArt::_blank(int w, int h) {
    QImage image(qMax(w, 0), qMax(h, 0), QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    return image;
}

// Alpha is kept. With f = 0.45 a channel of 0.8 becomes 0.44.
QColor PlazaArt::_darkened(const QColor& color, double f) {
    return QColor::fromRgbF(color.redF() * (1.0 - f), color.greenF() * (1.0 - f),
                            color.blueF() * (1.0 - f), color.alphaF());
}

// With f = 0.3 a channel of 0.5 becomes 0.65.
QColor PlazaArt::_lightened(const QColor& color, double f) {
    auto up = [f](double v) { return v + (1.0 - v) * f; };
    return QColor::fromRgbF(up(color.redF()), up(color.greenF()), up(color.blueF()),
                            color.alphaF());
}

void PlazaArt::_mask(QImage& image, const QStringList& rows, int x, int y, QChar mark,
                     const QColor& color) {
    for (int dy = 0; dy < rows.size(); ++dy)
        for (int dx = 0; dx < rows[dy].size(); ++dx)
            if (rows[dy][dx] == mark)
                px(image, x + dx, y + dy, color);
}

QImage PlazaArt::snack(const QString& id) {
    QImage image = _blank(9, 8);
    // An unknown id yields no rows, and the result is a clear 9 x 8 image.
    const QStringList rows = SNACKS.value(id);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            const auto name = SNACK_COLORS.constFind(rows[y][x]);
            if (name != SNACK_COLORS.constEnd())
                px(image, x, y, c(*name));
        }
    }
    return outline(image);
}

QImage PlazaArt::coin() {
    QImage image = _blank(4, 4);
    box(image, 0, 0, 3, 3, c("dorado_3"));
    // The corners are cleared after the fill, which rounds the square into a coin of twelve
    // pixels.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3)})
        image.setPixel(corner, qRgba(0, 0, 0, 0));
    px(image, 1, 1, c("dorado_4"));
    return image;
}

QImage PlazaArt::bulbs(int width, int height, bool on) {
    QImage image = _blank(width, height);
    const QColor bright = c("dorado_3"), dim = c("dorado_1");
    // A bulb is bright when its set matches `on`, so switching `on` swaps the bright and dim bulbs
    // and half the frame is always lit.
    auto bulb = [&](int x, int y, bool first_set) { px(image, x, y, first_set == on ? bright : dim); };
    for (int x = 0; x < width; x += 4) {
        const bool even = (x / 4) % 2 == 0;
        bulb(x, 0, even);
        // The far edge uses the opposite set, so bulbs facing each other are never bright
        // together.
        bulb(x, height - 1, !even);
    }
    // Starts at 4 and stops short of the last row, because the top and bottom rows are already
    // done.
    for (int y = 4; y < height - 1; y += 4) {
        const bool even = (y / 4) % 2 == 0;
        bulb(0, y, even);
        bulb(width - 1, y, !even);
    }
    return image;
}

QImage PlazaArt::garland(int length, int sag, int frame) {
    // The wire reaches row `sag` at its lowest and a bulb hangs two rows below that, so sag + 4
    // rows hold everything.
    QImage image = _blank(length + 1, sag + 4);
    // Also guards the division by `length` in the loop.
    if (length <= 0)
        return image;
    static const char* const COLORS[] = {"magenta_2", "cian_2", "dorado_3", "verde_3"};
    const QColor wire = c("metal_1");
    for (int x = 0; x <= length; ++x) {
        // t runs from -1 to 1 and gives a parabola. With length 20 and sag 4, y is 0 at both ends,
        // 3 at x = 5 and 4 at x = 10.
        const double t = 2.0 * x / length - 1.0;
        const int y = static_cast<int>(std::round(sag * (1.0 - t * t)));
        px(image, x, y, wire);
        // Bulbs hang every five columns but keep off the ends: for length 20 they are at x = 7, 12
        // and 17.
        if (x % 5 != 2 || x <= 2 || x >= length - 2)
            continue;
        const int i = x / 5;
        const QColor color = c(COLORS[i % 4]);
        // Neighbours alternate, and the next frame swaps them, so there are only two distinct
        // pictures.
        if ((i + frame) % 2 == 0) {
            px(image, x, y + 1, color);
            px(image, x, y + 2, _lightened(color, 0.3));
        } else {
            px(image, x, y + 1, _darkened(color, 0.45));
            px(image, x, y + 2, _darkened(color, 0.55));
        }
    }
    return image;
}

void PlazaArt::carpet(QImage& image, const QPoint& position, const QPoint& end,
                      const QString& family) {
    const int x0 = position.x(), y0 = position.y(), x1 = end.x(), y1 = end.y();
    // Three nested fills, each one pixel further in, leave a dark edge and a coloured line around
    // the field.
    box(image, x0, y0, x1, y1, c("noche"));
    box(image, x0 + 1, y0 + 1, x1 - 1, y1 - 1, tone(family, 2));
    box(image, x0 + 2, y0 + 2, x1 - 2, y1 - 2, _darkened(c("morado_0"), 0.25));
    const QColor peak = c("magenta_2"), zig = c("cian_1"), dot = c("dorado_3"), cross = c("verde_3");
    // Marks never spill over the border: they are kept to the field.
    auto mark = [&](int x, int y, const QColor& color) {
        if (x >= x0 + 2 && x <= x1 - 2 && y >= y0 + 2 && y <= y1 - 2)
            px(image, x, y, color);
    };
    for (int cy = y0 + 4; cy < y1 - 4; cy += 6) {
        for (int cx = x0 + 4; cx < x1 - 5; cx += 8) {
            // The seed comes from the cell's place in the image, so repainting a rug gives the
            // same pattern, while moving it changes the pattern. The sum is made in signed 64
            // bits, wide enough for the products.
            Rng rng(static_cast<std::uint64_t>(static_cast<std::int64_t>(cx) * 31 +
                                               static_cast<std::int64_t>(cy) * 977));
            // The draws are made in the order x, y, motif; changing that order would change every
            // rug.
            const int x = cx + static_cast<int>(rng.randi_range(0, 2));
            const int y = cy + static_cast<int>(rng.randi_range(0, 1));
            switch (rng.next_u32() % 4) {
            case 0: // a peak: one pixel over three
                mark(x + 1, y, peak);
                for (int i = 0; i < 3; ++i)
                    mark(x + i, y + 1, peak);
                break;
            case 1: // a zigzag of four pixels
                for (int i = 0; i < 4; ++i)
                    mark(x + i, y + (i % 2), zig);
                break;
            case 2:
                mark(x + 1, y + 1, dot);
                break;
            default:
                mark(x + 1, y, cross);
                for (int i = 0; i < 3; ++i)
                    mark(x + i, y + 1, cross);
                mark(x + 1, y + 2, cross);
                break;
            }
        }
    }
}
