/*
 * Checks that equal seeds give equal streams of draws and that integer and real draws stay inside
 * their ranges. Each test seeds its own generator, so the tests share no state and repeat exactly
 * on every run.
 */
#include "core/rng.h"

#include <QTest>
#include <vector>

class TstRng : public QObject {
    Q_OBJECT
private slots:
    void same_seed_same_draws() {
        Rng a(42), b(42), c(43);
        bool differs = false;
        for (int i = 0; i < 100; ++i) {
            auto x = a.next_u32();
            QCOMPARE(x, b.next_u32());
            differs |= x != c.next_u32();
        }
        QVERIFY(differs);
    }
    // Fixed values: a change to the generator would silently change every seeded match and the
    // weekly shop, which must stay the same forever.
    void reference_values() {
        Rng r(12345);
        // The draws are sequential: the 3 below depends on the state left by this call, so the
        // order of the two lines matters.
        QCOMPARE(r.next_u32(), 1411482639u);
        QCOMPARE(r.randi_range(0, 9), 3);
    }
    void range_bounds_data() {
        QTest::addColumn<qint64>("lo");
        QTest::addColumn<qint64>("hi");
        QTest::newRow("single") << qint64(5) << qint64(5);
        QTest::newRow("small") << qint64(0) << qint64(3);
        QTest::newRow("negative") << qint64(-10) << qint64(-7);
        // Bounds may come in either order; this row means 2 to 9.
        QTest::newRow("reversed") << qint64(9) << qint64(2);
        // Spans 10,000,000,001 values, more than 32 bits can index.
        QTest::newRow("wide") << qint64(-5000000000) << qint64(5000000000);
    }
    void range_bounds() {
        QFETCH(qint64, lo);
        QFETCH(qint64, hi);
        Rng r(7);
        qint64 a = std::min(lo, hi), b = std::max(lo, hi);
        for (int i = 0; i < 2000; ++i) {
            auto v = r.randi_range(lo, hi);
            QVERIFY(v >= a && v <= b);
        }
    }
    void covers_whole_small_range() {
        Rng r(1);
        // 4000 draws over 4 values average 1000 each; the check allows a gap of under 200.
        std::vector<int> seen(4, 0);
        for (int i = 0; i < 4000; ++i)
            ++seen[r.randi_range(0, 3)];
        for (int n : seen)
            QVERIFY(n > 800 && n < 1200);
    }
    void randf_in_unit_interval() {
        Rng r(3);
        for (int i = 0; i < 10000; ++i) {
            double f = r.randf();
            QVERIFY(f >= 0.0 && f < 1.0);
        }
    }
};

QTEST_GUILESS_MAIN(TstRng)
#include "tst_rng.moc"
