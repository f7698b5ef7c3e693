#pragma once

// The scene path of each of the client's screens. Session names the screen a match or the
// lobby belongs on; the interface registers a scene under each path and changes to it
// (engine::ScreenHost).
struct ScreenPaths {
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
};
