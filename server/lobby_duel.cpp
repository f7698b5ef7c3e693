// The lobby's side of duels: the "pvp" kind and the players' moves.
#include "server/lobby_server.h"

#include "core/pvp_match.h"
#include "net/wire.h"
#include "server/duel_room_match.h"

void LobbyServer::_register_duel_kind(MatchKinds& kinds) {
    kinds.insert(QStringLiteral("pvp"), &DuelRoomMatch::create);
}

void LobbyServer::_register_duel_handlers(HandlerTable& table) {
    table.insert(wire::type::PVP_ACTION, &LobbyServer::_on_pvp_action);
}

void LobbyServer::_on_pvp_action(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const std::shared_ptr<Room> room = p.room.isEmpty() ? nullptr : _room_ptr(p.room);
    DuelRoomMatch* duel = room == nullptr ? nullptr : DuelRoomMatch::of(*room);
    if (duel == nullptr) {
        _error(connection, QStringLiteral("sin_partida"));
        return;
    }
    const QJsonValue move = message.value(wire::key::ACTION);
    if (!move.isObject()) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    // Held for the call: the engine's events may end the match and release the room's match.
    const std::shared_ptr<RoomMatch> held = room->play.match;
    const QJsonObject result =
        duel->engine().commit(room->seats.value(p.token, -1), move.toObject());
    // A refused move changes nothing; the player may commit again this round.
    if (!result.value(QStringLiteral("ok")).toBool()) {
        _error(connection, result.value(QStringLiteral("error")).toString());
        return;
    }
    _flush(room);
}
