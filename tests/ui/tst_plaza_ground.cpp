// Where the plaza's own walkers may stand (footprints of the props and the fountain), the free
// spot search, and the painted background: the same picture on every visit, with the
// Christmas decoration only when asked.
#include "core/rng.h"
#include "ui/art_palette.h"
#include "ui/plaza/plaza_backdrop.h"
#include "ui/plaza/plaza_ground.h"
#include "ui/plaza/plaza_plan.h"

#include <QSet>
#include <QTest>

#include <cmath>

class TestPlazaGround : public QObject {
    Q_OBJECT

    // The whole pixels of `walk` that a walker reaches from `from` in steps of one pixel.
    static QSet<QPoint> reachable(const PlazaGround& g, QPoint from, const QRect& walk) {
        QSet<QPoint> seen{from};
        QList<QPoint> queue{from};
        while (!queue.isEmpty()) {
            const QPoint p = queue.takeLast();
            for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint n = p + d;
                if (walk.contains(n) && !seen.contains(n) && !g.is_blocked(n)) {
                    seen.insert(n);
                    queue.append(n);
                }
            }
        }
        return seen;
    }

    static PlazaGround plaza(bool navidad) {
        PlazaGround g;
        for (const QRect& r : PlazaGround::props(navidad))
            g.add(r);
        return g;
    }

private slots:
    void footprint_edges_data() {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("blocked");
        // The kiosk at (290, 300) covers x 268..311, y 288..300.
        QTest::newRow("left edge") << QPointF(268, 294) << true;
        QTest::newRow("top edge") << QPointF(290, 288) << true;
        QTest::newRow("right edge") << QPointF(312, 294) << false;
        QTest::newRow("bottom edge") << QPointF(290, 301) << false;
        QTest::newRow("just inside the right edge") << QPointF(311.9, 294) << true;
        // The gap between the portal's two sides stays open.
        QTest::newRow("portal gap") << QPointF(453, 140) << false;
        QTest::newRow("portal left side") << QPointF(430, 140) << true;
        // The fountain: on the ellipse free, a pixel inside blocked, the centre blocked.
        QTest::newRow("fountain edge") << QPointF(280 + 45, 208) << false;
        QTest::newRow("fountain 1 px in") << QPointF(280 + 44, 208) << true;
        QTest::newRow("fountain centre") << QPointF(280, 208) << true;
        QTest::newRow("open floor") << QPointF(300, 270) << false;
        // The wall of the painted basin dips below the hub's ellipse toward its sides.
        QTest::newRow("basin wall below the ellipse") << QPointF(250.5, 222.5) << true;
        QTest::newRow("below the basin") << QPointF(280, 228) << false;
        // A floor cabinet at (40, 262): its whole picture, up to 40 px above the base, and the
        // narrow gap to its neighbour at 70; the row below the base is where it is played.
        QTest::newRow("cabinet's marquee") << QPointF(40, 222) << true;
        QTest::newRow("behind a cabinet") << QPointF(40, 235) << true;
        QTest::newRow("between two cabinets") << QPointF(55, 240) << true;
        QTest::newRow("above a cabinet") << QPointF(40, 221.5) << false;
        QTest::newRow("before a cabinet") << QPointF(40, 263) << false;
    }
    void footprint_edges() {
        QFETCH(QPointF, p);
        QFETCH(bool, blocked);
        QCOMPARE(plaza(false).is_blocked(p), blocked);
    }

    void the_snowman_blocks_only_at_christmas() {
        const QPointF snowman(80, 194);
        QVERIFY(!plaza(false).is_blocked(snowman));
        QVERIFY(plaza(true).is_blocked(snowman));
        QCOMPARE(PlazaGround::props(true).size(), PlazaGround::props(false).size() + 1);
    }

    void a_free_spot_is_kept_as_it_is() {
        const PlazaGround g = plaza(false);
        Rng rng(5), untouched(5);
        // Free, even outside the walkable area: only moved points are clamped.
        for (QPointF p : {QPointF(300, 270), QPointF(2, 2)})
            QCOMPARE(g.free_spot(p, rng), p);
        QCOMPARE(rng.next_u32(), untouched.next_u32());
    }

    void a_blocked_spot_moves_to_a_free_one_on_the_walk_data() {
        QTest::addColumn<QPointF>("spot");
        QTest::newRow("fountain centre") << QPointF(280, 208);
        QTest::newRow("kiosk") << QPointF(290, 295);
        QTest::newRow("a machine") << QPointF(56, 130);
    }
    void a_blocked_spot_moves_to_a_free_one_on_the_walk() {
        QFETCH(QPointF, spot);
        const PlazaGround g = plaza(false);
        for (quint64 seed = 1; seed <= 40; ++seed) {
            Rng rng(seed);
            const QPointF p = g.free_spot(spot, rng);
            QVERIFY(PlazaGeometry::WALK.contains(p));
            QVERIFY2(!g.is_blocked(p), qPrintable(QStringLiteral("seed %1").arg(seed)));
        }
    }

    // From the spawn, walking on free ground, a walker reaches every cabinet's play spot, the
    // stand-up point of every seat, the fountain's rim all around, the kiosk, portal and booth.
    void every_spot_stays_reachable_data() {
        QTest::addColumn<bool>("navidad");
        QTest::newRow("ordinary") << false;
        QTest::newRow("christmas") << true;
    }
    void every_spot_stays_reachable() {
        QFETCH(bool, navidad);
        const PlazaGround g = plaza(navidad);
        // Edges included, as the clamp keeps them.
        const QRectF& w = PlazaGeometry::WALK;
        const QRect walk(w.topLeft().toPoint(), w.bottomRight().toPoint());
        const QSet<QPoint> reached = reachable(g, PlazaGeometry::SPAWN.toPoint(), walk);
        const auto any_in = [&reached](const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (reached.contains({x, y}))
                        return true;
            return false;
        };
        for (const auto& m : PlazaPlan::MACHINES)
            QVERIFY2(any_in(QRect(m.base.x() - 12, m.base.y(), 25, 17) & walk), m.game);
        for (QPointF seat : PlazaGeometry::SEATS)
            QVERIFY(reached.contains((seat + QPointF(0, 9)).toPoint()));
        // The rim: along every ray, between the blocked basin and the wish spot's ellipse.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8.0;
            bool found = false;
            for (double k = 0.6; k <= 1.0 && !found; k += 0.02) {
                const QPointF p = PlazaPlan::FOUNTAIN + QPointF(std::cos(a) * 58 * k, std::sin(a) * 29 * k);
                found = reached.contains(p.toPoint());
            }
            QVERIFY2(found, qPrintable(QStringLiteral("ray %1").arg(i)));
        }
        for (QPointF spot : PlazaPlan::KIOSK_SPOTS)
            QVERIFY(reached.contains(spot.toPoint()));
        QVERIFY(reached.contains(QPoint(453, 148))); // in front of the portal's opening
        QVERIFY(any_in(QRect(495, 150, 16, 20)));    // before the booth
    }

    void with_no_way_out_the_last_try_comes_back() {
        PlazaGround g;
        g.add(QRect(0, 0, 600, 400)); // everything
        Rng rng(3);
        const QPointF p = g.free_spot({280, 270}, rng);
        QVERIFY(g.is_blocked(p));
        QVERIFY(PlazaGeometry::WALK.contains(p));
        QVERIFY(p != QPointF(280, 270));
    }

    void the_background_is_the_same_on_every_visit() {
        const QImage day = PlazaBackdrop::paint(false);
        QCOMPARE(day.size(), PlazaPlan::MAP);
        QCOMPARE(PlazaBackdrop::paint(false), day);
        const QImage xmas = PlazaBackdrop::paint(true);
        QCOMPARE(PlazaBackdrop::paint(true), xmas);
        QVERIFY(xmas != day);
        // The floor's zones: the edge line, the path south of the fountain, a joint.
        QCOMPARE(QColor(day.pixel(30, 150)), ArtPalette::c("cian_0"));
        QCOMPARE(PlazaBackdrop::floor_pixel(280, 264),
                 PlazaBackdrop::darkened(ArtPalette::c("morado_2"), 0.5));
        QCOMPARE(PlazaBackdrop::floor_pixel(280 + 21, 264),
                 PlazaBackdrop::darkened(ArtPalette::c("cian_0"), 0.3));
    }

    void christmas_drifts_leave_the_doors_clear() {
        const QImage day = PlazaBackdrop::paint(false);
        const QImage xmas = PlazaBackdrop::paint(true);
        const QColor snow = ArtPalette::c("blanco_4");
        // A drift starts every 23 px from x 8; those at 100 and 376..399 are left out.
        QCOMPARE(QColor(xmas.pixel(8, 111)), snow);
        QVERIFY(QColor(xmas.pixel(100, 111)) != snow);
        QVERIFY(QColor(xmas.pixel(376 + 2, 111)) != snow);
        QCOMPARE(QColor(xmas.pixel(100, 111)), QColor(day.pixel(100, 111)));
        // The wreath hangs on the arcade door.
        QCOMPARE(QColor(xmas.pixel(104, 84)), ArtPalette::c("rojo_3"));
        QVERIFY(xmas.pixel(104, 84) != day.pixel(104, 84));
    }
};

QTEST_MAIN(TestPlazaGround)
#include "tst_plaza_ground.moc"
