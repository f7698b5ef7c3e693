#pragma once

#include "engine/node.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The client's one connection to the game server: a WebSocket over which every message is one
// JSON object in one text frame, its type in `t`. It knows nothing of reconnection or of what
// the messages mean; Session (its parent, "Net") drives it and listens to its three signals.
// The socket is polled once per frame, so signals come from the frame's processing step, in
// the order connected, messages, disconnected.
class NetClient : public engine::Node {
    Q_OBJECT
public:
    // The transport under the client: QWebSocket in the program, a scripted one in tests.
    class Socket {
    public:
        enum class State { Connecting, Open, Closing, Closed };
        virtual ~Socket() = default;
        // Starts an attempt; false when it cannot even start (a bad address).
        virtual bool open(const QUrl& url) = 0;
        // Asks the socket to close; an attempt still connecting is abandoned at once.
        virtual void close() = 0;
        virtual State state() const = 0;
        virtual void send_text(const QByteArray& utf8) = 0;
        // The text frames received since the last call, oldest first.
        virtual QList<QByteArray> take_frames() = 0;
    };
    using SocketFactory = std::function<std::unique_ptr<Socket>()>;

    static inline const QString DEFAULT_URL = QStringLiteral("wss://juego.zentavo.app/ws");
    static constexpr double CONNECT_TIMEOUT = 5.0;
    // The server closes a connection whose frame is longer than this.
    static constexpr int MAX_FRAME = 2048;
    static inline const QString ERROR_BAD_URL = QStringLiteral("direccion_invalida");
    static inline const QString ERROR_TOO_BIG = QStringLiteral("mensaje_demasiado_grande");

    // Without a factory the client opens real WebSockets.
    explicit NetClient(SocketFactory factory = {});
    // The real WebSocket transport, for tests that wrap it.
    static std::unique_ptr<Socket> web_socket();
    ~NetClient() override;

    // Starts a new attempt, abandoning the current socket without a signal. "" on success
    // (the outcome comes later as connected or disconnected); an error code when the attempt
    // cannot start, in which case disconnected follows at the end of the frame.
    QString connect_to(const QString& url = DEFAULT_URL);
    void close();
    // Closes at once and replaces the socket; raises disconnected before returning unless the
    // client already counted as closed.
    void drop();
    bool is_open() const;
    void hello(const QString& player_name, const QString& id_token = {});
    // Sends a copy of data with t = type. Nothing while not open (returns ""); a message whose
    // frame would exceed MAX_FRAME is refused with ERROR_TOO_BIG and not sent.
    QString send(const QString& type, const QJsonObject& data = {});

    // The resume token of the last welcome.
    QString token;

    // One poll (the frame step; public for tests that run without a tree).
    void poll(double delta);

signals:
    void connected();
    void disconnected();
    void message_received(const QJsonObject& message);

protected:
    void _process(double delta) override { poll(delta); }

private:
    std::unique_ptr<Socket> _make_socket() const;
    void _take_token(const QString& offered);

    SocketFactory _factory;
    std::unique_ptr<Socket> _socket;
    Socket::State _last = Socket::State::Closed;
    double _connecting_time = 0.0;
    int _attempt = 0;
};
