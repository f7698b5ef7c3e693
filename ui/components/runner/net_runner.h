#pragma once

#include "core/rng.h"
#include "engine/control.h"
#include "engine/sprite_frames.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>

namespace engine {
class Label;
}

// The endless runner ("corredor"): the player's netizen runs right through a night city while
// viruses, firewalls, floating malware, ships and tanks come at it; the first touch ends the
// run. A self-contained drawing widget with no timers: it advances on the frame clock, and only
// while it is visible in the tree, so a hidden runner stands still and resumes unchanged. The
// world is measured in art pixels (y grows downward), each drawn as `pixel_scale` screen pixels.
// It talks to no server; hosts connect `crashed` when a score should go anywhere.
//
// Split by concern: net_runner.cpp (rules, input, labels), net_runner_art.cpp (pictures and
// drawing).
class NetRunner : public engine::Control {
    Q_OBJECT
public:
    static constexpr int ART_HEIGHT = 100;
    static constexpr int GROUND = 88;
    static constexpr int FLOOR_LINES = 2; // the lit edge of the floor, from GROUND down
    static constexpr int PLAYER_X = 28;
    static constexpr double START_SPEED = 110.0;
    static constexpr double MAX_SPEED = 240.0;
    static constexpr double ACCEL = 2.6;
    static constexpr double JUMP = 175.0;
    static constexpr double GRAVITY = 540.0;
    static constexpr double SHORT_JUMP = 70.0;
    static constexpr double MIN_JUMP = 13.0;
    static constexpr double DUCK_FALL = 3.0;
    static constexpr int DUCK_HEIGHT = 15;
    static constexpr QSize DUCK_BUTTON{28, 10};
    static constexpr int TANKS_FROM = 120;
    static constexpr double TANK_SPEED = 12.0;
    static constexpr int SHIPS_FROM = 200;
    static constexpr std::array<double, 3> SHIP_LIFTS{2.0, 15.0, 24.0};
    static constexpr double SHIP_SPEED = 30.0;
    static constexpr double MALWARE_LIFT = 12.0;
    static constexpr double POINTS_PER_PX = 0.1;
    static inline const QString SAVE_SECTION = QStringLiteral("corredor");
    static constexpr double MAX_STEP = 0.05;     // longest step per frame
    static constexpr double FLASH_TIME = 0.6;    // score flash on each hundred
    static constexpr int MALWARE_FROM = 150;     // score from which malware can appear
    static constexpr int DOUBLE_WALL_FROM = 300; // score from which firewalls come twice as often
    static constexpr int DOUBLE_VIRUS_FROM = 80;
    static constexpr double DOUBLE_VIRUS_CHANCE = 0.35;

    // The minigame file; empty means "minijuegos.cfg" in the per-user data folder.
    static inline QString save_path;
    static QString save_file();

    struct Obstacle {
        QString kind; // "virus", "muro", "bicho", "nave" or "tanque"
        double x = 0.0;
        double w = 0.0;
        double h = 0.0;
        double lift = 0.0;
    };

    NetRunner();

    // Set by hosts before the widget enters the tree.
    int pixel_scale = 2;
    // Changes the scale before a run, the labels and the height with it.
    void set_pixel_scale(int scale);
    QString look;

    QString state = QStringLiteral("listo"); // "listo", "corriendo" or "perdi"
    int score = 0;
    int best = 0;
    double speed = START_SPEED;
    double distance = 0.0;
    double player_y = 0.0;   // feet relative to the ground line; never above 0
    double velocity_y = 0.0; // negative is upward
    bool ducking = false;
    QList<Obstacle> obstacles;

    void reset();
    void press();
    void release();
    void duck(bool on);
    QRectF duck_button() const;
    QRectF duck_zone() const;
    double art_width() const;
    void step(double delta);

    static int load_best();
    static void save_best(int value);

    // Hit boxes in art px, and the rule that two boxes hit (an overlap of positive area).
    static QRectF hit_box(const Obstacle& o);
    QRectF player_box() const;
    static bool overlaps(const QRectF& a, const QRectF& b);

    // Re-seeds the generator (it is seeded unpredictably on entering the tree).
    void set_seed(std::uint64_t seed) { _rng.set_seed(seed); }
    double gap() const { return _gap; }
    double run_clock() const { return _clock; }
    double flash_left() const { return _flash; }
    bool jump_held() const { return _held; }
    bool new_best() const { return _new_best; }
    // A picture by kind ("virus", "muro", "bicho", "bicho_2", "nave", "nave_2", "tanque"),
    // null before the widget entered the tree.
    QImage picture(const QString& kind) const { return _pictures.value(kind); }
    // The ducked form of walk frame n (cached).
    QImage ducked_frame(int n);
    // The canvas as drawn now, one pixel per art pixel.
    QImage render_art();
    // The firewall picture, painted from its rows.
    static QImage paint_firewall();
    // The ducked form of a 16 x 24 walk frame.
    static QImage duck_picture(const QImage& walk, int n);

    engine::Label* score_label() const { return _score_label; }
    engine::Label* best_label() const { return _best_label; }
    engine::Label* hint_label() const { return _hint_label; }

signals:
    void started();
    void crashed(int score);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;
    void _gui_input(const engine::InputEvent& event) override;
    void _on_resized() override { _place_labels(); }

private:
    void _spawn(double x);
    void _crash();
    void _refresh_labels();
    void _show_hint(const QStringList& keys);
    void _place_labels();
    void _scale_label(engine::Label* label) const;
    bool _on_input(const engine::InputEvent& event);
    void _pointer(int finger, bool down, const QPointF& scene_pos);
    void _make_pictures();
    void _draw_city(QPainter& p);
    void _draw_ground(QPainter& p);
    void _draw_obstacles(QPainter& p);
    void _draw_player(QPainter& p);
    void _draw_duck_button(QPainter& p);
    QImage _player_frame();

    double _clock = 0.0;
    double _gap = 0.0;
    bool _held = false;
    double _flash = 0.0;
    bool _new_best = false;
    Rng _rng;
    QHash<QString, QImage> _pictures;
    std::array<QImage, 3> _city;
    engine::SpriteFrames _frames;
    QHash<int, QImage> _ducked;
    QSet<int> _duck_pointers;
    QSet<int> _fingers_down; // touches that went down on the runner
    engine::Label* _score_label = nullptr;
    engine::Label* _best_label = nullptr;
    engine::Label* _hint_label = nullptr;
    QStringList _hint_keys;
    QImage _canvas;
};
