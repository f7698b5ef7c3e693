/*
 * Builds a popup's frame once in the constructor, then appends lines and a close button to its
 * centred column in the order they are asked for. A press on the close button only goes out as the
 * closed signal, so whoever listens has to take the panel down.
 */
#include "ui/plaza/plaza_popup.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

PlazaPopup::PlazaPopup(const QString& name, const QColor& tone)
    : engine::PanelContainer(name), _tone(tone) {
    auto box = Palette::neon_box(tone, QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.97f), 2, 10);
    box->set_content_margins(10);
    add_stylebox_override("panel", box);
    _column = new engine::VBoxContainer(QStringLiteral("Columna"));
    _column->set_separation(6);
    _column->set_alignment(engine::BoxContainer::Align::Center);
    add_child(_column);
}

engine::Label* PlazaPopup::add_line(const QString& name, const QString& text, int size,
                                    const QColor& color, bool plain, double wrap) {
    engine::Label* l = plain ? LobbyUi::plain_label(text, size, color, engine::Label::HAlign::Center)
                             : LobbyUi::label(text, size, color, engine::Label::HAlign::Center);
    l->set_name(name);
    // With wrap at 0 the text is not wrapped; a positive value sets the least width and leaves the
    // height free.
    if (wrap > 0) {
        l->set_autowrap(true);
        l->set_custom_minimum_size(QSizeF(wrap, 0));
    }
    _column->add_child(l);
    return l;
}

engine::Button* PlazaPopup::add_close_button(engine::Control* row) {
    // _close keeps only the latest button: a second call adds another one, and the earlier button
    // stays connected.
    _close = new engine::Button(QString(), QStringLiteral("Cerrar"));
    _close->set_text_key(QStringLiteral("SETTINGS_CLOSE"));
    _close->set_custom_minimum_size(QSizeF(100, 30));
    _close->set_font_size(10);
    _close->setFocusPolicy(Qt::NoFocus);
    _close->set_h_size_flags(engine::Control::SHRINK_CENTER);
    LobbyUi::neon_button(_close, Palette::NEON_CYAN);
    (row ? row : static_cast<engine::Control*>(_column))->add_child(_close);
    connect(_close, &engine::Button::pressed, this, &PlazaPopup::closed);
    return _close;
}
