// The start of a match of either kind: the kinds' factories, seating the members, the loading
// phase with its timeline and departures, the loading state "cargando", the engine's start, the
// state flush and the per-room step of the tick.
#include "server/lobby_server.h"

#include "net/wire.h"
#include "server/room_match.h"

// Each kind of match registers its factory under its room mode in its own file.
const LobbyServer::MatchKinds& LobbyServer::match_kinds() {
    // The lambda runs once, when the static is first initialised, so every later call returns the
    // same table.
    static const MatchKinds kinds = [] {
        MatchKinds k;
        _register_trivia_kind(k); // lobby_trivia.cpp: "educativo"
        _register_duel_kind(k);   // lobby_duel.cpp: "pvp"
        return k;
    }();
    return kinds;
}

void LobbyServer::_register_loading_handlers(HandlerTable& table) {
    table.insert(wire::type::LOADED, &LobbyServer::_on_loaded);
}

// The names decide the seats: _match_names collects them, the factory builds the match from them,
// and _seat_members maps members onto match->seat_names(). The match must be stored in room->play
// and seated before _begin_loading, because that call flushes a state built from both.
void LobbyServer::_start_match(const std::shared_ptr<Room>& room, int bots) {
    room->play = {};
    QStringList bot_names;
    const QStringList names = _match_names(*room, bots, bot_names);
    // A room of any other mode plays trivia.
    const MatchFactory make =
        match_kinds().value(room->mode, match_kinds().value(QStringLiteral("educativo")));
    const std::shared_ptr<RoomMatch> match = make(*this, *room, names);
    // With no match, room->play stays as emptied above: the members get an error and nothing is
    // seated, opened or loaded.
    if (match == nullptr) {
        _broadcast(*room, {{wire::TYPE, wire::type::ERROR},
                           {wire::key::CODE, QStringLiteral("error_servidor")}});
        return;
    }
    room->play.match = match;
    _seat_members(*room, match->seat_names());
    match->prepare(room, bot_names);
    _open_match(*room);
    _begin_loading(room);
}

// Returns the names of members that still have a peer, in member order, followed by the computer
// names, which also go back through bot_names.
QStringList LobbyServer::_match_names(const Room& room, int bots, QStringList& bot_names) {
    QStringList names;
    for (int member : room.members)
        if (const Peer* p = peer(member))
            names.append(p->name);
    bot_names.clear();
    // Names already given out during the public wait are kept if their number still fits. With 2
    // waiting and 2 wanted both stay; with 2 waiting and 3 wanted, 3 are drawn afresh, avoiding
    // the members' names.
    if (room.public_wait.bots.size() == bots)
        for (const QJsonValue& bot : room.public_wait.bots)
            bot_names.append(bot.toObject().value(QStringLiteral("nombre")).toString());
    else
        bot_names = _draw_bot_names(bots, names);
    names += bot_names;
    return names;
}

// Finds each member's seat by name, then records seat, uid and identity under the peer's token
// instead of its connection number; colours go by seat. A member without a peer, or whose name has
// no seat, gets no entry.
void LobbyServer::_seat_members(Room& room, const QStringList& seat_names) {
    room.seats.clear();
    room.uids.clear();
    room.identities.clear();
    room.abandoned.clear();
    room.seat_colors.clear();
    room.load.loaded.clear();
    QSet<int> human_seats;
    for (int member : room.members) {
        const Peer* p = peer(member);
        if (p == nullptr)
            continue;
        const int seat = int(seat_names.indexOf(p->name));
        if (seat < 0)
            continue;
        human_seats.insert(seat);
        room.seats.insert(p->token, seat);
        const QString look = room.colors.value(member);
        room.seat_colors.insert(seat, look.isEmpty() ? NETIZEN_COLORS.first() : look);
        room.uids.insert(p->token, p->uid);
        room.identities.insert(p->token, p->identity());
        _resumable.insert(p->token, room.code);
        // Removing before appending keeps one entry per token and moves it to the end, as the most
        // recent.
        _resumable_order.removeAll(p->token);
        _resumable_order.append(p->token);
    }
    // Computer seats keep the colour they wore while waiting, else a colour no seat wears.
    for (int seat = 0; seat < seat_names.size(); ++seat) {
        if (human_seats.contains(seat))
            continue;
        QString look;
        for (const QJsonValue& bot : room.public_wait.bots)
            if (bot.toObject().value(QStringLiteral("nombre")).toString() == seat_names.at(seat))
                look = bot.toObject().value(QStringLiteral("color")).toString();
        if (look.isEmpty())
            look = _free_color(room.seat_colors.values());
        room.seat_colors.insert(seat, look);
    }
    // Reset only now: the loop above still reads the waiting colours, and _match_names needed the
    // waiting names earlier.
    room.public_wait = Room::PublicWait();
}

// ---- loading ----

void LobbyServer::_begin_loading(const std::shared_ptr<Room>& room) {
    // A loading time of zero or less skips the phase, and the engine starts within this same call.
    if (loading_seconds <= 0.0) {
        _start_match_engine(room);
        return;
    }
    room->phase = Room::Phase::Loading;
    room->load = Room::Load();
    _flush(room);
}

QJsonObject LobbyServer::_loading_info(const Room& room, int member) const {
    const QStringList names = room.play.match->seat_names();
    QHash<int, QString> token_of_seat;
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        token_of_seat.insert(it.value(), it.key());
    const int mine = _seat_of(room, member);
    QJsonArray seats;
    for (int seat = 0; seat < names.size(); ++seat) {
        const bool human = token_of_seat.contains(seat);
        const QString look = room.seat_colors.value(seat);
        seats.append(QJsonObject{
            {wire::key::NAME, names.at(seat)},
            {wire::key::COLOR, look.isEmpty() ? NETIZEN_COLORS.first() : look},
            {wire::key::READY, !human || room.load.loaded.contains(token_of_seat.value(seat))},
            {wire::key::SELF, seat == mine}});
    }
    return {{wire::TYPE, wire::type::LOADING},
            {wire::key::ROOM, room.code},
            {wire::key::MODE, room.play.match->mode()},
            {wire::key::PUBLIC, room.is_public},
            {wire::key::EVENT, !room.event.isEmpty()},
            {wire::key::ALL_READY, room.load.go >= 0.0},
            {wire::key::SECONDS, qMax(0.0, loading_seconds - room.load.time)},
            {wire::key::PLAYERS, seats}};
}

// Works in two stages. While load.go is negative it waits until each seat has loaded or been
// abandoned, which counts only from LOADING_MIN on; loading_seconds ends the wait regardless. Then
// go is set LOADING_GO ahead, and a later tick that reaches it starts the engine. With
// loading_seconds at 20 and one seat never loading, a tick landing on 20 sets go to 20 +
// LOADING_GO.
void LobbyServer::_loading_tick(const std::shared_ptr<Room>& room, double delta) {
    room->load.time += delta;
    if (room->load.go < 0.0) {
        bool everyone = true;
        for (auto it = room->seats.cbegin(); it != room->seats.cend(); ++it)
            everyone = everyone &&
                       (room->load.loaded.contains(it.key()) || room->abandoned.contains(it.key()));
        if ((everyone && room->load.time >= LOADING_MIN) || room->load.time >= loading_seconds) {
            room->load.go = room->load.time + LOADING_GO;
            _flush(room);
        }
        return;
    }
    if (room->load.time >= room->load.go)
        _start_match_engine(room);
}

void LobbyServer::_on_loaded(int connection, const QJsonObject&) {
    const Peer& p = *_peer(connection);
    const std::shared_ptr<Room> room = p.room.isEmpty() ? nullptr : _room_ptr(p.room);
    // A repeated message changes nothing and causes no second flush.
    if (room == nullptr || !room->loading() || room->load.loaded.contains(p.token))
        return;
    room->load.loaded.insert(p.token);
    _flush(room);
}

// A voluntary leaver is withdrawn from the match, while one merely cut off is just marked as not
// connected and keeps the seat. As long as members remain, loading goes on, and _loading_tick no
// longer waits for tokens in room->abandoned.
void LobbyServer::_loading_departure(const std::shared_ptr<Room>& room, const QString& token,
                                     bool voluntary) {
    const int seat = room->seats.value(token, -1);
    if (seat >= 0) {
        if (voluntary)
            _withdraw(*room, token, true);
        if (const std::shared_ptr<RoomMatch> match = room->play.match)
            match->set_connected(seat, false);
    }
    if (!room->members.isEmpty()) {
        _flush(room);
        return;
    }
    // With no members left there is nobody to wait for, so the engine starts at once. Its flush
    // may already end the match, which is why the match and the room are looked up again before
    // _end_match is called here.
    _start_match_engine(room);
    // A trivia match nobody can play any more ends here; a duel whose seats all left has
    // already ended with their forfeit.
    if (room->play.match != nullptr && _room_ptr(room->code) == room && _all_withdrawn(*room))
        _end_match(room);
}

// The phase changes before the flush, because _flush sends loading information for as long as the
// room is loading. Seats given up voluntarily during loading are passed to the engine, so that it
// knows of them from its start.
void LobbyServer::_start_match_engine(const std::shared_ptr<Room>& room) {
    room->phase = Room::Phase::Playing;
    if (const std::shared_ptr<RoomMatch> match = room->play.match) {
        QList<int> left;
        for (const QString& token : std::as_const(room->play.voluntary))
            if (room->seats.contains(token))
                left.append(room->seats.value(token));
        match->start(left);
    }
    _flush(room);
}

// Also true for a room with no seats at all.
bool LobbyServer::_all_withdrawn(const Room& room) const {
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        if (!room.abandoned.contains(it.key()))
            return false;
    return true;
}

// ---- the state flush ----

void LobbyServer::_flush(const std::shared_ptr<Room>& room) {
    // A copy, so the loop does not depend on room->members staying unchanged while messages go
    // out.
    const QList<int> members = room->members;
    if (room->loading()) {
        for (int member : members)
            send(member, _loading_info(*room, member));
        return;
    }
    // Holding the pointer keeps the match alive through the sends. Each member gets the final view
    // before _end_match runs, and callers must expect the match to be over when this returns.
    const std::shared_ptr<RoomMatch> match = room->play.match;
    if (match == nullptr)
        return;
    for (int member : members)
        send(member, match->view(*room, member));
    if (match->finished())
        _end_match(room);
}

// ---- the per-room step of the tick ----

void LobbyServer::_tick_rooms(double delta) {
    // Over a snapshot: a step may end a match and delete its room, or another room.
    std::vector<std::shared_ptr<Room>> rooms;
    rooms.reserve(_rooms.size());
    for (const auto& [code, room] : _rooms)
        rooms.push_back(room);
    for (const std::shared_ptr<Room>& room : rooms) {
        // Compares the room itself and not just its code, so a different room now stored under the
        // same code does not let the old one be stepped.
        if (_room_ptr(room->code) != room)
            continue; // deleted earlier in this pass
        // The phase is read once per pass: a room whose public wait ends here gets its first
        // loading step on the next tick.
        switch (room->phase) {
        case Room::Phase::Waiting:
            break;
        case Room::Phase::PublicWait:
            _public_wait_tick(room, delta);
            break;
        case Room::Phase::Loading:
            _loading_tick(room, delta);
            break;
        case Room::Phase::Playing:
            if (const std::shared_ptr<RoomMatch> match = room->play.match)
                match->tick(room, delta);
            break;
        }
    }
}
