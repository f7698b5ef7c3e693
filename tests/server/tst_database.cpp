// The write-behind engine: coalescing, writes in flight, retries, deletes and the base back end.
#include "server/database.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QtTest>

namespace {

// A back end that records every batch and can hold its answer or fail.
class RecordingDatabase : public Database {
public:
    QList<Batch> batches;
    QList<BoolCallback> held;
    bool hold = false;
    bool fail = false;

protected:
    void _write(const Batch& batch, BoolCallback done) override {
        batches.append(batch);
        if (hold)
            held.append(std::move(done));
        else
            done(!fail);
    }
};

// Runs the end of the current frame: the queued flushes.
void end_frame() { QCoreApplication::sendPostedEvents(); }

QJsonValue doc(int n) { return QJsonObject{{QStringLiteral("n"), n}}; }

} // namespace

class TstDatabase : public QObject {
    Q_OBJECT

    QHash<QString, QHash<QString, QJsonValue>> store;
    QList<QPair<double, std::function<void()>>> timers;

    void attach(Database& db, const QString& table) {
        db.connect_table(table, [this, table](const QString& key) -> Database::Doc {
            const auto& t = store[table];
            if (!t.contains(key))
                return std::nullopt;
            return t.value(key);
        });
    }
    // Retry timers land in `timers`; a test fires them by hand.
    void record_timers(Database& db) {
        db.set_timer([this](double s, std::function<void()> fn) { timers.append({s, fn}); });
    }
    void change(Database& db, const QString& table, const QString& key, int n) {
        store[table][key] = doc(n);
        db.changed(table, key);
        db.flush_soon();
    }
    // "a" of "cuentas" changed and its batch sent at the end of the frame, to a back end already
    // set to hold its answer or to fail; retry timers recorded.
    void first_batch(RecordingDatabase& db) {
        record_timers(db);
        attach(db, "cuentas");
        change(db, "cuentas", "a", 1);
        end_frame();
    }
    void drop(Database& db, const QString& table, const QString& key) {
        store[table].remove(key);
        db.changed(table, key);
        db.flush_soon();
    }

private slots:
    void init() {
        store.clear();
        timers.clear();
    }

    void tables_are_fixed() {
        QCOMPARE(Database::TABLES,
                 QStringList({"cuentas", "partidas", "amigos", "instituciones", "salas", "avisos",
                              "reportes", "sanciones", "entregas", "minijuegos"}));
    }

    // Any number of changes within a frame, over several tables, cost one batch holding each
    // key once in its last state.
    void coalesces_a_frame_data() {
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("tables");
        QTest::newRow("ten changes, one key") << 10 << 1 << 1;
        QTest::newRow("one change each, many keys") << 1 << 50 << 1;
        QTest::newRow("several tables") << 3 << 4 << 3;
    }
    void coalesces_a_frame() {
        QFETCH(int, changes);
        QFETCH(int, keys);
        QFETCH(int, tables);
        RecordingDatabase db;
        for (int t = 0; t < tables; ++t)
            attach(db, Database::TABLES.at(t));
        for (int c = 0; c < changes; ++c)
            for (int t = 0; t < tables; ++t)
                for (int k = 0; k < keys; ++k)
                    change(db, Database::TABLES.at(t), QString::number(k), c);
        QVERIFY(db.pending());
        QCOMPARE(db.batches.size(), 0); // nothing before the end of the frame
        end_frame();
        QCOMPARE(db.batches.size(), 1);
        const Database::Batch& b = db.batches.first();
        QCOMPARE(b.size(), tables);
        for (auto it = b.cbegin(); it != b.cend(); ++it) {
            QCOMPARE(it->size(), keys);
            for (const Database::Doc& d : *it)
                QCOMPARE(*d, doc(changes - 1));
        }
        QCOMPARE(db.writes(), 1);
        QVERIFY(!db.pending());
        end_frame();
        QCOMPARE(db.batches.size(), 1);
    }

    // A change made while a batch is in flight never alters it and goes out in the next batch,
    // which starts at the end of the frame in which the first one ended.
    void change_during_write_in_flight() {
        RecordingDatabase db;
        db.hold = true;
        first_batch(db);
        QCOMPARE(db.batches.size(), 1);
        QVERIFY(db.busy());
        change(db, "cuentas", "a", 2);
        change(db, "cuentas", "b", 1);
        end_frame();
        QCOMPARE(db.batches.size(), 1); // at most one batch in flight
        QCOMPARE(*db.batches[0]["cuentas"]["a"], doc(1));
        db.hold = false;
        db.held.takeFirst()(true);
        QCOMPARE(db.batches.size(), 1); // not before the end of this frame
        end_frame();
        QCOMPARE(db.batches.size(), 2);
        QCOMPARE(db.batches[1]["cuentas"].size(), 2);
        QCOMPARE(*db.batches[1]["cuentas"]["a"], doc(2));
        QCOMPARE(db.writes(), 2);
    }

    // A failed batch is marked again and retried RETRY_DELAY later, re-read from the sources,
    // merged with newer changes; a key deleted meanwhile goes out as a delete.
    void retry_after_failed_batch() {
        RecordingDatabase db;
        record_timers(db);
        attach(db, "amigos");
        db.fail = true;
        change(db, "amigos", "a", 1);
        change(db, "amigos", "b", 1);
        end_frame();
        QCOMPARE(db.batches.size(), 1);
        QCOMPARE(db.writes(), 0);
        QCOMPARE(db.marked("amigos"), QSet<QString>({"a", "b"}));
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers[0].first, Database::RETRY_DELAY);
        end_frame();
        QCOMPARE(db.batches.size(), 1); // no retry before the delay

        db.fail = false;
        store["amigos"]["a"] = doc(5); // newer content, not marked again by the store
        drop(db, "amigos", "b");
        change(db, "amigos", "c", 1);
        end_frame();
        QCOMPARE(db.batches.size(), 1); // the changes wait for the retry
        timers.takeFirst().second();
        end_frame();
        QCOMPARE(db.batches.size(), 2);
        const Database::TableBatch& t = db.batches[1]["amigos"];
        QCOMPARE(t.size(), 3);
        QCOMPARE(*t["a"], doc(5));
        QVERIFY(!t["b"].has_value());
        QCOMPARE(*t["c"], doc(1));
        QCOMPARE(db.writes(), 1);
        QVERIFY(!db.pending());
    }

    void retry_repeats_until_success() {
        RecordingDatabase db;
        db.fail = true;
        first_batch(db);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(timers.size(), 1);
            timers.takeFirst().second();
            end_frame();
        }
        QCOMPARE(db.batches.size(), 4);
        db.fail = false;
        timers.takeFirst().second();
        end_frame();
        QCOMPARE(db.batches.size(), 5);
        QVERIFY(timers.isEmpty());
        QVERIFY(!db.pending());
    }

    // Against a back end that keeps failing, changes made while the retry is awaited only
    // accumulate: one request per retry, one timer at a time; after a success every changed
    // frame is written again at its end. "scheduled during write": a flush asked for while the
    // failing batch was in flight waits as well.
    void failing_backend_waits_for_retry_data() {
        QTest::addColumn<bool>("scheduled_during_write");
        QTest::newRow("changes after the failure") << false;
        QTest::newRow("scheduled during write") << true;
    }
    void failing_backend_waits_for_retry() {
        QFETCH(bool, scheduled_during_write);
        RecordingDatabase db;
        record_timers(db);
        attach(db, "cuentas");
        db.fail = true;
        db.hold = scheduled_during_write;
        change(db, "cuentas", "k0", 0);
        end_frame();
        if (scheduled_during_write) {
            change(db, "cuentas", "k0", 1); // flush_soon while busy: scheduled
            db.hold = false;
            db.held.takeFirst()(false);
        }
        QCOMPARE(db.batches.size(), 1);
        QVERIFY(db.waiting_retry());
        for (int round = 0; round < 3; ++round) {
            for (int frame = 1; frame <= 5; ++frame) {
                change(db, "cuentas", QStringLiteral("k%1").arg(frame), round);
                end_frame();
            }
            QCOMPARE(db.batches.size(), round + 1);
            QCOMPARE(timers.size(), 1);
            QCOMPARE(db.marked("cuentas").size(), 6);
            QVERIFY(db.pending());
            timers.takeFirst().second();
            QCOMPARE(db.batches.size(), round + 1); // the retry goes out at the end of the frame
            end_frame();
            QCOMPARE(db.batches.size(), round + 2);
            QCOMPARE(db.batches.last()["cuentas"].size(), 6);
            QCOMPARE(*db.batches.last()["cuentas"]["k1"], doc(round));
        }
        QCOMPARE(timers.size(), 1);
        db.fail = false;
        timers.takeFirst().second();
        end_frame();
        QCOMPARE(db.batches.size(), 5);
        QCOMPARE(db.writes(), 1);
        QVERIFY(!db.waiting_retry());
        QVERIFY(!db.pending());
        for (int frame = 0; frame < 3; ++frame) {
            change(db, "cuentas", "k0", 10 + frame);
            end_frame();
            QCOMPARE(db.batches.size(), 6 + frame);
        }
        QVERIFY(timers.isEmpty());
    }

    // flush_now while a retry is awaited (at shutdown) writes at once; a failure then starts no
    // second timer, a success lets the next changes go out at the end of their frame.
    void flush_now_during_retry_wait_data() {
        QTest::addColumn<bool>("fails_again");
        QTest::newRow("succeeds") << false;
        QTest::newRow("fails again") << true;
    }
    void flush_now_during_retry_wait() {
        QFETCH(bool, fails_again);
        RecordingDatabase db;
        db.fail = true;
        first_batch(db);
        change(db, "cuentas", "b", 1);
        db.fail = fails_again;
        std::optional<bool> answer;
        db.flush_now([&](bool ok) { answer = ok; });
        QVERIFY(answer);
        QCOMPARE(*answer, !fails_again);
        QCOMPARE(db.batches.size(), 2);
        QCOMPARE(db.batches[1]["cuentas"].keys(), QStringList({"a", "b"}));
        QCOMPARE(timers.size(), 1);
        QCOMPARE(db.waiting_retry(), fails_again);
        change(db, "cuentas", "c", 1);
        end_frame();
        QCOMPARE(db.batches.size(), fails_again ? 2 : 3);
        db.fail = false;
        timers.takeFirst().second();
        end_frame();
        QCOMPARE(db.batches.size(), 3);
        QVERIFY(!db.pending());
        QVERIFY(timers.isEmpty());
    }

    // A key whose source gives nothing, or a table with no source, is deleted.
    void deletes_data() {
        QTest::addColumn<bool>("with_source");
        QTest::newRow("source gives nothing") << true;
        QTest::newRow("no source") << false;
    }
    void deletes() {
        QFETCH(bool, with_source);
        Database db;
        db.write_now({{"reportes", {{"r1", doc(1)}, {"r2", doc(2)}}}}, [](bool) {});
        if (with_source)
            attach(db, "reportes");
        db.changed("reportes", "r1");
        db.flush_soon();
        end_frame();
        std::optional<Database::Table> table;
        db.load_table("reportes", [&](std::optional<Database::Table> t) { table = t; });
        QVERIFY(table);
        QCOMPARE(table->keys(), QStringList({"r2"}));
    }

    // flush_now waits for the batch in flight, then writes the rest at once; it answers false
    // when keys are left marked because that write failed.
    void flush_now_waits_for_flight_data() {
        QTest::addColumn<bool>("second_fails");
        QTest::newRow("succeeds") << false;
        QTest::newRow("fails") << true;
    }
    void flush_now_waits_for_flight() {
        QFETCH(bool, second_fails);
        RecordingDatabase db;
        db.hold = true;
        first_batch(db);
        change(db, "cuentas", "b", 1);
        std::optional<bool> answer;
        db.flush_now([&](bool ok) { answer = ok; });
        QVERIFY(!answer);
        QCOMPARE(db.batches.size(), 1);
        db.hold = false;
        db.fail = second_fails;
        db.held.takeFirst()(true);
        QCOMPARE(db.batches.size(), 2); // written at once, not at the end of the frame
        QCOMPARE(db.batches[1]["cuentas"].keys(), QStringList({"b"}));
        QVERIFY(answer);
        QCOMPARE(*answer, !second_fails);
        QCOMPARE(db.pending(), second_fails);
    }

    void flush_now_with_nothing_marked() {
        RecordingDatabase db;
        std::optional<bool> answer;
        db.flush_now([&](bool ok) { answer = ok; });
        QVERIFY(answer && *answer);
        QVERIFY(db.batches.isEmpty());
    }

    void write_now_leaves_marks() {
        RecordingDatabase db;
        attach(db, "cuentas");
        db.changed("cuentas", "a");
        std::optional<bool> answer;
        db.write_now({{"avisos", {{"mantenimiento", Database::Doc{}}}}},
                     [&](bool ok) { answer = ok; });
        QVERIFY(answer && *answer);
        QCOMPARE(db.batches.size(), 1);
        QCOMPARE(db.batches[0].keys(), QStringList({"avisos"}));
        QCOMPARE(db.marked("cuentas"), QSet<QString>({"a"}));
        QCOMPARE(db.writes(), 0);
    }

    void base_load_table_is_a_copy() {
        Database db;
        std::optional<Database::Table> table;
        db.load_table("salas", [&](std::optional<Database::Table> t) { table = t; });
        QVERIFY(table && table->isEmpty());
        db.write_now({{"salas", {{"x", doc(1)}}}}, [](bool) {});
        db.load_table("salas", [&](std::optional<Database::Table> t) { table = t; });
        table->insert("y", doc(2));
        (*table)["x"] = doc(9);
        db.load_table("salas", [&](std::optional<Database::Table> t) { table = t; });
        QCOMPARE(table->size(), 1);
        QCOMPARE(table->value("x"), doc(1));
        bool ready = false;
        db.setup([&](bool ok) { ready = ok; });
        QVERIFY(ready);
    }

    // A batch copies documents when it is built, so changing the store afterwards leaves a
    // batch in flight as it was.
    void batch_is_a_snapshot() {
        RecordingDatabase db;
        db.hold = true;
        first_batch(db);
        store["cuentas"]["a"] = doc(2);
        QCOMPARE(*db.batches[0]["cuentas"]["a"], doc(1));
        db.held.takeFirst()(true);
    }

    void destroyed_while_in_flight() {
        auto db = std::make_unique<RecordingDatabase>();
        db->hold = true;
        first_batch(*db);
        auto done = db->held.takeFirst();
        db.reset();
        done(true); // a late answer after destruction is ignored
        end_frame();
    }
};

QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
