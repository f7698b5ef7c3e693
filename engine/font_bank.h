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
    // Below this the pixel font's cells would be narrower than a screen pixel: such a size is
    // drawn as asked, smoothed, and is too small to read well.
    static constexpr int PIXEL_READABLE_SIZE = 8;

    // Text is laid out at the size asked and drawn where the pixel font is hard-edged: where
    // each cell covers whole screen pixels, at a whole multiple of its cell grid. drawn_size()
    // is the largest such size not over the one asked, and never under one pixel per cell: 8
    // to 19 px draw at 10, 20 to 29 at 20, ... so the drawn text always fits the room laid out
    // for it, and every text of one size looks the same. Other families, and pixel sizes under
    // PIXEL_READABLE_SIZE, are drawn as asked.
    static int drawn_size(const QString& family, int pixel_size);
    // The font a text of `pixel_size` px (of `family`, the pixel family when empty) is measured
    // and laid out with: at the size asked, or at the drawn size where that is larger (8 and
    // 9 px lay out as 10).
    static QFont font(const QString& family, int pixel_size, bool bold = false);
    // The font it is drawn with, at drawn_size(); the pixel font without antialiasing.
    static QFont drawn_font(const QString& family, int pixel_size, bool bold = false);
    static bool is_pixel_family(const QString& family);
};

} // namespace engine
