// The waiting room's one popup slot and its popups: chat, invitations, stamp board, terminal,
// sofa runner, window and player card.
#include "ui/lobby/waiting_room.h"

#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "net/chat_rules.h"
#include "net/lobby_rules.h"
#include "net/wire.h"
#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/avatar.h"
#include "ui/components/clipboard_buttons.h"
#include "ui/components/emote_menu.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/report_dialog.h"
#include "ui/components/rules_manual.h"
#include "ui/components/runner/net_runner.h"
#include "ui/components/runner/runner_overlay.h"
#include "ui/components/safe_area.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/components/typed_ids.h"
#include "ui/kit/wait_joystick.h"
#include "ui/lobby/walk_room.h"
#include "ui/kit/lobby_ui.h"
#include "ui/plaza/plaza_screen.h"
#include "ui/palette.h"

#include <QJsonArray>

using engine::Button;
using engine::HBoxContainer;
using engine::Label;
using engine::Tr;
using engine::VBoxContainer;

namespace {

// Gives the figure's look, or "verde" when the field is missing or empty, so the drawing code is
// not handed an empty look.
QString look_of(const QJsonObject& figure) {
    const QString look = figure.value(wire::key::COLOR).toString();
    return look.isEmpty() ? QStringLiteral("verde") : look;
}

} // namespace

// ---- the slot ----

void WaitingRoom::show_popup(engine::Control* panel, bool centered) {
    // Another popup is closed first to keep the slot single. When the same panel is shown again it
    // must not be closed, since that could release the very control about to be shown.
    if (_popup && _popup != panel)
        close_popup();
    // The emote menu is not held in _popup, so close_popup() does not cover it and it has to be
    // hidden separately.
    _emotes->setVisible(false);
    _popup = panel;
    panel->setVisible(true);
    // The panel is visible but fully transparent for one frame. Its contents can then be laid out
    // before it is measured, and the player does not see it jump from its old position.
    panel->setOpacity(0.0);
    panel->move_to_front();
    _raise_dialogs();
    QPointer<engine::Control> shown(panel);
    call_next_frame([this, shown, centered] {
        // By the next frame the panel may be gone or another popup may have taken the slot. In
        // either case placing it would be wrong, so both are checked.
        if (shown && _popup == shown)
            _place_popup(shown, centered);
    });
}

// The rules, the settings and the confirmations stay above every popup, so one opened while
// a popup is shown is not hidden under it.
void WaitingRoom::_raise_dialogs() {
    // Raised one after another, so the last in the list ends on top: the leave confirmation lies
    // over the kick confirmation, the manual and the settings. The null check covers a call before
    // _wire() has made the dialogs.
    for (engine::Control* dialog : {static_cast<engine::Control*>(_settings),
                                    static_cast<engine::Control*>(_manual),
                                    static_cast<engine::Control*>(_confirm_kick),
                                    static_cast<engine::Control*>(_confirm_leave)})
        if (dialog)
            dialog->move_to_front();
}

// Shrinks the panel to its minimum size, then places it in the middle, at the chat's own place, or
// in the lower right corner. In a 640 by 360 view, a 200 by 100 panel goes to (220, 130) when
// centered and to (434, 216) in the corner with no inset. The emote menu is placed here too,
// although it is not in the slot.
void WaitingRoom::_place_popup(engine::Control* panel, bool centered) {
    const QSizeF own = panel->minimum_size();
    panel->set_size(own);
    const QSizeF view = size();
    if (centered) {
        // Rounding down keeps the panel on whole pixels: a free width of 439 gives 219, not 219.5.
        panel->setPos(std::floor((view.width() - own.width()) / 2),
                      std::floor((view.height() - own.height()) / 2));
    } else if (panel == _chat) {
        panel->setPos(_chat_place(QPointF(-1, -1)));
    } else {
        // The right safe area inset is added to the margin of 6, and the 44 below leaves room for
        // the bottom bar.
        const double inset = SafeArea::insets_for(view).right();
        panel->setPos(view.width() - own.width() - 6 - inset, view.height() - own.height() - 44);
    }
    panel->setOpacity(1.0);
}

// Empties the slot and returns whether something was open. A popup destroyed elsewhere reads as
// null here and counts as closed.
bool WaitingRoom::close_popup() {
    if (!_popup) {
        _popup = nullptr;
        return false;
    }
    engine::Control* open = _popup;
    // The slot is emptied before the popup is touched, so code that runs in response to the
    // closing finds no popup and does not close it a second time.
    _popup = nullptr;
    // Undoes the sit() of open_runner(), so the figure gets up whichever way the runner was
    // closed.
    if (open->name() == QLatin1String("Corredor"))
        _walk->stand();
    // The chat and the invitation panel are built once and kept in members, so they are only
    // hidden. The other popups are built anew for each opening and are released here. A new popup
    // that should be reused has to be added to this test.
    if (open == _chat || open == _invite_panel)
        open->setVisible(false);
    else
        open->release();
    return true;
}

bool WaitingRoom::_press_closes_popup(const QPointF& at) const {
    // The runner and the window cover the whole room and are closed by their own controls, so a
    // press inside them must not count as a press on the floor.
    if (!_popup || !is_visible_in_tree() || !scene() || _popup->name() == QLatin1String("Corredor") ||
        _popup->name() == QLatin1String("Ventana"))
        return false;
    // Asked of the controls under the pointer, top first, as the press itself travels: it
    // closes the popup only if it comes down to the floor. A dialog, a popup or a button above
    // takes it first; so do the header, the joystick, the bottom bar and the emote menu, also
    // where their rows let presses through to the floor.
    const engine::Control* bars[] = {_popup, _actions, _header_buttons, _header, _stick, _emotes};
    // The position is taken as scene coordinates, and the items come topmost first, so the first
    // control that decides settles the answer.
    for (QGraphicsItem* item : scene()->items(at, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        auto* c = dynamic_cast<engine::Control*>(item->toGraphicsObject());
        // Items that are not controls, hidden controls and those that ignore the mouse cannot
        // receive the press, so the search goes on below them.
        if (!c || !c->isVisible() || c->mouse_filter() == MouseFilter::Ignore)
            continue;
        // The press came down to the floor, or to something standing on it, such as a figure.
        if (c == this || c == _walk || _walk->isAncestorOf(c))
            return true;
        // This control would keep the press for itself, so the floor does not get it and the popup
        // stays.
        if (c->mouse_filter() == MouseFilter::Stop)
            return false;
        // What remains are controls that let a press through. If one belongs to the popup or to a
        // bar, the press still counts as made there; otherwise the search continues below it.
        for (const engine::Control* bar : bars)
            if (bar && (bar == c || bar->isAncestorOf(c)))
                return false;
    }
    return false;
}

// ---- chat ----

void WaitingRoom::_build_chat() {
    // Builds the chat panel once, with the recent lines on top, the ready phrases in two columns
    // and the typing row below. Its lines are filled in by show_chat().
    _chat = _panel(QStringLiteral("Chat"), Palette::NEON_CYAN);
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(4);
    _chat->add_child(column);
    auto* scroll = new engine::ScrollContainer(QStringLiteral("Desplazable"));
    scroll->set_custom_minimum_size(QSizeF(250, 46));
    // Without sideways scrolling the lines have to fit the width, which makes the autowrapped
    // labels in show_chat() break long messages.
    scroll->set_h_mode(engine::ScrollContainer::Mode::Disabled);
    _chat_scroll = scroll;
    column->add_child(scroll);
    _chat_lines = new VBoxContainer(QStringLiteral("Mensajes"));
    _chat_lines->set_h_size_flags(EXPAND_FILL);
    _register(_chat_lines);
    scroll->add_child(_chat_lines);

    auto* phrases = new engine::GridContainer(2, QStringLiteral("Frases"));
    phrases->add_constant_override("h_separation", 4);
    phrases->add_constant_override("v_separation", 4);
    _register(phrases);
    // Phrases count from 1 because the number is used in the text key and in the message alike.
    // Button 3 shows CHAT_3 and sends 3, and a log entry whose "frase" is 3 is shown as CHAT_3
    // again.
    for (int i = 1; i <= LobbyRules::QUICK_PHRASES; ++i) {
        Button* b = _button(QStringLiteral("Frase%1").arg(i), QStringLiteral("CHAT_%1").arg(i),
                            Palette::NEON_CYAN);
        b->set_custom_minimum_size(QSizeF(124, 30));
        connect(b, &Button::pressed, this, [this, i] {
            _send(wire::type::CHAT, {{wire::key::PHRASE, i}});
            // A ready phrase closes the chat after sending, whereas typed text leaves it open for
            // the next message.
            close_popup();
        });
        phrases->add_child(b);
    }
    column->add_child(phrases);

    auto* typing = new HBoxContainer(QStringLiteral("EscribirChat"));
    typing->set_separation(4);
    _chat_typing = typing;
    _chat_field = new engine::LineEdit(QStringLiteral("TextoChat"));
    _chat_field->set_placeholder(Tr::t(QStringLiteral("CHAT_PLACEHOLDER")));
    // The placeholder holds text already translated, not a key, so it must be set again when the
    // language changes. With the field as the context object, the connection ends when the field
    // is destroyed.
    connect(&Tr::instance(), &Tr::language_changed, _chat_field,
            [field = _chat_field] { field->set_placeholder(Tr::t(QStringLiteral("CHAT_PLACEHOLDER"))); });
    _chat_field->set_max_length(ChatRules::MAX_LENGTH);
    _chat_field->set_h_size_flags(EXPAND_FILL);
    _chat_field->set_custom_minimum_size(QSizeF(0, 30));
    _register(_chat_field);
    typing->add_child(_chat_field);
    Button* send = _button(QStringLiteral("EnviarChat"), QStringLiteral("CHAT_SEND"), Palette::NEON_CYAN, true);
    connect(send, &Button::pressed, this, &WaitingRoom::_send_chat_text);
    connect(_chat_field, &engine::LineEdit::text_submitted, this, &WaitingRoom::_send_chat_text);
    typing->add_child(send);
    column->add_child(typing);
}

// The lines are filled before the panel is shown, so its size is measured with the current
// messages in it.
void WaitingRoom::toggle_chat() {
    if (_popup == _chat) {
        close_popup();
        return;
    }
    show_chat();
    show_popup(_chat);
}

// Rebuilds the visible lines from the session's log instead of appending to them, so it can be
// called at any time without doubling a message. Before the chat has been built it does nothing.
void WaitingRoom::show_chat() {
    if (!_chat_lines)
        return;
    // childItems() returns a list of its own, so releasing children does not disturb the loop over
    // it.
    for (QGraphicsItem* child : _chat_lines->childItems())
        if (auto* node = engine::NodeBase::of(child))
            node->release();
    Session* s = _session();
    const QJsonArray log = s ? s->room().chat_log : QJsonArray();
    // Shows the last CHAT_LINES entries, 6 of them. With 10 in the log it starts at index 4 and
    // shows 4 to 9; with 3 it starts at 0, where the max() avoids a negative index.
    for (int i = std::max(0, int(log.size()) - CHAT_LINES); i < log.size(); ++i) {
        const QJsonObject entry = log.at(i).toObject();
        // An entry carries either typed text, shown as it is, or the number of a ready phrase,
        // which each player sees in their own language.
        const QString said =
            entry.contains("texto") ? entry.value("texto").toString()
                                    : Tr::t(QStringLiteral("CHAT_%1").arg(entry.value("frase").toInt()));
        // Both values go into one arg() call, which fills them in a single pass. With two chained
        // calls, a "%2" inside a player's name would be replaced by the message.
        Label* line = LobbyUi::plain_label(QStringLiteral("%1:  %2").arg(entry.value("nombre").toString(), said), 10,
                            Palette::TEXT);
        line->set_autowrap(true);
        line->set_h_size_flags(EXPAND_FILL);
        _chat_lines->add_child(line);
    }
    auto* scroll = static_cast<engine::ScrollContainer*>(_chat_scroll);
    QPointer<engine::ScrollContainer> guard(scroll);
    // The new lines have no height until they are laid out, so scrolling to the end waits for the
    // next frame. The guard covers a chat destroyed in between.
    call_next_frame([guard] {
        if (guard)
            guard->scroll_to_end();
    });
}

// Runs for the send button and for Enter alike. Surrounding blanks are cut, so "  hola " is sent
// as "hola", and a text of blanks alone sends nothing.
void WaitingRoom::_send_chat_text() {
    const QString text = _chat_field->text().trimmed();
    if (text.isEmpty())
        return;
    if (Session* s = _session())
        s->send_chat_text(text);
    _chat_field->set_text(QString());
}

// ---- emotes ----

void WaitingRoom::toggle_emotes() {
    // The menu and the popups exclude each other: opening the menu closes the popup, and
    // show_popup() hides the menu. Placing waits a frame, as for the popups, and is skipped if the
    // menu was hidden again meanwhile.
    if (_emotes->isVisible()) {
        _emotes->setVisible(false);
        return;
    }
    close_popup();
    _emotes->toggle();
    _emotes->move_to_front();
    QPointer<EmoteMenu> menu(_emotes);
    call_next_frame([this, menu] {
        if (menu && menu->isVisible())
            _place_popup(menu, false);
    });
}

// ---- invitations ----

void WaitingRoom::_build_invite() {
    // Builds the invitation panel once: a field for a typed ID, the list of friends and a close
    // button. The friends box stays empty until show_invite_friends() fills it.
    _invite_panel = _panel(QStringLiteral("InvitarPanel"), Palette::NEON_CYAN);
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    _invite_panel->add_child(column);
    column->add_child(LobbyUi::label(QStringLiteral("LOBBY_INVITE"), 12, Palette::NEON_CYAN,
                                     Label::HAlign::Center));
    auto* row = new HBoxContainer(QStringLiteral("FilaID"));
    row->set_separation(4);
    _invite_field = new engine::LineEdit(QStringLiteral("InvitarID"));
    _invite_field->set_custom_minimum_size(QSizeF(150, 28));
    _invite_field->set_placeholder(Tr::t(QStringLiteral("LOBBY_INVITE_ID")));
    _invite_field->set_max_length(TypedIds::PLAYER_ID_MAX);
    _invite_field->set_uppercase(true);
    _register(_invite_field);
    row->add_child(_invite_field);
    row->add_child(ClipboardButtons::add_paste(_invite_field, QStringLiteral("PegarID")));
    Button* send = _button(QStringLiteral("EnviarInvitacion"), QStringLiteral("LOBBY_INVITE"), Palette::GREEN, true);
    connect(send, &Button::pressed, this, &WaitingRoom::_invite_typed);
    connect(_invite_field, &engine::LineEdit::text_submitted, this, &WaitingRoom::_invite_typed);
    row->add_child(send);
    column->add_child(row);
    _invite_friends = new VBoxContainer(QStringLiteral("AmigosInvitar"));
    _invite_friends->set_separation(4);
    column->add_child(_invite_friends);
    Button* close = _button(QStringLiteral("CerrarInvitar"), QStringLiteral("SETTINGS_CLOSE"), Palette::NEON_CYAN);
    connect(close, &Button::pressed, this, [this] { close_popup(); });
    column->add_child(close);
}

// A second call closes the panel. Each opening starts with an empty field and a fresh list of
// friends, because the panel itself is kept between openings.
void WaitingRoom::open_invite() {
    if (_popup == _invite_panel) {
        close_popup();
        return;
    }
    _invite_field->set_text(QString());
    show_invite_friends();
    show_popup(_invite_panel, true);
}

// Clears and refills the friends box, both on opening and whenever the friends change while the
// panel is visible. Without a session the list is empty and the heading says that there are no
// friends to invite.
void WaitingRoom::show_invite_friends() {
    for (QGraphicsItem* child : _invite_friends->childItems())
        if (auto* node = engine::NodeBase::of(child))
            node->release();
    Session* s = _session();
    const QJsonArray friends = s ? s->invitable_friends() : QJsonArray();
    _invite_friends->add_child(LobbyUi::label(friends.isEmpty() ? QStringLiteral("WAIT_INVITE_NO_FRIENDS")
                                                                : QStringLiteral("WAIT_INVITE_FRIENDS"),
                                              10, Palette::TEXT_DIM));
    // At most INVITE_FRIENDS rows are made, so of 7 friends the first 4 in the session's order
    // appear. The rest can still be invited by typing their ID.
    for (int i = 0; i < std::min(int(friends.size()), INVITE_FRIENDS); ++i) {
        const QJsonObject f = friends.at(i).toObject();
        const QString id = f.value(wire::key::PLAYER_ID).toString();
        auto* row = new HBoxContainer(QStringLiteral("Amigo_") + id);
        row->set_separation(6);
        auto* avatar = new Avatar(QStringLiteral("Avatar"));
        avatar->set_custom_minimum_size(QSizeF(18, 18));
        avatar->set_ring_color(Palette::GREEN);
        avatar->set_player_name(f.value(wire::key::NAME).toString());
        avatar->set_netizen(f.value(wire::key::NETIZEN).toString());
        row->add_child(avatar);
        Label* name = LobbyUi::plain_label(f.value(wire::key::NAME).toString(), 10, Palette::TEXT);
        CosmeticArt::player_name(name, f.value(wire::key::STYLE).toString());
        name->set_h_size_flags(EXPAND_FILL);
        row->add_child(name);
        // The name contains the ID so that each row's button can be found through part(). After a
        // refill the new button takes over the entry of the old one.
        Button* invite = _button(QStringLiteral("Invitar_") + id, QStringLiteral("LOBBY_INVITE"), Palette::GREEN);
        // The ID is captured by value, because the friend's record is gone by the time the button
        // is pressed.
        connect(invite, &Button::pressed, this, [this, id] {
            _send(wire::type::INVITE, {{wire::key::PLAYER_ID, id}});
            close_popup();
        });
        row->add_child(invite);
        _invite_friends->add_child(row);
    }
}

// Cleans the typed ID and sends the invitation if its form is right. Empty input does nothing, and
// a malformed ID shows a notice and leaves the panel open so it can be corrected. Whether such a
// player exists is not checked here.
void WaitingRoom::_invite_typed() {
    const QString id = TypedIds::clean(_invite_field->text());
    if (id.isEmpty())
        return;
    if (!TypedIds::is_player_id(id)) {
        show_notice(QStringLiteral("ERR_JUGADOR_NO_ENCONTRADO"));
        return;
    }
    _send(wire::type::INVITE, {{wire::key::PLAYER_ID, id}});
    close_popup();
}

// ---- the stamp board ----

void WaitingRoom::open_board() {
    // Opening the board a second time closes it. Otherwise a new board is built, and show_popup()
    // closes whatever else was open.
    if (_popup && _popup->name() == QLatin1String("Pizarra")) {
        close_popup();
        return;
    }
    show_popup(_build_board());
}

engine::Control* WaitingRoom::_build_board() {
    engine::PanelContainer* board = _panel(QStringLiteral("Pizarra"), Palette::GREEN);
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    board->add_child(column);
    column->add_child(LobbyUi::label(QStringLiteral("WAIT_BOARD_TITLE"), 12, Palette::GREEN,
                                     Label::HAlign::Center));
    auto* row = new HBoxContainer(QStringLiteral("Sellos"));
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    for (const QString& stamp : LobbyRules::STAMPS) {
        // The "netizen" stamp shows the player's own figure in its current look; the other stamps
        // take their picture from the emotes. The look is read once, when the board is built.
        const QImage picture =
            stamp == QLatin1String("netizen")
                ? NetizenArt::frames(look_of(_entry(_my_name()))).frame_texture(QStringLiteral("descansar"), 0)
                : CosmeticArt::emote_texture(stamp);
        auto* b = new Button(QString(), QStringLiteral("Sello_") + stamp);
        LobbyUi::neon_button(b, Palette::GREEN);
        b->setFocusPolicy(Qt::NoFocus);
        b->set_custom_minimum_size(QSizeF(36, 40));
        auto* image = new engine::TextureRect(picture, QStringLiteral("Imagen"));
        image->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
        image->set_smooth(false);
        image->set_expand(true);
        image->set_full_rect();
        // Leaves a border of 4 on each side, so a button of 36 by 40 shows its picture in 28 by
        // 32. The offsets are set after set_full_rect(), whose anchors they are measured from.
        image->set_offsets(4, 4, -4, -4);
        image->set_mouse_filter(MouseFilter::Ignore);
        b->add_child(image);
        // Sending a stamp leaves the board open, so several can be placed in a row.
        connect(b, &Button::pressed, this,
                [this, stamp] { _send(wire::type::STAMP, {{wire::key::ID, stamp}}); });
        row->add_child(b);
    }
    column->add_child(row);
    return board;
}

// ---- the terminal ----

void WaitingRoom::open_terminal() {
    // Unlike the board, a second call does not close the terminal but replaces it with a new one.
    // The profile_changed handler relies on this to refresh the figures.
    if (_popup && _popup->name() == QLatin1String("Terminal"))
        close_popup();
    show_popup(_build_terminal());
}

engine::Control* WaitingRoom::_build_terminal() {
    engine::PanelContainer* terminal = _panel(QStringLiteral("Terminal"), Palette::NEON_CYAN);
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    terminal->add_child(column);
    column->add_child(LobbyUi::label(QStringLiteral("WAIT_PROFILE"), 12, Palette::NEON_CYAN,
                                     Label::HAlign::Center));
    Session* s = _session();
    const QJsonObject profile = s ? s->account().profile : QJsonObject();
    auto* grid = new engine::GridContainer(3, QStringLiteral("FilasEstadisticas"));
    grid->add_constant_override("h_separation", 6);
    grid->add_constant_override("v_separation", 4);
    // The decimals are cut off, not rounded: 87.9 is shown as "87 %". A profile without the value
    // shows a dash, which keeps "not known" apart from a real 0.
    const QString accuracy = profile.contains("precision")
                                 ? QStringLiteral("%1 %").arg(int(profile.value("precision").toDouble()))
                                 : QStringLiteral("—");
    const struct {
        const char* key;
        QString value;
        const char* icon;
        QColor color;
    } rows[] = {
        {"WAIT_STAT_MATCHES", QString::number(profile.value("partidas").toInteger(0)), "barras", Palette::NEON_CYAN},
        {"WAIT_STAT_WINS", QString::number(profile.value("victorias").toInteger(0)), "corona", Palette::YELLOW},
        {"WAIT_STAT_ACCURACY", accuracy, "objetivo", Palette::NEON_CYAN}};
    // The grid has three columns, so each pass must add exactly three children, in the order icon,
    // label, value. One more or one less would shift all the rows after it.
    for (const auto& r : rows) {
        grid->add_child(LobbyUi::glyph(r.icon, r.color, 14));
        grid->add_child(LobbyUi::label(r.key, 10, Palette::TEXT_DIM));
        Label* value = LobbyUi::plain_label(r.value, 11, Palette::TEXT);
        value->set_name(QStringLiteral("Valor_%1").arg(r.key));
        grid->add_child(value);
    }
    column->add_child(grid);
    column->add_child(LobbyUi::label(QStringLiteral("WAIT_VECTOR"), 10, Palette::TEXT_DIM));
    Label* vector = LobbyUi::label(QStringLiteral("WAIT_VECTOR_PENDING"), 11, Palette::TEXT);
    vector->set_name(QStringLiteral("NombreVector"));
    _register(vector);
    column->add_child(vector);
    return terminal;
}

// ---- the sofa runner ----

void WaitingRoom::open_runner() {
    // The old popup has to close before sit(): if it was a runner, closing it calls stand(), which
    // would lift the figure off the sofa again.
    close_popup();
    _emotes->setVisible(false);
    // If the figure cannot sit down, no runner opens, though the previous popup is already closed
    // by then.
    if (!_walk->sit())
        return;
    auto* overlay = new RunnerOverlay(false);
    // The runner uses just the part of the look before the first "|", so "verde|x" becomes
    // "verde". A look without that sign is taken whole.
    overlay->runner->look = look_of(_entry(_my_name())).section(QLatin1Char('|'), 0, 0);
    add_child(overlay);
    overlay->set_full_rect();
    QPointer<RunnerOverlay> guard(overlay);
    // The overlay reports its own end, and the slot is cleared only if it still holds this
    // overlay. A late signal from an older one therefore cannot close a newer popup.
    connect(overlay, &RunnerOverlay::closed, this, [this, guard] {
        if (guard && _popup == guard)
            close_popup();
    });
    _popup = overlay;
}

// ---- the window onto the plaza ----

void WaitingRoom::open_window() {
    if (_popup && _popup->name() == QLatin1String("Ventana")) {
        close_popup();
        return;
    }
    // The window fills the room and needs no measuring, so it does not go through show_popup(). It
    // has to close the old popup, hide the emotes and fill the slot itself.
    close_popup();
    _emotes->setVisible(false);
    auto* window = new engine::Control(QStringLiteral("Ventana"));
    // Stops presses that nothing inside the window has taken, so they do not walk the figure on
    // the floor behind it.
    window->set_mouse_filter(MouseFilter::Stop);
    window->setZValue(200);
    add_child(window);
    window->set_full_rect();
    // The real plaza, silent: its own bots walk it and nothing reaches the server.
    auto* plaza = new PlazaScreen();
    plaza->set_name(QStringLiteral("Plaza"));
    // Set before add_child(), so the plaza already knows it is a preview when it enters the tree.
    plaza->preview = true;
    window->add_child(plaza);
    plaza->set_full_rect();
    auto* frame = new engine::Panel(QStringLiteral("Marco"));
    auto box = Palette::neon_box(Palette::NEON_MAGENTA, Qt::transparent);
    frame->add_stylebox_override("panel", box);
    // The frame lies over the whole plaza, so it must let presses through to it.
    frame->set_mouse_filter(MouseFilter::Ignore);
    window->add_child(frame);
    frame->set_full_rect();
    auto* margin = new SafeArea(QStringLiteral("Margen"));
    margin->set_margins(8, 8, 8, 0);
    margin->set_mouse_filter(MouseFilter::Ignore);
    window->add_child(margin);
    margin->set_full_rect();
    auto* head = new HBoxContainer(QStringLiteral("Cabecera"));
    // Keeps the title row at its own height along the top edge instead of stretching it over the
    // plaza.
    head->set_v_size_flags(SHRINK_BEGIN);
    margin->add_child(head);
    Label* title = LobbyUi::label(QStringLiteral("WAIT_WINDOW_TITLE"), 14, Palette::NEON_MAGENTA);
    title->set_outline(4, ArtPalette::c(QStringLiteral("noche")));
    title->set_h_size_flags(EXPAND_FILL);
    head->add_child(title);
    Button* close = _button(QStringLiteral("CerrarVentana"), QStringLiteral("SETTINGS_CLOSE"), Palette::NEON_MAGENTA);
    connect(close, &Button::pressed, this, [this] { close_popup(); });
    head->add_child(close);
    _popup = window;
}

// ---- the player card ----

void WaitingRoom::open_card(const QString& player_name) {
    const QJsonObject figure = _entry(player_name);
    // An unknown name gives an empty record, and bots have no card. Both leave the popup that is
    // open now untouched.
    if (figure.isEmpty() || figure.value(wire::key::BOT).toBool())
        return;
    // Pressing another figure replaces the card. The old one is closed before the new one is
    // built, as both carry the same name.
    if (_popup && _popup->name() == QLatin1String("Tarjeta"))
        close_popup();
    show_popup(_build_card(figure), true);
}

// Builds a card with the portrait, the decorated name and the buttons. The name and the look are
// copied out of the record because the button handlers use them later, when the record may no
// longer exist.
engine::Control* WaitingRoom::_build_card(const QJsonObject& figure) {
    engine::PanelContainer* card = _panel(QStringLiteral("Tarjeta"), Palette::NEON_CYAN);
    auto* column = new VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(6);
    column->set_alignment(engine::BoxContainer::Align::Center);
    card->add_child(column);
    const QString look = look_of(figure);
    const QString name = figure.value(wire::key::NAME).toString();
    engine::Control* portrait = NetizenArt::portrait_box(look, 1);
    portrait->set_h_size_flags(SHRINK_CENTER);
    column->add_child(portrait);
    Label* label = LobbyUi::plain_label(name, 12, Palette::TEXT);
    label->set_name(QStringLiteral("Nombre"));
    label->set_h_align(Label::HAlign::Center);
    CosmeticArt::decorate_name(label, NetizenArt::style(look).value(QStringLiteral("nombre")));
    column->add_child(label);
    auto* row = new HBoxContainer(QStringLiteral("Botones"));
    row->set_separation(6);
    row->set_alignment(engine::BoxContainer::Align::Center);
    Button* report = _button(QStringLiteral("Reportar"), QStringLiteral("REPORT_BUTTON"),
                             Palette::lightened(Palette::RED, 0.2));
    connect(report, &Button::pressed, this, [this, name, look] {
        close_popup();
        ReportDialog::open_on(this, QJsonObject{{"nombre", name}, {"color", look}});
    });
    row->add_child(report);
    // Kicking is offered to the host of a private room alone. This is decided when the card is
    // built, so a change of host shows the next time a card is opened.
    if (_hosts() && !_is_public()) {
        Button* kick = _button(QStringLiteral("Expulsar"), QStringLiteral("ROOM_KICK"), Palette::RED);
        connect(kick, &Button::pressed, this, [this, name] {
            // The card is closed before the question is asked, and the kick itself is sent only
            // after it is confirmed in the dialog.
            close_popup();
            _ask_kick(name);
        });
        row->add_child(kick);
    }
    column->add_child(row);
    return card;
}
