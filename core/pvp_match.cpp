/*
 * Sets up a duel, checks and stores the moves of its two seats, and builds the state each seat may
 * see. The constructor shuffles and deals, configure may then change the limits, and start opens
 * round 1. From there commit keeps one checked move per seat in _actions and calls _resolve when
 * the second arrives, while round_timeout calls it with whatever is there. An empty record in
 * _actions means that the seat has not moved. The random choices share one generator, _rng, so the
 * order of draws is part of what a seed reproduces.
 */
#include "core/pvp_match.h"

#include "core/event_words.h"
#include "core/json_util.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

const QStringList PvpMatch::SPECIALS = {"AV Killer", "Clipper", "Jackware", "Loader", "Fileless"};
// Must stay below SPECIALS, since statics of one translation unit are initialised from top to
// bottom and this one copies it. The names are also compared literally in _check_move and
// _resolve, so a special renamed only here would be spent without effect.
const QStringList PvpMatch::PLAYABLE_SPECIALS = PvpMatch::SPECIALS;
const QStringList PvpMatch::WILDCARDS = {"Polymorphic", "Metamorphic"};

QString PvpMatch::phase_name(Phase phase) {
    switch (phase) {
    case Phase::NOT_STARTED:
        return QStringLiteral("not_started");
    case Phase::CHOOSING:
        return QStringLiteral("choosing");
    case Phase::FINISHED:
        break;
    }
    return QStringLiteral("finished");
}

PvpMatch::PvpMatch(const QuestionBank& bank, const QStringList& names, qint64 seed, QObject* parent)
    : QObject(parent), _bank(bank), _rng(Rng::from_seed(seed)) {
    if (!bank.is_valid() || bank.format() != 5 || bank.card_specs().isEmpty())
        _setup_error = QStringLiteral("el PvP necesita el banco v5 (catálogo de 33 cartas)");
    else if (names.size() != PLAYERS)
        _setup_error = QStringLiteral("el PvP es de %1 jugadores").arg(PLAYERS);
    // A failed set-up leaves _players empty. The FINISHED phase makes start, commit and forfeit
    // refuse, and the seat queries compare with _players.size() instead of PLAYERS so that they
    // never index the empty list.
    if (!_setup_error.isEmpty()) {
        _phase = Phase::FINISHED;
        _finish_reason = QStringLiteral("configuracion_invalida");
        qCritical().noquote() << "PvpMatch:" << _setup_error;
        return;
    }

    // Shuffling a copy and giving entry i to seat i means that both seats never get the same entry
    // of a list. With two wildcards for two seats, each holds the one the other lacks.
    QStringList vectors = QuestionBank::PRINCIPAL_VECTORS;
    QStringList specials = PLAYABLE_SPECIALS;
    QStringList wildcards = WILDCARDS;
    _rng.shuffle(vectors);
    _rng.shuffle(specials);
    _rng.shuffle(wildcards);
    for (int i = 0; i < PLAYERS; ++i) {
        Player p;
        p.name = names[i];
        p.vector = vectors[i];
        p.special = specials[i];
        p.wildcard = wildcards[i];
        _players.append(p);
    }

    const QList<CardSpec> specs = bank.card_specs();
    for (const CardSpec& spec : specs) {
        CardRecord card = CardRecord::from_spec(spec);
        _cards.append(card);
        _catalog.append(card.malware);
        _card_info.insert(card.malware, card);
        _card_json.insert(card.malware, card.to_json());
    }
    _deal();
}

// Deals again from the full card list while a seat starts with COLLECTION_SIZE cards of its own
// vector, a hand that could win at the end of round 1. The tries are bounded, and the last deal
// stands if all of them fail.
void PvpMatch::_deal() {
    for (int attempt = 0; attempt < DEAL_ATTEMPTS; ++attempt) {
        _deck = _cards;
        _rng.shuffle(_deck);
        for (int s = 0; s < PLAYERS; ++s) {
            _players[s].hand.clear();
            for (int k = 0; k < HAND_SIZE; ++k)
                _draw_for(s);
        }
        if (_own_vector_count(0) < COLLECTION_SIZE && _own_vector_count(1) < COLLECTION_SIZE)
            return;
    }
}

bool PvpMatch::_draw_for(int seat) {
    if (_deck.isEmpty())
        return false;
    Player& p = _players[seat];
    // Slows collections down: a top card of the seat's own vector goes back with probability
    // OWN_VECTOR_RETURN. This is tried once per draw, so the next card is taken even if it matches
    // too.
    if (_deck.size() > 1 && _deck.last().vector == p.vector && _rng.randf() < OWN_VECTOR_RETURN) {
        CardRecord pushed = _deck.takeLast();
        // The size here is already one less, so the highest index is just below the new top and
        // the pushed card is never the one drawn now. With 5 cards, 4 remain and the index is at
        // most 3. The size test above guarantees that a card remains.
        _deck.insert(_rng.randi_range(0, _deck.size() - 1), pushed);
    }
    p.hand.append(_deck.takeLast());
    return true;
}

int PvpMatch::_own_vector_count(int seat) const {
    const Player& p = _players[seat];
    return static_cast<int>(std::count_if(
        p.hand.begin(), p.hand.end(), [&](const CardRecord& c) { return c.vector == p.vector; }));
}

qsizetype PvpMatch::_index_in(const QList<CardRecord>& hand, const QString& name) {
    for (qsizetype i = 0; i < hand.size(); ++i)
        if (hand[i].malware == name)
            return i;
    return -1;
}

void PvpMatch::configure(int rounds, int resistance) {
    if (_phase != Phase::NOT_STARTED)
        return;
    _max_rounds = rounds;
    _start_resistance = resistance;
    for (Player& p : _players)
        p.resistance = resistance;
}

QJsonObject PvpMatch::_fail(const QString& code) {
    return QJsonObject{{"ok", false}, {"error", code}};
}

QJsonObject PvpMatch::start() {
    if (_phase != Phase::NOT_STARTED || !_setup_error.isEmpty())
        return _fail(QStringLiteral("no_se_puede_iniciar"));
    emit event(
        event_words::type::MATCH_STARTED,
        QJsonObject{{event_words::key::PLAYERS, QJsonArray{_players[0].name, _players[1].name}}});
    _begin_round();
    return QJsonObject{{"ok", true}};
}

void PvpMatch::_begin_round() {
    ++_round;
    // commit takes an empty record as leave to move, so a leftover from the last round would
    // refuse its seat with "ya_confirmaste".
    _actions = {};
    _phase = Phase::CHOOSING;
    emit event(event_words::type::ROUND, QJsonObject{{event_words::key::NUMBER, _round}});
}

// The block is a name plus a window of rounds and is never cleared; it lapses when _round passes
// blocked_until. Jackware played in round 3 sets 4 to 5, so the card is free again in round 6.
bool PvpMatch::is_blocked(int seat, const QString& card) const {
    if (seat < 0 || seat >= _players.size())
        return false;
    const Player& p = _players[seat];
    return !p.blocked.isEmpty() && p.blocked == card && _round >= p.blocked_from &&
           _round <= p.blocked_until;
}

bool PvpMatch::sees_rival_hand(int seat) const {
    return seat >= 0 && seat < _players.size() && _phase == Phase::CHOOSING &&
           _players[seat].clipper_until >= _round;
}

QJsonObject PvpMatch::commit(int seat, const QJsonObject& move) {
    if (_phase != Phase::CHOOSING)
        return _fail(QStringLiteral("fuera_de_ronda"));
    if (seat < 0 || seat >= PLAYERS)
        return _fail(QStringLiteral("jugador_invalido"));
    if (!_actions[seat].isEmpty())
        return _fail(QStringLiteral("ya_confirmaste"));
    QJsonObject stored;
    const QString error = _check_move(seat, move, stored);
    // A refused move leaves _actions untouched, even if stored was partly filled, so the seat can
    // try again in the same round.
    if (!error.isEmpty())
        return _fail(error);
    _actions[seat] = stored;
    emit event(event_words::type::CONFIRMED, QJsonObject{{event_words::key::PLAYER, seat}});
    // The second move resolves the round inside this call, so when ok is returned the next round
    // may already be open or the duel over.
    if (!_actions[0].isEmpty() && !_actions[1].isEmpty())
        _resolve();
    return QJsonObject{{"ok", true}};
}

// Validates a move and builds the record that is stored and later revealed; "" when valid.
QString PvpMatch::_check_move(int seat, const QJsonObject& move, QJsonObject& stored) {
    const Player& me = _players[seat];
    const Player& rival = _players[1 - seat];
    const QString tipo = move.value(event_words::key::KIND).toString();

    if (tipo == "comodin") {
        if (me.wildcard_used)
            return QStringLiteral("sin_comodin");
        stored =
            QJsonObject{{event_words::key::KIND, tipo}, {event_words::key::WILDCARD, me.wildcard}};
        return {};
    }
    if (tipo == "ataque") {
        const QString name = move.value(event_words::key::CARD).toString();
        const qsizetype at = _index_in(me.hand, name);
        if (at < 0)
            return QStringLiteral("carta_invalida");
        if (me.attack_disabled_until >= _round)
            return QStringLiteral("ataque_desactivado");
        if (is_blocked(seat, name))
            return QStringLiteral("carta_bloqueada");
        const CardRecord& card = me.hand[at];
        // Value and vector come from the card in hand and not from the request, because the damage
        // step works from this record.
        stored = QJsonObject{{event_words::key::KIND, tipo},
                             {event_words::key::CARD, card.malware},
                             {event_words::key::VALUE, card.valor},
                             {event_words::key::VECTOR, card.vector}};
        return {};
    }
    if (tipo == "especial") {
        if (me.special.isEmpty())
            return QStringLiteral("sin_especial");
        stored =
            QJsonObject{{event_words::key::KIND, tipo}, {event_words::key::SPECIAL, me.special}};
        if (me.special == "Loader") {
            const QJsonValue list = move.value(event_words::key::CARDS);
            if (!list.isArray() || list.toArray().isEmpty() || list.toArray().size() > LOADER_MAX)
                return QStringLiteral("cartas_invalidas");
            QStringList names;
            for (const QJsonValue& v : list.toArray()) {
                const QString name = v.isString() ? v.toString() : QString();
                // A repeated name is refused, as the first replacement would already have used up
                // the card.
                if (name.isEmpty() || _index_in(me.hand, name) < 0 || names.contains(name))
                    return QStringLiteral("cartas_invalidas");
                if (is_blocked(seat, name))
                    return QStringLiteral("carta_bloqueada");
                names.append(name);
            }
            stored.insert(event_words::key::CARDS, QJsonArray::fromStringList(names));
        }
        return {};
    }
    if (tipo == "av") {
        if (me.av_ready > _round)
            return QStringLiteral("av_en_espera");
        if (me.av_disabled_until >= _round)
            return QStringLiteral("av_desactivado");
        stored = QJsonObject{{event_words::key::KIND, tipo}};
        return {};
    }
    if (tipo == "roba_rival") {
        if (me.roba_ready > _round)
            return QStringLiteral("roba_en_espera");
        const QString give = move.value(event_words::key::GIVES).toString();
        if (_index_in(me.hand, give) < 0)
            return QStringLiteral("carta_invalida");
        if (is_blocked(seat, give))
            return QStringLiteral("carta_bloqueada");
        const QJsonValue pos_value = move.value(event_words::key::POSITION);
        // Anything but a finite number becomes -1 and fails the range test; a fraction is cut, so
        // 2.9 means slot 2.
        const qint64 pos = pos_value.isDouble() ? json::to_int(pos_value, -1) : -1;
        if (pos < 0 || pos >= rival.hand.size())
            return QStringLiteral("posicion_invalida");
        qsizetype index = pos;
        if (!sees_rival_hand(seat)) {
            // A slot of the face-down hand must say nothing about which card it is.
            QList<qsizetype> order(rival.hand.size());
            for (qsizetype i = 0; i < order.size(); ++i)
                order[i] = i;
            _rng.shuffle(order);
            // Without Clipper the position goes through a fresh random order, so the slot chosen
            // has no influence on the card. The result is stored by name, which _apply_swaps looks
            // up when the round resolves.
            index = order[pos];
        }
        stored = QJsonObject{{event_words::key::KIND, tipo},
                             {event_words::key::GIVES, give},
                             {event_words::key::TARGET, rival.hand[index].malware}};
        return {};
    }
    return QStringLiteral("accion_invalida");
}

// Takes no round number and resolves whichever round is open, so the caller's clock has to restart
// with each round, also when commit opened it.
void PvpMatch::round_timeout() {
    if (_phase != Phase::CHOOSING)
        return;
    _resolve();
}

void PvpMatch::set_connected(int seat, bool connected) {
    if (_phase == Phase::FINISHED || seat < 0 || seat >= _players.size())
        return;
    Player& p = _players[seat];
    if (p.connected == connected)
        return;
    p.connected = connected;
    // Absences are counted when a round resolves, so leaving and returning within one round adds
    // nothing, and returning wipes earlier ones.
    if (connected)
        p.absent_rounds = 0;
    emit event(
        event_words::type::CONNECTION,
        QJsonObject{{event_words::key::PLAYER, seat}, {event_words::key::CONNECTED, connected}});
}

void PvpMatch::forfeit(int seat) {
    if (_phase == Phase::FINISHED || seat < 0 || seat >= PLAYERS)
        return;
    _finish(1 - seat, QStringLiteral("abandono"));
}

int PvpMatch::damage_of(const CardRecord& card, const QString& defender_vector, bool shielded) {
    const bool matches = !card.vector.isEmpty() && card.vector == defender_vector;
    const int damage = matches ? card.valor * MULTIPLIER : card.valor;
    if (!shielded)
        return damage;
    if (!matches)
        return 0;
    // The share that gets through, rounded half away from zero.
    return static_cast<int>(std::lround(damage * (1.0 - AV_BLOCK_MATCHING)));
}

QJsonArray PvpMatch::_hand_json(const QList<CardRecord>& hand) const {
    QJsonArray out;
    for (const CardRecord& c : hand)
        out.append(_card_json.value(c.malware));
    return out;
}

QJsonObject PvpMatch::view_for(int seat) const {
    if (seat < 0 || seat >= _players.size())
        return {};
    const Player& me = _players[seat];
    const Player& rival = _players[1 - seat];
    const int r = _round;
    const bool blocked_now = !me.blocked.isEmpty() && r >= me.blocked_from && r <= me.blocked_until;
    // Built often (every seat, every change): keys are inserted in the object's own sorted
    // order from static strings, which keeps each insertion at the end.
    QJsonObject view;
    view.insert(QStringLiteral("ataque_desactivado"), me.attack_disabled_until >= r);
    view.insert(QStringLiteral("ataque_vuelve"), me.attack_disabled_until + 1);
    view.insert(QStringLiteral("av_desactivado"), me.av_disabled_until >= r);
    view.insert(QStringLiteral("av_listo"), me.av_ready <= r && me.av_disabled_until < r);
    // Both limits must have passed, so the later one counts: an antivirus played in round 3 gives
    // 6, an AV Killer against it in round 5 gives 6 + 1, and the view shows 7.
    view.insert(QStringLiteral("av_vuelve"), std::max(me.av_ready, me.av_disabled_until + 1));
    view.insert(QStringLiteral("carta_bloqueada"), blocked_now ? me.blocked : QString());
    view.insert(QStringLiteral("cartas_rival"), rival.hand.size());
    // Without r > 0 the default clipper_until of 0 would pass before the start. Clipper played in
    // round 3 lasts to 5, so round 4 shows 2 rounds left and round 5 shows 1.
    const bool clipper = r > 0 && me.clipper_until >= r;
    if (clipper)
        view.insert(QStringLiteral("clipper_rondas"), me.clipper_until - r + 1);
    view.insert(QStringLiteral("comodin"), me.wildcard);
    view.insert(QStringLiteral("comodin_usado"), me.wildcard_used);
    view.insert(QStringLiteral("confirmaste"), !_actions[seat].isEmpty());
    view.insert(QStringLiteral("especial"), me.special);
    view.insert(QStringLiteral("fase"), phase_name(_phase));
    view.insert(QStringLiteral("mano"), _hand_json(me.hand));
    if (clipper && _phase == Phase::CHOOSING)
        view.insert(QStringLiteral("mano_rival"), _hand_json(rival.hand));
    view.insert(QStringLiteral("mazo"), _deck.size());
    view.insert(QStringLiteral("resistencia_rival"), rival.resistance);
    view.insert(QStringLiteral("rival_confirmo"), !_actions[1 - seat].isEmpty());
    view.insert(QStringLiteral("rival_tiene_especial"), !rival.special.isEmpty());
    view.insert(QStringLiteral("roba_listo"), me.roba_ready <= r);
    view.insert(QStringLiteral("roba_vuelve"), me.roba_ready);
    view.insert(QStringLiteral("ronda"), r);
    view.insert(QStringLiteral("tu_resistencia"), me.resistance);
    view.insert(QStringLiteral("tu_vector"), me.vector);
    // vector_seen_round belongs to the seat that looks: the rival's value tells whether this seat
    // is exposed, and this seat's own value decides below whether the rival's vector is shown. The
    // r > 0 test keeps the zero defaults from matching before the start.
    view.insert(QStringLiteral("tu_vector_expuesto"), r > 0 && rival.vector_seen_round == r);
    if (r > 0 && me.vector_seen_round == r)
        view.insert(QStringLiteral("vector_rival"), rival.vector);
    return view;
}
