#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "server/lobby_server.h"

// A room's match as the lobby's shared steps see it, whatever its kind: the loading phase,
// the state flush, departures, resumes, the per-room tick and the end of the match ask it
// instead of asking which engine the room holds. One implementation per kind
// (TriviaRoomMatch, DuelRoomMatch) owns its engine, its computer players and its clocks.
//
// Contract:
// - Made by the factory its kind registers in LobbyServer::match_kinds() (lobby_trivia.cpp,
//   lobby_duel.cpp), which answers nullptr when the engine refuses its set-up. Kept in
//   Room::Play::match from then until the end of the match, which releases it.
// - Everything runs on the lobby's thread. A call that runs the engine (start, set_connected,
//   leave, tick) relays the engine's events to the room's members at once; tick may also end
//   the match. Callers that go on using the match after such a call keep their own shared_ptr.
// - A match changes no room membership and never deletes its room: ending a match is the
//   lobby's (_end_match), which asks record_results at most once per match id.
class RoomMatch {
public:
    using Room = LobbyServer::Room;

    virtual ~RoomMatch() = default;

    // "educativo" or "pvp": the mode that "cargando", the match log and an annulment name.
    virtual QString mode() const = 0;
    // Each seat's player name, in the engine's seat order.
    virtual QStringList seat_names() const = 0;
    // The engine has declared its end.
    virtual bool finished() const = 0;
    // The match cannot be scored (its question bank failed it) and is annulled instead.
    virtual bool failed() const = 0;

    // Once the members are seated: the computer players named in `bot_names`, the event
    // room's rules, and the relay of the engine's events to the room.
    virtual void prepare(const std::shared_ptr<Room>& room, const QStringList& bot_names) = 0;
    // The engine's start when loading ends; `left` are the seats withdrawn on purpose meanwhile.
    virtual void start(const QList<int>& left) = 0;
    // A seat's connection dropped or came back (a resume).
    virtual void set_connected(int seat, bool connected) = 0;
    // A seat withdrawn on purpose while the match runs (the lobby has already withdrawn it).
    virtual void leave(int seat) = 0;
    // One frame of the match's clocks and computer players; may end the match.
    virtual void tick(const std::shared_ptr<Room>& room, double delta) = 0;
    // The match state a member receives now ("estado" or "estado_pvp").
    virtual QJsonObject view(const Room& room, int member) const = 0;
    // Places, statistics, ranking-point changes, profiles and pending results of the seats.
    virtual void record_results(Room& room) = 0;
};
