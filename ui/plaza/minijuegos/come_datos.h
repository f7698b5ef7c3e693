/*
 * Declares the state, tuning constants and hooks of a maze chase built on MiniJuego. Time, taps,
 * drags, keys and label layout arrive through the overridden hooks, and starting a game is the
 * same full reset as _reset_game. What stands in the maze (food, chasers, boss, shots) sits in
 * public fields, while the shield, combo and safety values are private and read through const
 * accessors. A requested direction is kept in _want, apart from the direction a mover already has.
 */
#pragma once

#include "core/rng.h"
#include "ui/plaza/minijuegos/mini_juego.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The maze chase "comedatos" on a 20 x 9 grid: the player's small netizen eats data pellets
// while malware tanks chase it; shields turn the tables for 6 s. Each level has a time limit,
// a cleared maze earns a time bonus and the next level; every third level adds a boss tank that
// patrols the middle row and shoots along the rows. Three lives.
class ComeDatos : public MiniJuego {
    Q_OBJECT
public:
    static constexpr int TILE = 12;
    static constexpr QPoint ORIGIN{0, 14};
    static constexpr int COLS = 20;
    static constexpr int ROWS = 9;
    static constexpr int LIVES = 3;
    static constexpr double MY_SPEED = 5.0;
    static constexpr double MALWARE_SPEED = 3.6;
    static constexpr double SHIELD_SECONDS = 6.0;
    static constexpr double LEVEL_SECONDS = 60.0;
    static constexpr double BOSS_LEVEL_SECONDS = 75.0;
    static constexpr int POINTS_PER_SECOND = 10;
    static constexpr int BOSS_EVERY = 3;
    static constexpr int BOSS_ROW = 4;
    // The patrol limits lie evenly around 9.5, the middle of columns 0 to 19 and the default x of
    // a Boss. Change both limits together with that default, or the patrol becomes lopsided.
    static constexpr double BOSS_MIN_X = 1.6;
    static constexpr double BOSS_MAX_X = 17.4;
    static constexpr int BOSS_HITS = 3;
    static constexpr double BOSS_SPEED = 2.6;
    static constexpr double BOSS_RELOAD = 2.2;
    static constexpr double BOSS_AIM = 0.5;
    static constexpr double SHOT_SPEED = 9.0;
    static constexpr double GRACE = 1.0;
    static const std::array<QStringList, 3>& MAZES();

    struct Mover {
        QPoint cell;
        QPoint dir; // (0, 0) for none
        double t = 0.0;
        int face = 1;
        double wait = 0.0;
        int look = 0;
    };
    // The defaults describe a fresh boss: full hits and a whole BOSS_RELOAD still to run. Building
    // a new Boss therefore restores all of it at once.
    struct Boss {
        double x = 9.5;
        double wait = 0.0;
        int face = -1;
        int hits = BOSS_HITS;
        double reload = BOSS_RELOAD;
        double aim = 0.0;
        int aim_row = BOSS_ROW;
    };
    // None of these fields has a default, so whoever creates a shot must fill in all three.
    struct Shot {
        double x;
        int row;
        int dir;
    };
    struct Floating {
        QPointF at;
        QString text;
        double left;
        bool good;
    };

    ComeDatos();

    int level = 1;
    int lives = LIVES;
    double time_left = LEVEL_SECONDS;
    bool out_of_time = false;
    QHash<QPoint, QChar> food;
    Mover me;
    QList<Mover> malware;
    // Empty when there is no boss; test it before reading through it.
    std::optional<Boss> boss;
    QList<Shot> shots;

    bool is_open(const QPoint& cell) const;
    static QPointF pixel_of(const Mover& m);
    QPointF boss_pixel() const;
    double shield() const { return _shield; }
    double safe() const { return _safe; }
    int combo() const { return _combo; }
    const QList<Floating>& floating() const { return _floating; }
    // Empty means that no direction has been requested, which differs from a stored (0, 0).
    std::optional<QPoint> want() const { return _want; }
    double chaser_speed() const;
    engine::Label* timer_label() const { return _timer; }
    // Reseeding affects only later draws; a maze already populated keeps its contents.
    void set_seed(std::uint64_t seed) { _rng.set_seed(seed); }
    void set_want(const QPoint& dir) { _want = dir; }
    void start_level();
    void lose() override;

protected:
    void _reset_game() override;
    void _start_game() override { _reset_game(); }
    void _step(double delta) override;
    void _draw_game() override;
    void _tap(const QPointF& at) override;
    void _drag(const QPointF& at) override;
    // Letting go ends the press, so its point cannot carry over into the next one.
    void _release(const QPointF&) override { _press.reset(); }
    bool _key(const engine::InputEvent& event) override;
    void _enter_tree() override;
    void _layout_labels() override;

private:
    QPoint _wrap(const QPoint& cell) const;
    void _place_everyone();
    void _move_me(double delta);
    void _eat(const QPoint& cell);
    void _move_chaser(Mover& m, double step);
    void _step_boss(double delta);
    void _collide();
    void _hurt();
    void _boss_home(double wait);
    void _steer(const QPointF& v);
    void _float(const QPointF& at, const QString& text, double seconds, bool good);
    void _make_textures();
    void _draw_walls();
    void _draw_tank(const Mover& m);
    void _draw_boss();

    Rng _rng;
    QSet<QPoint> _walls;
    QPoint _start;
    QList<QPoint> _homes;
    std::optional<QPoint> _want;
    double _shield = 0.0;
    int _combo = 0;
    double _safe = 0.0;
    std::optional<QPointF> _press;
    QList<Floating> _floating;
    // Both labels start as null, so code that can run before they are assigned has to check them.
    engine::Label* _timer = nullptr;
    engine::Label* _banner = nullptr;
    double _banner_left = 0.0;
    QString _color = QStringLiteral("verde");
    std::array<QImage, 2> _me_frames;
    QHash<QString, std::array<QImage, 2>> _tanks; // by tone triple name
};
