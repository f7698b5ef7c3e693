#pragma once

#include "engine/control.h"
#include "engine/scene_tree.h"

// Presses and releases the left button over the control's centre.
inline void press(engine::SceneTree& tree, engine::Control* c) {
    const QPointF at = c->mapToScene(c->local_rect().center());
    tree.feed_mouse(Qt::LeftButton, true, at);
    tree.feed_mouse(Qt::LeftButton, false, at);
}
