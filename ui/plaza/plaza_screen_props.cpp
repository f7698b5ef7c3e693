/*
 * Builds the plaza's scenery once and then animates it from the screen clock. The building half
 * fills sprites, labels and frame lists kept in members and registers ground blocks for the solid
 * props. The per-frame half creates nothing: it swaps frames, shifts regions and moves those same
 * sprites, mostly when a computed frame number differs from the one last shown. It uses the car,
 * gift, gift sign, drone and portal directly, so the props and signs have to be built before the
 * first animation step.
 */
#include "ui/plaza/plaza_screen.h"

#include "engine/label.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/resource_loader.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "ui/arte/plaza_art.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_backdrop.h"

#include <cmath>

using A = PlazaArt;

namespace {

// The world sorts by z first and by y within a layer: a layer's z sits far from the others.
constexpr double LAYER = 1000.0;

// Layer 1 gives z 1000 and layer -9 gives z -9000, while y-sorted props keep their small map row,
// so a layer lies wholly above or below them. It overwrites the z that _prop_texture sets, so call
// it afterwards.
void set_layer(engine::Node* node, int layer) { node->setZValue(layer * LAYER); }

// Turns a clock into a looping frame number: every(1.3, 6, 4) is floor(7.8) = 7, and 7 % 4 = 3.
// The frame count must not be 0.
int every(double t, double rate, int frames) { return int(std::floor(rate * t)) % frames; }

} // namespace

// Callers ask for a frame on every step; the texture is touched only when the number changes. A
// number outside the list is ignored and leaves the current picture standing.
void PlazaScreen::Blinker::show(int frame) {
    if (frame == shown || frame < 0 || frame >= frames.size())
        return;
    shown = frame;
    sprite->set_texture(frames[frame]);
}

// ---- the background ----

void PlazaScreen::_paint_background() {
    // Enlarged once here and drawn 1:1 under the world: scaling 560 x 310 pixels every frame
    // would cost most of the frame. The picture is opaque, so it is copied, not blended.
    const QImage picture = PlazaBackdrop::paint(navidad);
    _background = new engine::Sprite(
        picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32),
        QStringLiteral("Suelo"));
    _background->set_centered(false);
    _stage->add_child(_background);
    // The background joins the stage after other children may already be there, so it is moved to
    // the front of the list to lie under them.
    _stage->move_child_first(_background);
}

// ---- placing ----

engine::Sprite* PlazaScreen::_prop_texture(const QImage& texture, QPointF base, QPointF anchor) {
    auto* sprite = new engine::Sprite(texture);
    sprite->set_centered(false);
    // The anchor is the picture's own pixel that rests on the base point: with anchor {11, 40} and
    // base (100, 200) the top left corner lands at (89, 160).
    sprite->set_offset(-anchor);
    sprite->setPos(base);
    // The base row doubles as the sort key, so a prop standing lower on the map covers those
    // behind it.
    sprite->setZValue(base.y());
    _world->add_child(sprite);
    return sprite;
}

// Sprites and ground blocks are registered separately but from the same constants. A prop moved by
// its constant keeps both in step; one moved by its sprite alone would leave its obstacle behind.
void PlazaScreen::_props() {
    _bulbs.frames = {A::bulbs(117, 25, true), A::bulbs(117, 25, false)};
    _bulbs.sprite = _prop_texture(_bulbs.frames[0], {50, 35}, {0, 0});
    set_layer(_bulbs.sprite, -9);

    for (int i = 0; i < int(MACHINES.size()); ++i) {
        const QString game = QString::fromLatin1(MACHINES[i].game);
        const QString tone = game_tone(game);
        Machine m;
        m.lit = A::cabinet(game, tone, true);
        m.dim = A::cabinet(game, tone, false);
        // Shifts the blink phase from one cabinet to the next, so the row does not go dark in
        // unison.
        m.offset = 1.7 * i;
        m.sprite = _prop_texture(m.lit, MACHINES[i].base, {11, 40});
        m.sprite->set_name(QStringLiteral("Maquina_%1").arg(i));
        _machines.append(m);
        _block(PlazaGround::machine(MACHINES[i].base));
    }

    // The count of four must agree with the portal's call in _animate_props, since Blinker ignores
    // numbers past the list.
    for (int f = 0; f < 4; ++f)
        _portal.frames.append(A::portal(f));
    _portal.sprite = _prop_texture(_portal.frames[0], PORTAL, {32, 84});
    _portal.sprite->set_name(QStringLiteral("Portal"));
    _block(PlazaGround::portal_left(PORTAL));
    _block(PlazaGround::portal_right(PORTAL));

    // The water in one-row strips, each sorted by its own row, so a figure on the near rim
    // covers the rows behind it and is covered by those in front.
    _fountain_frames = {A::fountain(0), A::fountain(1)};
    const int left = int(FOUNTAIN.x()) - 42;
    for (int r = 0; r < _fountain_frames[0].height(); ++r) {
        // A strip holds the whole fountain picture and shows one row through its region. That lets
        // the animation swap only the texture when the water moves, with the regions left as set
        // here.
        auto* strip = new engine::Sprite(_fountain_frames[0]);
        strip->set_centered(false);
        strip->set_region(QRect(0, r, _fountain_frames[0].width(), 1));
        // Lifts the strip by one pixel, so the bottom edge of its row meets its sort key: row 0
        // covers y 193 to 194 and has z 194.
        strip->set_offset({0, -1});
        strip->setPos(left, 194 + r);
        strip->setZValue(194 + r);
        _world->add_child(strip);
        _fountain_rows.append(strip);
    }
    // Records the picture the strips already hold, so the first step swaps them only if the clock
    // asks for the other one.
    _fountain_frame = 0;
    _hologram_sheet = engine::ResourceLoader::image(QStringLiteral(":/") + HOLOGRAM);
    _hologram = _prop_texture(_hologram_sheet, FOUNTAIN + QPointF(0, 1), {12, 33});
    _hologram->set_name(QStringLiteral("Holograma"));
    _hologram->set_region(QRect(0, 0, HOLOGRAM_FRAME_WIDTH, _hologram_sheet.height()));

    for (QPoint b : BENCHES) {
        _prop_texture(A::bench(BENCH_WIDTH), b, {25, 12});
        _block(PlazaGround::bench(b));
    }
    for (QPoint l : LAMPS) {
        _prop_texture(A::lamp(), l, {5, 45});
        _block(PlazaGround::lamp(l));
    }
    for (int i = 0; i < int(TREES.size()); ++i) {
        const QPoint base = TREES[i].base;
        // At Christmas two of the trees become blinking pines. They keep the base, and the ground
        // block below is shared by both branches, so walkers meet the same obstacle either way.
        if (navidad && (i == 2 || i == 3)) {
            Blinker pine{nullptr, {A::pine(0), A::pine(1)}};
            pine.sprite = _prop_texture(pine.frames[0], base, {18, 58});
            pine.sprite->set_name(QStringLiteral("Pino_%1").arg(_pines.size()));
            _pines.append(pine);
        } else {
            _prop_texture(A::tree(QString::fromLatin1(TREES[i].tone)), base, {17, 53});
        }
        _block(PlazaGround::tree(base));
    }
    if (navidad) {
        _prop_texture(A::snowman(), SNOWMAN, {12, 33})->set_name(QStringLiteral("MunecoNieve"));
        _block(PlazaGround::snowman(SNOWMAN));
    }
    _booth.frames = {A::booth(navidad, true), A::booth(navidad, false)};
    _booth.sprite = _prop_texture(_booth.frames[0], BOOTH, {15, 61});
    _booth.sprite->set_name(QStringLiteral("Vestidor"));
    _block(PlazaGround::booth(BOOTH));

    // Starts hidden. Its visibility is also the state that says a gift is waiting: _refresh_gift
    // sets it, and the sign, the spot test and the snapshot's hint read it.
    _gift = _prop_texture(A::gift(), GIFT, {8, 14});
    _gift->set_name(QStringLiteral("RegaloEvento"));
    _gift->setVisible(false);

    // The same two positions and tones are repeated in _signs for the lettering; change both
    // together.
    for (auto [at, tone] : {std::pair{QPoint(70, 236), "cian"}, std::pair{QPoint(490, 236), "magenta"}})
        _prop_texture(A::sign_board(70, QString::fromLatin1(tone)), at, {35, 29});

    // Holds the index of a left lamp and the sag: {2, 8} hangs a garland from lamp 2 to lamp 3.
    // The length is the difference in x, so the right lamp must follow the left one in LAMPS.
    const std::array<std::pair<int, int>, 2> pairs{{{0, 16}, {2, 8}}};
    for (auto [first, sag] : pairs) {
        const QPoint a = LAMPS[first], b = LAMPS[first + 1];
        const int length = b.x() - a.x();
        Blinker g{nullptr, {A::garland(length, sag, 0), A::garland(length, sag, 1)}};
        // A lamp's picture starts 45 pixels above its base, so 42 hangs the garland three pixels
        // below the top.
        g.sprite = _prop_texture(g.frames[0], QPoint(a.x(), a.y() - 42), {0, 0});
        set_layer(g.sprite, 2);
        _garlands.append(g);
    }

    _drone.frames = {A::drone(true), A::drone(false)};
    _drone.sprite = _prop_texture(_drone.frames[0], FOUNTAIN, {8, 6});
    _drone.sprite->set_name(QStringLiteral("Dron"));
    set_layer(_drone.sprite, 3);

    _portal_sparks = new engine::Particles(QStringLiteral("ChispasPortal"));
    _portal_sparks->set_local_coords(true);
    _portal_sparks->set_amount(14);
    _portal_sparks->set_lifetime(2.6);
    _portal_sparks->set_emission_rect({26, 30});
    _portal_sparks->set_direction({0, -1});
    _portal_sparks->set_spread(10);
    _portal_sparks->set_gravity({0, 0});
    _portal_sparks->set_speed(6, 12);
    // The ramp ends in the same colour with zero alpha, so sparks fade out instead of vanishing at
    // the end of their life.
    QColor fade = A::c(QStringLiteral("magenta_2"));
    fade.setAlpha(0);
    _portal_sparks->set_color_ramp({{0.0, A::c(QStringLiteral("cian_2"))}, {1.0, fade}});
    _portal_sparks->setPos(QPointF(PORTAL) + QPointF(0, -10));
    set_layer(_portal_sparks, 1);
    _world->add_child(_portal_sparks);

    _prop_texture(A::kiosk(), KIOSK, {22, 35})->set_name(QStringLiteral("Kiosco"));
    _block(PlazaGround::kiosk(KIOSK));

    // The vehicle's picture is a strip of frames; one of them shows at a time.
    const QImage car = engine::ResourceLoader::image(QStringLiteral(":/") + VEHICLE);
    _car = _prop_texture(car, {_car_x, 8}, {0, 0});
    _car->set_name(QStringLiteral("Vehiculo"));
    _car->set_region(QRect(0, 0, car.width() / VEHICLE_FRAMES, car.height()));
    set_layer(_car, -9);

    _signs();
    if (navidad)
        _snow();
}

void PlazaScreen::_signs() {
    // Sign positions are written in plaza pixels and doubled here, matching the background's
    // twofold enlargement: {109, 47} becomes (218, 94).
    const auto sign = [this](const QString& text, int size, const QColor& color, QPointF at) {
        engine::Label* l = _outlined(text, size, color);
        _sign_at(l, at * 2);
        return l;
    };
    // A sign with a catalogue text keeps it in the current language.
    const auto tr_sign = [&sign](const char* key, int size, const QColor& color, QPointF at) {
        engine::Label* l = sign(QString(), size, color, at);
        l->set_text_key(QString::fromLatin1(key));
        return l;
    };
    // Signs made with the plain helper, like this one, read the same in every language.
    engine::Label* arcade = sign(QStringLiteral("ARCADE"), 20, Palette::NEON_MAGENTA, {109, 47});
    arcade->set_outline(8, QColor(0x3a, 0x0b, 0x2e));
    tr_sign("PLAZA_SIGN_CENTER", 9, Palette::NEON_CYAN, {double(PORTAL.x()), 49});
    tr_sign("PLAZA_SIGN_EXIT", 6, Palette::GREEN, {390, 84})
        ->set_name(QStringLiteral("LetreroSalida"));
    tr_sign("PLAZA_SIGN_RECORDS", 7, Palette::YELLOW, {280, 80});
    tr_sign("PLAZA_BOOTH", 8, Palette::NEON_CYAN, QPointF(BOOTH) + QPointF(0, -68));
    _gift_sign = tr_sign("PLAZA_GIFT_SIGN", 8, Palette::YELLOW, QPointF(GIFT) + QPointF(0, -21));
    _gift_sign->set_name(QStringLiteral("LetreroRegalo"));
    _gift_sign->setVisible(false);
    // The half pixel becomes whole once doubled: 236 - 23.5 = 212.5, which gives 425.
    for (auto [at, tone] : {std::pair{QPointF(70, 236), "cian"}, std::pair{QPointF(490, 236), "magenta"}})
        sign(QStringLiteral("MINI ARCADE"), 8, A::tone(QString::fromLatin1(tone), 3),
             at + QPointF(0, -23.5));
    sign(QStringLiteral("BYTES"), 8, Palette::YELLOW, QPointF(KIOSK) + QPointF(0, -27));
}

void PlazaScreen::_snow() {
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(A::c(QStringLiteral("luna")));
    QImage plus(3, 3, QImage::Format_ARGB32);
    plus.fill(Qt::transparent);
    for (QPoint p : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1), QPoint(1, 2)})
        plus.setPixel(p, A::c(QStringLiteral("luna")).rgba());
    // Describes one kind of flake; slow and fast bound its speed. The two kinds differ in number,
    // size, speed and opacity, which gives the fall some depth.
    struct Fall {
        const char* name;
        int amount;
        QImage flake;
        double slow, fast, alpha;
    };
    for (const Fall& f : {Fall{"Nieve", 130, dot, 10, 17, 0.65}, Fall{"NieveGrande", 45, plus, 14, 22, 0.8}}) {
        auto* snow = new engine::Particles(QString::fromLatin1(f.name));
        snow->set_local_coords(true);
        snow->set_amount(f.amount);
        snow->set_lifetime(26);
        // The pre-run is as long as a flake's life, so the air is already full of snow when the
        // screen opens.
        snow->set_pre_run(26);
        snow->set_emission_rect({310, 4});
        snow->set_direction({0.18, 1});
        snow->set_spread(10);
        snow->set_gravity({0, 0});
        snow->set_speed(f.slow, f.fast);
        snow->set_texture(f.flake);
        snow->set_color(QColor::fromRgbF(1, 1, 1, f.alpha));
        snow->setPos(280, -6);
        set_layer(snow, 6);
        _world->add_child(snow);
        _snowfall.append(snow);
    }
}

// ---- animation, from the one screen clock ----

void PlazaScreen::_animate_props() {
    // Reduced motion stills the loops; the big screen still turns its pages.
    const double t = Motion::reduced ? _car_time : time;
    // The car moves by the clock time since the last step. Under reduced motion t equals
    // _car_time, so the difference is 0 and the loops read from t hold their frame too.
    _car_x += VEHICLE_SPEED * (t - _car_time);
    _car_time = t;
    // The car leaves 40 pixels past the right edge and returns 50 before the left one, so the jump
    // happens out of sight.
    if (_car_x > MAP.width() + 40)
        _car_x = -50;
    if (const int frame = every(t, VEHICLE_FPS, VEHICLE_FRAMES); frame != _car_frame) {
        _car_frame = frame;
        const int cell = _car->texture().width() / VEHICLE_FRAMES;
        _car->set_region(QRect(cell * frame, 0, cell, _car->texture().height()));
    }
    // Whole pixels keep the picture crisp. The sine bobs the car by up to 2 around row 8, where it
    // was placed.
    _car->setPos(std::floor(_car_x), 8 + std::round(2 * std::sin(1.3 * t)));

    _portal.show(every(t, 6, 4));
    const int water = every(t, 3, 2);
    if (water != _fountain_frame) {
        _fountain_frame = water;
        for (engine::Sprite* strip : _fountain_rows)
            strip->set_texture(_fountain_frames[water]);
    }
    if (!_hologram_sheet.isNull()) {
        // At least one frame, so a sheet narrower than a single frame cannot make the modulo
        // divide by zero.
        const int frames = std::max(1, _hologram_sheet.width() / HOLOGRAM_FRAME_WIDTH);
        if (const int frame = every(t, 5, frames); frame != _hologram_frame) {
            _hologram_frame = frame;
            _hologram->set_region(QRect(HOLOGRAM_FRAME_WIDTH * frame, 0, HOLOGRAM_FRAME_WIDTH,
                                        _hologram_sheet.height()));
        }
    }
    _bulbs.show(every(t, 2.5, 2));
    for (Blinker& g : _garlands)
        g.show(every(t, 1.6, 2));
    for (Blinker& p : _pines)
        p.show(every(t, 1.2, 2));
    // An uneven flicker: frame 1 shows for one beat in four. At t = 0 the beat is 0 and gives
    // frame 1; at t = 0.7 it is 1 and gives frame 0.
    _booth.show(every(t, 1.5, 4) == 0 ? 1 : 0);

    const bool gift = _gift->isVisible();
    _gift_sign->setVisible(gift && near != QLatin1String("regalo"));
    if (gift) {
        const int hop = every(t, 2, 2) == 0 ? 2 : 0;
        if (hop != _gift_hop) {
            _gift_hop = hop;
            // The hop goes into the offset, not the position, so the gift's base and sort row stay
            // put. The -8 and -14 repeat the anchor given in _props.
            _gift->set_offset({-8, -14.0 - hop});
        }
        const QSizeF s = _gift_sign->size();
        // The hop is doubled because the sign lives at twice the scale: 2 for the gift is 4 here.
        // The height is read again each time, as a translated text may change it.
        _gift_sign->setPos(_gift_sign->pos().x(),
                           std::round(2.0 * (GIFT.y() - 21) - 2.0 * hop - s.height() / 2));
    }

    // An ellipse 150 wide and 26 high to either side of a point 70 above the fountain, plus a
    // small faster bob. At t = 0 the drone is at (150, -70) from it.
    const QPointF drone = FOUNTAIN + QPointF(150 * std::cos(0.35 * t),
                                             -70 + 26 * std::sin(0.35 * t) + 1.5 * std::sin(3 * t));
    _drone.sprite->setPos(std::round(drone.x()), std::round(drone.y()));
    _drone.show(every(t, 2, 2));

    for (Machine& m : _machines) {
        // A cabinet is dim for one half-second in three. With offset 1.7, t = 0 gives floor(1.7) =
        // 1, lit; t = 0.7 gives floor(3.1) = 3, dim.
        const int dim = int(std::floor(2 * t + m.offset)) % 3 == 0 ? 1 : 0;
        if (dim != m.shown) {
            m.shown = dim;
            m.sprite->set_texture(dim ? m.dim : m.lit);
        }
    }

    // The portal's flash fades from 1.6 times its colours back to normal.
    const double flash = std::max(0.0, _portal_flash_until - time) / PORTAL_FLASH;
    // Half-way through the flash k is 1.3. It reads time rather than t, so a flash already running
    // still fades out if reduced motion is switched on.
    const float k = float(1.0 + 0.6 * flash);
    if (_portal.sprite->self_tint().r != k)
        _portal.sprite->set_self_tint(engine::Tint(k, k, k, 1.0f));

    _step_screen();
}

// A new flash during an old one starts again from full brightness; the two do not add up.
void PlazaScreen::_flash_portal() {
    if (!Motion::reduced)
        _portal_flash_until = time + PORTAL_FLASH;
}
