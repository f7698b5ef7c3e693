// Rooms: codes, create, join by code, leave, the removal of a member in every phase, kick, ready
// marks, starting a private room, invitations, and the waiting room's chat, walking and stamps.
#include "server/lobby_server.h"

#include <cmath>

#include "core/json_util.h"
#include "net/code_rules.h"
#include "net/wire.h"
#include "server/chat_filter.h"
#include "server/room_match.h"
#include "server/stats_store.h"

namespace {

// Places repeat every four members: indexes 1 and 5 both give k = 1 and stand on the same spot.
QPointF spawn_point(int index) {
    const int k = index % 4;
    return LobbyServer::ROOM_SPAWN + LobbyServer::ROOM_SPAWN_STEP * k;
}

// Expects text already trimmed and in upper case. Anything of the wrong length or with a character
// outside the code alphabet is rejected without searching the rooms.
bool is_room_code(const QString& code) {
    if (code.size() != CodeRules::ROOM_LENGTH)
        return false;
    const QLatin1String alphabet(CodeRules::CHARS);
    for (const QChar c : code)
        if (!alphabet.contains(c))
            return false;
    return true;
}

// Rounds to the nearest half: 3.3 doubles to 6.6, rounds to 7 and gives 3.5, while 3.2 gives 3.0.
double round_half(double value) {
    return std::round(value * 2.0) / 2.0;
}

// A typed player id: trimmed, upper-cased, with the prefix added when missing.
QString normalised_player_id(const QString& typed) {
    // Upper-casing comes before the prefix test, so a prefix typed in lower case is recognised and
    // not added twice. Empty input becomes the bare prefix.
    QString id = typed.trimmed().toUpper();
    if (!id.startsWith(LobbyServer::PLAYER_ID_PREFIX))
        id.prepend(LobbyServer::PLAYER_ID_PREFIX);
    return id;
}
} // namespace

// The handlers in this table use the connection's peer without a null check, so they may be called
// only for a connection that still has one.
void LobbyServer::_register_room_handlers(HandlerTable& table) {
    table.insert(wire::type::CREATE_ROOM, &LobbyServer::_on_create_room);
    table.insert(wire::type::JOIN_ROOM, &LobbyServer::_on_join_room);
    table.insert(wire::type::LEAVE_ROOM, &LobbyServer::_on_leave_room);
    table.insert(wire::type::START, &LobbyServer::_on_start);
    table.insert(wire::type::KICK, &LobbyServer::_on_kick);
    table.insert(wire::type::INVITE, &LobbyServer::_on_invite);
    table.insert(wire::type::READY, &LobbyServer::_on_ready);
    table.insert(wire::type::CHAT, &LobbyServer::_on_chat);
    table.insert(wire::type::MOVE, &LobbyServer::_on_move);
    table.insert(wire::type::STAMP, &LobbyServer::_on_stamp);
}

// The shared pointer lets a caller go on using a room after _delete_room has taken it out of the
// map. Methods that may end or delete their own room depend on this.
std::shared_ptr<LobbyServer::Room> LobbyServer::_room_ptr(const QString& code) const {
    const auto it = _rooms.find(code);
    return it == _rooms.end() ? nullptr : it->second;
}

// A seeded value is an unsigned 32-bit number widened to 64 bits, so it is never negative and
// cannot be mistaken for the -1 that means no seed. Each seeded call also advances the generator
// that draws room codes.
qint64 LobbyServer::_engine_seed() {
    return _seeded ? qint64(rng.next_u32()) : -1;
}

// ---- sizes, codes, new rooms ----

int LobbyServer::_requested_size(const QJsonObject& message, QString& error) const {
    // Returns 0 for a refused request, with the reason in error. A duel request ignores the number
    // of players sent and uses the fixed size.
    const QJsonValue mode = message.value(wire::key::MODE);
    if (mode.isString() && mode.toString() == QStringLiteral("pvp")) {
        if (bank.format() != 5 || bank.concepts().isEmpty()) {
            error = QStringLiteral("pvp_no_disponible");
            return 0;
        }
        return PVP_SIZE;
    }
    const qint64 seats = whole_number(message.value(wire::key::PLAYERS), 0);
    // The cast and comparison catch numbers too big for an int: 4294967298 would otherwise shrink
    // to 2 and could pass as a normal size.
    if (qint64(int(seats)) != seats || !PUBLIC_SIZES.contains(int(seats))) {
        error = QStringLiteral("tamano_invalido");
        return 0;
    }
    return int(seats);
}

std::shared_ptr<LobbyServer::Room> LobbyServer::_new_room(bool is_public) {
    QString code;
    // Draws again until the code is unused. The room is registered while still empty, so the
    // caller has to add members; removal by _remove_member is what later deletes an emptied
    // waiting room.
    do {
        code.clear();
        for (int i = 0; i < CodeRules::ROOM_LENGTH; ++i)
            code += QLatin1Char(CodeRules::CHARS[rng.randi_range(0, CodeRules::ALPHABET_SIZE - 1)]);
    } while (_rooms.count(code) != 0);
    auto room = std::make_shared<Room>();
    room->code = code;
    room->is_public = is_public;
    _rooms.emplace(code, room);
    return room;
}

// Only the map lets go of the room here. Whoever still holds a shared pointer keeps a valid object
// that can no longer be found by its code.
void LobbyServer::_delete_room(const QString& code) {
    _rooms.erase(code);
}

QString LobbyServer::_unique_room_name(const Room& room, const QString& name) const {
    // Compares with the names shown in the room, numbers included. If "Zorro" and "Zorro 2" are
    // present, the next one becomes "Zorro 3".
    QSet<QString> taken;
    for (int member : room.members)
        if (const Peer* p = peer(member))
            taken.insert(p->name);
    if (!taken.contains(name))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(name).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// The connection must have a peer and must not be in the room yet. The name is chosen and the
// index taken before it joins the list; otherwise a player could collide with their own name.
void LobbyServer::_add_member(Room& room, int connection) {
    Peer& p = *_peer(connection);
    plazas.leave(connection, QStringLiteral("sala"));
    p.name = _unique_room_name(room, p.base_name);
    // The count before joining is the place in line: the third member gets index 2 and the
    // matching spawn point.
    const int index = int(room.members.size());
    p.room = room.code;
    room.members.append(connection);
    // Collects the looks of the others only, so the new member's colour can be chosen to differ
    // from those in use.
    QStringList taken;
    for (int member : room.members)
        if (member != connection)
            taken.append(room.colors.value(member));
    const QString identity = p.identity();
    room.colors.insert(connection,
                       _free_color(taken, stats->netizen(identity)) + _style_suffix(identity));
    room.ready.insert(connection, false);
    room.positions.insert(connection, spawn_point(index));
}

// ---- the room snapshot ----

QJsonObject LobbyServer::_room_snapshot(const Room& room, int member) const {
    // The same minimum is worked out in _on_start. The two must agree, or the start button and the
    // server's answer would contradict each other.
    const int minimum = room.mode == QStringLiteral("pvp") ? PVP_SIZE : MIN_TO_START;
    QString host_name;
    // A host of 0, or one who is no longer a member, leaves the name empty.
    if (room.host != 0 && room.members.contains(room.host))
        if (const Peer* h = peer(room.host))
            host_name = h->name;
    QJsonArray people;
    bool all_ready = true;
    for (int id : room.members) {
        const Peer* p = peer(id);
        if (p == nullptr)
            continue;
        const bool is_host = id == room.host;
        // The host counts as ready whatever their mark says, so only the other members can hold
        // back the start.
        const bool ready = is_host || room.ready.value(id, false);
        all_ready = all_ready && ready;
        // A member without a stored position, such as one who resumed during a match, is shown at
        // the base spawn point.
        const QPointF at = room.positions.value(id, ROOM_SPAWN);
        const QString look = room.colors.value(id);
        people.append(
            QJsonObject{{wire::key::NAME, p->name},
                        {wire::key::READY, ready},
                        {wire::key::HOST, is_host},
                        {wire::key::COLOR, look.isEmpty() ? NETIZEN_COLORS.first() : look},
                        {wire::key::PET, _pet_of(p->identity())},
                        {wire::key::X, at.x()},
                        {wire::key::Y, at.y()}});
    }
    // Computer players take the spawn points after the humans: with two humans, the first bot
    // stands at index 2. They are not part of this number, so they do not help to reach the
    // minimum for CAN_START.
    const int humans = int(room.members.size());
    for (int i = 0; i < room.public_wait.bots.size(); ++i) {
        const QJsonObject bot = room.public_wait.bots.at(i).toObject();
        const QPointF at = spawn_point(humans + i);
        people.append(QJsonObject{{wire::key::NAME, bot.value(QStringLiteral("nombre"))},
                                  {wire::key::READY, true},
                                  {wire::key::HOST, false},
                                  {wire::key::COLOR, bot.value(QStringLiteral("color"))},
                                  {wire::key::PET, QString()},
                                  {wire::key::X, at.x()},
                                  {wire::key::Y, at.y()},
                                  {wire::key::BOT, true}});
    }
    // The snapshot is built for one recipient, since the own name and the host flag differ per
    // member. The same object must not be sent to the whole room.
    const Peer* me = peer(member);
    QJsonObject snapshot{{wire::TYPE, wire::type::ROOM},
                         {wire::key::CODE, room.code},
                         {wire::key::PUBLIC, room.is_public},
                         {wire::key::HOST, host_name},
                         {wire::key::PLAYERS, people},
                         {wire::key::SIZE, room.size},
                         {wire::key::MINIMUM, minimum},
                         {wire::key::MODE, room.mode},
                         {wire::key::YOUR_NAME, me != nullptr ? me->name : QString()},
                         {wire::key::YOU_ARE_HOST, member == room.host},
                         {wire::key::CAN_START, humans >= minimum && all_ready},
                         {wire::key::STAMPS, room.stamps}};
    // The countdown is cut off at zero and rounded to tenths: 7.46 is sent as 7.5 and -0.2 as 0.
    if (room.is_public)
        snapshot.insert(wire::key::COUNTDOWN,
                        std::round(qMax(0.0, room.public_wait.left) * 10.0) / 10.0);
    return snapshot;
}

void LobbyServer::_broadcast_room(const Room& room) {
    // The list is copied so that the loop stays valid even if sending changes the room's members.
    const QList<int> members = room.members;
    for (int member : members)
        send(member, _room_snapshot(room, member));
}

// Delivers to each member, the sender included, except those who have blocked the sender. If the
// sender has no identity, the block check is skipped.
void LobbyServer::_broadcast_from(const Room& room, int sender, const QJsonObject& message) {
    const Peer* from = peer(sender);
    const QString sender_identity = from != nullptr ? from->identity() : QString();
    const QList<int> members = room.members;
    for (int member : members) {
        const Peer* p = peer(member);
        if (p == nullptr)
            continue;
        if (!sender_identity.isEmpty() && stats->has_blocked(p->identity(), sender_identity))
            continue;
        send(member, message);
    }
}

// An empty answer means the peer is in an existing room with no match. The handlers rely on that
// and then use the room without checking it for null.
QString LobbyServer::_waiting_room_check(const Peer& p) const {
    const Room* room = room_by_code(p.room);
    if (p.room.isEmpty() || room == nullptr)
        return QStringLiteral("sin_sala");
    if (room->has_match())
        return QStringLiteral("partida_en_curso");
    return {};
}

QString LobbyServer::_hosted_room_check(const Peer& p) const {
    const Room* room = room_by_code(p.room);
    if (p.room.isEmpty() || room == nullptr)
        return QStringLiteral("sin_sala");
    // Public rooms are refused here whoever asks, so starting, kicking and inviting work only in
    // private rooms and only for their host.
    if (room->is_public || room->host != p.id)
        return QStringLiteral("solo_anfitrion");
    if (room->has_match())
        return QStringLiteral("partida_en_curso");
    return {};
}

// ---- create, join, leave ----

void LobbyServer::_on_create_room(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    if (!p.room.isEmpty() || p.queue != 0) {
        _error(connection, QStringLiteral("ocupado"));
        return;
    }
    QString error;
    const int size = _requested_size(message, error);
    if (size == 0) {
        _error(connection, error);
        return;
    }
    const std::shared_ptr<Room> room = _new_room(false);
    room->size = size;
    // The mode follows from the size alone, as _requested_size returns PVP_SIZE for a duel.
    room->mode = size == PVP_SIZE ? QStringLiteral("pvp") : QStringLiteral("educativo");
    // Set before the broadcast, so the first snapshot already names the host.
    room->host = connection;
    _add_member(*room, connection);
    _broadcast_room(*room);
}

void LobbyServer::_on_join_room(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    if (!p.room.isEmpty() || p.queue != 0) {
        _error(connection, QStringLiteral("ocupado"));
        return;
    }
    // Once the limit is reached, even a correct code is refused. Nothing in this handler lowers
    // the count again.
    if (p.failed_joins >= MAX_FAILED_JOINS) {
        _error(connection, QStringLiteral("demasiados_intentos"));
        return;
    }
    // Typed codes are forgiving about case and outer spaces: " ab " is read as "AB".
    const QString code = json::text_of(message.value(wire::key::CODE)).trimmed().toUpper();
    Room* room = is_room_code(code) ? _room(code) : nullptr;
    // A public room gets the same answer as a code that does not exist. Only this refusal adds to
    // the failed joins; a full room, a ban or a running match does not.
    if (room == nullptr || room->is_public) {
        p.failed_joins += 1;
        _error(connection, QStringLiteral("sala_no_existe"));
        return;
    }
    // The ban is tied to the identity, not the connection, so coming back on a new connection
    // under the same identity does not lift it.
    if (room->banned.contains(p.identity())) {
        _error(connection, QStringLiteral("expulsado"));
        return;
    }
    if (room->has_match()) {
        _error(connection, QStringLiteral("partida_en_curso"));
        return;
    }
    if (room->members.size() >= room->size) {
        _error(connection, QStringLiteral("sala_llena"));
        return;
    }
    _add_member(*room, connection);
    _broadcast_room(*room);
}

void LobbyServer::_on_leave_room(int connection, const QJsonObject&) {
    const Peer& p = *_peer(connection);
    if (p.room.isEmpty()) {
        _error(connection, QStringLiteral("sin_sala"));
        return;
    }
    _remove_member(connection, true);
    // The peer is looked up again because the removal can end a match and send messages. The
    // reference p from above is not used past that point.
    if (_peer(connection) != nullptr)
        send(connection,
             {{wire::TYPE, wire::type::LEFT_ROOM}, {wire::key::REASON, QStringLiteral("saliste")}});
    if (const Peer* left = _peer(connection))
        _notify_friends(left->identity());
}

// Frees the peers but leaves room.members as it is. The caller still has to delete the room or
// otherwise deal with the list.
void LobbyServer::_dismiss_members(const Room& room, const QString& reason) {
    const QList<int> members = room.members;
    for (int member : members) {
        if (Peer* p = _peer(member)) {
            p->room.clear();
            p->name = p->base_name;
        }
        send(member, {{wire::TYPE, wire::type::LEFT_ROOM}, {wire::key::REASON, reason}});
    }
}

void LobbyServer::_remove_member(int connection, bool voluntary) {
    const Peer* p = _peer(connection);
    if (p == nullptr)
        return;
    // Copies: the removal clears the peer's room.
    const QString code = p->room;
    const QString token = p->token;
    _remove_member(connection, code, token, voluntary);
}

void LobbyServer::_remove_member(int connection, const QString& code, const QString& token,
                                 bool voluntary) {
    // The connection (when still open) leaves the room whatever happens below.
    if (Peer* p = _peer(connection)) {
        p->room.clear();
        p->name = p->base_name;
    }
    // Held as a shared pointer because _end_match and _delete_room below can take the room out of
    // the map while this method still uses it.
    const std::shared_ptr<Room> room = _room_ptr(code);
    if (room == nullptr)
        return;
    // The member leaves the room's lists.
    room->members.removeAll(connection);
    room->colors.remove(connection);
    // Loading.
    if (room->loading()) {
        _loading_departure(room, token, voluntary);
        return;
    }
    // A connection may be a member without having a seat, in which case the match is not told
    // about the departure.
    const int seat = room->seats.value(token, -1);
    // A running match: leaving on purpose withdraws the seat (a duel is forfeited), a dropped
    // connection only marks it away.
    if (const std::shared_ptr<RoomMatch> match = room->play.match;
        match != nullptr && !match->finished()) {
        if (seat >= 0) {
            if (voluntary) {
                // The token is marked as withdrawn before the match hears of it, so whatever leave
                // and the flush set off already sees the seat as abandoned. After a mere drop the
                // token stays resumable.
                _withdraw(*room, token, true);
                match->leave(seat);
            } else {
                match->set_connected(seat, false);
            }
        }
        // The flush can itself end the match and reset room->play, so the condition below reads
        // play.match again and does not rely on the local pointer.
        _flush(room);
        // A trivia match nobody is left to play ends (a duel has ended by its forfeit).
        if (room->play.match != nullptr && room->members.isEmpty() && _all_withdrawn(*room))
            _end_match(room);
        return;
    }
    // A waiting room.
    room->ready.remove(connection);
    room->positions.remove(connection);
    // An empty waiting room is deleted whether public or private, and there is nobody left to send
    // a snapshot to.
    if (room->members.isEmpty()) {
        _delete_room(room->code);
        return;
    }
    // Only a private room passes on its host: the role goes to the first member in the list, the
    // one who has been there longest. A public room refreshes its waiting bots instead.
    if (room->is_public)
        _refresh_wait_bots(*room);
    else if (room->host == connection || !room->members.contains(room->host))
        room->host = room->members.first();
    _broadcast_room(*room);
}

// ---- start, kick, invite, ready ----

void LobbyServer::_on_start(int connection, const QJsonObject&) {
    const Peer& p = *_peer(connection);
    const QString error = _hosted_room_check(p);
    if (!error.isEmpty()) {
        _error(connection, error);
        return;
    }
    const std::shared_ptr<Room> room = _room_ptr(p.room);
    const int minimum = room->mode == QStringLiteral("pvp") ? PVP_SIZE : MIN_TO_START;
    if (room->members.size() < minimum) {
        _error(connection, QStringLiteral("faltan_jugadores"));
        return;
    }
    // The host's own mark is not looked at, in line with the snapshot, which shows the host as
    // ready.
    for (int member : room->members)
        if (member != room->host && !room->ready.value(member, false)) {
            _error(connection, QStringLiteral("jugadores_no_listos"));
            return;
        }
    // Checked last, so a host first learns about missing or unready players and only then about
    // maintenance.
    if (maintenance_at > 0.0) {
        _error(connection, QStringLiteral("mantenimiento"));
        return;
    }
    _start_match(room, 0);
}

void LobbyServer::_on_kick(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const QString error = _hosted_room_check(p);
    if (!error.isEmpty()) {
        _error(connection, error);
        return;
    }
    Room& room = *_room(p.room);
    const QString name = json::text_of(message.value(wire::key::NAME));
    int target = 0;
    // Names work as a key because _unique_room_name keeps them different within a room. The host
    // is left out of the search and so cannot kick themselves.
    for (int member : room.members)
        if (member != connection)
            if (const Peer* m = peer(member); m != nullptr && m->name == name)
                target = member;
    if (target == 0) {
        _error(connection, QStringLiteral("jugador_no_encontrado"));
        return;
    }
    // The ban is recorded first, while the target is known to be connected, and it lasts as long
    // as this room object.
    room.banned.insert(_peer(target)->identity());
    // The others get their new snapshot from within this call; the target, already out of the
    // list, is told separately below with a reason of its own.
    _remove_member(target, true);
    send(target,
         {{wire::TYPE, wire::type::LEFT_ROOM}, {wire::key::REASON, QStringLiteral("expulsado")}});
}

void LobbyServer::_on_invite(int connection, const QJsonObject& message) {
    const Peer& host = *_peer(connection);
    const QString error = _hosted_room_check(host);
    if (!error.isEmpty()) {
        _error(connection, error);
        return;
    }
    Room& room = *_room(host.room);
    const QString id = normalised_player_id(json::text_of(message.value(wire::key::PLAYER_ID)));
    if (room.members.size() >= room.size) {
        _error(connection, QStringLiteral("sala_llena"));
        return;
    }
    // An unknown id gives 0. An invitation to oneself is turned into a null target as well, so
    // both end in the same "not found" answer.
    const int target_id = _ids.value(id, 0);
    const Peer* target = target_id == connection ? nullptr : peer(target_id);
    if (target == nullptr) {
        _error(connection, QStringLiteral("jugador_no_encontrado"));
        return;
    }
    if (room.banned.contains(target->identity())) {
        _error(connection, QStringLiteral("expulsado"));
        return;
    }
    if (!target->room.isEmpty() || target->queue != 0) {
        _error(connection, QStringLiteral("jugador_ocupado"));
        return;
    }
    // The wait is counted per room and per invited player, so inviting someone else is not
    // delayed.
    if (room.invited.contains(id) && _clock - room.invited.value(id) < INVITE_COOLDOWN) {
        _error(connection, QStringLiteral("invitacion_reciente"));
        return;
    }
    // The time is noted before the block check, and the host gets the same confirmation whether or
    // not the target has blocked them. Only the delivery differs.
    room.invited.insert(id, _clock);
    if (!stats->has_blocked(target->identity(), host.identity()))
        send(target_id, {{wire::TYPE, wire::type::INVITATION},
                         {wire::key::CODE, room.code},
                         {wire::key::HOST, host.name},
                         {wire::key::SIZE, room.size}});
    send(connection, {{wire::TYPE, wire::type::INVITATION_SENT}, {wire::key::PLAYER_ID, id}});
}

void LobbyServer::_on_ready(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const QString error = _waiting_room_check(p);
    if (!error.isEmpty()) {
        _error(connection, error);
        return;
    }
    Room& room = *_room(p.room);
    const QJsonValue value = message.value(wire::key::READY);
    // A message without the field means ready. Only a real true does so otherwise: false, 1 or
    // "true" all clear the mark.
    room.ready.insert(connection, value.isUndefined() || (value.isBool() && value.toBool()));
    _broadcast_room(room);
}

// ---- chat, walking, stamps ----

void LobbyServer::_on_chat(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    // A player in the plaza and in no room chats in the plaza (lobby_plaza.cpp).
    if (p.room.isEmpty() && plazas.has(connection)) {
        _plaza_chat(connection, message);
        return;
    }
    const QString error = _waiting_room_check(p);
    if (!error.isEmpty()) {
        _error(connection, error);
        return;
    }
    Room& room = *_room(p.room);
    const qint64 phrase = whole_number(message.value(wire::key::PHRASE), -1);
    // Numbers from 1 to QUICK_PHRASES are sent as a number, without text. Anything else, including
    // 0 and the fallback -1, makes the message count as free text.
    const bool quick = phrase >= 1 && phrase <= QUICK_PHRASES;
    QString text;
    if (!quick) {
        // Public rooms accept only the numbered phrases, so free text is refused here before it is
        // even cleaned.
        if (room.is_public) {
            _error(connection, QStringLiteral("chat_solo_frases"));
            return;
        }
        text = ChatFilter::clean(message.value(wire::key::TEXT));
        if (text.isEmpty()) {
            _error(connection, QStringLiteral("mensaje_invalido"));
            return;
        }
    }
    // Messages refused above this point, such as empty text, do not start the cooldown.
    if (_clock - p.last_chat < CHAT_COOLDOWN) {
        _error(connection, QStringLiteral("chat_muy_rapido"));
        return;
    }
    // A refused line still counts for the cooldown.
    p.last_chat = _clock;
    if (quick) {
        _broadcast_from(room, connection,
                        {{wire::TYPE, wire::type::CHAT},
                         {wire::key::NAME, p.name},
                         {wire::key::PHRASE, phrase}});
        return;
    }
    if (ChatFilter::blocked(text)) {
        _error(connection, QStringLiteral("chat_bloqueado"));
        return;
    }
    // Only text that is really sent is logged, under the account's identity because shown names
    // can change. The oldest lines go first once CHAT_KEPT is exceeded.
    room.chat_log.append(
        QJsonObject{{QStringLiteral("cuenta"), p.identity()}, {QStringLiteral("texto"), text}});
    while (room.chat_log.size() > CHAT_KEPT)
        room.chat_log.removeFirst();
    _broadcast_from(
        room, connection,
        {{wire::TYPE, wire::type::CHAT}, {wire::key::NAME, p.name}, {wire::key::TEXT, text}});
}

void LobbyServer::_on_move(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    Room* room = p.room.isEmpty() ? nullptr : _room(p.room);
    // A move that arrives outside a room or after the match has begun is dropped without an error.
    if (room == nullptr || room->has_match())
        return;
    const QJsonValue x = message.value(wire::key::X);
    const QJsonValue y = message.value(wire::key::Y);
    if (!x.isDouble() || !y.isDouble() || !std::isfinite(x.toDouble()) ||
        !std::isfinite(y.toDouble())) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    // The point is first held inside the room and then rounded to halves: x = -3 becomes 0 and x =
    // 4.3 becomes 4.5. The result stays inside as long as the room's sides are multiples of one
    // half.
    const QPointF at(round_half(qBound(0.0, x.toDouble(), ROOM_SIZE.width())),
                     round_half(qBound(0.0, y.toDouble(), ROOM_SIZE.height())));
    // Stored so that later snapshots show the same place. The move itself goes only to the others
    // as a small message, and the sender is not sent the adjusted point.
    room->positions.insert(connection, at);
    const QJsonObject moved{{wire::TYPE, wire::type::MOVE},
                            {wire::key::NAME, p.name},
                            {wire::key::X, at.x()},
                            {wire::key::Y, at.y()}};
    const QList<int> members = room->members;
    for (int member : members)
        if (member != connection)
            send(member, moved);
}

void LobbyServer::_on_stamp(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    const QString error = _waiting_room_check(p);
    if (!error.isEmpty()) {
        _error(connection, error);
        return;
    }
    const QString id = json::text_of(message.value(wire::key::ID));
    if (!STAMPS.contains(id)) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    // Stamps have their own cooldown, independent of the chat's, and a refused stamp does not
    // restart it.
    if (_clock - p.last_stamp < STAMP_COOLDOWN) {
        _error(connection, QStringLiteral("sello_muy_rapido"));
        return;
    }
    p.last_stamp = _clock;
    Room& room = *_room(p.room);
    // Looks may carry a style after a bar, and only the part before it is kept: "azul|x" gives
    // "azul". Name and colour are stored as they are now, so the stamp stays unchanged when its
    // author leaves.
    const QJsonObject stamp{
        {wire::key::ID, id},
        {wire::key::NAME, p.name},
        {wire::key::COLOR, room.colors.value(connection).section(QLatin1Char('|'), 0, 0)}};
    room.stamps.append(stamp);
    while (room.stamps.size() > STAMPS_KEPT)
        room.stamps.removeFirst();
    // The type is added to a copy, because the stored stamp goes as it is into the room snapshot's
    // list.
    QJsonObject message_out = stamp;
    message_out.insert(wire::TYPE, QStringLiteral("sello"));
    // Unlike chat, a stamp does not go through _broadcast_from, so the block check made there does
    // not apply to it.
    _broadcast(room, message_out);
}
