#pragma once

#include "engine/control.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

namespace engine {
class Button;
class Label;
class PanelContainer;
} // namespace engine
class Session;

// A small panel "Ventana", centred on its parent at its least size, that shows an invitation into
// another player's private room with the buttons accept and decline. It has no veil and no time
// limit: the screen behind stays usable, and a further invitation replaces the one on show. It
// never talks to the server; the owning screen joins the room on `accepted`.
class InvitationPopup : public engine::Control {
    Q_OBJECT
public:
    static constexpr int MIN_WIDTH = 280;
    static constexpr int TEXT_MIN_WIDTH = 256;

    InvitationPopup();

    // Keeps the invitation's room code, writes its text and shows the popup.
    void show_invite(const QJsonObject& invite);
    QString code() const { return _code; }
    // What every owning screen does: passes the session's invitations on while the player is
    // in no room and not searching, and joins the room ("unirse_sala") on `accepted`.
    void follow(Session* session);

    engine::PanelContainer* window() const { return _window; }
    engine::Label* text_label() const { return _text; }
    engine::Button* accept_button() const { return _accept; }
    engine::Button* decline_button() const { return _decline; }

signals:
    void accepted(const QString& code);

protected:
    void _enter_tree() override;

private:
    void _on_accept();
    void _on_decline();

    QString _code;
    engine::PanelContainer* _window = nullptr;
    engine::Label* _text = nullptr;
    engine::Button* _accept = nullptr;
    engine::Button* _decline = nullptr;
};
