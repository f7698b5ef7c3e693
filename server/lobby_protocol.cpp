// The envelope every incoming message passes, the rate limit, the dispatch table and the reply
// helpers every handler uses.
#include "server/lobby_server.h"

#include <cmath>

#include "net/wire.h"
#include "server/stats_store.h"

namespace {
const QString TOO_MANY = QStringLiteral("demasiados_mensajes");

QJsonObject repeated_drops(const QString& address, int count) {
    return {{QStringLiteral("cuenta"), QString()},
            {QStringLiteral("direccion"), address},
            {QStringLiteral("repetidos"), count}};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Dispatch table. Each concern file registers the message types it handles in its own
// _register_*_handlers function; add a new concern's function to this list.
// ---------------------------------------------------------------------------------------------
const LobbyServer::HandlerTable& LobbyServer::handlers() {
    static const HandlerTable table = [] {
        HandlerTable t;
        _register_connection_handlers(t); // lobby_connections.cpp
        _register_protocol_handlers(t);   // this file: arms answered by the dispatch itself
        _register_room_handlers(t);       // lobby_rooms.cpp: rooms and what happens in them
        _register_matchmaking_handlers(t); // lobby_matchmaking.cpp: searches, event rooms
        _register_loading_handlers(t);     // lobby_loading.cpp: "cargado"
        _register_trivia_handlers(t);      // lobby_trivia.cpp: the trivia actions
        _register_duel_handlers(t);        // lobby_duel.cpp: the duel's moves
        _register_resume_handlers(t);      // lobby_resume.cpp: the name change
        _register_social_handlers(t);     // lobby_social.cpp: friends, reports, blocks
        _register_ranking_handlers(t);    // lobby_rankings.cpp: look, ranking, country, institutions
        _register_economy_handlers(t);    // lobby_economy.cpp: shop, pass, gift
        _register_moderation_handlers(t); // lobby_moderation.cpp: emotes
        _register_plaza_handlers(t);      // lobby_plaza.cpp: plaza requests, minigame scores
        return t;
    }();
    return table;
}

void LobbyServer::_register_protocol_handlers(HandlerTable& table) {
    table.insert(wire::type::CAREER, &LobbyServer::_on_career);
}

void LobbyServer::on_message(int connection, const QJsonValue& message) {
    Peer* peer = _peer(connection);
    if (peer == nullptr)
        return;
    const double now = real_clock();
    peer->last_seen = now;

    // A fixed window that opens with the first message 1 s or more after the last one opened.
    // Malformed messages count like any other.
    if (now - peer->window_at >= 1.0) {
        peer->window_at = now;
        peer->window_count = 0;
    }
    peer->window_count += 1;
    if (peer->window_count > MESSAGES_PER_SECOND) {
        _error(connection, TOO_MANY);
        _note_rate_drop(*peer);
        _drop(connection);
        return;
    }

    if (!message.isObject() || !message.toObject().value(wire::TYPE).isString()) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    const QJsonObject record = message.toObject();
    const QString type = record.value(wire::TYPE).toString();
    if (type == QStringLiteral("mapa_jugadores")) {
        _on_players_map(connection, record);
        return;
    }
    if (!peer->greeted() && type != wire::type::HELLO) {
        _error(connection, QStringLiteral("falta_hola"));
        return;
    }
    const auto it = handlers().constFind(type);
    if (it == handlers().constEnd()) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    (this->*it.value())(connection, record);
}

void LobbyServer::_note_rate_drop(const Peer& peer) {
    QJsonObject details{{QStringLiteral("cuenta"), peer.greeted() ? peer.identity() : QString()}};
    if (peer.address.isEmpty()) {
        log_incident(TOO_MANY, details);
        return;
    }
    const double now = real_clock();
    const auto it = _rate_drops.find(peer.address);
    if (it != _rate_drops.end()) {
        if (now - it->since < REPEAT_WINDOW) {
            it->repeated += 1;
            return;
        }
        if (it->repeated > 0)
            log_incident(TOO_MANY, repeated_drops(it.key(), it->repeated));
    }
    details.insert(QStringLiteral("direccion"), peer.address);
    log_incident(TOO_MANY, details);
    _rate_drops.insert(peer.address, {now, 0});
}

void LobbyServer::_report_rate_drops(bool all) {
    if (_rate_drops.isEmpty())
        return;
    const double now = real_clock();
    if (!all && now - _rate_drops_checked < 1.0)
        return;
    _rate_drops_checked = now;
    for (auto it = _rate_drops.begin(); it != _rate_drops.end();) {
        if (!all && now - it->since < REPEAT_WINDOW) {
            ++it;
            continue;
        }
        if (it->repeated > 0)
            log_incident(TOO_MANY, repeated_drops(it.key(), it->repeated));
        it = _rate_drops.erase(it);
    }
}

void LobbyServer::_error(int connection, const QString& code) {
    send(connection, {{wire::TYPE, wire::type::ERROR}, {wire::key::CODE, code}});
}

void LobbyServer::_broadcast(const Room& room, const QJsonObject& message) {
    // Over a copy: a send may not change the room, but the list must not move under us.
    const QList<int> members = room.members;
    for (int member : members)
        send(member, message);
}

void LobbyServer::_on_career(int connection, const QJsonObject&) {
    const Peer* p = _peer(connection);
    send(connection,
         {{wire::TYPE, wire::type::CAREER}, {wire::key::CAREER, stats->career(p->identity())}});
}
