#pragma once

#include "client/net_client.h"
#include "client/session.h"
#include "client/support/sign_in_stand_ins.h"
#include "engine/scene_tree.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A socket whose life the test scripts: it stays connecting until the test opens, refuses or
// closes it, records what the client sends, and hands over the frames the test queues.
class ScriptedSocket : public NetClient::Socket {
public:
    bool open(const QUrl& url) override;
    void close() override { _state = State::Closed; }
    State state() const override { return _state; }
    void send_text(const QByteArray& utf8) override { sent.append(utf8); }
    QList<QByteArray> take_frames() override;

    void set_state(State state) { _state = state; }
    void queue_frame(const QByteArray& frame) { _incoming.append(frame); }

    QUrl url;
    QList<QByteArray> sent;
    bool refuse_start = false;
    bool open_at_once = false;

private:
    State _state = State::Closed;
    QList<QByteArray> _incoming;
};

// Every socket one Session made, in order, and everything sent over any of them.
class ScriptedNetwork {
public:
    NetClient::SocketFactory factory();
    // The newest socket (the one NetClient polls), or nullptr before the first.
    ScriptedSocket* current() const { return _sockets.isEmpty() ? nullptr : _sockets.last().get(); }
    int sockets_made() const { return int(_sockets.size()); }
    // Attempts started (sockets that were asked to open).
    int attempts() const;
    QList<QJsonObject> sent() const;
    void clear_sent();
    // Sockets made from now on refuse to start (a bad address).
    bool refuse_start = false;
    // Sockets made from now on open as soon as they start (for screens that only send).
    bool open_at_once = false;

private:
    QList<std::shared_ptr<ScriptedSocket>> _sockets;
};

// Session in a scene tree of its own, headless: a scripted network under NetClient, a clock the
// test steps by hand (frames and Session's clock move together), a temporary data folder for
// the settings and match flag files, and an account client that talks to nobody unless the
// test signs it in. Screens' tests build on it:
//
//   SessionHarness h;                 // Session has entered the tree
//   h.session->go_online();
//   h.connect_and_welcome();          // socket opens, hello sent, "bienvenida" handled
//   h.inject({{"t", "sala"}, ...});   // a server message, handled in the next frame
//   h.advance(2.0);                   // frames of 1/60 s
//   h.sent_types();                   // what the client said
class SessionHarness {
public:
    struct Setup {
        bool phone = false;
        bool ios = false;
        QString system_language = QStringLiteral("es");
        // Files to write into the data folder before Session starts (name -> text).
        QHash<QString, QString> files;
        // With an account: the account client answers sign-in and refresh itself with this
        // ID token (empty: no account client configured, hellos carry no token).
        QString id_token;
        bool enter = true; // add Session to the tree at once
        // Real WebSockets and the real account service (the Auth emulator when
        // FIREBASE_AUTH_EMULATOR_HOST is set); the clock then follows real time in run_live().
        bool live = false;
        SessionServices services;
        // Sockets to another peer than the scripted network (an in-process lobby); sent()
        // and inject() then see nothing.
        NetClient::SocketFactory socket_factory;
        // The scripted socket opens as soon as Session starts it: no open() needed.
        bool open_at_once = false;
    };

    static constexpr double FRAME = 1.0 / 60.0;

    SessionHarness();
    explicit SessionHarness(const Setup& setup);
    ~SessionHarness();

    // Adds Session to the tree (when Setup::enter was false).
    void enter();

    // Time. step() runs one frame of `seconds`; advance() runs frames until `seconds` passed.
    void step(double seconds = FRAME);
    void advance(double seconds, double frame = FRAME);
    double now() const { return _now; }
    // Moves Session's clock without running frames (a stalled program).
    void pass_time(double seconds) { _now += seconds; }

    // Live mode: processes events and runs frames of real elapsed time until `done` holds or
    // `timeout_ms` passes; whether `done` held.
    bool run_live(const std::function<bool()>& done, int timeout_ms);

    // The network. open() makes the current attempt succeed, refuse() fail; both take effect
    // at the next frame's poll, which step() runs.
    void open();
    void refuse();
    // The server closes an open connection.
    void close_from_server() { refuse(); }
    // A message from the server on the current socket, delivered at the next poll.
    void inject(const QJsonObject& message);
    void inject_text(const QByteArray& frame);
    // A message handled at once, as if it arrived now (end-of-frame work runs too).
    void handle(const QJsonObject& message);
    // Opens the current attempt, steps until the hello is out and answers it with a welcome
    // (extra keys merged over a plain one); the welcome is handled before this returns.
    void connect_and_welcome(const QJsonObject& extra = {});
    static QJsonObject welcome(const QJsonObject& extra = {});

    // What the client sent, oldest first, over every socket.
    QList<QJsonObject> sent() const { return network.sent(); }
    QStringList sent_types() const;
    QList<QJsonObject> sent_of(const QString& type) const;
    QJsonObject last_sent(const QString& type) const;
    void clear_sent() { network.clear_sent(); }

    QString data_path(const QString& name) const { return dir.path() + "/" + name; }
    QString read_file(const QString& name) const;

    QTemporaryDir dir;
    ScriptedNetwork network;
    engine::SceneTree tree;
    Session* session = nullptr;
    MemoryCredentialStore* credentials = nullptr;

private:
    void _build(const Setup& setup);
    double _now = 0.0;
    QString _id_token;
    bool _live = false;
};
