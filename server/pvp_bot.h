#pragma once

#include "core/pvp_match.h"
#include "core/rng.h"

#include <QJsonObject>
#include <utility>

// The computer player of a duel seat. It decides from the same per-seat view a human client
// receives, so it knows only what a player in its seat knows. The lobby waits think_time()
// at the start of every round and commits choose() through the engine.
class PvpBot {
public:
    static constexpr double SHARPNESS = 0.6; // chance of attacking with the strongest card
    static constexpr std::pair<double, double> THINK{2.0, 6.0};

    // rng: the lobby's generator, shared with the rest of the lobby (it must outlive the bot).
    PvpBot(int seat, Rng& rng);

    double think_time();
    // A move in the form PvpMatch::commit accepts, or an empty record when it has nothing to
    // play (the engine then refuses it and the lobby falls back).
    QJsonObject choose(const PvpMatch& game);
    // The same decision from a seat's view (PvpMatch::view_for).
    QJsonObject choose_from_view(const QJsonObject& view);

    int seat = -1;
    Rng* rng = nullptr;
};
