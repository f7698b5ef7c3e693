#pragma once

#include <QColor>
#include <QImage>

// The plaza's still background, 560 x 310 art pixels painted once per visit: the skyline, the
// floor with its zones and rugs, the three buildings, the Christmas decoration when asked and
// the light pools. Static functions only. Nothing depends on the screen's random generator: the
// shades come from fixed seeds, so every visit paints the same picture.
class PlazaBackdrop {
public:
    static inline const char* SKY_LAYERS[3] = {"assets/arte/escenarios/ciudad_cielo.png",
                                               "assets/arte/escenarios/ciudad_lejana.png",
                                               "assets/arte/escenarios/ciudad_media.png"};
    static constexpr int SKY_BASELINES[3] = {132, 178, 204};

    static QImage paint(bool navidad);

    // One floor pixel (rows 112 to 309) before the rugs, chevrons and grass.
    static QColor floor_pixel(int x, int y);
    // Each channel times 1 - f; each channel moved f of the way to white; a moved f toward b.
    static QColor darkened(const QColor& c, double f);
    static QColor lightened(const QColor& c, double f);
    static QColor blended(const QColor& a, const QColor& b, double f);

private:
    static void _skyline(QImage& image);
    static void _floor(QImage& image);
    static void _grass(QImage& image);
    static void _arcade(QImage& image);
    static void _screen_building(QImage& image);
    static void _portal_building(QImage& image);
    static void _christmas(QImage& image);
    static void _lights(QImage& image);
};
