#pragma once

#include "engine/panel_container.h"

namespace engine {
class Label;
}

// The countdown to an announced maintenance stop, a small orange panel at the top centre of
// the view. Every press and touch goes through it to the screen below.
class MaintenanceBanner : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int TOP = 2;
    static constexpr int TOP_RECONNECTING = 24; // below the reconnect banner

    MaintenanceBanner();

    // What the banner reads with `seconds_left` (>= 0) to go: "m:ss" of the whole seconds
    // rounded up, with no hours part, or the stop itself once they are up.
    static QString countdown(double seconds_left);

    // Shows the countdown (hidden for a negative `seconds_left`) and places the banner in a
    // view `view_width` wide.
    void refresh(double seconds_left, bool reconnecting, double view_width);

    engine::Label* label() const { return _label; }

private:
    engine::Label* _label;
};
