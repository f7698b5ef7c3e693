/*
 * Keeps connected players in numbered plazas of at most SIZE members and tells them about each
 * other. Three structures describe a membership and must change together: _members holds the
 * person, _where the plaza number, and the plaza's own list the connection ids. Entering first
 * settles on a target, then leaves the old plaza, opens the new one if needed, registers the
 * person, and sends a snapshot to the newcomer and an arrival to the rest. Leaving undoes this and
 * erases a plaza once it is empty. Outgoing messages pass through the send callback, or for groups
 * through the broadcast callback when one is set.
 */
#include "server/plaza_hub.h"
#include "net/wire.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rounds to one decimal: 2.34 becomes 23.4, then 23, then 2.3.
double round_tenth(double v) {
    return std::round(v * 10.0) / 10.0;
}

} // namespace

PlazaHub::PlazaHub(SendFn send, std::int64_t random_seed)
    : _send(std::move(send)), _rng(Rng::from_seed(random_seed)) {}

// Numbers the days that begin REWARD_DAY_OFFSET seconds after midnight UTC. floor, unlike a plain
// cast, sends the second before day 0 to day -1; truncation would count it as day 0.
std::int64_t PlazaHub::reward_day(double unix_time) {
    return std::int64_t(std::floor((unix_time - double(REWARD_DAY_OFFSET)) / 86400.0));
}

// Cooldowns compare times that were added up from frame deltas; the tolerance keeps a throw
// exactly at the limit from being refused for a rounding error.
bool PlazaHub::_elapsed(double now, double since, double span) {
    // For example, since 0.1, now 0.3 and span 0.2 give 0.19999999999999998 in doubles, which the
    // tolerance accepts.
    return now - since >= span - 1e-9;
}

// Returns an empty string on success and a reason code on refusal. Refusals come before any
// change, so a refused player stays where they were. A positive `wanted` must name an open plaza;
// otherwise _choose picks one, and only that way are new numbers opened. Asking for the current
// plaza just sends a fresh snapshot.
QString PlazaHub::enter(int connection, const QJsonObject& info, int wanted,
                        const QList<int>& friend_ids, double now) {
    int current = plaza_of(connection);
    int target = 0;
    if (wanted > 0) {
        if (wanted == current) {
            _send_to(connection, _snapshot(connection, now));
            return {};
        }
        auto it = _plazas.find(wanted);
        if (it == _plazas.end())
            return QStringLiteral("plaza_no_existe");
        if (it->second.members.size() >= SIZE)
            return QStringLiteral("plaza_llena");
        target = wanted;
    } else {
        target = _choose(connection, friend_ids);
        if (target == current) {
            _send_to(connection, _snapshot(connection, now));
            return {};
        }
    }

    // This must come before the new registration, because leave() erases the connection's entries
    // in _where and _members. The empty reason means that the player gets no message about being
    // out, while those left behind still see the departure.
    if (current != 0)
        leave(connection, QString());

    Plaza& plaza = _open(target, now);
    Member m;
    m.id = connection;
    m.identity = info.value(QLatin1StringView("identidad")).toString();
    m.base_name = info.value(QLatin1StringView("nombre")).toString();
    m.look = info.value(QLatin1StringView("look")).toString();
    m.pet = info.value(QLatin1StringView("mascota")).toString();
    m.account = info.value(QLatin1StringView("cuenta")).toBool();
    // The name is settled before the newcomer joins the member list, so it is compared with the
    // others' names only.
    m.name = _unique_name(plaza, m.base_name);
    m.pos = PlazaGeometry::spawn_point(_rng);

    _members.insert(connection, m);
    _where.insert(connection, target);
    plaza.members.append(connection);

    // _snapshot finds the player through _where and _members, so both must be filled by now. The
    // newcomer already appears in it and is therefore left out of the arrival message.
    _send_to(connection, _snapshot(connection, now));
    QJsonObject entered{{wire::TYPE, wire::type::PLAZA_ARRIVAL},
                        {wire::key::PLAYER, _person(m, now)}};
    _to_all(plaza, entered, connection);
    return {};
}

// Picks the plaza with the most friends, then the one with the most people, then the lowest
// number. A plaza with 2 people, one of them a friend, beats one with 5 strangers. The player's
// own plaza competes too, without counting the player, so the answer may be to stay.
int PlazaHub::_choose(int connection, const QList<int>& friend_ids) const {
    int best = 0;
    int best_friends = -1;
    int best_people = -1;
    // Plazas are walked by increasing number, so a strictly better score is needed to replace
    // a lower-numbered choice.
    for (const auto& [number, plaza] : _plazas) {
        int others = 0;
        int friends = 0;
        for (int id : plaza.members) {
            if (id == connection)
                continue;
            ++others;
            if (friend_ids.contains(id))
                ++friends;
        }
        // Plazas with nobody else in them are left to the fallback below. Since the player is not
        // counted, their own plaza is never taken for full.
        if (others == 0 || others >= SIZE)
            continue;
        if (friends > best_friends || (friends == best_friends && others > best_people)) {
            best = number;
            best_friends = friends;
            best_people = others;
        }
    }
    if (best != 0)
        return best;
    // No company can be found: take the lowest number that is free or where the player is already
    // alone. With 1 and 2 full and the player alone in 3, this gives 3 and enter() moves nobody.
    for (int number = 1;; ++number) {
        auto it = _plazas.find(number);
        if (it == _plazas.end())
            return number;
        const QList<int>& members = it->second.members;
        if (members.size() == 1 && members.first() == connection)
            return number;
    }
}

// Returns the plaza, creating it on first use. The reference points into _plazas and must not be
// used after _drop_plaza erases that number.
PlazaHub::Plaza& PlazaHub::_open(int number, double now) {
    auto it = _plazas.find(number);
    if (it != _plazas.end())
        return it->second;
    Plaza plaza;
    plaza.number = number;
    plaza.next_attack = now + _rng.randf_range(ATTACK_FIRST_MIN, ATTACK_FIRST_MAX);
    // Numbers are reused after a plaza closes but serials are not, so a reopened plaza 1 can be
    // told from the earlier one.
    plaza.serial = ++_opened;
    Plaza& opened = _plazas.emplace(number, std::move(plaza)).first->second;
    _schedule(opened);
    return opened;
}

// Adds the first free number from 2 up: with "Ana" and "Ana 2" present, the next Ana becomes "Ana
// 3". Names have to be unique within a plaza because find() and the departure message identify
// people by name alone.
QString PlazaHub::_unique_name(const Plaza& plaza, const QString& base) const {
    auto taken = [&](const QString& name) {
        return std::any_of(plaza.members.begin(), plaza.members.end(), [&](int id) {
            const Member* m = _member(id);
            return m && m->name == name;
        });
    };
    if (!taken(base))
        return base;
    for (int n = 2;; ++n) {
        QString name = base + QLatin1Char(' ') + QString::number(n);
        if (!taken(name))
            return name;
    }
}

// Does nothing for a connection that is in no plaza; even a given reason is not sent then.
void PlazaHub::leave(int connection, const QString& reason) {
    auto where = _where.find(connection);
    if (where == _where.end())
        return;
    int number = where.value();
    // Copied now, because the departure message needs the name after the member entry is gone.
    QString name = _members.value(connection).name;
    _where.erase(where);
    _members.remove(connection);

    auto it = _plazas.find(number);
    Q_ASSERT(it != _plazas.end());
    if (it != _plazas.end()) {
        Plaza& plaza = it->second;
        plaza.members.removeOne(connection);
        // Invitations from the leaver are withdrawn, so that no one holds an invitation from
        // somebody who is no longer in the plaza.
        for (int id : std::as_const(plaza.members)) {
            Member& m = _members[id];
            if (m.invited_by == connection) {
                m.invited_by = -1;
                m.invite.clear();
            }
        }
        // After _drop_plaza the `plaza` reference is dangling, so nothing below may use it.
        if (plaza.members.isEmpty())
            _drop_plaza(number);
        else
            _to_all(plaza, QJsonObject{{wire::TYPE, wire::type::PLAZA_DEPARTURE},
                                       {wire::key::NAME, name}});
    }
    if (!reason.isEmpty())
        _send_to(connection,
                 QJsonObject{{wire::TYPE, wire::type::PLAZA_OUT}, {wire::key::REASON, reason}});
}

void PlazaHub::_drop_plaza(int number) {
    // Its queued wake is left behind and ignored: no plaza has its serial again.
    _plazas.erase(number);
}

// Describes every open plaza, full ones included, by increasing number. YOURS marks the one the
// asking connection is in.
QJsonArray PlazaHub::list(int connection, const QList<int>& friend_ids) const {
    QJsonArray entries;
    for (const auto& [number, plaza] : _plazas) {
        int friends = 0;
        for (int id : plaza.members)
            if (friend_ids.contains(id))
                ++friends;
        entries.append(QJsonObject{{wire::key::NUMBER, number},
                                   {wire::key::PLAYERS, int(plaza.members.size())},
                                   {wire::key::CAPACITY, SIZE},
                                   {wire::key::FRIENDS, friends},
                                   {wire::key::YOURS, plaza.members.contains(connection)}});
    }
    return entries;
}

// The list includes the connection itself and is empty when it is in no plaza.
QList<int> PlazaHub::members_with(int connection) const {
    const Plaza* plaza = _plaza_of(connection);
    return plaza ? plaza->members : QList<int>();
}

QString PlazaHub::name_of(int connection) const {
    const Member* m = _member(connection);
    return m ? m->name : QString();
}

// Looks for an exact name among the others in the same plaza. The player's own name gives -1, as
// does being in no plaza.
int PlazaHub::find(int connection, const QString& name) const {
    const Plaza* plaza = _plaza_of(connection);
    if (!plaza)
        return -1;
    for (int id : plaza->members) {
        if (id == connection)
            continue;
        const Member* m = _member(id);
        if (m && m->name == name)
            return id;
    }
    return -1;
}

// Matches lines by identity, not by connection or shown name, so lines of someone who has already
// left are still found. Only the log of the asker's current plaza is searched.
QStringList PlazaHub::said_by(int connection, const QString& identity) const {
    QStringList lines;
    if (const Plaza* plaza = _plaza_of(connection)) {
        for (const ChatLine& line : plaza->chat_log)
            if (line.identity == identity)
                lines.append(line.text);
    }
    return lines;
}

// The pointer leads into the hash: adding or removing a member may invalidate it, so it should not
// be kept across enter() or leave().
PlazaHub::Member* PlazaHub::_member(int connection) {
    auto it = _members.find(connection);
    return it == _members.end() ? nullptr : &it.value();
}

const PlazaHub::Member* PlazaHub::_member(int connection) const {
    auto it = _members.constFind(connection);
    return it == _members.cend() ? nullptr : &it.value();
}

// Gives null for a connection in no plaza: its number is 0, and plazas are numbered from 1.
PlazaHub::Plaza* PlazaHub::_plaza_of(int connection) {
    auto it = _plazas.find(plaza_of(connection));
    return it == _plazas.end() ? nullptr : &it->second;
}

const PlazaHub::Plaza* PlazaHub::_plaza_of(int connection) const {
    auto it = _plazas.find(plaza_of(connection));
    return it == _plazas.end() ? nullptr : &it->second;
}

QJsonObject PlazaHub::_person(const Member& m, double now) const {
    QJsonObject person{{wire::key::NAME, m.name}, {wire::key::X, m.pos.x()},
                       {wire::key::Y, m.pos.y()}, {wire::key::COLOR, m.look},
                       {wire::key::PET, m.pet},   {wire::key::SEAT, m.seat}};
    // A finished snack is left out even if its fields are still set. What is sent is the time
    // remaining, not the end time: until 12.5 at now 10.2 gives 2.3.
    if (!m.snack.isEmpty() && m.snack_until > now) {
        person.insert(wire::key::SNACK, m.snack);
        person.insert(wire::key::SNACK_SECONDS, round_tenth(m.snack_until - now));
    }
    return person;
}

// Gives an empty object when the connection is in no plaza. Raid data is added only while an
// attack is set.
QJsonObject PlazaHub::_snapshot(int connection, double now) const {
    const Plaza* plaza = _plaza_of(connection);
    const Member* me = _member(connection);
    if (!plaza || !me)
        return {};
    QJsonArray persons;
    for (int id : plaza->members)
        if (const Member* m = _member(id))
            persons.append(_person(*m, now));
    QJsonObject snapshot{{wire::TYPE, wire::type::PLAZA}, {wire::key::NUMBER, plaza->number},
                         {wire::key::CAPACITY, SIZE},     {wire::key::YOUR_NAME, me->name},
                         {wire::key::PLAYERS, persons},   {wire::key::ONLINE, people()}};
    if (!plaza->attack.isEmpty())
        snapshot.insert(wire::key::RAID, _raid_state(*plaza, now));
    return snapshot;
}

QJsonObject PlazaHub::_action(const Member& m, const QString& kind) const {
    return QJsonObject{
        {wire::TYPE, wire::type::PLAZA_ACTION}, {wire::key::NAME, m.name}, {wire::key::KIND, kind}};
}

void PlazaHub::_send_to(int connection, const QJsonObject& message) const {
    if (_send)
        _send(connection, message);
}

// Sends to every member but `except`; an id that is not in the plaza excludes nobody.
void PlazaHub::_to_all(const Plaza& plaza, const QJsonObject& message, int except) const {
    QList<int> receivers;
    receivers.reserve(plaza.members.size());
    for (int id : plaza.members)
        if (id != except)
            receivers.append(id);
    _deliver(receivers, message);
}

// `identity` is the one whose message this is: members for whom _ignores answers true are passed
// over. Without an _ignores callback everyone receives it.
void PlazaHub::_to_all_but_blockers(const Plaza& plaza, const QJsonObject& message,
                                    const QString& identity) const {
    QList<int> receivers;
    receivers.reserve(plaza.members.size());
    for (int id : plaza.members)
        if (!_ignores || !_ignores(id, identity))
            receivers.append(id);
    _deliver(receivers, message);
}

void PlazaHub::_deliver(const QList<int>& receivers, const QJsonObject& message) const {
    // Receivers are gathered before any send, so a callback that changes the plaza cannot
    // disturb the walk.
    if (_broadcast) {
        // The message is serialised once for all receivers, and an empty list causes no call. With
        // _broadcast set, _send is not used here.
        if (!receivers.isEmpty())
            _broadcast(receivers, QJsonDocument(message).toJson(QJsonDocument::Compact));
        return;
    }
    for (int id : receivers)
        _send_to(id, message);
}
