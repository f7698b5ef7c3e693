#pragma once

#include "engine/control.h"

#include <QColor>

// A round 17 px badge with a place number in the pixel font.
class PlaceBadge : public engine::Control {
    Q_OBJECT
public:
    static constexpr int SIZE = 17;
    explicit PlaceBadge(int place = 1, const QColor& color = Qt::white);
    int place = 1;
    QColor color;

protected:
    void _draw(QPainter* painter) override;
};
