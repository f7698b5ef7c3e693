#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "core/question_bank.h"
#include "server/support/lobby_harness.h"

// Rooms and matches over a LobbyHarness with the packaged question bank: greeting players,
// making rooms, loading and playing turns, and checking that what a seat receives never shows
// another seat's options, answer or hand.
class LobbyFixture {
public:
    static const QuestionBank& packaged_bank();

    explicit LobbyFixture(qint64 seed = 7, bool verified = false);

    LobbyHarness h;
    LobbyServer& lobby() { return h.lobby(); }

    // Connects and greets by plain name (unverified lobby).
    void greet(int connection, const QString& name);
    // Verified lobby: connects, says "hola" with a token and answers the check with `uid`.
    void greet_verified(int connection, const QString& uid, const QString& name,
                        const QJsonValue& resume_token = QJsonValue());
    // "crear_sala" by the host with `request` (e.g. {"jugadores": 3}); the room's code.
    QString create_room(int host, const QJsonObject& request);
    void join(int connection, const QString& code);
    void ready(int connection, bool ready = true);
    // A private room of these connections (the first hosts), everyone ready, started.
    QString start_private(const QList<int>& connections, const QJsonObject& request);
    // Ana (hosting), Beto and Caro greeted on connections 1 to 3 and their private trivia of
    // three started; the room's code.
    QString start_trivia_of_three();
    // Ana greeted on connection 1 hosting a private room of three, Beto greeted on 2 and in
    // it; the room's code.
    QString ana_hosts_beto();

    const LobbyServer::Room* room(int connection) { return h.lobby().room_of(connection); }
    // The member's seat in its room's match, -1 when none.
    int seat(int connection);
    QString token(int connection);
    // The connection whose seat is to play in the trivia match of `member`'s room, 0 when none.
    int to_play(int member);
    // The right option of the current question in `member`'s room.
    int right_option(int member);
    // Every member says "cargado".
    void load_all(const QList<int>& connections);

    // What in one received message shows another seat's options, answer or hand; "" when
    // nothing does. `own_seat` is the receiver's seat (-1 when it has none).
    static QString leak_in(const QJsonObject& message, int own_seat);
};
