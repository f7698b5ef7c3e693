#pragma once

#include "core/rng.h"
#include "engine/control.h"

#include <QColor>
#include <QList>
#include <QPointF>

// The drawn marks of the battle show, each a layer-sized control that ignores input, draws
// itself every frame in whole pixels and frees itself when its time is over.

// A burst of square sparks leaving a point, falling under gravity.
class BattleSparks : public engine::Control {
    Q_OBJECT
public:
    static constexpr double GRAVITY = 220.0;
    BattleSparks(const QPointF& at, const QColor& color, int amount);
    int alive() const;

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    struct Spark {
        QPointF at, velocity;
        double life = 0.0;
        int side = 2;
        QColor color;
    };
    QList<Spark> _sparks;
    double _clock = 0.0;
};

// The X of pale squares through a point of impact; its arms grow in three steps.
class BattleSlash : public engine::Control {
    Q_OBJECT
public:
    static constexpr double TIME = 0.2;
    explicit BattleSlash(const QPointF& at);
    int arm() const; // squares per arm now

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    QPointF _at;
    double _clock = 0.0;
};

// Twelve yellow rays of squares around a critical hit, moving outward in three steps.
class BattleRays : public engine::Control {
    Q_OBJECT
public:
    static constexpr double TIME = 0.24;
    explicit BattleRays(const QPointF& at);

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    QPointF _at;
    double _clock = 0.0;
};
