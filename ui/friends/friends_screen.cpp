/*
 * Builds the friends screen once, connects its panels to Session and keeps them showing the
 * current record. A player's action travels from a panel's signal, in some cases through a dialog,
 * to a call on Session; the panels are not edited on the way, but filled again by refresh(). The
 * widgets and popups have to exist before the connect steps, which use them as senders and
 * receivers. The side column is the one part that changes parent later, when the width crosses the
 * narrow limit.
 */
#include "ui/friends/friends_screen.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/arte/avatar.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/report_dialog.h"
#include "ui/friends/add_friend_panel.h"
#include "ui/friends/blocked_panel.h"
#include "ui/friends/friend_requests_panel.h"
#include "ui/friends/friends_list_panel.h"
#include "ui/friends/friends_look.h"
#include "ui/friends/friends_toast.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QJsonArray>

using engine::Tr;

FriendsScreen::FriendsScreen(Session* session)
    : PlayerScreen(QStringLiteral("FriendsScreen"), session) {}

// ---- entering ----

void FriendsScreen::_first_enter() {
    _build();
    _build_popups();
    enter_menu();
    _connect_sections();
    _connect_session();
    _arrange();
    // The first fill uses the record Session already holds; the signals connected above bring only
    // later changes.
    refresh();
}

void FriendsScreen::_build() {
    // The plaza is the screen's night city; behind the panels a plain fill is far cheaper.
    _column = build_frame(-1, 6);
    _column->set_mouse_filter(MouseFilter::Ignore);

    auto* top = new engine::HBoxContainer(QStringLiteral("Arriba"));
    auto* back_button = new engine::Button(QString(), QStringLiteral("Volver"));
    back_button->set_text_key(QStringLiteral("NAV_BACK"));
    LobbyUi::neon_button(back_button, Palette::NEON_CYAN);
    back_button->setFocusPolicy(Qt::NoFocus);
    back_button->set_custom_minimum_size(QSizeF(90, 30));
    connect(back_button, &engine::Button::pressed, this, &FriendsScreen::back);
    top->add_child(back_button);
    _column->add_child(top);

    _body = new engine::HBoxContainer(QStringLiteral("Cuerpo"));
    _body->set_separation(8);
    _body->set_v_size_flags(EXPAND_FILL);
    _body->set_mouse_filter(MouseFilter::Ignore);
    _column->add_child(_body);
    _list = new FriendsListPanel;
    _body->add_child(_list);
    // The side column starts beside the list; _arrange moves it under the list if the screen is
    // narrow.
    _body->add_child(_build_side());

    _toast = new FriendsToast;
    // A child of the screen and not of the column, because the toast works out its own position
    // from its parent's size.
    add_child(_toast);
}

engine::Control* FriendsScreen::_build_side() {
    // The column scrolls when its panels outgrow a short screen.
    _side_scroll = new engine::ScrollContainer(QStringLiteral("DesplazarLateral"));
    _side_scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    _side_scroll->set_custom_minimum_size(QSizeF(SIDE_WIDTH, 0));
    auto* side = new engine::VBoxContainer(QStringLiteral("Lateral"));
    side->set_separation(6);
    FriendsLook::scroll_lane(_side_scroll, side);
    _add = new AddFriendPanel;
    side->add_child(_add);
    _requests = new FriendRequestsPanel;
    side->add_child(_requests);
    _blocked = new BlockedPanel;
    side->add_child(_blocked);
    return _side_scroll;
}

// The popups hang from the screen itself, so moving the side column between containers does not
// touch them.
void FriendsScreen::_build_popups() {
    _invitation = new InvitationPopup;
    _invitation->set_name(QStringLiteral("Invitacion"));
    add_child(_invitation);
    _confirm = new ConfirmDialog(QStringLiteral("Confirmar"));
    add_child(_confirm);
    _invite = new FriendInviteDialog(QStringLiteral("InvitarAmigo"));
    add_child(_invite);
}

// The panels only report what was asked for, and the calls to Session are made here. Each handler
// asks for session() again and checks it, so an action taken without a session does nothing.
void FriendsScreen::_connect_sections() {
    // An invitation takes two steps: the dialog receives the friend here and answers later through
    // invite_confirmed with the number of players and the id.
    connect(_list, &FriendsListPanel::invite_requested, _invite, &FriendInviteDialog::ask_invite);
    connect(_list, &FriendsListPanel::report_requested, this, &FriendsScreen::_report);
    connect(_list, &FriendsListPanel::remove_requested, this, &FriendsScreen::_ask_remove);
    connect(_list, &FriendsListPanel::more_requested, _add, &AddFriendPanel::call_attention);
    connect(_add, &AddFriendPanel::add_requested, this, [this](const QString& id) {
        if (Session* s = session())
            s->add_friend(id);
    });
    connect(_requests, &FriendRequestsPanel::answered, this, [this](const QString& id, bool accept) {
        if (Session* s = session())
            s->answer_friend_request(id, accept);
    });
    connect(_blocked, &BlockedPanel::unblock_requested, this, [this](const QString& id) {
        if (Session* s = session())
            s->unblock(id);
    });
    connect(_invite, &FriendInviteDialog::invite_confirmed, this, [this](int players, const QString& id) {
        if (Session* s = session())
            s->invite_to_new_room(players, id);
    });
    connect(_confirm, &ConfirmDialog::confirmed, this, [this] {
        // The id has to be read before _removing is cleared, or it would be empty and nobody would
        // be removed. Clearing it also makes a second confirmed signal without a new question do
        // nothing.
        const QString id = _removing.value(wire::key::PLAYER_ID).toString();
        _removing = {};
        if (Session* s = session(); s && !id.isEmpty())
            s->remove_friend(id);
    });
    // Cancelling forgets the entry, so removing() no longer names a friend once the question is
    // closed.
    connect(_confirm, &ConfirmDialog::cancelled, this, [this] { _removing = {}; });
}

void FriendsScreen::_connect_session() {
    Session* s = session();
    // Without a session no signal is connected and the invitation popup is not told to follow one;
    // the screen still stands, with its panels unfilled.
    if (!s)
        return;
    _invitation->follow(s);
    connect(s, &Session::friends_changed, this, &FriendsScreen::refresh);
    // refresh() also passes on the player id and the online flag, so it runs on a welcome as well
    // as on a new friends record.
    connect(s, &Session::welcomed, this, &FriendsScreen::refresh);
    // Player text goes into the texts as typed.
    connect(s, &Session::friend_request_received, this, [this](const QJsonObject& request) {
        _toast->show_text(Tr::t(QStringLiteral("FRIENDS_REQUEST_RECEIVED"),
                                {{"nombre", request.value(wire::key::NAME).toString()}}));
    });
    connect(s, &Session::friend_request_sent, this, [this](const QString& player) {
        _toast->show_text(Tr::t(QStringLiteral("FRIENDS_REQUEST_SENT"), {{"nombre", player}}));
    });
    connect(s, &Session::error_received, this, [this](const QString& code) {
        _toast->show_text(ServerErrorText::text(code));
    });
    // Being in a room leads away from here, whichever action led to it; an empty room object is
    // ignored, so it does not leave the screen.
    connect(s, &Session::room_changed, this, [this](const QJsonObject& room) {
        if (!room.isEmpty())
            go(QString::fromLatin1(Screens::PRIVATE_ROOMS));
    });
    connect(s, &Session::connection_changed, this, [this](bool online) {
        // The panels are filled again only when follow_connection returns true; the list then
        // receives the current online flag.
        if (follow_connection(online))
            refresh();
    });
}

// ---- showing ----

void FriendsScreen::refresh() {
    Session* s = session();
    // refresh() is public, so a call can come before the panels exist; the built() check keeps
    // their null pointers from being used.
    if (!s || !built())
        return;
    const QJsonObject& record = s->social().friends;
    _add->set_player_id(s->account().player_id);
    _list->show_friends(record, s->connection().online);
    // A record without these keys gives empty arrays, so both panels are still called, with no
    // entries.
    _requests->show_requests(record.value(wire::key::REQUESTS).toArray());
    _blocked->show_blocked(record.value(wire::key::BLOCKED).toArray());
}

void FriendsScreen::_on_resized() {
    // _arrange uses _side_scroll, which is null until _build has run, so an earlier resize is
    // skipped.
    if (built())
        _arrange();
}

// A narrow screen stacks the side column under the list, which then has the whole width.
void FriendsScreen::_arrange() {
    // A width of exactly 640 still counts as wide.
    const bool narrow = size().width() < NARROW_WIDTH;
    // Most resizes end here: going from 800 to 700 changes nothing, while 700 to 600 moves the
    // column. A column without a parent is placed whatever the mode was.
    if (narrow == _narrow && _side_scroll->parentItem())
        return;
    _narrow = narrow;
    // Taken out of its old container before it joins the other. This does not delete it, so the
    // pointer and the panels inside stay valid.
    _side_scroll->setParentItem(nullptr);
    if (narrow) {
        _column->add_child(_side_scroll);
        // Stacked under the list, the column does not scroll by itself. Both branches set the
        // mode, because the other layout's setting would otherwise stay in force.
        _side_scroll->set_v_mode(engine::ScrollContainer::Mode::Disabled);
    } else {
        _body->add_child(_side_scroll);
        _side_scroll->set_v_mode(engine::ScrollContainer::Mode::Auto);
    }
}

// ---- what the player does ----

void FriendsScreen::_ask_remove(const QJsonObject& entry) {
    // Kept until the dialog answers, since confirmed brings no argument and its handler reads the
    // id from here. Asking about another friend replaces the entry, so only the last one asked
    // about can be removed.
    _removing = entry;
    _confirm->ask(Tr::t(QStringLiteral("FRIENDS_REMOVE_TITLE"), {{"nombre", entry.value("nombre").toString()}}),
                  QStringLiteral("FRIENDS_REMOVE_MSG"), QStringLiteral("FRIENDS_REMOVE"));
}

void FriendsScreen::_report(const QJsonObject& entry) {
    const QString player = entry.value(wire::key::NAME).toString();
    QString look = entry.value(wire::key::NETIZEN).toString();
    // An entry that carries no look gets a colour worked out from the name, so the dialog is not
    // handed an empty one.
    if (look.isEmpty())
        look = Avatar::color_for(player);
    // "amigo" can be fixed at true because this slot is reached from the friends list alone.
    ReportDialog::open_on(this, {{"nombre", player},
                                 {"id_jugador", entry.value(wire::key::PLAYER_ID).toString()},
                                 {"color", look},
                                 {"amigo", true}});
}

void FriendsScreen::back() {
    go(QString::fromLatin1(Screens::MAIN_LOBBY));
}
