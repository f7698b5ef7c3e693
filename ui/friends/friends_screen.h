#pragma once

#include "ui/components/player_screen.h"

#include <QJsonObject>
#include <QPointer>

namespace engine {
class Button;
class HBoxContainer;
class ScrollContainer;
class VBoxContainer;
} // namespace engine
class AddFriendPanel;
class BlockedPanel;
class ConfirmDialog;
class FriendInviteDialog;
class FriendRequestsPanel;
class FriendsListPanel;
class FriendsToast;
class InvitationPopup;
class Session;

// The friends screen: the list of friends with their states over the night plaza, and a side
// column to add a friend by player id, answer requests and unblock players. It never asks for
// the list: it rebuilds itself from Session's friends record at every friends_changed.
//
// Sends, through Session: "agregar_amigo" (add), "responder_amistad" (accept or decline),
// "quitar_amigo" (after the remove dialog), "desbloquear", "unirse_sala" (an accepted
// invitation) and, through invite_to_new_room, "crear_sala" then "invitar"; the report dialog
// sends its own "reportar" and "bloquear". Server refusals show as "ERR_<CODE>" toasts.
//
// Leaves once (PlayerScreen's way out): Back to the main lobby, a room to the rooms screen, a
// connection lost for good to the sign-in screen.
class FriendsScreen : public PlayerScreen {
    Q_OBJECT
public:
    // Below this width the side column goes under the list.
    static constexpr double NARROW_WIDTH = 640.0;
    static constexpr double SIDE_WIDTH = 222.0;

    // `session` nullptr uses the tree's "Session" node.
    explicit FriendsScreen(Session* session = nullptr);

    FriendsListPanel* list() const { return _list; }
    AddFriendPanel* add_panel() const { return _add; }
    FriendRequestsPanel* requests() const { return _requests; }
    BlockedPanel* blocked() const { return _blocked; }
    FriendsToast* toast() const { return _toast; }
    ConfirmDialog* confirm_dialog() const { return _confirm; }
    FriendInviteDialog* invite_dialog() const { return _invite; }
    InvitationPopup* invitation() const { return _invitation; }
    // The friend awaiting the remove confirmation ({} when none).
    QJsonObject removing() const { return _removing; }

    void refresh();
    void back();

protected:
    void _first_enter() override;
    void _on_resized() override;

private:
    void _build();
    engine::Control* _build_side();
    void _build_popups();
    void _connect_session();
    void _connect_sections();
    void _arrange();
    void _ask_remove(const QJsonObject& entry);
    void _report(const QJsonObject& entry);

    bool _narrow = false;
    QJsonObject _removing;

    engine::VBoxContainer* _column = nullptr;
    engine::HBoxContainer* _body = nullptr;
    engine::ScrollContainer* _side_scroll = nullptr;
    FriendsListPanel* _list = nullptr;
    AddFriendPanel* _add = nullptr;
    FriendRequestsPanel* _requests = nullptr;
    BlockedPanel* _blocked = nullptr;
    FriendsToast* _toast = nullptr;
    ConfirmDialog* _confirm = nullptr;
    FriendInviteDialog* _invite = nullptr;
    InvitationPopup* _invitation = nullptr;
};
