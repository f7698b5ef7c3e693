/*
 * Shows a logo with a path under it, centred over a plain fill. The constructor adds both as
 * children once, and _draw() paints just the background, which lies behind them.
 */
#include "ui/placeholder_screen.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/resource_loader.h"
#include "engine/texture_rect.h"
#include "ui/art_palette.h"

#include <QPainter>

PlaceholderScreen::PlaceholderScreen(const QString& path) : engine::Control(NAME) {
    set_full_rect();
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_full_rect();
    column->set_alignment(engine::BoxContainer::Align::Center);
    add_child(column);
    auto* logo = new engine::TextureRect(
        engine::ResourceLoader::image(QStringLiteral(":/assets/arte/ui/logo.png")),
        QStringLiteral("Logo"));
    // The column may give the logo more width than it needs; this mode keeps the image at its own
    // size in the middle.
    logo->set_stretch(engine::TextureRect::Stretch::KeepCentered);
    column->add_child(logo);
    // The path is a scene name, not a text key: shown as it is.
    auto* name = new engine::Label(path, QStringLiteral("Ruta"));
    name->set_font_size(12);
    name->set_font_color(ArtPalette::c(QStringLiteral("cian_2")));
    name->set_h_align(engine::Label::HAlign::Center);
    column->add_child(name);
}

void PlaceholderScreen::_draw(QPainter* painter) {
    // The fill is painted by hand, so the control's tint has to be applied to the colour here.
    painter->fillRect(local_rect(), effective_tint().apply(ArtPalette::c(QStringLiteral("noche"))));
}
