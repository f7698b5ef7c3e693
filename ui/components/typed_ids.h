#pragma once

#include <QString>

// What a player types to name a room or another player, checked before anything is sent: the
// text trimmed and upper-cased, a room code of exactly the code length in the code alphabet, a
// player id of at most PLAYER_ID_MAX characters of that alphabet (the server adds the prefix
// when it is missing, so the prefix's dash is allowed too).
class TypedIds {
public:
    TypedIds() = delete;

    static constexpr int PLAYER_ID_MAX = 9;

    static QString clean(const QString& typed);
    static bool is_room_code(const QString& cleaned);
    static bool is_player_id(const QString& cleaned);
};
