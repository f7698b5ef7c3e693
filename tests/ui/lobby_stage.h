#pragma once

#include "client/session.h"
#include "client/support/session_harness.h"
#include "support/snapshot.h"
#include "engine/control.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "ui/loading/loading_screen.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/motion.h"
#include "ui/screens.h"

#include <QStringList>

// The screens that the lobby and the loading screen lead to, as plain named controls, so that a
// test sees where a departure went (the real ones are other screens' business).
inline void register_lobby_scenes() {
    using engine::ResourceLoader;
    ResourceLoader::reset();
    const QStringList others{Screens::LOGIN,  Screens::PRIVATE_ROOMS, Screens::RANKING,
                             Screens::FRIENDS, Screens::GAME,         Screens::PVP,
                             Screens::SALAS,  Screens::SHOP,          Screens::PASS,
                             Screens::CAREER, Screens::PLAZA};
    for (const QString& path : others)
        ResourceLoader::register_scene(path, [path] {
            auto* c = new engine::Control(QStringLiteral("Destino"));
            c->set_meta("ruta", path);
            return c;
        });
    ResourceLoader::register_scene(Screens::MAIN_LOBBY, [] { return new MainLobby(); });
    ResourceLoader::register_scene(Screens::LOADING, [] { return new LoadingScreen(); });
}

// A first start in `language`, which the session then keeps.
inline SessionHarness::Setup in_language(const QString& language) {
    SessionHarness::Setup setup;
    setup.system_language = language;
    return setup;
}

// Session on the scripted network with a screen host of the given size: open() a screen by its
// path, script the server with h.inject()/h.handle(), run frames with h.advance().
struct LobbyStage {
    SessionHarness h;
    engine::ScreenHost host{&h.tree};

    explicit LobbyStage(const QSizeF& size = QSizeF(1280, 720),
                        const SessionHarness::Setup& setup = SessionHarness::Setup())
        : h(setup) {
        register_lobby_scenes();
        host.set_viewport_size(size);
        h.session->set_screen_host(&host);
    }
    ~LobbyStage() { h.session->set_screen_host(nullptr); }

    void welcome(const QJsonObject& extra = {}) {
        h.session->go_online();
        h.connect_and_welcome(extra);
    }
    // Opens a screen and runs its entry frame.
    void open(const QString& path) {
        host.change_to(path);
        h.step();
        h.step();
    }
    QString current() const { return host.current_path(); }
    MainLobby* lobby() const { return qobject_cast<MainLobby*>(host.current()); }
    LoadingScreen* loading() const { return qobject_cast<LoadingScreen*>(host.current()); }
    // The view as <name>.png, when pictures are asked for (see support/snapshot.h).
    void snapshot(const QString& name) { ::snapshot(name, h.tree, host.viewport_size().toSize()); }
};
