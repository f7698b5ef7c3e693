#pragma once

#include "engine/box_container.h"

#include <QPointer>

namespace engine {
class Button;
class CheckBox;
class Label;
class Slider;
} // namespace engine
class Session;

// The graphics section: one toggle per quality with the chosen one's description, the effects
// intensity slider and the reduce-motion switch. It writes through the session's setters and
// follows its graphics_changed.
class GraphicsControls : public engine::VBoxContainer {
    Q_OBJECT
public:
    static constexpr int ROW_GAP = 6;
    explicit GraphicsControls(Session* session, const QString& name = QStringLiteral("Graficos"));

    engine::Button* quality_button(const QString& quality) const;
    engine::Label* quality_description() const { return _description; }
    engine::Slider* intensity() const { return _intensity; }
    engine::Label* intensity_label() const { return _intensity_value; }
    engine::CheckBox* reduce_motion() const { return _reduce; }
    void refresh();

private:
    QPointer<Session> _session;
    engine::Label* _description = nullptr;
    engine::Slider* _intensity = nullptr;
    engine::Label* _intensity_value = nullptr;
    engine::CheckBox* _reduce = nullptr;
};
