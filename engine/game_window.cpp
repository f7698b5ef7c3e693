#include "engine/game_window.h"

#include "engine/scene_tree.h"
#include "engine/screen_host.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>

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

void GameWindow::set_multisampling(int samples) {
    _samples = std::max(0, samples);
    setRenderHint(QPainter::Antialiasing, _samples > 0);
    if (QWindow* window = windowHandle()) {
        QSurfaceFormat format = window->requestedFormat();
        format.setSamples(_samples);
        window->setFormat(format);
        return;
    }
    // Not shown yet: the widget makes its window object when it is, from the default format.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(_samples);
    QSurfaceFormat::setDefaultFormat(format);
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
