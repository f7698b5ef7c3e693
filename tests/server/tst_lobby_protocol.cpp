/*
 * These tests push raw JSON values and floods of messages into a lobby and check what it answers,
 * whom it drops and what it logs. Dropping a connection sends it an error, closes it, forgets it
 * and records an incident, which goes both to a bounded list in memory and to a file. Simulated
 * time decides when a rate window or a repeat window ends, so the order of sending and advancing
 * matters in each test. The file tests point the incident path at a temporary directory before the
 * first incident.
 */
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
    void repeated_drops_from_one_address_make_one_line();
    void drops_counted_when_the_lobby_ends_are_written();
    void incidents_file_rotates_at_its_limit();
};

void TestLobbyProtocol::thirty_first_message_in_a_window_drops() {
    LobbyHarness h;
    h.connect(1);
    // Malformed messages count like any other.
    for (int i = 0; i < 30; ++i) {
        // Odd turns send an array and even ones a heartbeat, so fifteen of the thirty are
        // malformed. Thirty steps of 0.03 s add up to 0.9 s, which keeps the next message inside
        // the same one-second window.
        h.send_value(1, i % 2 ? QJsonValue(QJsonArray{1}) : QJsonValue(QJsonObject{{"t", "latido"}}));
        h.pass_time(0.03);
    }
    QVERIFY(h.known(1));
    QVERIFY(!h.errors(1).contains("demasiados_mensajes"));
    h.send(1, {{"t", "latido"}});
    QCOMPARE(h.errors(1).last(), QString("demasiados_mensajes"));
    QVERIFY(h.closed(1));
    QVERIFY(!h.known(1));
    // One drop makes one incident. The connection never greeted, so the entry has no account to
    // name.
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
    // Had the window still been open at exactly 1.0 s, the first of these would be message 31 and
    // drop the connection. All thirty fit, and only the one after them goes over.
    for (int i = 0; i < 30; ++i)
        h.send(1, {{"t", "latido"}});
    QVERIFY(h.known(1));
    h.send(1, {{"t", "latido"}});
    QVERIFY(!h.known(1));
}

void TestLobbyProtocol::malformed_values_data() {
    QTest::addColumn<QJsonValue>("value");
    // Undefined stands for input that could not be parsed as JSON.
    QTest::newRow("not json") << QJsonValue(QJsonValue::Undefined);
    // The greeting inside the array is well formed, but the envelope must be an object itself;
    // arrays are not unpacked.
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
    // A malformed message costs an error and a place in the rate window, not the connection.
    QVERIFY(h.known(1));
    QVERIFY(!h.closed(1));
}

void TestLobbyProtocol::greeting_gate() {
    LobbyHarness h;
    h.connect(1);
    h.send(1, {{"t", "buscar_partida"}});
    h.send(1, {{"t", "carrera"}});
    // Both messages are stopped at the gate, each with its own error, and the connection stays
    // open to greet later.
    QCOMPARE(h.errors(1), (QStringList{"falta_hola", "falta_hola"}));
    // The player map is let through without a greeting.
    h.send(1, {{"t", "mapa_jugadores"}});
    QCOMPARE(h.types(1).last(), QString("mapa_jugadores"));
    QVERIFY(h.last(1, "mapa_jugadores").value("paises").isObject());
    // Answered once per connection, before and after the greeting alike.
    h.hello_name(1, "Ana");
    h.send(1, {{"t", "mapa_jugadores"}});
    QCOMPARE(h.errors(1).last(), QString("mensaje_invalido"));
    // The count stays at one, which shows the second request got the error and not a second map.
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
    // Number 9 was never connected, so even a greeting creates no peer and gets no reply.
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
    // One entry more than memory holds: n runs from 0 to INCIDENTS_KEPT, and the last one pushes
    // out n = 0. The file is not trimmed with the list, so it has INCIDENTS_KEPT + 1 lines, and
    // splitting after the final newline adds one more piece.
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
    // The raw bytes are compared because the order would be lost by parsing: QJsonObject keeps its
    // keys sorted, which would put "fecha" first.
    QVERIFY(first.startsWith("{\"n\":0,\"zeta\":\"z\",\"tipo\":\"prueba\",\"fecha\":\""));
    const QJsonObject entry = QJsonDocument::fromJson(first).object();
    QVERIFY(QDateTime::fromString(entry.value("fecha").toString(), Qt::ISODate).isValid());
    // An unwritable path keeps the entry in memory and never stops the lobby.
    h->incidents_path = dir.filePath("no/such/dir/x.log");
    // Must be set before the call that warns. Qt Test also fails the test if the expected warning
    // never comes, so this checks that the failed write is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no se pudo escribir"));
    h->log_incident("otra");
    QCOMPARE(h->incidents.last().value("tipo").toString(), QString("otra"));
}

namespace {
// Connects and floods one connection past the rate limit.
void flood(LobbyHarness& h, int connection, const QString& address) {
    // Calls the lobby directly to choose the address, since drops are grouped by it.
    h->on_connect(connection, address);
    // The <= sends one message more than the limit, with no time passing, so the last one causes
    // the drop.
    for (int i = 0; i <= LobbyServer::MESSAGES_PER_SECOND; ++i)
        h.send(connection, {{"t", "latido"}});
}

// Reads the log back as objects, skipping the empty piece after the last newline. A file that
// cannot be opened gives an empty list.
QList<QJsonObject> file_lines(const QString& path) {
    QFile file(path);
    QList<QJsonObject> out;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
    return out;
}
} // namespace

// A storm of rate-limit drops: the first from each address is written at once, the rest of its
// window as one counted line when the window ends; another address has its own window.
void TestLobbyProtocol::repeated_drops_from_one_address_make_one_line() {
    QTemporaryDir dir;
    LobbyHarness h;
    h->incidents_path = dir.filePath("incidentes.log");
    for (int c = 1; c <= 40; ++c)
        flood(h, c, "10.0.0.1");
    flood(h, 41, "10.0.0.2");
    QVERIFY(!h.known(40) && !h.known(41));
    QList<QJsonObject> lines = file_lines(h->incidents_path);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).value("direccion").toString(), QString("10.0.0.1"));
    QCOMPARE(lines.at(0).value("tipo").toString(), QString("demasiados_mensajes"));
    QVERIFY(!lines.at(0).contains("repetidos"));
    QCOMPARE(lines.at(1).value("direccion").toString(), QString("10.0.0.2"));
    // One second before the window ends nothing more is written; the next step goes half a second
    // past the end.
    h.advance(LobbyServer::REPEAT_WINDOW - 1.0);
    QCOMPARE(file_lines(h->incidents_path).size(), 2);
    h.advance(1.5);
    lines = file_lines(h->incidents_path);
    // 10.0.0.2 dropped once only: nothing more to say for it.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(2).value("direccion").toString(), QString("10.0.0.1"));
    // 40 drops less the one written at once.
    QCOMPARE(lines.at(2).value("repetidos").toInt(), 39);
    QCOMPARE(lines.at(2).value("tipo").toString(), QString("demasiados_mensajes"));
    // A new window: its first drop is written at once again.
    flood(h, 42, "10.0.0.1");
    flood(h, 43, "10.0.0.1");
    // Only the first of these two drops adds a line, taking the file from 3 to 4; the second waits
    // as a count.
    QCOMPARE(file_lines(h->incidents_path).size(), 4);
}

void TestLobbyProtocol::drops_counted_when_the_lobby_ends_are_written() {
    QTemporaryDir dir;
    const QString path = dir.filePath("incidentes.log");
    {
        // The inner block destroys the lobby while the directory still exists. Its repeat window
        // is still open then, so the pending count would be lost if ending the lobby did not write
        // it.
        LobbyHarness h;
        h->incidents_path = path;
        flood(h, 1, "10.0.0.1");
        flood(h, 2, "10.0.0.1");
        QCOMPARE(file_lines(path).size(), 1);
    }
    const QList<QJsonObject> lines = file_lines(path);
    QCOMPARE(lines.size(), 2);
    // Two drops: one written at once, one left to count.
    QCOMPARE(lines.last().value("repetidos").toInt(), 1);
}

void TestLobbyProtocol::incidents_file_rotates_at_its_limit() {
    QTemporaryDir dir;
    LobbyHarness h;
    h->incidents_path = dir.filePath("incidentes.log");
    // Small enough that a hundred entries do not fit in the current file and the rotated one
    // together, so rotation happens more than once and the oldest entries go.
    h->incidents_max_bytes = 1000;
    for (int i = 0; i < 100; ++i)
        h->log_incident("prueba", {{"n", i}});
    QFile file(h->incidents_path);
    QVERIFY(file.size() <= 1000);
    QVERIFY(QFile(h->incidents_path + ".1").size() <= 1000);
    const QList<QJsonObject> lines = file_lines(h->incidents_path);
    // A fresh file starts with a line that names the file before it, by file name without the
    // directory.
    QCOMPARE(lines.first().value("tipo").toString(), QString("registro_rotado"));
    QCOMPARE(lines.first().value("anterior").toString(), QString("incidentes.log.1"));
    // Nothing is lost between the two files but what an earlier rotation replaced.
    QCOMPARE(lines.last().value("n").toInt(), 99);
    const QList<QJsonObject> older = file_lines(h->incidents_path + ".1");
    // Index 0 is the rotation line, so index 1 is the first real entry. If the older file ends at
    // n = 80, this one has to go on at 81; a gap would mean the entry that triggered the rotation
    // was lost.
    QCOMPARE(older.last().value("n").toInt(), lines.at(1).value("n").toInt() - 1);
}

QTEST_GUILESS_MAIN(TestLobbyProtocol)
#include "tst_lobby_protocol.moc"
