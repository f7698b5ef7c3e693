/*
 * Animates sparks, a slash and rays, each on its own clock. In all three, _process adds the frame
 * time, calls release() once the time is up and asks for a repaint. Sparks carry position and
 * velocity from frame to frame, while the slash and the rays are worked out afresh in _draw from
 * the clock and a fixed point.
 */
#include "ui/game/battle_marks.h"

#include "ui/components/card_view.h"
#include "ui/palette.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

namespace {
const QColor PALE(0xff, 0xf1, 0xa8);
constexpr double PI = 3.14159265358979323846;

void ignore_input(engine::Control* c) {
    c->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    c->set_process(true);
}
} // namespace

BattleSparks::BattleSparks(const QPointF& at, const QColor& color, int amount)
    : engine::Control(QStringLiteral("Chispas")) {
    ignore_input(this);
    Rng rng(QRandomGenerator::global()->generate64());
    const QColor bright = Palette::lightened(color, 0.5);
    for (int i = 0; i < amount; ++i) {
        const double angle = rng.randf_range(0.0, 2.0 * PI);
        const double speed = rng.randf_range(50.0, 120.0);
        Spark s;
        s.at = at;
        s.velocity = QPointF(std::cos(angle), std::sin(angle)) * speed;
        s.life = rng.randf_range(0.3, 0.55);
        // Size and shade follow the index: of 12 sparks, 0, 4 and 8 are 3 pixels wide and 0, 3, 6
        // and 9 take the bright colour.
        s.side = i % 4 == 0 ? 3 : 2;
        s.color = i % 3 == 0 ? bright : color;
        _sparks.append(s);
    }
}

int BattleSparks::alive() const {
    int n = 0;
    for (const Spark& s : _sparks)
        n += _clock < s.life;
    return n;
}

void BattleSparks::_process(double delta) {
    _clock += delta;
    for (Spark& s : _sparks) {
        // Velocity comes first, so the new speed already moves the spark in this frame; after 0.5
        // s gravity has added 110 px/s downward.
        s.velocity += QPointF(0.0, GRAVITY * delta);
        s.at += s.velocity * delta;
    }
    // The burst lasts as long as its longest-lived spark; with an amount of zero it ends on the
    // first frame.
    if (alive() == 0)
        release();
    update();
}

void BattleSparks::_draw(QPainter* painter) {
    for (const Spark& s : _sparks)
        if (_clock < s.life)
            painter->fillRect(QRectF(std::round(s.at.x()), std::round(s.at.y()), s.side, s.side),
                              s.color);
}

BattleSlash::BattleSlash(const QPointF& at) : engine::Control(QStringLiteral("Tajo")), _at(at) {
    ignore_input(this);
}

int BattleSlash::arm() const {
    return _clock < 0.05 ? 4 : (_clock < 0.1 ? 8 : 12);
}

void BattleSlash::_process(double delta) {
    _clock += delta;
    if (_clock >= TIME)
        release();
    update();
}

void BattleSlash::_draw(QPainter* painter) {
    const int n = arm();
    const double cx = std::round(_at.x()), cy = std::round(_at.y());
    for (int k = -n; k <= n; ++k)
        for (int sign : {1, -1}) {
            // Squares of 4 pixels set every 3 overlap by one pixel, which falls on the pale
            // border, so the white cores stay whole.
            const QRectF sq(cx + 3 * k - 2, cy + sign * 3 * k - 2, 4, 4);
            painter->fillRect(sq, PALE);
            painter->fillRect(sq.adjusted(1, 1, -1, -1), Qt::white);
        }
}

BattleRays::BattleRays(const QPointF& at) : engine::Control(QStringLiteral("RayosCritico")), _at(at) {
    ignore_input(this);
}

void BattleRays::_process(double delta) {
    _clock += delta;
    if (_clock >= TIME)
        release();
    update();
}

void BattleRays::_draw(QPainter* painter) {
    const double inner = _clock < 0.08 ? 30 : (_clock < 0.16 ? 46 : 62);
    const double outer = _clock < 0.08 ? 58 : (_clock < 0.16 ? 88 : 118);
    const double middle = (inner + outer) / 2.0;
    for (int r = 0; r < 12; ++r) {
        const double a = r * PI / 6.0;
        for (double d = inner; d <= outer; d += 4) {
            const double x = std::round((_at.x() + std::cos(a) * d) / 4.0) * 4.0;
            const double y = std::round((_at.y() + std::sin(a) * d) / 4.0) * 4.0;
            const QRectF sq(x - 2, y - 2, 4, 4);
            painter->fillRect(sq, Palette::YELLOW);
            // In the first step d runs from 30 to 58 around a middle of 44, so the squares from 46
            // outward get a white core.
            if (d > middle)
                painter->fillRect(sq.adjusted(1, 1, -1, -1), Qt::white);
        }
    }
}
