/*
 * Pictures are drawn pixel by pixel and kept in function-local statics. The front face is sampled
 * from the icon, the back is painted over a copy of the front, and _build_frames combines the two
 * into the spin frames and adds a glint to the front for the shine frames. frame and shine run
 * that build before indexing the lists, which are empty until then. sparkle stands apart, with its
 * own cache keyed by arm length.
 */
#include "ui/arte/zeroroda_art.h"

#include "ui/art_palette.h"

#include <QHash>
#include <QList>
#include <QtDebug>
#include <cmath>

namespace {

QList<QImage>& spin_frames() {
    static QList<QImage> frames;
    return frames;
}

QList<QImage>& shine_frames() {
    static QList<QImage> frames;
    return frames;
}

QImage blank() {
    // QImage leaves new pixels uninitialised, so the fill must come before code that sets only
    // some of them.
    QImage img(ZerorodaArt::SIZE, ZerorodaArt::SIZE, QImage::Format_RGBA8888);
    img.fill(Qt::transparent);
    return img;
}

// A fully transparent pixel never matches. Otherwise each channel may be off by up to 6, so a red
// of 100 accepts 94 to 106.
bool near_color(QRgb pixel, const QColor& c) {
    constexpr int TOLERANCE = 6;
    return qAlpha(pixel) > 0 && std::abs(qRed(pixel) - c.red()) <= TOLERANCE &&
           std::abs(qGreen(pixel) - c.green()) <= TOLERANCE &&
           std::abs(qBlue(pixel) - c.blue()) <= TOLERANCE;
}

// Measures from the pixel's centre: with cx = 7.0, columns 0 and 13 lie at -6.5 and 6.5, which
// keeps shapes symmetric on the even-sized picture.
bool inside_circle(int x, int y, double cx, double cy, double radius) {
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace

const QImage& ZerorodaArt::front_image() {
    static const QImage front = [] {
        QImage icon(ICON);
        if (icon.isNull() || icon.width() < SIZE) {
            qWarning("ZerorodaArt: no usable icon at %s", qPrintable(ICON));
            return blank();
        }
        icon = icon.convertToFormat(QImage::Format_RGBA8888);
        // The top left pixel of each step x step block is taken without blending: an icon 56 wide
        // gives step 4 and reads columns 0, 4, up to 52. The width check above keeps step at 1 or
        // more. Rows use the same step, and those past the end of a shorter icon stay transparent.
        const int step = icon.width() / SIZE;
        QImage out = blank();
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (y * step < icon.height())
                    out.setPixel(x, y, icon.pixel(x * step, y * step));
        return out;
    }();
    return front;
}

const QImage& ZerorodaArt::back_image() {
    static const QImage back = [] {
        // Pixels outside the 5.2 circle keep the front's colours, so both faces share one rim.
        QImage out = front_image().copy();
        const QRgb light = ArtPalette::c("cian_2").rgba();
        const QRgb mid = ArtPalette::c("cian_1").rgba();
        const QRgb night = ArtPalette::c("noche").rgba();
        const QRgb white = ArtPalette::c("blanco_4").rgba();
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (inside_circle(x, y, 7.0, 7.0, 5.2))
                    out.setPixel(x, y, inside_circle(x, y, 6.0, 6.0, 2.0) ? light : mid);
        // A small face: a dark screen with two eyes.
        for (int y = 5; y <= 9; ++y)
            for (int x = 4; x <= 9; ++x) {
                const bool corner = (x == 4 || x == 9) && (y == 5 || y == 9);
                if (!corner)
                    out.setPixel(x, y, night);
            }
        for (int x : {5, 8}) {
            out.setPixel(x, 6, white);
            out.setPixel(x, 7, light);
        }
        return out;
    }();
    return back;
}

void ZerorodaArt::_build_frames() {
    // Both lists are filled in the same call, so the spin list alone tells whether the build has
    // run.
    if (!spin_frames().isEmpty())
        return;
    const QImage& front = front_image();
    const QImage& back = back_image();

    // Rows of the milled edge: the first and last rows of the front's middle column are plain.
    int top = -1, bottom = -1;
    for (int y = 0; y < SIZE; ++y)
        if (qAlpha(front.pixel(7, y)) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    const QRgb edge_dark = ArtPalette::c("cian_0").rgba();
    const QRgb edge_mid = ArtPalette::c("cian_oscuro").rgba();

    for (int k = 0; k < SPIN_FRAMES; ++k) {
        const double a = k * 2.0 * M_PI / SPIN_FRAMES;
        const double squash = std::cos(a);
        const double width = std::abs(squash);
        // The back is drawn as it is, not mirrored, because the columns are scaled by the cosine's
        // absolute value.
        const QImage& face = squash >= 0.0 ? front : back;
        // Edge thickness in pixels, from 0 face-on to 2 side-on: k = 1 gives lround(0.77) = 1, k =
        // 3 gives lround(1.85) = 2. The edge sits right of the face in the first half turn and
        // left of it in the second.
        const int e = int(std::lround(2.0 * std::abs(std::sin(a))));
        const int side = std::sin(a) >= 0.0 ? 1 : -1;
        QImage out = blank();
        for (int y = 0; y < SIZE; ++y) {
            bool row_used = false;
            for (int x = 0; x < SIZE && !row_used; ++x)
                row_used = qAlpha(front.pixel(x, y)) > 0;
            if (!row_used)
                continue;
            // Maps an offset from the axis back to a column of the unsquashed face. At k = 3 the
            // width is 0.38, so dx = 2.5 reads column 13, while dx = 3.5 lands on 16 and counts as
            // transparent. Widths under 0.1 are refused, which also avoids dividing by almost
            // zero.
            auto sample = [&](double dx) -> QRgb {
                if (width < 0.1)
                    return 0;
                const int col = int(std::floor(7.0 + dx / width));
                if (col < 0 || col >= SIZE)
                    return 0;
                return face.pixel(col, y);
            };
            const QRgb edge =
                (y <= top || y >= bottom) ? edge_dark : (y % 2 == 0 ? edge_mid : edge_dark);
            for (int x = 0; x < SIZE; ++x) {
                const double dx = x + 0.5 - 7.0;
                QRgb c = sample(dx);
                if (qAlpha(c) == 0) {
                    // Side-on, the face yields nothing and the coin is just columns 6 and 7. In
                    // other frames a pixel is edge when the face is opaque within e pixels on the
                    // side away from the edge.
                    bool is_edge = width < 0.1 && std::abs(dx) <= 1.0;
                    for (int j = 1; j <= e && !is_edge; ++j)
                        is_edge = qAlpha(sample(dx - side * j)) > 0;
                    c = is_edge ? edge : 0;
                }
                out.setPixel(x, y, c);
            }
        }
        spin_frames().append(out);
    }

    const QColor mid = ArtPalette::c("cian_1");
    const QColor light = ArtPalette::c("cian_2");
    const QRgb white = ArtPalette::c("blanco_4").rgba();
    for (int step = 0; step < SHINE_FRAMES; ++step) {
        QImage out = front.copy();
        const int line = 2 + 3 * step;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const QRgb p = front.pixel(x, y);
                // Only pixels in the two cyan tones take the glint, so the other colours of the
                // face stay unchanged as the diagonal passes.
                if (!near_color(p, mid) && !near_color(p, light))
                    continue;
                if (x + y == line)
                    out.setPixel(x, y, white);
                else if (x + y == line + 1)
                    out.setPixel(x, y, light.rgba());
            }
        shine_frames().append(out);
    }
}

int ZerorodaArt::frame_index(double turn) {
    if (!std::isfinite(turn))
        return 0;
    // std::round rounds halves away from zero.
    const double n = std::fmod(std::round(turn * SPIN_FRAMES), double(SPIN_FRAMES));
    // fmod keeps the sign, hence the added SPIN_FRAMES: -0.25 turns gives -4 and then 12. A turn
    // of 0.98 rounds to 16 and wraps to 0.
    return (int(n) + SPIN_FRAMES) % SPIN_FRAMES;
}

const QImage& ZerorodaArt::frame(double turn) {
    _build_frames();
    return spin_frames()[frame_index(turn)];
}

const QImage& ZerorodaArt::shine(int step) {
    _build_frames();
    return shine_frames()[std::clamp(step, 0, SHINE_FRAMES - 1)];
}

const QImage& ZerorodaArt::sparkle(int arm) {
    static QHash<int, QImage> cache;
    // A negative arm becomes 0, which gives a single white pixel.
    arm = std::max(arm, 0);
    auto it = cache.find(arm);
    if (it != cache.end())
        return *it;
    const int side = 2 * arm + 1;
    QImage img(side, side, QImage::Format_RGBA8888);
    img.fill(Qt::transparent);
    const QRgb light = ArtPalette::c("cian_2").rgba();
    const QRgb mid = ArtPalette::c("cian_1").rgba();
    for (int i = 1; i <= arm; ++i) {
        // The outermost pixel takes the mid tone, so an arm of 1 has no light pixel at all.
        const QRgb c = i == arm ? mid : light;
        img.setPixel(arm + i, arm, c);
        img.setPixel(arm - i, arm, c);
        img.setPixel(arm, arm + i, c);
        img.setPixel(arm, arm - i, c);
    }
    img.setPixel(arm, arm, ArtPalette::c("blanco_4").rgba());
    return *cache.insert(arm, img);
}
