#pragma once

#include "client/support/session_harness.h"
#include "lobby_bridge.h"
#include "server/support/auth_emulator.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

// Players at match tables of the real lobby running in the test, signed in on the Auth
// emulator. Each Client is a Session in a scene tree of its own (`h`) whose socket is one lobby
// connection, with the Player that taps its table (attach(SessionHarness&), act() once a frame)
// and every message it heard. Clients ready themselves in the waiting room and report loaded at
// once, as those screens do. Frames of `frame_seconds` step every client, let each player act
// and tick the lobby. A test class derives from it (after QObject), calls start_lobby() in
// init() and stop_lobby() in cleanup().
template <class Player> class LiveTables {
public:
    struct Client {
        std::unique_ptr<SessionHarness> h;
        Player player;
        QList<QJsonObject> heard;
        int connection = -1;
    };

    double frame_seconds = 0.05;
    std::unique_ptr<LobbyBridge> bridge;
    QList<std::shared_ptr<Client>> clients;

    void start_lobby() {
        bridge = std::make_unique<LobbyBridge>();
        clients.clear();
    }
    void stop_lobby() {
        clients.clear();
        bridge.reset();
    }
    // A player signed up on the emulator and going online; nullptr when sign-up failed.
    Client* join(const QString& name) {
        const auto user = auth_emulator::sign_up(name.toLower(), name);
        if (!user)
            return nullptr;
        auto c = std::make_shared<Client>();
        SessionHarness::Setup setup;
        setup.id_token = user->id_token;
        setup.socket_factory = bridge->factory(&c->connection);
        c->h = std::make_unique<SessionHarness>(setup);
        Session* s = c->h->session;
        s->edit().settings.player_name = name;
        Client* raw = c.get();
        QObject::connect(s->net(), &NetClient::message_received, s,
                         [raw](const QJsonObject& m) { raw->heard.append(m); });
        c->player.attach(*c->h);
        ready_and_load(s);
        s->go_online();
        clients.append(c);
        return raw;
    }
    // Frames for every client and the lobby together, with the HTTP of sign-in let through.
    bool run(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += frame_seconds) {
            if (done())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            for (const auto& c : std::as_const(clients)) {
                c->h->step(frame_seconds);
                c->player.act();
            }
            bridge->tick(frame_seconds);
        }
        return done();
    }
    // Sign-in waits on the emulator's answers in real time.
    bool signed_in(Client* c) {
        return QTest::qWaitFor(
            [&] {
                run([] { return false; }, frame_seconds);
                return c->h->session->connection().online;
            },
            20000);
    }
    // A signed-in player who searched a public match of `size`, once `(session->*playing)()`
    // holds (computer players fill the other seats after the public wait); nullptr on failure.
    Client* seated_in_public(const QString& name, int size, bool (Session::*playing)() const) {
        Client* c = join(name);
        if (!c || !signed_in(c)) {
            qWarning("%s did not sign in", qPrintable(name));
            return nullptr;
        }
        Session* s = c->h->session;
        s->search_public(size);
        if (!run([&] { return (s->*playing)(); }, 90)) {
            qWarning("%s is not at a table after %d messages", qPrintable(name),
                     int(c->heard.size()));
            return nullptr;
        }
        return c;
    }

private:
    static void ready_and_load(Session* s) {
        auto readied = std::make_shared<QSet<QString>>();
        QObject::connect(s, &Session::room_changed, s, [s, readied](const QJsonObject& r) {
            const QString code = r.value("codigo").toString();
            if (!code.isEmpty() && !readied->contains(code)) {
                readied->insert(code);
                s->send("listo", {{"listo", true}});
            }
        });
        QObject::connect(s, &Session::loading_changed, s, [s](const QJsonObject& info) {
            for (const QJsonValue& p : info.value("jugadores").toArray())
                if (p.toObject().value("yo").toBool() && !p.toObject().value("listo").toBool())
                    s->send("cargado");
        });
    }
};
