// The lobby's side of the plaza: its requests passed to the hub, plaza chat, the hub's
// callbacks (blocks, raid rewards, one frame for many receivers), and minigame scores.
#include "server/lobby_server.h"

#include <QJsonDocument>

#include <cmath>

#include "core/cosmetics.h"
#include "core/json_util.h"
#include "net/wire.h"
#include "server/chat_filter.h"
#include "server/minigame_records.h"
#include "server/stats_store.h"

namespace {

// Turns untyped plaza messages into checked hub calls and gives the hub what it needs from the
// lobby: blocks, season points and delivery. Requests run from the dispatch table through a
// handler that converts each field, then into the hub; many return a code that _plaza_result sends
// back as an error. _wire_plaza supplies the opposite direction, where the hub calls into the
// lobby. Minigame scores share the file but go to their own record store.
bool finite_number(const QJsonValue& value) {
    return value.isDouble() && std::isfinite(value.toDouble());
}
} // namespace

void LobbyServer::_register_plaza_handlers(HandlerTable& table) {
    table.insert(wire::type::PLAZA_ENTER, &LobbyServer::_on_plaza_enter);
    table.insert(wire::type::PLAZA_LEAVE, &LobbyServer::_on_plaza_leave);
    table.insert(wire::type::PLAZA_MOVE, &LobbyServer::_on_plaza_move);
    table.insert(wire::type::PLAZA_SIT, &LobbyServer::_on_plaza_sit);
    table.insert(wire::type::PLAZA_STAND, &LobbyServer::_on_plaza_stand);
    table.insert(wire::type::PLAZA_SNACK, &LobbyServer::_on_plaza_snack);
    table.insert(wire::type::PLAZA_COIN, &LobbyServer::_on_plaza_coin);
    table.insert(wire::type::PLAZA_VIRUS, &LobbyServer::_on_plaza_virus);
    table.insert(wire::type::PLAZA_PAIR, &LobbyServer::_on_plaza_pair);
    table.insert(wire::type::PLAZA_PAIR_ANSWER, &LobbyServer::_on_plaza_pair_answer);
    table.insert(wire::type::PLAZA_LIST, &LobbyServer::_on_plaza_list);
    table.insert(wire::type::MINIGAME_POINTS, &LobbyServer::_on_minigame_points);
    table.insert(wire::type::MINIGAME_RECORDS, &LobbyServer::_on_minigame_records);
}

// ---- the hub's callbacks ----

void LobbyServer::_wire_plaza() {
    // The connection is the possible receiver and the identity the one being ignored, so the block
    // list read is the receiver's. An empty identity is never ignored.
    plazas.set_ignores([this](int connection, const QString& identity) {
        const Peer* p = peer(connection);
        return p != nullptr && !identity.isEmpty() && stats->has_blocked(p->identity(), identity);
    });
    // Points are credited by identity and the connection is unused, so the reward does not depend
    // on it being open. With no season running there is no pass to credit, and the points are
    // dropped.
    plazas.set_reward([this](int, const QString& identity, int points) {
        const int season = Cosmetics::season_at(event_clock());
        if (identity.isEmpty() || points <= 0 || season <= 0)
            return;
        stats->add_pass_pts(identity, season, points);
        _sync_pass(identity, true);
    });
    plazas.set_broadcast([this](const QList<int>& connections, const QByteArray& frame) {
        // The hub hands over one encoded frame for the whole list, so the transport need not
        // encode it once per receiver.
        if (send_frame) {
            send_frame(connections, frame);
            return;
        }
        // Without a transport that writes frames (tests, practice) each receiver gets the
        // message through `send`.
        const QJsonObject message = QJsonDocument::fromJson(frame).object();
        // The frame was parsed once above; every receiver is sent that same object.
        for (int connection : connections)
            send(connection, message);
    });
}

// ---- requests ----

void LobbyServer::_plaza_result(int connection, const QString& result) {
    // An empty result means the hub accepted the request; anything else is the error code for the
    // client.
    if (!result.isEmpty())
        _error(connection, result);
}

void LobbyServer::_on_plaza_enter(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    // A player in a room cannot enter the plaza as well, which keeps the two places exclusive on
    // this path.
    if (!p.room.isEmpty()) {
        _error(connection, QStringLiteral("ocupado"));
        return;
    }
    const QString identity = p.identity();
    QString look = stats->netizen(identity);
    // A stored look that no longer passes validation is replaced for this visit only; the account
    // is not rewritten.
    if (!valid_netizen(look))
        look = _free_color({});
    const QJsonObject info{{QStringLiteral("identidad"), identity},
                           {wire::key::NAME, p.base_name},
                           {QStringLiteral("look"), look + _style_suffix(identity)},
                           {wire::key::PET, _pet_of(identity)},
                           {QStringLiteral("cuenta"), !p.uid.isEmpty()}};
    const int wanted = int(qMax<qint64>(0, whole_number(message.value(wire::key::PLAZA), 0)));
    _plaza_result(connection,
                  plazas.enter(connection, info, wanted, _online_friends(identity), _clock));
}

void LobbyServer::_on_plaza_leave(int connection, const QJsonObject&) {
    plazas.leave(connection, QStringLiteral("saliste"));
}

void LobbyServer::_on_plaza_move(int connection, const QJsonObject& message) {
    const QJsonValue x = message.value(wire::key::X);
    const QJsonValue y = message.value(wire::key::Y);
    // Both coordinates are checked before a point is built, so a missing field, a string or an
    // infinite value never reaches the hub. An accepted move gets no reply from here.
    if (!finite_number(x) || !finite_number(y)) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    plazas.move(connection, QPointF(x.toDouble(), y.toDouble()));
}

void LobbyServer::_on_plaza_sit(int connection, const QJsonObject& message) {
    // The seat is bounded as a 64-bit value before the cast to int, which would otherwise wrap:
    // 3000000000 becomes 2147483647 and -7 becomes -1. The hub decides whether the seat exists.
    _plaza_result(
        connection,
        plazas.sit(connection,
                   int(qBound(qint64(-1), whole_number(message.value(wire::key::SEAT), -1),
                              qint64(INT_MAX)))));
}

void LobbyServer::_on_plaza_stand(int connection, const QJsonObject&) {
    plazas.stand(connection);
}

void LobbyServer::_on_plaza_snack(int connection, const QJsonObject& message) {
    const QJsonValue snack = message.value(wire::key::SNACK);
    // A snack that is not a string is passed on as an empty one, leaving the refusal to the hub.
    _plaza_result(
        connection,
        plazas.snack(connection, snack.isString() ? snack.toString() : QString(), _clock));
}

void LobbyServer::_on_plaza_coin(int connection, const QJsonObject&) {
    _plaza_result(connection, plazas.coin(connection, _clock));
}

void LobbyServer::_on_plaza_virus(int connection, const QJsonObject& message) {
    // The id is bounded before narrowing, as for seats. Both clocks are passed: the lobby's
    // running clock and the event clock that seasons and records also use.
    _plaza_result(
        connection,
        plazas.tap_virus(connection,
                         int(qBound(qint64(-1), whole_number(message.value(wire::key::ID), -1),
                                    qint64(INT_MAX))),
                         _clock, event_clock()));
}

void LobbyServer::_on_plaza_pair(int connection, const QJsonObject& message) {
    const QJsonValue name = message.value(wire::key::NAME);
    const QJsonValue kind = message.value(wire::key::KIND);
    _plaza_result(connection,
                  plazas.invite(connection, name.isString() ? name.toString() : QString(),
                                kind.isString() ? kind.toString() : QString(), _clock));
}

void LobbyServer::_on_plaza_pair_answer(int connection, const QJsonObject& message) {
    const QJsonValue name = message.value(wire::key::NAME);
    const QJsonValue yes = message.value(wire::key::YES);
    // Only a JSON true accepts the invitation. A missing field, 1 or "true" all count as a no.
    _plaza_result(connection,
                  plazas.answer(connection, name.isString() ? name.toString() : QString(),
                                yes.isBool() && yes.toBool(), _clock));
}

void LobbyServer::_on_plaza_list(int connection, const QJsonObject&) {
    const Peer& p = *_peer(connection);
    // Sent directly instead of through _plaza_result, because the list is itself the answer and
    // has no error code.
    send(connection, {{wire::TYPE, wire::type::PLAZAS},
                      {wire::key::LIST, plazas.list(connection, _online_friends(p.identity()))},
                      {wire::key::CAPACITY, PlazaHub::SIZE}});
}

void LobbyServer::_plaza_chat(int connection, const QJsonObject& message) {
    const qint64 phrase = whole_number(message.value(wire::key::PHRASE), -1);
    // A phrase number in range wins over any text in the same message. Phrase 3 goes to the hub as
    // empty text with number 3; typed text goes with number 0, so the hub receives one or the
    // other.
    if (phrase >= 1 && phrase <= QUICK_PHRASES) {
        _plaza_result(connection, plazas.chat(connection, QString(), int(phrase), _clock));
        return;
    }
    // Cleaning comes first so that the block check and the hub see the same final text. A line
    // with nothing left after cleaning is refused as invalid.
    const QString text = ChatFilter::clean(message.value(wire::key::TEXT));
    if (text.isEmpty()) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    // Filtered before the hub's cooldown, so a refused line does not start it.
    if (ChatFilter::blocked(text)) {
        _error(connection, QStringLiteral("chat_bloqueado"));
        return;
    }
    _plaza_result(connection, plazas.chat(connection, text, 0, _clock));
}

QStringList LobbyServer::_said_by(const Room* room, const QString& identity) const {
    QStringList lines;
    if (room == nullptr)
        return lines;
    // Lines keep the order of the log, and matching uses the account stored with each line, not
    // the display name, which others could share.
    for (const QJsonValue& v : room->chat_log) {
        const QJsonObject line = v.toObject();
        if (line.value(QStringLiteral("cuenta")).toString() == identity)
            lines.append(line.value(QStringLiteral("texto")).toString());
    }
    return lines;
}

// ---- minigame scores ----

QJsonObject LobbyServer::_minigame_tables() const {
    // Both score handlers start from this message; the one that submits points adds its own fields
    // to it.
    return {{wire::TYPE, wire::type::MINIGAME_RECORDS},
            {wire::key::TABLES, records->tables(event_clock())}};
}

void LobbyServer::_on_minigame_points(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const QString game = json::text_of(message.value(wire::key::GAME));
    // Missing points count as 0. The record is filed under the identity, with the base name passed
    // along for display.
    const int place =
        records->submit(p.identity(), p.base_name, game,
                        whole_number(message.value(wire::key::POINTS), 0), event_clock());
    // A score that earned no place gets no reply at all, not even an error.
    if (place <= 0)
        return;
    // The tables are read after the submission, so they already reflect the new score.
    QJsonObject reply = _minigame_tables();
    reply.insert(wire::key::GAME, game);
    reply.insert(wire::key::PLACE, place);
    send(connection, reply);
}

void LobbyServer::_on_minigame_records(int connection, const QJsonObject&) {
    send(connection, _minigame_tables());
}
