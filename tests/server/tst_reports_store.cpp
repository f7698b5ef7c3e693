// Reports store: rate limits, keys and storage.
#include "server/reports_store.h"

#include "fixtures/stores/backends.h"

#include <QtTest>

using namespace stores;

namespace {

// Only the two accounts vary between calls. The reason and the one-line chat stay fixed, so a
// changed answer can only come from who reports whom, and when.
QJsonObject report(const QString& from, const QString& to) {
    return {{"reporta", from}, {"reportado", to}, {"motivo", "otro"}, {"chat", QJsonArray{"hola"}}};
}

} // namespace

class TstReportsStore : public QObject {
    Q_OBJECT

private slots:
    void limits_data() {
        QTest::addColumn<QList<double>>("earlier"); // times of earlier reports, each of a new target
        QTest::addColumn<double>("same_target_at");  // < 0: the target was not reported before
        QTest::addColumn<double>("now");
        QTest::addColumn<QString>("answer");
        QTest::newRow("first") << QList<double>{} << -1.0 << 1000.0 << "";
        // This row and the next pin the edge of the repeat limit. 1599 - 1000 = 599 s is still
        // refused, while exactly 600 s is accepted.
        QTest::newRow("same target 599 s later") << QList<double>{} << 1000.0 << 1599.0
                                                 << "reporte_repetido";
        QTest::newRow("same target 600 s later") << QList<double>{} << 1000.0 << 1600.0 << "";
        // The times run 1000 to 1008 in nine and up to 1009 in ten, so at 1100 all of them lie
        // within the last hour. Nine leave room for one more report, ten do not.
        QList<double> nine, ten;
        for (int i = 0; i < 9; ++i)
            nine.append(1000 + i);
        ten = nine;
        ten.append(1009);
        QTest::newRow("tenth within an hour") << nine << -1.0 << 1100.0 << "";
        QTest::newRow("eleventh within an hour") << ten << -1.0 << 1100.0 << "demasiados_reportes";
        // 4600 - 3600 = 1000, so the report made at 1000 is exactly an hour old and no longer
        // counts. The other nine still do, which makes this one the tenth.
        QTest::newRow("older than an hour drop out") << ten << -1.0 << 4600.0 << "";
    }
    void limits() {
        QFETCH(QList<double>, earlier);
        QFETCH(double, same_target_at);
        QFETCH(double, now);
        QFETCH(QString, answer);
        ReportsStore s(QString(), 1);
        // The targets t0, t1 and so on never equal the "x" checked below, so these reports count
        // towards the hourly limit without setting off the repeat limit.
        for (int i = 0; i < earlier.size(); ++i)
            s.add(report("r", QString("t%1").arg(i)), earlier[i]);
        if (same_target_at >= 0)
            s.add(report("r", "x"), same_target_at);
        QCOMPARE(s.check("r", "x", now), answer);
        QCOMPARE(s.check("otro", "x", now), QString()); // limits are per reporter
    }

    void keys_and_records() {
        ReportsStore s(QString(), 4);
        // Both times fall in second 1800000000. The .5 must be cut off, not rounded up, for the
        // key and the date below to match.
        const QString k1 = s.add(report("a", "b"), 1'800'000'000.5);
        const QString k2 = s.add(report("c", "b"), 1'800'000'000.2);
        QVERIFY(k1 != k2);
        QVERIFY(QRegularExpression("^rep_1800000000_\\d{4}_*$").match(k1).hasMatch());
        QCOMPARE(s.size(), 2);
        const QJsonObject stored = s.get_all().value(k1).toObject();
        QCOMPARE(stored.value("fecha").toString(), QString("2027-01-15T08:00:00Z"));
        QCOMPARE(stored.value("chat").toArray(), QJsonArray({"hola"}));
        // Many reports in one second never share a key.
        ReportsStore same(QString(), 9);
        // A set drops duplicates, so 2000 entries mean 2000 distinct keys. Four digits give only
        // 10,000 endings per second, too few for unchecked random picks to stay distinct over this
        // many reports.
        QSet<QString> keys;
        for (int i = 0; i < 2000; ++i)
            keys.insert(same.add(report("a", QString::number(i)), 10));
        QCOMPARE(keys.size(), 2000);
        QCOMPARE(same.size(), 2000);
    }

    void restart_keeps_reports_not_limits_data() { saved_backend_rows(); }
    void restart_keeps_reports_not_limits() {
        QFETCH(int, backend);
        // The store can be opened in two ways: from the path of its JSON file, or by attaching a
        // database and handing over the rows loaded from "reportes".
        Env<ReportsStore> env(
            Backend(backend), "reportes.json",
            [](const QString& p) { return std::make_unique<ReportsStore>(p, 2); },
            [](ReportsStore& s, Database& db) { s.use_database(&db, load(db, "reportes")); });
        auto s = env.open();
        s->add(report("a", "b"), 100);
        s->add(report("a", "c"), 100);
        const QJsonObject all = s->get_all();
        // Only 100 s have passed, so the repeat is refused here. The same check at the same time
        // after the restart then shows that the limit was cleared and had not merely expired.
        QCOMPARE(s->check("a", "b", 200), QString("reporte_repetido"));
        s = env.restart(std::move(s));
        QCOMPARE(s->get_all(), all);
        QCOMPARE(s->check("a", "b", 200), QString()); // a restart clears the limits
    }

    void damaged_file_is_copied() {
        QTemporaryDir dir;
        const QString path = dir.filePath("reportes.json");
        // This text parses as JSON, but its root is an array, and the store reports it as damaged
        // all the same.
        write_all(path, "[1, 2]");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("ReportsStore: .* no es JSON"));
        ReportsStore s(path);
        QCOMPARE(s.size(), 0);
        // The new report makes the store write its own content to the path, so the old bytes can
        // survive only in the .danado copy.
        s.add(report("a", "b"), 1);
        QVERIFY(s.close());
        QCOMPARE(read_all(path + ".danado"), QByteArray("[1, 2]"));
        QCOMPARE(ReportsStore(path).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstReportsStore)
#include "tst_reports_store.moc"
