// Emotes (rooms, after a match, plaza), the operators' grants, sanctions and warnings.
#include "server/lobby_server.h"

#include "core/cosmetics.h"
#include "core/json_util.h"
#include "net/wire.h"
#include "server/grants_store.h"
#include "server/moderation_store.h"
#include "server/stats_store.h"

// Relays emotes to the players around the sender and applies operators' grants and sanctions to
// accounts and live connections. An emote arrives through the dispatch table, and the sender's
// place (plaza, room or finished match) picks the checks, the fields and the receivers. Grants and
// sanctions instead start from the stores and reach clients through the peer table. Grants rely on
// the order mark, change, flush; a sanction takes a connection out of queue, room and plaza and
// makes it ungreeted, without closing it here.
void LobbyServer::_register_moderation_handlers(HandlerTable& table) {
    table.insert(wire::type::EMOTE, &LobbyServer::_on_emote);
}

// ---- emotes ----

void LobbyServer::_on_emote(int connection, const QJsonObject& message) {
    // The dispatch has already found this peer and required a greeting, so the pointer is
    // dereferenced without a test.
    Peer& p = *_peer(connection);
    const QString identity = p.identity();
    Room* room = p.room.isEmpty() ? nullptr : _room(p.room);
    // A room takes precedence over the plaza: the hub is consulted only when no room was found.
    const bool in_plaza = room == nullptr && plazas.has(connection);
    const QString connection_key = QString::number(connection);
    const auto window = _finished.constFind(p.last_match);
    // The finished match lists its players under the connection number written as text, hence
    // connection_key for the lookups below.
    const QJsonObject seated = window == _finished.cend()
                                   ? QJsonObject()
                                   : window->value(QStringLiteral("jugadores")).toObject();
    if (!in_plaza) {
        if (room != nullptr && room->has_match()) {
            _error(connection, QStringLiteral("emote_en_partida"));
            return;
        }
        // Without a room or the plaza, only someone seated in the last finished match may still
        // emote to the others from it.
        if (room == nullptr && !seated.contains(connection_key)) {
            _error(connection, QStringLiteral("sin_sala"));
            return;
        }
    }
    const QString id = json::text_of(message.value(wire::key::ID));
    // The id comes from the client, so it must be of the emote kind, be in the catalogue and
    // belong to this account.
    if (Cosmetics::kind(id) != QStringLiteral("emote") || !Cosmetics::exists(id) ||
        !stats->owns(identity, id)) {
        _error(connection, QStringLiteral("cosmetico_invalido"));
        return;
    }
    if (_clock - p.last_emote < EMOTE_COOLDOWN) {
        _error(connection, QStringLiteral("emote_muy_rapido"));
        return;
    }
    // The cooldown starts only after every check has passed, so a refused emote does not delay the
    // next one.
    p.last_emote = _clock;

    QList<int> receivers;
    QJsonObject emote{{wire::TYPE, wire::type::EMOTE}, {wire::key::ID, id}};
    if (in_plaza) {
        emote.insert(wire::key::ROOM, QString());
        emote.insert(wire::key::PLAZA, plazas.plaza_of(connection));
        emote.insert(wire::key::NAME, plazas.name_of(connection));
        emote.insert(wire::key::PLAYER, -1);
        receivers = plazas.members_with(connection);
    } else {
        QString name = p.name;
        int seat = -1;
        // The old seat applies only to the match it came from. A player now in another room keeps
        // the peer's name and seat -1, since a seat number from the earlier match would point at
        // the wrong player.
        if (room == nullptr || room->code == p.last_match) {
            const QJsonObject mine = seated.value(connection_key).toObject();
            if (!mine.isEmpty()) {
                name = mine.value(QStringLiteral("nombre")).toString();
                seat = int(json::int_of(mine, QStringLiteral("asiento"), -1));
            }
        }
        emote.insert(wire::key::ROOM, room != nullptr ? room->code : p.last_match);
        emote.insert(wire::key::NAME, name);
        emote.insert(wire::key::PLAYER, seat);
        if (room != nullptr) {
            receivers = room->members;
        } else {
            // With the room gone, the receivers are rebuilt from the seat list, leaving out
            // connections that have closed since.
            for (auto it = seated.begin(); it != seated.end(); ++it)
                if (peer(it.key().toInt()) != nullptr)
                    receivers.append(it.key().toInt());
        }
    }
    // Blocks are checked for each receiver: one who blocked the sender is skipped and the others
    // still get the emote.
    for (int receiver : receivers) {
        const Peer* q = peer(receiver);
        if (q == nullptr || stats->has_blocked(q->identity(), identity))
            continue;
        send(receiver, emote);
    }
}

// ---- grants ----

void LobbyServer::apply_grants() {
    const double now = event_clock();
    // The operators' tool may rewrite its file from a copy read before our marks landed; put
    // the marks of this run back so that a restart does not apply those grants again.
    for (auto it = _granted.cbegin(); it != _granted.cend(); ++it) {
        // A document that is gone or already carries its mark is left alone; only a lost mark is
        // put back, with its first time.
        const QJsonObject doc = grants->doc(it.key());
        if (!doc.isEmpty() && !doc.contains(QStringLiteral("aplicada")))
            grants->mark_applied(it.key(), it.value());
    }
    bool applied = false;
    for (const QString& key : grants->pending()) {
        const QJsonObject doc = grants->doc(key);
        const QString identity = doc.value(QStringLiteral("cuenta")).toString();
        // Marked before the account changes, and written first below: a crash in between loses
        // the grant rather than giving it twice.
        grants->mark_applied(key, now);
        _granted.insert(key, now);
        applied = true;
        // An invalid grant has been marked by now, so it is not tried again on the next pass.
        if (identity.isEmpty() || !GrantsStore::valid(doc))
            continue;
        // The marks above live in the operators' file, which their tool may rewrite without
        // them before a restart; the account's own record of its grants is what settles it.
        const QString fingerprint = GrantsStore::fingerprint(key, doc);
        // If the operators' file lost its mark across a restart, the grant is pending again, but
        // the account already holds the fingerprint and nothing is added twice.
        if (stats->grant_received(identity, fingerprint))
            continue;
        stats->note_grant(identity, fingerprint);
        const QString kind = doc.value(QStringLiteral("tipo")).toString();
        const QJsonValue value = doc.value(QStringLiteral("valor"));
        if (kind == QStringLiteral("bits"))
            stats->add_bits(identity, json::exact_int(value).value_or(0));
        else
            stats->give(identity, value.toString()); // an item already owned stays as it is
        const Peer* p = _peer_of(identity);
        // Announced even when the item was owned already: the operator's grant did arrive.
        if (p == nullptr)
            continue;
        const int connection = p->id;
        _send_profile(connection);
        send(connection,
             {{wire::TYPE, wire::type::GRANT}, {wire::key::KIND, kind}, {wire::key::VALUE, value}});
    }
    // One flush of each store covers the whole batch, and a pass that applied nothing skips both.
    if (applied) {
        grants->flush();
        stats->flush();
    }
}

// ---- sanctions ----

void LobbyServer::apply_sanctions() {
    const double now = event_clock();
    QList<int> greeted;
    // Ids are collected first because the work below can change the peer table, which must not
    // happen while iterating over it.
    for (const auto& [id, p] : _peers)
        if (p.greeted())
            greeted.append(id);
    for (int connection : greeted) {
        const Peer* p = peer(connection);
        if (p == nullptr || !p->greeted())
            continue;
        // Sanctions are looked up by uid, so a peer without one is never blocked here and goes on
        // to the warning step.
        const QJsonObject block =
            p->uid.isEmpty() ? QJsonObject() : moderation->blocking(p->uid, now);
        if (block.isEmpty()) {
            _send_warning(connection);
            continue;
        }
        // Copied now because the steps below clear the peer's state, and friends are notified
        // last.
        const QString identity = p->identity();
        if (p->queue != 0)
            _leave_queue(connection);
        if (Peer* q = _peer(connection); q != nullptr && !q->room.isEmpty())
            _remove_member(connection, false);
        // Looked up again, since leaving the queue or the room may have removed the peer.
        Peer* q = _peer(connection);
        if (q == nullptr)
            continue;
        send(connection, {{wire::TYPE, wire::type::ERROR},
                          {wire::key::CODE, QStringLiteral("cuenta_suspendida")},
                          {wire::key::REASON, block.value(wire::key::REASON)},
                          {wire::key::UNTIL, block.value(wire::key::UNTIL)}});
        plazas.leave(connection, QString());
        // Failed attempts are saved to the account before the session ends, so that a later
        // greeting can restore them.
        _keep_failed_joins(*q);
        q->token.clear();
        _watch(connection); // ungreeted again: the hello limit applies
        // The id may already belong to a newer connection of the same player; only an entry that
        // still points here is removed.
        if (_ids.value(q->player_id, 0) == connection)
            _ids.remove(q->player_id);
        _notify_friends(identity);
    }
}
