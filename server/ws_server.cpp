#include "server/ws_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include "core/question_bank.h"
#include "server/ws_guarded_socket.h"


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
    _lobby->silence_limit = LobbyServer::SILENCE_TIMEOUT;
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
    _tcp_of.clear();
    _address_of.clear();
    _open_by_address.clear();
    for (const Pending& entry : std::as_const(_pending)) {
        if (entry.socket) {
            entry.socket->abort();
            entry.socket->deleteLater();
        }
    }
    _pending.clear();
    _pending_by_address.clear();
    if (_listener->isListening())
        _listener->close();
}

void WsServer::_accept(qintptr descriptor) {
    auto* socket = new WsGuardedSocket(MAX_OUTBOUND, this);
    // The socket still reads the network into its buffer; "unbuffered" only stops the device
    // layer from pulling the checked bytes back into that buffer in chunks (see WsGuardedSocket).
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                     QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        delete socket;
        return;
    }
    // Handshakes in progress count against the limit too, so a flood of half-open
    // connections cannot crowd out the players; and one address may only hold a few of the
    // connections that are not players yet, so a flood from one place leaves room for others.
    const QString address = source_of(socket->peerAddress());
    if (connection_count() + pending_count() >= _max_connections ||
        _not_signed_in_from(address) >= _max_per_address) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setReadBufferSize(INBOUND_BUFFER);
    // Small frames go out at once: with Nagle's algorithm a relayed move could wait for the
    // client's delayed acknowledgement (about 40 ms).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QPointer<WsGuardedSocket> guarded(socket);
    socket->on_overflow = [guarded]() {
        if (guarded)
            guarded->abort();
    };
    socket->on_unmasked = [this, guarded]() { _on_unmasked(guarded); };
    _pending.append({socket, 0.0, address});
    _pending_by_address[address] += 1;
    _ws->handleConnection(socket);
}

QString WsServer::source_of(const QHostAddress& address) {
    bool is_v4 = false;
    const quint32 v4 = address.toIPv4Address(&is_v4);
    if (is_v4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

int WsServer::_not_signed_in_from(const QString& address) const {
    int count = _pending_by_address.value(address);
    const auto it = _open_by_address.constFind(address);
    if (it == _open_by_address.constEnd())
        return count;
    for (int number : it.value()) {
        const LobbyServer::Peer* peer = _lobby->peer(number);
        count += peer == nullptr || !peer->greeted() ? 1 : 0;
    }
    return count;
}

void WsServer::_forget_pending(qsizetype index) {
    const QString address = _pending.at(index).address;
    if (--_pending_by_address[address] <= 0)
        _pending_by_address.remove(address);
    _pending.removeAt(index);
}

void WsServer::_on_unmasked(QTcpSocket* tcp) {
    if (tcp == nullptr)
        return;
    for (auto it = _open.cbegin(); it != _open.cend(); ++it) {
        if (_tcp_of.value(it.key()) == tcp) {
            // The protocol's answer to a client frame without a mask: 1002, then the stream ends
            // once the close frame is out (we read nothing more from this client).
            it.value()->close(QWebSocketProtocol::CloseCodeProtocolError,
                              QStringLiteral("trama sin máscara"));
            tcp->disconnectFromHost();
            return;
        }
    }
    tcp->abort();
}

void WsServer::_on_handshake_done() {
    while (_ws->hasPendingConnections()) {
        QWebSocket* socket = _ws->nextPendingConnection();
        if (socket == nullptr)
            break;
        // Find the handshake this socket came from (one TCP connection per peer address and
        // port) and retire its entry.
        QTcpSocket* tcp = nullptr;
        QString address;
        for (qsizetype i = 0; i < _pending.size(); ++i) {
            QTcpSocket* candidate = _pending[i].socket;
            if (candidate != nullptr && candidate->peerPort() == socket->peerPort() &&
                candidate->peerAddress() == socket->peerAddress()) {
                tcp = candidate;
                address = _pending[i].address;
                _forget_pending(i);
                break;
            }
        }
        if (tcp == nullptr || !_listener->isListening()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(MAX_MESSAGE);
        socket->setMaxAllowedIncomingMessageSize(MAX_MESSAGE);
        socket->setReadBufferSize(INBOUND_BUFFER);
        static_cast<WsGuardedSocket*>(tcp)->begin_frames();
        const int number = _next_number++;
        _open.insert(number, socket);
        _tcp_of.insert(number, tcp);
        _address_of.insert(number, address);
        _open_by_address[address].insert(number);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, number](const QString& text) { _on_text(number, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, number](const QByteArray& data) { _on_text(number, QString::fromUtf8(data)); });
        connect(socket, &QWebSocket::disconnected, this, [this, number]() { _on_closed(number); });
        _lobby->on_connect(number, address);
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

void WsServer::_forget_open(int number) {
    _overflowing.remove(number);
    _tcp_of.remove(number);
    const QString address = _address_of.take(number);
    const auto it = _open_by_address.find(address);
    if (it != _open_by_address.end()) {
        it.value().remove(number);
        if (it.value().isEmpty())
            _open_by_address.erase(it);
    }
}

void WsServer::_on_closed(int number) {
    _forget_open(number);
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
    _forget_open(number);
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
            _forget_pending(i);
        }
    }
    _lobby->tick(delta);
}

void WsServer::_on_frame_timer() {
    const double delta = double(_frame_clock.restart()) / 1000.0;
    frame(delta);
}
