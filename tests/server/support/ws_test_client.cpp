/*
 * Drives a WebSocket from straight-line test code by running short nested event loops until
 * something arrives or time runs out. Text messages are stored on arrival; the wait functions then
 * mark them as taken, so each is handed out once while the full record stays readable. Connect
 * first, then send or call hello(), then wait. wait_until() and wait_error() are built on
 * wait_for() and use up the messages they pass over.
 */
#include "server/support/ws_test_client.h"

#include "net/lobby_rules.h"
#include "net/protocol.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

WsTestClient::WsTestClient(QObject* parent) : QObject(parent) {
    // _messages and _taken grow together, so index i means the same message in both. Text that is
    // not a JSON object is stored as an empty object.
    connect(&_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        _messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        _taken.append(false);
    });
    connect(&_socket, &QWebSocket::disconnected, this, [this]() { _closed = true; });
}

WsTestClient::~WsTestClient() { _socket.abort(); }

bool WsTestClient::connect_to(const QUrl& url, int timeout_ms) {
    // Reset for a reconnect; messages of an earlier connection stay stored and can still be taken.
    _closed = false;
    _socket.open(url);
    QDeadlineTimer deadline(timeout_ms);
    while (_socket.state() != QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        if (_socket.state() == QAbstractSocket::UnconnectedState && _closed)
            return false;
        // Socket signals arrive only while an event loop runs; the timer ends this one after 5 ms
        // so the conditions are checked again.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return _socket.state() == QAbstractSocket::ConnectedState;
}

bool WsTestClient::connect_to_port(int port, int timeout_ms) {
    return connect_to(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)), timeout_ms);
}

void WsTestClient::send(const QJsonObject& message) {
    _socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void WsTestClient::send_text(const QString& text) { _socket.sendTextMessage(text); }

void WsTestClient::send_binary(const QByteArray& data) { _socket.sendBinaryMessage(data); }

std::optional<QJsonObject> WsTestClient::wait_for(const QString& type, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        // The store is searched before the deadline and _closed are checked, so a message that
        // already arrived is returned even with a zero time-out or after the connection ended.
        for (qsizetype i = 0; i < _messages.size(); ++i) {
            if (!_taken[i] && _messages[i].value(QStringLiteral("t")).toString() == type) {
                _taken[i] = true;
                return _messages[i];
            }
        }
        if (deadline.hasExpired() || _closed)
            return std::nullopt;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

std::optional<QJsonObject>
WsTestClient::wait_until(const QString& type, const std::function<bool(const QJsonObject&)>& ok,
                         int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        // Passing on the remaining time keeps the whole search within timeout_ms, however many
        // messages fail the test.
        const auto m = wait_for(type, int(deadline.remainingTime()));
        if (!m)
            return std::nullopt;
        if (ok(*m))
            return m;
    }
    return std::nullopt;
}

bool WsTestClient::wait_error(const QString& code, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        const auto error = wait_for(QStringLiteral("error"), int(deadline.remainingTime()));
        if (!error)
            return false;
        if (error->value(QStringLiteral("codigo")).toString() == code)
            return true;
    }
    return false;
}

bool WsTestClient::wait_closed(int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!_closed && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return _closed;
}

void WsTestClient::settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QList<QJsonObject> WsTestClient::of_type(const QString& type) const {
    QList<QJsonObject> found;
    for (const QJsonObject& m : _messages)
        if (m.value(QStringLiteral("t")).toString() == type)
            found.append(m);
    return found;
}

std::optional<QJsonObject> WsTestClient::hello(const QString& id_token, int timeout_ms) {
    // Needs a connected socket. An error reply does not end the wait; it stays untaken, so
    // wait_error() can still fetch it afterwards.
    send({{QStringLiteral("t"), QStringLiteral("hola")},
          {QStringLiteral("protocolo"), Protocol::VERSION},
          {QStringLiteral("id_token"), id_token}});
    return wait_for(QStringLiteral("bienvenida"), timeout_ms);
}
