#pragma once

#include "engine/control.h"

#include <QColor>
#include <QPointer>

namespace engine {
class Label;
class VBoxContainer;
} // namespace engine
class BitsBadge;
class ConfirmDialog;
class Session;

// What the screens that sell for bits (the shop, the season pass) share: the dimmed city
// backdrop "Fondo", a safe-area column "Columna" of the screen header (back button, icon,
// title, subtitle, the player's bits), the screen's own body and the notice line "Aviso"; the
// purchase question "Confirmar" and the reconnect banner above them. Errors the server reports
// show on the notice line as "ERR_" and the code. It leaves through one guarded departure: to
// the main lobby by Back, to the sign-in screen when the connection is lost for good.
//
// A screen builds its body in _build_body(), connects what else it needs in _connect(), shows
// Session's state in _render() and sends its first request in _ask().
class SalesScreen : public engine::Control {
    Q_OBJECT
public:
    struct Look {
        QString title_key;
        QString icon;     // the menu icon of the header
        QColor color;     // the title's
        QColor tone;      // the purchase question's
        double dim = 0.6; // of the backdrop
        int spacing = 0;  // between the column's rows
    };

    void back();
    // Where the screen asked to go ("" while it stays).
    QString leaving_to() const { return _leaving_to; }

    engine::Label* notice() const { return _notice; }
    engine::Label* subtitle() const { return _subtitle; }
    BitsBadge* bits_badge() const { return _bits; }
    ConfirmDialog* confirm() const { return _confirm; }

protected:
    // `session` nullptr uses the tree's "Session" node, found once on entering.
    SalesScreen(const QString& name, const Look& look, Session* session);

    void _enter_tree() override;
    Session* _session() const;
    virtual void _build_body(engine::VBoxContainer* column) = 0;
    virtual void _connect(Session* session) = 0;
    virtual void _render() = 0;
    virtual void _ask(Session* session) = 0;
    void _go(const QString& path);

private:
    void _build();
    void _connect_common(Session* session);

    Look _look;
    QPointer<Session> _session_node;
    bool _built = false;
    QString _leaving_to;
    engine::Label* _notice = nullptr;
    engine::Label* _subtitle = nullptr;
    BitsBadge* _bits = nullptr;
    ConfirmDialog* _confirm = nullptr;
};
