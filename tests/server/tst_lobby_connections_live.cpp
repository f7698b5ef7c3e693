/*
 * Runs scripted WebSocket clients against a real server process, with users created in the
 * Firebase Auth emulator. initTestCase starts one process that the tests share, so its data
 * directory and log carry over from test to test, while each test opens its own connections. The
 * login tests take a user from the emulator, say hello with its token, then read the answers or
 * the way the connection ends. The shutdown test has to stop a server, so it starts a second
 * process and leaves the shared one running.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>

#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// The real server process against the Firebase Auth emulator, driven by scripted clients.
class TestLobbyConnectionsLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signed_up_user_is_welcomed_with_its_profile();
    void google_account_gets_the_default_name();
    void failed_hellos();
    void newer_connection_ends_the_older();
    void rate_limit();
    void frame_size();
    // Not a test itself: Qt Test calls it for the rows, then runs malformed_messages once per row.
    void malformed_messages_data();
    void malformed_messages();
    void silent_connection_and_unfinished_handshake();
    void shutdown_writes_and_exits_zero();
    void cleanupTestCase();

private:
    ServerProcess _server;
    int port() const { return _server.port(); }
};

// Both prerequisites are checked before the start, so a missing emulator or binary is reported by
// its own message. If this slot fails, Qt Test runs none of the tests.
void TestLobbyConnectionsLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    QVERIFY2(_server.start(), qPrintable(_server.log()));
}

void TestLobbyConnectionsLive::signed_up_user_is_welcomed_with_its_profile() {
    const auto user = auth_emulator::sign_up("ana", "Ana Live");
    QVERIFY(user);
    WsTestClient c;
    QVERIFY(c.connect_to_port(port()));
    const auto welcome = c.hello(user->id_token);
    // On failure this prints the first message received; value(0) yields an empty object if
    // nothing arrived.
    QVERIFY2(welcome, qPrintable(QJsonDocument(c.messages().value(0)).toJson()));
    QCOMPARE(welcome->value("nombre").toString(), QString("Ana Live"));
    QCOMPARE(welcome->value("protocolo").toInt(), 12);
    QVERIFY(QRegularExpression("^ZV-[A-Z2-9]{6}$").match(welcome->value("id_jugador").toString()).hasMatch());
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(welcome->value("token").toString()).hasMatch());
    const QJsonObject perfil = welcome->value("perfil").toObject();
    // The defaults are the wrong answers (true, and -1 below), so a missing field fails instead of
    // passing as false or 0.
    QCOMPARE(perfil.value("elegir_nombre").toBool(true), false);
    QCOMPARE(perfil.value("bits").toInt(-1), 0);
    QVERIFY(perfil.value("pase").isObject());
    // Greeted: other requests are dispatched now.
    c.send({{"t", "latido"}});
    QVERIFY(c.wait_for("latido"));
    c.send({{"t", "carrera"}});
    QVERIFY(c.wait_for("carrera"));
}

void TestLobbyConnectionsLive::google_account_gets_the_default_name() {
    const auto user = auth_emulator::sign_in_google("gg", "Ana Real");
    QVERIFY(user);
    WsTestClient c;
    QVERIFY(c.connect_to_port(port()));
    const auto welcome = c.hello(user->id_token);
    QVERIFY(welcome);
    // The account's own name, "Ana Real", must not appear: the player gets a generated name and
    // elegir_nombre asks for a choice.
    QVERIFY(QRegularExpression("^Jugador [A-Z2-9]{6}$").match(welcome->value("nombre").toString()).hasMatch());
    QVERIFY(welcome->value("perfil").toObject().value("elegir_nombre").toBool());
}

// The order matters: a missing token and a rejected one leave the connection open, so one client
// can go on to the third hello, which closes it. That last hello also carries a bad token, yet the
// version error is the one awaited.
void TestLobbyConnectionsLive::failed_hellos() {
    WsTestClient c;
    QVERIFY(c.connect_to_port(port()));
    c.send({{"t", "hola"}, {"protocolo", 12}});
    QVERIFY(c.wait_error("falta_sesion"));
    c.send({{"t", "hola"}, {"protocolo", 12}, {"id_token", "no-es-un-token"}});
    QVERIFY(c.wait_error("sesion_invalida", 15000));
    QVERIFY(c.is_open());
    c.send({{"t", "hola"}, {"protocolo", 11}, {"id_token", "x"}});
    QVERIFY(c.wait_error("version_incompatible"));
    QVERIFY(c.wait_closed());
}

void TestLobbyConnectionsLive::newer_connection_ends_the_older() {
    const auto user = auth_emulator::sign_up("dos");
    QVERIFY(user);
    WsTestClient first, second;
    QVERIFY(first.connect_to_port(port()));
    const auto a = first.hello(user->id_token);
    QVERIFY(a);
    QVERIFY(second.connect_to_port(port()));
    const auto b = second.hello(user->id_token);
    QVERIFY(b);
    // The older client is told why before it is closed, and both welcomes carry the same player
    // id.
    QVERIFY(first.wait_error("sesion_en_otro_lugar"));
    QVERIFY(first.wait_closed());
    QCOMPARE(b->value("id_jugador"), a->value("id_jugador"));
    QVERIFY(second.is_open());
}

void TestLobbyConnectionsLive::rate_limit() {
    WsTestClient c;
    QVERIFY(c.connect_to_port(port()));
    // No hello is sent, so every answer is an error and can be counted: messages 1 to 30 get
    // "falta_hola" and the 31st gets the limit error.
    for (int i = 0; i < 31; ++i)
        c.send({{"t", "latido"}});
    QVERIFY(c.wait_error("demasiados_mensajes"));
    QCOMPARE(c.of_type("error").size(), 31); // 30 "falta_hola", then the limit
    QVERIFY(c.wait_closed());
    // The incident reached the log file.
    QTRY_VERIFY(QFile(_server.data_dir() + "/incidentes.log").size() > 0);
    QFile log(_server.data_dir() + "/incidentes.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("\"tipo\":\"demasiados_mensajes\""));
}

void TestLobbyConnectionsLive::frame_size() {
    WsTestClient ok, big;
    QVERIFY(ok.connect_to_port(port()));
    QVERIFY(big.connect_to_port(port()));
    const QString head = "{\"t\":\"latido\",\"x\":\"";
    // The head has 19 characters and the tail 2, so 2027 letters make exactly 2048, the largest
    // text accepted; the second client sends one more. The text is plain ASCII, so characters and
    // bytes agree.
    ok.send_text(head + QString(2048 - head.size() - 2, 'a') + "\"}");
    QVERIFY(ok.wait_error("falta_hola"));
    big.send_text(head + QString(2049 - head.size() - 2, 'a') + "\"}");
    QVERIFY(big.wait_closed());
    // 1009 is the WebSocket close code for a message that is too big.
    QCOMPARE(big.close_code(), 1009);
    QCOMPARE(big.close_reason(), QString("mensaje demasiado grande"));
    QVERIFY(ok.is_open());
}

void TestLobbyConnectionsLive::malformed_messages_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("not json") << "{esto no";
    QTest::newRow("array") << "[{\"t\":\"hola\"}]";
    QTest::newRow("t number") << "{\"t\":12}";
    QTest::newRow("t list") << "{\"t\":[\"hola\"]}";
    QTest::newRow("no t") << "{\"protocolo\":12}";
    QTest::newRow("unknown type") << "{\"t\":\"hola_mundo\"}";
    QTest::newRow("deep nesting") << QString(500, '[') + QString(500, ']');
}

void TestLobbyConnectionsLive::malformed_messages() {
    QFETCH(QString, text);
    WsTestClient c;
    QVERIFY(c.connect_to_port(port()));
    c.send_text(text);
    const auto error = c.wait_for("error");
    QVERIFY(error);
    const QString code = error->value("codigo").toString();
    // Two codes are accepted because the client never said hello: a row may be refused for its
    // form or for the missing greeting.
    QVERIFY2(code == "mensaje_invalido" || code == "falta_hola", qPrintable(code));
    // The server goes on: the same connection is still answered.
    c.send({{"t", "mapa_jugadores"}});
    // This request is answered without a hello, unlike "latido", so it can show that the
    // connection still works.
    QVERIFY(c.wait_for("mapa_jugadores"));
}

void TestLobbyConnectionsLive::silent_connection_and_unfinished_handshake() {
    QElapsedTimer clock;
    clock.start();
    QTcpSocket half;
    half.connectToHost("127.0.0.1", quint16(port()));
    QVERIFY(half.waitForConnected(3000));
    // The blank line that ends an HTTP header is left out, so the handshake stays unfinished.
    half.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    WsTestClient silent;
    QVERIFY(silent.connect_to_port(port()));
    QTRY_VERIFY_WITH_TIMEOUT(half.state() == QAbstractSocket::UnconnectedState, 9000);
    const qint64 handshake_ms = clock.elapsed();
    // The clock started before both connections. The half-open socket must go after about 5 s and
    // the silent client after about 10 s, so the latter is still open here, which shows two
    // separate limits.
    QVERIFY2(handshake_ms >= 4500 && handshake_ms < 8000, qPrintable(QString::number(handshake_ms)));
    QVERIFY(silent.is_open());
    QVERIFY(silent.wait_closed(9000));
    const qint64 hello_ms = clock.elapsed();
    QVERIFY2(hello_ms >= 9500 && hello_ms < 14000, qPrintable(QString::number(hello_ms)));
    QVERIFY(silent.messages().isEmpty());
}

void TestLobbyConnectionsLive::shutdown_writes_and_exits_zero() {
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    const auto user = auth_emulator::sign_up("fin", "Fin Live");
    QVERIFY(user);
    WsTestClient c;
    QVERIFY(c.connect_to_port(server.port()));
    QVERIFY(c.hello(user->id_token));
    // The client is still connected when the server stops. The file is read only after the exit
    // code is in, so it holds what the shutdown left on disk.
    QCOMPARE(server.stop(), 0);
    QVERIFY(c.wait_closed());
    QFile stats(server.data_dir() + "/estadisticas.json");
    QVERIFY(stats.open(QIODevice::ReadOnly));
    const QByteArray text = stats.readAll();
    QVERIFY2(text.contains(user->uid.toUtf8()) && text.contains("Fin Live"), text.constData());
}

// Also a check: the process that went through the floods, bad frames and timeouts must still end
// with code 0.
void TestLobbyConnectionsLive::cleanupTestCase() {
    const int code = _server.stop();
    QCOMPARE(code, 0);
}

QTEST_GUILESS_MAIN(TestLobbyConnectionsLive)
#include "tst_lobby_connections_live.moc"
