#pragma once

#include "engine/easing.h"
#include "engine/tweener.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

namespace engine {

// Moves a value from its start to a final value over a duration along an easing curve. The
// value is reached through a getter and a setter: a Qt property, or any function.
// Interpolates numbers, QPointF, QSizeF, QRectF, QVector4D (tints) and QColor.
class PropertyTweener : public Tweener {
public:
    using Getter = std::function<QVariant()>;
    using Setter = std::function<void(const QVariant&)>;

    PropertyTweener(QObject* target, Getter get, Setter set, QVariant to, double duration,
                    Trans trans, Ease ease);

    PropertyTweener& from(const QVariant& value);
    PropertyTweener& from_current();
    PropertyTweener& as_relative();
    PropertyTweener& set_trans(Trans trans);
    PropertyTweener& set_ease(Ease ease);
    PropertyTweener& set_delay(double seconds);
    // Rounds numbers and points to whole pixels on every step.
    PropertyTweener& set_snap(bool on);

    void start() override;
    double step(double delta) override;

    static QVariant interpolate(const QVariant& a, const QVariant& b, double t);
    static QVariant add(const QVariant& a, const QVariant& b);

private:
    void _apply(double eased, bool at_end);

    QPointer<QObject> _target;
    bool _has_target;
    Getter _get;
    Setter _set;
    QVariant _to;
    QVariant _final;
    std::optional<QVariant> _from;
    QVariant _start;
    double _duration;
    double _delay = 0.0;
    double _elapsed = 0.0;
    Trans _trans;
    Ease _ease;
    QEasingCurve _curve;
    bool _relative = false;
    bool _snap = false;
};

} // namespace engine
