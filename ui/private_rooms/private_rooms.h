#pragma once

#include "engine/box_container.h"

#include <QJsonObject>
#include <QPointer>

namespace engine {
class Button;
class Label;
class LineEdit;
class PanelContainer;
class VBoxContainer;
} // namespace engine
class InvitationPopup;
class NetizenWorld;
class Session;
class WaitingRoom;

// The screen of rooms. Without a room it is the home of private rooms (create one of the match
// sizes, join one by its code, the player's own id, a city backdrop); with a room (public or
// private) it shows the waiting room. It follows Session: to the loading screen when the match
// loads, to a match table when one runs, to the main lobby when a public room is left or Back
// is pressed, to the sign-in screen when the connection is lost for good.
//
// Sends "crear_sala", "unirse_sala" (a code checked locally first, or an accepted invitation)
// and, through Session's leave_room(), "salir_sala" on Back while in a room.
class PrivateRooms : public engine::Control {
    Q_OBJECT
public:
    static const QColor COLOR;

    // `session` nullptr uses the tree's "Session" node; the seed goes to the walk room.
    explicit PrivateRooms(Session* session = nullptr, qint64 seed = -1);

    WaitingRoom* waiting_room() const { return _waiting; }
    engine::Control* home() const { return _home; }
    engine::LineEdit* code_field() const { return _code; }
    engine::Label* notice() const { return _notice; }
    // Where the screen asked to go ("" while it stays).
    QString leaving_to() const { return _leaving_to; }

    void join_typed_code();
    void back();

    // Narrower than this, the create and join panels stand one above the other (a phone).
    static constexpr double STACK_BELOW = 520;

protected:
    void _enter_tree() override;
    void _on_resized() override;

private:
    Session* _session() const;
    void _build();
    engine::Control* _build_create();
    engine::Control* _build_join();
    void _connect_session();
    void _refresh();
    void _notify(const QString& text);
    void _on_left_room(const QString& reason);
    void _go(const QString& path);
    void _place_backdrop_figures();

    Session* _session_override = nullptr;
    qint64 _seed;
    bool _built = false;
    bool _was_public = false;
    QString _leaving_to;
    QList<QMetaObject::Connection> _match_links;

    NetizenWorld* _backdrop = nullptr;
    engine::BoxContainer* _home = nullptr;
    engine::Control* _top = nullptr;
    engine::Control* _floor = nullptr;
    engine::LineEdit* _code = nullptr;
    engine::Label* _notice = nullptr;
    engine::Label* _my_id = nullptr;
    engine::Control* _my_id_row = nullptr;
    engine::Control* _reconnecting = nullptr;
    WaitingRoom* _waiting = nullptr;
    InvitationPopup* _invitation = nullptr;
};
