#pragma once

#include <QFont>
#include <QString>

namespace engine {

// The packaged fonts under ":/assets/fonts/", registered with Qt on first use.
class FontBank {
public:
    static constexpr const char* PIXEL_FAMILY = "PixelOperatorJuego";
    // The pixel font's em is ten cells: one screen pixel per cell at 10 px, two at 20 px.
    static constexpr int PIXEL_CELLS_PER_EM = 10;

    // Registers every packaged font once; returns the families found.
    static QStringList load();
    // A font of `family` (the pixel family when empty) at `pixel_size` px.
    static QFont font(const QString& family, int pixel_size, bool bold = false);
    static bool is_pixel_family(const QString& family);
};

} // namespace engine
