#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>

// The waiting room's ground plan in art pixels (x to the right, y downward, the origin at the
// room's top-left corner; a figure's position is its feet) and the pure tests on it: where one
// may walk, the sofa, the seats, the ready pad and the wall fixtures within reach. The walk
// model and the painting both read it, so what is drawn is where the rules put it.
class WalkGeometry {
public:
    WalkGeometry() = delete;

    static constexpr int W = 320;
    static constexpr int H = 180;
    static constexpr int FLOOR_Y = 84;
    static constexpr QPoint MARGIN{80, 60};
    static constexpr int PIXEL_SCALE = 2;
    static constexpr QSizeF STAGE_SIZE{W * PIXEL_SCALE, H * PIXEL_SCALE};

    // Both ends included: x 8..312, y 92..158.
    static constexpr QRectF WALK{8.0, 92.0, 304.0, 66.0};
    // Inside when 4 <= x < 50 and 90 <= y < 128.
    static constexpr QRectF SOFA{4.0, 90.0, 46.0, 38.0};
    static constexpr std::array<QPointF, 4> SEATS{
        {{18.0, 117.0}, {34.0, 117.0}, {66.0, 138.0}, {84.0, 151.0}}};
    static constexpr int SOFA_SEATS = 2;
    static constexpr double NEAR_SOFA = 10.0;
    static constexpr double NEAR_PUFF = 14.0;
    // A point this close to a seat point sits on it.
    static constexpr double ON_SEAT = 0.6;

    static constexpr double SPEED = 62.0;
    static constexpr double REMOTE_SPEED = 1.25;
    static constexpr double BOT_SPEED = 0.75;
    static constexpr double TELEPORT = 70.0;

    static constexpr QPointF PAD{270.0, 142.0};
    static constexpr QPointF PAD_RADII{38.0, 10.0};
    static constexpr std::array<QPointF, 4> PAD_SLOTS{
        {{240.0, 135.0}, {259.0, 149.0}, {280.0, 135.0}, {299.0, 149.0}}};

    static constexpr QRectF BOARD{26.0, 32.0, 64.0, 36.0};
    static constexpr QRectF WINDOW{116.0, 30.0, 88.0, 42.0};
    static constexpr int DOOR_X = 278;
    static constexpr QPointF BOOTH{217.0, 88.0};
    static constexpr double NEAR_WALL = 104.0;
    static constexpr QPointF XMAS_PINE{103.0, 90.0};
    static constexpr QPointF XMAS_PINE_ANCHOR{18.0, 58.0};

    static constexpr double MOVE_SEND_EVERY = 0.1;
    static constexpr double REPORT_DISTANCE = 0.5;

    static constexpr QPointF BALL_START{204.0, 146.0};
    static constexpr double KICK_REACH = 8.0;
    static constexpr double KICK_SPEED = 150.0;
    // The share of its speed the ball keeps after one second.
    static constexpr double BALL_KEEP = 0.18;

    static constexpr double BOT_READY_MIN = 4.0;
    static constexpr double BOT_READY_MAX = 16.0;
    static inline const QStringList BOT_EMOTES = {"gg", "corazon", "risa"};

    // The wall fixtures, each with the x span (both ends included) the feet must be in.
    struct Fixture {
        const char* name;
        int from;
        int to;
    };
    static constexpr std::array<Fixture, 5> USABLE{{{"pizarra", 50, 98},
                                                    {"ventana", 114, 200},
                                                    {"vestidor", 202, 229},
                                                    {"terminal", 231, 262},
                                                    {"puerta", 272, 312}}};
    static constexpr const char* SEAT_THING = "sillon";

    static QPointF clamp_walk(QPointF p);
    static bool in_sofa(QPointF p);
    static bool on_pad(QPointF p);
    // The first seat less than ON_SEAT from the point, -1 when none.
    static int seat_at(QPointF p);
    // Whether seat i can be reached from the feet (the sofa's places from its grown box, a puff
    // by distance).
    static bool seat_in_reach(int seat, QPointF feet);
    // The fixture whose span holds the feet while they are close enough to the wall, "" else.
    static QString fixture_at(QPointF feet);
    // Where a press on the art point sends the own figure: under the press at the wall's foot
    // when it hit the wall, clamped into WALK.
    static QPointF press_target(QPointF art);
    // Whether the art point hits the figure standing at `feet` (its 16 x 27 box).
    static bool hits_figure(QPointF art, QPointF feet);
    static double distance(QPointF a, QPointF b);
    static double length(QPointF v);
};
