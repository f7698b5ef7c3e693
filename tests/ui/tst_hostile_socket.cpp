#include "client/net_client.h"
#include "client/support/session_harness.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "net/wire_limits.h"
#include "process_meters.h"
#include "ui/client_program.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/motion.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

#include <ctime>
#include <memory>

// A hostile server at the socket, against the real client (Session over a real QWebSocket,
// the main lobby on screen): a frame far larger than any real message, a message whose
// fragments never end, a declared length of 100 MB, and a welcome whose resume token is too
// long to send back. The client must drop the connection (or the token), keep its memory,
// keep every frame under FRAME_MS (scaled for the build) and greet again.
class TestHostileSocket : public QObject {
    Q_OBJECT

public:
    static constexpr double FRAME_MS = 50.0;
    static constexpr qint64 MEMORY_MB = 150;

private slots:
    void initTestCase() { Motion::reduced = true; }
    void oversized_input_is_refused_data();
    void oversized_input_is_refused();
    void unusable_token_is_not_kept();
    void cleanupTestCase() { Motion::reduced = false; }
};

namespace {

// A server frame (never masked) with a length field of `declared` bytes.
QByteArray header(quint8 opcode, bool fin, quint64 declared) {
    QByteArray out;
    out.append(char((fin ? 0x80 : 0) | opcode));
    if (declared < 126) {
        out.append(char(declared));
    } else if (declared < 65536) {
        out.append(char(126));
        char be[2];
        qToBigEndian<quint16>(quint16(declared), be);
        out.append(be, 2);
    } else {
        out.append(char(127));
        char be[8];
        qToBigEndian<quint64>(declared, be);
        out.append(be, 8);
    }
    return out;
}

QByteArray text_frame(const QJsonObject& message) {
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return header(0x1, true, quint64(body.size())) + body;
}

// One client at a time, spoken to by hand: the handshake, the client's (masked) frames, and
// whatever the test writes.
class RawServer : public QObject {
public:
    RawServer() {
        QObject::connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = _server.nextPendingConnection()) {
                _peer.reset(s);
                _in.clear();
                _handshaken = false;
                ++connections;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this] { _read(); });
            }
        });
        _server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(_server.serverPort()); }
    bool connected() const {
        return _peer && _peer->state() == QAbstractSocket::ConnectedState && _handshaken;
    }
    void write(const QByteArray& bytes) {
        if (connected())
            _peer->write(bytes);
    }
    qint64 unsent() const { return _peer ? _peer->bytesToWrite() : 0; }
    void drop() {
        if (_peer)
            _peer->abort();
    }

    QList<QJsonObject> hellos;
    int connections = 0;

private:
    void _read() {
        _in += _peer->readAll();
        if (!_handshaken) {
            const qsizetype end = _in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QByteArray key;
            for (const QByteArray& line : _in.left(end).split('\n'))
                if (line.toLower().startsWith("sec-websocket-key:"))
                    key = line.mid(18).trimmed();
            const QByteArray accept =
                QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                         QCryptographicHash::Sha1)
                    .toBase64();
            _peer->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                         "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                         accept + "\r\n\r\n");
            _in.remove(0, end + 4);
            _handshaken = true;
        }
        // Client frames: small, masked, one per message.
        while (_in.size() >= 6) {
            const quint64 length = quint8(_in.at(1)) & 0x7F;
            const qsizetype head = length == 126 ? 4 : 2;
            const quint64 size = length == 126 ? qFromBigEndian<quint16>(_in.constData() + 2) : length;
            if (_in.size() < head + 4 + qsizetype(size))
                return;
            const QByteArray mask = _in.mid(head, 4);
            QByteArray body = _in.mid(head + 4, qsizetype(size));
            for (qsizetype i = 0; i < body.size(); ++i)
                body[i] = char(body.at(i) ^ mask.at(i % 4));
            const int opcode = quint8(_in.at(0)) & 0x0F;
            _in.remove(0, head + 4 + qsizetype(size));
            const QJsonObject m = QJsonDocument::fromJson(body).object();
            if (opcode == 0x1 && m.value("t").toString() == QLatin1String("hola"))
                hellos.append(m);
        }
    }

    QTcpServer _server;
    std::unique_ptr<QTcpSocket> _peer;
    QByteArray _in;
    bool _handshaken = false;
};

QJsonObject welcome(const QString& token) {
    return {{"t", "bienvenida"}, {"token", token},       {"protocolo", 12},
            {"reconectado", false}, {"nombre", "Ana"},   {"id_jugador", "ZV-ABC234"},
            {"perfil", QJsonObject{{"nombre", "Ana"}, {"bits", 10}}}, {"eventos", QJsonArray()}};
}

const QString GOOD_TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef");

// Session on a real socket with the real main lobby on screen; frames are stepped by hand
// while Qt's events run, and every frame is drawn and timed.
struct SocketStage {
    SessionHarness h{setup()};
    engine::ScreenHost host{&h.tree};
    QImage canvas{1280, 720, QImage::Format_ARGB32_Premultiplied};
    double worst_ms = 0.0;

    static SessionHarness::Setup setup() {
        SessionHarness::Setup s;
        s.services = ClientProgram::services();
        s.socket_factory = [] { return NetClient::web_socket(); };
        return s;
    }
    explicit SocketStage(const QString& url) {
        engine::ResourceLoader::reset();
        ScreenRegistry::register_all();
        host.set_viewport_size(QSizeF(1280, 720));
        h.tree.setSceneRect(0, 0, 1280, 720);
        h.session->set_screen_host(&host);
        h.session->edit().settings.server_url = url;
        h.session->go_online();
    }
    ~SocketStage() {
        h.session->go_offline();
        h.session->set_screen_host(nullptr);
    }
    void frame() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double from = thread_cpu_ms();
        h.step();
        QPainter p(&canvas);
        h.tree.render(&p, QRectF(canvas.rect()), QRectF(canvas.rect()));
        p.end();
        worst_ms = std::max(worst_ms, thread_cpu_ms() - from);
    }
    // Frames until `done` or `ms` of real time; whether it held.
    bool until(const std::function<bool()>& done, int ms, const std::function<void()>& each = {}) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            if (each)
                each();
            frame();
        }
        return done();
    }
};

} // namespace

void TestHostileSocket::oversized_input_is_refused_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("a frame of 2 MB") << 0;
    QTest::newRow("fragments that never end") << 1;
    QTest::newRow("a declared length of 100 MB") << 2;
}

// Past the bound the client closes the socket instead of holding the message; it then greets
// again and the lobby is still there and drawn.
void TestHostileSocket::oversized_input_is_refused() {
    QFETCH(int, kind);
    RawServer server;
    SocketStage s(server.url());
    QVERIFY(s.until([&] { return server.hellos.size() == 1; }, 5000));
    server.write(text_frame(welcome(GOOD_TOKEN)));
    QVERIFY(s.until([&] { return s.h.session->connection().online; }, 5000));
    s.host.change_to(Screens::MAIN_LOBBY);
    for (int i = 0; i < 10; ++i)
        s.frame();
    // Timed from here: building the screen is not the server's doing.
    s.worst_ms = 0.0;
    const qint64 before = rss_mb();
    const QByteArray chunk(64 * 1024, 'a');
    qint64 written = 0;
    if (kind == 0) {
        server.write(header(0x1, true, 2 << 20) + QByteArray(2 << 20, 'a'));
    } else if (kind == 1) {
        server.write(header(0x1, false, quint64(chunk.size())) + chunk);
    } else {
        server.write(header(0x1, true, 100ull << 20) + chunk);
    }
    // Fragments keep coming as long as the client takes them (up to 64 MB).
    auto feed = [&] {
        if (kind == 1 && server.unsent() < (1 << 20) && written < (64 << 20)) {
            server.write(header(0x0, false, quint64(chunk.size())) + chunk);
            written += chunk.size();
        }
    };
    QVERIFY(s.until([&] { return !server.connected(); }, 10000, feed));
    QVERIFY2(written < (8 << 20), qPrintable(QString::number(written)));
    // The client comes back and greets again, with the token it had.
    QVERIFY(s.until([&] { return server.hellos.size() == 2; }, 8000));
    QCOMPARE(server.hellos.last().value("token").toString(), GOOD_TOKEN);
    server.write(text_frame(welcome(GOOD_TOKEN)));
    QVERIFY(s.until([&] { return s.h.session->connection().online; }, 5000));
    for (int i = 0; i < 3; ++i)
        s.frame();
    QCOMPARE(s.host.current_path(), QString(Screens::MAIN_LOBBY));
    QVERIFY2(rss_mb() - before < MEMORY_MB, qPrintable(QString::number(rss_mb() - before)));
    QVERIFY2(s.worst_ms < FRAME_MS * BUILD_SLOWDOWN, qPrintable(QString::number(s.worst_ms)));
}

// A welcome whose token could not be sent back is welcomed without keeping it: after the
// connection drops, the next hello carries no token, fits the server's frame limit and is
// welcomed.
void TestHostileSocket::unusable_token_is_not_kept() {
    RawServer server;
    SocketStage s(server.url());
    QVERIFY(s.until([&] { return server.hellos.size() == 1; }, 5000));
    server.write(text_frame(welcome(QString(3000, QLatin1Char('a')))));
    QVERIFY(s.until([&] { return s.h.session->connection().online; }, 5000));
    QVERIFY(s.h.session->net()->token.isEmpty());
    server.drop();
    QVERIFY(s.until([&] { return server.hellos.size() == 2; }, 8000));
    const QJsonObject hello = server.hellos.last();
    QVERIFY(!hello.contains("token"));
    QVERIFY(QJsonDocument(hello).toJson(QJsonDocument::Compact).size() <= NetClient::MAX_FRAME);
    server.write(text_frame(welcome(GOOD_TOKEN)));
    QVERIFY(s.until([&] { return s.h.session->connection().online; }, 5000));
    QVERIFY2(s.worst_ms < FRAME_MS * BUILD_SLOWDOWN, qPrintable(QString::number(s.worst_ms)));
}

QTEST_MAIN(TestHostileSocket)
#include "tst_hostile_socket.moc"
