#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "server/support/lobby_harness.h"

// The envelope every message passes: rate limit, malformed values, greeting gate, dispatch.
class TestLobbyProtocol : public QObject {
    Q_OBJECT

private slots:
    void thirty_first_message_in_a_window_drops();
    void window_reopens_one_second_later();
    void malformed_values_data();
    void malformed_values();
    void greeting_gate();
    void unknown_type_after_greeting();
    void unknown_connection_is_ignored();
    void career_arm();
    void incidents_log_keeps_order_and_bound();
};

void TestLobbyProtocol::thirty_first_message_in_a_window_drops() {
    LobbyHarness h;
    h.connect(1);
    // Malformed messages count like any other.
    for (int i = 0; i < 30; ++i) {
        h.send_value(1, i % 2 ? QJsonValue(QJsonArray{1}) : QJsonValue(QJsonObject{{"t", "latido"}}));
        h.pass_time(0.03);
    }
    QVERIFY(h.known(1));
    QVERIFY(!h.errors(1).contains("demasiados_mensajes"));
    h.send(1, {{"t", "latido"}});
    QCOMPARE(h.errors(1).last(), QString("demasiados_mensajes"));
    QVERIFY(h.closed(1));
    QVERIFY(!h.known(1));
    QCOMPARE(h->incidents.size(), 1);
    QCOMPARE(h->incidents.first().value("tipo").toString(), QString("demasiados_mensajes"));
    QCOMPARE(h->incidents.first().value("cuenta").toString(), QString(""));
}

void TestLobbyProtocol::window_reopens_one_second_later() {
    LobbyHarness h;
    h.connect(1);
    for (int i = 0; i < 30; ++i)
        h.send(1, {{"t", "latido"}});
    // Exactly 1.0 s after the window opened a new one starts and this message is its first.
    h.pass_time(1.0);
    for (int i = 0; i < 30; ++i)
        h.send(1, {{"t", "latido"}});
    QVERIFY(h.known(1));
    h.send(1, {{"t", "latido"}});
    QVERIFY(!h.known(1));
}

void TestLobbyProtocol::malformed_values_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("not json") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("array") << QJsonValue(QJsonArray{QJsonObject{{"t", "hola"}}});
    QTest::newRow("t is a number") << QJsonValue(QJsonObject{{"t", 5}});
    QTest::newRow("no t") << QJsonValue(QJsonObject{{"tipo", "hola"}});
    QTest::newRow("t is null") << QJsonValue(QJsonObject{{"t", QJsonValue::Null}});
}

void TestLobbyProtocol::malformed_values() {
    QFETCH(QJsonValue, value);
    LobbyHarness h;
    h.connect(1);
    h.send_value(1, value);
    QCOMPARE(h.errors(1), QStringList{"mensaje_invalido"});
    QVERIFY(h.known(1));
    QVERIFY(!h.closed(1));
}

void TestLobbyProtocol::greeting_gate() {
    LobbyHarness h;
    h.connect(1);
    h.send(1, {{"t", "buscar_partida"}});
    h.send(1, {{"t", "carrera"}});
    QCOMPARE(h.errors(1), (QStringList{"falta_hola", "falta_hola"}));
    h.send(1, {{"t", "mapa_jugadores"}});
    QCOMPARE(h.types(1).last(), QString("mapa_jugadores"));
    QVERIFY(h.last(1, "mapa_jugadores").value("paises").isObject());
    // Answered once per connection, before and after the greeting alike.
    h.hello_name(1, "Ana");
    h.send(1, {{"t", "mapa_jugadores"}});
    QCOMPARE(h.errors(1).last(), QString("mensaje_invalido"));
    QCOMPARE(h.of_type(1, "mapa_jugadores").size(), 1);
}

void TestLobbyProtocol::unknown_type_after_greeting() {
    LobbyHarness h;
    h.connect(1);
    h.hello_name(1, "Ana");
    QCOMPARE(h.of_type(1, "bienvenida").size(), 1);
    h.send(1, {{"t", "volar"}});
    QCOMPARE(h.errors(1), QStringList{"mensaje_invalido"});
    QVERIFY(h.known(1));
}

void TestLobbyProtocol::unknown_connection_is_ignored() {
    LobbyHarness h;
    h.send(9, {{"t", "hola"}, {"protocolo", 12}, {"nombre", "Ana"}});
    QVERIFY(h.sent(9).isEmpty());
    QVERIFY(!h.known(9));
}

void TestLobbyProtocol::career_arm() {
    LobbyHarness h;
    h.connect(1);
    h.hello_name(1, "Ana");
    h.send(1, {{"t", "carrera"}});
    const QJsonObject reply = h.last(1, "carrera");
    QVERIFY(reply.value("carrera").isObject());
}

void TestLobbyProtocol::incidents_log_keeps_order_and_bound() {
    QTemporaryDir dir;
    LobbyHarness h;
    h->incidents_path = dir.filePath("incidentes.log");
    for (int i = 0; i < LobbyServer::INCIDENTS_KEPT + 1; ++i)
        h->log_incident("prueba", {{"n", i}, {"zeta", "z"}});
    QCOMPARE(h->incidents.size(), LobbyServer::INCIDENTS_KEPT);
    QCOMPARE(h->incidents.first().value("n").toInt(), 1);
    QFile file(h->incidents_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), LobbyServer::INCIDENTS_KEPT + 2); // a final empty piece
    // The details first, then the kind and the date.
    const QByteArray first = lines.first();
    QVERIFY(first.startsWith("{\"n\":0,\"zeta\":\"z\",\"tipo\":\"prueba\",\"fecha\":\""));
    const QJsonObject entry = QJsonDocument::fromJson(first).object();
    QVERIFY(QDateTime::fromString(entry.value("fecha").toString(), Qt::ISODate).isValid());
    // An unwritable path keeps the entry in memory and never stops the lobby.
    h->incidents_path = dir.filePath("no/such/dir/x.log");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no se pudo escribir"));
    h->log_incident("otra");
    QCOMPARE(h->incidents.last().value("tipo").toString(), QString("otra"));
}

QTEST_GUILESS_MAIN(TestLobbyProtocol)
#include "tst_lobby_protocol.moc"
