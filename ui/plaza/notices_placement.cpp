/*
 * Tries the candidate heights in order and returns the first that fits.
 */
#include "ui/plaza/notices_placement.h"

#include <algorithm>

NoticesPlacement::Place NoticesPlacement::place(const QRectF& usual, const QRectF& content,
                                                double screen_height) {
    const double height = usual.height();
    if (content.isEmpty() || !usual.adjusted(0, -GAP, 0, GAP).intersects(content))
        return {usual.top(), false};
    // Above first: the column stays near where the player looks for it.
    const double above = std::min(usual.top(), content.top() - GAP - height);
    // For a game top at 60 and a column 40 high, `above` is at most 60 - 6 - 40 = 14, which clears
    // the edge.
    if (above >= EDGE)
        return {above, false};
    const double below = content.bottom() + GAP;
    if (below + height <= screen_height - EDGE)
        return {below, false};
    return {usual.top(), true};
}
