// The Christmas layer: the garland across the sky, the snow, the lights on panels.
#include "ui/arte/netizen_world.h"

#include "engine/offscreen_view.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "ui/art_palette.h"
#include "ui/motion.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

using namespace engine;

namespace {

// Both users pick an entry with an index modulo 5, so the list must keep at least five names; a
// sixth would never be shown.
const QStringList& bulb_colors() {
    static const QStringList names = {QStringLiteral("rojo_3"), QStringLiteral("lima"),
                                      QStringLiteral("amarillo"), QStringLiteral("cian_1"),
                                      QStringLiteral("magenta_1")};
    return names;
}

// Garlands on the sky and on panels share these two colours, set before the first redraw.
void dress(Garland* garland) {
    garland->wire_color = ArtPalette::c(QStringLiteral("verde_1"));
    garland->metal = ArtPalette::c(QStringLiteral("metal_2"));
}

// Snow stepped by the calm clock: a fixed set of flakes, each with its own speed.
class SteppedSnow : public Node {
public:
    // `speed` is in art px per second and is filled in by _add_snow right after construction.
    // `placed` stays false until the first advance, because the view size is known only there.
    struct Flake {
        QPointF at;
        double speed;
        bool placed = false;
    };

    SteppedSnow(const QString& name, int count, int size, double alpha) : Node(name), _size(size) {
        setFlag(ItemHasNoContents, false);
        _color = QColor(Qt::white);
        _color.setAlphaF(float(alpha));
        _flakes.resize(std::max(0, count));
        set_meta("copos", count);
    }

    QList<Flake>& flakes() { return _flakes; }

    // One step of `seconds`, in a view of `view` art px; `rng` places new and restarted flakes.
    void advance(double seconds, const QSize& view, Rng& rng) {
        // A flake of speed 10 stepped by 0.5 s falls 5 px and drifts 1 px to the right.
        for (Flake& f : _flakes) {
            if (!f.placed) {
                f.at = QPointF(rng.randf() * view.width(), rng.randf() * view.height());
                f.placed = true;
            }
            const double fall = f.speed * seconds;
            f.at += QPointF(0.2 * fall, fall);
            // Past the bottom a flake restarts one flake height above the top edge, at a new
            // random column, so it slides into view instead of popping up. Past the right edge it
            // keeps its height and re-enters at column 0.
            if (f.at.y() > view.height())
                f.at = QPointF(rng.randf() * view.width(), -_size);
            else if (f.at.x() > view.width())
                f.at.setX(0);
        }
        // The bounds reach one flake beyond the view on each side, which covers flakes waiting
        // above the top edge. They are set again at each step because the view may have changed
        // size.
        set_bounds(QRectF(-_size, -_size, view.width() + 2 * _size, view.height() + 2 * _size));
        update();
    }

protected:
    void _draw(QPainter* painter) override {
        // The tint is applied while painting, so the stored colour stays untinted. Positions are
        // fractional and are floored below, which keeps each flake on whole art pixels.
        const QColor c = effective_tint().apply(_color);
        for (const Flake& f : std::as_const(_flakes)) {
            if (f.placed)
                painter->fillRect(QRectF(std::floor(f.at.x()), std::floor(f.at.y()), _size, _size),
                                  c);
        }
    }

private:
    int _size;
    QColor _color;
    QList<Flake> _flakes;
};

} // namespace

// Rebuilds the layer from nothing, so it can be called again whenever the event or the motion
// settings change.
void NetizenWorld::_refresh_festive() {
    if (!_festive)
        return;
    // The loop walks a copy of the child list, since freeing a child alters the item's own list.
    const auto children = _festive->childItems();
    for (QGraphicsItem* child : children)
        _free_now(child->toGraphicsObject());
    const QString event = _event();
    _festive->set_meta("evento", event);
    if (event == QStringLiteral("navidad")) {
        if (festive_lights())
            _add_garland();
        // With reduced motion there is no snow at all, while the garland above is still hung and
        // simply does not blink.
        if (!Motion::reduced) {
            // Two depths: many small slow flakes, then fewer that are twice the size, faster and
            // fully opaque.
            _add_snow(QStringLiteral("Nieve"), 80, 1, 8, 14, 0.85);
            _add_snow(QStringLiteral("NieveCerca"), 34, 2, 16, 26, 1.0);
        }
    }
    _layout();
}

void NetizenWorld::_add_garland() {
    auto* garland = new Garland(QStringLiteral("Luces"));
    dress(garland);
    const QStringList& colors = bulb_colors();
    // One wire point per column. The half sine restarts every 210 columns, so the wire is at
    // GARLAND_TOP at x = 0, 210, 420 and hangs GARLAND_SAG lower at x = 105.
    for (int x = 0; x < STAGE.width(); ++x) {
        const double y = std::floor(GARLAND_TOP + GARLAND_SAG * std::sin(M_PI * (x % 210) / 210.0));
        garland->wire.append(QPointF(x, y));
        // Bulbs sit at x = 5, 15, 25 and so on; x / 10 numbers them, so the bulb at 55 has number
        // 5 and takes the first colour again.
        if (x % 10 == 5)
            garland->bulbs.append({QPointF(x, y), ArtPalette::c(colors[(x / 10) % 5])});
    }
    garland->redraw();
    _festive->add_child(garland);
    if (!Motion::reduced) {
        _every(
            0.6,
            [garland] {
                ++garland->phase;
                garland->redraw();
            },
            garland);
    }
}

// Builds one snow layer in one of two ways: a particle emitter normally, or a SteppedSnow driven
// by a slow timer when motion is calm.
void NetizenWorld::_add_snow(const QString& name, int flakes, int size, double speed_min,
                             double speed_max, double alpha) {
    if (!Motion::calm) {
        auto* snow = new Particles(name);
        snow->set_texture(_image(QStringLiteral("props/pixel.png")));
        snow->set_amount(flakes);
        snow->set_scale_range(size, size);
        // The pre-run equals the lifetime, so a whole generation of flakes is already in the air
        // when the layer appears.
        snow->set_lifetime(12.0);
        snow->set_pre_run(12.0);
        snow->set_local_coords(true);
        snow->set_direction(QPointF(0.2, 1.0));
        snow->set_spread(15.0);
        snow->set_gravity(QPointF(0, 1));
        snow->set_speed(speed_min, speed_max);
        QColor white(Qt::white);
        white.setAlphaF(float(alpha));
        snow->set_color(white);
        snow->set_fixed_fps(12);
        // Placed before it enters, so that the pre-run fills the whole sky, not a column.
        const QSize area = view() ? view()->view_size() : QSize();
        snow->setPos(area.width() / 2.0, -4);
        snow->set_emission_rect(QPointF(area.width() / 2.0 + 8, 1));
        _festive->add_child(snow);
        return;
    }
    // Calm snow keeps 40 % of the flakes, rounded down: 80 become 32 and 34 become 13.
    const int count = int(std::floor(0.4 * flakes));
    auto* snow = new SteppedSnow(name, count, size, alpha);
    for (auto& flake : snow->flakes())
        flake.speed = speed_min + _rng.randf() * (speed_max - speed_min);
    _festive->add_child(snow);
    const double step = 1.0 / CALM_WORLD_FPS;
    // The same `step` is both the timer interval and the time advanced, so speeds stay in px per
    // second whatever CALM_WORLD_FPS is. The view size is read at each tick, so the snow follows a
    // resized view.
    _every(
        step,
        [this, snow, step] { snow->advance(step, view() ? view()->view_size() : QSize(), _rng); },
        snow);
}

// Coordinates are relative to the ledge, with negative y above its top edge. Later rectangles
// cover earlier ones, so the order matters.
void NetizenWorld::_add_ledge_snow(Sprite* ledge) {
    auto rect = [&](double x, double y, double w, double h, const char* color) {
        _pixel_rect(QRectF(x, y, w, h), ArtPalette::c(QString::fromLatin1(color)), ledge);
    };
    // The right-hand drift and the icicle are measured from the right edge: on a 28 px texture
    // they start at x = 17 and x = 23. The cap has a fixed width.
    const double w = ledge->texture().width();
    // Snow: a cap over the top, its shaded lower edge, two drifts and an icicle.
    rect(1, -1, 26, 2, "blanco_4");
    rect(1, 1, 26, 1, "blanco_2");
    rect(4, -2, 6, 1, "blanco_4");
    rect(w - 6 - 5, -2, 5, 1, "blanco_4");
    rect(w - 5, 2, 1, 2, "blanco_3");
    // A gift at the left end: outlined box, lid row, ribbon and bow.
    rect(1, -8, 8, 7, "noche");
    rect(2, -7, 6, 5, "magenta_1");
    rect(2, -7, 6, 1, "magenta_2");
    rect(4, -7, 2, 5, "cian_1");
    rect(2, -5, 6, 1, "cian_1");
    rect(2, -10, 2, 2, "cian_2");
    rect(6, -10, 2, 2, "cian_2");
}

// Returns the new garland, already added to the panel, or null for a null panel.
Garland* NetizenWorld::panel_lights(Control* panel) {
    if (!panel)
        return nullptr;
    auto* garland = new Garland(QStringLiteral("Guirnalda"));
    dress(garland);
    // The callbacks below hold the garland weakly and do nothing once it is gone.
    QPointer<Garland> g(garland);
    auto rebuild = [g, panel] {
        if (!g)
            return;
        g->wire.clear();
        g->bulbs.clear();
        const int w = int(panel->size().width());
        // Only the outer parts of the top edge are hung: a panel 100 wide gets 4..36 and 64..96.
        // One 10 wide gets 4..3 and 6..6, for which the loop below adds nothing.
        const int spans[2][2] = {{4, int(std::floor(0.36 * w))},
                                 {int(std::floor(0.64 * w)), w - 4}};
        // Counted across both spans, so the colours carry on: with three bulbs on the left, the
        // right side starts with the fourth colour.
        int count = 0;
        for (const auto& span : spans) {
            const int start = span[0], end = span[1];
            const int length = std::max(end - start, 1);
            for (int x = start; x < end; ++x) {
                // Each span starts at y = -3 and dips to y = 2 in its middle.
                const double y = std::floor(-3 + 5 * std::sin(M_PI * (x - start) / length));
                g->wire.append(QPointF(x, y));
                if ((x - start) % 12 == 6)
                    g->bulbs.append({QPointF(x, y), ArtPalette::c(bulb_colors()[count++ % 5])});
            }
        }
        g->redraw();
    };
    // Run once by hand, since the signal below only reports later size changes.
    rebuild();
    // With the garland as context object, Qt drops the connection when the garland is destroyed.
    QObject::connect(panel, &Control::resized, garland, rebuild);
    panel->add_child(garland);
    if (!Motion::reduced) {
        garland->add_child(new Repeater(QStringLiteral("Parpadeo"), 0.6, [g] {
            if (!g)
                return;
            ++g->phase;
            g->redraw();
        }));
    }
    return garland;
}
