#pragma once

#include <QByteArray>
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
#include <limits>
#include <map>
#include <memory>

#include "core/question_bank.h"
#include "core/rng.h"
#include "server/deadline_queue.h"
#include "net/lobby_rules.h"
#include "server/firebase_verifier.h"
#include "server/plaza_hub.h"

class StatsStore;
class FriendsStore;
class InstitutionStore;
class SalasStore;
class ReportsStore;
class ModerationStore;
class GrantsStore;
class MinigameRecords;
class RoomMatch;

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
//   and one file per further concern (rooms, matchmaking, loading, trivia, duel, results,
//   resume, social, rankings, economy, moderation, plaza, maintenance), each declaring its
//   members in its own group below and registering its message types in handlers().
// A room's match is a RoomMatch (room_match.h): the trivia and duel kinds (TriviaRoomMatch,
// DuelRoomMatch) are part of the lobby and reach its helpers as its own files do.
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
    // A greeted connection that sends nothing at all (its client beats every 5 s) for this long
    // is dropped like one that never said hello, so silent accounts cannot hold every slot
    // (the network listener sets silence_limit to it).
    static constexpr double SILENCE_TIMEOUT = 60.0;
    // Rate-limit drops from one address within this long after the one written are counted
    // and written as one line when it ends.
    static constexpr double REPEAT_WINDOW = 60.0;
    static constexpr qint64 INCIDENTS_MAX_BYTES = 10 * 1024 * 1024;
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
        // Where the connection comes from, as the transport names it ("" when it does not).
        QString address;
        // The time of the connection's entry in the heartbeat queue, infinity for none (see
        // _watch); whoever sets `beats` or clears `token` or `verifying` calls _watch, as the
        // connection's limit may then come sooner.
        double watch_due = std::numeric_limits<double>::infinity();

        bool greeted() const { return !token.isEmpty(); }
        // The account key: the sign-in uid, or the player id where there is none (practice).
        QString identity() const { return uid.isEmpty() ? player_id : uid; }
    };

    // One room, private or public, waiting or playing. The match engines and computer players
    // of a running match are added by the match handlers.
    struct Room {
        // What the room is doing. Each phase's own data sits in its group below; the match
        // engines exist from Loading until the results.
        enum class Phase {
            Waiting,    // members gather in the waiting room
            PublicWait, // a public room counts down to its match
            Loading,    // the match is built; the members' loading screens are up
            Playing,    // the match engine runs
        };
        // The public countdown: seconds left and the computer players announced for it.
        struct PublicWait {
            double left = 0.0;
            QJsonArray bots;
        };
        // The loading screens: seconds shown, the time the match starts once everyone is ready
        // (-1 before), the seats that have loaded.
        struct Load {
            double time = 0.0;
            double go = -1.0;
            QSet<QString> loaded;
        };
        // The running match, from its start until its end, which resets the whole group.
        // The match (its engine, computer players and clocks) is shared so that a caller can
        // keep it alive across a call that may end it.
        struct Play {
            std::shared_ptr<RoomMatch> match;
            // Tokens that left on purpose (by message or kick), not by a dropped connection.
            QSet<QString> voluntary;
            bool has_match() const { return match != nullptr; }
        };

        QString code;
        bool is_public = false;
        QString mode = QStringLiteral("educativo");
        int size = 4;
        int host = 0;
        QList<int> members;
        QHash<QString, int> seats;
        QHash<QString, QString> uids;
        QSet<QString> abandoned;
        QSet<QString> banned;
        QHash<QString, double> invited;
        QHash<int, bool> ready;
        QHash<int, QString> colors;
        QHash<int, QString> seat_colors;
        QHash<QString, QString> identities;
        QString match_id;
        QString event;
        QJsonObject event_rules;
        QJsonArray chat_log;
        QHash<int, QPointF> positions;
        QJsonArray stamps;
        Phase phase = Phase::Waiting;
        PublicWait public_wait;
        Load load;
        Play play;
        bool loading() const { return phase == Phase::Loading; }
        bool has_match() const { return play.has_match(); }
    };

    // Random seed -1: unseeded. Without a verifier the lobby greets by plain name (practice).
    LobbyServer(const QuestionBank& bank, Send send, qint64 random_seed = -1,
                Verifier verifier = {});
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // ---- entry points for the transport ----
    void on_connect(int connection, const QString& address = QString());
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

    // An in-process lobby (practice) keeps no record of purchases: the player wears the look
    // the client already owns ("netizen" and "equipado"), every worn item given first.
    void wear_own_look(int connection, const QJsonObject& look);

    // ---- identities and player ids ----
    static QString player_id_for(const QString& text);
    static QString default_name(const QString& uid);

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
    // Seconds a greeted connection may stay silent; 0: no limit (an in-process lobby, as in
    // practice, has no sockets to hold).
    double silence_limit = 0.0;
    // The incidents file's size limit (see IncidentFile); 0: none.
    qint64 incidents_max_bytes = INCIDENTS_MAX_BYTES;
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

    // ---- looks and resume (lobby_looks.cpp, lobby_resume.cpp) ----
    // Base colours of netizens; the first is the look wherever one is missing.
    static inline const QStringList NETIZEN_COLORS = {"verde",  "azul", "rojo", "amarillo",
                                                      "morado", "cian", "rosa", "naranja"};
    // A colour part ("colour" or "colour:accessory") of existing catalogue items.
    static bool valid_netizen(const QString& text);
    // The colour of a look: before the first "|", then before the first ":".
    static QString base_color(const QString& look);
    // Seats whose resume token can still be resumed, and the room code of each.
    const QHash<QString, QString>& resumable() const { return _resumable; }

    // ---- plaza frames, maintenance, grants, sanctions, economy (lobby_plaza.cpp,
    // lobby_maintenance.cpp, lobby_moderation.cpp, lobby_economy.cpp) ----
    // One message already serialised (compact UTF-8 JSON) for several connections, in order.
    using SendFrame = std::function<void(const QList<int>& connections, const QByteArray& frame)>;
    // Set by the listener so that the plaza's broadcasts are serialised once and the same bytes
    // go to each socket; unset (tests, practice), each receiver gets the message through `send`.
    SendFrame send_frame;
    // A failed-join count kept for an account is forgotten this long after it last grew.
    static constexpr double FAILED_JOINS_KEPT = 3600.0;
    // Start-up and reload loop (server_main.cpp). Maintenance time in Unix seconds, 0 lifts it.
    void set_maintenance(double at);
    // Annuls the matches a previous run left "en_curso"; their players find the result later.
    void recover_interrupted();
    // Applies every pending grant once (see lobby_moderation.cpp for crash and rewrite safety).
    void apply_grants();
    // Ends the session of every online account under a block; sends pending warnings.
    void apply_sanctions();
    // Economy: called after a ranked match's PR change (pass points, pass rewards, titles).
    void apply_ranked(const QString& identity, int change);

private:
    friend class TriviaRoomMatch;
    friend class DuelRoomMatch;
    template <typename Kind, typename Engine> friend class EngineRoomMatch;

    Peer* _peer(int connection);
    Room* _room(const QString& code);

    // ---- protocol (lobby_protocol.cpp) ----
    void _error(int connection, const QString& code);
    void _broadcast(const Room& room, const QJsonObject& message);

    // ---- connections (lobby_connections.cpp) ----
    // Closes the connection through `close` when set, then runs on_disconnect for it.
    void _drop(int connection);
    // Drops the connections whose heartbeat, silence or hello limit has passed, looking only at
    // those whose time has come (lobby_heartbeats.cpp).
    void _check_heartbeats();
    // The real_clock time past which the connection is dropped; infinity when never.
    double _drop_time(const Peer& peer) const;
    // The limit as stated: silent too long, or not greeted in time.
    bool _past_limits(const Peer& peer, double now) const;
    // Queues the connection's check no later than its drop time.
    void _watch(int connection);
    // Post-match emote windows whose time has passed.
    void _close_emote_windows();
    // The incident of a rate-limit drop: written for the first drop from an address, counted
    // for the next ones within REPEAT_WINDOW (lobby_protocol.cpp).
    void _note_rate_drop(const Peer& peer);
    // Writes the count of each window that has ended (every window when `all`).
    void _report_rate_drops(bool all);

    // ---- profile (lobby_profile.cpp) ----
    QJsonObject _profile(const QString& identity) const;

    // ---- maintenance (lobby_maintenance.cpp) ----
    // The pending result of an annulled match of `mode`, dated now.
    static QJsonObject _annulled_result(const QString& mode, const QString& reason);
    // "mantenimiento" with the whole seconds left until maintenance_at (never below 0).
    QJsonObject _maintenance_notice() const;

    // ---- play: shared by the play files ----
    // "|slot=value" for each owned item equipped in the style slots, in slot order.
    QString _style_suffix(const QString& identity) const;
    // A colour part whose colour none of the taken looks wears, preferring `preferred`.
    QString _free_color(const QStringList& taken, const QString& preferred = QString());
    // The value part of the owned, equipped pet, else "".
    QString _pet_of(const QString& identity) const;
    // Removes a member from its room in any phase (voluntary: by message or kick). The second
    // form serves a connection already gone, from what it held.
    void _remove_member(int connection, bool voluntary);
    void _remove_member(int connection, const QString& code, const QString& token,
                        bool voluntary);
    // Sends every member out of the room with `reason`; deleting the room is the caller's.
    void _dismiss_members(const Room& room, const QString& reason);
    // Takes a queued connection out of its queue and sends that queue's state.
    void _leave_queue(int connection);
    void _broadcast_room(const Room& room);
    // Every member whose account has not blocked the sender's account.
    void _broadcast_from(const Room& room, int sender, const QJsonObject& message);
    // Each member's match (or loading) state; ends the match when the engine has finished.
    void _flush(const std::shared_ptr<Room>& room);
    // The connection's current room state for "pedir_estado".
    void _send_room_state(int connection);
    // Resume at the greeting: by the hello's token, then by the account. True when resumed.
    bool _try_resume(int connection, const QJsonValue& candidate_token);

    // ---- social, economy, plaza glue: shared by their files ----
    // Friends.
    static QString _player_id_from(const QString& typed);
    const Peer* _peer_of(const QString& identity) const;
    QString _friend_status(const QString& identity) const;
    QList<int> _online_friends(const QString& identity) const;
    void _send_friends(const QString& identity);
    void _notify_friends(const QString& identity);
    QStringList _current_events() const;
    QStringList _league_titles(const QString& identity);
    void _send_league_titles(const QString& identity, const QStringList& titles);
    void _sync_pass(const QString& identity, bool notify = true);
    // The greeting's rewards: league titles given (to announce after "bienvenida") and the pass
    // synchronised without notice.
    QStringList _greeting_rewards(const QString& identity);
    // Failed joins by code (rooms, institutions) kept by account, so that reconnecting does not
    // reset them: restored at the greeting, kept at the disconnection.
    void _restore_failed_joins(Peer& peer);
    void _keep_failed_joins(const Peer& peer);
    // Plaza chat for a player in no room (the room chat hands it over).
    void _plaza_chat(int connection, const QJsonObject& message);
    // The free-text lines an identity wrote in the room's chat log, oldest first.
    QStringList _said_by(const Room* room, const QString& identity) const;
    void _send_profile(int connection);
    void _check_events();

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
    // Takes the account's pending result out of it and sends it as "resultado_pendiente"
    // (lobby_results.cpp).
    void _send_pending_result(int connection);
    // Sends the newest operator warning the account has not seen, and marks it seen.
    void _send_warning(int connection);

    // protocol arms handled in the dispatch itself
    void _on_career(int connection, const QJsonObject& message);

    // ---- play (lobby_looks.cpp ... lobby_resume.cpp) ----
    static void _register_room_handlers(HandlerTable& table);
    static void _register_matchmaking_handlers(HandlerTable& table);
    static void _register_loading_handlers(HandlerTable& table);
    static void _register_trivia_handlers(HandlerTable& table);
    static void _register_duel_handlers(HandlerTable& table);
    static void _register_resume_handlers(HandlerTable& table);
    // Makes a room's match from the seats' names, nullptr when its engine refuses them.
    using MatchFactory = std::shared_ptr<RoomMatch> (*)(LobbyServer& lobby, const Room& room,
                                                        const QStringList& names);
    // Room mode -> the factory of its kind of match, built once.
    using MatchKinds = QHash<QString, MatchFactory>;
    static const MatchKinds& match_kinds();
    static void _register_trivia_kind(MatchKinds& kinds);
    static void _register_duel_kind(MatchKinds& kinds);
    std::shared_ptr<Room> _room_ptr(const QString& code) const;
    qint64 _engine_seed();
    // rooms
    void _on_create_room(int connection, const QJsonObject& message);
    void _on_join_room(int connection, const QJsonObject& message);
    void _on_leave_room(int connection, const QJsonObject& message);
    void _on_start(int connection, const QJsonObject& message);
    void _on_kick(int connection, const QJsonObject& message);
    void _on_invite(int connection, const QJsonObject& message);
    void _on_ready(int connection, const QJsonObject& message);
    void _on_chat(int connection, const QJsonObject& message);
    void _on_move(int connection, const QJsonObject& message);
    void _on_stamp(int connection, const QJsonObject& message);
    // The seat count asked for by "modo"/"jugadores"; 0 with the error code in `error`.
    int _requested_size(const QJsonObject& message, QString& error) const;
    std::shared_ptr<Room> _new_room(bool is_public);
    void _add_member(Room& room, int connection);
    QString _unique_room_name(const Room& room, const QString& name) const;
    QJsonObject _room_snapshot(const Room& room, int member) const;
    // "" when the room waits; else "sin_sala" or "partida_en_curso".
    QString _waiting_room_check(const Peer& peer) const;
    QString _hosted_room_check(const Peer& peer) const;
    void _delete_room(const QString& code);
    // matchmaking
    void _on_search(int connection, const QJsonObject& message);
    void _on_cancel_search(int connection, const QJsonObject& message);
    void _on_event_rooms(int connection, const QJsonObject& message);
    bool _compatible(const Peer& a, const Peer& b) const;
    QList<int> _group_for(int connection, int size) const;
    void _matching_pass(int size);
    void _broadcast_queue(int size);
    void _bot_fill();
    void _start_public_room(int size, const QList<int>& group, int bots);
    void _refresh_wait_bots(Room& room);
    QStringList _draw_bot_names(int count, const QStringList& taken);
    void _public_wait_tick(const std::shared_ptr<Room>& room, double delta);
    // loading
    void _on_loaded(int connection, const QJsonObject& message);
    void _begin_loading(const std::shared_ptr<Room>& room);
    void _loading_tick(const std::shared_ptr<Room>& room, double delta);
    void _loading_departure(const std::shared_ptr<Room>& room, const QString& token,
                            bool voluntary);
    void _start_match_engine(const std::shared_ptr<Room>& room);
    QJsonObject _loading_info(const Room& room, int member) const;
    // Starts the room's match (of the room's mode) with `bots` computer players.
    void _start_match(const std::shared_ptr<Room>& room, int bots);
    // Every seated human has been withdrawn.
    bool _all_withdrawn(const Room& room) const;
    // The match's player names: the members, then `bots` computer names (the public wait's
    // announced ones when they match the count) returned in `bot_names`.
    QStringList _match_names(const Room& room, int bots, QStringList& bot_names);
    // Seats, looks and resumable tokens of the members; computer seats' looks.
    void _seat_members(Room& room, const QStringList& seat_names);
    // trivia, duel
    void _on_trivia_action(int connection, const QJsonObject& message);
    void _on_pvp_action(int connection, const QJsonObject& message);
    // results
    void _end_match(const std::shared_ptr<Room>& room);
    // A public room outside event rooms changes ranking points.
    static bool _ranked(const Room& room);
    // Stores the seat's result summary as its account's pending result unless a member holds
    // the seat; adds the PR change (when ranked), the mode and the date.
    void _keep_pending_result(const Room& room, const QString& token, QJsonObject summary,
                              bool ranked, int change);
    // A withdrawn seat's account online on another connection gets its profile and change.
    void _tell_withdrawn(const Room& room, const QString& token, int change);
    // Sends each member who played the updated profile, with the PR change when ranked.
    void _send_played_profiles(const Room& room, bool ranked, const QMap<int, int>& changes);
    // Records a disconnection unless the seat left by message; true when it counts as voluntary.
    bool _counts_voluntary(const Room& room, const QString& token);
    void _open_match(Room& room);
    void _annul_match(Room& room, const QString& reason);
    // The token of the seat a member holds, "" when none.
    QString _token_of(const Room& room, int member) const;
    int _seat_of(const Room& room, int member) const;
    bool _token_held(const Room& room, const QString& token) const;
    void _withdraw(Room& room, const QString& token, bool voluntary);
    void _tick_rooms(double delta);
    // resume
    bool _resume_test(const QString& token, const QString& uid) const;
    void _take_over(const QString& token, const QString& uid);
    QString _resumable_seat(const QString& uid);
    void _resume(int connection, const QString& token);
    void _on_change_name(int connection, const QJsonObject& message);
    // Tokens in the order they became resumable (the account's seat is the first that passes).
    QStringList _resumable_order;

    // ---- social (lobby_social.cpp ... lobby_maintenance.cpp) ----
    static void _register_social_handlers(HandlerTable& table);
    static void _register_ranking_handlers(HandlerTable& table);
    static void _register_economy_handlers(HandlerTable& table);
    static void _register_moderation_handlers(HandlerTable& table);
    static void _register_plaza_handlers(HandlerTable& table);
    // The account a report or block is about.
    struct ReportTarget {
        bool found = false;
        bool bot = false;
        QString identity;
        QString name;
        QString where;
    };
    ReportTarget _report_target(int connection, const QString& name) const;
    ReportTarget _target_of(int connection, const QJsonObject& message) const;
    QJsonObject _friends_list(const QString& identity) const;
    void _on_add_friend(int connection, const QJsonObject& message);
    void _on_answer_friend(int connection, const QJsonObject& message);
    void _on_remove_friend(int connection, const QJsonObject& message);
    void _on_report(int connection, const QJsonObject& message);
    void _on_block(int connection, const QJsonObject& message);
    void _on_unblock(int connection, const QJsonObject& message);
    // rankings, look, country, institutions, deletion
    QJsonObject _ranking_page(const QString& identity, const QString& scope, int limit) const;
    void _on_netizen(int connection, const QJsonObject& message);
    void _on_ranking(int connection, const QJsonObject& message);
    void _on_country(int connection, const QJsonObject& message);
    void _on_join_institution(int connection, const QJsonObject& message);
    void _on_leave_institution(int connection, const QJsonObject& message);
    void _on_deletion(int connection, const QJsonObject& message);
    struct FailedJoins {
        int joins = 0;
        int institutions = 0;
        double at = 0.0;
    };
    // uid -> failed joins of the account, lobby clock of the last growth.
    QHash<QString, FailedJoins> _failed_by_account;
    // economy
    QStringList _event_gifts(const QString& identity);
    void _send_gifts(int connection, const QStringList& gifts);
    QJsonObject _shop_listing(const QString& identity) const;
    QJsonObject _pass_info() const;
    void _on_shop(int connection, const QJsonObject& message);
    void _on_pass(int connection, const QJsonObject& message);
    void _on_buy(int connection, const QJsonObject& message);
    void _on_buy_pass(int connection, const QJsonObject& message);
    void _on_open_gift(int connection, const QJsonObject& message);
    // moderation
    void _on_emote(int connection, const QJsonObject& message);
    // Grant keys applied in this run and when: their marks are restored if the file loses them.
    QHash<QString, double> _granted;
    // plaza
    void _wire_plaza();
    void _plaza_result(int connection, const QString& result);
    QJsonObject _minigame_tables() const;
    void _on_plaza_enter(int connection, const QJsonObject& message);
    void _on_plaza_leave(int connection, const QJsonObject& message);
    void _on_plaza_move(int connection, const QJsonObject& message);
    void _on_plaza_sit(int connection, const QJsonObject& message);
    void _on_plaza_stand(int connection, const QJsonObject& message);
    void _on_plaza_snack(int connection, const QJsonObject& message);
    void _on_plaza_coin(int connection, const QJsonObject& message);
    void _on_plaza_virus(int connection, const QJsonObject& message);
    void _on_plaza_pair(int connection, const QJsonObject& message);
    void _on_plaza_pair_answer(int connection, const QJsonObject& message);
    void _on_plaza_list(int connection, const QJsonObject& message);
    void _on_minigame_points(int connection, const QJsonObject& message);
    void _on_minigame_records(int connection, const QJsonObject& message);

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
    // When each emote window closes ("hasta" of _finished), earliest first.
    DeadlineQueue<QString> _finished_due;
    // Connections by drop time, earliest first; the limit they were queued under.
    DeadlineQueue<int> _peers_due;
    double _watched_silence = 0.0;
    struct RateDrops {
        double since = 0.0;
        int repeated = 0;
    };
    QHash<QString, RateDrops> _rate_drops;
    double _rate_drops_checked = -1000.0;
    // Deferred callbacks hold a weak copy and do nothing once the lobby is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
