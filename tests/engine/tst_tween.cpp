/*
 * Steps tweens by hand on a SceneTree's clock and then checks node properties, counters or logs,
 * so no test waits for real time. The tests build their own tree, add a node, create tweens
 * through that node and advance with run() or with single clock steps. Frames last 1/60 s, so the
 * expected values depend on how many whole frames fit in the requested time. A QPointer on the
 * tween shows whether the tree has deleted it.
 */
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"

#include <QtTest>
#include <cmath>

using namespace engine;

// Tweens stepped frame by frame on a tree's clock.
class TstTween : public QObject {
    Q_OBJECT
    static constexpr double FRAME = 1.0 / 60.0;

    // Rounds the time up to whole frames: 0.25 s gives 15, and 0.06 s (3.6 frames) gives 4.
    // Subtracting 1e-9 keeps floating point noise in the division from adding a frame when the
    // time is already a whole number of them.
    static void run(SceneTree& tree, double seconds) {
        const int frames = int(std::ceil(seconds / FRAME - 1e-9));
        for (int i = 0; i < frames; ++i)
            tree.clock()->step(FRAME);
    }

private slots:
    // Crosses the transitions up to Elastic with the eases up to OutIn. The loops count integers
    // from 0, so an enumerator placed after either of those two would not be covered.
    void reaches_final_value_with_each_easing_data() {
        QTest::addColumn<int>("trans");
        QTest::addColumn<int>("ease");
        for (int t = 0; t <= int(Trans::Elastic); ++t)
            for (int e = 0; e <= int(Ease::OutIn); ++e)
                QTest::addRow("trans%d-ease%d", t, e) << t << e;
    }
    void reaches_final_value_with_each_easing() {
        QFETCH(int, trans);
        QFETCH(int, ease);
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        node->setPos(0, 0);
        Tween* tw = node->create_tween();
        tw->tween_property(node, "position", QPointF(100, 50), 0.5)
            .set_trans(Trans(trans))
            .set_ease(Ease(ease));
        // The tree deletes the tween when it ends, which would leave tw dangling. The QPointer
        // becomes null instead and can still be tested.
        QPointer<Tween> guard(tw);
        run(tree, 0.25);
        QVERIFY(guard);
        // Half way the value has moved (or, for the "in" curves that start slowly, it may
        // still be near the start) but never landed.
        QVERIFY(node->pos() != QPointF(100, 50));
        // Frames 16 to 30 complete the 0.5 s. The sum of thirty 1/60 steps is inexact, yet the
        // value must land on the target in this frame and not one later.
        run(tree, 0.25);
        QCOMPARE(node->pos(), QPointF(100, 50));
        tree.clock()->step(FRAME);
        QVERIFY(!guard); // a finished tween is deleted by the tree
    }

    void easing_shapes_midpoint_data() {
        QTest::addColumn<int>("trans");
        QTest::addColumn<int>("ease");
        QTest::addColumn<double>("expected");
        // The rows give the curve at half time, t = 0.5: quad in is 0.5² = 0.25, quad out is 1 -
        // 0.5² = 0.75, cubic in is 0.5³ = 0.125 and quart in is 0.5⁴ = 0.0625.
        QTest::newRow("linear") << int(Trans::Linear) << int(Ease::In) << 0.5;
        QTest::newRow("quad in") << int(Trans::Quad) << int(Ease::In) << 0.25;
        QTest::newRow("quad out") << int(Trans::Quad) << int(Ease::Out) << 0.75;
        QTest::newRow("cubic in") << int(Trans::Cubic) << int(Ease::In) << 0.125;
        QTest::newRow("quart in") << int(Trans::Quart) << int(Ease::In) << 0.0625;
        QTest::newRow("sine in") << int(Trans::Sine) << int(Ease::In) << 1 - std::cos(M_PI / 4);
    }
    void easing_shapes_midpoint() {
        QFETCH(int, trans);
        QFETCH(int, ease);
        QFETCH(double, expected);
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        // No row expects -1, so a callback that never runs fails the check.
        double seen = -1;
        // Going from 0 to 1 makes the value passed to the callback the eased fraction itself. The
        // tween lasts 1 s, so the 30 frames run below stop at its middle.
        node->create_tween()
            ->tween_method([&](const QVariant& v) { seen = v.toDouble(); }, 0.0, 1.0, 1.0)
            .set_trans(Trans(trans))
            .set_ease(Ease(ease));
        run(tree, 0.5);
        QVERIFY2(std::abs(seen - expected) < 1e-3, qPrintable(QString::number(seen)));
    }

    void sequence_parallel_interval_and_callbacks() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        QStringList log;
        Tween* tw = node->create_tween();
        tw->tween_property(node, "opacity", 0.0, 0.2);
        // parallel() makes this tween start together with the opacity one. The shared step lasts
        // as long as its longer part, 0.4 s, and only then does the callback run.
        tw->parallel().tween_property(node, "rotation_degrees", 90.0, 0.4);
        tw->tween_callback([&] { log << QString("cb@%1").arg(node->rotation_degrees()); });
        tw->tween_interval(0.3);
        tw->tween_callback([&] { log << "end"; });
        run(tree, 0.2);
        QCOMPARE(node->opacity(), 0.0);
        QVERIFY(node->rotation_degrees() < 90.0);
        QVERIFY(log.isEmpty());
        run(tree, 0.2);
        // The text holds the rotation read inside the callback, so it also proves that the
        // rotation had reached 90 before the next step began.
        QCOMPARE(log, QStringList{"cb@90"});
        // The interval runs from 0.4 s to 0.7 s. These 15 frames stop at 0.65 s, so "end" must not
        // be logged yet.
        run(tree, 0.25);
        QCOMPARE(log.size(), 1);
        // Four frames bring the time to about 0.717 s, just past the end of the interval.
        run(tree, 0.06);
        QCOMPARE(log, (QStringList{"cb@90", "end"}));
    }

    void relative_and_snapped_steps_continue_from_current() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        node->setPos(10, 10);
        Tween* tw = node->create_tween();
        // The target is an offset from where the node stands: (10, 10) + (5, 0) = (15, 10).
        tw->tween_property(node, "position", QPointF(5, 0), 0.1).as_relative();
        tw->tween_property(node, "position", QPointF(33.3, 0), 0.3).set_snap(true);
        run(tree, 0.1);
        QCOMPARE(node->pos(), QPointF(15, 10));
        // One large step lands a third of the way through the second tween, where a straight path
        // from 15 to 33.3 would give x = 21.1. Snapping must leave a whole number.
        tree.clock()->step(0.1);
        QCOMPARE(node->pos().x(), std::round(node->pos().x()));
        run(tree, 0.2);
        // Snapping applies to the final value too: 33.3 ends as 33.
        QCOMPARE(node->pos(), QPointF(33, 0));
    }

    void endless_loop_speed_scale_and_kill() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        int loops = 0;
        QPointer<Tween> tw = node->create_tween();
        // Without an argument the sequence repeats until killed. One pass takes 0.1 s, or 6
        // frames, so 60 frames make 10 loops.
        tw->set_loops();
        tw->tween_interval(0.1);
        tw->tween_callback([&] { ++loops; });
        run(tree, 1.0);
        QCOMPARE(loops, 10);
        // At double speed 0.5 s of clock time is worth 1 s of tween time, which adds another 10
        // loops.
        tw->set_speed_scale(2.0);
        run(tree, 0.5);
        QCOMPARE(loops, 20);
        tw->kill();
        run(tree, 0.5);
        QCOMPARE(loops, 20);
        QVERIFY(!tw);
    }

    void speed_1000_ends_a_long_tween_within_a_frame() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        bool done = false;
        Tween* tw = node->create_tween();
        tw->set_speed_scale(1000);
        tw->tween_property(node, "scale_xy", QPointF(2, 0.5), 2.0);
        tw->tween_interval(1.0);
        tw->tween_callback([&] { done = true; });
        // One frame is worth about 16.7 s here, more than the 3 s of the whole sequence. Time left
        // over from one step must flow into the next within the same clock step, or done would
        // stay false.
        tree.clock()->step(FRAME);
        QCOMPARE(node->scale_xy(), QPointF(2, 0.5));
        QVERIFY(done);
    }

    void bound_node_released_stops_the_tween() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        int calls = 0;
        QPointer<Tween> tw = node->create_tween();
        tw->tween_interval(0.05);
        tw->tween_callback([&] { ++calls; });
        // The node is released before the first frame. The callback was due at 0.05 s, so running
        // 0.2 s shows that it is dropped and not merely late.
        node->release();
        run(tree, 0.2);
        QCOMPARE(calls, 0);
        QVERIFY(!tw);
    }

    void paused_tree_stops_tweens_but_always_nodes_go_on() {
        SceneTree tree;
        auto* paused = new Node("P");
        auto* always = new Node("A");
        auto* child = new Node("C");
        always->set_process_mode(ProcessMode::Always);
        tree.add_child(paused);
        tree.add_child(always);
        always->add_child(child); // inherits Always
        paused->create_tween()->tween_property(paused, "opacity", 0.0, 0.5);
        child->create_tween()->tween_property(child, "opacity", 0.0, 0.5);
        tree.set_paused(true);
        run(tree, 0.5);
        QCOMPARE(paused->opacity(), 1.0);
        QCOMPARE(child->opacity(), 0.0);
        tree.set_paused(false);
        // The paused tween used up none of its time, so it still needs its full 0.5 s after the
        // tree resumes.
        run(tree, 0.5);
        QCOMPARE(paused->opacity(), 0.0);
    }

    void tint_tween_goes_above_one() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        node->create_tween()->tween_property(node, "tint", QVector4D(1.6f, 1.6f, 1.6f, 1), 0.2);
        run(tree, 0.2);
        // Colour parts of 1.6 must arrive unclamped. The target is given as a QVector4D and read
        // back as a Tint, so the tween also has to convert between them.
        QCOMPARE(node->tint(), Tint(1.6f, 1.6f, 1.6f, 1));
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
QTEST_MAIN(TstTween)
#include "tst_tween.moc"
