#pragma once

#include "engine/control.h"
#include "engine/scene_tree.h"
#include "frame_stats.h"

#include <QImage>
#include <QPainter>

#include <functional>

// A tree's frames drawn offscreen into an image of `size`, a frame at a time: `before` (given
// the seconds drawn so far, this frame's included) runs first, then the clock steps a 60th of
// a second and the whole scene is rendered.
class OffscreenFrames {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    OffscreenFrames(engine::SceneTree& tree, QSize size)
        : _tree(tree), _image(size, QImage::Format_ARGB32_Premultiplied),
          _rect(QPointF(), QSizeF(size)) {}

    std::function<void(double)> before;

    void draw() {
        _seconds += FRAME;
        if (before)
            before(_seconds);
        _tree.clock()->step(FRAME);
        QPainter p(&_image);
        _tree.render(&p, _rect, _rect);
    }
    // Frames left out of the figures: entrances finishing, caches warming.
    void warm(int frames) {
        for (int i = 0; i < frames; ++i)
            draw();
    }
    FrameTimes timed(int frames) {
        FrameTimes times;
        for (int i = 0; i < frames; ++i)
            times.time([this] { draw(); });
        return times;
    }

private:
    engine::SceneTree& _tree;
    QImage _image;
    QRectF _rect;
    double _seconds = 0.0;
};

// `control` as the whole screen of a tree of `size`.
template <class T> T* fill_screen(engine::SceneTree& tree, T* control, QSize size) {
    tree.setSceneRect(QRectF(QPointF(), QSizeF(size)));
    tree.screen_root()->add_child(control);
    control->set_size(QSizeF(size));
    return control;
}
