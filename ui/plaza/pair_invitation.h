#pragma once

#include "engine/panel_container.h"

#include <QString>

namespace engine {
class Button;
class Label;
} // namespace engine

// The invitation box "Invitacion" of the notices column: who invites to which pair action,
// with "AceptarPareja" and "RechazarPareja". It counts its seconds down by `tick` and hides
// when they run out; an answer reports `answered` once and forgets the invitation.
class PairInvitation : public engine::PanelContainer {
    Q_OBJECT
public:
    PairInvitation();

    // Replaces any invitation on display; false (nothing shown) for a kind outside the pairs.
    bool offer(const QString& inviter, const QString& kind, double seconds);
    void tick(double delta);
    // Answers the invitation on display; nothing without one.
    void answer(bool accepted);

    bool waiting() const { return !_inviter.isEmpty(); }
    QString inviter() const { return _inviter; }
    QString kind() const { return _kind; }
    double seconds_left() const { return _left; }
    engine::Label* text() const { return _text; }
    engine::Button* accept_button() const { return _yes; }
    engine::Button* decline_button() const { return _no; }

signals:
    void answered(const QString& inviter, bool accepted);

private:
    void _refresh();
    void _forget();

    QString _inviter;
    QString _kind;
    double _left = 0.0;
    engine::Label* _text = nullptr;
    engine::Button* _yes = nullptr;
    engine::Button* _no = nullptr;
};
