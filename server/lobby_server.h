#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

#include "core/question_bank.h"
#include "core/rng.h"
#include "server/firebase_verifier.h"
#include "server/lobby_rules.h"
#include "server/plaza_hub.h"

class StatsStore;
class FriendsStore;
class InstitutionStore;
class SalasStore;
class ReportsStore;
class ModerationStore;
class GrantsStore;
class MinigameRecords;

// The game server's whole online logic without any transport. The listener (or the practice
// mode) feeds it connection events and decoded messages by connection number and calls tick()
// every frame; everything it says goes out through `send`. Time comes from injected clocks and
// randomness from a seed, so tests drive it message by message and tick by tick.
//
// One class, its handlers spread over files by concern:
//   lobby_server.cpp       construction, clocks, tick order, incidents
//   lobby_protocol.cpp     envelope checks, rate limit, dispatch table, reply helpers
//   lobby_connections.cpp  connect, hello, sign-in, greeting, heartbeats, drops, player ids
//   lobby_profile.cpp      the player profile record
//
// Single-threaded. Deferred answers (sign-in checks, database replies) look their connection up
// again by number and do nothing when it has gone.
class LobbyServer : public LobbyRules {
public:
    // ---- constants ----
    static constexpr int MAX_FAILED_JOINS = 10;
    static constexpr double TURN_GRACE = 1.0;
    static constexpr double ACTION_PAUSE = 3.5;
    static constexpr double ACTION_ONLY_PAUSE = 2.0;
    static constexpr double HEARTBEAT_TIMEOUT = 15.0;
    static constexpr double HELLO_TIMEOUT = 10.0;
    static constexpr double VERIFY_TIMEOUT = 30.0;
    static constexpr int MAX_FAILED_HELLOS = 3;
    static constexpr int MESSAGES_PER_SECOND = 30;
    static constexpr double INSTITUTION_COOLDOWN = 60.0;
    static constexpr double LOADING_MAX = 12.0;
    static constexpr double LOADING_MIN = 3.0;
    static constexpr double LOADING_GO = 1.2;
    static constexpr double EDU_DISCONNECT_SECONDS = 120.0;
    static constexpr double INVITE_COOLDOWN = 10.0;
    static inline const QString PLAYER_ID_PREFIX = QStringLiteral("ZV-");
    static constexpr int PLAYER_ID_LENGTH = 6;
    static constexpr int MIN_TO_START = 3;
    static constexpr double CHAT_COOLDOWN = 2.0;
    static constexpr int RANKING_SIZE = 50;
    static constexpr double RANKING_COOLDOWN = 2.0;
    static constexpr double MAP_REFRESH = 60.0;
    static constexpr double SEARCH_WINDOW = 100.0;
    static constexpr double SEARCH_WINDOW_GROWTH = 10.0;
    static constexpr double QUEUE_CHECK_EVERY = 1.0;
    static constexpr double FRIEND_COOLDOWN = 1.0;
    static inline const QStringList FRIEND_STATES = {"en_linea", "en_partida", "desconectado"};
    static constexpr int CHAT_KEPT = 40;
    static constexpr double EVENTS_CHECK_EVERY = 30.0;
    static constexpr double PUBLIC_WAIT = 30.0;
    static constexpr double PUBLIC_ALL_READY = 3.0;
    static constexpr QSizeF ROOM_SIZE{320.0, 180.0};
    static constexpr QPointF ROOM_SPAWN{292.0, 104.0};
    static constexpr QPointF ROOM_SPAWN_STEP{-16.0, 6.0};
    static constexpr int STAMPS_KEPT = 8;
    static constexpr double STAMP_COOLDOWN = 1.0;
    static constexpr double END_EMOTE_SECONDS = 90.0;
    static inline const QStringList PHASES = {"no_iniciada", "pregunta", "post_respuesta",
                                              "terminada"};
    static constexpr int INCIDENTS_KEPT = 200;
    // Player-id candidates tried for one uid before giving up on the readable form.
    static constexpr int PLAYER_ID_ATTEMPTS = 100;

    // ---- callables ----
    using Send = std::function<void(int connection, const QJsonObject& message)>;
    using Close = std::function<void(int connection)>;
    using Clock = std::function<double()>;
    using VerifyResult = FirebaseVerifier::VerifyResult;
    using VerifyDone = std::function<void(const VerifyResult&)>;
    using Verifier = std::function<void(const QString& id_token, VerifyDone done)>;

    // One open connection. Cooldown times start at -1000 so a first request is never too soon.
    struct Peer {
        int id = 0;
        QString base_name;
        QString name;
        QString token;
        QString uid;
        QString player_id;
        bool verifying = false;
        QString room;
        int queue = 0;
        double queued_at = 0.0;
        int pr = 0;
        int waiting_sent = 0;
        double last_ranking = -1000.0;
        double last_friend = -1000.0;
        int failed_joins = 0;
        int failed_institutions = 0;
        double last_chat = -1000.0;
        double last_emote = -1000.0;
        double last_stamp = -1000.0;
        QString last_match;
        double last_seen = 0.0;
        bool beats = false;
        double connected_at = 0.0;
        int failed_hellos = 0;
        double window_at = -1000.0;
        int window_count = 0;
        bool crash_reported = false;
        bool asked_map = false;
        QHash<QString, QString> recent;
        QString event;

        bool greeted() const { return !token.isEmpty(); }
    };

    // One room, private or public, waiting or playing. The match engines and computer players
    // of a running match are added by the match handlers.
    struct Room {
        QString code;
        bool is_public = false;
        QString mode = QStringLiteral("educativo");
        int size = 4;
        int host = 0;
        QList<int> members;
        double round_left = 0.0;
        QHash<QString, int> seats;
        QHash<QString, QString> uids;
        QSet<QString> abandoned;
        QSet<QString> banned;
        QHash<QString, double> invited;
        QHash<int, bool> ready;
        QHash<int, QString> colors;
        QHash<int, QString> seat_colors;
        QHash<QString, QString> identities;
        double bot_wait = 0.0;
        double turn_left = 0.0;
        double action_pause = 0.0;
        bool turn_answered = false;
        double global_left = 0.0;
        QHash<int, double> away;
        QString match_id;
        QSet<QString> voluntary;
        QString event;
        QJsonObject event_rules;
        bool loading = false;
        double loading_time = 0.0;
        double loading_go = -1.0;
        QSet<QString> loaded;
        QJsonArray chat_log;
        QHash<int, QPointF> positions;
        QJsonArray stamps;
        double wait_left = 0.0;
        QJsonArray wait_bots;
    };

    // Random seed -1: unseeded. Without a verifier the lobby greets by plain name (practice).
    LobbyServer(const QuestionBank& bank, Send send, qint64 random_seed = -1,
                Verifier verifier = {});
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // ---- entry points for the transport ----
    void on_connect(int connection);
    void on_message(int connection, const QJsonValue& message);
    void on_disconnect(int connection);
    void tick(double delta);

    // ---- queries ----
    const Room* room_of(int connection) const;
    const Room* room_by_code(const QString& code) const;
    int room_count() const { return int(_rooms.size()); }
    const Peer* peer(int connection) const;
    int peer_count() const { return int(_peers.size()); }
    double lobby_clock() const { return _clock; }

    // ---- identities and player ids ----
    static QString player_id_for(const QString& text);
    static QString default_name(const QString& uid);
    QString _identity(const Peer& peer) const;

    // ---- incidents ----
    // Appends an entry (the details, then "tipo" and "fecha") to memory and to incidents_path.
    void log_incident(const QString& kind, const QJsonObject& details = {});
    static QString utc_now_text();

    // ---- fields set by the owner ----
    Send send;
    Close close;
    Clock real_clock;
    Clock event_clock;
    QString incidents_path;
    double loading_seconds = 0.0;
    double public_wait_seconds = 0.0;
    QList<QJsonObject> incidents;
    Verifier verifier;
    std::shared_ptr<StatsStore> stats;
    std::shared_ptr<SalasStore> salas;
    std::shared_ptr<FriendsStore> friends;
    std::shared_ptr<InstitutionStore> institutions;
    std::shared_ptr<ReportsStore> reports;
    std::shared_ptr<ModerationStore> moderation;
    std::shared_ptr<GrantsStore> grants;
    std::shared_ptr<MinigameRecords> records;
    PlazaHub plazas;
    bool table_pet = false;
    double maintenance_at = 0.0;
    QuestionBank bank;
    Rng rng;
    Rng color_rng;

    // ---- protocol (lobby_protocol.cpp) ----
    using Handler = void (LobbyServer::*)(int connection, const QJsonObject& message);
    using HandlerTable = QHash<QString, Handler>;
    // Every client message type and its handler, built once.
    static const HandlerTable& handlers();
    void _error(int connection, const QString& code);
    void _broadcast(const Room& room, const QJsonObject& message);
    // The text of a field, whatever its JSON kind ("" when missing).
    static QString _text(const QJsonObject& message, const QString& key);

    // ---- connections (lobby_connections.cpp) ----
    // Closes the connection through `close` when set, then runs on_disconnect for it.
    void _drop(int connection);
    void _check_heartbeats();

    // ---- profile (lobby_profile.cpp) ----
    QJsonObject _profile(const QString& identity) const;

private:
    Peer* _peer(int connection);
    Room* _room(const QString& code);

    // Each concern file registers its handlers here (see handlers()).
    static void _register_connection_handlers(HandlerTable& table);
    static void _register_protocol_handlers(HandlerTable& table);

    // connections
    void _on_hello(int connection, const QJsonObject& message);
    void _on_heartbeat(int connection, const QJsonObject& message);
    void _on_background(int connection, const QJsonObject& message);
    void _on_crash_report(int connection, const QJsonObject& message);
    void _on_players_map(int connection, const QJsonObject& message);
    void _on_state_request(int connection, const QJsonObject& message);
    void _on_verified(int connection, const QJsonValue& candidate_token,
                      const VerifyResult& result);
    void _failed_hello(int connection, const QString& code);
    void _greet(int connection, QString name, const QJsonValue& candidate_token);
    QString _unique_player_id(const QString& uid) const;
    void _register_player_id(Peer& peer);
    bool _name_refused(const QString& name) const;
    // Sends "cuenta_suspendida" and answers true when the connection's account is blocked now.
    bool _refuse_blocked(int connection);

    // protocol arms handled in the dispatch itself
    void _on_career(int connection, const QJsonObject& message);

    bool _seeded = false;
    double _clock = 0.0;
    std::map<int, Peer> _peers;
    std::map<QString, std::shared_ptr<Room>> _rooms;
    QMap<int, QList<int>> _queues;
    double _queue_check = 0.0;
    QHash<QString, int> _ids;
    QSet<QString> _needs_name;
    QHash<QString, double> _institution_changed;
    QHash<QString, QString> _resumable;
    QJsonObject _map_cache;
    double _map_cache_at = -1.0;
    QStringList _events;
    double _events_checked = -1.0;
    QHash<QString, QJsonObject> _finished;
    // Deferred callbacks hold a weak copy and do nothing once the lobby is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
