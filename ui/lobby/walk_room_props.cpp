// The walk room's props in the world layer (terminal, booth, the window's passers-by, the ball,
// the pad glow), its Christmas decoration, and the small animations that run on their own.
#include "ui/lobby/walk_room.h"

#include "engine/resource_loader.h"
#include "engine/sprite.h"
#include "ui/arte/garland.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/plaza_art.h"
#include "ui/lobby/plaza_walkers.h"
#include "ui/lobby/walk_geometry.h"
#include "ui/lobby/walk_room_art.h"
#include "ui/lobby/window_snow.h"
#include "ui/motion.h"

#include <cmath>

using G = WalkGeometry;

namespace {

constexpr int TERMINAL_FRAMES = 4;

// The packaged sheet holds its four frames side by side, each a quarter of its width.
QRect terminal_frame(const QImage& sheet, int frame) {
    // The width rounds down, so a sheet not divisible by four loses its last columns. In a sheet
    // 128 wide, frame 2 starts at 64.
    const int width = sheet.width() / TERMINAL_FRAMES;
    return {frame * width, 0, width, sheet.height()};
}

// `at` is the picture's top left corner, since centring is off. `sort_y` becomes the z value, and
// a higher one is drawn in front, so props pass the row where they touch the floor.
engine::Sprite* prop(engine::Node* world, const QImage& image, const QString& name, QPointF at,
                     double sort_y) {
    auto* sprite = new engine::Sprite(image, name);
    sprite->set_centered(false);
    sprite->setPos(at);
    sprite->setZValue(sort_y);
    world->add_child(sprite);
    return sprite;
}

} // namespace

void WalkRoom::_add_props() {
    _terminal_sheet = engine::ResourceLoader::image(QStringLiteral(":/") + TERMINAL_SHEET);
    _terminal = prop(_world, _terminal_sheet, QStringLiteral("Terminal"), TERMINAL_AT,
                     TERMINAL_AT.y() + _terminal_sheet.height());
    // Without a region the sprite would show all four frames side by side.
    _terminal->set_region(terminal_frame(_terminal_sheet, 0));

    const bool navidad = NetizenArt::festive_now() == QLatin1String("navidad");
    const QImage booth = PlazaArt::booth(navidad);
    prop(_world, booth, QStringLiteral("Vestidor"), G::BOOTH + QPointF(-15, -61), G::BOOTH.y());

    _walkers = new PlazaWalkers(G::WINDOW);
    _walkers->setZValue(-1);
    _world->add_child(_walkers);

    // The offset puts the ball's start point at the middle of the picture's bottom row, just under
    // its outline.
    _ball = prop(_world, WalkRoomArt::ball(), QStringLiteral("Pelota"), G::BALL_START + QPointF(-6, -11),
                 G::BALL_START.y());
    // The glow sorts behind every figure while it is drawn on the pad.
    _glow = prop(_world, WalkRoomArt::pad_glow(), QStringLiteral("BrilloListo"),
                 QPointF(270 - 41, 141 - 12), 100);
    _glow->setVisible(false);
}

// Sets the pine, the garland and the snow together; _step_decor tests only the pine before using
// all three.
void WalkRoom::_add_christmas() {
    _pine = prop(_world, PlazaArt::pine(0), QStringLiteral("Pino"),
                 G::XMAS_PINE - G::XMAS_PINE_ANCHOR, G::XMAS_PINE.y());

    _garland = new Garland(QStringLiteral("Guirnalda"));
    _garland->wire_color = WalkRoomArt::c(QStringLiteral("verde_1"));
    _garland->metal = WalkRoomArt::c(QStringLiteral("metal_2"));
    const QStringList colours = {"rojo_3", "lima", "amarillo", "cian_1", "magenta_1"};
    for (int x = -80; x <= 399; ++x) {
        // The wire hangs in arcs 80 pixels wide, from y 28 at x = 0 down to 34 at x = 40.
        const double y = 28 + std::floor(6 * std::abs(std::sin(x * M_PI / 80)));
        _garland->wire.append(QPointF(x, y));
        // The remainder of a negative x is negative, so it is wrapped: -75 gives -5, then 5, and
        // gets a bulb. The colour index is wrapped likewise to stay within 0 to 4.
        if (((x % 10) + 10) % 10 == 5)
            _garland->bulbs.append({QPointF(x, y + 1),
                                    WalkRoomArt::c(colours.at(((x / 10) % 5 + 5) % 5))});
    }
    _garland->setZValue(-1);
    _world->add_child(_garland);
    _garland->redraw();

    _snow = new WindowSnow(G::WINDOW, WalkRoomArt::c(QStringLiteral("blanco_4")));
    _snow->setZValue(-1);
    _world->add_child(_snow);
}

void WalkRoom::_step_decor(double delta) {
    // The terminal's screen plays under reduced motion too.
    _terminal_time += delta;
    if (_terminal_time >= 1.0 / TERMINAL_FPS) {
        // A long frame advances the screen once and drops the whole periods missed: 0.6 seconds
        // leaves 0.1.
        _terminal_time = std::fmod(_terminal_time, 1.0 / TERMINAL_FPS);
        _terminal_frame = (_terminal_frame + 1) % TERMINAL_FRAMES;
        _terminal->set_region(terminal_frame(_terminal_sheet, _terminal_frame));
    }
    if (Motion::reduced)
        return;
    _decor_time += delta;
    if (_decor_time < DECOR_EVERY)
        return;
    // Subtracting keeps the surplus, so steps missed in a long frame are made up one per call:
    // after 1.2 seconds, 0.7 remains and the next call steps again.
    _decor_time -= DECOR_EVERY;
    ++_decor_steps;
    _walkers->step();
    if (_pine) {
        // The parity of the step count alternates the pine's two pictures.
        _pine->set_texture(PlazaArt::pine(_decor_steps % 2));
        _garland->phase = _decor_steps;
        _garland->redraw();
        _snow->fall();
    }
}
