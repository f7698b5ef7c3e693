/*
 * Draws the square's short-lived effects: bursts, sparks, music notes, floating texts and
 * splashes. Most are animated by queuing one after() call per step at the moment they start, the
 * last of which releases the sprite, so nothing has to track them. Splash drops are the exception:
 * they live in _drops and move when _step_drops() is called. Without the layer it draws in, an
 * effect does nothing.
 */
#include "ui/plaza/plaza_screen.h"

#include "engine/label.h"
#include "engine/sprite.h"
#include "ui/arte/plaza_art.h"
#include "ui/palette.h"

#include <QPointer>
#include <QtMath>

#include <cmath>

namespace {
constexpr double FX_Z = 4000.0; // effects sit above every figure

QImage star() {
    static const QStringList rows{"...#...", "...#...", "..###..", "#######",
                                  "..###..", "...#...", "...#..."};
    QImage image(7, 7, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            if (rows.at(y).at(x) != QLatin1Char('#'))
                continue;
            // Steps from the centre, counted along rows and columns: the middle pixel and its four
            // neighbours are yellow, and pixels further out, such as (3, 1) at two steps, are
            // pale.
            const bool core = std::abs(x - 3) + std::abs(y - 3) <= 1;
            image.setPixelColor(x, y, core ? Palette::YELLOW : QColor("#fff1a8"));
        }
    return image;
}

QImage note_picture() {
    static const QStringList rows{"..##", "..#.", "..#.", "###.", "##.."};
    QImage image(4, 5, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x)
            if (rows.at(y).at(x) == QLatin1Char('#'))
                image.setPixelColor(x, y, Qt::white);
    return image;
}
} // namespace

// A ring of dots flying out in four steps; one white dot picture serves every burst.
void PlazaScreen::_burst(QPointF point, const QColor& color, int count) {
    if (!_world || count <= 0)
        return;
    // The picture is shared with _splash(), so whichever runs first makes it. It is white so that
    // the tint alone decides the colour.
    if (_dot.isNull()) {
        _dot = QImage(2, 2, QImage::Format_ARGB32);
        _dot.fill(Qt::white);
    }
    for (int i = 0; i < count; ++i) {
        // Even spacing around the circle, each dot shifted by up to 0.3 radians (about 17 degrees)
        // so the ring looks less regular.
        const double angle = 2 * M_PI * i / count + rng.randf_range(-0.3, 0.3);
        const QPointF direction(std::cos(angle), std::sin(angle));
        auto* dot = new engine::Sprite(_dot, QStringLiteral("Chispa"));
        dot->set_self_tint(engine::Tint::from_color(color));
        dot->setZValue(FX_Z);
        dot->setPos(point);
        _world->add_child(dot);
        // The sprite may be destroyed along with its parent before the timers run out; the
        // QPointer then reads null and the remaining steps do nothing.
        QPointer<engine::Sprite> guard = dot;
        // Steps 1 to 4 put the dot 3, 6, 9 and 12 from the centre, and step 5 removes it after 0.3
        // s.
        for (int step = 1; step <= 5; ++step)
            after(0.06 * step, [guard, point, direction, step] {
                if (!guard)
                    return;
                if (step == 5)
                    guard->release();
                else
                    guard->setPos(point + direction * (3.0 * step));
            });
    }
}

void PlazaScreen::_spark(QPointF point) {
    if (!_world)
        return;
    auto* spark = new engine::Sprite(star(), QStringLiteral("Destello"));
    spark->setZValue(FX_Z);
    spark->setPos(point);
    _world->add_child(spark);
    QPointer<engine::Sprite> guard = spark;
    // One scale for each of steps 0 to 3; step 4 releases the sprite and must not index this
    // array.
    const double scales[] = {1, 2, 2, 1};
    for (int step = 0; step <= 4; ++step)
        after(0.1 * step, [guard, step, scales] {
            if (!guard)
                return;
            if (step == 4)
                guard->release();
            else
                guard->set_scale_xy({scales[step], scales[step]});
        });
}

void PlazaScreen::_note(QPointF point) {
    if (!_world)
        return;
    static const QColor tones[] = {Palette::NEON_MAGENTA, Palette::NEON_CYAN, Palette::YELLOW};
    auto* note = new engine::Sprite(note_picture(), QStringLiteral("Nota"));
    note->set_self_tint(engine::Tint::from_color(tones[rng.randi_range(0, 2)]));
    note->setZValue(FX_Z);
    note->setPos(point);
    _world->add_child(note);
    QPointer<engine::Sprite> guard = note;
    // The note sways one pixel right on even steps and left on odd ones while it climbs two per
    // step: step 0 is (1, -2), step 5 is (-1, -12), and at 0.72 s it goes.
    for (int step = 0; step <= 6; ++step)
        after(0.12 * step, [guard, point, step] {
            if (!guard)
                return;
            if (step == 6)
                guard->release();
            else
                guard->setPos(point + QPointF(step % 2 ? -1 : 1, -2.0 * (step + 1)));
        });
}

void PlazaScreen::_float_text(const QString& text, QPointF point, const QColor& color) {
    if (!_labels)
        return;
    engine::Label* label = _outlined(text, 9, color);
    label->set_name(QStringLiteral("TextoFlotante"));
    _labels->add_child(label);
    const double width = label->minimum_size().width();
    QPointer<engine::Label> guard = label;
    // The point is in art pixels and labels use twice that, hence the doubling below. For point
    // (50, 40) and a text 30 wide, x is 100 - 15 = 85 and y goes from 80 up to 60 at step 5.
    for (int step = 0; step <= 6; ++step)
        after(0.08 * step, [guard, point, width, step] {
            if (!guard)
                return;
            if (step == 6)
                guard->release();
            else
                guard->setPos(std::round(point.x() * 2 - width / 2),
                              std::round(point.y() * 2 - 4.0 * step));
        });
}

// Ten drops thrown up from the landing point, falling back under gravity.
void PlazaScreen::_splash(QPointF point) {
    if (!_world)
        return;
    if (_dot.isNull()) {
        _dot = QImage(2, 2, QImage::Format_ARGB32);
        _dot.fill(Qt::white);
    }
    for (int i = 0; i < 10; ++i) {
        // Y grows downwards, so -90 degrees is straight up and the drops leave within 25 degrees
        // of it.
        const double angle = qDegreesToRadians(-90.0 + rng.randf_range(-25.0, 25.0));
        const double speed = rng.randf_range(18.0, 34.0);
        Drop d;
        d.sprite = new engine::Sprite(_dot, QStringLiteral("Gota"));
        d.sprite->set_self_tint(engine::Tint::from_color(PlazaArt::c(QStringLiteral("cian_2"))));
        d.sprite->setZValue(FX_Z);
        d.sprite->setPos(point);
        _world->add_child(d.sprite);
        d.pos = point;
        d.velocity = QPointF(std::cos(angle), std::sin(angle)) * speed;
        d.life = 0.6;
        _drops.append(d);
    }
}

void PlazaScreen::_step_drops(double dt) {
    // Runs backwards so that removeAt() shifts only drops already handled. It also leaves d
    // dangling, which is why the loop continues at once.
    for (int i = int(_drops.size()) - 1; i >= 0; --i) {
        Drop& d = _drops[i];
        d.life -= dt;
        if (d.life <= 0.0) {
            d.sprite->release();
            _drops.removeAt(i);
            continue;
        }
        d.velocity.ry() += 90.0 * dt;
        d.pos += d.velocity * dt;
        // Rounding is for the drawn position alone; d.pos keeps its fractions, or slow drops would
        // stick to one pixel.
        d.sprite->setPos(QPointF(std::round(d.pos.x()), std::round(d.pos.y())));
    }
}
