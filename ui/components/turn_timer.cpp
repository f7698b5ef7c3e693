/*
 * Keeps a fractional count of seconds that sync overwrites and processed frames lower. A sync
 * always asks for a repaint, while a frame does so only when the whole second shown changes. The
 * geometry depends on the side length alone: build_shape computes it, shape keeps the last result,
 * and _draw merely compares each ring pixel's position with the lit share.
 */
#include "ui/components/turn_timer.h"

#include "core/zenta_match.h"
#include "ui/components/pixel_glyphs.h"
#include "ui/palette.h"

#include <QPainter>
#include <QtMath>
#include <cmath>

TurnTimer::TurnTimer(const QString& name) : Control(name), _seconds(ZentaMatch::TURN_SECONDS) {
    set_mouse_filter(MouseFilter::Ignore);
    set_process(true);
}

void TurnTimer::sync(double seconds) {
    // NaN would pass through std::clamp unchanged, because its comparisons are all false, and then
    // reach the int conversion in seconds_left. Infinity also becomes 0 here, not a full clock.
    if (!std::isfinite(seconds))
        seconds = 0.0;
    _seconds = std::clamp(seconds, 0.0, double(ZentaMatch::TURN_SECONDS));
    _redraw();
}

int TurnTimer::seconds_left() const {
    return int(std::ceil(_seconds));
}

void TurnTimer::_process(double delta) {
    if (_seconds <= 0.0)
        return;
    // Going from 12.01 to 11.99 changes the shown value from 13 to 12 and repaints; going from
    // 11.99 to 11.97 does not.
    const int before = seconds_left();
    _seconds = std::max(0.0, _seconds - delta);
    if (seconds_left() != before)
        _redraw();
}

void TurnTimer::_redraw() {
    ++_redraws;
    update();
}

TurnTimer::Shape TurnTimer::build_shape(int side) {
    Shape out;
    out.side = side;
    const double half = side / 2.0;
    const double radius = half - 2.0;
    // Measures from the pixel's centre, hence the 0.5, so the shape comes out symmetrical for odd
    // and even sides.
    auto inside = [&](int x, int y, double r) {
        return std::hypot(x + 0.5 - half, y + 0.5 - half) <= r;
    };
    for (int y = 0; y < side; ++y) {
        int start = -1;
        // Runs one step past the row: x == side counts as outside, which closes a run still open
        // there.
        for (int x = 0; x <= side; ++x) {
            const bool in = x < side && inside(x, y, radius + 1.0);
            if (in && start < 0)
                start = x;
            if (!in && start >= 0) {
                out.disc.append({start, y, x - start});
                start = -1;
            }
        }
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!inside(x, y, radius))
                continue;
            // A disc pixel belongs to the ring when some pixel within RING horizontal and vertical
            // steps, added together, falls outside the radius.
            bool edge = false;
            for (int dy = -RING; dy <= RING && !edge; ++dy)
                for (int dx = -RING; dx <= RING && !edge; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= RING && !inside(x + dx, y + dy, radius))
                        edge = true;
            if (!edge)
                continue;
            // Clockwise from straight up: atan2 of (right, up).
            double turn = std::atan2(x + 0.5 - half, half - (y + 0.5)) / (2.0 * M_PI);
            // The left half comes out negative: straight left is -0.25 and becomes 0.75.
            if (turn < 0)
                turn += 1.0;
            // Adding 1 to a tiny negative value can round to exactly 1.0, which would leave that
            // pixel unlit on a full clock.
            if (turn >= 1.0)
                turn = 0.0;
            out.ring.append({QPoint(x, y), turn});
        }
    }
    return out;
}

const TurnTimer::Shape& TurnTimer::shape(int side) const {
    if (_shape.side != side)
        _shape = build_shape(side);
    return _shape;
}

void TurnTimer::_draw(QPainter* painter) {
    const int s = int(std::floor(std::min(size().width(), size().height())));
    if (s < MIN_SIDE)
        return;
    const QPointF corner(std::floor((size().width() - s) / 2),
                         std::floor((size().height() - s) / 2));
    const engine::Tint tint = effective_tint();
    // Compares the fractional seconds, so at 9.9 the clock is already red while the digits still
    // read 10.
    const QColor color = _seconds < WARNING ? Palette::RED : Palette::NEON_CYAN;
    const QColor deep = Palette::BG_DEEP;
    auto toward = [](double a, double b) { return a + (b - a) * 0.3; };
    const QColor unlit = QColor::fromRgbF(float(toward(deep.redF(), color.redF())),
                                          float(toward(deep.greenF(), color.greenF())),
                                          float(toward(deep.blueF(), color.blueF())), 0.9f);
    QColor disc = deep;
    disc.setAlphaF(0.85f);

    const Shape& sh = shape(s);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->translate(corner);
    const QColor disc_c = tint.apply(disc);
    for (const Run& run : sh.disc)
        painter->fillRect(QRect(run.x, run.y, run.length, 1), disc_c);
    // Uses the rounded-up seconds so that arc and digits agree: 15 gives 0.5 and lights the right
    // half, 30 lights the whole ring and 0 none of it.
    const double lit = seconds_left() / double(ZentaMatch::TURN_SECONDS);
    const QColor on = tint.apply(color), off = tint.apply(unlit);
    for (const RingPixel& px : sh.ring)
        painter->fillRect(QRect(px.at, QSize(1, 1)), px.turn < lit ? on : off);
    const int scale = s >= 40 ? 2 : 1;
    const QString digits = QString::number(seconds_left());
    const QPointF text_at(std::floor((s - PixelGlyphs::width(digits, scale)) / 2.0),
                          std::floor((s - PixelGlyphs::HEIGHT * scale) / 2.0));
    PixelGlyphs::draw(painter, digits, text_at, on, scale);
    painter->restore();
}
