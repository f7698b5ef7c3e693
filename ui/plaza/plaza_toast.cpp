/*
 * A label driven by a countdown: both show calls set the text and then call _show, which sizes,
 * centres and refills _left, while step drains it and derives the opacity from it.
 */
#include "ui/plaza/plaza_toast.h"

#include "ui/art_palette.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QtGlobal>

#include <cmath>

PlazaToast::PlazaToast() : engine::Label(QString(), QStringLiteral("Aviso")) {
    set_font_size(11);
    set_font_color(Palette::YELLOW);
    set_outline(4, ArtPalette::c(QStringLiteral("noche")));
    set_h_align(HAlign::Center);
    set_mouse_filter(MouseFilter::Ignore);
    hide_now();
}

void PlazaToast::show_text(const QString& text) {
    LobbyUi::set_plain_text(this, text);
    _show();
}

void PlazaToast::show_key(const QString& key, const QVariantMap& args) {
    set_text_key(key, args);
    _show();
}

void PlazaToast::hide_now() {
    _left = 0.0;
    setOpacity(0.0);
    setVisible(false);
}

void PlazaToast::_show() {
    // Measured after the text is set; the centring below uses this size and is redone only with
    // the next message.
    const QSizeF own = minimum_size();
    set_size(own);
    if (auto* parent = dynamic_cast<engine::Control*>(parentItem())) {
        const QSizeF room = parent->size();
        setPos(std::round((room.width() - own.width()) / 2),
               std::round((room.height() - own.height()) / 2));
    }
    _left = SECONDS;
    setOpacity(1.0);
    setVisible(true);
    move_to_front();
}

void PlazaToast::step(double dt) {
    if (_left <= 0.0)
        return;
    _left = std::max(0.0, _left - dt);
    // With 0.5 s or more left the opacity is 1; with 0.2 s left it is 0.4.
    setOpacity(qBound(0.0, 2.0 * _left, 1.0));
    if (_left <= 0.0)
        setVisible(false);
}
