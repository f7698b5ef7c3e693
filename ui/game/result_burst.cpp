/*
 * Draws the animated light behind a duel's result: rays and rings in a colour chosen by the
 * outcome, with confetti, corner cannons and sparkles for a victory. play() fills the particle
 * lists with random starting values and resets the clock, which _process() then advances. Drawing
 * works out each position from that clock alone, so particles are not modified between frames.
 * Each frame goes backdrop first, particles second, into a small buffer that is then enlarged onto
 * the screen.
 */
#include "ui/game/result_burst.h"

#include "core/rng.h"
#include "engine/texture_draw.h"
#include "ui/art_palette.h"
#include "ui/game/burst_backdrop.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double TAU = 6.283185307179586;
constexpr double DEG = TAU / 360.0;

// Replaces the colour's own alpha, then applies the tint. Clamping keeps the value within the 0 to
// 1 that setAlphaF accepts.
QColor with_alpha(const engine::Tint& tint, QColor c, double a) {
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return tint.apply(c);
}
} // namespace

const QList<QColor>& ResultBurst::CONFETTI_COLORS() {
    static const QList<QColor> colours{
        ArtPalette::c("amarillo"), ArtPalette::c("magenta_1"), ArtPalette::c("cian_1"),
        ArtPalette::c("verde_3"),  ArtPalette::c("rojo_3"),    ArtPalette::c("lavanda"),
        ArtPalette::c("naranja_3"), ArtPalette::c("blanco_4")};
    return colours;
}

ResultBurst::ResultBurst(const QString& name) : engine::Control(name) {
    // Lets clicks pass through, since this control covers its whole parent.
    set_mouse_filter(MouseFilter::Ignore);
    set_full_rect();
}

// Can be called again at any time: it empties the lists and restarts the clock. An unknown kind
// gets yellow at strength 0.1 and no particles.
void ResultBurst::play(const QString& kind) {
    if (kind == QLatin1String("victoria"))
        _color = Palette::YELLOW, _strength = 0.16;
    else if (kind == QLatin1String("derrota"))
        _color = Palette::RED, _strength = 0.07;
    else if (kind == QLatin1String("empate"))
        _color = Palette::NEON_CYAN, _strength = 0.09;
    else
        _color = Palette::YELLOW, _strength = 0.1;
    _bits.clear();
    _shots.clear();
    _sparkles.clear();
    if (kind == QLatin1String("victoria") && !Motion::reduced) {
        Rng rng = Rng::unpredictable();
        const QList<QColor>& colours = CONFETTI_COLORS();
        auto pick = [&rng, &colours] {
            // The cap matters only at the top of the range: with 8 colours, 0.99 gives index 7,
            // while exactly 1.0 would give 8, one past the end.
            return colours[std::min(int(rng.randf() * colours.size()), int(colours.size()) - 1)];
        };
        for (int i = 0; i < CONFETTI; ++i) {
            Bit b;
            b.x = rng.randf();
            // A phase in the falling cycle rather than a visible height: _paint_particles wraps
            // it, so -0.6 appears at 0.55 of the height on the first frame and the screen starts
            // out already filled.
            b.y = rng.randf_range(-1.2, -0.05);
            b.speed = rng.randf_range(0.16, 0.36);
            b.sway = rng.randf_range(0, TAU);
            b.color = pick();
            b.tall = rng.randf() < 0.5;
            _bits.append(b);
        }
        for (int side : {-1, 1}) {
            for (int i = 0; i < CANNON; ++i) {
                Shot s;
                s.side = side;
                const double angle = rng.randf_range(55, 80) * DEG;
                const double speed = rng.randf_range(260, 420);
                // Side -1 fires rightwards from the left corner, side 1 leftwards from the right;
                // y grows downwards, so rising is negative. At 60 degrees and speed 300, side -1
                // gets about (150, -260).
                s.vx = -side * std::cos(angle) * speed;
                s.vy = -std::sin(angle) * speed;
                s.delay = rng.randf_range(0, 0.25);
                s.color = pick();
                s.tall = rng.randf() < 0.5;
                s.sway = rng.randf_range(0, TAU);
                _shots.append(s);
            }
        }
        for (int i = 0; i < SPARKLES; ++i) {
            Sparkle s;
            s.x = rng.randf_range(0.12, 0.88);
            s.y = rng.randf_range(0.08, 0.92);
            s.phase = rng.randf_range(0, TAU);
            s.speed = rng.randf_range(2.5, 4.5);
            s.color = ArtPalette::c(i % 3 == 0 ? QStringLiteral("blanco_4")
                                               : QStringLiteral("amarillo_claro"));
            _sparkles.append(s);
        }
    }
    _time = 0.0;
    _played = true;
    // Under reduced motion processing stays off, but _played and update() still give one
    // motionless backdrop.
    _animating = !Motion::reduced;
    set_process(_animating);
    update();
}

// Leaves _played set, so the backdrop remains, frozen and without particles.
void ResultBurst::stop() {
    _animating = false;
    set_process(false);
    _bits.clear();
    _shots.clear();
    _sparkles.clear();
    update();
}

void ResultBurst::_process(double delta) {
    // Time stands still while hidden, so the burst resumes where it was.
    if (!_animating || !is_visible_in_tree())
        return;
    _time += delta;
    update();
}

void ResultBurst::_cell(QPainter* p, const QPointF& at, const QColor& c, bool tall,
                        bool flip) const {
    // Snaps down to the cell grid, also for negative positions: with 3-pixel cells, 7.5 becomes 6
    // and -1 becomes -3.
    const double x = std::floor(at.x() / PIXEL) * PIXEL, y = std::floor(at.y() / PIXEL) * PIXEL;
    double w = PIXEL, h = PIXEL;
    // A flipped piece covers two cells, along its height if tall and along its width otherwise;
    // alternating with one cell makes it seem to tumble.
    if (flip) {
        if (tall)
            h = 2 * PIXEL;
        else
            w = 2 * PIXEL;
    }
    p->fillRect(QRectF(x, y, w, h), c);
}

void ResultBurst::_draw(QPainter* screen) {
    if (!_played)
        return;
    // Everything is drawn on the 3 px grid into a buffer of one pixel per cell, then laid on the
    // screen enlarged without smoothing: a ninth of the pixels to fill every frame.
    const QSize cells(int(std::ceil(size().width() / PIXEL)), int(std::ceil(size().height() / PIXEL)));
    if (cells.isEmpty())
        return;
    // The buffer is reallocated only when the size in cells changes, not every frame.
    if (_buffer.size() != cells)
        _buffer = QImage(cells, QImage::Format_ARGB32_Premultiplied);
    _paint_backdrop();
    QPainter painter(&_buffer);
    // Lets the particle code keep using screen coordinates while each cell lands on one buffer
    // pixel.
    painter.scale(1.0 / PIXEL, 1.0 / PIXEL);
    _paint_particles(&painter);
    // The painter must let go of the buffer before the enlarging step reads it.
    painter.end();
    // Enlarged by hand: a scaled image draw costs the raster engine several times more.
    engine::draw::enlarge(_buffer, int(PIXEL), _enlarged);
    screen->drawImage(QPointF(0, 0), _enlarged);
}

void ResultBurst::_paint_backdrop() {
    const engine::Tint tint = effective_tint();
    BurstBackdrop backdrop;
    // The backdrop paints straight into the buffer, so lengths are divided into cells: a ring of
    // radius 150 becomes 50 with 3-pixel cells.
    backdrop.centre = QPointF(size().width() / 2, size().height() / 2) / PIXEL;
    backdrop.turn = _time * 0.12;
    backdrop.rays = RAYS;
    // Half of a ray's share of the circle, cut to 45 percent so gaps remain. With 12 rays the
    // share is 30 degrees and the half width 15 * 0.45 = 6.75.
    backdrop.half_width = (TAU / 2 / RAYS) * 0.45;
    for (double r : {150.0, 100.0, 60.0})
        backdrop.rings.append(r / PIXEL);
    backdrop.veil = veil > 0 ? with_alpha(tint, QColor::fromRgbF(0.02f, 0.02f, 0.08f), veil)
                             : QColor(Qt::transparent);
    backdrop.ray = with_alpha(tint, _color, _strength);
    backdrop.ring = with_alpha(tint, _color, _strength * 0.35);
    backdrop.paint(_buffer);
}

void ResultBurst::_paint_particles(QPainter* p) {
    const engine::Tint tint = effective_tint();
    const double w = size().width(), h = size().height(), t = _time;
    for (const Sparkle& s : _sparkles) {
        // The sine drives the twinkle: below 0.2 the sparkle is skipped, up to 0.75 it has arms of
        // one cell, and above that arms of two, the outer ones fainter.
        const double beat = std::sin(t * s.speed + s.phase);
        if (beat < 0.2)
            continue;
        const QPointF cell(std::floor(s.x * w / PIXEL) * PIXEL, std::floor(s.y * h / PIXEL) * PIXEL);
        p->fillRect(QRectF(cell, QSizeF(PIXEL, PIXEL)), tint.apply(s.color));
        const int arms = beat > 0.75 ? 2 : 1;
        for (int k = 1; k <= arms; ++k) {
            const QColor c = with_alpha(tint, s.color, k == 1 ? 0.85 : 0.5);
            for (const QPointF& d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                p->fillRect(QRectF(cell + d * PIXEL * k, QSizeF(PIXEL, PIXEL)), c);
        }
    }
    for (const Bit& b : _bits) {
        // The double fmod keeps negative values in range, giving a cycle of 1.25 heights shifted
        // to run from -0.1 to 1.15, so pieces wrap while outside the screen. For -1.2 at time 0 it
        // gives 0.05 - 0.1 = -0.05.
        const double y = std::fmod(std::fmod(b.y + t * b.speed, 1.25) + 1.25, 1.25) - 0.1;
        const double x = b.x + std::sin(2 * t + b.sway) * 0.012;
        const bool flip = qint64(std::floor(6 * t + 3 * b.sway)) % 2 == 0;
        _cell(p, QPointF(x * w, y * h), tint.apply(b.color), b.tall, flip);
    }
    for (const Shot& s : _shots) {
        const double st = t - s.delay;
        if (st < 0)
            continue;
        const QPointF origin(s.side < 0 ? 0.0 : w, h);
        // Position comes straight from launch speed and gravity, so a slow frame does not bend the
        // path.
        const QPointF at = origin + QPointF(s.vx * st, s.vy * st + 0.5 * GRAVITY * st * st);
        // Launch is from the bottom edge, so a shot this far below is already falling and will not
        // return.
        if (at.y() > h + 10)
            continue;
        const bool flip = qint64(std::floor(8 * st + 3 * s.sway)) % 2 == 0;
        _cell(p, at, tint.apply(s.color), s.tall, flip);
    }
}
