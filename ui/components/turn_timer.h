#pragma once

#include "engine/control.h"

#include <QList>
#include <QPoint>

// The turn clock: a ring of single pixels whose lit arc is the share of the 30-s turn left,
// with the whole seconds in pixel digits in the middle, red in the last seconds. It counts
// down on the frames between the server's states; with processing switched off it stays put.
class TurnTimer : public engine::Control {
    Q_OBJECT
public:
    static constexpr double WARNING = 10.0;
    static constexpr int RING = 2;
    static constexpr int MIN_SIDE = 12;

    explicit TurnTimer(const QString& name = {});

    // The seconds left as the server sent them, clamped to 0..30.
    void sync(double seconds);
    double seconds() const { return _seconds; }
    // The seconds left raised to the next whole number (whole values stay).
    int seconds_left() const;
    // How many redraws the clock asked for (it asks once per whole second, not per frame).
    int redraws() const { return _redraws; }

    struct Run {
        int x, y, length;
    };
    struct RingPixel {
        QPoint at;
        double turn; // clockwise from straight up, in [0, 1)
    };
    struct Shape {
        int side = -1;
        QList<Run> disc;
        QList<RingPixel> ring;
    };
    // The backing disc and ring of a clock of side s (cached for the last side asked).
    const Shape& shape(int side) const;
    static Shape build_shape(int side);

protected:
    QString _theme_type() const override { return QStringLiteral("TurnTimer"); }
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    void _redraw();

    double _seconds;
    int _redraws = 0;
    mutable Shape _shape;
};
