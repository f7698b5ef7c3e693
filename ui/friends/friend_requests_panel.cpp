/*
 * Turns a JSON array of requests into rows that each carry an accept and a decline button. The
 * constructor builds the title and the row box once; show_requests then replaces the content of
 * that box on each call, with rows from _row or with a single line of text. Both buttons of a row
 * end in the same signal, and the list itself changes when show_requests is next called, not on
 * the press.
 */
#include "ui/friends/friend_requests_panel.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "net/wire.h"
#include "ui/arte/avatar.h"
#include "ui/arte/netizen_art.h"
#include "ui/components/card_rows.h"
#include "ui/friends/friends_look.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"
#include "ui/palette.h"

#include <QJsonObject>

FriendRequestsPanel::FriendRequestsPanel(const QString& name) : engine::PanelContainer(name) {
    FriendsLook::style_panel(this, Palette::NEON_MAGENTA);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    add_child(column);
    _title = FriendsLook::title(Palette::NEON_MAGENTA);
    column->add_child(_title);
    _rows = new engine::VBoxContainer(QStringLiteral("Filas"));
    _rows->set_separation(4);
    column->add_child(_rows);
    // Needs _title and _rows, so it stays at the end; it puts the empty line in place before the
    // first data comes.
    show_requests({});
}

void FriendRequestsPanel::show_requests(const QJsonArray& requests) {
    CardRows::clear(_rows);
    _title->set_text_key(QStringLiteral("FRIENDS_REQUESTS_TITLE"), {{"n", int(requests.size())}});
    // The empty line goes into _rows like a request row, so the clear at the start of the next
    // call covers it too and it cannot stand beside real requests.
    if (requests.isEmpty()) {
        engine::Label* none =
            LobbyUi::label(QStringLiteral("FRIENDS_REQUESTS_NONE"), 10, Palette::TEXT_DIM);
        none->set_name(QStringLiteral("Ninguna"));
        none->set_autowrap(true);
        _rows->add_child(none);
        return;
    }
    for (const QJsonValue& v : requests)
        _rows->add_child(_row(v.toObject()));
}

engine::Control* FriendRequestsPanel::_row(const QJsonObject& request) {
    const QString id = request.value(wire::key::PLAYER_ID).toString();
    const QString player = request.value(wire::key::NAME).toString();
    QString look = request.value(wire::key::NETIZEN).toString();
    // A missing key reads as an empty string, so an entry without a look and one with an empty
    // look both take the fallback chosen from the player's name.
    if (look.isEmpty())
        look = Avatar::color_for(player);
    auto* row = new engine::HBoxContainer(QStringLiteral("Solicitud_") + id);
    row->set_separation(6);
    engine::Control* portrait = NetizenArt::portrait_box(look);
    portrait->set_v_size_flags(SHRINK_CENTER);
    row->add_child(portrait);
    auto* texts = new engine::VBoxContainer(QStringLiteral("Textos"));
    texts->set_separation(2);
    // The text column takes the width the portrait leaves, and the buttons sit inside it under the
    // name rather than in a third column.
    texts->set_h_size_flags(EXPAND_FILL);
    row->add_child(texts);
    texts->add_child(CardRows::name_label(player, request.value(wire::key::STYLE).toString(), 12, Palette::TEXT));
    auto* buttons = new engine::HBoxContainer(QStringLiteral("Botones"));
    buttons->set_separation(4);
    engine::Button* accept = FriendsLook::small_button(
        QStringLiteral("Aceptar"), QStringLiteral("FRIENDS_ACCEPT"), Palette::GREEN, true);
    // The flag tells the two answers apart: true here, false from the decline button. The id is
    // captured by value because the request object does not outlive the building of the row.
    connect(accept, &engine::Button::pressed, this, [this, id] { emit answered(id, true); });
    buttons->add_child(accept);
    engine::Button* decline = FriendsLook::small_button(
        QStringLiteral("Rechazar"), QStringLiteral("FRIENDS_DECLINE"), Palette::TEXT_DIM);
    connect(decline, &engine::Button::pressed, this, [this, id] { emit answered(id, false); });
    buttons->add_child(decline);
    texts->add_child(buttons);
    return row;
}
