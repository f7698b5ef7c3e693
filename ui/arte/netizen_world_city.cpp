// The base scenery: sky, stars and the flying vehicle, the two rows of buildings with their
// lights, and the floor strip.
#include "ui/arte/netizen_world.h"

#include "engine/sprite.h"
#include "ui/art_palette.h"
#include "ui/motion.h"

#include <QPainter>
#include <cmath>

using namespace engine;

namespace {

// Draws the picture of a stage-wide sprite again one and two stage widths to each side, the
// nearer copies mirrored: a wide screen then shows no skyline twice, and each copy still joins
// its neighbour without a seam (a mirror meets the picture at its own edge column; the far,
// upright copies wrap at the stage's width).
class Wings : public Node {
public:
    static constexpr int COPIES = 2;

    explicit Wings(Sprite* source) : Node(QStringLiteral("Alas")), _source(source) {
        setFlag(ItemHasNoContents, false);
        const QImage& tex = source->texture();
        const QRect region = _region();
        const QSize size = region.isEmpty() ? tex.size() : region.size();
        const double w = NetizenWorld::STAGE.width();
        set_bounds(QRectF(-COPIES * w, 0, (2 * COPIES + 1) * w, size.height()));
        setPos(source->pos());
    }

protected:
    void _draw(QPainter* painter) override {
        if (!_source)
            return;
        _refresh_copies();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        const double w = NetizenWorld::STAGE.width();
        for (int k = -COPIES; k <= COPIES; ++k) {
            if (k == 0)
                continue;
            // A mirrored copy ends at the next stage edge, where it meets its neighbour.
            const bool mirrored = k % 2 != 0;
            const QImage& copy = mirrored ? _mirrored : _upright;
            const double x = mirrored ? (k + 1) * w - copy.width() : k * w;
            painter->drawImage(QPointF(x, 0), copy);
        }
    }

private:
    QRect _region() const { return _source ? _source->meta("region").toRect() : QRect(); }
    // Both copies made once per picture: blitting a premultiplied picture is cheap, while a
    // mirroring transform sends every draw down the painter's slow path.
    void _refresh_copies() {
        const QImage& tex = _source->texture();
        QRect region = _region();
        if (region.isEmpty())
            region = tex.rect();
        if (tex.cacheKey() == _copied_key && region == _copied_region)
            return;
        _copied_key = tex.cacheKey();
        _copied_region = region;
        _upright = tex.copy(region).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        _mirrored = _upright.mirrored(true, false);
    }

    QPointer<Sprite> _source;
    qint64 _copied_key = 0;
    QRect _copied_region;
    QImage _upright;
    QImage _mirrored;
};

constexpr double STAR_ALPHAS[] = {1.0, 0.6, 0.15, 0.6};

} // namespace

void NetizenWorld::_wings(Sprite* source) {
    if (!source)
        return;
    auto* parent = NodeBase::of(source->parentItem());
    if (!parent)
        return;
    auto* wings = new Wings(source);
    parent->add_child(wings);
    // Under their picture's neighbours, never over the stage itself.
    wings->stackBefore(source);
}

void NetizenWorld::_build() {
    // The sky, with its moon; the view's clear colour carries on the sky's lowest row where
    // a tall viewport leaves a band between sky and city.
    Sprite* sky = _sprite(QStringLiteral("escenarios/ciudad_cielo.png"), QPointF(0, 0), _sky);
    _wings(sky);
    if (const QImage& tex = sky->texture(); !tex.isNull() && view())
        view()->set_clear_color(QColor::fromRgba(tex.pixel(0, tex.height() - 1)));
    _sprite(QStringLiteral("props/luna.png"), QPointF(336, 12), _sky);

    // Twinkling stars and the vehicle.
    if (!Motion::reduced) {
        _build_stars();
        if (!Motion::calm)
            _build_vehicle();
    }

    // The far row and the blinking light on its tower.
    _wings(_sprite(QStringLiteral("escenarios/ciudad_lejana.png"), QPointF(0, 0), _city));
    Sprite* light = _sprite(QStringLiteral("props/luz_torre.png"), QPointF(125, 59), _city);
    if (!Motion::reduced)
        _every(
            0.8, [light] { light->setVisible(!light->isVisible()); }, light);

    // The middle row and its flickering windows.
    _wings(_sprite(QStringLiteral("escenarios/ciudad_media.png"), QPointF(0, 0), _city));
    _build_windows();

    // The floor strip and its duct.
    if (show_floor()) {
        const double top = STAGE.height() - FLOOR_HEIGHT;
        _wings(_sprite(QStringLiteral("escenarios/plataforma.png"), QPointF(0, top), _city));
        _wings(_animated(QStringLiteral("escenarios/conducto.png"), QPointF(0, 218), 4, 8.0, _city,
                         4));
    }
}

void NetizenWorld::_build_stars() {
    for (int i = 0; i < 7; ++i) {
        const QPointF at(18 + 57 * i + (17 * i) % 23, 10 + (37 * i) % 64);
        Sprite* star = _sprite(QStringLiteral("props/estrella.png"), at, _sky);
        star->set_name(QStringLiteral("Estrella%1").arg(i));
        star->set_meta("brillo", 0);
        const double period = 1.2 + 0.5 * (i % 4);
        _every(
            period / 2,
            [star] {
                const int step = (star->meta("brillo").toInt() + 1) % 4;
                star->set_meta("brillo", step);
                star->set_tint(Tint(1, 1, 1, float(STAR_ALPHAS[step])));
            },
            star);
    }
}

void NetizenWorld::_build_vehicle() {
    Sprite* car = _sprite(QStringLiteral("props/vehiculo.png"), QPointF(-24, 78), _sky);
    car->set_name(QStringLiteral("Vehiculo"));
    const QSize cell(car->texture().width() / 2, car->texture().height());
    car->set_region(QRect(QPoint(0, 0), cell));
    car->set_meta("espera", 0.0);
    car->set_meta("frame", 0);
    const double step = 1.0 / 8.0;
    _every(
        step,
        [car, cell, step] {
            const double wait = car->meta("espera").toDouble();
            if (wait > 1e-9) {
                car->set_meta("espera", std::max(0.0, wait - step));
                return;
            }
            const double x = car->pos().x() + 1;
            car->setPos(x, car->pos().y());
            if (int(x) % 2 == 0) {
                const int frame = 1 - car->meta("frame").toInt();
                car->set_meta("frame", frame);
                car->set_region(QRect(QPoint(frame * cell.width(), 0), cell));
            }
            if (x > STAGE.width() + 24) {
                car->setPos(-24, car->pos().y());
                car->set_meta("espera", 8.0);
            }
        },
        car);
}

void NetizenWorld::_build_windows() {
    static constexpr QPoint WINDOWS[] = {{9, 121}, {19, 139}, {360, 115}, {370, 133}, {45, 157}};
    const QColor lit = ArtPalette::c(QStringLiteral("amarillo"));
    int n = 0;
    for (const QPoint& at : WINDOWS) {
        Sprite* window = _pixel_rect(QRectF(at, QSizeF(2, 2)), lit, _city);
        window->set_name(QStringLiteral("Ventana%1").arg(n++));
        if (Motion::reduced)
            continue;
        const double period = 1.3 + std::fmod(double(at.x()), 1.7);
        _every(
            period, [this, window] { window->setVisible(_rng.randf() > 0.4); }, window);
    }
}
