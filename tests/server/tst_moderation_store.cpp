// Moderation store: blocks, warnings, the sanction ladder and reading the operators' file.
#include "server/moderation_store.h"

#include "fixtures/stores/backends.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace stores;

namespace {

// The same instant as 2027-01-15T08:00:00Z, the date used in report_times.
const double NOW = 1'800'000'000;

// Builds one history entry, with "trampa" as its reason. The end time is left out unless it is
// positive, so warnings and bans carry no "hasta" at all.
QJsonObject entry(const char* tipo, double hora, bool lifted = false, double hasta = 0) {
    QJsonObject e{{"tipo", tipo}, {"motivo", "trampa"}, {"hora", hora}, {"quitada", lifted}};
    if (hasta > 0)
        e.insert("hasta", hasta);
    return e;
}

QJsonObject record(const QJsonArray& history) { return {{"historial", history}}; }

// The layout of the operators' file: an object from identity to record, each record holding its
// history from oldest to newest.
QByteArray sanctions_file(const QString& who, const QJsonArray& history) {
    return QJsonDocument(QJsonObject{{who, record(history)}}).toJson();
}

} // namespace

// The first tests call static functions on records built in memory; the later ones go through a
// store that reads a file or is handed database rows.
class TstModerationStore : public QObject {
    Q_OBJECT

private slots:
    // A suspension blocks only while its end is later than now, so one ending exactly at NOW is
    // over. A ban outranks a later suspension. Between two running suspensions the last in the
    // history decides, not the one that ends last: NOW + 50 is expected although the other runs to
    // NOW + 90.
    void active_block_data() {
        QTest::addColumn<QJsonArray>("history");
        QTest::addColumn<QString>("tipo"); // "" for no block
        QTest::addColumn<double>("hasta");
        QTest::newRow("nothing") << QJsonArray() << "" << 0.0;
        QTest::newRow("warning, ended suspension, lifted ban")
            << QJsonArray{entry("aviso", 1), entry("suspension", 2, false, NOW - 86400),
                          entry("permanente", 3, true)}
            << "" << 0.0;
        QTest::newRow("lifted suspension") << QJsonArray{entry("suspension", 1, true, NOW + 50)}
                                           << "" << 0.0;
        QTest::newRow("running suspension") << QJsonArray{entry("suspension", 1, false, NOW + 50)}
                                            << "suspension" << NOW + 50;
        QTest::newRow("ends exactly now") << QJsonArray{entry("suspension", 1, false, NOW)} << ""
                                          << 0.0;
        QTest::newRow("ban blocks whatever follows")
            << QJsonArray{entry("permanente", 1), entry("suspension", 2, false, NOW + 50)}
            << "permanente" << 0.0;
        QTest::newRow("last running suspension wins")
            << QJsonArray{entry("suspension", 1, false, NOW + 90),
                          entry("suspension", 2, false, NOW + 50)}
            << "suspension" << NOW + 50;
    }
    void active_block() {
        QFETCH(QJsonArray, history);
        QFETCH(QString, tipo);
        QFETCH(double, hasta);
        const QJsonObject block = ModerationStore::active_block(record(history), NOW);
        if (tipo.isEmpty()) {
            QCOMPARE(block, QJsonObject());
            return;
        }
        // Whole objects are compared, so the block must hold exactly these three keys. A ban
        // reports "hasta" as 0 even though its entry has none.
        QCOMPARE(block, QJsonObject({{"tipo", tipo}, {"motivo", "trampa"}, {"hasta", hasta}}));
    }

    // Only warnings that were not lifted count: none gives a warning, one a suspension, two or
    // more a ban. The reason "trampa" goes straight to a ban. It is the reason passed in that
    // matters, not those in the history, as the entries here all say "trampa" and still climb step
    // by step.
    void next_step_data() {
        QTest::addColumn<QJsonArray>("history");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("step");
        QTest::newRow("first") << QJsonArray() << "otro" << "aviso";
        QTest::newRow("lifted warning only") << QJsonArray{entry("aviso", 1, true)} << "otro"
                                             << "aviso";
        QTest::newRow("one active") << QJsonArray{entry("aviso", 1)} << "otro" << "suspension";
        QTest::newRow("two active") << QJsonArray{entry("aviso", 1), entry("aviso", 2)} << "otro"
                                    << "permanente";
        QTest::newRow("many active") << QJsonArray{entry("aviso", 1), entry("aviso", 2),
                                                   entry("aviso", 3)}
                                     << "otro" << "permanente";
        QTest::newRow("cheating") << QJsonArray() << "trampa" << "permanente";
    }
    void next_step() {
        QFETCH(QJsonArray, history);
        QFETCH(QString, reason);
        QFETCH(QString, step);
        QCOMPARE(ModerationStore::next_step(record(history), reason), step);
    }

    // Each operation returns a new record and leaves its argument as it was, which is why the
    // earlier records are checked again after later steps.
    void ladder_operations_copy() {
        const QJsonObject empty;
        const QJsonObject warned = ModerationStore::apply_step(empty, "otro", 10);
        QCOMPARE(empty, QJsonObject());
        const QJsonObject suspended = ModerationStore::apply_step(warned, "otro", 20);
        const QJsonObject last = suspended["historial"].toArray().last().toObject();
        QCOMPARE(last.value("tipo").toString(), QString("suspension"));
        // The suspension lasts seven days from the time of the step: 20 + 604800 = 604820. The
        // same step also sets "revisado" to 20.
        QCOMPARE(last.value("hasta").toDouble(), 20.0 + 7 * 86400);
        QCOMPARE(suspended.value("revisado").toDouble(), 20.0);
        // Only the newest entry is lifted; the warning before it stays in force, and so does the
        // suspension in the record passed in.
        const QJsonObject lifted = ModerationStore::lift_last(suspended);
        QVERIFY(lifted["historial"].toArray()[1].toObject().value("quitada").toBool());
        QVERIFY(!lifted["historial"].toArray()[0].toObject().value("quitada").toBool());
        QVERIFY(!suspended["historial"].toArray()[1].toObject().value("quitada").toBool());
        QCOMPARE(ModerationStore::dismiss(lifted, 99).value("revisado").toDouble(), 99.0);
    }

    // A report is pending when its date is strictly later than "revisado": the same second counts
    // as reviewed, one second more does not. A record without "revisado" leaves the report
    // pending, and a report without a date has time 0.
    void report_times() {
        const QJsonObject rec{{"revisado", 1'800'000'000.0}};
        QCOMPARE(ModerationStore::report_time({{"fecha", "2027-01-15T08:00:00Z"}}), 1'800'000'000.0);
        QCOMPARE(ModerationStore::report_time({}), 0.0);
        QVERIFY(!ModerationStore::is_pending({{"fecha", "2027-01-15T08:00:00Z"}}, rec));
        QVERIFY(ModerationStore::is_pending({{"fecha", "2027-01-15T08:00:01Z"}}, rec));
        QVERIFY(ModerationStore::is_pending({{"fecha", "2027-01-15T08:00:01Z"}}, {}));
    }

    // The second argument is a time, and only a warning later than it is returned. The warning at
    // 200 was lifted and the entry at 300 is a suspension, so 150 is the newest that counts.
    // Asking with 150 itself gives nothing.
    void pending_warning() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sanciones.json");
        write_all(path, sanctions_file("a", {entry("aviso", 100), entry("aviso", 200, true),
                                             entry("aviso", 150), entry("suspension", 300)}));
        ModerationStore s(path);
        QCOMPARE(s.pending_warning("a", 0), QJsonObject({{"motivo", "trampa"}, {"hora", 150}}));
        QCOMPARE(s.pending_warning("a", 120), QJsonObject({{"motivo", "trampa"}, {"hora", 150}}));
        QCOMPARE(s.pending_warning("a", 150), QJsonObject());
        QCOMPARE(s.pending_warning("b", 0), QJsonObject());
    }

    // A new version is seen at the next refresh; one that cannot be read leaves the sanctions in
    // force, as does a deleted file, until a readable version arrives.
    void refresh_keeps_last_readable_sanctions() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sanciones.json");
        ModerationStore s(path);
        QCOMPARE(s.blocking("a", NOW), QJsonObject());
        write_all(path, sanctions_file("a", {entry("permanente", 1)}));
        s.refresh();
        QCOMPARE(s.blocking("a", NOW).value("tipo").toString(), QString("permanente"));

        // JSON cut off in the middle. The ban read before must survive it, or a half-written file
        // would let everyone back in.
        write_all(path, "{\"a\": {\"historial\": [");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("siguen las sanciones anteriores"));
        s.refresh();
        QCOMPARE(s.blocking("a", NOW).value("tipo").toString(), QString("permanente"));
        s.refresh(); // the same unreadable version is not read again
        QFile::remove(path);
        s.refresh();
        QCOMPARE(s.blocking("a", NOW).value("tipo").toString(), QString("permanente"));

        // A readable version replaces the whole set instead of being merged, so the ban on "a"
        // ends because the new file no longer names it.
        write_all(path, sanctions_file("b", {entry("permanente", 1)}));
        s.refresh();
        QCOMPARE(s.blocking("a", NOW), QJsonObject());
        QCOMPARE(s.blocking("b", NOW).value("tipo").toString(), QString("permanente"));
    }

    void database_mode_reads_tables_only() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sanciones.json");
        write_all(path, sanctions_file("a", {entry("permanente", 1)}));
        ModerationStore s(path);
        Database db;
        // Attaching the database discards what the constructor read from the file. The value 5 is
        // not a record: it reads as an empty sanction but still counts in size(), which gives the
        // 2 below.
        s.use_database(&db, {{"b", record({entry("permanente", 1)})}, {"c", 5}});
        QCOMPARE(s.blocking("a", NOW), QJsonObject());
        QVERIFY(!s.blocking("b", NOW).isEmpty());
        QCOMPARE(s.sanction("c"), QJsonObject());
        write_all(path, sanctions_file("z", {entry("permanente", 1)}));
        s.refresh(); // nothing in database mode
        QCOMPARE(s.size(), 2);
        // Replaces everything in memory, and no key is marked for writing: the store does not send
        // sanctions back to the database.
        s.set_sanctions({});
        QCOMPARE(s.blocking("b", NOW), QJsonObject());
        QVERIFY(db.marked("sanciones").isEmpty());
    }

    // A missing file and an unreadable one both give an empty object; only the flag tells them
    // apart, true for the first and false for the second. Entries are indented with tabs, unlike
    // the four spaces of QJsonDocument. A missing folder is not created, so writing there fails.
    void file_helpers() {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.json");
        bool ok = false;
        QCOMPARE(ModerationStore::read_file(path, &ok), QJsonObject());
        QVERIFY(ok);
        QVERIFY(ModerationStore::write_file(path, {{"a", record({entry("aviso", 1)})}}));
        QVERIFY(read_all(path).contains("\n\t\"a\""));
        QCOMPARE(ModerationStore::read_file(path).keys(), QStringList({"a"}));
        write_all(path, "nope");
        QCOMPARE(ModerationStore::read_file(path, &ok), QJsonObject());
        QVERIFY(!ok);
        QVERIFY(!ModerationStore::write_file(dir.filePath("no/dir/s.json"), {}));
    }
};

QTEST_GUILESS_MAIN(TstModerationStore)
#include "tst_moderation_store.moc"
