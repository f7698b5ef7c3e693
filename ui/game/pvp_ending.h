#pragma once

#include "ui/game/pvp_show.h"

#include <QColor>
#include <QList>

// The outcome show of a duel with the players' characters: the player celebrating with a crown
// and confetti ("ganar"), crumbling into falling pixels ("perder"), or both resting side by
// side (a draw). `dark` starts the veil at full darkness (after the deck-out show).
class PvpEnding : public PvpEndShow {
    Q_OBJECT
public:
    static constexpr int SCALE = 4;
    static const QList<QColor>& COLORS();

    explicit PvpEnding(engine::Control* layer);
    void play(const QString& outcome, const QString& me, const QString& rival, const QString& title,
              const QColor& color, bool dark = false);

private:
    engine::Control* _netizen(const QString& animation, const QString& look, double x,
                              double floor, bool mirrored);
    void _hops(engine::Tween* tw, engine::Control* holder, double height);
    void _dissolve(engine::Control* holder);
};

// Confetti falling over the layer for the life of the ending.
class EndingConfetti : public engine::Control {
    Q_OBJECT
public:
    EndingConfetti();
    int pieces() const { return int(_pieces.size()); }

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    struct Piece {
        double x, y, speed, phase;
        int side;
        QColor color;
    };
    QList<Piece> _pieces;
};

// The falling pixels of a dissolving character.
class EndingPixels : public engine::Control {
    Q_OBJECT
public:
    struct Square {
        QPointF at;
        QColor color;
        double delay = 0.0;
        double fallen = 0.0;
        double speed = 0.0;
    };
    explicit EndingPixels(const QList<Square>& squares);
    int squares() const { return int(_squares.size()); }

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    QList<Square> _squares;
    double _clock = 0.0;
};
