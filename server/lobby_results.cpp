// The end of a match (both modes): places, statistics, ranking-point changes, profiles and
// pending results; the match log entry of a match, its annulment, and the seat helpers the
// match handlers share.
#include "server/lobby_server.h"

#include <QDateTime>
#include <QRandomGenerator>

#include "core/cosmetics.h"
#include "core/pvp_match.h"
#include "core/zenta_match.h"
#include "net/wire.h"
#include "net/ranking.h"
#include "server/stats_store.h"

// ---- seats ----

QString LobbyServer::_token_of(const Room& room, int member) const {
    const Peer* p = peer(member);
    return p != nullptr && room.seats.contains(p->token) ? p->token : QString();
}

int LobbyServer::_seat_of(const Room& room, int member) const {
    const Peer* p = peer(member);
    return p == nullptr ? -1 : room.seats.value(p->token, -1);
}

bool LobbyServer::_token_held(const Room& room, const QString& token) const {
    for (int member : room.members)
        if (const Peer* p = peer(member); p != nullptr && p->token == token)
            return true;
    return false;
}

void LobbyServer::_withdraw(Room& room, const QString& token, bool voluntary) {
    room.abandoned.insert(token);
    if (voluntary)
        room.play.voluntary.insert(token);
    _resumable.remove(token);
    _resumable_order.removeAll(token);
}

bool LobbyServer::_counts_voluntary(const Room& room, const QString& token) {
    if (room.play.voluntary.contains(token))
        return true;
    const int before = stats->add_disconnection(room.identities.value(token), event_clock());
    return before >= Ranking::REPEATED_DISCONNECTS;
}

void LobbyServer::_send_pending_result(int connection) {
    const Peer* p = _peer(connection);
    if (p == nullptr)
        return;
    QJsonObject result = stats->take_pending_result(p->identity());
    if (result.isEmpty())
        return;
    result.insert(wire::TYPE, wire::type::PENDING_RESULT);
    send(connection, result);
}

// ---- the match log ----

void LobbyServer::_open_match(Room& room) {
    quint32 random = QRandomGenerator::system()->generate();
    room.match_id = QStringLiteral("%1-%2-%3")
                        .arg(room.code)
                        .arg(QDateTime::currentSecsSinceEpoch())
                        .arg(random, 8, 16, QLatin1Char('0'));
    QStringList identities;
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        identities.append(room.identities.value(it.key()));
    stats->start_match(
        room.match_id,
        room.play.pvp != nullptr ? QStringLiteral("pvp") : QStringLiteral("educativo"), identities);
    // Who played with whom, for reports: computer players as "".
    QHash<QString, QString> recent;
    if (room.play.game != nullptr)
        for (const ZentaMatch::Player& p : room.play.game->players())
            recent.insert(p.name, QString());
    if (room.play.pvp != nullptr)
        for (const PvpMatch::Player& p : room.play.pvp->players())
            recent.insert(p.name, QString());
    for (int member : room.members)
        if (const Peer* p = peer(member); p != nullptr && room.seats.contains(p->token)) {
            recent.insert(p->name, room.identities.value(p->token));
        }
    for (int member : room.members)
        if (Peer* p = _peer(member)) {
            p->recent = recent;
            p->recent.remove(p->name);
        }
    // Friends see the players in a match.
    for (int member : room.members)
        if (const Peer* p = peer(member))
            _notify_friends(p->identity());
}

void LobbyServer::_annul_match(Room& room, const QString& reason) {
    stats->annul_match(room.match_id);
    log_incident(reason,
                 {{QStringLiteral("partida"), room.match_id}, {QStringLiteral("sala"), room.code}});
    const QString mode =
        room.play.pvp != nullptr ? QStringLiteral("pvp") : QStringLiteral("educativo");
    _broadcast(room, {{wire::TYPE, wire::type::MATCH_ANNULLED},
                      {wire::key::MODE, mode},
                      {wire::key::REASON, reason}});
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        if (!_token_held(room, it.key()))
            stats->set_pending_result(room.identities.value(it.key()),
                                      {{QStringLiteral("modo"), mode},
                                       {QStringLiteral("anulada"), true},
                                       {QStringLiteral("motivo"), reason},
                                       {QStringLiteral("fecha"), utc_now_text()}});
}

// ---- the end of a match ----

void LobbyServer::_end_match(const std::shared_ptr<Room>& room) {
    // Kept alive to the end even if a step below releases them.
    const std::shared_ptr<ZentaMatch> game = room->play.game;
    const std::shared_ptr<PvpMatch> duel = room->play.pvp;
    if (game == nullptr && duel == nullptr)
        return;
    // Post-match emote windows.
    QJsonObject players;
    for (int member : room->members) {
        const int seat = _seat_of(*room, member);
        Peer* p = _peer(member);
        if (seat < 0 || p == nullptr)
            continue;
        players.insert(QString::number(member), QJsonObject{{QStringLiteral("nombre"), p->name},
                                                            {QStringLiteral("asiento"), seat}});
        p->last_match = room->code;
    }
    _finished.insert(room->code, QJsonObject{{QStringLiteral("hasta"), _clock + END_EMOTE_SECONDS},
                                             {QStringLiteral("jugadores"), players}});
    _finished_due.schedule(_clock + END_EMOTE_SECONDS, room->code);
    // Results, once per match id; a match whose bank failed is annulled instead.
    if (game != nullptr && game->finish_reason().startsWith(QStringLiteral("error"))) {
        _annul_match(*room, QStringLiteral("falla_servidor"));
    } else if (stats->begin_result(room->match_id)) {
        if (game != nullptr)
            _trivia_results(*room);
        else
            _duel_results(*room);
        stats->end_result(room->match_id);
    }
    // The match's seats can no longer be resumed.
    for (auto it = room->seats.cbegin(); it != room->seats.cend(); ++it) {
        _resumable.remove(it.key());
        _resumable_order.removeAll(it.key());
    }
    room->play = {};
    room->seats.clear();
    room->uids.clear();
    room->abandoned.clear();
    room->phase = Room::Phase::Waiting;
    // Friends see the members back from the match.
    for (int member : room->members)
        if (const Peer* p = peer(member))
            _notify_friends(p->identity());
    // A public room, or one nobody came back to, closes; a private one waits again.
    if (room->is_public || room->members.isEmpty()) {
        _dismiss_members(*room, QStringLiteral("partida_terminada"));
        if (_room_ptr(room->code) == room)
            _delete_room(room->code);
        return;
    }
    if (!room->members.contains(room->host))
        room->host = room->members.first();
    room->ready.clear();
    for (int member : room->members)
        room->ready.insert(member, false);
    _broadcast_room(*room);
}

namespace {
// The greeted connection of an account, 0 when it is not online.
template <typename Peers, typename Identity>
int online_connection(const Peers& peers, const QString& identity, Identity identity_of) {
    if (identity.isEmpty())
        return 0;
    for (const auto& [id, p] : peers)
        if (p.greeted() && identity_of(p) == identity)
            return id;
    return 0;
}
} // namespace

void LobbyServer::_trivia_results(Room& room) {
    const ZentaMatch& game = *room.play.game;
    const int n = int(game.players().size());
    const bool ranked = room.is_public && room.event.isEmpty();
    const bool with_bots = !room.play.bots.isEmpty();
    auto identity_of = [this](const Peer& p) { return p.identity(); };
    auto tell_withdrawn = [&](const QString& token, int change) {
        const int online = online_connection(_peers, room.identities.value(token), identity_of);
        if (online != 0 && !room.members.contains(online))
            send(online, {{wire::TYPE, wire::type::PROFILE},
                          {wire::key::PROFILE, _profile(room.identities.value(token))},
                          {wire::key::PR_CHANGE, change}});
    };

    // Everyone withdrew before the end: only the abandonment costs.
    if (game.phase() != ZentaMatch::Phase::FINISHED) {
        if (!ranked)
            return;
        for (const QString& token : std::as_const(room.abandoned)) {
            if (!room.seats.contains(token))
                continue;
            int change = Ranking::abandon_change(n, with_bots);
            if (_counts_voluntary(room, token))
                change += Ranking::edu_abandon_extra(with_bots);
            apply_ranked(room.identities.value(token), change);
            tell_withdrawn(token, change);
        }
        return;
    }

    // Scores and changes.
    const QList<ZentaMatch::ScoreRow> scores = game.scores();
    const QList<int> winners = game.winners();
    QMap<int, int> changes;
    if (ranked) {
        QList<QJsonObject> rows;
        for (const ZentaMatch::ScoreRow& row : scores)
            rows.append(row.to_json());
        QList<int> abandoned_seats;
        for (const QString& token : std::as_const(room.abandoned))
            if (room.seats.contains(token))
                abandoned_seats.append(room.seats.value(token));
        changes = Ranking::changes(rows, abandoned_seats, with_bots);
        for (const QString& token : std::as_const(room.abandoned))
            if (room.seats.contains(token) && _counts_voluntary(room, token))
                changes[room.seats.value(token)] += Ranking::edu_abandon_extra(with_bots);
    }
    // Places: equal totals share the better place.
    QHash<int, int> total_of;
    for (const ZentaMatch::ScoreRow& row : scores)
        total_of.insert(row.jugador, row.total);
    auto place_of = [&total_of](int seat) {
        int place = 1;
        for (auto it = total_of.cbegin(); it != total_of.cend(); ++it)
            if (it.value() > total_of.value(seat))
                ++place;
        return place;
    };
    // Each seated human.
    const qint64 now = qint64(event_clock());
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it) {
        const QString& token = it.key();
        const int seat = it.value();
        const QString identity = room.identities.value(token);
        const int change = changes.value(seat, 0);
        const int place = place_of(seat);
        if (ranked)
            apply_ranked(identity, change);
        if (!room.abandoned.contains(token)) {
            const ZentaMatch::Player& p = game.players().at(seat);
            QJsonArray answers;
            for (const ZentaMatch::AnswerRecord& a : p.answer_log)
                answers.append(a.to_json());
            const bool won = winners.contains(seat);
            QJsonObject detail{{QStringLiteral("fecha"), now},
                               {QStringLiteral("modo"), QString::number(n)},
                               {QStringLiteral("privada"), !room.is_public},
                               {QStringLiteral("puesto"), place},
                               {QStringLiteral("jugadores"), n},
                               {QStringLiteral("resultado"),
                                won ? QStringLiteral("victoria") : QStringLiteral("derrota")},
                               {QStringLiteral("respuestas"), answers}};
            if (ranked)
                detail.insert(QStringLiteral("cambio_pr"), change);
            stats->record_match(identity, won, p.answers, p.correct_answers, p.timeouts,
                                total_of.value(seat), detail);
        }
        if (!_token_held(room, token)) {
            QJsonObject pending{{QStringLiteral("puesto"), place},
                                {QStringLiteral("jugadores"), n},
                                {QStringLiteral("motivo"), game.finish_reason()},
                                {QStringLiteral("modo"), QStringLiteral("educativo")},
                                {QStringLiteral("fecha"), utc_now_text()}};
            if (ranked)
                pending.insert(QStringLiteral("cambio_pr"), change);
            stats->set_pending_result(identity, pending);
        }
    }
    // Profiles of the members who played.
    _send_played_profiles(room, ranked, changes);
    // Withdrawn players online elsewhere.
    for (const QString& token : std::as_const(room.abandoned))
        if (room.seats.contains(token))
            tell_withdrawn(token, changes.value(room.seats.value(token), 0));
}

void LobbyServer::_send_played_profiles(const Room& room, bool ranked,
                                        const QMap<int, int>& changes) {
    for (int member : room.members) {
        const QString token = _token_of(room, member);
        if (token.isEmpty())
            continue;
        QJsonObject message{{wire::TYPE, wire::type::PROFILE},
                            {wire::key::PROFILE, _profile(room.identities.value(token))}};
        if (ranked)
            message.insert(wire::key::PR_CHANGE, changes.value(room.seats.value(token), 0));
        send(member, message);
    }
}

void LobbyServer::_duel_results(Room& room) {
    const PvpMatch& duel = *room.play.pvp;
    if (duel.phase() != PvpMatch::Phase::FINISHED)
        return;
    const bool ranked = room.is_public && room.event.isEmpty();
    const bool with_bot = room.play.pvp_bot != nullptr;
    const int winner = duel.winner();
    QHash<int, QString> token_of_seat;
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it)
        token_of_seat.insert(it.value(), it.key());
    // Rating changes, with the abandonment costs.
    QMap<int, int> changes;
    if (ranked) {
        changes = Ranking::pvp_changes(winner, with_bot);
        const int loser = 1 - winner;
        if (winner >= 0 && token_of_seat.contains(loser)) {
            const QString token = token_of_seat.value(loser);
            bool abandoned = room.play.voluntary.contains(token);
            if (!abandoned && duel.finish_reason() == QStringLiteral("desconexion"))
                abandoned = stats->add_disconnection(room.identities.value(token), event_clock()) >=
                            Ranking::REPEATED_DISCONNECTS;
            if (abandoned)
                changes[loser] = Ranking::pvp_abandon(with_bot);
        }
    }
    auto result_of = [winner](int seat) {
        if (winner < 0)
            return QStringLiteral("empate");
        return seat == winner ? QStringLiteral("victoria") : QStringLiteral("derrota");
    };
    // Each seat's record and pending result.
    const qint64 now = qint64(event_clock());
    for (auto it = room.seats.cbegin(); it != room.seats.cend(); ++it) {
        const QString& token = it.key();
        const int seat = it.value();
        const QString identity = room.identities.value(token);
        const int change = changes.value(seat, 0);
        if (ranked)
            apply_ranked(identity, change);
        if (!room.abandoned.contains(token)) {
            QJsonObject detail{{QStringLiteral("fecha"), now},
                               {QStringLiteral("modo"), QStringLiteral("1vs1")},
                               {QStringLiteral("privada"), !room.is_public},
                               {QStringLiteral("resultado"), result_of(seat)}};
            if (ranked)
                detail.insert(QStringLiteral("cambio_pr"), change);
            stats->record_match(identity, seat == winner, 0, 0, duel.players().at(seat).timeouts, 0,
                                detail);
        }
        if (!_token_held(room, token)) {
            QJsonObject pending{{QStringLiteral("resultado"), result_of(seat)},
                                {QStringLiteral("motivo"), duel.finish_reason()},
                                {QStringLiteral("modo"), QStringLiteral("pvp")},
                                {QStringLiteral("fecha"), utc_now_text()}};
            if (ranked)
                pending.insert(QStringLiteral("cambio_pr"), change);
            stats->set_pending_result(identity, pending);
        }
    }
    // Profiles of the members who played.
    _send_played_profiles(room, ranked, changes);
    // Withdrawn players online elsewhere.
    auto identity_of = [this](const Peer& p) { return p.identity(); };
    for (const QString& token : std::as_const(room.abandoned)) {
        const int online = online_connection(_peers, room.identities.value(token), identity_of);
        if (online != 0 && !room.members.contains(online))
            send(online, {{wire::TYPE, wire::type::PROFILE},
                          {wire::key::PROFILE, _profile(room.identities.value(token))},
                          {wire::key::PR_CHANGE, changes.value(room.seats.value(token), 0)}});
    }
}
