#pragma once

#include <array>

struct League {
    const char* name;
    int min_pr; // the least PR that reaches the league
};

// The leagues by ranking points (PR), lowest first: the server places accounts in them and the
// client draws the path between them.
struct LeagueRules {
    static constexpr std::array<League, 5> LEAGUES = {{
        {"bronce", 0},
        {"plata", 300},
        {"oro", 700},
        {"platino", 1200},
        {"diamante", 1800},
    }};
};
