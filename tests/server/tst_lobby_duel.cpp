/*
 * Plays duels inside a lobby that runs in the test process, with numbered connections and a clock
 * that moves only when a test advances it. Tests send client messages through the fixture, then
 * compare what each connection received with the engine state reached through DuelRoomMatch::of
 * and with the stored accounts. commit_moves and play_duel carry a duel to its end when a test
 * cares about the result and not about single moves. A null room means that the room is gone,
 * while a room without a match means that the duel is over and the room remains.
 */
#include <QJsonArray>
#include <QtTest>

#include "core/pvp_match.h"
#include "net/ranking.h"
#include "server/duel_room_match.h"
#include "server/pvp_bot.h"
#include "server/salas_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"

// The duel as the lobby hosts it: per-seat views and events, moves and their refusals, the
// round clock, the computer player, leaving, results and pending results.
class TestLobbyDuel : public QObject {
    Q_OBJECT

private slots:
    void private_duel_runs_to_the_end_without_leaking_a_hand();
    void refused_moves_change_nothing_data();
    void refused_moves_change_nothing();
    void round_clock_resolves_with_the_moves_so_far();
    void leaving_a_private_duel_loses_it_at_once();
    void public_duel_against_the_computer_player_halves_the_points();
    void repeated_disconnections_turn_an_absence_loss_into_an_abandon();
    void event_room_rules_shape_the_duel();
};

namespace {
// Each seated member commits a playable move: an attack with the first card the engine takes,
// else the shield, else nothing (the round clock then resolves the round).
void commit_moves(LobbyFixture& f, const QList<int>& members) {
    for (int c : members) {
        // Read afresh for each member, because an earlier member's move may have resolved the
        // round and brought a new state. A member who has already confirmed, or whose phase is not
        // "choosing", is skipped.
        const QJsonObject state = f.h.last(c, "estado_pvp");
        if (state.value("fase").toString() != "choosing" || state.value("confirmaste").toBool())
            continue;
        QList<QJsonObject> tries;
        for (const QJsonValue& card : state.value("mano").toArray())
            tries.append({{"tipo", "ataque"}, {"carta", card.toObject().value("malware")}});
        tries.append({{"tipo", "av"}});
        for (const QJsonObject& move : tries) {
            // A refused move adds one error and changes nothing, so the next candidate can be
            // tried in the same round. An unchanged count means that the move was taken. With
            // three cards in hand there are up to four tries: three attacks, then the shield.
            const int errors = f.h.errors(c).size();
            f.h.send(c, {{"t", "pvp_accion"}, {"accion", move}});
            if (f.h.errors(c).size() == errors)
                break;
        }
    }
}

// Gives up silently after max_rounds, so callers must check for themselves that the duel has
// ended.
void play_duel(LobbyFixture& f, const QList<int>& members, int max_rounds = 60) {
    for (int i = 0; i < max_rounds; ++i) {
        const LobbyServer::Room* room = f.room(members.first());
        if (room == nullptr || DuelRoomMatch::of(*room) == nullptr)
            return;
        const int round = DuelRoomMatch::of(*room)->engine().round_number();
        commit_moves(f, members);
        // The room is looked up again because the moves just sent may have ended the duel and
        // closed it; the earlier pointer must not be used here.
        room = f.room(members.first());
        if (room != nullptr && DuelRoomMatch::of(*room) != nullptr &&
            DuelRoomMatch::of(*room)->engine().round_number() == round)
            f.h.advance(41.5, 0.5);
    }
}
} // namespace

void TestLobbyDuel::private_duel_runs_to_the_end_without_leaking_a_hand() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.start_private({1, 2}, {{"modo", "pvp"}});
    QVERIFY(f.room(1) != nullptr && DuelRoomMatch::of(*f.room(1)) != nullptr);
    // Seats are noted before play, since the messages are examined after the match has gone.
    const QHash<int, int> seats{{1, f.seat(1)}, {2, f.seat(2)}};
    QCOMPARE(seats.value(1), 0); // seats follow the joining order
    const QJsonObject first = f.h.last(2, "estado_pvp");
    QCOMPARE(first.value("tu_asiento").toInt(), 1);
    QCOMPARE(first.value("mano").toArray().size(), PvpMatch::HAND_SIZE);
    QCOMPARE(first.value("rondas").toInt(), PvpMatch::MAX_ROUNDS);
    QCOMPARE(first.value("catalogo").toArray().size(), 28);
    play_duel(f, {1, 2});
    // A private room outlives its duel: the room is still there, without a match.
    QVERIFY(f.room(1) != nullptr && DuelRoomMatch::of(*f.room(1)) == nullptr);
    int reveals = 0;
    for (int c : {1, 2}) {
        for (const QJsonObject& m : f.h.sent(c)) {
            // Every message a member received is searched, from the perspective of that member's
            // seat; an empty string means that no leak was found.
            const QString leak = LobbyFixture::leak_in(m, seats.value(c));
            QVERIFY2(leak.isEmpty(), qPrintable(leak));
            if (m.value("t") == "evento_pvp" && m.value("tipo") == "revelacion") {
                ++reveals;
                // The receiver's own move arrives whole.
                const QJsonObject own = m.value("acciones").toArray().at(seats.value(c)).toObject();
                if (own.value("tipo") == "ataque")
                    QVERIFY(own.contains("carta"));
                QCOMPARE(m.value("sala").toString(), f.room(1)->code);
            }
        }
        // Private duels are not ranked, so the profile reports no change of points, yet the game
        // is counted in the account.
        QVERIFY(!f.h.last(c, "perfil").contains("cambio_pr"));
        QCOMPARE(f.h.types(c).last(), QString("sala"));
        const QJsonObject account = f.lobby().stats->account(f.lobby().peer(c)->player_id);
        QCOMPARE(account.value("partidas").toInt(), 1);
    }
    // The count covers both members, so one round revealed to both gives 2. It also proves that
    // the checks inside the loop ran at least twice.
    QVERIFY(reveals >= 2);
    const QJsonObject fin = f.h.last_event(1, "evento_pvp", "fin");
    QVERIFY(!fin.isEmpty());
}

void TestLobbyDuel::refused_moves_change_nothing_data() {
    // The column is a QJsonValue and not an object, so that a row can send a bare string as the
    // move.
    QTest::addColumn<QJsonValue>("move");
    QTest::addColumn<QString>("code");
    QTest::newRow("not an object") << QJsonValue("ataque") << "mensaje_invalido";
    QTest::newRow("card not in hand")
        << QJsonValue(QJsonObject{{"tipo", "ataque"}, {"carta", "Nada"}}) << "carta_invalida";
    QTest::newRow("unknown kind") << QJsonValue(QJsonObject{{"tipo", "baile"}})
                                  << "accion_invalida";
    QTest::newRow("trade a card not in hand")
        << QJsonValue(QJsonObject{{"tipo", "roba_rival"}, {"entrega", "Nada"}}) << "carta_invalida";
}

void TestLobbyDuel::refused_moves_change_nothing() {
    QFETCH(QJsonValue, move);
    QFETCH(QString, code);
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.greet(3, "Caro");
    // Caro is greeted but sits in no match, which is refused before any rule about moves applies.
    f.h.send(3, {{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "av"}}}});
    QCOMPARE(f.h.errors(3), QStringList{"sin_partida"});
    f.start_private({1, 2}, {{"modo", "pvp"}});
    // Emptying the record lets the counts below be exact: one message to the sender, the error,
    // and none to the rival, who must not learn of the attempt.
    f.h.clear_sent();
    f.h.send(1, {{"t", "pvp_accion"}, {"accion", move}});
    QCOMPARE(f.h.errors(1), QStringList{code});
    QCOMPARE(f.h.sent(1).size(), 1);
    QVERIFY(f.h.sent(2).isEmpty());
    QVERIFY(DuelRoomMatch::of(*f.room(1))->engine().actions().at(0).isEmpty());
    // The same round still takes a valid move, and committing twice is refused.
    f.h.send(1, {{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "comodin"}}}});
    // Still the one error from the refused move, so this one was taken. Seat 1 has not committed,
    // so the round stays open and the repeat below meets the same round.
    QCOMPARE(f.h.errors(1).size(), 1);
    f.h.send(1, {{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "comodin"}}}});
    QCOMPARE(f.h.errors(1).last(), QString("ya_confirmaste"));
}

void TestLobbyDuel::round_clock_resolves_with_the_moves_so_far() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.start_private({1, 2}, {{"modo", "pvp"}});
    QCOMPARE(f.h.last(1, "estado_pvp").value("tiempo_ronda").toDouble(), 40.0);
    f.h.send(1, {{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "comodin"}}}});
    // The rival sees that seat 0 has confirmed before the round is resolved.
    QCOMPARE(f.h.last(2, "estado_pvp")
                 .value("jugadores")
                 .toArray()
                 .at(0)
                 .toObject()
                 .value("confirmo")
                 .toBool(),
             true);
    // Players are told 40 s, but the round is still open at 40.75 s and has been resolved by 41.25
    // s. Only seat 1 failed to commit, and it is charged with one timeout.
    f.h.advance(40.75);
    QCOMPARE(DuelRoomMatch::of(*f.room(1))->engine().round_number(), 1);
    f.h.advance(0.5);
    QCOMPARE(DuelRoomMatch::of(*f.room(1))->engine().round_number(), 2);
    QCOMPARE(DuelRoomMatch::of(*f.room(1))->engine().players().at(1).timeouts, 1);
}

void TestLobbyDuel::leaving_a_private_duel_loses_it_at_once() {
    LobbyFixture f(5, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    f.start_private({1, 2}, {{"modo", "pvp"}});
    // No time is advanced after this: leaving by request ends the duel at once, whereas a lost
    // connection does not.
    f.h.send(2, {{"t", "salir_sala"}});
    const QJsonObject fin = f.h.last_event(1, "evento_pvp", "fin");
    QCOMPARE(fin.value("motivo").toString(), QString("abandono"));
    QCOMPARE(fin.value("ganador").toInt(), 0);
    // The winner stays in the room, which waits again.
    QVERIFY(f.room(1) != nullptr && !f.room(1)->has_match());
    QCOMPARE(f.h.types(1).last(), QString("sala"));
    QCOMPARE(f.lobby().stats->account("uid-a").value("victorias").toInt(), 1);
    // The winner's victory is stored, but the game is not counted for the player who left.
    QCOMPARE(f.lobby().stats->account("uid-b").value("partidas").toInt(), 0);
    f.h.lobby().on_disconnect(2);
    // A new connection with the same uid stands for the player coming back; the stored result is
    // delivered with the greeting.
    f.greet_verified(3, "uid-b", "Beto");
    const QJsonObject pending = f.h.last(3, "resultado_pendiente");
    QCOMPARE(pending.value("resultado").toString(), QString("derrota"));
    QCOMPARE(pending.value("modo").toString(), QString("pvp"));
    QCOMPARE(pending.value("motivo").toString(), QString("abandono"));
    QVERIFY(!pending.contains("cambio_pr"));
}

void TestLobbyDuel::public_duel_against_the_computer_player_halves_the_points() {
    LobbyFixture f(9, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.h.send(1, {{"t", "buscar_partida"}, {"modo", "pvp"}});
    QCOMPARE(f.h.last(1, "en_cola").value("esperando").toInt(), 1);
    // The queue is tested on both sides of its limit: no room at 19.75 s, and a duel with the
    // computer player at 20.25 s.
    f.h.advance(19.75);
    QVERIFY(f.room(1) == nullptr);
    f.h.advance(0.5);
    QVERIFY(f.room(1) != nullptr && DuelRoomMatch::of(*f.room(1)) != nullptr);
    QVERIFY(DuelRoomMatch::of(*f.room(1))->bot() != nullptr);
    QCOMPARE(DuelRoomMatch::of(*f.room(1))->bot()->seat, 1);
    // The computer player commits by itself within its thinking time.
    f.h.advance(6.25);
    // Ana has not moved, so the round cannot be over; only the computer player's move is in.
    QVERIFY(DuelRoomMatch::of(*f.room(1))->engine().round_number() == 1);
    QVERIFY(!DuelRoomMatch::of(*f.room(1))->engine().actions().at(1).isEmpty());
    for (int i = 0; i < 60 && f.room(1) != nullptr; ++i) {
        commit_moves(f, {1});
        // Each pass gives the computer player the same 6.25 s to answer, so a round normally needs
        // one pass; 60 is only an upper bound.
        f.h.advance(6.25);
    }
    // Unlike a private room, a public one is closed when its match ends.
    QVERIFY(f.room(1) == nullptr);
    QCOMPARE(f.h.last(1, "fuera_de_sala").value("motivo").toString(), QString("partida_terminada"));
    // The default -99 matches no expected change, so a profile without the field fails.
    const int change = f.h.last(1, "perfil").value("cambio_pr").toInt(-99);
    const QJsonObject account = f.lobby().stats->account("uid-a");
    const QString result =
        account.value("historial").toArray().isEmpty()
            ? QString()
            : account.value("historial").toArray().last().toObject().value("resultado").toString();
    // The outcome is not forced, so the expected change follows the stored result: 20 after a win,
    // 8 after a loss, 0 otherwise. The account started without points, so its total equals the
    // change.
    QCOMPARE(change, result == "victoria" ? 20 : result == "derrota" ? 8 : 0);
    QCOMPARE(account.value("pr").toInt(), change);
    QCOMPARE(account.value("clasificadas").toInt(), 1);
}

void TestLobbyDuel::repeated_disconnections_turn_an_absence_loss_into_an_abandon() {
    LobbyFixture f(13, true);
    f.greet_verified(1, "uid-a", "Ana");
    // Three earlier disconnections, 100, 200 and 300 s ago, are on record before the duel starts.
    for (int i = 0; i < 3; ++i)
        f.lobby().stats->add_disconnection("uid-a", f.h.unix_now - 100 * (i + 1));
    f.lobby().stats->apply_ranked("uid-a", 100);
    f.h.send(1, {{"t", "buscar_partida"}, {"modo", "pvp"}});
    f.h.advance(20.0);
    QVERIFY(f.room(1) != nullptr && DuelRoomMatch::of(*f.room(1)) != nullptr);
    // The code is kept so that the room can be found without connection 1.
    const QString code = f.room(1)->code;
    f.h.lobby().on_disconnect(1);
    QVERIFY(DuelRoomMatch::of(*f.lobby().room_by_code(code)) !=
            nullptr); // a disconnection does not forfeit
    // 164 s lets several rounds run out with nobody at seat 0, until the duel ends and the room
    // closes.
    f.h.advance(4 * 41.0, 0.5);
    QVERIFY(f.lobby().room_by_code(code) == nullptr);
    f.greet_verified(2, "uid-a", "Ana");
    const QJsonObject pending = f.h.last(2, "resultado_pendiente");
    QCOMPARE(pending.value("motivo").toString(), QString("desconexion"));
    QCOMPARE(pending.value("resultado").toString(), QString("derrota"));
    // The reason shown stays "desconexion", but the points are those of an abandon, applied to the
    // 100 given above.
    QCOMPARE(pending.value("cambio_pr").toInt(), Ranking::pvp_abandon(true));
    QCOMPARE(f.lobby().stats->pr("uid-a"), qint64(100 + Ranking::pvp_abandon(true)));
}

void TestLobbyDuel::event_room_rules_shape_the_duel() {
    LobbyFixture f(14, true);
    auto texts = [](const QString& t) { return QJsonObject{{"es", t}, {"en", t}}; };
    f.lobby().salas->set_all(
        QJsonArray{QJsonObject{{"id", "duelo-corto"},
                               {"nombre", texts("Corto")},
                               {"descripcion", texts("Corto")},
                               {"modo", "pvp"},
                               {"jugadores", 2},
                               {"reglas", QJsonObject{{"rondas", 5}, {"resistencia", 20}}},
                               {"inicio", "2026-01-01T00:00:00Z"},
                               {"fin", "2027-01-01T00:00:00Z"}}});
    // Checked at once, because a rejected definition would otherwise only show up later as a
    // search that finds no room.
    QVERIFY2(f.lobby().salas->errors().isEmpty(), qPrintable(f.lobby().salas->errors().join('\n')));
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    // The players are 900 points apart and are still paired at once, with no time advanced.
    f.lobby().stats->apply_ranked("uid-b", 900);
    f.h.send(1, {{"t", "buscar_partida"}, {"sala", "duelo-corto"}});
    f.h.send(2, {{"t", "buscar_partida"}, {"sala", "duelo-corto"}});
    QVERIFY(f.room(1) != nullptr && f.room(1) == f.room(2));
    for (int c : {1, 2}) {
        const QJsonObject state = f.h.last(c, "estado_pvp");
        // Both rules of the definition must reach both players: 5 rounds and 20 of starting
        // resistance.
        QCOMPARE(state.value("rondas").toInt(), 5);
        QCOMPARE(state.value("resistencia_inicial").toInt(), 20);
        QCOMPARE(state.value("evento").toString(), QString("duelo-corto"));
    }
    play_duel(f, {1, 2});
    // Event rooms are not ranked.
    QVERIFY(!f.h.last(1, "perfil").contains("cambio_pr"));
    QCOMPARE(f.lobby().stats->pr("uid-a"), qint64(0));
}

QTEST_GUILESS_MAIN(TestLobbyDuel)
#include "tst_lobby_duel.moc"
