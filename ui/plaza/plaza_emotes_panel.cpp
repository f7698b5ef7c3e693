/*
 * Fills a fixed-width grid with one picture button per emote id, in the order given, and closes
 * the popup's column with the close button. Each button is named after its emote's value, which is
 * how button() finds it again, while the signal it raises carries the full id.
 */
#include "ui/plaza/plaza_emotes_panel.h"

#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_popups.h"

PlazaEmotesPanel::PlazaEmotesPanel(const QStringList& ids)
    : engine::PanelContainer(QStringLiteral("Emotes")) {
    engine::BoxContainer* column = PlazaPopups::frame(this, Palette::NEON_MAGENTA);
    column->add_child(LobbyUi::label(QStringLiteral("EMOTES_TITLE"), 10, Palette::NEON_MAGENTA,
                                     engine::Label::HAlign::Center));
    _grid = new engine::GridContainer(COLUMNS, QStringLiteral("Rejilla"));
    _grid->add_constant_override("h_separation", 4);
    _grid->add_constant_override("v_separation", 4);
    column->add_child(_grid);
    for (const QString& id : ids) {
        const QString value = Cosmetics::value(id);
        // The button is 40 px square for a 32 px icon, which leaves the 4 px border that the
        // icon's rectangle starts from.
        auto* b = PlazaPopups::button(QString(), Palette::NEON_MAGENTA, QSizeF(ICON + 8, ICON + 8), 10);
        b->set_name(QStringLiteral("Emote_") + value);
        auto* icon = new engine::TextureRect(CosmeticArt::emote_texture(value), QStringLiteral("Icono"));
        icon->set_expand(true);
        icon->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        icon->set_smooth(false);
        // The icon covers most of the button, so it must let the press through to it.
        icon->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        icon->set_rect(QRectF(4, 4, ICON, ICON));
        b->add_child(icon);
        // The id is captured by value: the loop's reference would not outlive the constructor's
        // list.
        connect(b, &engine::Button::pressed, this, [this, id] { emit emote_chosen(id); });
        _grid->add_child(b);
    }
    engine::Button* close = PlazaPopups::close_button();
    connect(close, &engine::Button::pressed, this, &PlazaEmotesPanel::close_asked);
    column->add_child(close);
}

// Takes the full id, not the value, and derives the name by the same steps as the constructor;
// change both together.
engine::Button* PlazaEmotesPanel::button(const QString& id) const {
    return find<engine::Button>(QStringLiteral("Emote_") + Cosmetics::value(id));
}
