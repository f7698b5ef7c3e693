#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebSocket>

#include <functional>
#include <optional>

// A scripted WebSocket client for tests: connects, sends JSON or raw frames, waits (with a
// time-out, spinning the event loop) for a message of a type, and keeps everything it got.
class WsTestClient : public QObject {
    Q_OBJECT

public:
    explicit WsTestClient(QObject* parent = nullptr);
    ~WsTestClient() override;

    bool connect_to(const QUrl& url, int timeout_ms = 5000);
    bool connect_to_port(int port, int timeout_ms = 5000);
    void send(const QJsonObject& message);
    void send_text(const QString& text);
    void send_binary(const QByteArray& data);

    // The first message of `type` not taken yet (and takes it); nothing on time-out or when
    // the connection closes first.
    std::optional<QJsonObject> wait_for(const QString& type, int timeout_ms = 5000);
    // Takes messages of `type` until one satisfies `ok`; nothing on time-out.
    std::optional<QJsonObject> wait_until(const QString& type,
                                          const std::function<bool(const QJsonObject&)>& ok,
                                          int timeout_ms = 8000);
    // Waits for "error" with this code (other errors received meanwhile are skipped).
    bool wait_error(const QString& code, int timeout_ms = 5000);
    // Waits until the server closes the connection.
    bool wait_closed(int timeout_ms = 5000);
    // Spins the event loop for a while, collecting.
    void settle(int ms);

    bool is_open() const { return _socket.state() == QAbstractSocket::ConnectedState; }
    int close_code() const { return int(_socket.closeCode()); }
    QString close_reason() const { return _socket.closeReason(); }
    const QList<QJsonObject>& messages() const { return _messages; }
    // Messages of a type received so far, taken or not.
    QList<QJsonObject> of_type(const QString& type) const;
    void close() { _socket.close(); }
    QWebSocket& socket() { return _socket; }

    // Connects and says "hola" with an ID token; answers the "bienvenida" or nothing.
    std::optional<QJsonObject> hello(const QString& id_token, int timeout_ms = 10000);

private:
    QWebSocket _socket;
    QList<QJsonObject> _messages;
    QList<bool> _taken;
    bool _closed = false;
};
