#include "ui/components/server_notices.h"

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

static_assert(ServerNotices::LEVEL == Session::NOTICES_LEVEL, "Session stacks at its layer's level");

std::function<engine::Node*()> ServerNotices::factory() {
    return [] { return new ServerNotices(); };
}

ServerNotices::ServerNotices() : engine::Node(NAME) {
    // Session itself draws nothing; this layer stacks above every screen.
    setZValue(LEVEL);
    set_process_mode(engine::ProcessMode::Always);
    _maintenance = hidden_child(this, QStringLiteral("Mantenimiento"));
    _update = hidden_child(this, QStringLiteral("Actualizar"));
    _suspension = hidden_child(this, QStringLiteral("Suspendida"));
    _warning = hidden_child(this, QStringLiteral("Aviso"));
}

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
    _refresh();
}

void ServerNotices::_refresh() {
    if (!_session)
        return;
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
