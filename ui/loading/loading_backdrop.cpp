/*
 * Paints a still layer of tinted rings and darkened borders, then small squares that climb and
 * twinkle over it. Entering the tree fills the list of squares and turns on processing; _process()
 * advances one clock and asks for a repaint, and _draw() works out positions and alphas from that
 * clock, so a square holds no changing state. The still layer is rebuilt inside _draw() when the
 * rounded size changes, along with the rectangles worth copying.
 */
#include "ui/loading/loading_backdrop.h"

#include "core/rng.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LoadingBackdrop::LoadingBackdrop(const QString& name) : engine::Control(name) {
    set_full_rect();
    set_mouse_filter(MouseFilter::Ignore);
}

void LoadingBackdrop::_enter_tree() {
    // Entering the tree again keeps the squares and the clock, so the drift goes on from where it
    // was.
    if (_bits.isEmpty()) {
        Rng rng = Rng::from_seed(SEED);
        for (int i = 0; i < BITS; ++i) {
            Bit b;
            b.x = rng.randf();
            b.y = rng.randf();
            b.speed = rng.randf_range(0.02, 0.07);
            _bits.append(b);
        }
    }
    set_process(true);
}

void LoadingBackdrop::_process(double delta) {
    if (Motion::reduced)
        return;
    _time += delta;
    update();
}

void LoadingBackdrop::_draw(QPainter* p) {
    const double w = size().width();
    const double h = size().height();
    // The glow and the vignette never move: drawn once per size, then copied.
    if (_still.size() != size().toSize()) {
        _still = QImage(size().toSize(), QImage::Format_ARGB32_Premultiplied);
        _still.fill(Qt::transparent);
        QPainter still(&_still);
        _draw_glow(&still, w, h);
        _draw_vignette(&still, w, h);
        _still_parts = _parts(_still.rect(), w, h);
    }
    // Most of the screen is empty there: only the edges and the glow are laid on.
    for (const QRect& part : std::as_const(_still_parts))
        p->drawImage(part.topLeft(), _still, part);
    for (int i = 0; i < _bits.size(); ++i) {
        const Bit& b = _bits.at(i);
        // From 0.2 at speed 0.05, 10 s give 0.2 - 0.5 = -0.3; fmod keeps the sign, so 1.0 is added
        // and the square re-enters from below at 0.7.
        double y = std::fmod(b.y - _time * b.speed, 1.0);
        if (y < 0)
            y += 1.0;
        const double px = 2.0 * std::floor(b.x * w / 2.0);
        const double py = 2.0 * std::floor(y * h / 2.0);
        QColor c = i % 3 == 0 ? Palette::NEON_MAGENTA : Palette::NEON_CYAN;
        // The sum runs from -0.10 to 0.60, so the clamp holds a square fully clear for part of its
        // cycle; i shifts the phase between squares.
        c.setAlphaF(float(std::clamp(0.25 + 0.35 * std::sin(2 * _time + i), 0.0, 1.0)));
        p->fillRect(QRectF(px, py, 2, 2), c);
    }
}

void LoadingBackdrop::_draw_glow(QPainter* p, double w, double h) {
    p->setPen(Qt::NoPen);
    const QPointF glow(GLOW_AT[0] * w, GLOW_AT[1] * h);
    // Radii go from 186 down to 56 and the faint layers add up: six at the centre, one at the rim.
    for (int i = GLOW_RINGS; i >= 1; --i) {
        QColor c = i % 2 ? Palette::NEON_MAGENTA : Palette::NEON_CYAN;
        c.setAlphaF(0.025f);
        p->setBrush(c);
        const double r = GLOW_RADIUS[0] + GLOW_RADIUS[1] * i;
        p->drawEllipse(glow, r, r);
    }
}

void LoadingBackdrop::_draw_vignette(QPainter* p, double w, double h) {
    const double s = VIGNETTE_STEP;
    for (int i = 0; i < VIGNETTE_STEPS; ++i) {
        // From the border inwards a falls from 0.40 to 0.05 over eight 6 px strips, 48 px in all.
        // Side strips cross the top and bottom ones, so corners are darker.
        const double a = 0.05 * (VIGNETTE_STEPS - i);
        const double d = s * i;
        const QColor tb = QColor::fromRgbF(0, 0, 0, float(0.6 * a));
        const QColor lr = QColor::fromRgbF(0, 0, 0, float(0.5 * a));
        p->fillRect(QRectF(0, d, w, s), tb);
        p->fillRect(QRectF(0, h - d - s, w, s), tb);
        p->fillRect(QRectF(d, 0, s, h), lr);
        p->fillRect(QRectF(w - d - s, 0, s, h), lr);
    }
}

QList<QRect> LoadingBackdrop::_parts(const QRect& all, double w, double h) {
    const int edge = VIGNETTE_STEPS * VIGNETTE_STEP;
    const QRect inner = all.adjusted(edge, edge, -edge, -edge);
    // At 96 px or less in either direction the borders meet, and the whole image is one part.
    if (inner.isEmpty())
        return {all};
    const int r = int(std::ceil(GLOW_RADIUS[0] + GLOW_RADIUS[1] * GLOW_RINGS)) + 1;
    const QPoint glow(int(GLOW_AT[0] * w), int(GLOW_AT[1] * h));
    QList<QRect> parts{QRect(0, 0, all.width(), edge),
                       QRect(0, all.height() - edge, all.width(), edge),
                       QRect(0, edge, edge, inner.height()),
                       QRect(all.width() - edge, edge, edge, inner.height())};
    // Clipped to the inside of the borders: a translucent pixel copied by two parts would be
    // blended twice.
    const QRect halo = QRect(glow - QPoint(r, r), glow + QPoint(r, r)) & inner;
    if (!halo.isEmpty())
        parts.append(halo);
    return parts;
}
