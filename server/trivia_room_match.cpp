// The trivia match of a room: the engine's creation, its events filtered per seat, the players'
// actions, each member's match view, the turn and match clocks, withdrawal of seats away too
// long, the computer players' turns and the results.
#include "server/trivia_room_match.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

#include "core/event_words.h"
#include "core/zenta_match.h"
#include "net/ranking.h"
#include "net/wire.h"
#include "server/bot_brain.h"
#include "server/stats_store.h"

namespace {

// Drives one trivia engine on behalf of a room. prepare sets up the computer players, the rules
// and the event connection, so it has to come before start; after that the engine is moved by act
// for people and by tick for clocks, absences and computer players. Its events come back through
// _relay, which restarts the turn clock and sends each member what that seat may see, while view
// builds the whole state for one member. record_results turns the end of the match into account
// changes and stored results.
double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

// A whole number of a message, clamped: 2^32 + 2 must not become 2.
int clamped(const QJsonValue& value) {
    // The value is bounded as 64 bits before the cast, so the result lies between -1 and the
    // largest int.
    return int(qBound(qint64(-1), LobbyServer::whole_number(value, -1), qint64(INT_MAX)));
}
} // namespace

TriviaRoomMatch::TriviaRoomMatch(LobbyServer& lobby, std::shared_ptr<ZentaMatch> engine)
    : EngineRoomMatch(lobby, std::move(engine)) {}

QString TriviaRoomMatch::mode() const {
    return QStringLiteral("educativo");
}

// Only the start of the reason is compared, so text after "error" does not matter.
bool TriviaRoomMatch::failed() const {
    return _engine->finish_reason().startsWith(QStringLiteral("error"));
}

void TriviaRoomMatch::prepare(const std::shared_ptr<Room>& room, const QStringList& bot_names) {
    for (const QString& name : bot_names) {
        const int seat = _engine->index_of(name);
        // The computer players are keyed by seat, and _bots.value gives null for a person's seat;
        // _relay and _bot_move rely on that to tell them apart.
        _bots.insert(seat, std::make_shared<BotBrain>(seat, _lobby.rng));
    }
    const int seats = int(_engine->players().size());
    const qint64 minutes =
        LobbyServer::whole_number(room->event_rules.value(QStringLiteral("duracion_minutos")), 0);
    // A rule of 20 minutes gives 1200 seconds. A missing, zero or negative one falls back to the
    // engine's length for this number of seats.
    _global_left = minutes > 0 ? double(minutes) * 60.0 : double(ZentaMatch::match_seconds(seats));
    // Fileless has a rule of its own; all other legendaries share probabilidad_especial.
    for (const auto& [legendary, chance] : _engine->legendary_chances()) {
        const QString rule = legendary == QStringLiteral("Fileless")
                                 ? QStringLiteral("probabilidad_fileless")
                                 : QStringLiteral("probabilidad_especial");
        const QJsonValue value = room->event_rules.value(rule);
        // A rule that is absent or not a number leaves the engine's own chance in place.
        if (value.isDouble())
            _engine->set_legendary_chance(legendary, value.toDouble());
    }
    // The room holds the match, the match holds the engine and the engine holds this connection. A
    // shared pointer in the lambda would close that circle and keep all of them alive.
    std::weak_ptr<Room> weak = room;
    // The engine is the connection's context: the relay goes with it.
    QObject::connect(
        _engine.get(), &ZentaMatch::event, _engine.get(),
        [this, weak](const QString& type, const QJsonObject& data) { _relay(weak, type, data); });
}

void TriviaRoomMatch::start(const QList<int>&) {
    // Seats left during loading are already disconnected; the engine skips them.
    _engine->start();
}

// Coming back clears the time away, so short absences do not add up towards a withdrawal.
void TriviaRoomMatch::set_connected(int seat, bool connected) {
    if (connected)
        _away.remove(seat);
    _engine->set_connected(seat, connected);
}

void TriviaRoomMatch::leave(int seat) {
    // A withdrawn seat stays disconnected; its turns are skipped.
    _engine->set_connected(seat, false);
}

void TriviaRoomMatch::_relay(const std::weak_ptr<Room>& weak, const QString& type,
                             const QJsonObject& data) {
    const std::shared_ptr<Room> room = weak.lock();
    // An event is dropped when the room is gone or already has another match.
    if (room == nullptr || room->play.match.get() != this)
        return;
    // This flag and the pause below are gathered during one turn and used up by the next TURN
    // event, so they count only if their events arrive before it.
    if (type == event_words::type::ANSWER)
        _turn_answered = true;
    if (type == event_words::type::STOP || type == event_words::type::STEAL)
        _action_pause = _turn_answered ? LobbyServer::ACTION_PAUSE : LobbyServer::ACTION_ONLY_PAUSE;
    if (type == event_words::type::TURN) {
        // The clock is longer than the time players see: it adds the grace and the pause for
        // showing an action. view takes the grace off and caps the rest.
        _turn_left = ZentaMatch::TURN_SECONDS + LobbyServer::TURN_GRACE + _action_pause;
        // The computer player waits out the same pause, so it does not move while the last action
        // is still being shown.
        if (const auto bot = _bots.value(_engine->current()))
            _bot_wait = bot->think_time(*_engine) + _action_pause;
        // Reset here so that one action delays one turn only.
        _action_pause = 0.0;
        _turn_answered = false;
    }
    QJsonObject whole = data;
    // The hint and image are removed before the copies are made, so not even the acting player
    // gets them in the event.
    if (type == event_words::type::HELP) {
        whole.remove(wire::key::HINT);
        whole.remove(wire::key::IMAGE);
    }
    whole.insert(wire::TYPE, wire::type::EVENT);
    whole.insert(wire::key::KIND, type);
    // Two versions go out: whole for the seat the event is about, hidden for the rest. The answer
    // options and the chosen and correct index are kept from the others.
    QJsonObject hidden = whole;
    if (type == event_words::type::TURN) {
        QJsonObject question = hidden.value(wire::key::QUESTION).toObject();
        question.remove(wire::key::OPTIONS);
        hidden.insert(wire::key::QUESTION, question);
    } else if (type == event_words::type::ANSWER) {
        hidden.remove(wire::key::OPTION);
        hidden.remove(wire::key::CORRECT_INDEX);
    }
    // An event that names no player has actor -1, and then everyone gets the hidden version.
    const int actor =
        data.contains(wire::key::PLAYER) ? data.value(wire::key::PLAYER).toInt(-1) : -1;
    // The loop walks its own copy of the list, so a change to the room's members while sending
    // does not disturb it.
    const QList<int> members = room->members;
    for (int member : members) {
        const int seat = _lobby._seat_of(*room, member);
        // The check for seat >= 0 matters for members without a seat: their -1 would otherwise
        // equal an actor of -1 and get them the whole event.
        _lobby.send(member, seat >= 0 && seat == actor ? whole : hidden);
    }
}

// Builds the full state for one member. The figures are the same for all members; the answer
// options and the receiver's own seat are what differ.
QJsonObject TriviaRoomMatch::view(const Room& room, int member) const {
    const ZentaMatch& game = *_engine;
    const int mine = _lobby._seat_of(room, member);
    const bool question_phase = game.phase() == ZentaMatch::Phase::QUESTION;
    QJsonObject question = game.public_question();
    // Only the seat in turn sees the options. A member without a seat is ruled out first, whatever
    // the engine gives as the current seat.
    if (mine < 0 || mine != game.current())
        question.remove(wire::key::OPTIONS);
    const ZentaMatch::Action& action = game.turn().accion;
    QJsonObject chosen;
    // With no action chosen this stays an empty object, and the key is still sent.
    if (!action.is_empty())
        chosen = {{wire::key::KIND, action.tipo}, {wire::key::TARGET, action.objetivo}};
    QJsonArray seats;
    const QList<ZentaMatch::Player>& players = game.players();
    for (int seat = 0; seat < players.size(); ++seat) {
        const ZentaMatch::Player& p = players.at(seat);
        QJsonArray cards;
        for (const CardRecord& card : p.cards)
            cards.append(card.to_json());
        const QString look = room.seat_colors.value(seat);
        seats.append(QJsonObject{
            {wire::key::NAME, p.name},
            {wire::key::VECTOR, p.vector},
            {wire::key::HELP, p.ayuda},
            {wire::key::STOP, p.alto},
            {wire::key::STEAL, p.roba},
            {wire::key::CARDS, cards},
            {wire::key::LEGENDARIES, QJsonArray::fromStringList(p.legendaries)},
            {wire::key::CONNECTED, p.connected},
            {wire::key::CORRECT_ANSWERS, p.correct_answers},
            {wire::key::COLOR, look.isEmpty() ? LobbyServer::NETIZEN_COLORS.first() : look}});
    }
    // The stop and steal flags below are worked out for this seat, not for the member who receives
    // the view.
    const int current = game.current();
    // The turn time is held between 0 and TURN_SECONDS. It therefore reads full while an action
    // pause runs and 0 during the grace, when the server has not yet ended the turn.
    return {{wire::TYPE, wire::type::STATE},
            {wire::key::ROOM, room.code},
            {wire::key::PUBLIC, room.is_public},
            {wire::key::EVENT, room.event},
            {wire::key::PHASE, LobbyServer::PHASES.value(int(game.phase()))},
            {wire::key::ROUND, game.round_number()},
            {wire::key::FINAL_ROUND, game.is_time_up()},
            {wire::key::TURN, current},
            {wire::key::TURN_TIME, tenths(qBound(0.0, _turn_left - LobbyServer::TURN_GRACE,
                                                 double(ZentaMatch::TURN_SECONDS)))},
            {wire::key::GLOBAL_TIME, tenths(qMax(0.0, _global_left))},
            {wire::key::DECK, int(game.deck().size())},
            {wire::key::QUESTION, question},
            {wire::key::HELP_USED, game.turn().ayuda},
            {wire::key::ACTION, chosen},
            {wire::key::CAN_STOP, question_phase && game.can_use_alto(current)},
            {wire::key::CAN_STEAL, question_phase && game.can_use_roba(current)},
            {wire::key::PLAYERS, seats},
            {wire::key::YOUR_SEAT, mine},
            {wire::key::TABLE_PET, _lobby.table_pet}};
}

// Passes a player's message to the engine and returns the engine's reply. Whose turn it is and
// whether the move is allowed are not checked here.
QJsonObject TriviaRoomMatch::act(int seat, const QString& type, const QJsonObject& message) {
    if (type == wire::type::HELP)
        return _engine->use_help(seat);
    if (type == wire::type::ANSWER)
        return _engine->answer(seat, clamped(message.value(wire::key::OPTION)));
    if (type == wire::type::STOP)
        return _engine->select_alto(seat);
    // Target and position go through clamped, so an oversized number cannot wrap round to a valid
    // seat or card.
    if (type == wire::type::STEAL)
        return _engine->select_roba(seat, clamped(message.value(wire::key::TARGET)),
                                    clamped(message.value(wire::key::POSITION)));
    if (type == wire::type::CANCEL_ACTION)
        return _engine->cancel_action(seat);
    // Whatever matched none of the tests above is taken as a confirmation, so a new message type
    // needs its own branch before this line.
    return _engine->confirm(seat);
}

// The order matters: absences first, then the clocks, then the computer players. The first two can
// end the match, and nothing after that may go on using it.
void TriviaRoomMatch::tick(const std::shared_ptr<Room>& room, double delta) {
    // Held for the tick: ending the match releases the room's reference.
    const std::shared_ptr<RoomMatch> self = room->play.match;
    if (_engine->phase() == ZentaMatch::Phase::NOT_STARTED ||
        _engine->phase() == ZentaMatch::Phase::FINISHED)
        return;
    if (_withdraw_absent(room, delta))
        return;
    // The match and turn clocks.
    bool acted = false;
    _global_left -= delta;
    // The global clock keeps running below 0, so is_time_up is what stops time_up from being
    // called on every later tick.
    if (_global_left <= 0.0 && !_engine->is_time_up()) {
        _engine->time_up();
        acted = true;
    }
    _turn_left -= delta;
    // The phase is read again here because time_up may have changed it. The TURN event of the next
    // turn sets _turn_left anew in _relay.
    if (_turn_left <= 0.0 && _engine->phase() == ZentaMatch::Phase::QUESTION) {
        _engine->turn_timeout();
        acted = true;
    }
    // What the engine did is sent at once.
    if (acted) {
        _lobby._flush(room);
        if (room->play.match != self)
            return; // the match ended
    }
    // Computer players move.
    _bot_move(room, delta);
}

// Adds delta to the time away of each seat that is disconnected but not yet withdrawn. Returns
// true when the match was ended here, which tells tick to stop at once.
bool TriviaRoomMatch::_withdraw_absent(const std::shared_ptr<Room>& room, double delta) {
    // The tokens are copied first, so the loop does not depend on the room's seat map staying the
    // same during a withdrawal.
    const QList<QString> tokens = room->seats.keys();
    for (const QString& token : tokens) {
        const int seat = room->seats.value(token);
        // A seat that is connected or already withdrawn has no time away; dropping the entry makes
        // the next absence start from 0.
        if (room->abandoned.contains(token) || _engine->players().at(seat).connected) {
            _away.remove(seat);
            continue;
        }
        const double away = _away.value(seat, 0.0) + delta;
        // Reaching the limit exactly is enough to be withdrawn.
        if (away < LobbyServer::EDU_DISCONNECT_SECONDS) {
            _away.insert(seat, away);
            continue;
        }
        _away.remove(seat);
        _lobby._withdraw(*room, token, false);
        _lobby._broadcast(*room, {{wire::TYPE, wire::type::EVENT},
                                  {wire::key::KIND, QStringLiteral("retirado")},
                                  {wire::key::PLAYER, seat},
                                  {wire::key::REASON, QStringLiteral("desconexion")},
                                  {wire::key::ROOM, room->code}});
        // Checked after each withdrawal, so the match ends with the last person even if computer
        // players still have seats.
        if (room->members.isEmpty() || _lobby._all_withdrawn(*room)) {
            _lobby._end_match(room);
            return true;
        }
    }
    return false;
}

// Makes at most one move per call, and only when the seat in turn is a computer player whose wait
// has run out.
void TriviaRoomMatch::_bot_move(const std::shared_ptr<Room>& room, double delta) {
    if (_engine->phase() != ZentaMatch::Phase::QUESTION)
        return;
    const int seat = _engine->current();
    const std::shared_ptr<BotBrain> bot = _bots.value(seat);
    if (bot == nullptr)
        return;
    _bot_wait -= delta;
    if (_bot_wait > 0.0)
        return;
    const QJsonObject decision = bot->next_action(*_engine, _global_left);
    const QString kind = decision.value(wire::key::KIND).toString();
    bool selected = false;
    // An action counts as selected only if the engine answers ok. On a refusal, or any other kind
    // of decision, the player answers the question instead, so it does not stall the turn.
    if (kind == QStringLiteral("alto"))
        selected = _engine->select_alto(seat).value(QStringLiteral("ok")).toBool();
    else if (kind == QStringLiteral("roba"))
        selected = _engine
                       ->select_roba(seat, decision.value(wire::key::TARGET).toInt(-1),
                                     decision.value(wire::key::POSITION).toInt(-1))
                       .value(QStringLiteral("ok"))
                       .toBool();
    if (selected)
        _engine->confirm(seat);
    else
        _engine->answer(seat, bot->next_answer(*_engine));
    // The seat now in turn may be a computer player too. It gets a fresh wait, as a wait left at
    // or below 0 would let it move on the very next tick.
    if (_engine->phase() == ZentaMatch::Phase::QUESTION)
        if (const auto next = _bots.value(_engine->current()))
            _bot_wait = next->think_time(*_engine);
    _lobby._flush(room);
}

// ---- results ----

void TriviaRoomMatch::_abandon_results(Room& room, bool ranked) {
    // Used when the match stopped before it was finished. Only those who abandoned a ranked match
    // lose or gain anything; the others get no change and no record.
    if (!ranked)
        return;
    const int n = int(_engine->players().size());
    const bool with_bots = !_bots.isEmpty();
    for (const QString& token : std::as_const(room.abandoned)) {
        // A token without a seat took no part in the match and is passed over.
        if (!room.seats.contains(token))
            continue;
        int change = Ranking::abandon_change(n, with_bots);
        // Leaving by choice adds an extra amount on top of the usual change, as in record_results.
        if (_lobby._counts_voluntary(room, token))
            change += Ranking::edu_abandon_extra(with_bots);
        _lobby.apply_ranked(room.identities.value(token), change);
        _lobby._tell_withdrawn(room, token, change);
    }
}

// Stores the outcome for each seated person. A match that did not reach FINISHED has no usable
// scores, so only its abandonments are settled.
void TriviaRoomMatch::record_results(Room& room) {
    const ZentaMatch& game = *_engine;
    const int n = int(game.players().size());
    const bool ranked = LobbyServer::_ranked(room);
    const bool with_bots = !_bots.isEmpty();
    if (game.phase() != ZentaMatch::Phase::FINISHED) {
        _abandon_results(room, ranked);
        return;
    }
    // Scores and changes.
    const QList<ZentaMatch::ScoreRow> scores = game.scores();
    const QList<int> winners = game.winners();
    QMap<int, int> changes;
    // In an unranked match changes stays empty and reads as 0 for each seat below.
    if (ranked) {
        QList<QJsonObject> rows;
        for (const ZentaMatch::ScoreRow& row : scores)
            rows.append(row.to_json());
        QList<int> abandoned_seats;
        for (const QString& token : std::as_const(room.abandoned))
            if (room.seats.contains(token))
                abandoned_seats.append(room.seats.value(token));
        changes = Ranking::changes(rows, abandoned_seats, with_bots);
        // The extra for leaving by choice comes after Ranking::changes, so it touches only the
        // leaver's own seat and not the sums of the others.
        for (const QString& token : std::as_const(room.abandoned))
            if (room.seats.contains(token) && _lobby._counts_voluntary(room, token))
                changes[room.seats.value(token)] += Ranking::edu_abandon_extra(with_bots);
    }
    // Places: equal totals share the better place.
    QHash<int, int> total_of;
    for (const ZentaMatch::ScoreRow& row : scores)
        total_of.insert(row.jugador, row.total);
    // A place is 1 plus the number of seats with a strictly higher total: totals of 9, 7, 7 and 4
    // give places 1, 2, 2 and 4. Computer players are counted as well.
    auto place_of = [&total_of](int seat) {
        int place = 1;
        for (auto it = total_of.cbegin(); it != total_of.cend(); ++it)
            if (it.value() > total_of.value(seat))
                ++place;
        return place;
    };
    // Each seated human.
    const qint64 now = qint64(_lobby.event_clock());
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it) {
        const QString& token = it.key();
        const int seat = it.value();
        const QString identity = room.identities.value(token);
        const int change = changes.value(seat, 0);
        const int place = place_of(seat);
        if (ranked)
            _lobby.apply_ranked(identity, change);
        // Someone who abandoned still takes the ranked change above, but gets no match in the
        // totals, streak or history.
        if (!room.abandoned.contains(token)) {
            const ZentaMatch::Player& p = game.players().at(seat);
            QJsonArray answers;
            for (const ZentaMatch::AnswerRecord& a : p.answer_log)
                answers.append(a.to_json());
            const bool won = winners.contains(seat);
            // modo is the number of seats as text, such as "4". It is never "1vs1", so
            // record_match treats the score as one that can set mejor_puntaje.
            QJsonObject detail{{QStringLiteral("fecha"), now},
                               {QStringLiteral("modo"), QString::number(n)},
                               {QStringLiteral("privada"), !room.is_public},
                               {QStringLiteral("puesto"), place},
                               {QStringLiteral("jugadores"), n},
                               {QStringLiteral("resultado"),
                                won ? QStringLiteral("victoria") : QStringLiteral("derrota")},
                               {QStringLiteral("respuestas"), answers}};
            // The key is present only in ranked matches, and record_match copies it to the history
            // only when it is there.
            if (ranked)
                detail.insert(QStringLiteral("cambio_pr"), change);
            _lobby.stats->record_match(identity, won, p.answers, p.correct_answers, p.timeouts,
                                       total_of.value(seat), detail);
        }
        // Kept for everyone with a seat, those who abandoned included.
        _lobby._keep_pending_result(room, token,
                                    {{wire::key::PLACE, place},
                                     {wire::key::PLAYERS, n},
                                     {wire::key::REASON, game.finish_reason()}},
                                    ranked, change);
    }
    // Runs after the loop, when the changes and records of all seats have been handed over.
    _lobby._send_played_profiles(room, ranked, changes);
    // In an unranked match those who withdrew are told a change of 0.
    for (const QString& token : std::as_const(room.abandoned))
        if (room.seats.contains(token))
            _lobby._tell_withdrawn(room, token, changes.value(room.seats.value(token), 0));
}
