#pragma once

#include "engine/control.h"

#include <QColor>

// A busy indicator: eight dots on a circle with a bright head running clockwise and a fading
// tail. It stands still under reduced motion and does nothing while hidden.
class Spinner : public engine::Control {
    Q_OBJECT
public:
    static constexpr int DOTS = 8;
    static constexpr double SPEED = 10.0; // dots per second

    explicit Spinner(const QString& name = {});

    QColor color;
    double head() const { return _head; }
    // The alpha dot i is drawn with for the current head.
    double dot_alpha(int i) const;

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    double _head = 0.0;
};
