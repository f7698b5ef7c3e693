#pragma once

#include "engine/box_container.h"

#include <QJsonObject>
#include <QMap>

class Avatar;
namespace engine {
class Button;
class Label;
class PanelContainer;
} // namespace engine

// The main lobby's top row: the player's portrait, name and league, three counters (wins,
// matches, accuracy), and the notifications and settings buttons with the unread badge. It
// shows what it is given and reports presses; it sends nothing.
class PlayerHeader : public engine::HBoxContainer {
    Q_OBJECT
public:
    static constexpr int NAMES_FROM_WIDTH = 740;
    static constexpr double IDENTITY_WIDTH = 196;
    static inline const QStringList STATS = {"victorias", "partidas", "precision"};

    explicit PlayerHeader(const QString& name = QStringLiteral("Encabezado"));

    void show_player(const QString& player_name, const QJsonObject& profile);
    void set_unread(int count);
    // Stat names show only from NAMES_FROM_WIDTH of usable width on.
    void fit_width(const QSizeF& viewport);
    // On a phone the name card shares the row with the two buttons alone: the host moves the
    // stats panel below the header (and back into it, after the name card, on a wide screen).
    void set_phone(bool on);
    engine::PanelContainer* identity() const { return _identity; }
    engine::PanelContainer* stats() const { return _stats; }

    Avatar* avatar() const { return _avatar; }
    engine::Label* name_label() const { return _name; }
    engine::Label* league_label() const { return _league; }
    engine::Label* value(const QString& stat) const { return _values.value(stat); }
    engine::Label* stat_name(const QString& stat) const { return _names.value(stat); }
    engine::PanelContainer* unread_badge() const { return _badge; }
    engine::Label* unread_text() const { return _badge_text; }
    engine::Button* notifications_button() const { return _notifications; }
    engine::Button* settings_button() const { return _settings; }

signals:
    void notifications_pressed();
    void settings_pressed();

protected:
    void _enter_tree() override;

private:
    engine::Button* _square_button(const QString& name, const QString& icon);

    engine::PanelContainer* _identity = nullptr;
    engine::PanelContainer* _stats = nullptr;
    Avatar* _avatar = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _league = nullptr;
    QMap<QString, engine::Label*> _values;
    QMap<QString, engine::Label*> _names;
    engine::Button* _notifications = nullptr;
    engine::Button* _settings = nullptr;
    engine::PanelContainer* _badge = nullptr;
    engine::Label* _badge_text = nullptr;
    bool _follows_viewport = false;
};
