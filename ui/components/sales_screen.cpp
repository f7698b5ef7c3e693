/*
 * Builds the column of header, body and notice once, connects it to the session and redraws it
 * when the connection changes. _first_enter() sets the order: find the session, build, connect,
 * render, then ask. The subclass hooks are called from that sequence, and from then on _process()
 * runs the countdown.
 */
#include "ui/components/sales_screen.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "ui/components/confirm_dialog.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

SalesScreen::SalesScreen(const QString& name, const Look& look, Session* session)
    : PlayerScreen(name, session), _look(look) {}

Session* SalesScreen::_session() const {
    // Null once the session is destroyed, so callers check it.
    return _session_node.data();
}

void SalesScreen::_first_enter() {
    _session_node = session();
    // Built before connecting, as the handlers write to _notice.
    _build();
    enter_menu();
    if (Session* s = _session()) {
        _connect_common(s);
        _connect(s);
    }
    _render();
    // Sent last, so the answer finds its handlers connected and the screen drawn.
    if (Session* s = _session())
        _ask(s);
    set_process(true);
}

void SalesScreen::_process(double) {
    _tick_countdown();
}

void SalesScreen::_build() {
    engine::VBoxContainer* column = build_frame(_look.dim, _look.spacing);
    column->set_mouse_filter(MouseFilter::Ignore);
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

    // A child of the screen, not of the column, so it takes up no row there.
    _confirm = new ConfirmDialog(QStringLiteral("Confirmar"));
    _confirm->set_tone(_look.tone);
    add_child(_confirm);
}

void SalesScreen::_connect_common(Session* s) {
    connect(s, &Session::error_received, this, [this](const QString& code) {
        _notice->set_text_key(ServerErrorText::key(code));
    });
    connect(s, &Session::connection_changed, this, [this](bool online) {
        if (follow_connection(online))
            _render();
    });
}

void SalesScreen::back() {
    go(QString::fromLatin1(Screens::MAIN_LOBBY));
}
