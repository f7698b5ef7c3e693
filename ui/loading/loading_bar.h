#pragma once

#include "engine/control.h"

// The loading screen's segmented progress bar: cells of SEGMENT px every SEGMENT + GAP px, the
// first value x n lit in a cyan-to-yellow ramp with a shine that runs along them (still under
// reduced motion). Draws plain rectangles only.
class LoadingBar : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SEGMENT = 6;
    static constexpr int GAP = 2;
    static constexpr int INSET = 3;

    explicit LoadingBar(const QString& name = QStringLiteral("Barra"));

    void set_value(double value); // clamped to 0..1
    double value() const { return _value; }
    // Cells for the current width, and how many of them are lit.
    int cells() const;
    int lit() const;

protected:
    void _enter_tree() override { set_process(true); }
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    double _value = 0.0;
    double _time = 0.0;
};
