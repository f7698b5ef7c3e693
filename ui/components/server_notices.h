#pragma once

#include "engine/node.h"

#include <QPointer>

#include <functional>

class Session;

// The notices layer that Session keeps as its child for the whole run: a maintenance
// countdown banner and three full-screen cards (update required, account suspended,
// moderation warning), all hidden at first. Each part shows and hides from Session's own
// signals and fields; the layer sends nothing. Drawn above the screens at LEVEL.
class ServerNotices : public engine::Node {
    Q_OBJECT
public:
    static constexpr int LEVEL = 50;
    // What the program hands Session to build its one layer.
    static std::function<engine::Node*()> factory();
    static inline const QString NAME = QStringLiteral("AvisosServidor");

    ServerNotices();

    engine::Node* maintenance_banner() const { return _maintenance; }
    engine::Node* update_card() const { return _update; }
    engine::Node* suspension_card() const { return _suspension; }
    engine::Node* warning_card() const { return _warning; }

    // The suspension card's way out: signs out and opens the sign-in screen.
    void log_out();

protected:
    void _enter_tree() override;

private:
    void _refresh();

    QPointer<Session> _session;
    engine::Node* _maintenance;
    engine::Node* _update;
    engine::Node* _suspension;
    engine::Node* _warning;
};
