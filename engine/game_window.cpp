#include "engine/game_window.h"

#include "engine/scene_tree.h"
#include "engine/screen_host.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace engine {

GameWindow::GameWindow(SceneTree* tree, ScreenHost* screens, QWidget* parent)
    : QGraphicsView(tree, parent), _screens(screens) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    // Pixel art: no smoothing of images, and the background behind every screen is black.
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::SmoothPixmapTransform, false);
    setBackgroundBrush(Qt::black);
    setMinimumSize(MINIMUM_SIZE);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
}

void GameWindow::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const QSize size = viewport()->size();
    if (_screens)
        _screens->set_viewport_size(size);
    setSceneRect(QRectF(QPointF(), QSizeF(size)));
}

void GameWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

} // namespace engine
