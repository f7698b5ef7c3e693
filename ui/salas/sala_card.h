#pragma once

#include "engine/panel_container.h"
#include "engine/tween.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>

namespace engine {
class Button;
} // namespace engine

// One event room: its picture (the packaged one it names, else a generic cast), name,
// description, details line, state with its dates, and the play button, enabled only for an
// active room while online. An enabled active button pulses unless motion is reduced.
class SalaCard : public engine::PanelContainer {
    Q_OBJECT
public:
    static const QColor COLOR;
    static constexpr double PULSE_REST = 0.7;
    static constexpr double PULSE_BRIGHT = 0.35;
    static constexpr double PULSE_GAIN = 1.3;

    SalaCard(const QJsonObject& sala, const QString& language, bool online);

    QJsonObject sala() const { return _sala; }
    bool active() const { return _active; }
    engine::Button* play_button() const { return _play; }
    bool pulsing() const { return _pulse && _pulse->is_running(); }

signals:
    void play_requested(const QJsonObject& sala);

protected:
    void _enter_tree() override;

private:
    engine::Control* _picture() const;
    engine::Control* _info(const QString& language) const;
    engine::Control* _side(bool online);

    QJsonObject _sala;
    bool _active = false;
    engine::Button* _play = nullptr;
    QPointer<engine::Tween> _pulse;
};
