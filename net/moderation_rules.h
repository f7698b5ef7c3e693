#pragma once

// Moderation rules the server applies and the client explains to the player.
struct ModerationRules {
    // How long a suspension after warnings lasts.
    static constexpr int SUSPENSION_DAYS = 7;
};
