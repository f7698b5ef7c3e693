/*
 * Draws a label and, when shows_minus() holds, a filled bar before its text as the minus sign;
 * otherwise minus_rect is empty and only the text appears.
 */
#include "ui/components/card_points_line.h"

#include "ui/components/card_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

CardPointsLine::CardPointsLine(const QString& name) : Label(QString(), name) {
    set_mouse_filter(MouseFilter::Ignore);
}

QRectF CardPointsLine::minus_rect() const {
    if (!shows_minus())
        return {};
    const QFontMetricsF fm(theme_qfont());
    const double text_w = fm.horizontalAdvance(text());
    // The margins sit around this label (its container), so its own box ends at the margin.
    const double right = size().width();
    // Assumes right-aligned text: in a box 40 wide, text of 17.6 starts at 22.4, rounded to 22,
    // and the gap and bar go left of that.
    const double left = std::round(right - text_w) - CardView::MINUS_GAP - CardView::MINUS_WIDTH;
    const double top = std::round(CardView::MINUS_HEIGHT * fm.ascent());
    return QRectF(left, top, CardView::MINUS_WIDTH, CardView::MINUS_THICK);
}

void CardPointsLine::_draw(QPainter* painter) {
    Label::_draw(painter);
    const QRectF r = minus_rect();
    if (r.isEmpty())
        return;
    painter->fillRect(r, effective_tint().apply(theme_color("font_color")));
}
