// Maintenance announced and enforced, recovery of the matches a previous run left in progress,
// and the rewards granted at the greeting.
#include "server/lobby_server.h"

#include <cmath>

#include "net/wire.h"
#include "server/stats_store.h"

QJsonObject LobbyServer::_annulled_result(const QString& mode, const QString& reason) {
    return {{wire::key::MODE, mode},
            {wire::key::ANNULLED, true},
            {wire::key::REASON, reason},
            {wire::key::DATE, utc_now_text()}};
}

// ---- maintenance ----

void LobbyServer::set_maintenance(double at) {
    // Zero means no maintenance, and negative times count as zero. A change under half a second is
    // treated as the same announcement: with 1000 set, 1000.3 is ignored, while 1001 is stored and
    // announced again.
    const double next = qMax(at, 0.0);
    if (std::fabs(next - maintenance_at) < 0.5)
        return;
    maintenance_at = next;
    if (maintenance_at > 0.0) {
        for (int size : {PVP_SIZE, 3, 4}) {
            // Walks a copy, because _leave_queue removes entries from the stored queue.
            const QList<int> queued = _queues.value(size);
            for (int connection : queued) {
                if (_peer(connection) == nullptr)
                    continue;
                _leave_queue(connection);
                send(connection, {{wire::TYPE, wire::type::SEARCH_CANCELLED}});
                _error(connection, QStringLiteral("mantenimiento"));
            }
        }
    }
    // The ids are gathered first, so the walk over _peers is finished before anything is sent.
    // Seconds of -1 tell clients that the maintenance has been called off.
    QList<int> greeted;
    for (const auto& [id, p] : _peers)
        if (p.greeted())
            greeted.append(id);
    const QJsonObject notice =
        maintenance_at > 0.0
            ? _maintenance_notice()
            : QJsonObject{{wire::TYPE, wire::type::MAINTENANCE}, {wire::key::SECONDS, -1}};
    for (int id : greeted)
        send(id, notice);
}

// ---- recovery ----

void LobbyServer::recover_interrupted() {
    const QStringList interrupted = stats->interrupted_matches();
    for (const QString& id : interrupted) {
        // The entry is read before the match is annulled, as its mode and accounts are still
        // needed for the results below. Each named account gets a pending annulled result; blank
        // entries are skipped.
        const QJsonObject entry = stats->match_info(id);
        stats->annul_match(id);
        log_incident(QStringLiteral("reinicio_servidor"), {{QStringLiteral("partida"), id}});
        const QString mode = entry.value(QStringLiteral("modo")).toString();
        for (const QJsonValue& account : entry.value(QStringLiteral("cuentas")).toArray())
            if (!account.toString().isEmpty())
                stats->set_pending_result(account.toString(),
                                          _annulled_result(mode, QStringLiteral("falla_servidor")));
    }
    // One flush covers all the annulled matches, and none is made when there was nothing to
    // recover.
    if (!interrupted.isEmpty())
        stats->flush();
}

// ---- at the greeting ----

QStringList LobbyServer::_greeting_rewards(const QString& identity) {
    const QStringList titles = _league_titles(identity);
    _sync_pass(identity, false);
    return titles;
}
