// Round resolution and the end of the duel. The steps run in one fixed order so that every
// interaction of two moves has exactly one outcome; within a step seat 0 goes first.
#include "core/pvp_match.h"

#include "core/event_words.h"

#include <algorithm>

namespace {
QString tipo_of(const QJsonObject& move) {
    return move.value(event_words::key::KIND).toString();
}
QString special_of(const QJsonObject& move) {
    return tipo_of(move) == "especial" ? move.value(event_words::key::SPECIAL).toString()
                                       : QString();
}
} // namespace

// Attacks wait in pending, where Fileless or a swap can still cancel them; shields are settled
// after AV Killer, and damage is summed for both seats before any resistance drops. Hands change
// through swaps, then Loader, then redraws, and only after that does Jackware pick a card and
// _check_end count collections. Moving a step can change the outcome of a round.
void PvpMatch::_resolve() {
    const int r = _round;
    const std::array<QJsonObject, PLAYERS> moves = _actions;
    std::array<Pending, PLAYERS> pending;
    std::array<bool, PLAYERS> shielded{false, false};
    std::array<int, PLAYERS> damage{0, 0};

    // Reveal.
    emit event(event_words::type::REVEAL,
               QJsonObject{{event_words::key::ROUND, r},
                           {event_words::key::ACTIONS, QJsonArray{moves[0], moves[1]}}});

    // Moves: attacks wait for the damage step; wildcards and specials are spent now.
    for (int s = 0; s < PLAYERS; ++s) {
        const QString tipo = tipo_of(moves[s]);
        Player& me = _players[s];
        if (tipo == "ataque") {
            pending[s].active = true;
            pending[s].card = CardRecord{moves[s].value(event_words::key::CARD).toString(),
                                         moves[s].value(event_words::key::VECTOR).toString(),
                                         moves[s].value(event_words::key::VALUE).toInt()};
        } else if (tipo == "comodin") {
            me.wildcard_used = true;
            // view_for compares this with _round for equality, so the view shows the rival's
            // vector during the next round only; the event below carries it already now.
            me.vector_seen_round = r + 1;
            emit event(event_words::type::WILDCARD,
                       QJsonObject{{event_words::key::PLAYER, s},
                                   {event_words::key::WILDCARD, me.wildcard},
                                   {event_words::key::TARGET, 1 - s},
                                   {event_words::key::VECTOR, _players[1 - s].vector}});
        } else if (tipo == "especial") {
            // Spent even if the effect finds nothing to do, and _check_move refuses a second
            // special once this is empty. The later steps read the name from moves, so clearing it
            // here does not stop them.
            me.special.clear();
        }
    }

    // Fileless cancels the rival's attack of this round and disables the next one.
    for (int s = 0; s < PLAYERS; ++s) {
        if (special_of(moves[s]) != "Fileless")
            continue;
        const int o = 1 - s;
        // Attacks are refused while this is >= _round. Played in round 3 it gives 3 + 2 - 1 = 4:
        // the attack of round 3 is cancelled here, the one of round 4 is refused at commit, and
        // round 5 is free.
        _players[o].attack_disabled_until = r + FILELESS_ROUNDS - 1;
        const bool cancelled = pending[o].active;
        pending[o].active = false;
        emit event(event_words::type::FILELESS,
                   QJsonObject{{event_words::key::PLAYER, s},
                               {event_words::key::TARGET, o},
                               {event_words::key::ATTACK_CANCELLED, cancelled}});
    }

    // Card swaps.
    _apply_swaps(pending);

    // Loader replaces the named cards still in hand while the deck lasts.
    for (int s = 0; s < PLAYERS; ++s) {
        if (special_of(moves[s]) != "Loader")
            continue;
        QJsonArray replaced;
        int voided = 0;
        for (const QJsonValue& v : moves[s].value(event_words::key::CARDS).toArray()) {
            const QString name = v.toString();
            const qsizetype at = _index_in(_players[s].hand, name);
            // Tested before anything leaves the hand, so a card is discarded only if a replacement
            // exists. With one card in the deck, the first name is replaced and the second voided.
            // A card lost to a swap in this round is voided too.
            if (at < 0 || _deck.isEmpty()) {
                ++voided;
                continue;
            }
            _discard.append(_players[s].hand.takeAt(at));
            _draw_for(s);
            replaced.append(name);
        }
        emit event(event_words::type::LOADER, QJsonObject{{event_words::key::PLAYER, s},
                                                          {event_words::key::WITH, "mazo"},
                                                          {event_words::key::GIVES, replaced},
                                                          {event_words::key::VOIDED, voided}});
    }

    // AV Killer, before the antivirus so that it cancels one played this very round.
    for (int s = 0; s < PLAYERS; ++s) {
        if (special_of(moves[s]) != "AV Killer")
            continue;
        // Covers this round and the next: played in round 3 it gives 4, so the shield fails below
        // in 3 and _check_move refuses the antivirus in 4.
        _players[1 - s].av_disabled_until = r + 1;
        emit event(event_words::type::AV_KILLER, QJsonObject{{event_words::key::PLAYER, s}});
    }

    // Antivirus; the cooldown runs whether or not it shielded.
    for (int s = 0; s < PLAYERS; ++s) {
        if (tipo_of(moves[s]) != "av")
            continue;
        Player& me = _players[s];
        shielded[s] = me.av_disabled_until < r;
        // Leaves two full rounds of waiting: played in round 3, the antivirus is ready again in 3
        // + 2 + 1 = 6.
        me.av_ready = r + COOLDOWN_ROUNDS + 1;
        if (!shielded[s])
            emit event(event_words::type::AV_CANCELLED, QJsonObject{{event_words::key::PLAYER, s}});
    }

    // Damage.
    for (int s = 0; s < PLAYERS; ++s) {
        if (!pending[s].active)
            continue;
        const int o = 1 - s;
        const CardRecord& card = pending[s].card;
        const int done = damage_of(card, _players[o].vector, shielded[o]);
        // Only summed here, so that a seat brought to 0 still strikes back and both can fall in
        // the same round.
        damage[o] += done;
        emit event(event_words::type::ATTACK,
                   QJsonObject{{event_words::key::PLAYER, s},
                               {event_words::key::CARD, card.malware},
                               {event_words::key::VISIBLE, card.malware},
                               {event_words::key::VECTOR, card.vector},
                               {event_words::key::DAMAGE, done},
                               {event_words::key::WITH_AV, shielded[o]}});
    }

    // Redraw: a card that hit is discarded and replaced; a cancelled one stays in hand.
    for (int s = 0; s < PLAYERS; ++s) {
        if (!pending[s].active)
            continue;
        const qsizetype at = _index_in(_players[s].hand, pending[s].card.malware);
        if (at < 0)
            continue;
        _discard.append(_players[s].hand.takeAt(at));
        // With an empty deck the hand stays one card short, and _check_end then ends the duel in
        // this same round.
        _draw_for(s);
    }

    // Resistance.
    for (int s = 0; s < PLAYERS; ++s)
        _players[s].resistance = std::max(0, _players[s].resistance - damage[s]);

    // Seats without a move.
    for (int s = 0; s < PLAYERS; ++s) {
        if (!moves[s].isEmpty())
            continue;
        ++_players[s].timeouts;
        emit event(event_words::type::TIMED_OUT, QJsonObject{{event_words::key::PLAYER, s}});
    }

    // Clipper shows the rival's hand during the next two rounds.
    for (int s = 0; s < PLAYERS; ++s) {
        if (special_of(moves[s]) != "Clipper")
            continue;
        _players[s].clipper_until = r + CLIPPER_ROUNDS;
        emit event(
            event_words::type::CLIPPER,
            QJsonObject{{event_words::key::PLAYER, s}, {event_words::key::ROUNDS, CLIPPER_ROUNDS}});
    }

    // Jackware blocks one random card of the rival's hand during the next two rounds.
    for (int s = 0; s < PLAYERS; ++s) {
        if (special_of(moves[s]) != "Jackware")
            continue;
        Player& rival = _players[1 - s];
        if (rival.hand.isEmpty())
            continue;
        // Picked after swaps and redraws, so the card is one the rival still holds when the next
        // round opens. A seat has one special per duel, so each rival needs just one blocked slot.
        const auto at = _rng.randi_range(0, rival.hand.size() - 1);
        rival.blocked = rival.hand[at].malware;
        rival.blocked_from = r + 1;
        rival.blocked_until = r + JACKWARE_ROUNDS;
        emit event(event_words::type::JACKWARE,
                   QJsonObject{{event_words::key::PLAYER, s},
                               {event_words::key::TARGET, 1 - s},
                               {event_words::key::CARD, rival.blocked}});
    }

    // Absence.
    for (Player& p : _players)
        p.absent_rounds = p.connected ? 0 : p.absent_rounds + 1;

    // The end check; the next round otherwise.
    _check_end();
}

// Carries out both seats' swaps as if at once: conflicts are dropped first, then the cards leave
// the hands, then they arrive, and last each swap is announced and an attack whose card was taken
// is cancelled. Setting swaps[s] to false takes a seat out of all the later stages.
void PvpMatch::_apply_swaps(std::array<Pending, PLAYERS>& pending) {
    const int r = _round;
    std::array<bool, PLAYERS> swaps{};
    std::array<QString, PLAYERS> give, take;
    for (int s = 0; s < PLAYERS; ++s) {
        const QJsonObject& move = _actions[s];
        if (tipo_of(move) != "roba_rival")
            continue;
        swaps[s] = true;
        give[s] = move.value(event_words::key::GIVES).toString();
        take[s] = move.value(event_words::key::TARGET).toString();
        // The cooldown runs even when the swap is dropped below.
        _players[s].roba_ready = r + COOLDOWN_ROUNDS + 1;
    }
    if (swaps[0] && swaps[1]) {
        // One card cannot be given away by its owner and taken by the rival too. If seat 0 gives A
        // for C while seat 1 gives D for A, only seat 0's swap stays. If each asks for exactly
        // what the other gives, dropping seat 1's is enough, because seat 0's swap alone moves
        // both cards.
        if (take[1] == give[0])
            swaps[1] = false;
        else if (take[0] == give[1])
            swaps[0] = false;
    }
    // Every card leaves its hand before any arrives, so the two swaps cannot see each other.
    std::array<CardRecord, PLAYERS> given, taken;
    for (int s = 0; s < PLAYERS; ++s) {
        if (!swaps[s])
            continue;
        QList<CardRecord>& mine = _players[s].hand;
        QList<CardRecord>& theirs = _players[1 - s].hand;
        const qsizetype g = _index_in(mine, give[s]);
        const qsizetype t = _index_in(theirs, take[s]);
        // Both cards are looked up before either is taken, so a swap moves two cards or none and
        // hand sizes hold.
        if (g < 0 || t < 0) {
            swaps[s] = false;
            continue;
        }
        given[s] = mine.takeAt(g);
        taken[s] = theirs.takeAt(t);
    }
    for (int s = 0; s < PLAYERS; ++s) {
        if (!swaps[s])
            continue;
        _players[1 - s].hand.append(given[s]);
        _players[s].hand.append(taken[s]);
    }
    for (int s = 0; s < PLAYERS; ++s) {
        if (!swaps[s])
            continue;
        emit event(event_words::type::STEAL,
                   QJsonObject{{event_words::key::PLAYER, s},
                               {event_words::key::WITH, "rival"},
                               {event_words::key::GIVES, given[s].malware},
                               {event_words::key::RECEIVES, taken[s].malware}});
        Pending& theirs = pending[1 - s];
        // The attack falls only if the stolen card is the one attacking; a swap for another card
        // leaves it standing. Clearing active also takes the seat out of the damage and redraw
        // steps.
        if (theirs.active && theirs.card.malware == taken[s].malware) {
            theirs.active = false;
            emit event(event_words::type::INTERCEPTION,
                       QJsonObject{{event_words::key::PLAYER, s},
                                   {event_words::key::CARD, taken[s].malware}});
        }
    }
}

// Tries the endings by rank: collection or resistance, then absence, then the last round or an
// empty deck. If none applies it opens the next round, so _resolve leaves the duel either finished
// or choosing.
void PvpMatch::_check_end() {
    std::array<QString, PLAYERS> win;
    for (int s = 0; s < PLAYERS; ++s) {
        // For one seat a collection outranks resistance as the reason, but two wins of different
        // kinds still draw: if seat 0 completes its collection while its own resistance falls to
        // 0, the result is "empate".
        if (_own_vector_count(s) >= COLLECTION_SIZE)
            win[s] = QStringLiteral("coleccion");
        else if (_players[1 - s].resistance <= 0)
            win[s] = QStringLiteral("resistencia");
    }
    if (!win[0].isEmpty() && !win[1].isEmpty()) {
        _finish(-1, QStringLiteral("empate"));
        return;
    }
    for (int s = 0; s < PLAYERS; ++s) {
        if (win[s].isEmpty())
            continue;
        QJsonObject extra;
        if (win[s] == "coleccion") {
            QJsonArray collection;
            for (const CardRecord& c : _players[s].hand) {
                if (c.vector == _players[s].vector && collection.size() < COLLECTION_SIZE)
                    collection.append(c.to_json());
            }
            extra.insert(event_words::key::COLLECTION, collection);
            extra.insert(event_words::key::VECTOR, _players[s].vector);
        }
        _finish(s, win[s], extra);
        return;
    }
    const bool gone0 = _players[0].absent_rounds >= DISCONNECT_ROUNDS;
    const bool gone1 = _players[1].absent_rounds >= DISCONNECT_ROUNDS;
    if (gone0 || gone1) {
        // The seat that is still there wins whatever the resistances; with both gone it is a draw.
        _finish(gone0 && gone1 ? -1 : (gone0 ? 1 : 0), QStringLiteral("desconexion"));
        return;
    }
    const bool rounds_done = _round >= _max_rounds;
    if (rounds_done || _deck.isEmpty()) {
        const int r0 = _players[0].resistance, r1 = _players[1].resistance;
        // Higher resistance wins and equal values draw: 20 against 12 gives seat 0. When the last
        // round and the empty deck coincide, the reason is "rondas".
        _finish(r0 == r1 ? -1 : (r0 > r1 ? 0 : 1),
                rounds_done ? QStringLiteral("rondas") : QStringLiteral("mazo"));
        return;
    }
    _begin_round();
}

void PvpMatch::_finish(int winner, const QString& reason, const QJsonObject& extra) {
    // Phase, winner and reason are set before the event goes out, so the state is already final
    // when it is announced and further commits are refused.
    _phase = Phase::FINISHED;
    _winner = winner;
    _finish_reason = reason;
    QJsonObject data{{event_words::key::WINNER, winner},
                     {event_words::key::REASON, reason},
                     {event_words::key::RESISTANCES,
                      QJsonArray{_players.value(0).resistance, _players.value(1).resistance}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    emit event(event_words::type::END, data);
}
