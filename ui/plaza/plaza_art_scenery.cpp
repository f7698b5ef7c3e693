/*
 * Paints two animated props pixel by pixel, each call returning a fresh image for one frame
 * number. Both shapes come from ellipse_d: a pixel's distance picks its band from rim to centre,
 * while the frame number shifts only the pattern inside or the lights on the base.
 */
#include "ui/plaza/plaza_art.h"

#include <cmath>

// The big pieces of the square: the fountain and the portal.

namespace {

// Normalised squared distance of a pixel from an ellipse's centre.
double ellipse_d(int x, int y, double cx, double cy, double rx, double ry) {
    // The result is 1 on the edge and grows with the square, so 0.25 lies halfway out.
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
                    // Sparkles sit 17 pixels apart in a row and move 5 to the left per frame: in
                    // row 15, x = 40 sparkles at frame 0 (40 + 45 = 85 = 5 * 17) and x = 35 at
                    // frame 1.
                    const int wave = (x + 3 * y + 5 * frame) % 17;
                    px(image, x, y, wave == 0 ? sparkle : water);
                }
                continue;
            }
            // The wall: the same ellipse moved down, where the top one is not.
            if (ellipse_d(x, y, 42, 19, 42, 15) <= 1.0) {
                // One row below row 33 the ellipse still holds x = 42, so without the height test
                // that pixel would stay wall-coloured.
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
                // A negative step leaves a negative remainder in C++; adding 4 brings it into 0 to
                // 3, as -3 gives 1, and keeps the index inside swirl.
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
