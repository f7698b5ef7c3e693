// The real server process with DATABASE_URL: a private HTTP SQL stand-in (so its faults reach
// only this test) in front of the test PostgreSQL, a fresh database per case, the Auth emulator
// for sign-in. Needs ZV_PG_URL and FIREBASE_AUTH_EMULATOR_HOST (tools/services.sh).
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <memory>

#include "net/lobby_rules.h"
#include "net/protocol.h"
#include "server/support/auth_emulator.h"
#include "server/support/live_duel.h"
#include "server/support/live_player.h"
#include "server/support/server_database_fixture.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

namespace {

// Travels in every DATABASE_URL; the test PostgreSQL trusts local users, so any password works.
const QString PASSWORD = QStringLiteral("Zv-db-9c4e-Secreto");

// Spins the event loop until `ok` holds; false after `timeout_ms`.
bool eventually(const std::function<bool()>& ok, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!ok()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

class TestServerDatabaseLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stores_survive_a_restart();
    void operators_tables_reach_the_running_server();
    void failed_batch_is_retried_while_serving_data();
    void failed_batch_is_retried_while_serving();
    void unreadable_account_is_never_replaced();
    void bad_database_stops_the_server_data();
    void bad_database_stops_the_server();

private:
    // A new empty database; its DATABASE_URL (with the password in it).
    QString fresh_database();
    // The rows of a statement on the database of `url`.
    QJsonArray rows(const QString& url, const QString& query, const QJsonArray& params = {});
    // The document of `key` in `table` of the database of `url`, {} when there is none.
    QJsonValue document(const QString& url, const QString& table, const QString& key);

    Standin _standin;
    QString _pg;
};

void TestServerDatabaseLive::initTestCase() {
    const QString problem = _standin.start_live();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    _pg = _standin.pg_url();
}

void TestServerDatabaseLive::cleanupTestCase() {
    _standin.reset();
    _standin.drop_databases(_pg);
    _standin.stop();
}

QString TestServerDatabaseLive::fresh_database() {
    return _standin.create_database(_pg, "zv_srvdb", PASSWORD);
}

QJsonArray TestServerDatabaseLive::rows(const QString& url, const QString& query,
                                        const QJsonArray& params) {
    return _standin.rows(url, query, params);
}

QJsonValue TestServerDatabaseLive::document(const QString& url, const QString& table,
                                            const QString& key) {
    const QJsonArray found = rows(
        url, QStringLiteral("SELECT datos::text FROM \"%1\" WHERE clave = $1").arg(table), {key});
    if (found.isEmpty())
        return {};
    return QJsonDocument::fromJson("[" + found.at(0).toArray().at(0).toString().toUtf8() + "]")
        .array()
        .at(0);
}

// Accounts, the match log, friends, reports and minigame records written by one run are what
// the next run starts with; a maintenance left in the notices is erased at start-up.
void TestServerDatabaseLive::stores_survive_a_restart() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    LivePlayer ana;
    LivePlayer beto;
    {
        DbServer server;
        QVERIFY2(server.start(url, _standin.endpoint()), qPrintable(server.log()));
        QVERIFY2(server.out().contains(
                     "Base de datos: 0 cuentas, 0 partidas, 0 instituciones, 0 Salas."),
                 qPrintable(server.out()));
        ana = LivePlayer::join(server.port(), "dbana", "Ana");
        beto = LivePlayer::join(server.port(), "dbbeto", "Beto");
        QVERIFY(!ana.welcome.isEmpty() && !beto.welcome.isEmpty());

        ana.client->send({{"t", "agregar_amigo"}, {"id_jugador", beto.id()}});
        QVERIFY(ana.client->wait_for("solicitud_enviada"));
        QVERIFY(beto.client->wait_for("solicitud_amistad"));
        beto.client->send(
            {{"t", "responder_amistad"}, {"id_jugador", ana.id()}, {"aceptar", true}});
        QVERIFY(ana.client->wait_until("amigos", [](const QJsonObject& m) {
            return m.value("amigos").toArray().size() == 1;
        }));
        ana.client->send({{"t", "reportar"},
                          {"motivo", "mensajes_ofensivos"},
                          {"id_jugador", beto.id()},
                          {"detalle", "insultos"}});
        QVERIFY(ana.client->wait_for("reporte_enviado"));
        ana.client->send({{"t", "minijuego_puntos"}, {"juego", "corredor"}, {"puntos", 4321}});
        const auto placed = ana.client->wait_for("minijuego_records");
        QVERIFY(placed);
        QCOMPARE(placed->value("puesto").toInt(), 1);
        QVERIFY2(play_live_duel(ana, beto), qPrintable(server.log()));

        // The shutdown waits until every change is written.
        QCOMPARE(server.stop(), 0);
        QVERIFY2(!server.log().contains(PASSWORD), qPrintable(server.log()));
    }
    // In the tables, as the stores keep them.
    QCOMPARE(document(url, "cuentas", ana.user.uid).toObject().value("partidas").toInt(), 1);
    QCOMPARE(document(url, "cuentas", beto.user.uid).toObject().value("partidas").toInt(), 1);
    const QJsonArray matches = rows(url, "SELECT datos->>'estado' FROM partidas");
    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches.at(0).toArray().at(0).toString(), QString("terminada"));
    auto reports = [&] {
        return rows(url, "SELECT datos->>'reporta', datos->>'reportado' FROM reportes");
    };
    QCOMPARE(reports().size(), 1);
    QCOMPARE(reports().at(0).toArray().at(0).toString(), ana.user.uid);
    QCOMPARE(reports().at(0).toArray().at(1).toString(), beto.user.uid);

    // A maintenance announced before the restart ends with it.
    const QString at = QString::number(QDateTime::currentSecsSinceEpoch() + 600);
    QVERIFY(_standin
                .sql(url, "INSERT INTO avisos (clave, datos) VALUES ('mantenimiento', $1)",
                     {QStringLiteral("{\"hora\": %1}").arg(at)})
                .contains("rows"));

    // The next run starts from them.
    DbServer again;
    QVERIFY2(again.start(url, _standin.endpoint()), qPrintable(again.log()));
    QVERIFY(eventually([&] { return rows(url, "SELECT clave FROM avisos").isEmpty(); }, 10000));
    QVERIFY2(
        again.out().contains("Base de datos: 2 cuentas, 1 partidas, 0 instituciones, 0 Salas."),
        qPrintable(again.out()));
    WsTestClient client;
    QVERIFY(client.connect_to_port(again.port()));
    const auto welcome = client.hello(ana.user.id_token);
    QVERIFY(welcome);
    QCOMPARE(welcome->value("id_jugador").toString(), ana.id());
    QCOMPARE(welcome->value("perfil").toObject().value("partidas").toInt(), 1);
    const auto friends = client.wait_until(
        "amigos", [](const QJsonObject& m) { return !m.value("amigos").toArray().isEmpty(); });
    QVERIFY(friends);
    QCOMPARE(friends->value("amigos").toArray().size(), 1);
    QCOMPARE(friends->value("amigos").toArray().at(0).toObject().value("id_jugador").toString(),
             beto.id());
    client.send({{"t", "minijuego_records"}});
    const auto records = client.wait_for("minijuego_records");
    QVERIFY(records);
    const QJsonArray runner = records->value("tablas").toObject().value("corredor").toArray();
    QCOMPARE(runner.size(), 1);
    QCOMPARE(runner.at(0).toObject().value("puntos").toInt(), 4321);
    QVERIFY(client.of_type("mantenimiento").isEmpty());
    client.close();
    QCOMPARE(again.stop(), 0);
    QVERIFY2(!again.log().contains(PASSWORD), qPrintable(again.log()));
    QCOMPARE(reports().size(), 1);
    QCOMPARE(rows(url, "SELECT clave FROM partidas").size(), 1);
}

// What the operators put into the tables reaches the running server at its next reload pass:
// a grant (applied once, and the row says so), an event room, an institution, a maintenance
// notice, a suspension.
void TestServerDatabaseLive::operators_tables_reach_the_running_server() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    DbServer server;
    QVERIFY2(server.start(url, _standin.endpoint(), {"ZV_RELOAD_SECONDS=1"}),
             qPrintable(server.log()));
    LivePlayer gala = LivePlayer::join(server.port(), "dbgala", "Gala");
    QVERIFY(!gala.welcome.isEmpty());
    auto insert = [&](const QString& table, const QString& key, const QJsonObject& doc) {
        return _standin
            .sql(url,
                 QStringLiteral("INSERT INTO \"%1\" (clave, datos) VALUES ($1, $2::jsonb)")
                     .arg(table),
                 {key, QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact))})
            .contains("rows");
    };
    QVERIFY(insert("entregas", "g1",
                   {{"cuenta", gala.user.uid},
                    {"tipo", "bits"},
                    {"valor", 5000},
                    {"creada", "2026-12-31T00:00:00"}}));
    QVERIFY(insert("salas", "noche-db",
                   {{"id", "noche-db"},
                    {"nombre", QJsonObject{{"es", "Noche"}, {"en", "Night"}}},
                    {"descripcion", QJsonObject{{"es", "Sala de prueba"}, {"en", "Test room"}}},
                    {"modo", "educativo"},
                    {"jugadores", 4},
                    {"inicio", "2026-01-01T00:00:00Z"},
                    {"fin", "2036-01-01T00:00:00Z"}}));
    QVERIFY(insert("instituciones", "inst_db",
                   {{"nombre", "Liceo Base"}, {"pais", "MX"}, {"codigo", "ZVDB2345"}}));

    const auto given = gala.client->wait_for("entrega", 10000);
    QVERIFY(given);
    QCOMPARE(given->value("valor").toInt(), 5000);
    QVERIFY(eventually(
        [&] { return document(url, "entregas", "g1").toObject().contains("aplicada"); }, 10000));
    // The event room and the institution came with the same pass.
    gala.client->send({{"t", "salas"}});
    const auto rooms = gala.client->wait_for("salas");
    QVERIFY(rooms);
    QCOMPARE(rooms->value("salas").toArray().size(), 1);
    QCOMPARE(rooms->value("salas").toArray().at(0).toObject().value("id").toString(),
             QString("noche-db"));
    gala.client->send({{"t", "unirse_institucion"}, {"codigo", "zvdb2345"}});
    const auto joined = gala.client->wait_until("perfil", [](const QJsonObject& m) {
        return m.value("perfil").toObject().value("institucion").toString() == "inst_db";
    });
    QVERIFY2(joined, qPrintable(QJsonDocument(gala.client->messages().last()).toJson()));

    const double now = double(QDateTime::currentSecsSinceEpoch());
    QVERIFY(insert("avisos", "mantenimiento", {{"hora", now + 600}}));
    const auto notice = gala.client->wait_for("mantenimiento", 10000);
    QVERIFY(notice);
    QVERIFY(qAbs(notice->value("segundos").toInteger() - 600) <= 5);

    QVERIFY(insert("sanciones", gala.user.uid,
                   {{"historial", QJsonArray{QJsonObject{{"tipo", "suspension"},
                                                         {"motivo", "trampa"},
                                                         {"hora", now},
                                                         {"hasta", now + 3600}}}}}));
    QVERIFY(gala.client->wait_error("cuenta_suspendida", 10000));
    QVERIFY(gala.client->wait_closed(15000));
    // Later passes never give the grant again.
    QCOMPARE(gala.client->of_type("entrega").size(), 1);
    QCOMPARE(server.stop(), 0);
    QCOMPARE(document(url, "cuentas", gala.user.uid).toObject().value("institucion").toString(),
             QString("inst_db"));
    QVERIFY2(!server.log().contains(PASSWORD), qPrintable(server.log()));
}

void TestServerDatabaseLive::failed_batch_is_retried_while_serving_data() {
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("faulted");
    // Another player signs in and plays while the fault holds.
    QTest::addColumn<bool>("serving");
    // From the last failure seen to the batch written (0: not measured): the retry delay, less
    // the time the test takes to see the failure.
    QTest::addColumn<int>("min_ms");
    QTest::addColumn<QString>("logged");
    QTest::newRow("500, idle") << QJsonObject{{"mode", "status"}, {"status", 500}, {"count", 1}}
                               << 1 << false << 2500 << "Neon respondió 500";
    QTest::newRow("500, serving") << QJsonObject{{"mode", "status"}, {"status", 500}, {"count", 3}}
                                  << 3 << true << 0 << "Neon respondió 500";
    // Seen when the stall starts: the request times out after 20 s, and 3 s later goes again.
    QTest::newRow("stall, serving") << QJsonObject{{"mode", "stall"}, {"count", 1}} << 1 << true
                                    << 20000 << "sin respuesta de Neon";
}

// A batch the endpoint fails is kept and sent again after the retry delay with whatever changed
// meanwhile; the server goes on serving players the whole time.
void TestServerDatabaseLive::failed_batch_is_retried_while_serving() {
    QFETCH(QJsonObject, fault);
    QFETCH(int, faulted);
    QFETCH(bool, serving);
    QFETCH(int, min_ms);
    QFETCH(QString, logged);
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    DbServer server;
    QVERIFY2(server.start(url, _standin.endpoint()), qPrintable(server.log()));
    LivePlayer ana = LivePlayer::join(server.port(), "dbretrya", "Ana");
    QVERIFY(!ana.welcome.isEmpty());
    // Ana's account is written; nothing is in flight now.
    QVERIFY(eventually([&] { return document(url, "cuentas", ana.user.uid).isObject(); }, 10000));

    auto count = [&](const std::function<bool(const QJsonValue&)>& which) {
        int n = 0;
        for (const QJsonValue& r : _standin.requests())
            n += which(r.toObject().value("status")) ? 1 : 0;
        return n;
    };
    auto failed = [](const QJsonValue& s) { return !s.isNull() && s != QJsonValue(200); };
    auto written = [](const QJsonValue& s) { return s == QJsonValue(200); };

    _standin.reset();
    _standin.fault(fault);
    ana.client->send({{"t", "minijuego_puntos"}, {"juego", "corredor"}, {"puntos", 777}});
    QVERIFY(ana.client->wait_for("minijuego_records"));
    QVERIFY(eventually([&] { return count(failed) >= 1; }, 10000));

    LivePlayer beto;
    if (serving) {
        // Welcomed and playing before any batch got through.
        beto = LivePlayer::join(server.port(), "dbretryb", "Beto");
        QVERIFY(!beto.welcome.isEmpty());
        beto.client->send({{"t", "minijuego_puntos"}, {"juego", "esquiva"}, {"puntos", 555}});
        QVERIFY(beto.client->wait_for("minijuego_records"));
        QCOMPARE(count(written), 0);
    }

    // Only once every fault is spent do the test's own reads go through the stand-in.
    QVERIFY(eventually([&] { return count(failed) >= faulted; }, 40000));
    QElapsedTimer since;
    since.start();
    QVERIFY(eventually(
        [&] {
            return (!serving || document(url, "cuentas", beto.user.uid).isObject()) &&
                   rows(url, "SELECT clave FROM minijuegos").size() == (serving ? 2 : 1);
        },
        40000));
    QVERIFY2(since.elapsed() >= min_ms, qPrintable(QString::number(since.elapsed())));
    const QString text = QString::fromUtf8(
        QJsonDocument(rows(url, "SELECT datos FROM minijuegos ORDER BY clave")).toJson());
    QVERIFY2(text.contains("777") && (!serving || text.contains("555")), qPrintable(text));
    QCOMPARE(server.stop(), 0);
    QVERIFY2(server.err().contains("NeonDatabase: " + logged), qPrintable(server.err()));
    QVERIFY2(!server.log().contains(PASSWORD), qPrintable(server.log()));
}

// An account row the server cannot read is left out and its player is told the account cannot
// be loaded, so no session starts that would play on an empty profile; the row stays as it was.
void TestServerDatabaseLive::unreadable_account_is_never_replaced() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    const auto user = auth_emulator::sign_up(QStringLiteral("dbroto%1").arg(QDateTime::currentMSecsSinceEpoch()), "Rota");
    QVERIFY(user);
    QString deep;
    for (int i = 0; i < 1100; ++i)
        deep += '[';
    for (int i = 0; i < 1100; ++i)
        deep += ']';
    QVERIFY(_standin
                .sql(url, "CREATE TABLE cuentas (clave text PRIMARY KEY, datos jsonb NOT NULL, "
                          "actualizado timestamp with time zone NOT NULL DEFAULT now())")
                .contains("rows"));
    QVERIFY(
        _standin.sql(url, "INSERT INTO cuentas (clave, datos) VALUES ($1, $2)", {user->uid, deep})
            .contains("rows"));

    DbServer server;
    QVERIFY2(server.start(url, _standin.endpoint()), qPrintable(server.log()));
    QVERIFY2(server.out().contains("Base de datos: 0 cuentas"), qPrintable(server.out()));
    WsTestClient client;
    QVERIFY(client.connect_to_port(server.port()));
    client.send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", user->id_token}});
    QVERIFY(client.wait_error("cuenta_no_disponible", 10000));
    QVERIFY(client.of_type("bienvenida").isEmpty());
    client.close();
    QCOMPARE(server.stop(), 0);
    const QJsonArray kept =
        rows(url, "SELECT datos::text FROM cuentas WHERE clave = $1", {user->uid});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0).toArray().at(0).toString(), deep);
}

void TestServerDatabaseLive::bad_database_stops_the_server_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no host") << "no host"
                             << "DATABASE_URL no tiene host";
    QTest::newRow("unreachable endpoint") << "unreachable endpoint"
                                          << "sin respuesta de Neon";
    QTest::newRow("endpoint not allowed") << "endpoint not allowed"
                                          << "no es válido";
    QTest::newRow("missing database") << "missing database"
                                      << "Neon respondió 400";
    QTest::newRow("broken table") << "broken table"
                                  << "Neon respondió 400";
}

// A database that cannot be prepared or read stops the start-up before anything is listened
// on, with a Spanish message that never holds the password.
void TestServerDatabaseLive::bad_database_stops_the_server() {
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QUrl pg(_pg);
    pg.setPassword(PASSWORD);
    QString url = pg.toString();
    QString endpoint = _standin.endpoint();
    if (kind == "no host") {
        url = QStringLiteral("postgres://postgres:%1@/zentavo").arg(PASSWORD);
    } else if (kind == "unreachable endpoint") {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        endpoint = QStringLiteral("http://127.0.0.1:%1/sql").arg(probe.serverPort());
        probe.close();
    } else if (kind == "endpoint not allowed") {
        // The password would travel in the clear to another machine.
        endpoint = QStringLiteral("http://db.example.org/sql");
    } else if (kind == "missing database") {
        pg.setPath(QStringLiteral("/zv_no_such_database"));
        url = pg.toString();
    } else if (kind == "broken table") {
        url = fresh_database();
        QVERIFY(!url.isEmpty());
        QVERIFY(_standin.sql(url, "CREATE TABLE amigos (clave text PRIMARY KEY)").contains("rows"));
    }
    DbServer server;
    server.launch(url, endpoint);
    QCOMPARE(server.wait_exit(40000), 1);
    QVERIFY2(!server.out().contains("escuchando"), qPrintable(server.out()));
    const QString err = server.err();
    QVERIFY2(err.contains("No se pudo leer la base de datos (") && err.contains(expected) &&
                 err.contains("; el servidor no arranca."),
             qPrintable(err));
    QVERIFY2(!server.log().contains(PASSWORD), qPrintable(server.log()));
}

QTEST_GUILESS_MAIN(TestServerDatabaseLive)
#include "tst_server_database_live.moc"
