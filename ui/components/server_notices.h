#pragma once

#include "engine/node.h"

#include <QPointer>

#include <functional>

namespace engine {
class Button;
class Label;
} // namespace engine
class MaintenanceBanner;
class NoticeScreen;
class Session;

// The notices layer that Session keeps as its child for the whole run: the maintenance
// countdown banner and three full screens (update required, account suspended, moderation
// warning), all hidden at first, each later one drawn over the earlier ones. They follow
// Session's fields and signals; the layer sends nothing, and its one outward effect is the
// suspension screen's log-out. Drawn above the screens at LEVEL, and runs while paused.
class ServerNotices : public engine::Node {
    Q_OBJECT
public:
    static constexpr int LEVEL = 50;
    static inline const QString NAME = QStringLiteral("AvisosServidor");
    // The store page the update screen would send the player to; none while it is empty.
    static inline const QString STORE_URL = QString();

    // What the program hands Session to build its one layer.
    static std::function<engine::Node*()> factory();

    // A Unix time as the local "dd/mm/yyyy hh:mm", with the zone offset in force on that date.
    static QString local_date(double unix_seconds);

    ServerNotices();

    MaintenanceBanner* maintenance_banner() const { return _maintenance; }
    NoticeScreen* update_card() const { return _update; }
    NoticeScreen* suspension_card() const { return _suspension; }
    NoticeScreen* warning_card() const { return _warning; }

    // The suspension screen's way out: signs out and opens the sign-in screen.
    void log_out();

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void _build_update();
    void _build_suspension();
    void _build_warning();
    void _refresh_banner();
    void _refresh_suspension();
    void _show_warning(const QString& reason);
    void _fit_view();

    QPointer<Session> _session;
    MaintenanceBanner* _maintenance;
    NoticeScreen* _update;
    NoticeScreen* _suspension;
    NoticeScreen* _warning;
    engine::Label* _suspension_detail = nullptr;
    engine::Label* _warning_detail = nullptr;
};
