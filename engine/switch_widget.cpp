#include "engine/switch_widget.h"

#include <QPainter>

#include <algorithm>

namespace engine {

SwitchWidget::SwitchWidget(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
}

namespace {

// A box with its four corner pixels left out, the pixel-art way of rounding a small shape.
void cut_box(QPainter& p, const QRect& r, const QColor& c) {
    if (r.width() < 3 || r.height() < 3) {
        p.fillRect(r, c);
        return;
    }
    p.fillRect(r.adjusted(1, 0, -1, 0), c);
    p.fillRect(r.adjusted(0, 1, 0, -1), c);
}

QColor scaled(const QColor& c, double f) {
    return QColor::fromRgbF(std::min(1.0f, float(c.redF() * f)),
                            std::min(1.0f, float(c.greenF() * f)),
                            std::min(1.0f, float(c.blueF() * f)), c.alphaF());
}

} // namespace

// A track half the height with a dark rim and an inner shade, and a square knob that stands
// out of it with its own rim and a lit top edge; every edge on whole pixels.
void SwitchWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect();
    const int h = r.height();
    const int knob = std::max(6, h - 4);
    const int track_h = std::max(4, h / 2);
    const QRect track(r.left() + 2, r.top() + (h - track_h) / 2, r.width() - 4, track_h);
    const QColor rim = scaled(off_color, 0.35);
    const QColor fill = isChecked() ? on_color : off_color;
    cut_box(p, track, rim);
    cut_box(p, track.adjusted(1, 1, -1, -1), fill);
    p.fillRect(QRect(track.left() + 2, track.top() + 1, track.width() - 4, 1), scaled(fill, 0.7));
    if (!isEnabled())
        p.fillRect(track.adjusted(1, 1, -1, -1), QColor(0, 0, 0, 90));

    const int x = isChecked() ? r.right() - knob - 1 : r.left() + 2;
    const QRect k(x, r.top() + (h - knob) / 2, knob, knob);
    cut_box(p, k, rim);
    const QRect face = k.adjusted(1, 1, -1, -1);
    cut_box(p, face, knob_color);
    p.fillRect(QRect(face.left() + 1, face.bottom(), face.width() - 2, 1),
               scaled(knob_color, 0.72));
    p.fillRect(QRect(face.left() + 1, face.top(), face.width() - 2, 1), Qt::white);
    // A lit mark on the knob says "on" without colour alone.
    if (isChecked())
        p.fillRect(QRect(face.center().x() - 1, face.center().y() - 2, 2, 4), on_color);
}

} // namespace engine
