#pragma once

#include "engine/panel_container.h"

#include <QPointer>

namespace engine {
class Label;
class Tween;
} // namespace engine

// The notice capsule "CapsulaAviso" of the friends screen: a bell and a line "Aviso" that rises
// into place near the bottom of its parent, holds, fades out and hides. It ignores the pointer.
// A new text starts the sequence again from the beginning. Under reduced motion it stands still
// at its place and holds as long.
class FriendsToast : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr double FADE_IN = 0.15;
    static constexpr double RISE = 0.2;
    static constexpr double HOLD = 2.2;
    static constexpr double FADE_OUT = 0.4;
    static constexpr int BOTTOM_GAP = 24;
    static constexpr int RISE_FROM = 6;
    static constexpr int GLOW = 6;

    explicit FriendsToast(const QString& name = QStringLiteral("CapsulaAviso"));

    // Shows a text already put together (translated, player text filled in as typed).
    void show_text(const QString& text);

    engine::Label* text_label() const { return _label; }

    // Its box's glow reaches past its rect, and the rise leaves it between pixels: the bounds
    // cover both, so the view repaints all of it as it moves and hides, leaving no frame behind.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

private:
    engine::Label* _label = nullptr;
    QPointer<engine::Tween> _tween;
};
