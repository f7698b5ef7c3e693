#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QRegion>
#include <QSize>

namespace engine {

class SceneTree;
class ScreenHost;

// The program's window onto one scene tree: the scene is shown one to one (a scene pixel is a
// window pixel), and the screen host's viewport follows the window's size, so screens lay
// themselves out again on every resize instead of being scaled. The window never scrolls;
// touches reach the tree as touches. Closing it emits `closing` first, so the owner can save
// and disconnect before the event loop ends.
//
// Low-processor mode (the platform's switch, on while the program is in the background): the
// view no longer repaints on every change as it comes. It gathers the scene's changed areas and
// repaints them once per frame of the tree, after the frame's work; a frame that changed
// nothing draws nothing, and changes made between frames (timers of their own, such as the name
// shimmer) wait for the next frame instead of drawing at their own rate.
class GameWindow : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr QSize DESKTOP_SIZE{1280, 720};
    // A small phone's short side: the screens lay out for it upright and on its side.
    static constexpr QSize MINIMUM_SIZE{360, 360};

    GameWindow(SceneTree* tree, ScreenHost* screens, QWidget* parent = nullptr);

    // Edge smoothing: `samples` (0 for none) in the window's surface format, and antialiased
    // lines and shapes in the view. Pictures stay unsmoothed at any setting: pixel art is drawn
    // nearest-neighbour. A native window keeps the samples it was created with; the view's
    // smoothing follows at once.
    void set_multisampling(int samples);
    int multisampling() const { return _samples; }

    void set_low_processor(bool on);
    bool is_low_processor() const { return _low_processor; }

signals:
    void closing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void _gather(const QList<QRectF>& areas);
    void _present();

    QPointer<SceneTree> _tree;
    QPointer<ScreenHost> _screens;
    int _samples = 0;
    bool _low_processor = false;
    bool _present_queued = false;
    QRegion _pending; // viewport areas changed since the last frame drawn
};

} // namespace engine
