// The player profile as the server sends it in "bienvenida" and "perfil".
#include "server/lobby_server.h"

#include "core/cosmetics.h"
#include "net/wire.h"
#include "server/institution_store.h"
#include "server/stats_store.h"

QJsonObject LobbyServer::_profile(const QString& identity) const {
    QJsonObject profile = stats->profile(identity);
    const QString institution = profile.value(QStringLiteral("institucion")).toString();
    profile.insert(wire::key::INSTITUTION_NAME,
                   institution.isEmpty() ? QString() : institutions->display_name(institution));
    // The pass of the season running now; progress stored for an earlier season reads as new.
    const int season = Cosmetics::season_at(event_clock());
    const QJsonObject progress = stats->pass_progress(identity, season);
    const qint64 points = qMax<qint64>(0, qint64(progress.value(QStringLiteral("pts")).toDouble()));
    profile.insert(wire::key::PASS,
                   QJsonObject{{wire::key::SEASON, season},
                               {wire::key::PASS_POINTS, points},
                               {wire::key::PAID, progress.value(QStringLiteral("pagado")).toBool()},
                               {wire::key::LEVEL, Cosmetics::level(points)}});
    profile.insert(wire::key::CHOOSE_NAME, _needs_name.contains(identity));
    return profile;
}
