#pragma once

#include "core/rng.h"
#include "engine/node.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>

// Snow falling past the walk room's window at Christmas: 22 flakes on the pane that fall one
// or two pixels at each fall(), drifting right now and then, and wrap around. Its owner calls
// fall() twice a second; it redraws itself.
class WindowSnow : public engine::Node {
    Q_OBJECT
public:
    static constexpr int FLAKES = 22;
    static constexpr quint64 SEED = 25;

    explicit WindowSnow(const QRectF& area, const QColor& color,
                        const QString& name = QStringLiteral("NieveVentana"));

    void fall();
    const QList<QPoint>& flakes() const { return _flakes; }

protected:
    void _draw(QPainter* painter) override;

private:
    void _redraw();

    QRectF _area;
    QColor _color;
    Rng _rng{SEED};
    QList<QPoint> _flakes;
    QImage _picture;
};
