#pragma once

// What both programs agree on about chat lines: the longest line the server keeps (longer ones
// are cut), so the client's field stops there too.
struct ChatRules {
    static constexpr int MAX_LENGTH = 80;
};
