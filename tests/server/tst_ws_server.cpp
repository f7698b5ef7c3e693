#include <QHostAddress>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include "net/protocol.h"
#include "server/support/ws_test_client.h"
#include "server/ws_server.h"

// The listener in-process: the frame timer stays off and the test calls frame() by hand, so
// handshake ages move only when the test says.
class TestWsServer : public QObject {
    Q_OBJECT

private slots:
    void listens_on_a_system_port();
    void bad_address_fails();
    void numbers_start_at_one_and_are_never_reused();
    void frames_reach_the_lobby();
    void frame_size_limit_data();
    void frame_size_limit();
    void fragmented_message_over_the_limit();
    void frames_behind_an_oversized_one_are_dropped();
    void unfinished_handshake_times_out();
    void garbage_handshake_is_dropped();
    void connection_limit_counts_pending_handshakes();
    void oldest_not_signed_in_gives_way();
    void stop_closes_everyone_without_telling_the_lobby();
    void closed_connections_leave_no_sockets_behind();
    void client_that_never_reads_is_dropped();
    void one_frame_for_many();
    void silent_player_is_dropped();
    void one_place_is_one_source_data();
    void one_place_is_one_source();
};

static void pump(WsServer& server, int ms = 30) {
    QTest::qWait(ms);
    server.frame(0.0);
}

namespace {
// Both clients connected and counted by the server.
bool connect_both(const WsServer& server, WsTestClient& a, WsTestClient& b) {
    return a.connect_to_port(server.port()) && b.connect_to_port(server.port()) &&
           QTest::qWaitFor([&] { return server.connection_count() == 2; }, 5000);
}
// Says hello on an unverified lobby and waits for the welcome.
void greet(WsTestClient& c) {
    c.send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"nombre", "Ana"}});
    QVERIFY(c.wait_for("bienvenida"));
}
} // namespace

void TestWsServer::listens_on_a_system_port() {
    WsServer server;
    QCOMPARE(server.port(), 0);
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    QVERIFY(server.port() > 0);
    QVERIFY(server.lobby() != nullptr);
    // A second listener on the same port fails with the socket's error code.
    WsServer other;
    QCOMPARE(other.start(QuestionBank(), server.port(), "127.0.0.1", 1, {}, false),
             int(QAbstractSocket::AddressInUseError));
    QVERIFY(other.lobby() != nullptr);
}

void TestWsServer::bad_address_fails() {
    WsServer server;
    QVERIFY(server.start(QuestionBank(), 0, "no-es-una-direccion", 1, {}, false) != 0);
}

void TestWsServer::numbers_start_at_one_and_are_never_reused() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient a;
    QVERIFY(a.connect_to_port(server.port()));
    QTRY_COMPARE(server.connection_count(), 1);
    QVERIFY(server.lobby()->peer(1) != nullptr);
    // The lobby drops it (rate limit): its close forgets the number at once.
    for (int i = 0; i < 31; ++i)
        a.send({{"t", "latido"}});
    QVERIFY(a.wait_error("demasiados_mensajes"));
    QVERIFY(a.wait_closed());
    QCOMPARE(server.connection_count(), 0);
    WsTestClient b;
    QVERIFY(b.connect_to_port(server.port()));
    QTRY_COMPARE(server.connection_count(), 1);
    QVERIFY(server.lobby()->peer(1) == nullptr);
    QVERIFY(server.lobby()->peer(2) != nullptr);
}

void TestWsServer::frames_reach_the_lobby() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient c;
    QVERIFY(c.connect_to_port(server.port()));
    c.send_text("esto no es json");
    QVERIFY(c.wait_error("mensaje_invalido"));
    c.send_text("[1,2]");
    QVERIFY(c.wait_error("mensaje_invalido"));
    c.send({{"t", "latido"}});
    QVERIFY(c.wait_error("falta_hola"));
    // Binary frames are taken as text alike.
    c.send_binary(QByteArray("{\"t\":\"latido\"}"));
    QVERIFY(c.wait_error("falta_hola"));
    QVERIFY(c.is_open());
    // A client that closes is announced to the lobby.
    c.close();
    QTRY_COMPARE(server.connection_count(), 0);
    QCOMPARE(server.lobby()->peer_count(), 0);
}

void TestWsServer::frame_size_limit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("2048") << 2048 << true;
    QTest::newRow("2049") << 2049 << false;
    QTest::newRow("100000") << 100000 << false;
}

void TestWsServer::frame_size_limit() {
    QFETCH(int, size);
    QFETCH(bool, delivered);
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient c;
    QVERIFY(c.connect_to_port(server.port()));
    // {"t":"latido","x":"aaaa..."} padded to exactly `size` bytes.
    const QString head = "{\"t\":\"latido\",\"x\":\"";
    const QString text = head + QString(size - head.size() - 2, 'a') + "\"}";
    QCOMPARE(text.toUtf8().size(), size);
    c.send_text(text);
    if (delivered) {
        QVERIFY(c.wait_error("falta_hola"));
        QVERIFY(c.is_open());
    } else {
        QVERIFY(c.wait_closed());
        QCOMPARE(c.close_code(), 1009);
        QCOMPARE(c.close_reason(), QString("mensaje demasiado grande"));
        QVERIFY(c.of_type("error").isEmpty());
        QTRY_COMPARE(server.connection_count(), 0);
        QCOMPARE(server.lobby()->peer_count(), 0); // the lobby heard of the closing
    }
}

void TestWsServer::fragmented_message_over_the_limit() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient c;
    c.socket().setOutgoingFrameSize(1000);
    QVERIFY(c.connect_to_port(server.port()));
    c.send_text("{\"t\":\"latido\",\"x\":\"" + QString(2500, 'a') + "\"}");
    QVERIFY(c.wait_closed());
    QCOMPARE(c.close_code(), 1009);
    QCOMPARE(c.close_reason(), QString("mensaje demasiado grande"));
}

void TestWsServer::frames_behind_an_oversized_one_are_dropped() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient c;
    QVERIFY(c.connect_to_port(server.port()));
    c.send_text(QString(3000, 'x'));
    c.send({{"t", "latido"}});
    c.send({{"t", "latido"}});
    c.socket().flush();
    QVERIFY(c.wait_closed());
    QCOMPARE(c.close_code(), 1009);
    QVERIFY(c.of_type("error").isEmpty());
}

void TestWsServer::unfinished_handshake_times_out() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    QTcpSocket raw;
    raw.connectToHost("127.0.0.1", quint16(server.port()));
    QVERIFY(raw.waitForConnected(3000));
    raw.write("GET / HTTP/1.1\r\nHost: x\r\n"); // never finished
    QTRY_COMPARE(server.pending_count(), 1);
    server.frame(2.5);
    server.frame(2.5);
    QCOMPARE(server.pending_count(), 1); // exactly 5.0 s is still allowed
    server.frame(0.1);
    QCOMPARE(server.pending_count(), 0);
    QTRY_COMPARE(raw.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(server.lobby()->peer_count(), 0);
}

void TestWsServer::garbage_handshake_is_dropped() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    QTcpSocket raw;
    raw.connectToHost("127.0.0.1", quint16(server.port()));
    QVERIFY(raw.waitForConnected(3000));
    raw.write("hola servidor\r\n\r\n");
    QTRY_COMPARE(raw.state(), QAbstractSocket::UnconnectedState);
    pump(server);
    QCOMPARE(server.pending_count(), 0);
    QCOMPARE(server.connection_count(), 0);
    QCOMPARE(server.lobby()->peer_count(), 0);
}

// Players hold their slots: with every slot taken by signed-in players a new stream is dropped
// unanswered, and a departure makes room again.
void TestWsServer::connection_limit_counts_pending_handshakes() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    server.set_max_connections(2);
    WsTestClient a, b;
    for (WsTestClient* c : {&a, &b}) {
        QVERIFY(c->connect_to_port(server.port()));
        greet(*c);
    }
    WsTestClient extra;
    QVERIFY(!extra.connect_to_port(server.port(), 1500));
    QCOMPARE(server.connection_count() + server.pending_count(), 2);
    QVERIFY(a.is_open() && b.is_open());
    a.close();
    QTRY_COMPARE(server.connection_count(), 1);
    WsTestClient late;
    QVERIFY(late.connect_to_port(server.port()));
    QTRY_COMPARE(server.connection_count(), 2);
}

// Connections that have not signed in share a part of the slots; when it is full the oldest
// of them gives way: a handshake first, then an open connection that never said hello, and
// one whose sign-in is being checked last. Players are never the ones to go.
void TestWsServer::oldest_not_signed_in_gives_way() {
    WsServer server;
    QList<LobbyServer::VerifyDone> checks;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1,
                          [&checks](const QString&, LobbyServer::VerifyDone done) {
                              checks.append(std::move(done));
                          },
                          false),
             0);
    server.set_max_connections(8);
    server.set_max_not_signed_in(2);
    QCOMPARE(server.max_not_signed_in(), 2);
    // A player, greeted through the (held) sign-in check.
    WsTestClient player;
    QVERIFY(player.connect_to_port(server.port()));
    player.send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", "t"}});
    QTRY_COMPARE(checks.size(), 1);
    checks.takeFirst()({true, "u1", "Ana", false});
    QVERIFY(player.wait_for("bienvenida"));
    // One checking its sign-in, one silent: the share is full.
    WsTestClient checking, silent;
    QVERIFY(checking.connect_to_port(server.port()));
    checking.send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", "t"}});
    QTRY_COMPARE(checks.size(), 1);
    QVERIFY(silent.connect_to_port(server.port()));
    QTRY_COMPARE(server.connection_count(), 3);
    // A half-open stream takes the silent one's place.
    QTcpSocket half;
    half.connectToHost("127.0.0.1", quint16(server.port()));
    QVERIFY(half.waitForConnected(3000));
    QVERIFY(silent.wait_closed());
    QTRY_COMPARE(server.pending_count(), 1);
    QCOMPARE(server.evicted(), 1);
    // The next newcomer takes the half-open one's place, not the one being checked.
    WsTestClient newcomer;
    QVERIFY(newcomer.connect_to_port(server.port()));
    QTRY_VERIFY(half.state() == QAbstractSocket::UnconnectedState);
    QCOMPARE(server.evicted(), 2);
    QVERIFY(checking.is_open());
    // Then the one being checked goes only when no other is left: the newcomer said hello
    // later, so it is younger and stays.
    newcomer.send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", "t"}});
    QTRY_COMPARE(checks.size(), 2);
    WsTestClient last;
    QVERIFY(last.connect_to_port(server.port()));
    QVERIFY(checking.wait_closed());
    QVERIFY(newcomer.is_open());
    QVERIFY(player.is_open());
    player.send({{"t", "latido"}});
    QVERIFY(player.wait_for("latido"));
}

void TestWsServer::stop_closes_everyone_without_telling_the_lobby() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient a, b;
    QVERIFY(connect_both(server, a, b));
    server.stop();
    QVERIFY(a.wait_closed());
    QVERIFY(b.wait_closed());
    QCOMPARE(server.connection_count(), 0);
    QCOMPARE(server.lobby()->peer_count(), 2);
    // After stop nothing is ticked or accepted.
    const double clock = server.lobby()->lobby_clock();
    server.frame(1.0);
    QCOMPARE(server.lobby()->lobby_clock(), clock);
    WsTestClient c;
    QVERIFY(!c.connect_to_port(server.port(), 1000));
}

void TestWsServer::closed_connections_leave_no_sockets_behind() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    for (int i = 0; i < 5; ++i) {
        WsTestClient c;
        QVERIFY(c.connect_to_port(server.port()));
        QTRY_COMPARE(server.connection_count(), 1);
        if (i % 2)
            c.close();
        else
            c.send_text(QString(3000, 'x'));
        QTRY_COMPARE(server.connection_count(), 0);
        QTcpSocket half;
        half.connectToHost("127.0.0.1", quint16(server.port()));
        QVERIFY(half.waitForConnected(3000));
        QTRY_COMPARE(server.pending_count(), 1);
        server.frame(5.5);
    }
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(server.findChildren<QTcpSocket*>().size(), 0);
    QCOMPARE(server.findChildren<QWebSocket*>().size(), 0);
}

void TestWsServer::client_that_never_reads_is_dropped() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    // A hand-made handshake, after which the client reads nothing more.
    QTcpSocket raw;
    raw.setReadBufferSize(1);
    raw.connectToHost("127.0.0.1", quint16(server.port()));
    QVERIFY(raw.waitForConnected(3000));
    raw.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QTRY_COMPARE(server.connection_count(), 1);
    const QJsonObject big{{"t", "relleno"}, {"x", QString(4000, 'x')}};
    // The kernel buffers fill first; then the socket's own queue grows to the bound.
    for (int i = 0; i < 20000 && server.connection_count() == 1; ++i) {
        server.lobby()->send(1, big);
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    QTRY_COMPARE(server.connection_count(), 0);
    QCOMPARE(server.lobby()->peer_count(), 0);
}

void TestWsServer::one_frame_for_many() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    WsTestClient a, b;
    QVERIFY(connect_both(server, a, b));
    QVERIFY(server.lobby()->send_frame);
    // Numbers that are gone are skipped without a word.
    server.lobby()->send_frame({1, 7, 2}, QByteArray("{\"t\":\"plaza_mover\",\"x\":1}"));
    const auto got_a = a.wait_for("plaza_mover");
    const auto got_b = b.wait_for("plaza_mover");
    QVERIFY(got_a && got_b);
    QCOMPARE(got_a->value("x").toInt(), 1);
    QCOMPARE(*got_a, *got_b);
}

// The listener's lobby drops a greeted client that says nothing for a minute; one that beats
// stays. The lobby's clock is stepped by hand.
void TestWsServer::silent_player_is_dropped() {
    WsServer server;
    QCOMPARE(server.start(QuestionBank(), 0, "127.0.0.1", 1, {}, false), 0);
    double now = 1000.0;
    server.lobby()->real_clock = [&now] { return now; };
    WsTestClient silent, beating;
    for (WsTestClient* c : {&silent, &beating}) {
        QVERIFY(c->connect_to_port(server.port()));
        c->send({{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"nombre", "Ana"}});
        QVERIFY(c->wait_for("bienvenida"));
    }
    for (int step = 0; step < 13; ++step) {
        now += 5.0;
        beating.send({{"t", "latido"}});
        QVERIFY(beating.wait_for("latido"));
        server.frame(0.016);
    }
    QVERIFY(silent.wait_closed());
    QVERIFY(beating.is_open());
    QTRY_COMPARE(server.connection_count(), 1);
}

void TestWsServer::one_place_is_one_source_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("source");
    QTest::newRow("ipv4") << "203.0.113.7" << "203.0.113.7";
    QTest::newRow("ipv4 mapped into ipv6") << "::ffff:203.0.113.7" << "203.0.113.7";
    QTest::newRow("ipv6 host part dropped") << "2001:db8:1:2:aaaa:bbbb:cccc:dddd" << "2001:db8:1:2::/64";
    QTest::newRow("same ipv6 network") << "2001:db8:1:2::1" << "2001:db8:1:2::/64";
    QTest::newRow("next ipv6 network") << "2001:db8:1:3::1" << "2001:db8:1:3::/64";
}

void TestWsServer::one_place_is_one_source() {
    QFETCH(QString, address);
    QFETCH(QString, source);
    QCOMPARE(WsServer::source_of(QHostAddress(address)), source);
}

QTEST_GUILESS_MAIN(TestWsServer)
#include "tst_ws_server.moc"
