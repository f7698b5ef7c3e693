/*
 * Turns a friends list, a plaza size and a time into plain counts and positions, keeping no state
 * between calls. Horizontal places come from center_x and vertical ones from floor_y, so a
 * friend's body, tag and letters line up only if the caller passes the same i, n and size to each
 * method. The skyline is computed apart from the friends and stands on the same floor line.
 */
#include "ui/friends/friends_plaza_layout.h"

#include "core/rng.h"

#include <algorithm>
#include <cmath>

QString FriendsPlazaLayout::animation(const QString& state) {
    return state == QLatin1String("en_partida") ? QStringLiteral("escribir")
                                                : QStringLiteral("descansar");
}

bool FriendsPlazaLayout::is_offline(const QString& state) {
    return state == QLatin1String("desconectado");
}

QList<QJsonObject> FriendsPlazaLayout::shown(const QJsonArray& friends) {
    QList<QJsonObject> out;
    for (int i = 0; i < friends.size() && i < MAX_SHOWN; ++i)
        out.append(friends.at(i).toObject());
    return out;
}

int FriendsPlazaLayout::placeholders(int shown) {
    return shown >= 1 && shown < SPOTS ? SPOTS - shown : 0;
}

int FriendsPlazaLayout::floor_y(const QSizeF& size) {
    return int(std::floor(size.height())) - FLOOR_ABOVE_BOTTOM;
}

double FriendsPlazaLayout::center_x(int i, int n, double width) {
    // The middle of slot i when the width is cut into n equal slots: 600 wide with n = 3 gives
    // 100, 300 and 500.
    return n <= 0 ? 0.0 : width * (i + 0.5) / n;
}

QPoint FriendsPlazaLayout::body_at(int i, int n, const QSizeF& size) {
    const double x = center_x(i, n, size.width());
    return {int(std::lround(x - BODY_WIDTH / 2.0)), floor_y(size) - BODY_HEIGHT};
}

QRect FriendsPlazaLayout::tag_rect(int i, int n, const QSizeF& size) {
    if (n <= 0)
        return {};
    // Never wider than a slot, so neighbouring tags cannot overlap: at width 600, six friends get
    // 100 pixels each and three get the cap of 120.
    const int w = int(std::min(size.width() / n, double(TAG_MAX_WIDTH)));
    const double x = center_x(i, n, size.width());
    return {int(std::lround(x - w / 2.0)), floor_y(size) + 4, w, TAG_HEIGHT};
}

double FriendsPlazaLayout::rise(double time, int k) {
    // Letter 1 runs half a cycle ahead of letter 0: at time 1 they stand at 0.6 and 0.1.
    const double v = time * Z_SPEED + 0.5 * k;
    return v - std::floor(v);
}

QPoint FriendsPlazaLayout::z_at(int i, int n, const QSizeF& size, double time, int k) {
    const double x = center_x(i, n, size.width()) + 10 + 6 * k;
    const double top = floor_y(size) - BODY_HEIGHT;
    return {int(std::floor(x)), int(std::floor(top - 2 - Z_CLIMB * rise(time, k)))};
}

FriendsPlazaLayout::Skyline FriendsPlazaLayout::skyline(const QSizeF& size) {
    Skyline sky;
    const int width = int(std::floor(size.width()));
    const int y = floor_y(size);
    if (width <= 0 || y <= 0)
        return sky;
    // The draws are taken in one fixed order so that a size always gives the same city.
    Rng rng(SKY_SEED);
    // One star per 900 square pixels of sky: 640 x 300 gives 213.
    const int stars = int(std::floor(double(width) * y / 900.0));
    for (int i = 0; i < stars; ++i) {
        Star star;
        const int sx = int(rng.randi_range(0, width / 2)) * 2;
        const int sy = int(rng.randi_range(0, int(std::floor(y * 0.55 / 2)))) * 2;
        star.rect = QRect(sx, sy, 2, 2);
        star.cyan = rng.randf() < 0.3;
        star.alpha = rng.randf_range(0.25, 0.6);
        sky.stars.append(star);
    }
    for (int x = 0; x < width;) {
        const int w = int(rng.randi_range(6, 14)) * 2;
        // Capped at y so that no building rises past the top edge.
        const int h = std::min(int(rng.randi_range(10, 26)) * 2, y);
        Building b;
        b.body = QRect(x, y - h, w - 2, h);
        for (int wy = y - h + 6; wy < y - 4; wy += 8) {
            for (int wx = x + 4; wx < x + w - 5; wx += 8) {
                // The colour is drawn only for a window that exists, so changing this chance or a
                // loop bound shifts every later draw and alters the rest of the city.
                if (rng.randf() < 0.35)
                    b.windows.append({QRect(wx, wy, 4, 4), rng.randf() < 0.7});
            }
        }
        sky.buildings.append(b);
        x += w;
    }
    return sky;
}
