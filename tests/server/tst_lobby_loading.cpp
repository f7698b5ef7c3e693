#include <QJsonArray>
#include <QtTest>

#include "core/pvp_match.h"
#include "core/zenta_match.h"
#include "server/support/lobby_fixture.h"
#include "server/trivia_room_match.h"

// The loading phase: its timeline, the ready marks, departures while loading, and the start.
class TestLobbyLoading : public QObject {
    Q_OBJECT

private slots:
    void everyone_loaded_starts_after_the_minimum();
    void a_client_that_never_loads_delays_to_the_limit();
    void leaving_a_duel_while_loading_loses_it_at_the_start();
    void lone_human_dropping_while_loading_leaves_the_match_running();
};

namespace {
bool decided(const QJsonObject& loading) {
    return loading.value("todos_listos").toBool();
}

// The limit is set before the start, so the match enters its loading phase with it in force.
void start_loading_trivia(LobbyFixture& f) {
    f.lobby().loading_seconds = LobbyServer::LOADING_MAX;
    f.start_trivia_of_three();
}
} // namespace

void TestLobbyLoading::everyone_loaded_starts_after_the_minimum() {
    LobbyFixture f;
    start_loading_trivia(f);
    const QJsonObject first = f.h.last(2, "cargando");
    // The countdown opens at the full limit, 12 s, and runs down from there.
    QCOMPARE(first.value("segundos").toDouble(), 12.0);
    QCOMPARE(first.value("jugadores").toArray().size(), 3);
    QVERIFY(!decided(first));
    QVERIFY(f.h.of_type(1, "estado").isEmpty());
    f.h.advance(0.5);
    f.h.send(1, {{"t", "cargado"}});
    f.h.advance(0.5);
    f.h.send(2, {{"t", "cargado"}});
    const int before = f.h.sent(2).size();
    f.h.send(2, {{"t", "cargado"}}); // a second one sends nothing
    QCOMPARE(f.h.sent(2).size(), before);
    f.h.advance(1.0);
    f.h.send(3, {{"t", "cargado"}});
    // Asking for the state while loading is answered with "cargando", not with "estado".
    f.h.send(3, {{"t", "pedir_estado"}});
    QCOMPARE(f.h.types(3).last(), QString("cargando"));
    // The third mark came at 0.5 + 0.5 + 1.0 = 2.0 s, yet nothing is decided before the 3.0 s
    // minimum.
    f.h.advance(0.75); // 2.75 s
    QVERIFY(!decided(f.h.last(1, "cargando")));
    f.h.advance(0.25); // 3.0 s
    QVERIFY(decided(f.h.last(1, "cargando")));
    // 12 - 3 = 9 s remain; the extra 0.01 absorbs rounding.
    QVERIFY(f.h.last(1, "cargando").value("segundos").toDouble() < 9.01);
    f.h.advance(1.0);
    QVERIFY(f.h.of_type(1, "estado").isEmpty());
    f.h.advance(0.25); // 4.25 >= 3.0 + 1.2
    QCOMPARE(f.h.of_type(1, "estado").size(), 1);
    QCOMPARE(TriviaRoomMatch::of(*f.room(1))->engine().phase(), ZentaMatch::Phase::QUESTION);
    QVERIFY(!f.room(1)->loading());
}

void TestLobbyLoading::a_client_that_never_loads_delays_to_the_limit() {
    LobbyFixture f;
    start_loading_trivia(f);
    f.load_all({1, 2});
    // Connection 3 sends no mark, so two ready seats don't shorten the wait: undecided at 11.75 s,
    // decided at 12.0 s.
    f.h.advance(11.75);
    QVERIFY(!decided(f.h.last(1, "cargando")));
    f.h.advance(0.25);
    QVERIFY(decided(f.h.last(1, "cargando")));
    // The same 1.2 s hold follows the limit: 13.0 s is still short of 13.2 s, 13.25 s is past it.
    f.h.advance(1.0);
    QVERIFY(f.h.of_type(1, "estado").isEmpty());
    f.h.advance(0.25);
    QVERIFY(!f.h.of_type(3, "estado").isEmpty());
    // The seat that never loaded is still a connected seat.
    QVERIFY(TriviaRoomMatch::of(*f.room(3))->engine().players().at(f.seat(3)).connected);
}

void TestLobbyLoading::leaving_a_duel_while_loading_loses_it_at_the_start() {
    LobbyFixture f;
    f.lobby().loading_seconds = LobbyServer::LOADING_MAX;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.start_private({1, 2}, {{"modo", "pvp"}});
    QCOMPARE(f.h.last(1, "cargando").value("modo").toString(), QString("pvp"));
    // Leaving neither ends the loading nor removes the seat from the list; the duel is settled
    // once it starts.
    f.h.send(2, {{"t", "salir_sala"}});
    QVERIFY(f.room(1)->loading());
    QCOMPARE(f.h.last(1, "cargando").value("jugadores").toArray().size(), 2);
    f.h.send(1, {{"t", "cargado"}});
    // Just past 3.0 + 1.2 s: with Ana ready, the seat that left doesn't stretch the wait to 12 s.
    f.h.advance(4.25);
    const QJsonObject fin = f.h.last_event(1, "evento_pvp", "fin");
    QCOMPARE(fin.value("motivo").toString(), QString("abandono"));
    QCOMPARE(fin.value("ganador").toInt(), 0);
    QVERIFY(f.room(1) != nullptr && !f.room(1)->has_match());
}

void TestLobbyLoading::lone_human_dropping_while_loading_leaves_the_match_running() {
    LobbyFixture f(5, true);
    f.lobby().loading_seconds = LobbyServer::LOADING_MAX;
    f.greet_verified(1, "uid-a", "Ana");
    f.h.send(1, {{"t", "buscar_partida"}, {"jugadores", 3}});
    f.h.advance(20.0);
    const QString code = f.room(1)->code;
    QVERIFY(f.room(1)->loading());
    for (const QJsonValue& s : f.h.last(1, "cargando").value("jugadores").toArray())
        QCOMPARE(s.toObject().value("listo").toBool(), !s.toObject().value("yo").toBool());
    // With the one human gone no time is advanced, yet loading is already over and the first
    // question is open.
    f.h.lobby().on_disconnect(1);
    const LobbyServer::Room* room = f.lobby().room_by_code(code);
    QVERIFY(room != nullptr && TriviaRoomMatch::of(*room) != nullptr && !room->loading());
    QCOMPARE(TriviaRoomMatch::of(*room)->engine().phase(), ZentaMatch::Phase::QUESTION);
    // 110 s after the drop the room still stands; 11 s more makes 121 s, past the 120 s allowed
    // for coming back.
    f.h.advance(110.0);
    QVERIFY(f.lobby().room_by_code(code) != nullptr);
    f.h.advance(11.0);
    QVERIFY(f.lobby().room_by_code(code) == nullptr); // withdrawn at 120 s: the match ends
    QVERIFY(f.lobby().resumable().isEmpty());
}

QTEST_GUILESS_MAIN(TestLobbyLoading)
#include "tst_lobby_loading.moc"
