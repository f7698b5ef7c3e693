#pragma once

#include "engine/center_container.h"
#include "engine/panel_container.h"

#include <QColor>

class Spinner;
namespace engine {
class Label;
class VBoxContainer;
class CenterContainer;
} // namespace engine

// The centre panel while the player has no options to answer: whose turn is awaited, with a
// portrait and a spinner, and the last answer's result.
class WaitingView : public engine::PanelContainer {
    Q_OBJECT
public:
    explicit WaitingView(const QString& name = QStringLiteral("VistaEspera"));

    void show_turn(const QString& player_name, const QString& look = {});
    void show_result(const QString& text, const QColor& color);

    engine::Label* who() const { return _who; }
    engine::Label* result() const { return _result; }
    Spinner* spinner() const { return _spinner; }
    engine::Control* portrait_holder() const { return _holder; }
    QString shown_look() const { return _look; }

private:
    engine::VBoxContainer* _content = nullptr;
    engine::Label* _who = nullptr;
    engine::Label* _result = nullptr;
    Spinner* _spinner = nullptr;
    engine::CenterContainer* _holder = nullptr;
    QString _look;
};
