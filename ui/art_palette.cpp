/*
 * Keeps a fixed list of named colours and looks them up by name. The list is a constant array,
 * which COLORS() turns into a hash on its first call. has() and c() both search that hash, so they
 * agree on which names exist. For a name outside it, has() returns false, while c() still returns
 * a usable colour.
 */
#include "ui/art_palette.h"

#include <QSet>
#include <QtDebug>

namespace {

// `rgb` is written as 0xRRGGBB with no alpha part.
struct Entry {
    const char* name;
    QRgb rgb;
};

// Names must be unique, as a later entry would replace an earlier one in the hash. Families may
// have gaps: there is lima_2 and lima_4 but no lima_3, so has("lima_3") is false.
constexpr Entry TABLE[] = {
    // night and purple
    {"noche", 0x0d0a1f}, {"morado_0", 0x1a1033}, {"morado_1", 0x2a1752}, {"morado_2", 0x3e2178},
    {"morado_3", 0x5a2f9e}, {"morado_4", 0x7a45c2}, {"lavanda", 0xa982e6},
    // yellow and copper
    {"amarillo", 0xffd23f}, {"amarillo_claro", 0xfff1a8}, {"ambar", 0xf2a03a}, {"cobre", 0xb5652b},
    {"cobre_oscuro", 0x6e3a1f},
    // green
    {"verde_0", 0x0c2a1c}, {"verde_1", 0x17502f}, {"verde_2", 0x2a8a45}, {"verde_3", 0x4cc25a},
    {"verde_4", 0x9cf07a}, {"lima", 0x8fc63c}, {"cafe", 0x4a3522},
    // box
    {"caja_cielo", 0x332f5f}, {"caja_damero", 0x252246}, {"caja_sombra", 0x180528},
    {"caja_morado", 0x66348e}, {"caja_lila", 0x8f5db9}, {"caja_luna", 0x64a5ad},
    {"caja_oro", 0xcaa857}, {"caja_verde", 0x75a73f}, {"caja_negro", 0x020201},
    {"caja_cafe", 0x271c15}, {"caja_cafe_claro", 0x33251d},
    // blue, red, gold
    {"azul_1", 0x1b2a7a}, {"azul_2", 0x2c4fd0}, {"azul_3", 0x4a86ff}, {"azul_4", 0xa6c8ff},
    {"rojo_1", 0x6a1424}, {"rojo_2", 0xb8213a}, {"rojo_3", 0xf04050}, {"rojo_4", 0xff9a9a},
    {"dorado_1", 0x7a4e12}, {"dorado_2", 0xc88a1c}, {"dorado_3", 0xf2c232}, {"dorado_4", 0xfff0b0},
    // neon
    {"cian_0", 0x135a78}, {"cian_1", 0x2ac3de}, {"cian_2", 0x9ff6ff}, {"magenta_0", 0x7a1a6a},
    {"magenta_1", 0xe0369e}, {"magenta_2", 0xff8ad8},
    // metal and moon
    {"metal_0", 0x1d1838}, {"metal_1", 0x312a5c}, {"metal_2", 0x4d4685}, {"luna", 0xa8dcd8},
    {"luna_sombra", 0x6aa6b0}, {"cian_oscuro", 0x0e7d9c}, {"rosa_oscuro", 0xb0287f},
    // netizen tones
    {"naranja_1", 0x6e2a10}, {"naranja_2", 0xb8501c}, {"naranja_3", 0xf07b28},
    {"naranja_4", 0xffb36b}, {"lima_1", 0x3d5c10}, {"lima_2", 0x6f9a1c}, {"lima_4", 0xd6f27a},
    {"blanco_1", 0x7c7a9c}, {"blanco_2", 0xaeadc8}, {"blanco_3", 0xdcdcec}, {"blanco_4", 0xffffff},
    {"negro_1", 0x17122c}, {"negro_2", 0x2a2246}, {"negro_3", 0x3f3566}, {"negro_4", 0x62568f},
    {"turquesa_1", 0x0c4842}, {"turquesa_2", 0x168479}, {"turquesa_3", 0x2ec4b6},
    {"turquesa_4", 0xa2f2e6}, {"cafe_1", 0x2c1c10}, {"cafe_3", 0x7a5434}, {"cafe_4", 0xb38654},
    // paper and ink
    {"papel_1", 0x7d725c}, {"papel_2", 0xaaa086}, {"papel_3", 0xcfc7ae}, {"papel_4", 0xe9e3cf},
    {"tinta", 0x3b2b22},
    // malware
    {"malware_1", 0x5e2466}, {"malware_2", 0x8e3f97}, {"malware_3", 0xb866bf},
};

} // namespace

const QHash<QString, QColor>& ArtPalette::COLORS() {
    // Filled once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const QHash<QString, QColor> table = [] {
        QHash<QString, QColor> out;
        // fromRgb() ignores the alpha bits and makes the colour opaque: 0x0d0a1f becomes red 13,
        // green 10, blue 31, alpha 255.
        for (const Entry& e : TABLE)
            out.insert(QString::fromLatin1(e.name), QColor::fromRgb(e.rgb));
        return out;
    }();
    return table;
}

bool ArtPalette::has(const QString& name) { return COLORS().contains(name); }

QColor ArtPalette::c(const QString& name) {
    const auto it = COLORS().constFind(name);
    if (it != COLORS().constEnd())
        return *it;
    // Painting code may ask for the same missing name on every frame; this set limits the log to
    // one line per name.
    static QSet<QString> warned;
    if (!warned.contains(name)) {
        warned.insert(name);
        qWarning().noquote() << "ArtPalette: unknown colour" << name;
    }
    return QColor(0xff, 0x00, 0xff);
}
