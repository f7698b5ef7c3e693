// The walk room's window: a night view of the plaza painted into the pane (88 x 42 pane pixels).
#include "ui/lobby/walk_room_art.h"

#include <cmath>

namespace {
constexpr int PANE_W = 88;
constexpr int PANE_H = 42;
} // namespace

// Painted from far to near; the ground and the square rely on covering parts of what came before.
void WalkRoomArt::paint_plaza_view(const Canvas& pane, bool navidad) {
    _sky_and_towers(pane);
    _ground(pane);
    _square(pane, navidad);
}

void WalkRoomArt::_sky_and_towers(const Canvas& p) {
    p.box(0, 0, PANE_W - 1, 4, c("noche"));
    p.box(0, 5, PANE_W - 1, 10, c("morado_0"));
    for (const QPoint s : {QPoint(5, 1), QPoint(17, 3), QPoint(31, 1), QPoint(52, 2),
                           QPoint(60, 4), QPoint(84, 2)})
        p.px(s.x(), s.y(), c("blanco_3"));
    // A disc of radius 3 around (72, 3), shaded at its lower right. It fits the gap between the
    // towers that end at 68 and start at 77, so none of them cuts it.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (dx * dx + dy * dy <= 9)
                p.px(72 + dx, 3 + dy, dx + dy > 2 ? c("luna_sombra") : c("luna"));
    // Left column, top row and right column of each tower; all go down to row 11, just above the
    // horizon line that _ground paints.
    const int towers[][3] = {{0, 6, 9},   {10, 4, 16}, {17, 7, 24}, {25, 3, 31}, {33, 6, 40},
                             {48, 5, 55}, {56, 2, 61}, {62, 6, 68}, {77, 4, 87}};
    for (const auto& t : towers) {
        const int left = t[0], top = t[1], right = t[2];
        p.box(left, top, right, 11, c("morado_1"));
        p.box(left, top, right, top, c("morado_2"));
        // Candidates are every second column and row, and the remainder lights a scattered but
        // fixed share of them, so each painting gives the same windows. In the first tower (3, 8)
        // gives 45 and is lit; 11 is not a multiple of 3, so it is yellow.
        for (int y = top + 2; y <= 11; y += 2)
            for (int x = left + 1; x <= right; x += 2)
                if ((7 * x + 3 * y) % 5 == 0)
                    p.px(x, y, (x + y) % 3 != 0 ? c("amarillo") : c("cian_1"));
    }
    // The lit sign comes after the towers because it covers most of the one at 48 to 55.
    p.box(48, 3, 56, 10, c("cian_0"));
    p.box(49, 4, 55, 9, c("noche"));
    p.box(50, 5, 54, 5, c("amarillo"));
    p.box(50, 7, 53, 7, c("blanco_2"));
    p.box(50, 9, 54, 9, c("blanco_1"));
}

void WalkRoomArt::_ground(const Canvas& p) {
    p.box(0, 12, PANE_W - 1, 12, c("morado_3"));
    p.box(0, 14, PANE_W - 1, PANE_H - 1, c("morado_2"));
    // The gaps between the joints grow from 4 to 7 rows towards the viewer, which makes the ground
    // recede.
    for (int y : {17, 21, 26, 32, 39})
        p.box(0, y, PANE_W - 1, y, c("morado_1", 0.7));
    // The joints fan out from column 44, 9 pixels apart at row 14 and about 27 at row 40. The
    // outer ones leave the pane on the way down and are clipped.
    for (int i = -4; i <= 4; ++i)
        for (int y = 14; y < PANE_H; y += 2)
            p.px(int(44 + i * (9 + 0.7 * (y - 14))), y, c("morado_1", 0.5));
    // The string of bulbs goes over the ground's first rows so that it stays visible.
    const QStringList bulbs = {"rojo_3", "lima", "amarillo", "cian_1", "magenta_1"};
    for (int x = 0; x < PANE_W; x += 2) {
        // The string sags by one row at most: it is at 13 near each multiple of 22 and at 14
        // between, as for x = 4 to 18. Every other point is a bulb, the rest are wire.
        const int y = 13 + int(std::floor(std::abs(std::sin(x * M_PI / 22)) * 2));
        if (x % 4 == 2)
            p.px(x, y, c(bulbs.at((x / 4) % 5)));
        else
            p.px(x, y, c("metal_1", 0.7));
    }
    for (const QPoint pool : {QPoint(22, 33), QPoint(66, 33), QPoint(44, 17)})
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                // This is the squared distance, so the brighter core, up to 0.4, reaches about
                // 0.63 of the radius. The pools are translucent and need the ground already
                // painted beneath them.
                const double d = dx * dx / 64.0 + dy * dy / 9.0;
                if (d <= 1.0)
                    p.px(pool.x() + dx, pool.y() + dy, c("lavanda", d > 0.4 ? 0.22 : 0.32));
            }
}

void WalkRoomArt::_square(const Canvas& p, bool navidad) {
    // Fountain.
    for (int i = 0; i < 120; ++i) {
        // A ring of 120 points around the fountain. At its top and bottom they lie about 1.6
        // columns apart, so the line looks dotted there; at the sides they overlap.
        const double a = i * 2 * M_PI / 120;
        p.px(int(std::lround(44 + 30 * std::cos(a))), int(std::lround(27 + 9 * std::sin(a))),
             c("morado_3"));
    }
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -16; dx <= 16; ++dx) {
            const double d = std::sqrt(dx * dx / 256.0 + dy * dy / 36.0);
            if (d > 1.0)
                continue;
            // The outer part is the stone rim. The water inside it has lighter diagonal ripples
            // where dx + 3 dy is a multiple of 7.
            QColor tone = d > 0.7 ? c("metal_1") : c("cian_1");
            if (d <= 0.7 && ((dx + 3 * dy) % 7 + 7) % 7 == 0)
                tone = c("cian_2");
            p.px(44 + dx, 27 + dy, tone);
        }
    p.box(43, 24, 45, 27, c("cian_2"));
    p.box(43, 28, 45, 28, c("metal_0"));
    p.px(44, 19, c("cian_2"));
    p.box(43, 20, 45, 20, c("cian_2"));
    p.px(44, 21, c("cian_2"));
    p.px(42, 22, c("cian_1", 0.6));
    p.px(46, 22, c("cian_1", 0.6));
    // Benches.
    for (int x0 : {17, 64}) {
        p.box(x0, 26, x0 + 6, 27, c("cobre"));
        p.box(x0, 26, x0 + 6, 26, c("ambar"));
        p.px(x0, 28, c("cobre_oscuro"));
        p.px(x0 + 6, 28, c("cobre_oscuro"));
    }
    // Arcade machines and the portal.
    const char* machines[] = {"lima", "cian_1", "rojo_3", "magenta_1"};
    // Cabinets three pixels wide with one between them, starting at columns 2, 6, 10 and 14.
    for (int i = 0; i < 4; ++i) {
        const int x = 2 + 4 * i;
        p.box(x, 15, x + 2, 19, c(machines[i]));
        p.box(x, 16, x + 2, 17, c("noche"));
        p.px(x + 1, 16, c(machines[i], 0.8));
    }
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx * dx / 4.0 + dy * dy / 9.0 <= 1.0)
                p.px(80 + dx, 17 + dy, (dx + dy) % 2 == 0 ? c("magenta_1") : c("morado_3"));
    p.box(77, 21, 83, 21, c("cian_1"));
    // Trees, or small pines at Christmas.
    for (int x : {9, 79}) {
        if (navidad) {
            p.px(x, 27, c("amarillo"));
            // The integer division widens the pine every second tier: 3, 3, 5, 5, 7 and 7 pixels.
            // The ornaments come afterwards, or the tiers would cover them.
            for (int tier = 0; tier < 6; ++tier)
                p.box(x - tier / 2 - 1, 28 + tier, x + tier / 2 + 1, 28 + tier,
                      tier % 2 == 0 ? c("verde_2") : c("verde_3"));
            p.px(x - 1, 30, c("rojo_3"));
            p.px(x + 1, 31, c("cian_1"));
            p.px(x - 2, 32, c("amarillo"));
            p.box(x, 34, x, 35, c("cobre"));
        } else {
            // A round crown, lighter in its upper left quarter.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    if (dx * dx / 16.0 + dy * dy / 9.0 <= 1.0)
                        p.px(x + dx, 32 + dy,
                             dx < 0 && dy < 0 ? c("verde_3") : c("verde_2"));
            p.box(x, 35, x, 36, c("cobre"));
        }
    }
    // Kiosk.
    p.box(38, 37, 50, 38, c("amarillo"));
    p.box(38, 37, 50, 37, c("dorado_4"));
    // The body runs to the pane's last row, so the window's lower edge cuts the kiosk off as the
    // nearest thing in view.
    p.box(39, 39, 49, PANE_H - 1, c("rojo_3"));
    p.box(39, 39, 49, 39, c("rojo_4"));
}
