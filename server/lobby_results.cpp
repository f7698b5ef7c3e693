// The end of a match of either kind and what both kinds' results share (profiles, pending
// results, withdrawn players told); the match log entry of a match, its annulment, and the
// seat helpers the match kinds share.
#include "server/lobby_server.h"

#include <QDateTime>
#include <QRandomGenerator>

#include "net/ranking.h"
#include "net/wire.h"
#include "server/room_match.h"
#include "server/stats_store.h"

// ---- seats ----

QString LobbyServer::_token_of(const Room& room, int member) const {
    // A token counts only while it still owns a seat in this room. An empty string therefore means
    // either that the connection is gone or that it has no seat in this match.
    const Peer* p = peer(member);
    return p != nullptr && room.seats.contains(p->token) ? p->token : QString();
}

// Gives -1 for an unknown connection and for a token without a seat, so callers test for a value
// below 0 before using it as a seat number.
int LobbyServer::_seat_of(const Room& room, int member) const {
    const Peer* p = peer(member);
    return p == nullptr ? -1 : room.seats.value(p->token, -1);
}

// Goes through the room's members, not through seats. _remove_member takes a connection off that
// list before anything else in the room, so a player who is just leaving already counts as not
// holding the token.
bool LobbyServer::_token_held(const Room& room, const QString& token) const {
    for (int member : room.members)
        if (const Peer* p = peer(member); p != nullptr && p->token == token)
            return true;
    return false;
}

// Ends a token's right to come back. _resumable and _resumable_order describe the same tokens and
// must change together. The seat itself stays in room.seats, so the results can still find it.
void LobbyServer::_withdraw(Room& room, const QString& token, bool voluntary) {
    room.abandoned.insert(token);
    if (voluntary)
        room.play.voluntary.insert(token);
    _resumable.remove(token);
    _resumable_order.removeAll(token);
}

bool LobbyServer::_counts_voluntary(const Room& room, const QString& token) {
    if (room.play.voluntary.contains(token))
        return true;
    // This is more than a question: each call for a token not marked voluntary records one more
    // disconnection for the account. Ask once per token and match, or a single drop is counted
    // several times.
    const int before = stats->add_disconnection(room.identities.value(token), event_clock());
    return before >= Ranking::REPEATED_DISCONNECTS;
}

void LobbyServer::_send_pending_result(int connection) {
    const Peer* p = _peer(connection);
    if (p == nullptr)
        return;
    QJsonObject result = stats->take_pending_result(p->identity());
    if (result.isEmpty())
        return;
    // The message type is put on at delivery; _keep_pending_result stores the summary without
    // adding one.
    result.insert(wire::TYPE, wire::type::PENDING_RESULT);
    send(connection, result);
}

// ---- the match log ----

void LobbyServer::_open_match(Room& room) {
    // A private room can play several matches under one code, so the id adds the time and a random
    // number. The number is padded to eight hex digits: 255 becomes 000000ff.
    quint32 random = QRandomGenerator::system()->generate();
    room.match_id = QStringLiteral("%1-%2-%3")
                        .arg(room.code)
                        .arg(QDateTime::currentSecsSinceEpoch())
                        .arg(random, 8, 16, QLatin1Char('0'));
    QStringList identities;
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        identities.append(room.identities.value(it.key()));
    stats->start_match(room.match_id, room.play.match->mode(), identities);
    // Who played with whom, for reports: computer players as "".
    QHash<QString, QString> recent;
    // Every seat name goes in empty first, and the loop below overwrites the names of connected,
    // seated members with their identity. In the reverse order the identities would be blanked.
    for (const QString& name : room.play.match->seat_names())
        recent.insert(name, QString());
    for (int member : room.members)
        if (const Peer* p = peer(member); p != nullptr && room.seats.contains(p->token)) {
            recent.insert(p->name, room.identities.value(p->token));
        }
    for (int member : room.members)
        if (Peer* p = _peer(member)) {
            // Each player gets a separate copy, so taking out their own name does not change the
            // list of the others.
            p->recent = recent;
            p->recent.remove(p->name);
        }
    // Friends see the players in a match.
    for (int member : room.members)
        if (const Peer* p = peer(member))
            _notify_friends(p->identity());
}

// Needs play.match, the seats and the identities still in place, so _end_match calls it before it
// clears the room.
void LobbyServer::_annul_match(Room& room, const QString& reason) {
    stats->annul_match(room.match_id);
    log_incident(reason,
                 {{QStringLiteral("partida"), room.match_id}, {QStringLiteral("sala"), room.code}});
    const QString mode = room.play.match->mode();
    _broadcast(room, {{wire::TYPE, wire::type::MATCH_ANNULLED},
                      {wire::key::MODE, mode},
                      {wire::key::REASON, reason}});
    // The broadcast reaches only those still in the room. Seats whose token no member holds get
    // the annulment stored, to be delivered by _send_pending_result.
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        if (!_token_held(room, it.key()))
            stats->set_pending_result(room.identities.value(it.key()),
                                      _annulled_result(mode, reason));
}

// ---- the end of a match ----

void LobbyServer::_end_match(const std::shared_ptr<Room>& room) {
    // Kept alive to the end even if a step below releases them.
    const std::shared_ptr<RoomMatch> match = room->play.match;
    // The match is reset further down, so a second call for the same ending stops here and records
    // nothing twice.
    if (match == nullptr)
        return;
    // Post-match emote windows.
    QJsonObject players;
    // Must run before the seats are cleared, since _seat_of reads them. Members without a seat get
    // no entry.
    for (int member : room->members) {
        const int seat = _seat_of(*room, member);
        Peer* p = _peer(member);
        if (seat < 0 || p == nullptr)
            continue;
        players.insert(QString::number(member), QJsonObject{{QStringLiteral("nombre"), p->name},
                                                            {QStringLiteral("asiento"), seat}});
        p->last_match = room->code;
    }
    // Keyed by room code, so another match ending in the same private room replaces the earlier
    // window.
    _finished.insert(room->code, QJsonObject{{QStringLiteral("hasta"), _clock + END_EMOTE_SECONDS},
                                             {QStringLiteral("jugadores"), players}});
    _finished_due.schedule(_clock + END_EMOTE_SECONDS, room->code);
    // Results, once per match id; a match whose bank failed is annulled instead.
    if (match->failed()) {
        _annul_match(*room, QStringLiteral("falla_servidor"));
    } else if (stats->begin_result(room->match_id)) {
        // The results read seats, identities and withdrawn tokens, so they are recorded before the
        // clearing below. When begin_result refuses the id, nothing is recorded but the room is
        // still reset.
        match->record_results(*room);
        stats->end_result(room->match_id);
    }
    // The match's seats can no longer be resumed.
    for (auto it = room->seats.cbegin(); it != room->seats.cend(); ++it) {
        _resumable.remove(it.key());
        _resumable_order.removeAll(it.key());
    }
    // Drops the room's own reference to the match; the local pointer above keeps the object valid
    // until this method returns.
    room->play = {};
    room->seats.clear();
    room->uids.clear();
    room->abandoned.clear();
    room->phase = Room::Phase::Waiting;
    // Friends see the members back from the match.
    for (int member : room->members)
        if (const Peer* p = peer(member))
            _notify_friends(p->identity());
    // A public room, or one nobody came back to, closes; a private one waits again.
    if (room->is_public || room->members.isEmpty()) {
        _dismiss_members(*room, QStringLiteral("partida_terminada"));
        // Compares the object and not just the code, so that a different room now registered under
        // this code is not deleted by mistake.
        if (_room_ptr(room->code) == room)
            _delete_room(room->code);
        return;
    }
    // The host may have left during the match, and _remove_member returns from its running-match
    // branch before it would pick a new one.
    if (!room->members.contains(room->host))
        room->host = room->members.first();
    // Departures during a match leave old ready marks behind, and resumed players have new
    // connection numbers, so the marks are rebuilt from the current members.
    room->ready.clear();
    for (int member : room->members)
        room->ready.insert(member, false);
    _broadcast_room(*room);
}

// ---- what both kinds' results share ----

bool LobbyServer::_ranked(const Room& room) {
    return room.is_public && room.event.isEmpty();
}

// Takes the summary by value, so the additions here do not reach the caller's object. Only absent
// players get one. In a ranked match a change of 0 is still stored, while an unranked one has no
// change key at all.
void LobbyServer::_keep_pending_result(const Room& room, const QString& token, QJsonObject summary,
                                       bool ranked, int change) {
    if (_token_held(room, token))
        return;
    if (ranked)
        summary.insert(wire::key::PR_CHANGE, change);
    summary.insert(wire::key::MODE, room.play.match->mode());
    summary.insert(wire::key::DATE, utc_now_text());
    stats->set_pending_result(room.identities.value(token), summary);
}

// Looks for the player on whatever connection they use now, outside this room. Members are skipped
// because _send_played_profiles serves them, and the search stops at the first connection with
// that identity.
void LobbyServer::_tell_withdrawn(const Room& room, const QString& token, int change) {
    const QString identity = room.identities.value(token);
    if (identity.isEmpty())
        return;
    for (const auto& [id, p] : _peers)
        if (p.greeted() && p.identity() == identity) {
            if (!room.members.contains(id))
                send(id, {{wire::TYPE, wire::type::PROFILE},
                          {wire::key::PROFILE, _profile(identity)},
                          {wire::key::PR_CHANGE, change}});
            return;
        }
}

// The changes are keyed by seat, not by connection. With {2: -15}, seat 2 is sent -15 and seat 0
// is sent 0. The seats must still be filled when this runs.
void LobbyServer::_send_played_profiles(const Room& room, bool ranked,
                                        const QMap<int, int>& changes) {
    for (int member : room.members) {
        const QString token = _token_of(room, member);
        if (token.isEmpty())
            continue;
        QJsonObject message{{wire::TYPE, wire::type::PROFILE},
                            {wire::key::PROFILE, _profile(room.identities.value(token))}};
        if (ranked)
            message.insert(wire::key::PR_CHANGE, changes.value(room.seats.value(token), 0));
        send(member, message);
    }
}
