#pragma once

#include "ui/components/player_screen.h"

#include <QColor>
#include <QPointer>

namespace engine {
class Label;
class VBoxContainer;
} // namespace engine
class BitsBadge;
class ConfirmDialog;
class Session;

// What the screens that sell for bits (the shop, the season pass) share beyond the player
// screens' frame: a column of the screen header (back button, icon, title, subtitle, the
// player's bits), the screen's own body and the notice line "Aviso", and the purchase question
// "Confirmar". Errors the server reports show on the notice line (ServerErrorText). Back
// leaves for the main lobby.
//
// A screen builds its body in _build_body(), connects what else it needs in _connect(), shows
// Session's state in _render(), sends its first request in _ask() and runs its countdown in
// _tick_countdown(), every frame.
class SalesScreen : public PlayerScreen {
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

    engine::Label* notice() const { return _notice; }
    engine::Label* subtitle() const { return _subtitle; }
    BitsBadge* bits_badge() const { return _bits; }
    ConfirmDialog* confirm() const { return _confirm; }

protected:
    // `session` nullptr uses the tree's "Session" node, looked up once on entering (the
    // countdowns read it every frame).
    SalesScreen(const QString& name, const Look& look, Session* session);

    void _first_enter() override;
    void _process(double delta) override;
    Session* _session() const;
    virtual void _build_body(engine::VBoxContainer* column) = 0;
    virtual void _connect(Session* session) = 0;
    virtual void _render() = 0;
    virtual void _ask(Session* session) = 0;
    virtual void _tick_countdown() = 0;

private:
    void _build();
    void _connect_common(Session* session);

    Look _look;
    QPointer<Session> _session_node;
    engine::Label* _notice = nullptr;
    engine::Label* _subtitle = nullptr;
    BitsBadge* _bits = nullptr;
    ConfirmDialog* _confirm = nullptr;
};
