/*
 * Resolves the session a screen reads and funnels departures through go(), which records the
 * target at once but switches scene at the end of the frame. follow_connection() uses that same
 * path to reach the sign-in screen.
 */
#include "ui/kit/player_screen.h"

#include "client/session.h"
#include "client/sound.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"
#include "ui/screens.h"
#include "ui/components/reconnect_banner.h"

PlayerScreen::PlayerScreen(const QString& name, Session* session)
    : engine::Control(name), _session_override(session) {
    set_full_rect();
}

Session* PlayerScreen::session() const {
    // The override is a QPointer, so once that session is destroyed the lookup falls back to the
    // tree.
    if (_session_override)
        return _session_override;
    return tree() ? qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))) : nullptr;
}

void PlayerScreen::go(const QString& path) {
    if (_leaving || !tree())
        return;
    // Set before the deferred call, so a second press within the same frame is already refused.
    _leaving = true;
    _leaving_to = path;
    // The switch waits for the end of the frame, so no handler runs on a half-released screen.
    QPointer<Session> s = session();
    tree()->call_end_of_frame(this, [s, path] {
        if (s && s->screen_host())
            s->screen_host()->change_to(path);
    });
}

bool PlayerScreen::follow_connection(bool online) {
    Session* s = session();
    // Having no session counts as staying, as does a repair in progress.
    if (online || !s || s->is_reconnecting())
        return true;
    s->go_offline();
    go(Screens::LOGIN);
    return false;
}

void PlayerScreen::enter_menu() {
    if (auto* sound = tree() ? qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))) : nullptr)
        sound->music(QStringLiteral("menu"));
    auto* banner = new ReconnectBanner;
    add_child(banner);
}
