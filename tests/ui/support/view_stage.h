#pragma once

#include "engine/offscreen_view.h"
#include "engine/scene_tree.h"
#include "support/scene_items.h"

#include <QSize>

// A control that paints its art through an offscreen view (`Root::view()`), alone in a tree,
// its clock stepped by hand. Tests read the view's own tree through sub().
template <class Root> struct ViewStage {
    engine::SceneTree tree;
    Root* root = nullptr;

    // Sizes `r` to the view, adds it and runs one frame.
    void enter(Root* r, QSize size) {
        root = r;
        tree.setSceneRect(QRectF(QPointF(), QSizeF(size)));
        root->set_size(QSizeF(size));
        tree.add_child(root);
        step(1.0 / 60);
    }
    void step(double dt) { tree.clock()->step(dt); }
    void run(double seconds, double dt) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            step(dt);
    }
    engine::SceneTree* sub() const { return root->view()->sub_tree(); }
    template <class T> int count(const QString& name = {}) const {
        return count_items<T>(sub(), name);
    }
};
