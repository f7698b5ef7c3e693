#pragma once

#include "engine/control.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class ConfirmDialog;
class FriendInviteDialog;
class InvitationPopup;
class LastResultPopup;
class LeaderboardPreview;
class LobbySidebar;
class MatchmakingOverlay;
class MatchmakingPanel;
class NetizenWorld;
class NoticeCard;
class NotificationsPanel;
class OnlineFriendsPanel;
class PlayerHeader;
class PrivateRoomEntry;
class ReconnectBanner;
class Session;
class SettingsPanel;
namespace engine {
class BoxContainer;
class Label;
class ScrollContainer;
class Tween;
} // namespace engine

// The hub of the client: the player's header, the section column, the four cards over the city
// backdrop, and every way out of it. It reads the tree's "Session" node and sends only through
// it ("unirse_sala" directly, when an invitation is accepted); it changes screen through the
// session's screen host, at most once (the first departure wins, later ones are dropped).
//
// Work is split by concern:
//   main_lobby.cpp          the scene's nodes, entry, backdrop figures, toast
//   main_lobby_layout.cpp   the layout rule: compact columns, and the phone's single page
//   main_lobby_routing.cpp  routing on server state, sections, search, invitations, notices
class MainLobby : public engine::Control {
    Q_OBJECT
public:
    static constexpr double COMPACT_BELOW = 740.0;
    // Usable width below which the lobby is one column that scrolls: header, cards, sections.
    static constexpr double PHONE_BELOW = 600.0;
    static constexpr double SIDEBAR_WIDTH[2] = {134, 134}; // normal, compact
    static constexpr double RIGHT_WIDTH[2] = {184, 144};
    static constexpr double FOUND_DELAY = 0.8;
    static constexpr double TOAST_HOLD = 2.0;
    static constexpr double TOAST_FADE = 0.4;
    static constexpr double FIGURES_FROM_HEIGHT = 60.0;

    MainLobby();

    // "pvp" for the duel's size, else "educativo".
    static QString mode_for(int players);

    bool leaving() const { return _leaving; }
    bool compact() const { return _compact; }
    bool phone() const { return _phone; }
    int offer_players() const { return _offer_players; }

    // The nodes, for the screen's tests.
    LobbySidebar* sidebar() const { return _sidebar; }
    PlayerHeader* header() const { return _header; }
    MatchmakingPanel* matchmaking() const { return _matchmaking; }
    PrivateRoomEntry* private_room() const { return _private_room; }
    LeaderboardPreview* ranking() const { return _ranking; }
    OnlineFriendsPanel* friends() const { return _friends; }
    SettingsPanel* settings() const { return _settings; }
    engine::Label* toast() const { return _toast; }
    NetizenWorld* backdrop() const { return _backdrop; }
    // The phone's page ("Pagina"), shown only in the phone layout.
    engine::ScrollContainer* page() const { return _page; }
    engine::Control* scene_window() const { return _window; }
    MatchmakingOverlay* search_overlay() const { return _overlay; }
    InvitationPopup* invitation() const { return _invitation; }
    FriendInviteDialog* invite_dialog() const { return _invite_dialog; }
    ConfirmDialog* practice_offer() const { return _offer; }
    NotificationsPanel* notifications() const { return _notifications; }
    LastResultPopup* last_result() const { return _last_result; }
    NoticeCard* notice_cards() const { return _notice_cards; }

    // The toast line: full opacity for TOAST_HOLD s, then a fade; a newer one restarts it.
    void show_toast(const QString& key, const QVariantMap& args = {});
    // The layout rule for a viewport of this size.
    void apply_layout(const QSizeF& viewport);

protected:
    void _enter_tree() override;

private:
    // main_lobby.cpp
    void _build_scene();
    void _build_overlays();
    void _wire_cards();
    void _place_figures();
    void _play_entrance();
    void _clear_toast();
    // main_lobby_layout.cpp
    void _build_page();
    void _arrange(bool phone);
    // main_lobby_routing.cpp
    void _connect_session();
    void _go(const QString& path);
    void _found(const QString& path);
    void _on_room(const QJsonObject& room);
    void _on_connection(bool online);
    void _on_section(const QString& section);
    void _search(int players);
    void _on_invitation(const QJsonObject& invite);
    void _accept_invitation(const QString& code);
    void _ask_name();
    void _show_pending_result();
    void _take_notices();
    void _refresh_header();
    void _refresh_alerts();
    void _refresh_search();
    void _refresh_ranking();
    void _refresh_friends();
    void _redirect();
    void _pulse_matchmaking();

    QPointer<Session> _session;
    bool _entered = false;
    bool _leaving = false;
    bool _compact = false;
    bool _phone = false;
    int _offer_players = 0;

    NetizenWorld* _backdrop = nullptr;
    engine::Control* _margin = nullptr;
    engine::BoxContainer* _main = nullptr;
    engine::BoxContainer* _cards = nullptr;
    engine::ScrollContainer* _page = nullptr;
    engine::BoxContainer* _page_column = nullptr;
    bool _arranged = false;
    engine::Control* _sidebar_column = nullptr;
    engine::Control* _right_column = nullptr;
    engine::Control* _window = nullptr;
    LobbySidebar* _sidebar = nullptr;
    PlayerHeader* _header = nullptr;
    MatchmakingPanel* _matchmaking = nullptr;
    PrivateRoomEntry* _private_room = nullptr;
    LeaderboardPreview* _ranking = nullptr;
    OnlineFriendsPanel* _friends = nullptr;
    SettingsPanel* _settings = nullptr;
    engine::Label* _toast = nullptr;
    QPointer<engine::Tween> _toast_tween;

    MatchmakingOverlay* _overlay = nullptr;
    InvitationPopup* _invitation = nullptr;
    FriendInviteDialog* _invite_dialog = nullptr;
    ConfirmDialog* _offer = nullptr;
    NotificationsPanel* _notifications = nullptr;
    LastResultPopup* _last_result = nullptr;
    ReconnectBanner* _banner = nullptr;
    NoticeCard* _notice_cards = nullptr;
};
