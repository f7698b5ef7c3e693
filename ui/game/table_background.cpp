#include "ui/game/table_background.h"

#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

TableBackground::TableBackground(const QString& name) : engine::Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
}

void TableBackground::_draw(QPainter* p) {
    const double w = size().width(), h = size().height();
    if (w <= 0 || h <= 0)
        return;
    const engine::Tint tint = effective_tint();
    auto with = [&tint](QColor c, double alpha) {
        c.setAlphaF(float(alpha));
        return tint.apply(c);
    };
    if (show_room) {
        const QColor floor = Palette::darkened(Palette::BACKGROUND, 0.35);
        for (int i = 0; i < 12; ++i) {
            const double f = i / 12.0;
            const QColor band = QColor::fromRgbF(float(DEEP.redF() + (floor.redF() - DEEP.redF()) * f),
                                                 float(DEEP.greenF() + (floor.greenF() - DEEP.greenF()) * f),
                                                 float(DEEP.blueF() + (floor.blueF() - DEEP.blueF()) * f));
            p->fillRect(QRectF(0, h * i / 12.0, w, h / 12.0 + 1), tint.apply(band));
        }
        p->setPen(QPen(with(ACCENT, 0.05), 1));
        const QPointF vanish(w / 2, 0.05 * h);
        for (int i = -10; i <= 10; ++i)
            p->drawLine(vanish, QPointF(w / 2 + i * 0.12 * w, h));
        p->setPen(QPen(with(ACCENT, 0.04), 1));
        for (int i = 0; i < 8; ++i) {
            const double y = h * (0.3 + std::pow(i / 8.0, 1.6) * 0.7);
            p->drawLine(QPointF(0, y), QPointF(w, y));
        }
    }
    if (show_table) {
        const double top = h * table_top, bottom = h * table_bottom, inset = 0.07 * w;
        const double cut = (bottom - top) * 0.22;
        const QPolygonF octagon{{inset + cut, top},         {w - inset - cut, top},
                                {w - inset, top + cut},     {w - inset, bottom - cut},
                                {w - inset - cut, bottom},  {inset + cut, bottom},
                                {inset, bottom - cut},      {inset, top + cut}};
        p->setPen(Qt::NoPen);
        p->setBrush(with(Palette::TABLE, 0.9));
        p->drawPolygon(octagon);
        p->setBrush(Qt::NoBrush);
        const double glow = 0.3 * Palette::effects();
        if (glow > 0) {
            p->setPen(QPen(with(ACCENT, glow), 6));
            p->drawPolygon(octagon);
        }
        p->setPen(QPen(with(ACCENT, 1.0), 2));
        p->drawPolygon(octagon);
    }
}
