// Staged figures: netizens, a pet, ledges, props and their patrols and reactions.
#include "ui/arte/netizen_world.h"

#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"

#include <cmath>

using namespace engine;

namespace {

// `offset` runs from the figure's feet to the position given to the prop, in art px.
struct PropSpec {
    const char* name;
    QPointF offset;
    double fps;
};

// Each name is matched against the spot's `prop` and also forms the image path, as in
// props/terminal.png, so the two must agree.
constexpr PropSpec PROPS[] = {
    {"terminal", {6, -22}, 4.0},
    {"holograma", {8, -34}, 5.0},
    {"reactor", {8, -64}, 6.0},
};

constexpr double PATROL_SPEED = 12.0; // art px per second
constexpr double PATROL_REST = 2.5;
// Seconds of drawing granted to a reaction beyond the staggered starts.
constexpr double REACTION_WINDOW = 1.5;

} // namespace

QString NetizenWorld::_event() const {
    return NetizenArt::festive;
}

// Entries can have become null since they were staged, so callers get only the live ones and an
// index here need not match the spot's index.
QList<AnimatedSprite*> NetizenWorld::staged_netizens() const {
    QList<AnimatedSprite*> out;
    for (const auto& n : _netizens) {
        if (n)
            out.append(n);
    }
    return out;
}

void NetizenWorld::set_spots(const QList<WorldSpot>& spots) {
    if (!_figures)
        return;
    // Patrols are stopped before their figures are freed, so no tween steps a figure during the
    // teardown.
    for (const auto& tween : std::as_const(_patrols)) {
        if (tween)
            tween->kill();
    }
    _patrols.clear();
    const auto children = _figures->childItems();
    for (QGraphicsItem* child : children)
        _free_now(child->toGraphicsObject());
    _netizens.clear();
    _pet.clear();
    for (int i = 0; i < spots.size(); ++i)
        _stage(i, spots[i]);
    _mark_dirty();
}

// Places one spot in a fixed order: the ledge first, so that the figure added after it is painted
// on top, then either a pet or a netizen with its prop and patrol.
void NetizenWorld::_stage(int index, const WorldSpot& spot) {
    // A scale of zero or below counts as 1.
    const int zoom = std::max(1, spot.scale);
    // Spots arrive in scene pixels and are turned into whole art pixels of this item. If
    // PIXEL_SCALE were 4, a spot 90 px right of the origin would give 22.5, floored to 22.
    const QPointF local = (spot.at - scenePos()) / PIXEL_SCALE;
    const QPointF feet(std::floor(local.x()), std::floor(local.y()));

    if (spot.ledge) {
        Sprite* ledge = _sprite(QStringLiteral("props/plataforma_flotante.png"),
                                feet + QPointF(-14, 0) * zoom, nullptr);
        ledge->set_name(QStringLiteral("Plataforma"));
        ledge->set_scale_xy(QPointF(zoom, zoom));
        if (NetizenArt::festive == QStringLiteral("navidad"))
            _add_ledge_snow(ledge);
        _figures->add_child(ledge);
    }

    // Filled only while empty, so later calls to set_spots reuse the same looks.
    if (_cast.isEmpty())
        _cast = NetizenArt::variety(CAST_SIZE);

    // A pet takes the whole spot: the early return skips colour, prop and patrol.
    if (!spot.mascota.isEmpty()) {
        AnimatedSprite* pet = CosmeticArt::mascot_sprite(spot.mascota);
        pet->set_scale_xy(QPointF(zoom, zoom));
        // The resting frame is measured to stand the pet on its feet. A frame of 17 x 12 gives a
        // half of (8, 12), so at zoom 2 the corner lies 16 left of and 24 above the feet.
        const QImage first = pet->sprite_frames().frame_texture(QStringLiteral("descansar"), 0);
        const QPointF half(std::floor(first.width() / 2.0), first.height());
        const QPointF top_left = feet - half * zoom;
        pet->setPos(std::floor(top_left.x()), std::floor(top_left.y()));
        pet->set_flip_h(spot.flip);
        _figures->add_child(pet);
        _pet = pet;
        return;
    }

    // An explicit colour wins. Otherwise the spot's index, which counts pet spots too, wraps
    // around the cast.
    const QString look = spot.color.isEmpty() ? _cast.value(index % CAST_SIZE) : spot.color;
    AnimatedSprite* netizen = NetizenArt::sprite(spot.anim, look);
    netizen->set_scale_xy(QPointF(zoom, zoom));
    // The feet are 8 px right of and 24 px below the sprite's corner, before zoom.
    const QPointF top_left = feet - QPointF(8, 24) * zoom;
    netizen->setPos(std::floor(top_left.x()), std::floor(top_left.y()));
    netizen->set_flip_h(spot.flip);
    _figures->add_child(netizen);
    _netizens.append(netizen);

    for (const PropSpec& p : PROPS) {
        if (spot.prop != QLatin1String(p.name))
            continue;
        _animated(QStringLiteral("props/%1.png").arg(QLatin1String(p.name)), feet + p.offset, 4,
                  p.fps, _figures);
        if (spot.prop == QStringLiteral("reactor"))
            _add_sparks(feet + QPointF(32, -62));
    }

    // The distance is given in scene pixels, like the position, and may be negative to set off to
    // the left. With reduced or calm motion the netizen stays where it stands.
    if (spot.patrol != 0 && !Motion::reduced && !Motion::calm)
        _patrol(netizen, spot.patrol / PIXEL_SCALE);
}

// Queues two mirrored legs, out and back, so each round ends at the x where the next begins. Every
// callback checks its weak pointer, as the figure may be gone by then.
void NetizenWorld::_patrol(AnimatedSprite* netizen, double distance) {
    const double start = netizen->pos().x();
    // The tween runs on the view's own clock, so it stands still while the backdrop is hidden.
    Tween* tween = netizen->create_tween();
    tween->set_loops(0);
    QPointer<AnimatedSprite> who(netizen);
    QPointer<NetizenWorld> self(this);
    auto leg = [&](double from, double to) {
        tween->tween_callback([who, to] {
            if (!who)
                return;
            // The facing is chosen when the leg begins, from where the figure really stands: it
            // flips when the target is to the left.
            who->set_flip_h(to < who->pos().x());
            who->play(QStringLiteral("caminar"));
        });
        // The time follows from the distance, so all patrols walk at one speed: 24 px take 2 s.
        tween->tween_method(
            [who, self](const QVariant& v) {
                if (!who)
                    return;
                // Only whole pixels count. Values 10.2 and 10.4 both round to 10, so the second
                // returns early and asks for no repaint.
                const double x = std::round(v.toDouble());
                if (x == who->pos().x())
                    return;
                who->setPos(x, who->pos().y());
                if (self)
                    self->_mark_dirty();
            },
            from, to, std::abs(distance) / PATROL_SPEED);
        tween->tween_callback([who] {
            if (who)
                who->play(QStringLiteral("descansar"));
        });
        tween->tween_interval(PATROL_REST);
    };
    leg(start, start + distance);
    leg(start + distance, start);
    // Kept so that set_spots can kill it.
    _patrols.append(tween);
}

void NetizenWorld::_add_sparks(const QPointF& at) {
    if (Motion::reduced || Motion::calm)
        return;
    auto* sparks = new Particles(QStringLiteral("Chispas"));
    sparks->set_texture(_image(QStringLiteral("props/pixel.png")));
    sparks->set_amount(6);
    sparks->set_lifetime(2.4);
    sparks->set_local_coords(true);
    sparks->set_direction(QPointF(0, -1));
    sparks->set_spread(25.0);
    sparks->set_gravity(QPointF(0, -4));
    sparks->set_speed(4, 9);
    // The ramp ends in a colour of alpha 0, so a spark fades out over its life instead of
    // vanishing at once.
    QColor end = ArtPalette::c(QStringLiteral("cian_2"));
    end.setAlphaF(0);
    sparks->set_color_ramp({{0.0, ArtPalette::c(QStringLiteral("magenta_2"))}, {1.0, end}});
    sparks->set_fixed_fps(12);
    sparks->setPos(at);
    _figures->add_child(sparks);
}

// Netizens react one after another, each REACT_STAGGER later than the one before. The pet is left
// out and has react_pet.
void NetizenWorld::react(const QString& reaction) {
    const QList<AnimatedSprite*> netizens = staged_netizens();
    for (int i = 0; i < netizens.size(); ++i)
        NetizenArt::react(netizens[i], reaction, i * REACT_STAGGER);
    // The last of n figures starts at (n - 1) staggers, so drawing goes on for one stagger plus
    // the window after it.
    _keep_drawing(netizens.size() * REACT_STAGGER + REACTION_WINDOW);
}

void NetizenWorld::react_pet(const QString& reaction) {
    if (!_pet)
        return;
    NetizenArt::react(_pet, reaction);
    _keep_drawing(REACTION_WINDOW);
}
