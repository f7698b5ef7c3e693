#include "ui/plaza/plaza_screen.h"

#include "engine/label.h"
#include "engine/tr.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_art.h"

#include <algorithm>

void PlazaScreen::_build_hud() {
    _toast = LobbyUi::label(QString(), 12, Palette::TEXT, engine::Label::HAlign::Center);
    _toast->set_name(QStringLiteral("Aviso"));
    _toast->set_outline(4, PlazaArt::c(QStringLiteral("noche")));
    _toast->set_autowrap(true);
    _toast->set_mouse_filter(MouseFilter::Ignore);
    _toast->setVisible(false);
    add_child(_toast);
}

void PlazaScreen::show_toast(const QString& key, const QVariantMap& args) {
    if (!_toast)
        return;
    _toast->set_text_key(key, args);
    const double width = std::min(size().width() - 24, 520.0);
    _toast->set_size(QSizeF(width, _toast->minimum_size().height()));
    _toast->setPos(std::round((size().width() - width) / 2), std::round(size().height() * 0.7));
    _toast->setOpacity(1.0);
    _toast->setVisible(true);
    _toast_left = 2.2;
}

void PlazaScreen::_hide_toast_if(const QString& key) {
    if (_toast && _toast->text_key() == key)
        _toast->setVisible(false);
}

void PlazaScreen::_step_toast(double dt) {
    // Toasts fade only once the own figure exists: the entering one waits for the snapshot.
    if (!_toast || _toast_left <= 0)
        return;
    _toast_left -= dt;
    _toast->setOpacity(std::clamp(2 * _toast_left, 0.0, 1.0));
    if (_toast_left <= 0)
        _toast->setVisible(false);
}

void PlazaScreen::_refresh_head() { _refresh_screen(); }
