// Requests on the player's own account: the look and equipped items, ranking pages, country,
// institutions joined by code, and deletion requests.
#include "server/lobby_server.h"

#include <algorithm>

#include "core/cosmetics.h"
#include "core/countries.h"
#include "core/json_util.h"
#include "net/wire.h"
#include "server/friends_store.h"
#include "server/institution_store.h"
#include "net/ranking.h"
#include "server/stats_store.h"

namespace {
// Handles what players change or ask about their own account: look, ranking pages, country,
// institution and deletion. Handlers arrive from the dispatch table, check the client's fields
// against catalogue and ownership, write to the stats store and usually answer with a fresh
// profile. A look change also spreads to friends, the plaza and a room that is not playing. Failed
// institution codes are counted on the peer and mirrored by account, so that reconnecting does not
// reset them.
const QStringList SCOPES = {QStringLiteral("global"), QStringLiteral("nacional"),
                            QStringLiteral("instituciones")};
} // namespace

void LobbyServer::_register_ranking_handlers(HandlerTable& table) {
    table.insert(wire::type::NETIZEN, &LobbyServer::_on_netizen);
    table.insert(wire::type::RANKING, &LobbyServer::_on_ranking);
    table.insert(wire::type::COUNTRY, &LobbyServer::_on_country);
    table.insert(wire::type::JOIN_INSTITUTION, &LobbyServer::_on_join_institution);
    table.insert(wire::type::LEAVE_INSTITUTION, &LobbyServer::_on_leave_institution);
    // Asking and cancelling share one handler, which tells them apart by the message type.
    table.insert(wire::type::REQUEST_DELETION, &LobbyServer::_on_deletion);
    table.insert(wire::type::CANCEL_DELETION, &LobbyServer::_on_deletion);
}

void LobbyServer::_send_profile(int connection) {
    // A connection that has closed meanwhile is skipped, so callers need not check it first.
    if (const Peer* p = peer(connection))
        send(connection,
             {{wire::TYPE, wire::type::PROFILE}, {wire::key::PROFILE, _profile(p->identity())}});
}

// ---- look ----

void LobbyServer::_on_netizen(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    const QString identity = p.identity();
    const QString look = json::text_of(message.value(wire::key::COLOR));
    if (!valid_netizen(look)) {
        _error(connection, QStringLiteral("netizen_invalido"));
        return;
    }
    // A look is a colour with an optional accessory after a colon. "a:b" requires owning "color:a"
    // and "accesorio:b"; plain "a" leaves the accessory empty and skips the second check.
    const QString colour = QStringLiteral("color:") + look.section(QLatin1Char(':'), 0, 0);
    const QString accessory = look.section(QLatin1Char(':'), 1, 1);
    if (!stats->owns(identity, colour) ||
        (!accessory.isEmpty() &&
         !stats->owns(identity, QStringLiteral("accesorio:") + accessory))) {
        _error(connection, QStringLiteral("netizen_invalido"));
        return;
    }
    // Edits go to a copy that is stored only after every slot has passed. A bad item in the last
    // slot therefore leaves both the look and the earlier slots unchanged on the account.
    QJsonObject slot_map = stats->equipped(identity);
    for (const QString& slot : Cosmetics::SLOTS) {
        // A slot missing from the message keeps its item, while one sent empty is cleared.
        if (!message.contains(slot))
            continue;
        const QString id = json::text_of(message.value(slot));
        if (!id.isEmpty() &&
            (Cosmetics::kind(id) != slot || !Cosmetics::exists(id) || !stats->owns(identity, id))) {
            _error(connection, QStringLiteral("cosmetico_invalido"));
            return;
        }
        slot_map.insert(slot, id);
    }
    stats->set_netizen(identity, look);
    stats->set_equipped(identity, slot_map);
    _send_profile(connection);
    _notify_friends(identity);

    const QString style = _style_suffix(identity);
    if (plazas.has(connection))
        plazas.restyle(connection, look + style, _pet_of(identity));
    Room* room = p.room.isEmpty() ? nullptr : _room(p.room);
    // Colours stay fixed while a match is on; the new look is already on the account but does not
    // reach this room now.
    if (room == nullptr || room->has_match())
        return;
    // Two members may not show the same base colour. If another one wears it, this player keeps
    // the old colour in the room but still gets the new style.
    bool worn = false;
    for (int member : room->members)
        if (member != connection && base_color(room->colors.value(member)) == base_color(look))
            worn = true;
    // The stored value has the style after a bar. Cutting there first stops styles from piling up:
    // "a:b|old" becomes "a:b" and then takes the new suffix.
    const QString kept = room->colors.value(connection).section(QLatin1Char('|'), 0, 0);
    room->colors.insert(connection, (worn ? kept : look) + style);
    _broadcast_room(*room);
}

// ---- ranking pages ----

QJsonObject LobbyServer::_ranking_page(const QString& identity, const QString& scope,
                                       int limit) const {
    const QString country = stats->country(identity);
    QJsonObject page{{wire::TYPE, wire::type::RANKING},
                     {wire::key::SCOPE, scope},
                     {wire::key::COUNTRY, country}};
    const bool players = scope != QStringLiteral("instituciones");
    if (players) {
        const qint64 pr = stats->pr(identity);
        page.insert(wire::key::YOUR_PR, pr);
        page.insert(wire::key::YOUR_LEAGUE, Ranking::league(pr));
    }
    // National and institution pages need a country. Without one the page still carries its lists,
    // empty, plus a flag, so the client can tell this from a ranking with no entries.
    if (scope != QStringLiteral("global") && country.isEmpty()) {
        page.insert(wire::key::NO_COUNTRY, true);
        page.insert(wire::key::PLAYERS, QJsonArray());
        page.insert(wire::key::INSTITUTIONS, QJsonArray());
        page.insert(wire::key::TOTAL, 0);
        if (players)
            page.insert(wire::key::YOUR_POSITION, 0);
        else
            page.insert(QStringLiteral("tu_institucion"), QString());
        return page;
    }
    if (players) {
        // The same filter goes to the list, the total and the position, so the three figures
        // describe the same set of players.
        const QString within = scope == QStringLiteral("nacional") ? country : QString();
        page.insert(wire::key::PLAYERS, stats->leaderboard(limit, identity, within));
        page.insert(wire::key::TOTAL, stats->ranked_count(within));
        page.insert(wire::key::YOUR_POSITION, stats->position(identity, within));
        return page;
    }
    const QString own = stats->institution(identity);
    page.insert(wire::key::INSTITUTIONS,
                stats->institution_leaderboard(*institutions, country, limit, identity));
    page.insert(QStringLiteral("tu_institucion"),
                own.isEmpty() ? QString() : institutions->display_name(own));
    return page;
}

void LobbyServer::_on_ranking(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    if (_clock - p.last_ranking < RANKING_COOLDOWN) {
        _error(connection, QStringLiteral("ranking_muy_rapido"));
        return;
    }
    QString scope = json::text_of(message.value(wire::key::SCOPE));
    // Leaving the scope out means the first entry of SCOPES, so the order of that list matters. A
    // scope that is present but unknown is refused.
    if (!message.contains(wire::key::SCOPE))
        scope = SCOPES.first();
    if (!SCOPES.contains(scope)) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    // Set after validation, so a refused scope does not use up the cooldown.
    p.last_ranking = _clock;
    const qint64 asked = whole_number(message.value(QStringLiteral("limite")), RANKING_SIZE);
    // Clamped before the cast to int: 0 or a negative number gives 1, and anything above
    // RANKING_SIZE gives RANKING_SIZE.
    const int limit = int(std::clamp<qint64>(asked, 1, RANKING_SIZE));
    send(connection, _ranking_page(p.identity(), scope, limit));
}

// ---- country and institutions ----

void LobbyServer::_on_country(int connection, const QJsonObject& message) {
    const QString code = json::text_of(message.value(wire::key::CODE));
    // An empty code is accepted and removes the country, after which the national and institution
    // pages come back flagged as having none.
    if (!code.isEmpty() && !Countries::is_valid(code)) {
        _error(connection, QStringLiteral("pais_invalido"));
        return;
    }
    stats->set_country(_peer(connection)->identity(), code);
    _send_profile(connection);
}

void LobbyServer::_on_join_institution(int connection, const QJsonObject& message) {
    Peer& p = *_peer(connection);
    const QString identity = p.identity();
    // Checked before the lookup, so once the limit is reached even a correct code is refused.
    if (p.failed_institutions >= MAX_FAILED_JOINS) {
        _error(connection, QStringLiteral("demasiados_intentos"));
        return;
    }
    // Spaces around the code and its letter case are forgiven: " ab1 " is looked up as "AB1".
    const QString id = institutions->find_by_code(
        json::text_of(message.value(wire::key::CODE)).trimmed().toUpper());
    if (id.isEmpty()) {
        p.failed_institutions += 1;
        // Saved at each failure instead of on disconnect, so the account's count is current
        // however the session ends.
        _keep_failed_joins(p);
        _error(connection, QStringLiteral("institucion_no_existe"));
        return;
    }
    const double now = event_clock();
    const auto last = _institution_changed.constFind(identity);
    // The cooldown is held by identity, so a new connection does not avoid it. It is tested after
    // the code, so a wrong code during the wait still counts as a failure.
    if (last != _institution_changed.cend() && now - last.value() < INSTITUTION_COOLDOWN) {
        _error(connection, QStringLiteral("institucion_muy_seguido"));
        return;
    }
    _institution_changed.insert(identity, now);
    stats->set_institution(identity, id);
    _send_profile(connection);
}

void LobbyServer::_on_leave_institution(int connection, const QJsonObject&) {
    // Leaving neither checks nor restarts the cooldown, so leaving and joining again soon after a
    // join is still refused.
    stats->set_institution(_peer(connection)->identity(), QString());
    _send_profile(connection);
}

// ---- failed joins kept by account ----

void LobbyServer::_keep_failed_joins(const Peer& p) {
    if (p.uid.isEmpty())
        return;
    FailedJoins& kept = _failed_by_account[p.uid];
    // Compared before the maximums are taken below. The time moves only when a count grows: with 3
    // joins kept, a peer with 2 changes nothing, and saving the same figures again does not extend
    // how long they last.
    if (p.failed_joins > kept.joins || p.failed_institutions > kept.institutions)
        kept.at = _clock;
    kept.joins = qMax(kept.joins, p.failed_joins);
    kept.institutions = qMax(kept.institutions, p.failed_institutions);
}

void LobbyServer::_restore_failed_joins(Peer& p) {
    if (p.uid.isEmpty())
        return;
    const auto it = _failed_by_account.find(p.uid);
    if (it == _failed_by_account.end())
        return;
    // Expired counts are erased here on lookup, and the peer keeps its own.
    if (_clock - it->at > FAILED_JOINS_KEPT) {
        _failed_by_account.erase(it);
        return;
    }
    // The larger count wins, so restoring can never lower what this connection has already failed.
    p.failed_joins = qMax(p.failed_joins, it->joins);
    p.failed_institutions = qMax(p.failed_institutions, it->institutions);
}

// ---- deletion requests ----

void LobbyServer::_on_deletion(int connection, const QJsonObject& message) {
    const Peer& p = *_peer(connection);
    if (p.uid.isEmpty()) {
        _error(connection, QStringLiteral("requiere_cuenta"));
        return;
    }
    const bool asking = message.value(wire::TYPE).toString() == QStringLiteral("pedir_borrado");
    // The stored request time doubles as the state: above zero means pending, and cancelling
    // writes 0.
    const bool pending = stats->deletion_requested(p.uid) > 0.0;
    // Asking again while a request is pending keeps the first time and logs nothing; cancelling
    // with none pending is equally harmless. Either way the profile is sent, so the client sees
    // the current state.
    if (asking && !pending) {
        stats->request_deletion(p.uid, event_clock());
        log_incident(QStringLiteral("borrado_pedido"),
                     {{QStringLiteral("cuenta"), p.uid}, {QStringLiteral("id"), p.player_id}});
    } else if (!asking && pending) {
        stats->request_deletion(p.uid, 0.0);
        log_incident(QStringLiteral("borrado_cancelado"),
                     {{QStringLiteral("cuenta"), p.uid}, {QStringLiteral("id"), p.player_id}});
    }
    _send_profile(connection);
}
