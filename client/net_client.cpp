#include "client/net_client.h"

#include "client/message_bounds.h"
#include "net/lobby_rules.h"
#include "net/protocol.h"
#include "net/wire.h"
#include "net/wire_limits.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

namespace {

// QWebSocket under the polling interface: frames wait in a list until the next poll takes
// them, so they reach Session in the frame order and never from inside Qt's socket code.
class WebSocketPeer : public NetClient::Socket {
public:
    WebSocketPeer() {
        // A frame or a message larger than any the server sends is refused by the socket
        // before it is held in memory whole.
        _ws.setMaxAllowedIncomingFrameSize(quint64(WireLimits::MAX_MESSAGE_BYTES));
        _ws.setMaxAllowedIncomingMessageSize(quint64(WireLimits::MAX_MESSAGE_BYTES));
        QObject::connect(&_ws, &QWebSocket::textMessageReceived, &_ws,
                         [this](const QString& text) { _frames.append(text.toUtf8()); });
    }
    ~WebSocketPeer() override {
        _ws.disconnect();
        _ws.abort();
    }
    bool open(const QUrl& url) override {
        _ws.open(url);
        return true;
    }
    void close() override {
        if (_ws.state() == QAbstractSocket::ConnectedState)
            _ws.close();
        else
            _ws.abort();
    }
    State state() const override {
        switch (_ws.state()) {
        case QAbstractSocket::ConnectedState:
            return State::Open;
        case QAbstractSocket::ClosingState:
            return State::Closing;
        case QAbstractSocket::UnconnectedState:
            return State::Closed;
        default:
            return State::Connecting;
        }
    }
    void send_text(const QByteArray& utf8) override {
        _ws.sendTextMessage(QString::fromUtf8(utf8));
    }
    QList<QByteArray> take_frames() override {
        QList<QByteArray> out;
        out.swap(_frames);
        return out;
    }

private:
    QWebSocket _ws;
    QList<QByteArray> _frames;
};

} // namespace

NetClient::NetClient(SocketFactory factory)
    : engine::Node(QStringLiteral("Net")), _factory(std::move(factory)) {
    _socket = _make_socket();
    set_process(true);
}

NetClient::~NetClient() = default;

std::unique_ptr<NetClient::Socket> NetClient::web_socket() {
    return std::make_unique<WebSocketPeer>();
}

std::unique_ptr<NetClient::Socket> NetClient::_make_socket() const {
    if (_factory)
        return _factory();
    return web_socket();
}

QString NetClient::connect_to(const QString& url) {
    _socket = _make_socket();
    _last = Socket::State::Closed;
    _connecting_time = 0.0;
    const int attempt = ++_attempt;
    const QUrl address(url);
    const bool usable = address.isValid() && !address.host().isEmpty() &&
                        (address.scheme() == "ws" || address.scheme() == "wss");
    if (usable && _socket->open(address)) {
        // Qt changes the state between polls: a refusal that comes before the first poll must
        // still read as a change.
        _last = Socket::State::Connecting;
        return {};
    }
    // Reported like any failed attempt, but after the caller has finished its own work.
    auto report = [this, attempt] {
        if (attempt == _attempt)
            emit disconnected();
    };
    if (tree())
        call_deferred(report);
    else
        QTimer::singleShot(0, this, report);
    return ERROR_BAD_URL;
}

void NetClient::close() {
    _socket->close();
}

void NetClient::drop() {
    _socket->close();
    _socket = _make_socket();
    ++_attempt;
    if (_last != Socket::State::Closed) {
        _last = Socket::State::Closed;
        emit disconnected();
    }
}

bool NetClient::is_open() const {
    return _socket->state() == Socket::State::Open;
}

void NetClient::hello(const QString& player_name, const QString& id_token) {
    QJsonObject data{{wire::key::NAME, player_name}, {wire::key::PROTOCOL, Protocol::VERSION}};
    if (!id_token.isEmpty())
        data.insert(wire::key::ID_TOKEN, id_token);
    if (!token.isEmpty())
        data.insert(wire::key::TOKEN, token);
    send(wire::type::HELLO, data);
}

QString NetClient::send(const QString& type, const QJsonObject& data) {
    if (!is_open())
        return {};
    QJsonObject message = data;
    message.insert(wire::TYPE, type);
    const QByteArray frame = QJsonDocument(message).toJson(QJsonDocument::Compact);
    if (frame.size() > MAX_FRAME) {
        qWarning("NetClient: mensaje \"%s\" de %lld bytes no enviado", qUtf8Printable(type),
                 qint64(frame.size()));
        return ERROR_TOO_BIG;
    }
    _socket->send_text(frame);
    return {};
}

void NetClient::_take_token(const QString& offered) {
    // A token we could not send back would make every later hello fail: greet without one.
    if (MessageBounds::usable_token(offered)) {
        token = offered;
        return;
    }
    token.clear();
    qWarning("NetClient: token de reanudación inservible (%lld caracteres) no guardado",
             qint64(offered.size()));
}

void NetClient::poll(double delta) {
    // The socket may be replaced by a handler below (a reconnect from inside a signal), so
    // every step reads the current one.
    Socket::State state = _socket->state();
    if (state == Socket::State::Connecting) {
        _connecting_time += delta;
        if (_connecting_time > CONNECT_TIMEOUT) {
            _socket->close();
            state = _socket->state();
        }
    }
    if (state != _last) {
        _last = state;
        const int attempt = _attempt;
        if (state == Socket::State::Open)
            emit connected();
        else if (state == Socket::State::Closed)
            emit disconnected();
        if (attempt != _attempt)
            return;
    }
    const int attempt = _attempt;
    for (const QByteArray& frame : _socket->take_frames()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(frame, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        const QJsonObject message = doc.object();
        if (message.value(wire::TYPE).toString() == wire::type::WELCOME)
            _take_token(message.value(wire::key::TOKEN).toString());
        emit message_received(message);
        // A handler that dropped or replaced the socket ends this poll: the rest belonged to
        // the connection that is gone.
        if (attempt != _attempt)
            return;
    }
}
