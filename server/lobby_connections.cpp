// Connections: registering and removing them, "hola" with the sign-in check, the greeting and
// its messages, heartbeats and hello limits, the small session messages, and player ids.
#include "server/lobby_server.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "core/cosmetics.h"
#include "core/json_util.h"
#include "core/text_util.h"
#include "net/code_rules.h"
#include "net/protocol.h"
#include "net/wire.h"
#include "server/chat_filter.h"
#include "server/friends_store.h"
#include "server/moderation_store.h"
#include "server/stats_store.h"

namespace {

QString fresh_token() {
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

void LobbyServer::_register_connection_handlers(HandlerTable& table) {
    table.insert(wire::type::HELLO, &LobbyServer::_on_hello);
    table.insert(wire::type::HEARTBEAT, &LobbyServer::_on_heartbeat);
    table.insert(wire::type::BACKGROUND, &LobbyServer::_on_background);
    table.insert(wire::type::CRASH_REPORT, &LobbyServer::_on_crash_report);
    table.insert(wire::type::REQUEST_STATE, &LobbyServer::_on_state_request);
}

void LobbyServer::on_connect(int connection, const QString& address) {
    Peer peer;
    peer.id = connection;
    peer.address = address;
    peer.last_seen = peer.connected_at = real_clock();
    _peers.insert_or_assign(connection, std::move(peer));
    _watch(connection);
}

void LobbyServer::on_disconnect(int connection) {
    const auto it = _peers.find(connection);
    if (it == _peers.end())
        return;
    const Peer peer = std::move(it->second);
    _peers.erase(it);
    if (!peer.player_id.isEmpty() && _ids.value(peer.player_id, 0) == connection)
        _ids.remove(peer.player_id);
    plazas.leave(connection, QString());
    if (peer.queue != 0)
        _leave_queue(connection);
    if (!peer.room.isEmpty())
        _remove_member(connection, peer.room, peer.token, false);
    if (peer.greeted()) {
        _keep_failed_joins(peer);
        _notify_friends(peer.identity());
    }
}

void LobbyServer::_drop(int connection) {
    if (close)
        close(connection);
    on_disconnect(connection);
}

// ---- hello ----

void LobbyServer::_on_hello(int connection, const QJsonObject& message) {
    Peer* peer = _peer(connection);
    if (peer->greeted() || peer->verifying) {
        _error(connection, QStringLiteral("ya_saludo"));
        return;
    }
    if (whole_number(message.value(wire::key::PROTOCOL), 0) != Protocol::VERSION) {
        _failed_hello(connection, QStringLiteral("version_incompatible"));
        return;
    }
    const QJsonValue candidate_token = message.value(wire::key::TOKEN);
    if (!verifier) {
        const QString name = clean_name(message.value(wire::key::NAME));
        if (_name_refused(name)) {
            _failed_hello(connection, QStringLiteral("nombre_no_permitido"));
            return;
        }
        _greet(connection, name, candidate_token);
        return;
    }
    const QJsonValue id_token = message.value(wire::key::ID_TOKEN);
    if (!id_token.isString() || id_token.toString().isEmpty()) {
        _failed_hello(connection, QStringLiteral("falta_sesion"));
        return;
    }
    peer->verifying = true;
    // The answer may come after this lobby is gone (shutdown) or after the connection left.
    std::weak_ptr<int> alive = _alive;
    verifier(id_token.toString(), [this, alive, connection, candidate_token](const VerifyResult& r) {
        if (!alive.expired())
            _on_verified(connection, candidate_token, r);
    });
}

void LobbyServer::_on_verified(int connection, const QJsonValue& candidate_token,
                               const VerifyResult& result) {
    Peer* peer = _peer(connection);
    // Only the check this connection is waiting for may greet it: a repeated or stale answer
    // would greet it twice and could seat it in a room it is already in.
    if (peer == nullptr || !peer->verifying)
        return;
    peer->verifying = false;
    // Without the longer limit of a check in progress its hello limit may be due sooner.
    _watch(connection);
    if (!result.ok || result.uid.isEmpty()) {
        _failed_hello(connection, QStringLiteral("sesion_invalida"));
        return;
    }
    peer->uid = result.uid;
    // Google and Apple names are the person's own: never shown.
    QString name;
    if (!result.nombre_real && is_valid_name(result.nombre))
        name = clean_name(result.nombre);
    if (_name_refused(name))
        name.clear();
    _greet(connection, name, candidate_token);
}

void LobbyServer::_failed_hello(int connection, const QString& code) {
    _error(connection, code);
    Peer* peer = _peer(connection);
    if (peer == nullptr)
        return;
    peer->failed_hellos += 1;
    if (peer->failed_hellos >= MAX_FAILED_HELLOS)
        _drop(connection);
}

bool LobbyServer::_name_refused(const QString& name) const {
    return !name.isEmpty() && ChatFilter::blocked(name);
}

bool LobbyServer::_refuse_blocked(int connection) {
    const Peer* peer = _peer(connection);
    if (peer == nullptr || peer->uid.isEmpty())
        return false;
    moderation->refresh();
    const QJsonObject block = moderation->blocking(peer->uid, event_clock());
    if (block.isEmpty())
        return false;
    send(connection, {{wire::TYPE, wire::type::ERROR},
                      {wire::key::CODE, QStringLiteral("cuenta_suspendida")},
                      {wire::key::REASON, block.value(wire::key::REASON)},
                      {wire::key::UNTIL, block.value(wire::key::UNTIL)}});
    return true;
}

// ---- greeting ----

void LobbyServer::_greet(int connection, QString name, const QJsonValue& candidate_token) {
    // A suspended account stays ungreeted; the hello limit closes it.
    if (_refuse_blocked(connection))
        return;
    const QString uid = _peer(connection)->uid;
    // A stored account that could not be read would play as a new one and keep nothing: the
    // player is told to come back instead, and nothing is created or ended for it.
    if (!uid.isEmpty() && stats->unreadable(uid)) {
        log_incident(QStringLiteral("cuenta_ilegible"), {{QStringLiteral("cuenta"), uid}});
        _failed_hello(connection, QStringLiteral("cuenta_no_disponible"));
        return;
    }

    // A newer connection of an account ends the older ones.
    if (!uid.isEmpty()) {
        QList<int> older;
        for (const auto& [id, other] : _peers)
            if (id != connection && other.greeted() && other.uid == uid)
                older.append(id);
        for (int id : older) {
            _error(id, QStringLiteral("sesion_en_otro_lugar"));
            _drop(id);
        }
    }

    // The stored name chosen by the player wins; an unusable one must be chosen again.
    if (!uid.isEmpty()) {
        const QString custom = stats->custom_name(uid);
        if (!custom.isEmpty()) {
            if (_name_refused(custom) || text::char_length(custom) > NAME_MAX) {
                name = default_name(uid);
                _needs_name.insert(uid);
            } else {
                name = custom;
            }
        } else if (name.isEmpty()) {
            name = default_name(uid);
            _needs_name.insert(uid);
        }
    }

    // No usable name at all (only without a verifier).
    if (name.isEmpty()) {
        _failed_hello(connection, QStringLiteral("nombre_invalido"));
        return;
    }
    Peer& peer = *_peer(connection);
    // The name the peer goes by.
    peer.base_name = name;
    peer.name = name;
    // Resuming a running seat by token, else by account (lobby_resume.cpp).
    if (_try_resume(connection, candidate_token))
        return;

    // A new session.
    peer.token = fresh_token();
    _register_player_id(peer);
    const QString identity = peer.identity();
    stats->set_name(identity, name);
    friends->register_player(identity, peer.player_id, name);
    _restore_failed_joins(peer);
    const QStringList titles = _greeting_rewards(identity);

    // The greeting and what follows it.
    send(connection, {{wire::TYPE, wire::type::WELCOME},
                      {wire::key::TOKEN, peer.token},
                      {wire::key::PROTOCOL, Protocol::VERSION},
                      {wire::key::RECONNECTED, false},
                      {wire::key::NAME, peer.name},
                      {wire::key::PLAYER_ID, peer.player_id},
                      {wire::key::PROFILE, _profile(identity)},
                      {wire::key::EVENTS,
                       QJsonArray::fromStringList(Cosmetics::active_events(event_clock()))}});
    _send_league_titles(identity, titles);
    if (maintenance_at > 0.0)
        send(connection, _maintenance_notice());
    _send_pending_result(connection);
    _send_friends(identity);
    _notify_friends(identity);
    _send_warning(connection);
}

void LobbyServer::_send_warning(int connection) {
    const Peer* peer = _peer(connection);
    if (peer == nullptr)
        return;
    const QString identity = peer->identity();
    const QJsonObject warning =
        moderation->pending_warning(identity, stats->warning_seen(identity));
    if (warning.isEmpty())
        return;
    stats->set_warning_seen(identity, warning.value(QStringLiteral("hora")).toDouble());
    send(connection, {{wire::TYPE, wire::type::MODERATION_WARNING},
                      {wire::key::REASON, warning.value(wire::key::REASON)}});
}

// ---- small session messages ----

void LobbyServer::_on_heartbeat(int connection, const QJsonObject&) {
    _peer(connection)->beats = true;
    _watch(connection);
    send(connection, {{wire::TYPE, wire::type::HEARTBEAT}});
}

void LobbyServer::_on_background(int, const QJsonObject&) {}

void LobbyServer::_on_crash_report(int connection, const QJsonObject& message) {
    Peer* peer = _peer(connection);
    if (peer->crash_reported)
        return;
    peer->crash_reported = true;
    log_incident(QStringLiteral("cierre_app"),
                 {{QStringLiteral("cuenta"), peer->identity()},
                  {QStringLiteral("sala"),
                   text::left_chars(json::text_of(message.value(wire::key::ROOM)), 16)}});
}

void LobbyServer::_on_state_request(int connection, const QJsonObject&) {
    _send_room_state(connection); // lobby_resume.cpp
}

void LobbyServer::_on_players_map(int connection, const QJsonObject&) {
    Peer* peer = _peer(connection);
    if (peer->asked_map) {
        _error(connection, QStringLiteral("mensaje_invalido"));
        return;
    }
    peer->asked_map = true;
    const double now = real_clock();
    if (_map_cache_at < 0.0 || now - _map_cache_at > MAP_REFRESH) {
        _map_cache = stats->players_by_country();
        _map_cache_at = now;
    }
    send(connection,
         {{wire::TYPE, wire::type::PLAYER_MAP}, {QStringLiteral("paises"), _map_cache}});
}

// ---- identities and player ids ----

QString LobbyServer::player_id_for(const QString& text) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    QString id = PLAYER_ID_PREFIX;
    for (int i = 0; i < PLAYER_ID_LENGTH; ++i)
        id += QLatin1Char(CodeRules::CHARS[quint8(digest[i]) % CodeRules::ALPHABET_SIZE]);
    return id;
}

QString LobbyServer::default_name(const QString& uid) {
    return QStringLiteral("Jugador ") + player_id_for(uid).mid(PLAYER_ID_PREFIX.size());
}

QString LobbyServer::_unique_player_id(const QString& uid) const {
    const QString stored = friends->player_id_of(uid);
    if (!stored.isEmpty()) {
        const QString owner = friends->identity_of(stored);
        if (owner.isEmpty() || owner == uid)
            return stored;
    }
    auto taken = [this, &uid](const QString& id) {
        const QString owner = friends->identity_of(id);
        return !owner.isEmpty() && owner != uid;
    };
    QString candidate = player_id_for(uid);
    // Past the usual attempts the same scheme goes on, so the result is never another
    // account's id (with 32^6 ids this is never reached in practice).
    for (int attempt = 1; taken(candidate); ++attempt)
        candidate = player_id_for(QStringLiteral("%1#%2").arg(uid).arg(attempt));
    return candidate;
}

void LobbyServer::_register_player_id(Peer& peer) {
    peer.player_id = peer.uid.isEmpty() ? player_id_for(peer.token) : _unique_player_id(peer.uid);
    _ids.insert(peer.player_id, peer.id);
}
