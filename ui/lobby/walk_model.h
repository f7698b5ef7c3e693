#pragma once

#include "core/rng.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// One figure of the waiting room: a member, or a public room's wait bot that this client moves
// on its own.
struct WalkFigure {
    QString name;
    QPointF feet;
    std::optional<QPointF> target;
    bool bot = false;
    bool ready = false;
    bool host = false;
    int facing = -1;                   // -1 left, 1 right
    QString heading = QStringLiteral("abajo"); // "lado", "arriba" or "abajo"
    double think = 0.0;                // bots: seconds to the next decision
    double ready_at = 0.0;             // bots: room clock at which they walk to the pad
    bool going_ready = false;
    QPointF pet_pos;
    QPointF pet_wanted; // where the pet heads this frame
    bool moving = false; // stepped this frame
    bool laptop = false; // shown (seated)
    bool laptop_made = false;
};

// What one frame of the room produced, for the drawing and for the owner.
struct WalkEvents {
    std::optional<QPointF> moved;   // the own position to report
    std::optional<bool> pad;        // the own feet entered (true) or left the pad
    std::optional<QString> near;    // the own near thing changed
    QStringList celebrate;          // figures that celebrate now
    QList<QPair<QString, QString>> emotes; // bot name, emote value
    QList<QPair<QString, int>> phrases;    // bot name, quick phrase number
};

// The rules of the walk room, apart from its drawing: the figures and their walking, the own
// input, the seats, the ball, the pad, the near things, the throttled position reports and the
// wait bots. Plain state stepped by hand; it sends nothing and reads no shared state. The room
// clock is the sum of the steps, so a room that is not stepped stands still.
class WalkModel {
public:
    // A negative seed draws an unpredictable one.
    explicit WalkModel(qint64 seed = -1);

    // Brings the figures in line with a room's member list (the "jugadores" of a room record).
    void set_members(const QJsonArray& players, const QString& me, const QString& host);
    // A reported position of another member: walked to, or jumped to when far, seated or
    // standing up. False when nothing changed (unknown or own name).
    bool move_figure(const QString& name, QPointF at);

    // One frame: the own input from the keys' direction (the stick replaces it when longer
    // than 0.2), each bot's decision and every figure's step, the ball, then the own checks.
    WalkEvents step(double dt, QPointF key_dir);

    // A press at an art point: the name of the other figure it hit, else "" after setting the
    // own walk target.
    QString press(QPointF art);

    // Seats the own figure on the nearest free seat in reach; the seat point to report at once,
    // or nothing when it cannot sit (already seated: true without a new report).
    bool sit(std::optional<QPointF>* report = nullptr);
    // Stands the own figure up where it sat down; the spot to report, if any.
    std::optional<QPointF> stand();
    bool seated() const { return _seated; }

    int free_seat_near(QPointF feet) const;
    QPair<int, int> ready_count() const;

    const QList<WalkFigure>& figures() const { return _figures; }
    const WalkFigure* figure(const QString& name) const;
    WalkFigure* figure(const QString& name);
    const WalkFigure* own() const { return figure(_me); }
    QString me() const { return _me; }
    QString near() const { return _near; }
    bool own_on_pad() const { return _on_pad; }
    std::optional<QPointF> walk_target() const { return _walk_target; }
    QPointF ball() const { return _ball; }
    QPointF ball_velocity() const { return _ball_velocity; }
    void set_ball(QPointF at, QPointF velocity) { _ball = at, _ball_velocity = velocity; }
    double clock() const { return _clock; }

    // Written by the owner's joystick: a direction of length at most 1, zero when idle.
    QPointF stick_dir;

private:
    WalkFigure& _add(const QString& name, QPointF at, bool bot);
    void _own_input(QPointF key_dir);
    void _bot_decision(WalkFigure& bot, int index, double dt, WalkEvents& out);
    void _step_figure(WalkFigure& f, double dt, WalkEvents& out);
    void _follow_pet(WalkFigure& f, double dt);
    void _kick(const WalkFigure& f);
    void _step_ball(double dt);
    void _own_checks(double dt, WalkEvents& out);
    bool _is_own(const WalkFigure& f) const { return f.name == _me; }

    Rng _rng;
    QList<WalkFigure> _figures;
    QString _me;
    QString _near;
    bool _seated = false;
    QPointF _stand_spot;
    std::optional<QPointF> _walk_target;
    bool _on_pad = false;
    double _clock = 0.0;
    double _report_left = 0.0;
    QPointF _last_reported{-1.0, -1.0};
    QPointF _ball;
    QPointF _ball_velocity;
};
