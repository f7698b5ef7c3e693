/*
 * Keeps a coin's turn and its glint on separate clocks and draws the picture they select. Each
 * _process either advances a continuous spin and does nothing else, or counts towards the next
 * flip and steps the glint. flip() hands the turn to a tween that writes it back through the turn
 * property, while _draw asks current_image() for a glint or a turn frame.
 */
#include "ui/kit/zeroroda.h"

#include "engine/texture_draw.h"
#include "engine/tween.h"
#include "ui/arte/zeroroda_art.h"
#include "ui/motion.h"

#include <QPainter>
#include <cmath>

Zeroroda::Zeroroda(int pixel_scale)
    : engine::Control(QStringLiteral("Zeroroda")), _pixel_scale(std::max(1, pixel_scale)),
      _rng(Rng::unpredictable()) {
    const double side = ZerorodaArt::SIZE * _pixel_scale;
    set_custom_minimum_size(QSizeF(side, side));
    resize(side, side);
    set_mouse_filter(MouseFilter::Ignore);
    // This uses the default shine_every, so a value set after construction first counts in the
    // wait after a glint: here 2.4 to 4.0.
    _shine_wait = _rng.randf_range(0.6, 1.0) * shine_every;
    set_process(true);
}

void Zeroroda::set_turn(double turn) {
    if (turn == _turn)
        return;
    _turn = turn;
    update();
}

bool Zeroroda::is_flipping() const {
    return _flip && _flip->is_running();
}

engine::Tween* Zeroroda::flip(double turns, double seconds) {
    spin_speed = 0.0;
    _flip_rest = 0.0;
    if (_flip)
        _flip->kill();
    // Rounding first keeps whole flips ending on a whole turn when one is cut midway: one flip
    // from 2.3 goes to 3.0, from 2.6 to 4.0.
    const double goal = std::round(_turn) + turns;
    engine::Tween* t = Motion::tween(this);
    if (!t)
        return nullptr;
    t->tween_property(this, "turn", goal, seconds)
        .set_trans(engine::Trans::Cubic)
        .set_ease(engine::Ease::Out);
    _flip = t;
    return t;
}

void Zeroroda::gleam() {
    _shine_step = 0;
    _shine_clock = 0.0;
    update();
}

bool Zeroroda::_facing_front() const {
    return ZerorodaArt::frame_index(_turn) == 0;
}

void Zeroroda::_process(double delta) {
    if (spin_speed != 0.0) {
        _turn += spin_speed * delta;
        update();
        return;
    }
    if (flip_every > 0.0 && !is_flipping()) {
        _flip_rest += delta;
        if (_flip_rest >= flip_every) {
            _flip_rest = 0.0;
            flip(1.0, AUTO_FLIP_SECONDS);
        }
    }
    // A glint waits, frozen, while the coin is turned away. One started by gleam() runs its
    // nine steps even on a coin that never glints by itself.
    if (!_facing_front())
        return;
    if (_shine_step < 0) {
        if (shine_every <= 0.0)
            return;
        _shine_clock += delta;
        if (_shine_clock >= _shine_wait) {
            _shine_step = 0;
            _shine_clock = 0.0;
            update();
        }
        return;
    }
    _shine_clock += delta;
    if (_shine_clock >= SHINE_STEP) {
        // Dropping the excess means a long frame delays the glint but skips none of its steps.
        _shine_clock = 0.0;
        ++_shine_step;
        if (_shine_step >= ZerorodaArt::SHINE_FRAMES) {
            _shine_step = -1;
            _shine_wait = _rng.randf_range(0.7, 1.3) * std::max(shine_every, 0.0);
        }
        update();
    }
}

const QImage& Zeroroda::current_image() const {
    if (_shine_step >= 0 && _facing_front())
        return ZerorodaArt::shine(_shine_step);
    return ZerorodaArt::frame(_turn);
}

void Zeroroda::_draw(QPainter* painter) {
    const double side = ZerorodaArt::SIZE * _pixel_scale;
    // Flooring keeps the coin on whole pixels: 5 spare pixels put the corner at 2, not 2.5.
    const QPointF corner(std::floor((size().width() - side) / 2.0),
                         std::floor((size().height() - side) / 2.0));
    engine::draw::texture(painter, current_image(), QRectF(corner, QSizeF(side, side)),
                          effective_tint());
}
