#pragma once

#include <functional>

#include "server/support/live_player.h"

// Two players' private duel on a live server, from the room to the end: each plays its first
// card that the server takes (else passes) every round. `midway`, when given, runs once while
// the duel is under way (both have seen its first round). True when both got their new profile.
bool play_live_duel(LivePlayer& a, LivePlayer& b, const std::function<void()>& midway = {});
