#pragma once

#include "engine/control.h"

#include <QImage>

namespace engine {

class SceneTree;

// A sub-scene drawn into an image at 1 / shrink of the control's size and shown stretched by
// the shrink factor with nearest-neighbour sampling (pixel art at half resolution and the like).
// The image is rendered only when asked: mark_dirty() renders once at the end of the current
// frame (any number of marks in a frame give one render); while the view is not visible in the
// tree the mark waits and the render happens when it shows again. The view renders once when it
// enters the tree and after each change of size. Its sub-scene is a tree of its own whose clock
// the view steps with every frame it processes, so the sub-scene's animations pause with it.
class OffscreenView : public Control {
    Q_OBJECT
public:
    explicit OffscreenView(const QString& name = {});
    ~OffscreenView() override;

    // Items of the sub-scene go into sub_tree()->add_child(...).
    SceneTree* sub_tree() const { return _sub; }
    void set_shrink(int factor); // at least 1
    int shrink() const { return _shrink; }
    // The sub-scene's size in its own pixels: the control's size / shrink, rounded up.
    QSize view_size() const { return _view; }
    void set_clear_color(const QColor& color);
    // A colour laid over the picture where the view shows it (a veil), with the view's tint.
    void set_overlay(const QColor& color);
    QColor overlay() const { return _overlay; }
    // Whether the view's next drawing hides everything below it with opaque pixels.
    bool covers_opaquely() const;

    void mark_dirty();
    bool is_dirty() const { return _dirty; }
    int render_count() const { return _renders; }
    const QImage& image() const { return _image; }

signals:
    void rendered();
    void view_resized();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;
    void _on_resized() override;

private:
    void _schedule();
    void _render();
    void _resize_view();

    SceneTree* _sub;
    int _shrink = 1;
    QSize _view;
    QColor _clear = Qt::transparent;
    QImage _image;
    QImage _enlarged; // _image at screen size, made again on the first draw after a render
    QColor _overlay = Qt::transparent;
    QColor _enlarged_overlay = Qt::transparent; // laid into _enlarged
    bool _enlarged_stale = true;
    bool _dirty = true;
    bool _scheduled = false;
    int _renders = 0;
};

} // namespace engine
