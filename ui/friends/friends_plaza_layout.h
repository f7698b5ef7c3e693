#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>

// The rules of the friends' night plaza, apart from its drawing: who is shown, how many
// placeholders stand beside them, where each place, name tag and sleeping "z" goes, and the
// skyline, which is the same for the same size on every draw (its generator is seeded with
// SKY_SEED). Plain values only; sizes are screen pixels, y downward.
class FriendsPlazaLayout {
public:
    static constexpr int SCALE = 2;     // screen pixels per art pixel
    static constexpr int MAX_SHOWN = 6; // friends shown at most
    static constexpr int SPOTS = 4;     // places filled with placeholders
    static constexpr int FLOOR_ABOVE_BOTTOM = 22;
    static constexpr int BODY_WIDTH = 32; // the netizen's 16 x 24 art pixels, scaled
    static constexpr int BODY_HEIGHT = 48;
    static constexpr int TAG_MAX_WIDTH = 120;
    static constexpr int TAG_HEIGHT = 16;
    static constexpr double Z_SPEED = 0.6; // "z" cycles per second
    static constexpr double Z_CLIMB = 14.0;
    static constexpr double LOOP_SECONDS = 10.0; // six whole "z" cycles
    static constexpr int SKY_SEED = 7;

    // The netizen animation that tells a state.
    static QString animation(const QString& state);
    static bool is_offline(const QString& state);
    // The first MAX_SHOWN entries of a friends list.
    static QList<QJsonObject> shown(const QJsonArray& friends);
    // Placeholders beside `shown` friends: the places up to SPOTS, none without friends.
    static int placeholders(int shown);

    static int floor_y(const QSizeF& size);
    // The centre x of place i of n.
    static double center_x(int i, int n, double width);
    // The top-left corner of the netizen of place i of n.
    static QPoint body_at(int i, int n, const QSizeF& size);
    static QRect tag_rect(int i, int n, const QSizeF& size);
    // How far letter k (0 or 1) of a sleeping friend has climbed at `time`, 0 to 1.
    static double rise(double time, int k);
    // Where letter k of place i of n is drawn (its baseline's left end).
    static QPoint z_at(int i, int n, const QSizeF& size, double time, int k);

    struct Star {
        QRect rect;
        bool cyan = false;
        double alpha = 1.0;
    };
    struct Window {
        QRect rect;
        bool yellow = true;
    };
    struct Building {
        QRect body;
        QList<Window> windows;
    };
    struct Skyline {
        QList<Star> stars;
        QList<Building> buildings;
    };
    // The stars and buildings over the floor line of a plaza of this size.
    static Skyline skyline(const QSizeF& size);
};
