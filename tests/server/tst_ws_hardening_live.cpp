#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

#include "core/rng.h"
#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"
#include "server/ws_server.h"

// The real server process at the socket: garbage instead of a handshake, handshakes left
// half-way, raw frames the client library would never send (oversized, fragmented past the
// limit, a giant declared length, unmasked, frames queued behind an oversized one), binary
// frames, and the connection limit with open and pending connections counted together. After
// each, a signed-in player who was connected all along is still answered. A second server with
// small limits takes floods from one address (loopback addresses 127.0.0.2 and up stand for
// other places) and a storm of rate-limit drops; a third takes a ping flood.
class TestWsHardeningLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void garbage_instead_of_a_handshake_is_closed();
    void raw_frames_data();
    void raw_frames();
    void binary_frames_are_read_like_text_data();
    void binary_frames_are_read_like_text();
    void connection_limit_counts_pending_handshakes();
    void ping_flood_costs_a_bounded_amount();
    void flood_from_one_address_leaves_room_data();
    void flood_from_one_address_leaves_room();
    void players_from_one_address_leave_its_limit();
    void rate_limit_storm_keeps_the_log_small();
    void cleanupTestCase();

private:
    // The keeper, greeted at the start, still gets its heartbeat answered.
    bool keeper_served();

    ServerProcess _server;
    // 60 connections in all, 50 per address (the default), every one of them for connections
    // not signed in yet, an incidents log of 4 KB.
    ServerProcess _strict;
    WsTestClient _keeper;
    // Heartbeats for the keeper while a test waits (the server drops one silent for 15 s).
    QTimer _beat;
    int port() const { return _server.port(); }
};

namespace {

constexpr const char* UPGRADE = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n";

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One client frame as the wire carries it; `declared` overrides the length field.
QByteArray frame(quint8 opcode, const QByteArray& payload, bool fin = true, bool masked = true,
                 qint64 declared = -1) {
    QByteArray out;
    out.append(char((fin ? 0x80 : 0x00) | opcode));
    const quint64 length = declared < 0 ? quint64(payload.size()) : quint64(declared);
    const char mask_bit = masked ? char(0x80) : char(0);
    if (length < 126) {
        out.append(char(mask_bit | char(length)));
    } else if (length < 65536) {
        out.append(char(mask_bit | 126));
        char be[2];
        qToBigEndian<quint16>(quint16(length), be);
        out.append(be, 2);
    } else {
        out.append(char(mask_bit | 127));
        char be[8];
        qToBigEndian<quint64>(length, be);
        out.append(be, 8);
    }
    if (!masked)
        return out + payload;
    const char key[4] = {0x12, 0x34, 0x56, 0x78};
    out.append(key, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        out.append(char(payload.at(i) ^ key[i % 4]));
    return out;
}

// A text message padded with a string field to exactly `size` bytes.
QByteArray padded(const QByteArray& type, int size) {
    const QByteArray head = "{\"t\":\"" + type + "\",\"x\":\"";
    return head + QByteArray(size - head.size() - 2, 'a') + "\"}";
}

// A WebSocket spoken by hand over TCP, for frames no client library sends.
struct RawClient {
    QTcpSocket socket;
    QByteArray in;
    bool handshaken = false;

    // From `from` (a loopback address) when given.
    bool open(int port, const QString& from = {}) {
        if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
            return false;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!socket.waitForConnected(3000))
            return false;
        socket.write(UPGRADE);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 && !in.contains("\r\n\r\n")) {
            socket.waitForReadyRead(50);
            in += socket.readAll();
        }
        if (!in.startsWith("HTTP/1.1 101"))
            return false;
        in.remove(0, in.indexOf("\r\n\r\n") + 4);
        handshaken = true;
        return true;
    }

    // Reads until the server closes the TCP stream (or the time is up); true when it did.
    bool wait_closed(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && socket.state() != QAbstractSocket::UnconnectedState) {
            socket.waitForReadyRead(50);
            in += socket.readAll();
        }
        in += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }

    void read_for(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && socket.state() == QAbstractSocket::ConnectedState) {
            socket.waitForReadyRead(20);
            in += socket.readAll();
        }
    }

    // The server's frames received so far (unmasked): opcode and payload.
    QList<QPair<int, QByteArray>> frames() const {
        QList<QPair<int, QByteArray>> out;
        qsizetype at = 0;
        while (at + 2 <= in.size()) {
            const int opcode = quint8(in.at(at)) & 0x0F;
            quint64 length = quint8(in.at(at + 1)) & 0x7F;
            qsizetype header = 2;
            if (length == 126) {
                if (at + 4 > in.size())
                    break;
                length = qFromBigEndian<quint16>(in.constData() + at + 2);
                header = 4;
            } else if (length == 127) {
                if (at + 10 > in.size())
                    break;
                length = qFromBigEndian<quint64>(in.constData() + at + 2);
                header = 10;
            }
            if (at + header + qsizetype(length) > in.size())
                break;
            out.append({opcode, in.mid(at + header, qsizetype(length))});
            at += header + qsizetype(length);
        }
        return out;
    }

    // The close frame's code, -1 when none came.
    int close_code() const {
        for (const auto& [opcode, payload] : frames())
            if (opcode == 0x8 && payload.size() >= 2)
                return qFromBigEndian<quint16>(payload.constData());
        return -1;
    }
    QByteArray close_reason() const {
        for (const auto& [opcode, payload] : frames())
            if (opcode == 0x8 && payload.size() >= 2)
                return payload.mid(2);
        return {};
    }
    int text_frames() const {
        int n = 0;
        for (const auto& f : frames())
            n += f.first == 0x1 ? 1 : 0;
        return n;
    }
};

} // namespace

void TestWsHardeningLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    // The connection-limit test below opens 1,000 connections from this one address.
    // Nor give way to each other: every slot may hold one that has not signed in.
    QVERIFY2(_server.start({"--max-por-direccion=1000", "--max-sin-sesion=1000"}),
             qPrintable(_server.log()));
    // Its share for those not signed in is all of it, so the per-address limit is what holds.
    QVERIFY2(_strict.start({"--max-conexiones=60", "--max-sin-sesion=60", "--incidentes-max-kb=4"}),
             qPrintable(_strict.log()));
    const auto user = auth_emulator::sign_up("guardian", "Guardian");
    QVERIFY(user);
    QVERIFY(_keeper.connect_to_port(port()));
    QVERIFY(_keeper.hello(user->id_token));
    connect(&_beat, &QTimer::timeout, this, [this] { _keeper.send({{"t", "latido"}}); });
    _beat.start(3000);
}

bool TestWsHardeningLive::keeper_served() {
    _keeper.send({{"t", "latido"}});
    return _keeper.wait_for("latido", 5000).has_value() && _keeper.is_open();
}

void TestWsHardeningLive::garbage_instead_of_a_handshake_is_closed() {
    Rng rng = Rng::from_seed(41);
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(char(rng.randi_range(0, 255)));
    const QList<QPair<const char*, QByteArray>> cases = {
        {"random bytes", noise},
        {"zeros", QByteArray(8192, '\0')},
        {"tls hello", QByteArray::fromHex("160301020001000200000303") + noise.left(500)},
        {"http without upgrade", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        {"wrong version", "GET / HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 7\r\n\r\n"},
        {"endless header", "GET / HTTP/1.1\r\nX-A: " + QByteArray(60000, 'a')},
        {"blank lines", QByteArray("\r\n").repeated(3000)},
        {"frame before handshake", frame(0x1, "{\"t\":\"hola\"}")},
    };
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (const auto& c : cases) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), quint16(port()));
        QVERIFY(s->waitForConnected(3000));
        s->write(c.second);
        sockets.push_back(std::move(s));
    }
    // Each is closed, at the latest by the handshake limit (5 s), and none is upgraded.
    QElapsedTimer clock;
    clock.start();
    QList<QByteArray> replies(cases.size());
    bool all_closed = false;
    while (!all_closed && clock.elapsed() < 9000) {
        spin(50);
        all_closed = true;
        for (size_t i = 0; i < sockets.size(); ++i) {
            replies[qsizetype(i)] += sockets[i]->readAll();
            all_closed = all_closed && sockets[i]->state() == QAbstractSocket::UnconnectedState;
        }
    }
    for (qsizetype i = 0; i < cases.size(); ++i) {
        QVERIFY2(sockets[size_t(i)]->state() == QAbstractSocket::UnconnectedState, cases[i].first);
        QVERIFY2(!replies[i].startsWith("HTTP/1.1 101"), cases[i].first);
    }
    QVERIFY(keeper_served());
}

void TestWsHardeningLive::raw_frames_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");     // the close code expected, 0: stays open
    QTest::addColumn<int>("answers");  // text frames expected back before any close
    const QByteArray beat = frame(0x1, "{\"t\":\"latido\"}");
    QTest::newRow("exactly the limit") << frame(0x1, padded("latido", 2048)) << 0 << 1;
    QTest::newRow("one byte over, two frames behind it")
        << frame(0x1, padded("latido", 2049)) + beat + beat << 1009 << 0;
    QTest::newRow("huge declared length") << frame(0x1, "{", true, true, qint64(1) << 40) << 1009 << 0;
    QTest::newRow("fragments past the limit")
        << frame(0x1, QByteArray(1500, 'a'), false) + frame(0x0, QByteArray(1000, 'a')) << 1009 << 0;
    QTest::newRow("small fragments")
        << frame(0x1, "{\"t\":\"lat", false) + frame(0x0, "ido\"}") << 0 << 1;
    QTest::newRow("text that is not json") << frame(0x1, "{esto no es") << 0 << 1;
    QTest::newRow("deep nesting") << frame(0x1, QByteArray(1000, '[') + QByteArray(1000, ']')) << 0 << 1;
    QTest::newRow("huge number") << frame(0x1, "{\"t\":\"latido\",\"x\":1e999999}") << 0 << 1;
    QTest::newRow("nul inside") << frame(0x1, QByteArray("{\"t\":\"lat\0ido\"}", 15)) << 0 << 1;
    // Protocol violations: Qt closes them with its own codes; the server only has to go on.
    QTest::newRow("unmasked frame") << frame(0x1, "{\"t\":\"latido\"}", true, false) << 1002 << 0;
    QTest::newRow("unmasked ping behind a good frame")
        << beat + frame(0x9, "x", true, false) + beat << 1002 << 1;
    QTest::newRow("reserved opcode") << frame(0x3, "xx") << -2 << 0;
    QTest::newRow("continuation without start") << frame(0x0, "xx") << -2 << 0;
    QTest::newRow("half a frame then gone") << frame(0x1, padded("latido", 900)).left(300) << -1 << 0;
}

void TestWsHardeningLive::raw_frames() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(int, answers);
    RawClient raw;
    QVERIFY(raw.open(port()));
    raw.socket.write(bytes);
    if (code > 0) {
        QVERIFY(raw.wait_closed(5000));
        QCOMPARE(raw.close_code(), code);
        QCOMPARE(raw.close_reason(), QByteArray(code == 1002 ? "trama sin máscara"
                                                             : "mensaje demasiado grande"));
        QCOMPARE(raw.text_frames(), answers);
    } else if (code == 0) {
        raw.read_for(1500);
        QCOMPARE(raw.text_frames(), answers);
        QVERIFY(raw.socket.state() == QAbstractSocket::ConnectedState);
        QCOMPARE(raw.close_code(), -1);
    } else if (code == -1) {
        raw.socket.abort();
    } else {
        raw.wait_closed(3000);
    }
    QVERIFY(keeper_served());
}

void TestWsHardeningLive::binary_frames_are_read_like_text_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reply");
    QTest::newRow("a message") << QByteArray("{\"t\":\"latido\"}") << "error:falta_hola";
    QTest::newRow("players map") << QByteArray("{\"t\":\"mapa_jugadores\"}") << "mapa_jugadores";
    QTest::newRow("not utf-8") << QByteArray("\xff\xfe\xfd{\"t\":") << "error:mensaje_invalido";
    QTest::newRow("empty") << QByteArray() << "error:mensaje_invalido";
}

void TestWsHardeningLive::binary_frames_are_read_like_text() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reply);
    WsTestClient c;
    QVERIFY(c.connect_to_port(port()));
    c.send_binary(data);
    if (reply.startsWith("error:"))
        QVERIFY(c.wait_error(reply.mid(6)));
    else
        QVERIFY(c.wait_for(reply));
    QVERIFY(c.is_open());
    QVERIFY(keeper_served());
}

// 1,000 at once, handshakes in progress included: the keeper, 9 half-open handshakes and 990
// clients. One more still gets in: the oldest connection that has not signed in gives way to it,
// a half-open handshake first, then one that never said hello; the signed-in keeper never.
void TestWsHardeningLive::connection_limit_counts_pending_handshakes() {
    constexpr int HALF = 9;
    constexpr int OPEN = 1000 - 1 - HALF;
    std::vector<std::unique_ptr<QTcpSocket>> half;
    for (int i = 0; i < HALF; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), quint16(port()));
        QVERIFY(s->waitForConnected(3000));
        s->write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        half.push_back(std::move(s));
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QWebSocket>> clients;
    for (int i = 0; i < OPEN; ++i) {
        clients.push_back(std::make_unique<QWebSocket>());
        clients.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port())));
    }
    auto open_count = [&clients] {
        int n = 0;
        for (const auto& c : clients)
            n += c->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(open_count(), OPEN, 5000);
    // Everyone but the half-open ones must still be within the hello limit (10 s) from here.
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));

    // The 1,001st gets in: the oldest handshake gives way to it and is closed unanswered.
    RawClient newcomer;
    QVERIFY(newcomer.open(port()));
    QTRY_VERIFY_WITH_TIMEOUT(half.front()->state() == QAbstractSocket::UnconnectedState, 3000);
    for (size_t i = 1; i < half.size(); ++i)
        QVERIFY(half[i]->state() == QAbstractSocket::ConnectedState);
    QVERIFY(keeper_served());
    // With no handshake left, the oldest connection that never said hello gives way next.
    for (auto& s : half)
        QTRY_VERIFY_WITH_TIMEOUT(s->state() == QAbstractSocket::UnconnectedState, 8000);
    // The newcomer took one of their places.
    for (int i = 0; i < HALF - 1; ++i) {
        clients.push_back(std::make_unique<QWebSocket>());
        clients.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(open_count(), OPEN + HALF - 1, 3000);
    WsTestClient late;
    QVERIFY(late.connect_to_port(port(), 3000));
    late.send({{"t", "mapa_jugadores"}});
    QVERIFY(late.wait_for("mapa_jugadores"));
    // One of those that never said hello made room for it.
    QTRY_COMPARE_WITH_TIMEOUT(open_count(), OPEN + HALF - 2, 3000);
    QVERIFY(keeper_served());

    // The thousand that never said hello are dropped by the hello limit; the keeper stays.
    QTRY_COMPARE_WITH_TIMEOUT(open_count(), 0, 15000);
    QVERIFY(keeper_served());
    clients.clear();
}

namespace {

qint64 rss_kb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

// Pings as fast as the network takes them, never reading a pong: the server queues at most its
// output cap for the client, then closes it and frees what it held.
void TestWsHardeningLive::ping_flood_costs_a_bounded_amount() {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer keeps shadow memory for every byte touched and never gives it back, so
    // the server's resident size says nothing about what it holds; the address-sanitized run
    // checks the bound.
    QSKIP("resident size is the sanitizer's own under ThreadSanitizer");
#endif
    ServerProcess server;
    // The sanitizer would otherwise hold every freed block back for a while and count it.
    server.set_env("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":quarantine_size_mb=1");
    QVERIFY2(server.start(), qPrintable(server.log()));
    const qint64 pid = server.process().processId();
    RawClient raw;
    raw.socket.setReadBufferSize(1);
    QVERIFY(raw.open(server.port()));
    QByteArray burst;
    for (int i = 0; i < 1000; ++i)
        burst += frame(0x9, QByteArray(125, 'p'));
    const qint64 before = rss_kb(pid);
    qint64 peak = before;
    qint64 sent = 0;
    QElapsedTimer clock;
    clock.start();
    while (raw.socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 20000 &&
           sent < (qint64(512) << 20)) {
        if (raw.socket.bytesToWrite() < 4 * burst.size()) {
            raw.socket.write(burst);
            sent += burst.size();
        }
        raw.socket.waitForBytesWritten(20);
        peak = qMax(peak, rss_kb(pid));
    }
    const bool closed = raw.socket.state() != QAbstractSocket::ConnectedState ||
                        raw.wait_closed(3000);
    qInfo("ping flood: %lld MB sent, server RSS %lld -> peak %lld KB", sent >> 20, before, peak);
    QVERIFY2(closed, qPrintable(QString::number(sent)));
    QVERIFY2(peak - before < 8 * 1024, qPrintable(QString::number(peak - before)));
    WsTestClient after;
    QVERIFY(after.connect_to_port(server.port()));
    after.send({{"t", "mapa_jugadores"}});
    QVERIFY(after.wait_for("mapa_jugadores"));
    QCOMPARE(server.stop(), 0);
}

void TestWsHardeningLive::flood_from_one_address_leaves_room_data() {
    QTest::addColumn<bool>("upgrade"); // finish the handshake (and never say hello)
    QTest::newRow("half-done handshakes") << false;
    QTest::newRow("upgraded, never greeted") << true;
}

// 200 connections from one address, re-opened as they are dropped, against a server of 60
// slots: it holds at most 50 of them, and a player from another address signs in meanwhile.
void TestWsHardeningLive::flood_from_one_address_leaves_room() {
    QFETCH(bool, upgrade);
    constexpr int FLOOD = 200;
    const QString from = QStringLiteral("127.0.0.2");
    std::vector<std::unique_ptr<RawClient>> flood(FLOOD);
    // When each socket was last opened: one the server has not taken from its queue yet looks
    // connected too, but only for a moment; one it holds stays.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> opened(FLOOD, 0);
    auto reopen = [&](std::unique_ptr<RawClient>& c) {
        opened[size_t(&c - flood.data())] = clock.elapsed();
        c = std::make_unique<RawClient>();
        if (!c->socket.bind(QHostAddress(from)))
            return;
        c->socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(_strict.port()));
        c->socket.write(upgrade ? QByteArray(UPGRADE) : QByteArray("GET / HTTP/1.1\r\nHost: x\r\n"));
    };
    auto held = [&] {
        int n = 0;
        for (size_t i = 0; i < flood.size(); ++i)
            n += flood[i] && flood[i]->socket.state() == QAbstractSocket::ConnectedState &&
                         clock.elapsed() - opened[i] > 1000
                     ? 1
                     : 0;
        return n;
    };
    for (auto& c : flood)
        reopen(c);
    const auto user = auth_emulator::sign_up(upgrade ? "otra_casa_b" : "otra_casa_a", "Otra");
    QVERIFY(user);
    int most = 0;
    bool greeted = false;
    WsTestClient player;
    while (clock.elapsed() < 4000) {
        spin(50);
        for (auto& c : flood)
            if (c->socket.state() == QAbstractSocket::UnconnectedState)
                reopen(c);
        if (clock.elapsed() > 1500)
            most = qMax(most, held());
        if (!greeted && clock.elapsed() > 1000) {
            QVERIFY(player.connect_to_port(_strict.port()));
            greeted = player.hello(user->id_token).has_value();
            QVERIFY(greeted);
        }
    }
    QVERIFY2(most <= WsServer::MAX_PER_ADDRESS, qPrintable(QString::number(most)));
    QVERIFY(most > 0);
    player.send({{"t", "latido"}});
    QVERIFY(player.wait_for("latido"));
    flood.clear();
}

// Connections from many addresses, each flooding past the rate limit: the first drop of each
// A school behind one address: its signed-in players never use up the few places the address
// has for connections that are not players yet, and those places still hold.
void TestWsHardeningLive::players_from_one_address_leave_its_limit() {
    ServerProcess server;
    QVERIFY2(server.start({"--max-por-direccion=2"}), qPrintable(server.log()));
    std::vector<std::unique_ptr<WsTestClient>> players;
    for (int i = 0; i < 4; ++i) {
        const auto user = auth_emulator::sign_up(QStringLiteral("escuela%1").arg(i), "Escuela");
        QVERIFY(user);
        auto& p = players.emplace_back(std::make_unique<WsTestClient>());
        QVERIFY(p->connect_to_port(server.port()));
        QVERIFY2(p->hello(user->id_token), qPrintable(QString::number(i)));
    }
    std::vector<std::unique_ptr<RawClient>> strangers;
    for (int i = 0; i < 3; ++i) {
        auto& c = strangers.emplace_back(std::make_unique<RawClient>());
        const bool upgraded = c->open(server.port());
        QCOMPARE(upgraded, i < 2);
    }
    spin(500);
    QVERIFY(strangers[0]->socket.state() == QAbstractSocket::ConnectedState);
    QVERIFY(strangers[1]->socket.state() == QAbstractSocket::ConnectedState);
    QVERIFY(strangers[2]->wait_closed(3000));
    for (auto& p : players) {
        p->send({{"t", "latido"}});
        QVERIFY(p->wait_for("latido"));
    }
    QCOMPARE(server.stop(), 0);
}

// address is written, the rest only counted, and the file never passes its 4 KB.
void TestWsHardeningLive::rate_limit_storm_keeps_the_log_small() {
    const QString path = _strict.data_dir() + "/incidentes.log";
    QByteArray burst;
    for (int i = 0; i < 40; ++i)
        burst += frame(0x1, "{\"t\":\"latido\"}");
    int dropped = 0;
    for (int round = 0; round < 3; ++round) {
        for (int host = 10; host < 70; ++host) {
            RawClient raw;
            QVERIFY(raw.open(_strict.port(), QStringLiteral("127.0.0.%1").arg(host)));
            raw.socket.write(burst);
            dropped += raw.wait_closed(3000) ? 1 : 0;
            QVERIFY(QFileInfo(path).size() <= 4096);
        }
    }
    QCOMPARE(dropped, 180);
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QVERIFY2(lines.first().contains("\"tipo\":\"registro_rotado\""), lines.first().constData());
    // Every address once: 60 lines of about 90 bytes passed the limit once.
    QVERIFY(QFileInfo::exists(path + ".1"));
    QVERIFY(QFileInfo(path + ".1").size() <= 4096);
    int written = 0;
    for (const QString& file : {path, path + ".1"}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        written += int(f.readAll().count("demasiados_mensajes"));
    }
    QCOMPARE(written, 60);
}

void TestWsHardeningLive::cleanupTestCase() {
    _beat.stop();
    _keeper.close();
    QCOMPARE(_server.stop(), 0);
    QCOMPARE(_strict.stop(), 0);
}

QTEST_GUILESS_MAIN(TestWsHardeningLive)
#include "tst_ws_hardening_live.moc"
