// The trivia table against a Session whose server is scripted: seats, the hold of a new turn,
// answers and actions with what they send, refused moves, the steal pick, what another seat
// shows, and the results.
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "table_stage.h"
#include "ui/components/hint_panel.h"
#include "ui/components/turn_timer.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/place_badge.h"
#include "ui/game/player_seat.h"
#include "ui/game/turn_result_popup.h"
#include "ui/game/waiting_view.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/game/global_timer.h"
#include "ui/game/top_bar.h"
#include "ui/components/confirm_dialog.h"

#include <QSignalSpy>
#include <QtTest>

using namespace match_records;

namespace {
// Drives a GameTable with server records built in the test, then reads back what it draws and what
// it sends. Each test makes its own TableStage, feeds it snapshots and events through handle(),
// and acts either by mouse or by emitting a component's signal. Time moves only through the
// harness, so holds and clocks can be checked to the frame. A snapshot must come first, since it
// gives the table its seats and turn; an event then changes how the following snapshot is treated.
// Seat positions are compared as fractions of the table area, which keeps them independent of its
// size.
QPointF slot_of(GameTable* t, int seat) {
    PlayerSeat* w = t->seat_widget(seat);
    const QSizeF area = t->table_area()->size();
    const QPointF c = w->pos() + QPointF(w->size().width() / 2, w->size().height() / 2);
    return QPointF(c.x() / area.width(), c.y() / area.height());
}

// A left click at the centre of a control, through the tree's input like a player's.
void click(engine::SceneTree& tree, engine::Control* c) {
    // The rect is in the control's own coordinates and the tree takes scene points, so the centre
    // has to be mapped before it is fed in.
    const QPointF at = c->mapToScene(c->local_rect().center());
    // Press and release land on the same point, which makes a whole click. Going through the tree
    // means a disabled control is tested as the player meets it, unlike the tests that emit a
    // signal directly.
    tree.feed_mouse(Qt::LeftButton, true, at);
    tree.feed_mouse(Qt::LeftButton, false, at);
}
} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// Renaming one of a pair without the other breaks that link.
class TestGameTable : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The flag is static and so shared by the whole
    // process; setting it here keeps one test from depending on what another left behind.
    void init() { Motion::reduced = true; }

    void seats_the_viewer_bottom_left_data() {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("me");
        QTest::addColumn<QList<int>>("clockwise"); // seats in slots A, B, D(, E)
        // The list starts at the viewer and wraps round the table: with three seats and the viewer
        // at 2, the order is 2, 0, 1.
        QTest::newRow("three, first seat") << 3 << 0 << QList<int>{0, 1, 2};
        QTest::newRow("three, last seat") << 3 << 2 << QList<int>{2, 0, 1};
        QTest::newRow("four, second seat") << 4 << 1 << QList<int>{1, 2, 3, 0};
        // A viewer without a seat watches from the first seat's place.
        QTest::newRow("no seat") << 4 << -1 << QList<int>{0, 1, 2, 3};
        // Past this table's seats but within the wire's four: a seat past any table is dropped
        // before it reaches the screen.
        QTest::newRow("seat past the table") << 3 << 3 << QList<int>{0, 1, 2};
    }
    void seats_the_viewer_bottom_left() {
        QFETCH(int, seats);
        QFETCH(int, me);
        QFETCH(QList<int>, clockwise);
        TableStage s;
        s.handle(snapshot(me, 0, seats));
        s.h.step();
        // Slot names and expected seats are parallel lists: the i-th name from slots_for() is
        // where the i-th seat of the row must sit.
        const QStringList order = GameTable::slots_for(seats);
        QCOMPARE(s.table->seat_indices().size(), seats);
        for (int i = 0; i < clockwise.size(); ++i) {
            const QPointF want = GameTable::SLOTS().value(order[i]);
            const QPointF got = slot_of(s.table, clockwise[i]);
            // The tolerances are fractions of the area, so on one 1000 wide the centre may be up
            // to 20 off sideways. That forgives rounding but not a seat in the wrong slot.
            QVERIFY2(qAbs(got.x() - want.x()) < 0.02 && qAbs(got.y() - want.y()) < 0.03,
                     qPrintable(QStringLiteral("seat %1 at %2,%3").arg(clockwise[i]).arg(got.x()).arg(got.y())));
        }
    }

    void own_answer_holds_the_next_turn_until_it_is_marked() {
        TableStage s;
        s.handle(snapshot(0, 0));
        QVERIFY(s.table->active_view()->isVisible());
        // Emitting the signal skips the buttons and their disabled state, so the lock under test
        // is the table's own.
        emit s.table->active_view()->option_chosen(1);
        emit s.table->active_view()->option_chosen(2); // a second tap sends nothing
        QCOMPARE(s.h.sent_of("responder").size(), 1);
        // The first choice is the one that counts: 1 was sent, and the later 2 neither replaced it
        // nor followed it.
        QCOMPARE(s.h.last_sent("responder").value("opcion").toInt(), 1);
        // An answer uses up the turn's move, so the help card and the confirm button lock along
        // with the options, before the server has replied.
        QVERIFY(s.table->action_card("ayuda")->is_disabled());
        QVERIFY(s.table->confirm_button()->is_disabled());

        // Marking the answer is what starts the hold. Until this event arrives the table is locked
        // but not yet holding snapshots back for feedback.
        s.handle(match_event("respuesta", {{"jugador", 0}, {"correcta", false}, {"opcion", 1},
                                     {"indice_correcto", 3}}));
        // The hold is already one frame short of its full length because handling the message also
        // let one frame pass.
        QCOMPARE(s.table->hold(), GameTable::FEEDBACK_HOLD - SessionHarness::FRAME);
        // Three snapshots of the next turn during the hold: only the last is drawn, at its end.
        for (int i = 0; i < 3; ++i)
            s.handle(snapshot(0, 1, 3, 1, QStringLiteral("Gusano%1").arg(i)));
        // The screen stays on the marked turn 0. Each newer snapshot replaces the waiting one, so
        // Gusano0 and Gusano1 are dropped and Gusano2 remains.
        QCOMPARE(s.table->state().value("turno").toInt(), 0);
        QCOMPARE(s.table->pending().value("pregunta").toObject().value("malware").toString(),
                 QString("Gusano2"));
        // Long enough to outlast what remains of the hold, after which the pending snapshot
        // becomes the state and the slot for it empties.
        s.h.advance(1.5);
        QCOMPARE(s.table->state().value("turno").toInt(), 1);
        QVERIFY(s.table->pending().isEmpty());
        QVERIFY(!s.table->active_view()->isVisible());
        QVERIFY(s.table->waiting_view()->isVisible());
    }

    // A move made in a turn's last seconds ends that turn on the server at once; the next
    // turn's snapshot waits behind the move's show. The clock stops where the ended turn left
    // it instead of running on into a red 0 under the show, and the next turn starts at its
    // own time.
    void a_held_turn_stops_the_clock_data() {
        QTest::addColumn<int>("me");
        QTest::addColumn<QString>("move");
        QTest::newRow("another's stop, then the own turn") << 1 << "alto";
        QTest::newRow("another's steal, then the own turn") << 1 << "roba";
        QTest::newRow("the own answer, then another's turn") << 0 << "respuesta";
    }
    void a_held_turn_stops_the_clock() {
        QFETCH(int, me);
        QFETCH(QString, move);
        TableStage s;
        auto* clock = s.table->find<TurnTimer>("CronometroTurno");
        QVERIFY(clock);
        QJsonObject ending = snapshot(me, 0);
        // The display rounds up, so 1.6 shows as 2. A short remainder is used because it would
        // visibly run down during the show if the clock were not stopped.
        ending.insert("tiempo_turno", 1.6);
        s.handle(ending);
        QCOMPARE(clock->seconds_left(), 2);
        if (move == "respuesta") {
            emit s.table->active_view()->option_chosen(1);
            s.handle(match_event("respuesta", {{"jugador", 0}, {"correcta", true}, {"opcion", 1},
                                               {"indice_correcto", 1}}));
        } else {
            // The viewer in these rows is seat 1, so the move is neither made by nor aimed at
            // them; the hold applies to onlookers too.
            s.handle(match_event(move, {{"jugador", 0}, {"objetivo", 2}}));
        }
        // More than a second is needed for the check below to mean anything: a clock still running
        // would go from 1.6 to under 0.6 and show 1 instead of 2.
        QVERIFY(s.table->hold() > 1.0);
        s.handle(snapshot(me, 1));
        QVERIFY(!s.table->pending().isEmpty());
        // Checked on each frame while the snapshot waits, not just at the end, so a clock that
        // dips and is then put right also fails. The loop leaves on the frame that draws the new
        // turn.
        while (!s.table->pending().isEmpty()) {
            QVERIFY2(clock->seconds_left() == 2,
                     qPrintable(QStringLiteral("%1 s left behind the show").arg(clock->seconds())));
            s.h.step();
        }
        QCOMPARE(s.table->state().value("turno").toInt(), 1);
        // The new turn gets its full 30 although it waited behind the show: time spent in the hold
        // is not taken from the clock.
        QCOMPARE(clock->seconds_left(), 30);
        // The next turn's clock runs.
        s.h.advance(1.1);
        // 30 less 1.1 is 28.9, shown as 29, which proves the clock was released and not just
        // reset.
        QCOMPARE(clock->seconds_left(), 29);
    }

    // The hold is there to delay a new turn. A snapshot of the same turn goes straight through,
    // because it carries news of what the player is already looking at.
    void snapshot_of_the_turn_on_screen_is_never_held() {
        TableStage s;
        s.handle(snapshot(0, 0));
        emit s.table->active_view()->option_chosen(0);
        s.handle(match_event("respuesta", {{"jugador", 0}, {"correcta", true}, {"opcion", 0},
                                     {"indice_correcto", 0}}));
        // Built from the same arguments as the first snapshot, with only the phase changed, so
        // nothing in it marks a new turn.
        QJsonObject same = snapshot(0, 0);
        same.insert("fase", "post_respuesta");
        s.handle(same);
        QCOMPARE(s.table->state().value("fase").toString(), QString("post_respuesta"));
        QVERIFY(s.table->pending().isEmpty());
    }

    // The error record carries a code and no mention of which message it answers, so the table has
    // to judge from the code whether its own move was refused. Unlocking on an unrelated error
    // would let a second move go out while the first still stands.
    void refused_move_unlocks_only_for_codes_that_refuse_it_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("answer, bad option") << "responder" << "opcion_invalida" << true;
        QTest::newRow("answer, wrong phase") << "responder" << "fase_incorrecta" << true;
        QTest::newRow("answer, emote too fast") << "responder" << "emote_muy_rapido" << false;
        QTest::newRow("answer, ranking too fast") << "responder" << "ranking_muy_rapido" << false;
        // The same code decides differently by move: sin_accion frees a confirm but leaves an
        // answer locked. The rows therefore test pairs of move and code.
        QTest::newRow("answer, no action") << "responder" << "sin_accion" << false;
        QTest::newRow("confirm, no action") << "confirmar" << "sin_accion" << true;
        QTest::newRow("confirm, stop refused") << "confirmar" << "alto_no_permitido" << true;
        QTest::newRow("confirm, bad option") << "confirmar" << "opcion_invalida" << false;
        QTest::newRow("confirm, name in use") << "confirmar" << "nombre_en_uso" << false;
    }
    void refused_move_unlocks_only_for_codes_that_refuse_it() {
        QFETCH(QString, move);
        QFETCH(QString, code);
        QFETCH(bool, unlocks);
        TableStage s;
        QJsonObject view = snapshot(0, 0);
        // Confirm needs a chosen action in the snapshot; without one there is nothing to confirm
        // and the button would not take the click.
        if (move == QLatin1String("confirmar"))
            view.insert("accion", QJsonObject{{"tipo", "alto"}, {"objetivo", 1}});
        s.handle(view);
        if (move == QLatin1String("confirmar"))
            click(s.h.tree, s.table->confirm_button());
        else
            emit s.table->active_view()->option_chosen(2);
        QCOMPARE(s.h.sent_of(move).size(), 1);
        // The lock must be on before the error arrives, or the rows that expect it to stay would
        // prove nothing.
        QVERIFY(s.table->answered());
        s.handle(QJsonObject{{"t", "error"}, {"codigo", code}});
        QCOMPARE(!s.table->answered(), unlocks);
        if (move == QLatin1String("confirmar")) {
            QCOMPARE(!s.table->confirm_button()->is_disabled(), unlocks);
            click(s.h.tree, s.table->confirm_button());
        } else {
            // An unlocked answer also forgets its choice, back to -1, so no option stays marked as
            // picked. A kept lock still shows option 2.
            QCOMPARE(s.table->chosen(), unlocks ? -1 : 2);
            emit s.table->active_view()->option_chosen(3);
        }
        // The real proof is the second try above: it reaches the server when the move was refused,
        // giving two messages, and is swallowed otherwise, leaving one.
        QCOMPARE(s.h.sent_of(move).size(), unlocks ? 2 : 1);
    }

    // fase_incorrecta frees an answer that is still waiting. Once the server has marked the answer
    // the same code must no longer do so, as the turn's move is spent.
    void error_after_the_move_was_taken_keeps_the_lock() {
        TableStage s;
        s.handle(snapshot(0, 0));
        emit s.table->active_view()->option_chosen(1);
        s.handle(match_event("respuesta", {{"jugador", 0}, {"correcta", true}, {"opcion", 1},
                                     {"indice_correcto", 1}}));
        s.handle(QJsonObject{{"t", "error"}, {"codigo", "fase_incorrecta"}});
        QVERIFY(s.table->answered());
        // The error is still told to the player even though it changes nothing in the lock.
        QCOMPARE(s.table->toast_key(), QString("ERR_FASE_INCORRECTA"));
    }

    // The pick goes through three local steps, the steal card, a rival's seat and a card back, and
    // only the last sends a message. That message names a seat and a position, never which card
    // was taken.
    void steal_is_a_blind_pick_of_a_rival_card() {
        TableStage s;
        QJsonObject view = snapshot(0, 0);
        QJsonArray players = view.value("jugadores").toArray();
        QJsonObject rival = players[1].toObject();
        rival.insert("cartas", QJsonArray{card("Gusano", "USB", 2), card("Spyware", "Web", 3),
                                          card("Adware", "Correo", 1)});
        // Qt's JSON values are copies, so the edited rival has to be put back in the array and the
        // array back in the view. Without both steps the table would see the rival's old hand.
        players[1] = rival;
        view.insert("jugadores", players);
        view.insert("puede_roba", true);
        s.handle(view);
        QVERIFY(!s.table->action_card("roba")->is_disabled());
        click(s.h.tree, s.table->action_card("roba"));
        QVERIFY(s.table->picking_rival());
        QVERIFY(s.table->action_card("roba")->selected());
        QVERIFY(s.table->action_card("ayuda")->is_disabled());
        QVERIFY(s.table->cancel_button()->isVisible());
        QCOMPARE(s.table->toast_key(), QString("GAME_PICK_RIVAL"));
        // A rival that can be robbed is marked by its border while the pick is open.
        QCOMPARE(s.table->seat_widget(1)->border_color(), Palette::ORANGE);
        // Own seat and a seat without cards: nothing opens.
        click(s.h.tree, s.table->seat_widget(0));
        click(s.h.tree, s.table->seat_widget(2));
        QVERIFY(!s.table->steal_window()->isVisible());
        click(s.h.tree, s.table->seat_widget(1));
        s.h.step();
        QVERIFY(s.table->steal_window()->isVisible());
        QCOMPARE(s.table->steal_backs()->childItems().size(), 3);
        // Backs are named from zero, so Dorso2 is the third of three cards and is sent as position
        // 2.
        auto* third = s.table->steal_backs()->find<engine::Control>("Dorso2");
        QVERIFY(third);
        click(s.h.tree, third);
        // Picking ends and the window closes as soon as the card is chosen, without waiting for
        // the server's reply.
        QVERIFY(!s.table->picking_rival());
        QVERIFY(!s.table->steal_window()->isVisible());
        const QJsonObject sent = s.h.last_sent("roba");
        QCOMPARE(sent.value("objetivo").toInt(), 1);
        QCOMPARE(sent.value("posicion").toInt(), 2);
    }

    // Beginning a steal, cancelling it or picking a card draws the snapshot on screen again;
    // both clocks run on from where they are instead of going back to that snapshot's times.
    void a_pick_leaves_the_clocks_running_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("steal begun") << "begin";
        QTest::newRow("steal cancelled") << "cancel";
        QTest::newRow("card picked") << "pick";
    }
    void a_pick_leaves_the_clocks_running() {
        QFETCH(QString, step);
        TableStage s;
        s.handle(with_cards(snapshot(0, 0)));
        auto* clock = s.table->find<TurnTimer>("CronometroTurno");
        QVERIFY(clock);
        // 30 less 12.5 leaves 17.5, shown as 18. This is far enough from the snapshot's 30 that a
        // clock set back to it cannot be missed.
        s.h.advance(12.5);
        QCOMPARE(clock->seconds_left(), 18);
        const double match_left = s.table->top_bar()->clock()->seconds_left();
        // Confirms that the match clock, which starts at 300, has really run before the pick;
        // otherwise the last comparison would pass with a stopped clock.
        QVERIFY(match_left < 300.0 - 12.0);
        click(s.h.tree, s.table->action_card("roba"));
        QVERIFY(s.table->picking_rival());
        if (step == "cancel") {
            click(s.h.tree, s.table->cancel_button());
            QVERIFY(!s.table->picking_rival());
        } else if (step == "pick") {
            click(s.h.tree, s.table->seat_widget(1));
            s.h.step();
            s.h.step();
            QVERIFY(s.table->steal_window()->isVisible());
            click(s.h.tree, s.table->steal_backs()->find<engine::Control>("Dorso0"));
            QCOMPARE(s.h.sent_of("roba").size(), 1);
        }
        s.h.step();
        // The few frames spent on the taps keep the clock above 17, so it still reads 18, while a
        // redraw that restored the snapshot's time would read about 30.
        QCOMPARE(clock->seconds_left(), 18);
        QVERIFY(s.table->top_bar()->clock()->seconds_left() <= match_left);
    }

    // One button, two meanings. A steal being picked exists only on this screen and is dropped
    // locally; a stop was already sent when its card was tapped, so undoing it needs a message.
    void cancel_while_picking_sends_nothing_and_cancel_of_a_stop_does() {
        TableStage s;
        QJsonObject view = snapshot(0, 0);
        view.insert("puede_roba", true);
        s.handle(view);
        click(s.h.tree, s.table->action_card("roba"));
        click(s.h.tree, s.table->cancel_button());
        QVERIFY(!s.table->picking_rival());
        QVERIFY(s.h.sent_of("cancelar_accion").isEmpty());
        click(s.h.tree, s.table->action_card("alto"));
        QCOMPARE(s.h.sent_of("alto").size(), 1);
        // The table shows the stop as ready once a snapshot carries the action. The target is seat
        // 1, whose name the toast must contain.
        view.insert("accion", QJsonObject{{"tipo", "alto"}, {"objetivo", 1}});
        s.handle(view);
        QVERIFY(s.table->action_card("alto")->selected());
        QVERIFY(!s.table->confirm_button()->is_disabled());
        QCOMPARE(s.table->toast_key(), QString("GAME_STOP_READY"));
        QVERIFY(s.table->toast()->text().contains("Beto"));
        // Options lock while the stop is chosen.
        emit s.table->active_view()->option_chosen(0);
        QVERIFY(s.h.sent_of("responder").isEmpty());
        click(s.h.tree, s.table->cancel_button());
        QCOMPARE(s.h.sent_of("cancelar_accion").size(), 1);
    }

    void another_seat_shows_only_what_the_server_sent() {
        TableStage s;
        s.handle(snapshot(0, 1));
        // No options reach a seat that is not on turn: the waiting panel stands in.
        QVERIFY(!s.table->active_view()->isVisible());
        QVERIFY(s.table->waiting_view()->isVisible());
        // Its answer comes without the option or the right index.
        s.handle(match_event("respuesta", {{"jugador", 1}, {"correcta", false}}));
        // With no right index to show there is no feedback to read, so another seat's answer
        // starts no hold and the next snapshot is drawn at once.
        QCOMPARE(s.table->hold(), 0.0);
        QVERIFY(s.table->waiting_view()->result()->isVisible());
        QCOMPARE(s.table->waiting_view()->result()->text(), engine::Tr::t("GAME_RESULT_WRONG"));
        QVERIFY(!s.table->hint_panel()->isVisible());
        // The next turn is drawn as soon as it comes.
        s.handle(snapshot(0, 2, 3, 1, "Gusano"));
        QCOMPARE(s.table->state().value("turno").toInt(), 2);
        // Its help shows as the event says; the hint is only ever the player's own reply.
        s.handle(match_event("ayuda", {{"jugador", 2}}));
        QVERIFY(!s.table->hint_panel()->isVisible());
        QCOMPARE(s.table->toast_key(), QString("GAME_HELP_USED"));
    }

    void status_line_names_whose_turn_it_is() {
        TableStage s;
        s.handle(snapshot(0, 0));
        QCOMPARE(s.table->toast_key(), QString("GAME_ONE_ACTION"));
        emit s.table->active_view()->option_chosen(1);
        s.handle(match_event("respuesta", {{"jugador", 0}, {"correcta", true}, {"opcion", 1},
                                     {"indice_correcto", 1}}));
        s.handle(snapshot(0, 1));
        // Lets the feedback hold from the own answer run out, since the snapshot for seat 1 waits
        // behind it.
        s.h.advance(1.5);
        // The own turn's instruction does not stay over another player's turn.
        QCOMPARE(s.table->toast_key(), QString("GAME_WAITING_FOR"));
        QCOMPARE(s.table->toast()->text(), engine::Tr::t("GAME_WAITING_FOR", {{"nombre", "Beto"}}));
        // A timeout that ends that turn is read first; the next name follows.
        s.handle(match_event("tiempo_agotado", {{"jugador", 1}, {"respondio", false}}));
        s.handle(snapshot(0, 2, 3, 1, QStringLiteral("Gusano")));
        // The snapshot for seat 2 has already come, but the timeout message keeps its place until
        // ACTION_FX has passed.
        QCOMPARE(s.table->toast_key(), QString("GAME_TIMEOUT"));
        // A tenth of a second past the end of the show, so the check does not hang on the exact
        // frame.
        s.h.advance(GameTable::ACTION_FX + 0.1);
        QCOMPARE(s.table->toast()->text(), engine::Tr::t("GAME_WAITING_FOR", {{"nombre", "Caro"}}));
        // A snapshot of the same turn leaves an event's toast alone.
        s.handle(match_event("ayuda", {{"jugador", 2}}));
        s.handle(snapshot(0, 2, 3, 1, QStringLiteral("Gusano")));
        QCOMPARE(s.table->toast_key(), QString("GAME_HELP_USED"));
        s.handle(snapshot(0, 0, 3, 2));
        QCOMPARE(s.table->toast_key(), QString("GAME_ONE_ACTION"));
    }

    void results_rank_ties_as_the_server_does_data() {
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QList<int>>("winners");
        QTest::addColumn<QList<int>>("order");  // seats top to bottom
        QTest::addColumn<QList<int>>("places"); // as shown
        // By total the seats run 30, 22, 18 and 5, which is seats 1, 3, 2 and 0.
        QTest::newRow("no ties") << QList<int>{5, 30, 18, 22} << QList<int>{1, 4, 2, 3}
                                 << QList<int>{1} << QList<int>{1, 3, 2, 0} << QList<int>{1, 2, 3, 4};
        // Seats 0 and 1 both have 12; seat 1 is listed first for its 5 right answers against 2,
        // and is the sole winner. The place depends on the total alone, so both show 1 and the
        // next seat shows 3.
        QTest::newRow("tie broken by right answers")
            << QList<int>{12, 12, 4} << QList<int>{2, 5, 1} << QList<int>{1} << QList<int>{1, 0, 2}
            << QList<int>{1, 1, 3};
        // Seats 0, 2 and 3 match in both numbers, so they keep seat order and share place 1. Seat
        // 1 has three seats ahead of it and shows 4.
        QTest::newRow("full tie in seat order")
            << QList<int>{9, 3, 9, 9} << QList<int>{2, 1, 2, 2} << QList<int>{0, 2, 3}
            << QList<int>{0, 2, 3, 1} << QList<int>{1, 1, 1, 4};
    }
    void results_rank_ties_as_the_server_does() {
        QFETCH(QList<int>, totals);
        QFETCH(QList<int>, rights);
        QFETCH(QList<int>, winners);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, places);
        TableStage s;
        const int n = int(totals.size());
        s.handle(snapshot(0, 1, n));
        QJsonArray scores, won;
        for (int i = 0; i < n; ++i)
            scores.append(score(i, totals[i], rights[i]));
        for (int w : winners)
            won.append(w);
        s.handle(match_event("fin", {{"motivo", "tiempo"}, {"puntajes", scores}, {"ganadores", won}}));
        QVERIFY(!s.table->results_panel()->isVisible()); // needs the final snapshot
        // The event brings the scores and the snapshot brings the finished phase; the panel opens
        // when both are in.
        s.handle(snapshot(0, 1, n, 5, QString(), "terminada"));
        QVERIFY(s.table->results_panel()->isVisible());
        QList<int> seats, shown;
        // The pairs come in the order of the rows on screen, so the split gives both the ranking
        // and the numbers shown beside it.
        for (const auto& [seat, place] : s.table->shown_places()) {
            seats.append(seat);
            shown.append(place);
        }
        QCOMPARE(seats, order);
        QCOMPARE(shown, places);
        auto* first = s.table->result_list()->find<engine::Control>("Puesto1");
        QVERIFY(first);
        auto* badge = first->find<PlaceBadge>("Insignia");
        // The top row holds place 1 in all three data rows, so its badge takes the first colour
        // even when the place is shared.
        QCOMPARE(badge->color, GameTable::PLACE_COLORS()[0]);
        QVERIFY(!s.table->top_bar()->leave_button()->isVisible());
    }

    // The viewer is seat 0 and ties with seat 1. The line must address the viewer as "you" and
    // still name the other winner.
    void winner_line_names_the_player_as_you_in_a_tie() {
        TableStage s;
        s.handle(snapshot(0, 1));
        s.handle(match_event("fin", {{"motivo", "mazo_agotado"},
                               {"puntajes", QJsonArray{score(0, 9, 2), score(1, 9, 2), score(2, 1)}},
                               {"ganadores", QJsonArray{0, 1}}}));
        s.handle(snapshot(0, 1, 3, 5, QString(), "terminada"));
        const QString text = s.table->winner_label()->text();
        QVERIFY2(text.contains(engine::Tr::t("GAME_YOU")) && text.contains("Beto"), qPrintable(text));
    }

    void leaving_warns_with_the_seats_penalty_data() {
        QTest::addColumn<int>("seats");
        QTest::addColumn<bool>("is_public");
        QTest::addColumn<QString>("expected");
        // The penalty depends on the number of seats: 20 for three and 25 for four. It applies to
        // public matches, so the private row expects a different message.
        QTest::newRow("public of three") << 3 << true << "20";
        QTest::newRow("public of four") << 4 << true << "25";
        QTest::newRow("private") << 3 << false << "";
    }
    void leaving_warns_with_the_seats_penalty() {
        QFETCH(int, seats);
        QFETCH(bool, is_public);
        QFETCH(QString, expected);
        TableStage s;
        QJsonObject view = snapshot(0, 1, seats);
        view.insert("publica", is_public);
        s.handle(view);
        emit s.table->top_bar()->leave_pressed();
        const QString message = s.table->leave_dialog()->message_label()->text();
        if (expected.isEmpty())
            QCOMPARE(message, engine::Tr::t("GAME_LEAVE_PRIVATE"));
        else
            QCOMPARE(message, engine::Tr::t("GAME_LEAVE_PUBLIC", {{"n", expected.toInt()}}));
        // Pressing leave opens the warning, and confirming it sends the exit. Both steps together
        // must produce exactly one message.
        emit s.table->leave_dialog()->confirmed();
        QCOMPARE(s.h.sent_types().count("salir_sala"), 1);
    }
};

QTEST_MAIN(TestGameTable)
#include "tst_game_table.moc"
