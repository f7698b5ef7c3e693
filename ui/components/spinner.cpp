/*
 * Advances a fractional head position with frame time and paints eight squares whose alpha depends
 * on how far each lies behind it.
 */
#include "ui/components/spinner.h"

#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QtMath>
#include <cmath>

Spinner::Spinner(const QString& name) : engine::Control(name), color(Palette::NEON_CYAN) {
    set_mouse_filter(MouseFilter::Ignore);
}

void Spinner::_enter_tree() {
    set_process(true);
}

void Spinner::_process(double delta) {
    if (Motion::reduced || !is_visible_in_tree())
        return;
    // Repaints only when the head enters another dot, about ten times a second at SPEED, while the
    // fraction keeps accumulating between frames.
    const int before = int(_head);
    _head = std::fmod(_head + delta * SPEED, double(DOTS));
    if (int(_head) != before)
        update();
}

double Spinner::dot_alpha(int i) const {
    // The second modulo handles a negative difference: with the head on 1 and i at 6, -5 becomes
    // 3, giving alpha 0.25.
    const int behind = ((int(_head) - i) % DOTS + DOTS) % DOTS;
    return behind < 4 ? 1.0 - 0.25 * behind : 0.15;
}

void Spinner::_draw(QPainter* painter) {
    const double radius = std::min(size().width(), size().height()) / 2.0 - 3.0;
    if (radius <= 0)
        return;
    const QPointF centre(std::floor(size().width() / 2.0), std::floor(size().height() / 2.0));
    const int side = std::max(2, int(std::floor(radius / 3.0)));
    const engine::Tint tint = effective_tint();
    for (int i = 0; i < DOTS; ++i) {
        // Dot 0 sits at the top, and since y grows downward, larger angles run clockwise.
        const double angle = qDegreesToRadians(-90.0 + 45.0 * i);
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        QColor c = color;
        c.setAlphaF(float(c.alphaF() * dot_alpha(i)));
        painter->fillRect(
            QRectF(std::floor(at.x() - side / 2.0), std::floor(at.y() - side / 2.0), side, side),
            tint.apply(c));
    }
}
