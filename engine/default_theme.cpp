/*
 * Builds a fixed palette and writes it into the theme it is given, entry by entry, as fonts,
 * colours, constants and style boxes keyed by type and name. Nearly all boxes come from one
 * helper, so they share corner shape and content margins and differ in fill, border colour and
 * border width. General text values go under "Default", widget types follow, and two type
 * variations come last, each with a base type and its own entries.
 */
#include "engine/default_theme.h"

#include "engine/style_box_flat.h"
#include "engine/theme.h"

namespace engine {

namespace {
// Makes a new box at each call, so changing one entry's box later leaves the others alone. The
// margins run left, top, right, bottom: 16 px across and 8 px down in total.
std::shared_ptr<StyleBoxFlat> box(const QColor& fill, const QColor& border, int width) {
    auto b = StyleBoxFlat::make(fill);
    b->border_color = border;
    b->set_border_width_all(width);
    b->set_corner_radius_all(4);
    b->corner_detail = 1;
    b->anti_aliased = false;
    b->content_margins = {8, 4, 8, 4};
    return b;
}
} // namespace

void install_default_theme(Theme& t) {
    const QColor text(0xf4, 0xf0, 0xff), dim(0xd6, 0xcf, 0xf2), deep(0x0d, 0x0a, 0x1f);
    const QColor panel(0x3e, 0x21, 0x78), light(0x5a, 0x2f, 0x9e), cyan(0x2a, 0xc3, 0xde);
    const QColor yellow(0xff, 0xd2, 0x3f), magenta(0xe0, 0x36, 0x9e);

    t.set_font("Default", "font", QString());
    t.set_font_size("Default", "font_size", 16);
    t.set_color("Default", "font_color", text);
    t.set_color("Default", "font_outline_color", deep);
    // Alpha 0 keeps the shadow invisible although its offsets are set to 1, so a control that
    // wants a shadow has to give it a colour.
    t.set_color("Default", "font_shadow_color", QColor(0, 0, 0, 0));
    t.set_constant("Default", "outline_size", 0);
    t.set_constant("Default", "shadow_offset_x", 1);
    t.set_constant("Default", "shadow_offset_y", 1);
    t.set_constant("Default", "line_spacing", 0);

    t.set_stylebox("Button", "normal", box(panel, cyan, 2));
    t.set_stylebox("Button", "hover", box(light, cyan, 2));
    t.set_stylebox("Button", "pressed", box(deep, yellow, 2));
    // Same look as "pressed", as with the two font colours below: moving the pointer over a held
    // button changes nothing.
    t.set_stylebox("Button", "hover_pressed", box(deep, yellow, 2));
    t.set_stylebox("Button", "disabled",
                   box(QColor(0x2a, 0x22, 0x40), QColor(0x5c, 0x56, 0x70), 2));
    t.set_stylebox("Button", "focus", std::make_shared<StyleBox>());
    t.set_color("Button", "font_color", text);
    t.set_color("Button", "font_hover_color", QColor(Qt::white));
    t.set_color("Button", "font_pressed_color", yellow);
    t.set_color("Button", "font_hover_pressed_color", yellow);
    t.set_color("Button", "font_disabled_color", QColor(0x8a, 0x84, 0xa0));
    t.set_constant("Button", "h_separation", 4);

    t.set_stylebox("PanelContainer", "panel", box(panel, light, 2));
    t.set_stylebox("Panel", "panel", box(panel, light, 2));
    t.set_stylebox("ScrollContainer", "panel", std::make_shared<StyleBox>());
    t.set_stylebox("LineEdit", "normal", box(deep, cyan, 2));
    t.set_color("LineEdit", "font_color", text);
    t.set_color("LineEdit", "font_placeholder_color", dim);
    t.set_stylebox("PopupPanel", "panel", box(deep, cyan, 2));

    t.set_constant("BoxContainer", "separation", 4);
    t.set_constant("GridContainer", "h_separation", 4);
    t.set_constant("GridContainer", "v_separation", 4);
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        t.set_constant("MarginContainer", side, 0);

    t.set_variation_base("Titulo", "Label");
    t.set_font_size("Titulo", "font_size", 30);
    t.set_color("Titulo", "font_color", yellow);
    t.set_color("Titulo", "font_outline_color", deep);
    t.set_constant("Titulo", "outline_size", 4);

    t.set_variation_base("BotonPrincipal", "Button");
    t.set_font_size("BotonPrincipal", "font_size", 20);
    t.set_stylebox("BotonPrincipal", "normal", box(magenta, yellow, 3));
    // The value of magenta is 224; at 120 % it would be 268, past 255, so Qt takes the excess off
    // the saturation and the colour turns paler. darker(140) divides instead: 224 / 1.4 = 160.
    t.set_stylebox("BotonPrincipal", "hover", box(magenta.lighter(120), yellow, 3));
    t.set_stylebox("BotonPrincipal", "pressed", box(magenta.darker(140), yellow, 3));
    t.set_stylebox("BotonPrincipal", "hover_pressed", box(magenta.darker(140), yellow, 3));
}

} // namespace engine
