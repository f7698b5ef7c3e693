#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>

class GlobalTimer;
namespace engine {
class Button;
class Label;
} // namespace engine

// The trivia table's top bar: the round, the match clock ("Tiempo"), settings ("Ajustes") and
// leave ("Salir"). Built with its parts; the table drives it with each snapshot.
class TopBar : public engine::PanelContainer {
    Q_OBJECT
public:
    explicit TopBar(const QString& name = QStringLiteral("BarraSuperior"));

    void set_leave_visible(bool on);
    // The round line; the clock is the table's to set, from the server's snapshots only.
    void show_state(const QJsonObject& snapshot);

    engine::Label* round_label() const { return _round; }
    GlobalTimer* clock() const { return _clock; }
    engine::Button* settings_button() const { return _settings; }
    engine::Button* leave_button() const { return _leave; }

signals:
    void settings_pressed();
    void leave_pressed();

private:
    engine::Label* _round = nullptr;
    GlobalTimer* _clock = nullptr;
    engine::Button* _settings = nullptr;
    engine::Button* _leave = nullptr;
};
