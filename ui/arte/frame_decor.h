#pragma once

#include "engine/control.h"

#include <QColor>

// The pixel border drawn around a portrait box by a "marco" cosmetic. It covers the box and
// draws outside it, in art pixels of `k` screen pixels; the animated styles step every 0.18 s
// on the tree's clock (never under reduced motion). A style it does not know draws nothing.
class FrameDecor : public engine::Control {
    Q_OBJECT
public:
    static constexpr double STEP_SECONDS = 0.18;
    static bool is_animated(const QString& style);
    // The styles it draws.
    static const QStringList& STYLES();

    explicit FrameDecor(const QString& style = {}, int k = 1, const QString& name = {});

    QString style;
    int k = 1;

    int step() const { return _step; }
    // Sets the animation counter (the timer adds one per step).
    void set_step(int step);
    QRectF boundingRect() const override;

protected:
    void _enter_tree() override;
    void _draw(QPainter* painter) override;
    void _on_resized() override { update(); }

private:
    void _tick();

    int _step = 0;
    bool _ticking = false;
};
