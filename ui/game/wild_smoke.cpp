/*
 * A one-shot effect that runs on its own clock and then releases itself: a pixel skull travels
 * from a located spot trailing smoke, bursts, and gives way to a caption that fades in and out.
 * Each frame first tries to find the starting rectangle, and the clock stands still until that
 * succeeds. After that the frame step moves the puffs and the caption, and drawing only reads the
 * state it left. The skull's path, the burst and the caption's fade-in all hang on the same
 * moment, HEAD_TIME.
 */
#include "ui/game/wild_smoke.h"

#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "ui/components/card_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace {

constexpr int SKULL_W = 11;
constexpr int SKULL_H = 9;
// Filled columns (first, last) of each row, and the holes among them.
constexpr int ROW_SPAN[SKULL_H][2] = {{3, 7},  {1, 9},  {0, 10}, {0, 10}, {0, 10},
                                      {0, 10}, {1, 9},  {2, 8},  {3, 7}};
// Rows 3 and 4 hold two eye sockets of two cells each, row 5 the nose and row 7 the gaps between
// the teeth.
bool is_hole(int c, int r) {
    switch (r) {
    case 3:
    case 4:
        return c == 2 || c == 3 || c == 7 || c == 8;
    case 5:
        return c == 5;
    case 7:
        return c == 3 || c == 5 || c == 7;
    default:
        return false;
    }
}

} // namespace

// An invalid colour means an empty cell. The row must be checked before it indexes ROW_SPAN, and
// holes come before shading. The light falls from the top left: cell (3, 2) sums to 5 and is
// light, while (4, 2) is already mid.
QColor WildSmoke::skull_cell(int c, int r) {
    if (r < 0 || r >= SKULL_H || c < ROW_SPAN[r][0] || c > ROW_SPAN[r][1])
        return {};
    if (is_hole(c, r))
        return HOLE;
    if (c + r < 6)
        return LIGHT;
    if (r >= 6)
        return DARK;
    return MID;
}

// The effect releases itself when its time is up, so the returned pointer must not be relied on
// after that. With a null layer it comes back without a parent and is left for the caller to
// place.
WildSmoke* WildSmoke::play(engine::Control* layer, Locate locate, const QString& title,
                           const QString& detail, const QColor& color,
                           std::optional<QPointF> toward) {
    auto* smoke = new WildSmoke(std::move(locate), title, detail, color, toward);
    if (layer) {
        layer->add_child(smoke);
        // The effect covers the whole layer because its own size decides the direction of travel
        // and the caption's limits.
        smoke->set_rect(QRectF(QPointF(), layer->size()));
    }
    return smoke;
}

WildSmoke::WildSmoke(Locate locate, const QString& title, const QString& detail,
                     const QColor& color, std::optional<QPointF> toward)
    : engine::Control(QStringLiteral("HumoComodin")), _locate(std::move(locate)),
      _toward(toward), _rng(QRandomGenerator::global()->generate64()) {
    set_mouse_filter(engine::Control::MouseFilter::Ignore);
    _caption = new engine::PanelContainer(QStringLiteral("Aviso"));
    auto box = Palette::neon_box(MID, QColor::fromRgbF(0.07f, 0.03f, 0.12f, 0.95f), 2, 6);
    box->content_margins = QMarginsF(5, 3, 5, 4);
    _caption->add_stylebox_override(QStringLiteral("panel"), box);
    _caption->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
    column->set_separation(0);
    column->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    engine::Label* t = LobbyUi::label(title, 11, LIGHT, engine::Label::HAlign::Center);
    t->setObjectName(QStringLiteral("Titulo"));
    column->add_child(t);
    if (!detail.isEmpty()) {
        engine::Label* d = LobbyUi::label(detail, 10, Palette::lightened(color, 0.25),
                                          engine::Label::HAlign::Center);
        d->setObjectName(QStringLiteral("Vector"));
        column->add_child(d);
    }
    _caption->add_child(column);
    add_child(_caption);
    _caption->setVisible(false);
    // Processing starts at once, since looking for the starting rectangle is done frame by frame.
    set_process(true);
}

// A rectangle without width and height, or one sitting exactly at the scene's origin, counts as
// not laid out yet. Waiting adds to its own counter, and past LOCATE_LIMIT the effect gives up and
// releases itself.
bool WildSmoke::_try_locate(double delta) {
    const QRectF r = _locate ? _locate() : QRectF();
    const bool ok = !(r.width() == 0 && r.height() == 0) && r.topLeft() != QPointF(0, 0);
    if (!ok) {
        _waited += delta;
        if (_waited > LOCATE_LIMIT)
            release();
        return false;
    }
    // The located rectangle and the target are in scene coordinates; subtracting the effect's own
    // position makes them local.
    _origin = r.center() - scenePos();
    // Without a target the skull heads for the middle of the layer: down from the upper half, up
    // from the lower.
    _direction = _origin.y() < size().height() / 2.0 ? QPointF(0, 1) : QPointF(0, -1);
    _travel = RISE;
    if (_toward) {
        const QPointF to = *_toward - scenePos();
        const QPointF d = to - _origin;
        const double len = std::hypot(d.x(), d.y());
        // A target within one pixel keeps the default direction, which also avoids dividing by
        // zero.
        if (len > 1.0) {
            _direction = d / len;
            _travel = len;
        }
    }
    _located = true;
    // Reduced motion skips the first 55 % of the running time; puffs and skull are left out
    // elsewhere.
    if (Motion::reduced)
        _clock = TIME * 0.55;
    _caption->setVisible(true);
    _place_caption();
    return true;
}

// The cubic ease starts fast and slows down: half way through HEAD_TIME the skull has covered
// 0.875 of its path. The sine adds a sideways sway of up to 3 px.
QPointF WildSmoke::head() const {
    const double k = std::min(1.0, _clock / HEAD_TIME);
    const double ease = 1.0 - std::pow(1.0 - k, 3.0);
    return _origin + _direction * (_travel * ease) + QPointF(3.0 * std::sin(9.0 * _clock), 0.0);
}

// The product of two ramps: in over 0.2 s from HEAD_TIME, out over the last 0.35 s before TIME.
double WildSmoke::caption_opacity() const {
    return std::clamp((_clock - HEAD_TIME) / 0.2, 0.0, 1.0) *
           std::clamp((TIME - _clock) / 0.35, 0.0, 1.0);
}

void WildSmoke::_add_puff(const QPointF& at, double r_lo, double r_hi, double life,
                          const QPointF& v) {
    // MID is listed twice so that it turns up twice as often as the others.
    static const QColor* COLORS[4] = {&LIGHT, &MID, &MID, &DARK};
    Puff p;
    p.at = at;
    p.radius = _rng.randf_range(r_lo, r_hi);
    // Lives vary by a fifth either way so that puffs born together do not vanish together; 0.6 s
    // becomes 0.48 to 0.72.
    p.life = life * _rng.randf_range(0.8, 1.2);
    p.velocity = v;
    p.color = *COLORS[_rng.randi_range(0, 3)];
    _puffs.append(p);
}

// Centres the caption on the end point but keeps it 4 px inside the layer. The inner max keeps the
// upper limit from falling below the lower one, which std::clamp requires: a 120 px caption in a
// 100 px layer ends up at 4.
void WildSmoke::_place_caption() {
    const QSizeF s = _caption->minimum_size();
    const QPointF e = end_point();
    const double x = std::clamp(e.x() - s.width() / 2.0, 4.0,
                                std::max(4.0, size().width() - 4.0 - s.width()));
    const double y = std::clamp(e.y() - s.height() / 2.0, 4.0,
                                std::max(4.0, size().height() - 4.0 - s.height()));
    _caption->set_rect(QRectF(QPointF(std::round(x), std::round(y)), s));
}

void WildSmoke::_process(double delta) {
    if (!_located && !_try_locate(delta))
        return;
    const double before = _clock;
    _clock += delta;
    // The end is handled before anything else moves, and processing stops first so that no further
    // frame runs.
    if (_clock >= TIME) {
        set_process(false);
        release();
        return;
    }
    const bool reduced = Motion::reduced;
    if (!reduced && _clock < HEAD_TIME) {
        // At most one puff is born per frame, about every 0.035 s, a little behind the skull.
        _next_puff -= delta;
        if (_next_puff <= 0.0) {
            _next_puff = 0.035;
            const QPointF behind = head() - _direction * _rng.randf_range(12.0, 18.0) +
                                   QPointF(_rng.randf_range(-6.0, 6.0), 0.0);
            _add_puff(behind, 2.0, 4.0, 0.6, {});
        }
    }
    // Comparing the clock before and after the step catches the one frame that crosses HEAD_TIME,
    // however long that frame is.
    if (!reduced && !_burst_done && before < HEAD_TIME && _clock >= HEAD_TIME) {
        _burst_done = true;
        const QPointF h = head();
        for (int i = 0; i < 22; ++i) {
            // Each burst puff starts a few pixels out and flies on along the same random
            // direction.
            const double a = _rng.randf_range(0.0, 2.0 * M_PI);
            const QPointF dir(std::cos(a), std::sin(a));
            _add_puff(h + dir * _rng.randf_range(2.0, 10.0), 3.0, 5.0, 0.8,
                      dir * _rng.randf_range(20.0, 55.0));
        }
    }
    for (Puff& p : _puffs) {
        p.age += delta;
        p.at += p.velocity * delta;
        // The damping applies per frame: after ten frames about 0.54 of the speed is left. The
        // next line adds a steady upward drift of 8 px per second.
        p.velocity *= 0.94;
        p.at.ry() -= 8.0 * delta;
    }
    // Expired puffs go before the next drawing, so the remaining ones still have some opacity.
    _puffs.erase(std::remove_if(_puffs.begin(), _puffs.end(),
                                [](const Puff& p) { return p.age >= p.life; }),
                 _puffs.end());
    _place_caption();
    engine::Tint t = _caption->tint();
    t.a = float(caption_opacity());
    _caption->set_tint(t);
    update();
}

void WildSmoke::_draw(QPainter* p) {
    if (!_located)
        return;
    for (const Puff& puff : _puffs) {
        // Puffs swell with age: a radius of 4 at 0.4 s is drawn as 6.4, while the alpha falls from
        // 0.75 towards 0.
        const double r = puff.radius * (1.0 + 1.5 * puff.age);
        QColor c = puff.color;
        c.setAlphaF(float(std::clamp(0.75 * (1.0 - puff.age / puff.life), 0.0, 1.0)));
        p->fillRect(QRectF(std::floor(puff.at.x() - r), std::floor(puff.at.y() - r), 2 * r, 2 * r),
                    c);
    }
    if (_clock >= HEAD_TIME || Motion::reduced)
        return;
    // The cells grow from 40 % to full size in the first 0.25 s, and the skull fades over the last
    // 0.15 s before HEAD_TIME.
    const double px = PIXEL * (0.4 + 0.6 * std::min(1.0, _clock / 0.25));
    const double alpha = std::clamp((HEAD_TIME - _clock) / 0.15, 0.0, 1.0);
    const QPointF h = head();
    const QPointF corner = h - QPointF(SKULL_W * px / 2.0, SKULL_H * px / 2.0);
    // Corners are rounded down and sides up, so neighbouring cells leave no gaps: at 2.2 px they
    // start at 0, 2, 4 and are 3 wide.
    const double side = std::ceil(px);
    for (int r = 0; r < SKULL_H; ++r)
        for (int c = 0; c < SKULL_W; ++c) {
            QColor col = skull_cell(c, r);
            if (!col.isValid())
                continue;
            col.setAlphaF(float(alpha));
            p->fillRect(QRectF(std::floor(corner.x() + c * px), std::floor(corner.y() + r * px),
                               side, side),
                        col);
        }
}
