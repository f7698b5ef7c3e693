/*
 * Plays ZerorodaFx on a coin badge in a small scene and steps the clock at 60 frames a second
 * until the effect is gone. A Stage holds the tree, the screen and the badge; a test starts an
 * effect with play(), watches it through a QPointer, and reads the badge's label to see the count
 * move. The tests cover how many coins fly, when the label changes, how a jackpot passes through
 * its phases, and what remains once a badge, a screen or a newer effect cuts in. A finished effect
 * must be deleted, with its mark off the badge and its layer node gone.
 */
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/art_palette.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/zeroroda.h"
#include "ui/kit/zeroroda_fx.h"
#include "ui/motion.h"

#include <QPainter>
#include <QtTest>

namespace {

constexpr QSize SCREEN(320, 180);

// A tree with a screen and a badge in its top-right corner.
struct Stage {
    // The tree outlives the two raw pointers below, which point at nodes inside it. A test that
    // deletes one of them must not read it again, and shown() needs a living badge.
    engine::SceneTree tree;
    engine::Control* screen = nullptr;
    BitsBadge* badge = nullptr;

    explicit Stage(qint64 amount = 100) {
        tree.setSceneRect(QRectF(QPointF(), QSizeF(SCREEN)));
        screen = new engine::Control("Pantalla");
        screen->set_rect(QRectF(QPointF(), QSizeF(SCREEN)));
        tree.add_child(screen);
        badge = CosmeticUi::bits_badge(amount);
        screen->add_child(badge);
        badge->setPos(240, 6);
        // The minimum size is read after this flush, with the badge already in the tree; the
        // second flush settles the new size before an effect starts.
        tree.flush();
        badge->set_size(badge->minimum_size());
        tree.flush();
    }
    QString shown() const { return badge->amount_label()->text(); }
    // Steps until the effect is gone; the number of frames taken.
    int run(QPointer<ZerorodaFx> fx, int max_frames = 2000) {
        // Either end stops the loop: the QPointer turns null when the effect is deleted, or
        // is_finished() reports true first. The cap of 2000 frames is about 33 s.
        int frames = 0;
        while (fx && !fx->is_finished() && frames < max_frames)
            tree.clock()->step(1.0 / 60), ++frames;
        // One more frame lets a finished effect be removed, which is why callers can expect their
        // own QPointer to be null afterwards. It is not counted in the result.
        tree.clock()->step(1.0 / 60);
        return frames;
    }
    // Null means that no effect node is left on the layer. The const_cast is there because layer()
    // is called on the tree from a const method.
    engine::Node* fx_layer() const {
        return qobject_cast<engine::Node*>(
            const_cast<engine::SceneTree&>(tree).layer(ZerorodaFx::LAYER)->find_node("ZerorodaFx"));
    }
};

} // namespace

class TstZerorodaFx : public QObject {
    Q_OBJECT
private slots:
    // Motion::reduced is shared by the whole program, so it gets a known value before the first
    // test.
    void initTestCase() { Motion::reduced = false; }

    void refuses_without_a_show_data() {
        QTest::addColumn<int>("case_");
        QTest::newRow("no badge") << 0;
        QTest::newRow("outside the tree") << 1;
        QTest::newRow("equal amounts") << 2;
    }
    void refuses_without_a_show() {
        QFETCH(int, case_);
        Stage stage(500);
        // This badge never joins a tree, so the test owns it and deletes it at the end.
        BitsBadge* loose = CosmeticUi::bits_badge(500);
        ZerorodaFx* fx = nullptr;
        if (case_ == 0)
            fx = ZerorodaFx::play(nullptr, 1, 2);
        else if (case_ == 1)
            fx = ZerorodaFx::play(loose, 500, 900);
        else
            fx = ZerorodaFx::play(stage.badge, 500, 500);
        // A refusal gives null and leaves no trace: neither badge is marked, both labels keep
        // their text and no node is added to the layer.
        QVERIFY(!fx);
        QVERIFY(!stage.badge->has_meta(ZerorodaFx::EFFECT_META));
        QVERIFY(!loose->has_meta(ZerorodaFx::EFFECT_META));
        QCOMPARE(loose->amount_label()->text(), "500");
        QCOMPARE(stage.shown(), "500");
        QVERIFY(!stage.fx_layer());
        delete loose;
    }

    // The difference decides, not the final amount: 1 to 250 is a gain of 249 and stays ordinary,
    // while 0 to 250 is a jackpot. Spends follow a smaller scale, and even 2000 is no jackpot.
    void coin_counts_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<int>("coins");
        QTest::addColumn<bool>("jackpot");
        QTest::newRow("small gain raised to 5") << qint64(0) << qint64(60) << 5 << false;
        QTest::newRow("gain of 249 flies 12") << qint64(1) << qint64(250) << 12 << false;
        QTest::newRow("gain capped at 14 is never reached")
            << qint64(0) << qint64(200) << 10 << false;
        QTest::newRow("250 is a jackpot of 12") << qint64(0) << qint64(250) << 12 << true;
        QTest::newRow("5000 bursts 26") << qint64(10) << qint64(5010) << 26 << true;
        QTest::newRow("spend of 150 flies 4") << qint64(500) << qint64(350) << 4 << false;
        QTest::newRow("spend of 2000 flies 10") << qint64(3000) << qint64(1000) << 10 << false;
    }
    void coin_counts() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(int, coins);
        QFETCH(bool, jackpot);
        Stage stage(from);
        // The amount the badge has to end on is stored on it before the effect starts, as the
        // other tests that set it also do.
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, to);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, from, to);
        QVERIFY(fx);
        QCOMPARE(ZerorodaFx::owner_of(stage.badge), fx.data());
        QCOMPARE(fx->objectName(), "Efecto");
        QCOMPARE(fx->size(), QSizeF(SCREEN));
        QVERIFY(fx->is_playing());
        // An ordinary effect has an empty phase and its coins are in the air at once. A jackpot
        // begins with one big falling coin, and its small ones exist only from the burst on.
        QCOMPARE(fx->phase(), jackpot ? "cae" : "");
        QCOMPARE(fx->coins_flying(), jackpot ? 0 : coins);
        if (jackpot) {
            QVERIFY(fx->find_node("MonedaGrande"));
            // The loop stops in the very frame of the burst, before a coin can land and change the
            // number flying.
            for (int i = 0; i < 200 && fx->phase() != "revienta"; ++i)
                stage.tree.clock()->step(1.0 / 60);
            QCOMPARE(fx->coins_flying(), coins);
        }
        stage.run(fx);
        QVERIFY(!fx);
        QCOMPARE(stage.shown(), LobbyUi::thousands(to));
        QVERIFY(!stage.badge->has_meta(ZerorodaFx::EFFECT_META));
        QVERIFY(!stage.fx_layer());
    }

    void gain_counts_with_each_coin() {
        Stage stage(1000);
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 1100);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 1000, 1100);
        const int n = fx->coins_flying();
        // A gain of 100 over five coins is worth 20 a coin, so the label should pass through
        // 1.020, 1.040 and so on.
        QCOMPARE(n, 5);
        int last_landed = 0;
        QCOMPARE(stage.shown(), "1.000");
        while (fx && !fx->is_finished()) {
            stage.tree.clock()->step(1.0 / 60);
            // The step just taken may have ended or deleted the effect, so it is looked at again
            // before use.
            if (!fx || fx->is_finished())
                break;
            const int k = fx->coins_landed();
            if (k != last_landed) {
                // The expected text comes from the number of coins landed, so two landing in the
                // same frame still match.
                QCOMPARE(stage.shown(), LobbyUi::thousands(1000 + qRound(100.0 * k / n)));
                last_landed = k;
            }
        }
        // The last landing has to be seen while the effect still runs, so the effect must outlast
        // its last coin by at least a frame.
        QCOMPARE(last_landed, n);
        QCOMPARE(stage.shown(), "1.100");
    }

    void spend_runs_the_count_down_and_aims_data() {
        QTest::addColumn<bool>("toward_visible");
        QTest::newRow("at the bought card") << true;
        QTest::newRow("hidden target: the middle of the screen") << false;
    }
    void spend_runs_the_count_down_and_aims() {
        QFETCH(bool, toward_visible);
        Stage stage(5000);
        auto* card = new engine::Control("Tarjeta");
        card->set_rect(QRectF(20, 100, 40, 40)); // centre (40, 120)
        stage.screen->add_child(card);
        // The hidden card keeps its place and its parent; only visibility makes the effect give it
        // up as a target.
        card->setVisible(toward_visible);
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 4000);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 5000, 4000, card);
        QVERIFY(fx);
        // The fallback is centred across, but a little below the middle: 108 is 0.6 of the 180 px
        // height.
        const QPointF goal = toward_visible ? QPointF(40, 120) : QPointF(160, 108);
        const QList<QPointF> goals = fx->coin_goals();
        QCOMPARE(goals.size(), 10);
        // Goals are scattered around the target, up to 10 px sideways and 8 px up or down, so the
        // coins do not all meet in one point.
        for (const QPointF& g : goals) {
            QVERIFY(std::abs(g.x() - goal.x()) <= 10.0);
            QVERIFY(std::abs(g.y() - goal.y()) <= 8.0);
        }
        // The count runs down linearly over 0.55 s.
        for (int i = 0; i < 17; ++i)
            stage.tree.clock()->step(1.0 / 60);
        // 17 frames are 0.283 s, 51.5 percent of 0.55 s, which puts the count near 4485. The
        // thousands dot has to go before the text can be read as a number.
        const qint64 mid = stage.shown().remove('.').toLongLong();
        QVERIFY2(mid < 4600 && mid > 4400, qPrintable(stage.shown()));
        // 37 frames in all are 0.617 s, past the end of the count. The effect still lives then, as
        // its floating label is looked up on it.
        for (int i = 0; i < 20; ++i)
            stage.tree.clock()->step(1.0 / 60);
        QCOMPARE(stage.shown(), "4.000");
        QVERIFY(fx->find_node("Flotante"));
        stage.run(fx);
        QCOMPARE(stage.shown(), "4.000");
    }

    void badge_gone_mid_gain() {
        Stage stage(10);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 10, 110);
        for (int i = 0; i < 20; ++i)
            stage.tree.clock()->step(1.0 / 60);
        // No coin may have landed yet, or the deletion below would not catch all of them in the
        // air.
        QCOMPARE(fx->coins_landed(), 0);
        delete stage.badge;
        // The pointer is cleared because the effect goes on without its badge and nothing here may
        // read the old one.
        stage.badge = nullptr;
        // Homing coins now make for the top-right corner of the screen.
        const QPointF corner(SCREEN.width() * 0.9, SCREEN.height() * 0.06);
        // Holds the closest that any coin comes to the corner in any frame. Coins move a whole
        // frame at a time and may be gone before they are seen exactly on it, hence the 4 px
        // allowed below.
        double nearest = 1e9;
        for (int i = 0; i < 600 && fx && !fx->is_finished(); ++i) {
            for (const QPointF& p : fx->coin_positions())
                nearest = std::min(nearest, QLineF(p, corner).length());
            stage.tree.clock()->step(1.0 / 60);
        }
        QVERIFY2(nearest < 4.0, qPrintable(QString::number(nearest)));
        stage.run(fx);
        QVERIFY(!fx);
        QVERIFY(!stage.fx_layer());
    }

    void jackpot_press_bursts_at_once_then_passes_through() {
        Stage stage(0);
        int presses_below = 0;
        auto* below = new engine::Control("Debajo");
        below->set_rect(QRectF(0, 0, 320, 180));
        stage.screen->add_child(below);
        // Keeps the badge above the full-screen control added after it.
        stage.badge->setZValue(1);
        QObject::connect(below, &engine::Control::gui_input, below,
                         [&](const engine::InputEvent& ev) {
                             // Releases are left out, so one click counts once.
                             if (ev.kind == engine::InputEvent::Kind::MouseButton && ev.pressed)
                                 ++presses_below;
                         });
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 1000);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 0, 1000);
        stage.tree.clock()->step(1.0 / 60);
        QCOMPARE(fx->phase(), "cae");
        auto* big = fx->find<Zeroroda>("MonedaGrande");
        QVERIFY(big);
        // The big coin comes to rest centred at y 72 and is 98 px wide, so its top would be at 23;
        // being higher shows that it is still falling.
        QVERIFY(big->pos().y() < 72 - 49);
        stage.tree.feed_mouse(Qt::LeftButton, true, QPointF(100, 100));
        stage.tree.feed_mouse(Qt::LeftButton, false, QPointF(100, 100));
        // The press that triggers the burst is used up by the effect and must not also reach the
        // control underneath.
        QCOMPARE(presses_below, 0);
        QCOMPARE(fx->phase(), "revienta");
        QCOMPARE(fx->coins_flying(), 12);
        // The big coin is looked for only after another frame, since the burst does not promise to
        // remove it within the press itself.
        stage.tree.clock()->step(1.0 / 60);
        QVERIFY(!fx->find_node("MonedaGrande"));
        stage.tree.feed_mouse(Qt::LeftButton, true, QPointF(100, 100));
        stage.tree.feed_mouse(Qt::LeftButton, false, QPointF(100, 100));
        // From the burst on the effect no longer takes the mouse, so the screen can be used while
        // the coins fly.
        QCOMPARE(presses_below, 1);
        stage.run(fx);
        QCOMPARE(stage.shown(), "1.000");
    }

    void jackpot_runs_its_phases_by_itself() {
        Stage stage(0);
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 400);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 0, 400);
        // A plain pointer is enough here because it is read only before the burst, which removes
        // the big coin.
        auto* big = fx->find<Zeroroda>("MonedaGrande");
        auto* amount = fx->find<engine::Label>("Cantidad");
        QVERIFY(amount && amount->find_node("Palabra"));
        double t = 0;
        while (fx->phase() == "cae" && t < 3)
            stage.tree.clock()->step(1.0 / 60), t += 1.0 / 60;
        QVERIFY(t > 0.9 && t < 1.0); // lands when its seven turns end
        QCOMPARE(fx->phase(), "brilla");
        // Seven is a whole number of turns, so the coin lands showing its front, the only face on
        // which a glint can run.
        QCOMPARE(big->turn(), 7.0);
        // The coin is placed by its corner: half of 98 is 49, so a centre of (160, 72) puts it at
        // (111, 23).
        QCOMPARE(big->pos(), QPointF(std::round(160 - 49.0), std::round(72 - 49.0)));
        QVERIFY(big->shine_step() >= 0);
        QCOMPARE(std::abs(fx->veil() - 0.7) < 1e-6, true);
        // 40 frames are 0.667 s, enough for the big label to reach the full gain while the badge
        // has not moved.
        for (int i = 0; i < 40; ++i)
            stage.tree.clock()->step(1.0 / 60);
        QCOMPARE(amount->text(), "+400");
        QCOMPARE(stage.shown(), "0"); // the badge climbs only as coins land
        t = 0;
        while (fx->phase() == "brilla" && t < 3)
            stage.tree.clock()->step(1.0 / 60), t += 1.0 / 60;
        // The shine lasts 1.05 s from the landing and 0.667 s of it has passed, which leaves about
        // 0.383 s.
        QVERIFY(t > 0.3 && t < 0.45); // 1.05 s after the landing
        stage.run(fx);
        QVERIFY(!fx);
        QCOMPARE(stage.shown(), "400");
    }

    void newer_effect_takes_the_badge_over() {
        Stage stage(100);
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 150);
        QPointer<ZerorodaFx> first = ZerorodaFx::play(stage.badge, 100, 150);
        for (int i = 0; i < 10; ++i)
            stage.tree.clock()->step(1.0 / 60);
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 50);
        // The second effect starts while the first still has coins in the air, and it counts from
        // 150, the amount the first was heading for.
        QPointer<ZerorodaFx> second = ZerorodaFx::play(stage.badge, 150, 50);
        QCOMPARE(ZerorodaFx::owner_of(stage.badge), second.data());
        // The older one flies on, but every label write from now on is the newer one's.
        for (int i = 0; i < 600 && (first || second); ++i) {
            stage.tree.clock()->step(1.0 / 60);
            const qint64 shown = stage.shown().toLongLong();
            // The label's range is checked only while the newer effect runs.
            if (second && !second->is_finished())
                QVERIFY2(shown <= 150 && shown >= 50, qPrintable(stage.shown()));
        }
        QVERIFY(!first && !second);
        // Whichever effect ends last, the older one must not put its 150 back or leave its mark on
        // the badge.
        QCOMPARE(stage.shown(), "50");
        QVERIFY(!stage.badge->has_meta(ZerorodaFx::EFFECT_META));
    }

    void goes_with_its_screen() {
        Stage stage(0);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 0, 100);
        QVERIFY(stage.fx_layer());
        delete stage.screen;
        // The effect needs a frame to go after its screen has been deleted, so nothing is checked
        // before this step.
        stage.tree.clock()->step(1.0 / 60);
        QVERIFY(!fx);
        QVERIFY(!stage.fx_layer());

        // A badge that outlives the screen (on an overlay) is handed back with its amount.
        Stage other(0);
        auto* overlay_badge = CosmeticUi::bits_badge(10);
        other.tree.layer(20)->add_child(overlay_badge);
        overlay_badge->set_meta(ZerorodaFx::AMOUNT_META, 90);
        fx = ZerorodaFx::play(overlay_badge, 10, 90);
        QVERIFY(fx);
        // A single frame is far too short for a coin to land, so the 90 found at the end cannot
        // have come from landings.
        other.tree.clock()->step(1.0 / 60);
        delete other.screen;
        other.tree.clock()->step(1.0 / 60);
        QVERIFY(!fx);
        QVERIFY(!overlay_badge->has_meta(ZerorodaFx::EFFECT_META));
        QCOMPARE(overlay_badge->amount_label()->text(), "90");
    }

    void reduced_motion_still_ends() {
        Motion::reduced = true;
        Stage stage(0);
        stage.badge->set_meta(ZerorodaFx::AMOUNT_META, 900);
        QPointer<ZerorodaFx> fx = ZerorodaFx::play(stage.badge, 0, 900);
        const int frames = stage.run(fx);
        // Put back before the first check, because a failed QVERIFY returns at once and would
        // leave the shared flag on for the tests that follow.
        Motion::reduced = false;
        QVERIFY(!fx);
        // Fewer than 400 frames is under 6.7 s, so run() did not merely stop at its own cap.
        QVERIFY(frames < 400);
        QCOMPARE(stage.shown(), "900");
    }

    void snapshots() {
        use_snapshot_dir();
        // Advances by whole frames until the time is reached, so the pictures are taken at nearly
        // the wanted moment and at the same frame in each run.
        auto run_to = [](Stage& s, double seconds) {
            for (double t = 0; t < seconds; t += 1.0 / 60)
                s.tree.clock()->step(1.0 / 60);
        };
        {
            // Each block has its own Stage, so an effect cut short by the end of a block cannot
            // show up in the next pictures.
            Stage s(1200);
            ZerorodaFx::play(s.badge, 1200, 1380);
            run_to(s, 0.3);
            snapshot("fx_gain_leap", s.tree, SCREEN, 3);
            run_to(s, 0.45);
            snapshot("fx_gain_home", s.tree, SCREEN, 3);
        }
        {
            Stage s(5000);
            auto* card = new engine::Control("Tarjeta");
            card->set_rect(QRectF(30, 110, 40, 40));
            s.screen->add_child(card);
            ZerorodaFx::play(s.badge, 5000, 3800, card);
            // At 0.4 s the count is still on its way down, as it takes 0.55 s.
            run_to(s, 0.4);
            snapshot("fx_spend", s.tree, SCREEN, 3);
        }
        {
            Stage s(100);
            // A gain of 2500 is far above the 250 where jackpots begin, so this scene goes through
            // the big coin's phases.
            ZerorodaFx::play(s.badge, 100, 2600);
            run_to(s, 0.25);
            snapshot("fx_jackpot_fall", s.tree, SCREEN, 3);
            // The times add up: 0.25 and 0.8 make 1.05 s, just after the big coin has landed.
            run_to(s, 0.8);
            snapshot("fx_jackpot_shine", s.tree, SCREEN, 3);
            run_to(s, 0.45);
            snapshot("fx_jackpot_shine_late", s.tree, SCREEN, 3);
            run_to(s, 0.25);
            snapshot("fx_jackpot_burst", s.tree, SCREEN, 3);
            run_to(s, 0.5);
            snapshot("fx_jackpot_rain", s.tree, SCREEN, 3);
        }
    }
};

// Supplies this file's own main(), so these tests build into a program separate from that of other
// test classes.
QTEST_MAIN(TstZerorodaFx)
#include "tst_zeroroda_fx.moc"
