#pragma once

#include <QColor>

// Each channel, alpha too, within `tolerance` of the other's on the 0-255 scale: colours read
// back from a rendered frame, where blending and rounding move a value by a step or two.
bool near(const QColor& a, const QColor& b, int tolerance = 2);
