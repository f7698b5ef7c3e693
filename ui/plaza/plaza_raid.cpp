/*
 * Keeps a virus raid's state between the hub's records and the drawn frame. Phase records, virus
 * lists and hits change the phase, the tally and the virus map at once, while step() advances the
 * countdown and the wandering by the frame's delta. Effects are queued as cues in the order they
 * arise and wait until take_cues() empties the queue. step() also stores the clock that bobbing,
 * blinking, flashes and tap spacing read, so drawn() and tap_at() answer for the moment of the
 * latest step.
 */
#include "ui/plaza/plaza_raid.h"

#include "core/json_util.h"
#include "core/rng.h"
#include "engine/tr.h"
#include "net/plaza_geometry.h"
#include "net/plaza_rules.h"
#include "net/wire.h"
#include "ui/palette.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
// Compared with the record's phase text exactly; a record with another phase matches no branch of
// apply_phase() and changes nothing.
const QString ALERT = QStringLiteral("alerta");
const QString ATTACK = QStringLiteral("ataque");
const QString END = QStringLiteral("fin");

QString two_digits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

void PlazaRaid::_cue(Cue::Kind kind, const QString& text, const QPointF& at, const QColor& color,
                     int count) {
    _cues.append(Cue{kind, text, at, color, count});
}

QList<PlazaRaid::Cue> PlazaRaid::take_cues() {
    // The exchange leaves an empty list behind, so a cue is handed out once.
    return std::exchange(_cues, {});
}

void PlazaRaid::apply_phase(const QJsonObject& info, bool game_open) {
    const QString phase = info.value(wire::key::PHASE).toString();
    const double seconds = info.value(wire::key::SECONDS).toDouble();
    if (phase == ALERT) {
        set_phase(ALERT, seconds);
        _cue(Cue::Kind::Sound, QStringLiteral("trampa"));
        _cue(Cue::Kind::Pose, QStringLiteral("sorpresa"));
        if (game_open)
            _cue(Cue::Kind::Toast, QStringLiteral("PLAZA_ATTACK_SCREEN_2"));
    } else if (phase == ATTACK) {
        // A record without a total keeps the earlier one, while a missing cleared count starts
        // again from 0.
        _total = int(json::int_of(info, wire::key::TOTAL, _total));
        _cleaned = int(json::int_of(info, wire::key::CLEARED, 0));
        // A repeated attack record refreshes the tally and the seconds without playing the opening
        // sound and hint again.
        if (_phase != ATTACK) {
            _cue(Cue::Kind::Sound, QStringLiteral("critico"));
            _cue(Cue::Kind::Toast, QStringLiteral("PLAZA_ATTACK_HINT"));
        }
        set_phase(ATTACK, seconds);
    } else if (phase == END) {
        // An end without a result just runs its own seconds: no summary, and the viruses stay in
        // the map.
        if (!info.contains(wire::key::WON)) {
            set_phase(END, seconds);
            return;
        }
        _summary = info;
        const bool won = info.value(wire::key::WON).toBool();
        _cue(Cue::Kind::Summary, won ? QStringLiteral("victoria") : QStringLiteral("error"));
        if (won)
            _cue(Cue::Kind::Pose, QStringLiteral("celebrar"));
        // The bursts need the viruses' positions, so they are queued before the map is cleared.
        for (const Virus& v : std::as_const(_viruses))
            _cue(Cue::Kind::Burst, QString(), drawn(v) - QPointF(0, 6), Palette::RED, 4);
        _viruses.clear();
        set_phase(END, PlazaRules::ATTACK_END_SECONDS);
    }
}

void PlazaRaid::set_phase(const QString& phase, double seconds) {
    _phase = phase;
    _seconds = std::max(0.0, seconds);
    // The summary outlives the phase records and goes when the phase becomes empty, which step()
    // brings about once the end phase has run out. SummaryGone is queued only if there was a
    // summary to drop.
    if (phase.isEmpty() && !_summary.isEmpty()) {
        _summary = {};
        _cue(Cue::Kind::SummaryGone, QString());
    }
}

void PlazaRaid::clear_viruses() {
    _viruses.clear();
}

void PlazaRaid::add_viruses(const QJsonArray& list, Rng& rng) {
    for (const QJsonValue& entry : list) {
        const QJsonObject o = entry.toObject();
        const int id = int(json::int_of(o, wire::key::ID, -1));
        // A known id is skipped, so a repeated list does not send a wandering virus back to its
        // spawn point; an entry without an id reads as -1 and is dropped.
        if (id < 0 || _viruses.contains(id))
            continue;
        Virus v;
        v.id = id;
        v.kind = o.value(wire::key::KIND).toString(QStringLiteral("bicho"));
        v.life = int(json::int_of(o, wire::key::LIFE, 1));
        v.home = QPointF(o.value(wire::key::X).toDouble(DEFAULT_SPAWN.x()),
                         o.value(wire::key::Y).toDouble(DEFAULT_SPAWN.y()));
        v.pos = v.goal = v.home;
        // The random first wait keeps viruses that arrive together from setting off in step.
        v.wait = rng.randf_range(0.0, 0.8);
        _viruses.insert(id, v);
        _cue(Cue::Kind::Burst, QString(), drawn(v) - QPointF(0, 6), Palette::NEON_MAGENTA, 4);
    }
}

void PlazaRaid::apply_hit(const QJsonObject& hit, const QString& own_name) {
    // The tally is taken before the lookup, so a hit on a virus this client does not hold still
    // counts.
    _cleaned = int(json::int_of(hit, wire::key::CLEARED, _cleaned));
    auto it = _viruses.find(int(json::int_of(hit, wire::key::ID, -1)));
    if (it == _viruses.end())
        return;
    const bool own = hit.value(wire::key::NAME).toString() == own_name;
    it->life = int(json::int_of(hit, wire::key::LIFE, 0));
    it->hit_until = _now + FLASH;
    if (it->life > 0) {
        if (own)
            _cue(Cue::Kind::Sound, QStringLiteral("golpe"));
        return;
    }
    // The position is copied out first because erasing the entry ends the iterator's use.
    const QPointF at = drawn(*it);
    _viruses.erase(it);
    _cue(Cue::Kind::Burst, QString(), at - QPointF(0, 6), own ? Palette::GREEN : Palette::NEON_CYAN,
         8);
    if (own) {
        _cue(Cue::Kind::Sound, QStringLiteral("acierto"));
        _cue(Cue::Kind::Float, QStringLiteral("+1"), at - QPointF(0, 20), Palette::GREEN);
    }
}

int PlazaRaid::_ceiling() const {
    // The tiny subtraction absorbs rounding drift: 3.0000000001 seconds shows 3, not 4, while 2.4
    // still shows 3.
    return int(std::ceil(_seconds - 1e-9));
}

bool PlazaRaid::step(double delta, double now, Rng& rng) {
    _now = now;
    if (_phase.isEmpty())
        return false;
    const int before = _ceiling();
    _seconds = std::max(0.0, _seconds - delta);
    // True only when the shown whole second changes: from 5.02 with a delta of 0.05 to 4.97, the
    // ceiling goes from 6 to 5.
    const bool changed = _ceiling() != before;
    // Alert and attack stay in place at zero until the hub's next record; the end phase is the one
    // that closes itself here.
    if (_phase == ALERT) {
        if (changed && _ceiling() > 0)
            _cue(Cue::Kind::Sound, QStringLiteral("tic"));
    } else if (_phase == ATTACK) {
        for (Virus& v : _viruses)
            _move(v, delta, rng);
    } else if (_phase == END && _seconds <= 0.0) {
        set_phase(QString(), 0.0);
        return true;
    }
    return changed;
}

void PlazaRaid::_move(Virus& v, double delta, Rng& rng) const {
    v.wait -= delta;
    if (v.wait > 0.0)
        return;
    const QPointF to = v.goal - v.pos;
    const double distance = std::hypot(to.x(), to.y());
    // A new virus has its goal at home, so its first move lands here and picks a goal. Goals are
    // offset from home, not from the current position, so the wandering does not drift away.
    if (distance <= 1.0) {
        v.wait = rng.randf_range(0.3, 1.2);
        const double dx = rng.randf_range(-18.0, 18.0);
        const double dy = rng.randf_range(-8.0, 8.0);
        QPointF goal = v.home + QPointF(dx, dy);
        goal.setX(std::clamp(goal.x(), WANDER.left(), WANDER.right()));
        goal.setY(std::clamp(goal.y(), WANDER.top(), WANDER.bottom()));
        // Runs after the clamp, so the fountain has the last word on the goal.
        v.goal = PlazaGeometry::out_of_fountain(goal);
        return;
    }
    const double speed = v.kind == QLatin1String("malware") ? MALWARE_SPEED : BICHO_SPEED;
    // Capping at the remaining distance prevents overshoot. A bug moves 24 * 0.05 = 1.2 pixels in
    // a 0.05 second frame. Distance is above 1 here, so the division below cannot meet zero.
    const double travel = std::min(distance, speed * delta);
    v.pos += to / distance * travel;
    if (to.x() != 0.0)
        v.mirrored = to.x() < 0.0;
}

QPointF PlazaRaid::drawn(const Virus& v) const {
    QPointF at(std::round(v.pos.x()), std::round(v.pos.y()));
    // The bob flips six times a second, and adding the id puts neighbouring ids in opposite phase.
    // At 0.5 seconds id 3 gives 6, even, so it stands one pixel up; id 4 gives 7 and stays down.
    if (v.kind != QLatin1String("malware") && int(std::floor(6.0 * _now + v.id)) % 2 == 0)
        at.ry() -= 1.0;
    return at;
}

bool PlazaRaid::blinking(const Virus& v) const {
    // Blinks for half a second in every 3.5, shifted by id.
    return v.kind == QLatin1String("malware") && int(std::floor(2.0 * _now + v.id)) % 7 == 0;
}

int PlazaRaid::picture_height(const Virus& v) const {
    return v.kind == QLatin1String("malware") ? malware_height : bicho_height;
}

QRectF PlazaRaid::tap_box(const Virus& v) const {
    const QPointF at = drawn(v);
    const double h = picture_height(v);
    // Reaches 5 pixels above the picture and 4 below its base: a height of 8 gives a box 17 high.
    return QRectF(at.x() - 12.0, at.y() - h - 5.0, 24.0, h + 9.0);
}

PlazaRaid::Tap PlazaRaid::tap_at(const QPointF& point, const QPointF& own_feet, int* sent_id) {
    const Virus* best = nullptr;
    double best_distance = 0.0;
    for (const Virus& v : std::as_const(_viruses)) {
        if (!tap_box(v).contains(point))
            continue;
        const QPointF middle = drawn(v) - QPointF(0, picture_height(v) / 2.0);
        const double d = PlazaGeometry::distance(middle, point);
        // Where boxes overlap, the virus whose middle is nearest the tap wins.
        if (!best || d < best_distance) {
            best = &v;
            best_distance = d;
        }
    }
    if (!best)
        return Tap::Missed;
    // Reach is measured from where the player sees the virus; the hub judges its own copy.
    if (!PlazaGeometry::within(own_feet, drawn(*best), PlazaRules::VIRUS_REACH)) {
        _cue(Cue::Kind::Toast, QStringLiteral("ERR_VIRUS_LEJOS"));
        return Tap::TooFar;
    }
    // Checked after reach, so a tap that is too far neither starts the gap nor gets hidden by it.
    if (_now - _last_tap < TAP_GAP)
        return Tap::TooSoon;
    _last_tap = _now;
    // Flashes at once without touching life, which changes only when apply_hit() brings the hub's
    // answer.
    _viruses[best->id].hit_until = _now + FLASH;
    _cue(Cue::Kind::Sound, QStringLiteral("click"));
    if (sent_id)
        *sent_id = best->id;
    return Tap::Sent;
}

double PlazaRaid::tint_opacity() const {
    if (_phase == ALERT)
        return int(std::floor(4.0 * _now)) % 2 == 0 ? 0.24 : 0.10;
    if (_phase == ATTACK)
        return 0.07;
    return 0.0;
}

bool PlazaRaid::bar_shown() const {
    return _phase == ALERT || _phase == ATTACK;
}

QString PlazaRaid::bar_text() const {
    // Minutes and seconds are split from the rounded-up value, so 59.2 seconds reads as 1 and 00,
    // and 125 as 2 and 05.
    const int left = _ceiling();
    if (_phase == ALERT)
        return engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_ATTACK_ALERT")), {left});
    if (_phase == ATTACK)
        return engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_ATTACK_BAR")),
                                  {_cleaned, _total, left / 60, two_digits(left % 60)});
    return QString();
}

QString PlazaRaid::screen_count() const {
    if (_phase == ATTACK)
        return QStringLiteral("%1/%2").arg(_cleaned).arg(_total);
    return QString::number(_ceiling());
}
