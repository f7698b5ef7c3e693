// Where the plaza's own walkers may stand (footprints of the props and the fountain), the free
// spot search, and the painted background: the same picture on every visit, with the
// Christmas decoration only when asked.
#include "core/rng.h"
#include "ui/art_palette.h"
#include "ui/plaza/plaza_backdrop.h"
#include "ui/plaza/plaza_ground.h"
#include "ui/plaza/plaza_plan.h"

#include <QTest>

class TestPlazaGround : public QObject {
    Q_OBJECT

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
