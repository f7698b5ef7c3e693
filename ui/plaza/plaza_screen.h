#pragma once

#include "engine/control.h"
#include "ui/plaza/plaza_bots.h"
#include "ui/plaza/plaza_ground.h"
#include "ui/plaza/plaza_model.h"
#include "ui/plaza/plaza_plan.h"
#include "ui/plaza/plaza_popups.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <array>
#include <memory>

class ConfirmDialog;
class MatchSearchPopup;
class PairInvitation;
class RecordsWindow;
class PlazaHud;
class Session;
namespace engine {
class AnimatedSprite;
class Label;
class Node;
class Particles;
class Sprite;
class BoxContainer;
class VBoxContainer;
} // namespace engine

// The client of the server's plaza hub: one numbered plaza drawn as a 560 x 310 pixel-art
// square at twice its size, the players in it, client-only bots and the props. It reads the
// tree's "Session" node, sends every request through it and changes screen through its screen
// host, at most once (the first departure wins). The hub is authoritative; the screen predicts
// the own movement and the own sit, stand, snack and coin, and drops the hub's copies of those.
//
// Layers: "Fondo" (night backdrop), "Escenario" (the stage, twice MAP, moved by the camera)
// holding "Suelo" (the background, enlarged once), "Mundo" (sprites at x2, drawn in order of
// their y) and "Letreros" (texts at stage scale); outside preview mode "Alarma" and the HUD.
//
// Work is split by concern, one file each:
//   plaza_screen.cpp            entry, layers, the frame (one place for the order), departures
//   plaza_screen_wiring.cpp     Session's signals: snapshot, arrivals, moves, actions, routing
//   plaza_screen_actors.cpp     figures (body, shadow, pet, tag), bubbles, label helpers
//   plaza_screen_props.cpp      background, props and footprints, their animation, snow
//   plaza_screen_big_screen.cpp the big screen's pages
//   plaza_screen_seats.cpp      sitting and standing
//   plaza_screen_activities.cpp snacks, coins, tips, arcade games, records, the match search
//   plaza_screen_raid.cpp       the virus raid
//   plaza_screen_pairs.cpp      pair actions and the photo
//   plaza_screen_fx.cpp         small floating effects
//   plaza_screen_hud.cpp        the HUD, its popups, taps on the square, the toast, preview
//   plaza_screen_walk.cpp       input, walking and animation, bots, spots, camera, upload
// Concerns that hook in: per frame through _frame(), people coming and going through
// _people_changed(), errors through _on_error().
class PlazaScreen : public engine::Control, public PlazaPlan, public PlazaModel {
    Q_OBJECT
public:
    static constexpr double BUBBLE_BASE = 2.5;
    static constexpr double BUBBLE_PER_CHAR = 0.06;
    static constexpr double BUBBLE_MIN = 3.5;
    static constexpr double BUBBLE_MAX = 7.0;
    static constexpr int BUBBLE_WRAP_AFTER = 22;
    static constexpr double BUBBLE_WIDTH = 150.0;
    static constexpr double EMOTE_SECONDS = 2.5;
    static constexpr double SEAT_KEEP = PlazaGeometry::SEAT_KEEP;
    static constexpr double PAGE_SECONDS = 4.0;
    static constexpr double PORTAL_FLASH = 0.6;
    static constexpr QPointF JOIN_DEFAULT = PlazaGeometry::SPAWN;
    static inline const QString VEHICLE = QStringLiteral("assets/arte/props/vehiculo.png");
    static inline const QString HOLOGRAM = QStringLiteral("assets/arte/props/holograma.png");
    static constexpr int HOLOGRAM_FRAME_WIDTH = 24;
    // The vehicle's picture holds this many frames side by side; one shows at a time.
    static constexpr int VEHICLE_FRAMES = 2;
    static constexpr double VEHICLE_FPS = 4.0;
    static constexpr double VEHICLE_SPEED = 26.0;

    // A negative seed draws an unpredictable one (tests fix it).
    explicit PlazaScreen(qint64 seed = -1);
    ~PlazaScreen() override;

    // A speech bubble over the figure; text is shown as typed.
    void say(const QString& player_name, const QString& text);
    void emote(const QString& player_name, const QString& emote_id);
    void play_pair(const QString& inviter, const QString& partner, const QString& kind);
    // Event gift ids still to collect: "regalo:<event>" items of the festive event not owned.
    static QStringList gift_waiting(const Session* session);
    static QString festive_now();

    // How long a bubble of `text` lasts.
    static double bubble_seconds(const QString& text);
    // The big-screen page for clock t (0 welcome, 1 records, 2 promo), -2 while the alarm is up.
    static int page_at(double t, bool alarm);
    // The records page's three lines for rows {nombre, puntos}, best first.
    static QStringList record_lines(const QJsonArray& rows);
    // The promo page for now: "navidad", "pronto" (Christmas within 14 days) or "arcade".
    static QString promo_kind(bool navidad, double now, int* days = nullptr);
    // A node name for a player name: characters a node name cannot hold become "_".
    static QString node_safe(const QString& name);

    // For the other concerns and for tests.
    Session* session() const;
    engine::Control* stage() const { return _stage; }
    engine::Node* world() const { return _world; }
    engine::Control* labels() const { return _labels; }
    engine::Control* alarm() const { return _alarm; }
    const PlazaGround& ground() const { return _ground; }
    bool is_blocked(QPointF p) const { return _ground.is_blocked(p); }
    QPointF free_spot(QPointF p) { return _ground.free_spot(p, rng); }
    engine::Sprite* background() const { return _background; }
    engine::Sprite* vehicle() const { return _car; }
    engine::Sprite* gift_box() const { return _gift; }
    engine::Sprite* portal() const { return _portal.sprite; }
    engine::Control* screen_page(int i) const { return i >= 0 && i < 3 ? _screen_pages[i] : nullptr; }
    engine::Control* screen_alarm() const { return _screen_attack; }
    engine::Label* screen_alarm_count() const { return _screen_attack_count; }
    engine::Label* screen_online() const { return _screen_online; }
    engine::Label* screen_game() const { return _screen_game_label; }
    engine::Label* screen_record(int i) const { return _screen_records[i]; }
    int page() const { return _page; }
    engine::Label* toast() const { return _toast; }
    PlazaHud* hud() const { return _hud; }
    PlazaPopups* popups() const { return _popups.get(); }
    // The figure (not the own one, not hidden) whose box holds an art point; "" for none.
    QString figure_at(QPointF at) const;
    engine::Label* tag(const QString& name) const;
    engine::Control* bubble(const QString& name) const;
    bool leaving_now() const { return leaving; }

    // Time stepped by hand (tests, the bench); the tree's frame calls it too.
    void advance(double dt) { _frame(dt); }

    // The toast line (the HUD's): `key` translated with `args` filled in.
    void show_toast(const QString& key, const QVariantMap& args = {});

    // What the player does at the spots, the raid and the pairs (plaza_screen_activities.cpp,
    // plaza_screen_raid.cpp, plaza_screen_pairs.cpp).
    void use_spot();
    void play_game(const QString& game);
    void open_records(const QString& game = QStringLiteral("corredor"));
    void open_modes();
    void ask_search(int players);
    // A tap in art pixels during the attack; true when a virus took it.
    bool tap_virus_at(QPointF point);
    void invite(const QString& player_name, const QString& kind);
    void answer_invite(bool accepted);
    // The one popup slot: `panel` over a shade that closes it when pressed outside.
    void open_popup(engine::Control* panel, const QString& kind);
    void close_popup();
    engine::Sprite* virus_node(int id) const { return _virus_nodes.value(id); }
    engine::BoxContainer* notices() const { return _notices; }
    PairInvitation* invitation() const { return _invitation; }
    engine::Label* attack_label() const { return _attack_label; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _on_resized() override;
    void _gui_input(const engine::InputEvent& event) override;

private:
    struct Machine {
        engine::Sprite* sprite = nullptr;
        QImage lit, dim;
        double offset = 0.0;
        int shown = 0; // 0 lit, 1 dim
    };
    // A sprite that alternates pictures painted once; a picture is swapped only when it changes.
    struct Blinker {
        engine::Sprite* sprite = nullptr;
        QList<QImage> frames;
        int shown = 0;
        void show(int frame);
    };

    // plaza_screen.cpp
    void _build();
    void _frame(double dt);
    void _go(const QString& path);
    void _found(const QString& path);
    // plaza_screen_wiring.cpp
    void _connect_session();
    void _start();
    void _apply_snapshot(const QJsonObject& plaza);
    void _on_joined(const QJsonObject& player);
    void _on_left(const QString& player_name);
    void _on_moved(const QString& player_name, const QPointF& at);
    void _on_action(const QJsonObject& action);
    void _on_chat(const QJsonObject& entry);
    void _on_records(const QJsonObject& tables, const QString& game, int place);
    void _on_gift(const QJsonArray& items);
    void _open_next_gift();
    void _on_error(const QString& code);
    void _on_room(const QJsonObject& room);
    void _on_connection(bool online);
    void _people_changed();
    void _refresh_gift();
    void _restyle(PlazaActor& a, const QString& look, const QString& pet);
    // plaza_screen_actors.cpp
    PlazaActor& _add_actor(const QString& player_name, QPointF feet, bool bot, const QString& look,
                           const QString& pet_name);
    PlazaActor& _add_player(const QJsonObject& person, QPointF feet);
    void _set_pet(PlazaActor& a, const QString& pet_name);
    void _style_tag(PlazaActor& a);
    void _remove_actor(const QString& player_name);
    void _place_actors();
    void _place_actor(PlazaActor& a);
    void _lift_tags();
    void _set_bubble(PlazaActor& a, engine::Control* bubble, double seconds);
    void _give_snack(PlazaActor& a, const QString& snack, double seconds);
    engine::Label* _text(const QString& text, int font_size, const QColor& color, bool centered);
    engine::Label* _outlined(const QString& text, int font_size, const QColor& color);
    void _sign_at(engine::Label* label, QPointF center);
    // plaza_screen_props.cpp
    void _paint_background();
    void _props();
    engine::Sprite* _prop_texture(const QImage& texture, QPointF base, QPointF anchor);
    void _block(const QRect& footprint) { _ground.add(footprint); }
    void _snow();
    void _signs();
    void _animate_props();
    void _flash_portal();
    void _throw_coin(PlazaActor& a);
    // plaza_screen_big_screen.cpp
    void _screen();
    engine::Control* _screen_pine(bool flip);
    void _refresh_screen();
    void _step_screen();
    // plaza_screen_seats.cpp
    void _sit(PlazaActor& a, int seat);
    void _stand(PlazaActor& a);
    void _kick_bot(int seat);
    // plaza_screen_activities.cpp
    void _build_activities();
    void _connect_activities();
    void _step_activities(double dt);
    void _refresh_records(const QJsonObject& tables);
    void _game_closed();
    void _refresh_search();
    void _update_search(double dt);
    void _cancel_search();
    void _show_found();
    void _frame_search_bar(const QColor& color);
    void _coin_landed(bool own);
    void _show_tip();
    void _open_kiosk();
    void _take_snack(const QString& snack);
    void _use_bench();
    void _restyle_own();
    void _play_sound(const QString& id);
    // plaza_screen_raid.cpp
    void _raid_snapshot(const QJsonObject& attack_info);
    void _on_attack(const QJsonObject& info);
    void _raid_cues();
    void _step_raid(double dt);
    void _sync_virus_nodes();
    void _refresh_raid_texts();
    void _show_summary();
    // plaza_screen_fx.cpp
    void _burst(QPointF point, const QColor& color, int count);
    void _spark(QPointF point);
    void _note(QPointF point);
    void _float_text(const QString& text, QPointF point, const QColor& color);
    void _splash(QPointF point);
    void _step_drops(double dt);
    // plaza_screen_pairs.cpp
    void _on_invited(const QString& player_name, const QString& kind, double seconds);
    void _pair_meet(const QString& inviter, const QString& partner, const QString& kind,
                    double waited);
    void _pair_pose(const QString& inviter, const QString& partner, const QString& kind);
    void _take_photo(const QString& inviter, const QString& partner);
    // plaza_screen_hud.cpp
    void _build_hud();
    void _step_toast(double dt);
    void _hide_toast_if(const QString& key);
    void _refresh_head();
    void _raise_search();
    void _keep_notices_clear();
    QRectF _game_content() const;
    void _leave();
    void _open_emotes();
    void _open_chat();
    void _open_list();
    void _on_list(const QJsonArray& list);
    void _open_card(const QString& player_name);
    void _start_preview();
    void _center_preview();
    // plaza_screen_walk.cpp
    QPointF _key_direction() const;
    void _read_input();
    void _walk_figures(double dt);
    void _step(PlazaActor& a, double dt);
    void _animate(PlazaActor& a, bool moving, bool mine, double dt);
    void _trail_pet(PlazaActor& a, double dt);
    void _sync_bots();
    void _apply_bot_events(const QList<PlazaBots::Event>& events);
    void _show_figure(PlazaActor& a, bool shown);
    void _check_me();
    void _follow();
    void _send_position(double dt);

    QPointer<Session> _session;
    qint64 _seed = -1;
    bool _built = false;
    bool _started = false;

    engine::Control* _backdrop = nullptr;
    engine::Control* _stage = nullptr;
    engine::Node* _world = nullptr;
    engine::Control* _labels = nullptr;
    engine::Control* _alarm = nullptr; // the raid's red tint
    engine::Sprite* _background = nullptr;
    PlazaGround _ground;
    QImage _shadow;

    // Props.
    QList<Machine> _machines;
    Blinker _portal;
    QList<engine::Sprite*> _fountain_rows;
    QList<QImage> _fountain_frames;
    int _fountain_frame = -1;
    engine::Sprite* _hologram = nullptr;
    QImage _hologram_sheet;
    int _hologram_frame = 0;
    Blinker _bulbs;
    QList<Blinker> _garlands;
    QList<Blinker> _pines;
    Blinker _booth;
    engine::Sprite* _gift = nullptr;
    engine::Label* _gift_sign = nullptr;
    // One gift popup at a time: gifts that arrive while one is open wait their turn, at most
    // GIFTS_WAITING of them (a server's flood would otherwise stack popups without end).
    static constexpr int GIFTS_WAITING = 10;
    QPointer<engine::Control> _gift_popup;
    QList<QStringList> _gifts_waiting;
    Blinker _drone;
    engine::Sprite* _car = nullptr;
    double _car_x = -40.0;
    double _car_time = 0.0;
    int _car_frame = 0;
    int _gift_hop = -1;
    double _portal_flash_until = 0.0;
    engine::Particles* _portal_sparks = nullptr;
    QList<engine::Particles*> _snowfall;

    // The big screen.
    std::array<engine::Control*, 3> _screen_pages{};
    engine::Control* _screen_attack = nullptr;
    engine::Label* _screen_attack_count = nullptr;
    engine::Label* _screen_online = nullptr;
    engine::Label* _screen_game_label = nullptr;
    std::array<engine::Label*, 3> _screen_records{};
    QList<engine::AnimatedSprite*> _screen_dancers;
    int _screen_game = 4;
    int _page = -1;

    // Activities, raid and pairs.
    struct Coin {
        engine::Sprite* sprite = nullptr;
        QPointF from, to;
        double t = 0.0;
        bool own = false;
    };
    struct Drop {
        engine::Sprite* sprite = nullptr;
        QPointF pos, velocity;
        double life = 0.0;
    };
    QList<Coin> _coins;
    QList<Drop> _drops;
    QImage _dot;
    QHash<int, engine::Sprite*> _virus_nodes;
    engine::BoxContainer* _notices = nullptr;
    engine::Control* _attack_bar = nullptr;
    engine::Label* _attack_label = nullptr;
    bool _notices_behind = false; // the open game leaves the notices no room: they wait behind it
    PairInvitation* _invitation = nullptr;
    QPointer<engine::Control> _summary;
    QPointer<RecordsWindow> _records;
    ConfirmDialog* _practice_offer = nullptr;
    QString _practice_mode;
    QString _profile_look; // the own look and pet as the profile last had them
    int _practice_players = 0;

    // The HUD.
    PlazaHud* _hud = nullptr;
    std::unique_ptr<PlazaPopups> _popups;
    engine::Label* _toast = nullptr;
};
