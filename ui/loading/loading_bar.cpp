/*
 * Draws a progress value as a row of small cells that always fits the control's current width.
 * set_value() stores the fraction, cells() and lit() turn width and fraction into counts, and
 * _draw() paints from those counts on each repaint, so a resize needs no stored layout. _process()
 * only moves the clock behind the shine.
 */
#include "ui/loading/loading_bar.h"

#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

} // namespace

LoadingBar::LoadingBar(const QString& name) : engine::Control(name) {
    set_mouse_filter(MouseFilter::Ignore);
}

void LoadingBar::set_value(double value) {
    value = std::clamp(value, 0.0, 1.0);
    // Under reduced motion _process() asks for no repaint, so the update() below is what brings a
    // new value to the screen.
    if (value == _value)
        return;
    _value = value;
    update();
}

int LoadingBar::cells() const {
    const double inner = size().width() - 2 * INSET;
    // The last cell needs no gap after it, hence the added GAP: a width of 250 leaves 244 inside,
    // and floor(246 / 8) = 30 cells, which take 238 px.
    return std::max(0, int(std::floor((inner + GAP) / (SEGMENT + GAP))));
}

int LoadingBar::lit() const {
    // Rounded to the nearest cell: with 30 cells, 0.97 gives 29.1 and lights 29.
    return int(std::lround(cells() * _value));
}

void LoadingBar::_process(double delta) {
    if (Motion::reduced)
        return;
    _time += delta;
    update();
}

void LoadingBar::_draw(QPainter* p) {
    const QRectF r = local_rect();
    p->fillRect(r, QColor::fromRgbF(0.03f, 0.03f, 0.1f, 0.92f));
    p->setPen(with_alpha(Palette::NEON_CYAN, 0.6));
    p->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    const int n = cells();
    const int on = lit();
    const double h = r.height() - 2 * INSET;
    // The shine's centre runs from -0.2 to 1.2 in about 1.17 s, so it starts and ends beyond the
    // bar instead of jumping between its ends.
    const double shine = std::fmod(1.2 * _time, 1.4) - 0.2;
    for (int i = 0; i < n; ++i) {
        const QRectF cell(INSET + i * (SEGMENT + GAP), INSET, SEGMENT, h);
        if (i >= on) {
            p->fillRect(cell, with_alpha(Palette::NEON_CYAN, 0.08));
            continue;
        }
        // The max() keeps a bar of one cell from dividing by zero.
        QColor c = blend(Palette::NEON_CYAN, Palette::YELLOW, double(i) / std::max(n - 1, 1));
        if (!Motion::reduced && std::abs(double(i) / n - shine) < 0.06)
            c = Palette::lightened(c, 0.5);
        p->fillRect(cell, c);
        p->fillRect(QRectF(cell.left(), cell.top(), SEGMENT, 2), Palette::lightened(c, 0.35));
    }
}
