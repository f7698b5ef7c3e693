#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "server/lobby_server.h"
#include "server/server_main.h"
#include "server/ws_server.h"
#include "server/support/server_process.h"

class TestServerMain : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void options_data();
    void options();
    void bad_port_data();
    void bad_port();
    void bad_port_stops_the_process();
    void start_up_notices_and_reload();
};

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
    QTest::newRow("value keeps later =") << QStringList{"--datos=/srv/x=y.json"} << 9080 << "*"
                                         << "/srv/x=y.json";
    QTest::newRow("later wins") << QStringList{"--puerto=1", "--puerto=2"} << 2 << "*" << "/d/estadisticas.json";
    QTest::newRow("unknown ignored") << QStringList{"--color=rojo", "suelto"} << 9080 << "*" << "/d/estadisticas.json";
    QTest::newRow("port 0") << QStringList{"--puerto=0"} << 0 << "*" << "/d/estadisticas.json";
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

void TestServerMain::bad_port_stops_the_process() {
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    QProcess p;
    p.start(ServerProcess::binary_path(), {"--puerto=abc"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains("abc") && err.contains("no arranca"), qPrintable(err));
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

static void write_notices(const QString& path, const QJsonObject& doc) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(doc).toJson());
}

static QJsonObject read_notices(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void TestServerMain::start_up_notices_and_reload() {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString notices = dir.filePath("avisos.json");
    // A maintenance time left from before the restart, and the pet switch off.
    write_notices(notices, {{"mantenimiento", QJsonObject{{"hora", 4102444800.0}}}});
    QStringList args{"zentavo-server", "--puerto=0", "--direccion=127.0.0.1"};
    for (const char* name : {"datos", "amigos", "instituciones", "incidentes", "salas", "avisos",
                             "sanciones", "entregas", "minijuegos"})
        args << QStringLiteral("--%1=%2/%1.json").arg(name, dir.path());
    ServerMain main(args);
    main.launch();
    QTRY_VERIFY(main.listener() != nullptr && main.listener()->port() > 0);
    LobbyServer* lobby = main.listener()->lobby();
    QCOMPARE(lobby->loading_seconds, LobbyServer::LOADING_MAX);
    QCOMPARE(lobby->public_wait_seconds, LobbyServer::PUBLIC_WAIT);
    QCOMPARE(lobby->incidents_path, dir.path() + "/incidentes.json");
    QCOMPARE(lobby->maintenance_at, 0.0);
    QVERIFY(!read_notices(notices).contains("mantenimiento"));
    QVERIFY(!lobby->table_pet);
    // The operators switch the pet on; the next reload pass applies it.
    write_notices(notices, {{"mesa_mascota", QJsonObject{{"activo", true}}}});
    main.reload_pass();
    QVERIFY(lobby->table_pet);
    write_notices(notices, {});
    main.reload_pass();
    QVERIFY(!lobby->table_pet);
    main.shutdown();
    QCOMPARE(main.listener()->connection_count(), 0);
}

QTEST_GUILESS_MAIN(TestServerMain)
#include "tst_server_main.moc"
