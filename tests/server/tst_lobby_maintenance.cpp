/*
 * Exercises the two ways the server interrupts play: announced maintenance, and matches annulled
 * because a restart or a failure cut them short. Connections greet with a token whose verification
 * the harness answers, then the tests compare the messages sent, the match records in the stats
 * store and the incidents noted. A player who is absent when a match is annulled gets the result
 * at the next greeting, so several tests greet the same account again on a new connection.
 */
#include <QJsonArray>
#include <QtTest>

#include "core/zenta_match.h"
#include "fixtures/engines/test_banks.h"
#include "server/stats_store.h"
#include "server/support/lobby_harness.h"
#include "server/trivia_room_match.h"

// Maintenance announced, repeated and lifted; matches a previous run left open.
class TestLobbyMaintenance : public QObject {
    Q_OBJECT

private slots:
    void announcing_cancels_searches_and_tells_everyone();
    void greeting_during_maintenance();
    void interrupted_matches_reach_their_players_after_the_welcome();
    void question_that_cannot_be_built_annuls_the_running_match();

private:
    // The greeting completes in two steps: the token is sent, then the pending verification is
    // answered with the account and name. The answer must come after the token, since it settles
    // that request.
    static void greet(LobbyHarness& h, int connection, const QString& uid,
                      const QString& name = QStringLiteral("Ana")) {
        h.connect(connection);
        h.hello_token(connection, QStringLiteral("tok-") + uid);
        h.answer_verify(true, uid, name);
    }
    // Ana, Beto and Caro greeted on connections 1 to 3, in a private trivia of three that Ana
    // started.
    static void start_trivia_of_three(LobbyHarness& h) {
        greet(h, 1, "uid-a", "Ana");
        greet(h, 2, "uid-b", "Beto");
        greet(h, 3, "uid-c", "Caro");
        // The creator sends no "listo": the two guests mark themselves ready and she starts the
        // match.
        h.send(1, {{"t", "crear_sala"}, {"jugadores", 3}});
        const QString code = h->room_of(1)->code;
        for (int c : {2, 3}) {
            h.send(c, {{"t", "unirse_sala"}, {"codigo", code}});
            h.send(c, {{"t", "listo"}});
        }
        h.send(1, {{"t", "iniciar"}});
    }
    // The connection whose seat plays the current turn.
    static int to_play(LobbyHarness& h) {
        // Goes from the seat on turn to its token through the room's seats, then from the token to
        // a member's connection. Gives 0 when no member holds that seat; the connections used here
        // start at 1, so 0 can't be mistaken for a player.
        const LobbyServer::Room* room = h->room_of(1);
        for (auto it = room->seats.cbegin(); it != room->seats.cend(); ++it)
            if (it.value() == TriviaRoomMatch::of(*room)->engine().current())
                for (int c : room->members)
                    if (h->peer(c)->token == it.key())
                        return c;
        return 0;
    }
};

void TestLobbyMaintenance::announcing_cancels_searches_and_tells_everyone() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a");
    greet(h, 2, "uid-b");
    greet(h, 3, "uid-c");
    h.send(1, {{"t", "buscar_partida"}, {"jugadores", 4}});
    h.send(2, {{"t", "buscar_partida"}, {"jugadores", 4}});
    QCOMPARE(h->peer(1)->queue, 4);
    h.clear_sent();
    // The time is absolute, and the message carries the whole seconds left: 300.4 is sent as 300.
    // A fractional number would read as 0 through toInteger().
    h->set_maintenance(h.unix_now + 300.4);
    for (int c : {1, 2}) {
        QStringList types = h.types(c);
        types.removeAll("en_cola"); // the queue's new state for those still in it
        QCOMPARE(types, (QStringList{"busqueda_cancelada", "error", "mantenimiento"}));
        QCOMPARE(h.errors(c), QStringList{"mantenimiento"});
        QCOMPARE(h->peer(c)->queue, 0);
    }
    // Connection 3 wasn't searching, so it gets the notice without a cancellation or an error.
    QCOMPARE(h.types(3), QStringList{"mantenimiento"});
    QCOMPARE(h.last(3, "mantenimiento").value("segundos").toInteger(), 300);

    h.clear_sent();
    // Announcing the same time again is no change, so nothing is sent.
    h->set_maintenance(h.unix_now + 300.4);
    QVERIFY(h.sent(3).isEmpty());
    h.send(1, {{"t", "buscar_partida"}, {"jugadores", 4}});
    h.send(1, {{"t", "cambiar_nombre"}, {"nombre", "Otra"}});
    // The search and the name change are both refused, each with its own error code.
    QCOMPARE(h.errors(1), (QStringList{"mantenimiento", "mantenimiento_tienda"}));

    h.clear_sent();
    // Zero lifts the maintenance; clients are told with -1, which differs from a countdown that
    // has reached 0, and searching works again.
    h->set_maintenance(0);
    QCOMPARE(h.last(3, "mantenimiento").value("segundos").toInteger(), -1);
    h.send(1, {{"t", "buscar_partida"}, {"jugadores", 4}});
    QVERIFY(h.errors(1).isEmpty());
    QCOMPARE(h->peer(1)->queue, 4);
}

void TestLobbyMaintenance::greeting_during_maintenance() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a");
    QVERIFY(h.of_type(1, "mantenimiento").isEmpty());
    h->set_maintenance(h.unix_now + 60);
    // 100 s pass on a 60 s notice, which would leave -40. The value must stop at 0, because a
    // negative one is what announces the end of maintenance.
    h.pass_time(100);
    greet(h, 2, "uid-b");
    QCOMPARE(h.types(2).mid(0, 2), (QStringList{"bienvenida", "mantenimiento"}));
    // The time passed: the countdown stays at 0 until the operators lift it.
    QCOMPARE(h.last(2, "mantenimiento").value("segundos").toInteger(), 0);
}

void TestLobbyMaintenance::interrupted_matches_reach_their_players_after_the_welcome() {
    LobbyHarness h(true);
    // The three matches are written straight into the stats store, as a previous run would have
    // left them. The third also has its result begun and ended, so it is closed before the
    // recovery.
    h->stats->start_match("ABCDE-1-00000001", "pvp", {"uid-a", "uid-b"});
    h->stats->start_match("FGHJK-2-00000002", "educativo", {"uid-c"});
    h->stats->start_match("LMNPQ-3-00000003", "educativo", {"uid-d"});
    QVERIFY(h->stats->begin_result("LMNPQ-3-00000003"));
    h->stats->end_result("LMNPQ-3-00000003");
    // Recovery annuls the two open matches and notes one incident for each; the finished one keeps
    // its "terminada" state and causes none.
    h->recover_interrupted();
    QVERIFY(h->stats->interrupted_matches().isEmpty());
    QCOMPARE(h->stats->match_info("ABCDE-1-00000001").value("estado").toString(),
             QString("anulada"));
    QCOMPARE(h->stats->match_info("LMNPQ-3-00000003").value("estado").toString(),
             QString("terminada"));
    QStringList kinds;
    for (const QJsonObject& e : h->incidents)
        kinds << e.value("tipo").toString() + ":" + e.value("partida").toString();
    QCOMPARE(kinds, (QStringList{"reinicio_servidor:ABCDE-1-00000001",
                                 "reinicio_servidor:FGHJK-2-00000002"}));

    greet(h, 1, "uid-b");
    const QStringList types = h.types(1);
    // The position matters: the pending result must follow the welcome.
    QVERIFY(types.indexOf("resultado_pendiente") > types.indexOf("bienvenida"));
    const QJsonObject result = h.last(1, "resultado_pendiente");
    QCOMPARE(result.value("modo").toString(), QString("pvp"));
    QCOMPARE(result.value("anulada").toBool(), true);
    QCOMPARE(result.value("motivo").toString(), QString("falla_servidor"));
    QVERIFY(!result.value("fecha").toString().isEmpty());
    // Taken out when sent.
    h.lobby().on_disconnect(1);
    // Same account on a new connection: the result was delivered once and isn't repeated. The
    // account of the finished match has nothing waiting either.
    greet(h, 2, "uid-b");
    QVERIFY(h.of_type(2, "resultado_pendiente").isEmpty());
    greet(h, 3, "uid-d");
    QVERIFY(h.of_type(3, "resultado_pendiente").isEmpty());
}

// A question source that starts failing in mid-match must annul the match for those present and
// absent alike, and leave no trace in their histories.
void TestLobbyMaintenance::question_that_cannot_be_built_annuls_the_running_match() {
    test_banks::Options options;
    options.legendaries = false;
    LobbyHarness h(true, 5, QuestionBank::from_data(test_banks::bank_json(options)));
    start_trivia_of_three(h);
    const LobbyServer::Room* room = h->room_of(1);
    QVERIFY(room != nullptr && TriviaRoomMatch::of(*room) != nullptr);
    ZentaMatch& game = TriviaRoomMatch::of(*room)->engine();
    QVERIFY(game.phase() == ZentaMatch::Phase::QUESTION);
    // From the next turn on no question can be built.
    game.set_question_source([](const QString&) { return Question(); });
    // Id and code are copied now, because the room may be gone once the match is annulled; the
    // room pointer and the engine reference aren't used after that point.
    const QString match_id = room->match_id;
    const QString code = room->code;
    QCOMPARE(h->stats->match_info(match_id).value("estado").toString(), QString("en_curso"));

    // One player who is not on turn leaves; the one on turn answers and the next card fails.
    const int player = to_play(h);
    QVERIFY(player != 0);
    // Connection 1 never leaves: with 3 on turn 2 goes, otherwise 3 goes. The later checks on the
    // room of connection 1 rely on this.
    const int leaver = player == 3 ? 2 : 3;
    const QString leaver_uid = leaver == 3 ? "uid-c" : "uid-b";
    h->on_disconnect(leaver);
    h.clear_sent();
    // Has to be registered before the message is logged; the test also fails if the message never
    // comes.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no se pudo armar la pregunta"));
    // The current question was built before the source was replaced, so it can still be answered;
    // the failure comes with the next one.
    h.send(player, {{"t", "responder"}, {"opcion", game.question().correcta}});
    h.advance(5.0); // the pause after an answer, then the next turn

    for (int c : {1, 2, 3}) {
        if (c == leaver)
            continue;
        const QList<QJsonObject> annulled = h.of_type(c, "partida_anulada");
        QCOMPARE(annulled.size(), 1);
        QCOMPARE(annulled.first().value("modo").toString(), QString("educativo"));
        QCOMPARE(annulled.first().value("motivo").toString(), QString("falla_servidor"));
    }
    // Either outcome is accepted: the room is gone, or it stays without a match.
    QVERIFY(h->room_of(1) == nullptr || !h->room_of(1)->has_match());
    const QJsonObject entry = h->stats->match_info(match_id);
    QCOMPARE(entry.value("estado").toString(), QString("anulada"));
    QVERIFY(!entry.value("fin").toString().isEmpty());
    QCOMPARE(h->incidents.last().value("tipo").toString(), QString("falla_servidor"));
    QCOMPARE(h->incidents.last().value("partida").toString(), match_id);
    QCOMPARE(h->incidents.last().value("sala").toString(), code);
    // The answered card counts for nobody: no match is recorded on any account.
    for (const char* uid : {"uid-a", "uid-b", "uid-c"})
        QVERIFY2(h->stats->account(uid).value("historial").toArray().isEmpty(), uid);

    // The player who had left finds the annulled result at its next greeting.
    greet(h, 4, leaver_uid, "Vuelve");
    // The account decides who receives the result: the connection and the name are both different
    // from before.
    const QJsonObject result = h.last(4, "resultado_pendiente");
    QCOMPARE(result.value("modo").toString(), QString("educativo"));
    QCOMPARE(result.value("anulada").toBool(), true);
    QCOMPARE(result.value("motivo").toString(), QString("falla_servidor"));
}

QTEST_GUILESS_MAIN(TestLobbyMaintenance)
#include "tst_lobby_maintenance.moc"
