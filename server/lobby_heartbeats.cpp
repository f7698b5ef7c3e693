// Heartbeat, silence and hello limits, and the closing of post-match emote windows: each tick
// looks only at the connections and windows whose time has come, kept in deadline queues.
#include "server/lobby_server.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();
// A queued time is the limit's sum, the stated test its difference; the two may round apart by
// a few units in the last place, so entries this close to now are looked at with the exact test.
constexpr double ROUNDING = 1e-6;

} // namespace

bool LobbyServer::_past_limits(const Peer& peer, double now) const {
    if (peer.beats && now - peer.last_seen > HEARTBEAT_TIMEOUT)
        return true;
    if (peer.greeted() && silence_limit > 0.0 && now - peer.last_seen > silence_limit)
        return true;
    return !peer.greeted() &&
           now - peer.connected_at > (peer.verifying ? VERIFY_TIMEOUT : HELLO_TIMEOUT);
}

double LobbyServer::_drop_time(const Peer& peer) const {
    double at = NEVER;
    if (peer.beats)
        at = peer.last_seen + HEARTBEAT_TIMEOUT;
    if (peer.greeted() && silence_limit > 0.0)
        at = std::min(at, peer.last_seen + silence_limit);
    if (!peer.greeted())
        at = std::min(at, peer.connected_at + (peer.verifying ? VERIFY_TIMEOUT : HELLO_TIMEOUT));
    return at;
}

void LobbyServer::_watch(int connection) {
    Peer* peer = _peer(connection);
    if (peer == nullptr)
        return;
    // A later drop time (a message arrived, a greeting) keeps the earlier entry: when it comes
    // up the connection is queued again at its time then. Only an earlier one needs an entry.
    const double at = _drop_time(*peer);
    if (at >= peer->watch_due)
        return;
    peer->watch_due = at;
    _peers_due.schedule(at, connection);
}

void LobbyServer::_check_heartbeats() {
    const double now = real_clock();
    if (silence_limit != _watched_silence) {
        // The owner changed the limit: every connection is queued afresh under it.
        _watched_silence = silence_limit;
        _peers_due.clear();
        for (auto& [id, peer] : _peers) {
            peer.watch_due = NEVER;
            _watch(id);
        }
    }
    QList<int> expired;
    QList<int> again;
    _peers_due.take_due(now + ROUNDING, [&](double at, int id) {
        Peer* peer = _peer(id);
        if (peer == nullptr || peer->watch_due != at)
            return; // gone, or queued again under another time
        peer->watch_due = NEVER;
        if (_past_limits(*peer, now))
            expired.append(id);
        else
            again.append(id);
    });
    for (int id : std::as_const(again))
        _watch(id);
    // In connection order, as a walk over every connection would drop them.
    std::sort(expired.begin(), expired.end());
    for (int id : std::as_const(expired))
        if (_peer(id) != nullptr)
            _drop(id);
}

void LobbyServer::_close_emote_windows() {
    _finished_due.take_due(_clock, [this](double, const QString& code) {
        const auto it = _finished.constFind(code);
        // A window opened again under the same code has an entry of its own.
        if (it != _finished.cend() && it->value(QStringLiteral("hasta")).toDouble() < _clock)
            _finished.erase(it);
    });
}
