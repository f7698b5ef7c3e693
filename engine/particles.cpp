/*
 * Simulates a pool of particle slots and paints the live ones. A frame enters at _process() and
 * reaches _step() either in fixed steps or through simulate(); _step() first moves the live
 * particles, then has _spawn() fill the slots whose birth time the clock has just passed.
 * _refresh_bounds() follows each batch of steps, so the item's bounds match what _draw() paints.
 * The cycle flags are shared: births need both _emitting and _cycle_started, and _finished_sent
 * limits the finished signal to one per cycle.
 */
#include "engine/particles.h"

#include "engine/tint_cache.h"

#include <QPainter>
#include <QtMath>
#include <cmath>

namespace engine {

namespace {
// Pre-run and unfixed updates longer than this are cut into steps, so gravity integrates the
// same way whatever the frame rate.
constexpr double MAX_STEP = 1.0 / 30.0;
constexpr int RAMP_STEPS = 64; // distinct tints per emitter along the ramp
} // namespace

Particles::Particles(const QString& name) : Node(name), _rng(Rng::unpredictable()) {
    // The graphics view never paints an item flagged as having no contents.
    setFlag(ItemHasNoContents, false);
    _particles.resize(_amount);
}

// Switching off stops births and leaves the live particles to age out. Switching on outside the
// tree only clears the flags; _enter_tree() then starts the cycle.
void Particles::set_emitting(bool on) {
    if (on == _emitting)
        return;
    _emitting = on;
    if (on) {
        _cycle_started = false;
        _finished_sent = false;
        if (is_inside_tree())
            _start_cycle();
    }
}

void Particles::restart() {
    for (Particle& p : _particles)
        p.active = false;
    // Reseeding has to come before _start_cycle(), whose pre-run already draws random numbers.
    if (_fixed_seed)
        _rng.set_seed(_seed);
    _emitting = true;
    _cycle_started = false;
    _finished_sent = false;
    _accumulated = 0.0;
    if (is_inside_tree())
        _start_cycle();
    update();
}

void Particles::set_amount(int amount) {
    _amount = std::max(1, amount);
    // The pool is rebuilt together with _amount because _step() indexes it with every i below
    // _amount.
    _particles.assign(_amount, Particle{});
}

void Particles::set_lifetime(double seconds) {
    // The floor keeps the divisions by the lifetime in _step() and _draw() finite.
    _lifetime = std::max(0.001, seconds);
}

void Particles::set_explosiveness(double e) {
    _explosiveness = std::clamp(e, 0.0, 1.0);
}

void Particles::set_emission_rect(const QPointF& half_extents) {
    _shape = Shape::Rectangle;
    _extents = half_extents;
}

void Particles::set_emission_sphere(double radius) {
    _shape = Shape::Sphere;
    _radius = std::max(0.0, radius);
}

void Particles::set_direction(const QPointF& direction) {
    const double len = std::hypot(direction.x(), direction.y());
    // A zero vector has no direction to normalise, so it falls back to pointing right.
    _direction = len > 0.0 ? direction / len : QPointF(1.0, 0.0);
}

void Particles::set_speed(double min, double max) {
    _speed_min = std::min(min, max);
    _speed_max = std::max(min, max);
}

void Particles::set_scale_range(double min, double max) {
    _scale_min = std::max(0.0, std::min(min, max));
    _scale_max = std::max(0.0, std::max(min, max));
}

void Particles::set_color(const QColor& color) {
    _color = color;
    update();
}

void Particles::set_color_ramp(const QGradientStops& stops) {
    _ramp = stops;
    // color_at() looks for the first stop at or past a life, which needs ascending positions. The
    // stable sort keeps stops at the same position in the order given, so a hard colour edge keeps
    // its two sides.
    std::stable_sort(_ramp.begin(), _ramp.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    update();
}

void Particles::set_texture(const QImage& texture) {
    _texture = texture;
    // Cached copies are keyed by colour alone, so those of the previous texture would be found
    // again.
    _tint_cache.clear();
    update();
}

void Particles::set_seed(quint64 seed) {
    _fixed_seed = true;
    _seed = seed;
    _rng.set_seed(seed);
}

int Particles::active_count() const {
    return int(std::count_if(_particles.begin(), _particles.end(),
                             [](const Particle& p) { return p.active; }));
}

QColor Particles::color_at(double life) const {
    QColor ramp = Qt::white;
    if (!_ramp.isEmpty()) {
        life = std::clamp(life, 0.0, 1.0);
        if (life <= _ramp.first().first) {
            ramp = _ramp.first().second;
        } else if (life >= _ramp.last().first) {
            ramp = _ramp.last().second;
        } else {
            for (int i = 1; i < _ramp.size(); ++i) {
                if (life > _ramp[i].first)
                    continue;
                const auto& a = _ramp[i - 1];
                const auto& b = _ramp[i];
                const double span = b.first - a.first;
                // With stops at 0.2 and 0.6, a life of 0.3 gives t = 0.1 / 0.4 = 0.25, a quarter
                // of the way from the earlier colour to the later one. Lives outside the stops
                // were given the nearest end colour above.
                const double t = span > 0.0 ? (life - a.first) / span : 1.0;
                auto mix = [t](double x, double y) { return x + (y - x) * t; };
                ramp = QColor::fromRgbF(mix(a.second.redF(), b.second.redF()),
                                        mix(a.second.greenF(), b.second.greenF()),
                                        mix(a.second.blueF(), b.second.blueF()),
                                        mix(a.second.alphaF(), b.second.alphaF()));
                break;
            }
        }
    }
    return QColor::fromRgbF(ramp.redF() * _color.redF(), ramp.greenF() * _color.greenF(),
                            ramp.blueF() * _color.blueF(), ramp.alphaF() * _color.alphaF());
}

void Particles::_enter_tree() {
    set_process(true);
    if (_emitting && !_cycle_started)
        _start_cycle();
}

void Particles::_start_cycle() {
    // Set before the pre-run, since _step() gives birth only in a started cycle.
    _cycle_started = true;
    _time = 0.0;
    double left = _pre_run;
    const double step = _fixed_fps > 0 ? 1.0 / _fixed_fps : MAX_STEP;
    // Without a fixed rate, a pre-run of 0.1 s takes three steps of 1/30 s; the threshold drops
    // the remainder that rounding may leave.
    while (left > 1e-9) {
        const double dt = std::min(step, left);
        _step(dt);
        left -= dt;
    }
    _refresh_bounds();
}

void Particles::simulate(double seconds) {
    if (!_cycle_started && _emitting)
        _start_cycle();
    while (seconds > 1e-12) {
        // A frame of 0.05 s becomes one step of 1/30 s and a second one of about 0.0167 s.
        const double dt = std::min(seconds, MAX_STEP);
        _step(dt);
        seconds -= dt;
    }
    _refresh_bounds();
}

void Particles::_process(double delta) {
    if (!_emitting && active_count() == 0)
        return;
    if (_fixed_fps > 0) {
        const double step = 1.0 / _fixed_fps;
        // Time is banked until a whole step is due: at 10 fps a delta of 0.25 s runs two steps of
        // 0.1 s and keeps 0.05 s for later frames. The small slack lets a sum that rounding left
        // just short still count as a step.
        _accumulated += delta;
        bool stepped = false;
        while (_accumulated >= step - 1e-9) {
            _accumulated -= step;
            _step(step);
            stepped = true;
        }
        if (stepped)
            _refresh_bounds();
        return;
    }
    simulate(delta);
}

// Fills a slot anew, whatever it held before. The number and order of the random draws decide the
// pattern a seed gives, so adding, removing or moving one changes seeded runs.
void Particles::_spawn(Particle& p, double age) {
    QPointF at;
    switch (_shape) {
    case Shape::Point:
        break;
    case Shape::Rectangle:
        at = QPointF((_rng.randf() * 2.0 - 1.0) * _extents.x(),
                     (_rng.randf() * 2.0 - 1.0) * _extents.y());
        break;
    case Shape::Sphere: {
        // The square root spreads births evenly over the disc's area: a draw of 0.25 lands at half
        // the radius, and the circle within that radius holds a quarter of the area.
        const double r = _radius * std::sqrt(_rng.randf());
        const double a = _rng.randf() * 2.0 * M_PI;
        at = QPointF(std::cos(a) * r, std::sin(a) * r);
        break;
    }
    }
    const double base = std::atan2(_direction.y(), _direction.x());
    // Draws of 0, 0.5 and 1 turn the direction by minus the spread, by nothing and by plus the
    // spread.
    const double angle = base + qDegreesToRadians((_rng.randf() * 2.0 - 1.0) * _spread);
    const double speed = _speed_min + (_speed_max - _speed_min) * _rng.randf();
    p.velocity = QPointF(std::cos(angle), std::sin(angle)) * speed;
    p.scale = _scale_min + (_scale_max - _scale_min) * _rng.randf();
    // Only the position is converted to scene coordinates; velocity and gravity are used as given
    // in either space.
    p.position = _local ? at : mapToScene(at);
    p.age = 0.0;
    p.active = true;
    // Born part way into the step: it has already moved for `age`.
    if (age > 0.0) {
        p.velocity += _gravity * age;
        p.position += p.velocity * age;
        p.age = age;
    }
}

void Particles::_step(double dt) {
    // Particles alive move and age first; those born in this step start where they are born.
    for (Particle& p : _particles) {
        if (!p.active)
            continue;
        p.age += dt;
        if (p.age >= _lifetime) {
            p.active = false;
            continue;
        }
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
    }
    if (_emitting && _cycle_started) {
        const double prev = _time;
        double now = prev + dt;
        const bool wraps = now >= _lifetime;
        // With a lifetime of 1, a step of 0.2 from 0.9 reaches 1.1 and the clock goes on at 0.1 in
        // the next cycle.
        if (wraps)
            now -= _lifetime * std::floor(now / _lifetime);
        const bool stop_after = wraps && _one_shot;
        const double squeeze = 1.0 - _explosiveness;
        for (int i = 0; i < _amount; ++i) {
            // Four particles over a lifetime of 1 are born at 0, 0.25, 0.5 and 0.75; an
            // explosiveness of 0.5 squeezes that to 0, 0.125, 0.25 and 0.375.
            const double born = double(i) / _amount * squeeze * _lifetime;
            double age = -1.0;
            if (!wraps) {
                // The interval includes its start and excludes its end, so a birth time on the
                // border of two steps counts once.
                if (born >= prev && born < now)
                    age = now - born;
            } else if (born >= prev) {
                // Born before the wrap, so the age spans it: born at 0.95 with the clock now at
                // 0.1 gives 0.05 + 0.1 = 0.15. Births after the wrap belong to the next cycle,
                // which a one-shot emitter does not have.
                age = (_lifetime - born) + now;
            } else if (born < now && !_one_shot) {
                age = now - born;
            }
            if (age >= 0.0 && age < _lifetime)
                _spawn(_particles[i], age);
        }
        _time = now;
        if (stop_after)
            _emitting = false;
    }
    if (!_emitting && !_finished_sent && active_count() == 0 && _cycle_started) {
        // Set before the signal, so that a handler calling restart() clears the flag for its new
        // cycle and nothing sets it again afterwards.
        _finished_sent = true;
        emit finished();
    }
}

void Particles::_refresh_bounds() {
    QRectF box;
    const QSizeF tex = _texture.isNull() ? QSizeF(1, 1) : QSizeF(_texture.size());
    for (const Particle& p : _particles) {
        if (!p.active)
            continue;
        // Bounds are in the item's own coordinates, so particles living in the scene are mapped
        // back relative to where the emitter is now.
        const QPointF at = _local ? p.position : mapFromScene(p.position);
        const QSizeF sz = tex * std::max(p.scale, 0.0);
        box |= QRectF(at - QPointF(sz.width() / 2, sz.height() / 2), sz).adjusted(-1, -1, 1, 1);
    }
    set_bounds(box);
    update();
}

QImage Particles::_tinted(const QColor& rgb) {
    // The caller passes an opaque colour and leaves alpha to the painter's opacity, so a particle
    // that merely fades reuses one copy.
    const QRgb key = rgb.rgb();
    auto it = _tint_cache.constFind(key);
    if (it != _tint_cache.constEnd())
        return *it;
    // Emptied once it holds more than 4 * 64 = 256 copies, so a tint that keeps changing cannot
    // grow it without limit.
    if (_tint_cache.size() > 4 * RAMP_STEPS)
        _tint_cache.clear();
    const QImage img = TintCache::multiply(
        _texture, Tint(float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), 1.0f));
    _tint_cache.insert(key, img);
    return img;
}

void Particles::_draw(QPainter* painter) {
    const Tint node_tint = effective_tint();
    const double base_opacity = painter->opacity();
    for (const Particle& p : _particles) {
        if (!p.active || p.scale <= 0.0)
            continue;
        // Ages are quantised so a ramp gives a bounded number of tinted copies.
        const double life = std::round(p.age / _lifetime * RAMP_STEPS) / RAMP_STEPS;
        const QColor c = node_tint.apply(color_at(life));
        if (c.alphaF() <= 0.0)
            continue;
        const QPointF at = _local ? p.position : mapFromScene(p.position);
        if (_texture.isNull()) {
            const double side = p.scale;
            painter->fillRect(QRectF(at.x() - side / 2, at.y() - side / 2, side, side), c);
            continue;
        }
        const QSizeF sz = QSizeF(_texture.size()) * p.scale;
        const QRectF target(at - QPointF(sz.width() / 2, sz.height() / 2), sz);
        // Computed from the saved opacity each time, so particles do not compound one another's
        // fading and the opacity the painter came with still counts.
        painter->setOpacity(base_opacity * c.alphaF());
        painter->drawImage(target, _tinted(QColor(c.red(), c.green(), c.blue())));
    }
    painter->setOpacity(base_opacity);
}

} // namespace engine
