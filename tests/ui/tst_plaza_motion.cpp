// The plaza's walking rules without a scene: input, one figure's step with the collision
// slide, the fountain, the camera and the throttled position upload, time stepped by hand.
#include "net/plaza_geometry.h"
#include "ui/plaza/plaza_motion.h"
#include "ui/plaza/plaza_upload.h"

#include <QRectF>
#include <QTest>

#include <cmath>

using M = PlazaMotion;

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Pixels per second: about 1.07 px in one 60 Hz frame, 32 px in half a second and 16 px in a
// quarter-second frame.
constexpr double SPEED = 64.0;

// The left bench's footprint and the fountain's inside: enough ground to show a slide.
const QRectF BENCH{159.0, 218.0, 50.0, 9.0};

// The left and top edges belong to the rectangle, the right and bottom ones do not. The bench
// spans y 218 to 227, so feet at exactly 227 are free. QRectF::contains would count them as
// inside.
bool inside(const QRectF& r, QPointF p) {
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// Scales the offset by the half axes 45 and 18, so the ellipse becomes a unit circle. A point on
// the rim, such as (325, 208), gives exactly 1 and is outside.
bool in_fountain(QPointF p) {
    const double dx = (p.x() - 280.0) / 45.0;
    const double dy = (p.y() - 208.0) / 18.0;
    return dx * dx + dy * dy < 1.0;
}

bool blocked(QPointF p) {
    return inside(BENCH, p) || in_fountain(p);
}

// Walks toward a fixed far point for `seconds` in frames of `frame`; the feet of every frame.
QList<QPointF> walk(QPointF from, QPointF toward, M::Walker walker, double seconds,
                    double frame = FRAME) {
    QList<QPointF> path;
    QPointF feet = from;
    // Rounding matters because 2.0 divided by a sixtieth may come out just under 120, and a plain
    // cast would then drop a frame.
    for (int i = 0; i < int(std::round(seconds / frame)); ++i) {
        const M::Step s = M::step(feet, toward, SPEED, frame, walker, false, blocked);
        feet = s.feet;
        // The position is stored before the test for done, so a walk of at least one frame returns
        // a path with a last point even if it ends at once.
        path.append(feet);
        if (s.done)
            break;
    }
    return path;
}

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

} // namespace

// The functions under test keep no state of their own here: each test holds the feet, the target
// or the upload timer and passes them in again every frame.
class TstPlazaMotion : public QObject {
    Q_OBJECT
private slots:
    void input_direction_data() {
        QTest::addColumn<int>("keys"); // bits: left, right, up, down
        QTest::addColumn<QPointF>("stick");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("left and right cancel") << 0b0011 << QPointF() << QPointF(0, 0);
        QTest::newRow("up and right") << 0b0110 << QPointF() << QPointF(1, -1);
        QTest::newRow("all four") << 0b1111 << QPointF() << QPointF(0, 0);
        // The stick takes over only above 0.2. At exactly 0.2 the left key still decides, and at
        // 0.21 the stick's value is returned as it is, neither scaled up nor added to the keys.
        QTest::newRow("stick at 0.2 leaves the keys") << 0b0001 << QPointF(0.2, 0) << QPointF(-1, 0);
        QTest::newRow("stick at 0.21 wins") << 0b0001 << QPointF(0.21, 0) << QPointF(0.21, 0);
        QTest::newRow("stick without keys") << 0 << QPointF(0, -0.5) << QPointF(0, -0.5);
    }
    void input_direction() {
        QFETCH(int, keys);
        QFETCH(QPointF, stick);
        QFETCH(QPointF, expected);
        // Unpacks the bits in the order left, right, up, down. 0b0110 sets right and up, which
        // gives (1, -1) because y grows downwards.
        const QPointF k = M::key_direction(keys & 1, keys & 2, keys & 4, keys & 8);
        QCOMPARE(M::input_direction(k, stick), expected);
    }

    // Thirty frames are half a second, so both walkers must cover 32 px. If the diagonal (1, -1)
    // were not brought to unit length, that walker would cover about 45 px.
    void diagonal_walks_as_fast_as_straight() {
        const QPointF start(100, 260);
        QPointF straight = start;
        QPointF diagonal = start;
        for (int i = 0; i < 30; ++i) {
            // The target is aimed afresh from the current feet each frame, as for a held key, so
            // the walker does not arrive in the middle of the test.
            straight = M::step(straight, M::aim(straight, {1, 0}), SPEED, FRAME, M::Walker::Own,
                               false, blocked).feet;
            diagonal = M::step(diagonal, M::aim(diagonal, {1, -1}), SPEED, FRAME, M::Walker::Own,
                               false, blocked).feet;
        }
        QVERIFY(std::abs(length(straight - start) - SPEED * 0.5) < 0.01);
        QVERIFY(std::abs(length(diagonal - start) - SPEED * 0.5) < 0.01);
    }

    // The walker stands at (100, 260). Facing is 1 for right, -1 for left and 0 for no change, so
    // the figure does not flip on a nearly vertical walk: 1 px sideways in 30 down keeps it, 5 in
    // 30 turns it. The heading follows the larger part, and a tie such as (20, 20) counts as
    // sideways.
    void facing_and_heading_data() {
        QTest::addColumn<QPointF>("toward");
        QTest::addColumn<int>("facing");
        QTest::addColumn<QString>("heading");
        QTest::newRow("right") << QPointF(140, 260) << 1 << "lado";
        QTest::newRow("left") << QPointF(60, 260) << -1 << "lado";
        QTest::newRow("up") << QPointF(100, 200) << 0 << "arriba";
        QTest::newRow("a tiny sideways part keeps the facing") << QPointF(101, 290) << 0 << "abajo";
        QTest::newRow("down, a bit right") << QPointF(105, 290) << 1 << "abajo";
        QTest::newRow("equal parts go sideways") << QPointF(120, 280) << 1 << "lado";
    }
    void facing_and_heading() {
        QFETCH(QPointF, toward);
        QFETCH(int, facing);
        QFETCH(QString, heading);
        const M::Step s =
            M::step({100, 260}, toward, SPEED, FRAME, M::Walker::Own, false, blocked);
        QVERIFY(s.moving);
        QCOMPARE(s.facing, facing);
        QCOMPARE(s.heading, heading);
    }

    // Straight into the bench stops at its edge; at a slant the walker slides along it. A
    // frame as long as the cap (a quarter second, 16 px of walk) must not hop over the bench's
    // 9 px either (it starts 3 px below it, where one whole stride would land past it).
    void bench_stops_or_slides_data() {
        QTest::addColumn<int>("walker");
        QTest::addColumn<QPointF>("toward");
        QTest::addColumn<double>("frame");
        QTest::addColumn<bool>("passes");
        for (const double frame : {FRAME, 0.25}) {
            // The suffix keeps the row names distinct between the two frame lengths. Comparing
            // doubles with == is fine here, since the value is a copy of the same constant.
            const QByteArray at = frame == FRAME ? "" : ", quarter-second frames";
            QTest::newRow("own, straight" + at) << int(M::Walker::Own) << QPointF(180, 200) << frame
                                                << false;
            QTest::newRow("bot, straight" + at) << int(M::Walker::Bot) << QPointF(180, 200) << frame
                                                << false;
            QTest::newRow("own, slanted" + at) << int(M::Walker::Own) << QPointF(240, 200) << frame
                                               << false;
            // Another player's figure is not held back by the bench, so it alone is expected to
            // pass through.
            QTest::newRow("another player" + at) << int(M::Walker::Remote) << QPointF(180, 200)
                                                 << frame << true;
        }
    }
    void bench_stops_or_slides() {
        QFETCH(int, walker);
        QFETCH(QPointF, toward);
        QFETCH(double, frame);
        QFETCH(bool, passes);
        // With long frames the start is y 230, and one undivided 16 px stride would end at 214,
        // already above the bench's top at 218.
        const QPointF start(180, frame == FRAME ? 240 : BENCH.bottom() + 3);
        const QList<QPointF> path = walk(start, toward, M::Walker(walker), 2.0, frame);
        // A frame that starts below the bench and ends above it, over its width, hopped it.
        bool entered = false;
        QPointF from = start;
        for (QPointF p : path) {
            // Checking end points alone would miss that hop, as neither 230 nor 214 is inside the
            // bench. Both ends must be within its width, so a slanted walk that rounds the corner
            // is not counted.
            const bool over = from.x() >= BENCH.left() && from.x() < BENCH.right() &&
                              p.x() >= BENCH.left() && p.x() < BENCH.right();
            entered = entered || inside(BENCH, p) ||
                      (over && from.y() >= BENCH.bottom() && p.y() < BENCH.top());
            from = p;
        }
        QCOMPARE(entered, passes);
        if (passes)
            return;
        const QPointF last = path.last();
        // Only the slanted rows aim at x 240; the straight ones aim at 180. The slanted walker
        // must clear the bench's right end at 209 and still reach its target.
        if (toward.x() > 200) {
            QVERIFY2(length(last - toward) < M::ARRIVED, "a slanted walk slides past the bench");
        } else {
            QCOMPARE(last.x(), 180.0);
            // A blocked walker may stop short of the edge by up to one part of its stride. A 16 px
            // frame is split into the fewest equal parts no longer than STRIDE, and reach is one
            // such part. A normal frame moves 1.07 px, which the floor of 1.1 covers.
            const double reach = std::max(1.1, SPEED * frame / std::ceil(SPEED * frame / M::STRIDE));
            QVERIFY2(last.y() >= BENCH.bottom() && last.y() < BENCH.bottom() + reach,
                     "a straight walk stops at the edge");
        }
    }

    // A walker that cannot move forgets its target the same frame.
    void blocked_both_ways_gives_up() {
        // Feet on the bottom edge are still free, but any move up enters the bench, and the target
        // straight above leaves no sideways part to slide along.
        const QPointF feet(180, BENCH.bottom());
        const M::Step s = M::step(feet, QPointF(180, 100), SPEED, FRAME, M::Walker::Own, false,
                                  blocked);
        QVERIFY(s.done);
        QVERIFY(!s.moving);
        QCOMPARE(s.feet, feet);
    }

    // A figure the hub placed inside a prop's footprint is not stuck there for ever.
    void a_walker_placed_on_a_prop_walks_off_it() {
        // The start is already blocked, so a rule that refused every step touching the bench would
        // hold the walker here. One second is 64 px, enough for the 58 px to the target.
        const QPointF inside_bench(180, 222);
        QVERIFY(blocked(inside_bench));
        const QPointF last = walk(inside_bench, {180, 280}, M::Walker::Own, 1.0).last();
        QVERIFY(!blocked(last));
        QVERIFY(last.y() > 240);
    }

    // The target is about 0.7 px away, less than one frame's walk. Another player's figure must
    // land on it exactly to match the position received, while the own figure counts as arrived
    // and does not shift.
    void arrival_data() {
        QTest::addColumn<int>("walker");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("another player lands on the target") << int(M::Walker::Remote)
                                                            << QPointF(100.5, 260.5);
        QTest::newRow("the own figure stays") << int(M::Walker::Own) << QPointF(100, 260);
    }
    void arrival() {
        QFETCH(int, walker);
        QFETCH(QPointF, expected);
        const M::Step s = M::step({100, 260}, QPointF(100.5, 260.5), SPEED, FRAME,
                                  M::Walker(walker), false, blocked);
        QVERIFY(s.done);
        QCOMPARE(s.feet, expected);
    }

    // No figure this client moves ever stands inside the hub's fountain ellipse.
    void nobody_stands_in_the_fountain_data() {
        QTest::addColumn<int>("walker");
        QTest::newRow("own") << int(M::Walker::Own);
        QTest::newRow("bot") << int(M::Walker::Bot);
        QTest::newRow("another player") << int(M::Walker::Remote);
    }
    void nobody_stands_in_the_fountain() {
        QFETCH(int, walker);
        // Twenty-four starts, 15 degrees apart, lie on an ellipse about twice the fountain's size,
        // each aiming at the opposite point so that the straight line runs through the centre. One
        // start, near (193, 218), falls on the bench, which does not matter as only the fountain
        // is checked.
        for (int a = 0; a < 24; ++a) {
            const double angle = a * M_PI / 12.0;
            const QPointF from(280 + std::cos(angle) * 90, 208 + std::sin(angle) * 40);
            const QPointF across(280 - std::cos(angle) * 90, 208 - std::sin(angle) * 40);
            // Four seconds allow 256 px, against 180 px for the longest straight crossing, which
            // leaves room for the way round.
            for (QPointF p : walk(from, across, M::Walker(walker), 4.0))
                QVERIFY2(!in_fountain(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
    }

    void a_figure_left_inside_is_pushed_out() {
        // There is no target, so the push must happen without walking, and moving stays false. The
        // exact centre is the awkward case, because its zero offset gives no direction to push in.
        const M::Step s = M::step({280, 208}, std::nullopt, SPEED, FRAME, M::Walker::Own, false,
                                  blocked);
        QVERIFY(!in_fountain(s.feet));
        QVERIFY(!s.moving);
        // A seated figure is exempt from the push and keeps its place, even at the centre.
        const M::Step seated = M::step({280, 208}, std::nullopt, SPEED, FRAME, M::Walker::Own,
                                       true, blocked);
        QCOMPARE(seated.feet, QPointF(280, 208));
    }

    void steps_stay_in_the_walkable_area() {
        for (QPointF toward : {QPointF(-50, 260), QPointF(600, 260), QPointF(100, 0),
                               QPointF(100, 400)}) {
            // Twelve seconds are 768 px, more than any of these walks needs. The feet must end
            // exactly on a border, x 10 or 550, y 140 or 290, so the comparison uses no tolerance.
            const QPointF last = walk({100, 260}, toward, M::Walker::Own, 12.0).last();
            QVERIFY(PlazaGeometry::WALK.contains(last));
            QVERIFY(last.x() == 10 || last.x() == 550 || last.y() == 140 || last.y() == 290);
        }
    }

    // The square is drawn 1120 by 620, twice the feet's units. On an axis where the view is
    // smaller, the offset is half the view minus twice the feet, with 70 more in height, held so
    // that no gap shows. With an 844 by 390 view and feet (20, 200), x is 422 - 40 = 382, held at
    // 0, and y is 195 + 70 - 400 = -135.
    void camera_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QPointF>("feet");
        QTest::addColumn<QPointF>("expected");
        const QSizeF desktop(1280, 720);
        QTest::newRow("middle, 70 px below the centre")
            << QSizeF(390, 844) << QPointF(280, 200) << QPointF(-365, 112);
        QTest::newRow("held at the left edge") << QSizeF(844, 390) << QPointF(20, 200)
                                               << QPointF(0, -135);
        // Unheld, this would be (-885, -310). The limits are view minus square: 390 - 1120 = -730
        // and 400 - 620 = -220.
        QTest::newRow("held at the right and bottom")
            << QSizeF(390, 400) << QPointF(540, 290) << QPointF(-730, -220);
        // Where the view is larger, the feet no longer matter: (1280 - 1120) / 2 = 80 and (720 -
        // 620) / 2 = 50.
        QTest::newRow("a wider and taller view centres the square")
            << desktop << QPointF(540, 150) << QPointF(80, 50);
        QTest::newRow("a taller view centres it in height only")
            << QSizeF(390, 844) << QPointF(20, 150) << QPointF(0, 112);
        // Before rounding this is (-365.1, -129.9).
        QTest::newRow("whole pixels") << QSizeF(391, 401) << QPointF(280.3, 200.2)
                                      << QPointF(-365, -130);
    }
    void camera() {
        QFETCH(QSizeF, view);
        QFETCH(QPointF, feet);
        QFETCH(QPointF, expected);
        QCOMPARE(M::camera(view, QSizeF(1120, 620), feet), expected);
    }

    // While the figure keeps walking an upload leaves at most every 0.1 s; a still one sends
    // nothing, and a reset position counts as sent.
    void upload_is_throttled() {
        QPointF last(100, 260);
        double left = 0.0;
        // The last position and the time left belong to the caller and carry over from tick to
        // tick, so every call has to pass the same two variables.
        const auto tick = [&](QPointF feet) { return PlazaUpload::tick(last, left, FRAME, feet); };
        QVERIFY(!tick({100, 260}));
        // A shift of 0.4 px is too small to be worth an upload.
        QVERIFY(!tick({100.4, 260}));
        QPointF feet(100, 260);
        int sent = 0;
        double last_at = -1.0;
        double now = 0.0;
        for (int i = 0; i < 120; ++i) {
            now += FRAME;
            feet += QPointF(SPEED * FRAME, 0);
            if (auto p = tick(feet)) {
                // What goes out is the position of this very frame, not one held back from an
                // earlier frame.
                QCOMPARE(*p, feet);
                if (last_at >= 0)
                    QVERIFY(now - last_at >= PlazaUpload::EVERY - 1e-9);
                last_at = now;
                ++sent;
            }
        }
        // Two seconds at one upload per 0.1 s allow 20 at most. The lower bound leaves room for
        // the wait to end a frame late: every seventh frame instead of every sixth still gives
        // about 17.
        QVERIFY(sent >= 15 && sent <= 20);
        for (int i = 0; i < 60; ++i)
            QVERIFY(!tick(feet));
    }
};

// Only plain functions are called, with no widgets or events, so the test runs without an
// application object.
QTEST_APPLESS_MAIN(TstPlazaMotion)
#include "tst_plaza_motion.moc"
