/*
 * Keeps four hidden child nodes above the screens and shows each according to Session. The nodes
 * are built with the layer, but the signals are connected only when it enters the tree directly
 * under a Session. Three nodes follow stored state and are set together by one refresh, while the
 * warning is shown by its signal alone.
 */
#include "client/server_notices.h"

#include "client/session.h"
#include "engine/screen_host.h"
#include "ui/screens.h"

namespace {

engine::Node* hidden_child(engine::Node* parent, const QString& name) {
    auto* node = new engine::Node(name);
    node->setVisible(false);
    parent->add_child(node);
    return node;
}

} // namespace

ServerNotices::ServerNotices() : engine::Node(NAME) {
    // Session itself draws nothing; this layer stacks above every screen.
    setZValue(LEVEL);
    set_process_mode(engine::ProcessMode::Always);
    _maintenance = hidden_child(this, QStringLiteral("BannerMantenimiento"));
    _update = hidden_child(this, QStringLiteral("TarjetaActualizacion"));
    _suspension = hidden_child(this, QStringLiteral("TarjetaSuspension"));
    _warning = hidden_child(this, QStringLiteral("TarjetaAviso"));
}

// A second entry returns early, so no signal is connected twice. Under a parent that is not a
// Session, _refresh and log_out do nothing.
void ServerNotices::_enter_tree() {
    if (_session)
        return;
    _session = dynamic_cast<Session*>(parentObject());
    if (!_session)
        return;
    connect(_session, &Session::maintenance_changed, this, &ServerNotices::_refresh);
    connect(_session, &Session::update_required_changed, this, &ServerNotices::_refresh);
    connect(_session, &Session::suspension_changed, this, &ServerNotices::_refresh);
    connect(_session, &Session::moderation_warning, this, [this] { _warning->setVisible(true); });
    // Picks up state that was set before the connections existed.
    _refresh();
}

void ServerNotices::_refresh() {
    if (!_session)
        return;
    // A deadline of 0 still counts as announced; only a negative one hides the banner.
    _maintenance->setVisible(_session->connection().maintenance_deadline >= 0);
    _update->setVisible(_session->connection().update_required);
    _suspension->setVisible(!_session->account().suspension.isEmpty());
}

void ServerNotices::log_out() {
    if (!_session)
        return;
    _session->logout();
    if (engine::ScreenHost* host = _session->screen_host())
        host->change_to(Screens::LOGIN);
}
