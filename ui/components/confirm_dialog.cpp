/*
 * Builds one modal question and refills it for each use. ask() sets the texts, swaps the optional
 * extra control and shows the dialog; the button handlers hide it before they emit, so a listener
 * may ask the next question from inside its handler without that one being hidden again. The tone
 * and the cancel caption are set apart from ask() and therefore last from one question to the
 * next.
 */
#include "ui/components/confirm_dialog.h"
#include "ui/components/modal_layers.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

const QColor& ConfirmDialog::COLOR() {
    return Palette::NEON_CYAN;
}

void ConfirmDialog::show_text(engine::Button* button, const QString& text) {
    // A text that the translation table knows is kept as a key; any other, the empty one included,
    // is shown literally.
    if (!text.isEmpty() && engine::Tr::instance().has(text))
        button->set_text_key(text);
    else
        button->set_text(text);
}

ConfirmDialog::ConfirmDialog(const QString& name) : engine::Control(name) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore); // the veil takes the pointer

    const ModalLayers layers =
        ModalLayers::add_to(this, QColor::fromRgbF(0.02f, 0.02f, 0.08f, 0.75f));
    _veil = layers.veil;
    engine::CenterContainer* centre = layers.centre;

    _window = new engine::PanelContainer(QStringLiteral("Ventana"));
    _window->set_custom_minimum_size(QSizeF(WINDOW_MIN_WIDTH, 0));
    centre->add_child(_window);

    _column = new engine::VBoxContainer(QStringLiteral("Columna"));
    _column->set_separation(8);
    _window->add_child(_column);

    _title = LobbyUi::label(QString(), 14, Palette::TEXT, engine::Label::HAlign::Center);
    _title->set_name(QStringLiteral("TituloConfirmar"));
    _column->add_child(_title);

    _message = LobbyUi::label(QString(), 9, Palette::TEXT_DIM, engine::Label::HAlign::Center);
    _message->set_name(QStringLiteral("MensajeConfirmar"));
    _message->set_autowrap(true);
    _message->set_custom_minimum_size(QSizeF(MESSAGE_MIN_WIDTH, 0));
    _column->add_child(_message);

    auto* buttons = new engine::HBoxContainer(QStringLiteral("Botones"));
    buttons->set_separation(8);
    _column->add_child(buttons);
    auto make_button = [buttons](const QString& button_name) {
        auto* b = new engine::Button(QString(), button_name);
        b->set_custom_minimum_size(QSizeF(0, 30));
        // Both buttons expand alike and so share the width of the row.
        b->set_h_size_flags(EXPAND_FILL);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->add_child(b);
        return b;
    };
    _confirm = make_button(QStringLiteral("Confirmar"));
    _cancel = make_button(QStringLiteral("Cancelar"));
    _cancel->set_text_key(QStringLiteral("CONFIRM_CANCEL"));
    connect(_confirm, &engine::Button::pressed, this, &ConfirmDialog::_on_confirm);
    connect(_cancel, &engine::Button::pressed, this, &ConfirmDialog::_on_cancel);

    // Styles the window and both buttons, so it can run only after all three exist.
    set_tone(COLOR());
    hide();
}

engine::Control* ConfirmDialog::window() const {
    return _window;
}

void ConfirmDialog::set_tone(const QColor& color) {
    _tone = color;
    _window->add_stylebox_override(
        "panel", Palette::neon_box(color, QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.98f), 2, 12));
    LobbyUi::neon_button(_confirm, color, true);
    LobbyUi::neon_button(_cancel, color, false);
}

void ConfirmDialog::set_cancel_text(const QString& text) {
    show_text(_cancel, text);
}

void ConfirmDialog::ask(const QString& title, const QString& message, const QString& confirm_text,
                        engine::Control* extra) {
    LobbyUi::set_label_text(_title, title);
    LobbyUi::set_label_text(_message, message);
    show_text(_confirm, confirm_text);
    // Passing the current extra again must not release it, hence the second test. The guarded
    // pointer reads null if that control was destroyed elsewhere, and then there is nothing to
    // free.
    if (_extra && _extra != extra) {
        engine::Control* old = _extra;
        // Hidden before it is detached, because an item without a parent stays in the scene as a
        // top-level one and could still be drawn until it is freed.
        old->hide();
        old->setParentItem(nullptr);
        old->release();
    }
    _extra = extra;
    if (extra) {
        _column->add_child(extra);
        // With title, message and buttons at 0, 1 and 2, a new extra is appended at 3; the
        // message's index plus one gives 2, which moves it above the buttons.
        const int at = int(_column->childItems().indexOf(_message)) + 1;
        _column->move_child(extra, at);
    }
    show();
}

void ConfirmDialog::_on_confirm() {
    hide();
    emit confirmed();
}

void ConfirmDialog::_on_cancel() {
    hide();
    emit cancelled();
}
