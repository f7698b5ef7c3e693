/*
 * Builds a centred window for a room invitation and links it to a session in both directions. An
 * incoming message goes through show_invite, which keeps the room code, writes the text and shows
 * the popup. Accepting hides it and emits that code, which the connection made in follow turns
 * into a join request. Declining only hides the popup and sends nothing. An owner that does not
 * call follow has to call show_invite and handle `accepted` itself.
 */
#include "ui/components/invitation_popup.h"

#include "client/session.h"
#include "core/json_util.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/arte/icon_glyph.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

InvitationPopup::InvitationPopup() : engine::Control(QStringLiteral("Invitacion")) {
    // No veil: only the panel takes the pointer, the screen around it stays usable.
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);
    auto* centre = new engine::CenterContainer(QStringLiteral("Centro"));
    centre->set_full_rect();
    centre->set_mouse_filter(MouseFilter::Ignore);
    add_child(centre);
    _window = new engine::PanelContainer(QStringLiteral("Ventana"));
    _window->set_custom_minimum_size(QSizeF(MIN_WIDTH, 0));
    centre->add_child(_window);
    auto box = Palette::neon_box(Palette::NEON_MAGENTA, QColor::fromRgbF(0.1f, 0.04f, 0.16f, 0.96f),
                                 2, 12);
    box->set_content_margins(10);
    _window->add_stylebox_override("panel", box);

    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(10);
    _window->add_child(column);

    IconGlyph* lock = LobbyUi::glyph(QStringLiteral("candado"), Palette::NEON_MAGENTA, 26);
    lock->set_h_size_flags(SHRINK_CENTER);
    column->add_child(lock);

    _text = LobbyUi::label(QString(), 11, Palette::YELLOW, engine::Label::HAlign::Center);
    _text->set_name(QStringLiteral("TextoInvitacion"));
    _text->set_autowrap(true);
    // Wrapped text needs a width to wrap at. The window's 280 less the margins of 10 on each side
    // leaves 260, so 256 fits without widening it.
    _text->set_custom_minimum_size(QSizeF(TEXT_MIN_WIDTH, 0));
    column->add_child(_text);

    auto* row = new engine::HBoxContainer(QStringLiteral("Botones"));
    row->set_separation(8);
    column->add_child(row);
    auto make = [row](const QString& name, const QString& key, bool filled) {
        auto* b = new engine::Button(QString(), name);
        b->set_text_key(key);
        b->set_custom_minimum_size(QSizeF(0, 32));
        b->set_h_size_flags(EXPAND_FILL);
        // A click on a button leaves the keyboard focus where it was on the screen behind.
        b->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(b, Palette::NEON_MAGENTA, filled);
        row->add_child(b);
        return b;
    };
    _accept = make(QStringLiteral("AceptarInvitacion"), QStringLiteral("INVITE_ACCEPT"), true);
    _decline = make(QStringLiteral("RechazarInvitacion"), QStringLiteral("INVITE_DECLINE"), false);
    connect(_accept, &engine::Button::pressed, this, &InvitationPopup::_on_accept);
    connect(_decline, &engine::Button::pressed, this, &InvitationPopup::_on_decline);
    hide();
}

// A second call overwrites both the code and the text, so accepting refers to the invitation shown
// last.
void InvitationPopup::show_invite(const QJsonObject& invite) {
    _code = invite.value(wire::key::CODE).toString();
    const int seats = json::to_int(invite.value(wire::key::SIZE), 0);
    // Only the exact duel size picks the duel text; another size, or a missing one read as 0, gets
    // the general text.
    const QString key = seats == LobbyRules::PVP_SIZE ? QStringLiteral("INVITE_RECEIVED_PVP")
                                                      : QStringLiteral("INVITE_RECEIVED");
    _text->set_text_key(
        key, {{"anfitrion", invite.value(wire::key::HOST).toString()}, {"n", QString::number(seats)}});
    show();
}

void InvitationPopup::follow(Session* session) {
    if (!session)
        return;
    // The guard turns null when the session is destroyed, so both handlers test it before use.
    // Call follow once per session: each call adds its own connections, and a second one would
    // send the join request twice.
    QPointer<Session> guard(session);
    connect(session, &Session::invitation_received, this, [this, guard](const QJsonObject& m) {
        // An invitation that arrives in a room or during a search is dropped, not kept for later.
        if (guard && !guard->room().in_room() && !guard->room().searching())
            show_invite(m);
    });
    connect(this, &InvitationPopup::accepted, session, [guard](const QString& code) {
        if (guard)
            guard->send(wire::type::JOIN_ROOM, {{wire::key::CODE, code}});
    });
}

void InvitationPopup::_on_accept() {
    // Hidden before the signal goes out, so a handler that shows another invitation does not have
    // it hidden again.
    hide();
    emit accepted(_code);
}

void InvitationPopup::_on_decline() {
    hide();
}

void InvitationPopup::_enter_tree() {
    set_full_rect(); // anchors take effect against the parent it has now
}
