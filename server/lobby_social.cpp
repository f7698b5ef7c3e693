// Friends, friend requests, player-id lookup, reports and blocks, and the friends lists with
// their states that every online player keeps up to date.
#include "server/lobby_server.h"

#include <algorithm>

#include "core/json_util.h"
#include "core/text_util.h"
#include "net/report_rules.h"
#include "net/wire.h"
#include "server/friends_store.h"
#include "server/lookalike_fold.h"
#include "server/reports_store.h"
#include "server/room_match.h"
#include "server/stats_store.h"

namespace {

// Natural, case-insensitive order: runs of digits compare by value, so "ana2" < "Ana10".
bool natural_less(const QString& a, const QString& b) {
    // Walks both strings with separate indexes, because runs of different length can be equal in
    // value. For "ana2" and "Ana10" the letters fold equal, then the runs "2" and "10" have
    // lengths 1 and 2, so "ana2" comes first.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Compare the runs by value without overflow: strip leading zeros, then length.
            QStringView ra = QStringView(a).mid(i, ei - i);
            QStringView rb = QStringView(b).mid(j, ej - j);
            // One digit is kept, so "000" becomes "0" and still compares as a number instead of as
            // an empty run.
            while (ra.size() > 1 && ra.front() == QLatin1Char('0'))
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == QLatin1Char('0'))
                rb = rb.mid(1);
            // Without leading zeros the longer run is the larger number; runs of equal length can
            // be compared digit by digit as text.
            if (ra.size() != rb.size())
                return ra.size() < rb.size();
            const int c = ra.compare(rb);
            if (c != 0)
                return c < 0;
            // Equal runs may differ in length, as "007" and "7" do, so each index jumps to the end
            // of its own run.
            i = ei;
            j = ej;
            continue;
        }
        // A digit facing a non-digit also lands here and is ordered as a plain character.
        const QString ca = a.mid(i, 1).toCaseFolded();
        const QString cb = b.mid(j, 1).toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // At least one string is used up here, so the one with nothing left goes first: "ana" before
    // "ana2".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Names equal up to here, such as "Ana" and "ana" or "a01" and "a1", are split by their raw
    // text. Two different names therefore do not tie, and the order does not depend on their input
    // order.
    return a < b;
}
} // namespace

// The handlers listed here dereference _peer(connection) without a check, so they may be called
// only for a connection that has a Peer.
void LobbyServer::_register_social_handlers(HandlerTable& table) {
    table.insert(wire::type::ADD_FRIEND, &LobbyServer::_on_add_friend);
    table.insert(wire::type::ANSWER_FRIEND, &LobbyServer::_on_answer_friend);
    table.insert(wire::type::REMOVE_FRIEND, &LobbyServer::_on_remove_friend);
    table.insert(wire::type::REPORT, &LobbyServer::_on_report);
    table.insert(wire::type::BLOCK, &LobbyServer::_on_block);
    table.insert(wire::type::UNBLOCK, &LobbyServer::_on_unblock);
}

// ---- lookups ----

QString LobbyServer::_player_id_from(const QString& typed) {
    // Upper-casing comes before the prefix test, so the case the player typed does not matter.
    // Blank input gives the bare prefix, not an empty string; callers find out about a bad id from
    // an empty identity_of().
    QString id = typed.trimmed().toUpper();
    if (!id.startsWith(PLAYER_ID_PREFIX))
        id.prepend(PLAYER_ID_PREFIX);
    return id;
}

// Goes from identity to player id to connection to peer. Null stands for "not online" to the
// callers, and that includes a peer which is connected but has not greeted yet.
const LobbyServer::Peer* LobbyServer::_peer_of(const QString& identity) const {
    if (identity.isEmpty())
        return nullptr;
    const QString id = friends->player_id_of(identity);
    if (id.isEmpty())
        return nullptr;
    const Peer* p = peer(_ids.value(id, 0));
    return p != nullptr && p->greeted() ? p : nullptr;
}

// The position in FRIEND_STATES carries meaning: 0 is online, 1 is in a match, 2 is offline.
// _friends_list() sorts by that same position, so reordering the constant changes both the states
// and the sort.
QString LobbyServer::_friend_status(const QString& identity) const {
    const Peer* p = _peer_of(identity);
    if (p == nullptr)
        return FRIEND_STATES.at(2);
    // A peer whose room code no longer finds a room counts as online without a match.
    const Room* room = p->room.isEmpty() ? nullptr : room_by_code(p->room);
    return room != nullptr && room->has_match() ? FRIEND_STATES.at(1) : FRIEND_STATES.at(0);
}

// Returns connection ids, ready for send(), and not identities; friends who are offline are left
// out.
QList<int> LobbyServer::_online_friends(const QString& identity) const {
    QList<int> online;
    for (const QString& other : friends->friends(identity))
        if (const Peer* p = _peer_of(other))
            online.append(p->id);
    return online;
}

// ---- the friends list ----

QJsonObject LobbyServer::_friends_list(const QString& identity) const {
    // Keeps the sort keys beside the finished JSON, so the comparison need not read them back out
    // of the entry.
    struct Row {
        int state = 0;
        QString name;
        QJsonObject entry;
    };
    // A player with no stored look gets the first colour, so the field sent is not left empty for
    // them.
    auto look_of = [this](const QString& other) {
        const QString look = stats->netizen(other);
        return look.isEmpty() ? NETIZEN_COLORS.first() : look;
    };
    QList<Row> rows;
    for (const QString& other : friends->friends(identity)) {
        const QString state = _friend_status(other);
        const QString name = friends->name_of(other);
        // The index of the state serves as its rank, which puts online friends first, then those
        // in a match, then those offline.
        rows.append({int(FRIEND_STATES.indexOf(state)), name,
                     QJsonObject{{wire::key::PLAYER_ID, friends->player_id_of(other)},
                                 {wire::key::NAME, name},
                                 {wire::key::STATUS, state},
                                 {wire::key::NETIZEN, look_of(other)},
                                 {wire::key::STYLE, stats->name_style(other)}}});
    }
    // State outranks name: an online "zoe" (0) comes before "ana2" in a match (1). Two friends
    // with identical names and states keep the order of the store, because the sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.state != b.state)
            return a.state < b.state;
        return natural_less(a.name, b.name);
    });
    QJsonArray list;
    for (const Row& row : rows)
        list.append(row.entry);

    // Pending requests addressed to this player, in the order of the store. They carry no status,
    // so someone who is not yet a friend does not show whether they are online.
    QJsonArray asked;
    for (const QString& other : friends->requests(identity))
        asked.append(QJsonObject{{wire::key::PLAYER_ID, friends->player_id_of(other)},
                                 {wire::key::NAME, friends->name_of(other)},
                                 {wire::key::NETIZEN, look_of(other)},
                                 {wire::key::STYLE, stats->name_style(other)}});

    QJsonArray blocked;
    // Held in a local so that both reverse iterators below belong to the same list. The entries go
    // out back to front, with the last one stored at the top.
    const QStringList kept = stats->blocked(identity);
    for (auto it = kept.crbegin(); it != kept.crend(); ++it)
        blocked.append(QJsonObject{{wire::key::PLAYER_ID, friends->player_id_of(*it)},
                                   {wire::key::NAME, friends->name_of(*it)},
                                   {wire::key::STYLE, stats->name_style(*it)}});
    // The message carries all three lists in full, so each send can replace what the client had
    // and no separate removal message is needed.
    return {{wire::TYPE, wire::type::FRIENDS},
            {wire::key::FRIENDS, list},
            {wire::key::REQUESTS, asked},
            {wire::key::BLOCKED, blocked}};
}

// Does nothing when the player is offline, so handlers can call it for both sides of a change
// without checking first.
void LobbyServer::_send_friends(const QString& identity) {
    if (const Peer* p = _peer_of(identity))
        send(p->id, _friends_list(identity));
}

// Refreshes the friends of this player, not the player. Each online friend gets a newly built full
// list, because a changed state or name can also move the row within it.
void LobbyServer::_notify_friends(const QString& identity) {
    if (identity.isEmpty())
        return;
    for (const QString& other : friends->friends(identity))
        _send_friends(other);
}

// ---- requests ----

void LobbyServer::_on_add_friend(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    // An attempt made too early returns before last_friend is written, so repeating it does not
    // lengthen the wait.
    if (_clock - p.last_friend < FRIEND_COOLDOWN) {
        _error(connection, QStringLiteral("amistad_muy_rapido"));
        return;
    }
    // A refused request starts the cooldown too.
    p.last_friend = _clock;
    // The identity is the key for the stores, while the player id is the public form that messages
    // carry.
    const QString me = p.identity();
    const QString id = _player_id_from(json::text_of(message.value(wire::key::PLAYER_ID)));
    const QString other = friends->identity_of(id);
    // Asking oneself gets the same answer as an id that belongs to nobody.
    if (other.isEmpty() || other == me) {
        _error(connection, QStringLiteral("id_desconocido"));
        return;
    }
    // The asker's own block is reported openly, since they set it themselves. It is tested before
    // the opposite block, so when both exist the asker sees this error.
    if (stats->has_blocked(me, other)) {
        _error(connection, QStringLiteral("jugador_bloqueado"));
        return;
    }
    // Built before the next check so that the blocked path and the normal path send the very same
    // message. It holds the completed id, not the raw text typed.
    const QJsonObject sent{{wire::TYPE, wire::type::FRIEND_REQUEST_SENT},
                           {wire::key::PLAYER_ID, id},
                           {wire::key::NAME, friends->name_of(other)}};
    // The blocked asker is answered as if the request went out; the other learns nothing.
    if (stats->has_blocked(other, me)) {
        send(connection, sent);
        return;
    }
    // The result is a word: "enviada" for a request now pending, "aceptada" when the two are
    // friends at once, and otherwise an error code that is passed on to the asker at the end.
    const QString result = friends->send_request(me, other);
    if (result == QStringLiteral("enviada")) {
        send(connection, sent);
        // If the other player is online they get the notice and then a fresh list that includes
        // the request. If offline, the list has it the next time it is built for them.
        if (const Peer* q = _peer_of(other)) {
            send(q->id, {{wire::TYPE, wire::type::FRIEND_REQUEST},
                         {wire::key::PLAYER_ID, p.player_id},
                         {wire::key::NAME, p.base_name}});
            _send_friends(other);
        }
        return;
    }
    // Both lists have changed. The asker gets the new list here in place of the "request sent"
    // message.
    if (result == QStringLiteral("aceptada")) {
        _send_friends(me);
        _send_friends(other);
        return;
    }
    _error(connection, result);
}

// An empty result from respond() means success; other text is an error code for the client.
// Accepting and refusing both end by refreshing the two players.
void LobbyServer::_on_answer_friend(int connection, const QJsonObject& message) {
    const QString me = _peer(connection)->identity();
    const QString other =
        friends->identity_of(_player_id_from(json::text_of(message.value(wire::key::PLAYER_ID))));
    const QJsonValue accept = message.value(wire::key::ACCEPT);
    // An unknown id is answered as a missing request without touching the store. An accept field
    // that is absent or not a boolean, such as the text "true", counts as a refusal.
    const QString result = other.isEmpty()
                               ? QStringLiteral("sin_solicitud")
                               : friends->respond(me, other, accept.isBool() && accept.toBool());
    if (!result.isEmpty()) {
        _error(connection, result);
        return;
    }
    _send_friends(me);
    _send_friends(other);
}

void LobbyServer::_on_remove_friend(int connection, const QJsonObject& message) {
    const QString me = _peer(connection)->identity();
    const QString other =
        friends->identity_of(_player_id_from(json::text_of(message.value(wire::key::PLAYER_ID))));
    // Friendship is checked before removing, so an unknown id and a player who is not a friend get
    // the same error and no lists are sent.
    if (other.isEmpty() || !friends->are_friends(me, other)) {
        _error(connection, QStringLiteral("no_son_amigos"));
        return;
    }
    // The removal must come before the two sends, since each list is read from the store as it is
    // sent.
    friends->remove(me, other);
    _send_friends(me);
    _send_friends(other);
}

// ---- report targets ----

LobbyServer::ReportTarget LobbyServer::_report_target(int connection, const QString& name) const {
    // Looks for the name in the running match, the room, the plaza and the last match, in that
    // order, and the first hit wins. The order matters because it also sets `where`, which goes
    // into the report. A target returned unfilled means nobody was found.
    ReportTarget target;
    const Peer* p = peer(connection);
    if (p == nullptr || name.isEmpty() || name == p->name)
        return target;
    const Room* room = p->room.isEmpty() ? nullptr : room_by_code(p->room);
    // An empty identity is what marks a bot, so a match in the later steps that has no identity is
    // treated as one too.
    auto found = [&target, &name](const QString& identity, const QString& where) {
        target.found = true;
        target.bot = identity.isEmpty();
        target.identity = identity;
        target.name = name;
        target.where = where;
        return target;
    };
    // A seat of the running match.
    if (room != nullptr && room->has_match()) {
        // indexOf() gives -1 for a name that is not seated, and the search then moves on to the
        // room.
        const int seat = int(room->play.match->seat_names().indexOf(name));
        if (seat >= 0) {
            // seats maps a player's key to a seat number, so the seat is searched by value and its
            // key then gives the identity. With seat names Ana, Bot and Luis, "Bot" is seat 1; if
            // no key holds 1, nobody sits there and the target is a bot.
            for (auto it = room->seats.cbegin(); it != room->seats.cend(); ++it)
                if (it.value() == seat)
                    return found(room->identities.value(it.key()), QStringLiteral("partida"));
            return found(QString(), QStringLiteral("partida"));
        }
    }
    // Another member of the room.
    if (room != nullptr)
        for (int member : room->members)
            if (const Peer* other = peer(member);
                other != nullptr && member != connection && other->name == name)
                return found(other->identity(), QStringLiteral("sala"));
    // Another person of the plaza.
    const int there = plazas.find(connection, name);
    // A negative result means the name is not in the plaza. If the peer cannot be found, the
    // search still goes on to the last match.
    if (there >= 0)
        if (const Peer* other = peer(there))
            return found(other->identity(), QStringLiteral("plaza"));
    // The other players of the last match.
    if (p->recent.contains(name))
        return found(p->recent.value(name), QStringLiteral("partida"));
    return target;
}

LobbyServer::ReportTarget LobbyServer::_target_of(int connection,
                                                  const QJsonObject& message) const {
    // A player id takes precedence over a name. An id that is given but unknown ends as "not
    // found" and does not fall back to the name.
    const QString typed = json::text_of(message.value(wire::key::PLAYER_ID)).trimmed();
    if (typed.isEmpty())
        return _report_target(connection, json::text_of(message.value(wire::key::NAME)));
    ReportTarget target;
    const QString identity = friends->identity_of(_player_id_from(typed));
    if (identity.isEmpty())
        return target;
    // `where` becomes "amigos" for each player found by id, without checking that the two are
    // friends. The bot mark is not set on this path because the identity is known to be non-empty.
    target.found = true;
    target.identity = identity;
    target.name = friends->name_of(identity);
    target.where = QStringLiteral("amigos");
    return target;
}

// ---- reports and blocks ----

void LobbyServer::_on_report(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const QString motive = json::text_of(message.value(wire::key::REASON));
    if (!ReportRules::MOTIVES.contains(motive)) {
        _error(connection, QStringLiteral("reporte_invalido"));
        return;
    }
    const ReportTarget target = _target_of(connection, message);
    // A bot has no identity to store a report against, so the player gets the usual confirmation
    // and nothing is recorded. This has to come before the identity tests below.
    if (target.found && target.bot) {
        send(connection, {{wire::TYPE, wire::type::REPORT_SENT}, {wire::key::NAME, target.name}});
        return;
    }
    const QString me = p.identity();
    // _report_target() already leaves out the player's own name, but a player id can still lead
    // back to the sender, so identities are compared here.
    if (!target.found || target.identity == me) {
        _error(connection, QStringLiteral("reporte_sin_jugador"));
        return;
    }
    // Read once, so the limit check and the stored report use the same moment.
    const double now = event_clock();
    const QString limit = reports->check(me, target.identity, now);
    if (!limit.isEmpty()) {
        _error(connection, limit);
        return;
    }
    // Invisible characters could hide what a report says from the operators: they go.
    QString detail = text::left_chars(
        LookalikeFold::without_ignorable(json::text_of(message.value(wire::key::DETAIL))).trimmed(),
        ReportRules::DETAIL_MAX);
    // Line breaks, tabs and other control characters become spaces one for one, so the length
    // limit applied above still holds.
    for (QChar& c : detail)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    const Room* room = p.room.isEmpty() ? nullptr : room_by_code(p.room);
    // The chat lines kept as evidence come from where the target was found: the plaza, or else the
    // sender's current room. That room pointer may be null here.
    const QStringList lines = target.where == QStringLiteral("plaza")
                                  ? plazas.said_by(connection, target.identity)
                                  : _said_by(room, target.identity);
    // Names and ids are stored along with the identities, so the report keeps them as they were at
    // this moment. Without a room, its code and match id are stored as empty text.
    reports->add({{QStringLiteral("reporta"), me},
                  {QStringLiteral("reporta_nombre"), p.base_name},
                  {QStringLiteral("reporta_id"), p.player_id},
                  {QStringLiteral("reportado"), target.identity},
                  {QStringLiteral("reportado_nombre"), target.name},
                  {QStringLiteral("reportado_id"), friends->player_id_of(target.identity)},
                  {QStringLiteral("motivo"), motive},
                  {QStringLiteral("detalle"), detail},
                  {QStringLiteral("donde"), target.where},
                  {QStringLiteral("sala"), room != nullptr ? room->code : QString()},
                  {QStringLiteral("partida"), room != nullptr ? room->match_id : QString()},
                  {QStringLiteral("chat"), QJsonArray::fromStringList(lines)}},
                 now);
    // Reached only once the report is stored, so a report refused by a limit leaves the friendship
    // alone. A missing or non-boolean field means no.
    const QJsonValue unfriend = message.value(wire::key::UNFRIEND);
    if (unfriend.isBool() && unfriend.toBool() && friends->are_friends(me, target.identity)) {
        friends->remove(me, target.identity);
        _send_friends(me);
        _send_friends(target.identity);
    }
    send(connection, {{wire::TYPE, wire::type::REPORT_SENT}, {wire::key::NAME, target.name}});
}

void LobbyServer::_on_block(int connection, const QJsonObject& message) {
    const QString me = _peer(connection)->identity();
    const ReportTarget target = _target_of(connection, message);
    // Blocking a bot is confirmed but not stored, as there is no identity to block.
    if (target.found && target.bot) {
        send(connection, {{wire::TYPE, wire::type::BLOCK_DONE}, {wire::key::NAME, target.name}});
        return;
    }
    // A player without an identity has nothing to keep a block list under, so they get the same
    // error as for a missing target or for themselves.
    if (!target.found || me.isEmpty() || target.identity == me) {
        _error(connection, QStringLiteral("bloqueo_sin_jugador"));
        return;
    }
    stats->set_blocked(me, target.identity, true);
    // Read before the removal, because it also decides further down whether the other player is
    // sent a new list.
    const bool were_friends = friends->are_friends(me, target.identity);
    if (were_friends)
        friends->remove(me, target.identity);
    // Only the blocked player's request goes; one from the blocker stays.
    if (friends->requests(me).contains(target.identity))
        friends->respond(me, target.identity, false);
    // The blocked player is refreshed only if a friendship ended. Otherwise their list has not
    // changed, since a request they sent does not appear in it, and an update would hint at the
    // block.
    _send_friends(me);
    if (were_friends)
        _send_friends(target.identity);
    send(connection, {{wire::TYPE, wire::type::BLOCK_DONE}, {wire::key::NAME, target.name}});
}

// Works by player id alone, which the blocked entries of the friends list carry. The ended
// friendship is not restored, and the other player is told nothing.
void LobbyServer::_on_unblock(int connection, const QJsonObject& message) {
    const QString me = _peer(connection)->identity();
    const QString other =
        friends->identity_of(_player_id_from(json::text_of(message.value(wire::key::PLAYER_ID))));
    if (other.isEmpty()) {
        _error(connection, QStringLiteral("id_desconocido"));
        return;
    }
    stats->set_blocked(me, other, false);
    _send_friends(me);
}
