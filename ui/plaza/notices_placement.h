#pragma once

#include <QRectF>

// Where the plaza's notices column (the search bar, the raid bar, the pair invitation) stands
// while a game is open over the square. The column stays in sight over the game, but never on
// the game's cabinet or on its open help card: at its usual place when that is clear of them,
// else in the band the game leaves free above them, else in the band below. Where neither band
// holds it (a small window, a tall column), it stays at its usual place behind the game, so the
// game, its close button and its help card are never covered; it comes back when the game
// closes. A plain rule on rectangles in the screen's coordinates.
class NoticesPlacement {
public:
    static constexpr double GAP = 6.0;  // between the column and the game
    static constexpr double EDGE = 4.0; // kept free at the screen's top and bottom

    struct Place {
        double top = 0.0;
        bool behind = false; // the column waits behind the game
        bool operator==(const Place&) const = default;
    };

    // `usual`: the column's rectangle at its usual place; `content`: what the game shows (its
    // cabinet and its help card), empty when no game is open; `screen_height`: the screen's.
    static Place place(const QRectF& usual, const QRectF& content, double screen_height);
};
