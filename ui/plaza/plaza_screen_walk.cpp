// The plaza's per-frame walking: the own input, every figure's step and animation, the client
// bots' routine, the spot test, the camera and the upload of the own position.
#include "ui/plaza/plaza_screen.h"

#include "client/session.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "ui/plaza/plaza_bots.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_motion.h"
#include "ui/plaza/plaza_seats.h"
#include "ui/plaza/plaza_spots.h"
#include "ui/plaza/plaza_upload.h"
#include "ui/arte/netizen_art.h"

#include <QGraphicsProxyWidget>

#include <cmath>

namespace {

using M = PlazaMotion;

const QString WALK_SIDE = QStringLiteral("caminar");
const QString WALK_UP = QStringLiteral("caminar_arriba");
const QString WALK_DOWN = QStringLiteral("caminar_abajo");
const QString LOOK_UP = QStringLiteral("quieto_arriba");
const QString REST = QStringLiteral("descansar");

} // namespace

// Returns no direction while an embedded text widget has the focus; letters and arrows count
// alike.
QPointF PlazaScreen::_key_direction() const {
    if (!tree())
        return {};
    // Keys typed into a text field are not steps.
    if (QGraphicsItem* focus = tree()->focusItem(); focus && dynamic_cast<QGraphicsProxyWidget*>(focus))
        return {};
    const auto held = [this](int a, int b) { return tree()->is_key_held(a) || tree()->is_key_held(b); };
    return M::key_direction(held(Qt::Key_A, Qt::Key_Left), held(Qt::Key_D, Qt::Key_Right),
                            held(Qt::Key_W, Qt::Key_Up), held(Qt::Key_S, Qt::Key_Down));
}

void PlazaScreen::_read_input() {
    PlazaActor* me = own();
    if (!me)
        return;
    const bool own_pose = time < me->pose_until;
    // Stops the figure but keeps walk_target, so a walk begun by a tap goes on once the game,
    // popup, wish or pose is over.
    if (playing || popup || wishing || own_pose) {
        me->target.reset();
        return;
    }
    const QPointF dir = M::input_direction(_key_direction(), stick_dir);
    const bool still = dir.isNull() && !walk_target;
    if (me->seated()) {
        if (still) {
            me->target.reset();
            return;
        }
        // Any wish to move gets a seated player up first, on screen at once and then at the hub.
        _stand(*me);
        if (_session)
            _session->plaza_stand();
    }
    if (!dir.isNull()) {
        // Keys or stick cancel a tapped goal; otherwise the figure would turn back to it on
        // release.
        walk_target.reset();
        me->target = M::aim(me->feet, dir);
    } else {
        // This also copies an empty goal, which is how the figure stops when there is no input.
        me->target = walk_target;
    }
}

void PlazaScreen::_walk_figures(double dt) {
    // Bots decide first, then every figure walks; nothing here adds or removes a figure.
    PlazaBots bots(*this, _ground);
    for (PlazaActor& a : actors) {
        if (a.bot)
            _apply_bot_events(bots.think(a, dt));
        _step(a, dt);
    }
}

void PlazaScreen::_step(PlazaActor& a, double dt) {
    // The own name alone is not enough: a bot must not be taken for the player.
    const bool mine = a.name == own_name && !a.bot;
    const M::Walker walker = a.bot ? M::Walker::Bot : (mine ? M::Walker::Own : M::Walker::Remote);
    const double speed = a.bot ? SPEED * PlazaBots::SPEED_SHARE : SPEED;
    const M::Step s = M::step(a.feet, a.target, speed, dt, walker, a.seated(),
                              [this](QPointF p) { return _ground.is_blocked(p); });
    a.feet = s.feet;
    if (s.done) {
        // The own figure's tapped goal has to go too, or _read_input would hand the same target
        // back on the next frame.
        a.target.reset();
        if (mine)
            walk_target.reset();
    }
    // Zero means no sideways movement, so the figure keeps the side it last faced.
    if (s.facing != 0)
        a.facing = s.facing;
    if (!s.heading.isEmpty())
        a.heading = s.heading;
    _animate(a, s.moving, mine, dt);
}

// Chooses the animation from movement and heading, lets poses and one-off animations finish, and
// then moves the pet along.
void PlazaScreen::_animate(PlazaActor& a, bool moving, bool mine, double dt) {
    QString wanted = REST;
    if (moving) {
        wanted = a.heading == QLatin1String("arriba") ? WALK_UP
                 : a.heading == QLatin1String("abajo") ? WALK_DOWN
                                                       : WALK_SIDE;
    } else if ((a.bot && a.plan == QLatin1String("arcade")) || (mine && playing) ||
               a.heading == QLatin1String("arriba")) {
        wanted = LOOK_UP;
        // Storing the heading keeps the figure turned to the machine after the game ends, until it
        // walks another way.
        a.heading = QStringLiteral("arriba");
    }
    const bool posing = time < a.pose_until;
    const bool dancing = posing && a.pose == QLatin1String("baile");
    int sway = 0;
    int lift = 0;
    if (dancing) {
        a.sprite->play(WALK_DOWN);
        a.sprite->set_speed_scale(0.6);
        // Swaps sides 2.5 times a second: t = 0 gives 1 and t = 0.4 gives -1.
        sway = int(std::floor(2.5 * time)) % 2 == 0 ? 1 : -1;
        // Adding the figure's x shifts the beat, so dancers in different places do not all rise
        // together.
        lift = int(std::floor(5.0 * time + a.feet.x())) % 4 == 0 ? 1 : 0;
    } else {
        // A pose blocks the switch altogether. Outside one, the celebrating and surprised
        // animations play to their end unless the figure starts to walk.
        const QString current = a.sprite->animation();
        if (!posing && wanted != current &&
            (moving || !a.sprite->is_playing() ||
             (current != QLatin1String("celebrar") && current != QLatin1String("sorpresa"))))
            a.sprite->play(wanted);
        // Undoes the slower speed that a dance leaves on the sprite.
        a.sprite->set_speed_scale(1.0);
    }
    const QString shown = a.sprite->animation();
    a.sprite->set_flip_h(a.facing < 0 && (shown == WALK_SIDE ||
                                          (posing && shown == QLatin1String("celebrar"))));
    a.sprite->setPos(-8 + sway, a.sprite->pos().y());
    a.dance_lift = lift;
    _trail_pet(a, dt);
}

void PlazaScreen::_trail_pet(PlazaActor& a, double dt) {
    QPointF wanted;
    // Seats with an even number put the pet on the left, odd ones on the right; beside a walker it
    // trails opposite the facing side.
    if (a.seated())
        wanted = a.feet + QPointF(a.seat % 2 == 0 ? -15 : 15, 6);
    else
        wanted = PlazaGeometry::out_of_fountain(a.feet + QPointF(-13.0 * a.facing, 3));
    // Closes a share of the gap per step: 0.2 of it at dt = 0.05. The cap at 1 keeps a long frame,
    // such as dt = 0.5, from overshooting.
    a.pet_pos += (wanted - a.pet_pos) * std::min(1.0, 4.0 * dt);
    const QImage& picture = a.pet->texture();
    if (picture.isNull())
        return;
    const double away = PlazaGeometry::distance(a.pet_pos, wanted);
    // A pet still catching up hops up to 2 pixels; one in place barely moves, and rounding shows
    // that as 0 or 1.
    const double hop = away > 1.5 ? std::abs(std::sin(12.0 * time)) * 2.0
                                  : std::abs(std::sin(2.0 * time)) * 0.6;
    a.pet->setPos(-std::floor(picture.width() / 2.0), -picture.height() - std::round(hop));
    a.pet->set_flip(a.facing < 0, false);
}

// ---- bots ----

void PlazaScreen::_sync_bots() {
    // The looks are drawn once and kept, so a bot index has the same look through later syncs.
    if (bot_looks.isEmpty())
        bot_looks = NetizenArt::variety(PlazaBots::MAX_BOTS, qint64(rng.next_u32()));
    const PlazaBots::Roster roster = PlazaBots(*this, _ground).sync();
    // Removals come before additions, so a name freed in this sync can be used again in it.
    for (const QString& name : roster.remove)
        _remove_actor(name);
    for (const PlazaBots::NewBot& b : roster.add) {
        PlazaActor& bot = _add_actor(b.name, b.feet, true, bot_looks.value(b.index), b.pet);
        bot.think = b.think;
    }
}

void PlazaScreen::_apply_bot_events(const QList<PlazaBots::Event>& events) {
    using Kind = PlazaBots::Event::Kind;
    for (const PlazaBots::Event& e : events) {
        PlazaActor* bot = actor(e.bot);
        // Events name their bot, and one that no longer has a figure is skipped.
        if (!bot)
            continue;
        switch (e.kind) {
        case Kind::Say:
            say(e.bot, engine::Tr::t(e.value));
            break;
        case Kind::Emote:
            emote(e.bot, e.value);
            break;
        case Kind::Snack:
            _give_snack(*bot, e.value, SNACK_SECONDS);
            break;
        case Kind::Coin:
            _throw_coin(*bot);
            break;
        case Kind::Gone:
        case Kind::Back:
            _show_figure(*bot, e.kind == Kind::Back);
            // Only leaving flashes the portal; coming back just shows the figure.
            if (e.kind == Kind::Gone)
                _flash_portal();
            break;
        }
    }
}

void PlazaScreen::_show_figure(PlazaActor& a, bool shown) {
    a.holder->setVisible(shown);
    a.tag->setVisible(shown);
    // A figure without a pet picture keeps its pet holder hidden even when it returns.
    a.pet_holder->setVisible(shown && !a.pet->texture().isNull());
    if (!shown && a.bubble) {
        a.bubble->release();
        // The released bubble must not stay reachable through the actor.
        a.bubble = nullptr;
    }
}

// ---- the own figure: spots, camera, upload ----

void PlazaScreen::_check_me() {
    const QString spot = PlazaSpots::near(*this, _gift && _gift->isVisible());
    // The button is rewritten only when the spot changes; code that needs it written again clears
    // near.
    if (spot == near)
        return;
    near = spot;
    if (_hud)
        _hud->set_action(PlazaSpots::action_text(spot));
}

void PlazaScreen::_follow() {
    if (const PlazaActor* me = own())
        _stage->setPos(PlazaMotion::camera(size(), _stage->size(), me->feet));
}

void PlazaScreen::_send_position(double dt) {
    const PlazaActor* me = own();
    if (!me)
        return;
    // The tick comes before the session test, so its timer and last sent position are kept up even
    // without a session.
    if (const auto at = PlazaUpload::tick(last_sent, send_left, dt, me->feet); at && _session)
        _session->send_plaza_move(*at);
}
