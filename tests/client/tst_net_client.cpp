/*
 * Drives NetClient by stepping a scene tree, because the client looks at its socket and reports
 * changes when the tree steps. Most cases use a rig with a scripted socket: they set a socket
 * state or queue frames, step the tree, then count signals or read the frames sent. Time in those
 * cases is simulated by the step length, so a limit of seconds passes at once. The last two cases
 * run against servers on loopback and also need the Qt event loop to turn, since real socket
 * events arrive through it.
 */
#include "client/net_client.h"
#include "client/support/session_harness.h"
#include "engine/scene_tree.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

// NetClient over a scripted socket (exact frames and states) and over real sockets on
// loopback (the WebSocket transport itself).
class TestNetClient : public QObject {
    Q_OBJECT

    struct Rig {
        engine::SceneTree tree;
        ScriptedNetwork network;
        NetClient* net;
        // Members are initialised in the order they are declared, so network has to stay above
        // net, whose constructor argument comes from it.
        Rig() : net(new NetClient(network.factory())) {
            tree.addItem(net);
            tree.flush();
        }
        ScriptedSocket* socket() { return network.current(); }
        // Leaves the client connected. The step is needed because the client notices the open
        // socket only when polled; a spy attached after this call does not see the connected
        // signal.
        void opened() {
            net->connect_to("ws://127.0.0.1:9/");
            socket()->set_state(NetClient::Socket::State::Open);
            tree.step(0.016);
        }
        QList<QJsonObject> sent() const { return network.sent(); }
    };

    // Made of 32 hexadecimal digits, because a token of any other form would be dropped on arrival
    // and the round trip below could not find it.
    static inline const QString TOKEN = QStringLiteral("00112233445566778899aabbccddeeff");

    static QByteArray frame(const QJsonValue& value) {
        if (value.isObject())
            return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        if (value.isArray())
            return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        // QJsonDocument holds only an object or an array, so a bare value is wrapped in a
        // one-element array and the brackets are cut off: 7 becomes "[7]", then "7]", then "7".
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    }

private slots:
    void signals_follow_the_polled_state() {
        Rig rig;
        QSignalSpy up(rig.net, &NetClient::connected);
        QSignalSpy down(rig.net, &NetClient::disconnected);
        QCOMPARE(rig.net->connect_to("ws://127.0.0.1:9/"), QString());
        rig.tree.step(0.016);
        QCOMPARE(up.count() + down.count(), 0); // connecting says nothing
        rig.socket()->set_state(NetClient::Socket::State::Open);
        rig.tree.step(0.016);
        QCOMPARE(up.count(), 1);
        QVERIFY(rig.net->is_open());
        // Closing is not yet a disconnection. Only Closed is reported, and the second step after
        // it shows that the report is not repeated on every poll.
        rig.socket()->set_state(NetClient::Socket::State::Closing);
        rig.tree.step(0.016);
        QCOMPARE(down.count(), 0);
        rig.socket()->set_state(NetClient::Socket::State::Closed);
        rig.tree.step(0.016);
        rig.tree.step(0.016);
        QCOMPARE(down.count(), 1);
    }

    void connect_limit_closes_after_five_seconds() {
        Rig rig;
        QSignalSpy down(rig.net, &NetClient::disconnected);
        rig.net->connect_to("ws://127.0.0.1:9/");
        for (int i = 0; i < 50; ++i) // exactly 5.0 s: still waiting
            rig.tree.step(0.1);
        QCOMPARE(down.count(), 0);
        // The limit has to be passed, not just reached: 50 steps of 0.1 stay quiet, and the extra
        // 0.05 brings the total to 5.05 and ends the attempt. The step after it must not report
        // again.
        rig.tree.step(0.05);
        QCOMPARE(down.count(), 1);
        rig.tree.step(0.1);
        QCOMPARE(down.count(), 1);
    }

    void bad_address_reports_at_end_of_frame() {
        Rig rig;
        QSignalSpy down(rig.net, &NetClient::disconnected);
        // The caller gets the error text at once, while the disconnected signal waits for the
        // flush at the end of the frame.
        QCOMPARE(rig.net->connect_to("http://nowhere"), NetClient::ERROR_BAD_URL);
        QCOMPARE(down.count(), 0);
        rig.tree.flush();
        QCOMPARE(down.count(), 1);
        // A newer attempt cancels the report of an older failed one.
        rig.net->connect_to("nota url");
        rig.net->connect_to("ws://127.0.0.1:9/");
        rig.tree.flush();
        QCOMPARE(down.count(), 1);
    }

    // Only a token that can be sent back is kept: one too long for a hello, or not of 32
    // hexadecimal digits, is dropped and the next hello goes without one.
    void welcome_token_is_kept_before_handlers_see_it_data() {
        QTest::addColumn<QJsonValue>("offered");
        QTest::addColumn<QString>("kept");
        // Mixes lower and upper case, so both must be accepted and the token kept exactly as it
        // came.
        const QString good = QStringLiteral("0123456789abcdef0123456789ABCDEF");
        QTest::newRow("32 hexadecimal digits") << QJsonValue(good) << good;
        QTest::newRow("3,000 characters") << QJsonValue(QString(3000, 'a')) << QString();
        QTest::newRow("31 digits") << QJsonValue(good.left(31)) << QString();
        QTest::newRow("not hexadecimal") << QJsonValue(QString(32, 'z')) << QString();
        QTest::newRow("not text") << QJsonValue(7) << QString();
    }
    void welcome_token_is_kept_before_handlers_see_it() {
        QFETCH(QJsonValue, offered);
        QFETCH(QString, kept);
        Rig rig;
        rig.opened();
        // An older token is already in place, so the rows that expect an empty one prove that a
        // bad offer clears it instead of leaving the old one to be sent.
        rig.net->token = QStringLiteral("ffffffffffffffffffffffffffffffff");
        // A value that no row expects. If the handler never ran, seen would still be "-" and could
        // not be mistaken for an empty token.
        QString seen = QStringLiteral("-");
        connect(rig.net, &NetClient::message_received, this,
                [&](const QJsonObject&) { seen = rig.net->token; });
        // The welcome is queued like any other frame; the token has to be settled before
        // message_received is emitted, because a handler may use it straight away.
        rig.socket()->queue_frame(frame(QJsonObject{{"t", "bienvenida"}, {"token", offered}}));
        rig.tree.step(0.016);
        QCOMPARE(seen, kept);
        rig.net->hello("Ana");
        const QJsonObject hello = rig.sent().last();
        // A missing key reads as empty text here, so this line covers both a hello with the kept
        // token and one that leaves it out.
        QCOMPARE(hello.value("token").toString(), kept);
    }

    void frames_that_are_not_objects_are_skipped() {
        Rig rig;
        rig.opened();
        QSignalSpy got(rig.net, &NetClient::message_received);
        rig.socket()->queue_frame(frame(QJsonArray{1, 2}));
        rig.socket()->queue_frame("42");
        rig.socket()->queue_frame("{no json");
        rig.socket()->queue_frame(frame(QJsonObject{{"t", "latido"}}));
        // One step works through the whole queue: the array, the bare number and the broken text
        // are passed over, and the fourth frame still arrives.
        rig.tree.step(0.016);
        QCOMPARE(got.count(), 1);
        QCOMPARE(got.first().first().toJsonObject().value("t").toString(), QString("latido"));
    }

    void hello_carries_only_the_tokens_it_has_data() {
        QTest::addColumn<QString>("id_token");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QStringList>("keys");
        // QJsonObject::keys() returns the keys sorted, so the expected lists have to be in
        // alphabetical order.
        QTest::newRow("none") << ""
                              << "" << QStringList{"nombre", "protocolo", "t"};
        QTest::newRow("id token") << "idt"
                                  << "" << QStringList{"id_token", "nombre", "protocolo", "t"};
        QTest::newRow("both") << "idt"
                              << "r"
                              << QStringList{"id_token", "nombre", "protocolo", "t", "token"};
    }
    void hello_carries_only_the_tokens_it_has() {
        QFETCH(QString, id_token);
        QFETCH(QString, resume);
        QFETCH(QStringList, keys);
        Rig rig;
        rig.opened();
        rig.net->token = resume;
        rig.net->hello("Ana", id_token);
        QCOMPARE(rig.sent().size(), 1);
        const QJsonObject hola = rig.sent().first();
        // The whole key list is compared, so a token that is empty has to be left out; sending it
        // as an empty text would fail.
        QCOMPARE(hola.keys(), keys);
        QCOMPARE(hola.value("t").toString(), QString("hola"));
        QCOMPARE(hola.value("protocolo").toInt(), 12);
        QCOMPARE(hola.value("nombre").toString(), QString("Ana"));
    }

    void drop_reports_once_and_the_fresh_peer_is_quiet() {
        Rig rig;
        rig.opened();
        QSignalSpy down(rig.net, &NetClient::disconnected);
        // The report comes inside the call, before any step, and the client is already closed when
        // it returns. The later steps check that polling does not report the same loss again.
        rig.net->drop();
        QCOMPARE(down.count(), 1);
        QVERIFY(!rig.net->is_open());
        rig.tree.step(0.016);
        rig.tree.step(0.016);
        QCOMPARE(down.count(), 1);
        rig.net->drop(); // already closed: nothing more
        QCOMPARE(down.count(), 1);
    }

    void send_needs_an_open_socket_and_leaves_data_alone() {
        Rig rig;
        const QJsonObject data{{"opcion", 2}};
        // Sending on a closed socket returns the same empty text as a success and sends nothing,
        // so the return value does not tell a caller that the message left.
        QCOMPARE(rig.net->send("responder", data), QString());
        QVERIFY(rig.sent().isEmpty());
        rig.opened();
        rig.net->send("responder", data);
        // The type goes into the frame under "t", but the caller's object must not gain that key,
        // so it can be used again for another send.
        QCOMPARE(data, QJsonObject({{"opcion", 2}}));
        QCOMPARE(rig.sent().first(), QJsonObject({{"t", "responder"}, {"opcion", 2}}));
        // No step follows the close, so sending has to stop at once and not only when the next
        // poll sees the closed socket.
        rig.net->close();
        rig.net->send("latido");
        QCOMPARE(rig.sent().size(), 1);
    }

    void frames_over_the_limit_are_refused_locally() {
        Rig rig;
        rig.opened();
        // Measures the frame around an empty text, here 23 bytes. Each 'a' then adds exactly one
        // byte, since it needs no escaping, so a text of MAX_FRAME - 23 characters fills the frame
        // to the limit and one more breaks it.
        const int around = int(QJsonDocument(QJsonObject{{"t", "chat"}, {"texto", ""}})
                                   .toJson(QJsonDocument::Compact)
                                   .size());
        const QString fits(NetClient::MAX_FRAME - around, QChar('a'));
        QCOMPARE(rig.net->send("chat", {{"texto", fits}}), QString());
        QCOMPARE(rig.network.current()->sent.last().size(), NetClient::MAX_FRAME);
        QCOMPARE(rig.net->send("chat", {{"texto", fits + "a"}}), NetClient::ERROR_TOO_BIG);
        QCOMPARE(rig.sent().size(), 1);
        QVERIFY(rig.net->is_open());
    }

    void real_socket_round_trip() {
        QWebSocketServer server("prueba", QWebSocketServer::NonSecureMode);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QList<QWebSocket*> peers;
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            QWebSocket* peer = server.nextPendingConnection();
            peers.append(peer);
            connect(peer, &QWebSocket::textMessageReceived, peer, [peer](const QString& text) {
                // The received text is placed in the reply without quotes, so it becomes a nested
                // object under "eco". Passing both arguments in one arg() call keeps a % sign in
                // the text from being taken for a placeholder.
                peer->sendTextMessage(
                    QString(R"({"t":"bienvenida","token":"%1","eco":%2})").arg(TOKEN, text));
            });
        });
        engine::SceneTree tree;
        auto* net = new NetClient();
        tree.addItem(net);
        QSignalSpy up(net, &NetClient::connected);
        QSignalSpy got(net, &NetClient::message_received);
        QCOMPARE(net->connect_to(QString("ws://127.0.0.1:%1").arg(server.serverPort())), QString());
        // The comma expression steps the tree before each look at the counter, while the macro
        // runs the event loop between tries. Without the step the client would never report. The
        // extra parentheses keep the macro from reading the comma as an argument separator.
        QTRY_VERIFY_WITH_TIMEOUT((tree.step(0.001), up.count() == 1), 5000);
        net->send("latido");
        QTRY_VERIFY_WITH_TIMEOUT((tree.step(0.001), got.count() == 1), 5000);
        QCOMPARE(net->token, TOKEN);
        QCOMPARE(got.first().first().toJsonObject().value("eco").toObject().value("t").toString(),
                 QString("latido"));
        QSignalSpy down(net, &NetClient::disconnected);
        // Destroying the server's sockets ends the connection from the far side, and the client
        // has to notice it by polling.
        qDeleteAll(peers);
        QTRY_VERIFY_WITH_TIMEOUT((tree.step(0.001), down.count() == 1), 5000);
    }

    void handshake_that_never_completes_times_out() {
        QTcpServer silent; // accepts TCP, never answers the upgrade
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        engine::SceneTree tree;
        auto* net = new NetClient();
        tree.addItem(net);
        QSignalSpy down(net, &NetClient::disconnected);
        net->connect_to(QString("ws://127.0.0.1:%1").arg(silent.serverPort()));
        // Makes sure the TCP connection is up before simulated time moves, so what runs out
        // afterwards is the wait for the handshake.
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 5000);
        // These 49 steps make 4.9 s, just short of the limit, and the step of 0.2 below takes it
        // to 5.1. Events are processed in between so that the socket can make whatever progress it
        // is able to.
        for (int i = 0; i < 49; ++i) {
            QCoreApplication::processEvents();
            tree.step(0.1);
        }
        QCOMPARE(down.count(), 0);
        tree.step(0.2);
        QCOMPARE(down.count(), 1);
        tree.step(0.1);
        QCOMPARE(down.count(), 1);
    }
};

QTEST_MAIN(TestNetClient)
#include "tst_net_client.moc"
