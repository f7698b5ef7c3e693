/*
 * Picks one move for a duel seat from that seat's JSON view. The hand is filtered and ranked
 * first, because later branches take cards from the two ends of that ranking. Then the first
 * branch that applies wins: attacks switched off, a known rival vector, and last a weighted draw.
 * Draws come from a shared generator, so adding or removing one shifts the numbers its other users
 * get.
 */
#include "server/pvp_bot.h"

#include "net/wire_keys.h"

#include <QJsonArray>
#include <algorithm>

PvpBot::PvpBot(int seat_, Rng& rng_) : seat(seat_), rng(&rng_) {}

double PvpBot::think_time() {
    return rng->randf_range(THINK.first, THINK.second);
}

QJsonObject PvpBot::choose(const PvpMatch& game) {
    return choose_from_view(game.view_for(seat));
}

QJsonObject PvpBot::choose_from_view(const QJsonObject& view) {
    const QString blocked = view.value("carta_bloqueada").toString();
    QList<QJsonObject> hand;
    for (const QJsonValue& v : view.value("mano").toArray()) {
        const QJsonObject card = v.toObject();
        if (blocked.isEmpty() || card.value("malware").toString() != blocked)
            hand.append(card);
    }
    // Also protects first() and last() below, which need a non-empty list.
    if (hand.isEmpty())
        return QJsonObject{{wire::key::KIND, "av"}};
    std::stable_sort(hand.begin(), hand.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(wire::key::VALUE).toInt() > b.value(wire::key::VALUE).toInt();
    });
    const QString best = hand.first().value("malware").toString();
    const QString worst = hand.last().value("malware").toString();
    const QString special = view.value(wire::key::SPECIAL).toString();
    const bool av_ready = view.value("av_listo").toBool();
    const bool swap_ready = view.value("roba_listo").toBool();

    const auto play_special = [&] {
        return QJsonObject{{wire::key::KIND, "especial"}, {wire::key::CARDS, QJsonArray{worst}}};
    };
    const auto steal = [&] {
        // Without a count in the view, 4 cards are assumed, giving slots 0 to 3. A count of 0
        // answers slot 0 without a draw.
        const int rival_cards =
            view.contains("cartas_rival") ? view.value("cartas_rival").toInt() : 4;
        const int slot =
            rival_cards > 0 ? static_cast<int>(rng->randi_range(0, rival_cards - 1)) : 0;
        return QJsonObject{{wire::key::KIND, "roba_rival"},
                           {wire::key::GIVES, worst},
                           {wire::key::POSITION, slot}};
    };
    const auto attack = [](const QString& card) {
        return QJsonObject{{wire::key::KIND, "ataque"}, {wire::key::CARD, card}};
    };

    if (view.value("ataque_desactivado").toBool()) {
        if (av_ready)
            return QJsonObject{{wire::key::KIND, "av"}};
        if (swap_ready)
            return steal();
        if (!special.isEmpty())
            return play_special();
        return {};
    }
    if (view.contains("vector_rival")) {
        const QString rival_vector = view.value("vector_rival").toString();
        for (const QJsonObject& card : hand) // highest value first
            if (card.value(wire::key::VECTOR).toString() == rival_vector)
                return attack(card.value("malware").toString());
    }
    // One draw serves three tests, so the limits are cumulative. With r = 0.3 the special is
    // passed over and "av" is played if ready; if it is not, a ready steal takes the same 0.3.
    const double r = rng->randf();
    if (!special.isEmpty() && r < 0.2)
        return play_special();
    if (av_ready && r < 0.4)
        return QJsonObject{{wire::key::KIND, "av"}};
    if (swap_ready && r < 0.5)
        return steal();
    if (!view.value("comodin_usado").toBool() && rng->randf() < 0.15)
        return QJsonObject{{wire::key::KIND, "comodin"}};
    if (rng->randf() < SHARPNESS)
        return attack(best);
    // This pick can also land on the strongest card, so with four cards its overall share is about
    // 0.6 + 0.4 / 4 = 0.7.
    return attack(hand.value(rng->randi_range(0, hand.size() - 1)).value("malware").toString());
}
