// Account store storage: reading the file at start-up, damaged files, and restarts on every
// back end.
#include "server/stats_store.h"

#include "fixtures/stores/backends.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtTest>

using namespace stores;

namespace {

// Checks that accounts and matches survive being saved and loaded, and that damaged files are set
// aside. The reading test parses each sample with Qt as the reference, opens a store on the same
// bytes, and compares accounts, ranking and a rewrite with that reference. The restart test uses
// the environment built here to open a store on a chosen back end, fill it, replace it with a new
// one and compare. The remaining tests work on a file directly, including one large enough to be
// written while the store keeps changing.
Env<StatsStore> env_for(Backend b) {
    return Env<StatsStore>(
        b, "estadisticas.json", [](const QString& p) { return std::make_unique<StatsStore>(p); },
        [](StatsStore& s, Database& db) {
            // Accounts and matches are separate tables, and both are loaded from the database and
            // handed over together, so a reopened store sees the rows saved before the restart.
            s.use_database(&db, load(db, StatsStore::ACCOUNTS_TABLE),
                           load(db, StatsStore::MATCHES_TABLE));
        });
}

} // namespace

// Every test has its own temporary folder or environment, so files left by one cannot be read by
// another.
class TstStatsStoreFile : public QObject {
    Q_OBJECT

private slots:
    // The start-up splits the file without parsing every account; what it reads must be what
    // a full parse reads, and whatever a full parse rejects is a damaged file.
    void file_reading_data() {
        // The bytes are the whole file. "valid" tells whether Qt parses them and finds an object
        // at the top, not whether the records inside are well formed.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QByteArray(R"({"cuentas": {"a": {"nombre": "Ana", "pr": 12}}})")
                               << true;
        // One key contains an escaped quote, and one name ends in an escaped backslash just before
        // its closing quote. Skipping text without pairing the escapes would run past its end.
        QTest::newRow("escapes and unicode")
            << QByteArray("{\"cuentas\": {\"a\\\"b\": {\"nombre\": \"Jos\\u00e9 \xc3\xb1\\n\", "
                          "\"pais\": \"MX\"}, \"\xe2\x82\xac\": {\"nombre\": \"e\\\\\"}}}")
            << true;
        // The number forms must agree with a full parse: 1.5e2 is 150, 1E+1 is 10, and -0.0 counts
        // as zero.
        QTest::newRow("numbers") << QByteArray(R"({"cuentas": {"a": {"nombre": "A", "pr": 1.5e2,
                                     "victorias": -0.0, "clasificadas": 1E+1, "bits": 0}}})")
                                 << true;
        // Accounts that are a number or a list are still accounts and read as default records, so
        // they count in the size. The nested lists test that brackets are matched.
        QTest::newRow("odd values") << QByteArray(R"( { "cuentas" : { "a" : 5 , "b" : [ ] ,
                                         "c" : { "nombre" : 42 , "pais" : null, "x": [{}, [true, false]] } } ,
                                         "partidas" : { } } )")
                                    << true;
        // The key appears twice but makes one account, so the split has to choose the same record
        // as the full parse.
        QTest::newRow("repeated key") << QByteArray(R"({"cuentas": {"a": {"pr": 1}, "a": {"pr": 2, "nombre": "A"}}})")
                                      << true;
        // Without a "cuentas" key, the top level itself is the map of accounts.
        QTest::newRow("older layout") << QByteArray(R"({"a": {"nombre": "Ana"}, "b": {"pr": 3}})")
                                      << true;
        // "cuentas" is a list here, so it cannot be the accounts map. The top level is used,
        // giving two accounts: "cuentas" and "x".
        QTest::newRow("cuentas not an object") << QByteArray(R"({"cuentas": [1], "x": {"pr": 1}})")
                                               << true;
        QTest::newRow("trailing garbage") << QByteArray(R"({"cuentas": {}} x)") << false;
        QTest::newRow("leading zero") << QByteArray(R"({"cuentas": {"a": {"pr": 01}}})") << false;
        QTest::newRow("bare minus") << QByteArray(R"({"cuentas": {"a": {"pr": -}}})") << false;
        // Qt's parser takes these; the split refuses them and the full parse reads the file.
        QTest::newRow("lenient escape") << QByteArray(R"({"cuentas": {"a": {"nombre": "\q"}}})")
                                        << true;
        QTest::newRow("bad unicode escape") << QByteArray(R"({"cuentas": {"a": {"nombre": "\u12"}}})")
                                            << false;
        // The byte c3 announces a two-byte character, but the closing quote follows it.
        QTest::newRow("invalid utf-8") << QByteArray("{\"cuentas\": {\"a\": {\"nombre\": \"\xc3\"}}}")
                                       << false;
        // Three bytes spell a character that fits in one, which UTF-8 forbids.
        QTest::newRow("overlong utf-8")
            << QByteArray("{\"cuentas\": {\"a\": {\"nombre\": \"\xe0\x80\xaf\"}}}") << false;
        // These bytes encode half of a surrogate pair, which is not a character in UTF-8.
        QTest::newRow("utf-8 surrogate")
            << QByteArray("{\"cuentas\": {\"a\": {\"nombre\": \"\xed\xa0\x80\"}}}") << false;
        QTest::newRow("four-byte utf-8")
            << QByteArray("{\"cuentas\": {\"a\": {\"nombre\": \"\xf0\x9f\x98\x80\"}}}") << true;
        // Strict JSON wants a line break in text to be escaped; Qt accepts it raw, so the file
        // counts as valid.
        QTest::newRow("raw line break in text")
            << QByteArray("{\"cuentas\": {\"a\": {\"nombre\": \"x\ny\"}}}") << true;
        QTest::newRow("missing comma") << QByteArray(R"({"cuentas": {"a": {} "b": {}}})") << false;
        QTest::newRow("trailing comma") << QByteArray(R"({"cuentas": {"a": {},}})") << false;
        QTest::newRow("bad literal") << QByteArray(R"({"cuentas": {"a": {"nombre_propio": tru}}})")
                                     << false;
        QTest::newRow("empty file") << QByteArray() << false;
        // This is correct JSON, but there is no object at the top, so it is handled as a damaged
        // file.
        QTest::newRow("top level list") << QByteArray("[{}]") << false;
    }
    void file_reading() {
        QFETCH(QByteArray, file);
        QFETCH(bool, valid);
        QJsonParseError err;
        const QJsonDocument full = QJsonDocument::fromJson(file, &err);
        // Checks the row itself against Qt first, so that a wrong "valid" flag is not mistaken for
        // an error of the store.
        QCOMPARE(err.error == QJsonParseError::NoError && full.isObject(), valid);
        QTemporaryDir dir;
        const QString path = dir.filePath("estadisticas.json");
        write_all(path, file);
        // Must come before the store is built, because the message is sent while the file is read.
        // Qt Test also fails the test if the message never arrives.
        if (!valid)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no es JSON válido"));
        StatsStore s(path);
        if (!valid) {
            QCOMPARE(s.size(), 0);
            // The damaged bytes are kept unchanged next to the file, so nothing is lost by
            // starting empty.
            QCOMPARE(read_all(path + ".danado"), file);
            return;
        }
        QJsonObject accounts = full.object();
        // Repeats the store's choice of layout: the inner map when it is an object, otherwise the
        // whole top level.
        if (accounts.value("cuentas").isObject())
            accounts = accounts.value("cuentas").toObject();
        QCOMPARE(s.size(), accounts.size());
        StatsStore in_memory;
        for (auto it = accounts.begin(); it != accounts.end(); ++it) {
            QCOMPARE(s.account(it.key()), StatsStore::normalise(it.value()));
            const QJsonObject r = StatsStore::normalise(it.value());
            in_memory.set_name(it.key(), r.value("nombre").toString());
            in_memory.apply_ranked(it.key(), r.value("pr").toInteger());
        }
        // The ranking keys read during the split are those of the parsed accounts.
        for (auto it = accounts.begin(); it != accounts.end(); ++it)
            QCOMPARE(s.position(it.key()) > 0,
                     !StatsStore::normalise(it.value()).value("nombre").toString().isEmpty());
        // Unchanged accounts are written back as they were read.
        s.add_bits("zz", 1);
        // The bits given to "zz" make the file dirty, so closing rewrites it with the old accounts
        // beside the new one.
        QVERIFY(s.close());
        StatsStore again(path);
        for (auto it = accounts.begin(); it != accounts.end(); ++it)
            QCOMPARE(again.account(it.key()), StatsStore::normalise(it.value()));
        QCOMPARE(again.bits("zz"), 1);
        // The rewritten file must also be sound as a whole, which comparing accounts one by one
        // would not show.
        QVERIFY(QJsonDocument::fromJson(read_all(path)).isObject());
    }

    void older_layout_is_read() {
        QTemporaryDir dir;
        const QString path = dir.filePath("estadisticas.json");
        // There is no "cuentas" here, so "partidas" is not the match log but one more account.
        write_all(path, "{\"a\": {\"nombre\": \"Ana\", \"bits\": 30}, \"partidas\": {\"m\": {}}}");
        StatsStore s(path);
        QCOMPARE(s.bits("a"), 30);
        QCOMPARE(s.match_log_size(), 0);
        QVERIFY(s.has_account("partidas")); // the whole object is the accounts map
    }

    void restart_finds_what_was_saved_data() { saved_backend_rows(); }
    // Touches many kinds of stored data, notes what the store answers, restarts it and expects the
    // same answers.
    void restart_finds_what_was_saved() {
        QFETCH(int, backend);
        auto env = env_for(Backend(backend));
        auto s = env.open();
        s->set_custom_name("a", "Ana", 50);
        s->add_bits("a", 120);
        QVERIFY(s->give("a", "mascota:chip"));
        s->set_blocked("a", "b", true);
        s->set_country("a", "MX");
        s->add_pass_pts("a", 1, 80);
        s->set_pending_result("b", {{"tipo", "anulada"}});
        s->add_disconnection("b", 1000);
        s->start_match("m1", "pvp", {"a", "b"});
        // Opens the result before anything is recorded for it; end_result() below closes it.
        QVERIFY(s->begin_result("m1"));
        s->record_match("a", true, 3, 2, 1, 30, {{"modo", "1vs1"}, {"fecha", 99}});
        s->apply_ranked("a", 40);
        s->end_result("m1");
        // Left without a result on purpose, so after the restart it is the one match reported as
        // interrupted.
        s->start_match("m2", "educativo", {"a"});
        // Copies are taken now because the store is moved into restart() and cannot be asked
        // afterwards.
        const QJsonObject a = s->account("a");
        const QJsonObject b = s->account("b");
        const QJsonObject m1 = s->match_info("m1");
        s = env.restart(std::move(s));
        QVERIFY(s);
        QCOMPARE(s->account("a"), a);
        QCOMPARE(s->account("b"), b);
        QCOMPARE(s->match_info("m1"), m1);
        QCOMPARE(s->interrupted_matches(), QStringList({"m2"}));
        // Only a has a name, and accounts without one are not ranked.
        QCOMPARE(s->position("a"), 1);
        QCOMPARE(s->size(), 2);
    }

    // A file big enough to be written in the background: what changes while a write is in flight
    // is in the next one, and unchanged accounts (read straight from the file's bytes) survive
    // every rewrite.
    void big_file_is_written_in_the_background() {
        QTemporaryDir dir;
        const QString path = dir.filePath("estadisticas.json");
        {
            QByteArray out = "{\"cuentas\":{";
            const QByteArray pad(400, 'x');
            // The padding alone comes to 12000 times 400, or 4,800,000 bytes; the check below
            // confirms that this passes the background limit.
            for (int i = 0; i < 12000; ++i)
                out += (i ? "," : "") + QByteArray("\"u") + QByteArray::number(i) +
                       "\":{\"nombre\":\"n" + QByteArray::number(i) + "\",\"nota\":\"" + pad +
                       "\",\"bits\":7}";
            out += "},\"partidas\":{}}";
            QVERIFY(out.size() > JsonFile::BACKGROUND_BYTES);
            QVERIFY(JsonFile::write(path, out));
        }
        StatsStore s(path);
        s.add_bits("u1", 10);
        s.flush();
        // Confirms the write is still running; otherwise the next change would not test what
        // happens during one.
        QVERIFY(s.file().writing());
        s.add_bits("u2", 20); // while the first write is in flight
        // Keeps the event loop turning until the write has finished and the later change has been
        // written too.
        QTRY_VERIFY(!s.file().writing() && !s.file().dirty());
        // The first write carries u1 and the second u2, which came too late for the first.
        QCOMPARE(s.file().writes(), 2);
        QVERIFY(s.close());

        StatsStore again(path);
        QCOMPARE(again.size(), 12000);
        // Every account began with 7 bits: u1 has 7 + 10, u2 has 7 + 20, and the last account was
        // never touched.
        QCOMPARE(again.bits("u1"), 17);
        QCOMPARE(again.bits("u2"), 27);
        QCOMPARE(again.bits("u11999"), 7);
    }

    void damaged_file_starts_empty_with_copy() {
        QTemporaryDir dir;
        const QString path = dir.filePath("estadisticas.json");
        QVERIFY(QFile::copy(fixture("estadisticas_truncated.json"), path));
        // Read before the store opens the file, since the same path is later overwritten with new
        // data.
        const QByteArray damaged = read_all(path);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("StatsStore: .* no es JSON válido"));
        StatsStore s(path);
        QCOMPARE(s.size(), 0);
        s.add_bits("a", 5);
        QVERIFY(s.close());
        // Saving new data must leave the copy alone: the path now holds the account with 5 bits,
        // the copy still the damaged bytes.
        QCOMPARE(read_all(path + ".danado"), damaged);
        QCOMPARE(StatsStore(path).bits("a"), 5);
    }
};

QTEST_GUILESS_MAIN(TstStatsStoreFile)
#include "tst_stats_store_file.moc"
