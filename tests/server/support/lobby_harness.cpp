/*
 * Runs a real LobbyServer without sockets or real time by plugging in callbacks that record or
 * answer from the harness's own fields. Messages go in through the lobby's handlers, replies pile
 * up per connection, and the query methods filter that record by "t", "tipo" or "codigo". Time
 * moves only when a test asks, and sign-ins wait in a queue until answered.
 */
#include "server/support/lobby_harness.h"

#include "net/protocol.h"

LobbyHarness::LobbyHarness(bool verified, qint64 seed, const QuestionBank& bank) {
    LobbyServer::Verifier verifier;
    if (verified)
        verifier = [this](const QString& token, LobbyServer::VerifyDone done) {
            verifications.append({token, std::move(done)});
        };
    // The callbacks capture `this`, so the harness must stay at the same address while the lobby
    // uses them.
    _lobby = std::make_unique<LobbyServer>(
        bank, [this](int connection, const QJsonObject& m) { _sent[connection].append(m); }, seed,
        verifier);
    _lobby->close = [this](int connection) { _closed.append(connection); };
    _lobby->real_clock = [this] { return real_now; };
    _lobby->event_clock = [this] { return unix_now; };
}

void LobbyHarness::advance(double seconds, double step) {
    // advance(0.6) ticks 0.25, 0.25 and 0.1. The small threshold keeps a rounding remainder from
    // causing an extra tick, and `step` must be above zero or the loop would not end.
    while (seconds > 1e-9) {
        const double dt = qMin(step, seconds);
        // The clocks move first, so the tick sees the time it has reached.
        pass_time(dt);
        _lobby->tick(dt);
        seconds -= dt;
    }
}

void LobbyHarness::hello_name(int connection, const QString& name) {
    send(connection, {{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"nombre", name}});
}

void LobbyHarness::hello_token(int connection, const QString& id_token) {
    send(connection, {{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", id_token}});
}

void LobbyHarness::answer_verify(bool ok, const QString& uid, const QString& name, bool real_name) {
    if (verifications.isEmpty())
        return;
    // Removed before its callback runs, so a verification queued from inside the callback does not
    // disturb this one.
    const PendingVerify pending = verifications.takeFirst();
    LobbyServer::VerifyResult result;
    result.ok = ok;
    result.uid = uid;
    result.nombre = name;
    result.nombre_real = real_name;
    pending.done(result);
}

QList<QJsonObject> LobbyHarness::of_type(int connection, const QString& type) const {
    QList<QJsonObject> found;
    // value() yields an empty list for an unknown connection without adding an entry, so asking
    // about one is harmless.
    for (const QJsonObject& m : _sent.value(connection))
        if (m.value("t").toString() == type)
            found.append(m);
    return found;
}

QStringList LobbyHarness::types(int connection) const {
    QStringList list;
    for (const QJsonObject& m : _sent.value(connection))
        list.append(m.value("t").toString());
    return list;
}

QStringList LobbyHarness::errors(int connection) const {
    QStringList list;
    for (const QJsonObject& m : of_type(connection, "error"))
        list.append(m.value("codigo").toString());
    return list;
}

QJsonObject LobbyHarness::last(int connection, const QString& type) const {
    const QList<QJsonObject> found = of_type(connection, type);
    return found.isEmpty() ? QJsonObject() : found.last();
}

QJsonObject LobbyHarness::last_event(int connection, const QString& type,
                                     const QString& kind) const {
    QJsonObject found;
    for (const QJsonObject& m : of_type(connection, type))
        if (m.value(QStringLiteral("tipo")).toString() == kind)
            found = m;
    return found;
}
