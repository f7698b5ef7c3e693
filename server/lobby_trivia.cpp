// The trivia match relay: the engine's creation for a room, its events filtered per seat, the
// players' actions, each member's match view, the turn and match clocks, withdrawal of seats
// away too long, and the computer players' turns.
#include "server/lobby_server.h"

#include <cmath>

#include "core/zenta_match.h"
#include "net/wire.h"
#include "server/bot_brain.h"

namespace {

double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}
} // namespace

void LobbyServer::_start_trivia(const std::shared_ptr<Room>& room, int bots) {
    QStringList bot_names;
    const QStringList names = _match_names(*room, bots, bot_names);

    auto game = std::make_shared<ZentaMatch>(bank, names, _engine_seed());
    if (!game->setup_error().isEmpty()) {
        qWarning("LobbyServer: la partida de la sala %s no se pudo armar: %s",
                 qUtf8Printable(room->code), qUtf8Printable(game->setup_error()));
        _broadcast(*room, {{wire::TYPE, wire::type::ERROR},
                           {wire::key::CODE, QStringLiteral("error_servidor")}});
        return;
    }
    room->play.game = game;
    QStringList seat_names;
    for (const ZentaMatch::Player& p : game->players())
        seat_names.append(p.name);
    _seat_members(*room, seat_names);
    for (const QString& name : bot_names) {
        const int seat = game->index_of(name);
        room->play.bots.insert(seat, std::make_shared<BotBrain>(seat, rng));
    }
    const int seats = int(names.size());
    const qint64 minutes =
        whole_number(room->event_rules.value(QStringLiteral("duracion_minutos")), 0);
    room->play.global_left =
        minutes > 0 ? double(minutes) * 60.0 : double(ZentaMatch::match_seconds(seats));
    for (const auto& [legendary, chance] : game->legendary_chances()) {
        const QString rule = legendary == QStringLiteral("Fileless")
                                 ? QStringLiteral("probabilidad_fileless")
                                 : QStringLiteral("probabilidad_especial");
        const QJsonValue value = room->event_rules.value(rule);
        if (value.isDouble())
            game->set_legendary_chance(legendary, value.toDouble());
    }
    _open_match(*room);
    std::weak_ptr<Room> weak = room;
    QObject::connect(game.get(), &ZentaMatch::event, game.get(),
                     [this, weak](const QString& type, const QJsonObject& data) {
                         _on_trivia_event(weak, type, data);
                     });
    _begin_loading(room);
    // The friends' view of the members' state ("en_partida") joins here with the friends
    // handlers.
}

void LobbyServer::_on_trivia_event(const std::weak_ptr<Room>& weak, const QString& type,
                                   const QJsonObject& data) {
    const std::shared_ptr<Room> room = weak.lock();
    if (room == nullptr || room->play.game == nullptr)
        return;
    const ZentaMatch& game = *room->play.game;
    if (type == QStringLiteral("respuesta"))
        room->play.turn_answered = true;
    if (type == QStringLiteral("alto") || type == QStringLiteral("roba"))
        room->play.action_pause = room->play.turn_answered ? ACTION_PAUSE : ACTION_ONLY_PAUSE;
    if (type == QStringLiteral("turno")) {
        room->play.turn_left = ZentaMatch::TURN_SECONDS + TURN_GRACE + room->play.action_pause;
        if (const auto bot = room->play.bots.value(game.current()))
            room->play.bot_wait = bot->think_time(game) + room->play.action_pause;
        room->play.action_pause = 0.0;
        room->play.turn_answered = false;
    }
    QJsonObject whole = data;
    if (type == QStringLiteral("ayuda")) {
        whole.remove(QStringLiteral("pista"));
        whole.remove(wire::key::IMAGE);
    }
    whole.insert(wire::TYPE, QStringLiteral("evento"));
    whole.insert(wire::key::KIND, type);
    QJsonObject hidden = whole;
    if (type == QStringLiteral("turno")) {
        QJsonObject question = hidden.value(wire::key::QUESTION).toObject();
        question.remove(wire::key::OPTIONS);
        hidden.insert(wire::key::QUESTION, question);
    } else if (type == QStringLiteral("respuesta")) {
        hidden.remove(wire::key::OPTION);
        hidden.remove(wire::key::CORRECT_INDEX);
    }
    const int actor =
        data.contains(wire::key::PLAYER) ? data.value(wire::key::PLAYER).toInt(-1) : -1;
    const QList<int> members = room->members;
    for (int member : members) {
        const int seat = _seat_of(*room, member);
        send(member, seat >= 0 && seat == actor ? whole : hidden);
    }
}

QJsonObject LobbyServer::_match_snapshot(const Room& room, int member) const {
    const ZentaMatch& game = *room.play.game;
    const int mine = _seat_of(room, member);
    const bool question_phase = game.phase() == ZentaMatch::Phase::QUESTION;
    QJsonObject question = game.public_question();
    if (mine < 0 || mine != game.current())
        question.remove(wire::key::OPTIONS);
    const ZentaMatch::Action& action = game.turn().accion;
    QJsonObject chosen;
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
        seats.append(
            QJsonObject{{wire::key::NAME, p.name},
                        {wire::key::VECTOR, p.vector},
                        {wire::key::HELP, p.ayuda},
                        {wire::key::STOP, p.alto},
                        {wire::key::STEAL, p.roba},
                        {wire::key::CARDS, cards},
                        {wire::key::LEGENDARIES, QJsonArray::fromStringList(p.legendaries)},
                        {wire::key::CONNECTED, p.connected},
                        {wire::key::CORRECT_ANSWERS, p.correct_answers},
                        {wire::key::COLOR, look.isEmpty() ? NETIZEN_COLORS.first() : look}});
    }
    const int current = game.current();
    return {{wire::TYPE, wire::type::STATE},
            {wire::key::ROOM, room.code},
            {wire::key::PUBLIC, room.is_public},
            {wire::key::EVENT, room.event},
            {wire::key::PHASE, PHASES.value(int(game.phase()))},
            {wire::key::ROUND, game.round_number()},
            {wire::key::FINAL_ROUND, game.is_time_up()},
            {wire::key::TURN, current},
            {wire::key::TURN_TIME, tenths(qBound(0.0, room.play.turn_left - TURN_GRACE,
                                                 double(ZentaMatch::TURN_SECONDS)))},
            {wire::key::GLOBAL_TIME, tenths(qMax(0.0, room.play.global_left))},
            {wire::key::DECK, int(game.deck().size())},
            {wire::key::QUESTION, question},
            {wire::key::HELP_USED, game.turn().ayuda},
            {wire::key::ACTION, chosen},
            {wire::key::CAN_STOP, question_phase && game.can_use_alto(current)},
            {wire::key::CAN_STEAL, question_phase && game.can_use_roba(current)},
            {wire::key::PLAYERS, seats},
            {wire::key::YOUR_SEAT, mine},
            {wire::key::TABLE_PET, table_pet}};
}

void LobbyServer::_on_trivia_action(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const std::shared_ptr<Room> room = p.room.isEmpty() ? nullptr : _room_ptr(p.room);
    if (room == nullptr || room->play.game == nullptr ||
        room->play.game->phase() == ZentaMatch::Phase::FINISHED) {
        _error(connection, QStringLiteral("sin_partida"));
        return;
    }
    // Held for the call: the engine's events may end the match and clear the room's field.
    const std::shared_ptr<ZentaMatch> game = room->play.game;
    const int seat = room->seats.value(p.token, -1);
    const QString type = message.value(wire::TYPE).toString();
    QJsonObject result;
    if (type == wire::type::HELP)
        result = game->use_help(seat);
    else if (type == wire::type::ANSWER)
        // Clamped, not truncated: 2^32 + 2 must not become option 2.
        result = game->answer(
            seat, int(qBound(qint64(-1), whole_number(message.value(wire::key::OPTION), -1),
                             qint64(INT_MAX))));
    else if (type == wire::type::STOP)
        result = game->select_alto(seat);
    else if (type == wire::type::STEAL)
        result = game->select_roba(
            seat,
            int(qBound(qint64(-1), whole_number(message.value(wire::key::TARGET), -1),
                       qint64(INT_MAX))),
            int(qBound(qint64(-1), whole_number(message.value(wire::key::POSITION), -1),
                       qint64(INT_MAX))));
    else if (type == wire::type::CANCEL_ACTION)
        result = game->cancel_action(seat);
    else
        result = game->confirm(seat);
    // A refused move changes nothing, so nothing else is sent.
    if (!result.value(QStringLiteral("ok")).toBool()) {
        _error(connection, result.value(QStringLiteral("error")).toString());
        return;
    }
    if (type == wire::type::HELP)
        send(connection, {{wire::TYPE, wire::type::HINT},
                          {wire::key::TEXT, result.value(QStringLiteral("pista"))},
                          {wire::key::IMAGE, result.value(QStringLiteral("imagen"))}});
    _flush(room);
}

void LobbyServer::_trivia_tick(const std::shared_ptr<Room>& room, double delta) {
    const std::shared_ptr<ZentaMatch> game = room->play.game;
    if (game->phase() == ZentaMatch::Phase::NOT_STARTED ||
        game->phase() == ZentaMatch::Phase::FINISHED)
        return;
    // Seats away too long are withdrawn.
    const QList<QString> tokens = room->seats.keys();
    for (const QString& token : tokens) {
        const int seat = room->seats.value(token);
        if (room->abandoned.contains(token) || game->players().at(seat).connected) {
            room->play.away.remove(seat);
            continue;
        }
        const double away = room->play.away.value(seat, 0.0) + delta;
        if (away < EDU_DISCONNECT_SECONDS) {
            room->play.away.insert(seat, away);
            continue;
        }
        room->play.away.remove(seat);
        _withdraw(*room, token, false);
        _broadcast(*room, {{wire::TYPE, wire::type::EVENT},
                           {wire::key::KIND, QStringLiteral("retirado")},
                           {wire::key::PLAYER, seat},
                           {wire::key::REASON, QStringLiteral("desconexion")},
                           {wire::key::ROOM, room->code}});
        bool all_withdrawn = true;
        for (auto it = room->seats.cbegin(); it != room->seats.cend(); ++it)
            all_withdrawn = all_withdrawn && room->abandoned.contains(it.key());
        if (room->members.isEmpty() || all_withdrawn) {
            _end_match(room);
            return;
        }
    }
    // The match and turn clocks.
    bool acted = false;
    room->play.global_left -= delta;
    if (room->play.global_left <= 0.0 && !game->is_time_up()) {
        game->time_up();
        acted = true;
    }
    room->play.turn_left -= delta;
    if (room->play.turn_left <= 0.0 && game->phase() == ZentaMatch::Phase::QUESTION) {
        game->turn_timeout();
        acted = true;
    }
    // What the engine did is sent at once.
    if (acted) {
        _flush(room);
        if (room->play.game != game)
            return; // the match ended
    }
    // Computer players move.
    _bot_move(room, delta);
}

void LobbyServer::_bot_move(const std::shared_ptr<Room>& room, double delta) {
    const std::shared_ptr<ZentaMatch> game = room->play.game;
    if (game == nullptr || game->phase() != ZentaMatch::Phase::QUESTION)
        return;
    const int seat = game->current();
    const std::shared_ptr<BotBrain> bot = room->play.bots.value(seat);
    if (bot == nullptr)
        return;
    room->play.bot_wait -= delta;
    if (room->play.bot_wait > 0.0)
        return;
    const QJsonObject decision = bot->next_action(*game, room->play.global_left);
    const QString kind = decision.value(QStringLiteral("tipo")).toString();
    bool selected = false;
    if (kind == QStringLiteral("alto"))
        selected = game->select_alto(seat).value(QStringLiteral("ok")).toBool();
    else if (kind == QStringLiteral("roba"))
        selected = game->select_roba(seat, decision.value(QStringLiteral("objetivo")).toInt(-1),
                                     decision.value(QStringLiteral("posicion")).toInt(-1))
                       .value(QStringLiteral("ok"))
                       .toBool();
    if (selected)
        game->confirm(seat);
    else
        game->answer(seat, bot->next_answer(*game));
    if (game->phase() == ZentaMatch::Phase::QUESTION)
        if (const auto next = room->play.bots.value(game->current()))
            room->play.bot_wait = next->think_time(*game);
    _flush(room);
}
