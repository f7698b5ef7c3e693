#pragma once

#include "core/rng.h"
#include "core/zenta_match.h"

#include <QJsonObject>
#include <QStringList>
#include <utility>

// A computer player of one trivia seat. It holds no timers and sends nothing: the lobby asks it
// how long to think and what to do when its turn comes, and plays the decision through the
// engine. It plays fair: it reads the current question's right option only to decide whether
// it answers right, with a chance (`skill`) drawn once per player.
class BotBrain {
public:
    static constexpr std::pair<double, double> SKILL_RANGE{0.55, 0.68};
    static constexpr double SHARPNESS = 0.55; // chance of taking a steal or stop opportunity
    static constexpr std::pair<double, double> ANSWER_DELAY{6.0, 15.0};
    static constexpr std::pair<double, double> ACTION_DELAY{1.5, 3.5};
    // With less match time left than this it steals even from a rival holding a single card.
    static constexpr double LATE_GAME = 150.0;
    static const QStringList NAMES;

    // rng: the lobby's generator, shared with the rest of the lobby (it must outlive the bot).
    BotBrain(int seat, Rng& rng);

    // Seconds to wait before acting.
    double think_time(const ZentaMatch& game);
    // {tipo "roba", objetivo, posicion}, {tipo "alto"} or {tipo "responder", opcion}.
    QJsonObject next_action(const ZentaMatch& game, double seconds_left);
    // An option 0 to 3: the right one with chance `skill`, else one of the other three.
    int next_answer(const ZentaMatch& game);
    // What a player's won cards are worth to a thief: legendaries at base points, cards of the
    // player's own vector twice.
    static int card_points(const ZentaMatch::Player& player);

    int seat = -1;
    double skill = 0.0;
    Rng* rng = nullptr;

private:
    int _steal_target(const ZentaMatch& game, double seconds_left) const;
};
