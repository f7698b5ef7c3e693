#pragma once

#include <QPointF>
#include <QRectF>

#include <array>

class Rng;

// The plaza's ground plan in plaza units (x to the right, y downward) and the pure rules that
// place people and viruses on it. The server's hub and the client's plaza both use these, so a
// walker is never drawn where the server would not put it.
class PlazaGeometry {
public:
    static constexpr QRectF WALK{10.0, 140.0, 540.0, 150.0};
    static constexpr QPointF SPAWN{280.0, 270.0};
    static constexpr QPointF SPAWN_SPREAD{40.0, 10.0};
    static constexpr QPointF FOUNTAIN{280.0, 208.0};
    static constexpr QPointF FOUNTAIN_RADII{45.0, 18.0};
    static constexpr std::array<QPointF, 4> SEATS{
        {{171.0, 228.0}, {197.0, 228.0}, {363.0, 228.0}, {389.0, 228.0}}};
    // A seated person who drifts farther than this from its seat has stood up.
    static constexpr double SEAT_KEEP = 2.0;
    // Where viruses may appear: inside the walkable area with a margin.
    static constexpr QRectF VIRUS_AREA{20.0, 152.0, 520.0, 134.0};

    // The point moved along its ray from the fountain's centre to just outside the ellipse;
    // points on or outside the edge come back unchanged, the centre itself goes straight down.
    static QPointF out_of_fountain(QPointF p);
    static QPointF clamp_to_walk(QPointF p);
    // Nearest multiple of 0.5.
    static double round_half(double v);
    // Where a wanted point ends: clamped to the walkable area, out of the fountain, rounded to
    // half units.
    static QPointF walk_to(QPointF wanted);

    static bool valid_seat(int seat) { return seat >= 0 && seat < int(SEATS.size()); }
    // The seat's point; SPAWN for an invalid seat.
    static QPointF seat_point(int seat);
    // Whether someone standing at `pos` still occupies `seat`.
    static bool keeps_seat(QPointF pos, int seat);

    static double distance(QPointF a, QPointF b);
    // Whether a and b are at most `reach` apart.
    static bool within(QPointF a, QPointF b, double reach);

    // A newcomer's place: SPAWN plus a uniform spread (x drawn before y), rounded to whole
    // units.
    static QPointF spawn_point(Rng& rng);
    // A new virus's place: uniform in VIRUS_AREA (x first), out of the fountain, whole units.
    static QPointF virus_point(Rng& rng);
};
