#pragma once

#include "ui/game/card_fx.h"
#include "engine/control.h"

#include <QColor>
#include <QList>
#include <QRectF>

// The effects of a duel resistance bar losing resistance: the lost stretch flickers and drains
// while the number counts down, the stretch breaks into falling blocks, and a warning blinks
// the first time a bar becomes low. A resistance row is found by its parts' names: "Barra" (a
// direct child of the row), "Relleno" (the fill, a direct child of the bar, whose own flat
// style box drain() changes in place) and "Valor" (the "%d / %d" label, a direct child of the
// row). Rectangles are in scene coordinates. Nothing is kept between calls.
class DamageFx : public CardFx {
    Q_OBJECT
public:
    static constexpr int MAX_BLOCKS = 4;
    static constexpr double FALL_TIME = 0.42;
    static constexpr double DRAIN_HOLD = 0.1;
    static constexpr double DRAIN_TIME = 0.5;
    static constexpr double ALERT_DELAY = 0.6;
    static constexpr double BLOCK_FALL = 520.0; // px/s² of a falling block

    explicit DamageFx(engine::Control* layer);

    void drain(engine::Control* row, int from_value, int to_value, int most, bool crit);
    void bar_hit(const QRectF& lost, const QColor& color);
    void shatter(const QRectF& lost, const QColor& color);
    void alert(const QRectF& panel, const QRectF& bar);

    // The blocks one shatter makes of a width: each block's x offset and width.
    static QList<QPair<int, int>> blocks_for(int width);
};

// Falling blocks of a shattered stretch; frees itself when the last one has fallen.
class BarBlocks : public engine::Control {
    Q_OBJECT
public:
    struct Block {
        QRect rect;
        double delay = 0.0;
        double fallen = 0.0;
        double speed = 0.0;
    };
    BarBlocks(const QColor& color, const QList<Block>& blocks);
    const QList<Block>& blocks() const { return _blocks; }
    double clock() const { return _clock; }

protected:
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    QColor _color;
    QList<Block> _blocks;
    double _clock = 0.0;
};
