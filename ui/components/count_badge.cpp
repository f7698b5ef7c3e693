/*
 * Draws a small count from its own bitmap glyphs, without a font. set_count() turns the number
 * into text, and that text decides the visibility, the size and the pixels painted.
 * _content_minimum_size() and _draw() must advance through the glyphs in the same way, or the
 * digits would no longer fit the frame.
 */
#include "ui/components/count_badge.h"

#include "ui/palette.h"

#include <QPainter>

namespace {
// glyph() uses the digit's value as the index, so the entries must stay in order from 0 to 9.
const CountBadge::Glyph DIGITS[10] = {
    {5, {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {5, {0x04, 0x0C, 0x14, 0x04, 0x04, 0x04, 0x1F}},
    {5, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {5, {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E}},
    {5, {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {5, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {5, {0x0E, 0x10, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {5, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {5, {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {5, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E}},
};
// Three columns wide: its cells are the three leftmost of the five-bit rows.
const CountBadge::Glyph PLUS = {3, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}};
} // namespace

const QColor& CountBadge::FILL() {
    return Palette::NEON_MAGENTA;
}

const QColor& CountBadge::INK() {
    static const QColor white(Qt::white);
    return white;
}

const CountBadge::Glyph* CountBadge::glyph(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return &DIGITS[c.unicode() - '0'];
    if (c == QLatin1Char('+'))
        return &PLUS;
    return nullptr;
}

CountBadge::CountBadge(const QString& name) : engine::Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
    // Its own size, never stretched by a row or a column.
    set_h_size_flags(SHRINK_CENTER);
    set_v_size_flags(SHRINK_CENTER);
    hide();
}

QColor CountBadge::border_color() const {
    const QColor f = FILL();
    // Moves a channel 45 % of the way to white: 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56, and 1 stays
    // 1.
    auto up = [](double v) { return v + (1.0 - v) * BORDER_LIGHTEN; };
    return QColor::fromRgbF(float(up(f.redF())), float(up(f.greenF())), float(up(f.blueF())),
                            f.alphaF());
}

void CountBadge::set_count(int count) {
    // So -3 and 0 give an empty text, 7 gives "7", and 10 or 250 give "9+".
    _text = count <= 0 ? QString() : count < 10 ? QString::number(count) : QStringLiteral("9+");
    setVisible(!_text.isEmpty());
    update_minimum_size();
    // Sets the size outright, so the badge also shrinks when "9+" goes back to one digit.
    set_size(minimum_size());
    update();
}

// For "7" the width is 5 + 2 * (1 + 2) = 11 and the height 7 + 2 * (1 + 1) = 11. "9+" needs 5 + 1
// + 3 = 9 for its glyphs and so is 15 wide.
QSizeF CountBadge::_content_minimum_size() const {
    int w = 0;
    for (QChar c : _text) {
        if (const Glyph* g = glyph(c))
            w += g->width + 1;
    }
    if (w > 0)
        w -= 1; // 1 px between glyphs, none after the last
    return QSizeF(w + 2 * (1 + PAD_X), GLYPH_HEIGHT + 2 * (1 + PAD_Y));
}

void CountBadge::_draw(QPainter* painter) {
    if (_text.isEmpty())
        return;
    const int w = int(size().width()), h = int(size().height());
    // Below 3 pixels nothing would remain between the two borders.
    if (w < 3 || h < 3)
        return;
    const engine::Tint tint = effective_tint();
    painter->fillRect(QRect(1, 1, w - 2, h - 2), tint.apply(FILL()));
    const QColor border = tint.apply(border_color());
    // The four edges stop one pixel short of each corner, which leaves the corners unpainted and
    // the badge looking rounded.
    painter->fillRect(QRect(1, 0, w - 2, 1), border);
    painter->fillRect(QRect(1, h - 1, w - 2, 1), border);
    painter->fillRect(QRect(0, 1, 1, h - 2), border);
    painter->fillRect(QRect(w - 1, 1, 1, h - 2), border);
    const QColor ink = tint.apply(INK());
    int x = 1 + PAD_X;
    for (QChar c : _text) {
        const Glyph* g = glyph(c);
        if (!g)
            continue;
        for (int row = 0; row < GLYPH_HEIGHT; ++row) {
            for (int col = 0; col < g->width; ++col) {
                // Column 0 tests bit 0x10 and column 4 bit 0x01; a narrower glyph stops before the
                // lower bits.
                if (g->rows[row] & (0x10 >> col))
                    painter->fillRect(QRect(x + col, 1 + PAD_Y + row, 1, 1), ink);
            }
        }
        x += g->width + 1;
    }
}
