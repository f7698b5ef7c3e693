// The duel's shows with time stepped by hand: when the battle lands its hit and ends for each
// kind of round, what a click on its veil stops, and that every end show announces its end
// exactly once, after its start call has returned when it has nothing to show.
#include "engine/control.h"
#include "engine/frame_clock.h"
#include "engine/scene_tree.h"
#include "ui/game/pvp_battle.h"
#include "ui/game/pvp_deck_out.h"
#include "ui/game/pvp_ending.h"
#include "ui/game/pvp_finale.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {
// A scene whose clock moves only when step() is called, so the times measured below do not depend
// on the speed of the machine.
struct Stage {
    engine::SceneTree tree;
    engine::Control* layer = new engine::Control(QStringLiteral("Efectos"));
    Stage() {
        tree.screen_root()->add_child(layer);
        layer->set_size(QSizeF(1280, 720));
        tree.setSceneRect(0, 0, 1280, 720);
    }
    void step(double dt = 0.01) { tree.clock()->step(dt); }
};

engine::Control* card() {
    auto* c = new engine::Control(QStringLiteral("Jugada"));
    c->set_size(PvpBattle::CARD);
    return c;
}

BattleSide side(bool mine) {
    BattleSide s;
    s.name = mine ? QStringLiteral("Ana") : QStringLiteral("Rival");
    s.mine = mine;
    s.color = mine ? QColor(0x2ac3de) : QColor(0xf04050);
    // The spots lie 115 to either side of the middle of the 1280 wide layer: 640 + 115 = 755 for
    // the player, 640 - 115 = 525 for the rival.
    s.spot = QPointF(mine ? 755 : 525, 330);
    s.from = mine ? QRectF(400, 620, 400, 90) : QRectF(380, 40, 520, 70);
    return s;
}
} // namespace

class TestPvpShows : public QObject {
    Q_OBJECT

private slots:
    // The flag is shared by the whole program. Resetting it here, after each row, also covers
    // tests that fail halfway.
    void cleanup() { Motion::reduced = false; }

    void battle_lands_its_hit_on_time_data() {
        // `hit_at` and `end_at` are seconds from the start, and every row ends one second after
        // its hit. `counted` is the time left reported right after the start; it is longer than
        // the real run, as in the first row with 2.9 against 1.8.
        QTest::addColumn<QString>("round");
        QTest::addColumn<double>("hit_at");
        QTest::addColumn<double>("end_at");
        QTest::addColumn<double>("counted");
        QTest::newRow("no moves") << "none" << 0.8 << 1.8 << 2.9;
        QTest::newRow("one strike") << "strike" << 1.31 << 2.31 << 2.9;
        QTest::newRow("clash") << "clash" << 1.26 << 2.26 << 2.9;
        QTest::newRow("strike into a shield") << "blocked" << 1.83 << 2.83 << 2.9;
        QTest::newRow("critical strike") << "crit" << 1.49 << 2.49 << 3.08;
        QTest::newRow("swap intercepts an attack") << "intercept" << 3.75 << 4.75 << 5.4;
    }
    void battle_lands_its_hit_on_time() {
        QFETCH(QString, round);
        QFETCH(double, hit_at);
        QFETCH(double, end_at);
        QFETCH(double, counted);
        Stage st;
        // The battle lives on the stack but hangs in the tree. Declared after the stage, it is
        // destroyed first and has left the tree before the tree goes.
        PvpBattle battle(st.layer);
        st.tree.screen_root()->add_child(&battle);
        BattleSide rival = side(false), me = side(true);
        // The damage is set on the side opposite the attacker. "clash" and "blocked" add the
        // rival's card to this attack, while "none" leaves both sides without a card.
        if (round == "strike" || round == "blocked" || round == "crit" || round == "clash") {
            me.card = card();
            me.attack = true;
            rival.damage = 8;
            me.crit = round == "crit";
        }
        if (round == "clash") {
            rival.card = card();
            rival.attack = true;
            me.damage = 5;
        }
        if (round == "blocked") {
            rival.card = card();
            rival.shield = true;
            me.blocked = true;
        }
        if (round == "intercept") {
            me.card = card();
            me.attack = true;
            me.intercepted = true;
            rival.card = card();
            rival.steal = true;
            rival.takes_name = QStringLiteral("Virus");
            rival.gives_name = QStringLiteral("Adware");
        }
        // Connected before the start, so a hit sent from inside play() would be counted too.
        QSignalSpy hit(&battle, &PvpBattle::hit);
        battle.play({rival, me}, st.layer);
        QVERIFY(battle.playing());
        QCOMPARE(battle.time_left(), counted);
        double heard = -1, ended = -1, t = 0;
        // The limit of 8 seconds lets a battle that never ends fail instead of hanging. A time of
        // -1 means not seen yet, and fails the checks below by a wide margin.
        while (t < 8 && ended < 0) {
            st.step();
            t += 0.01;
            if (heard < 0 && hit.count() == 1)
                heard = t;
            if (!battle.playing())
                ended = t;
        }
        QCOMPARE(hit.count(), 1);
        // Three steps of tolerance, for the step size and the rounding of the summed times.
        QVERIFY2(std::abs(heard - hit_at) < 0.03, qPrintable(QString::number(heard)));
        QVERIFY2(std::abs(ended - end_at) < 0.03, qPrintable(QString::number(ended)));
        // Once over, the battle may hold on to none of the items it made or took in.
        QVERIFY(battle.owned().isEmpty());
        QCOMPARE(battle.time_left(), 0.0);
    }

    void a_click_on_the_veil_stops_the_battle_without_its_hit() {
        Stage st;
        PvpBattle battle(st.layer);
        st.tree.screen_root()->add_child(&battle);
        BattleSide rival = side(false), me = side(true);
        me.card = card();
        me.attack = true;
        rival.damage = 6;
        QSignalSpy hit(&battle, &PvpBattle::hit);
        battle.play({rival, me}, st.layer);
        // 0.6 seconds in, well before the hit, which a single strike lands at 1.31.
        for (int i = 0; i < 60; ++i)
            st.step();
        st.tree.feed_mouse(Qt::LeftButton, true, QPointF(100, 100));
        st.tree.feed_mouse(Qt::LeftButton, false, QPointF(100, 100));
        st.step();
        QVERIFY(!battle.playing());
        QCOMPARE(battle.time_left(), 0.0);
        QVERIFY(battle.owned().isEmpty());
        // Three more seconds, past the moment of the hit, to catch one that was only delayed and
        // not cancelled.
        for (int i = 0; i < 300; ++i)
            st.step();
        QCOMPARE(hit.count(), 0);
    }

    // A battle needs two sides and full motion. When it refuses to start it sends no hit either,
    // so a caller must check playing() and not wait for the signal.
    void nothing_plays_under_reduced_motion_or_without_two_sides() {
        Stage st;
        PvpBattle battle(st.layer);
        st.tree.screen_root()->add_child(&battle);
        QSignalSpy hit(&battle, &PvpBattle::hit);
        battle.play({side(false)}, st.layer);
        QVERIFY(!battle.playing());
        Motion::reduced = true;
        battle.play({side(false), side(true)}, st.layer);
        battle.intro({"Ana", Qt::cyan, "verde"}, {"Rival", Qt::cyan, "rojo"}, st.layer);
        QVERIFY(!battle.playing());
        QCOMPARE(battle.time_left(), 0.0);
        QCOMPARE(hit.count(), 0);
    }

    void the_intro_counts_no_battle_time() {
        Stage st;
        PvpBattle battle(st.layer);
        st.tree.screen_root()->add_child(&battle);
        battle.intro({"Ana", Qt::cyan, "verde"}, {"Rival", Qt::cyan, "rojo"}, st.layer);
        QVERIFY(battle.playing());
        // The intro does play, but adds nothing to the time left, so whoever reads that time must
        // not take 0 to mean that nothing is on the screen.
        QCOMPARE(battle.time_left(), 0.0);
        double t = 0;
        while (battle.playing() && t < 4) {
            st.step();
            t += 0.01;
        }
        QVERIFY2(std::abs(t - 2.45) < 0.05, qPrintable(QString::number(t)));
    }

    void end_shows_finish_once_after_their_start_returns_data() {
        QTest::addColumn<QString>("show");
        QTest::addColumn<bool>("reduced");
        // Three shows, each with reduced motion and with a skip, give six rows: the two ways in
        // which a show ends early.
        for (const char* s : {"deck-out", "ending", "finale"}) {
            QTest::newRow(qPrintable(QString("%1 reduced").arg(s))) << s << true;
            QTest::newRow(qPrintable(QString("%1 skipped").arg(s))) << s << false;
        }
    }
    void end_shows_finish_once_after_their_start_returns() {
        QFETCH(QString, show);
        QFETCH(bool, reduced);
        Stage st;
        Motion::reduced = reduced;
        PvpEndShow* object = nullptr;
        PvpDeckOut deck(st.layer);
        PvpEnding ending(st.layer);
        PvpFinale finale(st.layer);
        for (PvpEndShow* s : {static_cast<PvpEndShow*>(&deck), static_cast<PvpEndShow*>(&ending),
                              static_cast<PvpEndShow*>(&finale)})
            st.tree.screen_root()->add_child(s);
        QSignalSpy* spy = nullptr;
        // All the spies listen before the start, so a signal sent from within play() makes the
        // count 1 and fails the check for 0.
        QSignalSpy deck_spy(&deck, &PvpEndShow::finished), ending_spy(&ending, &PvpEndShow::finished),
            finale_spy(&finale, &PvpEndShow::finished);
        if (show == "deck-out") {
            object = &deck;
            spy = &deck_spy;
            const QJsonArray sides = {QJsonObject{{"name", "Ana"}, {"color", "#2ac3de"}, {"resistance", 13}},
                                      QJsonObject{{"name", "Rival"}, {"color", "#2ac3de"}, {"resistance", 12}}};
            deck.play("mazo", sides, 60, 15);
        } else if (show == "ending") {
            object = &ending;
            spy = &ending_spy;
            ending.play("ganar", "verde", "rojo", "¡Victoria!", Palette::GOLD);
        } else {
            object = &finale;
            spy = &finale_spy;
            finale.play(QJsonArray{QJsonObject{{"malware", "Virus"}, {"vector", "USB"}, {"valor", 4}}}, "USB",
                        QRectF(500, 600, 200, 80), [] { return QRectF(600, 50, 80, 10); }, "A", "B",
                        st.layer);
        }
        // Whoever started it has connected by now: nothing came from inside the call.
        QCOMPARE(spy->count(), 0);
        // Under reduced motion the show is not playing, yet its end is still to be announced. Only
        // the signal tells that it is done, not playing().
        QCOMPARE(object->playing(), !reduced);
        if (!reduced)
            object->skip();
        // One step is enough in both cases: the end must have been announced by then.
        st.step();
        QCOMPARE(spy->count(), 1);
        // Skipping a finished show and letting time run on must not announce the end again.
        object->skip();
        for (int i = 0; i < 10; ++i)
            st.step();
        QCOMPARE(spy->count(), 1);
    }

    void a_show_started_again_finishes_the_running_one_first() {
        Stage st;
        PvpEnding ending(st.layer);
        st.tree.screen_root()->add_child(&ending);
        QSignalSpy spy(&ending, &PvpEndShow::finished);
        ending.play("perder", "verde", "rojo", "Derrota", Palette::RED);
        ending.play("empatar", "verde", "rojo", "Empate", Palette::NEON_CYAN);
        // The second start ends the first show within the call, so each start gets its own end:
        // one now and one when the second show is over.
        QCOMPARE(spy.count(), 1);
        double t = 0;
        while (ending.playing() && t < 5) {
            st.step();
            t += 0.01;
        }
        QCOMPARE(spy.count(), 2);
        // Time is counted from the second start, so the new show runs its full 2.74 seconds and
        // inherits nothing from the one it replaced.
        QVERIFY2(std::abs(t - 2.74) < 0.05, qPrintable(QString::number(t)));
    }
};

QTEST_MAIN(TestPvpShows)
#include "tst_pvp_shows.moc"
