#pragma once

#include "engine/box_container.h"

#include <QPointer>

namespace engine {
class CheckBox;
class Label;
class Slider;
} // namespace engine
class Session;

// The audio section's controls: master, music and effects volume sliders (0 to 100) with
// their value labels and the mute switch. They write through the session's setters and follow
// its audio_changed, so every copy of the window shows the same values.
class AudioControls : public engine::VBoxContainer {
    Q_OBJECT
public:
    explicit AudioControls(Session* session, const QString& name = QStringLiteral("Audio"));

    engine::Slider* slider(const QString& part) const;
    engine::Label* value_label(const QString& part) const;
    engine::CheckBox* mute_switch() const { return _mute; }
    // Reads the session's values into the controls without firing them.
    void refresh();

private:
    engine::Slider* _add_row(const QString& part, const QString& caption,
                             void (Session::*setter)(int));

    QPointer<Session> _session;
    engine::CheckBox* _mute = nullptr;
};
