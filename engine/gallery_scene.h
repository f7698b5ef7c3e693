#pragma once

#include <QSize>

namespace engine {

class Control;
class SceneTree;

// A scene showing what the engine draws: style boxes with glow, labels with outlines, shadows
// and wrapping, every button state, containers, a scroll box and text fields. Used by the
// gallery tool (tools/gallery), its test and the frame benchmark.
namespace gallery {

constexpr QSize SIZE{1280, 720};

// Builds the scene in `tree`, lays it out and puts the pointer over the "hover" button.
Control* build(SceneTree& tree);

} // namespace gallery
} // namespace engine
