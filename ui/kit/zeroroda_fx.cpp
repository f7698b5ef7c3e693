/*
 * Runs the show of an amount change as lists of particles that _process steps and _draw paints.
 * play() makes the effect the badge's owner, sizes it, puts it in the tree and picks one start:
 * spend, gain or jackpot. Coins move through their states, and arrivals raise _landed, which sets
 * the count shown for a gain and marks the last coin of a spend. A jackpot first passes through
 * its phases, _land and then _explode, and ends in the same burst a gain uses. Once the lists, the
 * veil and the phase are empty, _finish hands the badge back and releases the layer.
 */
#include "ui/kit/zeroroda_fx.h"

#include "client/sound.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_draw.h"
#include "engine/tween.h"
#include "ui/art_palette.h"
#include "ui/arte/zeroroda_art.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/zeroroda.h"
#include "ui/motion.h"

#include <QPainter>
#include <QSet>
#include <cmath>

namespace {

// A quadratic curve by repeated interpolation: u 0 gives a, u 1 gives c, and b only pulls the
// path. At u 0.5 the weights are a quarter, a half and a quarter.
QPointF bezier(const QPointF& a, const QPointF& b, const QPointF& c, double u) {
    const QPointF ab = a + (b - a) * u;
    const QPointF bc = b + (c - b) * u;
    return ab + (bc - ab) * u;
}

QPointF rounded(const QPointF& p) {
    return QPointF(std::round(p.x()), std::round(p.y()));
}

// The clamp matters because dust passes up to 1.5 and a fading value can dip under 0, while
// setAlphaF takes 0 to 1.
QColor with_alpha(QColor c, double a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

} // namespace

const QStringList& ZerorodaFx::SPARK_COLORS() {
    static const QStringList colors = {"cian_1", "cian_2", "magenta_1", "magenta_2", "blanco_4"};
    return colors;
}

ZerorodaFx* ZerorodaFx::owner_of(const engine::Control* badge) {
    if (!badge)
        return nullptr;
    // An unset property converts to a null pointer, so a badge without an effect gives nullptr.
    // The stored pointer does not clear itself when its object dies, which is why both _finish and
    // the destructor remove it.
    return qobject_cast<ZerorodaFx*>(badge->property(EFFECT_META).value<QObject*>());
}

ZerorodaFx* ZerorodaFx::play(engine::Control* badge, qint64 from, qint64 to,
                             engine::Control* toward) {
    if (!badge || !badge->is_inside_tree() || from == to)
        return nullptr;
    engine::SceneTree* tree = badge->tree();
    auto* fx = new ZerorodaFx(badge, from, to);
    // Overwriting the property takes the badge from an effect still running: its coins fly on, but
    // _owns_badge() then fails for it and its label writes are dropped. This must come before the
    // start methods, whose writes need the ownership.
    badge->setProperty(EFFECT_META, QVariant::fromValue<QObject*>(fx));

    // A layer node of its own at LAYER, bound to the screen shown now so that it goes with it.
    auto* layer = new engine::Node(QStringLiteral("ZerorodaFx"));
    tree->layer(LAYER)->add_child(layer);
    const QList<QGraphicsItem*> screens = tree->screen_root()->childItems();
    // The last child of the screen root is taken as the screen shown. Its destruction releases the
    // layer, and the guard covers a layer that has already gone.
    if (!screens.isEmpty()) {
        if (QGraphicsObject* screen = screens.last()->toGraphicsObject()) {
            QPointer<engine::Node> guard(layer);
            QObject::connect(screen, &QObject::destroyed, layer, [guard] {
                if (guard)
                    guard->release();
            });
        }
    }
    // The size and the place in the tree must be set before a start method runs: these methods
    // place coins by fractions of size() and map badge positions through the scene. With an empty
    // rect a gain would leap from the corner.
    fx->set_rect(QRectF(QPointF(), fx->_screen_size()));
    layer->add_child(fx);

    if (to < from)
        fx->_start_spend(toward);
    else if (to - from >= JACKPOT_FROM)
        fx->_start_jackpot();
    else
        fx->_start_gain();
    // Until this is set is_playing() reports true, so _process cannot finish an effect whose lists
    // are still empty.
    fx->_set_up = true;
    return fx;
}

ZerorodaFx::ZerorodaFx(engine::Control* badge, qint64 from, qint64 to)
    : engine::Control(QStringLiteral("Efecto")), _badge(badge), _from(from), _to(to),
      _rng(Rng::unpredictable()) {
    set_mouse_filter(MouseFilter::Ignore);
    set_process(true);
}

ZerorodaFx::~ZerorodaFx() {
    // After _finish there is nothing left to hand back, and a badge taken by a newer effect is
    // left to that one. The label gets the stored amount, not _to, because the amount may have
    // changed during the show.
    if (!_finished && _owns_badge()) {
        if (auto* label = _badge->find<engine::Label>(QStringLiteral("Cantidad")))
            label->set_text(LobbyUi::thousands(_badge->property(AMOUNT_META).toLongLong()));
        _badge->setProperty(EFFECT_META, QVariant());
    }
}

// The badge's tree comes first because play() asks for the size before the effect itself is in a
// tree. A last screen that is no Control, or is empty, falls back to the scene rectangle.
QSizeF ZerorodaFx::_screen_size() const {
    engine::SceneTree* t = _badge ? _badge->tree() : tree();
    if (!t)
        return {};
    const QList<QGraphicsItem*> screens = t->screen_root()->childItems();
    if (!screens.isEmpty())
        if (auto* screen = dynamic_cast<engine::Control*>(screens.last()))
            if (!screen->size().isEmpty())
                return screen->size();
    return t->sceneRect().size();
}

// Worked out anew on each call, so coins flying home follow a badge that moves. Without a badge in
// the tree they head for a point near the top right, (360, 42) on a 400 by 700 screen.
QPointF ZerorodaFx::_home() const {
    if (!_badge || !_badge->is_inside_tree())
        return QPointF(size().width() * 0.9, size().height() * 0.06);
    QGraphicsWidget* target = _badge;
    if (auto* coin = _badge->find<Zeroroda>(QStringLiteral("Moneda")))
        target = coin;
    return mapFromScene(target->mapToScene(target->rect().center()));
}

bool ZerorodaFx::_owns_badge() const {
    return _badge && owner_of(_badge) == this;
}

void ZerorodaFx::_write_amount(qint64 amount) {
    if (!_owns_badge())
        return;
    if (auto* label = _badge->find<engine::Label>(QStringLiteral("Cantidad")))
        label->set_text(LobbyUi::thousands(amount));
}

void ZerorodaFx::_sound(const QString& name, double pitch) {
    if (!tree())
        return;
    if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
        sound->play(name, pitch);
}

void ZerorodaFx::set_veil(double v) {
    _veil = v;
    update();
}

QList<QPointF> ZerorodaFx::coin_positions() const {
    QList<QPointF> out;
    for (const Coin& c : _coins)
        out << c.pos;
    return out;
}

QList<QPointF> ZerorodaFx::coin_goals() const {
    QList<QPointF> out;
    for (const Coin& c : _coins)
        if (c.state == CoinState::Leave)
            out << c.to;
    return out;
}

bool ZerorodaFx::is_playing() const {
    if (!_set_up)
        return true;
    // The small threshold keeps a remainder of the veil from holding the effect open. The phase
    // counts too, so a jackpot lasts through the fall, when no particle exists yet.
    return !_coins.isEmpty() || !_dust.isEmpty() || !_rings.isEmpty() || !_flashes.isEmpty() ||
           _veil > 0.01 || !_phase.isEmpty();
}

void ZerorodaFx::_burst(const QPointF& origin, int count, double a0, double a1, double float_time) {
    for (int i = 0; i < count; ++i) {
        Coin c;
        c.pos = origin;
        const double angle = _rng.randf_range(a0, a1);
        const double speed = _rng.randf_range(130, 270);
        c.vel = QPointF(std::cos(angle), std::sin(angle)) * speed;
        c.turn = _rng.randf();
        c.spin = _rng.randf_range(1.6, 3.2) * (_rng.randf() < 0.5 ? -1 : 1);
        c.state = CoinState::Leap;
        // The stagger makes coins turn home one by one: with a float time of 0.4, the first turns
        // at 0.4 and the fifth at 0.54.
        c.wait = float_time + 0.035 * i;
        c.dur = 0.42;
        _coins << c;
    }
    // _arrive_home divides by this total, so it must equal the coins that will land for the last
    // one to show exactly _to.
    _flying += count;
}

void ZerorodaFx::_start_gain() {
    const qint64 gain = _to - _from;
    // The coins share the gain whatever its size: 160 flies 8 coins, while 30 still flies the
    // minimum of 5.
    const int count = int(std::clamp<qint64>(gain / 20, 5, 14));
    // Y grows downwards, so negative angles point up: the fan spans from 27 degrees above the
    // horizontal on one side to 27 on the other.
    _burst(QPointF(size().width() * 0.5, size().height() * 0.55), count, -0.85 * M_PI, -0.15 * M_PI,
           0.4);
    _sound(QStringLiteral("moneda"), 0.9);
    _float_text("+" + LobbyUi::thousands(gain), ArtPalette::c("cian_2"), true);
}

void ZerorodaFx::_start_spend(engine::Control* toward) {
    const qint64 spent = _from - _to;
    const QPointF start = _home();
    QPointF goal(size().width() * 0.5, size().height() * 0.6);
    if (toward && toward->is_visible_in_tree())
        goal = mapFromScene(toward->mapToScene(toward->rect().center()));
    const int count = int(std::clamp<qint64>(spent / 100, 4, 10));
    for (int i = 0; i < count; ++i) {
        Coin c;
        c.state = CoinState::Leave;
        c.pos = c.from = start;
        c.wait = 0.06 * i;
        c.spin = _rng.randf_range(2.0, 3.0);
        c.turn = _rng.randf();
        // The control point lies 50 to 90 above the middle of the straight path. The curve rises
        // about half as far, since the control point weighs one half at its middle.
        c.ctrl = (start + goal) / 2 + QPointF(_rng.randf_range(-50, 50), -_rng.randf_range(50, 90));
        c.to = goal + QPointF(_rng.randf_range(-10, 10), _rng.randf_range(-8, 8));
        c.dur = _rng.randf_range(0.45, 0.6);
        _coins << c;
    }
    _flying = count;
    _spend_total = count;
    if (_badge && _badge->find<engine::Label>(QStringLiteral("Cantidad"))) {
        const qint64 from = _from, to = _to;
        // The count runs on its own time, not by arrivals: from 500 to 300 it shows 450 at a
        // quarter. Each write checks the ownership again, so a newer effect silences it.
        Motion::tween(this)->tween_method(
            [this, from, to](const QVariant& v) {
                _write_amount(std::llround(from + (to - from) * v.toDouble()));
            },
            0.0, 1.0, 0.55);
    }
    _float_text("-" + LobbyUi::thousands(spent), ArtPalette::c("magenta_2"), false);
    _ping();
    _sound(QStringLiteral("monedas_gasto"));
}

void ZerorodaFx::_start_jackpot() {
    _phase = QStringLiteral("cae");
    _phase_clock = 0.0;
    // A jackpot takes the mouse so that a press can skip it through _gui_input; _explode goes back
    // to ignoring it.
    set_mouse_filter(MouseFilter::Stop);
    const QSizeF s = size();
    const double side = ZerorodaArt::SIZE * BIG_SCALE;
    const QPointF rest(std::round(s.width() * 0.5 - side / 2),
                       std::round(s.height() * 0.4 - side / 2));

    auto* big = new Zeroroda(BIG_SCALE);
    big->setObjectName(QStringLiteral("MonedaGrande"));
    big->shine_every = 0.0;
    big->setPos(rest.x(), -10 - side);
    add_child(big);
    _big = big;
    engine::Tween* fall = Motion::tween(big);
    fall->tween_property(big, "position", rest, 0.62)
        .set_trans(engine::Trans::Bounce)
        .set_ease(engine::Ease::Out);
    engine::Tween* spin = Motion::tween(big);
    // Seven whole turns leave the coin facing the front, which the glint started in _land needs in
    // order to run. The spin outlasts the fall, 0.95 against 0.62, so its end calls _land.
    spin->tween_property(big, "turn", 7.0, 0.95)
        .set_trans(engine::Trans::Quart)
        .set_ease(engine::Ease::Out);
    spin->tween_callback([this] { _land(); });

    Motion::tween(this)->tween_property(this, "veil", 0.7, 0.3);

    auto* amount = LobbyUi::label(QStringLiteral("+0"), 24, ArtPalette::c("cian_2"),
                                  engine::Label::HAlign::Center);
    amount->setObjectName(QStringLiteral("Cantidad"));
    amount->set_outline(6, ArtPalette::c("noche"));
    amount->set_rect(QRectF(0, rest.y() + side + 6, s.width(), 26));
    amount->set_tint(engine::Tint(1, 1, 1, 0));
    auto* word = LobbyUi::label(QStringLiteral("ZERORODAS"), 12, ArtPalette::c("magenta_2"),
                                engine::Label::HAlign::Center);
    word->setObjectName(QStringLiteral("Palabra"));
    word->set_rect(QRectF(0, 26, s.width(), 14));
    // As a child, the word moves along when _explode shifts the amount.
    amount->add_child(word);
    add_child(amount);
    _big_amount = amount;

    _sound(QStringLiteral("monedas_premio"));
}

void ZerorodaFx::_land() {
    // Both the end of the spin and a press can call this; the phase lets only the first through.
    if (_phase != QLatin1String("cae"))
        return;
    _phase = QStringLiteral("brilla");
    _phase_clock = 0.0;
    const QPointF c = _big ? QPointF(_big->pos() + _big->rect().center())
                           : QPointF(size().width() * 0.5, size().height() * 0.4);
    // A ring's speed falls to a fifth per second, so this one grows from 48 to about 150 in its
    // 0.55, not to 202.
    _rings << Ring{c, 48, 280, 0.55, 0.55, ArtPalette::c("cian_2"), 2};
    _rings << Ring{c, 40, 200, 0.7, 0.7, ArtPalette::c("magenta_1"), 1};
    _glitch = 0.28;
    if (_big)
        _big->gleam();
    // The stars light up in turn, the last at 0.54 for 0.32, so all are out before the burst at
    // 1.05.
    for (int i = 0; i < 7; ++i) {
        const double a = _rng.randf_range(-M_PI, M_PI);
        const double r = _rng.randf_range(56, 80);
        _flashes << Flash{c + QPointF(std::cos(a), std::sin(a)) * r, i % 2 == 0 ? 2 : 3, 0.32,
                          0.09 * i};
    }
    if (_big_amount) {
        QPointer<engine::Label> label = _big_amount;
        const qint64 gain = _to - _from;
        engine::Tween* t = Motion::tween(_big_amount);
        t->set_parallel(true);
        t->tween_property(_big_amount, "tint", QVector4D(1, 1, 1, 1), 0.12);
        // Only the big label counts here. The badge's own count waits for the coins, which reach
        // it after the burst.
        t->tween_method(
            [label, gain](const QVariant& v) {
                if (label)
                    label->set_text("+" + LobbyUi::thousands(std::llround(gain * v.toDouble())));
            },
            0.0, 1.0, 0.6);
    }
}

void ZerorodaFx::_explode() {
    // Reached from a press or from the phase clock. Changing the phase at once makes a second call
    // do nothing.
    if (_phase != QLatin1String("cae") && _phase != QLatin1String("brilla"))
        return;
    _phase = QStringLiteral("revienta");
    set_mouse_filter(MouseFilter::Ignore);
    // The centre must be read before the big coin is released, because dust, ring and coins all
    // start from it.
    const QPointF c = _big ? QPointF(_big->pos() + _big->rect().center())
                           : QPointF(size().width() * 0.5, size().height() * 0.4);
    if (_big)
        _big->release();
    for (int i = 0; i < 24; ++i) {
        const double a = _rng.randf_range(-M_PI, M_PI);
        const QPointF dir(std::cos(a), std::sin(a));
        Dust d;
        d.pos = c + dir * _rng.randf_range(0, 34);
        d.vel = dir * _rng.randf_range(60, 200);
        d.life = d.max = 0.5;
        d.color = ArtPalette::c(SPARK_COLORS()[i % SPARK_COLORS().size()]);
        d.side = 2;
        d.fall = 120;
        _dust << d;
    }
    _rings << Ring{c, 8, 320, 0.4, 0.4, ArtPalette::c("blanco_4"), 2};
    const qint64 gain = _to - _from;
    // A gain of 250 bursts into the minimum of 12 coins, 1600 into 20, and anything from 2080 up
    // into 26.
    _burst(c, int(std::clamp<qint64>(gain / 80, 12, 26)), -M_PI, M_PI, 0.32);
    _sound(QStringLiteral("moneda"), 1.1);

    engine::Tween* t = Motion::tween(this);
    t->set_parallel(true);
    t->tween_property(this, "veil", 0.0, 0.6);
    if (_big_amount) {
        t->tween_property(_big_amount, "position", _big_amount->pos() + QPointF(0, -10), 0.6);
        t->tween_property(_big_amount, "tint", QVector4D(1, 1, 1, 0), 0.6);
    }
    // The phase is cleared only after the parallel tweens, which keeps the effect alive until the
    // veil has lifted and the amount has faded.
    t->chain().tween_callback([this] { _phase.clear(); });
}

void ZerorodaFx::_gui_input(const engine::InputEvent& event) {
    const bool press = (event.kind == engine::InputEvent::Kind::MouseButton && event.pressed) ||
                       event.kind == engine::InputEvent::Kind::TouchDown;
    if (!press || (_phase != QLatin1String("cae") && _phase != QLatin1String("brilla")))
        return;
    // A press during the fall runs both steps, so the landing rings still show. During the shine
    // _land does nothing and only the burst follows.
    _land();
    _explode();
    accept_event();
}

void ZerorodaFx::_float_text(const QString& text, const QColor& color, bool gain) {
    QPointF anchor(size().width() * 0.9, size().height() * 0.05);
    double right = anchor.x();
    double mid = anchor.y();
    if (_badge && _badge->is_inside_tree()) {
        const QPointF left_top = mapFromScene(_badge->mapToScene(QPointF()));
        right = left_top.x();
        mid = _home().y() + (gain ? 6 : -2);
    }
    auto* label = LobbyUi::label(text, 12, color, engine::Label::HAlign::Right);
    label->setObjectName(QStringLiteral("Flotante"));
    label->set_outline(4, ArtPalette::c("noche"));
    // The box ends 6 left of the badge and is 120 wide: with the badge's left edge at 300 it spans
    // 174 to 294, and right alignment keeps the text next to the badge.
    label->set_rect(QRectF(right - 6 - 120, mid - 8, 120, 16));
    add_child(label);
    engine::Tween* t = Motion::tween(label);
    if (gain)
        t->tween_interval(0.2);
    t->tween_property(label, "position", label->pos() + QPointF(0, gain ? -10 : 10), 0.9);
    // The fade starts 0.5 into the move and ends 0.2 after it; the chained release waits for both.
    t->parallel().tween_property(label, "tint", QVector4D(1, 1, 1, 0), 0.6).set_delay(0.5);
    QPointer<engine::Label> guard(label);
    t->chain().tween_callback([guard] {
        if (guard)
            guard->release();
    });
}

void ZerorodaFx::_ping() {
    if (!_badge)
        return;
    _badge->set_tint(engine::Tint(1.7f, 1.7f, 1.7f, 1.0f));
    Motion::tween(_badge)->tween_property(_badge, "tint", QVector4D(1, 1, 1, 1), 0.18);
    if (auto* coin = _badge->find<Zeroroda>(QStringLiteral("Moneda")))
        coin->flip(1.0, 0.32);
}

void ZerorodaFx::_arrive_home(const Coin&) {
    ++_landed;
    const QPointF home = _home();
    _flashes << Flash{home + QPointF(_rng.randf_range(-3, 3), _rng.randf_range(-3, 3)), 2, 0.16,
                      0.0};
    for (int i = 0; i < 3; ++i) {
        const double a = _rng.randf_range(-M_PI, 0);
        Dust d;
        d.pos = home;
        d.vel = QPointF(std::cos(a), std::sin(a)) * _rng.randf_range(30, 70);
        d.life = d.max = 0.3;
        d.side = 1;
        d.fall = 90;
        d.color = ArtPalette::c(SPARK_COLORS()[(i + _landed) % SPARK_COLORS().size()]);
        _dust << d;
    }
    // Computed from the total rather than by adding shares, so rounding does not build up: from
    // 100 to 260 with 8 coins, the third shows 160 and the last 260. The max guards against a
    // division by zero.
    const qint64 shown = _from + std::llround(double(_to - _from) * _landed / std::max(_flying, 1));
    _write_amount(shown);
    _ping();
    // Sounds on landings 1, 4, 7 and so on, and on the last, with the pitch rising from 1.03 to at
    // most 1.36.
    if (_landed % 3 == 1 || _landed == _flying)
        _sound(QStringLiteral("moneda"), 1.0 + 0.03 * std::min(_landed, 12));
}

void ZerorodaFx::_arrive_goal(const Coin& coin, bool last) {
    ++_landed;
    for (int i = 0; i < 8; ++i) {
        const double a = _rng.randf_range(-M_PI, M_PI);
        const QPointF dir(std::cos(a), std::sin(a));
        Dust d;
        d.pos = coin.pos + dir * 2;
        d.vel = dir * _rng.randf_range(40, 120);
        d.life = _rng.randf_range(0.25, 0.45);
        // With max fixed while life varies, short-lived bits also start fainter: 1.5 * 0.25 / 0.45
        // is about 0.83.
        d.max = 0.45;
        d.side = i % 2 == 0 ? 1 : 2;
        d.fall = 60;
        d.color = ArtPalette::c(SPARK_COLORS()[i % SPARK_COLORS().size()]);
        _dust << d;
    }
    if (last) {
        _rings << Ring{coin.pos, 6, 150, 0.4, 0.4, ArtPalette::c("magenta_1"), 1};
        _flashes << Flash{coin.pos, 3, 0.22, 0.0};
    }
}

void ZerorodaFx::_process(double d) {
    if (_finished)
        return;
    const QPointF target = _home();
    static const char* TRAIL[] = {"cian_1", "magenta_1", "cian_2"};
    auto trail = [&](const QPointF& at) {
        if (_rng.randf() >= 0.75)
            return;
        Dust bit;
        bit.pos = at + QPointF(_rng.randf_range(-3, 3), _rng.randf_range(-3, 3));
        bit.life = bit.max = 0.22;
        bit.side = _rng.randf() < 0.5 ? 1 : 2;
        bit.color = ArtPalette::c(TRAIL[_rng.randi_range(0, 2)]);
        _dust << bit;
    };
    // Arrivals are handled after the loop: they add particles to the lists.
    QList<Coin> home_arrivals, goal_arrivals;
    for (Coin& c : _coins) {
        c.t += d;
        c.turn += c.spin * d;
        switch (c.state) {
        case CoinState::Leap:
            c.vel.ry() += GRAVITY * d;
            // Raising to the power of the step makes the drag independent of the frame rate: a
            // quarter of the speed is left after one second, in one step or in many.
            c.vel *= std::pow(0.25, d);
            c.pos += c.vel * d;
            if (c.t >= c.wait) {
                c.state = CoinState::Home;
                // The flight home has its own clock and starts from wherever the leap ended, so
                // the path has no jump.
                c.t = 0;
                c.from = c.pos;
                c.ctrl = c.pos + (target - c.pos) * 0.4 +
                         QPointF(_rng.randf_range(-70, 70), -_rng.randf_range(30, 70));
                c.spin *= 2.2;
            }
            break;
        case CoinState::Home: {
            const double p = std::min(c.t / 0.42, 1.0);
            // Squaring makes the coin speed up as if drawn in: halfway through the time it is a
            // quarter along the curve. The end point is this frame's target, not a stored one.
            c.pos = bezier(c.from, c.ctrl, target, p * p);
            trail(c.pos);
            if (p >= 1.0) {
                c.state = CoinState::Done;
                home_arrivals << c;
            }
            break;
        }
        case CoinState::Leave: {
            if (c.t < c.wait)
                break;
            const double p = std::min((c.t - c.wait) / c.dur, 1.0);
            // This easing is slow at both ends: a quarter of the time gives about 0.16 of the
            // curve.
            c.pos = bezier(c.from, c.ctrl, c.to, p * p * (3 - 2 * p));
            trail(c.pos);
            if (p >= 1.0) {
                c.state = CoinState::Done;
                goal_arrivals << c;
            }
            break;
        }
        case CoinState::Done:
            break;
        }
    }
    for (const Coin& c : home_arrivals)
        _arrive_home(c);
    // _arrive_goal raises _landed itself, so the check looks one ahead: with 4 coins, the call
    // made at 3 is the last. Flight times vary, so that need not be the coin that left last.
    for (const Coin& c : goal_arrivals)
        _arrive_goal(c, _landed + 1 == _spend_total);

    for (Dust& b : _dust) {
        b.life -= d;
        b.vel.ry() += b.fall * d;
        b.pos += b.vel * d;
    }
    for (Ring& r : _rings) {
        r.life -= d;
        r.radius += r.speed * d;
        r.speed *= std::pow(0.2, d);
    }
    for (Flash& f : _flashes) {
        if (f.wait > 0)
            f.wait -= d;
        else
            f.life -= d;
    }
    // This runs after the coin loop, so the coins of the burst first move in the next frame.
    if (_phase == QLatin1String("brilla")) {
        _phase_clock += d;
        if (_phase_clock >= 1.05)
            _explode();
    }
    _glitch = std::max(0.0, _glitch - d);

    _coins.removeIf([](const Coin& c) { return c.state == CoinState::Done; });
    _dust.removeIf([](const Dust& b) { return b.life <= 0; });
    _rings.removeIf([](const Ring& r) { return r.life <= 0; });
    _flashes.removeIf([](const Flash& f) { return f.wait <= 0 && f.life <= 0; });
    update();
    if (_set_up && !is_playing())
        _finish();
}

void ZerorodaFx::_finish() {
    if (_finished)
        return;
    // Set before the release so that the destructor does not hand the badge back a second time.
    _finished = true;
    set_process(false);
    if (_owns_badge()) {
        if (auto* label = _badge->find<engine::Label>(QStringLiteral("Cantidad")))
            label->set_text(LobbyUi::thousands(_badge->property(AMOUNT_META).toLongLong()));
        _badge->setProperty(EFFECT_META, QVariant());
    }
    // The layer was made for this effect alone, so it is released as a whole and takes the effect,
    // its child, with it.
    if (auto* layer = dynamic_cast<engine::Node*>(parentItem()))
        layer->release();
    else
        release();
}

void ZerorodaFx::_draw(QPainter* p) {
    const engine::Tint tint = effective_tint();
    const QSizeF s = size();
    if (_veil > 0)
        p->fillRect(local_rect(), tint.apply(with_alpha(ArtPalette::c("noche"), _veil)));
    if (_glitch > 0) {
        for (int i = 0; i < 6; ++i) {
            const double y = _rng.randi_range(0, std::max(0, int(s.height()) - 1));
            const double x = _rng.randf_range(-20, s.width());
            const double len = _rng.randf_range(40, 220);
            const double h = _rng.randi_range(1, 3);
            const QColor c = ArtPalette::c(i % 2 == 0 ? "cian_1" : "magenta_1");
            p->fillRect(QRectF(std::floor(x), y, std::floor(len), h),
                        tint.apply(with_alpha(c, 0.45)));
        }
    }
    for (const Ring& r : _rings) {
        const QColor c = tint.apply(with_alpha(r.color, r.life / r.max));
        const int w = std::max(1, r.width);
        // One step per block of circumference leaves few gaps: radius 100 with width 2 gives 314
        // steps. The minimum of 16 serves tiny rings.
        const int steps = std::max(16, int(2 * M_PI * r.radius / w));
        QSet<quint64> cells;
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * M_PI * i / steps;
            const double vx = std::round(r.center.x() + std::cos(a) * r.radius);
            const double vy = std::round(r.center.y() + std::sin(a) * r.radius);
            // Flooring snaps to the grid the same way on both sides of zero: -3 with width 2 goes
            // to -4, where integer division would give -2.
            const qint64 gx = qint64(std::floor(vx / w)) * w;
            const qint64 gy = qint64(std::floor(vy / w)) * w;
            // Both cell coordinates are packed into one key. The unsigned 32-bit cast keeps a
            // negative y from spilling into the half that holds x. Without the set, a translucent
            // cell hit twice would come out denser.
            const quint64 key = (quint64(quint32(qint32(gx))) << 32) | quint32(qint32(gy));
            if (cells.contains(key))
                continue;
            cells.insert(key);
            p->fillRect(QRectF(gx, gy, w, w), c);
        }
    }
    for (const Dust& b : _dust) {
        const QPointF at = rounded(b.pos);
        // The factor 1.5 keeps a bit with equal life and max opaque for the first third of its
        // life, then fades it.
        p->fillRect(QRectF(at, QSizeF(b.side, b.side)),
                    tint.apply(with_alpha(b.color, 1.5 * b.life / b.max)));
    }
    const double half = ZerorodaArt::SIZE / 2.0;
    for (const Coin& c : _coins) {
        // Coins still waiting to leave would otherwise show as a pile on the badge.
        if (c.state == CoinState::Leave && c.t < c.wait)
            continue;
        const QPointF at = rounded(c.pos) - QPointF(half, half);
        engine::draw::texture(p, ZerorodaArt::frame(c.turn),
                              QRectF(at, QSizeF(ZerorodaArt::SIZE, ZerorodaArt::SIZE)), tint);
    }
    for (const Flash& f : _flashes) {
        if (f.wait > 0)
            continue;
        // A star shrinks by one arm for its last 0.08. An arm of 3 is drawn at double size, so its
        // step down to 2 also drops the doubling.
        const int arm = f.life > 0.08 ? f.arm : std::max(f.arm - 1, 1);
        const QImage& star = ZerorodaArt::sparkle(arm);
        const double k = arm >= 3 ? 2.0 : 1.0;
        const QSizeF size(star.width() * k, star.height() * k);
        const QPointF at(std::floor(f.pos.x() - size.width() / 2),
                         std::floor(f.pos.y() - size.height() / 2));
        engine::draw::texture(p, star, QRectF(at, size), tint);
    }
}
