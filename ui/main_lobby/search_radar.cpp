/*
 * Paints a radar sweep into a half-size image and shows it doubled, which gives the lines a coarse
 * pixel look. The setters, entering the tree, resizing and the processed frames go through
 * _redraw, which hands the current state to the static paint and keeps the result in _canvas;
 * _draw merely copies that image out. _update_running decides from visibility, _found and
 * Motion::reduced whether frames arrive, and _process advances _angle while they do.
 */
#include "ui/main_lobby/search_radar.h"

#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

constexpr double TAU = 6.283185307179586;

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

void ring(QPainter& p, QPointF centre, int radius, const QColor& color, int width) {
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

} // namespace

SearchRadar::SearchRadar(const QString& name) : engine::Control(name), _angle(-TAU / 4) {
    set_mouse_filter(MouseFilter::Ignore);
}

void SearchRadar::set_color(const QColor& color) {
    _color = color;
    _redraw();
}

void SearchRadar::set_found(bool on) {
    _found = on;
    _redraw();
    _update_running();
}

void SearchRadar::_enter_tree() {
    _redraw();
    _update_running();
}

QVariant SearchRadar::itemChange(GraphicsItemChange change, const QVariant& value) {
    const QVariant out = engine::Control::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        _update_running();
    return out;
}

void SearchRadar::_update_running() {
    // Hidden by an ancestor is found out each frame (see _process).
    set_process(is_inside_tree() && isVisible() && !_found && !Motion::reduced);
}

void SearchRadar::_process(double delta) {
    if (!is_visible_in_tree() || _found || Motion::reduced) {
        _update_running();
        return;
    }
    // At 0.6 turn a second, a 1/60 s frame adds 3.6 degrees. fmod stops the angle growing without
    // limit; it begins at -TAU / 4, straight up, because y grows downward.
    _angle = std::fmod(_angle + delta * TAU * TURNS_PER_SECOND, TAU);
    _redraw();
}

void SearchRadar::_redraw() {
    // A 76 by 76 control gets a 38 by 38 canvas; the lower bound of 1 keeps the image valid while
    // the control has no size.
    const QSize half(std::max(1, int(size().width()) / 2), std::max(1, int(size().height()) / 2));
    _canvas = paint(half, _color, _found, _angle);
    update();
}

void SearchRadar::_draw(QPainter* painter) {
    if (_canvas.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(QPointF(), QSizeF(_canvas.size()) * 2), _canvas);
}

QImage SearchRadar::paint(const QSize& size, const QColor& color, bool found, double angle) {
    QImage img(size, QImage::Format_RGBA8888_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QPointF c(size.width() / 2, size.height() / 2);
    // A 38 pixel side gives r = 18, one pixel inside the edge; a side below 4 gives r <= 0 and a
    // blank picture.
    const int r = std::min(size.width(), size.height()) / 2 - 1;
    if (r <= 0)
        return img;

    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(color, 0.08));
    p.drawEllipse(c, r, r);
    for (int k = 1; k <= 3; ++k)
        ring(p, c, r * k / 3, with_alpha(color, 0.3), 1);
    p.setPen(QPen(with_alpha(color, 0.15), 1));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));

    if (found) {
        ring(p, c, r, Palette::lightened(color, 0.2), 2);
        const int dot = int(std::floor(0.22 * r));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(c, dot, dot);
        return img;
    }

    // The trail: eight wedges fading behind the sweep.
    p.setPen(Qt::NoPen);
    // Wedge 0 touches the sweep at alpha 0.55 and wedge 7 ends the trail at about 0.07. The arc of
    // a wedge is approximated by three chords.
    for (int i = 0; i < 8; ++i) {
        const double from = angle - TRAIL * (i + 1) / 8.0;
        const double to = angle - TRAIL * i / 8.0;
        QPolygonF wedge;
        wedge << c;
        for (int k = 0; k < 4; ++k) {
            const double a = from + (to - from) * k / 3.0;
            wedge << c + QPointF(std::cos(a), std::sin(a)) * r;
        }
        p.setBrush(with_alpha(color, 0.55 * (1.0 - i / 8.0)));
        p.drawPolygon(wedge);
    }
    // Blips light up as the sweep passes them and fade over the next 0.6 turn.
    const QColor blip = Palette::lightened(color, 0.5);
    for (const Blip& b : BLIPS) {
        // The difference can be negative and fmod keeps the sign, so a turn is added before the
        // second fmod. With the sweep at 0.1 and a blip at 0.6, since is about 5.78, beyond the
        // fade length of 3.77, and the blip is skipped.
        const double since = std::fmod(std::fmod(angle - b.angle, TAU) + TAU, TAU);
        const double alpha = 1.0 - since / (0.6 * TAU);
        if (alpha <= 0)
            continue;
        const QPointF at = c + QPointF(std::cos(b.angle), std::sin(b.angle)) * r * b.distance;
        p.fillRect(QRectF(std::floor(at.x()) - 1, std::floor(at.y()) - 1, 2, 2),
                   with_alpha(blip, alpha));
    }
    p.setPen(QPen(Palette::lightened(color, 0.3), 1));
    p.drawLine(c, c + QPointF(std::cos(angle), std::sin(angle)) * r);
    ring(p, c, r, with_alpha(color, 0.8), 1);
    p.fillRect(QRectF(c.x() - 1, c.y() - 1, 2, 2), Palette::lightened(color, 0.4));
    return img;
}
