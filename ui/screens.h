#pragma once

#include <QStringList>

// The client's screens, one scene path each; the client changes screen by loading the named
// scene (engine::ScreenHost). warm_up() starts loading scenes in the background before they
// are needed.
class Screens {
public:
    static constexpr const char* LOGIN = "ui/login/login";
    static constexpr const char* MAIN_LOBBY = "ui/main_lobby/main_lobby";
    static constexpr const char* PRIVATE_ROOMS = "ui/private_rooms/private_rooms";
    static constexpr const char* RANKING = "ui/screens/ranking_screen";
    static constexpr const char* FRIENDS = "ui/screens/friends_screen";
    static constexpr const char* GAME = "ui/game/game_table";
    static constexpr const char* PVP = "ui/game/pvp_table";
    static constexpr const char* SALAS = "ui/screens/salas_screen";
    static constexpr const char* LOADING = "ui/loading/loading_screen";
    static constexpr const char* SHOP = "ui/screens/shop_screen";
    static constexpr const char* PASS = "ui/screens/pass_screen";
    static constexpr const char* CAREER = "ui/screens/career_screen";
    static constexpr const char* PLAZA = "ui/plaza/plaza_screen";

    // Starts one background load for each path not already requested or loaded; returns at
    // once. The number of loads started.
    static int warm_up(const QStringList& paths);
};
