/*
 * Lays out the cover on a grid of 2 px cells in two layers: _build puts the moon and the logo in
 * _sky and the skyline, the planets and the group in _city, then starts repeating jobs that step
 * the alpha of small sprites. _fit_logo places the logo again when the view is resized and takes
 * the snow along. _refresh_festive needs the logo and the group that _build kept, because hats and
 * snow are computed from their textures and placed by their positions. Those sprites are held by
 * QPointer, which turns null once a sprite is freed.
 */
#include "ui/login/portada.h"

#include "engine/offscreen_view.h"
#include "engine/sprite.h"
#include "ui/art_palette.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"

#include <QColor>
#include <QGraphicsScene>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Hats in cells of 2 x 2 px: '#' outline, 'r' red, 's' the cone's shaded side, 'w' white,
// 'g' the brim's shaded end.
const QStringList SMALL_HAT = {
    "........###..", ".......#www#.", ".....###www#.", "....#rrs###..", "...#rrrrs#...",
    "..#rrrrrss#..", "#wwwwwwwwwgg#", "#wwwwwwwwwgg#", ".###########.",
};
const QStringList BIG_HAT = {
    "...........###..", "..........#www#.", "........###www#.", ".......#rrs###..",
    "......#rrrrs#...", ".....#rrrrrss#..", "....#rrrrrrrss#.", "...#rrrrrrrrrss#",
    "#wwwwwwwwwwwggg#", "#wwwwwwwwwwwggg#", ".##############.",
};

// `column` is the hat's middle and `top` its upper edge, both in pixels of the hats image, which
// begins HAT_MARGIN above the group picture.
struct Hat {
    int column;
    int top;
    const QStringList* shape;
};

// A top of 16 equals HAT_MARGIN, so the small hats begin level with the group picture's first row;
// the big one, at 2, begins 14 px above it.
const Hat HATS[] = {{21, 16, &SMALL_HAT}, {53, 16, &SMALL_HAT}, {82, 2, &BIG_HAT},
                    {109, 16, &SMALL_HAT}, {141, 16, &SMALL_HAT}};

// 0 means an empty cell. It can't be mistaken for a colour, since qRgb sets alpha to 255 and so
// never gives 0, even for black.
QRgb hat_color(QChar c) {
    switch (c.toLatin1()) {
    case '#': return qRgb(0x0d, 0x0a, 0x1f);
    case 'r': return qRgb(0xf0, 0x40, 0x50);
    case 's': return qRgb(0xb8, 0x21, 0x3a);
    case 'w': return qRgb(0xff, 0xff, 0xff);
    case 'g': return qRgb(0xdc, 0xdc, 0xec);
    default: return 0;
    }
}

void paint_hat(QImage& image, const Hat& hat) {
    const int width = int(hat.shape->first().size());
    // A cell is 2 px wide, so taking off the width in cells centres the hat: the small one has 13
    // cells, and at column 21 it covers x 8 to 33.
    const int left = hat.column - width;
    for (int row = 0; row < hat.shape->size(); ++row) {
        const QString& line = hat.shape->at(row);
        for (int cell = 0; cell < line.size(); ++cell) {
            const QRgb rgb = hat_color(line[cell]);
            if (!rgb)
                continue;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QPoint p(left + 2 * cell + dx, hat.top + 2 * row + dy);
                    // setPixel needs a point inside the image. The last hat reaches x 153, so a
                    // group picture 150 px wide would lose its last four columns here.
                    if (image.rect().contains(p))
                        image.setPixel(p, rgb);
                }
        }
    }
}

// Bright opaque pixels of the logo, one flag a pixel: reading each pixel's colour through QImage
// took a good part of the cover's first frame.
std::vector<char> gold_mask(const QImage& logo) {
    // The test on a colour's own alpha and value, once for each of the 256 levels.
    static const auto [opaque, bright] = [] {
        std::array<bool, 256> a{}, v{};
        for (int i = 0; i < 256; ++i) {
            a[size_t(i)] = QColor(0, 0, 0, i).alphaF() > 0.5;
            // A colour's HSV value is its largest channel, so a table made from greys serves every
            // colour: (200, 150, 0) is looked up at 200.
            v[size_t(i)] = QColor(i, i, i).valueF() > 0.4;
        }
        return std::pair(a, v);
    }();
    // Straight ARGB32 is read as it stands. Any other format goes through premultiplied ARGB32,
    // whose pixels must be unpremultiplied first, or half-transparent ones would look darker than
    // they are.
    const bool straight = logo.format() == QImage::Format_ARGB32;
    const QImage argb = straight ? logo : logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<char> mask(size_t(argb.width()) * size_t(argb.height()), 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = straight ? line[x] : qUnpremultiply(line[x]);
            const int value = std::max({qRed(p), qGreen(p), qBlue(p)});
            mask[size_t(y) * size_t(argb.width()) + size_t(x)] =
                opaque[size_t(qAlpha(p))] && bright[size_t(value)];
        }
    }
    return mask;
}

void set_alpha(Sprite* sprite, double alpha) {
    sprite->set_tint(Tint(1, 1, 1, float(alpha)));
}

} // namespace

Portada::Portada() {
    set_name(QStringLiteral("Portada"));
}

// Column 4, row 11, the logo's home, gives x = 130 + (4 - 40.5) * 2 = 57 and y = (11 - 10) * 2 =
// 2.
QPointF Portada::sky_cell(int column, int row) {
    return {CENTER_X + (column - BOX_CENTER) * 2, (row - BOX_TOP) * 2};
}

// Rows count from the ground here: row 83 lies on GROUND_Y, and the group's row 82 gives y = 186 -
// 2 = 184.
QPointF Portada::city_cell(int column, int row) {
    return {CENTER_X + (column - BOX_CENTER) * 2, GROUND_Y + (row - BOX_HOOD_TOP) * 2};
}

QImage Portada::santa_hats(const QSize& group) {
    QImage image(group.width(), group.height() + HAT_MARGIN, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and paint_hat writes only the filled cells.
    image.fill(Qt::transparent);
    for (const Hat& hat : HATS)
        paint_hat(image, hat);
    return image;
}

QImage Portada::logo_snow(const QImage& logo) {
    QImage snow(logo.size(), QImage::Format_ARGB32);
    snow.fill(Qt::transparent);
    const QRgb top = ArtPalette::c(QStringLiteral("blanco_4")).rgba();
    const QRgb drip = ArtPalette::c(QStringLiteral("blanco_3")).rgba();
    const std::vector<char> mask = gold_mask(logo);
    const int w = logo.width();
    const int h = logo.height();
    // Checks only y, so x must already be in range. Rows outside the logo count as not gold, which
    // lets a gold pixel in the top row take snow.
    auto gold = [&](int x, int y) { return y >= 0 && y < h && mask[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(snow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Only the upper edge of a gold run takes snow: the pixel is gold and the one above it
            // is not.
            if (!gold(x, y) || gold(x, y - 1))
                continue;
            line[x] = top;
            // The drip falls on two columns in five, in a fixed pattern: on row 0 columns 0 and 3
            // get one, 1, 2 and 4 don't. The next row can't overwrite it, because that pixel has
            // gold above it and is skipped.
            if (gold(x, y + 1) && (7 * x + y) % 5 < 2)
                reinterpret_cast<QRgb*>(snow.scanLine(y + 1))[x] = drip;
        }
    }
    return snow;
}

QStringList Portada::pictures() {
    QStringList all;
    // The names _build asks for; a picture added there belongs here too if it is to be decoded
    // ahead.
    for (const char* name : {"portada_cielo", "portada_luna", "portada_punto", "portada_torre_lado",
                             "portada_torre", "portada_planeta", "portada_estrella",
                             "portada_grupo", "portada_ojos"})
        all << QStringLiteral(":/") + ART + QStringLiteral("escenarios/") + QLatin1String(name) +
                   QStringLiteral(".png");
    // The world's own pixel, which its veils and bars are scaled from.
    all << QStringLiteral(":/") + ART + LOGO << QStringLiteral(":/") + ART + QStringLiteral("props/pixel.png");
    return all;
}

// Works in view coordinates and takes `layer_x` off again at the end. With the layer at 0 and a
// logo 150 px wide, a view of 240 keeps the home x of 57; one of 180 leaves 22 px of room, so x is
// clamped to 4 + 22 = 26; one of 100 has no room and centres it at -25.
QPointF Portada::logo_at(double view_width, double layer_x, double logo_width) {
    const QPointF home = sky_cell(4, 11);
    const double room = view_width - 2 * LOGO_MARGIN - logo_width;
    if (room < 0)
        return {std::floor((view_width - logo_width) / 2) - layer_x, NARROW_LOGO_TOP};
    const double left = home.x() + layer_x;
    if (left >= LOGO_MARGIN && left <= LOGO_MARGIN + room)
        return home;
    return {std::clamp(left, LOGO_MARGIN, LOGO_MARGIN + room) - layer_x, NARROW_LOGO_TOP};
}

void Portada::_setup() {
    set_show_floor(false);
    set_festive_lights(false);
    NetizenWorld::_setup();
    // After the world's own layout, which places the layers.
    connect(view(), &OffscreenView::view_resized, this, &Portada::_fit_logo);
    // Gives the logo its first fit without waiting for a resize.
    call_deferred([this] { _fit_logo(); });
}

void Portada::_fit_logo() {
    if (!_logo || !_sky || !view())
        return;
    const QPointF at = logo_at(view()->view_size().width(), _sky->pos().x(), _logo->texture().width());
    // Leaving here when nothing moved avoids a needless redraw. The snow is still in place then,
    // since it is created at the logo's position and moved only with it.
    if (at == _logo->pos())
        return;
    _logo->setPos(at);
    // The snow is a child of the sky layer, not of the logo, so it has to be moved by itself.
    if (_snow)
        _snow->setPos(at);
    _mark_dirty();
}

QString Portada::_event() const {
    return NetizenArt::festive_now();
}

void Portada::_build() {
    const QString dir = QStringLiteral("escenarios/");
    // The sky goes on beside the stage and, in its lowest colour, below it.
    Sprite* sky = _sprite(dir + "portada_cielo.png", QPointF(0, 0), _sky);
    _wings(sky);
    // The null check also keeps tex.pixel from being asked for row -1 of an empty picture.
    if (const QImage& tex = sky->texture(); !tex.isNull() && view())
        view()->set_clear_color(QColor::fromRgba(tex.pixel(0, tex.height() - 1)));
    _sprite(dir + "portada_luna.png", sky_cell(46, 18), _sky)->set_name(QStringLiteral("Luna"));
    _logo = _sprite(LOGO, sky_cell(4, 11), _sky);
    _logo->set_name(QStringLiteral("Logo"));
    _twinkle(_sprite(dir + "portada_punto.png", sky_cell(45, 17), _sky), 0);

    _sprite(dir + "portada_torre_lado.png", city_cell(10, 67), _city);
    _sprite(dir + "portada_torre_lado.png", city_cell(59, 67), _city);
    _sprite(dir + "portada_torre.png", city_cell(25, 43), _city)
        ->set_name(QStringLiteral("Torre"));
    for (const QPoint& cell : PLANETS)
        _sprite(dir + "portada_planeta.png", city_cell(cell.x(), cell.y()), _city);
    // Staggered delays keep the stars out of step: 0, 0.7 and 1.4 s, with the dots below at 0.4
    // and 1.3 s.
    for (int i = 0; i < STARS.size(); ++i)
        _twinkle(_sprite(dir + "portada_estrella.png", city_cell(STARS[i].x(), STARS[i].y()), _city),
                 0.7 * i);
    for (int i = 0; i < DOTS.size(); ++i)
        _twinkle(_sprite(dir + "portada_punto.png", city_cell(DOTS[i].x(), DOTS[i].y()), _city),
                 0.4 + 0.9 * i);
    _group = _sprite(dir + "portada_grupo.png", city_cell(0, 82), _city);
    _group->set_name(QStringLiteral("Grupo"));
    // The eyes are a picture of their own at the group's cell, so their alpha can change while the
    // group stays solid.
    Sprite* eyes = _sprite(dir + "portada_ojos.png", city_cell(0, 82), _city);
    eyes->set_name(QStringLiteral("Ojos"));
    _glow(eyes);
}

// Steps the sprite through TWINKLE_ALPHAS, six steps of 0.3 s or 1.8 s a cycle, with the position
// kept in the sprite's "paso" meta. Under reduced motion no job is made and the sprite stays as
// built.
void Portada::_twinkle(Sprite* sprite, double delay) {
    if (Motion::reduced)
        return;
    sprite->set_meta("paso", 0);
    auto start = [this, sprite] {
        _every(
            TWINKLE_STEP,
            [sprite] {
                const int step = (sprite->meta("paso").toInt() + 1) % int(TWINKLE_ALPHAS.size());
                sprite->set_meta("paso", step);
                set_alpha(sprite, TWINKLE_ALPHAS[step]);
            },
            sprite);
    };
    if (delay <= 0) {
        start();
        return;
    }
    // The delay is a job of its own on the sprite, so a sprite freed before it ends never
    // starts; it fires again every `delay` but starts the cycle once.
    _every(
        delay,
        [sprite, start] {
            if (sprite->meta("encendida").toBool())
                return;
            sprite->set_meta("encendida", true);
            start();
        },
        sprite);
}

// Like _twinkle but without a delay: eight steps of 0.35 s make a cycle of 2.8 s, in which the
// eyes go out fully once.
void Portada::_glow(Sprite* eyes) {
    if (Motion::reduced)
        return;
    eyes->set_meta("paso", 0);
    _every(
        GLOW_STEP,
        [eyes] {
            const int step = (eyes->meta("paso").toInt() + 1) % int(GLOW_ALPHAS.size());
            eyes->set_meta("paso", step);
            set_alpha(eyes, GLOW_ALPHAS[step]);
        },
        eyes);
}

// Removes the old decorations before deciding on new ones, so repeated calls don't pile up hats
// and the end of the event clears them. Deleting the snow also nulls _snow, which _fit_logo
// checks.
void Portada::_refresh_festive() {
    NetizenWorld::_refresh_festive();
    for (const QPointer<Sprite>& decoration : std::as_const(_decorations)) {
        if (!decoration)
            continue;
        // Leaving the scene first runs the exit hooks, as the backdrop frees its own nodes.
        if (decoration->scene())
            decoration->scene()->removeItem(decoration);
        delete decoration.data();
    }
    _decorations.clear();
    if (_event() != QStringLiteral("navidad") || !_group || !_logo)
        return;
    auto* hats = new Sprite(santa_hats(_group->texture().size()), QStringLiteral("GorrosSanta"));
    hats->set_centered(false);
    // The hats image is HAT_MARGIN taller than the group, so it starts that much higher and its
    // lower part lies exactly over the group.
    hats->setPos(_group->pos() - QPointF(0, HAT_MARGIN));
    _city->add_child(hats);
    auto* snow = new Sprite(logo_snow(_logo->texture()), QStringLiteral("NieveLogo"));
    snow->set_centered(false);
    snow->setPos(_logo->pos());
    _sky->add_child(snow);
    _snow = snow;
    _decorations = {hats, snow};
}
