// The trivia table's small widgets and its plain reading of the server's records: seats, answer
// options, action cards, the match clock, the top bar, the waiting panel, the popups' texts and
// the table rules (seat order, turn key, live points, ranking, refused moves).
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "support/popup_stage.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/spinner.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/fileless_popup.h"
#include "ui/game/game_table.h"
#include "ui/game/global_timer.h"
#include "ui/game/player_seat.h"
#include "ui/game/top_bar.h"
#include "ui/game/trivia_rules.h"
#include "ui/game/turn_result_popup.h"
#include "ui/game/waiting_view.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QtTest>

namespace {
// One seat as the server sends it, with a single "alto" card and no "roba", so that a test can
// compare a filled pill with an empty one.
QJsonObject seat_record(bool connected = true, int help = 2) {
    return QJsonObject{{"nombre", "Ana"}, {"color", "rojo"}, {"ayuda", help}, {"alto", 1},
                       {"roba", 0},       {"conectado", connected}};
}
} // namespace

// The widget tests put a fresh widget on a PopupStage, feed it plain values or JSON records and
// read back what it shows. The tests of TriviaRules, the percent texts and the place colours need
// no stage, as they call static functions.
class TestTriviaWidgets : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every data row. The checks read opacities, tints and visibility
    // straight after the call that sets them, so no animation may be under way.
    void init() { Motion::reduced = true; }

    void seat_marks_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<int>("width");
        QTest::newRow("plain") << false << false << Palette::NEON_CYAN << 2;
        QTest::newRow("on turn") << true << false << Palette::YELLOW << 3;
        QTest::newRow("pickable") << false << true << Palette::ORANGE << 3;
        // Being pickable wins over being on turn: the border is orange, not yellow. Either mark
        // alone already widens it from 2 to 3.
        QTest::newRow("on turn and pickable") << true << true << Palette::ORANGE << 3;
    }
    void seat_marks() {
        QFETCH(bool, active);
        QFETCH(bool, selectable);
        QFETCH(QColor, border);
        QFETCH(int, width);
        PopupStage stage(false);
        auto* seat = new PlayerSeat();
        stage.screen->add_child(seat);
        // After the record and the 7 points come four flags: on turn, leading (the crown),
        // pickable and skipped (the skip mark). Only the first and third vary by row.
        seat->show_player(seat_record(), 7, active, true, selectable, false);
        QCOMPARE(seat->border_color(), border);
        QCOMPARE(seat->border_width(), width);
        QVERIFY(seat->crown()->isVisible());
        QVERIFY(!seat->skip_mark()->isVisible());
        QCOMPARE(seat->name_label()->text(), QString("Ana"));
        QCOMPARE(seat->points_label()->text(), engine::Tr::t("GAME_POINTS", {{"n", 7}}));
    }

    // Three separate signs: a disconnected seat fades as a whole to 0.4, a pill with a count of 0
    // fades to 0.35 while one with a count of 1 stays full, and the last flag shows the skip mark.
    void seat_dims_when_away_and_empty_pills() {
        PopupStage stage(false);
        auto* seat = new PlayerSeat();
        stage.screen->add_child(seat);
        const QString look = QStringLiteral("rojo");
        seat->show_player(seat_record(false), 0, false, false, false, true);
        QCOMPARE(seat->opacity(), 0.4);
        QCOMPARE(seat->pill("roba")->opacity(), 0.35);
        QCOMPARE(seat->pill("alto")->opacity(), 1.0);
        QVERIFY(seat->skip_mark()->isVisible());
        QCOMPARE(seat->shown_look(), look);
        QJsonObject no_look = seat_record();
        // A record without a colour must fall back to "verde", and must not keep the "rojo" of the
        // call before.
        no_look.remove("color");
        seat->show_player(no_look, 0, false, false, false, false);
        QCOMPARE(seat->shown_look(), QString("verde"));
    }

    // The alphas show which state wins. Feedback comes first, then a closed question, then the
    // selection: the feedback rows are closed too, yet they get 1 and 0.45 rather than 0.8
    // throughout.
    void option_tints_data() {
        QTest::addColumn<bool>("can_answer");
        QTest::addColumn<QJsonObject>("feedback");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<double>>("alphas");
        const QJsonObject right{{"indice_correcto", 2}, {"opcion", 2}};
        const QJsonObject wrong{{"indice_correcto", 2}, {"opcion", 0}};
        QTest::newRow("open") << true << QJsonObject() << -1 << QList<double>{1, 1, 1, 1};
        QTest::newRow("closed wins over selected")
            << false << QJsonObject() << 1 << QList<double>{0.8, 0.8, 0.8, 0.8};
        QTest::newRow("selected") << true << QJsonObject() << 1
                                  << QList<double>{0.55, 1, 0.55, 0.55};
        QTest::newRow("right answer") << false << right << 2
                                      << QList<double>{0.45, 0.45, 1, 0.45};
        // After a wrong answer two options stay full: the one picked (0) and the correct one (2),
        // so the player sees both.
        QTest::newRow("wrong answer") << false << wrong << 0 << QList<double>{1, 0.45, 1, 0.45};
    }
    void option_tints() {
        QFETCH(bool, can_answer);
        QFETCH(QJsonObject, feedback);
        QFETCH(int, selected);
        QFETCH(QList<double>, alphas);
        PopupStage stage(false);
        auto* view = new ActiveView();
        // The view gets its "Opciones" grid before it joins the stage, and its four buttons are
        // counted only after a frame has run.
        auto* grid = new engine::GridContainer(2, QStringLiteral("Opciones"));
        view->add_child(grid);
        stage.screen->add_child(view);
        stage.frame();
        QCOMPARE(view->buttons().size(), 4);
        view->show_options({"a", "b", "c", "d"}, can_answer, feedback, selected);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(view->buttons()[i]->tint().a - alphas[i]) < 1e-3, qPrintable(QString::number(i)));
        // Alpha alone cannot tell the correct option from a wrong pick, since both are 1; the
        // correct one must also lean to green.
        if (feedback.contains("indice_correcto"))
            QVERIFY(view->buttons()[2]->tint().g > view->buttons()[2]->tint().r);
        // Options take the pointer only while an answer is allowed; otherwise the button's mouse
        // filter is something other than Stop.
        QCOMPARE(view->buttons()[0]->mouse_filter() == engine::Control::MouseFilter::Stop, can_answer);
    }

    // The view keeps its four buttons whatever the question, so two options must hide the third
    // rather than leave an empty button.
    void fewer_options_hide_the_rest() {
        PopupStage stage(false);
        auto* view = new ActiveView();
        view->add_child(new engine::GridContainer(2, QStringLiteral("Opciones")));
        stage.screen->add_child(view);
        stage.frame();
        view->show_options({"a", "b"}, true, {}, -1);
        QVERIFY(view->buttons()[1]->isVisible());
        QVERIFY(!view->buttons()[2]->isVisible());
    }

    // A selected card is normally dark when disabled; selection has to light it without making it
    // usable again.
    void selected_card_stays_lit_while_disabled() {
        PopupStage stage(false);
        auto* card = new ActionCard(QStringLiteral("alto"));
        stage.screen->add_child(card);
        card->set_enabled(false);
        QVERIFY(!card->lit());
        card->set_selected(true);
        QVERIFY(card->is_disabled());
        QVERIFY(card->lit());
        card->set_count(3);
        QCOMPARE(card->badge()->text(), QString("3"));
    }

    // Seconds are rounded up, so 9.4 shows 00:10 and 00:00 appears only when no time is left.
    // Minutes do not roll over into hours: 3605 s is 60:05. Negative time is shown as zero. The
    // warning is already on at exactly 60 s.
    void clock_faces_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("warning");
        QTest::newRow("five minutes") << 300.0 << "05:00" << false;
        QTest::newRow("one minute") << 60.0 << "01:00" << true;
        QTest::newRow("rounded up") << 9.4 << "00:10" << true;
        QTest::newRow("over an hour") << 3605.0 << "60:05" << false;
        QTest::newRow("negative") << -3.0 << "00:00" << true;
    }
    void clock_faces() {
        QFETCH(double, seconds);
        QFETCH(QString, face);
        QFETCH(bool, warning);
        PopupStage stage(false);
        auto* clock = new GlobalTimer();
        stage.screen->add_child(clock);
        // Until the first sync the clock has no time to show, which must not look like 00:00.
        QCOMPARE(clock->text(), QString("--:--"));
        clock->sync(seconds);
        QCOMPARE(clock->text(), face);
        QCOMPARE(clock->warning(), warning);
    }

    void clock_ticks_the_last_ten_seconds_only() {
        PopupStage stage(false);
        auto* clock = new GlobalTimer();
        stage.screen->add_child(clock);
        clock->sync(12.0);
        // Thirteen seconds at 60 frames a second, one more than the clock holds, so it has surely
        // reached zero and must not tick again there.
        for (int i = 0; i < 13 * 60; ++i)
            stage.frame();
        QCOMPARE(clock->text(), QString("00:00"));
        QCOMPARE(clock->ticks(), 10); // 00:10 to 00:01, never at 00:00
        auto* late = new GlobalTimer();
        stage.screen->add_child(late);
        // A tick belongs to a change of face, not to a sync. Starting at 12 the clock changes to
        // 00:10 and ticks ten times; starting at 9.4 it already shows 00:10, so only 00:09 to
        // 00:01 tick.
        late->sync(9.4); // first face 00:10: no tick for it
        for (int i = 0; i < 10 * 60; ++i)
            stage.frame();
        QCOMPARE(late->ticks(), 9);
    }

    // The final round replaces the round number even though the record still carries "ronda" 4.
    // The second state checks that the same bar goes back to a numbered round.
    void top_bar_final_round() {
        PopupStage stage(false);
        auto* bar = new TopBar();
        stage.screen->add_child(bar);
        bar->show_state({{"ronda", 4}, {"ronda_final", true}, {"tiempo_general", 0.0}});
        QCOMPARE(bar->round_label()->text_key(), QString("GAME_FINAL_ROUND"));
        bar->show_state({{"ronda", 1}, {"ronda_final", false}, {"tiempo_general", 300.0}});
        QCOMPARE(bar->round_label()->text(), engine::Tr::t("GAME_ROUND", {{"n", 1}}));
        // A tooltip that began with GAME_ would be a bare text key instead of a translation.
        QVERIFY(!bar->leave_button()->toolTip().startsWith("GAME_"));
    }

    // Showing the same player twice must keep the very same portrait object, which is why pointers
    // are compared. The later calls check that each state undoes the last: a result hides the
    // spinner, and a new turn brings it back and hides the result.
    void waiting_panel_keeps_its_portrait_and_stops_the_spinner() {
        PopupStage stage(false);
        auto* view = new WaitingView();
        stage.screen->add_child(view);
        view->show_turn("Beto", "azul");
        auto* first = view->portrait_holder()->find<engine::Control>("Retrato");
        view->show_turn("Beto", "azul");
        QCOMPARE(view->portrait_holder()->find<engine::Control>("Retrato"), first);
        view->show_result("ok", Palette::GREEN);
        QVERIFY(!view->spinner()->isVisible());
        // An empty look means there is no portrait to draw, so the whole holder is hidden.
        view->show_turn("Caro", "");
        QVERIFY(!view->portrait_holder()->isVisible());
        QVERIFY(view->spinner()->isVisible());
        QVERIFY(!view->result()->isVisible());
    }

    // One popup is used twice on purpose: the second result must replace the detail and the hidden
    // points of the first.
    void turn_result_texts() {
        PopupStage stage(false);
        auto* popup = new TurnResultPopup();
        stage.screen->add_child(popup);
        // The 3 points are passed although the answer is wrong; the popup must hide them by the
        // outcome, not by the number.
        popup->show_result("Ana", "Web", false, 3, false, "Fileless");
        QVERIFY(!popup->points()->isVisible());
        QCOMPARE(popup->detail()->text(),
                 engine::Tr::t("GAME_RESULT_FILELESS_WRONG", {{"carta", "Fileless"}}));
        popup->show_result("Ana", "Web", true, 6, true);
        QVERIFY(popup->points()->isVisible());
        QCOMPARE(popup->detail()->text(), engine::Tr::t("GAME_RESULT_TO_YOU"));
    }

    void percent_data() {
        QTest::addColumn<double>("chance");
        QTest::addColumn<QString>("es");
        QTest::addColumn<QString>("en");
        QTest::newRow("fileless") << 0.006 << "0,6" << "0.6";
        QTest::newRow("special") << 0.002 << "0,2" << "0.2";
        QTest::newRow("whole") << 0.05 << "5" << "5";
        // Trimming zeros has to stop at the decimal separator: 0.5 gives 50, not 5, while 0.0125
        // keeps both decimals as 1,25.
        QTest::newRow("half") << 0.5 << "50" << "50";
        QTest::newRow("two decimals") << 0.0125 << "1,25" << "1.25";
    }
    void percent() {
        QFETCH(double, chance);
        QFETCH(QString, es);
        QFETCH(QString, en);
        engine::Tr::instance().set_language("es");
        QCOMPARE(FilelessPopup::percent(chance), es);
        engine::Tr::instance().set_language("en");
        QCOMPARE(FilelessPopup::percent(chance), en);
        // The language belongs to one Tr instance shared by the whole process, so it is set back
        // to Spanish for the tests that follow.
        engine::Tr::instance().set_language("es");
    }

    // The order matters, as the index is the place. QColor::name() gives lower-case #rrggbb
    // without alpha, so transparency is not compared.
    void place_colors_are_the_careers_list() {
        QStringList names;
        for (const QColor& c : GameTable::PLACE_COLORS())
            names.append(c.name());
        QCOMPARE(names, (QStringList{"#ffd23f", "#2ac3de", "#f04050", "#a982e6"}));
    }

    void turn_key_and_live_points() {
        QCOMPARE(TriviaRules::turn_key({{"ronda", 2}, {"turno", 1},
                                        {"pregunta", QJsonObject{{"malware", "Gusano"}}}}),
                 QString("2|1|Gusano"));
        // With no question the last part is empty but its separator stays, so this key differs
        // from that of the same turn once its question is there.
        QCOMPARE(TriviaRules::turn_key({{"ronda", 2}, {"turno", 1}}), QString("2|1|"));
        // A legendary worth 9 and a card of value 5 on the seat's own vector.
        const QJsonObject seat{{"vector", "Web"},
                               {"legendarias", QJsonArray{"Loader"}},
                               {"cartas", QJsonArray{QJsonObject{{"vector", "Web"}, {"valor", 5}}}}};
        // Of the 19 points the legendary gives 9, so the card on the seat's own vector counts 10,
        // twice its value of 5.
        QCOMPARE(TriviaRules::live_points(seat), 19);
        // Equal seats lead together, and a seat without points does not. When all have zero nobody
        // leads, so no crown is given at the start.
        QCOMPARE(TriviaRules::leaders(QJsonArray{seat, seat, QJsonObject()}), (QSet<int>{0, 1}));
        QVERIFY(TriviaRules::leaders(QJsonArray{QJsonObject(), QJsonObject()}).isEmpty());
    }

    // The values are ranks counted from 0, listed from left to right. With three players the
    // second, first and third stand side by side; a fourth goes to the far left, which leaves that
    // middle group as it was.
    void podium_puts_the_best_in_the_middle() {
        QCOMPARE(TriviaRules::podium_order(4), (QList<int>{3, 1, 0, 2}));
        QCOMPARE(TriviaRules::podium_order(3), (QList<int>{1, 0, 2}));
    }
};

// QTEST_MAIN supplies main() and runs the private slots. The moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestTriviaWidgets)
#include "tst_trivia_widgets.moc"
