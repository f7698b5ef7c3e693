/*
 * Paints a room with a perspective floor grid and a neon-edged octagonal table into an off-screen
 * image, then copies that image to the screen. The draw call sums up what the picture depends on
 * in a text key and repaints only when the key differs from the last one. The painting step reads
 * the same settings, so a new input to it must also join the key, or the old image stays up.
 */
#include "ui/game/table_background.h"

#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

TableBackground::TableBackground(const QString& name) : engine::Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
}

void TableBackground::_draw(QPainter* screen) {
    const QSize px = size().toSize();
    if (px.isEmpty())
        return;
    // Drawn once per size, tint, effects level and settings: the table stays still while
    // everything above it moves.
    const engine::Tint tint = effective_tint();
    // The two flags print as digits side by side, so a room without its table gives "10" in that
    // field.
    const QString key = QStringLiteral("%1x%2|%3,%4,%5,%6|%7|%8%9|%10,%11")
                            .arg(px.width()).arg(px.height())
                            .arg(tint.r).arg(tint.g).arg(tint.b).arg(tint.a)
                            .arg(Palette::effects())
                            .arg(show_room).arg(show_table)
                            .arg(table_top).arg(table_bottom);
    if (key != _cached_for) {
        _cached_for = key;
        _cache = QImage(px, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and areas left unpainted must stay see-through.
        _cache.fill(Qt::transparent);
        QPainter painter(&_cache);
        painter.setRenderHints(screen->renderHints());
        _paint(&painter, tint);
    }
    screen->drawImage(QPointF(0, 0), _cache);
}

void TableBackground::_paint(QPainter* p, const engine::Tint& tint) {
    const double w = size().width(), h = size().height();
    // The alpha goes in before the tint, so the tint works on the finished colour.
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
            // The extra pixel overlaps the next band, which hides seams where the band height is
            // fractional.
            p->fillRect(QRectF(0, h * i / 12.0, w, h / 12.0 + 1), tint.apply(band));
        }
        p->setPen(QPen(with(ACCENT, 0.05), 1));
        const QPointF vanish(w / 2, 0.05 * h);
        for (int i = -10; i <= 10; ++i)
            p->drawLine(vanish, QPointF(w / 2 + i * 0.12 * w, h));
        p->setPen(QPen(with(ACCENT, 0.04), 1));
        for (int i = 0; i < 8; ++i) {
            // The power widens the gaps towards the viewer: i = 0, 1, 4 and 7 give about 0.30,
            // 0.33, 0.53 and 0.87 of the height.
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
        // At effects level 0 the wide glow stroke is skipped and only the thin outline below
        // remains.
        const double glow = 0.3 * Palette::effects();
        if (glow > 0) {
            p->setPen(QPen(with(ACCENT, glow), 6));
            p->drawPolygon(octagon);
        }
        p->setPen(QPen(with(ACCENT, 1.0), 2));
        p->drawPolygon(octagon);
    }
}
