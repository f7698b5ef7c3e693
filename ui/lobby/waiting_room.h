#pragma once

#include "engine/control.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>

namespace engine {
class Button;
class GridContainer;
class HBoxContainer;
class Label;
class LineEdit;
class PanelContainer;
class VBoxContainer;
} // namespace engine
class ConfirmDialog;
class EmoteMenu;
class RulesManual;
class Session;
class SettingsPanel;
class WaitJoystick;
class WalkRoom;

// Where the members of one room (private, or public as matchmaking formed it) wait for their
// match: the walk room fills it, and over it lie a header (title, code or countdown, info
// cells, rules, settings, leave), a notice line and a bottom bar (joystick; use, invite, emotes,
// chat, and the host's start button or a status text). It opens at most one popup at a time
// (chat, invitations, stamp board, terminal, sofa runner, window, player card).
//
// Contract: the owning screen calls show_room() with every room record while a room is set and
// show_notice() with texts to show; this control never changes screen. It sends, through
// Session: "mover" for the walk room's moves, "listo" when a member who does not host steps on
// or off the pad, "iniciar" (host's start), "expulsar" (confirmed kick), "salir_sala"
// (confirmed leave), "chat", "invitar", "sello" and "emote" from its popups.
class WaitingRoom : public engine::Control {
    Q_OBJECT
public:
    static constexpr double NOTICE_SECONDS = 4.0;
    static constexpr double HURRY = 5.0;
    static constexpr int CHAT_LINES = 6;
    static constexpr int INVITE_FRIENDS = 4;

    // `session` nullptr uses the tree's "Session" node; a negative seed is unpredictable.
    explicit WaitingRoom(Session* session = nullptr, qint64 seed = -1,
                         const QString& name = QStringLiteral("SalaEspera"));

    void show_room(const QJsonObject& room);
    void show_notice(const QString& text);
    static QString duration_text(int players);

    // The popup slot.
    void show_popup(engine::Control* panel, bool centered = false);
    bool close_popup();
    engine::Control* popup() const { return _popup; }
    void toggle_chat();
    void toggle_emotes();
    void open_invite();
    void open_board();
    void open_window();
    void open_terminal();
    void open_runner();
    void open_card(const QString& player_name);
    void show_chat();
    void show_invite_friends();

    // For the owner and for tests.
    WalkRoom* walk_room() const { return _walk; }
    WaitJoystick* joystick() const { return _stick; }
    const QJsonObject& room() const { return _room; }
    bool ready_flag() const { return _ready; }
    double wait_left() const { return _wait_left; }
    // A named part of the room (one of its unique names), or nullptr.
    template <class T> T* part(const QString& name) const {
        return qobject_cast<T*>(_parts.value(name).data());
    }
    ConfirmDialog* kick_dialog() const { return _confirm_kick; }
    ConfirmDialog* leave_dialog() const { return _confirm_leave; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _on_resized() override;

private:
    // waiting_room.cpp
    Session* _session() const;
    void _send(const QString& type, const QJsonObject& data = {});
    QJsonObject _entry(const QString& player_name) const;
    QString _my_name() const;
    bool _hosts() const;
    bool _is_public() const;
    void _set_action_area();
    void _on_pad_changed(bool on_pad);
    void _on_near_changed(const QString& thing);
    void _on_use();
    void _ask_leave();
    void _ask_kick(const QString& player_name);
    void _on_visibility(bool visible);
    void _on_emote(int seat, const QString& id, const QString& player_name);
    void _on_chat(const QJsonObject& entry);
    void _fit_width();
    QPointF _chat_place(const QPointF& now) const;
    void _keep_chat_clear();
    // waiting_room_build.cpp
    void _build();
    void _wire();
    engine::Control* _build_header();
    engine::Control* _build_bottom();
    void _build_dialogs();
    engine::Button* _button(const QString& name, const QString& key, const QColor& color,
                            bool filled = false);
    engine::PanelContainer* _panel(const QString& name, const QColor& color);
    void _register(engine::Control* control);
    // waiting_room_popups.cpp
    void _build_chat();
    void _build_invite();
    void _raise_dialogs();
    void _place_popup(engine::Control* panel, bool centered);
    bool _press_closes_popup(const QPointF& at) const;
    void _send_chat_text();
    void _invite_typed();
    void _invite(const QString& player_id);
    engine::Control* _build_board();
    engine::Control* _build_terminal();
    engine::Control* _build_card(const QJsonObject& figure);

    Session* _session_override = nullptr;
    qint64 _seed;
    bool _built = false;
    bool _wired = false;
    bool _shown = false;
    QJsonObject _room;
    QJsonObject _early; // a record given before the room entered the tree
    double _wait_left = 0.0;
    double _notice_left = 0.0;
    bool _ready = false;
    QString _kicking;
    QHash<QString, QPointer<engine::Control>> _parts;

    WalkRoom* _walk = nullptr;
    WaitJoystick* _stick = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _code = nullptr;
    engine::Control* _code_row = nullptr;
    engine::Label* _countdown = nullptr;
    QHash<QString, engine::Label*> _info;
    engine::Label* _notice = nullptr;
    engine::Label* _minimum = nullptr;
    engine::Label* _status = nullptr;
    engine::Button* _use = nullptr;
    engine::Button* _invite_button = nullptr;
    engine::Button* _start = nullptr;
    engine::Control* _actions = nullptr;
    engine::Control* _header_buttons = nullptr;
    engine::Control* _header = nullptr;
    engine::Control* _header_stack = nullptr;
    engine::Control* _header_left = nullptr;
    engine::Control* _header_line = nullptr;
    engine::Control* _header_info = nullptr;
    engine::Control* _bottom_right = nullptr;
    SettingsPanel* _settings = nullptr;
    RulesManual* _manual = nullptr;
    ConfirmDialog* _confirm_kick = nullptr;
    ConfirmDialog* _confirm_leave = nullptr;
    EmoteMenu* _emotes = nullptr;

    QPointer<engine::Control> _popup;
    engine::PanelContainer* _chat = nullptr;
    engine::VBoxContainer* _chat_lines = nullptr;
    engine::Control* _chat_scroll = nullptr;
    engine::Control* _chat_typing = nullptr;
    engine::LineEdit* _chat_field = nullptr;
    engine::PanelContainer* _invite_panel = nullptr;
    engine::LineEdit* _invite_field = nullptr;
    engine::VBoxContainer* _invite_friends = nullptr;
};
