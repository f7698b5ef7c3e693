// NeonDatabase against the HTTP SQL stand-in and a real PostgreSQL. Needs ZENTAVO_SQL_ENDPOINT
// and ZV_PG_URL (tools/services.sh starts both); fails when they are missing.
#include "server/neon_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <map>
#include <memory>

namespace {

// Every message logged while the handler is installed, for logged() and for the checks that no
// secret was printed. It is emptied before each test.
QStringList g_log;
QtMessageHandler g_previous = nullptr;

// Keeps a copy and passes the message on, so the test output stays complete. g_previous is still
// null between installing this handler and storing the one it replaced, hence the check.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_log.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

// Recognisable, so finding it in a message means it leaked. It has only letters, digits and
// hyphens, which a URL keeps unescaped, so the same text can be searched for in the connection
// string.
const QString PASSWORD = QStringLiteral("Pw-9f8e7d-secret");

// Runs the event loop until `start` calls back; fails the test after 60 s.
template <class T> T await(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> result;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60000);
    start([&](T value) {
        result = std::move(value);
        loop.quit();
    });
    // The callback may already have run inside start(). Its quit() would then have come before
    // exec() and been lost, and the loop would sit there until the guard fired.
    if (!result)
        loop.exec();
    // Ends the whole process rather than returning, because the callback still pending holds
    // references to result and loop, which live in this function.
    if (!result)
        qFatal("no answer within 60 s");
    return std::move(*result);
}

// Fixes the type to bool so that callers can pass a plain lambda taking the callback.
bool await_bool(const std::function<void(Database::BoolCallback)>& start) {
    return await<bool>([&](std::function<void(bool)> done) { start(done); });
}

// No value means the load failed; an empty table means it worked and found no rows. The inner
// lambda copies done because the answer arrives after the outer one has returned.
std::optional<Database::Table> load(NeonDatabase& db, const QString& table) {
    return await<std::optional<Database::Table>>(
        [&](auto done) { db.load_table(table, [done](auto t) { done(std::move(t)); }); });
}

} // namespace

class TestNeonDatabaseLive : public QObject {
    Q_OBJECT

    QString _endpoint;
    QString _url; // the connection string, with a password in it
    QString _prefix;
    int _serial = 0;
    QNetworkAccessManager _net;

    // A back end on fresh tables of its own.
    std::unique_ptr<NeonDatabase> make(const QString& url = QString()) {
        auto db = std::make_unique<NeonDatabase>(url.isEmpty() ? _url : url, _prefix);
        db->set_timeout(2.0);
        return db;
    }

    QJsonObject http(const QString& path, const QByteArray& method, const QJsonObject& body,
                     const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        QUrl url(_endpoint);
        url.setPath(path);
        QNetworkRequest request(url);
        for (const auto& h : headers)
            request.setRawHeader(h.first, h.second);
        QNetworkReply* reply =
            _net.sendCustomRequest(request, method, QJsonDocument(body).toJson());
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // A statement run straight through the stand-in: its rows.
    QJsonArray sql(const QString& query, const QJsonArray& params = {}) {
        const QJsonObject answer = http("/sql", "POST", {{"query", query}, {"params", params}},
                                        {{"Neon-Connection-String", _url.toUtf8()},
                                         {"Neon-Raw-Text-Output", "true"},
                                         {"Neon-Array-Mode", "true"}});
        if (!answer.contains("rows"))
            qWarning("direct SQL failed: %s", QJsonDocument(answer).toJson().constData());
        return answer.value("rows").toArray();
    }

    QString table(const QString& name) const { return '"' + _prefix + name + '"'; }

    // The fault is spent on the request it hits: in transient_failure_is_retried_after_delay the
    // batch fails and the load sent right after it succeeds. With "after", that many requests pass
    // first.
    void fault(const QJsonObject& how) { http("/_standin/fault", "POST", how); }

    QJsonArray requests() { return http("/_standin/log", "GET", {}).value("requests").toArray(); }

    void reset_standin() { http("/_standin/reset", "POST", {}); }

    bool logged(const QString& needle) const {
        for (const QString& line : g_log)
            if (line.contains(needle))
                return true;
        return false;
    }

private slots:
    // Missing settings fail the run instead of skipping it, so an environment without the services
    // cannot pass for a good result. The known password is put into the connection string here,
    // before any back end is made.
    void initTestCase() {
        _endpoint = qEnvironmentVariable("ZENTAVO_SQL_ENDPOINT");
        const QString pg = qEnvironmentVariable("ZV_PG_URL");
        if (_endpoint.isEmpty() || pg.isEmpty())
            QFAIL("ZENTAVO_SQL_ENDPOINT and ZV_PG_URL must be set: run under tools/services.sh");
        QUrl url(pg);
        url.setPassword(PASSWORD);
        _url = url.toString();
        g_previous = qInstallMessageHandler(capture);
    }

    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void init() {
        // init() runs before every data row as well, so each gets a new number. The process id
        // keeps two runs on the same database apart.
        _prefix = QStringLiteral("t%1_%2_").arg(QCoreApplication::applicationPid()).arg(++_serial);
        auto db = make();
        QVERIFY(await_bool([&](auto done) { db->setup(done); }));
        // Done after setup, so a test starts with an empty request log and can count only what it
        // sends itself.
        reset_standin();
        g_log.clear();
    }

    // Uses a back end of its own, since the test's may have been left failing or destroyed. It has
    // the same prefix and so drops the same tables.
    void cleanup() {
        reset_standin();
        auto db = make();
        QVERIFY(await_bool([&](auto done) { db->drop_tables(done); }));
    }

    void host_of_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("host");
        QTest::newRow("full") << "postgresql://u:p@ep-x.aws.neon.tech:5432/db?sslmode=require"
                              << "ep-x.aws.neon.tech";
        QTest::newRow("no scheme") << "u:p@db.example.org/neondb"
                                   << "db.example.org";
        QTest::newRow("no credentials") << "postgres://db.example.org/x"
                                        << "db.example.org";
        QTest::newRow("@ in password") << "postgres://u:p@ss@h.example/db"
                                       << "h.example";
        QTest::newRow("options only") << "postgres://u@h.example?x=1"
                                      << "h.example";
        QTest::newRow("empty host") << "postgres://u:p@/db"
                                    << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void host_of() {
        QFETCH(QString, connection);
        QFETCH(QString, host);
        QCOMPARE(NeonDatabase::host_of(connection), host);
    }

    // The override replaces the address but not the need for a host in the connection string.
    // Plain http is accepted only for this machine, because each request carries the connection
    // string, password included, in a header.
    void endpoint_for_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("override_url");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("error");
        QTest::newRow("from host") << "postgres://u:p@ep-1.neon.tech/db"
                                   << ""
                                   << "https://ep-1.neon.tech/sql"
                                   << "";
        QTest::newRow("no host") << "postgres://u:p@/db"
                                 << ""
                                 << ""
                                 << "DATABASE_URL no tiene host";
        QTest::newRow("bad host") << "postgres://u:p@exa mple/db"
                                  << ""
                                  << ""
                                  << "DATABASE_URL no tiene un host válido";
        QTest::newRow("https override") << "postgres://u:p@db.example/db"
                                        << "https://sql.internal/sql"
                                        << "https://sql.internal/sql"
                                        << "";
        QTest::newRow("override, no host") << "postgres://u:p@/db"
                                           << "https://sql.internal/sql"
                                           << ""
                                           << "DATABASE_URL no tiene host";
        QTest::newRow("http on loopback") << "x"
                                          << "http://127.0.0.1:9/sql"
                                          << "http://127.0.0.1:9/sql"
                                          << "";
        QTest::newRow("http elsewhere") << "x"
                                        << "http://sql.internal/sql"
                                        << ""
                                        << "ZENTAVO_SQL_ENDPOINT no es válido (https, o http "
                                           "solo en esta máquina)";
        QTest::newRow("not a URL") << "x"
                                   << "ftp://h/sql"
                                   << ""
                                   << "ZENTAVO_SQL_ENDPOINT no es válido (https, o http solo en "
                                      "esta máquina)";
    }

    // Both results are compared in every row: a refusal gives an empty URL with its reason, and a
    // success leaves the reason empty.
    void endpoint_for() {
        QFETCH(QString, connection);
        QFETCH(QString, override_url);
        QFETCH(QString, endpoint);
        QFETCH(QString, error);
        QString why;
        QCOMPARE(NeonDatabase::endpoint_for(connection, override_url, &why).toString(), endpoint);
        QCOMPARE(why, error);
    }

    // A bad setting is reported through the callback and last_error() alone, with no signal and no
    // log line. The request log must stay empty even though the override would have given the
    // request somewhere to go.
    void setup_without_host_sends_nothing() {
        NeonDatabase db("postgres://u:" + PASSWORD + "@/db"); // the stand-in's address is set
        QSignalSpy failed(&db, &Database::write_failed);
        g_log.clear();
        QVERIFY(!await_bool([&](auto done) { db.setup(done); }));
        QCOMPARE(db.last_error(), QString("DATABASE_URL no tiene host"));
        QCOMPARE(failed.count(), 0);
        QVERIFY(g_log.isEmpty());
        QVERIFY(requests().isEmpty());
    }

    void setup_makes_ten_key_document_tables() {
        auto db = make();
        QVERIFY(await_bool([&](auto done) { db->setup(done); })); // again: nothing to do
        // The last request is the second setup. It has all ten table statements in one request and
        // must succeed on tables that already exist.
        const QJsonObject last = requests().last().toObject();
        QCOMPARE(QJsonDocument::fromJson(last.value("body").toString().toUtf8())
                     .object()
                     .value("queries")
                     .toArray()
                     .size(),
                 10);
        // Three columns for each of ten tables make 30 rows. Ordering by table and then by
        // position puts each table's columns together, which is what the steps of 3 below rely on.
        const QJsonArray columns =
            sql("SELECT table_name, column_name, data_type, is_nullable FROM "
                "information_schema.columns WHERE table_name LIKE $1 ORDER BY 1, ordinal_position",
                {_prefix + "%"});
        QCOMPARE(columns.size(), 30);
        for (int i = 0; i < 30; i += 3) {
            QCOMPARE(columns[i][1].toString(), QString("clave"));
            QCOMPARE(columns[i][2].toString(), QString("text"));
            QCOMPARE(columns[i + 1][1].toString(), QString("datos"));
            QCOMPARE(columns[i + 1][2].toString(), QString("jsonb"));
            QCOMPARE(columns[i + 1][3].toString(), QString("NO"));
            QCOMPARE(columns[i + 2][1].toString(), QString("actualizado"));
            QCOMPARE(columns[i + 2][2].toString(), QString("timestamp with time zone"));
        }
        QSet<QString> names;
        for (int i = 0; i < 30; i += 3)
            names.insert(columns[i][0].toString().mid(_prefix.size()));
        QCOMPARE(names, QSet<QString>(Database::TABLES.begin(), Database::TABLES.end()));
    }

    // Every table, every kind of document, through the write-behind; a second instance (the
    // server restarted) loads the same.
    void every_table_survives_a_restart() {
        const Database::Table docs = {
            {"objeto", QJsonObject{{"nombre", "Ana ñandú 🐍"}, {"pr", 1500}, {"x", 1.25}}},
            {"lista", QJsonArray{1, "dos", QJsonObject{{"tres", true}}}},
            {"texto", "hola \"mundo\"\n\\"},
            {"numero", 42},
            {"booleano", false},
            {"nulo", QJsonValue()},
            {"clave con espacios y 'comillas'", QJsonObject{}},
        };
        std::map<QString, Database::Table> stores; // stable references for the sources
        {
            auto db = make();
            // Keys start with the table's name, so a document written to or loaded from the wrong
            // table would show up in the comparison.
            for (const QString& t : Database::TABLES) {
                Database::Table& store = stores[t];
                for (auto d = docs.cbegin(); d != docs.cend(); ++d)
                    store.insert(t + ":" + d.key(), d.value());
                // The back end asks for the document by key when it needs it, and no value means
                // the row is to be deleted. The contains() check matters because value() gives a
                // JSON null for a missing key, which would look like the stored null under "nulo".
                db->connect_table(t, [&store](const QString& key) -> Database::Doc {
                    if (!store.contains(key))
                        return std::nullopt;
                    return store.value(key);
                });
                for (const QString& key : store.keys())
                    db->changed(t, key);
            }
            db->flush_soon();
            QTRY_VERIFY_WITH_TIMEOUT(!db->pending(), 20000);
            QCOMPARE(db->writes(), 1);
            QCOMPARE(requests().size(), 1); // one batch for all ten tables

            // A deletion and an update go out in the next batch.
            stores["cuentas"].remove("cuentas:numero");
            stores["cuentas"]["cuentas:objeto"] = QJsonObject{{"nombre", "Ana"}, {"pr", 1600}};
            db->changed("cuentas", "cuentas:numero");
            db->changed("cuentas", "cuentas:objeto");
            db->flush_soon();
            QTRY_VERIFY_WITH_TIMEOUT(!db->pending(), 20000);
            QCOMPARE(db->writes(), 2);
        }
        // The first instance is gone by now, so everything compared below comes from the database.
        // open() prepares the tables and loads all ten.
        auto restarted = make();
        const auto tables = await<std::optional<QHash<QString, Database::Table>>>(
            [&](auto done) { restarted->open([done](auto t) { done(std::move(t)); }); });
        QVERIFY(tables.has_value());
        QCOMPARE(tables->size(), 10);
        for (const QString& t : Database::TABLES)
            QCOMPARE(tables->value(t), stores[t]);
        QCOMPARE(restarted->last_error(), QString());
    }

    // The value must be present and empty, since an absent one stands for a failed load.
    void empty_tables_load_as_empty_maps() {
        auto db = make();
        const auto t = load(*db, "salas");
        QVERIFY(t.has_value());
        QVERIFY(t->isEmpty());
    }

    void batch_is_one_transaction_of_statements() {
        auto db = make();
        // Stores m1 first, so the deletion in the batch below has a row to remove.
        QVERIFY(await_bool([&](auto done) {
            db->write_now({{"partidas", {{"m1", QJsonValue(QJsonObject{{"a", 1}})}}}}, done);
        }));
        sql("UPDATE " + table("partidas") + " SET actualizado = '2000-01-01'");
        reset_standin();
        // A document without a value is a deletion. The three documents become two statements, one
        // for each table, sent in a single request.
        const Database::Batch batch = {
            {"cuentas", {{"u1", QJsonValue(QJsonObject{{"pr", 1}})}, {"u2", QJsonValue(2)}}},
            {"partidas", {{"m1", std::nullopt}}},
        };
        QVERIFY(await_bool([&](auto done) { db->write_now(batch, done); }));

        const QJsonArray log = requests();
        QCOMPARE(log.size(), 1);
        const QJsonObject entry = log.first().toObject();
        const QJsonObject headers = entry.value("headers").toObject();
        QCOMPARE(headers.value("neon-connection-string").toString(), _url);
        QCOMPARE(headers.value("neon-raw-text-output").toString(), QString("true"));
        QCOMPARE(headers.value("neon-array-mode").toString(), QString("true"));
        QCOMPARE(headers.value("content-type").toString(), QString("application/json"));
        const QJsonArray queries = QJsonDocument::fromJson(entry.value("body").toString().toUtf8())
                                       .object()
                                       .value("queries")
                                       .toArray();
        QCOMPARE(queries.size(), 2);
        QVERIFY(queries[0]["query"].toString().contains(table("cuentas")));
        // Both accounts travel in one parameter, a JSON object from key to document, so the number
        // of parameters does not grow with the batch.
        QCOMPARE(queries[0]["params"].toArray().size(), 1);
        QCOMPARE(QJsonDocument::fromJson(queries[0]["params"][0].toString().toUtf8()).object(),
                 (QJsonObject{{"u1", QJsonObject{{"pr", 1}}}, {"u2", 2}}));
        QVERIFY(queries[1]["query"].toString().contains(table("partidas")));
        // Deletions send a JSON array of keys instead.
        QCOMPARE(queries[1]["params"][0].toString(), QString("[\"m1\"]"));
        QVERIFY(load(*db, "partidas")->isEmpty());

        // An update sets actualizado to now; the empty batch sends nothing.
        sql("UPDATE " + table("cuentas") + " SET actualizado = '2000-01-01'");
        QVERIFY(await_bool([&](auto done) {
            db->write_now({{"cuentas", {{"u1", QJsonValue(3)}}}}, done);
        }));
        // Both accounts were dated back to 2000 and only u1 was written again, so u2 must keep its
        // old date. A statement that touched the whole table would return both.
        const QJsonArray rows = sql("SELECT clave FROM " + table("cuentas") +
                                    " WHERE actualizado > now() - "
                                    "interval '1 hour' ORDER BY clave");
        QCOMPARE(rows, (QJsonArray{QJsonArray{"u1"}}));
        reset_standin();
        // A table listed without documents still answers true, as there was nothing to do.
        QVERIFY(await_bool([&](auto done) { db->write_now({{"cuentas", {}}}, done); }));
        QVERIFY(requests().isEmpty());
    }

    // A stored document that cannot be read is reported, kept out of the table and never
    // overwritten, while the rest of the batch is written.
    void unreadable_row_is_left_alone() {
        // 1100 nested arrays: PostgreSQL stores them as jsonb, but Qt's parser stops at 1024
        // levels, so the row exists and cannot be read.
        QString deep;
        for (int i = 0; i < 1100; ++i)
            deep += '[';
        for (int i = 0; i < 1100; ++i)
            deep += ']';
        sql("INSERT INTO " + table("cuentas") +
                " (clave, datos) VALUES ('roto', $1), "
                "('bien', '{\"pr\": 7}')",
            {deep});
        auto db = make();
        const auto t = load(*db, "cuentas");
        QVERIFY(t.has_value());
        QCOMPARE(t->keys(), QStringList{"bien"});
        QCOMPARE(db->unreadable_keys("cuentas"), QSet<QString>{"roto"});
        QVERIFY(logged("\"roto\" en cuentas no se lee"));

        // Writing to the unreadable key answers true although its row is skipped, so it does not
        // hold back "bien" in the same batch. The deletion that follows is skipped too, and the
        // row must come back with its exact text.
        QVERIFY(await_bool([&](auto done) {
            db->write_now(
                {{"cuentas", {{"roto", QJsonValue(QJsonObject{})}, {"bien", QJsonValue(8)}}}},
                done);
        }));
        QVERIFY(await_bool([&](auto done) {
            db->write_now({{"cuentas", {{"roto", std::nullopt}}}}, done);
        }));
        const QJsonArray rows =
            sql("SELECT clave, datos::text FROM " + table("cuentas") + " ORDER BY clave");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][1].toString(), QString("8"));
        QCOMPARE(rows[1][1].toString(), deep);

        // Once the row is mended outside, the next load takes it and writes reach it again.
        sql("UPDATE " + table("cuentas") + " SET datos = '{\"pr\": 1}' WHERE clave = 'roto'");
        // It is the load that takes the key off the unreadable list; mending the row in the
        // database does not reach this instance by itself.
        QCOMPARE(load(*db, "cuentas")->value("roto"), QJsonValue(QJsonObject{{"pr", 1}}));
        QVERIFY(db->unreadable_keys("cuentas").isEmpty());
    }

    // In the last case the write reached the database and only the answer was lost. The retry then
    // writes the documents again, which does no harm because each write replaces the whole
    // document.
    void transient_failure_is_retried_after_delay_data() {
        QTest::addColumn<QJsonObject>("how");
        QTest::addColumn<QString>("error");
        QTest::newRow("500") << QJsonObject{{"mode", "status"}, {"status", 500}}
                             << "Neon respondió 500: ";
        QTest::newRow("503") << QJsonObject{{"mode", "status"}, {"status", 503}}
                             << "Neon respondió 503: ";
        QTest::newRow("stall") << QJsonObject{{"mode", "stall"}} << "sin respuesta de Neon";
        QTest::newRow("stall after commit")
            << QJsonObject{{"mode", "stall_after_commit"}} << "sin respuesta de Neon";
    }

    void transient_failure_is_retried_after_delay() {
        QFETCH(QJsonObject, how);
        QFETCH(QString, error);
        auto db = make();
        // Shorter than usual, so the stalled cases fail quickly.
        db->set_timeout(0.5);
        QList<double> delays;
        std::function<void()> retry;
        // Takes the place of the real timer: it records the delay asked for and keeps the
        // function, so the test decides when the retry runs and need not wait.
        db->set_timer([&](double seconds, std::function<void()> fn) {
            delays.append(seconds);
            retry = std::move(fn);
        });
        QSignalSpy failed(db.get(), &Database::write_failed);
        Database::Table store = {{"a", QJsonObject{{"v", 1}}}, {"b", QJsonObject{{"v", 1}}}};
        db->connect_table("cuentas", [&store](const QString& key) -> Database::Doc {
            if (!store.contains(key))
                return std::nullopt;
            return store.value(key);
        });
        // Puts "b" in the table so that removing it later has a row to delete. A direct
        // write_now() does not count in writes(), which is still 0 after the failure.
        QVERIFY(await_bool([&](auto done) {
            db->write_now({{"cuentas", {{"b", QJsonValue(QJsonObject{{"v", 1}})}}}}, done);
        }));

        fault(how);
        db->changed("cuentas", "a");
        db->flush_soon();
        // Runs the end-of-frame flush now: the batch is in flight before any answer can arrive.
        QCoreApplication::sendPostedEvents(db.get(), QEvent::MetaCall);
        QVERIFY(db->busy());
        // The caller keeps working meanwhile: changes pile up and reads are answered.
        store["a"] = QJsonObject{{"v", 2}};
        store.remove("b");
        db->changed("cuentas", "a");
        db->changed("cuentas", "b");
        store["c"] = QJsonObject{{"v", 3}};
        db->changed("cuentas", "c");
        // A load is answered even though the batch is still waiting, so a slow write does not hold
        // back reads.
        QVERIFY(load(*db, "cuentas").has_value());

        QTRY_VERIFY_WITH_TIMEOUT(!db->busy(), 20000);
        QCOMPARE(delays, QList<double>{Database::RETRY_DELAY});
        QCOMPARE(db->writes(), 0);
        // "a" is marked both by the failed batch and by the later change; "b" and "c" changed
        // while the batch was out. None may be lost, whatever came of the request.
        QCOMPARE(db->marked("cuentas"), (QSet<QString>{"a", "b", "c"}));
        QCOMPARE(failed.count(), 1);
        QVERIFY2(db->last_error().startsWith(error), qPrintable(db->last_error()));
        QVERIFY(logged("NeonDatabase: " + error));

        // The retry asks the source again instead of resending the old batch, so "a" goes out with
        // v = 2, "b" as a deletion and "c" as new.
        retry();
        QTRY_VERIFY_WITH_TIMEOUT(!db->pending(), 20000);
        QCOMPARE(db->writes(), 1);
        QCOMPARE(delays.size(), 1);
        const auto t = load(*db, "cuentas");
        QCOMPARE(*t, (Database::Table{{"a", QJsonObject{{"v", 2}}}, {"c", QJsonObject{{"v", 3}}}}));
    }

    // A document the database refuses for good is dropped and logged; the rest of its batch and
    // every later batch are written.
    void rejected_document_does_not_block_later_writes() {
        auto db = make();
        bool retry_asked = false;
        // Only notes that a retry was asked for. None should be, since a document refused for good
        // would be refused again each time.
        db->set_timer([&](double, std::function<void()>) { retry_asked = true; });
        Database::Table cuentas;
        for (int i = 0; i < 9; ++i)
            cuentas.insert(QString("u%1").arg(i), QJsonObject{{"n", i}});
        // A string with a zero character inside. It is valid in JSON and in a QString, but
        // PostgreSQL's jsonb cannot hold it, so the refusal is permanent.
        cuentas.insert("malo", QJsonObject{{"nombre", QString("a") + QChar(0) + "b"}});
        const Database::Table amigos = {{"f1", QJsonArray{"u1"}}};
        // Makes a source that refers to the table instead of copying it, so the change made to u1
        // further down is seen by the second flush.
        auto source = [](const Database::Table& t) {
            return [&t](const QString& key) -> Database::Doc {
                if (!t.contains(key))
                    return std::nullopt;
                return t.value(key);
            };
        };
        db->connect_table("cuentas", source(cuentas));
        db->connect_table("amigos", source(amigos));
        for (const QString& key : cuentas.keys())
            db->changed("cuentas", key);
        db->changed("amigos", "f1");
        db->flush_soon();
        QTRY_VERIFY_WITH_TIMEOUT(!db->pending(), 20000);
        QVERIFY(!retry_asked);
        // The batch counts as one write even though one of its documents was dropped; rejected()
        // counts that document.
        QCOMPARE(db->writes(), 1);
        QCOMPARE(db->rejected(), 1);
        QVERIFY(logged("PERDIDO: la base de datos rechaza el documento de \"malo\" en cuentas"));
        Database::Table expected = cuentas;
        expected.remove("malo");
        QCOMPARE(*load(*db, "cuentas"), expected);
        QCOMPARE(*load(*db, "amigos"), amigos);

        // A refused document must not stay marked, or every later batch would run into it again.
        cuentas["u1"] = QJsonObject{{"n", 100}};
        db->changed("cuentas", "u1");
        db->flush_soon();
        QTRY_VERIFY_WITH_TIMEOUT(!db->pending(), 20000);
        QCOMPARE(db->writes(), 2);
        QCOMPARE(load(*db, "cuentas")->value("u1"), QJsonValue(QJsonObject{{"n", 100}}));
    }

    // A table that refuses writes (here: gone) keeps its keys for a retry without holding back
    // the other tables; once it is back, they are written.
    void refused_table_does_not_hold_back_others() {
        auto db = make();
        std::function<void()> retry;
        db->set_timer([&](double, std::function<void()> fn) { retry = std::move(fn); });
        // With its table gone the write fails whatever the document holds, so the key has to be
        // kept, unlike a document that is itself refused.
        sql("DROP TABLE " + table("minijuegos"));
        db->connect_table("cuentas", [](const QString&) -> Database::Doc { return QJsonValue(1); });
        db->connect_table("minijuegos",
                          [](const QString&) -> Database::Doc { return QJsonValue(2); });
        db->changed("cuentas", "a");
        db->changed("minijuegos", "m");
        db->flush_soon();
        // Waits for the retry to be asked for, not for pending() to clear: the key in minijuegos
        // stays marked until that retry succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(retry != nullptr, 20000);
        QCOMPARE(*load(*db, "cuentas"), (Database::Table{{"a", 1}}));
        QCOMPARE(db->marked("minijuegos"), QSet<QString>{"m"});
        // Nothing counts as rejected, because the fault lies with the table and the document can
        // still be saved.
        QCOMPARE(db->rejected(), 0);

        // Setup makes the missing table again and leaves the others, with their rows, as they are.
        QVERIFY(await_bool([&](auto done) { db->setup(done); }));
        retry();
        QTRY_VERIFY_WITH_TIMEOUT(!db->pending(), 20000);
        QCOMPARE(*load(*db, "minijuegos"), (Database::Table{{"m", 2}}));
    }

    // An error message quotes part of the reply, so a server that repeats what it was sent could
    // put the password in the log. {url} stands for the whole connection string and is filled in
    // by the test. The long body checks that the quoted part is cut.
    void failures_never_show_the_connection_string_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("echoes the string") << "bad header: {url} rest";
        QTest::newRow("echoes the password") << "password " + PASSWORD + " refused";
        QTest::newRow("long body") << QString(1000, 'x');
    }

    void failures_never_show_the_connection_string() {
        QFETCH(QString, body);
        body.replace("{url}", _url);
        auto db = make();
        QSignalSpy failed(db.get(), &Database::write_failed);
        g_log.clear();
        fault({{"mode", "status"}, {"status", 502}, {"body", body}});
        QVERIFY(!load(*db, "cuentas").has_value());
        // A failed load is also announced through write_failed, once, with the same text as
        // last_error().
        QCOMPARE(failed.count(), 1);
        const QString message = failed.first().first().toString();
        QCOMPARE(message, db->last_error());
        QVERIFY(message.startsWith("Neon respondió 502: "));
        // At most 300 characters of the reply follow the fixed beginning; the long body has 1000.
        QVERIFY(message.size() <= int(QString("Neon respondió 502: ").size()) + 300);
        const QString everything = g_log.join('\n') + message;
        QVERIFY(!everything.contains(PASSWORD));
        QVERIFY(!everything.contains(_url));
    }

    void no_reply_is_reported_without_secrets() {
        // The address is read when the back end is made, so the setting can be put back at once
        // and setup() still goes to the unreachable one. Without putting it back, cleanup() and
        // the tests that follow would fail as well.
        qputenv(NeonDatabase::ENDPOINT_SETTING, "http://127.0.0.1:1/sql");
        auto db = make();
        qputenv(NeonDatabase::ENDPOINT_SETTING, _endpoint.toUtf8());
        g_log.clear();
        QVERIFY(!await_bool([&](auto done) { db->setup(done); }));
        QVERIFY2(db->last_error().startsWith("sin respuesta de Neon (resultado "),
                 qPrintable(db->last_error()));
        QVERIFY(!g_log.join('\n').contains(PASSWORD));
    }

    void open_fails_when_any_table_fails() {
        auto db = make();
        // Three requests pass and the fourth fails, so some tables have loaded by then. The whole
        // result must still be empty: handing over the rest would make the failed table look as if
        // it had no rows.
        fault({{"mode", "status"}, {"status", 500}, {"after", 3}});
        const auto tables = await<std::optional<QHash<QString, Database::Table>>>(
            [&](auto done) { db->open([done](auto t) { done(std::move(t)); }); });
        QVERIFY(!tables.has_value());
        QVERIFY(db->last_error().startsWith("Neon respondió 500: "));
        // One setup and ten loads: the failure does not stop the other loads from being sent.
        QCOMPARE(requests().size(), 11); // setup and every load, the failed one included
    }

    void drop_tables_removes_all_ten() {
        auto db = make();
        QVERIFY(await_bool([&](auto done) { db->drop_tables(done); }));
        const QJsonArray rows =
            sql("SELECT count(*) FROM information_schema.tables WHERE table_name LIKE $1",
                {_prefix + "%"});
        QCOMPARE(rows[0][0].toString(), QString("0"));
        // Loading a table that does not exist is a failure, not an empty result. 42P01 is
        // PostgreSQL's code for an undefined table. cleanup() then drops the same tables again, so
        // dropping absent ones has to succeed.
        QVERIFY(!load(*db, "cuentas").has_value());
        QVERIFY(db->last_error().contains("42P01"));
    }
};

// Starts a QCoreApplication without a GUI, which gives the network replies and queued calls their
// event loop. The class is declared in this .cpp, so moc's output has to be included after it.
QTEST_GUILESS_MAIN(TestNeonDatabaseLive)
#include "tst_neon_database_live.moc"
