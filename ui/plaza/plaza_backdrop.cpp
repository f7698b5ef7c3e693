/*
 * Builds one still picture in paint by laying pieces over each other from back to front, then
 * tinting the result with pools of light. Each step writes into the same image, mostly at fixed
 * pixel coordinates, so the order of calls decides what stays visible. floor_pixel works out a
 * single pixel from its position alone, and _floor calls it for the whole ground. Where shades
 * vary at random, they come from a generator built anew with a fixed seed, so no random state
 * passes between calls.
 */
#include "ui/plaza/plaza_backdrop.h"

#include "core/rng.h"
#include "engine/resource_loader.h"
#include "ui/arte/plaza_art.h"
#include "ui/plaza/plaza_plan.h"

#include <QPainter>

#include <array>
#include <cmath>

using A = PlazaArt;
using P = PlazaPlan;

namespace {

QColor c(const char* name) { return A::c(QString::fromLatin1(name)); }

void box(QImage& image, int x0, int y0, int x1, int y1, const QColor& color) {
    A::box(image, x0, y0, x1, y1, color);
}

// A uniform draw of a fixed seed, the same on every call.
double seeded(std::uint64_t seed) {
    // A new generator per call makes the result depend on the seed alone, so the pixels of one
    // tile agree on a shade in whatever order they are painted.
    Rng rng(seed);
    return rng.randf();
}

// Using floor rather than a cast keeps negative input in 0 to 1: -0.25 gives 0.75. atan2 yields
// such negatives for half of the fountain's ring.
double frac(double v) { return v - std::floor(v); }

} // namespace

// Repeated calls multiply: 0.3 followed by 0.45 leaves 0.7 * 0.55 = 0.385 of the first brightness.
// f belongs in 0 to 1.
QColor PlazaBackdrop::darkened(const QColor& color, double f) {
    return QColor::fromRgbF(color.redF() * (1 - f), color.greenF() * (1 - f),
                            color.blueF() * (1 - f), color.alphaF());
}

QColor PlazaBackdrop::lightened(const QColor& color, double f) {
    return QColor::fromRgbF(color.redF() + (1 - color.redF()) * f,
                            color.greenF() + (1 - color.greenF()) * f,
                            color.blueF() + (1 - color.blueF()) * f, color.alphaF());
}

QColor PlazaBackdrop::blended(const QColor& a, const QColor& b, double f) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f,
                            a.greenF() + (b.greenF() - a.greenF()) * f,
                            a.blueF() + (b.blueF() - a.blueF()) * f,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * f);
}

QImage PlazaBackdrop::paint(bool navidad) {
    QImage image(P::MAP, QImage::Format_ARGB32);
    image.fill(c("morado_0"));
    _skyline(image);
    _floor(image);
    _arcade(image);
    _screen_building(image);
    _portal_building(image);
    if (navidad)
        _christmas(image);
    _lights(image);
    return image;
}

void PlazaBackdrop::_skyline(QImage& image) {
    QPainter painter(&image);
    for (int i = 0; i < 3; ++i) {
        const QImage layer =
            engine::ResourceLoader::image(QStringLiteral(":/") + QString::fromLatin1(SKY_LAYERS[i]));
        // A layer that failed to load is skipped; a zero width would also keep the tiling loop
        // below from ever advancing.
        if (layer.isNull() || layer.width() <= 0)
            continue;
        // Takes FLOOR_Y rows that end just above the layer's baseline, so that when drawn at y = 0
        // the baseline meets the top of the floor. For the first layer the last row taken is 131.
        const QRect rows(0, SKY_BASELINES[i] - P::FLOOR_Y, layer.width(), P::FLOOR_Y);
        for (int x = 0; x < image.width(); x += layer.width())
            painter.drawImage(QPoint(x, 0), layer, rows);
    }
}

// Tests run from the back of the floor to the front and the first match wins, so the later
// branches rely on y being at least 152 and on the fountain's ring being excluded. x must not be
// negative, since / and % would mirror the pattern at zero.
QColor PlazaBackdrop::floor_pixel(int x, int y) {
    if (y <= 112)
        return c("noche");
    if (y < 150) {
        // Slabs of 20 x 9; every other row of slabs is shifted half a slab.
        const int row = (y - 113) / 9;
        // Example for row 1: x = 9 gives sx = 19, still slab 0, while x = 10 gives 20, the left
        // joint of slab 1.
        const int sx = x + (row % 2 ? 10 : 0);
        const int column = sx / 20;
        // One seed per slab, from its column and row, so the whole slab gets a single shade,
        // darkened by 0.3 to 0.4.
        const double u = seeded(std::uint64_t(column * 7919 + row * 104729)) * 0.1;
        const QColor slab = darkened(c("morado_2"), 0.3 + u);
        const int lx = sx % 20, ly = (y - 113) % 9;
        if (ly == 0 || lx == 0)
            return darkened(slab, 0.45);
        if (ly == 1)
            return lightened(slab, 0.12);
        if (lx == 1)
            return lightened(slab, 0.06);
        return slab;
    }
    if (y == 150)
        return c("cian_0");
    if (y == 151)
        return blended(c("noche"), c("morado_1"), 0.4);
    // Dividing x by 2.8 turns the wide ellipse into a circle, so r counts vertical pixels: the
    // edge at r = 44 lies 44 pixels below the centre but about 123 to its side.
    const double fx = (x - P::FOUNTAIN.x()) / 2.8, fy = y - P::FOUNTAIN.y();
    const double r = std::sqrt(fx * fx + fy * fy);
    if (r < 44) {
        if (r > 42.6)
            return c("cian_0");
        if (r > 41.6)
            return blended(c("noche"), c("morado_1"), 0.5);
        const QColor ring = int(r / 5) % 2 == 0 ? darkened(c("morado_2"), 0.22)
                                                : darkened(c("morado_1"), 0.05);
        const double angle = std::atan2(fy, fx);
        // Sixteen spokes: the value exceeds 0.46 only within 0.04 of a whole sector number, which
        // makes each joint 0.08 * 22.5 = 1.8 degrees wide in the squeezed space.
        const bool spoke = std::abs(frac(angle / (2 * M_PI) * 16) - 0.5) > 0.46;
        return spoke || std::fmod(r, 5.0) < 0.5 ? darkened(ring, 0.35) : ring;
    }
    const double dx = std::abs(x - P::FOUNTAIN.x());
    if (dx < 22 && y > P::FOUNTAIN.y()) {
        if (dx > 20.5)
            return darkened(c("cian_0"), 0.3);
        return darkened(c("morado_2"), (y - 152) % 8 == 0 ? 0.5 : 0.28);
    }
    const int ty = y - 152;
    const double u = seeded(std::uint64_t((x / 12) * 7919 + (ty / 7) * 104729)) * 0.16;
    const QColor tile = darkened(c("morado_1"), u);
    if (x % 12 == 0 || ty % 7 == 0)
        return darkened(tile, 0.32);
    if (ty % 7 == 1)
        return lightened(tile, 0.07);
    return tile;
}

void PlazaBackdrop::_floor(QImage& image) {
    for (int y = P::FLOOR_Y; y < image.height(); ++y) {
        // Raw QRgb access depends on the 32-bit ARGB32 format that paint chose, whose values, not
        // premultiplied, match what rgba() returns.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = floor_pixel(x, y).rgba();
    }
    for (const auto& rug : P::CARPETS)
        A::carpet(image, rug.rect.topLeft(), rug.rect.bottomRight(), QString::fromLatin1(rug.tone));
    // Chevrons pointing right, toward the portal.
    for (int x : {372, 386, 400, 414})
        for (int d = 0; d < 3; ++d)
            for (int t = 0; t < 2; ++t) {
                // The two arms close in on row 142: from x = 372 the upper one steps through (372,
                // 140), (373, 141) and (374, 142), and t makes it two pixels thick.
                A::px(image, x + d + t, 140 + d, c("magenta_2"));
                A::px(image, x + d + t, 144 - d, c("magenta_2"));
            }
    _grass(image);
}

void PlazaBackdrop::_grass(QImage& image) {
    const std::array<const char*, 3> flowers{"magenta_2", "cian_2", "dorado_3"};
    for (int x = 0; x < image.width(); ++x) {
        // The cast drops the fraction toward zero, so the edge waves between rows 297 and 299.
        const int top = 298 + int(1.5 * std::sin(0.7 * x));
        for (int y = top; y < image.height(); ++y)
            A::px(image, x, y, y < top + 2 ? c("verde_2") : c("verde_1"));
        if (x % 7 == 3)
            A::px(image, x, top + 3, c(flowers[(x / 7) % 3]));
    }
}

void PlazaBackdrop::_arcade(QImage& image) {
    box(image, 6, 28, 212, 112, c("noche"));
    box(image, 8, 30, 210, 111, c("morado_0"));
    for (int y = 34, course = 0; y <= 109; y += 5, ++course) {
        box(image, 8, y, 210, y, c("morado_1"));
        // Odd courses start 5 pixels later, which staggers the bricks. The last course begins at
        // 109, so its joints are cut at 111 to stay off the dark outline.
        for (int x = 8 + (course % 2 ? 5 : 0); x <= 210; x += 10)
            box(image, x, y + 1, x, std::min(y + 4, 111), c("morado_1"));
    }
    box(image, 6, 28, 212, 31, c("metal_1"));
    box(image, 6, 28, 212, 28, c("metal_2"));
    box(image, 50, 35, 168, 59, c("noche"));
    box(image, 51, 36, 167, 58, darkened(c("morado_0"), 0.3));
    // Striped awning with a scalloped edge.
    for (int x = 4; x <= 214; ++x) {
        // x starts left of the stripe origin, so the remainder can be negative: x = 4 gives -2,
        // which the added 12 turns into 10, a light stripe.
        const int phase = ((x - 6) % 12 + 12) % 12;
        const QColor stripe = phase < 6 ? c("magenta_1") : c("luna");
        A::px(image, x, 62, c("noche"));
        box(image, x, 63, x, 69, stripe);
        const int m = ((x - 6) % 6 + 6) % 6;
        const int bottom = (m == 2 || m == 3) ? 71 : 70;
        box(image, x, 70, x, bottom, darkened(stripe, 0.25));
        A::px(image, x, bottom + 1, c("noche"));
    }
    const std::array<const char*, 5> tones{"verde", "cian", "rojo", "dorado", "magenta"};
    for (auto [x0, x1] : {std::pair{12, 96}, std::pair{120, 206}}) {
        box(image, x0, 75, x1, 106, c("metal_1"));
        box(image, x0 + 2, 77, x1 - 2, 104, c("noche"));
        for (int i = 0; i < 5; ++i) {
            const int x = x0 + 6 + 14 * i;
            // Adding x0 shifts the colours between the windows: the left one starts at 12 % 5 = 2,
            // the right one at 120 % 5 = 0.
            const QString tone = QString::fromLatin1(tones[(i + x0) % 5]);
            box(image, x, 86, x + 8, 104, c("morado_0"));
            box(image, x + 2, 89, x + 6, 93, A::tone(tone, 3));
            box(image, x + 1, 84, x + 7, 86, A::tone(tone, 2));
        }
        for (auto [start, alpha] : {std::pair{x0 + 8, 0.25}, std::pair{x0 + 12, 0.15}}) {
            QColor glint = c("cian_2");
            glint.setAlphaF(alpha);
            for (int k = 0; k < 10; ++k)
                A::tint(image, start + k, 78 + k, glint);
        }
    }
    box(image, 100, 76, 116, 112, c("metal_1"));
    box(image, 102, 78, 114, 112, c("cian_0"));
    box(image, 108, 78, 108, 112, c("metal_1"));
    box(image, 103, 79, 104, 90, c("cian_1"));
    for (int x : {10, 208})
        box(image, x, 34, x, 109, c("cian_1"));
}

void PlazaBackdrop::_screen_building(QImage& image) {
    box(image, 222, 8, 338, 112, c("noche"));
    box(image, 224, 10, 336, 111, c("metal_0"));
    for (int x = 228; x <= 332; x += 8)
        box(image, x, 10, x, 111, c("metal_1"));
    box(image, 229, 15, 330, 76, c("noche"));
    box(image, 230, 16, 329, 75, c("metal_2"));
    const QRect s = P::SCREEN;
    box(image, s.left(), s.top(), s.right(), s.bottom(), darkened(c("morado_0"), 0.35));
    QColor scan = c("cian_0");
    scan.setAlphaF(0.25);
    for (int y = s.top(); y <= s.bottom(); y += 2)
        for (int x = s.left(); x <= s.right(); ++x)
            A::tint(image, x, y, scan);
    box(image, 248, 84, 312, 112, c("noche"));
    box(image, 250, 86, 310, 112, c("morado_0"));
    box(image, 254, 90, 306, 112, darkened(c("cian_0"), 0.4));
    box(image, 244, 80, 249, 112, c("metal_2"));
    box(image, 311, 80, 316, 112, c("metal_2"));
    box(image, 262, 76, 298, 83, c("dorado_2"));
    box(image, 262, 76, 298, 76, c("dorado_3"));
    box(image, 262, 83, 298, 83, c("dorado_1"));
    const std::array<const char*, 4> leds{"magenta_2", "cian_2", "dorado_3", "verde_3"};
    for (int side : {226, 330}) {
        box(image, side - 1, 12, side + 5, 76, c("noche"));
        for (int y = 13; y <= 73; y += 3) {
            // n runs from 0 to 6 with three lamps to light, so the upper half of the wave lights
            // them all, and below a sine of -2/3 all stay dim. Adding side gives the two strips
            // different patterns.
            const int n = int(3 * std::sin(0.37 * y + side) + 3);
            for (int i = 0; i < 3; ++i) {
                const QColor led = c(leds[(y / 3 + i) % 4]);
                box(image, side + 2 * i, y, side + 2 * i, y + 1, i < n ? led : darkened(led, 0.7));
            }
        }
    }
}

void PlazaBackdrop::_portal_building(QImage& image) {
    box(image, 352, 36, 556, 112, c("noche"));
    box(image, 354, 38, 554, 111, darkened(c("morado_1"), 0.15));
    for (int y = 44; y <= 108; y += 8)
        box(image, 354, y, 554, y, c("morado_0"));
    box(image, 352, 36, 556, 38, c("metal_2"));
    const double px = P::PORTAL.x();
    for (int y = 40; y <= 111; ++y)
        for (int x = 352; x <= 556; ++x) {
            // Adding 0.5 measures from pixel centres. The ellipse is centred on row 96 but
            // painting stops at 111, so it stands on the ground as an arch.
            const double dx = (x + 0.5 - px) / 46, dy = (y + 0.5 - 96) / 56;
            const double d = dx * dx + dy * dy;
            if (d <= 1)
                A::px(image, x, y, d > 0.9 ? c("noche") : darkened(c("morado_0"), 0.4));
        }
    for (int x : {362, 372, 535, 545})
        for (int y = 44; y <= 107; ++y)
            A::px(image, x, y, (y / 4) % 2 == 0 ? c("magenta_1") : c("magenta_0"));
    // A fixed seed lights the same windows each time. A skipped window draws no number, so adding,
    // dropping or reordering one changes those after it.
    Rng lit_draw(7);
    for (int wy : {48, 64, 80})
        for (int wx : {378, 388, 398, 502, 512, 522}) {
            if (wy == 80 && wx < px)
                continue; // over the exit door
            const bool lit = lit_draw.randf() < 0.65;
            box(image, wx, wy, wx + 5, wy + 7, c("noche"));
            box(image, wx + 1, wy + 1, wx + 4, wy + 6, lit ? c("ambar") : c("morado_0"));
            if (lit)
                box(image, wx + 1, wy + 1, wx + 2, wy + 2, c("dorado_3"));
            box(image, wx + 1, wy + 4, wx + 4, wy + 4, c("noche"));
        }
    const QRect door = P::EXIT_DOOR;
    box(image, door.left(), door.top(), door.left() + door.width(), door.top() + door.height(),
        c("noche"));
    box(image, 381, 91, 399, 112, c("metal_2"));
    for (int x0 : {382, 391}) {
        box(image, x0, 92, x0 + 7, 111, c("cian_0"));
        box(image, x0, 92, x0, 111, c("cian_1"));
        box(image, x0 + 2, 94, x0 + 2, 98, c("cian_2"));
    }
    box(image, 388, 102, 388, 104, c("metal_1"));
    box(image, 392, 102, 392, 104, c("metal_1"));
    box(image, 376, 80, 404, 88, c("noche"));
    box(image, 377, 81, 403, 87, c("verde_1"));
    box(image, 377, 81, 403, 81, c("verde_2"));
    box(image, 378, 113, 402, 117, c("verde_1"));
    for (int k = 0; k < 3; ++k)
        box(image, 390 - k, 114 + k, 390 + k, 114 + k, c("verde_3"));
    // Stops at row 151, the last above the tiled floor, though the ring's ellipse would reach
    // lower.
    for (int y = 126; y <= 151; ++y)
        for (int x = 400; x <= 506; ++x) {
            const double dx = (x + 0.5 - px) / 40, dy = (y + 0.5 - 144) / 9;
            const double d = dx * dx + dy * dy;
            if (d > 0.8 && d <= 1)
                A::px(image, x, y, d > 0.9 ? c("magenta_1") : c("magenta_0"));
        }
}

void PlazaBackdrop::_christmas(QImage& image) {
    // Left, right and top row of each ledge; the last is the awning, which is wider than its
    // building.
    const std::array<std::array<int, 3>, 4> ledges{
        {{6, 212, 28}, {222, 338, 8}, {352, 556, 36}, {4, 214, 62}}};
    for (const auto& [left, right, top] : ledges) {
        box(image, left, top - 2, right, top, c("blanco_4"));
        box(image, left, top + 1, right, top + 1, c("blanco_3"));
        for (int x = left + 3; x < right - 3; x += 11) {
            box(image, x, top - 3, x + 5, top - 3, c("blanco_4"));
            A::px(image, x + 7, top + 2, c("blanco_3"));
            A::px(image, x + 7, top + 3, c("luna"));
        }
        box(image, left, top - 2, left, top + 1, c("noche"));
        box(image, right, top - 2, right, top + 1, c("noche"));
    }
    // Drifts along the base line, clear of the two doors.
    for (int x = 8; x < 552; x += 23) {
        // Tests the drift's left end. Of the starts 8, 31, 54 and so on, this drops 100 at the
        // arcade door and 376 and 399 at the exit.
        if (std::abs(x - 390) < 16 || std::abs(x - 108) < 12)
            continue;
        box(image, x, 111, x + 8, 112, c("blanco_4"));
        box(image, x + 2, 110, x + 5, 110, c("blanco_4"));
        box(image, x, 113, x + 8, 113, c("blanco_3"));
    }
    // A wreath on the arcade door.
    for (int y = 80; y <= 93; ++y)
        for (int x = 102; x <= 115; ++x) {
            const double d = std::hypot(x + 0.5 - 108.5, y + 0.5 - 86.5);
            if (d < 3.0 || d > 6.2)
                continue;
            QColor leaf = (x + y) % 3 == 0 ? c("verde_3") : c("verde_2");
            if (d > 5.4 || d < 3.7)
                leaf = c("verde_1");
            A::px(image, x, y, leaf);
        }
    for (QPoint berry : {QPoint(104, 84), QPoint(112, 85), QPoint(106, 91), QPoint(111, 90),
                         QPoint(103, 88)})
        A::px(image, berry.x(), berry.y(), c("rojo_3"));
    box(image, 106, 91, 111, 92, c("rojo_3"));
    box(image, 108, 93, 108, 95, c("rojo_2"));
    box(image, 109, 93, 109, 94, c("rojo_2"));
}

// Runs last so that the pools tint rugs, grass and snow instead of being painted over by them.
void PlazaBackdrop::_lights(QImage& image) {
    A::light_pool(image, {108, 126}, 70, 14, c("magenta_2"));
    A::light_pool(image, {280, 122}, 52, 12, c("cian_2"));
    A::light_pool(image, QPointF(P::PORTAL) + QPointF(0, 6), 46, 14, c("magenta_2"));
    A::light_pool(image, P::FOUNTAIN + QPointF(0, 4), 64, 24, c("cian_1"), 0.8);
    for (QPoint lamp : P::LAMPS)
        A::light_pool(image, QPointF(lamp) + QPointF(0, 2), 24, 9, c("dorado_3"));
    for (const auto& m : P::MACHINES)
        A::light_pool(image, QPointF(m.base) + QPointF(0, 4), 14, 6,
                      A::tone(P::game_tone(QString::fromLatin1(m.game)), 3), 1.2);
}
