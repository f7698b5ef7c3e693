#pragma once

#include "engine/node.h"

#include <functional>

namespace engine {
class Control;
}

// Keeps every text control of the tree at a legible size: each label, button and text field
// added to the tree is raised, at the end of the frame it arrives in and again whenever its
// theme changes, to the size the fit rule gives (at least 10 px). Rich-text labels count as
// labels. Controls with the meta
// "texto_chico", and controls inside a card view, keep their size.
class TextFloor : public engine::Node {
    Q_OBJECT
public:
    static constexpr int MIN_SIZE = 10;
    static constexpr const char* EXEMPT_META = "texto_chico";
    static constexpr const char* HOOKED_META = "_piso_texto";
    static constexpr const char* CARD_VIEW_CLASS = "CardView";

    TextFloor();
    // The fit rule (font size -> size to show) and the step that sets the game fonts'
    // sub-pixel placement, both run by the owner of the fonts' settings.
    void set_fit(std::function<int(int)> fit) { _fit = std::move(fit); }
    void set_even_spacing(std::function<void()> fn) { _even_spacing = std::move(fn); }

    // Raises one control now (the end-of-frame step; public for tests).
    void raise(engine::Control* control) const;

protected:
    void _enter_tree() override;

private:
    void _on_node_added(QGraphicsObject* node);
    std::function<int(int)> _fit;
    std::function<void()> _even_spacing;
};
