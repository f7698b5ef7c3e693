/*
 * Runs the waiting room screen around a walkable floor. show_room() takes each room record from
 * the server, stores it whole and derives titles, buttons and readiness from it; _process() then
 * advances the timers and refreshes what changes between records. The walk room reports pads and
 * nearby things, which become messages to the session or popups. Nearly every change of text or
 * visibility ends in _fit_width(), which moves controls between containers according to their
 * present widths. Flags such as _wired and _built guard the calls that may come before the
 * controls exist.
 */
#include "ui/lobby/waiting_room.h"

#include "client/session.h"
#include "core/cosmetics.h"
#include "core/pvp_match.h"
#include "core/zenta_match.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "net/wire.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/emote_menu.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/components/rules_manual.h"
#include "ui/components/safe_area.h"
#include "ui/components/settings/settings_panel.h"
#include "ui/kit/wait_joystick.h"
#include "ui/lobby/chat_spot.h"
#include "ui/lobby/walk_room.h"
#include "ui/palette.h"

#include <QJsonArray>

#include <cmath>

using engine::Tr;

WaitingRoom::WaitingRoom(Session* session, qint64 seed, const QString& name)
    : engine::Control(name), _session_override(session), _seed(seed) {
    // Presses outside the header, the buttons, the joystick and the popups reach the floor.
    set_mouse_filter(MouseFilter::Pass);
}

// A session given to the constructor wins over the one in the tree. The result is null outside a
// tree or when no such node is found, so callers have to test it.
Session* WaitingRoom::_session() const {
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

void WaitingRoom::_send(const QString& type, const QJsonObject& data) {
    if (Session* s = _session())
        s->send(type, data);
}

// Whole minutes get the shorter text: 300 s gives n = 5, while 330 s gives m = 5 and s = 30.
QString WaitingRoom::duration_text(int players) {
    const int s = ZentaMatch::match_seconds(players);
    if (s % 60 == 0)
        return Tr::t(QStringLiteral("WAIT_DURATION_VALUE"), {{"n", s / 60}});
    return Tr::t(QStringLiteral("WAIT_DURATION_MIN_SEC"), {{"m", s / 60}, {"s", s % 60}});
}

QString WaitingRoom::_my_name() const { return _room.value(wire::key::YOUR_NAME).toString(); }
bool WaitingRoom::_hosts() const { return _room.value(wire::key::YOU_ARE_HOST).toBool(); }
bool WaitingRoom::_is_public() const { return _room.value(wire::key::PUBLIC).toBool(); }

// Players are matched by name and the first match wins. An absent name gives an empty object,
// whose fields then read as false or empty.
QJsonObject WaitingRoom::_entry(const QString& player_name) const {
    for (const QJsonValue& v : _room.value(wire::key::PLAYERS).toArray())
        if (v.toObject().value(wire::key::NAME).toString() == player_name)
            return v.toObject();
    return {};
}

// ---- the room record ----

void WaitingRoom::show_room(const QJsonObject& room) {
    // The labels cannot be filled yet, so the record is set aside. Only the latest one is kept.
    if (!_wired) {
        _early = room;
        return;
    }
    // Compared before _room is replaced below; afterwards the old code would be gone and no entry
    // could be noticed.
    const bool entered = room.value(wire::key::CODE).toString() != _room.value(wire::key::CODE).toString() ||
                         _room.isEmpty();
    _room = room;
    const bool pub = _is_public();
    const QJsonArray players = room.value(wire::key::PLAYERS).toArray();
    const int seats = room.value(wire::key::SIZE).toInt();
    const bool pvp = room.value(wire::key::MODE).toString() == QLatin1String("pvp");

    _title->set_text_key(pub ? QStringLiteral("WAIT_PUBLIC_TITLE") : QStringLiteral("WAIT_TITLE"));
    // The code is shown as the server gave it, never as a text key.
    const QString code = room.value("codigo").toString();
    // The function holds its own copy of the code, so it does not depend on this call's local
    // variable.
    _code->set_text_with([code] { return Tr::t(QStringLiteral("WAIT_CODE"), {{"codigo", code}}); });
    _code_row->setVisible(!pub);
    _countdown->setVisible(pub);
    // Each record sets the countdown anew; _process() only counts down from it until the next one.
    if (pub)
        _wait_left = std::max(0.0, room.value(wire::key::COUNTDOWN).toDouble(0.0));

    _info["jugadores"]->set_text(QStringLiteral("%1 / %2").arg(players.size()).arg(seats));
    _info["duracion"]->set_text(
        pvp ? Tr::t(QStringLiteral("WAIT_ROUNDS_VALUE"), {{"n", PvpMatch::MAX_ROUNDS}})
            : duration_text(seats));
    _info["modo"]->set_text(Tr::t(pvp ? QStringLiteral("PVP_MODE") : QStringLiteral("WAIT_MODE_STANDARD")));
    _settings->manual_section = pvp ? RulesManual::PVP_FIRST : 0;

    _walk->set_players(players, _my_name(), room.value(wire::key::HOST).toString());
    _walk->pad_hint = !_hosts();
    // Stamps, popup and walking hint are reset on entering only. Later records of the same room
    // must not close what the player has open.
    if (entered) {
        _walk->set_stamps(room.value(wire::key::STAMPS).toArray());
        _ready = false;
        close_popup();
        show_notice(QStringLiteral("WAIT_HINT_WALK"));
    }
    // The record has the last word over the value _on_pad_changed() set locally. It must be read
    // before _set_action_area(), which chooses its text and colour by it.
    _ready = _entry(_my_name()).value(wire::key::READY).toBool() == true;

    const bool can_invite = !pub && _hosts() && players.size() < seats;
    _invite_button->setVisible(can_invite);
    _chat_typing->setVisible(!pub);
    _set_action_area();
    // The invite panel cannot outlive its button: when a fourth player fills a room of four, it
    // closes.
    if (_popup == _invite_panel && !can_invite)
        close_popup();
    // Comes last because hidden controls count as zero width.
    _fit_width();
}

// Only the host of a private room gets the start button; everyone else, a public room's host
// included, sees the status line in its place.
void WaitingRoom::_set_action_area() {
    const bool pub = _is_public();
    const bool host_start = _hosts() && !pub;
    _start->setVisible(host_start);
    _status->setVisible(!host_start);
    // Hidden first, so that the only way to show it is the host's branch with too few players.
    _minimum->setVisible(false);
    if (host_start) {
        // Whether the game can start is the server's decision; the minimum below only explains a
        // shortage of players.
        _start->set_disabled(!_room.value(wire::key::CAN_START).toBool());
        const int minimum = _room.value(wire::key::MINIMUM).toInt();
        if (_room.value(wire::key::PLAYERS).toArray().size() < minimum) {
            _minimum->set_text_key(QStringLiteral("WAIT_MINIMUM"), {{"n", minimum}});
            _minimum->setVisible(true);
        }
        return;
    }
    if (pub)
        _status->set_text_key(_ready ? QStringLiteral("WAIT_READY_PUBLIC")
                                     : QStringLiteral("WAIT_HINT_PAD_PUBLIC"));
    else
        _status->set_text_key(_ready ? QStringLiteral("WAIT_READY_WAITING_HOST")
                                     : QStringLiteral("WAIT_HINT_PAD"));
    _status->set_font_color(_ready ? Palette::GREEN : Palette::YELLOW);
}

// Takes either a text key or finished text, told apart by whether the translations know it. Empty
// text clears the notice, and a new notice restarts the full display time.
void WaitingRoom::show_notice(const QString& text) {
    if (!_built)
        return;
    if (text.isEmpty()) {
        _notice->set_text(QString());
        _notice->setVisible(false);
        _notice_left = 0.0;
        return;
    }
    if (Tr::instance().has(text))
        _notice->set_text_key(text);
    else
        _notice->set_text(text);
    _notice->setVisible(true);
    _notice_left = NOTICE_SECONDS;
}

// ---- each frame ----

void WaitingRoom::_process(double delta) {
    // Visibility is polled, and a difference from _shown marks the moment of change. Hidden frames
    // return below, so neither timer advances during them.
    const bool visible = is_visible_in_tree();
    if (visible != _shown)
        _on_visibility(visible);
    if (!visible || _room.isEmpty())
        return;
    if (_notice_left > 0.0) {
        _notice_left -= delta;
        if (_notice_left <= 0.0)
            _notice->setVisible(false);
    }
    // The countdown and the ready count are written here, after show_room() fitted the bars:
    // a longer text fits them again.
    const QStringList before{_countdown->text(), _info["listos"]->text()};
    if (_is_public()) {
        _wait_left = std::max(_wait_left - delta, 0.0);
        // Rounded up, so 3.2 s reads as 4 and zero appears only at the end. The tiny subtraction
        // keeps a rounding remainder just above 3 from showing as 4.
        _countdown->set_text(
            Tr::t(QStringLiteral("WAIT_STARTS_IN"), {{"s", int(std::ceil(_wait_left - 1e-9))}}));
        _countdown->set_font_color(_wait_left <= HURRY ? Palette::RED : Palette::YELLOW);
    }
    const auto [ready, total] = _walk->ready_count();
    _info["listos"]->set_text(Tr::t(QStringLiteral("WAIT_READY_COUNT"), {{"n", ready}, {"t", total}}));
    // Refitting only on a changed text spares the layout work on the other frames.
    if (QStringList{_countdown->text(), _info["listos"]->text()} != before)
        _fit_width();
    // Checked each frame because the figure can move without any new record.
    _keep_chat_clear();
}

void WaitingRoom::_on_resized() {
    if (_built)
        _fit_width();
}

// A narrow screen (a phone held upright) cannot hold the header or the bottom bar on one line:
// the code and info cells go under the title and buttons; the start button or the status goes
// under the other buttons, and the use button over them, as far as needed.
void WaitingRoom::_fit_width() {
    // Earlier calls would reach controls that do not exist yet.
    if (!_emotes)
        return; // still being built
    const double room = size().width() - 12; // the margins of the column
    // The info cells count on their own line only while they stand in it.
    const double info = _header_info->minimum_size().width();
    // Gives the width of title and info side by side, wherever the info stands now. With a line of
    // 180 and info of 90, the detached case gives 280. Without this, moving the info out would
    // make the line look short enough to take it back.
    const double line = _header_info->parentItem() == _header_line
                            ? _header_line->minimum_size().width()
                            : _header_line->minimum_size().width() + 10 + info;
    const double header_need = line + _header_buttons->minimum_size().width() + 8 + 16;
    engine::Control* header_home = header_need > room ? _header_stack : _header_left;
    // Each control is added to a container only when its home changes, so a call that alters
    // nothing leaves the tree alone.
    if (_header_line->parentItem() != header_home)
        header_home->add_child(_header_line);
    // Tested without the buttons, since by then the line can have a row to itself. The info leaves
    // it only if that row is still too narrow.
    engine::Control* info_home = line + 16 > room ? _header_stack : _header_line;
    if (_header_info->parentItem() != info_home)
        info_home->add_child(_header_info);

    // Hidden controls take no room; visible ones also bring their gap of 6.
    const auto width_of = [](const engine::Control* c) {
        return c->isVisible() ? c->minimum_size().width() + 6 : 0.0;
    };
    const double others = width_of(_invite_button) + width_of(part<engine::Control>(QStringLiteral("Emotes"))) +
                          width_of(part<engine::Control>(QStringLiteral("BotonChat")));
    const double last = std::max(width_of(_start), width_of(_status));
    const double stick = _stick->minimum_size().width();
    // Level 0 keeps one line, 1 moves start and status away, 2 moves the use button too. With room
    // 400, stick 80, use 60, others 150 and last 140, the sum of 430 is too wide but 290 fits,
    // giving level 1. With others at 300, even 440 without the last is too wide, giving level 2.
    int level = 0;
    if (stick + width_of(_use) + others + last > room)
        level = stick + width_of(_use) + others > room ? 2 : 1;
    for (engine::Control* c : {static_cast<engine::Control*>(_start), static_cast<engine::Control*>(_status)})
        if (engine::Control* home = level >= 1 ? _bottom_right : _actions; c->parentItem() != home)
            home->add_child(c);
    if (engine::Control* home = level >= 2 ? _bottom_right : _actions; _use->parentItem() != home) {
        home->add_child(_use);
        // The position of _actions is looked up after the button has joined the container, and the
        // button takes that place. Back in _actions it goes first.
        home->move_child(_use, level >= 2 ? int(home->childItems().indexOf(_actions)) : 0);
    }
}

// The chat's corner for the own figure as it stands now (`now`: where the panel is).
QPointF WaitingRoom::_chat_place(const QPointF& now) const {
    const auto local = [this](const engine::Control* c) {
        return c->mapRectToItem(this, c->local_rect());
    };
    ChatSpot::Room room;
    room.view = size();
    room.insets = SafeArea::insets_for(room.view);
    room.top = local(_header).bottom();
    room.stick_top = local(_stick).top();
    room.bar_top = local(_actions).top();
    // The use button raised by _fit_width() becomes the upper edge of the bar, and the smaller y
    // is the higher one.
    if (_use->isVisible() && _use->parentItem() == _bottom_right)
        room.bar_top = std::min(room.bar_top, local(_use).top());
    const QString me = _my_name();
    const engine::Control* said = _walk->bubble(me);
    // The bubble is mapped by way of the scene. A missing or hidden one becomes an empty
    // rectangle, which ChatSpot counts as no overlap.
    const QRectF bubble = said && said->isVisible() ? mapRectFromScene(said->mapRectToScene(said->local_rect()))
                                                    : QRectF();
    return ChatSpot::pick(room, _chat->size(), mapRectFromScene(_walk->marks_rect(me)), bubble, now);
}

// While the chat is open the own figure walks and speaks: the panel keeps out of its way.
void WaitingRoom::_keep_chat_clear() {
    // The panel moves only while it is the open popup and fully opaque; until then its position is
    // left alone.
    if (_popup != _chat || !_chat->isVisible() || _chat->opacity() < 1.0)
        return;
    // Passing the present position lets the panel stay while its corner is still clear.
    const QPointF at = _chat_place(_chat->pos());
    if (at != _chat->pos())
        _chat->setPos(at);
}

void WaitingRoom::_on_visibility(bool visible) {
    _shown = visible;
    _walk->set_active(visible);
    // Letting go of the stick and clearing the direction keeps a held drag from walking the figure
    // on after the screen is hidden.
    if (!visible) {
        close_popup();
        _stick->release_drag();
        _walk->set_stick_dir({});
    }
}

// ---- what the walk room reports ----

void WaitingRoom::_on_pad_changed(bool on_pad) {
    // A host sends no readiness from the pad. The comparison drops repeats, so standing on the pad
    // sends one message and leaving it another.
    if (_hosts() || on_pad == _ready)
        return;
    // Set before sending, so a repeated report is dropped without waiting for the server's next
    // record.
    _ready = on_pad;
    _send(wire::type::READY, {{wire::key::READY, on_pad}});
}

void WaitingRoom::_on_near_changed(const QString& thing) {
    static const QHash<QString, QString> keys = {
        {"pizarra", "WAIT_USE_BOARD"},  {"ventana", "WAIT_USE_WINDOW"}, {"terminal", "WAIT_USE_TERMINAL"},
        {"puerta", "WAIT_USE_DOOR"},    {"sillon", "WAIT_USE_SOFA"},    {"vestidor", "WAIT_USE_BOOTH"}};
    _use->setVisible(!thing.isEmpty());
    if (!thing.isEmpty())
        _use->set_text_key(keys.value(thing));
    // The button's text and visibility both alter the width of the bottom bar.
    _fit_width();
    // Walking away closes the board and the terminal only; popups such as the chat or settings
    // stay open.
    if (thing.isEmpty() && _popup &&
        (_popup->name() == QLatin1String("Pizarra") || _popup->name() == QLatin1String("Terminal")))
        close_popup();
}

void WaitingRoom::_on_use() {
    // Read at the moment of the press rather than remembered from the last report. An empty or
    // unknown name does nothing.
    const QString near = _walk->near();
    if (near == QLatin1String("pizarra"))
        open_board();
    else if (near == QLatin1String("ventana"))
        open_window();
    else if (near == QLatin1String("terminal"))
        open_terminal();
    else if (near == QLatin1String("vestidor"))
        NetizenPicker::open_on(this);
    else if (near == QLatin1String("puerta"))
        _ask_leave();
    else if (near == QLatin1String("sillon"))
        open_runner();
}

void WaitingRoom::_ask_leave() {
    _confirm_leave->ask(QStringLiteral("WAIT_DOOR_TITLE"),
                        _is_public() ? QStringLiteral("WAIT_DOOR_MSG_PUBLIC")
                                     : QStringLiteral("WAIT_DOOR_MSG"),
                        QStringLiteral("WAIT_LEAVE"));
}

void WaitingRoom::_ask_kick(const QString& player_name) {
    // Kept because the dialog is given only texts, so the name would otherwise be lost by the time
    // of the answer.
    _kicking = player_name;
    _confirm_kick->ask(Tr::t(QStringLiteral("ROOM_KICK_TITLE"), {{"nombre", player_name}}),
                       QStringLiteral("ROOM_KICK_MSG"), QStringLiteral("ROOM_KICK"));
}

// ---- what Session reports ----

void WaitingRoom::_on_emote(int seat, const QString& id, const QString& player_name) {
    Q_UNUSED(seat);
    Session* s = _session();
    // Muting hides other players' emotes; one's own still shows. Without a session nothing is
    // muted.
    if (s && s->settings().mute_emotes && player_name != _my_name())
        return;
    _walk->emote(player_name, Cosmetics::value(id));
}

void WaitingRoom::_on_chat(const QJsonObject& entry) {
    // Free text is used when the field is present, even if empty. Otherwise the phrase number
    // picks a translation: 3 gives CHAT_3, and a missing number counts as 0.
    const QString said = entry.contains("texto")
                             ? entry.value("texto").toString()
                             : Tr::t(QStringLiteral("CHAT_%1").arg(entry.value("frase").toInt()));
    _walk->say(entry.value("nombre").toString(), said);
    show_chat();
}
