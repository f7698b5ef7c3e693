/*
 * Builds a small demo scene once, on first entering the tree: a full-size world, a caption over a
 * corner and a repeater that makes the world celebrate. The netizens' places depend on the
 * control's size and scene position, so _layout_spots computes them separately, first through a
 * deferred call and then on each resize. stage_origin supplies the shift from stage pixels to the
 * control.
 */
#include "ui/arte/muestra_netizens.h"

#include "engine/label.h"
#include "ui/art_palette.h"
#include "ui/arte/netizen_world.h"

#include <cmath>

using namespace engine;

MuestraNetizens::MuestraNetizens() {
    set_name(QStringLiteral("MuestraNetizens"));
}

// Centres the stage horizontally and rests it on the bottom edge, in art pixels. A control smaller
// than the stage gives negative values, which crop both sides evenly and the top, never the floor.
QPoint MuestraNetizens::stage_origin(const QSizeF& size) {
    const int x = int(std::floor((size.width() / SCALE - NetizenWorld::STAGE.width()) / 2.0));
    const int y = int(std::floor(size.height() / SCALE - NetizenWorld::STAGE.height()));
    return {x, y};
}

void MuestraNetizens::_enter_tree() {
    if (_built)
        return;
    // Entering the tree again must not add a second set of children.
    _built = true;
    auto* world = new NetizenWorld;
    world->set_name(QStringLiteral("Mundo"));
    world->set_show_floor(true);
    add_child(world);
    world->set_full_rect();
    _world = world;

    auto* caption = new Label(CAPTION, QStringLiteral("Leyenda"));
    caption->set_font_size(9);
    caption->set_font_color(ArtPalette::c(QStringLiteral("amarillo")));
    caption->set_outline(3, ArtPalette::c(QStringLiteral("noche")));
    caption->set_mouse_filter(MouseFilter::Ignore);
    add_child(caption);
    caption->setPos(8, 6);
    // Free-placed, so it takes the size its text needs, now and whenever the font grows.
    QPointer<Label> c(caption);
    auto fit = [c] {
        if (c)
            c->set_size(c->minimum_size());
    };
    // The signal only reports later changes, so the first size has to be set by hand.
    fit();
    connect(caption, &Control::minimum_size_changed, caption, fit);
    _caption = caption;

    connect(this, &Control::resized, this, &MuestraNetizens::_layout_spots);
    // Deferred because _layout_spots does nothing until the world is inside the tree.
    call_deferred([this] { _layout_spots(); });

    auto* cheer = new NetizenWorld::Repeater(QStringLiteral("Celebrar"), CHEER_EVERY, [this] {
        if (_world)
            _world->react(QStringLiteral("celebrar"));
    });
    add_child(cheer);
}

void MuestraNetizens::_layout_spots() {
    if (!_world || !_world->is_inside_tree())
        return;
    const QPoint stage = stage_origin(size());
    const QPointF origin = scenePos();
    // Stage pixels to scene coordinates: with the stage at (10, 20) and SCALE 2, the point (148,
    // 144) lands at origin + (316, 328).
    auto at = [&](double x, double y) {
        return origin + QPointF((stage.x() + x) * SCALE, (stage.y() + y) * SCALE);
    };
    const double floor_y = NetizenWorld::STAGE.height() - NetizenWorld::FLOOR_HEIGHT;
    WorldSpot walker;
    walker.at = at(148, 144);
    walker.anim = QStringLiteral("caminar");
    // A distance rather than a point, so it is scaled without the stage shift.
    walker.patrol = 128.0 * SCALE;
    WorldSpot typist;
    typist.at = at(136, floor_y);
    typist.anim = QStringLiteral("escribir");
    typist.prop = QStringLiteral("terminal");
    WorldSpot resting;
    resting.at = at(188, floor_y);
    resting.anim = QStringLiteral("descansar");
    resting.prop = QStringLiteral("holograma");
    WorldSpot mender;
    mender.at = at(254, floor_y);
    mender.anim = QStringLiteral("reparar");
    mender.prop = QStringLiteral("reactor");
    _world->set_spots({walker, typist, resting, mender});
}
