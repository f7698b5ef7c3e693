// The duel of a room: the engine's creation, its events filtered per seat, each member's duel
// view, the round clock, the computer player's moves and the results.
#include "server/duel_room_match.h"

#include <cmath>

#include "core/event_words.h"
#include "core/pvp_match.h"
#include "net/ranking.h"
#include "net/wire.h"
#include "server/pvp_bot.h"
#include "server/stats_store.h"

namespace {

// Rounds to one decimal, so 12.34 becomes 12.3.
double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

// What the other seat may see of a committed move.
QJsonObject public_move(const QJsonObject& move) {
    // An empty move means the seat has committed nothing; it stays empty rather than gaining a
    // blank kind.
    if (move.isEmpty())
        return {};
    const QString kind = move.value(wire::key::KIND).toString();
    QJsonObject shown{{wire::key::KIND, kind}};
    // An attack shows the card it was played with; a shield or a trade shows only its kind.
    if (kind == QStringLiteral("ataque"))
        shown.insert(wire::key::VISIBLE, move.value(wire::key::CARD));
    else if (kind == QStringLiteral("comodin") && move.contains(wire::key::WILDCARD))
        shown.insert(wire::key::WILDCARD, move.value(wire::key::WILDCARD));
    else if (kind == QStringLiteral("especial") && move.contains(wire::key::SPECIAL))
        shown.insert(wire::key::SPECIAL, move.value(wire::key::SPECIAL));
    // The result is built up from the kind, so a field not copied above stays hidden, including
    // one added to moves later.
    return shown;
}

// The event as seen from `seat` (-1: no seat).
QJsonObject duel_view(const QString& type, const QJsonObject& data, int seat) {
    // A missing player reads as -1, the same value as a viewer without a seat. The checks below
    // therefore also ask for seat >= 0; otherwise such a viewer would match and get the full data.
    const int actor = data.value(wire::key::PLAYER).toInt(-1);
    // The array index is the seat: the viewer's own move stays whole and the others are reduced.
    // With seat 1, entry 0 is reduced and entry 1 kept; with seat -1 both are reduced.
    if (type == event_words::type::REVEAL) {
        QJsonObject view = data;
        QJsonArray moves = data.value(wire::key::ACTIONS).toArray();
        for (int i = 0; i < moves.size(); ++i)
            if (i != seat)
                moves[i] = public_move(moves.at(i).toObject());
        view.insert(wire::key::ACTIONS, moves);
        return view;
    }
    // Only the attacker gets the card; the remaining fields go to everyone.
    if (type == event_words::type::ATTACK) {
        if (actor == seat && seat >= 0)
            return data;
        QJsonObject view = data;
        view.remove(wire::key::CARD);
        return view;
    }
    // Everyone but the acting player learns just who acted. The view is made anew, so further
    // fields in these events stay private by default.
    if (type == event_words::type::LOADER || type == event_words::type::CLIPPER) {
        if (actor == seat && seat >= 0)
            return data;
        return {{wire::key::PLAYER, actor}};
    }
    // Here the card belongs to the target's view, not the actor's: even the player who caused the
    // event gets it without the card.
    if (type == event_words::type::JACKWARE) {
        const int target = data.value(wire::key::TARGET).toInt(-1);
        if (target == seat && seat >= 0)
            return data;
        QJsonObject view = data;
        view.remove(wire::key::CARD);
        return view;
    }
    // Other event types pass unchanged to every member, so an event that carries private data
    // needs its own branch above.
    return data;
}
} // namespace

DuelRoomMatch::DuelRoomMatch(LobbyServer& lobby, std::shared_ptr<PvpMatch> engine)
    : EngineRoomMatch(lobby, std::move(engine)) {}

QString DuelRoomMatch::mode() const {
    return QStringLiteral("pvp");
}

bool DuelRoomMatch::failed() const {
    return false;
}

void DuelRoomMatch::prepare(const std::shared_ptr<Room>& room, const QStringList& bot_names) {
    // The engine's seats follow the names, so the computer player has the last.
    if (!bot_names.isEmpty())
        _bot = std::make_shared<PvpBot>(int(seat_names().indexOf(bot_names.first())), _lobby.rng);
    // Either key is enough to configure both values, with the engine's constant passed along for
    // each. With neither key the engine keeps the settings it was created with.
    const QJsonObject& rules = room->event_rules;
    if (rules.contains(QStringLiteral("rondas")) || rules.contains(QStringLiteral("resistencia")))
        _engine->configure(int(LobbyServer::whole_number(rules.value(QStringLiteral("rondas")),
                                                         PvpMatch::MAX_ROUNDS)),
                           int(LobbyServer::whole_number(rules.value(QStringLiteral("resistencia")),
                                                         PvpMatch::RESISTANCE)));
    // The room owns this match, which owns the engine, which holds the connection. A shared
    // pointer in the lambda would close that circle and keep all of them alive.
    std::weak_ptr<Room> weak = room;
    // The engine is the connection's context: the relay goes with it.
    QObject::connect(
        _engine.get(), &PvpMatch::event, _engine.get(),
        [this, weak](const QString& type, const QJsonObject& data) { _relay(weak, type, data); });
}

void DuelRoomMatch::start(const QList<int>& left) {
    // Forfeits come after the start because they are meant to end a running duel. The relay must
    // already be connected by prepare(), or events emitted here would reach nobody.
    _engine->start();
    // A seat left during loading loses as soon as the duel starts.
    for (int seat : left)
        _engine->forfeit(seat);
}

void DuelRoomMatch::set_connected(int seat, bool connected) {
    _engine->set_connected(seat, connected);
}

void DuelRoomMatch::leave(int seat) {
    _engine->forfeit(seat);
}

void DuelRoomMatch::_relay(const std::weak_ptr<Room>& weak, const QString& type,
                           const QJsonObject& data) {
    const std::shared_ptr<Room> room = weak.lock();
    // Drops events once the room is gone or holds another match, so an old engine cannot write
    // into a newer duel's view.
    if (room == nullptr || room->play.match.get() != this)
        return;
    // Each round event restarts both clocks. The round clock includes the grace, which the clients
    // are not shown; the computer player draws a new think time.
    if (type == event_words::type::ROUND) {
        _round_left = PvpMatch::ROUND_SECONDS + LobbyServer::TURN_GRACE;
        if (_bot != nullptr)
            _bot_wait = _bot->think_time();
    }
    // A copy, so the loop stays valid even if the member list changes while messages go out.
    const QList<int> members = room->members;
    for (int member : members) {
        // Filtered separately for each member by seat. The envelope fields are inserted
        // afterwards, so they win over fields of the same name in the event's data.
        QJsonObject view = duel_view(type, data, _lobby._seat_of(*room, member));
        view.insert(wire::TYPE, wire::type::PVP_EVENT);
        view.insert(wire::key::KIND, type);
        view.insert(wire::key::ROOM, room->code);
        _lobby.send(member, view);
    }
}

// Builds the complete state for one member, who needs no earlier events to draw the duel. The
// shared part shows opponents only as counts and flags: the size of a hand, and whether a move is
// committed but not which.
QJsonObject DuelRoomMatch::view(const Room& room, int member) const {
    const PvpMatch& duel = *_engine;
    const int mine = _lobby._seat_of(room, member);
    QJsonArray seats;
    const QList<PvpMatch::Player>& players = duel.players();
    for (int seat = 0; seat < players.size(); ++seat) {
        const PvpMatch::Player& p = players.at(seat);
        const QString look = room.seat_colors.value(seat);
        seats.append(QJsonObject{
            {wire::key::NAME, p.name},
            {wire::key::RESISTANCE, p.resistance},
            {wire::key::CARDS, int(p.hand.size())},
            {wire::key::CONNECTED, p.connected},
            {wire::key::CONFIRMED, !duel.actions().at(size_t(seat)).isEmpty()},
            {wire::key::COLOR, look.isEmpty() ? LobbyServer::NETIZEN_COLORS.first() : look},
            {wire::key::ABSENT_ROUNDS, p.absent_rounds}});
    }
    QJsonArray catalogue;
    for (const QString& name : duel.catalog())
        catalogue.append(duel.card_info().value(name).to_json());
    // The round time leaves out the grace and is held between 0 and the round's length, so it
    // shows 0 while the grace runs and the engine still waits.
    QJsonObject snapshot{
        {wire::TYPE, wire::type::PVP_STATE},
        {wire::key::ROOM, room.code},
        {wire::key::PUBLIC, room.is_public},
        {wire::key::EVENT, room.event},
        {wire::key::ROUND, duel.round_number()},
        {wire::key::ROUNDS, duel.max_rounds()},
        {wire::key::START_RESISTANCE, duel.start_resistance()},
        {wire::key::PHASE, PvpMatch::phase_name(duel.phase())},
        {wire::key::ROUND_TIME, tenths(qBound(0.0, _round_left - LobbyServer::TURN_GRACE,
                                              double(PvpMatch::ROUND_SECONDS)))},
        {wire::key::DECK, int(duel.deck().size())},
        {wire::key::PLAYERS, seats},
        {wire::key::YOUR_SEAT, mine},
        {wire::key::CATALOGUE, catalogue}};
    // Only a seated member gets the engine's private view. Keys already in the snapshot are kept,
    // so the engine's view adds fields but cannot replace the shared ones.
    if (mine >= 0) {
        const QJsonObject own = duel.view_for(mine);
        for (auto it = own.begin(); it != own.end(); ++it)
            if (!snapshot.contains(it.key()))
                snapshot.insert(it.key(), it.value());
    }
    return snapshot;
}

void DuelRoomMatch::tick(const std::shared_ptr<Room>& room, double delta) {
    // Held for the tick: ending the match releases the room's reference.
    const std::shared_ptr<RoomMatch> self = room->play.match;
    // Both clocks stand still outside the choosing phase.
    if (_engine->phase() != PvpMatch::Phase::CHOOSING)
        return;
    _round_left -= delta;
    // The computer player goes before the timeout check, so on a tick where both fall due its move
    // is committed first. The tick ends there, and a timeout still due waits for the next one.
    if (_bot_move(delta)) {
        _lobby._flush(room);
        return;
    }
    // Reached only after the grace has also run out, which leaves room for a move sent at the last
    // moment to arrive.
    if (_round_left <= 0.0) {
        _engine->round_timeout();
        _lobby._flush(room);
    }
}

bool DuelRoomMatch::_bot_move(double delta) {
    // A non-empty action means the computer player has already committed this round, so its wait
    // stops counting.
    if (_bot == nullptr || !_engine->actions().at(size_t(_bot->seat)).isEmpty())
        return false;
    _bot_wait -= delta;
    if (_bot_wait > 0.0)
        return false;
    // The wait is not reset here. If both commits are refused it stays at or below zero and the
    // next tick tries again, unless a new round has set it.
    const QJsonObject result = _engine->commit(_bot->seat, _bot->choose(*_engine));
    if (!result.value(QStringLiteral("ok")).toBool()) {
        // Refused: an attack with the first card of its hand (tried again next tick if that
        // is refused too).
        const QJsonArray hand =
            _engine->view_for(_bot->seat).value(QStringLiteral("mano")).toArray();
        const QString first =
            hand.isEmpty() ? QString()
                           : hand.first().toObject().value(QStringLiteral("malware")).toString();
        _engine->commit(_bot->seat,
                        {{wire::key::KIND, QStringLiteral("ataque")}, {wire::key::CARD, first}});
    }
    // True even when the fallback was refused; the caller then flushes the room and skips its
    // timeout check for this tick.
    return true;
}

// ---- results ----

bool DuelRoomMatch::_loser_abandoned(Room& room, const QString& token) {
    if (room.play.voluntary.contains(token))
        return true;
    // The drop count is consulted only when the duel ended by disconnection; a loss in play never
    // counts as abandonment through it.
    return _engine->finish_reason() == QStringLiteral("desconexion") &&
           _lobby._counts_voluntary(room, token);
}

void DuelRoomMatch::record_results(Room& room) {
    const PvpMatch& duel = *_engine;
    // Results of an unfinished duel are never recorded.
    if (duel.phase() != PvpMatch::Phase::FINISHED)
        return;
    const bool ranked = LobbyServer::_ranked(room);
    const bool with_bot = _bot != nullptr;
    const int winner = duel.winner();
    // Turns the room's token-to-seat map around, to find the loser's token from its seat.
    QHash<int, QString> token_of_seat;
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        token_of_seat.insert(it.value(), it.key());
    // Rating changes, with the abandonment costs.
    QMap<int, int> changes;
    // In an unranked duel the map stays empty and every change below reads as 0.
    if (ranked) {
        changes = Ranking::pvp_changes(winner, with_bot);
        // The other of seats 0 and 1: winner 1 gives loser 0. A draw (-1) would give 2, which the
        // winner >= 0 test keeps out. A losing seat without a token keeps its normal change.
        const int loser = 1 - winner;
        if (winner >= 0 && token_of_seat.contains(loser) &&
            _loser_abandoned(room, token_of_seat.value(loser)))
            changes[loser] = Ranking::pvp_abandon(with_bot);
    }
    auto result_of = [winner](int seat) {
        if (winner < 0)
            return QStringLiteral("empate");
        return seat == winner ? QStringLiteral("victoria") : QStringLiteral("derrota");
    };
    // Each seat's record and pending result.
    const qint64 now = qint64(_lobby.event_clock());
    // Walks the seats that have a token. All records of one duel carry the same time, since the
    // clock was read once before the loop.
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it) {
        const QString& token = it.key();
        const int seat = it.value();
        const QString identity = room.identities.value(token);
        const int change = changes.value(seat, 0);
        // Applied before the abandonment check, so a player who left still takes the rating
        // change.
        if (ranked)
            _lobby.apply_ranked(identity, change);
        // Those who abandoned get no match record here, though their pending result is kept below.
        // In a draw neither seat equals the winner, so both are recorded as not won, with "empate"
        // in the detail.
        if (!room.abandoned.contains(token)) {
            QJsonObject detail{{QStringLiteral("fecha"), now},
                               {QStringLiteral("modo"), QStringLiteral("1vs1")},
                               {QStringLiteral("privada"), !room.is_public},
                               {QStringLiteral("resultado"), result_of(seat)}};
            if (ranked)
                detail.insert(QStringLiteral("cambio_pr"), change);
            _lobby.stats->record_match(identity, seat == winner, 0, 0,
                                       duel.players().at(seat).timeouts, 0, detail);
        }
        _lobby._keep_pending_result(
            room, token,
            {{wire::key::RESULT, result_of(seat)}, {wire::key::REASON, duel.finish_reason()}},
            ranked, change);
    }
    // Sent after the loop, when every seat's rating change has been applied.
    _lobby._send_played_profiles(room, ranked, changes);
    for (const QString& token : std::as_const(room.abandoned))
        _lobby._tell_withdrawn(room, token, changes.value(room.seats.value(token), 0));
}
