/*
 * Runs the rooms screen as a view over Session: the controls are built once on entering the tree,
 * and from then on _refresh derives what is visible from the session's state. Player actions only
 * send requests; the switch between home and waiting room follows when Session reports a change.
 * Messages pass through _notify, which picks the notice line of whichever half is on display.
 * Every departure goes through _go, which accepts one destination and ignores later ones. The
 * building must come before the connecting and refreshing, because _refresh uses the built
 * controls without null checks.
 */
#include "ui/private_rooms/private_rooms.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "net/code_rules.h"
#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/arte/netizen_world.h"
#include "ui/arte/avatar.h"
#include "ui/components/clipboard_buttons.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/safe_area.h"
#include "ui/found_match.h"
#include "ui/components/typed_ids.h"
#include "ui/lobby/waiting_room.h"
#include "ui/kit/lobby_ui.h"
#include "ui/components/screen_exit.h"
#include "ui/palette.h"
#include "ui/screens.h"
#include "ui/server_error_text.h"

#include <QJsonArray>

using engine::Button;
using engine::HBoxContainer;
using engine::Label;
using engine::Tr;
using engine::VBoxContainer;

const QColor PrivateRooms::COLOR = QColor(0xc1, 0x3c, 0xff);

namespace {

// The client's one table of match sizes (the matchmaking panel reads the same rule).
const QList<int>& sizes() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The PVP size comes first, which puts its button at the top of the create panel.
    static const QList<int> list = [] {
        QList<int> l{LobbyRules::PVP_SIZE};
        l.append(LobbyRules::PUBLIC_SIZES);
        return l;
    }();
    return list;
}

engine::PanelContainer* neon_panel(const QString& name) {
    auto* p = new engine::PanelContainer(name);
    auto box = Palette::neon_box(PrivateRooms::COLOR);
    box->content_margins = QMarginsF(10, 10, 10, 10);
    p->add_stylebox_override("panel", box);
    return p;
}

// The row's name is derived from the label's, so "TituloCrear" sits inside a row called
// "FilaTituloCrear". Both can then be found by name without clashing.
HBoxContainer* titled(const QString& icon, const QString& key, const QString& label_name) {
    auto* row = new HBoxContainer(QStringLiteral("Fila") + label_name);
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    row->add_child(LobbyUi::glyph(icon, Palette::lightened(PrivateRooms::COLOR, 0.35), 14));
    Label* title = LobbyUi::label(key, 14, Palette::TEXT);
    title->set_name(label_name);
    row->add_child(title);
    return row;
}

} // namespace

PrivateRooms::PrivateRooms(Session* session, qint64 seed)
    : engine::Control(QStringLiteral("PrivateRooms")), _session_override(session), _seed(seed) {
    set_full_rect();
}

// A session given to the constructor wins; otherwise the node is looked up by name on each call.
// The result is null outside the tree, or when no node of that name and type exists, so callers
// have to check it.
Session* PrivateRooms::_session() const {
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

// ---- entering ----

void PrivateRooms::_enter_tree() {
    // Entering the tree again must not add a second set of children or connect the session's
    // signals twice.
    if (_built)
        return;
    _built = true;
    if (auto* sound = tree() ? qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))) : nullptr)
        sound->music(QStringLiteral("menu"));
    _build();
    _connect_session();
    // The platform's back (Escape on a desktop) is Back, also while the waiting room covers the
    // screen; an open dialog or popup takes it first.
    tree()->add_unhandled_hook(this, [this](const engine::InputEvent& ev) {
        // Releases and key repeats are passed over, so holding Escape down counts as one Back.
        if (!ev.is_key() || !ev.pressed || ev.echo ||
            (ev.key != Qt::Key_Escape && ev.key != Qt::Key_Back))
            return false;
        back();
        return true;
    });
    // The session may already be in a room when this screen opens, and signals emitted before the
    // connections were made are not repeated, so the current state is read once here.
    _refresh();
    // A match may already have its own screen at this point. The move is deferred so that this
    // entry finishes before the screen is changed, and the path is captured by value for that
    // later call.
    if (Session* s = _session(); s && !s->game_screen().isEmpty()) {
        const QString screen = s->game_screen();
        call_deferred([this, screen] { _go(screen); });
    }
    // The figures are placed from the rectangles of the floor and backdrop, which mean nothing
    // until the layout has given them a size.
    call_deferred([this] { _place_backdrop_figures(); });
}

// The order of the children is also their stacking: the backdrop lies at the bottom, the home's
// column over it, then the waiting room, and the reconnect layer over that.
void PrivateRooms::_build() {
    _backdrop = new NetizenWorld;
    _backdrop->set_name(QStringLiteral("Fondo"));
    _backdrop->set_show_floor(true);
    add_child(_backdrop);
    _backdrop->set_full_rect();

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(12, 8, 12, 8);
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    margin->set_full_rect();
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);

    auto* top = new HBoxContainer(QStringLiteral("Arriba"));
    top->set_separation(8);
    auto* back_button = new Button(QString(), QStringLiteral("Volver"));
    back_button->set_text_key(QStringLiteral("NAV_BACK"));
    LobbyUi::neon_button(back_button, Palette::NEON_CYAN);
    back_button->setFocusPolicy(Qt::NoFocus);
    back_button->set_custom_minimum_size(QSizeF(90, 30));
    connect(back_button, &Button::pressed, this, &PrivateRooms::back);
    top->add_child(back_button);
    // Takes all the spare width of the row, which pushes the player's id to the right edge.
    auto* gap = new engine::Control(QStringLiteral("Hueco"));
    gap->set_h_size_flags(EXPAND_FILL);
    gap->set_mouse_filter(MouseFilter::Ignore);
    top->add_child(gap);
    auto* id_row = new HBoxContainer(QStringLiteral("FilaMiID"));
    id_row->set_separation(4);
    _my_id = LobbyUi::label(QString(), 11, Palette::TEXT);
    _my_id->set_name(QStringLiteral("MiID"));
    id_row->add_child(_my_id);
    // The id is handed over as a function, not as a string, because the account may still have no
    // id while the screen is being built.
    id_row->add_child(ClipboardButtons::copy_button(
        [this] { return _session() ? _session()->account().player_id : QString(); }, QStringLiteral("CopiarMiID")));
    _my_id_row = id_row;
    top->add_child(id_row);
    column->add_child(top);
    _top = top;

    _home = new HBoxContainer(QStringLiteral("Inicio"));
    _home->set_separation(12);
    _home->set_alignment(engine::BoxContainer::Align::Center);
    _home->add_child(_build_create());
    _home->add_child(_build_join());
    column->add_child(_home);
    _notice = LobbyUi::label(QString(), 12, Palette::YELLOW, Label::HAlign::Center);
    _notice->set_name(QStringLiteral("Aviso"));
    _notice->set_outline(4, Palette::BG_DEEP);
    _notice->set_autowrap(true);
    column->add_child(_notice);
    // An empty control that takes the height left under the panels. Its rectangle is what
    // _place_backdrop_figures measures, so each resize places the figures again.
    _floor = new engine::Control(QStringLiteral("Suelo"));
    _floor->set_v_size_flags(EXPAND_FILL);
    _floor->set_mouse_filter(MouseFilter::Ignore);
    connect(_floor, &engine::Control::resized, this, [this] { _place_backdrop_figures(); });
    column->add_child(_floor);

    _invitation = new InvitationPopup;
    add_child(_invitation);
    // Accepting only sends the request. The waiting room appears later, when room_changed leads to
    // _refresh.
    connect(_invitation, &InvitationPopup::accepted, this, [this](const QString& code) {
        if (Session* s = _session())
            s->send(wire::type::JOIN_ROOM, {{wire::key::CODE, code}});
    });

    // Receives the constructor's session as it came, possibly null, not the result of _session().
    // It stays hidden until _refresh finds a room.
    _waiting = new WaitingRoom(_session_override, _seed);
    _waiting->setVisible(false);
    add_child(_waiting);
    _waiting->set_full_rect();

    // Covers the whole screen but ignores the mouse, so showing it does not block the controls
    // below.
    _reconnecting = new engine::Control(QStringLiteral("Reconectando"));
    _reconnecting->set_mouse_filter(MouseFilter::Ignore);
    add_child(_reconnecting);
    _reconnecting->set_full_rect();
    _reconnecting->add_child(new ReconnectBanner(true));
}

// Makes one button per match size. The button has no text of its own: its face is a column of
// hoods and a label laid over it, and everything laid over it that could catch the mouse has to
// let presses through to the button.
engine::Control* PrivateRooms::_build_create() {
    engine::PanelContainer* panel = neon_panel(QStringLiteral("Crear"));
    panel->set_custom_minimum_size(QSizeF(240, 0));
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    panel->add_child(column);
    column->add_child(titled(QStringLiteral("mas"), QStringLiteral("ROOMS_CREATE"), QStringLiteral("TituloCrear")));
    auto* sizes_box = new VBoxContainer(QStringLiteral("TamanosPrivada"));
    sizes_box->set_separation(6);
    column->add_child(sizes_box);
    for (int size : sizes()) {
        auto* b = new Button(QString(), QStringLiteral("Privada%1").arg(size));
        LobbyUi::neon_button(b, COLOR);
        b->setFocusPolicy(Qt::NoFocus);
        b->set_custom_minimum_size(QSizeF(0, 64));
        auto* face = new VBoxContainer(QStringLiteral("Cara"));
        face->set_alignment(engine::BoxContainer::Align::Center);
        face->set_mouse_filter(MouseFilter::Ignore);
        auto* hoods = new HBoxContainer(QStringLiteral("Capuchas"));
        // The negative gap makes neighbouring hoods overlap: four hoods 24 wide take 4 * 24 - 3 *
        // 3 = 87.
        hoods->set_separation(-3);
        hoods->set_alignment(engine::BoxContainer::Align::Center);
        hoods->set_mouse_filter(MouseFilter::Ignore);
        // Draws one hood per player, each in the colour of the next netizen in the list. No match
        // size may exceed the length of NETIZENS(), since at(i) requires a valid index.
        for (int i = 0; i < size; ++i)
            hoods->add_child(LobbyUi::glyph(QStringLiteral("capucha"),
                                            Palette::netizen_color(Avatar::NETIZENS().at(i)), 24));
        face->add_child(hoods);
        Label* text = size == LobbyRules::PVP_SIZE
                          ? LobbyUi::label(QStringLiteral("PVP_MODE"), 12, Palette::TEXT, Label::HAlign::Center)
                          : LobbyUi::label(QString(), 12, Palette::TEXT, Label::HAlign::Center);
        // The PVP label is a fixed phrase, while the other sizes share one phrase with the number
        // filled in: size 4 passes n = 4.
        if (size != LobbyRules::PVP_SIZE)
            text->set_text_key(QStringLiteral("LOBBY_PLAYERS_N"), {{"n", size}});
        text->set_name(QStringLiteral("Texto"));
        face->add_child(text);
        b->add_child(face);
        face->set_full_rect();
        // The size is captured by value because the loop variable is gone by the time of the
        // press. The old notice is cleared first so that it is not read as the answer to this
        // request.
        connect(b, &Button::pressed, this, [this, size] {
            _notice->set_text(QString());
            if (Session* s = _session())
                s->create_room(size);
        });
        sizes_box->add_child(b);
    }
    return panel;
}

engine::Control* PrivateRooms::_build_join() {
    engine::PanelContainer* panel = neon_panel(QStringLiteral("Unirse"));
    panel->set_custom_minimum_size(QSizeF(240, 0));
    // Keeps the panel at its own height at the top of the row instead of stretching it to match
    // the create panel beside it.
    panel->set_v_size_flags(SHRINK_BEGIN);
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(8);
    panel->add_child(column);
    column->add_child(titled(QStringLiteral("candado"), QStringLiteral("ROOMS_JOIN"), QStringLiteral("TituloUnirse")));
    auto* row = new HBoxContainer(QStringLiteral("FilaCodigo"));
    row->set_separation(4);
    _code = new engine::LineEdit(QStringLiteral("Codigo"));
    _code->set_placeholder(Tr::t(QStringLiteral("ROOMS_CODE_PLACEHOLDER")));
    _code->set_max_length(CodeRules::ROOM_LENGTH + 2); // room for blanks typed around it
    _code->set_uppercase(true);
    _code->set_h_size_flags(EXPAND_FILL);
    _code->set_custom_minimum_size(QSizeF(120, 32));
    // Enter in the field and the join button run the same method, so both apply the same check.
    connect(_code, &engine::LineEdit::text_submitted, this, &PrivateRooms::join_typed_code);
    row->add_child(_code);
    row->add_child(ClipboardButtons::add_paste(_code, QStringLiteral("PegarCodigo")));
    column->add_child(row);
    auto* join = new Button(QString(), QStringLiteral("BotonUnirse"));
    join->set_text_key(QStringLiteral("ROOMS_JOIN_BUTTON"));
    LobbyUi::neon_button(join, COLOR, true);
    join->setFocusPolicy(Qt::NoFocus);
    join->set_custom_minimum_size(QSizeF(0, 36));
    connect(join, &Button::pressed, this, &PrivateRooms::join_typed_code);
    column->add_child(join);
    return panel;
}

// ---- Session ----

void PrivateRooms::_connect_session() {
    // Called once, after _build. The lambdas may hold the bare pointer because they run only from
    // this session's own signals, and using this screen as the context ends the connections when
    // it is destroyed.
    Session* s = _session();
    if (!s)
        return;
    connect(s, &Session::room_changed, this, [this] { _refresh(); });
    connect(s, &Session::welcomed, this, [this] { _refresh(); });
    connect(s, &Session::left_room, this, &PrivateRooms::_on_left_room);
    // An invitation that arrives in a room or during a search is dropped, not kept for later.
    connect(s, &Session::invitation_received, this, [this, s](const QJsonObject& invite) {
        if (!s->room().in_room() && s->room().search_size == 0)
            _invitation->show_invite(invite);
    });
    // This passes a finished sentence, with the id already filled in, whereas the error handler
    // below passes a key. _notify tells the two apart.
    connect(s, &Session::invitation_sent, this, [this](const QString& id) {
        _notify(Tr::t(QStringLiteral("INVITE_SENT"), {{"id", id}}));
    });
    connect(s, &Session::error_received, this, [this](const QString& code) {
        _notify(ServerErrorText::key(code));
    });
    connect(s, &Session::loading_changed, this,
            [this] { _go(QString::fromLatin1(Screens::LOADING)); });
    // These links are kept apart from the others so that _go can cut them as soon as a destination
    // is chosen.
    _match_links += FoundMatch::follow(this, s, [this](const QString& path) { _go(path); });
    // follow_connection may call _go itself, so the controls are refreshed only when it returns
    // true.
    connect(s, &Session::connection_changed, this, [this, s](bool online) {
        if (ScreenExit::follow_connection(s, online, [this](const QString& path) { _go(path); }))
            _refresh();
    });
}

// A resize can come before _build has made the home, hence the check. At the minimum sizes, two
// panels of 240, the gap of 12 and side margins of 12 each need 516, so a width of 520 still holds
// them side by side, while 519 stacks them.
void PrivateRooms::_on_resized() {
    engine::Control::_on_resized();
    if (_home)
        _home->set_vertical(size().width() < STACK_BELOW);
}

// Safe to call at any time after _build and as often as needed: it sets every visibility from the
// session's state and does not depend on what was shown before.
void PrivateRooms::_refresh() {
    Session* s = _session();
    if (!s)
        return;
    _reconnecting->setVisible(s->is_reconnecting());
    const bool in_room = !!s->room().in_room();
    // Updated only while in a room. Once the room is gone its info can no longer tell, and
    // _on_left_room still needs to know what kind of room it was.
    if (in_room)
        _was_public = s->room().info.value(wire::key::PUBLIC).toBool();
    _my_id->set_text_with([=, this] {
        return Tr::t(QStringLiteral("LOBBY_MY_ID"), {{"id", s->account().player_id}});
    });
    // Hides the copy button together with the label, so there is nothing to copy until the account
    // has an id.
    _my_id_row->setVisible(!s->account().player_id.isEmpty());
    // The waiting room's header is see-through and the walk room does not reach the top of a
    // tall screen: the home's own top row would show faintly under the header.
    _top->setVisible(!in_room);
    _home->setVisible(!in_room);
    _notice->setVisible(!in_room);
    _backdrop->setVisible(!in_room);
    _waiting->setVisible(in_room);
    if (in_room)
        _waiting->show_room(s->room().info);
}

// Takes either a translation key or finished text. The home's notice is hidden while in a room, so
// a message written there would go unseen; the waiting room shows it instead.
void PrivateRooms::_notify(const QString& text) {
    if (_waiting->isVisible()) {
        _waiting->show_notice(text);
        return;
    }
    // A known key is stored as a key; anything else, such as the sentence for a sent invitation,
    // is shown literally.
    if (Tr::instance().has(text))
        _notice->set_text_key(text);
    else
        _notice->set_text(text);
}

// Leaving a public room leads to the main lobby, unless the reason is that the match ended; in
// that case, and for private rooms, the screen stays and refreshes. The notice for being kicked is
// therefore reached only when the last room was private.
void PrivateRooms::_on_left_room(const QString& reason) {
    if (_was_public && reason != QLatin1String("partida_terminada")) {
        _go(QString::fromLatin1(Screens::MAIN_LOBBY));
        return;
    }
    _refresh();
    if (reason == QLatin1String("expulsado"))
        _notice->set_text_key(QStringLiteral("LEFT_KICKED"));
}

// ---- what the player does ----

void PrivateRooms::join_typed_code() {
    // The code is cleaned before it is checked, and a malformed one is answered here without
    // sending anything. Clearing the notice first removes the error of an earlier attempt when the
    // new code passes.
    const QString code = TypedIds::clean(_code->text());
    _notice->set_text(QString());
    if (!TypedIds::is_room_code(code)) {
        _notice->set_text_key(QStringLiteral("ERR_SALA_NO_EXISTE"));
        return;
    }
    if (Session* s = _session())
        s->send(wire::type::JOIN_ROOM, {{wire::key::CODE, code}});
}

// If leaving the room also sets off _on_left_room, the two calls of _go do not collide, because
// the first one wins.
void PrivateRooms::back() {
    if (Session* s = _session())
        s->leave_room();
    _go(QString::fromLatin1(Screens::MAIN_LOBBY));
}

// The destination is recorded before the change begins, so signals arriving meanwhile cannot start
// a second one. It is recorded even when there is no session or screen host to carry it out, which
// lets leaving_to() report the request. It is never reset here, so this screen leaves at most
// once.
void PrivateRooms::_go(const QString& path) {
    if (!_leaving_to.isEmpty() || !is_inside_tree() || is_releasing())
        return;
    _leaving_to = path;
    for (const auto& link : _match_links)
        disconnect(link);
    _match_links.clear();
    Session* s = _session();
    if (s && s->screen_host())
        s->screen_host()->change_to(path);
}

// ---- the backdrop ----

void PrivateRooms::_place_backdrop_figures() {
    // While the waiting room is up the backdrop is hidden and there is nothing to place.
    if (!_backdrop || !_floor || !_backdrop->isVisible())
        return;
    // Horizontal places are fractions of the floor control's width: with its left at 100 and a
    // width of 600, the figures stand at 208, 370 and 604. The height comes from the backdrop
    // instead, because the column's margin keeps the floor control off the bottom edge; the
    // floor's height in art pixels is scaled up and taken from that edge.
    const QRectF floor = _floor->sceneBoundingRect();
    const double x0 = floor.left(), w = floor.width();
    const double feet = _backdrop->sceneBoundingRect().bottom() -
                        NetizenWorld::FLOOR_HEIGHT * NetizenWorld::PIXEL_SCALE;
    WorldSpot typing;
    typing.at = {x0 + 0.18 * w, feet};
    typing.anim = QStringLiteral("escribir");
    typing.prop = QStringLiteral("terminal");
    WorldSpot walking;
    walking.at = {x0 + 0.45 * w, feet};
    walking.anim = QStringLiteral("caminar");
    walking.patrol = 110;
    WorldSpot resting;
    resting.at = {x0 + 0.84 * w, feet};
    resting.flip = true;
    _backdrop->set_spots({typing, walking, resting});
}
