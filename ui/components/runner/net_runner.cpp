/*
 * Runs an endless side-scrolling game inside one control. The state goes from listo to corriendo
 * on a press, to perdi on a crash and back through reset(). While a run is on, each visible frame
 * calls step(), which moves the player and the obstacles, spawns new ones and tests for hits. Keys
 * and touches arrive through a tree hook and the mouse through _gui_input(), and both end in
 * press(), release() and duck(), which set flags and speeds that the next step() reads. Positions
 * are in art pixels, with player_y at 0 on the ground and negative in the air; pixel_scale
 * converts them at the edges.
 */
#include "ui/components/runner/net_runner.h"

#include "client/session.h"
#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "ui/art_palette.h"
#include "ui/arte/netizen_art.h"
#include "ui/palette.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Speed an obstacle has on top of the scrolling ground. Kinds that return 0 stand still on the
// ground and move only with it.
double own_speed(const QString& kind) {
    if (kind == QLatin1String("nave"))
        return NetRunner::SHIP_SPEED;
    if (kind == QLatin1String("tanque"))
        return NetRunner::TANK_SPEED;
    return 0.0;
}
} // namespace

NetRunner::NetRunner() : engine::Control(QStringLiteral("Corredor")), _rng(Rng::unpredictable()) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Stop);
    // Keyboard focus is not needed, because keys come through the tree's input hook.
    setFocusPolicy(Qt::NoFocus);
}

// A path set in save_path wins over the shared file in the application's data folder.
QString NetRunner::save_file() {
    if (!save_path.isEmpty())
        return save_path;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/minijuegos.cfg");
}

// A file that is missing or does not parse, or a value that is not a number, counts as no record.
// A negative value is raised to 0 and a fraction is cut: 12.7 gives 12.
int NetRunner::load_best() {
    engine::ConfigFile file;
    if (file.load(save_file()) != engine::ConfigFile::Result::Ok)
        return 0;
    const QJsonValue v = file.value(SAVE_SECTION, QStringLiteral("mejor"));
    return v.isDouble() ? std::max(0, int(v.toDouble())) : 0;
}

void NetRunner::save_best(int value) {
    const QString path = save_file();
    engine::ConfigFile file;
    // Loaded before writing so that the other sections are kept when the file is saved. A missing
    // file also fails to load, but it passes the check below and is created.
    const auto loaded = file.load(path);
    // A file that exists but does not parse holds the other games' records: it is left alone
    // rather than replaced by one that keeps only this key.
    if (loaded != engine::ConfigFile::Result::Ok && QFileInfo::exists(path))
        return;
    file.set_value(SAVE_SECTION, QStringLiteral("mejor"), value);
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.save(path); // a failed write is ignored: the best stays for this session only
}

void NetRunner::_enter_tree() {
    set_custom_minimum_size(QSizeF(custom_minimum_size().width(), ART_HEIGHT * pixel_scale));
    _rng = Rng::unpredictable();
    // A look set beforehand is kept; only an empty one is asked of the session, and without a
    // session the default frames are used.
    if (look.isEmpty() && tree())
        if (auto* session = qobject_cast<Session*>(tree()->find_node(QStringLiteral("Session"))))
            look = session->my_look();
    _frames = NetizenArt::frames(look.isEmpty() ? QStringLiteral("verde") : look);
    _ducked.clear();
    _make_pictures();
    // Read before reset() at the end, which writes the record into its label.
    best = load_best();

    // Entering the tree again runs this method again; the check keeps it from adding a second set
    // of labels and a second input hook.
    if (!_score_label) {
        auto make = [this](const QString& name, const QColor& color, engine::Label::HAlign a) {
            auto* l = new engine::Label(QString(), name);
            _scale_label(l);
            l->set_font_color(color);
            l->set_h_align(a);
            l->set_mouse_filter(MouseFilter::Ignore);
            add_child(l);
            return l;
        };
        _score_label = make(QStringLiteral("Puntaje"), Palette::TEXT, engine::Label::HAlign::Right);
        _best_label =
            make(QStringLiteral("Mejor"), Palette::TEXT_DIM, engine::Label::HAlign::Right);
        _hint_label = make(QStringLiteral("Aviso"), Palette::YELLOW, engine::Label::HAlign::Center);
        _hint_label->set_autowrap(true);
        engine::Tr::follow(_hint_label, [this] { _show_hint(_hint_keys); });
        tree()->add_input_hook(this, [this](const engine::InputEvent& e) { return _on_input(e); });
    }
    // The frame update runs only while the runner shows (checked in _process): a hidden run
    // stands still and a frozen one is skipped by the tree.
    call_deferred([this] { set_process(true); });
    reset();
}

// Values below 1 become 1. It may be called before the labels exist, hence the null checks;
// _enter_tree() then builds them at the current scale.
void NetRunner::set_pixel_scale(int scale) {
    scale = std::max(1, scale);
    if (scale == pixel_scale)
        return;
    pixel_scale = scale;
    set_custom_minimum_size(QSizeF(custom_minimum_size().width(), ART_HEIGHT * pixel_scale));
    for (engine::Label* l : {_score_label, _best_label, _hint_label})
        if (l)
            _scale_label(l);
    _place_labels();
}

// The labels' letters and outline follow the art's pixel size.
void NetRunner::_scale_label(engine::Label* label) const {
    // At a scale of 3 the letters are 18 high and the outline is 6.
    label->set_font_size(6 * pixel_scale);
    label->set_outline(std::max(2, 2 * pixel_scale), ArtPalette::c(QStringLiteral("noche")));
}

// The hint is one line a key, kept as keys so that it follows a language change.
void NetRunner::_show_hint(const QStringList& keys) {
    // On a language change the argument is _hint_keys itself; assigning the list to itself leaves
    // it unchanged.
    _hint_keys = keys;
    if (!_hint_label)
        return;
    QStringList lines;
    for (const QString& key : keys)
        lines << engine::Tr::t(key);
    _hint_label->set_text(lines.join(QLatin1Char('\n')));
}

// Leaves _held alone, because press() sets it before calling this, and _gap too, because an empty
// obstacle list spawns whatever the gap is.
void NetRunner::reset() {
    state = QStringLiteral("listo");
    score = 0;
    speed = START_SPEED;
    distance = 0.0;
    player_y = 0.0;
    velocity_y = 0.0;
    obstacles.clear();
    ducking = false;
    _duck_pointers.clear();
    _new_best = false;
    _show_hint({QStringLiteral("RUNNER_START")});
    _refresh_labels();
}

// The press that starts a run also makes the first jump, since the player is then on the ground
// and not ducking. After a crash the old run is cleared first.
void NetRunner::press() {
    _held = true;
    if (state != QLatin1String("corriendo")) {
        if (state == QLatin1String("perdi"))
            reset();
        state = QStringLiteral("corriendo");
        _show_hint({});
        emit started();
    }
    // step() never lets player_y rise above 0, so this test means standing on the ground. A press
    // in the air only marks the button as held.
    if (player_y >= 0.0 && !ducking)
        velocity_y = -JUMP;
}

// Only lowers the flag; the jump itself is cut short in step().
void NetRunner::release() {
    _held = false;
}

void NetRunner::duck(bool on) {
    // Ducking can begin only during a run, while letting go works in any state.
    ducking = on && state == QLatin1String("corriendo");
}

QRectF NetRunner::duck_button() const {
    return QRectF(art_width() - DUCK_BUTTON.width() - 4, GROUND + 1, DUCK_BUTTON.width(),
                  DUCK_BUTTON.height());
}

// The button grown by 6 on both sides and 12 upwards, to be easier to hit. The 12 is added to the
// height again, so the zone ends exactly at the bottom of the art.
QRectF NetRunner::duck_zone() const {
    const QRectF b = duck_button();
    return QRectF(b.left() - 6, b.top() - 12, b.width() + 12, ART_HEIGHT - b.top() + 12);
}

// Width in art pixels: a control 960 wide at a scale of 3 shows 320.
double NetRunner::art_width() const {
    return size().width() / std::max(1, pixel_scale);
}

void NetRunner::_process(double delta) {
    if (!is_visible_in_tree())
        return;
    _clock += delta;
    // A long frame is shortened to MAX_STEP, so the game slows down for a moment instead of
    // letting an obstacle leap past the player between two hit tests.
    if (state == QLatin1String("corriendo"))
        step(std::min(delta, MAX_STEP));
    else if (_flash > 0.0) {
        _flash -= delta;
        _refresh_labels(); // the score's flash ends even after the run has
    }
    update();
}

void NetRunner::step(double dt) {
    speed = std::min(MAX_SPEED, speed + ACCEL * dt);
    const double moved = speed * dt;
    distance += moved;

    const int before = score;
    // Worked out from the whole distance, not added up step by step, so no fractions are lost.
    score = int(std::floor(distance * POINTS_PER_PX));
    // Compares the hundreds: 99 to 101 starts the flash, 101 to 102 does not, and a step that
    // jumps over the round number still counts.
    if (score / 100 != before / 100)
        _flash = FLASH_TIME;
    else
        _flash -= dt;

    // A released jump is cut once it has passed the least height, so a tap still clears it.
    if (!_held && velocity_y < -SHORT_JUMP && player_y < -MIN_JUMP)
        velocity_y = -SHORT_JUMP;
    // Ducking in the air makes the fall faster; on the ground it has no effect on gravity.
    velocity_y += GRAVITY * dt * (ducking && player_y < 0.0 ? DUCK_FALL : 1.0);
    player_y = std::min(0.0, player_y + velocity_y * dt);
    // Without this, gravity would keep adding speed while the player stands.
    if (player_y >= 0.0)
        velocity_y = 0.0;

    for (Obstacle& o : obstacles)
        o.x -= moved + own_speed(o.kind) * dt;
    obstacles.removeIf([](const Obstacle& o) { return o.x + o.w <= -4.0; });

    // Minus infinity makes an empty list spawn at once. The furthest right end is searched for
    // because the kinds move at different speeds, so the list's order need not be the order on the
    // screen.
    double last_end = -std::numeric_limits<double>::infinity();
    for (const Obstacle& o : obstacles)
        last_end = std::max(last_end, o.x + o.w);
    // With a width of 320 and a gap of 150, the next obstacle comes once the last one ends left of
    // 170, and starts at 322, just out of view.
    if (last_end < art_width() - _gap)
        _spawn(art_width() + 2);

    const QRectF me = player_box();
    for (const Obstacle& o : obstacles) {
        if (overlaps(me, hit_box(o))) {
            // The first hit ends the step; _crash() refreshes the labels itself.
            _crash();
            return;
        }
    }
    _refresh_labels();
}

void NetRunner::_spawn(double x) {
    // Repeated names are weights. At first a virus comes two times in three and a wall once; with
    // all the thresholds reached the pool has 8 entries, of which virus, wall and ship hold 2
    // each.
    QStringList pool{QStringLiteral("virus"), QStringLiteral("virus"), QStringLiteral("muro")};
    if (score >= TANKS_FROM)
        pool << QStringLiteral("tanque");
    if (score >= MALWARE_FROM)
        pool << QStringLiteral("bicho");
    if (score >= SHIPS_FROM)
        pool << QStringLiteral("nave") << QStringLiteral("nave");
    if (score >= DOUBLE_WALL_FROM)
        pool << QStringLiteral("muro");
    const QString kind = pool.at(int(_rng.next_u32() % std::uint32_t(pool.size())));

    int count = 1;
    if (kind == QLatin1String("virus") && score >= DOUBLE_VIRUS_FROM &&
        _rng.randf() < DOUBLE_VIRUS_CHANCE)
        count = 2;
    double lift = 0.0;
    if (kind == QLatin1String("bicho"))
        lift = MALWARE_LIFT;
    else if (kind == QLatin1String("nave"))
        lift = SHIP_LIFTS[_rng.next_u32() % std::uint32_t(SHIP_LIFTS.size())];

    // The picture sets the obstacle's size, so _make_pictures() must have run first, as it does in
    // _enter_tree().
    const QImage pic = _pictures.value(kind);
    for (int i = 0; i < count; ++i) {
        Obstacle o;
        o.kind = kind;
        o.w = pic.width();
        o.h = pic.height();
        // A pair stands one pixel apart: two pictures 12 wide start at x and x + 13.
        o.x = x + i * (o.w + 1);
        o.lift = lift;
        obstacles.append(o);
    }

    // Time of a full jump, up and down. The gap is drawn from 0.9 to 1.9 jump lengths plus a
    // margin, so it grows with the speed: at speed 100 and 0.6 s in the air, it lies between 72
    // and 164.
    const double air = 2.0 * JUMP / GRAVITY;
    _gap = _rng.randf_range(speed * air * 0.9 + 18.0, speed * air * 1.9 + 50.0);
}

void NetRunner::_crash() {
    state = QStringLiteral("perdi");
    _held = false;
    ducking = false;
    // An equal score is no new record, and the file is written only when the record is beaten.
    if (score > best) {
        best = score;
        _new_best = true;
        save_best(best);
    }
    _show_hint(_new_best
                   ? QStringList{QStringLiteral("RUNNER_NEW_BEST"), QStringLiteral("RUNNER_AGAIN")}
                   : QStringList{QStringLiteral("RUNNER_OVER")});
    // Emitted after the state and the record are set, so a listener reads their final values.
    emit crashed(score);
    _refresh_labels();
}

// The boxes are smaller than the pictures, so grazing a corner does not count. A 12 by 12 virus at
// x 50 is hit from 53 to 59 and over its lower 9 pixels. Only the two flying kinds and the
// fallback use lift.
QRectF NetRunner::hit_box(const Obstacle& o) {
    const double top = GROUND - o.lift - o.h;
    if (o.kind == QLatin1String("virus"))
        return QRectF(o.x + 3, GROUND - o.h + 3, o.w - 6, o.h - 3);
    if (o.kind == QLatin1String("muro"))
        return QRectF(o.x + 1, GROUND - o.h + 2, o.w - 2, o.h - 2);
    if (o.kind == QLatin1String("bicho"))
        return QRectF(o.x + 2, top + 4, o.w - 4, o.h - 6);
    if (o.kind == QLatin1String("nave"))
        return QRectF(o.x + 1, top + 2, o.w - 2, o.h - 2);
    if (o.kind == QLatin1String("tanque"))
        return QRectF(o.x + 10, GROUND - o.h + 2, o.w - 11, o.h - 2);
    return QRectF(o.x, top, o.w, o.h);
}

// Both boxes end one pixel above the feet, so ducking lowers only the top, and widens the box from
// 8 to 10.
QRectF NetRunner::player_box() const {
    if (ducking)
        return QRectF(PLAYER_X + 3, GROUND + player_y - DUCK_HEIGHT + 2, 10, DUCK_HEIGHT - 3);
    return QRectF(PLAYER_X + 4, GROUND + player_y - 18, 8, 17);
}

// The comparisons are strict: boxes that only share an edge do not collide.
bool NetRunner::overlaps(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

// ---- input ----

bool NetRunner::_on_input(const engine::InputEvent& e) {
    // A hidden or frozen runner claims no input.
    if (!is_visible_in_tree() || !can_process())
        return false;
    if (e.is_key()) {
        const bool jump = e.key == Qt::Key_Space || e.key == Qt::Key_Up || e.key == Qt::Key_W;
        const bool down = e.key == Qt::Key_Down || e.key == Qt::Key_S;
        if (!jump && !down)
            return false;
        // Key repeats are claimed but do nothing, so holding a key does not jump again on landing.
        if (e.echo)
            return true;
        if (jump)
            e.pressed ? press() : release();
        else
            duck(e.pressed);
        return true;
    }
    if (e.kind == engine::InputEvent::Kind::TouchDown) {
        if (!contains(mapFromScene(e.position)))
            return false;
        // Remembered so that lifting this finger is handled even outside the control, while
        // fingers that came down elsewhere are left alone.
        _fingers_down.insert(e.finger);
        _pointer(e.finger, true, e.position);
        return true;
    }
    if (e.kind == engine::InputEvent::Kind::TouchUp && _fingers_down.remove(e.finger)) {
        _pointer(e.finger, false, e.position);
        return true;
    }
    return false;
}

void NetRunner::_gui_input(const engine::InputEvent& e) {
    accept_event();
    // A touch already came through the input hook with its finger index.
    if (e.from_touch || e.kind != engine::InputEvent::Kind::MouseButton ||
        e.button != Qt::LeftButton)
        return;
    // The mouse uses -1 as its pointer number, to keep it apart from the fingers.
    _pointer(-1, e.pressed, e.position);
}

void NetRunner::_pointer(int finger, bool down, const QPointF& scene_pos) {
    if (down) {
        const QPointF art = mapFromScene(scene_pos) / std::max(1, pixel_scale);
        // The duck zone counts only during a run; otherwise a press there starts one.
        if (state == QLatin1String("corriendo") && duck_zone().contains(art)) {
            _duck_pointers.insert(finger);
            duck(true);
        } else {
            press();
        }
        return;
    }
    // How a pointer came down decides what lifting it does, wherever it has slid since. Ducking
    // lasts until the last duck pointer is lifted.
    if (_duck_pointers.remove(finger)) {
        if (_duck_pointers.isEmpty())
            duck(false);
    } else {
        release();
    }
}

// ---- labels ----

void NetRunner::_refresh_labels() {
    if (!_score_label)
        return;
    _score_label->set_text(QString::asprintf("%05d", score));
    _score_label->setVisible(!(state == QLatin1String("listo") && score == 0));
    // Blinks by tenths of a second: 0.35 left gives 3, odd and dim, and 0.25 gives 2, bright.
    const bool dim = _flash > 0.0 && int(std::floor(_flash * 10.0)) % 2 != 0;
    _score_label->setOpacity(dim ? 0.2 : 1.0);
    _best_label->set_text(QStringLiteral("%1 %2").arg(engine::Tr::t(QStringLiteral("RUNNER_BEST")),
                                                      QString::asprintf("%05d", best)));
    _best_label->setVisible(best > 0);
    // Placed last, because the positions depend on the new texts and on whether the score shows.
    _place_labels();
}

void NetRunner::_place_labels() {
    if (!_score_label)
        return;
    const double w = size().width();
    const double pad = 3.0 * pixel_scale;
    const QSizeF s = _score_label->minimum_size();
    _score_label->set_rect(QRectF(w - pad - s.width(), pad, s.width(), s.height()));
    const QSizeF b = _best_label->minimum_size();
    // The record sits left of the score, or takes its corner while the score is hidden. With a
    // width of 400, a scale of 2 and a score 60 wide, it ends at 322.
    const double right = _score_label->isVisible() ? w - pad - s.width() - 2 * pad : w - pad;
    _best_label->set_rect(QRectF(right - b.width(), pad, b.width(), b.height()));
    const double hint_w = std::max(0.0, std::min(w - 4 * pad, 260.0 * pixel_scale));
    // The width is set first, because the height of a wrapped text depends on it.
    _hint_label->set_size(QSizeF(hint_w, _hint_label->size().height()));
    const double hint_h = _hint_label->minimum_size().height();
    _hint_label->set_rect(QRectF((w - hint_w) / 2.0, 22.0 * pixel_scale, hint_w, hint_h));
}
