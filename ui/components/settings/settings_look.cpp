/*
 * Holds the colours and styling steps shared by the settings sections. The functions keep no state
 * between calls beyond the two colour constants, which are built on first use and live until the
 * program ends.
 */
#include "ui/components/settings/settings_look.h"

#include "engine/button.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

const QColor& SettingsLook::HINT_COLOR() {
    static const QColor c(0x9a, 0x92, 0xc4);
    return c;
}

const QColor& SettingsLook::ICON_IDLE() {
    static const QColor c(0xc4, 0xc0, 0xd4);
    return c;
}

void SettingsLook::choice(engine::Button* button, bool current, const QColor& color) {
    button->set_pressed_no_signal(current);
    if (current) {
        LobbyUi::neon_button(button, color, true);
        return;
    }
    // The parameter stays untouched: its opaque colour is still needed for the text below.
    QColor border = color;
    border.setAlphaF(float(DIM_BORDER));
    LobbyUi::neon_button(button, border, false);
    button->add_color_override("font_color", Palette::lightened(color, 0.3));
}

QImage SettingsLook::toned(const QImage& image, const QColor& tone) {
    if (image.isNull())
        return image;
    // Conversion gives the 32-bit pixels that the QRgb cast relies on, and the caller's image is
    // left unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // White keeps a pixel as it is. A channel of 200 under a tone of 196 becomes 39200 /
            // 255 = 153, rounded down.
            line[x] = qRgba(qRed(p) * tone.red() / 255, qGreen(p) * tone.green() / 255,
                            qBlue(p) * tone.blue() / 255, qAlpha(p));
        }
    }
    return out;
}
