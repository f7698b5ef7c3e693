#pragma once

#include "engine/control.h"

namespace engine {
class Button;
class PanelContainer;
} // namespace engine

// The window that explains how ranking points are won: a dark veil "VentanaPR" over the screen
// with a centred panel. A press on the veil outside the panel, or the close button, frees it.
class HowPrWindow : public engine::Control {
    Q_OBJECT
public:
    static constexpr double WIDTH = 440;
    static constexpr double MARGIN = 10;

    explicit HowPrWindow(bool sales_hidden);

    engine::PanelContainer* panel() const { return _panel; }
    engine::Button* close_button() const { return _close; }
    void close();

protected:
    void _gui_input(const engine::InputEvent& event) override;
    void _on_resized() override;

private:
    engine::PanelContainer* _panel = nullptr;
    engine::Button* _close = nullptr;
};
