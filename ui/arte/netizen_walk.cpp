/*
 * Derives walking and back-facing animations from the first frame of the resting body, without
 * sheets of their own. The front view is used as it is, while the back view is painted from the
 * bare body by covering the face and chest and then laying the accessory over it. Each view
 * becomes a four-frame loop that alternates the still picture with a step on either foot. The
 * finished set extends the ordinary body animations and is cached by the look without its style
 * pieces.
 */
#include "ui/arte/netizen_walk.h"

#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Face pixels may have been through a recolouring or a blend: a little slack.
constexpr int FACE_TOLERANCE = 6;

// Compares colour only, channel by channel: 250 and 244 match, 250 and 243 do not. Alpha is left
// to the caller.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= FACE_TOLERANCE &&
           std::abs(qGreen(a) - qGreen(b)) <= FACE_TOLERANCE &&
           std::abs(qBlue(a) - qBlue(b)) <= FACE_TOLERANCE;
}

// A face pixel has one of the face tones and four non-transparent neighbours. The neighbour test
// leaves out pixels of the same dark tone on the edge of the silhouette, and the bounds test must
// come first because it makes those reads valid.
bool is_face(const QImage& img, int x, int y) {
    static const QRgb tones[] = {ArtPalette::c(QStringLiteral("noche")).rgb(),
                                 ArtPalette::c(QStringLiteral("amarillo")).rgb(),
                                 ArtPalette::c(QStringLiteral("amarillo_claro")).rgb()};
    if (x < 1 || y < 1 || x >= img.width() - 1 || y >= img.height() - 1)
        return false;
    const QRgb c = img.pixel(x, y);
    if (qAlpha(c) == 0)
        return false;
    if (!near(c, tones[0]) && !near(c, tones[1]) && !near(c, tones[2]))
        return false;
    return qAlpha(img.pixel(x - 1, y)) && qAlpha(img.pixel(x + 1, y)) &&
           qAlpha(img.pixel(x, y - 1)) && qAlpha(img.pixel(x, y + 1));
}

// The still frame between the two steps brings the body down again, so it bobs twice per loop.
void add_walk(engine::SpriteFrames& set, const QString& name, const QImage& still) {
    set.add_animation(name);
    set.set_animation_speed(name, NetizenWalk::WALK_FPS);
    set.set_animation_loop(name, true);
    set.add_frame(name, still);
    set.add_frame(name, NetizenWalk::step(still, true));
    set.add_frame(name, still);
    set.add_frame(name, NetizenWalk::step(still, false));
}

} // namespace

// Raises the body by one pixel while one foot stays on the ground. A picture shorter than a full
// body gives an empty frame.
QImage NetizenWalk::step(const QImage& still_image, bool left_foot_down) {
    const QImage still = still_image.convertToFormat(QImage::Format_ARGB32);
    QImage out(SIZE, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const int w = qMin(still.width(), SIZE.width());
    const int h = SIZE.height();
    if (still.height() < h)
        return out;
    // Drops the top row and leaves the last two rows empty; the sole row is placed foot by foot
    // below.
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y - 1, still.pixel(x, y));
    for (size_t foot = 0; foot < FEET_X.size(); ++foot) {
        // Exactly one foot is down in each step: foot 0 when left_foot_down is true, foot 1
        // otherwise.
        const bool down = (foot == 0) == left_foot_down;
        for (int x = FEET_X[foot]; x < FEET_X[foot] + 3 && x < w; ++x) {
            const QRgb sole = still.pixel(x, h - 1);
            // Both soles rise with the body into row h - 2. The planted foot also keeps its sole
            // in row h - 1, which stretches it by one pixel so that it still touches the ground.
            out.setPixel(x, h - 2, sole);
            if (down)
                out.setPixel(x, h - 1, sole);
        }
    }
    return out;
}

// `front` should be the body without its accessory: face detection and the fill colours are read
// from its pixels, and the accessory is added at the end.
QImage NetizenWalk::back_view(const QImage& front, const QString& colour,
                              const QString& accessory) {
    const QImage src = front.convertToFormat(QImage::Format_ARGB32);
    QImage out = src.copy();
    if (out.isNull())
        return out;
    const bool skin = NetizenArt::is_skin(colour);
    // The hood's colour at a place and level: the skin's own pattern, or the plain colour.
    auto hood = [&](int x, int y, int level, QRgb plain) -> QRgb {
        if (!skin)
            return plain;
        // Converts body coordinates (16 x 24) to portrait ones (28 x 30), so (8, 12) asks for the
        // pattern at (14, 15).
        return CosmeticArt::skin_color(colour, x * 28 / 16, y * 30 / 24, level).rgba();
    };
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < out.width() && y < out.height();
    };

    for (int y = FACE_FIRST_ROW; y <= FACE_LAST_ROW && y < out.height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < out.width(); ++x) {
            if (is_face(src, x, y)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left < 0)
            continue;
        // is_face never accepts column 0, so left - 1 exists; it holds the colour just beside the
        // face. The fill runs from the first to the last face pixel and so also covers whatever
        // lies between them.
        const QRgb plain = out.pixel(left - 1, y);
        for (int x = left; x <= right; ++x)
            out.setPixel(x, y, hood(x, y, 1, plain));
    }
    // The left neighbour is read from `out`, so a point next to one already filled takes over that
    // fill; the order of CHEST matters.
    for (const QPoint& p : CHEST)
        if (inside(p.x(), p.y()) && p.x() >= 1)
            out.setPixel(p, hood(p.x(), p.y(), 1, out.pixel(p.x() - 1, p.y())));
    // One check is enough, as every other pixel used here has smaller or equal coordinates. The
    // samples from both sides of the body give a dark line down the back with a shorter light one
    // beside it.
    if (inside(13, 12)) {
        const QRgb dark = out.pixel(13, 12);
        const QRgb light = out.pixel(3, 12);
        for (int y = 6; y <= 10; ++y)
            out.setPixel(8, y, hood(8, y, 0, dark));
        for (int y = 6; y <= 8; ++y)
            out.setPixel(7, y, hood(7, y, 2, light));
    }

    if (accessory.isEmpty())
        return out;
    const QImage overlay =
        NetizenArt::load(NetizenArt::DIR + QStringLiteral("accesorio_%1.png").arg(accessory));
    if (overlay.isNull())
        return out;
    const int w = std::min({overlay.width(), out.width(), SIZE.width()});
    // Accessory rows below the face are not carried over to the back.
    const int h = std::min({overlay.height(), out.height(), FACE_LAST_ROW + 1});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (y >= FACE_FIRST_ROW && x >= 4 && x <= 11)
                continue; // what the overlay puts on the face has no back
            const QRgb top = overlay.pixel(x, y);
            if (qAlpha(top) == 0)
                continue;
            out.setPixel(x, y,
                         top == NetizenArt::ERASE ? 0 : NetizenArt::over(out.pixel(x, y), top));
        }
    }
    return out;
}

engine::SpriteFrames NetizenWalk::frames(const QString& look) {
    // Style pieces after the first "|" do not affect the body, so such looks share one entry.
    const QString base = look.section(QLatin1Char('|'), 0, 0);
    const auto cached = _cache.constFind(base);
    if (cached != _cache.constEnd())
        return *cached;
    const QString descansar = QStringLiteral("descansar");
    engine::SpriteFrames set = NetizenArt::frames(base);
    const auto [colour, accessory] = NetizenArt::parse(base);
    const QImage front = set.frame_texture(descansar, 0);
    // Starts from the colour alone, because accessory pixels in front of the face would disturb
    // the face search; back_view adds the accessory itself.
    const QImage back =
        back_view(NetizenArt::frames(colour).frame_texture(descansar, 0), colour, accessory);
    add_walk(set, QStringLiteral("caminar_abajo"), front);
    add_walk(set, QStringLiteral("caminar_arriba"), back);
    set.add_animation(QStringLiteral("quieto_arriba"));
    set.add_frame(QStringLiteral("quieto_arriba"), back);
    _cache.insert(base, set);
    return set;
}
