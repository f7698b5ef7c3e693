#pragma once

#include <QFont>
#include <QString>

namespace engine {

// The packaged fonts under ":/assets/fonts/", registered with Qt on first use. The game's pixel
// fonts are drawn without anti-aliasing so that their cells stay sharp.
class FontBank {
public:
    static constexpr const char* PIXEL_FAMILY = "PixelOperatorJuego";

    // Registers every packaged font once; returns the families found.
    static QStringList load();
    // A font of `family` (the pixel family when empty) at `pixel_size` px.
    static QFont font(const QString& family, int pixel_size, bool bold = false);
    static bool is_pixel_family(const QString& family);
};

} // namespace engine
