#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// A label drawn straight on its panel: along the top and bottom rows of its rect `text`, where
// no letter reaches, every third pixel of `view` is the panel's `fill`. Empty when so, else
// the first pixel that is not, with both colours.
inline QString off_fill_in_rows(const QImage& view, const QRect& text, QRgb fill) {
    for (const int y : {text.top(), text.bottom()})
        for (int x = text.left() + 1; x < text.right(); x += 3)
            if (view.pixel(x, y) != fill)
                return QStringLiteral("%1,%2 is %3, the fill is %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(view.pixel(x, y)).name(), QColor(fill).name());
    return {};
}
