/*
 * Steps emitters by hand through a tree's clock and reads their particle lists, so no real time
 * passes and results can be compared with worked numbers. Fixed seeds make the random values
 * repeatable. The tests follow a particle's life from its birth place, speed and angle through
 * motion under gravity to its end, then check the signal of a one-shot burst, emission ahead of
 * time, a fixed update rate, colours and drawn pixels. Most of them set up the emitter completely
 * before adding it to the tree, since adding may already produce particles.
 */
#include "engine/particles.h"
#include "engine/scene_tree.h"

#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// CPU particle emitters stepped by the frame clock.
class TstParticles : public QObject {
    Q_OBJECT
    static constexpr double FRAME = 1.0 / 60.0;

    // Twelve particles over a lifetime of 1 s means one birth each 1/12 s, or five frames. The
    // direction (0, -1) points up, as y grows downwards.
    static Particles* emitter(SceneTree& tree, quint64 seed) {
        auto* p = new Particles("P");
        p->set_seed(seed);
        p->set_amount(12);
        p->set_lifetime(1.0);
        p->set_emission_rect(QPointF(20, 5));
        p->set_direction(QPointF(0, -1));
        p->set_spread(40);
        p->set_speed(10, 25);
        p->set_scale_range(2, 3);
        p->setPos(100, 100);
        tree.add_child(p);
        return p;
    }
    // Flattens the list into five numbers per entry, inactive entries included, so that two
    // emitters are compared slot by slot: 12 entries give 60 numbers.
    static QList<double> snapshot(const Particles& p) {
        QList<double> out;
        for (const auto& q : p.particles())
            out << q.position.x() << q.position.y() << q.velocity.x() << q.scale
                << (q.active ? 1.0 : 0.0);
        return out;
    }

private slots:
    void a_seed_gives_the_same_particles() {
        SceneTree t1, t2, t3;
        Particles* a = emitter(t1, 7);
        Particles* b = emitter(t2, 7);
        Particles* c = emitter(t3, 8);
        // 45 frames are 0.75 s, less than one lifetime, so births are still being spread out when
        // the snapshots are taken.
        for (int i = 0; i < 45; ++i) {
            t1.clock()->step(FRAME);
            t2.clock()->step(FRAME);
            t3.clock()->step(FRAME);
        }
        QCOMPARE(snapshot(*a), snapshot(*b));
        QVERIFY(snapshot(*a) != snapshot(*c));
        // A restart with a fixed seed replays the same particles.
        const QList<double> first = snapshot(*a);
        // The same 45 frames must follow, or the replay would be compared at another moment of its
        // run.
        a->restart();
        for (int i = 0; i < 45; ++i)
            t1.clock()->step(FRAME);
        QCOMPARE(snapshot(*a), first);
    }

    void particles_stay_within_the_ranges() {
        SceneTree tree;
        Particles* p = emitter(tree, 3);
        // Without gravity the velocity stays as it was at birth, so the speed and angle ranges can
        // still be checked two frames later.
        p->set_gravity(QPointF());
        tree.clock()->step(FRAME);
        tree.clock()->step(FRAME);
        for (const auto& q : p->particles()) {
            // After two frames just the first particle has been born, as the next is due at 1/12
            // s. The other slots hold nothing to check.
            if (!q.active)
                continue;
            const double speed = std::hypot(q.velocity.x(), q.velocity.y());
            QVERIFY(speed >= 10 - 1e-9 && speed <= 25 + 1e-9);
            // Upward within 40 degrees to either side.
            const double off = std::abs(std::atan2(q.velocity.x(), -q.velocity.y()));
            // With these arguments atan2 measures from straight up: velocity (0, -v) gives 0 and
            // (v, 0) gives 90 degrees. The spread of 40 is thus the limit on each side, not the
            // full width of the cone.
            QVERIFY(off <= qDegreesToRadians(40.0) + 1e-9);
            QVERIFY(q.scale >= 2 && q.scale <= 3);
            // Positions include the emitter's own place, hence the 100. The bound is the half
            // width of 20 plus two frames at top speed, 25 * 2 / 60, or about 20.83.
            QVERIFY(std::abs(q.position.x() - 100) <= 20 + 25 * 2 * FRAME);
        }
    }

    void births_lie_within_the_emission_shape_data() {
        QTest::addColumn<int>("shape");
        QTest::newRow("point") << int(Particles::Shape::Point);
        QTest::newRow("rectangle") << int(Particles::Shape::Rectangle);
        QTest::newRow("sphere") << int(Particles::Shape::Sphere);
    }
    void births_lie_within_the_emission_shape() {
        QFETCH(int, shape);
        SceneTree tree;
        auto* p = new Particles("P");
        p->set_seed(9);
        p->set_amount(200);
        p->set_lifetime(10);
        // Full explosiveness brings all 200 births in the first step. With no speed and no
        // gravity, the positions read afterwards are still the birth places.
        p->set_explosiveness(1);
        p->set_speed(0, 0);
        p->set_gravity(QPointF());
        // The point row sets no shape, as it relies on the emitter's default.
        if (shape == int(Particles::Shape::Rectangle))
            p->set_emission_rect(QPointF(30, 4));
        else if (shape == int(Particles::Shape::Sphere))
            p->set_emission_sphere(12);
        p->setPos(50, 50);
        tree.add_child(p);
        tree.clock()->step(FRAME);
        double max_dx = 0, max_dy = 0, max_r = 0;
        for (const auto& q : p->particles()) {
            const QPointF d = q.position - QPointF(50, 50);
            max_dx = std::max(max_dx, std::abs(d.x()));
            max_dy = std::max(max_dy, std::abs(d.y()));
            max_r = std::max(max_r, std::hypot(d.x(), d.y()));
        }
        switch (Particles::Shape(shape)) {
        case Particles::Shape::Point:
            QCOMPARE(max_r, 0.0);
            break;
        case Particles::Shape::Rectangle: // spread over the whole rectangle
            // The rectangle's values are half extents, so births reach 30 to either side and 4 up
            // and down. The lower bounds catch births that crowd around the centre.
            QVERIFY(max_dx <= 30 && max_dx > 25 && max_dy <= 4 && max_dy > 3);
            break;
        case Particles::Shape::Sphere:
            // The distance from the centre is limited, not each axis: an offset of (12, 12) would
            // pass per axis but lies about 17 away.
            QVERIFY(max_r <= 12 && max_r > 10);
            break;
        }
    }

    void continuous_emission_keeps_amount_alive() {
        SceneTree tree;
        Particles* p = emitter(tree, 1);
        for (int i = 0; i < 29; ++i) // just under 0.5 s
            tree.clock()->step(FRAME);
        QCOMPARE(p->active_count(), 6); // born at 0, 1/12, ..., 5/12 s
        // Now at 89 frames, about 1.48 s. The earliest particles have passed their 1 s life, and
        // new births have to make up for them to keep the count at 12.
        for (int i = 0; i < 60; ++i)
            tree.clock()->step(FRAME);
        QCOMPARE(p->active_count(), 12);
    }

    void one_shot_burst_finishes_once() {
        SceneTree tree;
        auto* p = new Particles("Burst");
        p->set_seed(5);
        p->set_amount(14);
        p->set_lifetime(0.6);
        p->set_one_shot(true);
        p->set_explosiveness(1.0);
        p->set_spread(180);
        p->set_speed(40, 95);
        p->set_gravity(QPointF(0, 90));
        // Connected before the emitter enters the tree, so that no signal can be missed.
        QSignalSpy finished(p, &Particles::finished);
        tree.add_child(p);
        tree.clock()->step(FRAME);
        QCOMPARE(p->active_count(), 14);
        // One more second, against a lifetime of 0.6 s. The burst ends with more than twenty
        // frames to spare, in which a second signal or a new birth would show.
        for (int i = 0; i < 60; ++i)
            tree.clock()->step(FRAME);
        QCOMPARE(p->active_count(), 0);
        QVERIFY(!p->is_emitting());
        QCOMPARE(finished.count(), 1);
    }

    void motion_follows_speed_and_gravity() {
        SceneTree tree;
        auto* p = new Particles("P");
        p->set_seed(1);
        p->set_amount(1);
        p->set_lifetime(5);
        p->set_one_shot(true);
        p->set_explosiveness(1);
        p->set_direction(QPointF(0, -1));
        p->set_spread(0);
        p->set_speed(10, 10);
        p->set_gravity(QPointF(0, 4));
        tree.add_child(p);
        // 1 s in steps of 1/32 s: v = -10 + 4 t; y = sum of v after each step.
        double y = 0, v = -10;
        tree.clock()->step(1.0 / 32);  // the birth step
        for (int i = 0; i < 32; ++i) { // the birth step moves it too
            // Velocity changes before position, and the order matters: this way the sum is
            // -7.9375, the other way -8.0625, far outside the tolerance of 1e-6. The exact curve
            // gives -8.
            v += 4.0 / 32;
            y += v / 32;
        }
        // 31 steps here and the birth step make the 32 that the sum above covers.
        for (int i = 1; i < 32; ++i)
            tree.clock()->step(1.0 / 32);
        const auto& q = p->particles().front();
        QVERIFY(q.active);
        QCOMPARE(q.position.x(), 0.0);
        QVERIFY(std::abs(q.position.y() - y) < 1e-6);
        QVERIFY(q.position.y() < -7.5 && q.position.y() > -8.5); // -10 t + 2 t^2 at 1 s
    }

    void pre_run_fills_the_emitter_at_once() {
        SceneTree tree;
        auto* p = new Particles("Snow");
        p->set_seed(2);
        p->set_amount(10);
        p->set_lifetime(12);
        // The run ahead equals one whole lifetime and happens while the node is added, with no
        // step from the test. Asking for 9 of 10 leaves room for one particle at the turn between
        // death and rebirth.
        p->set_pre_run(12);
        tree.add_child(p);
        QVERIFY(p->active_count() >= 9);
    }

    void fixed_rate_updates_in_its_own_steps() {
        SceneTree tree;
        auto* p = new Particles("P");
        p->set_seed(4);
        p->set_amount(4);
        p->set_lifetime(2);
        p->set_speed(12, 12);
        p->set_fixed_fps(12);
        tree.add_child(p);
        QList<double> before = snapshot(*p);
        for (int i = 0; i < 4; ++i) { // 4/60 s < 1/12 s: no update yet
            tree.clock()->step(FRAME);
            QCOMPARE(snapshot(*p), before);
        }
        // The fifth frame brings the sum to 5/60 s, which is one whole step of 1/12 s.
        tree.clock()->step(FRAME);
        QVERIFY(snapshot(*p) != before);
    }

    void colour_ramp_runs_over_the_life() {
        // color_at() needs neither a tree nor a step, so the emitter stands alone here.
        Particles p;
        p.set_color(QColor(255, 255, 255, 255));
        p.set_color_ramp({{0.0, QColor(255, 0, 0, 255)}, {1.0, QColor(0, 0, 255, 0)}});
        QCOMPARE(p.color_at(0.0), QColor(255, 0, 0, 255));
        const QColor mid = p.color_at(0.5);
        QVERIFY(std::abs(mid.redF() - 0.5) < 0.01 && std::abs(mid.alphaF() - 0.5) < 0.01);
        QCOMPARE(p.color_at(1.0).alpha(), 0);
        p.set_color(QColor(255, 255, 255, 128)); // the colour multiplies the ramp
        // The ramp starts at full alpha, so the product is 1 * 128 / 255, about 0.502.
        QVERIFY(std::abs(p.color_at(0.0).alphaF() - 128 / 255.0) < 0.01);
    }

    void draws_particles_where_they_are() {
        SceneTree tree;
        tree.setSceneRect(0, 0, 20, 20);
        auto* p = new Particles("P");
        p->set_seed(1);
        p->set_amount(1);
        p->set_lifetime(5);
        p->set_speed(0, 0);
        p->set_gravity(QPointF());
        p->set_scale_range(2, 2);
        p->set_color(Qt::green);
        p->setPos(10, 10);
        tree.add_child(p);
        // This step brings the single particle to life. Without speed or gravity it stays at the
        // emitter's (10, 10), far from the corner pixel that must remain black.
        tree.clock()->step(FRAME);
        const QImage shot = tree.grab(QSize(20, 20));
        QCOMPARE(shot.pixelColor(10, 10), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::black));
    }
};

QTEST_MAIN(TstParticles)
#include "tst_particles.moc"
