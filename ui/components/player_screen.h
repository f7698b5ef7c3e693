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
// Session no longer repairs it; it returns whether the screen stays. A screen builds itself in
// _first_enter(), once: one that enters the tree again keeps what it built.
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
    void _enter_tree() final;
    virtual void _first_enter() = 0;
    bool built() const { return _built; }
    bool follow_connection(bool online);
    // The menu music, and the banner shown while Session repairs the connection.
    void enter_menu();
    // The backdrop "Fondo" under a column inside a 10-px safe margin; the screen builds into the
    // column. `city_dim` >= 0 stands the animated city there, dimmed by it; below 0 a plain
    // dark fill, for a screen whose panels cover most of it (far cheaper to draw).
    engine::VBoxContainer* build_frame(double city_dim, int separation);
    NetizenWorld* backdrop() const { return _backdrop; }
    // `block` into `narrow_home` (under the rest) on a screen narrower than `narrow_below`, else
    // into `wide_home` (beside it); moved only when its home changes.
    void place_by_width(engine::Control* block, engine::Control* narrow_home,
                        engine::Control* wide_home, double narrow_below);

private:
    QPointer<Session> _session_override;
    NetizenWorld* _backdrop = nullptr;
    bool _built = false;
    bool _leaving = false;
    QString _leaving_to;
};
