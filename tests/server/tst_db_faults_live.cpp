#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// The real server in database mode, behind a private SQL stand-in (its fault switch is ours
// alone) in front of the shared PostgreSQL, on a database of its own: while every request to
// the database fails the players are still answered; the write batches are tried again, and
// once the database is back every change made meanwhile is in it, and a restart reads it back.
class TestDbFaultsLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void database_down_under_load_loses_nothing();
    void cleanupTestCase();

private:
    // One statement through the stand-in on `database`; the answer, or {"error": ...}.
    QJsonObject sql(const QString& database, const QString& query, const QJsonArray& params = {});
    QJsonObject control(const QString& path, const QJsonObject& body, bool post = true);
    QString connection_string(const QString& database) const;

    QProcess _standin;
    // Zero until initTestCase picks a port; both request helpers build their URLs from it.
    int _standin_port = 0;
    QString _pg_host_port; // "127.0.0.1:PORT" of the shared PostgreSQL
    QString _database;
    QNetworkAccessManager _net;
};

namespace {

// Listening on port 0 makes the system choose an unused port. The probe closes on return, which
// leaves the number free for the child process to bind.
int free_port() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Tries a fresh socket each round until one connects. A round takes up to 200 ms of connecting and
// 100 ms of waiting, so the call can overrun the timeout by about 300 ms; a timeout of 0 returns
// false without trying.
bool port_open(int port, int timeout_ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeout_ms) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (s.waitForConnected(200))
            return true;
        QTest::qWait(100);
    }
    return false;
}

// Turns any reply into an object: a JSON object as it is, other content as text under "cuerpo",
// and an array under "lista" as well. Callers need to test just for "error", which is present on
// any status but 200 or when the body itself carries one.
QJsonObject wait_reply(QNetworkReply* reply) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 15 s so that a silent peer cannot hang the test. Without response
    // headers the status attribute is missing and converts to 0, which is reported as an error
    // too.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    QJsonObject out = doc.isObject() ? doc.object() : QJsonObject{{"cuerpo", QString::fromUtf8(body)}};
    if (doc.isArray())
        out.insert("lista", doc.array());
    if (status != 200)
        out.insert("error", status);
    return out;
}

} // namespace

QString TestDbFaultsLive::connection_string(const QString& database) const {
    return QStringLiteral("postgres://postgres@%1/%2").arg(_pg_host_port, database);
}

QJsonObject TestDbFaultsLive::sql(const QString& database, const QString& query,
                                  const QJsonArray& params) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/sql").arg(_standin_port)));
    request.setRawHeader("Neon-Connection-String", connection_string(database).toUtf8());
    request.setRawHeader("Neon-Raw-Text-Output", "true");
    // Rows come back as arrays instead of objects; all_in relies on this when it reads columns by
    // position.
    request.setRawHeader("Neon-Array-Mode", "true");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QJsonObject body{{"query", query}, {"params", params}};
    return wait_reply(_net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
}

QJsonObject TestDbFaultsLive::control(const QString& path, const QJsonObject& body, bool post) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_standin_port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return wait_reply(post ? _net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact))
                           : _net.get(request));
}

// When a check fails here Qt Test skips the test functions but still runs cleanupTestCase, which
// therefore has to cope with setup having stopped at any step.
void TestDbFaultsLive::initTestCase() {
    const QString pg = qEnvironmentVariable("ZV_PG_URL");
    QVERIFY2(!pg.isEmpty(), "ZV_PG_URL is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    const QUrl pg_url(pg);
    // Keeps only host and port, with 5432 when the URL names no port. User and database are
    // supplied by connection_string.
    _pg_host_port = QStringLiteral("%1:%2").arg(pg_url.host()).arg(pg_url.port(5432));

    _standin_port = free_port();
    // Puts the process's error output into readAll() too, so the failure message below shows why
    // it did not come up.
    _standin.setProcessChannelMode(QProcess::MergedChannels);
    _standin.start(QStringLiteral("node"),
                   {QStringLiteral(ZV_SOURCE_DIR "/tests/sql_standin/server.js"),
                    QStringLiteral("--port"), QString::number(_standin_port), QStringLiteral("--pg"), pg});
    QVERIFY(_standin.waitForStarted(5000));
    // waitForStarted only tells that the process was launched; the port answers later, once the
    // script listens.
    QVERIFY2(port_open(_standin_port, 15000), _standin.readAll().constData());

    // A database of our own, so the server's unprefixed tables meet no other test's.
    _database = QStringLiteral("zv_faults_%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    // Sent while connected to "postgres", since the new database does not exist yet. The name is
    // lower-case letters, digits and underscores, so PostgreSQL keeps it unchanged without quotes
    // and it matches the one in the connection string.
    const QJsonObject created = sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(_database));
    QVERIFY2(!created.contains("error"), QJsonDocument(created).toJson().constData());
}

// The order carries the test: players are welcomed while the database works, the fault covers all
// of the load, and the restart comes only after the tables were seen to be complete.
void TestDbFaultsLive::database_down_under_load_loses_nothing() {
    QList<auth_emulator::User> users;
    for (int i = 0; i < 4; ++i) {
        const auto user = auth_emulator::sign_up(QStringLiteral("caida%1").arg(i), QStringLiteral("Caida%1").arg(i));
        QVERIFY(user);
        users.append(*user);
    }
    ServerProcess server;
    server.set_env(QStringLiteral("DATABASE_URL"), connection_string(_database));
    server.set_env(QStringLiteral("ZENTAVO_SQL_ENDPOINT"), QStringLiteral("http://127.0.0.1:%1/sql").arg(_standin_port));
    QVERIFY2(server.start(), qPrintable(server.log()));

    QList<std::shared_ptr<WsTestClient>> clients;
    // Runs parallel to `users` and `clients`: index i is the same player in all three, and in the
    // maps of last values below.
    QStringList ids;
    for (const auto& user : std::as_const(users)) {
        auto c = std::make_shared<WsTestClient>();
        QVERIFY(c->connect_to_port(server.port()));
        const auto welcome = c->hello(user.id_token);
        QVERIFY2(welcome, qPrintable(server.log()));
        ids << welcome->value("id_jugador").toString();
        clients.append(c);
    }

    // Every request to the database now fails as when PostgreSQL cannot be reached.
    QVERIFY(!control("/_standin/reset", {}).contains("error"));
    QVERIFY(!control("/_standin/fault", {{"mode", "status"}, {"status", 500}, {"count", 1000000}}).contains("error"));

    // Both lists have six entries for four players, so in one step each player sends a different
    // value and a row stored under the wrong player would show. In step 4 player 1 sends entry (2
    // + 1) % 6 = 3, "PE"; in step 5 it sends "amarillo".
    const QStringList countries = {"CL", "MX", "AR", "PE", "ES", "UY"};
    const QStringList colors = {"verde", "azul", "rojo", "amarillo", "morado", "cian"};
    // Overwritten with each send, so only the final value per player is compared; values in
    // between may never reach the database.
    QHash<int, QString> last_country, last_color;
    int asked = 0;
    QElapsedTimer load;
    load.start();
    // Over two retry periods of the write-behind, ten requests a second from each player.
    for (int step = 0; load.elapsed() < 7000; ++step) {
        for (int i = 0; i < clients.size(); ++i) {
            if (step % 2 == 0) {
                last_country[i] = countries.at((step / 2 + i) % countries.size());
                clients[i]->send({{"t", "pais"}, {"codigo", last_country[i]}});
            } else {
                last_color[i] = colors.at((step / 2 + i) % colors.size());
                clients[i]->send({{"t", "netizen"}, {"color", last_color[i]}});
            }
            ++asked;
            // Once per run each player asks the next one: 0 to 1, 1 to 2, 2 to 3 and 3 to 0. These
            // are left out of `asked`, which is compared with the number of profile answers.
            if (step == 3)
                clients[i]->send({{"t", "agregar_amigo"}, {"id_jugador", ids.at((i + 1) % ids.size())}});
        }
        for (auto& c : clients)
            c->settle(25);
        clients.first()->settle(40);
    }
    // The server kept serving: every change was answered with the new profile, nobody dropped.
    int answered = 0;
    for (auto& c : clients) {
        // Gives late answers time to arrive before they are counted.
        c->settle(200);
        QVERIFY(c->is_open());
        answered += int(c->of_type("perfil").size());
    }
    // Integer arithmetic: with 200 changes asked, 180 profiles are enough.
    QVERIFY2(answered >= asked * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(answered).arg(asked)));
    clients.first()->send({{"t", "latido"}});
    QVERIFY(clients.first()->wait_for("latido"));

    // The batches were tried during the fault, and tried again.
    const QJsonObject log = control("/_standin/log", {}, false);
    int failed = 0;
    const QJsonArray entries = log.value("requests").toArray();
    for (const QJsonValue& e : entries)
        failed += e.toObject().value("status").toInt() == 500 ? 1 : 0;
    // Two failures are the least that can show a second try. The log is cut to 2000 bytes to keep
    // the message readable.
    QVERIFY2(failed >= 2, QJsonDocument(log).toJson().left(2000).constData());

    QVERIFY(!control("/_standin/fault", {{"mode", "none"}}).contains("error"));

    // Back up: every last change reaches the database.
    auto all_in = [&]() -> QString {
        // The lambda returns an empty string when everything has arrived, otherwise the first
        // mismatch. Each row is [uid, JSON text], so the second column is parsed again. A failed
        // query counts as one more reason to poll again.
        const QJsonObject rows = sql(_database, QStringLiteral("SELECT clave, datos::text FROM cuentas"));
        if (rows.contains("error"))
            return QStringLiteral("query failed");
        QHash<QString, QJsonObject> docs;
        for (const QJsonValue& row : rows.value("rows").toArray())
            docs.insert(row.toArray().at(0).toString(),
                        QJsonDocument::fromJson(row.toArray().at(1).toString().toUtf8()).object());
        for (int i = 0; i < users.size(); ++i) {
            // An account with no row yields an empty object, so it shows up below as an empty
            // "pais" instead of needing a check of its own.
            const QJsonObject doc = docs.value(users.at(i).uid);
            if (doc.value("pais").toString() != last_country.value(i))
                return QStringLiteral("%1 has pais %2, not %3").arg(i).arg(doc.value("pais").toString(), last_country.value(i));
            // The colour is the part before the first '|' and, within that, before the first ':'.
            // A value such as "rojo:x|y" gives "rojo".
            if (doc.value("netizen").toString().section('|', 0, 0).section(':', 0, 0) != last_color.value(i))
                return QStringLiteral("%1 has netizen %2, not %3").arg(i).arg(doc.value("netizen").toString(), last_color.value(i));
        }
        // The ring of requests involves each player, so each uid must occur somewhere in the
        // table. Searching the whole answer as text avoids depending on how the entries are laid
        // out.
        const QJsonObject friends = sql(_database, QStringLiteral("SELECT datos::text FROM amigos"));
        const QString text = QString::fromUtf8(QJsonDocument(friends).toJson());
        for (const auto& user : users)
            if (!text.contains(user.uid))
                return QStringLiteral("no friend request of %1 stored").arg(user.uid);
        return {};
    };
    // Not empty at the start, so the check after the loop cannot pass unless all_in has really
    // succeeded.
    QString why = "not checked";
    QElapsedTimer recovery;
    recovery.start();
    // The server sends its waiting batches on its own schedule, so the tables are polled for up to
    // 20 s rather than read once.
    while (recovery.elapsed() < 20000) {
        why = all_in();
        if (why.isEmpty())
            break;
        for (auto& c : clients)
            c->settle(100);
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    qInfo("%d requests answered during the fault, %d failed database requests seen, all in %lld ms "
          "after recovery", answered, failed, recovery.elapsed());

    // A restart reads it all back.
    for (auto& c : clients)
        c->close();
    QCOMPARE(server.stop(), 0);
    // The new process has nothing of the old one's memory but keeps the same environment, so the
    // values sent during the fault have to come from storage.
    QVERIFY2(server.start(), qPrintable(server.log()));
    WsTestClient again;
    QVERIFY(again.connect_to_port(server.port()));
    const auto welcome = again.hello(users.first().id_token);
    QVERIFY(welcome);
    const QJsonObject perfil = welcome->value("perfil").toObject();
    QVERIFY2(QJsonDocument(perfil).toJson().contains(last_country.value(0).toUtf8()),
             QJsonDocument(perfil).toJson().constData());
    QCOMPARE(server.stop(), 0);
}

void TestDbFaultsLive::cleanupTestCase() {
    if (_standin.state() == QProcess::Running) {
        control("/_standin/fault", {{"mode", "none"}});
        if (!_database.isEmpty())
            sql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(_database));
        _standin.terminate();
        if (!_standin.waitForFinished(5000))
            _standin.kill();
    }
}

QTEST_GUILESS_MAIN(TestDbFaultsLive)
#include "tst_db_faults_live.moc"
