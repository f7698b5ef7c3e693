#pragma once

#include "engine/control.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The animated backdrop behind the end-of-match results of both tables: turning rays and a
// halo in the result's colour and, for a victory, confetti, two confetti cannons and twinkling
// sparkles, all on a 3 px grid. It lets input through.
class ResultBurst : public engine::Control {
    Q_OBJECT
public:
    static constexpr int RAYS = 14;
    static constexpr int CONFETTI = 110;
    static constexpr int CANNON = 45;
    static constexpr int SPARKLES = 12;
    static constexpr double PIXEL = 3.0;
    static constexpr double GRAVITY = 260.0;
    static const QList<QColor>& CONFETTI_COLORS();

    explicit ResultBurst(const QString& name = QStringLiteral("Festejo"));

    double veil = 0.0;

    void play(const QString& kind);
    void stop();

    bool animating() const { return _animating; }
    bool played() const { return _played; }
    QColor color() const { return _color; }
    double strength() const { return _strength; }
    double time() const { return _time; }
    int confetti_count() const { return int(_bits.size()); }
    int shot_count() const { return int(_shots.size()); }
    int sparkle_count() const { return int(_sparkles.size()); }

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    struct Bit {
        double x, y, speed, sway;
        QColor color;
        bool tall;
    };
    struct Shot {
        int side;
        double vx, vy, delay;
        QColor color;
        bool tall;
        double sway;
    };
    struct Sparkle {
        double x, y, phase, speed;
        QColor color;
    };
    void _paint_backdrop();
    void _paint_particles(QPainter* p);
    void _cell(QPainter* p, const QPointF& at, const QColor& c, bool tall, bool flip) const;

    QImage _buffer;   // one pixel per grid cell
    QImage _enlarged; // the buffer at screen size
    QColor _color;
    double _strength = 0.0;
    QList<Bit> _bits;
    QList<Shot> _shots;
    QList<Sparkle> _sparkles;
    double _time = 0.0;
    bool _animating = false;
    bool _played = false;
};
