// Building the waiting room's children, once, when it first enters the tree.
#include "ui/lobby/waiting_room.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/art_palette.h"
#include "ui/components/clipboard_buttons.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/emote_menu.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/rules_manual.h"
#include "ui/components/safe_area.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/kit/wait_joystick.h"
#include "ui/lobby/walk_room.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

using engine::Button;
using engine::HBoxContainer;
using engine::Label;
using engine::VBoxContainer;

namespace {

// Returns an invisible filler that takes the free space along one axis: true suits a vertical box,
// false a horizontal one. It ignores the mouse, so a press on the gap can reach the walk room
// underneath.
engine::Control* spacer(bool vertical) {
    auto* s = new engine::Control(QStringLiteral("Hueco"));
    s->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    if (vertical)
        s->set_v_size_flags(engine::Control::EXPAND_FILL);
    else
        s->set_h_size_flags(engine::Control::EXPAND_FILL);
    return s;
}

} // namespace

// Entering the tree can happen more than once, so two flags keep the children and the connections
// from being made twice. _build() must come before _wire(), which connects to _walk and reads
// _invite_panel.
void WaitingRoom::_enter_tree() {
    if (!_built)
        _build();
    if (!_wired)
        _wire();
    set_process(true);
    // The stored record is applied last, once the labels and dialogs exist. std::exchange empties
    // _early before show_room() runs, so a later entry does not replay the same record.
    if (!_early.isEmpty())
        show_room(std::exchange(_early, {}));
}

// Session's signals and the press hook need the tree (the session may be its "Session" node).
void WaitingRoom::_wire() {
    _wired = true;
    // The dialogs are made here and not in _build() because the settings panel takes the session
    // in its constructor. Being added last, they also start above the popups built earlier.
    _build_dialogs();
    if (Session* s = _session()) {
        connect(s, &Session::emote_received, this, &WaitingRoom::_on_emote);
        connect(s, &Session::player_moved, _walk, &WalkRoom::move_actor);
        connect(s, &Session::stamp_received, _walk, &WalkRoom::add_stamp);
        connect(s, &Session::chat_received, this, &WaitingRoom::_on_chat);
        // The terminal copies the profile into its labels when it is built, so an open one is
        // rebuilt when the profile changes. A closed one needs nothing, since opening it reads the
        // profile again.
        connect(s, &Session::profile_changed, this, [this] {
            if (_popup && _popup->name() == QLatin1String("Terminal"))
                open_terminal();
        });
        // A hidden invitation panel is left stale on purpose: open_invite() refills the list
        // before showing it.
        connect(s, &Session::friends_changed, this, [this] {
            if (_invite_panel->isVisible())
                show_invite_friends();
        });
    }
    if (tree())
        tree()->add_input_hook(this, [this](const engine::InputEvent& ev) {
            using Kind = engine::InputEvent::Kind;
            // Only the start of a press counts, from mouse or finger. Reacting to the release as
            // well would let the click that opened a popup close it again.
            const bool press = (ev.kind == Kind::MouseButton && ev.pressed) || ev.kind == Kind::TouchDown;
            if (press && _press_closes_popup(ev.position))
                close_popup();
            return false; // the floor still gets the press
        });
}

// Files the control under its current name for part(), so the name has to be set before this call.
// A second control with the same name replaces the first, and the QPointer turns null once its
// control is destroyed.
void WaitingRoom::_register(engine::Control* control) { _parts.insert(control->name(), control); }

// Makes a button in the room's neon style and registers it, but leaves adding it to a parent and
// connecting it to the caller. The text is given as a translation key; an empty key leaves the
// button without text, as for the gear.
Button* WaitingRoom::_button(const QString& name, const QString& key, const QColor& color,
                             bool filled) {
    auto* b = new Button(QString(), name);
    b->set_text_key(key);
    LobbyUi::neon_button(b, color, filled);
    b->setFocusPolicy(Qt::NoFocus);
    b->set_custom_minimum_size(QSizeF(0, 30));
    // Keeps the text at size 10 or more: a theme size of 8 becomes 10, while 14 stays 14.
    b->set_font_size(std::max(10, b->theme_font_size("font_size")));
    _register(b);
    return b;
}

// Makes the frame of a popup as a direct child of the room, so that it can be placed freely and
// raised over the other children. It starts hidden; the caller fills it and show_popup() reveals
// it.
engine::PanelContainer* WaitingRoom::_panel(const QString& name, const QColor& color) {
    auto* p = new engine::PanelContainer(name);
    auto box = Palette::neon_box(color, QColor::fromRgbF(0.08f, 0.06f, 0.2f, 0.94f), 1);
    box->set_content_margins(6);
    p->add_stylebox_override("panel", box);
    p->setVisible(false);
    add_child(p);
    _register(p);
    return p;
}

void WaitingRoom::_build() {
    _built = true;
    set_full_rect();
    // The walk room is added first, so the siblings added after it are drawn over it and get
    // presses before it.
    _walk = new WalkRoom(_seed);
    add_child(_walk);
    _walk->set_full_rect();
    _register(_walk);

    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(6, 4, 6, 6);
    // The margin and the column cover the whole room. Without Ignore on both of them they would
    // take the presses meant for the floor behind.
    margin->set_mouse_filter(MouseFilter::Ignore);
    add_child(margin);
    margin->set_full_rect();
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    column->set_mouse_filter(MouseFilter::Ignore);
    margin->add_child(column);
    column->add_child(_build_header());
    _notice = LobbyUi::label(QString(), 12, Palette::TEXT, Label::HAlign::Center);
    _notice->set_name(QStringLiteral("Aviso"));
    _notice->set_outline(5, ArtPalette::c(QStringLiteral("noche")));
    _notice->set_autowrap(true);
    _notice->setVisible(false);
    _register(_notice);
    column->add_child(_notice);
    // Takes the height left over, which holds the header and notice at the top and the bottom bar
    // at the lower edge.
    column->add_child(spacer(true));
    column->add_child(_build_bottom());

    _build_chat();
    _build_invite();
    _emotes = new EmoteMenu;
    // The menu is given a session only when the constructor received one. This has to be the
    // override itself, as _session() may need the tree for its lookup.
    if (_session_override)
        _emotes->set_session(_session_override);
    add_child(_emotes);
    connect(_emotes, &EmoteMenu::emote_chosen, this, [this](const QString& id) {
        if (Session* s = _session())
            s->send_emote(id);
    });
    // Passes the position of the feet on as the two numbers of a move message. Moves of other
    // players come back the other way, through the player_moved connection made in _wire().
    connect(_walk, &WalkRoom::moved, this, [this](const QPointF& feet) {
        _send(wire::type::MOVE, {{wire::key::X, feet.x()}, {wire::key::Y, feet.y()}});
    });
    connect(_walk, &WalkRoom::pad_changed, this, &WaitingRoom::_on_pad_changed);
    connect(_walk, &WalkRoom::near_changed, this, &WaitingRoom::_on_near_changed);
    connect(_walk, &WalkRoom::actor_pressed, this, &WaitingRoom::open_card);
    // _stick is created by _build_bottom(), so this connection has to come after that call.
    connect(_stick, &WaitJoystick::direction_changed, this,
            [this](const QPointF& dir) { _walk->set_stick_dir(dir); });
}

// Builds the header as nested boxes: a row with the title and a line of details on the left, and
// the buttons on the right. Several of the boxes are kept in members so that other methods can
// measure or rearrange them; the returned panel still has to be added by the caller.
engine::Control* WaitingRoom::_build_header() {
    auto* header = new engine::PanelContainer(QStringLiteral("Encabezado"));
    QColor border = Palette::NEON_CYAN;
    border.setAlphaF(0.7f);
    header->add_stylebox_override("panel",
                                  Palette::neon_box(border, QColor::fromRgbF(0.06f, 0.03f, 0.12f, 0.92f)));
    _header = header;
    auto* stack = new VBoxContainer(QStringLiteral("Pila"));
    stack->set_separation(4);
    header->add_child(stack);
    _header_stack = stack;
    auto* row = new HBoxContainer(QStringLiteral("Fila"));
    row->set_separation(8);
    stack->add_child(row);

    auto* left = new VBoxContainer(QStringLiteral("Izquierda"));
    left->set_separation(2);
    left->set_h_size_flags(EXPAND_FILL);
    row->add_child(left);
    _title = LobbyUi::label(QStringLiteral("WAIT_TITLE"), 14, Palette::YELLOW);
    _title->set_name(QStringLiteral("Titulo"));
    _register(_title);
    left->add_child(_title);
    auto* line = new HBoxContainer(QStringLiteral("Linea"));
    line->set_separation(10);
    left->add_child(line);
    _header_left = left;
    _header_line = line;

    auto* code_row = new HBoxContainer(QStringLiteral("FilaCodigo"));
    code_row->set_separation(4);
    _code = LobbyUi::label(QString(), 11, Palette::TEXT);
    _code->set_name(QStringLiteral("Codigo"));
    _register(_code);
    code_row->add_child(_code);
    // The copy button gets a function instead of a text, because _room is still empty at this
    // point. Each call reads the code of the record held at that moment.
    auto* copy = ClipboardButtons::copy_button([this] { return _room.value(wire::key::CODE).toString(); },
                                               QStringLiteral("CopiarCodigo"));
    code_row->add_child(copy);
    _code_row = code_row;
    line->add_child(code_row);
    _countdown = LobbyUi::label(QString(), 11, Palette::YELLOW);
    _countdown->set_name(QStringLiteral("CuentaAtras"));
    _register(_countdown);
    line->add_child(_countdown);

    auto* info = new HBoxContainer(QStringLiteral("FilaInfo"));
    info->set_separation(8);
    _register(info);
    // Each key serves twice: it names the controls and it is the key in _info. For example
    // "listos" gives Celda_listos and Valor_listos, and its label is found as _info["listos"].
    // Renaming a key here means changing the code that looks it up.
    const struct {
        const char* key;
        const char* icon;
        QColor color;
    } cells[] = {{"jugadores", "grupo", Palette::NEON_CYAN},
                 {"duracion", "reloj", Palette::NEON_CYAN},
                 {"modo", "corona", Palette::NEON_CYAN},
                 {"listos", "check", Palette::GREEN}};
    for (const auto& cell : cells) {
        auto* box = new HBoxContainer(QStringLiteral("Celda_%1").arg(cell.key));
        box->set_separation(3);
        box->add_child(LobbyUi::glyph(cell.icon, cell.color, 12));
        Label* value = LobbyUi::label(QString(), 10, Palette::TEXT);
        value->set_name(QStringLiteral("Valor_%1").arg(cell.key));
        box->add_child(value);
        info->add_child(box);
        _info.insert(cell.key, value);
    }
    line->add_child(info);
    _header_info = info;

    auto* buttons = new HBoxContainer(QStringLiteral("Botones"));
    buttons->set_separation(6);
    buttons->set_v_size_flags(SHRINK_CENTER);
    _register(buttons);
    _header_buttons = buttons;
    Button* rules = _button(QStringLiteral("Reglas"), QStringLiteral("WAIT_RULES"), Palette::NEON_CYAN);
    // _settings and _manual do not exist yet while the header is built. The lambda reads the
    // members when the button is pressed, by which time _wire() has made both.
    connect(rules, &Button::pressed, this, [this] { _manual->open(_settings->manual_section); });
    buttons->add_child(rules);
    auto* gear = _button(QStringLiteral("Config"), QString(), Palette::NEON_CYAN);
    auto* cog = LobbyUi::glyph(QStringLiteral("engranaje"), Palette::NEON_CYAN, 18);
    cog->set_full_rect();
    // The glyph covers the whole button, so it has to let presses through to the button beneath
    // it.
    cog->set_mouse_filter(MouseFilter::Ignore);
    gear->add_child(cog);
    gear->setToolTip(engine::Tr::t(QStringLiteral("WAIT_SETTINGS")));
    gear->set_custom_minimum_size(QSizeF(30, 30));
    connect(gear, &Button::pressed, this, [this] { _settings->open(); });
    buttons->add_child(gear);
    Button* leave = _button(QStringLiteral("SalirSala"), QStringLiteral("WAIT_LEAVE"), Palette::RED);
    connect(leave, &Button::pressed, this, &WaitingRoom::_ask_leave);
    buttons->add_child(leave);
    row->add_child(buttons);
    return header;
}

// Builds the bar with the joystick at the left and the minimum text above the actions at the
// right. The boxes ignore the mouse so the floor between the two sides can still be pressed, while
// the buttons and the stick keep their own handling.
engine::Control* WaitingRoom::_build_bottom() {
    auto* bottom = new HBoxContainer(QStringLiteral("Abajo"));
    bottom->set_mouse_filter(MouseFilter::Ignore);
    _stick = new WaitJoystick;
    _stick->set_v_size_flags(SHRINK_END);
    bottom->add_child(_stick);
    bottom->add_child(spacer(false));

    auto* right = new VBoxContainer(QStringLiteral("Derecha"));
    _bottom_right = right;
    right->set_alignment(engine::BoxContainer::Align::End);
    right->set_mouse_filter(MouseFilter::Ignore);
    right->set_v_size_flags(SHRINK_END);
    bottom->add_child(right);
    _minimum = LobbyUi::label(QString(), 10, Palette::TEXT_DIM, Label::HAlign::Right);
    _minimum->set_name(QStringLiteral("Minimo"));
    _minimum->set_outline(4, ArtPalette::c(QStringLiteral("noche")));
    _minimum->setVisible(false);
    _register(_minimum);
    right->add_child(_minimum);

    auto* actions = new HBoxContainer(QStringLiteral("Acciones"));
    actions->set_separation(6);
    actions->set_alignment(engine::BoxContainer::Align::End);
    _actions = actions;
    _register(actions);
    right->add_child(actions);
    // Starts hidden and with the board's text as a first value; nothing can be used until the walk
    // room reports a thing nearby through near_changed.
    _use = _button(QStringLiteral("Usar"), QStringLiteral("WAIT_USE_BOARD"), Palette::GREEN);
    _use->setVisible(false);
    connect(_use, &Button::pressed, this, &WaitingRoom::_on_use);
    actions->add_child(_use);
    _invite_button = _button(QStringLiteral("Invitar"), QStringLiteral("LOBBY_INVITE"), Palette::GREEN);
    connect(_invite_button, &Button::pressed, this, &WaitingRoom::open_invite);
    actions->add_child(_invite_button);
    Button* emotes = _button(QStringLiteral("Emotes"), QStringLiteral("WAIT_EMOTES"), Palette::NEON_MAGENTA);
    connect(emotes, &Button::pressed, this, &WaitingRoom::toggle_emotes);
    actions->add_child(emotes);
    Button* chat = _button(QStringLiteral("BotonChat"), QStringLiteral("WAIT_CHAT_BUTTON"), Palette::NEON_CYAN);
    connect(chat, &Button::pressed, this, &WaitingRoom::toggle_chat);
    actions->add_child(chat);
    // The start button and the status label sit side by side in the same row, since one of them is
    // meant to stand in for the other depending on who hosts.
    _start = _button(QStringLiteral("Accion"), QStringLiteral("WAIT_START"), Palette::YELLOW, true);
    _start->set_custom_minimum_size(QSizeF(130, 30));
    connect(_start, &Button::pressed, this, [this] {
        show_notice(QString());
        _send(wire::type::START);
    });
    actions->add_child(_start);
    _status = LobbyUi::label(QString(), 11, Palette::YELLOW, Label::HAlign::Center);
    _status->set_name(QStringLiteral("Estado"));
    _status->set_custom_minimum_size(QSizeF(170, 30));
    _status->set_autowrap(true);
    _status->set_outline(4, ArtPalette::c(QStringLiteral("noche")));
    _register(_status);
    actions->add_child(_status);
    return bottom;
}

void WaitingRoom::_build_dialogs() {
    _settings = new SettingsPanel(_session(), QStringLiteral("Configuracion"));
    _settings->allow_account = true;
    _register(_settings);
    add_child(_settings);
    _manual = new RulesManual(QStringLiteral("ManualSala"));
    add_child(_manual);
    _confirm_kick = new ConfirmDialog(QStringLiteral("ConfirmarExpulsar"));
    _confirm_kick->set_tone(Palette::RED);
    add_child(_confirm_kick);
    // The name to kick waits in _kicking while the dialog is open. It is cleared after sending, so
    // a further confirmation without a new name sends nothing.
    connect(_confirm_kick, &ConfirmDialog::confirmed, this, [this] {
        if (!_kicking.isEmpty())
            _send(wire::type::KICK, {{wire::key::NAME, _kicking}});
        _kicking.clear();
    });
    _confirm_leave = new ConfirmDialog(QStringLiteral("ConfirmarSalir"));
    _confirm_leave->set_tone(Palette::RED);
    add_child(_confirm_leave);
    // Confirming only sends the message. The room stays as it is until its owner reacts, because
    // this control does not change screens itself.
    connect(_confirm_leave, &ConfirmDialog::confirmed, this,
            [this] { _send(wire::type::LEAVE_ROOM); });
}
