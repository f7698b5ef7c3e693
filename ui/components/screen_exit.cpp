/*
 * Queues a scene switch for the end of the frame and sends a screen to sign-in once a lost
 * connection is given up.
 */
#include "ui/components/screen_exit.h"

#include "client/session.h"
#include "engine/control.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "ui/screens.h"

#include <QPointer>

void ScreenExit::at_frame_end(engine::Control* screen, Session* session, const QString& path) {
    // Weak, as the session may be destroyed before the frame ends; then no switch happens.
    QPointer<Session> s = session;
    screen->tree()->call_end_of_frame(screen, [s, path] {
        if (s && s->screen_host())
            s->screen_host()->change_to(path);
    });
}

bool ScreenExit::follow_connection(Session* session, bool online, const Go& leave) {
    if (online || !session || session->is_reconnecting())
        return true;
    session->go_offline();
    leave(QString::fromLatin1(Screens::LOGIN));
    return false;
}
