/*
 * Builds the common frame of a selling screen once, on first entering the tree, and wires it to
 * the session. _enter_tree() fixes the order: find the session, build, connect, render, then ask
 * for data. The virtual hooks fill in the body and the screen's own behaviour, and departures go
 * through _go(), which lets the first one win.
 */
#include "ui/kit/sales_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/safe_area.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"

SalesScreen::SalesScreen(const QString& name, const Look& look, Session* session)
    : engine::Control(name), _look(look), _session_node(session) {
    set_full_rect();
}

Session* SalesScreen::_session() const {
    return _session_node.data();
}

void SalesScreen::_enter_tree() {
    // Entering the tree again must not build a second set of children or connect the handlers
    // twice.
    if (_built)
        return;
    _built = true;
    if (!_session_node)
        _session_node = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->music(QStringLiteral("menu"));
    // Comes before connecting and rendering, since the error handler writes to _notice, which is
    // null until then.
    _build();
    if (Session* s = _session()) {
        _connect_common(s);
        _connect(s);
    }
    // The first picture comes from the state already at hand; the request goes out after it, with
    // the handlers connected.
    _render();
    if (Session* s = _session())
        _ask(s);
    set_process(true);
}

void SalesScreen::_build() {
    auto* backdrop = new NetizenWorld;
    backdrop->setObjectName(QStringLiteral("Fondo"));
    backdrop->set_dim(_look.dim);
    add_child(backdrop);
    backdrop->set_full_rect();

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(10, 10, 10, 10);
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    margin->set_full_rect();
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(_look.spacing);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);

    CosmeticUi::ScreenHeader header = CosmeticUi::header(_look.title_key, _look.icon, _look.color);
    _subtitle = header.subtitulo;
    _bits = header.bits;
    connect(header.volver, &engine::Button::pressed, this, &SalesScreen::back);
    column->add_child(header.fila);
    _build_body(column);

    _notice = LobbyUi::label(QString(), 12, Palette::YELLOW, engine::Label::HAlign::Center);
    _notice->setObjectName(QStringLiteral("Aviso"));
    _notice->set_outline(4, Palette::BG_DEEP);
    _notice->set_autowrap(true);
    column->add_child(_notice);

    _confirm = new ConfirmDialog(QStringLiteral("Confirmar"));
    _confirm->set_tone(_look.tone);
    add_child(_confirm);
    add_child(new ReconnectBanner(true));
}

void SalesScreen::_connect_common(Session* s) {
    connect(s, &Session::error_received, this, [this](const QString& code) {
        // A code such as "no_bits" becomes the key "ERR_NO_BITS".
        _notice->set_text_key(QStringLiteral("ERR_") + code.toUpper());
    });
    connect(s, &Session::connection_changed, this, [this, s](bool online) {
        // A drop still under repair keeps the screen and just renders again; a final one takes the
        // session offline and leaves without rendering.
        if (!online && !s->is_reconnecting()) {
            s->go_offline();
            _go(QString::fromLatin1(Screens::LOGIN));
            return;
        }
        _render();
    });
}

void SalesScreen::back() {
    _go(QString::fromLatin1(Screens::MAIN_LOBBY));
}

void SalesScreen::_go(const QString& path) {
    if (!_leaving_to.isEmpty() || !is_inside_tree() || is_releasing())
        return;
    // Recorded before change_to(), so a second departure during the switch is refused by the check
    // above.
    _leaving_to = path;
    Session* s = _session();
    if (s && s->screen_host())
        s->screen_host()->change_to(path);
}
