// The lobby's side of trivia matches: the "educativo" kind and the players' actions.
#include "server/lobby_server.h"

#include "core/event_words.h"
#include "core/zenta_match.h"
#include "net/wire.h"
#include "server/trivia_room_match.h"

void LobbyServer::_register_trivia_kind(MatchKinds& kinds) {
    kinds.insert(QStringLiteral("educativo"), &TriviaRoomMatch::create);
}

void LobbyServer::_register_trivia_handlers(HandlerTable& table) {
    for (QLatin1String type : {wire::type::HELP, wire::type::ANSWER, wire::type::STOP,
                               wire::type::STEAL, wire::type::CANCEL_ACTION, wire::type::CONFIRM})
        table.insert(type, &LobbyServer::_on_trivia_action);
}

void LobbyServer::_on_trivia_action(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const std::shared_ptr<Room> room = p.room.isEmpty() ? nullptr : _room_ptr(p.room);
    TriviaRoomMatch* trivia = room == nullptr ? nullptr : TriviaRoomMatch::of(*room);
    if (trivia == nullptr || trivia->finished()) {
        _error(connection, QStringLiteral("sin_partida"));
        return;
    }
    // Held for the call: the engine's events may end the match and release the room's match.
    const std::shared_ptr<RoomMatch> held = room->play.match;
    const QString type = message.value(wire::TYPE).toString();
    const QJsonObject result = trivia->act(room->seats.value(p.token, -1), type, message);
    // A refused move changes nothing, so nothing else is sent.
    if (!result.value(QStringLiteral("ok")).toBool()) {
        _error(connection, result.value(QStringLiteral("error")).toString());
        return;
    }
    if (type == wire::type::HELP)
        send(connection, {{wire::TYPE, wire::type::HINT},
                          {wire::key::TEXT, result.value(event_words::key::HINT)},
                          {wire::key::IMAGE, result.value(event_words::key::IMAGE)}});
    _flush(room);
}
