#pragma once

// Players in the plaza against the real lobby running in the test, signed in on the Auth
// emulator: each client is a Session in a scene tree of its own, its socket one connection of
// the in-process lobby (lobby_bridge.h); time is stepped by hand, the lobby's clock with the
// clients', and only sign-in's HTTP runs on its own.
//
//   QVERIFY2(plaza_live_ready(), ...);   // once, in initTestCase()
//   PlazaLive live;                      // one per test function
//   auto ana = live.join("Ana");         // signed in and welcomed, or nullptr
//   QVERIFY(live.enter(*ana));           // the plaza screen open with the own figure made
//   QVERIFY(live.pair(ana, "Ana", beto, "Beto")); // both joined and in one plaza
//   live.run(0.5);                       // frames everywhere
//   ana->plaza()->actors ...             // what the screen shows
#include "client/support/session_harness.h"
#include "engine/control.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "live_players.h"
#include "lobby_bridge.h"
#include "server/support/auth_emulator.h"
#include "support/snapshot.h"
#include "ui/plaza/plaza_screen.h"
#include "ui/screens.h"

#include <QJsonDocument>
#include <QList>
#include <QTest>

#include <memory>

// The plaza for real; every other screen a plain named control that keeps its path, so that a
// test sees where a departure went.
inline void register_plaza_live_scenes(qint64 seed = 11) {
    using engine::ResourceLoader;
    ResourceLoader::reset();
    const QStringList others{Screens::LOGIN,  Screens::MAIN_LOBBY, Screens::PRIVATE_ROOMS,
                             Screens::RANKING, Screens::FRIENDS,   Screens::GAME,
                             Screens::PVP,    Screens::SALAS,      Screens::LOADING,
                             Screens::SHOP,   Screens::PASS,       Screens::CAREER};
    for (const QString& path : others)
        ResourceLoader::register_scene(path, [path] {
            auto* c = new engine::Control(QStringLiteral("Destino"));
            c->set_meta("ruta", path);
            return c;
        });
    ResourceLoader::register_scene(Screens::PLAZA, [seed] { return new PlazaScreen(seed); });
}

// For initTestCase(): the scenes registered; false when no Auth emulator is configured.
inline bool plaza_live_ready() {
    register_plaza_live_scenes();
    return !auth_emulator::host().isEmpty();
}

struct PlazaClient : RecordingClient {
    PlazaClient(LobbyBridge& bridge, const auth_emulator::User& user, const QString& name)
        : RecordingClient(bridge, user, name) {
        host.set_viewport_size(QSizeF(1280, 720));
    }

    PlazaScreen* plaza() const { return qobject_cast<PlazaScreen*>(host.current()); }
    // The name the hub gave this player in its plaza ("" outside one).
    QString name() const { return h.session->plaza().info.value("tu_nombre").toString(); }
    const PlazaActor* actor(const QString& player_name) const {
        PlazaScreen* p = plaza();
        if (!p)
            return nullptr;
        const auto it = p->actors.constFind(player_name);
        return it == p->actors.constEnd() ? nullptr : &*it;
    }
    void snapshot(const QString& picture) {
        ::snapshot(picture, h.tree, host.viewport_size().toSize());
    }
};

// The lobby in-process and the clients that talk to it (frames and sign-in from LivePlayers).
// Make one per test function.
struct PlazaLive : LivePlayers<PlazaClient> {
    static constexpr QSizeF DESKTOP{1280, 720};

    PlazaLive() { start_lobby(); }
    ~PlazaLive() { stop_lobby(); }

    // A player signed up on the emulator, online and welcomed by the lobby, seeing a view of
    // `view`; nullptr on failure.
    std::shared_ptr<PlazaClient> join(const QString& name, const QSizeF& view = DESKTOP) {
        auto c = join_game(name);
        if (c)
            c->host.set_viewport_size(view);
        return c;
    }

    // Opens the plaza screen and runs until the hub's snapshot made the own figure.
    bool enter(PlazaClient& c, double seconds = 5.0) {
        c.host.change_to(Screens::PLAZA);
        return run_until(
            [&] { return c.plaza() && !c.name().isEmpty() && c.actor(c.name()); }, seconds);
    }

    // Both joined, then both in one plaza, in that order; false, saying which step failed.
    bool pair(std::shared_ptr<PlazaClient>& first, const QString& first_name,
              std::shared_ptr<PlazaClient>& second, const QString& second_name,
              const QSizeF& first_view = DESKTOP, const QSizeF& second_view = DESKTOP) {
        first = join(first_name, first_view);
        second = join(second_name, second_view);
        if (!first || !second) {
            qWarning("%s and %s did not both sign in", qPrintable(first_name),
                     qPrintable(second_name));
            return false;
        }
        for (PlazaClient* c : {first.get(), second.get()})
            if (!enter(*c)) {
                qWarning("%s did not reach the plaza",
                         qPrintable(c->session()->settings().player_name));
                return false;
            }
        return true;
    }

    // Runs until each of the two sees the other's figure.
    bool meet(const PlazaClient& one, const PlazaClient& other) {
        return run_until([&] { return one.actor(other.name()) && other.actor(one.name()); });
    }
};
