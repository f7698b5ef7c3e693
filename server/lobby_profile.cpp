// The player profile as the server sends it in "bienvenida" and "perfil".
#include "server/lobby_server.h"

#include "core/cosmetics.h"
#include "server/institution_store.h"
#include "server/stats_store.h"

QJsonObject LobbyServer::_profile(const QString& identity) const {
    QJsonObject profile = stats->profile(identity);
    const QString institution = profile.value(QStringLiteral("institucion")).toString();
    profile.insert(QStringLiteral("institucion_nombre"),
                   institution.isEmpty() ? QString() : institutions->display_name(institution));
    // The pass of the season running now; progress stored for an earlier season reads as new.
    const int season = Cosmetics::season_at(event_clock());
    const QJsonObject progress = stats->pass_progress(identity, season);
    const qint64 points = qMax<qint64>(0, qint64(progress.value(QStringLiteral("pts")).toDouble()));
    profile.insert(QStringLiteral("pase"),
                   QJsonObject{{QStringLiteral("temporada"), season},
                               {QStringLiteral("pts"), points},
                               {QStringLiteral("pagado"), progress.value(QStringLiteral("pagado")).toBool()},
                               {QStringLiteral("nivel"), Cosmetics::level(points)}});
    profile.insert(QStringLiteral("elegir_nombre"), _needs_name.contains(identity));
    return profile;
}
