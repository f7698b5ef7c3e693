/*
 * The lobby is assembled in two stages. The constructor makes the nodes that need no session:
 * backdrop, columns, cards, the phone's page and the toast line. The first entry into the tree
 * then looks up the session, adds the overlays, joins the signals, fills the cards from the
 * session's present state and applies the layout. That order matters, as two overlays take the
 * session pointer when constructed and the wiring uses the overlays' pointers. Presses that leave
 * the lobby go through _go, while the rest open an overlay or call the session.
 */
#include "ui/main_lobby/main_lobby.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "net/lobby_rules.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/last_result_popup.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/main_lobby/leaderboard_preview.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/kit/lobby_ui.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/notifications_panel.h"
#include "ui/main_lobby/online_friends_panel.h"
#include "ui/main_lobby/player_header.h"
#include "ui/main_lobby/private_room_entry.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/screens.h"

namespace {

// The box comes back without a parent; the caller has to add it to one, which also places it in
// the layout.
engine::VBoxContainer* column(const QString& name, int gap) {
    auto* c = new engine::VBoxContainer(name);
    c->set_separation(gap);
    return c;
}

engine::HBoxContainer* row(const QString& name, int gap) {
    auto* r = new engine::HBoxContainer(name);
    r->set_separation(gap);
    return r;
}

} // namespace

// Nothing here may use the session or tree(): the lobby is not in a tree yet. Work that needs
// either belongs in _enter_tree.
MainLobby::MainLobby() : engine::Control(QStringLiteral("MainLobby")) {
    set_full_rect();
    _build_scene();
}

// The nodes the scene itself provides (the same names a packaged scene would carry).
void MainLobby::_build_scene() {
    // Added first, so that its later siblings are painted over the city.
    _backdrop = new NetizenWorld();
    _backdrop->set_name(QStringLiteral("Fondo"));
    _backdrop->set_full_rect();
    add_child(_backdrop);

    auto* margin = new engine::MarginContainer(QStringLiteral("Margen"));
    margin->set_full_rect();
    margin->set_margins(10, 8, 10, 10);
    // The full-screen containers ignore the mouse, so their empty areas do not catch presses; the
    // cards inside them still take their own.
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    _margin = margin;
    auto* fila = row(QStringLiteral("Fila"), 8);
    fila->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(fila);

    _sidebar_column = column(QStringLiteral("Lateral"), 0);
    // Index 0 is the normal width. It is a starting value: apply_layout sets this column and the
    // right one again on entry and whenever the scene's size changes.
    _sidebar_column->set_custom_minimum_size(QSizeF(SIDEBAR_WIDTH[0], 0));
    fila->add_child(_sidebar_column);
    _sidebar = new LobbySidebar();
    _sidebar->set_v_size_flags(EXPAND_FILL);
    _sidebar_column->add_child(_sidebar);

    auto* main = column(QStringLiteral("Principal"), 8);
    main->set_h_size_flags(EXPAND_FILL);
    main->set_mouse_filter(MouseFilter::Ignore);
    fila->add_child(main);
    _main = main;
    _header = new PlayerHeader();
    main->add_child(_header);
    auto* body = row(QStringLiteral("Cuerpo"), 8);
    body->set_v_size_flags(EXPAND_FILL);
    body->set_mouse_filter(MouseFilter::Ignore);
    main->add_child(body);

    auto* centre = column(QStringLiteral("Centro"), 8);
    centre->set_h_size_flags(EXPAND_FILL);
    centre->set_mouse_filter(MouseFilter::Ignore);
    body->add_child(centre);
    // An empty control that takes the height left over above the cards. _place_figures reads its
    // rectangle to learn where the city is still visible.
    _window = new engine::Control(QStringLiteral("Escena"));
    _window->set_v_size_flags(EXPAND_FILL);
    _window->set_mouse_filter(MouseFilter::Ignore);
    centre->add_child(_window);
    auto* cards = row(QStringLiteral("Tarjetas"), 8);
    centre->add_child(cards);
    _cards = cards;
    _matchmaking = new MatchmakingPanel();
    cards->add_child(_matchmaking);
    _private_room = new PrivateRoomEntry();
    cards->add_child(_private_room);

    _right_column = column(QStringLiteral("Derecha"), 8);
    _right_column->set_custom_minimum_size(QSizeF(RIGHT_WIDTH[0], 0));
    body->add_child(_right_column);
    _ranking = new LeaderboardPreview();
    _right_column->add_child(_ranking);
    _friends = new OnlineFriendsPanel();
    _friends->set_v_size_flags(EXPAND_FILL);
    _right_column->add_child(_friends);
    // Comes before the toast is added, so the toast is painted above the page. The page starts
    // hidden and empty; _arrange moves these same cards into it, so there is one set of cards for
    // both layouts.
    _build_page();

    _toast = LobbyUi::label(QString(), 12, Palette::YELLOW, engine::Label::HAlign::Center);
    _toast->set_name(QStringLiteral("Aviso"));
    _toast->set_outline(4, Palette::BG_DEEP);
    // Anchored to the bottom edge at full width: with offsets -46 and -26 the line is 20 high and
    // ends 26 above the edge.
    _toast->set_anchors(0, 1, 1, 1);
    _toast->set_offsets(0, -46, 0, -26);
    // Hidden by opacity, not by visibility, because show_toast and its fade change opacity alone.
    _toast->setOpacity(0.0);
    add_child(_toast);
}

void MainLobby::_enter_tree() {
    // A second entry into the tree must not run the rest: it would add another set of overlays and
    // connect each signal twice, so one press would act twice.
    if (_entered)
        return;
    _entered = true;
    // The result is null when there is no such node or it has another type, and the QPointer turns
    // null if the session is destroyed. That is why the handlers test _session each time.
    _session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session")));
    // 1. Menu music; back in the lobby, any practice match is over.
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->music(QStringLiteral("menu"));
    if (_session)
        _session->stop_practice();
    // 2.-3. Overlays, then the cards' and overlays' wiring.
    _build_overlays();
    // Has to follow _build_overlays, since it connects to the overlays' signals; _connect_session
    // needs _last_result for the same reason.
    _wire_cards();
    // 4. Session's signals.
    _connect_session();
    // 5. Name and pending result at the end of the frame, once every node exists.
    call_deferred([this] { _ask_name(); });
    // 6. Fill the cards, lay out and stage the backdrop.
    _refresh_header();
    // The signals joined above report later changes; these calls show what the session already
    // holds at this moment.
    _refresh_search();
    _refresh_ranking();
    _refresh_friends();
    if (_session)
        _session->request_ranking();
    _play_entrance();
    // Called by hand once, because sceneRectChanged is not emitted for the size the scene already
    // has. This first call also makes _arrange run, as _arranged is still false.
    apply_layout(tree()->sceneRect().size());
    connect(tree(), &QGraphicsScene::sceneRectChanged, this,
            [this](const QRectF& r) { apply_layout(r.size()); });
    call_deferred([this] { _place_figures(); });
    // The figures stand in scene coordinates, so they have to be placed again whenever the centre
    // window changes size.
    connect(_window, &engine::Control::resized, this, [this] { _place_figures(); });
    // 7. The screens this one leads to start loading now.
    Screens::warm_up({Screens::PRIVATE_ROOMS, Screens::SALAS, Screens::RANKING, Screens::FRIENDS,
                      Screens::GAME, Screens::PVP, Screens::LOADING, Screens::SHOP, Screens::PASS,
                      Screens::CAREER, Screens::PLAZA});
    // 8.-9. Notices and the redirect once the entry frame is over.
    call_deferred([this] { _take_notices(); });
    // A player who already has a game or a room is sent there from here. Deferred, so the
    // departure does not start while the lobby is still being entered.
    call_deferred([this] { _redirect(); });
}

void MainLobby::_build_overlays() {
    // The settings window is added before the other overlays because their position is worked out
    // from its index.
    _settings = new SettingsPanel(_session);
    _settings->allow_logout = true;
    _settings->set_full_rect();
    add_child(_settings);

    _overlay = new MatchmakingOverlay();
    _invitation = new InvitationPopup();
    _invitation->set_name(QStringLiteral("Invitacion"));
    _invite_dialog = new FriendInviteDialog(QStringLiteral("InvitarAmigo"));
    _offer = new ConfirmDialog(QStringLiteral("OfrecerGuiada"));
    _offer->set_cancel_text(QStringLiteral("PRACTICE_OFFER_NO"));
    _notifications = new NotificationsPanel(_session);
    // Each goes directly below the settings window, in this order, so the window covers them.
    for (engine::Control* c : QList<engine::Control*>{_overlay, _invitation, _invite_dialog,
                                                      _offer, _notifications}) {
        c->set_full_rect();
        add_child(c);
        // The new child is last, and moving it to the window's index pushes the window up by one.
        // With the window at 4, _overlay lands on 4 and the window on 5, then _invitation on 5 and
        // the window on 6, which keeps the list's order. The index must be read again on each
        // turn.
        move_child(c, int(childItems().indexOf(_settings)));
    }
    // Added after the settings window and not moved, so this popup and the banner lie above it.
    _last_result = new LastResultPopup();
    _last_result->set_name(QStringLiteral("UltimoResultado"));
    _last_result->set_full_rect();
    add_child(_last_result);
    _banner = new ReconnectBanner();
    add_child(_banner);
    _banner->place();
}

void MainLobby::_wire_cards() {
    connect(_sidebar, &LobbySidebar::section_selected, this, &MainLobby::_on_section);
    connect(_header, &PlayerHeader::settings_pressed, this, [this] { _settings->open(); });
    connect(_header, &PlayerHeader::notifications_pressed, this,
            [this] { _notifications->open(); });
    // Reading the panel can change what counts as unread, so the header's mark is worked out again
    // when it closes.
    connect(_notifications, &NotificationsPanel::closed, this, &MainLobby::_refresh_alerts);
    connect(_matchmaking, &MatchmakingPanel::search_requested, this, &MainLobby::_search);
    connect(_private_room, &PrivateRoomEntry::open_requested, this,
            [this] { _go(Screens::PRIVATE_ROOMS); });
    connect(_ranking, &LeaderboardPreview::full_ranking_requested, this,
            [this] { _go(Screens::RANKING); });
    connect(_friends, &OnlineFriendsPanel::all_friends_requested, this,
            [this] { _go(Screens::FRIENDS); });
    // An invitation takes two steps: the friends panel hands the friend to the dialog, and the
    // session is called once the dialog reports a confirmed size.
    connect(_friends, &OnlineFriendsPanel::invite_requested, _invite_dialog,
            &FriendInviteDialog::ask_invite);
    connect(_invite_dialog, &FriendInviteDialog::invite_confirmed, this,
            [this](int players, const QString& id) {
                if (_session)
                    _session->invite_to_new_room(players, id);
            });
    // The overlay is not closed here. It follows the session's state, which _refresh_search shows
    // on search_changed.
    connect(_overlay, &MatchmakingOverlay::cancel_requested, this, [this] {
        if (_session)
            _session->cancel_search();
    });
    connect(_invitation, &InvitationPopup::accepted, this, &MainLobby::_accept_invitation);
    // The session is logged out before the departure is asked for; without a session the lobby
    // still goes to the login screen.
    connect(_settings, &SettingsPanel::logout_requested, this, [this] {
        if (_session)
            _session->logout();
        _go(Screens::LOGIN);
    });
    connect(_settings, &SettingsPanel::practice_requested, this, [this](const QString& mode) {
        if (_session)
            _session->start_practice(mode);
    });
    connect(_offer, &ConfirmDialog::confirmed, this, [this] {
        // The size is copied and the field cleared before acting, so no answered offer stays
        // pending; 0 means that none is open.
        const int players = _offer_players;
        _offer_players = 0;
        if (_session)
            _session->start_practice(MainLobby::mode_for(players));
    });
    connect(_offer, &ConfirmDialog::cancelled, this, [this] {
        const int players = _offer_players;
        _offer_players = 0;
        if (!_session || players == 0)
            return;
        // Has to come before _search, which would otherwise find the tutorial unseen and ask the
        // same question again. Declining a duel marks "pvp", and the second _search then goes on
        // to the public search.
        _session->mark_tutorial_seen(MainLobby::mode_for(players));
        _search(players);
    });
}

// Runs at the end of the entry frame, when the centre window is resized and when _arrange switches
// layouts. The spots are computed afresh each time, so repeated calls do no harm.
void MainLobby::_place_figures() {
    if (!_backdrop || !_window)
        return;
    const QRectF r = _window->mapRectToScene(_window->local_rect());
    // The phone's page has no centre window: the cards cover the city there.
    if (_phone || r.height() < FIGURES_FROM_HEIGHT) {
        // An empty list takes away figures placed for an earlier, larger window. A height of 59
        // gives none, 60 gives all three.
        _backdrop->set_spots({});
        return;
    }
    const double feet = r.bottom() - 10.0;
    WorldSpot typist;
    typist.at = QPointF(r.left() + 0.2 * r.width(), feet);
    typist.anim = QStringLiteral("escribir");
    typist.prop = QStringLiteral("terminal");
    typist.ledge = true;
    WorldSpot holo;
    holo.at = QPointF(r.left() + 0.5 * r.width(), feet - 26.0);
    holo.prop = QStringLiteral("holograma");
    holo.ledge = true;
    WorldSpot walker;
    walker.at = QPointF(r.left() + 0.8 * r.width() - 12.0, feet);
    walker.patrol = 24.0;
    walker.ledge = true;
    _backdrop->set_spots({typist, holo, walker});
}

void MainLobby::_play_entrance() {
    const QList<engine::Control*> cards{_matchmaking, _private_room, _ranking, _friends};
    for (int i = 0; i < cards.size(); ++i) {
        engine::Control* card = cards.at(i);
        // With reduced motion the cards are set fully opaque at once and no tween is made.
        if (Motion::reduced) {
            card->setOpacity(1.0);
            continue;
        }
        card->setOpacity(0.0);
        engine::Tween* t = Motion::tween(card);
        // Each card waits 0.05 s longer than the one before: the starts are 0, 0.05, 0.10 and 0.15
        // s, so the last card is fully shown after 0.40 s.
        t->tween_interval(0.05 * i);
        t->tween_property(card, "opacity", 1.0, 0.25);
    }
}

void MainLobby::show_toast(const QString& key, const QVariantMap& args) {
    // The old tween works on the same opacity. If it lived on, a toast shown 1.5 s after another
    // would begin to fade after 0.5 s instead of 2.0 s.
    if (_toast_tween)
        _toast_tween->kill();
    _toast->set_text_key(key, args);
    // Set outright, since a killed tween may have left the line half faded.
    _toast->setOpacity(1.0);
    _toast_tween = create_tween();
    _toast_tween->tween_interval(TOAST_HOLD);
    _toast_tween->tween_property(_toast, "opacity", 0.0, TOAST_FADE);
}

// Called when a search starts or an invitation is accepted, so an earlier message does not linger
// over the new action. The tween goes first, or it would keep running on an emptied line.
void MainLobby::_clear_toast() {
    if (_toast_tween)
        _toast_tween->kill();
    _toast->set_text(QString());
    _toast->setOpacity(0.0);
}
