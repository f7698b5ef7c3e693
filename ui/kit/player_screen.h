#pragma once

#include "engine/control.h"

#include <QPointer>
#include <QString>

class NetizenWorld;
class Session;
namespace engine {
class VBoxContainer;
}

// The base of the player screens opened from the lobby's menu (rankings, career, event rooms):
// the session they read, their one way out and the rule for a lost connection.
//
// go() changes scene at the end of the frame, at most once: the first call wins and later
// ones (a second press, a wait that outlived the screen, a route after leaving the tree) are
// dropped. follow_connection() leaves for the sign-in screen when the connection is lost and
// Session no longer repairs it; it returns whether the screen stays.
class PlayerScreen : public engine::Control {
    Q_OBJECT
public:
    // `session` nullptr uses the tree's "Session" node.
    explicit PlayerScreen(const QString& name, Session* session = nullptr);

    Session* session() const;
    bool leaving() const { return _leaving; }
    // Where the screen asked to go ("" while it stays).
    QString leaving_to() const { return _leaving_to; }
    void go(const QString& path);

protected:
    bool follow_connection(bool online);
    // The menu music, and the banner shown while Session repairs the connection.
    void enter_menu();
    // The backdrop "Fondo" under a column inside a 10-px safe margin; the screen builds into the
    // column. `city_dim` >= 0 stands the animated city there, dimmed by it; below 0 a plain
    // dark fill, for a screen whose panels cover most of it (far cheaper to draw).
    engine::VBoxContainer* build_frame(double city_dim, int separation);
    NetizenWorld* backdrop() const { return _backdrop; }

private:
    QPointer<Session> _session_override;
    NetizenWorld* _backdrop = nullptr;
    bool _leaving = false;
    QString _leaving_to;
};
