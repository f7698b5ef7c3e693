// Resuming a running seat (by resume token or by account), the take-over of a seat still held by
// a stale connection, the room state on request, and the name change.
#include "server/lobby_server.h"

#include "core/cosmetics.h"
#include "net/protocol.h"
#include "net/wire.h"
#include "server/chat_filter.h"
#include "server/friends_store.h"
#include "server/minigame_records.h"
#include "server/room_match.h"
#include "server/stats_store.h"

// Only checks and changes nothing. A seat still held by a connection fails the last test, which is
// why callers run _take_over first.
bool LobbyServer::_resume_test(const QString& token, const QString& uid) const {
    if (token.isEmpty() || !_resumable.contains(token))
        return false;
    const Room* room = room_by_code(_resumable.value(token));
    if (room == nullptr || !room->has_match() || room->abandoned.contains(token) ||
        !room->seats.contains(token))
        return false;
    if (room->play.match->finished())
        return false;
    // The two values must be equal even when empty: a seat stored without a uid can be resumed by
    // its token only from a connection that has no uid either.
    if (room->uids.value(token) != uid)
        return false;
    return !_token_held(*room, token);
}

// Frees a seat for its own account by dropping the old connections that hold it. Without a uid
// nothing is dropped, so such a seat becomes free only when its old connection goes by itself.
void LobbyServer::_take_over(const QString& token, const QString& uid) {
    if (uid.isEmpty() || !_resumable.contains(token))
        return;
    const Room* room = room_by_code(_resumable.value(token));
    if (room == nullptr || room->uids.value(token) != uid)
        return;
    // The connections are collected first because a drop can change room->members during the loop.
    // The room pointer is not used again once the dropping starts.
    QList<int> stale;
    for (int member : room->members)
        if (const Peer* p = peer(member); p != nullptr && p->token == token)
            stale.append(member);
    for (int member : stale)
        _drop(member);
}

QString LobbyServer::_resumable_seat(const QString& uid) {
    if (uid.isEmpty())
        return {};
    // Works on a copy because _take_over can drop connections, which may end a match and remove
    // tokens from _resumable_order while the loop runs.
    const QStringList order = _resumable_order;
    for (const QString& token : order) {
        const Room* room = room_by_code(_resumable.value(token));
        if (room == nullptr || room->uids.value(token) != uid)
            continue;
        // The order matters: the test refuses a seat that is still held, so the stale connection
        // has to go first. The first token in the list that passes is the one resumed.
        _take_over(token, uid);
        if (_resume_test(token, uid))
            return token;
    }
    return {};
}

bool LobbyServer::_try_resume(int connection, const QJsonValue& candidate_token) {
    // Copied, because the peer may no longer exist after a take-over below.
    const QString uid = _peer(connection)->uid;
    if (candidate_token.isString()) {
        const QString token = candidate_token.toString();
        _take_over(token, uid);
        // The token sent by the client is tried first, and a failure falls through to the search
        // by account. The connection is looked up again after every step that can drop others, so
        // a false result can also mean that this connection is gone.
        if (_peer(connection) != nullptr && _resume_test(token, uid)) {
            _resume(connection, token);
            return true;
        }
    }
    if (_peer(connection) == nullptr)
        return false;
    const QString token = _resumable_seat(uid);
    if (token.isEmpty() || _peer(connection) == nullptr)
        return false;
    _resume(connection, token);
    return true;
}

// Runs only after _resume_test has passed for this token. The room, the match and the seat are
// used here without checks, and a token without a seat would read as seat 0, which belongs to
// someone else.
void LobbyServer::_resume(int connection, const QString& token) {
    const std::shared_ptr<Room> room = _room_ptr(_resumable.value(token));
    Peer& p = *_peer(connection);
    const int seat = room->seats.value(token);
    // The seat's token, room, name and look.
    p.token = token;
    p.room = room->code;
    // The match knows the player by the seat's name, which may carry a number such as "Zorro 2",
    // so base_name is not used here.
    p.name = room->play.match->seat_names().at(seat);
    room->members.append(connection);
    // Room colours are keyed by connection and the old entry went with the old connection. The
    // copy kept per seat gives the player the same look again.
    const QString look = room->seat_colors.value(seat);
    room->colors.insert(connection, look.isEmpty() ? NETIZEN_COLORS.first() : look);
    // The player id and the account.
    _register_player_id(p);
    // Kept as a copy for the lines after the flush, where the peer may be gone and p must not be
    // used any more.
    const QString identity = p.identity();
    send(connection, {{wire::TYPE, wire::type::WELCOME},
                      {wire::key::TOKEN, token},
                      {wire::key::PROTOCOL, Protocol::VERSION},
                      {wire::key::RECONNECTED, true},
                      {wire::key::NAME, p.base_name},
                      {wire::key::PLAYER_ID, p.player_id},
                      {wire::key::PROFILE, _profile(identity)},
                      {wire::key::EVENTS,
                       QJsonArray::fromStringList(Cosmetics::active_events(event_clock()))}});
    // A maintenance already announced.
    if (maintenance_at > 0.0)
        send(connection, _maintenance_notice());
    // The seat is connected again.
    if (const std::shared_ptr<RoomMatch> match = room->play.match)
        match->set_connected(seat, true);
    // The match state as it stands.
    _flush(room);
    // The account's failed joins, and its friends told it is back.
    if (Peer* q = _peer(connection))
        _restore_failed_joins(*q);
    _send_friends(identity);
    _notify_friends(identity);
    _send_pending_result(connection);
    _send_warning(connection);
}

void LobbyServer::_send_room_state(int connection) {
    const Peer* p = _peer(connection);
    const std::shared_ptr<Room> room =
        p == nullptr || p->room.isEmpty() ? nullptr : _room_ptr(p->room);
    if (room == nullptr)
        return;
    // Loading and running rooms answer only the one who asked. A waiting room has no single reply,
    // so every member gets a fresh snapshot.
    if (room->loading())
        send(connection, _loading_info(*room, connection));
    else if (room->play.match != nullptr)
        send(connection, room->play.match->view(*room, connection));
    else
        _broadcast_room(*room);
}

// ---- name change ----

void LobbyServer::_register_resume_handlers(HandlerTable& table) {
    table.insert(wire::type::CHANGE_NAME, &LobbyServer::_on_change_name);
}

void LobbyServer::_on_change_name(int connection, const QJsonObject& message) {
    if (maintenance_at > 0.0) {
        _error(connection, QStringLiteral("mantenimiento_tienda"));
        return;
    }
    Peer& p = *_peer(connection);
    // Inside a room the shown name can differ from base_name and is already known to the others,
    // so a change is accepted only outside rooms and queues.
    if (!p.room.isEmpty() || p.queue != 0) {
        _error(connection, QStringLiteral("ocupado"));
        return;
    }
    const QJsonValue wanted_value = message.value(wire::key::NAME);
    const QString wanted = wanted_value.isString() ? wanted_value.toString() : QString();
    if (!is_valid_name(wanted)) {
        _error(connection, QStringLiteral("nombre_invalido"));
        return;
    }
    const QString name = clean_name(wanted);
    // The filter judges the cleaned name, which is the one that gets stored.
    if (ChatFilter::blocked(name)) {
        _error(connection, QStringLiteral("nombre_no_permitido"));
        return;
    }
    const QString identity = p.identity();
    const bool must_choose = _needs_name.contains(identity);
    // Asking for the current name succeeds without a charge or a write. A player who must choose a
    // name goes on instead, so that confirming the same one still clears the mark.
    if (name == p.base_name && !must_choose) {
        send(connection, {{wire::TYPE, wire::type::NAME_CHANGED}, {wire::key::NAME, name}});
        return;
    }
    if (stats->name_taken(name, identity)) {
        _error(connection, QStringLiteral("nombre_en_uso"));
        return;
    }
    // A change is free while no earlier one is recorded (a time of 0) and whenever the player has
    // to choose a name. Otherwise it costs NAME_PRICE.
    const bool paid = stats->name_changed_at(identity) > 0.0 && !must_choose;
    // The charge comes after every other refusal, so a rejected name costs nothing.
    if (paid && !stats->spend_bits(identity, NAME_PRICE)) {
        _error(connection, QStringLiteral("bits_insuficientes"));
        return;
    }
    _needs_name.remove(identity);
    stats->set_custom_name(identity, name, event_clock());
    p.base_name = name;
    p.name = name;
    // The friends and records stores are told separately, since each is handed the name under this
    // identity.
    friends->register_player(identity, p.player_id, name);
    records->rename(identity, name, event_clock());
    send(connection, {{wire::TYPE, wire::type::NAME_CHANGED}, {wire::key::NAME, name}});
    send(connection, {{wire::TYPE, wire::type::PROFILE}, {wire::key::PROFILE, _profile(identity)}});
    _notify_friends(identity);
}
