/*
 * Compares two colours channel by channel with an inclusive bound: at tolerance 2, 100 matches 102
 * but not 103.
 */
#include "support/color_match.h"

#include <cstdlib>

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}
