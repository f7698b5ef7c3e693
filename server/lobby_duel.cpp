// The duel relay: the engine's creation for a room, its events filtered per seat, the players'
// moves, each member's duel view, the round clock and the computer player's moves.
#include "server/lobby_server.h"

#include <cmath>

#include "core/pvp_match.h"
#include "net/wire.h"
#include "server/pvp_bot.h"

namespace {

double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

// What the other seat may see of a committed move.
QJsonObject public_move(const QJsonObject& move) {
    if (move.isEmpty())
        return {};
    const QString kind = move.value(wire::key::KIND).toString();
    QJsonObject shown{{wire::key::KIND, kind}};
    // An attack shows the card it was played with; a shield or a trade shows only its kind.
    if (kind == QStringLiteral("ataque"))
        shown.insert(QStringLiteral("visible"), move.value(wire::key::CARD));
    else if (kind == QStringLiteral("comodin") && move.contains(wire::key::WILDCARD))
        shown.insert(wire::key::WILDCARD, move.value(wire::key::WILDCARD));
    else if (kind == QStringLiteral("especial") && move.contains(wire::key::SPECIAL))
        shown.insert(wire::key::SPECIAL, move.value(wire::key::SPECIAL));
    return shown;
}

// The event as seen from `seat` (-1: no seat).
QJsonObject duel_view(const QString& type, const QJsonObject& data, int seat) {
    const int actor = data.value(wire::key::PLAYER).toInt(-1);
    if (type == QStringLiteral("revelacion")) {
        QJsonObject view = data;
        QJsonArray moves = data.value(wire::key::ACTIONS).toArray();
        for (int i = 0; i < moves.size(); ++i)
            if (i != seat)
                moves[i] = public_move(moves.at(i).toObject());
        view.insert(wire::key::ACTIONS, moves);
        return view;
    }
    if (type == QStringLiteral("ataque")) {
        if (actor == seat && seat >= 0)
            return data;
        QJsonObject view = data;
        view.remove(wire::key::CARD);
        return view;
    }
    if (type == QStringLiteral("loader") || type == QStringLiteral("clipper")) {
        if (actor == seat && seat >= 0)
            return data;
        return {{wire::key::PLAYER, actor}};
    }
    if (type == QStringLiteral("jackware")) {
        const int target = data.value(wire::key::TARGET).toInt(-1);
        if (target == seat && seat >= 0)
            return data;
        QJsonObject view = data;
        view.remove(wire::key::CARD);
        return view;
    }
    return data;
}
} // namespace

void LobbyServer::_start_duel(const std::shared_ptr<Room>& room, int bots) {
    QStringList bot_names;
    const QStringList names = _match_names(*room, bots, bot_names);

    auto duel = std::make_shared<PvpMatch>(bank, names, _engine_seed());
    if (!duel->setup_error().isEmpty()) {
        qWarning("LobbyServer: el duelo de la sala %s no se pudo armar: %s",
                 qUtf8Printable(room->code), qUtf8Printable(duel->setup_error()));
        _broadcast(*room, {{wire::TYPE, wire::type::ERROR},
                           {wire::key::CODE, QStringLiteral("error_servidor")}});
        return;
    }
    room->play.pvp = duel;
    _seat_members(*room, names);
    if (!bot_names.isEmpty())
        room->play.pvp_bot = std::make_shared<PvpBot>(int(names.indexOf(bot_names.first())), rng);
    const QJsonObject& rules = room->event_rules;
    if (rules.contains(QStringLiteral("rondas")) || rules.contains(QStringLiteral("resistencia")))
        duel->configure(
            int(whole_number(rules.value(QStringLiteral("rondas")), PvpMatch::MAX_ROUNDS)),
            int(whole_number(rules.value(QStringLiteral("resistencia")), PvpMatch::RESISTANCE)));
    _open_match(*room);
    std::weak_ptr<Room> weak = room;
    QObject::connect(duel.get(), &PvpMatch::event, duel.get(),
                     [this, weak](const QString& type, const QJsonObject& data) {
                         _on_duel_event(weak, type, data);
                     });
    _begin_loading(room);
}

void LobbyServer::_on_duel_event(const std::weak_ptr<Room>& weak, const QString& type,
                                 const QJsonObject& data) {
    const std::shared_ptr<Room> room = weak.lock();
    if (room == nullptr || room->play.pvp == nullptr)
        return;
    if (type == QStringLiteral("ronda")) {
        room->play.round_left = PvpMatch::ROUND_SECONDS + TURN_GRACE;
        if (room->play.pvp_bot != nullptr)
            room->play.bot_wait = room->play.pvp_bot->think_time();
    }
    const QList<int> members = room->members;
    for (int member : members) {
        QJsonObject view = duel_view(type, data, _seat_of(*room, member));
        view.insert(wire::TYPE, QStringLiteral("evento_pvp"));
        view.insert(wire::key::KIND, type);
        view.insert(wire::key::ROOM, room->code);
        send(member, view);
    }
}

QJsonObject LobbyServer::_pvp_snapshot(const Room& room, int member) const {
    const PvpMatch& duel = *room.play.pvp;
    const int mine = _seat_of(room, member);
    QJsonArray seats;
    const QList<PvpMatch::Player>& players = duel.players();
    for (int seat = 0; seat < players.size(); ++seat) {
        const PvpMatch::Player& p = players.at(seat);
        const QString look = room.seat_colors.value(seat);
        seats.append(QJsonObject{{wire::key::NAME, p.name},
                                 {wire::key::RESISTANCE, p.resistance},
                                 {wire::key::CARDS, int(p.hand.size())},
                                 {wire::key::CONNECTED, p.connected},
                                 {wire::key::CONFIRMED, !duel.actions().at(size_t(seat)).isEmpty()},
                                 {wire::key::COLOR, look.isEmpty() ? NETIZEN_COLORS.first() : look},
                                 {wire::key::ABSENT_ROUNDS, p.absent_rounds}});
    }
    QJsonArray catalogue;
    for (const QString& name : duel.catalog())
        catalogue.append(duel.card_info().value(name).to_json());
    QJsonObject snapshot{
        {wire::TYPE, wire::type::PVP_STATE},
        {wire::key::ROOM, room.code},
        {wire::key::PUBLIC, room.is_public},
        {wire::key::EVENT, room.event},
        {wire::key::ROUND, duel.round_number()},
        {wire::key::ROUNDS, duel.max_rounds()},
        {wire::key::START_RESISTANCE, duel.start_resistance()},
        {wire::key::PHASE, PvpMatch::phase_name(duel.phase())},
        {wire::key::ROUND_TIME,
         tenths(qBound(0.0, room.play.round_left - TURN_GRACE, double(PvpMatch::ROUND_SECONDS)))},
        {wire::key::DECK, int(duel.deck().size())},
        {wire::key::PLAYERS, seats},
        {wire::key::YOUR_SEAT, mine},
        {wire::key::CATALOGUE, catalogue}};
    if (mine >= 0) {
        const QJsonObject own = duel.view_for(mine);
        for (auto it = own.begin(); it != own.end(); ++it)
            if (!snapshot.contains(it.key()))
                snapshot.insert(it.key(), it.value());
    }
    return snapshot;
}

void LobbyServer::_on_pvp_action(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const std::shared_ptr<Room> room = p.room.isEmpty() ? nullptr : _room_ptr(p.room);
    if (room == nullptr || room->play.pvp == nullptr) {
        _error(connection, QStringLiteral("sin_partida"));
        return;
    }
    const QJsonValue move = message.value(wire::key::ACTION);
    if (!move.isObject()) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    const std::shared_ptr<PvpMatch> duel = room->play.pvp;
    const QJsonObject result = duel->commit(room->seats.value(p.token, -1), move.toObject());
    // A refused move changes nothing; the player may commit again this round.
    if (!result.value(QStringLiteral("ok")).toBool()) {
        _error(connection, result.value(QStringLiteral("error")).toString());
        return;
    }
    _flush(room);
}

void LobbyServer::_duel_tick(const std::shared_ptr<Room>& room, double delta) {
    const std::shared_ptr<PvpMatch> duel = room->play.pvp;
    if (duel->phase() != PvpMatch::Phase::CHOOSING)
        return;
    room->play.round_left -= delta;
    if (const std::shared_ptr<PvpBot> bot = room->play.pvp_bot;
        bot != nullptr && duel->actions().at(size_t(bot->seat)).isEmpty()) {
        room->play.bot_wait -= delta;
        if (room->play.bot_wait <= 0.0) {
            const QJsonObject result = duel->commit(bot->seat, bot->choose(*duel));
            if (!result.value(QStringLiteral("ok")).toBool()) {
                const QJsonArray hand =
                    duel->view_for(bot->seat).value(QStringLiteral("mano")).toArray();
                const QString first =
                    hand.isEmpty()
                        ? QString()
                        : hand.first().toObject().value(QStringLiteral("malware")).toString();
                duel->commit(bot->seat, {{QStringLiteral("tipo"), QStringLiteral("ataque")},
                                         {QStringLiteral("carta"), first}});
            }
            _flush(room);
            return;
        }
    }
    if (room->play.round_left <= 0.0) {
        duel->round_timeout();
        _flush(room);
    }
}
