/*
 * Recolours the white netizen's sheets into skins by replacing their four grey levels. skin_sheet
 * loads a sheet and recolor walks its pixels, turning each grey into a level from 0 to 3;
 * skin_color then passes level and position to paint, which holds one rule per skin. Positions are
 * first mapped to a 28x30 pattern space, so portraits and bodies with different cell sizes share
 * the same rules. A colour depends only on skin, position and level, which is what makes it
 * possible to cache finished sheets by kind and skin.
 */
#include "ui/arte/cosmetic_art.h"

#include <algorithm>
#include <cmath>

namespace {

QColor C(int r, int g, int b) {
    return QColor(r, g, b);
}

const QColor WHITE(255, 255, 255);

// The level indexes the array unchecked, so it must be 0 to 3; skin_color clamps it before any
// rule runs. Level 2 is c itself.
QColor T(const QColor& c, int level) {
    return CosmeticArt::tones(c)[level];
}

// Mixes each channel linearly: t = 0 gives a and t = 1 gives b. t is not clamped here, so the
// caller has to keep it in that range.
QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor by_height(const QColor& top, const QColor& bottom, int y, int level) {
    // The bottom colour is reached at y = 25.5 and held for the rows below; y = 10 gives t of
    // about 0.39. Both ends are toned for the level before mixing, so the figure's shading
    // survives the gradient.
    const double t = std::min(1.0, y / 25.5);
    return blend(T(top, level), T(bottom, level), t);
}

// Remainder that is never negative, for pattern arithmetic on coordinates that may be.
int mod(int a, int m) {
    // The % operator keeps the sign of a: -3 % 8 is -3, which becomes 5 here. m must be positive.
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// A fixed scatter rather than a random one, so a skin looks the same each time it is painted. The
// x * y term breaks up the straight diagonals that a purely linear sum would form.
bool star(int x, int y) {
    return mod(73 * x + 151 * y + 7 * x * y, 37) == 0;
}

// Gives each block of 4x3 pixels a number from 0 to 2. Pixel (9, 7) lies in block (2, 2): 26 + 14
// + 4 = 44, and 44 mod 3 is 2.
int blotch(int x, int y) {
    const int cx = x / 4, cy = y / 3;
    return mod(13 * cx + 7 * cy + mod(cx * cy, 5), 3);
}

// Tests whether a pixel lies within the squared radius r2 of its cell's centre. Odd rows of cells
// are shifted by half a cell, which staggers the dots. With cell 6, pixel (5, 8) is in row 1, its
// centre is (6, 9) and the squared distance is 2, so it belongs to a dot when r2 is 2.
bool dot(int x, int y, int cell, int r2) {
    const int row = y / cell;
    const int shift = (cell / 2) * (row % 2);
    const int cx = ((x + shift) / cell) * cell + cell / 2 - shift;
    const int cy = row * cell + cell / 2;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2;
}

// Slanted bands four columns wide that move one column to the left every two rows. At y = 0 column
// 3 still takes a; at y = 2 the sum is 4 and it takes b.
QColor stripes(const QColor& a, const QColor& b, int x, int y, int level) {
    return mod(x + y / 2, 8) < 4 ? T(a, level) : T(b, level);
}

QColor pick3(const QColor& a, const QColor& b, const QColor& c, int which, int level) {
    return T(which == 0 ? a : which == 1 ? b : c, level);
}

// For skins whose four shades are chosen one by one instead of being derived from a base colour by
// tones. The level is not checked here either.
QColor list4(const QColor& a, const QColor& b, const QColor& c, const QColor& d, int level) {
    const QColor all[4] = {a, b, c, d};
    return all[level];
}

// Two shades of an accent: one for level 1, one for levels 2 and 3.
QColor lit(const QColor& low, const QColor& high, int level) {
    return level >= 2 ? high : low;
}

// A skin needs a value here, its name in skin_index and a case in paint. Named but without a case,
// it would get the blue tones at the end of paint.
enum Skin {
    CIAN_BRILLANTE,
    GLITCH,
    HOLOGRAFICO,
    BICOLOR,
    GALAXIA,
    ORO,
    ATARDECER,
    OCEANO,
    CIRCUITO,
    CAMUFLAJE,
    BASTON,
    PINO,
    ESCARCHA,
    DIAMANTE,
    PLATINO,
    PLATA,
    BRONCE,
    CAMO_DESIERTO,
    CAMO_URBANO,
    CAMO_NOCTURNO,
    CAMO_DIGITAL,
    AZUL_ROJO,
    MORADO_AMARILLO,
    NEGRO_CIAN,
    ROSA_CELESTE,
    VERDE_NARANJA,
    AURORA,
    LAVA,
    MENTA,
    UVA,
    SANDIA,
    CEBRA,
    DALMATA,
    LUNARES,
    AJEDREZ,
    VAPORWAVE,
    ELECTRICO,
    RADIACTIVO,
    NUBE,
    BINARIO,
    ARCOIRIS,
    FRESA,
};

const QHash<QString, int>& skin_index() {
    static const QHash<QString, int> m{
        {"cian_brillante", CIAN_BRILLANTE},
        {"glitch", GLITCH},
        {"holografico", HOLOGRAFICO},
        {"bicolor", BICOLOR},
        {"galaxia", GALAXIA},
        {"oro", ORO},
        {"atardecer", ATARDECER},
        {"oceano", OCEANO},
        {"circuito", CIRCUITO},
        {"camuflaje", CAMUFLAJE},
        {"baston", BASTON},
        {"pino", PINO},
        {"escarcha", ESCARCHA},
        {"diamante", DIAMANTE},
        {"platino", PLATINO},
        {"plata", PLATA},
        {"bronce", BRONCE},
        {"camo_desierto", CAMO_DESIERTO},
        {"camo_urbano", CAMO_URBANO},
        {"camo_nocturno", CAMO_NOCTURNO},
        {"camo_digital", CAMO_DIGITAL},
        {"azul_rojo", AZUL_ROJO},
        {"morado_amarillo", MORADO_AMARILLO},
        {"negro_cian", NEGRO_CIAN},
        {"rosa_celeste", ROSA_CELESTE},
        {"verde_naranja", VERDE_NARANJA},
        {"aurora", AURORA},
        {"lava", LAVA},
        {"menta", MENTA},
        {"uva", UVA},
        {"sandia", SANDIA},
        {"cebra", CEBRA},
        {"dalmata", DALMATA},
        {"lunares", LUNARES},
        {"ajedrez", AJEDREZ},
        {"vaporwave", VAPORWAVE},
        {"electrico", ELECTRICO},
        {"radiactivo", RADIACTIVO},
        {"nube", NUBE},
        {"binario", BINARIO},
        {"arcoiris", ARCOIRIS},
        {"fresa", FRESA},
    };
    return m;
}

QColor paint(int skin, int x, int y, int L) {
    // False only for the darkest grey, so accents guarded by it leave the figure's deepest shading
    // in the base tone.
    const bool up = L >= 1;
    switch (skin) {
    case CIAN_BRILLANTE: {
        static const QPoint sparkles[] = {{9, 3},   {10, 2}, {10, 4}, {11, 3},
                                          {20, 22}, {5, 9},  {6, 18}, {12, 16}};
        if (up)
            for (const QPoint& p : sparkles)
                if (p.x() == x && p.y() == y)
                    return WHITE;
        return T(C(42, 195, 222), L);
    }
    case GLITCH: {
        // The border between the two colours starts at column 13 and jumps by groups of rows: it
        // is at 15 for y = 4 and at 11 for y = 9.
        int cut = 13;
        if ((y / 3) % 3 == 1)
            cut += 2;
        if ((y / 4) % 4 == 2)
            cut -= 2;
        return x < cut ? T(C(224, 54, 158), L) : T(C(42, 195, 222), L);
    }
    case HOLOGRAFICO: {
        static const double light[4] = {0.38, 0.5, 0.62, 0.78};
        // The hue moves with the position and keeps only its fraction, so it runs round the colour
        // wheel: (20, 15) gives 1.15 and thus 0.15. The level picks the lightness alone.
        double h = 0.035 * x + 0.03 * y;
        h -= std::floor(h);
        return CosmeticArt::hls(h, light[L], 0.85);
    }
    case BICOLOR:
        return stripes(C(240, 64, 80), C(255, 210, 63), x, y, L);
    case GALAXIA:
        if (up && star(x, y))
            return (x + y) % 3 != 0 ? C(255, 250, 220) : C(150, 230, 255);
        // The brightest level has its own violet instead of the lightened base tone.
        return L == 3 ? C(150, 120, 230) : T(C(70, 40, 150), L);
    case ORO:
        return list4(C(150, 90, 10), C(205, 140, 25), C(250, 200, 60), C(255, 245, 170), L);
    case ATARDECER:
        return by_height(C(255, 120, 40), C(200, 30, 90), y, L);
    case OCEANO:
        return by_height(C(60, 200, 255), C(120, 40, 200), y, L);
    case CIRCUITO:
        // Dotted traces: vertical ones at columns 2, 8, 14 and so on, on even rows, and horizontal
        // ones at rows 3, 10, 17 and so on, on even columns.
        if (up && ((x % 6 == 2 && y % 2 == 0) || (y % 7 == 3 && x % 2 == 0)))
            return lit(C(30, 150, 140), C(42, 230, 200), L);
        return T(C(24, 40, 70), L);
    case CAMUFLAJE:
        return pick3(C(60, 120, 70), C(40, 80, 50), C(120, 140, 80), blotch(x, y), L);
    case BASTON:
        if (((x + y) / 3) % 2 == 0)
            return list4(C(150, 20, 40), C(220, 40, 60), C(245, 238, 240), WHITE, L);
        return list4(C(170, 160, 180), C(220, 214, 228), C(245, 240, 248), WHITE, L);
    case PINO:
        // Multiples of 23 fall on an evenly spread lattice. Pixel (1, 14) gives 7 + 154 = 161 = 7
        // * 23, and since 15 % 3 is 0 it gets the first bauble. Other skins place their glints and
        // seeds by the same kind of sum.
        if (up && (7 * x + 11 * y) % 23 == 0) {
            static const QColor baubles[3] = {C(240, 64, 80), C(255, 210, 63), C(42, 195, 222)};
            return baubles[(x + y) % 3];
        }
        return T(C(40, 150, 80), L);
    case ESCARCHA:
        // There is no level check, so these specks also cover the darkest grey.
        if ((5 * x + 3 * y) % 17 == 0)
            return C(250, 252, 255);
        return list4(C(70, 110, 190), C(120, 170, 235), C(190, 225, 255), C(245, 252, 255), L);
    case DIAMANTE:
        if (L >= 2 && (5 * x + 7 * y) % 19 == 0)
            return WHITE;
        return list4(C(70, 120, 200), C(130, 190, 245), C(190, 235, 255), C(240, 252, 255), L);
    case PLATINO:
        if (L >= 2 && (3 * x + 11 * y) % 23 == 0)
            return WHITE;
        return list4(C(95, 100, 120), C(165, 172, 190), C(214, 220, 232), C(248, 250, 255), L);
    case PLATA:
        if (L >= 2 && (7 * x + 3 * y) % 29 == 0)
            return WHITE;
        return list4(C(80, 85, 100), C(140, 146, 162), C(192, 198, 210), C(232, 236, 244), L);
    case BRONCE:
        if (L >= 2 && (5 * x + 3 * y) % 31 == 0)
            return C(255, 230, 190);
        return list4(C(100, 52, 20), C(160, 92, 40), C(205, 130, 65), C(240, 180, 110), L);
    case CAMO_DESIERTO:
        return pick3(C(194, 160, 110), C(150, 115, 70), C(220, 200, 150), blotch(x, y), L);
    case CAMO_URBANO:
        return pick3(C(130, 132, 140), C(80, 82, 92), C(185, 187, 195), blotch(x, y), L);
    case CAMO_NOCTURNO:
        return pick3(C(40, 48, 80), C(22, 26, 46), C(70, 80, 120), blotch(x, y), L);
    case CAMO_DIGITAL: {
        // Halving the coordinates makes 2x2 blocks. Pixel (7, 4) is in block (3, 2): 21 + 26 + 6 =
        // 53, whose remainder 2 selects the third colour.
        const int cx = x / 2, cy = y / 2;
        return pick3(C(90, 120, 80), C(60, 80, 55), C(150, 160, 120),
                     (7 * cx + 13 * cy + cx * cy) % 3, L);
    }
    case AZUL_ROJO:
        return stripes(C(60, 110, 240), C(240, 64, 80), x, y, L);
    case MORADO_AMARILLO:
        return stripes(C(150, 90, 220), C(255, 210, 63), x, y, L);
    case NEGRO_CIAN:
        return stripes(C(55, 50, 80), C(42, 195, 222), x, y, L);
    case ROSA_CELESTE:
        return stripes(C(240, 110, 180), C(130, 200, 255), x, y, L);
    case VERDE_NARANJA:
        return stripes(C(70, 190, 90), C(240, 130, 40), x, y, L);
    case AURORA:
        return by_height(C(60, 230, 170), C(150, 70, 220), y, L);
    case LAVA:
        return by_height(C(255, 200, 60), C(180, 20, 30), y, L);
    case MENTA:
        return by_height(C(190, 255, 220), C(40, 170, 140), y, L);
    case UVA:
        return by_height(C(200, 120, 230), C(70, 30, 130), y, L);
    case SANDIA:
        // The rows are tested from the bottom up, so the next test meets only rows 24 and 25.
        // Reversing the two would hide the green rind.
        if (y >= 26)
            return T(C(50, 150, 70), L);
        if (y >= 24)
            return list4(C(150, 200, 140), C(200, 235, 190), C(230, 250, 220), WHITE, L);
        if (up && (5 * x + 3 * y) % 13 == 0)
            return C(40, 24, 36);
        return T(C(240, 70, 90), L);
    case CEBRA:
        return ((x + y / 2) / 2) % 2 == 0 ? T(C(45, 42, 58), L) : T(C(232, 232, 240), L);
    case DALMATA:
        if (dot(x, y, 6, 2))
            return T(C(40, 38, 52), L);
        return list4(C(170, 170, 185), C(215, 215, 228), C(240, 240, 248), WHITE, L);
    case LUNARES:
        // With r2 = 1 a dot is a plus of five pixels.
        if (up && dot(x, y, 5, 1))
            return C(255, 245, 250);
        return T(C(240, 100, 170), L);
    case AJEDREZ:
        return (x / 4 + y / 4) % 2 == 0 ? T(C(40, 38, 55), L) : T(C(230, 230, 238), L);
    case VAPORWAVE:
        if (up && (y % 5 == 0 || x % 6 == 0))
            return lit(C(150, 90, 220), C(190, 120, 255), L);
        return by_height(C(255, 110, 200), C(60, 220, 255), y, L);
    case ELECTRICO:
        if (up) {
            // Three bolts, each two pixels wide, change sides every three rows. The first covers
            // columns 6 and 7 in rows 0 to 2, then 4 and 5 in rows 3 to 5.
            for (int x0 : {5, 14, 22}) {
                const int z = (y / 3) % 2 == 0 ? x0 + 1 : x0 - 1;
                if (x == z || x == z + 1)
                    return lit(C(240, 190, 40), C(255, 235, 80), L);
            }
        }
        return T(C(36, 36, 90), L);
    case RADIACTIVO:
        if (up && y % 6 < 2)
            return lit(C(150, 230, 70), C(210, 255, 130), L);
        return T(C(70, 190, 50), L);
    case NUBE:
        if (blotch(x, y) == 2)
            return list4(C(180, 200, 230), C(225, 235, 250), C(245, 250, 255), WHITE, L);
        return T(C(100, 170, 250), L);
    case BINARIO:
        // Columns divisible by four show two lit rows and a gap; the columns halfway between them
        // light up one row in five.
        if (up && ((x % 4 == 0 && y % 3 != 2) || (x % 4 == 2 && (7 * y + x) % 5 == 0)))
            return lit(C(50, 180, 90), C(90, 255, 140), L);
        return T(C(20, 46, 32), L);
    case ARCOIRIS: {
        static const QColor bands[6] = {C(240, 64, 80), C(250, 150, 40), C(255, 215, 60),
                                        C(80, 200, 90), C(60, 150, 250), C(160, 90, 230)};
        // Six bands of five rows fill the 30 rows of the pattern space exactly; the remainder
        // keeps the index valid for larger y.
        return T(bands[(y / 5) % 6], L);
    }
    case FRESA:
        // On body sheets recolor counts y from the top of the figure for this skin, so the green
        // cap sits on the head wherever the figure stands in its cell.
        if (y < 4)
            return T(C(60, 180, 70), L);
        if (up && (3 * x + 7 * y) % 11 == 0)
            return C(255, 225, 110);
        return T(C(230, 40, 70), L);
    }
    return T(C(42, 120, 230), L);
}

} // namespace

// Portraits of these skins get their own eye colour in recolor; body sheets ignore the table.
// QColor takes a plain RGB number as opaque, so no alpha digits are needed.
const QHash<QString, QColor>& CosmeticArt::SKIN_EYES() {
    static const QHash<QString, QColor> m{{"galaxia", QColor(0xffd23f)},
                                          {"circuito", QColor(0xffd23f)}};
    return m;
}

const QList<QString>& CosmeticArt::TOP_ANCHORED() {
    static const QList<QString> m{QStringLiteral("fresa")};
    return m;
}

// For (200, 100, 40) this gives (100, 50, 20), (150, 75, 30), the colour itself and about (219,
// 154, 115). Any alpha in c is dropped.
std::array<QColor, 4> CosmeticArt::tones(const QColor& c) {
    auto scaled = [&](double f) {
        return QColor::fromRgbF(float(c.redF() * (1 - f)), float(c.greenF() * (1 - f)),
                                float(c.blueF() * (1 - f)));
    };
    auto lighter = [&](double f) {
        return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * f),
                                float(c.greenF() + (1 - c.greenF()) * f),
                                float(c.blueF() + (1 - c.blueF()) * f));
    };
    return {scaled(0.5), scaled(0.25), QColor(c.red(), c.green(), c.blue()), lighter(0.35)};
}

// p and q are the lowest and highest channel values, and each channel reads the same curve a third
// of a turn apart. Hue 0 with l = 0.5 and s = 1 gives q = 1 and p = 0, which is pure red. The hue
// may lie outside 0..1, as it is wrapped.
QColor CosmeticArt::hls(double h, double l, double s) {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    auto hue = [&](double t) {
        t -= std::floor(t);
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    auto ch = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(ch(hue(h + 1.0 / 3)), ch(hue(h)), ch(hue(h - 1.0 / 3)));
}

QColor CosmeticArt::skin_color(const QString& skin, int x, int y, int level) {
    const int L = std::clamp(level, 0, 3);
    const auto it = skin_index().constFind(skin);
    if (it == skin_index().constEnd())
        return T(C(42, 120, 230), L);
    return paint(*it, x, y, L);
}

QImage CosmeticArt::recolor(const QImage& source, const QString& skin, QSize cell, bool portrait) {
    QImage img = source.convertToFormat(QImage::Format_RGBA8888);
    // An empty cell size must stop here, because the cell arithmetic below divides by it.
    if (img.isNull() || cell.isEmpty())
        return img;
    const int fw = cell.width(), fh = cell.height();
    // Rounded up so that a partial cell at the right or bottom edge has its own entry in tops: a
    // width of 33 with 16 px cells gives 3 columns.
    const int cols = (img.width() + fw - 1) / fw, rows = (img.height() + fh - 1) / fh;

    // Tops of the figure per cell, for skins whose pattern follows the figure's head.
    QList<int> tops(cols * rows, -1);
    if (!portrait && TOP_ANCHORED().contains(skin)) {
        for (int y = 0; y < img.height(); ++y) {
            // On a little-endian machine the alpha byte of RGBA8888 is the top byte of the word,
            // where qAlpha looks for it. Red and blue would come out swapped, so this pass reads
            // only alpha.
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                int& top = tops[(y / fh) * cols + x / fw];
                // Rows are visited downwards, so the first visible pixel in a cell fixes its top
                // and later ones leave it alone.
                if (top < 0)
                    top = y % fh;
            }
        }
    }

    const auto eyes = SKIN_EYES().constFind(skin);
    const bool own_eyes = portrait && eyes != SKIN_EYES().constEnd();
    for (int y = 0; y < img.height(); ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            uchar* px = line + 4 * x;
            if (px[3] == 0)
                continue;
            const unsigned rgb = (unsigned(px[0]) << 16) | (unsigned(px[1]) << 8) | px[2];
            // Only an exact match with a grey level counts as body; a grey that is off by one
            // keeps its colour.
            int level = -1;
            for (int i = 0; i < 4; ++i)
                if (LEVELS[i] == rgb)
                    level = i;
            QColor out;
            if (level >= 0) {
                const int cy = y % fh;
                const int top = tops[(y / fh) * cols + x / fw];
                // Scales the column within the cell to 28: column 8 of a 16 px cell becomes 14,
                // while portrait columns stay as they are.
                const int px_ = (x % fw) * 28 / fw;
                // A known top stretches the rows from there to the cell's end over the 30 pattern
                // rows. In a 24 px cell with top 4, row 14 becomes 10 * 30 / 20 = 15; without a
                // top it is 17. No visible pixel lies above its top, so the result is never
                // negative.
                const int py = top >= 0 ? (cy - top) * 30 / std::max(fh - top, 1) : cy * 30 / fh;
                out = skin_color(skin, px_, py, level);
                // Body pixels become fully opaque, whereas recoloured eyes keep their alpha.
                px[3] = 255;
            } else if (own_eyes && rgb == EYES) {
                out = *eyes;
            } else {
                continue;
            }
            px[0] = uchar(out.red());
            px[1] = uchar(out.green());
            px[2] = uchar(out.blue());
        }
    }
    return img;
}

QImage CosmeticArt::skin_sheet(const QString& skin, bool portrait) {
    // The prefix keeps a skin's portrait and body apart in the one cache.
    const QString key = (portrait ? QStringLiteral("retrato:") : QStringLiteral("cuerpo:")) + skin;
    const auto it = _sheets.constFind(key);
    if (it != _sheets.constEnd())
        return *it;
    const QString file =
        QStringLiteral(":/") + NETIZENS +
        (portrait ? QStringLiteral("retrato_blanco.png") : QStringLiteral("netizen_blanco.png"));
    QImage white(file);
    QImage sheet;
    if (white.isNull())
        qWarning("CosmeticArt: missing white sheet %s", qPrintable(file));
    else
        sheet = recolor(white, skin, portrait ? QSize(28, 30) : QSize(16, 24), portrait);
    // An empty sheet is stored as well, so a missing file is warned about once per skin and kind.
    _sheets.insert(key, sheet);
    return sheet;
}
