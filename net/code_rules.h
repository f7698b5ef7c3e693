#pragma once

// The codes players read aloud or type: room codes, institution codes and the short player ids
// all use one alphabet of 32 signs without I, O, 0 or 1, so no two signs look alike.
struct CodeRules {
    static constexpr const char* CHARS = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static constexpr int ALPHABET_SIZE = 32;
    static constexpr int ROOM_LENGTH = 5;
    static constexpr int INSTITUTION_LENGTH = 8;
};
