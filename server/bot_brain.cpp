/*
 * Chooses what a computer player does on its turn and how long it waits first. next_action tries a
 * steal, then a stop, and otherwise answers the question. Steals and stops are offered only while
 * the turn has no action yet. Each choice reads the match through a const reference and returns a
 * JSON action, so the caller must play it. Every random draw comes from the shared generator and
 * advances it.
 */
#include "server/bot_brain.h"

#include "net/wire_keys.h"

const QStringList BotBrain::NAMES = {
    "Valeria", "Mateo_CR", "Sofi",    "DiegoX", "Camila",   "Andrés", "Luci",  "Sebas",
    "Isa_07",  "Gabo",     "Dani",    "Emi",    "Mariana",  "Joaco",  "Fer",   "Tomás",
    "NeoByte", "PixelAna", "ZeroDay", "Kai",    "Nico",     "Vale_R", "Santi", "Majo",
    "Alejo",   "Ximena",   "Bruno",   "Paola",  "Hacker_J", "Luna"};

BotBrain::BotBrain(int seat_, Rng& rng_)
    : seat(seat_), skill(rng_.randf_range(SKILL_RANGE.first, SKILL_RANGE.second)), rng(&rng_) {}

double BotBrain::think_time(const ZentaMatch& game) {
    const auto& range = game.phase() == ZentaMatch::Phase::QUESTION ? ANSWER_DELAY : ACTION_DELAY;
    return rng->randf_range(range.first, range.second);
}

// A card worth 3 adds 6 when its vector is the player's own, and 3 otherwise.
int BotBrain::card_points(const ZentaMatch::Player& player) {
    int points = ZentaMatch::golden_total(player.legendaries);
    for (const CardRecord& card : player.cards)
        points += card.vector == player.vector ? card.valor * 2 : card.valor;
    return points;
}

int BotBrain::_steal_target(const ZentaMatch& game, double seconds_left) const {
    if (!game.can_use_roba(seat))
        return -1;
    const auto& players = game.players();
    int best = -1;
    int best_points = 0;
    for (int s = 0; s < players.size(); ++s) {
        // A rival without cards is passed over, which keeps the range of positions drawn in
        // next_action from being empty.
        if (s == seat || players[s].cards.isEmpty())
            continue;
        const int points = card_points(players[s]);
        if (best < 0 || points > best_points) {
            best = s;
            best_points = points;
        }
    }
    if (best < 0)
        return -1;
    const bool late = game.is_time_up() || seconds_left < LATE_GAME;
    // Only the richest rival is weighed: if it holds a single card early on, there is no steal,
    // even when another rival holds two.
    return players[best].cards.size() >= 2 || late ? best : -1;
}

QJsonObject BotBrain::next_action(const ZentaMatch& game, double seconds_left) {
    const auto& players = game.players();
    if (game.turn().accion.is_empty() && seat >= 0 && seat < players.size()) {
        const int target = _steal_target(game, seconds_left);
        if (target >= 0 && rng->randf() < SHARPNESS) {
            const auto last = players[target].cards.size() - 1;
            return QJsonObject{{wire::key::KIND, "roba"},
                               {wire::key::TARGET, target},
                               {wire::key::POSITION, static_cast<int>(rng->randi_range(0, last))}};
        }
        if (game.can_use_alto(seat)) {
            // The modulo wraps the last seat to the first: with 3 players, seat 2 looks at seat 0.
            const auto& next = players[(seat + 1) % players.size()];
            if (card_points(next) >= card_points(players[seat]) && rng->randf() < SHARPNESS)
                return QJsonObject{{wire::key::KIND, "alto"}};
        }
    }
    return QJsonObject{{wire::key::KIND, "responder"}, {wire::key::OPTION, next_answer(game)}};
}

int BotBrain::next_answer(const ZentaMatch& game) {
    const int right = game.question().correcta;
    if (right < 0 || right >= QuestionGenerator::OPTIONS)
        return static_cast<int>(rng->randi_range(0, QuestionGenerator::OPTIONS - 1));
    if (rng->randf() < skill)
        return right;
    // Draws from one option fewer and steps over the right one: with right = 1, the draws 0, 1, 2
    // become 0, 2, 3.
    const int other = static_cast<int>(rng->randi_range(0, QuestionGenerator::OPTIONS - 2));
    return other >= right ? other + 1 : other;
}
