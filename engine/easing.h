#pragma once

#include <QEasingCurve>

namespace engine {

enum class Trans { Linear, Sine, Quad, Cubic, Quart, Back, Bounce, Elastic };
enum class Ease { In, Out, InOut, OutIn };

// The QEasingCurve for a transition and an ease.
QEasingCurve easing_curve(Trans trans, Ease ease);

} // namespace engine
