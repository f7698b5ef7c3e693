/*
 * Checks how the server turns its command line and environment into settings, and that those
 * settings take effect in a running server. The table-driven tests hand argument lists to
 * ServerMain::parse_options and compare the returned fields or the error text. The others need a
 * live server: one builds a ServerMain inside the test process, the rest start the real binary and
 * judge it by its exit status, its log and the requests it sends. Two helpers serve the sign-in
 * cases: one sets environment variables for a scope, the other plays the sign-in service on a
 * local port.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "net/protocol.h"
#include "server/lobby_server.h"
#include "server/server_main.h"
#include "server/ws_server.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// Qt Test runs these slots in the order declared, and runs a slot ending in _data before its
// namesake to fill the table that QFETCH and QTEST read.
class TestServerMain : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void options_data();
    void options();
    void bad_port_data();
    void bad_port();
    void bad_port_stops_the_process();
    void limits_and_sign_in_data();
    void limits_and_sign_in();
    void bad_limit_data();
    void bad_limit();
    void lease_settings_data();
    void lease_settings();
    void sign_in_key_reaches_the_service_data();
    void sign_in_key_reaches_the_service();
    void real_sign_in_starts_quietly();
    // Last: its shutdown ends the application's event loop, so later waits would not run.
    void start_up_notices_and_reload();
};

// With nothing but the program name given, the folder passed as second argument becomes the base
// of the data paths. The incident log is the one whose default name ends in .log.
void TestServerMain::defaults() {
    const ServerMain::Options o = ServerMain::parse_options({"zentavo-server"}, "/datos");
    QCOMPARE(o.port, 9080);
    QCOMPARE(o.address, QString("*"));
    QCOMPARE(o.datos, QString("/datos/estadisticas.json"));
    QCOMPARE(o.amigos, QString("/datos/amigos.json"));
    QCOMPARE(o.instituciones, QString("/datos/instituciones.json"));
    QCOMPARE(o.incidentes, QString("/datos/incidentes.log"));
    QCOMPARE(o.salas, QString("/datos/salas.json"));
    QCOMPARE(o.avisos, QString("/datos/avisos.json"));
    QCOMPARE(o.sanciones, QString("/datos/sanciones.json"));
    QCOMPARE(o.entregas, QString("/datos/entregas.json"));
    QCOMPARE(o.minijuegos, QString("/datos/minijuegos.json"));
    QCOMPARE(o.reportes, QString("/datos/reportes.json"));
    QVERIFY(o.error.isEmpty());
}

void TestServerMain::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("datos");
    QTest::newRow("port and address") << QStringList{"--puerto=9090", "--direccion=127.0.0.1"} << 9090
                                      << "127.0.0.1" << "/d/estadisticas.json";
    // The first = ends the option's name, so the value here is the whole of /srv/x=y.json.
    QTest::newRow("value keeps later =") << QStringList{"--datos=/srv/x=y.json"} << 9080 << "*"
                                         << "/srv/x=y.json";
    QTest::newRow("later wins") << QStringList{"--puerto=1", "--puerto=2"} << 2 << "*" << "/d/estadisticas.json";
    // Neither an unknown option nor a bare word counts as an error, and both leave the settings at
    // their defaults.
    QTest::newRow("unknown ignored") << QStringList{"--color=rojo", "suelto"} << 9080 << "*" << "/d/estadisticas.json";
    // Port 0 is valid: it asks the system for a free port, which is how the in-process server
    // below is started.
    QTest::newRow("port 0") << QStringList{"--puerto=0"} << 0 << "*" << "/d/estadisticas.json";
    // A -- does not end the options. The --puerto=3 after it is still read and, as the later one,
    // beats --puerto=1.
    QTest::newRow("after separator") << QStringList{"--puerto=1", "--", "--puerto=3"} << 3 << "*"
                                     << "/d/estadisticas.json";
}

void TestServerMain::options() {
    QFETCH(QStringList, args);
    QFETCH(int, port);
    QFETCH(QString, address);
    QFETCH(QString, datos);
    args.prepend("zentavo-server");
    const ServerMain::Options o = ServerMain::parse_options(args, "/d");
    QVERIFY(o.error.isEmpty());
    QCOMPARE(o.port, port);
    QCOMPARE(o.address, address);
    QCOMPARE(o.datos, datos);
}

// An empty value is an error and does not fall back to 9080. 65536 is one past the highest port a
// 16-bit number can hold.
void TestServerMain::bad_port_data() {
    QTest::addColumn<QString>("arg");
    QTest::newRow("text") << "--puerto=abc";
    QTest::newRow("empty") << "--puerto=";
    QTest::newRow("negative") << "--puerto=-1";
    QTest::newRow("too big") << "--puerto=65536";
    QTest::newRow("fraction") << "--puerto=80.5";
}

void TestServerMain::bad_port() {
    QFETCH(QString, arg);
    const ServerMain::Options o = ServerMain::parse_options({"zentavo-server", arg}, "/d");
    QVERIFY(!o.error.isEmpty());
}

// parse_options just reports a bad port; this shows the process acting on the report. A server
// that started anyway would keep running and fail the 20 s wait.
void TestServerMain::bad_port_stops_the_process() {
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    QProcess p;
    p.start(ServerProcess::binary_path(), {"--puerto=abc"});
    QVERIFY(p.waitForFinished(20000));
    // Comes before the exit code, which means nothing if the process crashed.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains("abc") && err.contains("no arranca"), qPrintable(err));
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

// Opening for writing truncates, so each call replaces the whole document and a switch left out of
// it is gone. The file is closed on return, so the text is on disk before the next reload pass
// reads it.
static void write_notices(const QString& path, const QJsonObject& doc) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(doc).toJson());
}

// A file that can't be opened and text that isn't a JSON object both come back as an empty object.
static QJsonObject read_notices(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void TestServerMain::start_up_notices_and_reload() {
    // Must come before the server is built: from here on QStandardPaths gives test folders for
    // writable locations, not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString notices = dir.filePath("avisos.json");
    // A maintenance time left from before the restart, and the pet switch off.
    write_notices(notices, {{"mantenimiento", QJsonObject{{"hora", 4102444800.0}}}});
    QStringList args{"zentavo-server", "--puerto=0", "--direccion=127.0.0.1"};
    // The name serves as both option and file name: salas gives --salas=<dir>/salas.json. For
    // incidentes this replaces the default .log name, which the incidents_path check relies on.
    for (const char* name : {"datos", "amigos", "instituciones", "incidentes", "salas", "avisos",
                             "sanciones", "entregas", "minijuegos"})
        args << QStringLiteral("--%1=%2/%1.json").arg(name, dir.path());
    ServerMain main(args);
    main.launch();
    // Turns the event loop until the server listens. The null test has to come first, and since
    // port 0 was asked for, a positive port shows that the system has assigned one.
    QTRY_VERIFY(main.listener() != nullptr && main.listener()->port() > 0);
    LobbyServer* lobby = main.listener()->lobby();
    QCOMPARE(lobby->loading_seconds, LobbyServer::LOADING_MAX);
    QCOMPARE(lobby->public_wait_seconds, LobbyServer::PUBLIC_WAIT);
    QCOMPARE(lobby->incidents_path, dir.path() + "/incidentes.json");
    // The stored time lies far ahead, so it is the start itself that drops it, not its having
    // passed. It must go from memory and from the file, or the next start would find it again.
    QCOMPARE(lobby->maintenance_at, 0.0);
    QVERIFY(!read_notices(notices).contains("mantenimiento"));
    QVERIFY(!lobby->table_pet);
    // The operators switch the pet on; the next reload pass applies it.
    write_notices(notices, {{"mesa_mascota", QJsonObject{{"activo", true}}}});
    // Called directly, so the test does not depend on when a pass would come round by itself.
    main.reload_pass();
    QVERIFY(lobby->table_pet);
    // An empty document has no mesa_mascota entry, and a missing entry means off, even after it
    // was on.
    write_notices(notices, {});
    main.reload_pass();
    QVERIFY(!lobby->table_pet);
    main.shutdown();
    QCOMPARE(main.listener()->connection_count(), 0);
}

namespace {

// Sets an environment setting for one scope ("" leaves it unset).
class ScopedEnv {
public:
    // The old value is read in the initializer list, before the body changes it. The name is kept
    // as a bare pointer, so it must outlive the object; the callers pass literals.
    ScopedEnv(const char* name, const QString& value) : _name(name), _saved(qgetenv(name)) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // Also runs when a failed QVERIFY returns early, so one row's values don't reach the next. An
    // empty saved value is restored as unset, since qgetenv returns the same for both.
    ~ScopedEnv() {
        if (_saved.isEmpty())
            qunsetenv(_name);
        else
            qputenv(_name, _saved);
    }

private:
    const char* _name;
    QByteArray _saved;
};

// Stands in for the sign-in service: keeps the first request line it is sent and answers with
// no account.
class LookupRecorder : public QObject {
public:
    // Listens on a free local port, which host() reports. The handlers run in the test's own event
    // loop, so a request is answered only while the test waits with events being processed.
    LookupRecorder() {
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = _server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray got = s->readAll();
                // Keeps the first request and ignores later data. "POST /x HTTP/1.1\r\nHost: y" is
                // stored as "POST /x HTTP/1.1".
                if (_first_line.isEmpty())
                    _first_line = got.left(got.indexOf("\r\n"));
                // The length of 2 is that of the {} body. The 400 status makes the lookup fail,
                // which the client sees as sesion_invalida.
                s->write("HTTP/1.1 400 X\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
                // Closes once the pending bytes are written, so the answer is not cut off.
                s->disconnectFromHost();
            });
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(_server.serverPort()); }
    QByteArray first_line() const { return _first_line; }

private:
    QTcpServer _server;
    QByteArray _first_line;
};

} // namespace

void TestServerMain::limits_and_sign_in_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("env_key");
    QTest::addColumn<QString>("env_project");
    QTest::addColumn<int>("connections");
    QTest::addColumn<int>("per_address");
    QTest::addColumn<int>("not_signed_in");
    QTest::addColumn<int>("incidents_kb");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("project");
    // The 0 for connections not signed in exists only as a default: given as an option, 0 is
    // refused in bad_limit_data.
    QTest::newRow("defaults") << QStringList{} << "" << "" << 1000 << 50 << 0 << 10240 << "" << "";
    QTest::newRow("limits") << QStringList{"--max-conexiones=4000", "--max-por-direccion=200",
                                           "--max-sin-sesion=300", "--incidentes-max-kb=64"}
                            << "" << "" << 4000 << 200 << 300 << 64 << "" << "";
    // The spaces around the key are trimmed, so " k1 " arrives as "k1".
    QTest::newRow("sign-in options") << QStringList{"--clave-firebase= k1 ", "--proyecto-firebase=p1"}
                                     << "" << "" << 1000 << 50 << 0 << 10240 << "k1" << "p1";
    QTest::newRow("sign-in from the environment")
        << QStringList{} << "k2" << "p2" << 1000 << 50 << 0 << 10240 << "k2" << "p2";
    QTest::newRow("options win over the environment")
        << QStringList{"--clave-firebase=k1", "--proyecto-firebase=p1"} << "k2" << "p2" << 1000
        << 50 << 0 << 10240 << "k1" << "p1";
}

void TestServerMain::limits_and_sign_in() {
    QFETCH(QStringList, args);
    QFETCH(QString, env_key);
    QFETCH(QString, env_project);
    // Set before parsing, which reads them, and also for rows with empty values, so that variables
    // in the tester's shell can't change the expected defaults.
    const ScopedEnv key_env("ZENTAVO_FIREBASE_API_KEY", env_key);
    const ScopedEnv project_env("ZENTAVO_FIREBASE_PROJECT", env_project);
    args.prepend("zentavo-server");
    const ServerMain::Options o = ServerMain::parse_options(args, "/d");
    QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
    QTEST(o.max_connections, "connections");
    QTEST(o.max_per_address, "per_address");
    QTEST(o.max_not_signed_in, "not_signed_in");
    QTEST(o.incidents_max_kb, "incidents_kb");
    QTEST(o.firebase_key, "key");
    QTEST(o.firebase_project, "project");
}

void TestServerMain::bad_limit_data() {
    QTest::addColumn<QString>("arg");
    QTest::newRow("zero connections") << "--max-conexiones=0";
    QTest::newRow("text per address") << "--max-por-direccion=muchos";
    QTest::newRow("negative log size") << "--incidentes-max-kb=-5";
    QTest::newRow("empty") << "--max-conexiones=";
    QTest::newRow("no I/O threads") << "--hilos-io=0";
    QTest::newRow("no room for sign-ins") << "--max-sin-sesion=0";
}

void TestServerMain::bad_limit() {
    QFETCH(QString, arg);
    const ServerMain::Options o = ServerMain::parse_options({"zentavo-server", arg}, "/d");
    // The message has to name the option at fault: "--max-conexiones=0" is cut at the = and
    // "--max-conexiones" is looked for.
    QVERIFY(o.error.contains(arg.left(arg.indexOf('='))));
}

void TestServerMain::lease_settings_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("lease");
    QTest::addColumn<int>("renew");
    QTest::addColumn<QString>("error");
    QTest::newRow("defaults") << QStringList{} << 30 << 10 << "";
    QTest::newRow("given") << QStringList{"--reserva=60", "--renovar-reserva=15"} << 60 << 15 << "";
    // Equal values are refused too: the renewal period must be strictly shorter than the lease.
    QTest::newRow("renewal not shorter")
        << QStringList{"--reserva=10", "--renovar-reserva=10"} << 10 << 10
        << "--renovar-reserva (10 s) debe ser menor que --reserva (10 s)";
    // The comparison uses the final values, defaults included: 40 is checked against the default
    // lease of 30 and refused, though a single option was given.
    QTest::newRow("longer than the default lease") << QStringList{"--renovar-reserva=40"} << 30
                                                   << 40 << "debe ser menor";
    QTest::newRow("zero") << QStringList{"--reserva=0"} << 30 << 10 << "--reserva «0»";
}

// The lease's length and renewal period, and a renewal that would let the lease lapse.
void TestServerMain::lease_settings() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    args.prepend("zentavo-server");
    const ServerMain::Options o = ServerMain::parse_options(args, "/d");
    // Rows that expect an error end here; their lease and renew columns are not compared.
    if (!error.isEmpty()) {
        QVERIFY2(o.error.contains(error), qPrintable(o.error));
        return;
    }
    QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
    QTEST(o.lease_seconds, "lease");
    QTEST(o.lease_renew_seconds, "renew");
}

// The real process: the key it asks the sign-in service with, and how loudly it says that the
// service is an emulator.
void TestServerMain::sign_in_key_reaches_the_service_data() {
    // The rows give the order of precedence: the option beats the environment, which beats the key
    // in the packaged file.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("env_key");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("packaged file") << QStringList{} << "" << QByteArray("zentavo-emulator-placeholder");
    QTest::newRow("option") << QStringList{"--clave-firebase=clave-op"} << "clave-env"
                            << QByteArray("clave-op");
    QTest::newRow("environment") << QStringList{} << "clave-env" << QByteArray("clave-env");
}

void TestServerMain::sign_in_key_reaches_the_service() {
    QFETCH(QStringList, args);
    QFETCH(QString, env_key);
    QFETCH(QByteArray, key);
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    // Declared before the server so that it is listening when its address is handed over, and is
    // destroyed after it.
    LookupRecorder service;
    ServerProcess server;
    server.set_env("FIREBASE_AUTH_EMULATOR_HOST", service.host());
    server.set_env("ZENTAVO_FIREBASE_API_KEY", env_key);
    QVERIFY2(server.start(args), qPrintable(server.log()));
    QVERIFY2(server.log().contains("(protocolo " + QString::number(Protocol::VERSION) +
                                   ") -- INICIO DE SESIÓN DE PRUEBA (emulador)"),
             qPrintable(server.log()));
    QVERIFY(server.log().contains("ATENCIÓN: el inicio de sesión usa el emulador de Firebase Auth (" +
                                  service.host() + ")"));
    WsTestClient client;
    QVERIFY(client.connect_to_port(server.port()));
    client.send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", "tok"}});
    // The refusal shows that the lookup was answered, so the recorded line can be read now.
    QVERIFY(client.wait_error("sesion_invalida", 10000));
    QCOMPARE(service.first_line(),
             "POST /identitytoolkit.googleapis.com/v1/accounts:lookup?key=" + key + " HTTP/1.1");
    QCOMPARE(server.stop(), 0);
}

void TestServerMain::real_sign_in_starts_quietly() {
    ServerProcess server;
    server.set_env("FIREBASE_AUTH_EMULATOR_HOST", "");
    QVERIFY2(server.start(), qPrintable(server.log()));
    QCOMPARE(server.stop(), 0);
    // Read after the stop, so the log covers the run from start to shutdown.
    QVERIFY2(!server.log().contains("emulador"), qPrintable(server.log()));
}

QTEST_GUILESS_MAIN(TestServerMain)
#include "tst_server_main.moc"
