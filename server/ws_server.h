#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

#include "net/protocol.h"
#include "server/lobby_server.h"

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class QuestionBank;

// The game server's network front: listens for TCP connections, upgrades them to WebSocket,
// hands every client frame to the lobby as a parsed JSON value and carries the lobby's messages
// back. The lobby knows connections only by number; numbers start at 1 and are never reused.
// Owns the lobby it creates in start().
//
// Main thread only. Frames are handed to the lobby as they arrive; a frame timer (about 60 Hz)
// ages pending handshakes and ticks the lobby. Tests may leave the timer off and call frame().
class WsServer : public QObject {
    Q_OBJECT

public:
    static constexpr int MAX_MESSAGE = 2048;
    static constexpr int MAX_CONNECTIONS = 1000;
    static constexpr double HANDSHAKE_TIMEOUT = 5.0;
    static constexpr qint64 INBOUND_BUFFER = 8 * MAX_MESSAGE;
    // Unsent bytes a connection may hold back, whoever queued them (our messages, Qt's pongs and
    // close frames); past it the client is too far behind to catch up and is disconnected (the
    // lobby hears of it as a drop).
    static constexpr qint64 MAX_OUTBOUND = 1 << 20;
    // Connections from one address that are not players yet (handshake in progress, or open
    // without a greeting): enough for a school behind one address signing in at once, few
    // enough that one address can never take every slot.
    static constexpr int MAX_PER_ADDRESS = 50;
    static constexpr int FRAME_MS = 16;
    static inline const QString TOO_BIG_REASON = QStringLiteral("mensaje demasiado grande");

    explicit WsServer(QObject* parent = nullptr);
    ~WsServer() override;

    // Creates the lobby (bank, our send, seed, verifier; its close is ours) and listens on the
    // port and bind address ("*" = every interface). Returns 0 on success, else the socket
    // error code; the lobby exists either way. With run_frames the frame timer starts.
    int start(const QuestionBank& bank, int port = Protocol::DEFAULT_PORT,
              const QString& address = "*", qint64 random_seed = -1,
              LobbyServer::Verifier verifier = {}, bool run_frames = true);
    // Closes every connection and drops every pending handshake without telling the lobby, and
    // stops listening.
    void stop();

    // One frame: ages pending handshakes (closing those past HANDSHAKE_TIMEOUT), then ticks the
    // lobby. Does nothing while not listening.
    void frame(double delta);

    int port() const { return _port; }
    int connection_count() const { return int(_open.size()); }
    int pending_count() const { return int(_pending.size()); }
    LobbyServer* lobby() const { return _lobby.get(); }
    // Lowered by tests; MAX_CONNECTIONS otherwise.
    void set_max_connections(int n) { _max_connections = n; }
    void set_max_per_address(int n) { _max_per_address = n; }
    // The client's source ("" for an unknown number): see source_of.
    QString address_of(int number) const { return _address_of.value(number); }
    // What one place is counted as: an IPv4 address (mapped ones included), or the /64 network
    // of an IPv6 address, the block one home or school is handed.
    static QString source_of(const QHostAddress& address);

private:
    struct Pending {
        QPointer<QTcpSocket> socket;
        double age = 0.0;
        QString address;
    };

    void _accept(qintptr descriptor);
    int _not_signed_in_from(const QString& address) const;
    void _forget_pending(qsizetype index);
    void _forget_open(int number);
    void _on_unmasked(QTcpSocket* tcp);
    void _on_handshake_done();
    void _on_text(int number, const QString& text);
    void _on_closed(int number);
    void _send(int number, const QJsonObject& message);
    void _send_text(int number, const QString& text);
    void _close(int number);
    void _on_frame_timer();

    class Listener;
    Listener* _listener = nullptr;
    QWebSocketServer* _ws = nullptr;
    std::unique_ptr<LobbyServer> _lobby;
    int _port = 0;
    int _max_connections = MAX_CONNECTIONS;
    int _max_per_address = MAX_PER_ADDRESS;
    QList<Pending> _pending;
    QHash<QString, int> _pending_by_address;
    QMap<int, QWebSocket*> _open;
    QHash<int, QTcpSocket*> _tcp_of;
    QHash<int, QString> _address_of;
    QHash<QString, QSet<int>> _open_by_address;
    QSet<int> _overflowing;
    int _next_number = 1;
    QTimer _frame_timer;
    QElapsedTimer _frame_clock;
};
