/*
 * Runs a maze chase on a grid: movers store a cell, a direction and the fraction t of the way to
 * the next cell, and pixels are derived from those. start_level() lays out walls, food and clock,
 * then _place_everyone() puts the movers down, which also happens alone after a lost life. _step()
 * moves the player, the chasers, the boss and its shots, then checks collisions and last the
 * clock. Eating the last food starts the next level in the middle of a step, so callers compare
 * level before and after. Input just records a wanted direction, which the next step tries.
 */
#include "ui/plaza/minijuegos/come_datos.h"

#include "client/session.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "ui/art_palette.h"
#include "ui/arte/critter_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

#include <QPainter>
#include <QQueue>

#include <algorithm>
#include <cmath>

namespace {

const QPoint UP{0, -1}, LEFT{-1, 0}, DOWN{0, 1}, RIGHT{1, 0};
// The order matters: _move_chaser() settles equal distances in favour of the direction that comes
// first here.
const std::array<QPoint, 4> ORDER{UP, LEFT, DOWN, RIGHT};

// The chasers' tank (faces left), two frames apart in the wheel row.
const QStringList SMALL_TANK{
    "....######....", "...#pppppp#...", "...#pppppp#...", "#####pppppp#..", "#ppppppppppp#.",
    "#####pppppp#..", "..#########...", ".#pppppppppp#.", "#pppppppppppp#", "#pppppppppppp#",
    "#p#p#p#p#p#p##", ".############."};
// Replaces row 10 of SMALL_TANK for the second frame, as BIG_WHEELS_2 replaces row 13 of
// CritterArt::TANK.
const QString SMALL_WHEELS_2 = QStringLiteral("##p#p#p#p#p#p#");
const QString BIG_WHEELS_2 = QStringLiteral("........##p#p#p#p##p#p#p##");

// The small netizen: o outline, h highlight, b body, s shade, f face, e eyes.
const QStringList MINI_NETIZEN{
    "...oooooo...", "..obbbbbbo..", ".ohbbbbbbso.", ".ohffffffso.", ".offeffeffo.",
    ".offeffeffo.", ".offffffffo.", ".ohbbbbbbso.", "..obbbbbbo..", ".obbbbbbbbo.",
    ".obbobbobbo.", "..oo....oo..", ".oo......oo.", "............"};
// Takes the place of row 12, the spread feet, for the second walking frame.
const QString MINI_FEET_2 = QStringLiteral("..oo....oo..");

const QStringList SHIELD{".#####.", "#lllll#", "#ll4ll#", "#l444l#", "#ll4ll#", ".#lll#.", "..#l#..",
                         "...#..."};

int sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Paints the tank, then recolours each pixel of the colour "noche" with a darkened first tone, so
// every tank gets an outline of its own hue.
QImage tank_frame(const QStringList& rows, const QStringList& tones) {
    QImage img = CritterArt::paint(rows, tones);
    const QColor outline = ArtPalette::c(QStringLiteral("noche"));
    const QColor dark = Palette::darkened(ArtPalette::c(tones.first()), 0.25);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == outline)
                img.setPixelColor(x, y, dark);
    return img;
}

} // namespace

// Each maze is nine rows of 20 cells: # wall, . food, o power food, P the player's start, M a
// chaser's home; P, M and blanks are floor without food. The cell above an M must be open, because
// chasers set off upwards without a check. Rows open at both ends, such as the middle row of the
// first two mazes, join up through _wrap().
const std::array<QStringList, 3>& ComeDatos::MAZES() {
    static const std::array<QStringList, 3> mazes{{
        {"####################", "#o.......##.......o#", "#.##.###....###.##.#",
         "#....#........#....#", "..##...#M  M#...##..", "#....#...##...#....#",
         "#.##.###....###.##.#", "#o.......P........o#", "####################"},
        {"####################", "#o...#........#...o#", "#.#.##.######.##.#.#",
         "#.#..............#.#", "....##.#M  M#.##....", "#.#..............#.#",
         "#.#.##.######.##.#.#", "#o...#...P....#...o#", "####################"},
        {"####################", "#o.......##.......o#", "#.##.###.##.###.##.#",
         "#M................M#", "#..................#", "#..................#",
         "#.##.###.##.###.##.#", "#o.......P........o#", "####################"},
    }};
    return mazes;
}

ComeDatos::ComeDatos() : _rng(Rng::unpredictable()) {
    game_id = QStringLiteral("comedatos");
    accent = Palette::GOLD;
    how_to = QStringLiteral("MINI_HOW_COMEDATOS");
    _timer = _label(6 * pixel_scale, Palette::TEXT);
    _timer->setObjectName(QStringLiteral("Reloj"));
    _banner = _label(8 * pixel_scale, Palette::GREEN);
    _banner->setObjectName(QStringLiteral("Nivel"));
}

void ComeDatos::_enter_tree() {
    QString look;
    if (auto* session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))))
        look = session->my_look();
    // Takes the part of the look before the first ':' and '|', so "rojo|a:b" gives "rojo". Without
    // a session, or if the palette has no tone 3 of that colour, the player is green.
    const QString base = look.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('|'), 0, 0);
    _color = !base.isEmpty() && ArtPalette::has(base + QStringLiteral("_3")) ? base
                                                                           : QStringLiteral("verde");
    // Built before the base class enters the tree, so the pictures are ready when its code runs.
    _make_textures();
    MiniJuego::_enter_tree();
}

// ---- the maze ----

QPoint ComeDatos::_wrap(const QPoint& cell) const {
    // Wraps columns but not rows. % keeps the sign of a negative number in C++, hence the second
    // step: with 20 columns, -1 becomes 19.
    return QPoint(((cell.x() % COLS) + COLS) % COLS, cell.y());
}

bool ComeDatos::is_open(const QPoint& cell) const {
    // Rows outside the maze count as closed, while a column outside is looked up on the opposite
    // side.
    return cell.y() >= 0 && cell.y() < ROWS && !_walls.contains(_wrap(cell));
}

QPointF ComeDatos::pixel_of(const Mover& m) {
    // A mover in cell (3, 2) heading right with t = 0.25 is 3.25 tiles across. The 6 pixels shift
    // the point from the tile's corner into the tile.
    return QPointF(ORIGIN) + TILE * (QPointF(m.cell) + QPointF(m.dir) * m.t) + QPointF(6, 6);
}

QPointF ComeDatos::boss_pixel() const {
    // The boss is not a Mover: x slides freely in tiles along the fixed BOSS_ROW.
    return QPointF(ORIGIN) + TILE * QPointF(boss->x + 0.5, BOSS_ROW + 0.5);
}

double ComeDatos::chaser_speed() const {
    // Each level adds 12 % of the base speed and a shield slows the chasers to 60 %: level 3 gives
    // 1.24 times the base, or 0.744 times under a shield.
    return MALWARE_SPEED * (1.0 + 0.12 * (level - 1)) * (_shield > 0.0 ? 0.6 : 1.0);
}

// ---- games, levels and places ----

void ComeDatos::_reset_game() {
    lives = LIVES;
    level = 1;
    _floating.clear();
    start_level();
}

void ComeDatos::start_level() {
    // The mazes repeat in turn: levels 1, 4 and 7 use the first.
    const QStringList& maze = MAZES()[std::size_t((level - 1) % 3)];
    _walls.clear();
    _homes.clear();
    for (int r = 0; r < ROWS; ++r) {
        for (int col = 0; col < COLS; ++col) {
            const QChar ch = maze[r][col];
            if (ch == QLatin1Char('#'))
                _walls.insert(QPoint(col, r));
            else if (ch == QLatin1Char('P'))
                _start = QPoint(col, r);
            else if (ch == QLatin1Char('M'))
                _homes.append(QPoint(col, r));
        }
    }
    out_of_time = false;
    const bool boss_level = level % BOSS_EVERY == 0;
    time_left = boss_level ? BOSS_LEVEL_SECONDS : LEVEL_SECONDS;
    shots.clear();
    // The boss is settled before _place_everyone(), which reads it to choose the number of
    // chasers.
    boss.reset();
    if (boss_level)
        boss = Boss{};
    // Food only where the player can reach it.
    food.clear();
    // A flood fill from the start, through the side openings too. A level ends when food is empty,
    // so a piece out of reach would keep it from ever ending. Cells are marked as seen when
    // queued, so none is queued twice. _walls must be complete by now, as is_open() reads it.
    QSet<QPoint> seen{_start};
    QQueue<QPoint> queue;
    queue.enqueue(_start);
    while (!queue.isEmpty()) {
        const QPoint c = queue.dequeue();
        const QChar ch = maze[c.y()][c.x()];
        if (ch == QLatin1Char('.') || ch == QLatin1Char('o'))
            food.insert(c, ch);
        for (const QPoint& d : ORDER) {
            const QPoint n = _wrap(c + d);
            if (is_open(n) && !seen.contains(n)) {
                seen.insert(n);
                queue.enqueue(n);
            }
        }
    }
    _place_everyone();
    // The first level starts without a banner.
    if (level >= 2) {
        _banner->set_text(boss_level ? engine::Tr::t(QStringLiteral("MINI_COMEDATOS_BOSS"))
                                     : engine::Tr::format(engine::Tr::t(QStringLiteral(
                                                              "MINI_COMEDATOS_LEVEL")),
                                                          {level}));
        _banner->set_font_color(boss_level ? Palette::RED : Palette::GREEN);
        _banner_left = 1.4;
    }
}

void ComeDatos::_place_everyone() {
    // Resets positions, shield, wanted direction and grace time, but leaves food, clock, score and
    // the boss's hits alone, so a lost life costs no progress.
    me = Mover{_start, {}, 0.0, 1, 0.0, 0};
    _want.reset();
    _shield = 0.0;
    _safe = GRACE;
    malware.clear();
    // With the two homes of these mazes this gives three chasers, or two beside a boss; the third
    // shares the first home. They set off after 1, 2.5 and 4 s. The modulo needs at least one M in
    // the maze.
    const int count = std::min(boss ? 2 : 3, int(_homes.size()) + 1);
    for (int i = 0; i < count; ++i)
        malware.append(Mover{_homes.at(i % _homes.size()), UP, 0.0, i % 2 == 0 ? 1 : -1,
                             1.0 + 1.5 * i, i});
    shots.clear();
    if (boss)
        _boss_home(2.5);
}

void ComeDatos::_boss_home(double wait) {
    // Back to the middle: 9.5 plus the half tile added in boss_pixel() is 10 of 20 columns. hits
    // is left as it is. boss must hold a value here.
    boss->x = 9.5;
    boss->wait = wait;
    boss->aim = 0.0;
    boss->reload = BOSS_RELOAD;
}

void ComeDatos::lose() {
    if (state != QLatin1String("jugando"))
        return;
    MiniJuego::lose();
    _floating.clear();
    shots.clear();
    // The time-up line goes in front of the text that _hint holds once the base lose() has run.
    if (out_of_time)
        _hint->set_text(engine::Tr::t(QStringLiteral("MINI_COMEDATOS_TIME_UP")) +
                        QLatin1Char('\n') + _hint->text());
    _layout_labels();
}

// ---- each step ----

void ComeDatos::_step(double delta) {
    _safe = std::max(0.0, _safe - delta);
    _shield = std::max(0.0, _shield - delta);
    // The combo lasts as long as the shield that started it.
    if (_shield <= 0.0)
        _combo = 0;
    for (Floating& f : _floating)
        f.left -= delta;
    _floating.removeIf([](const Floating& f) { return f.left <= 0.0; });
    _banner_left = std::max(0.0, _banner_left - delta);

    const int level_before = level;
    _move_me(delta);
    if (level != level_before)
        return; // a new level has just been laid out
    const double speed = chaser_speed();
    for (Mover& m : malware) {
        // A waiting chaser spends the whole step waiting; time left over is not turned into
        // movement.
        if (m.wait > 0.0)
            m.wait -= delta;
        else
            _move_chaser(m, speed * delta);
    }
    _step_boss(delta);
    _collide();
    if (state != QLatin1String("jugando"))
        return;
    // The clock comes after the collisions: if the last life goes in the same step, the game ends
    // without the time-up line.
    time_left = std::max(0.0, time_left - delta);
    if (time_left <= 0.0) {
        out_of_time = true;
        lose();
    }
}

void ComeDatos::_move_me(double delta) {
    // Turning back works between cells. Heading right from cell 4 with t = 0.3, the player becomes
    // one heading left from cell 5 with t = 0.7: the same spot, 4.3.
    if (_want && me.t > 0.0 && *_want == -me.dir) {
        me.cell = _wrap(me.cell + me.dir);
        me.dir = *_want;
        me.t = 1.0 - me.t;
    }
    // Standing exactly on a cell: take the wanted direction if it is open, otherwise stop if a
    // wall lies ahead.
    if (me.t == 0.0) {
        if (_want && is_open(me.cell + *_want))
            me.dir = *_want;
        else if (me.dir != QPoint() && !is_open(me.cell + me.dir))
            me.dir = QPoint();
    }
    if (me.dir == QPoint())
        return;
    if (me.dir.x() != 0)
        me.face = me.dir.x();
    me.t += MY_SPEED * delta;
    // A long step can cross several cells, so each one entered is eaten and offers its turn.
    while (me.t >= 1.0) {
        me.t -= 1.0;
        me.cell = _wrap(me.cell + me.dir);
        const int level_before = level;
        _eat(me.cell);
        // The last food has moved the player to the new start; going on would add the rest of the
        // old step there.
        if (level != level_before)
            return;
        // _want is not cleared after use, so a turn asked for early is taken at the first opening.
        if (_want && is_open(me.cell + *_want)) {
            me.dir = *_want;
        } else if (!is_open(me.cell + me.dir)) {
            me.dir = QPoint();
            // t must be exactly 0 at rest, because the test at the top of this method compares
            // with 0.0 before it lets the player set off again.
            me.t = 0.0;
            break;
        }
    }
}

void ComeDatos::_eat(const QPoint& cell) {
    const auto it = food.constFind(cell);
    if (it == food.cend())
        return;
    // Read before remove(), which makes the iterator invalid.
    const bool power = it.value() == QLatin1Char('o');
    food.remove(cell);
    if (power) {
        add_points(50);
        _shield = SHIELD_SECONDS;
        // A new power food restarts the shield's full time and the combo.
        _combo = 0;
    } else {
        add_points(10);
    }
    if (!food.isEmpty())
        return;
    // Worked out before start_level() refills the clock. Whole seconds count: 42.7 s left pays for
    // 42.
    const int bonus = 500 + POINTS_PER_SECOND * int(time_left);
    add_points(bonus);
    ++level;
    start_level();
    // Added after the new level is laid out, so the text shows at the player's new start.
    _float(pixel_of(me) - QPointF(0, 10), QStringLiteral("+%1").arg(bonus), 1.2, true);
}

// Moves along the current direction and picks a new one on each cell it enters. It never tests the
// way ahead at the start, so the direction given must lead to an open cell.
void ComeDatos::_move_chaser(Mover& m, double step) {
    m.t += step;
    while (m.t >= 1.0) {
        m.t -= 1.0;
        m.cell = _wrap(m.cell + m.dir);
        QList<QPoint> options;
        // Turning back is allowed just at a dead end, which keeps a chaser from swinging to and
        // fro.
        for (const QPoint& d : ORDER)
            if (d != -m.dir && is_open(m.cell + d))
                options.append(d);
        if (options.isEmpty())
            options.append(-m.dir);
        QPoint choice = options.first();
        // One choice in four is random, which makes the chasers less predictable; the draw may
        // still hit the best way.
        if (_rng.randf() < 0.25) {
            choice = options.at(int(_rng.randi_range(0, options.size() - 1)));
        } else {
            const bool flee = _shield > 0.0;
            // The start values make sure that the first option is taken. Distances are squared and
            // straight, ignoring walls and side openings. With the player at (5, 5), cell (5, 3)
            // scores 4 and (4, 4) scores 2, so a chaser picks the second and a fleeing one the
            // first.
            double best_d = flee ? -1.0 : 1e18;
            for (const QPoint& d : options) {
                const QPoint n = m.cell + d;
                const double dx = n.x() - me.cell.x();
                const double dy = n.y() - me.cell.y();
                const double dist = dx * dx + dy * dy;
                if (flee ? dist > best_d : dist < best_d) {
                    best_d = dist;
                    choice = d;
                }
            }
        }
        m.dir = choice;
        // Vertical moves keep the last sideways facing, as the picture has just two.
        if (choice.x() != 0)
            m.face = choice.x();
    }
}

void ComeDatos::_step_boss(double delta) {
    for (Shot& s : shots)
        s.x += s.dir * SHOT_SPEED * delta;
    // Shots fly on without a boss too. They vanish past the side columns, without wrapping, or
    // inside a wall.
    shots.removeIf([this](const Shot& s) {
        return s.x < 0 || s.x >= COLS || _walls.contains(QPoint(int(std::floor(s.x)), s.row));
    });
    if (!boss)
        return;
    Boss& b = *boss;
    if (b.wait > 0.0) {
        b.wait -= delta;
        return;
    }
    b.reload = std::max(0.0, b.reload - delta);
    // While aiming the boss stands still. The shot flies along the row noted when the aim began,
    // so the player can step out of it in time. It starts 1.2 tiles ahead of the boss's centre:
    // from x = 9.5 facing right, at 11.2.
    if (b.aim > 0.0) {
        b.aim -= delta;
        if (b.aim <= 0.0) {
            shots.append({b.x + 0.5 + 1.2 * b.face, b.aim_row, b.face});
            b.reload = BOSS_RELOAD;
        }
        return;
    }
    // The player's place in the boss's own unit: boss_pixel() adds half a tile, and this takes it
    // off again.
    const double p = (pixel_of(me).x() - ORIGIN.x()) / TILE - 0.5;
    const int row = me.cell.y();
    // Aiming needs a finished reload, a player without a shield in rows 3 to 5, and more than 1.5
    // tiles between them.
    if (b.reload <= 0.0 && _shield <= 0.0 && row >= 3 && row <= 5 && std::abs(p - b.x) > 1.5) {
        b.face = sign(p - b.x);
        b.aim = BOSS_AIM;
        b.aim_row = row;
        return;
    }
    const bool flee = _shield > 0.0;
    int direction = sign(p - b.x);
    if (flee)
        direction = -direction;
    // When chasing, the boss rests within 0.2 tiles of the player's column instead of jittering
    // around it. When fleeing it backs off at 60 % speed until the clamp holds it.
    if (std::abs(p - b.x) > 0.2 || flee) {
        b.x = std::clamp(b.x + direction * BOSS_SPEED * (flee ? 0.6 : 1.0) * delta, BOSS_MIN_X,
                         BOSS_MAX_X);
        if (direction != 0)
            b.face = direction;
    }
}

// Checks chasers, then shots, then the boss, and returns after a hit on the player, so one step
// costs at most one life. The return is also needed because _hurt() can rebuild malware and clear
// shots during these loops.
void ComeDatos::_collide() {
    const QPointF mine = pixel_of(me);
    for (Mover& m : malware) {
        if (m.wait > 0.0 || QLineF(pixel_of(m), mine).length() > 8.0)
            continue;
        if (_shield > 0.0) {
            ++_combo;
            // Doubles with each chaser caught under one shield: 100, 200, 400. The limit of 20
            // doublings keeps the value within an int.
            const int points = 100 * (1 << std::min(_combo - 1, 20));
            add_points(points);
            // The text comes first, since the next line sends the chaser home. There it waits 3 s,
            // during which it can neither hurt nor be caught.
            _float(pixel_of(m), QStringLiteral("+%1").arg(points), 0.8, true);
            m = Mover{_homes.first(), UP, 0.0, m.face, 3.0, m.look};
            continue;
        }
        if (_safe <= 0.0) {
            _hurt();
            return;
        }
    }
    for (int i = 0; i < shots.size(); ++i) {
        const Shot& s = shots.at(i);
        // The same formula as in _draw_game(), so the shot hits where it is seen.
        const QPointF at(TILE * s.x, ORIGIN.y() + TILE * (s.row + 0.5));
        if (QLineF(at, mine).length() > 6.0)
            continue;
        // Removed before _hurt(), which may empty the list and make the index invalid. A shield or
        // the grace time also uses up the shot, without harm.
        shots.removeAt(i);
        if (_shield <= 0.0 && _safe <= 0.0)
            _hurt();
        return;
    }
    if (!boss || boss->wait > 0.0)
        return;
    const QPointF b = boss_pixel();
    if (std::abs(b.x() - mine.x()) > 14.0 || std::abs(b.y() - mine.y()) > 11.0)
        return;
    if (_shield > 0.0) {
        // A hit sends the boss home to wait 3 s; otherwise the same contact would count again in
        // the next step. After the last hit the level goes on until the food is gone.
        if (--boss->hits > 0) {
            add_points(300);
            _float(b, QStringLiteral("+300"), 0.8, true);
            _boss_home(3.0);
        } else {
            add_points(1000);
            _float(b, QStringLiteral("+1000"), 1.2, true);
            boss.reset();
            shots.clear();
        }
    } else if (_safe <= 0.0) {
        _hurt();
    }
}

void ComeDatos::_hurt() {
    --lives;
    // Placed before _place_everyone() moves the player, so that the text marks where it happened.
    // On the last life lose() clears it again.
    _float(pixel_of(me), engine::Tr::t(QStringLiteral("MINI_COMEDATOS_OUCH")), 0.8, false);
    if (lives <= 0)
        lose();
    else
        _place_everyone();
}

void ComeDatos::_float(const QPointF& at, const QString& text, double seconds, bool good) {
    _floating.append({at, text, seconds, good});
}

// ---- input ----

void ComeDatos::_steer(const QPointF& v) {
    // Moves under 2 pixels give no direction. The longer axis wins and a tie goes to the vertical:
    // (5, -3) is right, (4, -4) is up.
    if (std::hypot(v.x(), v.y()) < 2.0)
        return;
    if (std::abs(v.x()) > std::abs(v.y()))
        _want = v.x() > 0 ? RIGHT : LEFT;
    else
        _want = v.y() > 0 ? DOWN : UP;
}

void ComeDatos::_tap(const QPointF& at) {
    // A tap steers towards the touched point as seen from the player, and it also becomes the
    // anchor for a drag.
    _press = at;
    _steer(at - pixel_of(me));
}

void ComeDatos::_drag(const QPointF& at) {
    if (state != QLatin1String("jugando") || !_press)
        return;
    // Each 6 pixels of drag steer and move the anchor, so one finger can make several turns
    // without lifting.
    if (QLineF(*_press, at).length() > 6.0) {
        _steer(at - *_press);
        _press = at;
    }
}

bool ComeDatos::_key(const engine::InputEvent& e) {
    QPoint d;
    switch (e.key) {
    case Qt::Key_Up: d = UP; break;
    case Qt::Key_Down: d = DOWN; break;
    case Qt::Key_Left: d = LEFT; break;
    case Qt::Key_Right: d = RIGHT; break;
    default: return false;
    }
    // A release is consumed but changes nothing: the last direction stays wanted.
    if (e.pressed)
        _want = d;
    return true;
}

// ---- labels ----

void ComeDatos::_layout_labels() {
    const bool playing = state == QLatin1String("jugando");
    _timer->setVisible(playing);
    // Rounded up, so 0:00 does not show while time is left: 60.2 s reads 1:01.
    const int whole = int(std::ceil(time_left));
    _timer->set_text(QString::asprintf("%d:%02d", whole / 60, whole % 60));
    _timer->set_font_color(time_left <= 10.0 ? Palette::RED : Palette::TEXT);
    // Measured after the text is set, because the centring depends on its width.
    const QSizeF ts = _timer->minimum_size();
    _timer->set_rect(QRectF((size().width() - ts.width()) / 2, 3.0 * pixel_scale, ts.width(),
                            ts.height()));
    _banner->setVisible(playing && _banner_left > 0.0);
    const QSizeF bs = _banner->minimum_size();
    _banner->set_rect(QRectF(120.0 * pixel_scale - bs.width() / 2, 68.0 * pixel_scale - bs.height() / 2,
                             bs.width(), bs.height()));
    QList<FloatText> texts;
    for (const Floating& f : _floating)
        texts.append({f.at - QPointF(0, 8 + 16 * (0.8 - f.left)), f.text, f.good});
    _place_floats(texts);
}

// ---- pictures ----

void ComeDatos::_make_textures() {
    // The small netizen in the colours of the player's own netizen.
    const QImage rest = NetizenArt::frames(_color).frame_texture(QStringLiteral("descansar"), 0);
    // The smallest box around the visible pixels; the colour samples below are offsets from its
    // corner, so empty margins in the picture do not matter.
    QRect box;
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x)
            if (rest.pixelColor(x, y).alpha() > 0)
                box = box.united(QRect(x, y, 1, 1));
    auto at = [&](int dx, int dy) {
        const QPoint p = box.topLeft() + QPoint(dx, dy);
        // A sample outside the picture falls back to a tone of the player's colour.
        return rest.valid(p) ? rest.pixelColor(p) : tone(_color, 3);
    };
    const QHash<QChar, QColor> colors{{'o', at(6, 0)}, {'h', at(3, 4)}, {'b', at(4, 4)},
                                      {'s', at(12, 4)}, {'f', at(6, 5)}, {'e', at(6, 7)}};
    for (int f = 0; f < 2; ++f) {
        QStringList rows = MINI_NETIZEN;
        if (f == 1)
            rows[12] = MINI_FEET_2;
        QImage img(12, 14, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int y = 0; y < rows.size(); ++y)
            for (int x = 0; x < rows[y].size(); ++x)
                if (colors.contains(rows[y][x]))
                    img.setPixelColor(x, y, colors.value(rows[y][x]));
        _me_frames[std::size_t(f)] = img;
    }
    // Keys "0" to "2" match the look number of a chaser, "miedo" is worn under a shield and "jefe"
    // is the boss. The big versions get the prefix "grande_".
    const QList<QPair<QString, QStringList>> triples{
        {QStringLiteral("0"), {"verde_1", "verde_2", "verde_3"}},
        {QStringLiteral("1"), {"rojo_2", "rojo_3", "rojo_4"}},
        {QStringLiteral("2"), {"malware_1", "malware_2", "malware_3"}},
        {QStringLiteral("miedo"), {"metal_1", "metal_2", "blanco_2"}},
        {QStringLiteral("jefe"), {"dorado_2", "dorado_3", "dorado_4"}}};
    for (const auto& [key, tones] : triples) {
        QStringList small2 = SMALL_TANK;
        small2[10] = SMALL_WHEELS_2;
        _tanks.insert(key, {tank_frame(SMALL_TANK, tones), tank_frame(small2, tones)});
        QStringList big2 = CritterArt::TANK;
        big2[13] = BIG_WHEELS_2;
        _tanks.insert(QStringLiteral("grande_") + key,
                      {tank_frame(CritterArt::TANK, tones), tank_frame(big2, tones)});
    }
}

// ---- drawing ----

void ComeDatos::_draw_game() {
    // Later pictures cover earlier ones: walls, food, lives, chasers, boss, shots and the player
    // on top.
    _draw_walls();
    for (auto it = food.cbegin(); it != food.cend(); ++it) {
        const QPointF c = QPointF(ORIGIN) + TILE * QPointF(it.key()) + QPointF(6, 6);
        if (it.value() == QLatin1Char('.'))
            rect(c.x() - 1, c.y() - 1, 2, 2, MiniJuego::c(QStringLiteral("dorado_3")));
        else if (int(std::floor(time * 4.0)) % 2 == 0)
            sprite(QStringLiteral("escudo"), SHIELD,
                   {{'#', MiniJuego::c(QStringLiteral("noche"))},
                    {'l', MiniJuego::c(QStringLiteral("lima"))},
                    {'4', MiniJuego::c(QStringLiteral("verde_4"))}},
                   c.x() - 3, c.y() - 4);
    }
    for (int i = 0; i < LIVES; ++i) {
        const int x = 4 + 8 * i;
        rect(x, 4, 5, 5, i < lives ? tone(_color, 3) : MiniJuego::c(QStringLiteral("metal_1")));
        rect(x + 1, 6, 1, 1, MiniJuego::c(QStringLiteral("noche")));
        rect(x + 3, 6, 1, 1, MiniJuego::c(QStringLiteral("noche")));
    }
    for (const Mover& m : malware)
        _draw_tank(m);
    if (boss)
        _draw_boss();
    for (const Shot& s : shots) {
        const QPointF at(TILE * s.x, ORIGIN.y() + TILE * (s.row + 0.5));
        rect(at.x() - 3, at.y() - 1, 6, 2, MiniJuego::c(QStringLiteral("dorado_4")));
        QColor trail = MiniJuego::c(QStringLiteral("naranja_3"));
        trail.setAlphaF(0.7f);
        rect(s.dir > 0 ? at.x() - 6 : at.x() + 3, at.y() - 1, 3, 2, trail);
    }
    // The player flickers during the grace time.
    if (_safe <= 0.0 || int(std::floor(time * 12.0)) % 2 == 0) {
        const int frame = me.dir != QPoint() ? int(std::floor(time * 8.0)) % 2 : 0;
        const QPointF c = pixel_of(me);
        art_painter()->drawImage(QPointF(std::round(c.x() - 6), std::round(c.y() - 7)),
                                 _me_frames[std::size_t(frame)].mirrored(me.face < 0, false));
    }
}

void ComeDatos::_draw_walls() {
    const QColor fill = tone(QStringLiteral("cian"), 0);
    const QColor edge = tone(QStringLiteral("cian"), 2);
    for (const QPoint& w : _walls) {
        const double x = ORIGIN.x() + TILE * w.x();
        const double y = ORIGIN.y() + TILE * w.y();
        rect(x, y, TILE, TILE, fill);
        // An edge line is drawn just where a wall meets open floor. The column checks are needed
        // because is_open() wraps: the left side of column 0 would otherwise look at the last
        // column.
        if (w.y() > 0 && is_open(w + UP))
            rect(x, y, TILE, 1, edge);
        if (w.y() < ROWS - 1 && is_open(w + DOWN))
            rect(x, y + TILE - 1, TILE, 1, edge);
        if (w.x() > 0 && is_open(w + LEFT))
            rect(x, y, 1, TILE, edge);
        if (w.x() < COLS - 1 && is_open(w + RIGHT))
            rect(x + TILE - 1, y, 1, TILE, edge);
    }
}

void ComeDatos::_draw_tank(const Mover& m) {
    // In the shield's last 1.5 s the frightened colours alternate with the chaser's own, as a
    // warning.
    const bool blink_own = _shield > 0.0 && _shield <= 1.5 && int(std::floor(time * 8.0)) % 2 != 0;
    const QString key = _shield > 0.0 && !blink_own ? QStringLiteral("miedo") : QString::number(m.look);
    const int frame = m.wait > 0.0 ? 0 : int(std::floor(time * 8.0)) % 2;
    // The tank art faces left, so it is mirrored for facing right.
    const QImage img = _tanks.value(key)[std::size_t(frame)].mirrored(m.face > 0, false);
    const QPointF c = pixel_of(m);
    QPainter* p = art_painter();
    // Waiting chasers are half transparent. The opacity is put back below because later drawing
    // uses the same painter.
    p->setOpacity(m.wait > 0.0 ? 0.5 : 1.0);
    p->drawImage(QPointF(std::round(c.x() - img.width() / 2.0), std::round(c.y() - img.height() / 2.0)),
                 img);
    p->setOpacity(1.0);
}

void ComeDatos::_draw_boss() {
    const Boss& b = *boss;
    const bool blink_own = _shield > 0.0 && _shield <= 1.5 && int(std::floor(time * 8.0)) % 2 != 0;
    const QString key = QStringLiteral("grande_") +
                        (_shield > 0.0 && !blink_own ? QStringLiteral("miedo") : QStringLiteral("jefe"));
    // The wheels stand still while the boss waits or aims.
    const int frame = b.wait > 0.0 || b.aim > 0.0 ? 0 : int(std::floor(time * 6.0)) % 2;
    const QImage img = _tanks.value(key)[std::size_t(frame)].mirrored(b.face > 0, false);
    const QPointF c = boss_pixel();
    const double left = std::round(c.x() - img.width() / 2.0);
    const double top = std::round(c.y() - img.height() / 2.0);
    QPainter* p = art_painter();
    p->setOpacity(b.wait > 0.0 ? 0.5 : 1.0);
    p->drawImage(QPointF(left, top), img);
    p->setOpacity(1.0);
    // A light flickers at the muzzle while the boss aims, telling the player that a shot is
    // coming.
    if (b.aim > 0.0 && int(std::floor(time * 16.0)) % 2 == 0)
        rect(b.face < 0 ? left - 4 : left + img.width(), top + 3, 4, 3,
             MiniJuego::c(QStringLiteral("blanco_4")));
    for (int i = 0; i < BOSS_HITS; ++i)
        rect(c.x() - 7 + 5 * i, top - 4, 4, 2,
             MiniJuego::c(i < b.hits ? QStringLiteral("rojo_3") : QStringLiteral("metal_1")));
}
