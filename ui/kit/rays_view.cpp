/*
 * Derives the frame index from one process-wide clock and repaints when that index changes.
 * Entering the tree, each processed frame and a new list set while in the tree go through _pick();
 * _draw() then centres the chosen image.
 */
#include "ui/kit/rays_view.h"

#include "engine/texture_draw.h"
#include "ui/kit/shop_art.h"
#include "ui/msec_clock.h"

#include <QPainter>
#include <cmath>

namespace {
MsecClock& shared_clock() {
    static MsecClock c;
    return c;
}
} // namespace

void RaysView::set_clock(std::function<qint64()> msec) {
    shared_clock().set(std::move(msec));
}

qint64 RaysView::now_msec() {
    return shared_clock().now();
}

RaysView::RaysView(const QList<QImage>& frames)
    : engine::Control(QStringLiteral("Rayos")), _frames(frames) {
    set_mouse_filter(MouseFilter::Ignore);
    set_process(true);
}

void RaysView::set_frames(const QList<QImage>& frames) {
    _frames = frames;
    // -1 matches no frame, so _pick() takes the new list's frame even when its number is
    // unchanged.
    _index = -1;
    if (is_inside_tree())
        _pick();
    update();
}

void RaysView::_enter_tree() {
    _pick();
}

void RaysView::_process(double) {
    _pick();
}

void RaysView::_pick() {
    if (_frames.isEmpty())
        return;
    // At 500 ms, 0.5 / 0.16 = 3.125, so this is step 3.
    const qint64 n = qint64(std::floor(now_msec() / 1000.0 / ShopArt::RAY_STEP));
    const int count = int(_frames.size());
    // Keeps the index in range for a negative clock too: with 10 frames, n = -1 gives 9.
    const int index = int(((n % count) + count) % count);
    if (index == _index)
        return;
    _index = index;
    update();
}

void RaysView::_draw(QPainter* painter) {
    if (_frames.isEmpty() || _index < 0)
        return;
    const QImage& img = _frames[std::min(_index, int(_frames.size()) - 1)];
    const QPointF corner(std::floor((size().width() - img.width()) / 2.0),
                         std::floor((size().height() - img.height()) / 2.0));
    engine::draw::texture(painter, img, QRectF(corner, QSizeF(img.size())), effective_tint());
}
