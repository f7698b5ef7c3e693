#include "ui/arte/plaza_art.h"

#include "core/rng.h"
#include "engine/animated_sprite.h" // avatar.h needs it complete
#include "ui/arte/avatar.h"

#include <cmath>

// The big pieces of the square: the fountain, the portal and the trees.

namespace {

// Normalised squared distance of a pixel from an ellipse's centre.
double ellipse_d(int x, int y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

} // namespace

QImage PlazaArt::fountain(int frame) {
    QImage image = _blank(84, 34);
    const QColor rim = c("metal_2"), rim_line = c("metal_1"), deep = c("cian_0"),
                 water = c("cian_1"), sparkle = c("luna"), wall = c("metal_0"), ink = c("noche");
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double d = ellipse_d(x, y, 42, 15, 42, 15);
            if (d <= 1.0) {
                if (d > 0.78)
                    px(image, x, y, d < 0.86 ? rim_line : rim);
                else if (d > 0.62)
                    px(image, x, y, deep);
                else {
                    const int wave = (x + 3 * y + 5 * frame) % 17;
                    px(image, x, y, wave == 0 ? sparkle : water);
                }
                continue;
            }
            // The wall: the same ellipse moved down, where the top one is not.
            if (ellipse_d(x, y, 42, 19, 42, 15) <= 1.0) {
                const bool bottom =
                    y + 1 >= image.height() || ellipse_d(x, y + 1, 42, 19, 42, 15) > 1.0;
                px(image, x, y, bottom ? ink : wall);
            }
        }
    }
    return image;
}

QImage PlazaArt::portal(int frame) {
    QImage image = _blank(64, 84);
    const QColor swirl[4] = {c("morado_2"), c("morado_3"), c("lavanda"), c("morado_3")};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double d = ellipse_d(x, y, 32, 40, 29, 38);
            if (d > 1.08)
                continue;
            if (d > 1.0)
                px(image, x, y, c("noche"));
            else if (d > 0.84)
                px(image, x, y, c(d > 0.93 ? "cian_2" : "cian_1"));
            else if (d > 0.74)
                px(image, x, y, c("magenta_1"));
            else {
                const double s = 3.0 * std::atan2(y - 40.0, x - 32.0) + 12.0 * std::sqrt(d) - frame;
                const int step = static_cast<int>(s); // toward zero
                px(image, x, y, swirl[((step % 4) + 4) % 4]);
            }
        }
    }
    // Base with small lights that swap colours with the frame's parity.
    box(image, 2, 76, 61, 83, c("noche"));
    box(image, 3, 77, 60, 82, c("metal_1"));
    box(image, 3, 77, 60, 77, c("metal_2"));
    for (int x = 8, i = 0; x <= 56; x += 6, ++i)
        box(image, x, 79, x + 1, 80, c((i + frame) % 2 == 0 ? "cian_2" : "magenta_2"));
    return image;
}

QImage PlazaArt::tree(const QString& family) {
    QImage image = _blank(34, 54);
    // Planter.
    box(image, 10, 44, 23, 52, c("metal_1"));
    box(image, 9, 44, 24, 45, c("metal_2"));
    box(image, 10, 48, 23, 49, c("metal_0"));
    // Trunk with two knots and two short stubs.
    box(image, 15, 26, 18, 43, c("morado_0"));
    px(image, 16, 33, c("morado_1"));
    px(image, 17, 39, c("morado_1"));
    box(image, 13, 29, 14, 30, c("morado_0"));
    box(image, 19, 34, 20, 35, c("morado_0"));

    // Five round leaf blobs, each lit towards its top left.
    struct Blob {
        double cx, cy, r;
        int level;
    };
    const Blob blobs[] = {
        {11, 20, 9, 1}, {23, 19, 9, 1}, {17, 13, 11, 2}, {12, 24, 7, 2}, {22, 24, 7, 2},
    };
    for (const Blob& b : blobs) {
        const QColor base = tone(family, b.level), lit = tone(family, b.level + 1);
        const double hx = b.cx - 0.35 * b.r, hy = b.cy - 0.35 * b.r;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double px_x = x + 0.5, px_y = y + 0.5;
                if (std::hypot(px_x - b.cx, px_y - b.cy) > b.r)
                    continue;
                const bool light = std::hypot(px_x - hx, px_y - hy) <= 0.55 * b.r;
                px(image, x, y, light ? lit : base);
            }
        }
    }

    // Highlights placed from the family's name, so a family always gives the same tree.
    Rng rng(Avatar::text_hash(family));
    const QColor shine = tone(family, 4);
    for (int i = 0; i < 9; ++i) {
        const int x = static_cast<int>(rng.randi_range(6, 27));
        const int y = static_cast<int>(rng.randi_range(5, 28));
        if (qAlpha(image.pixel(x, y)) > 0)
            px(image, x, y, shine);
    }
    return outline(image);
}
