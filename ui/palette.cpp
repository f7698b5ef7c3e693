/*
 * Supplies the interface's colours and lookup tables, and builds the glowing neon boxes. The
 * lookups turn a game name into a colour, text key or icon, with a fallback for names the tables
 * lack. neon_box applies the current glow intensity to a new box and records it in a process-wide
 * registry of weak references; set_effects later walks that registry, recomputes the glows in
 * place and asks the scene trees to repaint. Callers own the boxes, and entries for destroyed ones
 * stay until a prune.
 */
#include "ui/palette.h"

#include "engine/scene_tree.h"
#include "engine/theme.h"

#include <cmath>
#include <vector>

const QColor Palette::BACKGROUND(0x2a, 0x17, 0x52);
const QColor Palette::BG_DEEP(0x0d, 0x0a, 0x1f);
const QColor Palette::TABLE(0x1a, 0x10, 0x33);
const QColor Palette::PANEL(0x3e, 0x21, 0x78);
const QColor Palette::PANEL_LIGHT(0x5a, 0x2f, 0x9e);
const QColor Palette::TEXT(0xf4, 0xf0, 0xff);
const QColor Palette::TEXT_DIM(0xd6, 0xcf, 0xf2);
const QColor Palette::YELLOW(0xff, 0xd2, 0x3f);
const QColor Palette::CYAN(0x9f, 0xe3, 0xe6);
const QColor Palette::NEON_CYAN(0x2a, 0xc3, 0xde);
const QColor Palette::NEON_MAGENTA(0xe0, 0x36, 0x9e);
const QColor Palette::GREEN(0x4c, 0xc2, 0x5a);
const QColor Palette::RED(0xe0, 0x50, 0x3a);
const QColor Palette::ORANGE(0xf2, 0xa0, 0x3a);
const QColor Palette::GOLD(0xe8, 0xb9, 0x23);
const QColor Palette::BOX_GOLD(0xca, 0xa8, 0x57);
const QColor Palette::NEUTRAL_VECTOR(0xb9, 0xb4, 0xd6);
const QColor Palette::OPTION_COLOR(0x36, 0xe0, 0xff);

namespace {
// The tables write their colours as six hex digits, red, green, blue, without the leading # that
// QColor needs to parse them.
QColor hex(const char* h) {
    return QColor(QString("#") + h);
}

// Holds the glow and colour as they are at full intensity, not the values now in the box.
// Rescaling therefore starts from the originals, and a glow turned down to 0 can come back
// exactly. The weak pointer lets a box die with its last user.
struct Glow {
    std::weak_ptr<engine::StyleBoxFlat> box;
    double glow;
    QColor color; // the border colour at alpha 0.35
};

struct GlowState {
    double effects = 1.0;
    std::vector<Glow> boxes;
};

// The state is created on first use, so a neon box can be built even during static initialisation.
GlowState& glow_state() {
    static GlowState s;
    return s;
}

// Intensity scales both the shadow's alpha and its reach. A glow of 6 at full effects gives size 3
// and alpha 0.35; at 0.5 it gives lround(1.5) = 2 and alpha 0.175. The inputs must be the
// full-strength values, or repeated calls would compound the scaling.
void apply_glow(engine::StyleBoxFlat& box, double glow, const QColor& color, double effects) {
    QColor c = color;
    c.setAlphaF(color.alphaF() * effects);
    box.shadow_color = c;
    box.shadow_size = int(std::lround(glow * 0.5 * effects));
}

void prune() {
    auto& v = glow_state().boxes;
    std::erase_if(v, [](const Glow& g) { return g.box.expired(); });
}
} // namespace

// The nine keys are data names, repeated letter for letter, accents included, in VECTOR_KEYS and
// VECTOR_ICONS; a new vector needs an entry in all three or it gets the fallbacks. "Red" here is
// the network vector (VEC_NET), not the colour, and is drawn in green.
const QHash<QString, QColor>& Palette::VECTORS() {
    static const QHash<QString, QColor> m{{"Red", hex("4cc25a")},
                                          {"Sistema operativo", hex("f04050")},
                                          {"USB", hex("4a86ff")},
                                          {"Web", hex("f07b28")},
                                          {"Aplicaciones móviles", hex("c4e83a")},
                                          {"Navegador", hex("a982e6")},
                                          {"Correo electrónico", hex("eeeaff")},
                                          {"Redes sociales", hex("b5794a")},
                                          {"Son casi malwares", hex("9b59d0")}};
    return m;
}

const QHash<QString, QString>& Palette::VECTOR_KEYS() {
    static const QHash<QString, QString> m{{"Red", "VEC_NET"},
                                           {"Sistema operativo", "VEC_OS"},
                                           {"USB", "VEC_USB"},
                                           {"Web", "VEC_WEB"},
                                           {"Aplicaciones móviles", "VEC_APPS"},
                                           {"Navegador", "VEC_BROWSER"},
                                           {"Correo electrónico", "VEC_EMAIL"},
                                           {"Redes sociales", "VEC_SOCIAL"},
                                           {"Son casi malwares", "VEC_ALMOST"}};
    return m;
}

const QHash<QString, QString>& Palette::VECTOR_ICONS() {
    static const QHash<QString, QString> m{{"Red", "red"},
                                           {"Sistema operativo", "so"},
                                           {"USB", "usb"},
                                           {"Web", "web"},
                                           {"Aplicaciones móviles", "app"},
                                           {"Navegador", "navegador"},
                                           {"Correo electrónico", "correo"},
                                           {"Redes sociales", "redes"},
                                           {"Son casi malwares", "casi"}};
    return m;
}

const QHash<QString, QColor>& Palette::ACTIONS() {
    static const QHash<QString, QColor> m{{"ayuda", YELLOW}, {"alto", RED}, {"roba", ORANGE}};
    return m;
}

// Keys are lower case and matched exactly, so "Oro" is not found. NETIZEN_SKINS also has "oro",
// "plata", "bronce", "platino" and "diamante", with different colours, so the two tables are not
// interchangeable.
const QHash<QString, QColor>& Palette::LEAGUES() {
    static const QHash<QString, QColor> m{{"bronce", hex("d08a4e")},
                                          {"plata", hex("c9d2e3")},
                                          {"oro", hex("f2d43d")},
                                          {"platino", hex("7fe8e0")},
                                          {"diamante", hex("8fb4ff")}};
    return m;
}

const QHash<QString, QColor>& Palette::NETIZENS() {
    static const QHash<QString, QColor> m{
        {"verde", hex("4cc25a")},    {"azul", hex("4a86ff")},    {"rojo", hex("f04050")},
        {"amarillo", hex("f2c232")}, {"morado", hex("a982e6")},  {"cian", hex("2ac3de")},
        {"rosa", hex("e0369e")},     {"naranja", hex("f07b28")}, {"lima", hex("8fc63c")},
        {"blanco", hex("dcdcec")},   {"negro", hex("62568f")},   {"turquesa", hex("2ec4b6")},
        {"cafe", hex("b38654")}};
    return m;
}

// One flat colour stands for a whole skin, even a two-coloured one such as "azul_rojo".
// netizen_color looks in NETIZENS first, so a key added to both tables would take its colour from
// there.
const QHash<QString, QColor>& Palette::NETIZEN_SKINS() {
    static const QHash<QString, QColor> m{{"cian_brillante", hex("2ac3de")},
                                          {"glitch", hex("e0369e")},
                                          {"holografico", hex("b07cff")},
                                          {"bicolor", hex("f04050")},
                                          {"galaxia", hex("6c3ccf")},
                                          {"oro", hex("f0c040")},
                                          {"atardecer", hex("ff7a3c")},
                                          {"circuito", hex("2ae6c8")},
                                          {"camuflaje", hex("4c8a56")},
                                          {"oceano", hex("3cb4ff")},
                                          {"baston", hex("e03040")},
                                          {"pino", hex("2e9a52")},
                                          {"escarcha", hex("8cc8ff")},
                                          {"diamante", hex("8ccfff")},
                                          {"platino", hex("d6dce8")},
                                          {"plata", hex("b4b9c8")},
                                          {"bronce", hex("cd8241")},
                                          {"camo_desierto", hex("c2a06e")},
                                          {"camo_urbano", hex("82848c")},
                                          {"camo_digital", hex("5a7850")},
                                          {"camo_nocturno", hex("3a4470")},
                                          {"azul_rojo", hex("6a5ad0")},
                                          {"morado_amarillo", hex("c890a0")},
                                          {"negro_cian", hex("2ac3de")},
                                          {"rosa_celeste", hex("f06eb4")},
                                          {"verde_naranja", hex("8cb84a")},
                                          {"aurora", hex("6cc8c0")},
                                          {"lava", hex("f06428")},
                                          {"menta", hex("6ee6c0")},
                                          {"uva", hex("8c50c8")},
                                          {"sandia", hex("f04658")},
                                          {"cebra", hex("e8e8f0")},
                                          {"dalmata", hex("f0f0f8")},
                                          {"lunares", hex("f064aa")},
                                          {"ajedrez", hex("9a9aa8")},
                                          {"vaporwave", hex("ff6ec8")},
                                          {"electrico", hex("ffeb50")},
                                          {"radiactivo", hex("46be32")},
                                          {"nube", hex("64aafa")},
                                          {"binario", hex("5aff8c")},
                                          {"arcoiris", hex("ffd73c")},
                                          {"fresa", hex("e62846")}};
    return m;
}

// The returned box is live: set_effects rewrites its shadow colour and size later, so a caller's
// own change to those two does not last for a registered box. Other fields, such as the content
// margins, are the caller's to replace.
std::shared_ptr<engine::StyleBoxFlat>
Palette::neon_box(const QColor& border, const QColor& background, int width, double glow) {
    auto box = engine::StyleBoxFlat::make(background);
    box->border_color = border;
    box->set_border_width_all(width);
    box->set_corner_radius_all(4);
    box->corner_detail = 1;
    box->anti_aliased = false;
    box->set_content_margins(4);
    // setAlphaF replaces the border's alpha instead of multiplying it, so a border at 0.6 and an
    // opaque one glow equally at 0.35.
    QColor glow_color = border;
    glow_color.setAlphaF(0.35f);
    apply_glow(*box, glow, glow_color, glow_state().effects);
    // A box with no glow has shadow size 0 at every intensity, so it needs no later update and is
    // left out of the registry.
    if (glow > 0) {
        // Pruning here stops dead entries piling up when set_effects is seldom called. The limit
        // is a trigger, not a cap: live boxes beyond 4000 are kept, and each further glowing box
        // then costs a full scan.
        if (glow_state().boxes.size() > size_t(REGISTRY_PRUNE_AT))
            prune();
        glow_state().boxes.push_back({box, glow, glow_color});
    }
    return box;
}

// Out-of-range values are clamped, so 1.7 acts as 1. The new intensity is stored before the walk,
// and boxes built afterwards start from it.
void Palette::set_effects(double value) {
    GlowState& s = glow_state();
    s.effects = std::clamp(value, 0.0, 1.0);
    prune();
    for (const Glow& g : s.boxes) {
        // lock holds the box alive while it is changed and yields null if it has expired.
        if (auto box = g.box.lock())
            apply_glow(*box, g.glow, g.color, s.effects);
    }
    // Glows reach further or less: bounds are looked up again.
    engine::Theme::global().boxes_changed();
    // The boxes were changed in place, which tells no widget to redraw, so every scene tree is
    // asked to repaint.
    for (engine::SceneTree* tree : engine::SceneTree::instances())
        tree->update();
}

double Palette::effects() {
    return glow_state().effects;
}

// Prunes first, so the call itself shrinks the registry and the count covers live boxes only.
int Palette::registered_boxes() {
    prune();
    return int(glow_state().boxes.size());
}

QColor Palette::league_color(const QString& league) {
    return LEAGUES().value(league, TEXT_DIM);
}

// The key is built from the name without consulting LEAGUES: "oro" gives "LEAGUE_ORO", and an
// unknown name still gives a key.
QString Palette::league_key(const QString& league) {
    return "LEAGUE_" + league.toUpper();
}

// Only the text before the first | and then before the first : counts, so "azul:2|x" is looked up
// as "azul". Plain colours are tried before skins, and an empty or unknown look gets the same
// green as "verde".
QColor Palette::netizen_color(const QString& look) {
    const QString part = look.section('|', 0, 0).section(':', 0, 0);
    auto it = NETIZENS().constFind(part);
    if (it != NETIZENS().constEnd())
        return *it;
    it = NETIZEN_SKINS().constFind(part);
    if (it != NETIZEN_SKINS().constEnd())
        return *it;
    return hex("4cc25a");
}

// No vector and an unknown vector are told apart: an empty name gives the neutral colour, an
// unlisted one gives gold.
QColor Palette::vector_color(const QString& vector) {
    if (vector.isEmpty())
        return NEUTRAL_VECTOR;
    return VECTORS().value(vector, GOLD);
}

// An unlisted name comes back unchanged, so the caller still has some text to show.
QString Palette::vector_key(const QString& vector) {
    return VECTOR_KEYS().value(vector, vector);
}

QString Palette::vector_icon(const QString& vector) {
    return VECTOR_ICONS().value(vector, QStringLiteral("capucha"));
}

// With amount 0.5 a channel at 0.2 becomes 0.2 + 0.8 * 0.5 = 0.6, and one already at 1 stays
// there. Amounts are meant to lie between 0 and 1.
QColor Palette::lightened(const QColor& c, double amount) {
    auto up = [amount](double v) { return float(v + (1.0 - v) * amount); };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()), c.alphaF());
}

// With amount 0.25 a channel at 0.8 becomes 0.6; black stays black.
QColor Palette::darkened(const QColor& c, double amount) {
    auto down = [amount](double v) { return float(v * (1.0 - amount)); };
    return QColor::fromRgbF(down(c.redF()), down(c.greenF()), down(c.blueF()), c.alphaF());
}
