/*
 * Turns session state signals into navigation by reading the phase in each state and calling go
 * with the path of the matching table.
 */
#include "ui/found_match.h"

#include "client/session.h"
#include "net/wire.h"
#include "ui/screens.h"

#include <QJsonObject>

// No earlier call is remembered, so go runs again for each later state in a matching phase until
// the links are dropped or context is destroyed; it has to tolerate repeats.
QList<QMetaObject::Connection> FoundMatch::follow(QObject* context, Session* session, Go go) {
    QList<QMetaObject::Connection> links;
    links.append(QObject::connect(session, &Session::state_changed, context,
                                  [go](const QJsonObject& state) {
                                      const QString phase = state.value(wire::key::PHASE).toString();
                                      // Either phase is enough, so a player whose first state
                                      // arrives in post_respuesta is still taken to the table.
                                      if (phase == QLatin1String("pregunta") ||
                                          phase == QLatin1String("post_respuesta"))
                                          go(QString::fromLatin1(Screens::GAME));
                                  }));
    links.append(QObject::connect(session, &Session::pvp_state_changed, context,
                                  [go](const QJsonObject& state) {
                                      if (state.value(wire::key::PHASE).toString() ==
                                          QLatin1String("choosing"))
                                          go(QString::fromLatin1(Screens::PVP));
                                  }));
    return links;
}
