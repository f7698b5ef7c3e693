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

    QList<Bit> _bits;
    QImage _still;
    double _time = 0.0;
};
