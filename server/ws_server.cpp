#include "server/ws_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

#include "core/question_bank.h"

namespace {

// Qt closes an oversized frame or message itself (code 1009) with its own English reason. The
// players' clients expect ours, so the socket rewrites any 1009 close frame on its way out.
class GuardedSocket : public QTcpSocket {
public:
    using QTcpSocket::QTcpSocket;

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (is_too_big_close(data, size)) {
            const QByteArray reason = WsServer::TOO_BIG_REASON.toUtf8();
            QByteArray frame;
            frame.append(char(0x88));
            frame.append(char(2 + reason.size()));
            frame.append(char(0x03));
            frame.append(char(0xF1));
            frame.append(reason);
            const qint64 written = QTcpSocket::writeData(frame.constData(), frame.size());
            return written < 0 ? written : size;
        }
        return QTcpSocket::writeData(data, size);
    }

private:
    // A whole unmasked close frame whose code is 1009.
    static bool is_too_big_close(const char* data, qint64 size) {
        if (size < 4 || quint8(data[0]) != 0x88)
            return false;
        const quint8 length = quint8(data[1]);
        if ((length & 0x80) != 0 || length > 125 || size != 2 + qint64(length))
            return false;
        return qFromBigEndian<quint16>(data + 2) == 1009;
    }
};

} // namespace

class WsServer::Listener : public QTcpServer {
public:
    explicit Listener(WsServer* owner) : QTcpServer(owner), _owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { _owner->_accept(descriptor); }

private:
    WsServer* _owner;
};

WsServer::WsServer(QObject* parent) : QObject(parent) {
    _listener = new Listener(this);
    // Room in the kernel's queue for a burst of connects (a whole class joining at once).
    _listener->setListenBacklogSize(MAX_CONNECTIONS);
    _ws = new QWebSocketServer(QStringLiteral("zentavo"), QWebSocketServer::NonSecureMode, this);
    // Handshakes are timed by us (Qt does not time handed-over sockets); never let Qt's own
    // pending-connection queue refuse one of ours.
    _ws->setMaxPendingConnections(MAX_CONNECTIONS + 1);
    connect(_ws, &QWebSocketServer::newConnection, this, &WsServer::_on_handshake_done);
    _frame_timer.setInterval(FRAME_MS);
    _frame_timer.setTimerType(Qt::PreciseTimer);
    connect(&_frame_timer, &QTimer::timeout, this, &WsServer::_on_frame_timer);
}

WsServer::~WsServer() { stop(); }

int WsServer::start(const QuestionBank& bank, int port, const QString& address, qint64 random_seed,
                    LobbyServer::Verifier verifier, bool run_frames) {
    _lobby = std::make_unique<LobbyServer>(
        bank, [this](int number, const QJsonObject& message) { _send(number, message); },
        random_seed, std::move(verifier));
    _lobby->close = [this](int number) { _close(number); };
    // A message for many (the plaza's broadcasts) is turned into its text form once.
    _lobby->send_frame = [this](const QList<int>& numbers, const QByteArray& frame) {
        const QString text = QString::fromUtf8(frame);
        for (int number : numbers)
            _send_text(number, text);
    };
    const QHostAddress host = (address == QStringLiteral("*") || address.isEmpty())
                                  ? QHostAddress(QHostAddress::Any)
                                  : QHostAddress(address);
    if (host.isNull())
        return int(QAbstractSocket::HostNotFoundError);
    if (!_listener->listen(host, quint16(qBound(0, port, 65535))))
        return int(_listener->serverError());
    _port = _listener->serverPort();
    _frame_clock.start();
    if (run_frames)
        _frame_timer.start();
    return 0;
}

void WsServer::stop() {
    _frame_timer.stop();
    for (QWebSocket* socket : std::as_const(_open)) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    _open.clear();
    for (const Pending& entry : std::as_const(_pending)) {
        if (entry.socket) {
            entry.socket->abort();
            entry.socket->deleteLater();
        }
    }
    _pending.clear();
    if (_listener->isListening())
        _listener->close();
}

void WsServer::_accept(qintptr descriptor) {
    auto* socket = new GuardedSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Handshakes in progress count against the limit too, so a flood of half-open
    // connections cannot crowd out the players.
    if (connection_count() + pending_count() >= _max_connections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setReadBufferSize(INBOUND_BUFFER);
    // Small frames go out at once: with Nagle's algorithm a relayed move could wait for the
    // client's delayed acknowledgement (about 40 ms).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    _pending.append({socket, 0.0});
    _ws->handleConnection(socket);
}

void WsServer::_on_handshake_done() {
    while (_ws->hasPendingConnections()) {
        QWebSocket* socket = _ws->nextPendingConnection();
        if (socket == nullptr)
            break;
        // Find the handshake this socket came from (one TCP connection per peer address and
        // port) and retire its entry.
        bool found = false;
        for (qsizetype i = 0; i < _pending.size(); ++i) {
            const QTcpSocket* tcp = _pending[i].socket;
            if (tcp != nullptr && tcp->peerPort() == socket->peerPort() &&
                tcp->peerAddress() == socket->peerAddress()) {
                _pending.removeAt(i);
                found = true;
                break;
            }
        }
        if (!found || !_listener->isListening()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(MAX_MESSAGE);
        socket->setMaxAllowedIncomingMessageSize(MAX_MESSAGE);
        socket->setReadBufferSize(INBOUND_BUFFER);
        const int number = _next_number++;
        _open.insert(number, socket);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, number](const QString& text) { _on_text(number, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, number](const QByteArray& data) { _on_text(number, QString::fromUtf8(data)); });
        connect(socket, &QWebSocket::disconnected, this, [this, number]() { _on_closed(number); });
        _lobby->on_connect(number);
    }
}

void WsServer::_on_text(int number, const QString& text) {
    QWebSocket* socket = _open.value(number);
    // Frames queued behind a close (ours or Qt's size rule) are never delivered.
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    QJsonValue value;
    if (error.error != QJsonParseError::NoError)
        value = QJsonValue(QJsonValue::Undefined);
    else if (doc.isObject())
        value = doc.object();
    else
        value = doc.array();
    _lobby->on_message(number, value);
}

void WsServer::_on_closed(int number) {
    _overflowing.remove(number);
    QWebSocket* socket = _open.take(number);
    if (socket == nullptr)
        return;
    socket->deleteLater();
    _lobby->on_disconnect(number);
}

void WsServer::_send(int number, const QJsonObject& message) {
    if (_open.contains(number))
        _send_text(number,
                   QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void WsServer::_send_text(int number, const QString& text) {
    QWebSocket* socket = _open.value(number);
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState ||
        _overflowing.contains(number))
        return;
    if (socket->bytesToWrite() > MAX_OUTBOUND) {
        // Closed from the event loop, never inside the lobby's call that is sending.
        _overflowing.insert(number);
        QMetaObject::invokeMethod(socket, &QWebSocket::abort, Qt::QueuedConnection);
        return;
    }
    socket->sendTextMessage(text);
}

void WsServer::_close(int number) {
    _overflowing.remove(number);
    QWebSocket* socket = _open.take(number);
    if (socket == nullptr)
        return;
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
}

void WsServer::frame(double delta) {
    if (!_listener->isListening())
        return;
    // Newest first, so removing an entry leaves the ones still to visit in place.
    for (qsizetype i = _pending.size() - 1; i >= 0; --i) {
        Pending& entry = _pending[i];
        entry.age += delta;
        QTcpSocket* socket = entry.socket;
        const bool gone = socket == nullptr || socket->state() == QAbstractSocket::UnconnectedState;
        if (gone || entry.age > HANDSHAKE_TIMEOUT) {
            if (socket != nullptr) {
                socket->abort();
                socket->deleteLater();
            }
            _pending.removeAt(i);
        }
    }
    _lobby->tick(delta);
}

void WsServer::_on_frame_timer() {
    const double delta = double(_frame_clock.restart()) / 1000.0;
    frame(delta);
}
