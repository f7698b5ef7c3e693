#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>

namespace engine {
class Control;
}

// A card for one seat of a room: a member (portrait on a small stage, name, host mark or kick
// button, report button, ready state) or an empty seat (a dimmed silhouette, a waiting text and
// an optional invite button). It only reports the player's choices by signals: it sends nothing
// and reads no shared state. Both show operations first free what the card held, so one card
// can switch between member and empty seat at any time.
class WaitingSlot : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr QSize SLOT_SIZE{60, 124};
    static constexpr QSize STAGE_SIZE{56, 62};
    static constexpr int PIXEL_SCALE = 2;
    static constexpr const char* NAME_PREFIX = "Lugar";

    explicit WaitingSlot(const QString& name = QStringLiteral("Lugar1"));

    void show_player(const QJsonObject& player, bool can_kick, bool is_me);
    void show_empty(bool can_invite);

    // The seat number an empty card takes from its node name ("Lugar3" gives 2; at least 0).
    int seat_number() const;

signals:
    void kick_pressed(const QString& player_name);
    void invite_pressed();
    void report_pressed(const QJsonObject& player);

private:
    void _clear();
    engine::Control* _stage(const QString& look, const QColor& accent);
    engine::Control* _column();
};
