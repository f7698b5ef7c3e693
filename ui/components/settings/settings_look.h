#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace engine {
class Button;
}

// The looks the settings window shares between its tabs and its choice buttons (languages,
// qualities): the chosen one filled, the others outlined at 60 % with lighter text.
class SettingsLook {
public:
    SettingsLook() = delete;
    static constexpr double DIM_BORDER = 0.6;
    static const QColor& HINT_COLOR();
    static const QColor& ICON_IDLE();
    // A toggle among several: pressed and filled in `color`, or unpressed with a 60 % border.
    static void choice(engine::Button* button, bool current, const QColor& color);
    // The image with every pixel's colour multiplied by `tone` (alpha kept).
    static QImage toned(const QImage& image, const QColor& tone);
};
