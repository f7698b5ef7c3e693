#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QSize>

namespace engine {

class SceneTree;
class ScreenHost;

// The program's window onto one scene tree: the scene is shown one to one (a scene pixel is a
// window pixel), and the screen host's viewport follows the window's size, so screens lay
// themselves out again on every resize instead of being scaled. The window never scrolls;
// touches reach the tree as touches. Closing it emits `closing` first, so the owner can save
// and disconnect before the event loop ends.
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

signals:
    void closing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<ScreenHost> _screens;
    int _samples = 0;
};

} // namespace engine
