/*
 * Turns a transition and an ease into a Qt easing curve by looking both up in a constant table.
 */
#include "engine/easing.h"

namespace engine {

QEasingCurve easing_curve(Trans trans, Ease ease) {
    using T = QEasingCurve::Type;
    // Rows: transition; columns: In, Out, InOut, OutIn.
    static const T table[8][4] = {
        {T::Linear, T::Linear, T::Linear, T::Linear},
        {T::InSine, T::OutSine, T::InOutSine, T::OutInSine},
        {T::InQuad, T::OutQuad, T::InOutQuad, T::OutInQuad},
        {T::InCubic, T::OutCubic, T::InOutCubic, T::OutInCubic},
        {T::InQuart, T::OutQuart, T::InOutQuart, T::OutInQuart},
        {T::InBack, T::OutBack, T::InOutBack, T::OutInBack},
        {T::InBounce, T::OutBounce, T::InOutBounce, T::OutInBounce},
        {T::InElastic, T::OutElastic, T::InOutElastic, T::OutInElastic},
    };
    // The enum values are the indices, so rows and columns must keep the enums' order: Back with
    // Out is table[5][1], OutBack. A new transition needs its row at the same place.
    QEasingCurve curve(table[int(trans)][int(ease)]);
    if (trans == Trans::Elastic) {
        curve.setAmplitude(1.0);
        curve.setPeriod(0.3);
    }
    return curve;
}

} // namespace engine
