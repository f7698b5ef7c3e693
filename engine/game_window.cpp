#include "engine/game_window.h"

#include "engine/platform_services.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>

namespace engine {

GameWindow::GameWindow(SceneTree* tree, ScreenHost* screens, QWidget* parent)
    : QGraphicsView(tree, parent), _tree(tree), _screens(screens) {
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
    // After the tree's own step (connected when the tree was made), so the frame's changes are
    // in; the scene reports them from the event loop, hence the queued present.
    connect(tree->clock(), &FrameClock::frame, this, [this] {
        if (!_low_processor || _present_queued)
            return;
        _present_queued = true;
        QMetaObject::invokeMethod(this, &GameWindow::_present, Qt::QueuedConnection);
    });
    PlatformServices* platform = PlatformServices::instance();
    connect(platform, &PlatformServices::low_processor_mode_changed, this,
            &GameWindow::set_low_processor);
    set_low_processor(platform->is_low_processor_mode());
}

void GameWindow::set_low_processor(bool on) {
    if (on == _low_processor)
        return;
    _low_processor = on;
    setViewportUpdateMode(on ? QGraphicsView::NoViewportUpdate
                             : QGraphicsView::MinimalViewportUpdate);
    if (on) {
        // Only while on: the scene works out changed areas for nobody otherwise.
        connect(_tree, &QGraphicsScene::changed, this, &GameWindow::_gather,
                Qt::UniqueConnection);
        return;
    }
    disconnect(_tree, &QGraphicsScene::changed, this, &GameWindow::_gather);
    // Back to drawing as things change: whatever waited is drawn now.
    _pending = QRegion();
    viewport()->update();
}

void GameWindow::_gather(const QList<QRectF>& areas) {
    for (const QRectF& area : areas)
        _pending += mapFromScene(area).boundingRect().adjusted(-1, -1, 1, 1);
}

void GameWindow::_present() {
    _present_queued = false;
    if (!_low_processor || _pending.isEmpty())
        return;
    viewport()->update(_pending);
    _pending = QRegion();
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
