/*
 * Ties screen paths to the code that creates the screens. register_all() hands the loader a
 * factory per path, and paths() lists the same paths for callers that need to go through them. The
 * two are written out separately and nothing checks one against the other, so a new screen has to
 * be added to both.
 */
#include "ui/screen_registry.h"

#include "engine/resource_loader.h"
#include "ui/friends/friends_screen.h"
#include "ui/game/game_table.h"
#include "ui/game/pvp_table.h"
#include "ui/career/career_screen.h"
#include "ui/intro/intro.h"
#include "ui/loading/loading_screen.h"
#include "ui/login/login_screen.h"
#include "ui/main_lobby/main_lobby.h"
#include "ui/pass/pass_screen.h"
#include "ui/plaza/plaza_screen.h"
#include "ui/private_rooms/private_rooms.h"
#include "ui/ranking/ranking_screen.h"
#include "ui/salas/salas_screen.h"
#include "ui/screens.h"
#include "ui/shop/shop_screen.h"

using engine::ResourceLoader;

// Holds the same 14 paths that register_all() registers, though in another order; only START's
// place at the front is promised to callers.
QStringList ScreenRegistry::paths() {
    return {START,          Screens::LOGIN, Screens::MAIN_LOBBY, Screens::PRIVATE_ROOMS,
            Screens::RANKING, Screens::FRIENDS, Screens::GAME,   Screens::PVP,
            Screens::SALAS,   Screens::LOADING, Screens::SHOP,   Screens::PASS,
            Screens::CAREER,  Screens::PLAZA};
}

void ScreenRegistry::register_all() {
    // One line per screen: its path, the factory of its root and the pictures worth decoding
    // ahead.
    ResourceLoader::register_scene(START, [] { return new Intro(); }, {Intro::LOGO});
    // The factories capture nothing and build a new screen when called, so registering constructs
    // no screen.
    ResourceLoader::register_scene(Screens::GAME, [] { return new GameTable(); });
    ResourceLoader::register_scene(Screens::PRIVATE_ROOMS, [] { return new PrivateRooms(); });
    // Unlike the factory body, the picture list is evaluated right here, during registration.
    ResourceLoader::register_scene(Screens::LOGIN, [] { return new LoginScreen(); },
                                   LoginScreen::pictures());
    ResourceLoader::register_scene(Screens::PVP, [] { return new PvpTable(); });
    ResourceLoader::register_scene(Screens::MAIN_LOBBY, [] { return new MainLobby(); });
    ResourceLoader::register_scene(Screens::PLAZA, [] { return new PlazaScreen(); });
    ResourceLoader::register_scene(Screens::RANKING, [] { return new RankingScreen(); });
    ResourceLoader::register_scene(Screens::CAREER, [] { return new CareerScreen(); });
    // No session is passed, so the constructor's null default applies and PlayerScreen's session()
    // supplies whatever the screen uses.
    ResourceLoader::register_scene(Screens::SALAS, [] { return new SalasScreen(); });
    ResourceLoader::register_scene(Screens::SHOP, [] { return new ShopScreen(); });
    ResourceLoader::register_scene(Screens::PASS, [] { return new PassScreen(); });
    ResourceLoader::register_scene(Screens::FRIENDS, [] { return new FriendsScreen(); });
    ResourceLoader::register_scene(Screens::LOADING, [] { return new LoadingScreen(); },
                                   LoadingScreen::ASSETS());
}
