// The runner's pictures and its drawing: obstacle pictures made once per widget, the ducked
// netizen frames made once per frame index, and the canvas painted in art pixels each frame.
#include "ui/components/runner/net_runner.h"

#include "engine/tint_cache.h"
#include "ui/art_palette.h"
#include "ui/arte/critter_art.h"
#include "ui/arte/netizen_art.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {
// The alpha passed in replaces whatever alpha the palette colour has, so leaving it out gives full
// opacity. With 0.6 the colour covers 60 % of what is already painted, which is how the shadows
// darken the floor.
QColor art(const char* name, double alpha = 1.0) {
    QColor c = ArtPalette::c(QLatin1String(name));
    c.setAlphaF(float(alpha));
    return c;
}

// x modulo m, always in [0, m).
double wrap(double x, double m) {
    // std::fmod keeps the sign of x, so a negative remainder is moved up by m: wrap(-3, 16) gets
    // -3 and returns 13. m must be positive.
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

// `factor` is the share of the run's distance by which the layer scrolls. `ground_row` is the
// picture row that meets GROUND: with 110, rows 22 to 109 show above the floor.
struct CityLayer {
    const char* path;
    double factor;
    int ground_row;
};
// Painted in this order, so each layer covers the one before it and the slowest must stay first.
// The index also selects the picture in `_city`, so both arrays need the same length.
const CityLayer CITY[3] = {
    {":/assets/arte/escenarios/ciudad_cielo.png", 0.05, 110},
    {":/assets/arte/escenarios/ciudad_lejana.png", 0.15, 165},
    {":/assets/arte/escenarios/ciudad_media.png", 0.35, 190},
};
} // namespace

// Each character becomes one pixel, so the rows must match the 9 x 18 size of the image.
QImage NetRunner::paint_firewall() {
    // d tip, n flame, r core, # mortar, b brick, l lit brick.
    static const char* ROWS[18] = {
        "..d...d..", ".dn..dn..", ".nrn.nrn.", "nrrn.nrrn", "nrrrnrrrn", "#########",
        "#bbb#lbb#", "#bbb#lbb#", "#########", "#lbbb#lb#", "#lbbb#lb#", "#########",
        "#bbb#lbb#", "#bbb#lbb#", "#########", "#lbbb#lb#", "#lbbb#lb#", "#########",
    };
    QImage img(9, 18, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 9; ++x) {
            const char* name = nullptr;
            switch (ROWS[y][x]) {
            case 'd':
                name = "dorado_3";
                break;
            case 'n':
                name = "naranja_3";
                break;
            case 'r':
                name = "rojo_3";
                break;
            case '#':
                name = "noche";
                break;
            case 'b':
                name = "naranja_2";
                break;
            case 'l':
                name = "naranja_3";
                break;
            // A dot leaves `name` null, and its pixel keeps the transparent fill.
            default:
                break;
            }
            if (name)
                img.setPixelColor(x, y, art(name));
        }
    }
    return img;
}

// Shortens the figure by leaving out the rows between the upper body and the last four rows. For
// an even frame with nothing above row 4, rows 4 to 14 and 20 to 23 remain: 11 + 4 = 15 rows,
// which is DUCK_HEIGHT. A hat makes the picture taller. The source must have at least 24 rows.
QImage NetRunner::duck_picture(const QImage& walk, int n) {
    const QImage src = walk.convertToFormat(QImage::Format_ARGB32);
    // Odd frames are read one row lower. Both ends of the body move together, so a bare head gives
    // 11 body rows in either case.
    const int s = n % 2 != 0 ? 1 : 0;
    auto row_empty = [&src](int y) {
        for (int x = 0; x < src.width(); ++x)
            if (qAlpha(src.pixel(x, y)) != 0)
                return false;
        return true;
    };
    // Whatever sits on the head (hats, antennas) comes along.
    int head = 4 + s;
    // Climbs until it meets a fully transparent row: with rows 2 and 3 filled and row 1 empty,
    // `head` ends at 2. Testing `head > 0` first keeps row -1 from being read.
    while (head > 0 && !row_empty(head - 1))
        --head;
    const int body_end = 15 + s;
    const int body_rows = body_end - head;
    QImage out(src.width(), body_rows + 4, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    // The upper body moves one pixel to the right and so leans forward. The last source column is
    // dropped, because it would land outside the image.
    for (int y = 0; y < body_rows; ++y)
        for (int x = 0; x + 1 < src.width(); ++x)
            out.setPixel(x + 1, y, src.pixel(x, head + y));
    // The feet are copied without that shift, so they stay where the walk frame has them.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < src.width(); ++x)
            out.setPixel(x, body_rows + y, src.pixel(x, 20 + y));
    return out;
}

// Entries are kept by index alone, so they match the current look only while `_frames` stays the
// same.
QImage NetRunner::ducked_frame(int n) {
    auto it = _ducked.find(n);
    if (it != _ducked.end())
        return it.value();
    const QImage walk = _frames.frame_texture(QStringLiteral("caminar"), n);
    const QImage pic = walk.isNull() ? QImage() : duck_picture(walk, n);
    // A null picture is stored too, so a missing frame is asked for only once.
    _ducked.insert(n, pic);
    return pic;
}

void NetRunner::_make_pictures() {
    _pictures.clear();
    _pictures.insert(QStringLiteral("virus"), CritterArt::bichito(true));
    _pictures.insert(QStringLiteral("muro"), paint_firewall());
    _pictures.insert(QStringLiteral("bicho"), CritterArt::malware(true, false));
    _pictures.insert(QStringLiteral("bicho_2"), CritterArt::malware(true, true));
    _pictures.insert(QStringLiteral("tanque"), CritterArt::tank());
    // The sheet holds two frames side by side, drawn facing right: mirrored, they fly left.
    const QImage sheet = QImage(QStringLiteral(":/assets/arte/props/vehiculo.png"))
                             .convertToFormat(QImage::Format_ARGB32);
    const int half = sheet.width() / 2;
    _pictures.insert(QStringLiteral("nave"),
                     sheet.copy(0, 0, half, sheet.height()).mirrored(true, false));
    _pictures.insert(QStringLiteral("nave_2"),
                     sheet.copy(half, 0, half, sheet.height()).mirrored(true, false));
    // A picture that fails to load stays null here, and `_draw_city` skips it.
    for (int i = 0; i < 3; ++i)
        _city[size_t(i)] =
            QImage(QLatin1String(CITY[i].path)).convertToFormat(QImage::Format_ARGB32);
}

QImage NetRunner::_player_frame() {
    if (state == QLatin1String("listo"))
        return _frames.frame_texture(QStringLiteral("descansar"), int(std::floor(_clock * 3)) % 4);
    if (state == QLatin1String("perdi"))
        return _frames.frame_texture(QStringLiteral("sorpresa"), 2);
    // In the air the legs hold frame 1. On the ground the rate grows with speed, from about 14
    // frames per clock unit at START_SPEED to about 21 at MAX_SPEED.
    const int n = player_y < 0.0 ? 1 : int(std::floor(_clock * (8.0 + speed / 18.0))) % 4;
    if (ducking)
        return ducked_frame(n);
    return _frames.frame_texture(QStringLiteral("caminar"), n);
}

QImage NetRunner::render_art() {
    // Rounding up covers a partly visible last column, and the minimum of 1 keeps the canvas from
    // being a null image that cannot be painted on.
    const int w = std::max(1, int(std::ceil(art_width())));
    if (_canvas.size() != QSize(w, ART_HEIGHT))
        _canvas = QImage(w, ART_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    // The canvas is reused between frames, so it must be filled again or the previous frame would
    // show through.
    _canvas.fill(art("morado_0"));
    QPainter p(&_canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Back to front: the floor covers the city, and the player is painted over the obstacles.
    _draw_city(p);
    _draw_ground(p);
    _draw_obstacles(p);
    _draw_player(p);
    if (state == QLatin1String("corriendo"))
        _draw_duck_button(p);
    p.end();
    return _canvas;
}

void NetRunner::_draw_city(QPainter& p) {
    const int w = _canvas.width();
    for (int i = 0; i < 3; ++i) {
        const QImage& img = _city[size_t(i)];
        // Besides skipping missing pictures, this guards the loop below, which would never end if
        // x advanced by a width of 0.
        if (img.isNull() || img.width() <= 0)
            continue;
        const CityLayer& layer = CITY[i];
        const QRect source(0, layer.ground_row - GROUND, img.width(), GROUND);
        // The start lies between one picture width left of the canvas and its left edge, so the
        // copies leave no gap. At distance 1000 and factor 0.15 a picture wider than 150 px starts
        // at x = -150.
        int x = -int(std::floor(wrap(distance * layer.factor, img.width())));
        for (; x < w; x += img.width())
            p.drawImage(QRect(x, 0, img.width(), GROUND), img, source);
    }
}

void NetRunner::_draw_ground(QPainter& p) {
    const int w = _canvas.width();
    p.fillRect(QRect(0, GROUND, w, ART_HEIGHT - GROUND), art("noche"));
    p.fillRect(QRect(0, GROUND, w, 1), art("cian_2"));
    p.fillRect(QRect(0, GROUND + 1, w, 1), art("cian_0"));
    // The floor marks repeat every 16 px and move by the full distance: at distance 20 the first
    // pair starts at x = -4.
    for (double x = -wrap(distance, 16.0); x < w; x += 16.0) {
        const int at = int(std::floor(x));
        p.fillRect(QRect(at, GROUND + 4, 6, 1), art("morado_2"));
        p.fillRect(QRect(at + 9, GROUND + 7, 3, 1), art("morado_1"));
    }
}

void NetRunner::_draw_obstacles(QPainter& p) {
    for (const Obstacle& o : obstacles) {
        QString key = o.kind;
        int bob = 0;
        if (o.kind == QLatin1String("bicho")) {
            // The bob is -1, 0 or 1 px. Adding x to the phase keeps several of them from moving in
            // step. It changes only the drawing and is not written back to the obstacle.
            bob = int(std::lround(std::sin(_clock * 10.0 + o.x * 0.1)));
            if (wrap(_clock + o.x * 0.01, 2.0) < 0.15)
                key = QStringLiteral("bicho_2");
        } else if (o.kind == QLatin1String("nave") && int(std::floor(_clock * 12.0)) % 2 != 0) {
            key = QStringLiteral("nave_2");
        }
        const int left = int(std::floor(o.x));
        // Anything off the ground gets a shadow on the row just above the floor, one pixel
        // narrower at each side.
        if (o.lift > 0.0)
            p.fillRect(QRect(int(std::floor(o.x + 1)), GROUND - 1, int(o.w) - 2, 1),
                       art("noche", 0.6));
        // Placed from the obstacle's own `h`, not the picture's height, so the two must agree for
        // it to stand on the ground. With lift 15 and h 10 the top is 88 - 15 - 10 = 63.
        const int top = int(std::lround(GROUND - o.lift - o.h)) + bob;
        p.drawImage(QPoint(left, top), _pictures.value(key));
    }
}

void NetRunner::_draw_player(QPainter& p) {
    p.fillRect(QRect(PLAYER_X + 2, GROUND, 12, 1), art("noche", 0.7));
    const QImage frame = _player_frame();
    if (!frame.isNull()) {
        // Frames are aligned by their bottom edge, so the feet stay put when the height changes:
        // on the ground a 24-row frame starts at row 64 and a 15-row one at row 73.
        const int bottom = GROUND + int(std::lround(player_y));
        p.drawImage(QPoint(PLAYER_X, bottom - frame.height()), frame);
    }
    // Two specks trail a player sliding on the floor. As `ph` runs from 0 to 3, the nearer moves
    // from x = 26 to 23 and the farther from 23 to 17.
    if (state == QLatin1String("corriendo") && ducking && player_y >= 0.0) {
        const int ph = int(std::floor(_clock * 16.0)) % 4;
        p.fillRect(QRect(PLAYER_X - 2 - ph, GROUND - 2, 2, 1), art("lavanda", 0.8));
        p.fillRect(QRect(PLAYER_X - 5 - 2 * ph, GROUND - 3, 1, 1), art("lavanda", 0.5));
    }
}

void NetRunner::_draw_duck_button(QPainter& p) {
    const QRectF b = duck_button();
    // The button answers from the floor's second line down, but its frame starts below both
    // lines, so that it does not cut through them.
    const QRect r(int(std::floor(b.left())), GROUND + FLOOR_LINES, int(b.width()),
                  int(b.bottom()) - GROUND - FLOOR_LINES);
    p.fillRect(r, art("noche", 0.75));
    const QColor edge = ducking ? art("cian_2") : art("cian_0");
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), edge);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), edge);
    // The 14 is half of DUCK_BUTTON's width, written as a number, so it does not follow a change
    // to that constant.
    const int centre = int(std::floor(b.left() + 14));
    const QColor ink = ducking ? art("cian_2") : art("lavanda");
    // Rows 8, 6, 4 and 2 px wide form an arrow pointing down.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(centre - (4 - i), r.top() + 3 + i, 8 - 2 * i, 1), ink);
}

void NetRunner::_draw(QPainter* painter) {
    const QImage canvas = render_art();
    // A scale of 0 or less is drawn as 1, so the target never collapses.
    const int k = std::max(1, pixel_scale);
    const QRectF target(0, 0, canvas.width() * k, canvas.height() * k);
    const engine::Tint tint = effective_tint();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target,
                       tint.is_identity() ? canvas : engine::TintCache::multiply(canvas, tint));
    painter->restore();
}
