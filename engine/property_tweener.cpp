/*
 * Moves one value from a start to an end over time, reading it through a getter and writing it
 * through a setter. The builder methods return the tweener for chaining; start() then settles both
 * end values, and step() advances the clock and writes through _apply(). A step returns -1 while
 * the tweener is still running, and otherwise the time it did not use. The type of the end value
 * picks the arithmetic in interpolate() and add().
 */
#include "engine/property_tweener.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector4D>
#include <cmath>

namespace engine {

PropertyTweener::PropertyTweener(QObject* target, Getter get, Setter set, QVariant to,
                                 double duration, Trans trans, Ease ease)
    : _target(target), _has_target(target != nullptr), _get(std::move(get)), _set(std::move(set)),
      _to(std::move(to)), _duration(std::max(0.0, duration)), _trans(trans), _ease(ease),
      _curve(easing_curve(trans, ease)) {}

PropertyTweener& PropertyTweener::from(const QVariant& value) {
    _from = value;
    return *this;
}

PropertyTweener& PropertyTweener::from_current() {
    // Reads the value now, while the tween is being built, so later changes to it before start()
    // do not move the start.
    _from = _get ? _get() : QVariant();
    return *this;
}

PropertyTweener& PropertyTweener::as_relative() {
    _relative = true;
    return *this;
}

PropertyTweener& PropertyTweener::set_trans(Trans trans) {
    _trans = trans;
    _curve = easing_curve(_trans, _ease);
    return *this;
}

PropertyTweener& PropertyTweener::set_ease(Ease ease) {
    _ease = ease;
    _curve = easing_curve(_trans, _ease);
    return *this;
}

PropertyTweener& PropertyTweener::set_delay(double seconds) {
    _delay = std::max(0.0, seconds);
    return *this;
}

PropertyTweener& PropertyTweener::set_snap(bool on) {
    _snap = on;
    return *this;
}

void PropertyTweener::start() {
    _elapsed = 0.0;
    // The start value is read when the step begins, not when the tween is built, so a step
    // after another on the same value continues from where that one ended.
    _start = _from ? *_from : (_get ? _get() : QVariant());
    // Resolved after _start because a relative end depends on it: a start of 10 with a relative 5
    // ends at 15.
    _final = _relative ? add(_start, _to) : _to;
}

double PropertyTweener::step(double delta) {
    // _has_target tells a target that has since been destroyed from one that was never given; in
    // the latter case the step runs on.
    if (_has_target && !_target)
        return delta; // the target is gone: the step ends without touching anything
    _elapsed += delta;
    // Negative during the delay, when nothing is written and the value can still be changed by
    // others.
    const double t = _elapsed - _delay;
    if (t < 0.0)
        return -1.0;
    // Frame deltas add up with rounding error; a hair short of the end counts as the end.
    if (_duration <= 0.0 || t >= _duration - 1e-9) {
        // Writes _final itself and not the curve's result, so the value ends exactly there. A zero
        // duration also ends here, before the division below.
        _apply(1.0, true);
        // With a delay of 0.2 and a duration of 0.5, an elapsed 0.75 gives t = 0.55 and returns
        // 0.05. The clamp keeps an end accepted slightly early from returning a negative number,
        // which would read as still running.
        return std::max(0.0, _duration <= 0.0 ? t : t - _duration);
    }
    _apply(_curve.valueForProgress(t / _duration), false);
    return -1.0;
}

static QVariant snapped(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
        return std::round(v.toDouble());
    case QMetaType::Float:
        return std::round(v.toFloat());
    case QMetaType::QPointF: {
        const QPointF p = v.toPointF();
        return QPointF(std::round(p.x()), std::round(p.y()));
    }
    case QMetaType::QSizeF: {
        const QSizeF s = v.toSizeF();
        return QSizeF(std::round(s.width()), std::round(s.height()));
    }
    default:
        return v;
    }
}

void PropertyTweener::_apply(double eased, bool at_end) {
    if (!_set)
        return;
    QVariant v = at_end ? _final : interpolate(_start, _final, eased);
    // Snapping covers the last value too: an end of 10.4 is written as 10.
    _set(_snap ? snapped(v) : v);
}

QVariant PropertyTweener::interpolate(const QVariant& a, const QVariant& b, double t) {
    // A t outside 0 to 1, as overshooting curves give, carries the result past either end.
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    switch (b.typeId()) {
    case QMetaType::Int:
        // Rounds to the nearest whole number, halves away from zero: from 0 to 5 at t = 0.5 is 2.5
        // and gives 3.
        return int(std::lround(mix(a.toDouble(), b.toDouble())));
    case QMetaType::Float:
    case QMetaType::Double:
        return mix(a.toDouble(), b.toDouble());
    case QMetaType::QPointF: {
        const QPointF p = a.toPointF(), q = b.toPointF();
        return QPointF(mix(p.x(), q.x()), mix(p.y(), q.y()));
    }
    case QMetaType::QSizeF: {
        const QSizeF p = a.toSizeF(), q = b.toSizeF();
        return QSizeF(mix(p.width(), q.width()), mix(p.height(), q.height()));
    }
    case QMetaType::QRectF: {
        const QRectF p = a.toRectF(), q = b.toRectF();
        return QRectF(mix(p.x(), q.x()), mix(p.y(), q.y()), mix(p.width(), q.width()),
                      mix(p.height(), q.height()));
    }
    case QMetaType::QVector4D: {
        const QVector4D p = a.value<QVector4D>(), q = b.value<QVector4D>();
        return QVector4D(p + (q - p) * float(t));
    }
    case QMetaType::QColor: {
        const QColor p = a.value<QColor>(), q = b.value<QColor>();
        return QColor::fromRgbF(mix(p.redF(), q.redF()), mix(p.greenF(), q.greenF()),
                                mix(p.blueF(), q.blueF()), mix(p.alphaF(), q.alphaF()));
    }
    default:
        // Types without arithmetic here, such as strings, hold the start value until t reaches 1
        // and then switch.
        return t < 1.0 ? a : b;
    }
}

// Sums by the type of b, the relative amount; a type not listed yields b unchanged.
QVariant PropertyTweener::add(const QVariant& a, const QVariant& b) {
    switch (b.typeId()) {
    case QMetaType::Int:
        return a.toInt() + b.toInt();
    case QMetaType::Float:
    case QMetaType::Double:
        return a.toDouble() + b.toDouble();
    case QMetaType::QPointF:
        return a.toPointF() + b.toPointF();
    case QMetaType::QSizeF:
        return a.toSizeF() + b.toSizeF();
    case QMetaType::QVector4D:
        return QVector4D(a.value<QVector4D>() + b.value<QVector4D>());
    default:
        return b;
    }
}

} // namespace engine
