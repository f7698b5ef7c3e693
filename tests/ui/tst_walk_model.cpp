// The walk room's rules without a scene: figures and reported positions, own input, presses,
// the sofa, seats, near things, the pad, position reports, wait bots and the ball.
#include "ui/lobby/walk_geometry.h"
#include "ui/lobby/walk_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using G = WalkGeometry;

namespace {

// The length of one hand-driven step in seconds. No real clock is involved, so the timings below
// come out the same on a slow machine.
constexpr double FRAME = 1.0 / 60.0;

// Builds one entry of a member list. The `ready` argument is only what the list says under
// "listo"; for bots the model keeps its own mark.
QJsonObject member(const QString& name, QPointF at, bool bot = false, bool ready = false) {
    return {{"nombre", name}, {"x", at.x()}, {"y", at.y()}, {"bot", bot}, {"listo", ready}};
}

// A room with the own figure "Yo" at `me` and, optionally, another player "Otro" at `other`.
WalkModel room(QPointF me, std::optional<QPointF> other = std::nullopt) {
    WalkModel m(3);
    QJsonArray players{member("Yo", me)};
    if (other)
        players.append(member("Otro", *other));
    m.set_members(players, "Yo", "Yo");
    return m;
}

// Frames until `seconds` passed; every event of them gathered.
QList<WalkEvents> run(WalkModel& m, double seconds, QPointF keys = {}) {
    // The step count is rounded, not cut off, because a quotient such as 1.0 / FRAME may land just
    // below a whole number and lose a frame. So 0.5 s is 30 steps. The same keys are held in each
    // of them.
    QList<WalkEvents> out;
    for (int i = 0; i < int(std::round(seconds / FRAME)); ++i)
        out.append(m.step(FRAME, keys));
    return out;
}

// Counts the frames that carried a position report, not the distance covered.
int reports(const QList<WalkEvents>& events) {
    int n = 0;
    for (const WalkEvents& e : events)
        n += e.moved ? 1 : 0;
    return n;
}

} // namespace

class TestWalkModel : public QObject {
    Q_OBJECT

private slots:
    // The limit for walking is 70 px and includes that value: 100 to 170 is walked, 100 to 170.5
    // is jumped. The two seat rows expect a jump when a seat is the start or the end of the move.
    void reported_positions_are_walked_or_jumped_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("70 px away is walked") << QPointF(100, 120) << QPointF(170, 120) << false;
        QTest::newRow("70.5 px away is jumped") << QPointF(100, 120) << QPointF(170.5, 120) << true;
        QTest::newRow("onto a seat is jumped") << QPointF(60, 130) << G::SEATS[2] << true;
        QTest::newRow("off a seat is jumped") << G::SEATS[3] << QPointF(95, 151) << true;
    }
    void reported_positions_are_walked_or_jumped() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, jumps);
        WalkModel m = room({200, 100}, from);
        QVERIFY(m.move_figure("Otro", to));
        const WalkFigure* f = m.figure("Otro");
        // A jump is complete when move_figure returns, before any step. A walk leaves the feet
        // where they were and only sets a target for later steps.
        QCOMPARE(f->feet == to, jumps);
        QCOMPARE(f->target.has_value(), !jumps);
        if (!jumps) {
            // 77.5 px/s: one second is enough for 70 px, and the first frame covers 1.29 px.
            m.step(FRAME, {});
            QVERIFY(std::abs(G::distance(f->feet, from) - 77.5 * FRAME) < 1e-6);
            // 70 px at 77.5 px/s takes about 0.9 s, so one second also covers the arrival, when
            // the target is cleared.
            run(m, 1.0);
            QVERIFY(G::distance(f->feet, to) < 1.0); // arrived: within a pixel
            QVERIFY(!f->target);
        }
        // Reports move other known figures only. The own figure and an unknown name are both
        // refused with false.
        QVERIFY(!m.move_figure("Yo", to));
        QVERIFY(!m.move_figure("Nadie", to));
    }

    void a_seat_shows_the_laptop_until_the_next_report() {
        WalkModel m = room({200, 100}, QPointF(100, 120));
        m.move_figure("Otro", G::SEATS[0]);
        QVERIFY(m.figure("Otro")->laptop);
        m.move_figure("Otro", {60, 120});
        QVERIFY(!m.figure("Otro")->laptop);
        // Leaving the seat hides the laptop, but laptop_made stays set: it tells that one was
        // made, not that it is showing.
        QVERIFY(m.figure("Otro")->laptop_made);
    }

    void lists_move_others_but_not_the_own_figure_or_bots() {
        WalkModel m(3);
        m.set_members({member("Yo", {100, 100}), member("Bot", {150, 120}, true),
                       member("Otro", {0, 500})},
                      "Yo", "");
        // A new member starts at its listed place, clamped into the floor.
        QCOMPARE(m.figure("Otro")->feet, QPointF(G::WALK.left(), G::WALK.bottom()));
        m.set_members({member("Yo", {300, 150}), member("Bot", {20, 100}, true),
                       member("Otro", {40, 150})},
                      "Yo", "");
        // The second list gives all three a new place. The own figure and the bot ignore it, and
        // "Otro" takes it as a target to walk to.
        QCOMPARE(m.figure("Yo")->feet, QPointF(100, 100));
        QCOMPARE(m.figure("Bot")->feet, QPointF(150, 120));
        QCOMPARE(m.figure("Otro")->target.value(), QPointF(40, 150));
        // Someone missing from a list goes.
        m.set_members({member("Yo", {100, 100})}, "Yo", "");
        // Bots get no exception here: "Bot" is missing from the last list as well and goes along
        // with "Otro".
        QCOMPARE(m.figures().size(), 1);
    }

    // The last column is only the direction expected along x. The stick has to go beyond 0.2 to
    // count, and then it replaces the keys instead of adding to them: a sum of 1 and -0.3 would
    // still walk right, while the row expects left.
    void keys_and_stick_data() {
        QTest::addColumn<QPointF>("keys");
        QTest::addColumn<QPointF>("stick");
        QTest::addColumn<double>("dx");
        QTest::newRow("right key") << QPointF(1, 0) << QPointF() << 1.0;
        QTest::newRow("left and right cancel") << QPointF(0, 0) << QPointF() << 0.0;
        QTest::newRow("a stick of 0.2 is ignored") << QPointF(1, 0) << QPointF(-0.2, 0) << 1.0;
        QTest::newRow("a stick past 0.2 replaces the keys") << QPointF(1, 0) << QPointF(-0.3, 0) << -1.0;
    }
    void keys_and_stick() {
        QFETCH(QPointF, keys);
        QFETCH(QPointF, stick);
        QFETCH(double, dx);
        WalkModel m = room({150, 120});
        // The stick's direction stays in the model between steps, whereas keys are handed to each
        // step. That is why it has to be cleared separately further down to stop the figure.
        m.stick_dir = stick;
        run(m, 0.5, keys);
        const double moved = m.own()->feet.x() - 150;
        // Reduces the distance to -1, 0 or 1, with one pixel of slack, so the result does not
        // depend on the walking speed.
        QCOMPARE(moved > 1 ? 1.0 : (moved < -1 ? -1.0 : 0.0), dx);
        // Releasing stops the figure in the same frame.
        m.stick_dir = {};
        const QPointF at = m.own()->feet;
        m.step(FRAME, {});
        // Exact equality on purpose: the figure may not glide on after release.
        QCOMPARE(m.own()->feet, at);
    }

    // Opposite keys add up to a zero direction, which must count as no input. Otherwise holding
    // both would wipe out the target of an earlier press.
    void cancelled_keys_keep_a_pending_press_target() {
        WalkModel m = room({150, 120});
        QVERIFY(m.press({200, 120}).isEmpty());
        run(m, 2.0, {0, 0});
        QVERIFY(G::distance(m.own()->feet, {200, 120}) < 1.0);
        QVERIFY(!m.walk_target());
    }

    // Targets are brought onto the floor. Presses on the wall at y 60 and y 78 both lead to y 94,
    // while one just above the floor, at y 85, leads to y 92. To the side, x 330 is held at 312.
    void presses_data() {
        QTest::addColumn<QPointF>("art");
        QTest::addColumn<QPointF>("target");
        QTest::newRow("on the wall") << QPointF(150, 60) << QPointF(150, 94);
        QTest::newRow("at the wall's foot") << QPointF(150, 78) << QPointF(150, 94);
        QTest::newRow("just above the floor") << QPointF(150, 85) << QPointF(150, 92);
        QTest::newRow("on the floor") << QPointF(150, 130) << QPointF(150, 130);
        QTest::newRow("beyond the side") << QPointF(330, 130) << QPointF(312, 130);
    }
    void presses() {
        QFETCH(QPointF, art);
        QFETCH(QPointF, target);
        WalkModel m = room({100, 120});
        QVERIFY(m.press(art).isEmpty());
        // The target is set by press itself, so no step is needed before reading it.
        QCOMPARE(m.walk_target().value(), target);
    }

    void a_press_on_another_figure_names_it() {
        WalkModel m = room({100, 120}, QPointF(200, 130));
        // With the feet at (200, 130) the box begins 8 px to their left and 25 px above them. Left
        // and top edges belong to it; the right edge at 208 does not.
        QCOMPARE(m.press({192, 105}), QString("Otro")); // the box's top-left corner
        QVERIFY(m.press({208, 130}).isEmpty());         // its right edge is outside
        QVERIFY(m.press({100, 110}).isEmpty());         // the own figure is not pressed
    }

    void the_sofa_slides_or_blocks() {
        // Walking left into the sofa's side along a row it covers: blocked, the target dropped.
        WalkModel m = room({60, 110});
        m.press({30, 110});
        run(m, 2.0);
        // The feet may stop a little short of the sofa, hence the 2 px of slack. Standing exactly
        // on its right edge counts as outside.
        QVERIFY(m.own()->feet.x() >= G::SOFA.right() && m.own()->feet.x() < G::SOFA.right() + 2);
        QVERIFY(!m.walk_target());
        // A diagonal slides along the free axis.
        WalkModel d = room({60, 100});
        // The way leads 20 px left and 40 px down. The sofa stops the leftward part, and y passing
        // 130 shows that the downward part went on.
        d.press({40, 140});
        run(d, 3.0);
        QVERIFY(!G::in_sofa(d.own()->feet));
        QVERIFY(d.own()->feet.y() > 130);
    }

    void sitting_takes_the_nearest_free_seat() {
        WalkModel m = room({26, 128}, G::SEATS[0]);
        std::optional<QPointF> report;
        // Seat 0 is taken; seat 1 is next.
        QVERIFY(m.sit(&report));
        // sit hands back the seat's position through the pointer, for the caller to report. The
        // argument can be left out, as in the last case here.
        QCOMPARE(report.value(), G::SEATS[1]);
        // Sitting down clears the near thing, and the next step finds it again.
        QCOMPARE(m.near(), QString());
        m.step(FRAME, {});
        QCOMPARE(m.near(), QString("sillon")); // while seated, always the seat
        // The model remembers where the figure stood before sitting and puts it back there. A
        // second stand has nothing to undo and returns no position.
        QCOMPARE(m.stand().value(), QPointF(26, 128));
        QVERIFY(!m.stand());
        // Both sofa places taken and no puff in reach: no seat.
        WalkModel full(3);
        full.set_members({member("Yo", {26, 128}), member("A", G::SEATS[0]), member("B", G::SEATS[1])},
                         "Yo", "");
        QVERIFY(!full.sit());
        // A refused sit must leave the figure exactly where it was.
        QCOMPARE(full.own()->feet, QPointF(26, 128));
    }

    // The rows sit on the limits. The board needs y below 104, so 103.9 finds it and 104 does not.
    // On that line the sofa is in reach at x 59 but no longer at x 60.
    void near_things_data() {
        QTest::addColumn<QPointF>("feet");
        QTest::addColumn<QString>("near");
        QTest::newRow("board just above the line") << QPointF(60, 103.9) << "pizarra";
        QTest::newRow("on the line: nothing") << QPointF(60, 104) << "";
        QTest::newRow("on the line: the sofa in reach") << QPointF(59, 104) << "sillon";
        QTest::newRow("nothing") << QPointF(150, 130) << "";
        QTest::newRow("door") << QPointF(300, 95) << "puerta";
        QTest::newRow("booth") << QPointF(210, 95) << "vestidor";
    }
    void near_things() {
        QFETCH(QPointF, feet);
        QFETCH(QString, near);
        WalkModel m = room(feet);
        const WalkEvents e = m.step(FRAME, {});
        QCOMPARE(m.near(), near);
        // The event reports a change, and the model starts with nothing near. A first step that
        // finds nothing therefore carries no event.
        QCOMPARE(e.near.has_value(), !near.isEmpty());
    }

    // The pad's right end belongs to it: x 308 is on, 308.1 is off.
    void the_pad_data() {
        QTest::addColumn<QPointF>("feet");
        QTest::addColumn<bool>("on");
        QTest::newRow("its right end") << QPointF(308, 142) << true;
        QTest::newRow("just past it") << QPointF(308.1, 142) << false;
        QTest::newRow("its centre") << G::PAD << true;
    }
    void the_pad() {
        QFETCH(QPointF, feet);
        QFETCH(bool, on);
        WalkModel m = room(feet);
        const WalkEvents e = m.step(FRAME, {});
        QCOMPARE(m.own_on_pad(), on);
        // Like the near thing, this is sent on a change only. Starting off the pad sends nothing,
        // starting on it sends true along with the celebration.
        QCOMPARE(e.pad.has_value(), on);
        QCOMPARE(e.celebrate.contains("Yo"), on);
        if (on) {
            m.press({200, 142});
            const QList<WalkEvents> away = run(m, 2.0);
            // Searches for the first step that carries any pad event. It must be the one for
            // leaving, with the value false.
            const auto left = std::find_if(away.begin(), away.end(), [](const WalkEvents& w) { return w.pad; });
            QVERIFY(left != away.end());
            QCOMPARE(*left->pad, false);
        }
    }

    void reports_are_throttled() {
        WalkModel m = room({100, 120});
        // The first frame reports the starting place; standing still reports nothing more.
        QCOMPARE(reports(run(m, FRAME)), 1);
        QCOMPARE(reports(run(m, 1.0)), 0);
        // 0.4 px is too small to report.
        m.press({100.4, 120});
        QCOMPARE(reports(run(m, 0.5)), 0);
        // Walking: at most one report every 0.1 s, the first at once.
        m.press({300, 120});
        const QList<WalkEvents> walk = run(m, 1.0);
        QVERIFY(walk.first().moved.has_value());
        // Reports 0.1 s apart give about ten in a second. The range allows for frame rounding: a
        // gap of 6 frames gives 10 reports in 60 steps, a gap of 7 gives 9.
        QVERIFY(reports(walk) <= 11 && reports(walk) >= 9);
    }

    void a_wait_bot_gets_ready_on_the_pad() {
        WalkModel m(11);
        m.set_members({member("Yo", {100, 120}), member("Bot", {150, 130}, true, true)}, "Yo", "");
        // The pointer is read again after each step below, so it shows the bot's current state.
        const WalkFigure* bot = m.figure("Bot");
        QVERIFY(bot->ready_at >= 4.0 && bot->ready_at <= 16.0);
        QVERIFY(!bot->ready); // the server's ready mark does not count
        // The pair is the number ready and the number of figures, with the own figure counted in
        // the second.
        QCOMPARE(m.ready_count(), (QPair<int, int>(0, 2)));
        // Steps until the clock has passed the bot's own moment. The further step after the loop
        // makes sure that one whole step begins after it, in which the bot sets off.
        while (m.clock() <= bot->ready_at)
            m.step(FRAME, {});
        m.step(FRAME, {});
        QVERIFY(bot->going_ready);
        QCOMPARE(bot->target.value(), G::PAD_SLOTS[1]);
        bool celebrated = false;
        // Waits at most 480 frames, or 8 s, for the walk to the pad. The celebration lasts a
        // single event, so it is gathered over the loop. The step stands before the "or", because
        // the other way round no more steps would run once it was seen.
        for (int i = 0; i < 60 * 8 && !bot->ready; ++i)
            celebrated = m.step(FRAME, {}).celebrate.contains("Bot") || celebrated;
        QVERIFY(bot->ready);
        QVERIFY(celebrated);
        QCOMPARE(m.ready_count(), (QPair<int, int>(1, 2)));
    }

    void a_kicked_ball_rolls_about_88_px() {
        WalkModel m = room({100, 120});
        m.set_ball({150, 120}, {150, 0});
        const QPointF start = m.ball();
        run(m, 10.0);
        const double travelled = m.ball().x() - start.x();
        // With BALL_KEEP as the share of speed left after a second, the speed is 150 * KEEP^t and
        // the whole way adds up to 150 / ln(1 / KEEP). The 1.5 px allow for moving in frames and
        // for the little roll still left after 10 s.
        QVERIFY2(std::abs(travelled - 150.0 / std::log(1 / G::BALL_KEEP)) < 1.5,
                 qPrintable(QString::number(travelled)));
        QVERIFY(G::length(m.ball_velocity()) < 0.1);
        // Against the edge it comes back.
        m.set_ball({305, 120}, {150, 0});
        // The ball starts 7 px from x 312, where presses to the side are held, and 150 px/s covers
        // that in about 0.05 s. After 0.2 s it must already be on its way back.
        run(m, 0.2);
        QVERIFY(m.ball_velocity().x() < 0);
        QVERIFY(m.ball().x() <= G::WALK.right());
    }

    void a_walking_figure_kicks_the_ball() {
        WalkModel m = room({180, 146});
        m.set_ball(G::BALL_START, {});
        m.press({260, 146});
        run(m, 0.5);
        // Either sign of a kick will do: the ball still rolls right, or it has moved more than 10
        // px and may have come to rest.
        QVERIFY(m.ball_velocity().x() > 0 || m.ball().x() > G::BALL_START.x() + 10);
    }
};

// The model needs no window or scene, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestWalkModel)
#include "tst_walk_model.moc"
