// Public matchmaking: the search queues of 2, 3 and 4 seats, event-room queues, compatibility by
// ranking points, the matching pass, the computer fill, and the public room's wait with its
// waiting computer players.
#include "server/lobby_server.h"

#include <cmath>

#include "net/wire.h"
#include "server/bot_brain.h"
#include "server/salas_store.h"
#include "server/stats_store.h"

// ---- requests ----

void LobbyServer::_register_matchmaking_handlers(HandlerTable& table) {
    table.insert(wire::type::FIND_MATCH, &LobbyServer::_on_search);
    table.insert(wire::type::CANCEL_SEARCH, &LobbyServer::_on_cancel_search);
    table.insert(wire::type::EVENT_ROOMS, &LobbyServer::_on_event_rooms);
}

// All checks come before the peer is touched, so a refused search leaves it as it was. A peer's
// queue is 0 when it is not searching and otherwise the size whose queue holds it.
void LobbyServer::_on_search(int connection, const QJsonObject& message) {
    if (maintenance_at > 0.0) {
        _error(connection, QStringLiteral("mantenimiento"));
        return;
    }
    Peer& p = *_peer(connection);
    if (!p.room.isEmpty() || p.queue != 0) {
        _error(connection, QStringLiteral("ocupado"));
        return;
    }
    int size = 0;
    QString event;
    const QJsonValue sala = message.value(wire::key::ROOM);
    if (sala.isString() && !sala.toString().isEmpty()) {
        salas->refresh();
        const QJsonObject record = salas->find(sala.toString());
        if (record.isEmpty() ||
            SalasStore::state_of(record, event_clock()) != QStringLiteral("activa")) {
            _error(connection, QStringLiteral("evento_no_disponible"));
            return;
        }
        if (record.value(QStringLiteral("modo")).toString() == QStringLiteral("pvp")) {
            QString error;
            // An event in pvp mode must pass the same check as an ordinary pvp request, where 0
            // means refused with the reason in error.
            if (_requested_size({{wire::key::MODE, QStringLiteral("pvp")}}, error) == 0) {
                _error(connection, error);
                return;
            }
            size = PVP_SIZE;
        } else {
            // A missing or unusable count falls back to 0 and is then refused unless PUBLIC_SIZES
            // contains it.
            size = int(whole_number(record.value(QStringLiteral("jugadores")), 0));
            if (!PUBLIC_SIZES.contains(size)) {
                _error(connection, QStringLiteral("evento_no_disponible"));
                return;
            }
        }
        event = sala.toString();
    } else {
        QString error;
        size = _requested_size(message, error);
        if (size == 0) {
            _error(connection, error);
            return;
        }
    }
    // These fields must be set before the matching pass, since _compatible reads event, queued_at
    // and pr. With waiting_sent at 0 the first queue notice always goes out if the peer is still
    // queued, because a group counts at least its own seeker.
    p.event = event;
    p.queue = size;
    p.queued_at = _clock;
    p.pr = int(stats->pr(p.identity()));
    p.waiting_sent = 0;
    _queues[size].append(connection);
    _matching_pass(size);
    _broadcast_queue(size);
}

void LobbyServer::_on_cancel_search(int connection, const QJsonObject&) {
    if (_peer(connection)->queue == 0) {
        _error(connection, QStringLiteral("sin_busqueda"));
        return;
    }
    _leave_queue(connection);
    send(connection, {{wire::TYPE, wire::type::SEARCH_CANCELLED}});
}

void LobbyServer::_on_event_rooms(int connection, const QJsonObject&) {
    salas->refresh();
    send(connection,
         {{wire::TYPE, wire::type::EVENT_ROOMS}, {wire::key::ROOMS, salas->listed(event_clock())}});
}

// Works for a connection whose peer is already gone, and does nothing for one that was not queued.
void LobbyServer::_leave_queue(int connection) {
    int size = 0;
    if (Peer* p = _peer(connection)) {
        size = p->queue;
        p->queue = 0;
        p->event.clear();
    }
    // A connection already gone is looked for in every queue.
    for (auto it = _queues.begin(); it != _queues.end(); ++it)
        if (it.value().removeAll(connection) > 0)
            size = it.key();
    // Those still waiting may now have a smaller group, so their counts are worked out again.
    if (size != 0)
        _broadcast_queue(size);
}

// ---- compatibility and groups ----

bool LobbyServer::_compatible(const Peer& a, const Peer& b) const {
    // One account is never matched with itself; peers without a uid are exempt, as two blanks do
    // not mean the same account.
    if (!a.uid.isEmpty() && a.uid == b.uid)
        return false;
    if (a.event != b.event)
        return false;
    // Within one event, ranking points play no part.
    if (!a.event.isEmpty())
        return true;
    // The longer of the two waits widens the window for both. Were the window 100 and the growth
    // 5, a wait of 20 would allow a gap of 200 points.
    const double waited = _clock - qMin(a.queued_at, b.queued_at);
    return std::abs(a.pr - b.pr) <= SEARCH_WINDOW + SEARCH_WINDOW_GROWTH * waited;
}

// Starts with the connection itself and adds compatible others in queue order up to size. They are
// compared with this connection only, not with one another, so two queued peers can get different
// groups.
QList<int> LobbyServer::_group_for(int connection, int size) const {
    QList<int> group{connection};
    const Peer* me = peer(connection);
    if (me == nullptr)
        return group;
    for (int other : _queues.value(size)) {
        if (group.size() >= size)
            break;
        if (other == connection)
            continue;
        if (const Peer* p = peer(other); p != nullptr && _compatible(*me, *p))
            group.append(other);
    }
    return group;
}

// After each room formed, the pass starts over on a fresh copy of the queue, because the group has
// left it. It ends because every room shortens the queue: five mutually compatible peers in the
// queue of 2 give two rooms, and one keeps waiting.
void LobbyServer::_matching_pass(int size) {
    for (bool formed = true; formed;) {
        formed = false;
        const QList<int> queue = _queues.value(size);
        for (int connection : queue) {
            const QList<int> group = _group_for(connection, size);
            if (group.size() == size) {
                _start_public_room(size, group, 0);
                formed = true;
                break;
            }
        }
    }
}

void LobbyServer::_broadcast_queue(int size) {
    const QList<int> queue = _queues.value(size);
    for (int connection : queue) {
        Peer* p = _peer(connection);
        if (p == nullptr)
            continue;
        const int count = int(_group_for(connection, size).size());
        // A notice goes out only when the count differs from the last one sent to this peer.
        if (count == p->waiting_sent)
            continue;
        p->waiting_sent = count;
        send(connection, {{wire::TYPE, wire::type::QUEUED},
                          {wire::key::PLAYERS, size},
                          {wire::key::WAITING, count}});
    }
}

// Looks only at the head of each queue and opens at most one room per size in a call. In the queue
// of 4, a head that has waited long enough with one compatible peer gets a room with 2 computer
// players.
void LobbyServer::_bot_fill() {
    for (int size : {PVP_SIZE, 3, 4}) {
        const QList<int> queue = _queues.value(size);
        if (queue.isEmpty())
            continue;
        const Peer* first = peer(queue.first());
        if (first == nullptr || _clock - first->queued_at < BOT_FILL_WAIT)
            continue;
        const QList<int> group = _group_for(queue.first(), size);
        _start_public_room(size, group, size - int(group.size()));
    }
}

// ---- public rooms ----

void LobbyServer::_start_public_room(int size, const QList<int>& group, int bots) {
    const std::shared_ptr<Room> room = _new_room(true);
    room->size = size;
    room->mode = size == PVP_SIZE ? QStringLiteral("pvp") : QStringLiteral("educativo");
    // The event is read from the first member before the loop below clears it. _compatible admits
    // only peers of the same event, so it holds for the whole group.
    if (const Peer* first = peer(group.first()); first != nullptr && !first->event.isEmpty()) {
        room->event = first->event;
        room->event_rules = salas->find(first->event).value(QStringLiteral("reglas")).toObject();
    }
    for (int connection : group) {
        _queues[size].removeAll(connection);
        Peer* p = _peer(connection);
        if (p == nullptr)
            continue;
        p->queue = 0;
        p->event.clear();
        _add_member(*room, connection);
    }
    _broadcast_queue(size);
    // Without a public wait the match starts at once with the given number of computer players.
    // Otherwise that number is not used: _refresh_wait_bots derives it from the room's size and
    // members.
    if (public_wait_seconds <= 0.0) {
        _start_match(room, bots);
        return;
    }
    room->phase = Room::Phase::PublicWait;
    room->public_wait.left = public_wait_seconds;
    _refresh_wait_bots(*room);
    _broadcast_room(*room);
}

// Draws without repeats, so fewer than count names come back once the pool runs out.
QStringList LobbyServer::_draw_bot_names(int count, const QStringList& taken) {
    QStringList pool;
    for (const QString& name : BotBrain::NAMES)
        if (!taken.contains(name))
            pool.append(name);
    QStringList names;
    for (int i = 0; i < count && !pool.isEmpty(); ++i)
        names.append(pool.takeAt(int(rng.randi_range(0, pool.size() - 1))));
    return names;
}

void LobbyServer::_refresh_wait_bots(Room& room) {
    QStringList taken;
    QStringList looks;
    for (int member : room.members) {
        if (const Peer* p = peer(member))
            taken.append(p->name);
        looks.append(room.colors.value(member));
    }
    const int missing = room.size - int(room.members.size());
    // Surplus computer players go from the end, so the earlier ones keep their name and colour. In
    // a room of 4 with 1 member and 3 of them, a second member leaves 2 places and the last one is
    // removed.
    while (room.public_wait.bots.size() > qMax(0, missing))
        room.public_wait.bots.removeLast();
    for (const QJsonValue& bot : room.public_wait.bots) {
        taken.append(bot.toObject().value(QStringLiteral("nombre")).toString());
        looks.append(bot.toObject().value(QStringLiteral("color")).toString());
    }
    for (int i = int(room.public_wait.bots.size()); i < missing; ++i) {
        const QStringList name = _draw_bot_names(1, taken);
        if (name.isEmpty())
            break;
        const QString look = _free_color(looks);
        // Added to both lists at once, so the next computer player avoids this name and colour
        // too.
        taken.append(name.first());
        looks.append(look);
        room.public_wait.bots.append(
            QJsonObject{{QStringLiteral("nombre"), name.first()}, {QStringLiteral("color"), look}});
    }
}

void LobbyServer::_public_wait_tick(const std::shared_ptr<Room>& room, double delta) {
    bool all_ready = !room->members.isEmpty();
    for (int member : room->members)
        all_ready = all_ready && room->ready.value(member, false);
    // Only ever shortens the wait. Once time has been taken off, the remainder is no longer above
    // PUBLIC_ALL_READY, so the cut and its broadcast happen once.
    if (all_ready && room->public_wait.left > PUBLIC_ALL_READY) {
        room->public_wait.left = PUBLIC_ALL_READY;
        _broadcast_room(*room);
    }
    room->public_wait.left -= delta;
    if (room->public_wait.left > 0.0)
        return;
    room->public_wait.left = 0.0;
    room->phase = Room::Phase::Waiting;
    // Maintenance announced during the wait stops the match here: the members are dismissed and
    // the room is deleted.
    if (maintenance_at > 0.0) {
        _dismiss_members(*room, QStringLiteral("mantenimiento"));
        _delete_room(room->code);
        return;
    }
    // If this number equals that of the waiting computer players, _match_names keeps their names,
    // so the match opens with the ones picked during the wait.
    _start_match(room, room->size - int(room->members.size()));
}
