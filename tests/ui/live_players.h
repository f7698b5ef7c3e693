#pragma once

#include "client/support/session_harness.h"
#include "engine/control.h"
#include "engine/screen_host.h"
#include "lobby_bridge.h"
#include "server/support/auth_emulator.h"
#include "support/press.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>

#include <functional>
#include <memory>

// A client of the in-process lobby signed in with `id_token`, whose socket writes its lobby
// connection number into `connection` and keeps everything it sends in `said`; `services` are
// the interface's services its Session gets (none by default).
inline SessionHarness::Setup recording_setup(LobbyBridge& bridge, const QString& id_token,
                                             int* connection, QList<QJsonObject>* said,
                                             SessionServices services = {}) {
    SessionHarness::Setup setup;
    setup.id_token = id_token;
    setup.services = std::move(services);
    setup.socket_factory = [inner = bridge.factory(connection), said] {
        return std::make_unique<RecordingSocket>(inner(), said);
    };
    return setup;
}

// A player of the in-process lobby: a Session in a scene tree of its own (`h`) whose screens
// open in `host`, keeping everything it sent.
struct RecordingClient {
    RecordingClient(LobbyBridge& bridge, const auth_emulator::User& user, const QString& name,
                    SessionServices services = {})
        : uid(user.uid),
          h(recording_setup(bridge, user.id_token, &connection, &said, std::move(services))) {
        h.session->edit().settings.player_name = name;
        h.session->set_screen_host(&host);
    }
    ~RecordingClient() { h.session->set_screen_host(nullptr); }

    QString uid;
    int connection = -1;     // before the harness, whose sockets write it
    QList<QJsonObject> said; // everything the client sent, oldest first
    SessionHarness h;
    engine::ScreenHost host{&h.tree};

    Session* session() const { return h.session; }
    QString screen() const { return host.current_path(); }
    QList<QJsonObject> sent_of(const QString& type) const {
        QList<QJsonObject> out;
        for (const QJsonObject& m : said)
            if (m.value("t").toString() == type)
                out.append(m);
        return out;
    }
};

// A RecordingClient on a desktop view, with the current screen's parts at hand.
struct ScreenClient : RecordingClient {
    ScreenClient(LobbyBridge& bridge, const auth_emulator::User& user, const QString& name,
                 SessionServices services = {})
        : RecordingClient(bridge, user, name, std::move(services)) {
        host.set_viewport_size(QSizeF(1280, 720));
    }
    template <class T> T* current() const { return dynamic_cast<T*>(host.current()); }
    template <class T> T* part(const QString& name) const {
        auto* root = dynamic_cast<engine::Control*>(host.current());
        return root ? root->find<T>(name) : nullptr;
    }
    void click(engine::Control* c) {
        QVERIFY(c);
        const QPointF at = c->mapToScene(c->local_rect().center());
        h.tree.feed_mouse(Qt::LeftButton, true, at);
        h.tree.feed_mouse(Qt::LeftButton, false, at);
    }
};

// Players of the real lobby running in the test: each Client (built from the bridge, the
// emulator's user and a name, with a SessionHarness `h`) is a Session in a scene tree of its own
// whose socket is one lobby connection. Sign-in's HTTP to the Auth emulator runs in real time;
// every other step is a frame of 1/60 s in which each client and the lobby move together. A test
// class derives from it (after QObject) and calls start_lobby() in init(), stop_lobby() in
// cleanup().
template <class Client> class LivePlayers {
public:
    std::unique_ptr<LobbyBridge> bridge;
    QList<std::shared_ptr<Client>> clients;

    // A new lobby with the waits the server program sets, and no players yet.
    void start_lobby() {
        bridge = std::make_unique<LobbyBridge>();
        bridge->lobby->loading_seconds = LobbyServer::LOADING_MAX;
        bridge->lobby->public_wait_seconds = LobbyServer::PUBLIC_WAIT;
        clients.clear();
    }
    void stop_lobby() {
        clients.clear();
        bridge.reset();
    }
    // A player signed up on the emulator, online and welcomed by the lobby; nullptr on failure.
    std::shared_ptr<Client> join_game(const QString& name) {
        const auto user = auth_emulator::sign_up(name.toLower(), name);
        if (!user)
            return nullptr;
        auto c = std::make_shared<Client>(*bridge, *user, name);
        clients.append(c);
        c->session()->go_online();
        return signed_in(*c) ? c : nullptr;
    }
    // One frame everywhere: sign-in's HTTP, each client's frame, the lobby's tick.
    void frame() {
        constexpr double dt = SessionHarness::FRAME;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        for (const auto& c : clients)
            c->h.step(dt);
        bridge->tick(dt);
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            frame();
    }
    bool run_until(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    // Sign-in waits on the emulator's answers in real time.
    bool signed_in(Client& c) {
        return QTest::qWaitFor(
            [&] {
                frame();
                return c.session()->connection().online;
            },
            20000);
    }
};
