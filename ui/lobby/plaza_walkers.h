#pragma once

#include "core/rng.h"
#include "engine/node.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QStringList>

// The tiny passers-by in the walk room's window: seven 3 x 5 figures that walk a pixel at a
// time between random spots of their half of the pane, never across the mullion, through the
// fountain or into the kiosk. Its owner calls step() twice a second; it redraws itself.
class PlazaWalkers : public engine::Node {
    Q_OBJECT
public:
    static inline const QStringList COLORS = {"verde_3",   "azul_3", "rojo_3", "magenta_1",
                                              "naranja_3", "cian_1", "amarillo"};
    static constexpr quint64 SEED = 41;

    struct Person {
        QPoint at;
        QPoint to;
        bool left = true;
        QColor color;
    };

    // `area` is the pane in the parent's coordinates.
    explicit PlazaWalkers(const QRectF& area, const QString& name = QStringLiteral("PaseantesVentana"));

    void step();
    const QList<Person>& people() const { return _people; }

    // Tests on pane points.
    static bool on_mullion(QPoint p, int width);
    static bool in_fountain(QPoint p);
    static bool in_kiosk(QPoint p);

protected:
    void _draw(QPainter* painter) override;

private:
    QPoint _spot(bool left);
    void _redraw();

    QRectF _area;
    Rng _rng{SEED};
    QList<Person> _people;
    QImage _picture;
};
