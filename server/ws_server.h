#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "net/protocol.h"
#include "server/lobby_server.h"
#include "server/ws_frames.h"
#include "server/ws_io_thread.h"

class QHostAddress;
class QTcpServer;
class QuestionBank;

// The game server's network front: listens for TCP connections, upgrades them to WebSocket,
// hands every client frame to the lobby as a parsed JSON value and carries the lobby's messages
// back. The lobby knows connections only by number; numbers start at 1 and are never reused.
// Owns the lobby it creates in start().
//
// Threads: the lobby, the listener and every call of this class run on the thread that made it
// (the lobby's thread). The sockets' work (handshakes, framing, JSON parsing, writing) runs on a
// few I/O threads (WsIoThread); what crosses between them is parsed client messages one way
// and ready frames the other, so the lobby needs no lock. Events of the I/O threads are handled
// in one posted call per batch, the lobby's output leaves in one posted call per pass. A frame
// timer (about 60 Hz) ages pending handshakes and ticks the lobby; tests may leave it off and
// call frame().
class WsServer : public QObject {
    Q_OBJECT

public:
    static constexpr int MAX_MESSAGE = 2048;
    static constexpr int MAX_CONNECTIONS = 1000;
    static constexpr double HANDSHAKE_TIMEOUT = 5.0;
    // Unsent bytes a connection may hold back, whoever queued them (our messages, pongs and
    // close frames); past it the client is too far behind to catch up and is disconnected (the
    // lobby hears of it as a drop).
    static constexpr qint64 MAX_OUTBOUND = 1 << 20;
    // Connections from one address that are not players yet (handshake in progress, or open
    // without a greeting): enough for a school behind one address signing in at once, few
    // enough that one address can never take every slot.
    static constexpr int MAX_PER_ADDRESS = 50;
    // Connections not signed in yet (handshake in progress, or open without a greeting), from
    // every address together, take at most this share of the connection limit, so the slots
    // beyond it stay for players. When the share is full, the oldest of them gives way to the
    // newcomer: a flood of idle sockets keeps cycling while a real client, which signs in
    // within a second or two, gets through.
    static constexpr int NOT_SIGNED_IN_SHARE = 4; // a quarter
    static constexpr int FRAME_MS = 16;
    // Connections taken from the kernel's queue in one frame; the rest wait there (the listener
    // pauses) or in a short queue of ours, so a flood of connects that reopen as fast as they
    // are closed cannot keep the lobby's thread from its other work (sign-in answers above all).
    static constexpr int ACCEPT_BATCH = 64;
    static inline const QString TOO_BIG_REASON = QString::fromUtf8(WsFrames::TOO_BIG_REASON);

    // A quarter of the cores, from 1 to 4: the lobby's own thread keeps one.
    static int default_io_threads();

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
    // 0: MAX_CONNECTIONS / NOT_SIGNED_IN_SHARE of the limit in force.
    void set_max_not_signed_in(int n) { _max_not_signed_in = qMax(0, n); }
    int max_not_signed_in() const;
    // Connections that gave way to newer ones so far.
    qint64 evicted() const { return _evicted; }
    // Before start(); default_io_threads() otherwise.
    void set_io_threads(int n) { _io_count = qMax(1, n); }
    int io_threads() const { return int(_io.size()); }
    // Write calls of every I/O thread so far.
    qint64 socket_writes() const;
    // What one place is counted as: an IPv4 address (mapped ones included), or the /64 network
    // of an IPv6 address, the block one home or school is handed.
    static QString source_of(const QHostAddress& address);

private:
    using Event = WsIoThread::Event;
    using Command = WsIoThread::Command;
    struct Pending {
        int thread = 0;
        double age = 0.0;
        QString address;
        int fd = -1; // owned by the I/O thread; only looked at to see whether the client spoke
    };
    struct Open {
        quint64 link = 0;
        int thread = 0;
        QString address;
        // Closing after a fault or the client's close: nothing more is sent to it.
        bool closing = false;
    };

    void _incoming(qintptr descriptor);
    void _take_deferred();
    void _accept(qintptr descriptor);
    int _not_signed_in_from(const QString& address);
    int _not_signed_in();
    // Ends the oldest connection that has not signed in (a handshake first, then an open one
    // that has not said hello, then one whose sign-in is being checked); false when none.
    bool _make_room();
    void _forget_pending(quint64 link);
    void _forget_open(int number);
    void _on_events();
    void _on_event(Event& event);
    void _on_upgraded(quint64 link);
    void _send(int number, const QJsonObject& message);
    void _send_frame(int number, const QByteArray& frame);
    void _close(int number);
    void _command(int thread, Command command);
    void _flush_commands();
    void _on_frame_timer();

    class Listener;
    Listener* _listener = nullptr;
    std::unique_ptr<LobbyServer> _lobby;
    int _port = 0;
    int _max_connections = MAX_CONNECTIONS;
    int _max_per_address = MAX_PER_ADDRESS;
    int _max_not_signed_in = 0;
    qint64 _evicted = 0;
    int _io_count = default_io_threads();
    std::vector<std::unique_ptr<WsIoThread>> _io;
    quint64 _next_link = 1;
    // Ordered by link, which is the order of arrival.
    QMap<quint64, Pending> _pending;
    QHash<QString, int> _pending_by_address;
    QHash<int, Open> _open;
    QHash<quint64, int> _number_of;
    // Open connections of each address that had not greeted when last counted.
    QHash<QString, QSet<int>> _ungreeted_by_address;
    // The same connections in the order they opened, from every address.
    std::set<int> _ungreeted;
    int _next_number = 1;
    // Accepted in the current frame, and accepted streams waiting for a later one.
    int _accepted_in_frame = 0;
    QList<qintptr> _deferred;
    // The I/O threads' events, taken in one posted call.
    std::mutex _events_mutex;
    std::vector<Event> _events;
    bool _events_posted = false;
    // The lobby's output of this pass, one list per I/O thread.
    std::vector<std::vector<Command>> _outgoing;
    bool _flush_posted = false;
    QTimer _frame_timer;
    QElapsedTimer _frame_clock;
};
