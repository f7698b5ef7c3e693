#pragma once

#include <QColor>

namespace engine {
class CenterContainer;
class Control;
class Panel;
} // namespace engine

// The two back layers of a modal window: a veil of one colour over the whole host that takes
// every press, and a full-size centring box above it for the window.
struct ModalLayers {
    engine::Panel* veil = nullptr;
    engine::CenterContainer* centre = nullptr;

    static ModalLayers add_to(engine::Control* host, const QColor& veil_colour);
};
