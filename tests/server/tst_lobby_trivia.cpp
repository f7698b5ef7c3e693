/*
 * Plays trivia matches against the lobby inside the test process, with a fixture that records what
 * is sent to each connection and moves time by hand. Each test builds its own fixture, acts
 * through messages and reads the record straight after, since a message is handled before send()
 * returns. People are addressed by connection number, while match messages name seats, and the
 * fixture's seat() translates between them. Clearing the record just before an action lets a test
 * make exact claims about what that action caused.
 */
#include <QJsonArray>
#include <QtTest>

#include "core/zenta_match.h"
#include "net/ranking.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/trivia_room_match.h"

// The trivia match as the lobby hosts it: per-seat views and events, the players' actions and
// their refusals, the clocks, withdrawal, results and pending results.
class TestLobbyTrivia : public QObject {
    Q_OBJECT

private slots:
    void private_match_runs_to_the_end_for_every_account();
    void seats_never_see_each_others_options_or_answers();
    void help_card_sends_the_hint_only_to_its_player();
    void refused_actions_change_nothing_data();
    void refused_actions_change_nothing();
    void turn_clock_passes_the_turn_and_pauses_after_a_stop();
    void seat_away_too_long_is_withdrawn_and_cannot_resume();
    void leaver_of_a_ranked_match_gets_a_pending_result();
    void engine_setup_error_reaches_every_member();
};

namespace {
// Answers right whenever a human member is to play, ticking between turns; stops at the end.
void play_right(LobbyFixture& f, int member, int max_steps = 2000) {
    // The step limit keeps a stuck match from looping forever. Reaching it returns without
    // failing, so callers check afterwards that the match or the room is really gone.
    for (int i = 0; i < max_steps; ++i) {
        // Looked up again at every step, because the previous answer may have ended the match and
        // a kept pointer would dangle. A private room survives without its match, a public one
        // disappears, and both stop the loop.
        const LobbyServer::Room* room = f.room(member);
        if (room == nullptr || TriviaRoomMatch::of(*room) == nullptr)
            return;
        // Gives a connection number, or 0 when no connected player is to move. The phase matters
        // as well: an answer outside QUESTION would be refused, so time is moved on instead.
        const int player = f.to_play(member);
        if (player != 0 &&
            TriviaRoomMatch::of(*room)->engine().phase() == ZentaMatch::Phase::QUESTION)
            f.h.send(player, {{"t", "responder"}, {"opcion", f.right_option(member)}});
        else
            f.h.advance(0.5);
    }
}

void check_no_leaks(const LobbyFixture& f, const QList<int>& connections,
                    const QHash<int, int>& seats) {
    for (int c : connections)
        for (const QJsonObject& m : f.h.sent(c)) {
            // A connection missing from the map is checked as seat -1, which owns nothing. A
            // failed check leaves only this helper; the test is marked as failed but its caller
            // goes on.
            const QString leak = LobbyFixture::leak_in(m, seats.value(c, -1));
            QVERIFY2(leak.isEmpty(), qPrintable(QStringLiteral("%1 to %2").arg(leak).arg(c)));
        }
}
} // namespace

void TestLobbyTrivia::private_match_runs_to_the_end_for_every_account() {
    LobbyFixture f;
    const QString code = f.start_trivia_of_three();
    const LobbyServer::Room* room = f.room(1);
    QVERIFY(room != nullptr && TriviaRoomMatch::of(*room) != nullptr);
    // Noted while the match is running, because the messages are checked after it has ended. Seats
    // need not follow the order of joining, so only the set 0, 1, 2 is required.
    QHash<int, int> seats{{1, f.seat(1)}, {2, f.seat(2)}, {3, f.seat(3)}};
    QCOMPARE(QSet<int>({seats[1], seats[2], seats[3]}), QSet<int>({0, 1, 2}));
    // Without a loading phase the first message of the match is the match state.
    QCOMPARE(f.h.types(2).indexOf("cargando"), -1);
    play_right(f, 1);
    QVERIFY(f.room(1) != nullptr);
    QVERIFY(TriviaRoomMatch::of(*f.room(1)) == nullptr);
    check_no_leaks(f, {1, 2, 3}, seats);
    for (int c : {1, 2, 3}) {
        // "fin", the final state, then the profile, then the room waits again.
        const QStringList types = f.h.types(c);
        // The lists of types and of messages share their indices, so the position of the last
        // event also locates its content and the message that came right after it.
        const int fin = types.lastIndexOf("evento");
        QCOMPARE(f.h.sent(c).at(fin).value("tipo").toString(), QString("fin"));
        QCOMPARE(types.at(fin + 1), QString("estado"));
        QCOMPARE(f.h.sent(c).at(fin + 1).value("fase").toString(), QString("terminada"));
        const QJsonObject perfil = f.h.last(c, "perfil");
        QVERIFY(!perfil.contains("cambio_pr")); // a private match is not ranked
        QCOMPARE(types.last(), QString("sala"));
        const QJsonObject account = f.lobby().stats->account(f.lobby().peer(c)->player_id);
        QCOMPARE(account.value("partidas").toInt(), 1);
        QCOMPARE(account.value("pr").toInt(), 0);
        // The first member listed still counts as ready after the match, while "puede_iniciar" is
        // false below until the others mark themselves again.
        QVERIFY(f.h.last(c, "sala")
                    .value("jugadores")
                    .toArray()
                    .at(0)
                    .toObject()
                    .value("listo")
                    .toBool());
    }
    // The host stays host, ready marks are cleared and the room can start again.
    QCOMPARE(f.room(1)->host, 1);
    QCOMPARE(f.h.last(2, "sala").value("puede_iniciar").toBool(), false);
    QCOMPARE(f.room(2)->code, code);
    // With the match over, no token may still lead back to a seat.
    QVERIFY(f.lobby().resumable().isEmpty());
}

void TestLobbyTrivia::seats_never_see_each_others_options_or_answers() {
    LobbyFixture f;
    f.start_trivia_of_three();
    const int player = f.to_play(1);
    QVERIFY(player != 0);
    // Always a connection other than the one to play: 2 when 1 plays, otherwise 1.
    const int watcher = player == 1 ? 2 : 1;
    const QJsonObject turn_mine = f.h.last(player, "evento");
    QCOMPARE(turn_mine.value("tipo").toString(), QString("turno"));
    QCOMPARE(turn_mine.value("pregunta").toObject().value("opciones").toArray().size(), 4);
    // The question travels both in the turn event and in the state, so hiding the options in just
    // one of them would not be enough. Both are checked for both sides.
    QVERIFY(!f.h.last(watcher, "evento").value("pregunta").toObject().contains("opciones"));
    QVERIFY(f.h.last(player, "estado").value("pregunta").toObject().contains("opciones"));
    QVERIFY(!f.h.last(watcher, "estado").value("pregunta").toObject().contains("opciones"));
    // A wrong answer: the answering seat sees what it chose and the right index.
    const int wrong = (f.right_option(1) + 1) % 4;
    f.h.clear_sent();
    // The wrong option is the next index modulo 4, so it is always a valid choice: a right answer
    // at 3 gives 0.
    f.h.send(player, {{"t", "responder"}, {"opcion", wrong}});
    const QJsonObject mine = f.h.last_event(player, "evento", "respuesta");
    const QJsonObject theirs = f.h.last_event(watcher, "evento", "respuesta");
    QCOMPARE(mine.value("opcion").toInt(), wrong);
    QVERIFY(mine.contains("indice_correcto"));
    // The default of true makes a missing "correcta" fail the comparison, where a plain toBool()
    // would let it pass as false.
    QCOMPARE(theirs.value("correcta").toBool(true), false);
    QVERIFY(!theirs.contains("opcion") && !theirs.contains("indice_correcto"));
}

void TestLobbyTrivia::help_card_sends_the_hint_only_to_its_player() {
    LobbyFixture f;
    f.start_trivia_of_three();
    const int player = f.to_play(1);
    f.h.clear_sent();
    f.h.send(player, {{"t", "ayuda"}});
    QCOMPARE(f.h.of_type(player, "pista").size(), 1);
    const QJsonObject hint = f.h.last(player, "pista");
    QVERIFY(hint.contains("texto") && hint.contains("imagen"));
    for (int c : {1, 2, 3}) {
        // Everyone learns which seat used its help and sees the flag in the state, but the content
        // of the hint travels only in the separate "pista" message.
        const QJsonObject help = f.h.last_event(c, "evento", "ayuda");
        QCOMPARE(help.value("jugador").toInt(), f.seat(player));
        QVERIFY(!help.contains("pista") && !help.contains("imagen"));
        if (c != player)
            QVERIFY(f.h.of_type(c, "pista").isEmpty());
        QVERIFY(f.h.last(c, "estado").value("ayuda_usada").toBool());
    }
    // Without clearing, the exact comparison of the error list could also meet earlier messages.
    // The second request comes in the same turn, which allows one help.
    f.h.clear_sent();
    f.h.send(player, {{"t", "ayuda"}});
    QCOMPARE(f.h.errors(player), QStringList{"ya_uso_ayuda"});
}

void TestLobbyTrivia::refused_actions_change_nothing_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("by_player");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("code");
    QTest::newRow("answer out of turn")
        << "responder" << false << QJsonObject{{"opcion", 0}} << "no_es_tu_turno";
    QTest::newRow("help out of turn") << "ayuda" << false << QJsonObject{} << "no_es_tu_turno";
    QTest::newRow("stop out of turn") << "alto" << false << QJsonObject{} << "no_es_tu_turno";
    // Numbers must be whole and text is not converted: 2.5 is not cut to 2 and "2" is not read as
    // 2, although option 2 itself exists.
    QTest::newRow("answer 2.5") << "responder" << true << QJsonObject{{"opcion", 2.5}}
                                << "opcion_invalida";
    QTest::newRow("answer as text")
        << "responder" << true << QJsonObject{{"opcion", "2"}} << "opcion_invalida";
    // The sender is the player in turn, so the refusal comes from having no pending card to
    // confirm and not from the turn.
    QTest::newRow("confirm without action") << "confirmar" << true << QJsonObject{} << "sin_accion";
    // The match has seats 0 to 2, so 7 names no rival.
    QTest::newRow("steal nobody's card")
        << "roba" << true << QJsonObject{{"objetivo", 7}, {"posicion", 0}} << "rival_invalido";
}

void TestLobbyTrivia::refused_actions_change_nothing() {
    QFETCH(QString, type);
    QFETCH(bool, by_player);
    QFETCH(QJsonObject, extra);
    QFETCH(QString, code);
    LobbyFixture f;
    f.start_trivia_of_three();
    const int player = f.to_play(1);
    // Someone who is not to play: 3 when 1 or 2 has the turn, 2 when 3 has it.
    const int other = player == 3 ? 2 : 3;
    const int sender = by_player ? player : other;
    // Comparable with the state requested at the end only because no time is advanced in between;
    // otherwise the turn clock inside it would differ.
    const QJsonObject before = f.h.last(1, "estado");
    f.h.clear_sent();
    QJsonObject message = extra;
    message.insert("t", type);
    f.h.send(sender, message);
    QCOMPARE(f.h.errors(sender), QStringList{code});
    // The sender gets exactly one message, the error, and the others get none: a refusal is not
    // broadcast.
    for (int c : {1, 2, 3})
        QCOMPARE(f.h.sent(c).size(), c == sender ? 1 : 0);
    f.h.send(1, {{"t", "pedir_estado"}});
    QCOMPARE(f.h.last(1, "estado"), before);
}

void TestLobbyTrivia::turn_clock_passes_the_turn_and_pauses_after_a_stop() {
    LobbyFixture f;
    f.start_trivia_of_three();
    const int first = f.to_play(1);
    QCOMPARE(f.h.last(1, "estado").value("tiempo_turno").toDouble(), 30.0);
    f.h.clear_sent();
    // The server allows a little more than the 30 s it shows: no event has come after 30.75 s, and
    // the timeout has come by 31.25 s.
    f.h.advance(30.75);
    QVERIFY(f.h.of_type(1, "evento").isEmpty());
    f.h.advance(0.5);
    bool timed_out = false;
    // All events are searched, because the timeout is not necessarily the last one: the next turn
    // announces itself too.
    for (const QJsonObject& m : f.h.of_type(1, "evento"))
        timed_out = timed_out || m.value("tipo") == "tiempo_agotado";
    QVERIFY(timed_out);
    QVERIFY(f.to_play(1) != first);
    // A stop card confirmed: the next turn's clock shows 30 for 2 s before counting down.
    const int player = f.to_play(1);
    // A stop takes two messages: the first only leaves the action pending, and "confirmar" carries
    // it out and passes the turn.
    f.h.send(player, {{"t", "alto"}});
    QVERIFY(f.h.errors(player).isEmpty());
    f.h.send(player, {{"t", "confirmar"}});
    QVERIFY(f.h.errors(player).isEmpty());
    f.h.advance(1.5);
    // The state is requested anew, since the last one recorded may date from the start of the turn
    // and would show 30 regardless of the clock.
    f.h.send(1, {{"t", "pedir_estado"}});
    QCOMPARE(f.h.last(1, "estado").value("tiempo_turno").toDouble(), 30.0);
    f.h.advance(1.5);
    f.h.send(1, {{"t", "pedir_estado"}});
    // 3 s have passed since the confirmation; the first 2 are the pause, so 1 s is counted and 30
    // becomes 29.
    QCOMPARE(f.h.last(1, "estado").value("tiempo_turno").toDouble(), 29.0);
}

void TestLobbyTrivia::seat_away_too_long_is_withdrawn_and_cannot_resume() {
    LobbyFixture f(7, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    f.greet_verified(3, "uid-c", "Caro");
    f.start_private({1, 2, 3}, {{"jugadores", 3}});
    // Token and seat are read before the disconnection, while connection 3 still has a session to
    // ask.
    const QString token = f.token(3);
    const int seat = f.seat(3);
    f.h.lobby().on_disconnect(3);
    QVERIFY(f.lobby().resumable().contains(token));
    f.h.clear_sent();
    // Brackets the limit: still seated after 119.5 s, withdrawn by 120.5 s. Until then the token
    // stays resumable.
    f.h.advance(119.5);
    QVERIFY(f.h.last_event(1, "evento", "retirado").isEmpty());
    f.h.advance(1.0);
    const QJsonObject retired = f.h.last_event(1, "evento", "retirado");
    QCOMPARE(retired.value("jugador").toInt(), seat);
    QCOMPARE(retired.value("motivo").toString(), QString("desconexion"));
    QCOMPARE(retired.value("sala").toString(), f.room(1)->code);
    QVERIFY(!f.lobby().resumable().contains(token));
    // Its player starts a new session on reconnecting.
    f.greet_verified(4, "uid-c", "Caro", token);
    // The old token is presented but no longer honoured: the account gets another token and is in
    // no room, instead of returning to the withdrawn seat.
    const QJsonObject welcome = f.h.last(4, "bienvenida");
    QCOMPARE(welcome.value("reconectado").toBool(), false);
    QVERIFY(welcome.value("token").toString() != token);
    QVERIFY(f.room(4) == nullptr);
}

void TestLobbyTrivia::leaver_of_a_ranked_match_gets_a_pending_result() {
    // A public 3-seat match of three humans: the leaver is told its loss and later finds it.
    LobbyFixture f(11, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    f.greet_verified(3, "uid-c", "Caro");
    for (int c : {1, 2, 3})
        f.h.send(c, {{"t", "buscar_partida"}, {"jugadores", 3}});
    // The third request completes the group, so the match starts at once with no computer players,
    // which the expected PR values below depend on.
    QVERIFY(f.room(1) != nullptr && TriviaRoomMatch::of(*f.room(1)) != nullptr);
    QVERIFY(f.room(1)->is_public);
    f.h.send(3, {{"t", "salir_sala"}});
    QCOMPARE(f.h.last(3, "fuera_de_sala").value("motivo").toString(), QString("saliste"));
    // Leaving by message comes first, so this disconnection finds no seat to hold; it only makes
    // the account absent when the match ends.
    f.h.lobby().on_disconnect(3);
    play_right(f, 1);
    QVERIFY(f.room(1) == nullptr); // a public room ends with its match
    QCOMPARE(f.h.last(1, "fuera_de_sala").value("motivo").toString(), QString("partida_terminada"));
    // Ranked without computer players: 25 and 6 for the two who stayed (tied or not) or their
    // mean; the leaver loses the abandonment and the extra for leaving by message.
    const int a = f.h.last(1, "perfil").value("cambio_pr").toInt(-99);
    // The default of -99 stands for a missing "cambio_pr" and fits none of the accepted pairs. The
    // mean of 25 and 6 is 15.5, accepted as 16 for both.
    const int b = f.h.last(2, "perfil").value("cambio_pr").toInt(-99);
    QVERIFY2((a == 25 && b == 6) || (a == 6 && b == 25) || (a == 16 && b == 16),
             qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
    QCOMPARE(f.lobby().stats->pr("uid-a"), qint64(a));
    const QJsonObject leaver = f.lobby().stats->account("uid-c");
    // The abandoned match does not count as played for the leaver.
    QCOMPARE(leaver.value("partidas").toInt(), 0);
    f.greet_verified(5, "uid-c", "Caro");
    const QJsonObject pending = f.h.last(5, "resultado_pendiente");
    // The message tells the whole computed loss, even though the stored PR, which started at 0,
    // cannot go down by it.
    QCOMPARE(pending.value("cambio_pr").toInt(),
             Ranking::abandon_change(3, false) + Ranking::edu_abandon_extra(false));
    QCOMPARE(pending.value("modo").toString(), QString("educativo"));
    QCOMPARE(pending.value("jugadores").toInt(), 3);
    QVERIFY(pending.contains("puesto") && pending.contains("fecha"));
    QCOMPARE(f.lobby().stats->pr("uid-c"), qint64(0)); // never below 0
}

void TestLobbyTrivia::engine_setup_error_reaches_every_member() {
    // A bank without cards cannot deal a trivia match.
    LobbyHarness h(false, 3, QuestionBank::from_data(QJsonObject{{"conceptos", QJsonArray()}}));
    for (int c : {1, 2, 3}) {
        h.connect(c);
        h.hello_name(c, QString("P%1").arg(c));
    }
    h.send(1, {{"t", "crear_sala"}, {"jugadores", 3}});
    const QString code = h->room_of(1)->code;
    // Both guests must be in the room and ready, so that starting gets as far as setting up the
    // engine and is not refused earlier for another reason.
    for (int c : {2, 3}) {
        h.send(c, {{"t", "unirse_sala"}, {"codigo", code}});
        h.send(c, {{"t", "listo"}});
    }
    h.clear_sent();
    h.send(1, {{"t", "iniciar"}});
    for (int c : {1, 2, 3})
        QCOMPARE(h.errors(c), QStringList{"error_servidor"});
    // The failure costs only the match: the room stays, without a half-built match attached to it.
    QVERIFY(h->room_of(1) != nullptr && !h->room_of(1)->has_match());
}

QTEST_GUILESS_MAIN(TestLobbyTrivia)
#include "tst_lobby_trivia.moc"
