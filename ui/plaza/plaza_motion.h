#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// How the plaza's figures walk, apart from their nodes: the own input, one figure's step with
// the collision slide, the camera and the throttled upload of the own position. Plain functions
// on points in art pixels; the screen owns the figures and calls these once per frame.
class PlazaMotion {
public:
    // Who is walking: the own figure and the client bots collide with the props; another
    // player's figure follows what the hub sends and only keeps out of the fountain.
    enum class Walker { Own, Bot, Remote };

    // Whether a point is closed to walkers that collide (the props' footprints and the
    // fountain's inside).
    using Blocked = std::function<bool(QPointF)>;

    static constexpr double STICK_DEAD = 0.2; // a shorter stick push leaves the keys in charge
    static constexpr double AIM_AHEAD = 6.0;  // a held direction walks toward a point this far
    static constexpr double ARRIVED = 1.0;    // closer than this to the target is there
    static constexpr double STUCK = 0.01;     // a step shorter than this is blocked
    static constexpr double CAMERA_DROP = 70.0; // the own figure shows this far below the centre
    // A longer frame's walk is taken in strides this long, so a slow frame cannot carry a
    // figure over a footprint (the thinnest, a bench, is 9 px deep).
    static constexpr double STRIDE = 2.0;

    struct Step {
        QPointF feet;          // where the figure stands after the step
        bool moving = false;   // it moved this frame
        bool done = false;     // the target is reached or cannot be reached: forget it
        int facing = 0;        // -1 or +1 when the step turns the figure, 0 to keep it
        QString heading;       // "lado", "arriba" or "abajo" when moving, else empty
    };

    // The keys' direction: opposite keys cancel each other.
    static QPointF key_direction(bool left, bool right, bool up, bool down);
    // The stick replaces the keys when pushed farther than STICK_DEAD.
    static QPointF input_direction(QPointF keys, QPointF stick);
    // The point a held direction walks toward: AIM_AHEAD ahead, the direction capped at 1.
    static QPointF aim(QPointF feet, QPointF direction);

    // One frame of walking from `feet` toward `target` at `speed` art pixels per second.
    // A standing figure that is not seated is first put out of the fountain; one that stands
    // inside a footprint already walks freely until it is out.
    static Step step(QPointF feet, std::optional<QPointF> target, double speed, double dt,
                     Walker walker, bool seated, const Blocked& blocked);

    // Where the stage goes so the own figure shows CAMERA_DROP below the view's centre, kept
    // from showing anything past the stage's edges, in whole pixels; centred along an axis on
    // which the view is larger than the stage. The stage is drawn at twice the art size.
    static QPointF camera(QSizeF view, QSizeF stage, QPointF own_feet);

private:
    // One stride of at most STRIDE.
    static Step _stride(QPointF feet, std::optional<QPointF> target, double stride,
                        Walker walker, bool seated, const Blocked& blocked);
};
