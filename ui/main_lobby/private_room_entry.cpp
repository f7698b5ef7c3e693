/*
 * Builds the lobby card that leads to private rooms: an illustration, a heading with title and
 * description, and a button at the bottom. The card opens nothing itself; a press on the button is
 * passed on as open_requested for the host to handle. set_compact() switches the title and button
 * between two font sizes.
 */
#include "ui/main_lobby/private_room_entry.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_group.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

PrivateRoomEntry::PrivateRoomEntry(const QString& name) : engine::PanelContainer(name) {
    set_h_size_flags(EXPAND_FILL);
    add_stylebox_override("panel", Palette::neon_box(COLOR));
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    add_child(column);

    auto* art = new NetizenGroup(QStringLiteral("Ilustracion"));
    art->set_accent(COLOR);
    art->set_emblem(QStringLiteral("candado"));
    art->set_custom_minimum_size(QSizeF(0, 54));
    column->add_child(art);

    auto* heading = new engine::HBoxContainer(QStringLiteral("Encabezado"));
    heading->set_separation(8);
    column->add_child(heading);
    heading->add_child(LobbyUi::glyph(QStringLiteral("candado"), Palette::lightened(COLOR, 0.4), 26));
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(0);
    texts->set_h_size_flags(EXPAND_FILL);
    heading->add_child(texts);
    _title = LobbyUi::label(QStringLiteral("LOBBY_PRIVATE_TITLE"), 16);
    _title->set_name(QStringLiteral("Titulo"));
    texts->add_child(_title);
    auto* desc = LobbyUi::label(QStringLiteral("LOBBY_PRIVATE_DESC"), 11, Palette::TEXT_DIM);
    desc->set_name(QStringLiteral("Descripcion"));
    // The description may wrap onto more lines, so its height depends on the language and the
    // card's width.
    desc->set_autowrap(true);
    texts->add_child(desc);

    // An empty control that takes the spare height, pushing the button to the bottom edge when the
    // card is stretched. It ignores the mouse, as it is there for layout alone.
    auto* spacer = new engine::Control(QStringLiteral("Espacio"));
    spacer->set_v_size_flags(EXPAND_FILL);
    spacer->set_mouse_filter(MouseFilter::Ignore);
    column->add_child(spacer);

    _open = new engine::Button(QString(), QStringLiteral("Abrir"));
    _open->set_text_key(QStringLiteral("LOBBY_PRIVATE_BUTTON"));
    _open->set_custom_minimum_size(QSizeF(0, 36));
    _open->set_font_size(15);
    _open->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_open, COLOR, true);
    column->add_child(_open);
    connect(_open, &engine::Button::pressed, this, &PrivateRoomEntry::open_requested);
}

// The sizes for false, 16 and 15, repeat those set in the constructor. Change them together, or
// leaving compact mode would not bring back the first look. The description keeps its size in both
// modes.
void PrivateRoomEntry::set_compact(bool on) {
    _title->set_font_size(on ? 14 : 16);
    _open->set_font_size(on ? 13 : 15);
}
