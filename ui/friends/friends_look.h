#pragma once

#include <QColor>
#include <QString>

namespace engine {
class Button;
class Control;
class HBoxContainer;
class Label;
class MarginContainer;
class PanelContainer;
class ScrollContainer;
} // namespace engine

// The looks the friends screen's sections share: the screen's cyan, the panels' neon box over
// one fill, the coloured title lines and the small neon buttons of the rows.
class FriendsLook {
public:
    FriendsLook() = delete;

    static const QColor ACCENT;
    static const QColor PANEL_FILL;
    static constexpr int SMALL_FONT = 8;
    static constexpr int SCROLL_LANE = 6; // the scroll bar's 4 px, 1 px in, and 1 px of air

    // Frames a panel in `color` over PANEL_FILL.
    static void style_panel(engine::PanelContainer* panel, const QColor& color);
    // A title line in `color`; the label is "Titulo".
    static engine::Label* title(const QColor& color);
    // A row button at least 48 x 20 px with font 8 that takes no keyboard focus.
    static engine::Button* small_button(const QString& name, const QString& key,
                                        const QColor& color, bool filled = false);
    // Makes `content` the view of `scroll` inside a lane "Carril" that keeps SCROLL_LANE px
    // clear on the right while the view can scroll: the bar is drawn over the content's edge.
    static engine::MarginContainer* scroll_lane(engine::ScrollContainer* scroll,
                                                engine::Control* content);
    // A plain dim line of player text (an id) shown as it is.
    static engine::Label* dim_text(const QString& text, int size);
};
