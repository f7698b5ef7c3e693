/*
 * Advances the waiting room's figures, pets and ball, and reports what happened as events.
 * set_members and move_figure bring in the room's data, while press, sit and stand act for the own
 * figure between frames. Within step the own input and each bot's decision set targets, figures
 * walk towards them, and only then do the ball and the own figure's checks run, on the new
 * positions. Seats taken by others are not stored but worked out from where their feet are.
 */
#include "ui/lobby/walk_model.h"

#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/lobby/walk_geometry.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

using G = WalkGeometry;

namespace {

// The zero vector stays zero, which avoids a division by zero.
QPointF unit(QPointF v) {
    const double n = G::length(v);
    return n > 0.0 ? v / n : QPointF();
}

// Caps the length at 1 but keeps shorter vectors: (1, 1) becomes about (0.71, 0.71), while (0.5,
// 0) is unchanged.
QPointF limited(QPointF v) { return G::length(v) > 1.0 ? unit(v) : v; }

} // namespace

WalkModel::WalkModel(qint64 seed) : _rng(Rng::from_seed(seed)), _ball(G::BALL_START) {}

// ---- members ----

WalkFigure& WalkModel::_add(const QString& name, QPointF at, bool bot) {
    // The reference returned at the end points into _figures and is good only until the list
    // changes. ready_at is a time on the model's own clock, 4 to 16 seconds after the bot is
    // added.
    WalkFigure f;
    f.name = name;
    f.feet = at;
    f.bot = bot;
    f.think = _rng.randf_range(1.0, 3.0);
    f.ready_at = _clock + _rng.randf_range(G::BOT_READY_MIN, G::BOT_READY_MAX);
    f.pet_pos = at + QPointF(13, 3);
    _figures.append(f);
    return _figures.last();
}

// Matches figures by name: new names are added, known remote figures are moved, and figures not
// listed are removed at the end. _me must be set first, because move_figure compares against it.
// Missing coordinates count as 0 and are clamped to (8, 92).
void WalkModel::set_members(const QJsonArray& players, const QString& me, const QString& host) {
    _me = me;
    QStringList listed;
    for (const QJsonValue& value : players) {
        const QJsonObject p = value.toObject();
        const QString name = p.value(wire::key::NAME).toString();
        const QPointF at =
            G::clamp_walk({p.value(wire::key::X).toDouble(0.0), p.value(wire::key::Y).toDouble(0.0)});
        listed.append(name);
        WalkFigure* f = figure(name);
        if (f == nullptr)
            f = &_add(name, at, p.value(wire::key::BOT).toBool(false));
        else if (name != _me && !f->bot)
            // The own figure and the bots keep their local positions.
            move_figure(name, at);
        f = figure(name);
        f->host = name == host;
        // A bot's ready state is decided by this model, so the incoming value must not overwrite
        // it.
        if (!f->bot)
            f->ready = p.value(wire::key::READY).toBool(false);
    }
    _figures.erase(std::remove_if(_figures.begin(), _figures.end(),
                                  [&](const WalkFigure& f) { return !listed.contains(f.name); }),
                   _figures.end());
}

// Returns false for an unknown name and for the own figure, whose position is decided locally.
bool WalkModel::move_figure(const QString& name, QPointF at) {
    WalkFigure* f = figure(name);
    if (f == nullptr || name == _me)
        return false;
    at = G::clamp_walk(at);
    const bool seated = G::seat_at(at) >= 0;
    // The laptop is left untouched until the figure has sat once; after that each move switches it
    // on or off.
    if (seated || f->laptop_made) {
        f->laptop = seated;
        f->laptop_made = f->laptop_made || seated;
    }
    // Sitting down, getting up and distances above 70 are jumps, other moves are walked. Walking
    // could not reach the sofa seats, since _step_figure keeps figures from entering the sofa. The
    // old target is dropped so that it does not pull the figure away again.
    if (seated || G::seat_at(f->feet) >= 0 || G::distance(at, f->feet) > G::TELEPORT) {
        f->feet = at;
        f->pet_pos = at + QPointF(-13, 3);
        f->target.reset();
    } else {
        f->target = at;
    }
    return true;
}

// ---- the frame ----

WalkEvents WalkModel::step(double dt, QPointF key_dir) {
    WalkEvents out;
    _clock += dt;
    _own_input(key_dir);
    for (int i = 0; i < _figures.size(); ++i) {
        WalkFigure& f = _figures[i];
        if (f.bot)
            _bot_decision(f, i, dt, out);
        _step_figure(f, dt, out);
    }
    _step_ball(dt);
    _own_checks(dt, out);
    return out;
}

void WalkModel::_own_input(QPointF key_dir) {
    WalkFigure* me = figure(_me);
    if (me == nullptr)
        return;
    // Clearing the target each frame holds a seated figure in place whatever the keys or the stick
    // say.
    if (_seated) {
        me->target.reset();
        return;
    }
    QPointF dir = key_dir;
    // Beyond a dead zone of 0.2 the stick takes over from the keys. At that limit the point ahead
    // is 1.2 away, still more than the distance of 1 that counts as arrived.
    if (G::length(stick_dir) > 0.2)
        dir = stick_dir;
    if (!dir.isNull()) {
        // A point just ahead, renewed each frame: the figure stops when the keys are let go.
        _walk_target.reset();
        me->target = me->feet + 6.0 * limited(dir);
    } else {
        me->target = _walk_target;
    }
}

void WalkModel::_bot_decision(WalkFigure& bot, int index, double dt, WalkEvents& out) {
    bot.think -= dt;
    // Going ready overrides any current walk. The pad slot follows from the list index, so index 5
    // takes slot 1.
    if (!bot.ready && !bot.going_ready && _clock > bot.ready_at) {
        bot.target = G::PAD_SLOTS[index % int(G::PAD_SLOTS.size())];
        bot.going_ready = true;
        return;
    }
    if (bot.think > 0.0)
        return;
    bot.think = _rng.randf_range(3.0, 7.0);
    const auto emote = [&] {
        out.emotes.append({bot.name, G::BOT_EMOTES.at(int(_rng.bounded(G::BOT_EMOTES.size())))});
    };
    // A bot that is ready or on its way no longer wanders, so its pad target is not replaced.
    if (bot.going_ready || bot.ready) {
        if (_rng.randf() < 0.25)
            emote();
        return;
    }
    // One draw picks the action: 55% a random walk, 20% a walk to the ball, 13% an emote and 12% a
    // phrase.
    const double r = _rng.randf();
    if (r < 0.55) {
        const double x = _rng.randf_range(14.0, 306.0);
        const double y = _rng.randf_range(96.0, 156.0);
        // A spot on the sofa is not drawn again; the bot just stands until its next decision.
        if (G::in_sofa({x, y}))
            bot.target.reset();
        else
            bot.target = QPointF(x, y);
    } else if (r < 0.75) {
        bot.target = _ball + QPointF(_rng.randf_range(-4.0, 4.0), 0.0);
    } else if (r < 0.88) {
        emote();
    } else {
        out.phrases.append({bot.name, int(_rng.randi_range(1, LobbyRules::QUICK_PHRASES))});
    }
}

void WalkModel::_step_figure(WalkFigure& f, double dt, WalkEvents& out) {
    f.moving = false;
    const bool own = _is_own(f);
    if (f.target) {
        const QPointF to = *f.target - f.feet;
        // Own figure 62, bots 46.5, remote figures 77.5 per second; the higher remote speed lets
        // them catch up with positions that arrive in steps.
        const double speed =
            G::SPEED * (own ? 1.0 : (f.bot ? G::BOT_SPEED : G::REMOTE_SPEED));
        // For the own figure the press target must go too, or _own_input would copy it back on the
        // next frame.
        const auto give_up = [&] {
            f.target.reset();
            if (own)
                _walk_target.reset();
        };
        if (G::length(to) < 1.0) {
            give_up();
        } else {
            // The step is capped at the remaining distance, so a long frame cannot overshoot the
            // target.
            const QPointF step = unit(to) * std::min(speed * dt, G::length(to));
            QPointF next = G::clamp_walk(f.feet + step);
            // Only entering is blocked, so a figure already inside can walk out. Going from (52,
            // 100) to (49, 103), the x move alone would enter the sofa, so the figure goes to (52,
            // 103).
            if (G::in_sofa(next) && !G::in_sofa(f.feet)) {
                // Slide along the sofa on the free axis.
                if (!G::in_sofa({next.x(), f.feet.y()}))
                    next = {next.x(), f.feet.y()};
                else if (!G::in_sofa({f.feet.x(), next.y()}))
                    next = {f.feet.x(), next.y()};
                else
                    next = f.feet;
            }
            // Hardly any progress means the way is blocked; giving up keeps the figure from
            // walking on the spot.
            if (G::distance(next, f.feet) < 0.01) {
                give_up();
            } else {
                // Uses the intended step, not the one after sliding, so the figure looks where it
                // wants to go. A nearly vertical step keeps the old facing.
                if (std::abs(step.x()) > 0.05)
                    f.facing = step.x() > 0 ? 1 : -1;
                f.heading = QStringLiteral("lado");
                // Vertical must clearly win: (3, 4) heads down because 4 exceeds 3.3, while an
                // exact diagonal stays sideways.
                if (std::abs(step.y()) > 1.1 * std::abs(step.x()))
                    f.heading = step.y() < 0 ? QStringLiteral("arriba") : QStringLiteral("abajo");
                f.feet = next;
                f.moving = true;
            }
        }
    }
    // going_ready is set together with a target, so a missing target means the walk is over,
    // whether the bot arrived or gave up.
    if (f.going_ready && !f.target) {
        f.going_ready = false;
        f.ready = true;
        f.heading = QStringLiteral("abajo");
        out.celebrate.append(f.name);
    }
    _follow_pet(f, dt);
    if (f.moving)
        _kick(f);
}

void WalkModel::_follow_pet(WalkFigure& f, double dt) {
    // The pet trails behind the facing direction. For a sofa seat it waits in front of the sofa at
    // y 132, for a puff to the right of the feet.
    QPointF wanted = f.feet + QPointF(-13.0 * f.facing, 3);
    const int seat = G::seat_at(f.feet);
    if (seat >= 0 && seat < G::SOFA_SEATS)
        wanted = {G::SEATS[seat].x(), G::SOFA.bottom() + 4};
    else if (seat >= 0)
        wanted = f.feet + QPointF(13, 3);
    f.pet_wanted = wanted;
    // Closes a share of the gap each frame; the cap at 1 prevents overshooting when dt exceeds
    // 0.25.
    f.pet_pos += (wanted - f.pet_pos) * std::min(1.0, 4.0 * dt);
}

void WalkModel::_kick(const WalkFigure& f) {
    if (G::distance(f.feet, _ball) >= G::KICK_REACH)
        return;
    QPointF away = _ball - f.feet;
    // With the ball practically at the feet there is no usable direction, so the facing decides.
    // The sideways lean added next is 0.3 against a length of 1, so the sum is never zero.
    away = G::length(away) < 0.1 ? QPointF(f.facing, 0) : unit(away);
    _ball_velocity = unit(away + QPointF(0.3 * f.facing, 0)) * G::KICK_SPEED;
}

void WalkModel::_step_ball(double dt) {
    _ball += _ball_velocity * dt;
    // The power makes the slowdown independent of the frame rate: two half seconds keep about
    // 0.424 each, together the same 0.18 as one full second.
    _ball_velocity *= std::pow(G::BALL_KEEP, dt);
    if (_ball.x() < G::WALK.left() || _ball.x() > G::WALK.right()) {
        _ball_velocity.setX(-_ball_velocity.x());
        // Putting the ball back on the edge keeps the next frame from finding it outside and
        // flipping its velocity again.
        _ball.setX(std::clamp(_ball.x(), G::WALK.left(), G::WALK.right()));
    }
    if (_ball.y() < G::WALK.top() || _ball.y() > G::WALK.bottom()) {
        _ball_velocity.setY(-_ball_velocity.y());
        _ball.setY(std::clamp(_ball.y(), G::WALK.top(), G::WALK.bottom()));
    }
    if (G::in_sofa(_ball)) {
        // Moving back by two steps undoes the one that entered the sofa and adds about one more
        // away from it.
        _ball_velocity = -_ball_velocity;
        _ball += _ball_velocity * 2.0 * dt;
    }
}

void WalkModel::_own_checks(double dt, WalkEvents& out) {
    const WalkFigure* me = figure(_me);
    if (me == nullptr)
        return;
    QString near = G::fixture_at(me->feet);
    // A wall fixture takes precedence over a free seat, but once seated the seat is what counts.
    if (_seated || (near.isEmpty() && free_seat_near(me->feet) >= 0))
        near = QString::fromLatin1(G::SEAT_THING);
    // near and pad are written to the events only when they change, and the celebration comes only
    // on stepping onto the pad.
    if (near != _near) {
        _near = near;
        out.near = near;
    }
    const bool on = G::on_pad(me->feet);
    if (on != _on_pad) {
        _on_pad = on;
        if (on)
            out.celebrate.append(_me);
        out.pad = on;
    }
    _report_left -= dt;
    // Reports need both 0.1 seconds since the last one and a move of 0.5. The timer also runs down
    // while standing, so the first move after a pause goes out without delay.
    if (_report_left <= 0.0 && G::distance(me->feet, _last_reported) >= G::REPORT_DISTANCE) {
        _report_left = G::MOVE_SEND_EVERY;
        _last_reported = me->feet;
        out.moved = me->feet;
    }
}

// ---- presses and seats ----

QString WalkModel::press(QPointF art) {
    // Pressing another figure returns its name and leaves the walk target as it was. If figures
    // overlap, the first in the list wins.
    for (const WalkFigure& f : _figures)
        if (!_is_own(f) && G::hits_figure(art, f.feet))
            return f.name;
    _walk_target = G::press_target(art);
    return {};
}

int WalkModel::free_seat_near(QPointF feet) const {
    int best = -1;
    double best_distance = 0.0;
    for (int i = 0; i < int(G::SEATS.size()); ++i) {
        if (!G::seat_in_reach(i, feet))
            continue;
        const bool taken = std::any_of(_figures.begin(), _figures.end(), [&](const WalkFigure& f) {
            return !_is_own(f) && G::seat_at(f.feet) == i;
        });
        if (taken)
            continue;
        const double d = G::distance(feet, G::SEATS[i]);
        if (best < 0 || d < best_distance)
            best = i, best_distance = d;
    }
    return best;
}

// Also returns true when already seated, but then leaves the report untouched.
bool WalkModel::sit(std::optional<QPointF>* report) {
    if (_seated)
        return true;
    WalkFigure* me = figure(_me);
    if (me == nullptr)
        return false;
    const int seat = free_seat_near(me->feet);
    if (seat < 0)
        return false;
    _seated = true;
    // Saved before the feet move to the seat, because stand() puts the figure back here.
    _stand_spot = me->feet;
    _walk_target.reset();
    me->target.reset();
    me->feet = G::SEATS[seat];
    me->heading = QStringLiteral("abajo");
    me->laptop = true;
    me->laptop_made = true;
    // Marks the seat position as reported, so _own_checks does not send it again; the caller gets
    // it through report.
    _last_reported = me->feet;
    if (report)
        *report = me->feet;
    return true;
}

// Returns the spot for the caller to report, since step will not: it already counts as the last
// reported position. Empty when not seated or when the own figure is gone.
std::optional<QPointF> WalkModel::stand() {
    if (!_seated)
        return std::nullopt;
    _seated = false;
    WalkFigure* me = figure(_me);
    if (me == nullptr)
        return std::nullopt;
    me->feet = _stand_spot;
    me->laptop = false;
    _last_reported = _stand_spot;
    return _stand_spot;
}

QPair<int, int> WalkModel::ready_count() const {
    const int ready = int(std::count_if(_figures.begin(), _figures.end(),
                                        [](const WalkFigure& f) { return f.ready; }));
    return {ready, int(_figures.size())};
}

const WalkFigure* WalkModel::figure(const QString& name) const {
    for (const WalkFigure& f : _figures)
        if (f.name == name)
            return &f;
    return nullptr;
}

// The pointer leads into _figures, so it must not be kept across a call that adds or removes
// members.
WalkFigure* WalkModel::figure(const QString& name) {
    for (WalkFigure& f : _figures)
        if (f.name == name)
            return &f;
    return nullptr;
}
