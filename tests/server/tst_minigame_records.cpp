// Minigame records: submitting scores, weekly tables, renames and storage.
#include "server/minigame_records.h"

#include "core/cosmetics.h"
#include "fixtures/stores/backends.h"

#include <QJsonArray>
#include <QtTest>

using namespace stores;

namespace {

// 3600 after the start of week 10. The small offsets the tests add stay in that week, and T0 -
// WEEK falls in week 9.
const double T0 = double(Cosmetics::SHOP_EPOCH) + 10 * Cosmetics::WEEK + 3600;

// Flattens one game's table to "name=points" strings in table order, so a single comparison checks
// order, names and scores together. A game that is absent gives the same empty list as a game
// without scores.
QStringList names(const QJsonObject& tables, const QString& game) {
    QStringList out;
    for (const QJsonValue& v : tables.value(game).toArray())
        out.append(v.toObject().value("nombre").toString() + "=" +
                   QString::number(v.toObject().value("puntos").toInteger()));
    return out;
}

} // namespace

class TstMinigameRecords : public QObject {
    Q_OBJECT

private slots:
    // The instant just before the epoch must give -1, so the division has to round down.
    // Truncating towards zero would give 0 and merge two different weeks.
    void week_of() {
        QCOMPARE(MinigameRecords::week_of(double(Cosmetics::SHOP_EPOCH)), 0);
        QCOMPARE(MinigameRecords::week_of(double(Cosmetics::SHOP_EPOCH) - 1), -1);
        QCOMPARE(MinigameRecords::week_of(double(Cosmetics::SHOP_EPOCH) + Cosmetics::WEEK - 1), 0);
        QCOMPARE(MinigameRecords::week_of(double(Cosmetics::SHOP_EPOCH) + Cosmetics::WEEK), 1);
    }

    // The answer is what submit returns: -1 for a refusal, otherwise a place in the table. 20000
    // and 20001 sit on either side of the limit for desencripta.
    void refusals_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("game");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<int>("answer");
        QTest::newRow("highest accepted") << "a" << "desencripta" << qint64(20000) << 1;
        QTest::newRow("above highest") << "a" << "desencripta" << qint64(20001) << -1;
        QTest::newRow("zero") << "a" << "corredor" << qint64(0) << -1;
        QTest::newRow("unknown game") << "a" << "tetris" << qint64(5) << -1;
        QTest::newRow("no identity") << "" << "atrapa" << qint64(5) << -1;
    }
    // The follow-up score comes 1 after the refused one, inside the gap of 5 that
    // spacing_between_scores requires. For rows with identity "a" it is accepted only if the
    // refusal left no time behind.
    void refusals() {
        QFETCH(QString, identity);
        QFETCH(QString, game);
        QFETCH(qint64, points);
        QFETCH(int, answer);
        MinigameRecords r;
        QCOMPARE(r.submit(identity, "N", game, points, T0), answer);
        // A refusal does not start the spacing.
        if (answer < 0)
            QCOMPARE(r.submit("a", "N", "atrapa", 5, T0 + 1), 1);
    }

    // The gap belongs to the identity, not to the game: a score in atrapa holds back one in
    // esquiva. A gap of exactly 5 is enough, and it is counted from the last accepted score, so
    // the refusal at T0 + 4 does not push T0 + 5 back.
    void spacing_between_scores() {
        MinigameRecords r;
        QCOMPARE(r.submit("a", "A", "atrapa", 10, T0), 1);
        QCOMPARE(r.submit("a", "A", "esquiva", 10, T0 + 4), -1);
        QCOMPARE(r.submit("a", "A", "esquiva", 10, T0 + 5), 1);
        QCOMPARE(r.submit("a", "A", "esquiva", 5, T0 + 10), 1); // not better: its place
        QCOMPARE(r.submit("a", "A", "esquiva", 50, T0 + 14), -1); // the weaker one still counted
    }

    void table_order_and_limits() {
        MinigameRecords r;
        // Ten identities can submit at the same instant because the spacing is kept for each of
        // them apart. Scores fall from 1000 to 100, so each newcomer lands last, at place i + 1.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(r.submit(QString("p%1").arg(i), QString("P%1").arg(i), "corredor",
                              1000 - 100 * i, T0),
                     i + 1);
        // 0 means accepted but outside the ten shown. On a tie the earlier score keeps its place.
        QCOMPARE(r.submit("late", "L", "corredor", 100, T0), 0); // equals the 10th
        QCOMPARE(names(r.tables(T0), "corredor").last(), QString("P9=100"));
        QCOMPARE(r.submit("mid", "M", "corredor", 750, T0), 4); // after the 800, before 700
        QCOMPARE(names(r.tables(T0), "corredor").size(), 10);
        QCOMPARE(names(r.tables(T0), "corredor").last(), QString("P8=200"));
        // P9 was pushed out of the ten by the 750 and comes back second, between 1000 and 900. T0
        // + 10 is needed because p9 already played at T0.
        QCOMPARE(r.submit("p9", "P9", "corredor", 950, T0 + 10), 2); // moves up, one entry
        const QStringList t = names(r.tables(T0), "corredor");
        QCOMPARE(t.mid(0, 3), QStringList({"P0=1000", "P9=950", "P1=900"}));
        QCOMPARE(t.count("P9=950"), 1);
        QCOMPARE(t.size(), 10);
    }

    void weeks_and_renames() {
        MinigameRecords r;
        r.submit("a", "Ana", "atrapa", 10, T0);
        const QJsonObject tables = r.tables(T0);
        QCOMPARE(tables.keys().size(), MinigameRecords::MAX.size());
        for (const auto& m : MinigameRecords::MAX)
            QVERIFY(tables.value(m.first).isArray());
        // The first instant of week 11. The best score is kept by week, so 3 takes first place
        // there although the same identity has 10 in week 10.
        const double next_week = double(Cosmetics::SHOP_EPOCH) + 11 * Cosmetics::WEEK;
        QVERIFY(r.tables(next_week).value("atrapa").toArray().isEmpty());
        QCOMPARE(r.submit("a", "Ana", "atrapa", 3, next_week), 1);
        r.rename("a", "Anita", next_week);
        QCOMPARE(names(r.tables(next_week), "atrapa"), QStringList({"Anita=3"}));
        QCOMPARE(names(r.tables(T0), "atrapa"), QStringList({"Ana=10"})); // older weeks keep it
    }

    void restart_finds_what_was_saved_data() { saved_backend_rows(); }
    void restart_finds_what_was_saved() {
        QFETCH(int, backend);
        // The two lambdas are the two ways to build the store: on a file path, or attached to a
        // database with the rows loaded from its table. The test runs once for each back end.
        Env<MinigameRecords> env(
            Backend(backend), "minijuegos.json",
            [](const QString& p) { return std::make_unique<MinigameRecords>(p); },
            [](MinigameRecords& s, Database& db) { s.use_database(&db, load(db, "minijuegos")); });
        auto r = env.open();
        r->submit("a", "Ana", "atrapa", 10, T0);
        r->submit("b", "Beto", "atrapa", 30, T0);
        r->submit("c", "Cata", "corredor", 10, T0 - Cosmetics::WEEK);
        const QJsonObject now = r->tables(T0);
        r = env.restart(std::move(r));
        QCOMPARE(r->tables(T0), now);
        QCOMPARE(names(r->tables(T0 - Cosmetics::WEEK), "corredor"), QStringList({"Cata=10"}));
        // Loading and answering queries must not mark the file as changed.
        if (Backend(backend) == Backend::File)
            QCOMPARE(r->file().writes(), 0);
    }

    // Scores in a stored table that no play can reach are never shown, whatever the file says.
    void unreachable_stored_scores_hidden() {
        QTemporaryDir dir;
        const QString path = dir.filePath("minijuegos.json");
        {
            MinigameRecords r(path);
            r.submit("a", "Ana", "atrapa", 40, T0);
            r.submit("b", "Beto", "atrapa", 30, T0);
            r.submit("c", "Cata", "atrapa", 20, T0);
            // Scores are saved at the end of the frame, so this has to run before the file is read
            // back.
            end_frame();
        }
        // Shows that the untouched file loads in full, so the empty table at the end can only come
        // from the altered scores.
        QCOMPARE(names(MinigameRecords(path).tables(T0), "atrapa"),
                 QStringList({"Ana=40", "Beto=30", "Cata=20"}));
        QJsonObject doc = QJsonDocument::fromJson(read_all(path)).object();
        QCOMPARE(doc.size(), 1);
        const QString key = doc.keys().first();
        QJsonObject table = doc.value(key).toObject();
        QJsonArray top = table.value("top").toArray();
        // One score above the maximum, one negative and one that is not whole. They replace all
        // three entries, so nothing is left to show.
        const QJsonValue bad[] = {999999999, -5, 12.5};
        for (int i = 0; i < 3; ++i) {
            QJsonObject e = top.at(i).toObject();
            e.insert("puntos", bad[i]);
            top[i] = e;
        }
        table.insert("top", top);
        doc.insert(key, table);
        write_all(path, QJsonDocument(doc).toJson());
        QCOMPARE(names(MinigameRecords(path).tables(T0), "atrapa"), QStringList());
    }

    void damaged_file_and_failed_write() {
        QTemporaryDir dir;
        const QString path = dir.filePath("minijuegos.json");
        write_all(path, "garbage");
        // Must be set before the constructor, which reads the file and reports the damage. The
        // unreadable content is then kept under the .danado name.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("MinigameRecords: .* no es JSON"));
        MinigameRecords r(path);
        QCOMPARE(read_all(path + ".danado"), QByteArray("garbage"));
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path)); // a folder in the way: the write fails
        r.submit("a", "Ana", "atrapa", 10, T0);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no se pudo escribir"));
        end_frame();
        QVERIFY(r.file().dirty());
        QVERIFY(QDir(path).removeRecursively());
        // The failed write left Ana's score in memory and the store dirty. This new score sets off
        // another write, which carries both.
        r.submit("b", "Beto", "atrapa", 20, T0);
        end_frame();
        QVERIFY(!r.file().dirty());
        QCOMPARE(names(MinigameRecords(path).tables(T0), "atrapa"),
                 QStringList({"Beto=20", "Ana=10"}));
    }
};

QTEST_GUILESS_MAIN(TstMinigameRecords)
#include "tst_minigame_records.moc"
