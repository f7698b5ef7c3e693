/*
 * Paints the Christmas pictures and the booth from boxes, ellipses and single pixels at fixed
 * coordinates tied to each image's size. Every painter works from back to front on a transparent
 * image and ends with outline, so anything added must come before that call to get its dark ring.
 * pine swaps its lights by frame number and booth by `lit`, while snowman has a single state. The
 * booth's Christmas dress is laid over the finished plain booth.
 */
#include "ui/arte/plaza_art.h"

#include <cmath>

// Christmas pieces and the dressing booth (which dresses up for Christmas too).

namespace {

bool even(int n) { return n % 2 == 0; }

} // namespace

QImage PlazaArt::pine(int frame) {
    QImage image = _blank(36, 60);
    // Pot and trunk.
    box(image, 16, 48, 19, 52, c("cobre"));
    box(image, 12, 52, 23, 58, c("rojo_2"));
    // The rim is one column wider than the pot on each side and covers its top two rows.
    box(image, 11, 52, 24, 53, c("rojo_3"));
    box(image, 12, 56, 23, 56, c("rojo_1"));

    // Tiers from the bottom up, so that each upper tier hangs over the one below.
    struct Tier {
        int top, bottom;
        double half;
    };
    // The ranges overlap: the middle tier ends at row 34, over the top of the lowest one, which
    // starts at 28.
    const Tier tiers[] = {{28, 48, 17}, {16, 34, 13}, {5, 21, 9}};
    const double centre = 17.5;
    for (const Tier& tier : tiers) {
        for (int y = tier.top; y <= tier.bottom; ++y) {
            // The half width grows evenly from 1 at the tip to `half` at the bottom: for the
            // lowest tier, row 38 is halfway and gives 1 + 16 * 10 / 20 = 9.
            const double hw = 1.0 + (tier.half - 1.0) * (y - tier.top) / (tier.bottom - tier.top);
            for (int x = 0; x < image.width(); ++x) {
                const double cx = x + 0.5;
                if (std::abs(cx - centre) >= hw)
                    continue;
                const char* name = "verde_2";
                // Light falls from the left. That edge is tested first, so on the narrow rows near
                // a tip the light tone wins over the dark one.
                if (cx - (centre - hw) < 2.5)
                    name = "verde_3";
                else if ((centre + hw) - cx < 2.0)
                    name = "verde_1";
                px(image, x, y, c(name));
            }
        }
        // Snow along the tier's bottom row, with drips on the row above.
        const double hw = tier.half;
        // Painted before the next tier, which may cover part of it. Two columns in three get snow,
        // and drips fall at x = 4, 10, 16 and so on.
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(x + 0.5 - centre) >= hw)
                continue;
            if (x % 3 != 0)
                px(image, x, tier.bottom, c("luna"));
            if (x % 6 == 4)
                px(image, x, tier.bottom - 1, c("luna"));
        }
    }

    // Star on the top.
    box(image, 17, 1, 18, 4, c("dorado_4"));
    box(image, 16, 2, 19, 3, c("dorado_4"));
    box(image, 17, 2, 18, 3, c("dorado_3"));

    // Sixteen lights spread over the tiers.
    static const QPoint LIGHTS[16] = {{17, 9},  {15, 13}, {20, 15}, {13, 18}, {18, 19}, {22, 17},
                                      {11, 24}, {17, 25}, {23, 27}, {8, 31},  {14, 30}, {26, 31},
                                      {6, 41},  {12, 38}, {20, 42}, {28, 45}};
    static const char* const FAMILIES[4] = {"rojo", "dorado", "cian", "magenta"};
    for (int i = 0; i < 16; ++i) {
        const QString family = FAMILIES[i % 4];
        // Level 4 is lit and 1 is dim. Families repeat every four lights, so rojo and cian always
        // shine together, and dorado and magenta take the next frame.
        px(image, LIGHTS[i].x(), LIGHTS[i].y(), tone(family, even(i + frame) ? 4 : 1));
    }

    // Two presents at its foot.
    box(image, 2, 51, 9, 58, c("magenta_1"));
    box(image, 5, 51, 6, 58, c("cian_1"));
    box(image, 2, 54, 9, 54, c("cian_1"));
    px(image, 4, 50, c("cian_1"));
    px(image, 7, 50, c("cian_1"));
    box(image, 26, 52, 33, 58, c("cian_1"));
    box(image, 29, 52, 30, 58, c("dorado_3"));
    box(image, 26, 55, 33, 55, c("dorado_3"));
    px(image, 28, 51, c("dorado_3"));
    px(image, 31, 51, c("dorado_3"));
    return outline(image);
}

QImage PlazaArt::snowman() {
    QImage image = _blank(24, 34);
    struct Ball {
        double cy, rx, ry;
    };
    // From the bottom ball up, so that each one overlaps the top of the ball below.
    for (const Ball& ball : {Ball{26.5, 8.5, 6.5}, Ball{18, 6, 4.8}, Ball{10.5, 4.6, 4.2}}) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Scaled to the ball's radii around column 12, so the rim is at 1 for all three
                // sizes.
                const double ox = (x + 0.5 - 12.0) / ball.rx, oy = (y + 0.5 - ball.cy) / ball.ry;
                if (ox * ox + oy * oy > 1.0)
                    continue;
                // Grows towards the lower right, which puts the shade there. At the right edge
                // (0.9, 0) it is 0.9 and takes the darkest white; the upper left is negative and
                // takes the brightest.
                const double side = ox + 0.6 * oy;
                px(image, x, y, c(side > 0.75 ? "blanco_2" : side > 0.35 ? "blanco_3" : "blanco_4"));
            }
        }
    }
    // Twig arms.
    for (const QPoint& p : {QPoint(6, 18), QPoint(5, 17), QPoint(4, 17), QPoint(3, 16),
                            QPoint(2, 15), QPoint(3, 14)}) {
        px(image, p.x(), p.y(), c("cobre"));
        // Mirrored across the 24 px width: column 6 pairs with column 17.
        px(image, 23 - p.x(), p.y(), c("cobre"));
    }
    // Top hat.
    box(image, 9, 1, 14, 5, c("noche"));
    box(image, 7, 6, 16, 6, c("noche"));
    // The hat band replaces the crown's last row, so it must follow the crown.
    box(image, 9, 5, 14, 5, c("rojo_3"));
    box(image, 10, 2, 10, 4, QColor(0x2a, 0x25, 0x40));
    // Face.
    px(image, 10, 9, c("noche"));
    px(image, 13, 9, c("noche"));
    box(image, 12, 11, 13, 11, c("naranja_3"));
    px(image, 14, 11, c("naranja_2"));
    px(image, 10, 12, c("noche"));
    box(image, 11, 13, 12, 13, c("noche"));
    px(image, 13, 12, c("noche"));
    // Scarf with a hanging end.
    box(image, 8, 14, 16, 15, c("rojo_3"));
    box(image, 12, 15, 16, 15, c("rojo_2"));
    box(image, 14, 16, 15, 19, c("rojo_3"));
    box(image, 15, 16, 15, 19, c("rojo_2"));
    px(image, 14, 18, c("blanco_4"));
    // Buttons.
    px(image, 12, 18, c("noche"));
    px(image, 12, 21, c("noche"));
    px(image, 12, 25, c("noche"));
    return outline(image);
}

// `lit` changes the hanger, the glow at the sign's corners and, at Christmas, which bulbs are
// bright.
QImage PlazaArt::booth(bool navidad, bool lit) {
    QImage image = _blank(BOOTH_SIZE.width(), BOOTH_SIZE.height());
    const QColor ink = c("noche");
    // Header.
    box(image, 1, 4, 28, 9, c("rojo_2"));
    box(image, 1, 4, 28, 4, c("rojo_4"));
    box(image, 1, 9, 28, 9, c("rojo_1"));
    // Sign with the hanger.
    box(image, 7, 10, 22, 18, ink);
    box(image, 8, 11, 21, 17, c("morado_0"));
    // The 11 x 7 mask lands on columns 9..19 and rows 11..17, inside the sign's field of 8..21.
    _mask(image, HANGER, 9, 11, QLatin1Char('#'), c(lit ? "cian_2" : "cian_1"));
    if (lit) {
        QColor glow = c("cian_1");
        // Partly transparent, hence tint rather than px: the corners mix with the sign's colour
        // beneath.
        glow.setAlphaF(0.6f);
        for (const QPoint& p : {QPoint(8, 11), QPoint(21, 11), QPoint(8, 17), QPoint(21, 17)})
            tint(image, p.x(), p.y(), glow);
    }
    // Frame around the inside.
    box(image, 1, 19, 28, 20, c("rojo_3"));
    box(image, 1, 19, 28, 19, c("rojo_4"));
    // Left edge of each post: they cover columns 1..3 and 26..28, with a light left side and a
    // dark right one.
    for (int x0 : {1, 26}) {
        box(image, x0, 19, x0 + 2, 57, c("rojo_3"));
        box(image, x0, 20, x0, 57, c("rojo_4"));
        box(image, x0 + 2, 21, x0 + 2, 57, c("rojo_2"));
    }
    box(image, 4, 21, 25, 57, c("morado_0"));
    // Mirror on the right.
    box(image, 17, 25, 24, 52, c("metal_1"));
    box(image, 18, 26, 23, 51, c("cian_0"));
    for (int i = 0; i < 3; ++i) {
        // Two glints of three pixels, each climbing to the right across the glass.
        px(image, 19 + i, 31 - i, c("cian_1"));
        px(image, 20 + i, 37 - i, c("cian_1"));
    }
    // Rod and curtain over the left half.
    box(image, 4, 21, 25, 21, c("metal_2"));
    static const char* const FOLDS[3] = {"magenta_1", "magenta_2", "magenta_0"};
    for (int x = 5; x <= 14; ++x) {
        // The hem alternates between rows 56 and 55, which makes the folds look uneven at the
        // bottom.
        const int bottom = (x % 2 == 0) ? 56 : 55;
        box(image, x, 22, x, bottom, c(FOLDS[(x - 5) % 3]));
    }
    box(image, 15, 22, 15, 55, c("magenta_0"));
    box(image, 12, 40, 15, 41, c("dorado_3"));
    box(image, 15, 42, 15, 44, c("dorado_2"));
    // Step.
    box(image, 2, 58, 27, 60, c("metal_1"));
    box(image, 2, 58, 27, 58, c("metal_2"));

    if (navidad) {
        // Snow cap with two drifts, drips and icicles.
        box(image, 1, 2, 28, 3, c("blanco_4"));
        // Replaces the header's highlight row with shaded snow, so it has to come after the
        // header.
        box(image, 1, 4, 28, 4, c("blanco_3"));
        box(image, 5, 1, 10, 1, c("blanco_4"));
        box(image, 18, 1, 24, 1, c("blanco_4"));
        for (int x : {3, 9, 14, 20, 25})
            px(image, x, 5, c("blanco_3"));
        for (int x : {6, 17}) {
            px(image, x, 5, c("cian_1"));
            px(image, x, 6, c("cian_1"));
        }
        // 24 bulbs: 8 along the top bar, then 8 down each post, left and right in turn.
        static const char* const BULBS[5] = {"rojo_3", "lima", "amarillo", "cian_1", "magenta_1"};
        auto bulb = [&](int i, int x, int y) {
            const QColor color = c(BULBS[i % 5]);
            // Even bulbs shine when `lit` is true and odd ones when it is false, so some are
            // bright in either state.
            px(image, x, y, even(i) == lit ? color : _darkened(color, 0.55));
        };
        for (int i = 0; i < 8; ++i)
            bulb(i, 4 + 3 * i, 20);
        for (int j = 0; j < 8; ++j) {
            // The left post takes the even numbers and the right one the odd, so each post is
            // bright or dim as a whole, in turn with the other. Rows run from 23 to 51.
            bulb(8 + 2 * j, 2, 23 + 4 * j);
            bulb(9 + 2 * j, 27, 23 + 4 * j);
        }
        // Wreath on the curtain.
        for (int y = 26; y <= 40; ++y) {
            for (int x = 3; x <= 17; ++x) {
                // Distance from the centre of pixel (10, 33). Keeping 2.6 to 5.2 leaves a ring
                // with a hole through which the curtain shows.
                const double r = std::hypot(x + 0.5 - 10.5, y + 0.5 - 33.5);
                if (r >= 2.6 && r <= 5.2)
                    px(image, x, y, c((x + y) % 3 == 0 ? "verde_3" : "verde_2"));
            }
        }
        for (const QPoint& p : {QPoint(6, 33), QPoint(8, 37), QPoint(13, 37), QPoint(14, 32),
                                QPoint(11, 38)})
            px(image, p.x(), p.y(), c("rojo_3"));
        // The bow comes after the ring and covers its top.
        box(image, 8, 28, 12, 29, c("rojo_3"));
        px(image, 10, 28, c("rojo_4"));
        px(image, 9, 30, c("rojo_2"));
        px(image, 11, 30, c("rojo_2"));
    }
    return outline(image);
}
