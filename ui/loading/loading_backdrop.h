#pragma once

#include "engine/control.h"

#include <QImage>
#include <QList>

// Drifting neon pixels, a soft glow and a vignette behind the loading screen. The pixels come
// from a generator seeded with SEED, so the pattern is the same at every visit; it stands
// still under reduced motion. Plain rectangles and circles only; takes no input.
class LoadingBackdrop : public engine::Control {
    Q_OBJECT
public:
    static constexpr int BITS = 46;
    static constexpr int SEED = 4;
    static constexpr double GLOW_AT[2] = {0.27, 0.5};
    static constexpr int GLOW_RINGS = 6;
    static constexpr double GLOW_RADIUS[2] = {30, 26}; // ring i: first + step * i
    static constexpr int VIGNETTE_STEPS = 8;
    static constexpr int VIGNETTE_STEP = 6;

    struct Bit {
        double x, y, speed;
    };

    explicit LoadingBackdrop(const QString& name = QStringLiteral("Efectos"));

    const QList<Bit>& bits() const { return _bits; }
    double clock() const { return _time; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    static void _draw_glow(QPainter* painter, double w, double h);
    static void _draw_vignette(QPainter* painter, double w, double h);
    // The edges' strips and the glow's square, not overlapping.
    static QList<QRect> _parts(const QRect& all, double w, double h);

    QList<Bit> _bits;
    QImage _still;
    QList<QRect> _still_parts; // the only places where _still is not transparent
    double _time = 0.0;
};
