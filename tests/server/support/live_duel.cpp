/*
 * Plays a duel between two connected clients by reacting to what the server sends. The room is set
 * up first, waiting where the next step needs a reply, and then one loop polls both message lists
 * until each holds a "perfil". Two tables keyed by player carry the state between passes: the
 * round last answered and the moves not yet tried in it.
 */
#include "server/support/live_duel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>

namespace {

bool has(const WsTestClient& c, const QString& type) {
    for (const QJsonObject& m : c.messages())
        if (m.value("t") == type)
            return true;
    return false;
}

} // namespace

bool play_live_duel(LivePlayer& a, LivePlayer& b, const std::function<void()>& midway) {
    a.client->send({{"t", "crear_sala"}, {"modo", "pvp"}});
    const auto created = a.client->wait_for("sala");
    if (!created)
        return false;
    b.client->send({{"t", "unirse_sala"}, {"codigo", created->value("codigo")}});
    b.client->send({{"t", "listo"}});
    if (!a.client->wait_until(
            "sala", [](const QJsonObject& m) { return m.value("puede_iniciar").toBool(); }))
        return false;
    a.client->send({{"t", "iniciar"}});
    // Per player: the moves still to try this round, and the round they are for.
    QHash<LivePlayer*, QList<QJsonObject>> tries;
    QHash<LivePlayer*, int> round;
    // An empty `midway` counts as already run, since calling an empty std::function would throw.
    bool midway_done = !midway;
    QElapsedTimer timer;
    timer.start();
    while (!(has(*a.client, "perfil") && has(*b.client, "perfil"))) {
        if (timer.elapsed() > 60000)
            return false;
        a.client->settle(5);
        if (!midway_done && round.value(&a) != 0 && round.value(&b) != 0) {
            midway_done = true;
            midway();
        }
        for (LivePlayer* p : {&a, &b}) {
            const QList<QJsonObject>& all = p->client->messages();
            // `handled` lives in the player, so each message is acted on once even though the
            // client's list keeps growing.
            while (p->handled < all.size()) {
                const QJsonObject m = all.at(p->handled++);
                const QString t = m.value("t").toString();
                if (t == "cargando" && !m.value("todos_listos").toBool()) {
                    for (const QJsonValue& s : m.value("jugadores").toArray())
                        if (s.toObject().value("yo").toBool() &&
                            !s.toObject().value("listo").toBool())
                            p->client->send({{"t", "cargado"}});
                }
                // A state repeated for a round already answered is skipped; otherwise it would
                // refill the moves and send a second action.
                if (t == "estado_pvp" && m.value("fase") == "choosing" &&
                    !m.value("confirmaste").toBool() &&
                    round.value(p, 0) != m.value("ronda").toInt()) {
                    round[p] = m.value("ronda").toInt();
                    QList<QJsonObject> moves;
                    for (const QJsonValue& card : m.value("mano").toArray())
                        moves.append(
                            {{"tipo", "ataque"}, {"carta", card.toObject().value("malware")}});
                    // The pass goes last as the fallback. A hand of three cards gives four moves:
                    // one is sent now and three wait, one for each "error" that comes back.
                    moves.append({{"tipo", "av"}});
                    p->client->send({{"t", "pvp_accion"}, {"accion", moves.takeFirst()}});
                    tries[p] = moves;
                }
                if (t == "error" && !tries.value(p).isEmpty())
                    p->client->send({{"t", "pvp_accion"}, {"accion", tries[p].takeFirst()}});
            }
        }
    }
    return true;
}
