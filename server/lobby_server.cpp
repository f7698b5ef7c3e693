// Construction, clocks, the order of work in one tick, queries and the incidents log.
#include "server/lobby_server.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <cmath>

#include "net/wire.h"
#include "server/friends_store.h"
#include "server/incident_file.h"
#include "server/grants_store.h"
#include "server/institution_store.h"
#include "server/minigame_records.h"
#include "server/moderation_store.h"
#include "server/reports_store.h"
#include "server/salas_store.h"
#include "server/stats_store.h"

namespace {

double monotonic_seconds() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(timer.elapsed()) / 1000.0;
}

double unix_seconds() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

} // namespace

LobbyServer::LobbyServer(const QuestionBank& bank_, Send send_, qint64 random_seed,
                         Verifier verifier_)
    : send(std::move(send_)), real_clock(monotonic_seconds), event_clock(unix_seconds),
      verifier(std::move(verifier_)), stats(std::make_shared<StatsStore>()),
      salas(std::make_shared<SalasStore>()),
      friends(std::make_shared<FriendsStore>()),
      institutions(std::make_shared<InstitutionStore>()),
      reports(std::make_shared<ReportsStore>()),
      moderation(std::make_shared<ModerationStore>()),
      grants(std::make_shared<GrantsStore>()), records(std::make_shared<MinigameRecords>()),
      plazas([this](int connection, const QJsonObject& message) { send(connection, message); },
             random_seed >= 0 ? random_seed + 2 : -1),
      bank(bank_), rng(Rng::from_seed(random_seed)),
      color_rng(Rng::from_seed(random_seed >= 0 ? random_seed + 1 : -1)),
      _seeded(random_seed >= 0) {
    _queues = {{PVP_SIZE, {}}, {3, {}}, {4, {}}};
    _wire_plaza(); // lobby_plaza.cpp: blocks, raid rewards, broadcast frames
}

LobbyServer::~LobbyServer() {
    // Drops still being counted are written rather than lost.
    if (real_clock)
        _report_rate_drops(true);
}

// One frame of lobby work. The order is fixed: the lobby clock first, so every step below sees
// this frame's time; connection limits before anything that could send to a dead connection;
// then the calendar, the plaza, the queues and finally the rooms, whose matches may end and be
// released at the end of their own step.
void LobbyServer::tick(double delta) {
    // The lobby clock.
    _clock += delta;
    // Heartbeat, silence and hello limits, and the rate-limit drops counted per address.
    _check_heartbeats();
    _report_rate_drops(false);
    // Calendar events.
    _check_events();
    // The plaza hub, on the lobby clock and the Unix time.
    plazas.tick(_clock, event_clock());
    // Queue matching passes, once per QUEUE_CHECK_EVERY however long the tick.
    _queue_check += delta;
    if (_queue_check >= QUEUE_CHECK_EVERY) {
        _queue_check = 0.0;
        for (int size : {PVP_SIZE, 3, 4}) {
            _matching_pass(size);
            _broadcast_queue(size);
        }
    }
    // Computer fill of queues whose first player has waited BOT_FILL_WAIT.
    _bot_fill();
    // Post-match emote windows that have closed.
    _close_emote_windows();
    // Rooms, each exactly one of: public wait, loading phase, duel clock or trivia clocks
    // with the computer players' moves (over a snapshot; ended rooms go at their own step).
    _tick_rooms(delta);
}

LobbyServer::Peer* LobbyServer::_peer(int connection) {
    const auto it = _peers.find(connection);
    return it == _peers.end() ? nullptr : &it->second;
}

const LobbyServer::Peer* LobbyServer::peer(int connection) const {
    const auto it = _peers.find(connection);
    return it == _peers.end() ? nullptr : &it->second;
}

LobbyServer::Room* LobbyServer::_room(const QString& code) {
    const auto it = _rooms.find(code);
    return it == _rooms.end() ? nullptr : it->second.get();
}

const LobbyServer::Room* LobbyServer::room_by_code(const QString& code) const {
    const auto it = _rooms.find(code);
    return it == _rooms.end() ? nullptr : it->second.get();
}

const LobbyServer::Room* LobbyServer::room_of(int connection) const {
    const Peer* p = peer(connection);
    return p == nullptr || p->room.isEmpty() ? nullptr : room_by_code(p->room);
}

QJsonObject LobbyServer::_maintenance_notice() const {
    const double left = std::round(maintenance_at - event_clock());
    return {{wire::TYPE, wire::type::MAINTENANCE}, {wire::key::SECONDS, qint64(qMax(0.0, left))}};
}

QString LobbyServer::utc_now_text() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

void LobbyServer::log_incident(const QString& kind, const QJsonObject& details) {
    QJsonObject entry = details;
    entry.insert(QStringLiteral("tipo"), kind);
    entry.insert(QStringLiteral("fecha"), utc_now_text());
    incidents.append(entry);
    while (incidents.size() > INCIDENTS_KEPT)
        incidents.removeFirst();
    if (incidents_path.isEmpty())
        return;
    const QString date = entry.value(QStringLiteral("fecha")).toString();
    if (!IncidentFile::append(incidents_path, IncidentFile::line(kind, details, date),
                              incidents_max_bytes, date))
        qWarning("LobbyServer: no se pudo escribir %s", qUtf8Printable(incidents_path));
}
