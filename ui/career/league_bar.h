#pragma once

#include "engine/control.h"

#include <QColor>

// A thin progress bar without a percentage text: value of maximum filled in the fill colour
// over a dark track with a faint border.
class LeagueBar : public engine::Control {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 8;

    LeagueBar(const QColor& border, const QString& name = QStringLiteral("BarraLiga"));

    void set_progress(int value, int maximum, const QColor& fill);
    int value() const { return _value; }
    int maximum() const { return _maximum; }
    QColor fill() const { return _fill; }

protected:
    void _draw(QPainter* painter) override;

private:
    QColor _border;
    QColor _fill;
    int _value = 0;
    int _maximum = 1;
};
