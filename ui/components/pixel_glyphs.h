#pragma once

#include <QChar>
#include <QColor>
#include <QHash>
#include <QPointF>
#include <QString>
#include <array>

class QPainter;

// The game's own 5 × 7 bitmap font: 43 upper-case glyphs drawn as filled squares, so text stays
// sharp at any whole scale, with an optional outline grown around every square.
class PixelGlyphs {
public:
    static constexpr int HEIGHT = 7;
    static constexpr int SPACE_WIDTH = 3;

    struct Glyph {
        int width = 5;
        // Top to bottom; bit 4 is the leftmost column.
        std::array<quint8, HEIGHT> rows{};
        bool lit(int column, int row) const {
            return column >= 0 && column < width && row >= 0 && row < HEIGHT &&
                   (rows[size_t(row)] >> (4 - column)) & 1;
        }
    };
    static const QHash<QChar, Glyph>& GLYPHS();

    // Every character of the upper-cased text but spaces has a glyph.
    static bool has_all(const QString& text);
    // Glyph widths of the upper-cased text (a space 3, a character without a glyph 0) plus one
    // between consecutive characters, times the scale.
    static int width(const QString& text, int scale = 1);
    // Draws the upper-cased text with its top-left corner at the origin.
    static void draw(QPainter* painter, const QString& text, const QPointF& origin,
                     const QColor& color, int scale = 1, int outline = 0,
                     const QColor& outline_color = Qt::black);

private:
    static QString _upper(const QString& text);
};
