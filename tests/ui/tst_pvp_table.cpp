// The duel table on a real Session: a practice duel played offline from the table to its
// result, scripted snapshots and events for the round log, the move choice, the errors, the
// resistance bars and the results, and pictures at phone and desktop sizes in both languages.
#include "duel_stage.h"
#include "support/snapshot_dir.h"

#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/components/confirm_dialog.h"
#include "ui/game/damage_fx.h"
#include "ui/game/practice_coach.h"
#include "ui/game/pvp_battle.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {
// A real first snapshot of a duel: the practice engine's, taken from a throwaway session.
QJsonObject first_snapshot() {
    // Kept for the whole run of the program: the first caller pays for a practice session and
    // later callers get a copy of the same object. Tests that use it therefore start from one
    // hand, seat and vector.
    static QJsonObject view;
    if (view.isEmpty()) {
        SessionHarness h;
        h.session->edit().settings.player_name = QStringLiteral("Ana");
        h.session->start_practice(QStringLiteral("pvp"));
        // Steps only until the state arrives, ten frames at most, so a session that never deals
        // cannot hang the run.
        for (int i = 0; i < 10 && h.session->match().pvp_state.isEmpty(); ++i)
            h.step();
        // The stored state is dressed as a message: "t" gives its kind, and "publica" makes it a
        // public duel unless a test overrides that through with().
        view = h.session->match().pvp_state;
        view.insert("t", "estado_pvp");
        view.insert("publica", true);
    }
    return view;
}

// Takes the object by value, so the caller's snapshot stays as it was. Keys already there are
// replaced and new ones added, at the top level only: a nested object or array given here replaces
// the old one whole.
QJsonObject with(QJsonObject o, const QJsonObject& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// An empty hand gives an empty string instead of a failure, because reading past the end of a
// QJsonArray yields an undefined value.
QString first_card(const QJsonObject& view) {
    return view.value("mano").toArray().at(0).toObject().value("malware").toString();
}
} // namespace

// Each test builds its own DuelStage, so no table outlives its test. What does carry over is
// process-wide: the cached first snapshot, Motion::reduced and the current language, which is why
// tests that change the language put Spanish back at their end. A slot ending in _data supplies
// the rows for the slot of the same name without that ending.
class TestPvpTable : public QObject {
    Q_OBJECT

    // Online on a scripted socket, with a snapshot handled as if the server sent it.
    static void online_on(DuelStage& s, const QJsonObject& view) {
        // The order matters: the session goes online and is welcomed, then the table opens, and
        // only then does the snapshot come in, so there is a table to receive it. The closing step
        // gives the table one frame to show it.
        s.session()->go_online();
        s.h.connect_and_welcome();
        s.open();
        s.h.handle(view);
        s.h.step();
    }

private slots:
    // Qt Test finds this slot by its name and runs it once, before the first test.
    void initTestCase() { use_snapshot_dir(); }

    void practice_duel_plays_to_its_result_from_the_table_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void practice_duel_plays_to_its_result_from_the_table() {
        QFETCH(bool, reduced);
        DuelStage s;
        // Set before the practice opens, because the intro of round 1 starts with the table and
        // must already follow the flag.
        Motion::reduced = reduced;
        PvpTable* t = s.open_practice();
        QVERIFY(t);
        QCOMPARE(t->_battle->playing(), !reduced); // the intro of round 1
        QVERIFY(t->coach());
        // battles counts starts and deferred counts frames; both must stay at zero with reduced
        // motion. guided counts the coach's bubbles that were read.
        int moves = 0, battles = 0, deferred = 0, rounds = 0, guided = 0;
        bool was_playing = false;
        // Frames of a twentieth of a second: the shows and clocks run on frame time, and a whole
        // duel at sixty frames a second is minutes of work under the sanitizers.
        const double frame = 1.0 / 20.0;
        // The limit is 900 seconds of duel time, about 18000 frames of 0.05 s. Leaving the loop
        // does not prove success, so the checks after it ask again whether the results came up.
        for (double clock = 0; clock < 900 && !t->results_shown(); clock += frame) {
            // The coach's bubbles pause the duel; the player reads each and goes on.
            if (t->coach()->showing()) {
                // While a bubble is up the tree has to be paused, and no move is tried on that
                // frame. next() moves the coach on, so the duel can run again.
                QVERIFY(s.h.tree.is_paused());
                t->coach()->next();
                ++guided;
            } else if (s.choose_a_move()) {
                ++moves;
            }
            s.h.step(frame);
            // A battle that is still marked as playing but has no time left does not count.
            // Comparing with the previous frame turns a battle of many frames into a single start.
            const bool playing = t->_battle->playing() && t->_battle->time_left() > 0;
            if (playing && !was_playing)
                ++battles;
            was_playing = playing;
            // Read after the step, so it is the newest state. A bar showing 60 while the state
            // already says 46 is one waiting for its hit, and that frame counts as deferred.
            const QJsonObject v = s.session()->match().pvp_state;
            if (playing && (s.shown("MiResistencia") > v.value("tu_resistencia").toInt() ||
                            s.shown("ResistenciaRival") > v.value("resistencia_rival").toInt()))
                ++deferred;
            // Keeps the highest round seen, so a later change of the reveal cannot lower it.
            rounds = std::max(rounds, t->reveal().ronda);
        }
        QVERIFY2(t->results_shown(), "no results within the time limit");
        QVERIFY(t->_finished);
        QVERIFY(moves >= 1);
        QVERIFY(rounds >= 1);
        QVERIFY2(guided >= 1, "the practice duel was never coached");
        QVERIFY(!s.h.tree.is_paused());
        if (reduced) {
            QCOMPARE(battles, 0);
            QCOMPARE(deferred, 0);
        } else {
            QVERIFY(battles >= 1);
            QVERIFY2(deferred > 0, "no bar kept its value while a battle played");
        }
        // The results tell the outcome and both final resistances.
        const QJsonObject result = s.session()->match().pvp_result;
        // A missing or null winner reads as -1, which counts as a draw. Otherwise it is a seat:
        // with winner 1 and the player in seat 0, the title must be the one for a loss.
        const int winner = result.value("ganador").toInt(-1);
        const int me = s.session()->match().pvp_state.value("tu_asiento").toInt();
        const QString title = winner == me ? "PVP_WIN" : (winner < 0 ? "PVP_DRAW" : "PVP_LOSE");
        QVERIFY(s.find("Resultados")->isVisible());
        QCOMPARE(s.find("Resultados")->find<engine::Label>("Titulo")->text(), engine::Tr::t(title));
        // These labels go by seat, 0 and 1, not by own and rival, so they are compared with the
        // result array index by index.
        for (int seat = 0; seat < 2; ++seat)
            QCOMPARE(s.shown(QStringLiteral("Resistencia%1").arg(seat)),
                     result.value("resistencias").toArray().at(seat).toInt());
        // Continuing from the results leaves the table.
        QVERIFY(s.find("Continuar"));
    }

    void refusals_of_the_move_unlock_the_choice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("unlocks");
        // The unlocking rows come from the choice's own list, so a code added there is tested here
        // without an edit. The four codes below are the opposite case: the move must stay locked.
        for (const QString& code : PvpChoice::REFUSALS())
            QTest::newRow(qPrintable(code)) << code << true;
        QTest::newRow("ya_confirmaste") << "ya_confirmaste" << false;
        QTest::newRow("fuera_de_ronda") << "fuera_de_ronda" << false;
        QTest::newRow("sin_partida") << "sin_partida" << false;
        QTest::newRow("ocupado") << "ocupado" << false;
    }
    void refusals_of_the_move_unlock_the_choice() {
        QFETCH(QString, code);
        QFETCH(bool, unlocks);
        DuelStage s;
        // The flag is forced on, so the "av" action is available whatever the dealt snapshot says.
        online_on(s, with(first_snapshot(), {{"av_listo", true}}));
        PvpTable* t = s.table;
        QVERIFY(t->can_choose());
        t->press_action("av");
        t->press_confirm();
        QVERIFY(t->sent());
        QCOMPARE(s.h.last_sent("pvp_accion").value("accion").toObject(), QJsonObject({{"tipo", "av"}}));
        // The move is already sent and locked here, so can_choose() turning true can only come
        // from this error. The notice's key is built from the code: "ocupado" is looked up as
        // ERR_OCUPADO.
        s.h.handle({{"t", "error"}, {"codigo", code}});
        QCOMPARE(t->can_choose(), unlocks);
        // Either way the player reads why, and the composed move stays as it was.
        QCOMPARE(s.text_of("Aviso"), engine::Tr::t("ERR_" + code.toUpper()));
        QCOMPARE(t->choice().mode, QString("av"));
    }

    void each_resistance_bar_has_its_own_fill() {
        DuelStage s;
        online_on(s, first_snapshot());
        auto fill_of = [&](const QString& row) {
            return s.find(row)->find<engine::Control>("Relleno");
        };
        engine::Control* mine = fill_of("MiResistencia");
        engine::Control* theirs = fill_of("ResistenciaRival");
        QVERIFY(mine && theirs);
        auto mine_box = std::dynamic_pointer_cast<engine::StyleBoxFlat>(mine->theme_stylebox("panel"));
        auto their_box = std::dynamic_pointer_cast<engine::StyleBoxFlat>(theirs->theme_stylebox("panel"));
        QVERIFY(mine_box && their_box);
        // Two different objects are required, not just two equal looks: with one shared style box,
        // recolouring one bar would recolour the other.
        QVERIFY(mine_box != their_box);
        const QColor before = their_box->bg_color;
        // A drain into the low stretch turns only its own bar red.
        DamageFx fx(s.find("Efectos"));
        // From 60 down to 10 out of 60. No frame is stepped before the checks, so the colour has
        // to change within the call itself.
        fx.drain(s.find("MiResistencia"), 60, 10, 60, false);
        QCOMPARE(mine_box->bg_color, Palette::RED);
        QCOMPARE(their_box->bg_color, before);
    }

    void a_round_log_drives_the_reveal_and_the_deferred_hit() {
        DuelStage s;
        const QJsonObject view = first_snapshot();
        online_on(s, view);
        PvpTable* t = s.table;
        // Without this, the later check that a battle plays could be met by the intro instead of
        // by the round log.
        t->_battle->skip(); // the intro
        const int me = view.value("tu_asiento").toInt();
        const QString card = first_card(view);
        const int value = view.value("mano").toArray().at(0).toObject().value("valor").toInt();
        QJsonArray actions = {QJsonObject(), QJsonObject()};
        // The array is indexed by seat, and the player may sit in either one, so 1 - me is always
        // the rival's place.
        actions[me] = QJsonObject{{"tipo", "ataque"}, {"carta", card}};
        actions[1 - me] = QJsonObject{{"tipo", "av"}};
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "revelacion"}, {"ronda", 1}, {"acciones", actions}});
        // A seat outside 0 and 1 must be ignored; the damage check below would show it if this
        // event had cancelled the attack.
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "intercepcion"}, {"jugador", 9}}); // no effect on seats 0/1
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "ataque"}, {"jugador", me}, {"dano", value}, {"con_av", true}});
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "ronda"}, {"numero", 2}});
        // Checked with no frame stepped since the last event, so the log alone has to open the
        // reveal and start the battle.
        QVERIFY(t->reveal().open);
        QCOMPARE(t->reveal().damage_to(1 - me), value);
        QVERIFY(t->_battle->playing());
        // The reveal needs more than its plain hold, since the battle plays within it.
        QVERIFY(t->_reveal_left > PvpTable::REVEAL_HOLD);
        QVERIFY(s.find("Arena0") && s.find("Danos"));
        // The next round's snapshot arrives under the battle: the rival's bar waits for the hit.
        const int rival_before = view.value("resistencia_rival").toInt();
        // With a rival at 60 and a card worth 14, the snapshot already says 46 while the bar must
        // still read 60.
        s.h.handle(with(view, {{"ronda", 2}, {"resistencia_rival", rival_before - value}}));
        s.h.step();
        QCOMPARE(s.shown("ResistenciaRival"), rival_before);
        // Runs the battle out, 600 frames at most. The frames after it let the table notice the
        // end and start the drain.
        for (int i = 0; i < 600 && t->_battle->playing(); ++i)
            s.h.step();
        s.h.step();
        s.h.step();
        // The drain counts down to the new value.
        s.h.advance(1.0);
        QCOMPARE(s.shown("ResistenciaRival"), rival_before - value);
        // The reveal gives way to the choosing view after its hold.
        s.h.advance(PvpTable::REVEAL_HOLD + 0.2);
        // The time left has to stop at exactly zero and not run below it.
        QCOMPARE(t->_reveal_left, 0.0);
        QVERIFY(!s.find("Danos"));
    }

    void the_choice_follows_the_presses() {
        DuelStage s;
        // Both values are forced so that the swap is allowed and the rival holds four cards. The
        // face-down cards are numbered from 0, which makes Elegir_BocaAbajo3 the last of them.
        const QJsonObject view = with(first_snapshot(), {{"roba_listo", true}, {"cartas_rival", 4}});
        online_on(s, view);
        PvpTable* t = s.table;
        const QString card = first_card(view);
        // An attack or a swap starts from a card.
        QVERIFY(s.find<engine::Button>("Accion_ataque")->is_disabled());
        QVERIFY(s.find<engine::Button>("Accion_roba")->is_disabled());
        t->press_hand_card(card);
        QVERIFY(!s.find<engine::Button>("Accion_ataque")->is_disabled());
        QVERIFY(!s.find<engine::Button>("Accion_roba")->is_disabled());
        // The button's name is "roba", but the move it composes is called "roba_rival", both in
        // the choice and in the message sent.
        t->press_action("roba");
        // A card picked first: the swap opens the rival-card pick at once.
        QVERIFY(s.find("ElegirCartaRival")->isVisible());
        QVERIFY(s.find("Elegir_BocaAbajo3"));
        // The position goes out as picked, counted from 0, together with the hand card given in
        // exchange.
        t->pick_rival_card(2);
        QVERIFY(!s.find("ElegirCartaRival")->isVisible());
        t->press_confirm();
        QCOMPARE(s.h.last_sent("pvp_accion").value("accion").toObject(),
                 QJsonObject({{"tipo", "roba_rival"}, {"entrega", card}, {"posicion", 2}}));
        // Locked until the server answers; the confirm button says so.
        QVERIFY(!t->can_choose());
        QVERIFY(s.find<engine::Button>("Confirmar")->is_disabled());
        QCOMPARE(s.text_of("Indicacion"), engine::Tr::t("PVP_WAITING_RIVAL_LONG"));
        // A snapshot of the same round keeps it; a new round clears the move.
        s.h.handle(with(view, {{"confirmaste", true}}));
        QCOMPARE(t->choice().mode, QString("roba_rival"));
        // Built from the plain view, so it lacks the confirmation of the snapshot before it; the
        // new round number is what clears the move.
        s.h.handle(with(view, {{"ronda", 2}}));
        QCOMPARE(t->choice().mode, QString());
        QVERIFY(t->can_choose());
    }

    void tooltips_name_the_help_the_rivals_special_and_the_blocked_card() {
        DuelStage s;
        const QJsonObject view = first_snapshot();
        const QJsonArray hand = view.value("mano").toArray();
        // One card has to be blocked and another free, so that both tooltips can be compared in
        // the same hand.
        QVERIFY(hand.size() >= 2);
        const QString blocked = first_card(view);
        const QString free = hand.at(1).toObject().value("malware").toString();
        const QJsonObject marked =
            with(view, {{"rival_tiene_especial", true}, {"carta_bloqueada", blocked}});
        online_on(s, marked);
        // The name is taken by value because replace() edits the string in place. A card called "A
        // B" is looked up as Carta_A_B.
        auto press_of = [&](QString name) {
            return s.find(QStringLiteral("Carta_") + name.replace(' ', '_'));
        };
        for (const QString language : {"es", "en"}) {
            QVERIFY(engine::Tr::instance().set_language(language));
            s.h.handle(marked); // the hand and the rival strip are drawn again from a snapshot
            s.h.step();
            for (const auto& [part, key] :
                 {std::pair{QStringLiteral("Ayuda"), "PVP_HELP_TITLE"},
                  std::pair{QStringLiteral("EspecialRival"), "PVP_RIVAL_HAS_SPECIAL"}}) {
                QVERIFY2(s.find(part), qPrintable(part));
                QCOMPARE(s.find(part)->toolTip(), engine::Tr::t(QString::fromLatin1(key)));
                // Guards against a missing text: if the translation gave back the key itself, the
                // comparison above would pass with the raw key on screen.
                QVERIFY(s.find(part)->toolTip() != QLatin1String(key));
            }
            QVERIFY(press_of(blocked) && press_of(free));
            QCOMPARE(press_of(blocked)->toolTip(),
                     engine::Tr::t(QStringLiteral("ERR_CARTA_BLOQUEADA")));
            QCOMPARE(press_of(free)->toolTip(), QString());
        }
        QVERIFY(engine::Tr::instance().set_language("es"));
    }

    void the_end_by_abandonment_shows_the_results() {
        DuelStage s;
        // With reduced motion the results are due within 0.2 s, though not in the same call that
        // handles the end.
        Motion::reduced = true;
        const QJsonObject view = first_snapshot();
        online_on(s, view);
        const int me = view.value("tu_asiento").toInt();
        // Both resistances are equal on purpose: the win has to come from the winner's seat in the
        // message, not from comparing the bars.
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "fin"}, {"motivo", "abandono"}, {"ganador", me},
                    {"resistencias", QJsonArray{60, 60}}});
        QVERIFY(s.table->_finished);
        QVERIFY(!s.table->results_shown());
        s.h.advance(0.2);
        QVERIFY(s.table->results_shown());
        QCOMPARE(s.find("Resultados")->find<engine::Label>("Titulo")->text(), engine::Tr::t("PVP_WIN"));
        // Leaving no longer asks once the duel is over.
        s.table->ask_leave();
        QVERIFY(!s.find("ConfirmarSalir")->isVisible());
    }

    void leaving_warns_with_the_ranking_points_data() {
        QTest::addColumn<bool>("is_public");
        // The expected text is translated while the rows are built, before the test's own stage
        // exists, so it holds only if the dialog is shown in that same language.
        QTest::addColumn<QString>("expected");
        // The full abandon and loss of a ranked duel, also where a computer player halves them.
        QTest::newRow("public") << true << engine::Tr::t("PVP_LEAVE_PUBLIC", {{"n", 20}, {"m", 15}});
        QTest::newRow("private") << false << engine::Tr::t("GAME_LEAVE_PRIVATE");
    }
    void leaving_warns_with_the_ranking_points() {
        QFETCH(bool, is_public);
        QFETCH(QString, expected);
        DuelStage s;
        online_on(s, with(first_snapshot(), {{"publica", is_public}}));
        s.table->ask_leave();
        auto* dialog = qobject_cast<ConfirmDialog*>(s.find("ConfirmarSalir"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->message_label()->text(), expected);
    }

    void end_shows_lead_to_the_results_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("winner"); // 0: the player, 1: the rival, -1: a draw
        // Seconds to advance after the end message. Each value must land inside the show for its
        // reason, before the results appear, because the test checks that they are still hidden
        // then.
        QTest::addColumn<double>("mid");
        const QList<QPair<QString, QSize>> looks = {{"es", QSize(1280, 720)}, {"en", QSize(1280, 720)},
                                                    {"es", QSize(800, 450)}, {"en", QSize(800, 450)},
                                                    {"es", QSize(390, 844)}};
        // Five looks with four endings each make twenty rows. The width is enough to tell the
        // looks of one language apart in row and picture names.
        for (const auto& [language, size] : looks) {
            const QString tag = language + "_" + QString::number(size.width());
            QTest::newRow(qPrintable("deck-out " + tag)) << language << size << "mazo" << 0 << 2.6;
            QTest::newRow(qPrintable("ending lost " + tag)) << language << size << "resistencia" << 1 << 1.2;
            QTest::newRow(qPrintable("ending draw " + tag)) << language << size << "empate" << -1 << 1.4;
            QTest::newRow(qPrintable("finale " + tag)) << language << size << "coleccion" << 0 << 2.9;
        }
    }
    void end_shows_lead_to_the_results() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, reason);
        QFETCH(int, winner);
        QFETCH(double, mid);
        DuelStage s(size);
        s.session()->set_language(language);
        const QJsonObject view = first_snapshot();
        online_on(s, view);
        s.table->_battle->skip();
        const int me = view.value("tu_asiento").toInt();
        // Turns the row's point of view into a seat: with the player in seat 1, a winner of 1 (the
        // rival) becomes seat 0. A draw stays -1 and leaves both resistances at 30.
        const int seat = winner < 0 ? -1 : (winner == 0 ? me : 1 - me);
        QJsonArray res = {30, 30};
        if (seat >= 0)
            res[seat] = 41;
        QJsonObject end{{"t", "evento_pvp"}, {"tipo", "fin"}, {"motivo", reason}, {"ganador", seat},
                        {"resistencias", res}};
        // Only this ending brings cards and a vector along; the player's own hand stands in for
        // the winning collection.
        if (reason == "coleccion") {
            QJsonArray cards;
            for (const QJsonValue& c : view.value("mano").toArray())
                cards.append(c);
            end.insert("coleccion", cards);
            end.insert("vector", view.value("tu_vector"));
        }
        s.h.handle(end);
        s.h.advance(mid);
        QVERIFY(!s.table->results_shown());
        const QString tag = reason + (winner == 1 ? "_lost" : "") + "_" + language + "_" +
                            QString::number(size.width());
        s.snapshot("duel_end_" + tag);
        // The rest of the show is stepped until the results appear, with 600 frames as the limit.
        // The 0.6 s after that let them settle before the picture.
        for (int i = 0; i < 600 && !s.table->results_shown(); ++i)
            s.h.step();
        QVERIFY(s.table->results_shown());
        s.h.advance(0.6);
        const QString title = winner == 0 ? "PVP_WIN" : (winner < 0 ? "PVP_DRAW" : "PVP_LOSE");
        QCOMPARE(s.find("Resultados")->find<engine::Label>("Titulo")->text(), engine::Tr::t(title));
        s.snapshot("duel_results_" + tag);
        s.session()->set_language("es");
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("es desktop") << "es" << QSize(1280, 720);
        QTest::newRow("en desktop") << "en" << QSize(1280, 720);
        QTest::newRow("es phone") << "es" << QSize(800, 450);
        QTest::newRow("en phone") << "en" << QSize(800, 450);
        QTest::newRow("es upright") << "es" << QSize(390, 844);
        QTest::newRow("en upright") << "en" << QSize(390, 844);
        QTest::newRow("es wide") << "es" << QSize(844, 390);
    }
    void pictures() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        DuelStage s(size);
        s.session()->set_language(language);
        // A set round time keeps the clock in the pictures independent of the moment the snapshot
        // was taken.
        const QJsonObject view = with(first_snapshot(), {{"tiempo_ronda", 32.0}});
        online_on(s, view);
        PvpTable* t = s.table;
        t->_battle->skip();
        t->press_hand_card(first_card(view));
        s.h.step();
        // The width alone keeps the names apart: 390 by 844 gives es_390 and 844 by 390 gives
        // es_844.
        const QString tag = language + "_" + QString::number(size.width());
        s.snapshot("duel_choice_" + tag);
        const QImage img = s.grab();
        QVERIFY(!img.isNull());
        // Mid-battle: an attack against no move.
        const int me = view.value("tu_asiento").toInt();
        QJsonArray actions = {QJsonObject(), QJsonObject()};
        actions[me] = QJsonObject{{"tipo", "ataque"}, {"carta", first_card(view)}};
        actions[1 - me] = QJsonObject{{"tipo", "comodin"}, {"comodin", "Polymorphic"}};
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "revelacion"}, {"ronda", 1}, {"acciones", actions}});
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "ataque"}, {"jugador", me}, {"dano", 14}});
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "comodin"}, {"jugador", 1 - me}});
        s.h.handle({{"t", "evento_pvp"}, {"tipo", "ronda"}, {"numero", 2}});
        // The two pictures come from one battle, the first 1.25 s after the log is in and the
        // second at 1.55 s.
        s.h.advance(1.25);
        s.snapshot("duel_battle_" + tag);
        s.h.advance(0.3);
        s.snapshot("duel_smoke_" + tag);
        s.session()->set_language("es");
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestPvpTable)
#include "tst_pvp_table.moc"
