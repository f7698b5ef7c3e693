/*
 * Builds its rows once in the constructor; later calls change only the own-id line, the field's
 * text and the tint. Enter in the field and a press of the button both end in submit, which cleans
 * the text and hands it on by signal. The panel keeps no record of what was submitted, so the
 * receiver of add_requested does the rest.
 */
#include "ui/friends/add_friend_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/tr.h"
#include "engine/tween.h"
#include "ui/components/clipboard_buttons.h"
#include "ui/components/typed_ids.h"
#include "ui/friends/friends_look.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QVector4D>

AddFriendPanel::AddFriendPanel(const QString& name) : engine::PanelContainer(name) {
    FriendsLook::style_panel(this, FriendsLook::ACCENT);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    add_child(column);
    engine::Label* title = FriendsLook::title(FriendsLook::ACCENT);
    title->set_text_key(QStringLiteral("FRIENDS_ADD_TITLE"));
    column->add_child(title);

    auto* id_row = new engine::HBoxContainer(QStringLiteral("FilaMiID"));
    id_row->set_separation(4);
    _my_id = LobbyUi::label(QString(), 11, Palette::YELLOW);
    _my_id->set_name(QStringLiteral("MiID"));
    _my_id->set_h_size_flags(EXPAND_FILL);
    id_row->add_child(_my_id);
    // Passed as a function because the id is still empty at this point; reading the member when
    // called yields whatever set_player_id stored last.
    id_row->add_child(ClipboardButtons::copy_button([this] { return _player_id; },
                                                    QStringLiteral("CopiarMiID")));
    column->add_child(id_row);
    _my_id_row = id_row;

    engine::Label* hint = LobbyUi::label(QStringLiteral("FRIENDS_ADD_HINT"), 10, Palette::TEXT_DIM);
    hint->set_name(QStringLiteral("Pista"));
    hint->set_autowrap(true);
    column->add_child(hint);

    auto* row = new engine::HBoxContainer(QStringLiteral("FilaAgregar"));
    row->set_separation(4);
    _field = new engine::LineEdit(QStringLiteral("IdAmigo"));
    engine::Tr::follow(_field, [this] { _field->set_placeholder(engine::Tr::t(QStringLiteral("LOBBY_INVITE_ID"))); });
    _field->set_max_length(TypedIds::PLAYER_ID_MAX);
    _field->set_uppercase(true);
    _field->add_font_size_override("font_size", 10);
    _field->set_h_size_flags(EXPAND_FILL);
    _field->set_custom_minimum_size(QSizeF(60, 28));
    connect(_field, &engine::LineEdit::text_submitted, this, &AddFriendPanel::submit);
    row->add_child(_field);
    row->add_child(ClipboardButtons::add_paste(_field, QStringLiteral("PegarIdAmigo")));
    _add = new engine::Button(QString(), QStringLiteral("AgregarAmigo"));
    _add->set_text_key(QStringLiteral("FRIENDS_ADD_BUTTON"));
    _add->set_font_size(10);
    _add->set_custom_minimum_size(QSizeF(58, 28));
    // Pressing the button does not take the keyboard focus, so a focused field keeps it and typing
    // can go on.
    _add->setFocusPolicy(Qt::NoFocus);
    LobbyUi::neon_button(_add, FriendsLook::ACCENT, true);
    connect(_add, &engine::Button::pressed, this, &AddFriendPanel::submit);
    row->add_child(_add);
    column->add_child(row);
    // Starts with the id row hidden until an id arrives. This has to follow the creation of _my_id
    // and _my_id_row, which the call dereferences.
    set_player_id(QString());
}

void AddFriendPanel::set_player_id(const QString& id) {
    _player_id = id;
    // Captures id by value, since the function may run after the caller's reference is gone.
    _my_id->set_text_with([=, this] {
        return engine::Tr::t(QStringLiteral("LOBBY_MY_ID"), {{"id", id}});
    });
    _my_id_row->setVisible(!id.isEmpty());
}

void AddFriendPanel::submit() {
    const QString id = TypedIds::clean(_field->text());
    // Text of spaces alone cleans to nothing, so it sends no signal and stays in the field.
    if (id.isEmpty())
        return;
    // Clears the field before emitting, so a directly connected slot finds it empty and any text
    // that slot puts there is not wiped afterwards. The id is already a separate string: " ab-12 "
    // goes out as "AB-12".
    _field->set_text(QString());
    emit add_requested(id);
}

void AddFriendPanel::call_attention() {
    _field->grab_focus();
    // Stops a flash still running, so that two tweens do not drive the tint at once. The QPointer
    // reads null once the old tween has been deleted.
    if (_flash)
        _flash->kill();
    // Brightens the panel at once, without waiting for the tween's first step; the tween then
    // brings the tint from 1.6 back to the neutral 1 over FLASH_SECONDS.
    set_tint(engine::Tint(1.6f, 1.6f, 1.6f));
    _flash = Motion::tween(this);
    _flash->tween_method([this](const QVariant& v) { set_tint_vector(v.value<QVector4D>()); },
                         QVector4D(1.6f, 1.6f, 1.6f, 1.0f), QVector4D(1, 1, 1, 1), FLASH_SECONDS);
}
