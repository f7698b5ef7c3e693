#pragma once

#include "core/rng.h"
#include "engine/node.h"

#include <QColor>
#include <QGradientStops>
#include <QHash>
#include <QImage>
#include <vector>

namespace engine {

// A particle emitter simulated on the CPU and advanced by the tree's frame clock. `amount`
// particles are alive over one `lifetime`: particle i is (re)born at i / amount of each cycle,
// squeezed towards the cycle's start by the explosiveness (1: all at once). A one-shot emitter
// runs one cycle, stops emitting and emits `finished` once its last particle has died. Each
// particle starts in the emission shape around the emitter, moves along the direction within
// `spread` degrees to either side at a speed drawn between the two speeds, falls with gravity
// and is drawn as the texture (or a 1 px square) scaled and tinted by the colour times the
// colour ramp at its age. Every draw comes from the emitter's seeded Rng, so one seed gives the
// same particles. By default particles live in the scene's coordinates (a moving emitter leaves
// a trail); set_local_coords(true) carries them with the emitter.
class Particles : public Node {
    Q_OBJECT
public:
    enum class Shape { Point, Rectangle, Sphere };

    struct Particle {
        QPointF position; // scene coordinates, or local ones with local coords
        QPointF velocity; // px/s
        double age = 0.0;
        double scale = 1.0;
        bool active = false;
    };

    explicit Particles(const QString& name = {});

    void set_emitting(bool on); // from off to on starts a new cycle
    bool is_emitting() const { return _emitting; }
    void restart(); // drops every particle and starts a new cycle (reseeding a fixed seed)

    void set_amount(int amount); // at least 1; drops the particles alive
    int amount() const { return _amount; }
    void set_lifetime(double seconds);
    double lifetime() const { return _lifetime; }
    void set_one_shot(bool on) { _one_shot = on; }
    bool one_shot() const { return _one_shot; }
    void set_explosiveness(double e);
    double explosiveness() const { return _explosiveness; }
    // Seconds simulated at once whenever a cycle starts (a sky already full of snow).
    void set_pre_run(double seconds) { _pre_run = std::max(0.0, seconds); }
    double pre_run() const { return _pre_run; }
    // Updates in steps of 1 / fps whatever the frame rate; 0 updates every frame.
    void set_fixed_fps(int fps) { _fixed_fps = std::max(0, fps); }
    int fixed_fps() const { return _fixed_fps; }
    void set_local_coords(bool on) { _local = on; }

    void set_emission_point() { _shape = Shape::Point; }
    void set_emission_rect(const QPointF& half_extents);
    void set_emission_sphere(double radius);
    Shape emission_shape() const { return _shape; }

    void set_direction(const QPointF& direction);
    void set_spread(double degrees) { _spread = std::clamp(degrees, 0.0, 180.0); }
    void set_gravity(const QPointF& gravity) { _gravity = gravity; }
    void set_speed(double min, double max);
    void set_scale_range(double min, double max);
    void set_color(const QColor& color);
    // Stops over the particle's life (0 at birth, 1 at death), multiplied by the colour; an
    // empty ramp is white.
    void set_color_ramp(const QGradientStops& stops);
    QColor color_at(double life) const;
    void set_texture(const QImage& texture);

    void set_seed(quint64 seed);

    const std::vector<Particle>& particles() const { return _particles; }
    int active_count() const;
    // Advances the simulation by `seconds` at once (what a frame does, without the fixed rate).
    void simulate(double seconds);

signals:
    void finished();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    void _start_cycle();
    void _step(double dt);
    void _spawn(Particle& p, double age);
    void _refresh_bounds();
    QImage _tinted(const QColor& rgb);

    std::vector<Particle> _particles;
    int _amount = 8;
    double _lifetime = 1.0;
    bool _one_shot = false;
    double _explosiveness = 0.0;
    double _pre_run = 0.0;
    int _fixed_fps = 0;
    bool _local = false;
    Shape _shape = Shape::Point;
    QPointF _extents;
    double _radius = 0.0;
    QPointF _direction{1.0, 0.0};
    double _spread = 45.0;
    QPointF _gravity{0.0, 98.0};
    double _speed_min = 0.0, _speed_max = 0.0;
    double _scale_min = 1.0, _scale_max = 1.0;
    QColor _color = Qt::white;
    QGradientStops _ramp;
    QImage _texture;
    QHash<QRgb, QImage> _tint_cache;

    Rng _rng;
    bool _fixed_seed = false;
    quint64 _seed = 0;
    bool _emitting = true;
    bool _cycle_started = false;
    bool _finished_sent = false;
    double _time = 0.0; // within the current cycle
    double _accumulated = 0.0;
};

} // namespace engine
