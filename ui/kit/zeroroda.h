#pragma once

#include "core/rng.h"
#include "engine/control.h"

#include <QPointer>

namespace engine {
class Tween;
}

// The bits coin on screen: it stands facing the viewer, glints now and then at random, flips on
// request or every few seconds, and scales by whole pixels. It ignores the mouse.
class Zeroroda : public engine::Control {
    Q_OBJECT
    Q_PROPERTY(double turn READ turn WRITE set_turn)
public:
    static constexpr double DEFAULT_SHINE_EVERY = 4.0;
    static constexpr double SHINE_STEP = 0.045; // time each glint frame shows
    static constexpr double AUTO_FLIP_SECONDS = 0.9;

    explicit Zeroroda(int pixel_scale = 1);

    int pixel_scale() const { return _pixel_scale; }
    // Mean rest between glints; 0 or less: no glint by itself (gleam() still glints once).
    double shine_every = DEFAULT_SHINE_EVERY;
    // Rest between flips by itself; 0: none.
    double flip_every = 0.0;
    // A continuous spin in turns per second that, when not 0, replaces flips and glints.
    double spin_speed = 0.0;

    double turn() const { return _turn; }
    void set_turn(double turn);

    // One flip by `turns` over `seconds` (cubic ease-out), always ending facing the front;
    // stops a spin and replaces a running flip. The tween is bound to the coin.
    engine::Tween* flip(double turns = 1.0, double seconds = 0.5);
    // Starts a glint now.
    void gleam();

    // -1 while not glinting, else 0..8.
    int shine_step() const { return _shine_step; }
    // The wait before the next glint starts (from the last one's end).
    double shine_wait() const { return _shine_wait; }
    bool is_flipping() const;
    // The picture drawn now.
    const QImage& current_image() const;

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    bool _facing_front() const;

    int _pixel_scale;
    double _turn = 0.0;
    int _shine_step = -1;
    double _shine_clock = 0.0;
    double _shine_wait = 0.0;
    double _flip_rest = 0.0;
    QPointer<engine::Tween> _flip;
    Rng _rng;
};
