/*
 * Paints track, fill and border in that order from the values set_progress last stored.
 */
#include "ui/career/league_bar.h"

#include <QPainter>

#include <algorithm>

LeagueBar::LeagueBar(const QColor& border, const QString& name)
    : engine::Control(name), _border(border) {
    _border.setAlphaF(0.5f);
    set_custom_minimum_size(QSizeF(0, HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);
}

void LeagueBar::set_progress(int value, int maximum, const QColor& fill) {
    // At least 1, because _draw divides by it; 7 of 0 is stored as 1 of 1.
    _maximum = std::max(1, maximum);
    _value = std::clamp(value, 0, _maximum);
    _fill = fill;
    update();
}

void LeagueBar::_draw(QPainter* painter) {
    const QRectF r = local_rect();
    painter->fillRect(r, QColor::fromRgbF(0.17f, 0.11f, 0.32f));
    const double inner = std::max(0.0, r.width() - 2);
    // inner is a double, so nothing is truncated: at width 102, 3 of 4 fills 75.
    painter->fillRect(QRectF(1, 1, inner * _value / _maximum, r.height() - 2), _fill);
    painter->setPen(QPen(_border, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}
