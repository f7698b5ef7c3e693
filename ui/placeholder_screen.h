#pragma once

#include "engine/control.h"

// The stand-in for a screen that is not built yet: the night background with the game's logo
// and the screen's scene path under it, so that a hand-over to it shows where the player
// landed. Nothing in it reacts to input.
class PlaceholderScreen : public engine::Control {
    Q_OBJECT
public:
    static constexpr const char* NAME = "Provisional";

    explicit PlaceholderScreen(const QString& path);

protected:
    void _draw(QPainter* painter) override;
};
