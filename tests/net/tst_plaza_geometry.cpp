/*
 * Pins the plaza's geometry: pushing points out of the elliptical fountain, turning a wanted point
 * into a walk target, holding a seat, measuring reach and drawing random points. Table rows fix
 * exact results, while the random tests seed their Rng so that a failure repeats. ellipse_norm
 * works out the position relative to the fountain separately, so out_of_fountain and virus_point
 * are not checked against their own arithmetic.
 */
#include "core/rng.h"
#include "net/plaza_geometry.h"

#include <QTest>

#include <cmath>

namespace {

// Gives 1 on the rim, less inside and more outside. With the centre at (280, 208) and radii of 45
// and 18, the point (250, 208) gives (30/45)² = 0.44.
double ellipse_norm(QPointF p) {
    double dx = (p.x() - PlazaGeometry::FOUNTAIN.x()) / PlazaGeometry::FOUNTAIN_RADII.x();
    double dy = (p.y() - PlazaGeometry::FOUNTAIN.y()) / PlazaGeometry::FOUNTAIN_RADII.y();
    return dx * dx + dy * dy;
}

} // namespace

class TestPlazaGeometry : public QObject {
    Q_OBJECT

private slots:
    // Points inside land at 1.001 times the radius: 208 + 18 * 1.001 = 226.018 below, 280 - 45 *
    // 1.001 = 234.955 to the left. The diagonal point lies at (0.5, 0.5) measured in radii, a
    // length of 0.7071; stretched to 1.001, each part becomes 0.70781.
    void out_of_fountain_data() {
        QTest::addColumn<QPointF>("in");
        QTest::addColumn<QPointF>("out");
        QTest::newRow("just below centre goes straight down")
            << QPointF(280, 210) << QPointF(280, 226.018);
        QTest::newRow("centre goes straight down") << QPointF(280, 208) << QPointF(280, 226.018);
        // So close to the centre the point has no useful direction, so it goes straight down and x
        // returns to exactly 280.
        QTest::newRow("near centre counts as centre")
            << QPointF(280.2, 208.1) << QPointF(280, 226.018);
        QTest::newRow("above centre goes up") << QPointF(280, 200) << QPointF(280, 189.982);
        QTest::newRow("left of centre goes left") << QPointF(250, 208) << QPointF(234.955, 208);
        // A point exactly on the rim has a norm of 1 and already counts as outside, so it is not
        // moved to 1.001.
        QTest::newRow("top edge unchanged") << QPointF(280, 190) << QPointF(280, 190);
        QTest::newRow("right edge unchanged") << QPointF(325, 208) << QPointF(325, 208);
        QTest::newRow("outside unchanged") << QPointF(100, 250) << QPointF(100, 250);
        // Inside on a diagonal: pushed along its own ray.
        QTest::newRow("diagonal keeps its ray")
            << QPointF(280 + 22.5, 208 + 9) << QPointF(280 + 45 * 0.70781, 208 + 18 * 0.70781);
    }
    void out_of_fountain() {
        QFETCH(QPointF, in);
        QFETCH(QPointF, out);
        QPointF got = PlazaGeometry::out_of_fountain(in);
        QVERIFY2(std::abs(got.x() - out.x()) < 1e-3 && std::abs(got.y() - out.y()) < 1e-3,
                 qPrintable(QStringLiteral("got (%1, %2)").arg(got.x()).arg(got.y())));
        // The small margin past the rim keeps this true despite rounding in the division: 1.001²
        // is about 1.002.
        QVERIFY(ellipse_norm(got) >= 1.0);
    }

    void walk_to_data() {
        QTest::addColumn<QPointF>("wanted");
        QTest::addColumn<QPointF>("end");
        // Together the first rows fix the walking area: x from 10 to 550 and y from 140 to 290,
        // with each axis clamped on its own.
        QTest::newRow("origin clamps to the corner") << QPointF(0, 0) << QPointF(10, 140);
        QTest::newRow("far corner") << QPointF(900, 900) << QPointF(550, 290);
        QTest::newRow("left edge, below the area") << QPointF(-5, 300) << QPointF(10, 290);
        QTest::newRow("inside untouched") << QPointF(100, 250) << QPointF(100, 250);
        // Coordinates go to the nearest half: 100.26 is closer to 100.5 than to 100, and 249.74 is
        // closer to 249.5 than to 250.
        QTest::newRow("rounds to half units") << QPointF(100.26, 249.74) << QPointF(100.5, 249.5);
        QTest::newRow("rounds down under a quarter")
            << QPointF(100.24, 249.76) << QPointF(100, 250);
        // The push gives 226.018 and rounding then gives 226, exactly on the rim.
        QTest::newRow("fountain point ends below") << QPointF(280, 210) << QPointF(280, 226);
        QTest::newRow("fountain centre ends below") << QPointF(280, 208) << QPointF(280, 226);
        QTest::newRow("clamped then pushed") << QPointF(280, 100) << QPointF(280, 140);
    }
    void walk_to() {
        QFETCH(QPointF, wanted);
        QFETCH(QPointF, end);
        QCOMPARE(PlazaGeometry::walk_to(wanted), end);
    }

    void keeps_seat_data() {
        QTest::addColumn<int>("seat");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("on the seat") << 0 << QPointF(171, 228) << true;
        // A distance of exactly 2 units still keeps the seat.
        QTest::newRow("2 units right") << 0 << QPointF(173, 228) << true;
        QTest::newRow("2 units up") << 3 << QPointF(389, 226) << true;
        QTest::newRow("2.5 units away") << 1 << QPointF(197, 230.5) << false;
        // Both axes are off by 1.5, under the limit, but the straight distance is 1.5 * √2 = 2.12.
        // The limit is a circle, not a square.
        QTest::newRow("diagonal 2.12") << 2 << QPointF(364.5, 229.5) << false;
        QTest::newRow("another seat's point") << 0 << QPointF(197, 228) << false;
        // The position is right on seat 0, so only the seat number can cause the refusal. Numbers
        // outside 0 to 3 must be caught before they index the seat list.
        QTest::newRow("no seat") << -1 << QPointF(171, 228) << false;
        QTest::newRow("seat out of range") << 4 << QPointF(171, 228) << false;
    }
    void keeps_seat() {
        QFETCH(int, seat);
        QFETCH(QPointF, pos);
        QFETCH(bool, keeps);
        QCOMPARE(PlazaGeometry::keeps_seat(pos, seat), keeps);
    }

    // A seat moved into the fountain, beyond the walking area or off the half-unit grid would be
    // shifted by walk_to and fail here.
    void seats() {
        QCOMPARE(PlazaGeometry::seat_point(0), QPointF(171, 228));
        QCOMPARE(PlazaGeometry::seat_point(3), QPointF(389, 228));
        QVERIFY(PlazaGeometry::valid_seat(0) && PlazaGeometry::valid_seat(3));
        QVERIFY(!PlazaGeometry::valid_seat(-1) && !PlazaGeometry::valid_seat(4));
        // Every seat stands where a walker may stand.
        for (QPointF s : PlazaGeometry::SEATS)
            QCOMPARE(PlazaGeometry::walk_to(s), s);
    }

    void within_data() {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("reach");
        QTest::addColumn<bool>("in");
        QTest::newRow("pair at 70") << QPointF(100, 250) << QPointF(170, 250) << 70.0 << true;
        QTest::newRow("pair at 71") << QPointF(100, 250) << QPointF(171, 250) << 70.0 << false;
        // 42² + 56² = 1764 + 3136 = 4900 = 70², so the distance is exactly 70 and the limit is
        // included.
        QTest::newRow("pair diagonal 70") << QPointF(100, 200) << QPointF(142, 256) << 70.0 << true;
        QTest::newRow("accept at 105") << QPointF(100, 250) << QPointF(205, 250) << 105.0 << true;
        QTest::newRow("accept at 105.5")
            << QPointF(100, 250) << QPointF(205.5, 250) << 105.0 << false;
        QTest::newRow("virus at 200") << QPointF(20, 200) << QPointF(220, 200) << 200.0 << true;
        QTest::newRow("virus at 201") << QPointF(20, 200) << QPointF(221, 200) << 200.0 << false;
        // With the limit included, even a reach of 0 holds for a point and itself.
        QTest::newRow("same point") << QPointF(50, 150) << QPointF(50, 150) << 0.0 << true;
    }
    void within() {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, reach);
        QFETCH(bool, in);
        QCOMPARE(PlazaGeometry::within(a, b, reach), in);
        // Swapping the two points must not change the answer.
        QCOMPARE(PlazaGeometry::within(b, a, reach), in);
    }

    void round_half_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("r");
        QTest::newRow("whole") << 12.0 << 12.0;
        // Doubling, rounding and halving explains the rows: 12.25 becomes 24.5, then 25, then
        // 12.5. Below zero, -1.3 becomes -2.6, then -3, then -1.5.
        QTest::newRow("quarter up") << 12.25 << 12.5;
        QTest::newRow("below quarter") << 12.2 << 12.0;
        QTest::newRow("three quarters up") << 12.75 << 13.0;
        QTest::newRow("negative") << -1.3 << -1.5;
    }
    void round_half() {
        QFETCH(double, v);
        QFETCH(double, r);
        QCOMPARE(PlazaGeometry::round_half(v), r);
    }

    void spawn_points_stay_in_their_box() {
        Rng rng(42);
        for (int i = 0; i < 2000; ++i) {
            QPointF p = PlazaGeometry::spawn_point(rng);
            QVERIFY(p.x() >= 240 && p.x() <= 320);
            QVERIFY(p.y() >= 260 && p.y() <= 280);
            // Spawn points lie on whole units, a coarser grid than the half units of walk_to.
            QCOMPARE(p.x(), std::round(p.x()));
            QCOMPARE(p.y(), std::round(p.y()));
        }
    }

    void spawn_points_repeat_with_the_seed() {
        // Both generators start from the same seed and advance in step, so each pair of draws must
        // match.
        Rng a(9), b(9);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(PlazaGeometry::spawn_point(a), PlazaGeometry::spawn_point(b));
    }

    void virus_points_avoid_the_fountain() {
        Rng rng(5);
        int near_fountain = 0;
        for (int i = 0; i < 5000; ++i) {
            QPointF p = PlazaGeometry::virus_point(rng);
            QVERIFY(p.x() >= 20 && p.x() <= 540);
            QVERIFY(p.y() >= 152 && p.y() <= 286);
            // Rounding moves a coordinate by up to half a unit. Straight below the centre that can
            // turn 18 into 17.5, a norm of 0.945, which is why the next check allows 0.9 and not
            // 1.
            QCOMPARE(p.x(), std::round(p.x()));
            // Rounding to whole units may cut a little into the rim, never deeper.
            QVERIFY2(ellipse_norm(p) >= 0.9,
                     qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
            // A norm of 1.2 is about 1.095 times the radius, so this counts points in a thin band
            // around the rim.
            if (ellipse_norm(p) < 1.2)
                ++near_fountain;
        }
        // Draws that fell in the fountain were pushed to its rim, so the rim collects some.
        QVERIFY(near_fountain > 0);
    }
};

QTEST_GUILESS_MAIN(TestPlazaGeometry)
#include "tst_plaza_geometry.moc"
