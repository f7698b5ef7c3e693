#pragma once

#include "engine/control.h"

#include <QImage>
#include <QPointF>

namespace engine {
class TextureRect;
}

// The waiting room's touch joystick: a ring with a knob that follows a drag of the primary
// pointer. It reports a direction of length at most 1 (full speed at 0.38 of its side from the
// centre) while dragged and zero on release; what walks is its owner's business.
class WaitJoystick : public engine::Control {
    Q_OBJECT
public:
    static constexpr double STICK = 112.0;
    static constexpr double KNOB = 48.0;
    static constexpr double FULL_AT = 0.38; // of STICK, from the centre

    explicit WaitJoystick(const QString& name = QStringLiteral("Joystick"));

    QPointF direction() const { return _dir; }
    bool dragging() const { return _dragging; }
    engine::TextureRect* knob() const { return _knob; }
    // Ends a drag as a release would.
    void release_drag();

    static QImage ring_picture();
    static QImage knob_picture();

signals:
    void direction_changed(const QPointF& dir);

protected:
    void _gui_input(const engine::InputEvent& event) override;

private:
    void _aim(const QPointF& scene_pos);

    engine::TextureRect* _knob = nullptr;
    QPointF _dir;
    bool _dragging = false;
};
