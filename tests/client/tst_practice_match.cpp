/*
 * Runs practice matches through Session exactly as a screen would: start_practice builds a lobby
 * inside the client, its messages come back as Session signals, and the actions sent are routed to
 * it instead of the network. Two small automatic players answer the views they receive, so whole
 * matches run to their end in simulated time. What a practice sends at its start is delivered when
 * the tree is flushed or stepped, so cases do that before reading the match state. The remaining
 * cases cover pausing, routing, replacing or leaving a practice, and a bank that cannot be used.
 */
#include "client/practice_match.h"
#include "client/support/session_harness.h"
#include "core/rng.h"
#include "server/lobby_server.h"
#include "server/pvp_bot.h"
#include "server/stats_store.h"
#include "ui/screens.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {
// Online and welcomed, then a practice of `mode` started and its first frame run.
bool online_practice(SessionHarness& h, const QString& mode) {
    h.session->go_online();
    h.connect_and_welcome();
    const bool started = h.session->start_practice(mode);
    // Without the flush the match state would still be empty, because the lobby's first messages
    // wait for the end of the frame.
    h.tree.flush();
    return started;
}
} // namespace

// Practice matches through Session: the in-client lobby, what reaches the screens, pause, and
// whole matches played offline to their results.
class TestPracticeMatch : public QObject {
    Q_OBJECT

    // Answers the trivia questions of its own seat (always the first option) through Session.
    struct TriviaPlayer {
        QSet<QString> answered;
        void attach(Session* s) {
            // The session is the context object, so the connection ends with it. The lambda keeps
            // a pointer to this player, which therefore has to stay alive and in place while views
            // arrive.
            QObject::connect(s, &Session::state_changed, s, [this, s](const QJsonObject& v) {
                // Answers only in the question phase, on its own turn and when the view carries
                // options to choose from.
                if (v.value("fase").toString() != "pregunta" ||
                    v.value("turno").toInt() != v.value("tu_asiento").toInt() ||
                    !v.value("pregunta").toObject().contains("opciones"))
                    return;
                // The same question can come in several views. Round and malware together name it,
                // so a question is answered once, while the same malware in a later round counts
                // as new.
                const QString key =
                    QString("%1/%2")
                        .arg(v.value("ronda").toInt())
                        .arg(v.value("pregunta").toObject().value("malware").toString());
                if (answered.contains(key))
                    return;
                // Marked before sending, so a view that arrived during the send would already find
                // the question answered.
                answered.insert(key);
                s->send("responder", {{"opcion", 0}});
            });
        }
    };

    // Commits a move each round: the computer player's choice from the same view, then the
    // shield, then the wildcard when the engine refuses.
    struct DuelPlayer {
        // The fixed seed makes the choices repeatable. It has to be declared before brain, which
        // is built from it.
        Rng rng = Rng::from_seed(3);
        PvpBot brain{0, rng};
        QHash<int, int> tries;
        int moves = 0;
        void attach(Session* s) {
            QObject::connect(s, &Session::pvp_state_changed, s, [this, s](const QJsonObject& v) {
                // Once the view says the move is confirmed there is nothing left to do this round;
                // an unconfirmed view leads to the next attempt.
                if (v.value("fase").toString() != "choosing" || v.value("confirmaste").toBool())
                    return;
                const int round = v.value("ronda").toInt();
                // A round not seen before starts at 0, so in round 1 the first view tries the
                // computer player's choice, the second the shield, the third the wildcard, and a
                // fourth sends nothing.
                const int attempt = tries[round]++;
                QJsonObject move;
                if (attempt == 0)
                    move = brain.choose_from_view(v);
                else if (attempt == 1)
                    move = {{"tipo", "av"}};
                else if (attempt == 2)
                    move = {{"tipo", "comodin"}};
                else
                    return; // the round clock resolves it
                ++moves;
                s->pvp_action(move);
            });
        }
    };

    // The limit is in simulated seconds, so 600 means about 6000 steps of 0.1. Reaching it only
    // ends the loop; the checks after the call decide whether the match finished.
    static void play_until(SessionHarness& h, const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit && !done(); t += 0.1)
            h.step(0.1);
    }

private slots:
    void trivia_practice_plays_to_its_result() {
        SessionHarness h;
        Session* s = h.session;
        s->edit().settings.player_name = "Ana";
        QStringList types;
        connect(s->net(), &NetClient::message_received, this, [](const QJsonObject&) {});
        QSignalSpy views(s, &Session::state_changed);
        QSignalSpy loading(s, &Session::loading_changed);
        TriviaPlayer player;
        player.attach(s);
        QVERIFY(s->start_practice("educativo"));
        QVERIFY(s->in_practice());
        QCOMPARE(s->practice()->name(), QString("Practica"));
        QVERIFY(s->tutorial_seen("educativo"));
        QCOMPARE(views.count(), 0); // delivered at the end of the frame
        h.tree.flush();
        QVERIFY(views.count() >= 1);
        QCOMPARE(loading.count(), 0);
        QCOMPARE(s->match().state.value("jugadores").toArray().size(), 3);
        // The player's row is found through my_seat(), so the check does not depend on which seat
        // the lobby gave.
        QCOMPARE(s->match()
                     .state.value("jugadores")
                     .toArray()
                     .at(s->my_seat())
                     .toObject()
                     .value("nombre")
                     .toString(),
                 QString("Ana"));
        QCOMPARE(s->game_screen(), QString(Screens::GAME));
        play_until(
            h, [s] { return !s->match().final_result.isEmpty(); }, 600);
        QCOMPARE(s->match().final_result.value("tipo").toString(), QString("fin"));
        QVERIFY(!s->match().final_result.value("puntajes").toArray().isEmpty());
        QCOMPARE(s->match().state.value("fase").toString(), QString("terminada"));
        QVERIFY(!s->in_game());
        QVERIFY(!player.answered.isEmpty());
        // Nothing went to the network and no flag file was written.
        QVERIFY(h.sent().isEmpty());
        QVERIFY(!QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
    }

    void duel_practice_plays_to_its_result() {
        SessionHarness h;
        Session* s = h.session;
        DuelPlayer player;
        player.attach(s);
        QVERIFY(s->start_practice("pvp"));
        h.tree.flush();
        QCOMPARE(s->match().pvp_state.value("jugadores").toArray().size(), 2);
        QVERIFY(s->in_pvp());
        QCOMPARE(s->game_screen(), QString(Screens::PVP));
        play_until(
            h, [s] { return !s->match().pvp_result.isEmpty(); }, 900);
        QCOMPARE(s->match().pvp_result.value("tipo").toString(), QString("fin"));
        QVERIFY(s->match().pvp_result.contains("motivo"));
        QCOMPARE(s->match().pvp_state.value("fase").toString(), QString("finished"));
        QVERIFY(player.moves > 0);
        QVERIFY(h.sent().isEmpty());
    }

    void empty_name_plays_as_dededod() {
        SessionHarness h;
        // A name of spaces only counts as no name, so the default has to be used here too.
        h.session->edit().settings.player_name = "   ";
        QVERIFY(h.session->start_practice("pvp"));
        const LobbyServer::Peer* peer = h.session->practice()->lobby()->peer(PracticeMatch::PEER);
        QVERIFY(peer);
        QCOMPARE(peer->base_name, QString("Dededod"));
    }

    void practice_wears_the_players_look() {
        SessionHarness h;
        // The look comes from a profile message and has to be stored by the session before the
        // practice starts, since the practice takes it over at its start.
        h.handle({{"t", "perfil"},
                  {"perfil", QJsonObject{{"netizen", "azul:antena"},
                                         {"equipado", QJsonObject{{"marco", "marco:arcade"}}}}}});
        QVERIFY(h.session->start_practice("pvp"));
        LobbyServer* lobby = h.session->practice()->lobby();
        const QString identity = lobby->peer(PracticeMatch::PEER)->identity();
        QCOMPARE(lobby->stats->netizen(identity), QString("azul:antena"));
        // The practice lobby has its own stats store, so the frame has to be entered there both as
        // owned and as equipped.
        QVERIFY(lobby->stats->owns(identity, "marco:arcade"));
        QCOMPARE(lobby->stats->equipped(identity).value("marco").toString(),
                 QString("marco:arcade"));
    }

    void pause_stops_the_clock_but_not_the_answers() {
        SessionHarness h;
        Session* s = h.session;
        QVERIFY(s->start_practice("educativo"));
        h.tree.flush();
        // Lets the clock run first, so the comparison after the pause is made with a match that is
        // already moving.
        h.advance(2.0, 0.1);
        const double clock = s->practice()->clock();
        h.tree.set_paused(true);
        h.advance(10.0, 0.1);
        QCOMPARE(s->practice()->clock(), clock);
        QSignalSpy views(s, &Session::state_changed);
        // With the tree still paused, a request for the state has to be answered within one step,
        // although ten seconds of pause did not move the clock.
        s->send("pedir_estado");
        h.step();
        QCOMPARE(views.count(), 1);
        h.tree.set_paused(false);
        h.advance(1.0, 0.1);
        QVERIFY(s->practice()->clock() > clock);
    }

    void send_routes_only_match_types_to_the_practice() {
        SessionHarness h;
        Session* s = h.session;
        QVERIFY(online_practice(h, "pvp"));
        // Removes what connecting sent, so the list checked below holds only what the two calls
        // produce.
        h.clear_sent();
        QSignalSpy errors(s, &Session::error_received);
        s->send_chat_phrase(2);
        s->pvp_action({{"tipo", "nada"}}); // refused by the practice engine
        h.tree.flush();
        QCOMPARE(h.sent_types(), QStringList{"chat"});
        // The one error is the practice lobby's answer to the unknown move, which shows that the
        // move reached it, while the chat phrase went out to the server.
        QCOMPARE(errors.count(), 1);
        QVERIFY(s->practice()->handles("pvp_accion"));
        QVERIFY(!s->practice()->handles("chat"));
        // Pins the size of both lists: adding or removing a message type fails here until these
        // numbers are changed as well.
        QCOMPARE(PracticeMatch::ROUTED.size(), 11);
        QCOMPARE(PracticeMatch::FORWARDED.size(), 8);
    }

    void only_the_running_practice_is_heard() {
        SessionHarness h;
        Session* s = h.session;
        QStringList rooms;
        connect(s, &Session::pvp_state_changed, this,
                [&rooms](const QJsonObject& v) { rooms.append(v.value("sala").toString()); });
        QVERIFY(s->start_practice("pvp"));
        const LobbyServer* first = s->practice()->lobby();
        const QString first_room = first->room_of(PracticeMatch::PEER)->code;
        // The second practice starts before any flush, so the first one's opening messages may
        // still be waiting. None of them may reach the screens.
        QVERIFY(s->start_practice("pvp"));
        const QString second_room = s->practice()->lobby()->room_of(PracticeMatch::PEER)->code;
        h.step();
        h.advance(1.0);
        // Without this check the loop below would pass on an empty list and prove nothing.
        QVERIFY(!rooms.isEmpty());
        for (const QString& room : rooms)
            QCOMPARE(room, second_room);
        Q_UNUSED(first_room);
    }

    void leaving_a_practice_duel() {
        SessionHarness h;
        Session* s = h.session;
        QVERIFY(online_practice(h, "pvp"));
        // Kept only to look for it in the tree afterwards. It is compared as an address and must
        // not be dereferenced once the practice has been left.
        PracticeMatch* practice = s->practice();
        QSignalSpy views(s, &Session::pvp_state_changed);
        QSignalSpy left(s, &Session::left_room);
        h.clear_sent();
        s->leave_game();
        QVERIFY(!s->in_practice());
        QVERIFY(s->match().pvp_state.isEmpty());
        // Gives late messages a whole second to arrive, so the zero counts below mean that they
        // were dropped and not merely delayed.
        h.step();
        h.advance(1.0);
        // "salir_sala" went to the practice lobby; what it answered was dropped.
        QVERIFY(h.sent_of("salir_sala").isEmpty());
        QCOMPARE(views.count() + left.count(), 0);
        QVERIFY(!h.tree.items().contains(practice));
    }

    void an_invalid_bank_refuses_the_practice() {
        SessionHarness h;
        Session* s = h.session;
        QFile bad(h.data_path("banco_roto.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Well-formed JSON whose concept list is empty, so the refusal comes from checking the
        // bank and not from reading the file.
        bad.write("{\"formato\": 5, \"conceptos\": []}");
        bad.close();
        s->practice_bank_path = bad.fileName();
        QSignalSpy errors(s, &Session::error_received);
        QVERIFY(!s->start_practice("educativo"));
        QVERIFY(!s->in_practice());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), PracticeMatch::ERROR_BANK);
        // A refused start must not mark the tutorial as seen, unlike the successful start in the
        // trivia case.
        QVERIFY(!s->tutorial_seen("educativo"));

        // Built directly, without Session. An invalid practice must refuse to begin, and the calls
        // to send and advance after that have no result to compare: the case passes if they simply
        // return.
        PracticeMatch alone("pvp", "Ana", {}, {}, bad.fileName());
        QVERIFY(!alone.is_valid());
        QVERIFY(!alone.begin());
        alone.send("pvp_accion", {});
        alone.advance(1.0);
    }
};

QTEST_MAIN(TestPracticeMatch)
#include "tst_practice_match.moc"
