/*
 * Session signals and the player's choices are turned here into a change of screen, an overlay or
 * a refreshed card. Departures meet in _go, which lets the first one through; _found may put a
 * short "found" display before it. The refresh methods take no data from the signals but read the
 * session's current state, so they can be called at any time and in any order. State from before
 * the lobby was entered is picked up by _redirect, _take_notices and _ask_name.
 */
#include "ui/main_lobby/main_lobby.h"

#include "client/session.h"
#include "engine/button.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/last_result_popup.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/components/notice_card.h"
#include "ui/components/screen_exit.h"
#include "ui/found_match.h"
#include "ui/main_lobby/leaderboard_preview.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/notifications.h"
#include "ui/main_lobby/online_friends_panel.h"
#include "ui/main_lobby/player_header.h"
#include "ui/motion.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QJsonArray>

// Sizes other than the duel's, 0 included, give "educativo". The result also keys the tutorial
// marks and, in upper case, the text of the practice offer.
QString MainLobby::mode_for(int players) {
    return players == LobbyRules::PVP_SIZE ? QStringLiteral("pvp") : QStringLiteral("educativo");
}

void MainLobby::_connect_session() {
    Session* s = _session;
    if (!s)
        return;
    // With the lobby as context object, Qt drops these connections when it is destroyed, so the
    // lambdas cannot run on a dead screen.
    connect(s, &Session::profile_changed, this, [this] { _refresh_header(); });
    // The name is asked for here as well as on entry, because _ask_name does nothing while offline
    // and the welcome may come later.
    connect(s, &Session::welcomed, this, [this] {
        _refresh_header();
        if (_session)
            _session->request_ranking();
        _ask_name();
    });
    connect(s, &Session::ranking_changed, this, &MainLobby::_refresh_ranking);
    connect(s, &Session::friends_changed, this, &MainLobby::_refresh_friends);
    connect(s, &Session::search_changed, this, &MainLobby::_refresh_search);
    connect(s, &Session::friend_request_received, this, [this](const QJsonObject& request) {
        // The requester's name goes into the text as typed.
        show_toast(QStringLiteral("FRIENDS_REQUEST_RECEIVED"),
                   {{"nombre", request.value(wire::key::NAME).toString()}});
    });
    connect(s, &Session::room_changed, this, &MainLobby::_on_room);
    connect(s, &Session::loading_changed, this, [this] { _found(Screens::LOADING); });
    FoundMatch::follow(this, s, [this](const QString& path) { _found(path); });
    connect(s, &Session::invitation_received, this, &MainLobby::_on_invitation);
    // Needs the popup made by _build_overlays, which therefore has to run first.
    _last_result->follow(s);
    connect(s, &Session::error_received, this, [this](const QString& code) {
        show_toast(ServerErrorText::key(code));
    });
    connect(s, &Session::connection_changed, this, &MainLobby::_on_connection);
    connect(s, &Session::notices_changed, this, &MainLobby::_take_notices);
}

// ---- departures ----

void MainLobby::_go(const QString& path) {
    // A delayed call may arrive when another route has won or the lobby has left the tree; both
    // cases are dropped.
    if (_leaving || !tree())
        return;
    // Set before the exit is arranged, so a second signal in the same frame already finds the
    // lobby leaving.
    _leaving = true;
    ScreenExit::at_frame_end(this, _session, path);
}

void MainLobby::_found(const QString& path) {
    if (_leaving)
        return;
    // Without the search overlay on screen there is nothing to announce, and the departure is
    // immediate.
    if (!_overlay->isVisible()) {
        _go(path);
        return;
    }
    // _leaving stays false during the 0.8 s wait, so another route can still win. If a private
    // room sends the player away after 0.3 s, the delayed _go finds _leaving set and does nothing.
    _overlay->show_found();
    // The node-bound wait is dropped with the screen; _go drops it once another route won.
    after(FOUND_DELAY, [this, path] { _go(path); });
}

void MainLobby::_on_room(const QJsonObject& room) {
    // An empty object means there is no room to go to.
    if (room.isEmpty() || _leaving)
        return;
    // A room the player has just asked to leave is not one to go back to.
    if (_session && !_session->abandoned_room().isEmpty() &&
        room.value(wire::key::CODE).toString() == _session->abandoned_room())
        return;
    // Both kinds lead to the same screen. A public room goes through _found so that a visible
    // search can show its result first; a private one leaves directly.
    if (room.value(wire::key::PUBLIC).toBool())
        _found(Screens::PRIVATE_ROOMS);
    else
        _go(Screens::PRIVATE_ROOMS);
}

void MainLobby::_on_connection(bool online) {
    // The helper gets _go as its way out, so a departure it asks for obeys the same first-one-wins
    // rule. The cards are refreshed when it returns true.
    if (!_session ||
        !ScreenExit::follow_connection(_session, online, [this](const QString& path) { _go(path); }))
        return;
    _refresh_search();
    _refresh_ranking();
    _refresh_friends();
}

void MainLobby::_redirect() {
    if (!_session || _leaving)
        return;
    // The game's screen is tested before the room, so a player who has both returns to the game
    // and not to the room.
    const QString screen = _session->game_screen();
    if (!screen.isEmpty()) {
        _go(screen);
        return;
    }
    const RoomState& room = _session->room();
    // The room the player asked to leave is skipped, as in _on_room; otherwise entering the lobby
    // would lead straight back into it.
    if (room.in_room() && room.code() != _session->abandoned_room())
        _go(Screens::PRIVATE_ROOMS);
}

// ---- sections and search ----

void MainLobby::_on_section(const QString& section) {
    // Where sales are hidden nothing leads to them, whoever asks for the section.
    const bool sales = section == QLatin1String("pase") || section == QLatin1String("tienda");
    if (sales && _session && _session->sales_hidden())
        return;
    // The lobby is already this section, so the press marks it and draws the eye to the
    // matchmaking card. An id that matches no branch does nothing.
    if (section == QLatin1String("inicio")) {
        _sidebar->set_active(section);
        _pulse_matchmaking();
    } else if (section == QLatin1String("salas")) {
        _go(Screens::SALAS);
    } else if (section == QLatin1String("pase")) {
        _go(Screens::PASS);
    } else if (section == QLatin1String("tienda")) {
        _go(Screens::SHOP);
    } else if (section == QLatin1String("personalizacion")) {
        // The items are marked as seen as well as the dot cleared: _refresh_alerts derives the dot
        // from that mark and would otherwise light it again.
        Notifications::mark_items_seen(_session);
        _sidebar->set_dot(section, false);
        NetizenPicker::open_on(this);
    } else if (section == QLatin1String("carrera")) {
        _go(Screens::CAREER);
    } else if (section == QLatin1String("plaza")) {
        // This section needs a live connection; offline the player stays here and is told so.
        if (_session && _session->connection().online)
            _go(Screens::PLAZA);
        else
            show_toast(QStringLiteral("PLAZA_OFFLINE"));
    }
}

void MainLobby::_pulse_matchmaking() {
    const QSizeF size = _matchmaking->size();
    // Scaling about the centre makes the card grow evenly. A 200 by 80 card has its pivot at (100,
    // 40) and at 1.04 gains 4 on the left and right. The size is read on each pulse because the
    // layout can change it.
    _matchmaking->set_pivot(QPointF(size.width() / 2.0, size.height() / 2.0));
    engine::Tween* t = Motion::tween(_matchmaking);
    t->tween_property(_matchmaking, "scale_xy", QPointF(1.04, 1.04), 0.12);
    t->tween_property(_matchmaking, "scale_xy", QPointF(1.0, 1.0), 0.18);
}

// Also the way back from a declined practice offer, which calls it again with the same size once
// the tutorial is marked as seen.
void MainLobby::_search(int players) {
    if (!_session || !_session->connection().online)
        return;
    const QString mode = mode_for(players);
    if (!_session->tutorial_seen(mode)) {
        // Kept for the offer's answer, which arrives later through a signal that does not carry
        // the size.
        _offer_players = players;
        _offer->ask(QStringLiteral("PRACTICE_OFFER_TITLE"),
                    QStringLiteral("PRACTICE_OFFER_") + mode.toUpper(),
                    QStringLiteral("PRACTICE_OFFER_YES"));
        return;
    }
    _clear_toast();
    _session->search_public(players);
}

// ---- invitations, name, pending result, notices ----

void MainLobby::_on_invitation(const QJsonObject& invite) {
    // An invitation that comes while the player is in a room or searching is dropped, not kept for
    // later.
    if (!_session || _session->room().in_room() || _session->room().searching())
        return;
    _invitation->show_invite(invite);
}

void MainLobby::_accept_invitation(const QString& code) {
    if (!_session)
        return;
    _clear_toast();
    // Accepting changes no screen by itself; the lobby leaves when room_changed reports a room to
    // _on_room.
    _session->send(wire::type::JOIN_ROOM, {{wire::key::CODE, code}});
}

void MainLobby::_ask_name() {
    if (!_session || !tree() || !_session->connection().online)
        return;
    // A profile without this field reads as false, so no dialog opens.
    if (!_session->account().profile.value("elegir_nombre").toBool())
        return;
    // Entry and each welcome both lead here, so an open dialog must not get a second one on top.
    if (find_node(NetizenNameDialog::NODE_NAME))
        return;
    NetizenNameDialog::open_on(this, true);
}

void MainLobby::_take_notices() {
    if (!_session || _session->notices().texts.isEmpty())
        return;
    // The texts have to be stored first, because take_notices below empties the session's lists.
    Notifications::add(_session, _session->notices().texts);
    if (!_notice_cards) {
        _notice_cards = new NoticeCard();
        add_child(_notice_cards);
    }
    // Cards rest below the header, whose stats row (under it on a phone) stays readable.
    engine::Control* stats = _header->stats();
    // The stats row can have another parent than the header, so both are mapped to the lobby
    // before comparing. With bottoms at 56 and 92 the cards start from 92; with the row inside the
    // header, at 40, they start from 56.
    const double below = std::max(_header->mapRectToItem(this, _header->local_rect()).bottom(),
                                  stats->mapRectToItem(this, stats->local_rect()).bottom());
    _notice_cards->set_top(below + NoticeCard::TOP);
    // take_notices pushes each text with its items and empties both lists.
    _notice_cards->take_notices(_session);
    _refresh_alerts();
}

// ---- refreshes ----

void MainLobby::_refresh_header() {
    if (!_session)
        return;
    _header->show_player(_session->settings().player_name, _session->account().profile);
    _refresh_alerts();
}

// Both marks are computed from stored state, so this can follow anything that may have changed it:
// a shown profile, new notices or the closed panel.
void MainLobby::_refresh_alerts() {
    _header->set_unread(Notifications::unread(_session));
    _sidebar->set_dot(QStringLiteral("personalizacion"), Notifications::has_new_items(_session));
}

void MainLobby::_refresh_search() {
    if (!_session)
        return;
    // A search update during the "found" wait must not replace that display, but the card's
    // availability is still updated.
    if (!_overlay->is_found())
        _overlay->show_search(_session->room().search_size, _session->room().queue, _session->connection().online);
    _matchmaking->set_available(_session->connection().online);
}

void MainLobby::_refresh_ranking() {
    if (_session)
        _ranking->show_ranking(_session->social().ranking, _session->connection().online);
}

void MainLobby::_refresh_friends() {
    if (!_session)
        return;
    _friends->show_friends(_session->social().friends, _session->connection().online);
    const QJsonValue requests = _session->social().friends.value(wire::key::REQUESTS);
    // The requests may come as a list or as a count: a list of three and the number 3 both show 3,
    // and a missing value shows 0.
    _friends->show_requests(requests.isArray() ? int(requests.toArray().size())
                                               : requests.toInt(0));
}
