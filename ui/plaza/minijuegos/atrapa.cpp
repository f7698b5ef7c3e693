/*
 * Runs the game on one map, port_slots, from port number (0 to 8, row by row) to the occupant now
 * showing there. _step() ages the occupants, takes a life for a virus that gets away and fills
 * free ports at a pace set by the score; taps and number keys end in hit(). Both ways of losing a
 * life meet in _lose_life(), which ends the game at zero. Drawing and label layout just read this
 * state.
 */
#include "ui/plaza/minijuegos/atrapa.h"

#include "engine/label.h"
#include "engine/tr.h"
#include "ui/arte/critter_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The generator starts unpredictable; set_seed() makes the sequence repeatable.
Atrapa::Atrapa() : _rng(Rng::unpredictable()) {
    game_id = QStringLiteral("atrapa");
    accent = Palette::RED;
    how_to = QStringLiteral("MINI_HOW_ATRAPA");
}

// Port 5 is column 2, row 1: x = 54 + 46 * 2 = 146, y = 16 + 36 = 52.
QRectF Atrapa::port_rect(int p) {
    return QRectF(ORIGIN.x() + GAP.x() * (p % COLS), ORIGIN.y() + GAP.y() * (p / COLS),
                  PORT.width(), PORT.height());
}

// Difficulty from 0 to 1: a score of 200 gives 0.5, and from 400 on it stays at 1.
double Atrapa::level() const {
    return std::clamp(score / 400.0, 0.0, 1.0);
}

// ---- rules ----

void Atrapa::_reset_game() {
    lives = LIVES;
    port_slots.clear();
    _floating.clear();
    _streak = 0;
    _spawn = 0.6;
    _hurt = 0.0;
}

void Atrapa::lose() {
    MiniJuego::lose();
    // Drops the floating texts and the red flash, then lays the labels out at once so that the
    // texts vanish. port_slots is left alone, so the last occupants can still be drawn.
    _floating.clear();
    _hurt = 0.0;
    _layout_labels();
}

void Atrapa::_step(double delta) {
    _hurt = std::max(0.0, _hurt - delta);
    for (Floating& f : _floating)
        f.left -= delta;
    _floating.removeIf([](const Floating& f) { return f.left <= 0.0; });

    for (auto it = port_slots.begin(); it != port_slots.end();) {
        it->left -= delta;
        if (it->left > 0.0) {
            ++it;
            continue;
        }
        // Kind and port are copied out first, because erase() destroys the entry and hands back
        // the next iterator.
        const bool virus = it->kind == QLatin1String("virus");
        const int port = it.key();
        it = port_slots.erase(it);
        // The state is checked per virus: if one escape ends the game, others that expire in the
        // same step cost nothing. A netizen that sinks back costs no life and keeps the streak.
        if (virus && state == QLatin1String("jugando")) {
            _streak = 0;
            _lose_life(port, QStringLiteral("MINI_CATCH_ESCAPED"));
        }
    }
    if (state != QLatin1String("jugando"))
        return;
    _spawn -= delta;
    if (_spawn <= 0.0)
        _spawn_one();
}

void Atrapa::_spawn_one() {
    const double l = level();
    // The timer is rearmed before looking for a port, so a full board waits a whole interval too.
    // At level 0 the wait is 0.76 to 1.14 s, at level 1 about 0.34 to 0.50 s.
    _spawn = lerp(0.95, 0.42, l) * _rng.randf_range(0.8, 1.2);
    QList<int> free;
    for (int p = 0; p < COLS * ROWS; ++p)
        if (!port_slots.contains(p))
            free.append(p);
    if (free.isEmpty())
        return;
    const int port = free.at(int(_rng.randi_range(0, free.size() - 1)));
    Occupant o;
    // left counts down while total stays, as the drawing needs their ratio.
    o.total = o.left = lerp(1.5, 0.75, l);
    if (_rng.randf() < 0.18) {
        o.kind = QStringLiteral("netizen");
        const QStringList& colors = NetizenArt::COLORS;
        o.art = colors.at(int(_rng.randi_range(0, colors.size() - 1)));
    } else {
        o.kind = QStringLiteral("virus");
        o.art = _rng.randf() < 0.55 ? QStringLiteral("bichito") : QStringLiteral("malware");
    }
    port_slots.insert(port, o);
}

// Hitting an empty port does nothing and does not break the streak.
void Atrapa::hit(int port) {
    if (!port_slots.contains(port))
        return;
    const Occupant o = port_slots.take(port);
    if (o.kind == QLatin1String("netizen")) {
        _streak = 0;
        _lose_life(port, QStringLiteral("MINI_CATCH_FILE"));
        return;
    }
    ++_streak;
    // The first catch gives 10, the second 12, and the sixth and later ones in a row 20.
    const int points = 10 + 2 * std::min(_streak - 1, 5);
    add_points(points);
    _floating.append({port, QStringLiteral("+%1").arg(points), 0.5, true});
}

void Atrapa::_lose_life(int port, const QString& reason_key) {
    --lives;
    _hurt = HURT_TIME;
    _floating.append({port, engine::Tr::t(reason_key), 0.7, false});
    // When this was the last life, lose() also wipes the text and flash set just above.
    if (lives <= 0)
        lose();
}

// ---- input ----

void Atrapa::_tap(const QPointF& at) {
    for (int p = 0; p < COLS * ROWS; ++p) {
        // The 3 pixel margin fills the 6 pixel gap between columns. On a shared edge the lower
        // port number wins.
        if (port_rect(p).adjusted(-3, -3, 3, 3).contains(at)) {
            hit(p);
            return;
        }
    }
}

bool Atrapa::_key(const engine::InputEvent& e) {
    if (e.key < Qt::Key_1 || e.key > Qt::Key_9) // the main row and the keypad alike
        return false;
    // Keys 1 to 9 are ports 0 to 8, so 1 is top left. Releases and repeats are consumed without a
    // hit.
    if (e.pressed && !e.echo)
        hit(e.key - Qt::Key_1);
    return true;
}

// ---- labels ----

void Atrapa::_layout_labels() {
    QList<FloatText> texts;
    // Texts rise as they age: 14 pixels above the port's centre with 0.7 s left, 25 at the end.
    for (const Floating& f : _floating)
        texts.append({port_rect(f.port).center() - QPointF(0, 14 + 16 * (0.7 - f.left)), f.text,
                      f.good});
    _place_floats(texts);
}

// ---- drawing ----

void Atrapa::_draw_game() {
    if (_hurt > 0.0) {
        QColor red = c(QStringLiteral("rojo_2"));
        red.setAlphaF(float(0.6 * _hurt));
        rect(0, 0, ART.width(), ART.height(), red);
    }
    for (int i = 0; i < LIVES; ++i) {
        const QColor color = c(i < lives ? QStringLiteral("cian_2") : QStringLiteral("metal_1"));
        const int x = 6 + 10 * i;
        rect(x, 6, 7, 5, color);
        rect(x + 1, 11, 5, 1, color);
        rect(x + 2, 12, 3, 1, color);
    }
    for (int p = 0; p < COLS * ROWS; ++p) {
        _draw_port(p);
        if (port_slots.contains(p))
            _draw_occupant(p, port_slots.value(p));
    }
}

void Atrapa::_draw_port(int p) {
    const QRectF r = port_rect(p);
    rect(r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2, c(QStringLiteral("noche")));
    rect(r.x(), r.y(), r.width(), r.height(), c(QStringLiteral("metal_1")));
    rect(r.x(), r.y(), r.width(), 1, c(QStringLiteral("metal_2")));
    rect(r.x() + 3, r.y() + 3, r.width() - 6, r.height() - 6, c(QStringLiteral("noche")));
    const bool busy = port_slots.contains(p);
    const bool red = int(std::floor(time * 8.0)) % 2 == 0;
    rect(r.right() - 6, r.bottom() - 3, 2, 1,
         c(busy && red ? QStringLiteral("rojo_3") : QStringLiteral("verde_2")));
    rect(r.right() - 3, r.bottom() - 3, 2, 1, c(QStringLiteral("ambar")));
}

void Atrapa::_draw_occupant(int p, const Occupant& o) {
    const QRectF mouth = port_rect(p).adjusted(3, 3, -3, -3);
    const QImage img = o.kind == QLatin1String("virus") ? CritterArt::texture(o.art) : _netizen(o.art);
    if (img.isNull())
        return;
    const double t = 1.0 - o.left / o.total;
    // The occupant rises during the first sixth of its time and sinks during the last: 0.25 s each
    // way out of 1.5 s.
    const double raised = std::clamp(std::min(6 * t, 6 * (1 - t)), 0.0, 1.0);
    const double top = std::round(mouth.bottom() - raised * std::min<double>(img.height(), mouth.height()));
    const int rows = int(mouth.bottom() - top);
    if (rows > 0) {
        // Just the top rows of the picture are drawn, so its lower part seems hidden in the port.
        const double x = std::round(mouth.center().x() - img.width() / 2.0);
        art_painter()->drawImage(QPointF(x, top), img, QRectF(0, 0, img.width(), rows));
    }
    if (o.kind == QLatin1String("virus")) {
        const QRectF r = port_rect(p);
        // The bar under a virus shows its time left: 28 pixels when new, 14 at half time.
        rect(r.x() + 3, r.bottom() - 2, (PORT.width() - 12) * o.left / o.total, 1,
             c(QStringLiteral("dorado_3")));
    }
}

QImage Atrapa::_netizen(const QString& color) {
    // Frames are built on the first use of a colour and kept for later draws.
    auto it = _netizens.find(color);
    if (it == _netizens.end()) {
        const engine::SpriteFrames frames = NetizenArt::frames(color);
        it = _netizens.insert(color, frames.frame_texture(QStringLiteral("descansar"), 0));
    }
    return it.value();
}
