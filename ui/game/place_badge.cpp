/*
 * Draws a filled disc pixel by pixel and centres a number on it, passing both colours through the
 * control's effective tint.
 */
#include "ui/game/place_badge.h"

#include "ui/components/pixel_glyphs.h"
#include "ui/palette.h"

#include <QPainter>

#include <cmath>

PlaceBadge::PlaceBadge(int p, const QColor& c)
    : engine::Control(QStringLiteral("Insignia")), place(p), color(c) {
    set_custom_minimum_size(QSizeF(SIZE, SIZE));
    set_mouse_filter(MouseFilter::Ignore);
}

void PlaceBadge::_draw(QPainter* p) {
    const engine::Tint tint = effective_tint();
    const QColor fill = tint.apply(color);
    const double r = SIZE / 2.0;
    // Distances run from pixel centres: (0, 8) lies 8 px from the middle and is filled, while the
    // corner (0, 0) lies about 11.3 away and stays clear.
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= 8.5)
                p->fillRect(QRect(x, y, 1, 1), fill);
    const QString text = QString::number(place);
    const QPointF at(std::floor((SIZE - PixelGlyphs::width(text)) / 2.0),
                     std::floor((SIZE - PixelGlyphs::HEIGHT) / 2.0));
    PixelGlyphs::draw(p, text, at, tint.apply(Palette::BG_DEEP), 1, 0, Palette::BG_DEEP);
}
