#pragma once

#include "engine/panel_container.h"

namespace engine {
class Label;
class TextureRect;
} // namespace engine

// The yellow speech bubble with the hint the server sent for the current question, and an
// optional picture. Hidden until a hint is shown; it grows to the left, so its right edge stays
// put. Takes no input.
class HintPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr QSizeF IMAGE_SIZE{128, 96};

    explicit HintPanel(const QString& name = {});

    // `picture` is a packaged resource path (":/..."); anything else, or a path that names no
    // resource, shows no picture. With neither text nor picture the panel hides.
    void show_hint(const QString& text, const QString& picture = {});

private:
    engine::Label* _text = nullptr;
    engine::TextureRect* _picture = nullptr;
};
