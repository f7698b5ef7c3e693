/*
 * Drives an in-process lobby with JSON messages on numbered connections and a clock the tests move
 * by hand through `advance`. A test greets its players, sends searches, then checks both the
 * messages recorded per connection and the lobby's own rooms, peers and stats. Rooms are looked up
 * by connection, so `f.room(c) == nullptr` means that player has no room yet, or has lost it.
 * `public_wait_seconds` decides which path a completed group takes: set to a wait, the group first
 * sits in a public room with a countdown; left as the fixture has it, the match starts at once.
 */
#include <QJsonArray>
#include <QtTest>

#include "core/zenta_match.h"
#include "net/ranking.h"
#include "server/bot_brain.h"
#include "server/salas_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/trivia_room_match.h"

// Public matchmaking: queues, the ranking-point window, groups, computer fill, the public wait
// with its waiting computer players, event-room queues, and a whole public match against
// computer players with its ranking points.
class TestLobbyMatchmaking : public QObject {
    Q_OBJECT

private slots:
    void window_widens_with_the_wait();
    void group_is_built_around_one_player();
    void search_refusals_and_cancelling();
    void lone_player_gets_computer_players_and_plays_to_the_end();
    void computer_fill_completes_a_partial_group();
    void waiting_public_room_refills_and_cuts_its_wait();
    void maintenance_dissolves_a_waiting_public_room();
    void without_a_public_wait_the_match_starts_at_once();
    void event_room_queues();
};

namespace {
// Copies the request before adding the message type, so callers give just the filters. The insert
// replaces a "t" already present in the request.
void search(LobbyFixture& f, int connection, const QJsonObject& request) {
    QJsonObject message = request;
    message.insert("t", "buscar_partida");
    f.h.send(connection, message);
}
} // namespace

// The two players are 170 points apart (50 and 220). After 6 s the window is 100 + 10 x 6 = 160
// and they stay apart; the seventh second brings it to exactly 170, which is enough, so the limit
// itself counts as inside.
void TestLobbyMatchmaking::window_widens_with_the_wait() {
    LobbyFixture f(3, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    f.lobby().stats->apply_ranked("uid-a", 50);
    f.lobby().stats->apply_ranked("uid-b", 220);
    search(f, 1, {{"modo", "pvp"}});
    search(f, 2, {{"modo", "pvp"}});
    // The count stays at 1 although Beto is queued for the same mode: at a window of 100 he is too
    // far away to count as waiting with her. Compare search_refusals_and_cancelling, where a
    // second search raises it to 2.
    QCOMPARE(f.h.last(1, "en_cola").value("esperando").toInt(), 1);
    f.h.advance(6.0, 1.0);
    QVERIFY(f.room(1) == nullptr);
    f.h.advance(1.0, 1.0); // 100 + 10 x 7 = 170
    QVERIFY(f.room(1) != nullptr);
    QCOMPARE(f.room(1), f.room(2));
    QVERIFY(f.room(1)->is_public);
    QCOMPARE(f.room(1)->mode, QString("pvp"));
}

void TestLobbyMatchmaking::group_is_built_around_one_player() {
    LobbyFixture f(3, true);
    // A wait keeps the finished group in its waiting room, where `public_wait.bots` can still be
    // inspected before a match exists.
    f.lobby().public_wait_seconds = 30.0;
    const QList<QPair<QString, int>> players{{"uid-a", 200}, {"uid-b", 100}, {"uid-c", 300}};
    for (int i = 0; i < 3; ++i) {
        f.greet_verified(i + 1, players[i].first, QString("P%1").arg(i + 1));
        f.lobby().stats->apply_ranked(players[i].first, players[i].second);
    }
    // B (100) and C (300) must search before A (200). A is 100 points from both, so A's arrival
    // completes the group even though B and C are still 200 apart: the distance is measured from
    // one player, not between all pairs.
    search(f, 2, {{"jugadores", 3}});
    search(f, 3, {{"jugadores", 3}});
    QVERIFY(f.room(2) == nullptr); // B and C are 200 apart
    search(f, 1, {{"jugadores", 3}});
    QVERIFY(f.room(1) != nullptr);
    QCOMPARE(f.room(1)->members.size(), 3);
    QVERIFY(f.room(1)->public_wait.bots.isEmpty());
}

// Errors accumulate per connection in the order they were sent, so the expected lists also fix the
// order of the refusals.
void TestLobbyMatchmaking::search_refusals_and_cancelling() {
    LobbyFixture f;
    f.greet(1, "Ana");
    search(f, 1, {{"jugadores", 5}});
    search(f, 1, {{"sala", "no-existe"}});
    f.h.send(1, {{"t", "cancelar_busqueda"}});
    QCOMPARE(f.h.errors(1),
             (QStringList{"tamano_invalido", "evento_no_disponible", "sin_busqueda"}));
    search(f, 1, {{"jugadores", 3}});
    search(f, 1, {{"jugadores", 3}});
    f.h.send(1, {{"t", "crear_sala"}, {"jugadores", 3}});
    // `mid(3)` drops the three errors checked above. What remains comes from the second search and
    // from creating a private room, both refused because the first search is still queued.
    QCOMPARE(f.h.errors(1).mid(3), (QStringList{"ocupado", "ocupado"}));
    f.h.send(1, {{"t", "cancelar_busqueda"}});
    QCOMPARE(f.h.types(1).last(), QString("busqueda_cancelada"));
    // Queue 0 stands for not being in a queue, so the player is free to search again.
    QCOMPARE(f.lobby().peer(1)->queue, 0);
    // A disconnection leaves the queue; the others' counts follow.
    f.greet(2, "Beto");
    f.greet(3, "Caro");
    search(f, 2, {{"jugadores", 3}});
    search(f, 3, {{"jugadores", 3}});
    QCOMPARE(f.h.last(2, "en_cola").value("esperando").toInt(), 2);
    f.h.lobby().on_disconnect(3);
    QCOMPARE(f.h.last(2, "en_cola").value("esperando").toInt(), 1);
    // Maintenance refuses searches.
    f.lobby().maintenance_at = f.h.unix_now + 600;
    // The maintenance lies 600 s ahead and already blocks new searches. Connection 1 cancelled its
    // search earlier, so the answer cannot be "ocupado" instead.
    search(f, 1, {{"jugadores", 3}});
    QCOMPARE(f.h.errors(1).last(), QString("mantenimiento"));
}

void TestLobbyMatchmaking::lone_player_gets_computer_players_and_plays_to_the_end() {
    LobbyFixture f(21, true);
    // Both stages are switched on explicitly, because this test follows the whole path: queue,
    // waiting room, loading, match, results.
    f.lobby().public_wait_seconds = LobbyServer::PUBLIC_WAIT;
    f.lobby().loading_seconds = LobbyServer::LOADING_MAX;
    f.greet_verified(1, "uid-a", "Ana");
    search(f, 1, {{"jugadores", 4}});
    // Computer fill comes at 20 s: nothing has happened at 19.75, and the next quarter second
    // creates the room.
    f.h.advance(19.75);
    QVERIFY(f.room(1) == nullptr);
    f.h.advance(0.25);
    QVERIFY(f.room(1) != nullptr);
    const QJsonObject waiting = f.h.last(1, "sala");
    QCOMPARE(waiting.value("cuenta").toDouble(), 30.0);
    const QJsonArray people = waiting.value("jugadores").toArray();
    QCOMPARE(people.size(), 4);
    QSet<QString> names, colours;
    for (const QJsonValue& v : people) {
        const QJsonObject p = v.toObject();
        names.insert(p.value("nombre").toString());
        // Colours are compared by their base, so two variants of one base colour would shrink the
        // set and fail the count of 4.
        colours.insert(LobbyServer::base_color(p.value("color").toString()));
        if (p.value("bot").toBool())
            QVERIFY(BotBrain::NAMES.contains(p.value("nombre").toString()));
    }
    QCOMPARE(names.size(), 4);
    QCOMPARE(colours.size(), 4);
    // Ready: the wait drops to 3 s, then loading (the computer seats are ready from the start).
    f.ready(1);
    // The ready mark alone leaves the countdown as it was; the next step of the clock cuts it.
    // That is why the snapshot still shows more than 29 here and at most 3 after another 0.25 s.
    QVERIFY(f.h.last(1, "sala").value("cuenta").toDouble() > 29.0);
    f.h.advance(0.25);
    QVERIFY(f.h.last(1, "sala").value("cuenta").toDouble() <= 3.0);
    f.h.advance(3.0);
    const QJsonObject loading = f.h.last(1, "cargando");
    QCOMPARE(loading.value("jugadores").toArray().size(), 4);
    int ready_seats = 0;
    for (const QJsonValue& s : loading.value("jugadores").toArray())
        ready_seats += s.toObject().value("listo").toBool() ? 1 : 0;
    // Three computer seats are loaded at the outset; the fourth is Ana's, which waits for her own
    // loading message.
    QCOMPARE(ready_seats, 3);
    // The computer seats keep the names and colours they had while waiting.
    for (const QJsonValue& s : loading.value("jugadores").toArray())
        QVERIFY(names.contains(s.toObject().value("nombre").toString()));
    f.load_all({1});
    f.h.advance(5.0);
    QVERIFY(TriviaRoomMatch::of(*f.room(1)) != nullptr);
    QCOMPARE(TriviaRoomMatch::of(*f.room(1))->bots().size(), 3);
    // The seat has to be read now, since the room is gone by the time the results are checked.
    const int me = f.seat(1);
    // Play to the end: right answers on our turns, the computer players on theirs.
    for (int i = 0; i < 20000 && f.room(1) != nullptr; ++i) {
        // Answering does not move the clock; on other turns it moves by half a second. The loop
        // ends when the room disappears, and the 20000 passes merely stop a match that never
        // finishes from hanging the test.
        if (f.to_play(1) == 1)
            f.h.send(1, {{"t", "responder"}, {"opcion", f.right_option(1)}});
        else
            f.h.advance(0.5);
    }
    QVERIFY(f.room(1) == nullptr);
    const QJsonObject fin = f.h.last_event(1, "evento", "fin");
    QVERIFY(!fin.isEmpty());
    QList<QJsonObject> rows;
    for (const QJsonValue& r : fin.value("puntajes").toArray())
        rows.append(r.toObject());
    // The outcome depends on how the computer players did, so the expected change is worked out
    // from the scores in the final event rather than written as a constant.
    const int expected = Ranking::changes(rows, {}, true).value(me);
    const QJsonObject perfil = f.h.last(1, "perfil");
    // The default of -99 makes a missing field fail, where the usual 0 could pass for a real
    // change.
    QCOMPARE(perfil.value("cambio_pr").toInt(-99), expected);
    // The account began with no points and the total does not drop below zero: a change of -5
    // would be reported as -5 but leave 0 stored.
    QCOMPARE(f.lobby().stats->pr("uid-a"), qint64(qMax(0, expected)));
    QCOMPARE(perfil.value("perfil").toObject().value("partidas").toInt(), 1);
    QCOMPARE(f.h.last(1, "fuera_de_sala").value("motivo").toString(), QString("partida_terminada"));
    // Every message Ana received is searched for data belonging to other seats; an empty string
    // means nothing was found.
    for (const QJsonObject& m : f.h.sent(1))
        QVERIFY2(LobbyFixture::leak_in(m, me).isEmpty(), qPrintable(LobbyFixture::leak_in(m, me)));
}

void TestLobbyMatchmaking::computer_fill_completes_a_partial_group() {
    LobbyFixture f(4);
    for (int c : {1, 2, 3}) {
        f.greet(c, QString("P%1").arg(c));
        search(f, c, {{"jugadores", 4}});
    }
    QCOMPARE(f.h.last(1, "en_cola").value("esperando").toInt(), 3);
    f.h.advance(20.0);
    QVERIFY(f.room(1) != nullptr && TriviaRoomMatch::of(*f.room(1)) != nullptr);
    // `members` holds the people and the match keeps the computer players, so 3 + 1 makes up the
    // four seats.
    QCOMPARE(f.room(1)->members.size(), 3);
    QCOMPARE(TriviaRoomMatch::of(*f.room(1))->bots().size(), 1);
}

void TestLobbyMatchmaking::waiting_public_room_refills_and_cuts_its_wait() {
    LobbyFixture f(5);
    f.lobby().public_wait_seconds = LobbyServer::PUBLIC_WAIT;
    for (int c : {1, 2}) {
        f.greet(c, QString("P%1").arg(c));
        search(f, c, {{"jugadores", 3}});
    }
    f.h.advance(20.0);
    QCOMPARE(f.room(1)->public_wait.bots.size(), 1);
    f.h.send(2, {{"t", "chat"}, {"frase", 2}});
    f.h.send(1, {{"t", "iniciar"}});
    // A public room has no host among its players, so even the first one to queue cannot start it.
    QCOMPARE(f.h.errors(1), QStringList{"solo_anfitrion"});
    f.h.send(2, {{"t", "salir_sala"}});
    const QJsonArray people = f.h.last(1, "sala").value("jugadores").toArray();
    QCOMPARE(people.size(), 3);
    int bots = 0;
    for (const QJsonValue& v : people)
        bots += v.toObject().value("bot").toBool() ? 1 : 0;
    // The seat Beto leaves goes to a computer player: one person and one computer player become
    // one person and two, and the room stays at three.
    QCOMPARE(bots, 2);
    // With Beto gone, Ana is the only person left, so her mark alone is enough to cut the
    // countdown.
    f.ready(1);
    f.h.advance(0.25);
    QVERIFY(f.h.last(1, "sala").value("cuenta").toDouble() <= 3.0);
    f.h.advance(3.0);
    QVERIFY(TriviaRoomMatch::of(*f.room(1)) != nullptr);
    QCOMPARE(TriviaRoomMatch::of(*f.room(1))->bots().size(), 2);
}

void TestLobbyMatchmaking::maintenance_dissolves_a_waiting_public_room() {
    LobbyFixture f(6);
    f.lobby().public_wait_seconds = LobbyServer::PUBLIC_WAIT;
    f.greet(1, "Ana");
    search(f, 1, {{"modo", "pvp"}});
    f.h.advance(20.0);
    QVERIFY(f.room(1) != nullptr);
    // The maintenance is announced after the room was formed, so this covers a room already
    // waiting, not a refused search. The 30 s below span the whole countdown, and no match comes
    // out of it.
    f.lobby().maintenance_at = f.h.unix_now + 600;
    f.h.advance(30.0);
    QVERIFY(f.room(1) == nullptr);
    QCOMPARE(f.lobby().room_count(), 0);
    QCOMPARE(f.h.last(1, "fuera_de_sala").value("motivo").toString(), QString("mantenimiento"));
    QCOMPARE(f.lobby().peer(1)->room, QString());
}

void TestLobbyMatchmaking::without_a_public_wait_the_match_starts_at_once() {
    LobbyFixture f(8);
    f.greet(1, "Ana");
    search(f, 1, {{"jugadores", 3}});
    // Clearing first means the types checked below come from the fill alone.
    f.h.clear_sent();
    // One single step of 21 s jumps past the 20 s mark, so the fill must also work when the clock
    // does not land on it exactly.
    f.h.advance(21.0, 21.0);
    QVERIFY(f.room(1) != nullptr && TriviaRoomMatch::of(*f.room(1)) != nullptr);
    QCOMPARE(TriviaRoomMatch::of(*f.room(1))->bots().size(), 2);
    QVERIFY(!f.h.types(1).contains("cargando"));
    QVERIFY(f.h.types(1).contains("estado"));
}

void TestLobbyMatchmaking::event_room_queues() {
    LobbyFixture f(9, true);
    auto texts = [](const QString& t) { return QJsonObject{{"es", t}, {"en", t}}; };
    // The fixture's clock falls inside the dates of "copa" and after the end of "vieja", which
    // gives one open event and one expired.
    f.lobby().salas->set_all(QJsonArray{QJsonObject{{"id", "copa"},
                                                    {"nombre", texts("Copa")},
                                                    {"descripcion", texts("Copa")},
                                                    {"modo", "educativo"},
                                                    {"jugadores", 3},
                                                    {"inicio", "2026-01-01T00:00:00Z"},
                                                    {"fin", "2027-01-01T00:00:00Z"}},
                                        QJsonObject{{"id", "vieja"},
                                                    {"nombre", texts("Vieja")},
                                                    {"descripcion", texts("Vieja")},
                                                    {"modo", "educativo"},
                                                    {"jugadores", 3},
                                                    {"inicio", "2025-01-01T00:00:00Z"},
                                                    {"fin", "2025-02-01T00:00:00Z"}}});
    QVERIFY2(f.lobby().salas->errors().isEmpty(), qPrintable(f.lobby().salas->errors().join('\n')));
    // Neighbours are 900 points apart, far outside the opening window of 100, yet the third search
    // starts the match with no time passing: event queues ignore ranking points.
    const QList<QPair<QString, int>> players{{"uid-a", 0}, {"uid-b", 900}, {"uid-c", 1800}};
    for (int i = 0; i < 3; ++i) {
        f.greet_verified(i + 1, players[i].first, QString("P%1").arg(i + 1));
        f.lobby().stats->apply_ranked(players[i].first, players[i].second);
    }
    f.greet_verified(4, "uid-d", "Dani");
    search(f, 4, {{"sala", "vieja"}});
    QCOMPARE(f.h.errors(4), QStringList{"evento_no_disponible"});
    search(f, 4, {{"jugadores", 3}}); // a plain search never joins an event queue
    search(f, 1, {{"sala", "copa"}});
    search(f, 2, {{"sala", "copa"}});
    QVERIFY(f.room(1) == nullptr);
    search(f, 3, {{"sala", "copa"}});
    QVERIFY(f.room(1) != nullptr && TriviaRoomMatch::of(*f.room(1)) != nullptr);
    QCOMPARE(f.room(1)->event, QString("copa"));
    QCOMPARE(f.room(1)->members.size(), 3);
    QVERIFY(f.room(4) == nullptr);
    QCOMPARE(f.h.last(1, "estado").value("evento").toString(), QString("copa"));
    f.h.send(4, {{"t", "salas"}});
    const QJsonArray listed = f.h.last(4, "salas").value("salas").toArray();
    // The expired event is left out of the list instead of being shown as closed.
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).toObject().value("estado").toString(), QString("activa"));
}

// No graphical application is needed here. The moc include below is required because the class
// with Q_OBJECT is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestLobbyMatchmaking)
#include "tst_lobby_matchmaking.moc"
