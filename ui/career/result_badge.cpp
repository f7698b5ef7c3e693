#include "ui/career/result_badge.h"

#include "ui/components/pixel_glyphs.h"
#include "ui/palette.h"

#include <QImage>
#include <QPainter>

#include <cmath>

ResultBadge::ResultBadge(const QString& text, const QColor& color)
    : engine::Control(QStringLiteral("Insignia")), _text(text), _color(color) {
    set_custom_minimum_size(QSizeF(SIZE, SIZE));
    set_mouse_filter(MouseFilter::Ignore);
}

QString ResultBadge::shown_text() const {
    return PixelGlyphs::has_all(_text) ? _text : QStringLiteral("?");
}

QImage ResultBadge::_paint_picture() const {
    QImage picture(SIZE, SIZE, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Whole pixels whose centre lies within the radius, so the disc stays sharp when enlarged.
    const double r = SIZE / 2.0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                p.fillRect(QRectF(x, y, 1, 1), _color);
        }
    const QString text = shown_text();
    const int left = (SIZE - PixelGlyphs::width(text)) / 2;
    const int top = (SIZE - PixelGlyphs::HEIGHT) / 2;
    PixelGlyphs::draw(&p, text, QPointF(left, top), Palette::BG_DEEP);
    return picture;
}

void ResultBadge::_draw(QPainter* painter) {
    // Drawn once and copied: a career page shows a score of badges and filling each disc
    // pixel by pixel every frame took a good part of the frame.
    if (_picture.isNull())
        _picture = _paint_picture();
    const QPointF centre(size().width() / 2.0, size().height() / 2.0);
    const QPointF corner(std::floor(centre.x() - SIZE / 2.0), std::floor(centre.y() - SIZE / 2.0));
    painter->drawImage(corner, _picture);
}
