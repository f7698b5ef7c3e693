#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

#include "server/support/ws_test_client.h"
#include "server/ws_server.h"

// The listener with its sockets on I/O threads: output the lobby queues in one pass leaves in
// one write yet as separate frames in order, a close queued behind messages comes after them,
// clients spread over the threads are all served, and a client that vanishes while its output
// is being written costs nothing but itself.
class TestWsIoThreads : public QObject {
    Q_OBJECT

private slots:
    void one_pass_one_write_data();
    void one_pass_one_write();
    void close_comes_after_what_was_sent();
    void clients_on_every_thread_are_served();
    void client_gone_while_written_to();
};

namespace {

// A client spoken by hand, which reads the server's frames as they are on the wire. It spins
// the event loop while it waits: the listener accepts on this thread.
struct RawClient {
    QTcpSocket socket;
    QByteArray in;

    bool open(int port) {
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                             3000))
            return false;
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                     "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                     "Sec-WebSocket-Version: 13\r\n\r\n");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 && !in.contains("\r\n\r\n")) {
            QTest::qWait(5);
            in += socket.readAll();
        }
        if (!in.startsWith("HTTP/1.1 101"))
            return false;
        in.remove(0, in.indexOf("\r\n\r\n") + 4);
        return true;
    }

    // Text payloads of the whole frames received so far.
    QList<QByteArray> texts() const {
        QList<QByteArray> out;
        qsizetype at = 0;
        while (at + 2 <= in.size()) {
            quint64 length = quint8(in.at(at + 1)) & 0x7F;
            qsizetype header = 2;
            if (length == 126 && at + 4 <= in.size()) {
                length = qFromBigEndian<quint16>(in.constData() + at + 2);
                header = 4;
            } else if (length == 127 && at + 10 <= in.size()) {
                length = qFromBigEndian<quint64>(in.constData() + at + 2);
                header = 10;
            } else if (length >= 126) {
                break;
            }
            if (at + header + qsizetype(length) > in.size())
                break;
            if ((quint8(in.at(at)) & 0x0F) == 0x1)
                out.append(in.mid(at + header, qsizetype(length)));
            at += header + qsizetype(length);
        }
        return out;
    }

    QList<QByteArray> read_texts(int count, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && texts().size() < count) {
            QTest::qWait(5);
            in += socket.readAll();
        }
        return texts();
    }
};

void start(WsServer& server, int threads) {
    server.set_io_threads(threads);
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    QCOMPARE(server.io_threads(), threads);
}

} // namespace

void TestWsIoThreads::one_pass_one_write_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("most_writes");
    QTest::newRow("two small") << 2 << 10 << 1;
    QTest::newRow("sixty small") << 60 << 40 << 1;
    QTest::newRow("sixty past 126 bytes") << 60 << 300 << 1;
    // More than the kernel takes at once: the rest goes as the client reads.
    QTest::newRow("ten of 70 KB") << 10 << 70000 << 10;
}

void TestWsIoThreads::one_pass_one_write() {
    QFETCH(int, count);
    QFETCH(int, padding);
    QFETCH(int, most_writes);
    WsServer server;
    start(server, 2);
    RawClient raw;
    QVERIFY(raw.open(server.port()));
    QTRY_COMPARE(server.connection_count(), 1);
    QTest::qWait(20);
    const qint64 writes_before = server.socket_writes();
    for (int i = 0; i < count; ++i)
        server.lobby()->send(1, {{"t", "n"}, {"i", i}, {"x", QString(padding, 'x')}});
    const QList<QByteArray> got = raw.read_texts(count);
    QCOMPARE(got.size(), count);
    for (int i = 0; i < count; ++i) {
        const QJsonObject message = QJsonDocument::fromJson(got[i]).object();
        QCOMPARE(message.value("i").toInt(-1), i);
        QCOMPARE(message.value("x").toString().size(), padding);
    }
    const qint64 writes = server.socket_writes() - writes_before;
    QVERIFY2(writes >= 1 && writes <= most_writes, qPrintable(QString::number(writes)));
}

void TestWsIoThreads::close_comes_after_what_was_sent() {
    WsServer server;
    start(server, 3);
    WsTestClient c;
    QVERIFY(c.connect_to_port(server.port()));
    QTRY_COMPARE(server.connection_count(), 1);
    for (int i = 0; i < 30; ++i)
        server.lobby()->send(1, {{"t", "n"}, {"i", i}});
    server.lobby()->close(1);
    // Forgotten at once; what follows for it vanishes.
    QCOMPARE(server.connection_count(), 0);
    server.lobby()->send(1, {{"t", "tarde"}});
    QVERIFY(c.wait_closed());
    QCOMPARE(c.close_code(), 1000);
    const QList<QJsonObject> got = c.of_type("n");
    QCOMPARE(got.size(), 30);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(got[i].value("i").toInt(-1), i);
    QVERIFY(c.of_type("tarde").isEmpty());
    QCOMPARE(server.lobby()->peer_count(), 1); // the lobby's own close runs its drop itself
}

void TestWsIoThreads::clients_on_every_thread_are_served() {
    WsServer server;
    start(server, 3);
    std::vector<std::unique_ptr<WsTestClient>> clients;
    for (int i = 0; i < 9; ++i) {
        clients.push_back(std::make_unique<WsTestClient>());
        QVERIFY(clients.back()->connect_to_port(server.port()));
    }
    QTRY_COMPARE(server.connection_count(), 9);
    for (auto& c : clients)
        c->send({{"t", "latido"}});
    for (auto& c : clients)
        QVERIFY(c->wait_error("falta_hola"));
    server.lobby()->send_frame({1, 2, 3, 4, 5, 6, 7, 8, 9}, "{\"t\":\"todos\"}");
    for (auto& c : clients)
        QVERIFY(c->wait_for("todos"));
    // One leaves; the others stay and are still answered.
    clients[4]->close();
    QTRY_COMPARE(server.connection_count(), 8);
    QCOMPARE(server.lobby()->peer_count(), 8);
    clients[8]->send({{"t", "latido"}});
    QVERIFY(clients[8]->wait_error("falta_hola"));
}

void TestWsIoThreads::client_gone_while_written_to() {
    WsServer server;
    start(server, 2);
    RawClient gone;
    gone.socket.setReadBufferSize(1);
    QVERIFY(gone.open(server.port()));
    WsTestClient stays;
    QVERIFY(stays.connect_to_port(server.port()));
    QTRY_COMPARE(server.connection_count(), 2);
    const QJsonObject big{{"t", "relleno"}, {"x", QString(1500, 'x')}};
    // Well below the output cap, well above what the kernel buffers hold.
    for (int round = 0; round < 10 && server.connection_count() == 2; ++round) {
        for (int i = 0; i < 40; ++i)
            server.lobby()->send(1, big);
        if (round == 5)
            gone.socket.abort();
        QTest::qWait(5);
    }
    QTRY_COMPARE(server.connection_count(), 1);
    QCOMPARE(server.lobby()->peer_count(), 1);
    stays.send({{"t", "latido"}});
    QVERIFY(stays.wait_error("falta_hola"));
}

QTEST_GUILESS_MAIN(TestWsIoThreads)
#include "tst_ws_io_threads.moc"
