/*
 * Runs a dodging game in which packets fall towards a rider who moves only sideways. Each _step
 * moves the rider, adds points for the time survived, perhaps spawns a packet, then lets the
 * packets fall and hands those that touch the rider to _catch. The score feeds back through
 * level(), which makes packets come faster and more often. _catch either pays points or costs a
 * life, and the last life ends the game through lose().
 */
#include "ui/plaza/minijuegos/esquiva.h"

#include "client/session.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "ui/arte/critter_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The comparisons are strict, so boxes that merely share an edge do not count as touching.
bool overlaps(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

// Each letter is looked up in the colour map of _draw_rider, where '.' has no entry. Rows are 18
// wide, which matches the offset of 9 that centres the board on ship_x.
const QStringList BOARD{".cccccccccccccccc.", "cCCCCCCCCCCCCCCCCc", ".mmmoommmmmmoommm."};
} // namespace

Esquiva::Esquiva() : _rng(Rng::unpredictable()) {
    game_id = QStringLiteral("esquiva");
    accent = Palette::NEON_MAGENTA;
    how_to = QStringLiteral("MINI_HOW_ESQUIVA");
    // The stars are made once: they keep their places across restarts of the cabinet.
    for (int i = 0; i < 40; ++i)
        _stars.append({_rng.randf_range(0, ART.width()), _rng.randf_range(0, ART.height()),
                       _rng.randf_range(10, 40)});
    _lock = QImage(LOCK_PICTURE);
}

void Esquiva::_enter_tree() {
    QString look;
    if (auto* session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))))
        look = session->my_look();
    // The look stays empty both without a session and when the session has none, so one fallback
    // covers both cases.
    _frames = NetizenArt::frames(look.isEmpty() ? QStringLiteral("verde") : look);
    MiniJuego::_enter_tree();
}

// Difficulty from 0 to 1 by score: 300 points give 0.5, and from 600 on it stays at 1.
double Esquiva::level() const {
    return std::clamp(score / 600.0, 0.0, 1.0);
}

// Offsets are from the packet's top left corner. Any kind other than the two tested gets the last
// box, so a new kind needs its own branch if its shape differs.
QRectF Esquiva::hit_box(const Packet& p) {
    if (p.kind == QLatin1String("candado"))
        return QRectF(p.x + 1, p.y + 1, 11, 13);
    if (p.kind == QLatin1String("bichito"))
        return QRectF(p.x + 3, p.y + 3, 11, 10);
    return QRectF(p.x + 2, p.y + 2, 7, 11);
}

QRectF Esquiva::rider_box() const {
    return QRectF(ship_x - 6, 100, 12, 19);
}

void Esquiva::_reset_game() {
    ship_x = 120.0;
    lives = LIVES;
    packets.clear();
    _floating.clear();
    _spawn = 0.8;
    _safe = 0.0;
    _fraction = 0.0;
    // Without this, a pointer goal from the last game would pull the rider away from the centre.
    _target.reset();
}

void Esquiva::lose() {
    MiniJuego::lose();
    // _catch adds its text just before calling lose(), so that one is dropped here too; the new
    // layout then works from an empty list.
    _floating.clear();
    _layout_labels();
}

// ---- rules ----

void Esquiva::_move(double delta) {
    int direction = 0;
    if (engine::SceneTree* t = tree()) {
        if (t->is_key_held(Qt::Key_A) || t->is_key_held(Qt::Key_Left))
            direction -= 1;
        if (t->is_key_held(Qt::Key_D) || t->is_key_held(Qt::Key_Right))
            direction += 1;
    }
    // Keys win over the pointer and discard its goal, so the rider does not slide back once the
    // key is released. Left and right held together cancel out, and a pointer goal then still
    // applies.
    if (direction != 0) {
        _target.reset();
        ship_x += direction * SHIP_SPEED * delta;
    } else if (_target) {
        const double reach = SHIP_SPEED * POINTER_FACTOR * delta;
        // The clamp limits the move to one step's reach and lands exactly on the goal when it is
        // nearer, so the rider never overshoots and trembles.
        ship_x += std::clamp(*_target - ship_x, -reach, reach);
    }
    ship_x = std::clamp(ship_x, 10.0, 230.0);
    if (direction != 0)
        _facing = direction;
    else if (_target && std::abs(*_target - ship_x) > 1.0)
        _facing = *_target > ship_x ? 1 : -1;
}

void Esquiva::_step(double delta) {
    _move(delta);
    _safe = std::max(0.0, _safe - delta);
    // Surviving earns 10 points a second. Only whole points are paid and the rest is carried over,
    // so the rate does not depend on step length: a step of 0.25 s adds 2.5, pays 2 and keeps 0.5.
    _fraction += 10.0 * delta;
    if (_fraction >= 1.0) {
        const double whole = std::floor(_fraction);
        _fraction -= whole;
        add_points(int(whole));
    }
    for (Floating& f : _floating)
        f.left -= delta;
    _floating.removeIf([](const Floating& f) { return f.left <= 0.0; });

    _spawn -= delta;
    if (_spawn <= 0.0)
        _spawn_one();

    const QRectF rider = rider_box();
    // The index advances only when nothing was removed, or the packet after a caught one would be
    // skipped. Checking the state stops the loop as soon as a catch ends the game.
    for (int i = 0; i < packets.size() && state == QLatin1String("jugando");) {
        Packet& p = packets[i];
        p.y += p.speed * delta;
        if (overlaps(hit_box(p), rider)) {
            // A copy is needed because removeAt leaves the reference p no longer pointing at the
            // caught packet.
            const Packet caught = p;
            packets.removeAt(i);
            _catch(caught);
            continue;
        }
        ++i;
    }
    packets.removeIf([](const Packet& p) { return p.y >= 138.0; });
}

void Esquiva::_spawn_one() {
    const double l = level();
    // The wait is 0.525 to 0.975 s at level 0 and about 0.2 to 0.36 s at level 1.
    _spawn = lerp(0.75, 0.28, l) * _rng.randf_range(0.7, 1.3);
    Packet p;
    p.y = -16;
    p.x = _rng.randf_range(4, 220);
    p.speed = lerp(45, 120, l) * _rng.randf_range(0.85, 1.2);
    // The second draw splits only what the first leaves: about 14% are "candado", 47% "bichito"
    // and 39% "malware".
    if (_rng.randf() < 0.14)
        p.kind = QStringLiteral("candado");
    else
        p.kind = _rng.randf() < 0.55 ? QStringLiteral("bichito") : QStringLiteral("malware");
    packets.append(p);
}

void Esquiva::_catch(const Packet& p) {
    if (p.kind == QLatin1String("candado")) {
        add_points(LOCK_POINTS);
        _floating.append({p.x, QStringLiteral("+25"), FLOAT_TIME, true});
        return;
    }
    // Padlocks pay even during the safe time, because they are handled above. Other packets cost
    // nothing then, but _step has already removed them.
    if (_safe > 0.0)
        return;
    --lives;
    _safe = SAFE_TIME;
    _floating.append({p.x, QStringLiteral("¡Auch!"), FLOAT_TIME, false});
    if (lives <= 0)
        lose();
}

// ---- input ----

void Esquiva::_drag(const QPointF& at) {
    if (state == QLatin1String("jugando"))
        _target = at.x();
}

// Only claims the movement keys; the movement itself comes from _move, which asks the tree in
// every step which keys are held.
bool Esquiva::_key(const engine::InputEvent& e) {
    return e.key == Qt::Key_A || e.key == Qt::Key_D || e.key == Qt::Key_Left ||
           e.key == Qt::Key_Right;
}

// ---- labels ----

void Esquiva::_layout_labels() {
    QList<FloatText> texts;
    for (const Floating& f : _floating)
        texts.append({QPointF(f.x + 4, 108.0 - 20.0 * (FLOAT_TIME - f.left)), f.text, f.good});
    _place_floats(texts);
}

// ---- drawing ----

void Esquiva::_draw_game() {
    const QColor lavender = c(QStringLiteral("lavanda"));
    for (const Star& s : _stars) {
        // The position is worked out from the time and wrapped at the bottom, so the stored stars
        // never change. Faster stars are brighter and longer.
        const double y = std::fmod(s.y + time * s.speed, double(ART.height()));
        QColor color = lavender;
        color.setAlphaF(s.speed < 25 ? 0.35f : 0.6f);
        rect(std::floor(s.x), std::floor(y), 1, s.speed < 25 ? 1 : 2, color);
    }
    for (int i = 0; i < LIVES; ++i) {
        const QColor color = c(i < lives ? QStringLiteral("magenta_2") : QStringLiteral("metal_1"));
        const int x = 6 + 8 * i;
        rect(x, 6, 5, 4, color);
        rect(x + 1, 10, 3, 1, color);
    }
    for (const Packet& p : packets) {
        if (p.kind == QLatin1String("candado")) {
            art_painter()->drawImage(QPointF(std::round(p.x), std::round(p.y)), _lock);
            continue;
        }
        const QImage& img = CritterArt::texture(p.kind == QLatin1String("bichito")
                                                    ? QStringLiteral("bichito_mini")
                                                    : QStringLiteral("malware_mini"));
        // The sway of one pixel is only drawn; hit_box uses the plain x. Adding p.x to the phase
        // keeps packets from swaying in unison.
        const double sway = std::round(std::sin(5.0 * time + p.x));
        art_painter()->drawImage(QPointF(std::round(p.x + sway), std::round(p.y)), img);
    }
    _draw_rider();
}

void Esquiva::_draw_rider() {
    // While the safe time lasts, the rider is left out in every other twelfth of a second, which
    // makes it blink.
    if (_safe > 0.0 && int(std::floor(time * 12.0)) % 2 != 0)
        return;
    const int tenth = int(std::floor(time * 10.0));
    const QColor flame =
        c(int(std::floor(time * 14.0)) % 2 == 0 ? QStringLiteral("dorado_3") : QStringLiteral("naranja_3"));
    rect(std::round(ship_x - 5), SHIP_Y + 3, 2, tenth % 2 == 0 ? 2 : 3, flame);
    rect(std::round(ship_x + 3), SHIP_Y + 3, 2, tenth % 2 == 0 ? 3 : 2, flame);

    const double bob = std::round(0.6 * std::sin(4.0 * time));
    const QString rest = QStringLiteral("descansar");
    const int count = _frames.frame_count(rest);
    // Guards the modulo below against a look with no resting frames; the board is still drawn.
    if (count > 0) {
        const QImage frame =
            _frames.frame_texture(rest, int(std::floor(time * 3.0)) % count).mirrored(_facing < 0, false);
        art_painter()->drawImage(
            QPointF(std::round(ship_x - frame.width() / 2.0), SHIP_Y + 1 - frame.height() + bob), frame);
    }
    const QHash<QChar, QColor> colors{{'c', c(QStringLiteral("cian_2"))},
                                      {'C', c(QStringLiteral("cian_1"))},
                                      {'m', c(QStringLiteral("magenta_1"))},
                                      {'o', c(QStringLiteral("dorado_3"))}};
    // Drawn last, so the board covers the figure's lowest pixel row. Both use the same bob and
    // move together.
    sprite(QStringLiteral("tabla"), BOARD, colors, std::round(ship_x - 9), SHIP_Y + bob);
}
