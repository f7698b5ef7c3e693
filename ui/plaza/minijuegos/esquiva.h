#pragma once

#include "core/rng.h"
#include "engine/sprite_frames.h"
#include "ui/plaza/minijuegos/mini_juego.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The dodging game "esquiva": the player's netizen rides a hover board along the bottom of a
// starry screen, dodges falling viruses and catches falling padlocks. Ten points a second
// survived, 25 a padlock; three lives with a short invulnerability after each hit. Falls get
// faster and denser up to 600 points.
class Esquiva : public MiniJuego {
    Q_OBJECT
public:
    static constexpr double SHIP_Y = 118.0;
    static constexpr double SHIP_SPEED = 130.0;
    static constexpr double POINTER_FACTOR = 1.3;
    static constexpr int LIVES = 3;
    static constexpr double SAFE_TIME = 1.2;
    static constexpr double FLOAT_TIME = 0.6;
    static constexpr int LOCK_POINTS = 25;
    static inline const QString LOCK_PICTURE = QStringLiteral(":/assets/arte/mascotas/candadito.png");

    struct Packet {
        double x = 0.0;
        double y = 0.0;
        QString kind; // "candado", "bichito" or "malware"
        double speed = 0.0;
    };
    struct Star {
        double x, y, speed;
    };
    struct Floating {
        double x;
        QString text;
        double left;
        bool good;
    };

    Esquiva();

    double ship_x = 120.0;
    int lives = LIVES;
    QList<Packet> packets;

    // Difficulty from 0 (no points) to 1 (600 points and more).
    double level() const;
    static QRectF hit_box(const Packet& p);
    QRectF rider_box() const;
    double safe_left() const { return _safe; }
    double spawn_left() const { return _spawn; }
    std::optional<double> target() const { return _target; }
    const QList<Star>& stars() const { return _stars; }
    const QList<Floating>& floating() const { return _floating; }
    void set_seed(std::uint64_t seed) { _rng.set_seed(seed); }
    void lose() override;

protected:
    void _reset_game() override;
    void _start_game() override { _reset_game(); }
    void _step(double delta) override;
    void _draw_game() override;
    void _tap(const QPointF& at) override { _target = at.x(); }
    void _drag(const QPointF& at) override;
    void _release(const QPointF&) override { _target.reset(); }
    bool _key(const engine::InputEvent& event) override;
    void _enter_tree() override;
    void _layout_labels() override;

private:
    void _move(double delta);
    void _spawn_one();
    void _catch(const Packet& p);
    void _draw_rider();

    Rng _rng;
    double _spawn = 0.8;
    double _safe = 0.0;
    double _fraction = 0.0;
    std::optional<double> _target;
    int _facing = 1;
    QList<Star> _stars;
    QList<Floating> _floating;
    engine::SpriteFrames _frames;
    QImage _lock;
};
