#pragma once

#include "engine/control.h"

#include <QColor>
#include <array>
#include <cstdint>

// A small magenta badge with a count in its own 5 x 7 pixel digits: 1 to 9, then "9+". It
// hides itself for counts of 0 or less and sizes itself to its text.
class CountBadge : public engine::Control {
    Q_OBJECT
public:
    struct Glyph {
        int width;
        std::array<uint8_t, 7> rows; // bit 4 is the leftmost column
    };
    static constexpr double BORDER_LIGHTEN = 0.45;
    static constexpr int PAD_X = 2;
    static constexpr int PAD_Y = 1;
    static constexpr int GLYPH_HEIGHT = 7;
    static const QColor& FILL();
    static const QColor& INK();
    // The glyph of '0'..'9' or '+'; nullptr for any other character.
    static const Glyph* glyph(QChar c);

    explicit CountBadge(const QString& name = {});

    void set_count(int count);
    QString text() const { return _text; }
    QColor border_color() const;

protected:
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;

private:
    QString _text;
};
