/*
 * Repaints a label's text with an animated colouring, pixel by pixel on the CPU. _draw renders the
 * parent label into an image with a margin, recolour replaces the pixels that match the text
 * colour with the result of style_color, and the label's tint is applied before the image is drawn
 * over the label. style_color depends only on its arguments, so the same style, position, size and
 * time give the same colour everywhere. The owner must supply size and time through the setters;
 * nothing is drawn while the size is empty.
 */
#include "ui/arte/name_material.h"

#include "engine/label.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// boundingRect, the image size, the painter shift, the coordinates in recolour and the final draw
// position all rely on this one value; they must change together.
constexpr int MARGIN = 8; // room for outlines and shadows around the label's rect

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Callers may overshoot: style 19 can reach 1.2 and simply gets the second colour.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A colour from a list spread evenly over 0..1 (wrapping), blended between neighbours.
QColor ramp(std::initializer_list<QColor> stops, double t) {
    const int n = int(stops.size());
    t -= std::floor(t);
    // With three stops, t = 0.5 gives 1.5, halfway between the second and third. The last third
    // blends back into the first stop, so a t that grows with time loops without a jump.
    const double at = t * n;
    const int i = int(at) % n;
    const QColor* s = stops.begin();
    return mix(s[i], s[(i + 1) % n], at - std::floor(at));
}

QColor hsl(double h, double s, double l) {
    // Wraps the hue so that time can push it either way: -0.25 becomes 0.75.
    h -= std::floor(h);
    return QColor::fromHslF(float(h), float(std::clamp(s, 0.0, 1.0)),
                            float(std::clamp(l, 0.0, 1.0)));
}

// A bright band that sweeps across the name every `period` seconds.
double shine(double u, double v, double time, double period) {
    // Runs from -0.4 to 1.4, so the band starts and ends outside the name and leaves a pause
    // between sweeps. The v term in the distance slants it.
    const double pos = std::fmod(time / period, 1.0) * 1.8 - 0.4;
    const double d = std::abs(u + v * 0.25 - pos);
    // Fades linearly from the centre of the band: a distance of 0.04 gives 0.5, and 0.08 or more
    // gives nothing.
    return d < 0.08 ? 1.0 - d / 0.08 : 0.0;
}

// Small hash for sparkles and flicker that must be the same on every client.
unsigned hash(int a, int b, int c) {
    // Unsigned arithmetic, so negative coordinates and overflow wrap in a defined way.
    unsigned h = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u ^ unsigned(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

} // namespace

NameMaterial::NameMaterial(int estilo, const QString& name) : Node(name), _estilo(estilo) {
    // Qt skips painting an item that has this flag.
    setFlag(ItemHasNoContents, false);
    setZValue(1);
}

void NameMaterial::set_tamano(const QSizeF& size) {
    // Must come before the size changes, because boundingRect is derived from it and Qt needs the
    // old area first.
    prepareGeometryChange();
    _tamano = size;
    update();
}

void NameMaterial::set_tiempo(double seconds) {
    _tiempo = seconds;
    update();
}

QRectF NameMaterial::boundingRect() const {
    return QRectF(QPointF(), _tamano).adjusted(-MARGIN, -MARGIN, MARGIN, MARGIN);
}

QColor NameMaterial::style_color(int estilo, double x, double y, const QSizeF& size, double t) {
    // Position as a fraction of the label. Pixels in the margin fall slightly outside 0..1, and an
    // empty size gives 0 instead of a division by zero.
    const double u = size.width() > 0 ? x / size.width() : 0.0;
    const double v = size.height() > 0 ? y / size.height() : 0.0;
    const int px = int(std::floor(x)), py = int(std::floor(y));
    switch (estilo) {
    case 0: { // liga_oro
        const QColor base = mix(rgb(255, 226, 110), rgb(200, 130, 20), v);
        return mix(base, rgb(255, 252, 225), shine(u, v, t, 2.5));
    }
    case 1: // synthwave
        return mix(
            ramp({rgb(255, 80, 200), rgb(180, 90, 255), rgb(60, 220, 255)}, u * 0.8 + t * 0.25),
            rgb(255, 240, 255), v < 0.3 ? 0.2 : 0.0);
    case 2: { // matrix
        const int col = px / 2;
        // The hash gives each 2 px column its own start, so the drops do not fall in line.
        const int drop = int(std::floor(t * 8 + (hash(col, 7, 1) % 17)));
        // One bright cell in every 12, moving down 8 cells a second. With a column offset of 5 at
        // t = 1, drop is 13 and the head sits in cell 1, rows 2 and 3.
        const bool head = ((py / 2) - drop % 12 + 12) % 12 == 0;
        const double g = 0.75 + 0.2 * std::sin(t * 4 + col * 1.7);
        return head ? rgb(210, 255, 220) : QColor::fromRgbF(0.2f, float(g), 0.35f);
    }
    case 3: { // glitch
        const int band = int(std::floor(t * 6));
        // Slices 3 px tall, about one in five, swap their two colours; the choice is redrawn six
        // times a second.
        const bool shifted = hash(py / 3, band, 3) % 5 == 0;
        const double cut = 0.5 + 0.15 * std::sin(t * 2.3);
        return (u < cut) != shifted ? rgb(240, 70, 170) : rgb(60, 220, 240);
    }
    case 4: // holografico
        return hsl(u * 0.7 + v * 0.2 + t * 0.3, 0.85, 0.72);
    case 5: { // toxico
        const double pulse = 0.5 + 0.5 * std::sin(t * 3 + u * 6);
        return mix(rgb(120, 220, 40), rgb(220, 255, 90), pulse);
    }
    case 6: { // navidad
        const int stripe = int(std::floor((x + y * 0.6 - t * 12) / 4));
        // The remainder of a negative number is negative in C++, so it is shifted: stripe -1 gives
        // 2, not -1.
        const int k = ((stripe % 3) + 3) % 3;
        return k == 0 ? rgb(235, 50, 60) : k == 1 ? rgb(250, 250, 250) : rgb(60, 190, 90);
    }
    case 7: // liga_bronce
        return mix(mix(rgb(240, 170, 110), rgb(150, 80, 35), v), rgb(255, 225, 190),
                   shine(u, v, t, 3.0));
    case 8: // liga_plata
        return mix(mix(rgb(240, 244, 250), rgb(140, 148, 165), v), rgb(255, 255, 255),
                   shine(u, v, t, 3.0));
    case 9: // liga_platino
        return mix(mix(rgb(220, 250, 250), rgb(120, 170, 190), v), rgb(255, 255, 255),
                   shine(u, v, t, 2.5));
    case 10: { // liga_diamante
        const QColor base = mix(rgb(170, 235, 255), rgb(60, 120, 240), v);
        // About one pixel in 23 turns white, with a new choice five times a second.
        const bool sparkle = hash(px, py, int(std::floor(t * 5))) % 23 == 0;
        return sparkle ? rgb(255, 255, 255) : mix(base, rgb(240, 255, 255), shine(u, v, t, 2.0));
    }
    case 11: // arcoiris
        return hsl(u - t * 0.4, 0.9, 0.62);
    case 12: { // llamarada
        // Two waves of different speed and direction, so the flame edge does not visibly repeat.
        const double flicker = 0.12 * std::sin(t * 9 + x * 0.7) + 0.08 * std::sin(t * 5 - x * 0.3);
        // The factor 0.66 keeps ramp below its third stop (0.66 * 3 = 1.98), so the red tips never
        // blend back into the pale yellow of the base.
        return ramp({rgb(255, 245, 150), rgb(255, 170, 40), rgb(235, 60, 30)},
                    std::clamp(1.0 - v + flicker, 0.0, 0.999) * 0.66);
    }
    case 13: { // escarcha
        const QColor base = mix(rgb(235, 250, 255), rgb(120, 185, 245), v);
        const bool sparkle = hash(px, py, int(std::floor(t * 3))) % 29 == 0;
        return sparkle ? rgb(255, 255, 255) : base;
    }
    case 14: { // oleaje
        const double wave = 0.5 + 0.5 * std::sin(u * 9 - t * 3 + v * 3);
        return mix(rgb(30, 110, 230), rgb(140, 235, 255), wave);
    }
    case 15: // atardecer
        return ramp({rgb(255, 200, 80), rgb(255, 120, 60), rgb(230, 70, 130)},
                    v * 0.6 + 0.1 * std::sin(t + u * 2) + 0.1);
    case 16: { // arcade: hue steps in blocks of 4 px, cycling
        const int step = int(std::floor(t * 6));
        static const QColor colours[] = {rgb(255, 80, 90), rgb(255, 210, 60), rgb(80, 230, 120),
                                         rgb(70, 180, 255), rgb(200, 110, 255)};
        return colours[((px / 4) + step) % 5];
    }
    case 17: // chicle
        return ramp({rgb(255, 150, 210), rgb(255, 200, 235), rgb(200, 160, 255)},
                    u * 0.5 + 0.2 * std::sin(t * 1.5 + v * 4) + t * 0.1);
    case 18: { // tico: the flag's blue, white and red in slanted bands that drift along
        // The list is mirrored, so blue meets blue at the wrap and red meets red in the middle:
        // both are 6 px wide, white 3 px.
        static const QColor bands[] = {rgb(50, 90, 220), rgb(250, 250, 250), rgb(230, 40, 60),
                                       rgb(230, 40, 60), rgb(250, 250, 250), rgb(50, 90, 220)};
        const int band = int(std::floor((x + y * 0.5 - t * 6) / 3));
        return bands[((band % 6) + 6) % 6];
    }
    case 19: { // volcan
        const double glow = 0.5 + 0.5 * std::sin(u * 7 - t * 2.5) * std::cos(v * 3 + t);
        // Squaring keeps most of the name dark and the bright spots small; the lowest part gets an
        // extra glow.
        return mix(rgb(190, 45, 30), rgb(255, 185, 60), glow * glow + (v > 0.7 ? 0.2 : 0.0));
    }
    default:
        return rgb(255, 255, 255);
    }
}

QImage NameMaterial::recolour(const QImage& rendered, const QColor& text_colour, int estilo,
                              const QSizeF& size, double time) {
    // Straight alpha is needed: in a premultiplied image, a half-transparent edge pixel would have
    // darkened channels and fail the comparison with the text colour.
    QImage out = rendered.convertToFormat(QImage::Format_ARGB32);
    const int tr = text_colour.red(), tg = text_colour.green(), tb = text_colour.blue();
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) == 0)
                continue;
            const int d =
                std::abs(qRed(p) - tr) + std::abs(qGreen(p) - tg) + std::abs(qBlue(p) - tb);
            // Tolerates small rounding differences: for white text, (250, 250, 250) is 15 away and
            // counts as text, while a black outline is 765 away.
            if (d > 24) {
                line[x] = 0; // outline and shadow show through from the label itself
                continue;
            }
            // Samples the pixel's centre in label coordinates: image column 8 becomes x = 0.5.
            const QColor c = style_color(estilo, x - MARGIN + 0.5, y - MARGIN + 0.5, size, time);
            // Keeping the rendered alpha preserves the smooth edges of the letters.
            line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(p));
        }
    }
    return out;
}

void NameMaterial::_draw(QPainter* painter) {
    auto* label = dynamic_cast<engine::Label*>(parentItem());
    if (!label || _tamano.isEmpty())
        return;
    QImage rendered(int(std::ceil(_tamano.width())) + 2 * MARGIN,
                    int(std::ceil(_tamano.height())) + 2 * MARGIN,
                    QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter p(&rendered);
        p.translate(MARGIN, MARGIN);
        label->paint(&p, nullptr, nullptr);
    }
    // Tinted like the rendering it is compared with; the plain theme colour would miss the text
    // under a tint.
    const QColor text = label->effective_tint().apply(label->theme_color("font_color"));
    QImage out = recolour(rendered, text, _estilo, _tamano, _tiempo);
    // The style's colours follow the label's tint like the text they replace.
    const engine::Tint tint = effective_tint();
    if (!tint.is_identity()) {
        for (int y = 0; y < out.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                QColor c = QColor::fromRgba(line[x]);
                line[x] = tint.apply(c).rgba();
            }
        }
    }
    // Cancels the shift used for rendering, so the new letters land exactly on the old ones.
    painter->drawImage(QPointF(-MARGIN, -MARGIN), out);
}
