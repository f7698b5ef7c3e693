#pragma once

#include <QString>

#include <functional>

class Session;
namespace engine {
class Control;
}

// How a screen leaves: the scene switch it asks of the session's screen host, and the rule for
// a lost connection that every screen on the way to a match follows.
class ScreenExit {
public:
    using Go = std::function<void(const QString& path)>;

    // Changes to `path` at the end of the frame, so no handler runs on a half-released screen;
    // the wait is dropped with `screen`.
    static void at_frame_end(engine::Control* screen, Session* session, const QString& path);

    // For Session's connection_changed: when the connection is lost and Session no longer
    // repairs it, the session goes offline and `leave` leads to the sign-in screen. Returns whether
    // the screen stays (also without a session).
    static bool follow_connection(Session* session, bool online, const Go& leave);
};
