#pragma once

#include "client/net_client.h"
#include "client/practice_match.h"
#include "client/session_state.h"
#include "engine/node.h"
#include "engine/platform_services.h"
#include "engine/screen_host.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AuthClient;

// What the host program supplies. Everything has a working default; tests replace the
// clock, the folder, the socket and the platform answers.
struct SessionOptions {
    QString data_dir;                        // default: the per-user data folder
    std::function<double()> clock;           // monotonic seconds; default since start
    NetClient::SocketFactory socket_factory; // default: real WebSockets
    // Called with the account client before it starts (test seams: paths, store, HTTP).
    std::function<void(AuthClient*)> prepare_auth;
    bool phone = engine::PlatformServices::instance()->is_phone();
    bool ios = engine::PlatformServices::instance()->platform() == QLatin1String("ios");
    QString system_language; // default: the platform's language
    bool low_processor_default = false;
};
// Presentation services that live above this library (palette, art, audio, the view); a
// missing one leaves its effect out. The program's composition root installs them.
struct SessionServices {
    std::function<void(double)> set_effects;     // glow intensity 0..1
    std::function<void(int)> set_multisampling;  // 0 or 2 samples
    std::function<void(bool)> set_low_processor; // default: the platform's mode
    std::function<void(bool)> set_reduced_motion; // animations end at once
    std::function<void(bool)> set_calm_motion;    // lighter animation (phones)
    // Sets a bus's gain and mute; false when the bus does not exist.
    std::function<bool(const QString& bus, double gain_db, bool mute)> set_bus;
    std::function<void(const QString&)> set_festive;        // art's festive event
    std::function<QString(const QString& id)> display_name; // a cosmetic's shown name
    std::function<QString(const QString& name)> color_for;  // a name's default colour
    // Builds the notices layer that Session keeps as its child for the whole run; without it
    // Session shows no notices of its own.
    std::function<engine::Node*()> make_notices;
};

// The client's global state node. It owns the account client ("Cuenta"), the network client
// ("Net"), the practice match while one runs and the notices layer; keeps every piece of
// server state the screens show, the player's settings ("ajustes.cfg") and the match flag file
// ("partida_en_curso.cfg"); and announces every change by a signal. Screens read its fields,
// connect to its signals and call its request helpers; it never changes the screen itself.
//
// Work is split by concern:
//   session.cpp             start-up, settings file, audio and graphics, queries
//   session_connection.cpp  going online, reconnection, heartbeat, background, frame pacing
//   session_routing.cpp     every incoming message to its state and signal
//   session_requests.cpp    request helpers, practice switch, setters
//   session_look.cpp        the own look string and the emote lists
//
// Main thread only. It processes in "always" mode, so it keeps working under pause.
class Session : public engine::Node {
    Q_OBJECT
public:
    // ---- constants ----
    static inline const QStringList LANGUAGES = {"es", "en"};
    static inline const QStringList QUALITIES = {"alta", "media", "baja"};
    static constexpr int MOBILE_EFFECTS = 60;
    static inline const QString MUSIC_BUS = QStringLiteral("Musica");
    static inline const QString SFX_BUS = QStringLiteral("Efectos");
    static inline const QString MASTER_BUS = QStringLiteral("Master");
    static constexpr int CHAT_LOG_SIZE = 30;
    // Notices waiting for a screen to show them; older ones give way to newer.
    static constexpr int NOTICES_KEPT = 10;
    static constexpr int EMOTE_BAR = 8;
    static inline const QString SETTINGS_FILE = QStringLiteral("ajustes.cfg");
    static inline const QString MATCH_FLAG_FILE = QStringLiteral("partida_en_curso.cfg");

    static constexpr int FIRST_ATTEMPTS = 1;
    static constexpr double RECONNECT_DELAY = 2.0;
    static constexpr double RECONNECT_FAST_FOR = 10.0;
    static constexpr double RECONNECT_DELAY_SLOW = 5.0;
    static constexpr double RECONNECT_GIVE_UP_AFTER = 30.0;
    static constexpr double RECONNECT_WINDOW = ConnectionState::RECONNECT_WINDOW;
    static constexpr double HEARTBEAT_EVERY = 5.0;
    static constexpr double SILENCE_TIMEOUT = 15.0;
    static constexpr double RESUME_PROBE = 4.0;
    static constexpr int BACKGROUND_FPS = 5;
    static constexpr int MAX_FPS = 60;
    static constexpr int LOW_QUALITY_FPS = 30;
    static constexpr int IDLE_FPS = 15;
    static constexpr int BUSY_IDLE_FPS = 30;
    static constexpr double IDLE_AFTER = 4.0;
    static constexpr double MATCH_AWAKE = 6.0;
    static constexpr double PACING_STEP = 0.5;
    static const QStringList BUSY_SCREENS;
    static const QStringList MATCH_SCREENS;
    static const QStringList MATCH_MESSAGES;
    static const QStringList FULL_FPS_SCREENS;
    static constexpr double RANKING_REFRESH = 2.5;
    // The level of the notices layer above the screens (over the layers of 20 and 40).
    static constexpr int NOTICES_LEVEL = 50;

    using Options = SessionOptions;
    using Services = SessionServices;

    // A practice instance's messages, with the identity of the instance that sent them.
    using PracticeReceiver = std::function<void(const PracticeMatch* from, const QJsonObject&)>;

    explicit Session(Options options = Options(), Services services = Services());
    ~Session() override;

    // The screen host whose current screen decides frame pacing and match wake-ups.
    void set_screen_host(engine::ScreenHost* host) { _screens = host; }
    engine::ScreenHost* screen_host() const { return _screens; }
    QString current_screen() const;
    double now() const;
    const Options& options() const { return _options; }
    Services services;

    // ---- state, grouped by concern (client/session_state.h) ----
    const SessionSettings& settings() const { return _state.settings; }
    const ConnectionState& connection() const { return _state.connection; }
    const AccountState& account() const { return _state.account; }
    const RoomState& room() const { return _state.room; }
    const MatchState& match() const { return _state.match; }
    const PlazaState& plaza() const { return _state.plaza; }
    const EconomyState& economy() const { return _state.economy; }
    const SocialState& social() const { return _state.social; }
    const NoticeQueue& notices() const { return _state.notices; }
    // The state to change in place: the message handlers, and tests that set a scene up.
    // Screens read through the getters above and change things only by the requests below.
    SessionState& edit() { return _state; }
    // Hands the waiting notices over and forgets them.
    NoticeQueue take_notices();
    // The lobby has shown the result kept for it.
    void forget_pending_result() { _state.match.pending_result = QJsonObject(); }

    AuthClient* auth() const { return _auth; }
    NetClient* net() const { return _net; }
    PracticeMatch* practice() const { return _practice; }
    engine::Node* notices_layer() const { return _notices; }

    // ---- settings file and applying (session.cpp) ----
    QString settings_path() const;
    QString match_flag_path() const;
    void save_settings();
    void apply_audio();
    void apply_graphics();
    int top_fps() const;
    // The room code a crash report will send after the next welcome, "" when none.
    QString crash_report() const { return _crash_report; }

    // ---- connection (session_connection.cpp) ----
    void go_online();
    void go_offline();
    bool is_reconnecting() const;
    double reconnecting_for() const;
    void retry_now();
    void give_up_reconnecting();
    void wake(double seconds);
    void set_background(bool value);
    bool wanted() const { return _wanted; }
    int retries() const { return _retries; }
    double loss_time() const { return _loss_time; }
    double last_heard() const { return _last_heard; }
    double awake_until() const { return _awake_until; }
    // When the retry timer fires next (clock seconds), -1 when it is stopped.
    double retry_at() const { return _retry_at; }

    // ---- routing (session_routing.cpp) ----
    void handle_message(const QJsonObject& message);
    // With `kinds`, items of several kinds are named with their kind: a league's name style and
    // its colour both carry the league's name.
    void add_notice(const QString& key, const QStringList& ids, qint64 bits = 0,
                    bool kinds = false);

    // ---- requests (session_requests.cpp) ----
    void send(const QString& type, const QJsonObject& data = {});
    bool start_practice(const QString& mode);
    void stop_practice();
    bool in_practice() const { return _practice != nullptr; }
    // Where a practice delivers; drops messages of any instance but the running one.
    void receive_practice(const PracticeMatch* from, const QJsonObject& message);
    // The bank a practice loads (tests point it at another file).
    QString practice_bank_path;

    void search_public(int players);
    void search_event_match(const QJsonObject& sala);
    void cancel_search();
    void create_room(int players);
    void invite_to_new_room(int players, const QString& player_id);
    void leave_game();
    // Leaves the room: "salir_sala" goes out and the room is forgotten at once, so that screens
    // routing on a room do not take the player back into it; records of that room that arrive
    // before the server's "fuera_de_sala" are dropped. Nothing happens without a room.
    void leave_room();
    // Friends: the effect shows with the server's next "amigos", a refusal as an error. The
    // typed id goes out trimmed and upper-cased; a blank one sends nothing.
    void add_friend(const QString& typed_id);
    void answer_friend_request(const QString& player_id, bool accept);
    void remove_friend(const QString& player_id);
    void unblock(const QString& player_id);
    void pvp_action(const QJsonObject& action);
    void send_chat_phrase(int phrase);
    void send_chat_text(const QString& text);
    void send_emote(const QString& id);
    void change_name(const QString& name);
    void set_netizen(const QString& color, const QJsonObject& slot_map = {});
    void request_shop();
    void buy(const QString& id);
    void request_pass();
    void buy_pass();
    void request_career();
    void request_ranking(const QString& scope = QStringLiteral("global"));
    void request_salas();
    void set_country(const QString& code);
    void join_institution(const QString& code);
    void leave_institution();
    void request_account_deletion(bool wanted = true);
    void enter_plaza(int number = 0);
    void leave_plaza();
    void send_plaza_move(const QPointF& at);
    void plaza_sit(int seat);
    void plaza_stand();
    void plaza_snack(const QString& snack);
    void plaza_coin();
    void open_gift();
    void list_plazas();
    void plaza_tap_virus(int id);
    void plaza_invite(const QString& name, const QString& kind);
    void plaza_answer(const QString& name, bool accepted);
    void send_minigame_points(const QString& game, int points);
    void ask_minigame_records();
    void logout();

    void set_language(const QString& code);
    void set_master_volume(int value);
    void set_music_volume(int value);
    void set_sfx_volume(int value);
    void set_muted(bool value);
    void set_graphics_quality(const QString& value);
    void set_effects_intensity(int value);
    void set_reduce_motion(bool value);
    void set_mute_emotes(bool value);
    void set_favorite_emotes(const QStringList& ids);
    void mark_tutorial_seen(const QString& mode);

    // ---- queries (session.cpp, session_look.cpp) ----
    QString my_netizen() const;
    QString my_equipped(const QString& slot) const;
    QString my_look() const;
    bool owns(const QString& id) const;
    qint64 bits() const;
    int name_change_price() const;
    bool sales_hidden() const { return _options.ios; }
    QStringList my_emotes() const;
    QStringList emote_bar() const;
    QJsonArray invitable_friends() const;
    double account_deletion_requested() const;
    bool in_game() const;
    bool in_pvp() const;
    int my_seat() const;
    QString game_screen() const;
    double maintenance_left() const;
    bool tutorial_seen(const QString& mode) const {
        return _state.settings.tutorials_seen.contains(mode);
    }

    // Local state the routing keeps (read by tests and overlays).
    QString pending_invitation() const { return _pending_invite; }
    QString abandoned_room() const { return _abandoned_room; }
    QString leaving_room() const { return _leaving_room; }
    bool plaza_wish() const { return _plaza_wish; }
    QString ranking_scope() const { return _ranking_scope; }

signals:
    // connection and account
    void connection_changed(bool online);
    void welcomed(bool reconnected);
    void error_received(const QString& code);
    void maintenance_changed();
    void update_required_changed();
    void suspension_changed();
    void moderation_warning(const QString& reason);
    // rooms and search
    void room_changed(const QJsonObject& room);
    void search_changed();
    void left_room(const QString& reason);
    void invitation_received(const QJsonObject& invite);
    void invitation_sent(const QString& player_id);
    void chat_received(const QJsonObject& entry);
    void emote_received(int seat, const QString& id, const QString& player_name);
    void player_moved(const QString& player_name, const QPointF& at);
    void stamp_received(const QJsonObject& stamp);
    void loading_changed(const QJsonObject& info);
    void salas_changed();
    // trivia match
    void state_changed(const QJsonObject& state);
    void game_event(const QJsonObject& event);
    void hint_received(const QString& text, const QString& image);
    void pending_result_received(const QJsonObject& result);
    void match_annulled();
    // duel
    void pvp_state_changed(const QJsonObject& state);
    void pvp_event(const QJsonObject& event);
    // plaza and minigames
    void plaza_changed(const QJsonObject& plaza);
    void plaza_left(const QString& reason);
    void plaza_player_joined(const QJsonObject& player);
    void plaza_player_left(const QString& player_name);
    void plaza_moved(const QString& player_name, const QPointF& at);
    void plaza_action(const QJsonObject& action);
    void plaza_chat_received(const QJsonObject& entry);
    void plaza_emote_received(const QString& player_name, const QString& id);
    void plazas_listed(const QJsonArray& list);
    void plaza_attack(const QJsonObject& info);
    void plaza_viruses(const QJsonArray& list);
    void plaza_virus_hit(const QJsonObject& hit);
    void plaza_invited(const QString& player_name, const QString& kind, double seconds);
    void plaza_pair_declined(const QString& player_name);
    void minigame_records_changed(const QJsonObject& tables, const QString& game, int place);
    // social and profile
    void profile_changed(const QJsonObject& profile);
    void name_changed(const QString& player_name);
    void ranking_changed();
    void friends_changed();
    void friend_request_received(const QJsonObject& request);
    void friend_request_sent(const QString& player_name);
    void report_sent(const QString& player_name);
    void block_done(const QString& player_name);
    // economy and events
    void shop_changed();
    void pass_changed();
    void career_changed();
    void events_changed();
    void purchase_done(const QString& id);
    void rewards_received(const QJsonArray& items, int bits);
    void gift_received(const QJsonArray& items);
    void notices_changed();
    // settings
    void audio_changed();
    void graphics_changed();

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    friend class SessionAccess;
    // session.cpp
    void _load_settings();
    void _read_match_flag();
    void _remember_look(const QJsonObject& profile);
    void _write_match_flag(const QString& code);
    void _delete_match_flag();
    // session_connection.cpp
    void _start_attempt();
    void _start_retry(double seconds);
    void _stop_retry() { _retry_at = -1.0; }
    void _on_connected();
    void _on_disconnected();
    void _on_heartbeat();
    void _pace_frames();
    void _forget_connection_state();
    // session_routing.cpp
    void _on_welcome(const QJsonObject& message);
    void _on_error(const QJsonObject& message);
    void _set_events(const QJsonArray& list);
    void _end_search();
    bool _from_abandoned(const QJsonObject& message) const;
    void _resume_search();
    // session_requests.cpp
    QJsonObject _size_request(int players) const;
    void _clear_match_fields();
    void _send_ranking();

    Options _options;
    SessionState _state;
    QPointer<engine::ScreenHost> _screens;
    AuthClient* _auth = nullptr;
    NetClient* _net = nullptr;
    QPointer<PracticeMatch> _practice;
    QPointer<engine::Node> _notices;

    bool _wanted = false;
    int _retries = 0;
    double _loss_time = -1.0;
    double _last_heard = 0.0;
    double _awake_until = 0.0;
    double _retry_at = -1.0;
    double _heartbeat_at = -1.0;
    double _pacing_at = -1.0;
    int _hello_generation = 0;

    QString _crash_report;
    QString _abandoned_room;
    QString _leaving_room; // asked to leave, not yet confirmed by the server
    QString _pending_invite;
    bool _plaza_wish = false;
    QString _ranking_scope = QStringLiteral("global");
    double _ranking_sent_at = -1000.0;
    bool _ranking_pending = false;
    double _ranking_due = -1.0;
};
