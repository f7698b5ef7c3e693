// Operator notices: maintenance time, season start and feature switches, in file and database
// mode, and the shared writer that never replaces an unreadable document.
#include "server/feature_switch.h"
#include "server/maintenance.h"
#include "server/season_start.h"

#include "fixtures/stores/backends.h"

#include <QJsonDocument>
#include <QtTest>

using namespace stores;

namespace {

// Turns the callback read into a return value. The lambda writes to locals by reference, so this
// works only because the read answers before it returns. A read that calls back with nullopt and
// one that does not call back both end as nullopt.
std::optional<double> maintenance(Database* db, const QString& path) {
    std::optional<double> out;
    bool answered = false;
    Maintenance::read(db, path, [&](std::optional<double> v) {
        out = v;
        answered = true;
    });
    return answered ? out : std::optional<double>();
}

// An engaged but empty object means "no season date"; nullopt means that the notices could not be
// read. The tests rely on that difference.
std::optional<QJsonObject> season(Database* db, const QString& path) {
    std::optional<QJsonObject> out;
    SeasonStart::read(db, path, [&](std::optional<QJsonObject> v) { out = v; });
    return out;
}

// The switch reader takes the key to look up, unlike the two readers above, so the key is fixed
// here for the whole suite.
std::optional<bool> pet(Database* db, const QString& path) {
    std::optional<bool> out;
    FeatureSwitch::read(db, path, "mesa_mascota", [&](std::optional<bool> v) { out = v; });
    return out;
}

// Runs one writer call and returns the result it reports. It starts from false, so a writer that
// does not answer before returning fails the QVERIFY around it.
bool answer(std::function<void(std::function<void(bool)>)> call) {
    bool out = false;
    call([&](bool ok) { out = ok; });
    return out;
}

} // namespace

// A back end whose table loads fail.
class BrokenDatabase : public Database {
public:
    // Answers nullopt at once, the database counterpart of a file that does not parse.
    void load_table(const QString&, TableCallback done) override { done(std::nullopt); }
};

// QtTest runs each private slot as a test, and readers_data() feeds readers() one row at a time.
// The file tests make their own temporary directory and the database tests their own Database, so
// no test depends on another's notices.
class TstNoticesStore : public QObject {
    Q_OBJECT

private slots:
    // The columns hold the document and the three answers expected from it. 0.0, an empty object
    // and false stand for "no such notice", and a row changes at most one of them, which also
    // checks that one notice does not leak into another's reader.
    void readers_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("hora");
        QTest::addColumn<QJsonObject>("date");
        QTest::addColumn<bool>("switch_on");
        // The empty byte array makes readers() skip writing, so the path really does not exist.
        QTest::newRow("missing file") << QByteArray() << 0.0 << QJsonObject() << false;
        QTest::newRow("empty maintenance notice") << QByteArray("{\"mantenimiento\": {}}") << 0.0
                                                  << QJsonObject() << false;
        QTest::newRow("maintenance time") << QByteArray("{\"mantenimiento\": {\"hora\": 1234.5}}")
                                          << 1234.5 << QJsonObject() << false;
        // A bare number under the key is not taken as the time: the answer is 0, not 99.
        QTest::newRow("maintenance not an object") << QByteArray("{\"mantenimiento\": 99}") << 0.0
                                                   << QJsonObject() << false;
        // The text is split into numbers, so "03" becomes month 3 and "01" day 1.
        QTest::newRow("season date") << QByteArray("{\"temporada\": {\"inicio\": \"2027-03-01\"}}")
                                     << 0.0 << QJsonObject{{"year", 2027}, {"month", 3}, {"day", 1}}
                                     << false;
        // A well-formed date can still be refused. The answer is then the empty object, as for no
        // date, and not nullopt.
        QTest::newRow("season in 2025") << QByteArray("{\"temporada\": {\"inicio\": \"2025-03-01\"}}")
                                        << 0.0 << QJsonObject() << false;
        // 29 March exists in the calendar, yet this day is refused as well.
        QTest::newRow("season day 29") << QByteArray("{\"temporada\": {\"inicio\": \"2027-03-29\"}}")
                                       << 0.0 << QJsonObject() << false;
        QTest::newRow("switch on") << QByteArray("{\"mesa_mascota\": {\"activo\": true}}") << 0.0
                                   << QJsonObject() << true;
        // Only a JSON boolean turns the switch on; the text "true" reads as off.
        QTest::newRow("switch as text") << QByteArray("{\"mesa_mascota\": {\"activo\": \"true\"}}")
                                        << 0.0 << QJsonObject() << false;
    }
    void readers() {
        QFETCH(QByteArray, file);
        QFETCH(double, hora);
        QFETCH(QJsonObject, date);
        QFETCH(bool, switch_on);
        QTemporaryDir dir;
        const QString path = dir.filePath("avisos.json");
        if (!file.isEmpty())
            write_all(path, file);
        // A null database selects file mode. The expected value is an engaged optional, so a
        // missing notice has to answer 0.0 and nullopt would fail.
        QCOMPARE(maintenance(nullptr, path), std::optional<double>(hora));
        QCOMPARE(season(nullptr, path), std::optional<QJsonObject>(date));
        QCOMPARE(pet(nullptr, path), std::optional<bool>(switch_on));
        // The same document in the database.
        Database db;
        // Parsing empty bytes gives an empty object, so the missing file row becomes a database
        // without notices.
        const QJsonObject doc = QJsonDocument::fromJson(file).object();
        // Each top-level key of the document becomes one entry of the "avisos" table, the same
        // layout that the readers expect in the file.
        Database::Batch batch;
        for (auto it = doc.begin(); it != doc.end(); ++it)
            batch["avisos"].insert(it.key(), it.value());
        db.write_now(batch, [](bool) {});
        // With a database given, the path plays no part, so the answers have to come from the
        // table.
        QCOMPARE(maintenance(&db, QString()), std::optional<double>(hora));
        QCOMPARE(season(&db, QString()), std::optional<QJsonObject>(date));
        QCOMPARE(pet(&db, QString()), std::optional<bool>(switch_on));
    }

    void unreadable_document_answers_nothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("avisos.json");
        // Cut off after the colon, so the parser fails. Unlike the missing file, which reads as 0,
        // an empty object and false, this must give nullopt from all three readers.
        write_all(path, "{\"mantenimiento\": ");
        QVERIFY(!maintenance(nullptr, path));
        QVERIFY(!season(nullptr, path));
        QVERIFY(!pet(nullptr, path));
        BrokenDatabase db;
        QVERIFY(!maintenance(&db, QString()));
        QVERIFY(!pet(&db, QString()));
    }

    // Each writer touches only its key; removing a notice deletes the key.
    void writers_keep_other_keys() {
        QTemporaryDir dir;
        const QString path = dir.filePath("avisos.json");
        // "ajeno" belongs to none of the three writers and has to survive every step below.
        write_all(path, "{\"ajeno\": {\"x\": 1}, \"mesa_mascota\": {\"activo\": true}}");
        // Switching off removes the whole entry instead of storing false, which is why the
        // expected document has no "mesa_mascota".
        QVERIFY(answer([&](auto done) { FeatureSwitch::write(nullptr, path, "mesa_mascota", false, done); }));
        QVERIFY(answer([&](auto done) { Maintenance::write(nullptr, path, 500, done); }));
        QVERIFY(answer([&](auto done) { SeasonStart::write(nullptr, path, "2027-01-05", done); }));
        QCOMPARE(QJsonDocument::fromJson(read_all(path)).object(),
                 QJsonObject({{"ajeno", QJsonObject{{"x", 1}}},
                              {"mantenimiento", QJsonObject{{"hora", 500}}},
                              {"temporada", QJsonObject{{"inicio", "2027-01-05"}}}}));
        // A time of 0 is the request to remove the notice, matching the 0 that the reader answers
        // when there is none.
        QVERIFY(answer([&](auto done) { Maintenance::write(nullptr, path, 0, done); }));
        QVERIFY(answer([&](auto done) { SeasonStart::write(nullptr, path, "", done); }));
        QCOMPARE(QJsonDocument::fromJson(read_all(path)).object(),
                 QJsonObject({{"ajeno", QJsonObject{{"x", 1}}}}));
        // The document is written in compact form, on a single line.
        QVERIFY(!read_all(path).contains('\n'));
    }

    void writer_creates_missing_file() {
        QTemporaryDir dir;
        const QString path = dir.filePath("avisos.json");
        // write_key() returns its result directly, without a callback. A missing file counts as an
        // empty document here, whereas a damaged one is refused in the next test.
        QVERIFY(Maintenance::write_key(path, "mesa_mascota", QJsonObject{{"activo", true}}));
        QCOMPARE(pet(nullptr, path), std::optional<bool>(true));
    }

    // A document the operators wrote that does not parse is never replaced; a failed write
    // answers false.
    void writer_never_replaces_unreadable_document() {
        QTemporaryDir dir;
        const QString path = dir.filePath("avisos.json");
        const QByteArray damaged = "{\"temporada\": {\"inicio\": \"2027-";
        write_all(path, damaged);
        // The expected message has to be registered before the call that logs it. QtTest also
        // fails the test if it does not appear, so this checks the warning too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no se reemplaza"));
        // Even a removal is refused, because the other keys of a damaged document cannot be
        // carried over. The bytes on disk must stay exactly as they were.
        QVERIFY(!answer([&](auto done) { Maintenance::write(nullptr, path, 0, done); }));
        QCOMPARE(read_all(path), damaged);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no se pudo escribir"));
        // The parent directory does not exist, so the write itself fails. Passing nullopt asks for
        // the key's removal, and the failure is still reported although there was no key to
        // remove.
        QVERIFY(!Maintenance::write_key(dir.filePath("no/such/dir/avisos.json"), "x", std::nullopt));
    }

    void database_writes_at_once() {
        Database db;
        QVERIFY(answer([&](auto done) { Maintenance::write(&db, QString(), 900, done); }));
        QCOMPARE(load(db, "avisos").value("mantenimiento").toObject().value("hora").toDouble(), 900.0);
        QVERIFY(!db.pending()); // outside the write-behind
        // Zero removes the key from the table just as it does from the file.
        QVERIFY(answer([&](auto done) { Maintenance::write(&db, QString(), 0, done); }));
        QVERIFY(!load(db, "avisos").contains("mantenimiento"));
    }

    void season_format() {
        // Inverse of the reader's split: month 3 and day 1 are padded back to two digits.
        QCOMPARE(SeasonStart::format({{"year", 2027}, {"month", 3}, {"day", 1}}), QString("2027-03-01"));
        QCOMPARE(SeasonStart::format({}), QString());
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstNoticesStore)
#include "tst_notices_store.moc"
