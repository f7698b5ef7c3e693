/*
 * Runs the turns of a trivia match as a state machine over _phase, _current and _turn. start
 * enters _next_turn, which picks a seat and calls _begin_turn; an answer, a confirmed action or a
 * timeout then settles the card and goes through _end_turn back to _next_turn, until something
 * calls _finish. Between calls a card is in one place only: the deck, the running turn or a seat's
 * won cards, and the end condition counts on that. The seat moves pass _turn_checks before they
 * touch anything.
 */
#include "core/zenta_match.h"

#include "core/event_words.h"

#include <QtGlobal>

// Each triple is ayuda, alto, roba: a seat at a table of 3 starts with 2 help, 2 stop and 1 steal
// card. The constructor reads this with value(), so a table size without a row would deal no
// action cards at all.
const QMap<int, ZentaMatch::ActionCards> ZentaMatch::ACTION_CARDS = {
    {3, {2, 2, 1}},
    {4, {1, 1, 1}},
};
const QList<int> ZentaMatch::VALUE_STEPS = {7, 5, 4, 3};

QJsonObject ZentaMatch::AnswerRecord::to_json() const {
    return QJsonObject{{"malware", malware}, {"vector", vector}, {"correcta", correcta}};
}

ZentaMatch::ZentaMatch(const QuestionBank& bank, const QStringList& names, qint64 seed,
                       QObject* parent)
    : QObject(parent), _bank(bank), _rng(Rng::from_seed(seed)) {
    if (!bank.is_valid() || bank.card_specs().isEmpty())
        _setup_error = QStringLiteral("el banco de preguntas no es válido");
    else if (names.size() < MIN_PLAYERS || names.size() > MAX_PLAYERS)
        _setup_error =
            QStringLiteral("se necesitan de %1 a %2 jugadores").arg(MIN_PLAYERS).arg(MAX_PLAYERS);
    // Stops before the generator, seats and deck exist. The FINISHED phase keeps later calls away
    // from the null _generator, since the seat moves check it first and start refuses.
    if (!_setup_error.isEmpty()) {
        _phase = Phase::FINISHED;
        _finish_reason = QStringLiteral("configuracion_invalida");
        qCritical().noquote() << "ZentaMatch:" << _setup_error;
        return;
    }

    // The generator gets a seed of its own, 42 for a match seeded with 41, so it does not repeat
    // the stream that shuffles seats and cards. Any negative seed is passed on as -1.
    _generator = std::make_unique<QuestionGenerator>(bank, seed >= 0 ? seed + 1 : -1);

    QStringList order = names;
    // The order of draws from _rng is part of what a seed reproduces: seats, then vectors, then
    // deck. An extra or moved draw changes every seeded match.
    _rng.shuffle(order);
    QStringList vectors = bank.vectors();
    _rng.shuffle(vectors);
    const ActionCards cards = ACTION_CARDS.value(static_cast<int>(order.size()));
    for (qsizetype i = 0; i < order.size(); ++i) {
        Player p;
        p.name = order[i];
        // Vectors are dealt from the shuffled list by seat; if the bank has fewer vectors than
        // seats, value() leaves the last ones with an empty string.
        p.vector = vectors.value(i);
        p.ayuda = cards.ayuda;
        p.alto = cards.alto;
        p.roba = cards.roba;
        _players.append(p);
    }

    for (const CardSpec& spec : bank.card_specs())
        _deck.append(CardRecord::from_spec(spec));
    _rng.shuffle(_deck);
    // Fixed for the whole match; answer compares _cards_won with it to see that the deck has been
    // won.
    _card_total = static_cast<int>(_deck.size());

    for (const QString& name : bank.legendary_names())
        _chances.append({name, legendary_chance(name)});
}

ZentaMatch::~ZentaMatch() = default;

QJsonObject ZentaMatch::_fail(const QString& code) {
    return QJsonObject{{"ok", false}, {"error", code}};
}

// Returns an empty string when the seat may move. The finished phase is tested first, so after the
// end every seat gets the same code. Before the start _current is -1, and the test for a negative
// seat keeps -1 from matching it. A pass means that seat equals _current, so callers index
// _players without a range check.
QString ZentaMatch::_turn_checks(int seat) const {
    if (_phase == Phase::FINISHED)
        return QStringLiteral("partida_terminada");
    if (seat < 0 || seat != _current)
        return QStringLiteral("no_es_tu_turno");
    if (_phase != Phase::QUESTION)
        return QStringLiteral("fase_incorrecta");
    return {};
}

int ZentaMatch::index_of(const QString& name) const {
    for (qsizetype i = 0; i < _players.size(); ++i)
        if (_players[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool ZentaMatch::set_legendary_chance(const QString& name, double chance) {
    if (_phase != Phase::NOT_STARTED)
        return false;
    for (auto& entry : _chances) {
        if (entry.first == name) {
            entry.second = chance;
            return true;
        }
    }
    return false;
}

QJsonObject ZentaMatch::start() {
    if (_phase != Phase::NOT_STARTED || !_setup_error.isEmpty())
        return _fail(QStringLiteral("no_se_puede_iniciar"));
    QJsonArray seats;
    for (const Player& p : _players)
        seats.append(
            QJsonObject{{event_words::key::NAME, p.name}, {event_words::key::VECTOR, p.vector}});
    // The phase is the question phase from here on, also while the next turn is set up.
    _phase = Phase::QUESTION;
    emit event(event_words::type::MATCH_STARTED, QJsonObject{{event_words::key::PLAYERS, seats}});
    // May finish the match within this call if no seat is connected; ok only says that the start
    // was accepted.
    _next_turn();
    return QJsonObject{{"ok", true}};
}

void ZentaMatch::_next_turn() {
    bool anyone = false;
    for (const Player& p : _players)
        anyone = anyone || p.connected;
    // Must come before the loop, which would otherwise go round without finding a seat to play.
    if (!anyone) {
        _finish(QStringLiteral("sin_jugadores"));
        return;
    }
    const int n = static_cast<int>(_players.size());
    // Ends: every pass clears the skip flags it meets, and one seat is connected.
    for (;;) {
        // _current starts at -1, so the first step lands on seat 0 and opens round 1.
        _current = (_current + 1) % n;
        if (_current == 0) {
            // The time limit is looked at only when the table wraps to seat 0, so that all seats
            // get the same number of rounds. If time runs out during seat 1 of 3, seat 2 still has
            // its turn before the match ends.
            if (_time_up) {
                _finish(QStringLiteral("tiempo"));
                return;
            }
            ++_round;
            emit event(event_words::type::ROUND, QJsonObject{{event_words::key::NUMBER, _round}});
        }
        Player& p = _players[_current];
        // Tested before the connection, so a seat that is away uses up its stop on the turn it
        // misses anyway.
        if (p.skip_next) {
            p.skip_next = false;
            emit event(event_words::type::TURN_SKIPPED,
                       QJsonObject{{event_words::key::PLAYER, _current},
                                   {event_words::key::REASON, "alto"}});
            continue;
        }
        if (!p.connected) {
            emit event(event_words::type::TURN_SKIPPED,
                       QJsonObject{{event_words::key::PLAYER, _current},
                                   {event_words::key::REASON, "desconectado"}});
            continue;
        }
        _begin_turn();
        return;
    }
}

// A replaced source supplies the question for normal and legendary turns alike, but use_help still
// takes its hints from _generator.
Question ZentaMatch::_question_of(const QString& name) {
    return _question_source ? _question_source(name) : _generator->generate(name);
}

void ZentaMatch::_begin_turn() {
    _turn = Turn{};
    _turn.jugador = _current;
    // Rolled before the draw, so a legendary turn leaves the deck alone and _turn.carta stays
    // empty. Other methods tell the two kinds of turn apart by that.
    const QString legendary = _roll_legendary();
    QString asked;
    if (!legendary.isEmpty()) {
        // Recorded when it appears, not when it is won, so a missed legendary does not come back.
        _legendaries_done.append(legendary);
        _turn.legendaria = legendary;
        _question = _question_of(legendary);
        asked = legendary;
        emit event(event_words::type::LEGENDARY, QJsonObject{{event_words::key::PLAYER, _current},
                                                             {event_words::key::CARD, legendary}});
    } else {
        if (_deck.isEmpty()) {
            // Only reachable with a deck that started empty; every card is won by then.
            _finish(QStringLiteral("mazo_agotado"));
            return;
        }
        _turn.carta = _deck.takeLast();
        _question = _question_of(_turn.carta.malware);
        asked = _turn.carta.malware;
    }
    if (_question.is_empty()) {
        qCritical().noquote()
            << QStringLiteral("ZentaMatch: no se pudo armar la pregunta de «%1».").arg(asked);
        // The card drawn goes back on top so that the deck stays whole.
        if (!_turn.carta.is_empty())
            _deck.append(_turn.carta);
        _finish(QStringLiteral("error_banco"));
        return;
    }
    _phase = Phase::QUESTION;
    // Built once per turn: the server sends it to every seat after every change.
    _public_question = _build_public_question();
    emit event(event_words::type::TURN,
               QJsonObject{{event_words::key::PLAYER, _current},
                           {event_words::key::QUESTION, _public_question}});
}

// The card must be won or returned before this call, because resetting _turn would lose it and
// _cards_won could then never reach _card_total. The event goes out first, while _current still
// names the seat whose turn ends.
void ZentaMatch::_end_turn() {
    emit event(event_words::type::TURN_END, QJsonObject{{event_words::key::PLAYER, _current}});
    _question = Question{};
    _public_question = QJsonObject{};
    _turn = Turn{};
    _next_turn();
}

void ZentaMatch::_put_back(const CardRecord& card) {
    // Anywhere from the bottom to the very top: it may be the next card drawn.
    _deck.insert(_rng.randi_range(0, _deck.size()), card);
}

void ZentaMatch::_return_turn_card() {
    if (!_turn.carta.is_empty())
        _put_back(_turn.carta);
    // Emptying the slot makes a second call do nothing, so a card cannot enter the deck twice.
    _turn.carta = CardRecord{};
}

QJsonObject ZentaMatch::public_question() const {
    return _public_question;
}

QJsonObject ZentaMatch::_build_public_question() const {
    if (_question.is_empty())
        return {};
    QJsonArray options;
    for (const QuestionOption& o : _question.opciones)
        options.append(o.texto);
    const bool legendary = !_turn.legendaria.isEmpty();
    return QJsonObject{
        {"malware", _question.malware},
        {"vector", legendary ? QString() : _turn.carta.vector},
        {"opciones", options},
        {"legendaria", _turn.legendaria},
        {"valor", legendary ? golden_points(_turn.legendaria) : _turn.carta.valor},
    };
}

QJsonObject ZentaMatch::use_help(int seat) {
    const QString error = _turn_checks(seat);
    if (!error.isEmpty())
        return _fail(error);
    if (_turn.ayuda)
        return _fail(QStringLiteral("ya_uso_ayuda"));
    if (_players[seat].ayuda <= 0)
        return _fail(QStringLiteral("sin_cartas"));
    const QString correct_id = _question.opciones.value(_question.correcta).id;
    const Hint hint = _generator->pick_hint(_question.malware, correct_id);
    if (hint.is_empty())
        return _fail(QStringLiteral("sin_pistas"));
    // Spent only once a hint has been found, so "sin_pistas" costs nothing. The turn stays open,
    // and the seat can still answer or play an action. An unused help card is worth a point at the
    // end, which is the price of the hint.
    --_players[seat].ayuda;
    _turn.ayuda = true;
    emit event(event_words::type::HELP, QJsonObject{{event_words::key::PLAYER, seat},
                                                    {event_words::key::HINT, hint.texto},
                                                    {event_words::key::IMAGE, hint.imagen}});
    return QJsonObject{{"ok", true}, {"pista", hint.texto}, {"imagen", hint.imagen}};
}

QJsonObject ZentaMatch::answer(int seat, int option) {
    const QString error = _turn_checks(seat);
    if (!error.isEmpty())
        return _fail(error);
    // The list length is checked as well, since a replaced question source may return fewer
    // options than the constant.
    if (option < 0 || option >= QuestionGenerator::OPTIONS || option >= _question.opciones.size())
        return _fail(QStringLiteral("opcion_invalida"));
    Player& p = _players[seat];
    const bool right = option == _question.correcta;
    // Copied now because _end_turn or _finish clears _question before the result below is built.
    const int right_index = _question.correcta;
    const bool legendary = !_turn.legendaria.isEmpty();
    ++p.answers;
    p.answer_log.append(
        AnswerRecord{_question.malware, legendary ? QString() : _turn.carta.vector, right});
    // An answer replaces any selected action.
    _turn.accion = Action{};
    if (right) {
        ++p.correct_answers;
        if (legendary) {
            // A legendary does not come from the deck, so _cards_won must not count it.
            p.legendaries.append(_turn.legendaria);
        } else {
            p.cards.append(_turn.carta);
            _turn.carta = CardRecord{};
            ++_cards_won;
        }
    } else {
        _return_turn_card();
    }
    emit event(event_words::type::ANSWER,
               QJsonObject{{event_words::key::PLAYER, seat},
                           {event_words::key::OPTION, option},
                           {event_words::key::CORRECT, right},
                           {event_words::key::CORRECT_INDEX, right_index}});
    // Checked before another turn begins, so _begin_turn does not find a deck emptied by play.
    // Winning the last card ends the match without a TURN_END event.
    if (_cards_won >= _card_total)
        _finish(QStringLiteral("mazo_agotado"));
    else
        _end_turn();
    return QJsonObject{{"ok", true}, {"correcta", right}, {"indice_correcto", right_index}};
}

int ZentaMatch::_alto_target(int seat) const {
    const int n = static_cast<int>(_players.size());
    // Starts at the next seat and stops short of the asking one: from seat 3 of 4 it tries 0, 1
    // and 2. Returns -1 when nobody else is connected.
    for (int k = 1; k < n; ++k) {
        const int s = (seat + k) % n;
        if (_players[s].connected)
            return s;
    }
    return -1;
}

bool ZentaMatch::can_use_alto(int seat) const {
    if (seat < 0 || seat >= _players.size())
        return false;
    // Stop cards end with the match clock, whereas can_use_roba does not look at it.
    return _players[seat].alto > 0 && !_time_up && _alto_target(seat) >= 0;
}

bool ZentaMatch::can_use_roba(int seat) const {
    if (seat < 0 || seat >= _players.size() || _players[seat].roba <= 0)
        return false;
    for (qsizetype s = 0; s < _players.size(); ++s)
        if (s != seat && !_players[s].cards.isEmpty())
            return true;
    return false;
}

QJsonObject ZentaMatch::select_alto(int seat) {
    const QString error = _turn_checks(seat);
    if (!error.isEmpty())
        return _fail(error);
    if (!can_use_alto(seat))
        return _fail(QStringLiteral("alto_no_permitido"));
    const int target = _alto_target(seat);
    // Only notes the choice: the card is spent in confirm. Another selection replaces this one.
    _turn.accion = Action{QStringLiteral("alto"), target, -1};
    return QJsonObject{{"ok", true}, {"objetivo", target}};
}

QJsonObject ZentaMatch::select_roba(int seat, int victim, int slot) {
    const QString error = _turn_checks(seat);
    if (!error.isEmpty())
        return _fail(error);
    if (_players[seat].roba <= 0)
        return _fail(QStringLiteral("sin_cartas"));
    if (victim < 0 || victim >= _players.size() || victim == seat ||
        _players[victim].cards.isEmpty())
        return _fail(QStringLiteral("rival_invalido"));
    const QList<CardRecord>& cards = _players[victim].cards;
    if (slot < 0 || slot >= cards.size())
        return _fail(QStringLiteral("posicion_invalida"));
    // The face-down slot must say nothing about which card it is.
    QList<int> order(cards.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    _rng.shuffle(order);
    // With a shuffled order of {2, 0, 1}, slot 0 takes the card at index 2. The order is drawn
    // afresh on each call, so choosing the same slot again may pick another card, and the reply
    // does not tell which.
    _turn.accion = Action{QStringLiteral("roba"), victim, order[slot]};
    return QJsonObject{{"ok", true}};
}

QJsonObject ZentaMatch::confirm(int seat) {
    const QString error = _turn_checks(seat);
    if (!error.isEmpty())
        return _fail(error);
    const Action action = _turn.accion;
    if (action.is_empty())
        return _fail(QStringLiteral("sin_accion"));
    Player& me = _players[seat];
    QJsonObject result{{"ok", true}};
    if (action.tipo == "alto") {
        // Conditions may have changed since the selection, for instance if the other seats have
        // left. The selection is dropped, but the turn goes on and no card is spent.
        if (!can_use_alto(seat)) {
            _turn.accion = Action{};
            return _fail(QStringLiteral("alto_no_permitido"));
        }
        // The target is found again: it may have disconnected since the selection.
        const int target = _alto_target(seat);
        // Takes effect later: _next_turn clears the flag when it reaches that seat.
        _players[target].skip_next = true;
        --me.alto;
        result.insert("alto", target);
        emit event(event_words::type::STOP, QJsonObject{{event_words::key::PLAYER, seat},
                                                        {event_words::key::TARGET, target}});
    } else {
        QList<CardRecord>& theirs = _players[action.objetivo].cards;
        if (action.indice < 0 || action.indice >= theirs.size()) {
            // Nothing moves a victim's cards during a turn; refuse rather than guess.
            qWarning() << "ZentaMatch: steal selection no longer valid";
            _turn.accion = Action{};
            return _fail(QStringLiteral("rival_invalido"));
        }
        // The card only changes hands, so _cards_won stays as it is. The victim is never the
        // acting seat, because select_roba refuses that.
        const CardRecord card = theirs.takeAt(action.indice);
        me.cards.append(card);
        --me.roba;
        result.insert("carta", card.malware);
        emit event(event_words::type::STEAL,
                   QJsonObject{{event_words::key::PLAYER, seat},
                               {event_words::key::TARGET, action.objetivo},
                               {event_words::key::CARD, card.malware}});
    }
    // Playing the action means not answering: the turn's card goes back.
    _turn.accion = Action{};
    _return_turn_card();
    _end_turn();
    return result;
}

// Also succeeds with nothing selected. A help card already played stays spent.
QJsonObject ZentaMatch::cancel_action(int seat) {
    const QString error = _turn_checks(seat);
    if (!error.isEmpty())
        return _fail(error);
    _turn.accion = Action{};
    return QJsonObject{{"ok", true}};
}

void ZentaMatch::_timeout_current() {
    _turn.accion = Action{};
    _return_turn_card();
    // Counted apart from answers: a timeout adds nothing to answers or answer_log.
    ++_players[_current].timeouts;
    emit event(event_words::type::TIMED_OUT, QJsonObject{{event_words::key::PLAYER, _current},
                                                         {event_words::key::ANSWERED, false}});
    _end_turn();
}

// Acts on whichever seat is current, so the server must stop the clock of a turn that has already
// ended, or the next seat would lose its turn. Before the start and after the end it does nothing.
void ZentaMatch::turn_timeout() {
    if (_phase != Phase::QUESTION || _current < 0)
        return;
    _timeout_current();
}

void ZentaMatch::set_connected(int seat, bool connected) {
    if (_phase == Phase::FINISHED || seat < 0 || seat >= _players.size())
        return;
    Player& p = _players[seat];
    if (p.connected == connected)
        return;
    // Set before the timeout below, so that _next_turn passes over this seat and can finish with
    // "sin_jugadores" if it was the last one.
    p.connected = connected;
    emit event(
        event_words::type::CONNECTION,
        QJsonObject{{event_words::key::PLAYER, seat}, {event_words::key::CONNECTED, connected}});
    // Leaving during one's own turn forfeits it at once. Coming back does not restore it; the seat
    // waits for its next one.
    if (!connected && seat == _current && _phase == Phase::QUESTION)
        _timeout_current();
}
