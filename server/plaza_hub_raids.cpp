/*
 * Runs each plaza's virus raid through its phases: calm, "alerta", "ataque", "fin" and calm again.
 * `tick` takes the plazas whose wake time has come, moves each one phase step and queues it again
 * through `_schedule`. During an attack viruses come out in batches and `tap_virus` removes them;
 * the raid ends when its time runs out or when the last virus is cleaned. `_end_raid` then ranks
 * the members, decides the prizes and runs the reward callbacks, after which a plaza reference may
 * no longer be valid.
 */
#include "net/wire.h"
#include "server/plaza_hub.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString CALM;
const QString ALERT = QStringLiteral("alerta");
const QString ATTACK = QStringLiteral("ataque");
const QString CLOSING = QStringLiteral("fin");

double round_tenth(double v) {
    return std::round(v * 10.0) / 10.0;
}

} // namespace

void PlazaHub::tick(double now, double unix_time) {
    // The plazas whose wake has come (at or before now), in order of opening.
    std::vector<std::pair<std::uint64_t, int>> due;
    // The bound is the next double above `now`, so a wake exactly equal to `now` is taken in this
    // tick.
    _wake.take_due(std::nextafter(now, std::numeric_limits<double>::infinity()),
                   [&](double at, const std::pair<int, std::uint64_t>& key) {
                       // Rescheduling leaves older entries in the queue. An entry counts only if
                       // the plaza still has the same serial and its `wake` still equals the
                       // entry's time.
                       auto it = _plazas.find(key.first);
                       if (it == _plazas.end() || it->second.serial != key.second ||
                           it->second.wake != at)
                           return; // closed, or queued again under another time
                       // Marks the plaza as not queued. Otherwise `_schedule` would find an
                       // attacked plaza's wake unchanged at minus infinity, return early, and the
                       // raid would stall.
                       it->second.wake = std::numeric_limits<double>::infinity();
                       due.emplace_back(key.second, key.first);
                   });
    // Serial comes first in the pair, so this restores the order of opening whatever the wake
    // times were.
    std::sort(due.begin(), due.end());
    for (const auto& [serial, number] : due) {
        // A reward callback may make someone leave and close a plaza: looked up each time.
        auto it = _plazas.find(number);
        // The serial also tells apart a plaza that was closed and opened again under the same
        // number.
        if (it == _plazas.end() || it->second.serial != serial)
            continue;
        _tick_plaza(it->second, now, unix_time);
        it = _plazas.find(number);
        if (it != _plazas.end() && it->second.serial == serial)
            _schedule(it->second);
    }
}

void PlazaHub::_schedule(Plaza& plaza) {
    double at = plaza.phase_until;
    if (plaza.attack == CALM)
        at = plaza.next_attack;
    else if (plaza.attack == ATTACK)
        at = -std::numeric_limits<double>::infinity();
    if (at == plaza.wake)
        return; // already queued for that time
    // Overwriting `wake` is what makes an earlier entry stale. When a raid is won early, the entry
    // at minus infinity no longer matches and `tick` drops it.
    plaza.wake = at;
    _wake.schedule(at, {plaza.number, plaza.serial});
}

// One phase step per plaza and tick; the server ticks often enough that a phase never waits
// noticeably for the next.
void PlazaHub::_tick_plaza(Plaza& plaza, double now, double unix_time) {
    if (plaza.attack == CALM) {
        if (now >= plaza.next_attack)
            start_attack(plaza.number, now);
    } else if (plaza.attack == ALERT) {
        if (now >= plaza.phase_until)
            _begin_attack(plaza, now);
    } else if (plaza.attack == ATTACK) {
        _spawn_due(plaza, now);
        if (now >= plaza.phase_until)
            _end_raid(plaza, now, unix_time);
    } else if (plaza.attack == CLOSING) {
        if (now >= plaza.phase_until) {
            plaza.attack = CALM;
            // The pause runs from the end of the closing phase: if that ends at 200, the next raid
            // starts between 500 and 680.
            plaza.next_attack = now + _rng.randf_range(ATTACK_EVERY_MIN, ATTACK_EVERY_MAX);
        }
    }
}

void PlazaHub::start_attack(int number, double now) {
    auto it = _plazas.find(number);
    if (it == _plazas.end() || !it->second.attack.isEmpty())
        return;
    Plaza& plaza = it->second;
    plaza.attack = ALERT;
    plaza.phase_until = now + ATTACK_WARNING;
    // Needed when the call comes from outside `tick`, as the queue then still holds the old
    // `next_attack` time. Within `tick` the later `_schedule` finds the same time and does
    // nothing.
    _schedule(plaza);
    _to_all(plaza, QJsonObject{{wire::TYPE, wire::type::PLAZA_RAID},
                               {wire::key::PHASE, ALERT},
                               {wire::key::SECONDS, ATTACK_WARNING}});
}

void PlazaHub::_begin_attack(Plaza& plaza, double now) {
    plaza.attack = ATTACK;
    plaza.phase_until = now + ATTACK_SECONDS;
    plaza.viruses.clear();
    // Fixed for the whole raid: three people give 8 + 4 * 3 = 20, subject to VIRUS_MAX, and later
    // arrivals do not change it. `virus_next_id` is not reset, so a late tap meant for an earlier
    // raid matches no new virus.
    plaza.virus_total =
        std::min(VIRUS_BASE + VIRUS_PER_PERSON * int(plaza.members.size()), VIRUS_MAX);
    plaza.virus_out = 0;
    plaza.virus_cleaned = 0;
    for (int id : std::as_const(plaza.members))
        if (Member* m = _member(id))
            m->cleaned = 0;
    _to_all(plaza, QJsonObject{{wire::TYPE, wire::type::PLAZA_RAID},
                               {wire::key::PHASE, ATTACK},
                               {wire::key::SECONDS, ATTACK_SECONDS},
                               {wire::key::TOTAL, plaza.virus_total}});
    _spawn_due(plaza, now);
}

void PlazaHub::_spawn_due(Plaza& plaza, double now) {
    // Works back from the phase's end to the time since its start. A third of the viruses, rounded
    // up, is due at once and the rest evenly over the first 22 s. With 20 in total, 7 are due at 0
    // s, 7 + floor(6.5) = 13 at 11 s and all 20 at 22 s.
    double elapsed = ATTACK_SECONDS - (plaza.phase_until - now);
    double part = std::clamp(elapsed / (ATTACK_SECONDS * VIRUS_SPAWN_PART), 0.0, 1.0);
    int total = plaza.virus_total;
    int first = (total + 2) / 3;
    // The tolerance absorbs the rounding of clock sums, so the last batch is due at 22 s
    // exactly rather than a frame later.
    int due = std::min(total, first + int(std::floor((total - first) * part + 1e-9)));
    QJsonArray batch;
    while (plaza.virus_out < due) {
        ++plaza.virus_out;
        Virus v;
        v.id = plaza.virus_next_id++;
        // Counted by place in this raid, not by id: the 5th, 10th, 15th and so on are malware and
        // take three hits.
        v.malware = plaza.virus_out % MALWARE_EVERY == 0;
        v.life = v.malware ? MALWARE_LIFE : 1;
        v.pos = PlazaGeometry::virus_point(_rng);
        plaza.viruses.emplace(v.id, v);
        batch.append(_virus_record(v));
    }
    if (!batch.isEmpty())
        _to_all(plaza,
                QJsonObject{{wire::TYPE, wire::type::PLAZA_VIRUS}, {wire::key::VIRUS, batch}});
}

QString PlazaHub::tap_virus(int connection, int virus_id, double now, double unix_time) {
    Member* m = _member(connection);
    Plaza* plaza = _plaza_of(connection);
    if (!m || !plaza)
        return QStringLiteral("sin_plaza");
    if (plaza->attack != ATTACK)
        return QStringLiteral("sin_ataque");
    if (!_elapsed(now, m->last_tap, TAP_COOLDOWN))
        return {};
    auto it = plaza->viruses.find(virus_id);
    // Not an error: someone else may have cleaned this virus just before the tap arrived.
    if (it == plaza->viruses.end())
        return {};
    Virus& v = it->second;
    if (!PlazaGeometry::within(m->pos, v.pos, VIRUS_REACH))
        return QStringLiteral("virus_lejos");
    // Stamped once the tap is sure to hit, so a tap out of reach does not use up the cooldown.
    m->last_tap = now;
    // Copied to a local because `v` dangles after the erase below, and the message still needs the
    // value.
    int life = --v.life;
    if (life <= 0) {
        life = 0;
        plaza->viruses.erase(it);
        ++plaza->virus_cleaned;
        ++m->cleaned;
    }
    _to_all(*plaza, QJsonObject{{wire::TYPE, wire::type::PLAZA_VIRUS_HIT},
                                {wire::key::ID, virus_id},
                                {wire::key::NAME, m->name},
                                {wire::key::LIFE, life},
                                {wire::key::CLEARED, plaza->virus_cleaned}});
    // The total includes viruses not yet out, so clearing all those in sight early on does not end
    // the raid. `plaza` must not be used after this call.
    if (plaza->virus_cleaned >= plaza->virus_total)
        _end_raid(*plaza, now, unix_time);
    return {};
}

void PlazaHub::_end_raid(Plaza& plaza, double now, double unix_time) {
    bool won = plaza.virus_cleaned >= plaza.virus_total;
    // Leaving the attack phase before any callback runs means a tap made from inside one gets
    // "sin_ataque" and cannot end the raid twice.
    plaza.attack = CLOSING;
    plaza.phase_until = now + ATTACK_END_SECONDS;
    // Before the rewards: their callback may close the plaza.
    _schedule(plaza);
    plaza.viruses.clear();

    // Ties keep the order of entering.
    QList<int> ranked = plaza.members;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [this](int a, int b) { return _member(a)->cleaned > _member(b)->cleaned; });
    QJsonArray top;
    for (int id : std::as_const(ranked)) {
        const Member& m = *_member(id);
        // The list is sorted by count, so the first person with none ends the search; `top` may
        // hold fewer than three names, or be empty.
        if (top.size() >= 3 || m.cleaned <= 0)
            break;
        top.append(QJsonObject{{wire::key::NAME, m.name}, {wire::key::VIRUS, m.cleaned}});
    }

    // Decide every prize first, then send and credit: the reward callback belongs to the lobby
    // and may change the plaza.
    struct Outcome {
        int id;
        QString identity;
        QJsonObject message;
        int points;
    };
    std::int64_t today = reward_day(unix_time);
    if (won && today != _rewards_day) {
        // Counters of earlier days would be started afresh anyway; dropping them keeps the map
        // to today's winners.
        _rewards.clear();
        _rewards_day = today;
    }
    std::vector<Outcome> outcomes;
    for (int id : std::as_const(plaza.members)) {
        const Member& m = *_member(id);
        int points = 0;
        QString reason;
        if (won) {
            if (m.cleaned <= 0) {
                reason = QStringLiteral("nada");
            } else if (!m.account) {
                reason = QStringLiteral("invitado");
            } else {
                // Keyed by identity, so wins in different plazas share one daily limit: the fourth
                // win of a day gives "tope" and no points. A new entry gets its day from the check
                // below.
                RewardCount& count = _rewards[m.identity];
                if (count.day != today)
                    count = RewardCount{today, 0};
                if (count.times >= ATTACK_REWARDS_PER_DAY) {
                    reason = QStringLiteral("tope");
                } else {
                    ++count.times;
                    points = ATTACK_PTS;
                }
            }
        }
        QJsonObject message{{wire::TYPE, wire::type::PLAZA_RAID},
                            {wire::key::PHASE, CLOSING},
                            {wire::key::WON, won},
                            {wire::key::CLEARED, plaza.virus_cleaned},
                            {wire::key::TOTAL, plaza.virus_total},
                            {wire::key::TOP, top},
                            {"tuyos", m.cleaned},
                            {wire::key::PRIZE, points},
                            {wire::key::PRIZE_REASON, reason}};
        outcomes.push_back({id, m.identity, message, points});
    }
    // Uses just the copies in `outcomes`, since a callback can remove members or the plaza itself.
    for (const Outcome& o : outcomes) {
        _send_to(o.id, o.message);
        if (o.points > 0 && _reward)
            _reward(o.id, o.identity, o.points);
    }
}

QString PlazaHub::attack_of(int connection) const {
    const Plaza* plaza = _plaza_of(connection);
    return plaza ? plaza->attack : QString();
}

QJsonArray PlazaHub::viruses_of(int connection) const {
    QJsonArray list;
    if (const Plaza* plaza = _plaza_of(connection))
        for (const auto& [id, v] : plaza->viruses)
            list.append(_virus_record(v));
    return list;
}

QJsonObject PlazaHub::_raid_state(const Plaza& plaza, double now) const {
    QJsonArray viruses;
    for (const auto& [id, v] : plaza.viruses)
        viruses.append(_virus_record(v));
    return QJsonObject{{wire::key::PHASE, plaza.attack},
                       {wire::key::SECONDS, round_tenth(std::max(0.0, plaza.phase_until - now))},
                       {wire::key::TOTAL, plaza.virus_total},
                       {wire::key::CLEARED, plaza.virus_cleaned},
                       {wire::key::VIRUS, viruses}};
}

QJsonObject PlazaHub::_virus_record(const Virus& v) {
    // `life` is what remains now, so a malware hit once is listed with 2.
    return QJsonObject{
        {wire::key::ID, v.id},
        {wire::key::KIND, v.malware ? QStringLiteral("malware") : QStringLiteral("bicho")},
        {wire::key::X, v.pos.x()},
        {wire::key::Y, v.pos.y()},
        {wire::key::LIFE, v.life}};
}
