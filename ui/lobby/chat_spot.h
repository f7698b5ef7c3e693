#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the waiting room's chat panel stands. Its home is the bottom right corner; when the own
// figure (body, name tag and speech bubble) stands under it, the panel moves to the next corner
// that leaves the figure clear, so a player reads their own words while typing the next ones.
class ChatSpot {
public:
    ChatSpot() = delete;

    // The room around the panel, in the waiting room's coordinates.
    struct Room {
        QSizeF view;
        QMarginsF insets;        // the safe area's
        double top = 0.0;        // the header's bottom edge
        double stick_top = 0.0;  // the joystick's top edge
        double bar_top = 1e9;    // the top edge of the bottom bar's buttons
    };

    // The corners in the order they are tried: bottom right, bottom left (above the joystick),
    // top right and top left (under the header). A top corner the panel would overflow is left
    // out; the home corner always stays.
    static QList<QPointF> corners(const Room& room, const QSizeF& panel);
    // The panel's place: `now` while that is a corner clear of `own`; else the first corner
    // clear of `own`; else the corner that covers the least of `bubble`, then of `own`.
    static QPointF pick(const Room& room, const QSizeF& panel, const QRectF& own,
                        const QRectF& bubble, const QPointF& now);
};
