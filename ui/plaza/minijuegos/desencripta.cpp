/*
 * Runs a repeat-the-sequence game as a cycle of three phases. _new_round lengthens the sequence
 * and enters "mirar", where _step flashes it against _phase_time and then hands over with
 * "repetir". Taps and keys both end in press_node, which checks one entry at a time; the last
 * right press enters "bien", and _step opens the next round after a pause. A wrong press calls
 * lose instead. The drawing methods only read the sequence, the phase and the lit or wrong node.
 */
#include "ui/plaza/minijuegos/desencripta.h"

#include "engine/label.h"
#include "engine/tr.h"
#include "ui/palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The digits 1 to 4 in a 3 x 5 font.
const std::array<std::array<const char*, 5>, 4> DIGITS{{
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"},
}};
} // namespace

// The index of a node is its identity: the sequence stores it, and digit key i + 1 selects it. The
// order also matters for drawing, since even entries share the lock's x (120) and odd entries its
// y (66), which lets every wire be a straight bar. The table is built on the first call.
const std::array<Desencripta::Node, 4>& Desencripta::NODES() {
    static const std::array<Node, 4> nodes{{
        {QPointF(120, 30), QStringLiteral("cian"), Qt::Key_Up},
        {QPointF(172, 66), QStringLiteral("magenta"), Qt::Key_Right},
        {QPointF(120, 102), QStringLiteral("dorado"), Qt::Key_Down},
        {QPointF(68, 66), QStringLiteral("verde"), Qt::Key_Left},
    }};
    return nodes;
}

Desencripta::Desencripta() : _rng(Rng::unpredictable()) {
    game_id = QStringLiteral("desencripta");
    accent = Palette::NEON_CYAN;
    how_to = QStringLiteral("MINI_HOW_DESENCRIPTA");
    _info = _label(6 * pixel_scale, Palette::TEXT_DIM);
    _info->setObjectName(QStringLiteral("Info"));
    _info->set_h_align(engine::Label::HAlign::Center);
}

// Each added entry takes 0.02 s off the flash: 0.48 s at length 1, 0.40 s at length 5. The floor
// of 0.22 s is reached at length 14 and keeps longer sequences visible.
double Desencripta::on_time(int n) {
    return std::max(0.22, 0.5 - 0.02 * n);
}

// Serves both drawing and tapping, so the two cannot drift apart. Node 0, centred on (120, 30),
// spans x 105 to 135 and y 21 to 39.
QRectF Desencripta::node_rect(int i) {
    const QPointF c = NODES()[std::size_t(i)].centre;
    return QRectF(c.x() - NODE_SIZE.width() / 2, c.y() - NODE_SIZE.height() / 2, NODE_SIZE.width(),
                  NODE_SIZE.height());
}

// ---- rules ----

void Desencripta::_reset_game() {
    sequence.clear();
    phase = QStringLiteral("mirar");
    _lit = -1;
    _lit_left = 0.0;
    _wrong = -1;
    if (_info)
        _info->set_text(QString());
}

void Desencripta::_start_game() {
    sequence.clear();
    _wrong = -1;
    _new_round();
}

// Appends to the old sequence rather than replacing it, so the player repeats everything seen so
// far plus one new node.
void Desencripta::_new_round() {
    sequence.append(int(_rng.randi_range(0, 3)));
    phase = QStringLiteral("mirar");
    _shown = 0;
    // The clock starts below zero and the first flash waits for it to reach 0, which gives the
    // opening pause without a separate timer.
    _phase_time = -START_PAUSE;
    _input = 0;
    _set_info(QStringLiteral("MINI_DEC_WATCH"), int(sequence.size()), Palette::TEXT_DIM);
}

void Desencripta::_light(int node, double seconds) {
    _lit = node;
    _lit_left = seconds;
}

void Desencripta::_step(double delta) {
    _phase_time += delta;
    // The light runs out before the phase logic looks at it, so a flash that ends in this step
    // does not hold up the next one until the following step.
    if (_lit >= 0) {
        _lit_left -= delta;
        if (_lit_left <= 0.0)
            _lit = -1;
    }
    const int n = int(sequence.size());
    if (phase == QLatin1String("mirar")) {
        // Flash k is due at k * slot(n). For n = 3 a slot is 0.44 + 0.14 = 0.58 s, so flashes
        // start at 0, 0.58 and 1.16 s. Waiting for _lit to clear keeps flashes from overlapping
        // when steps are long, and at most one starts per step.
        if (_phase_time >= 0.0 && _lit < 0 && _phase_time >= _shown * slot(n)) {
            // The handover takes one more slot, at 1.74 s for n = 3, so the last flash is out
            // before the player may press.
            if (_shown == n) {
                phase = QStringLiteral("repetir");
                _set_info(QStringLiteral("MINI_DEC_TURN"), n, Palette::GREEN);
            } else {
                _light(sequence.at(_shown), on_time(n));
                ++_shown;
            }
        }
    } else if (phase == QLatin1String("bien") && _phase_time > SOLVED_PAUSE) {
        _new_round();
    }
}

// Presses during the show or the solved pause are ignored. The guard also keeps _input a valid
// index: the last right press leaves "repetir", so no further press can read past the end of the
// sequence.
void Desencripta::press_node(int i) {
    if (state != QLatin1String("jugando") || phase != QLatin1String("repetir"))
        return;
    const int expected = sequence.at(_input);
    if (i != expected) {
        // Remembered so that _draw_node can flicker the node until the next reset or start.
        _wrong = i;
        // The message names the node that was due, not the one pressed; for node 0 the key is
        // MINI_NODE_CIAN.
        const QString name = engine::Tr::t(QStringLiteral("MINI_NODE_") +
                                           NODES()[std::size_t(expected)].tone.toUpper());
        _set_info(QStringLiteral("MINI_DEC_WRONG"), name, Palette::RED);
        lose();
        return;
    }
    _light(i, ECHO_TIME);
    ++_input;
    if (_input == sequence.size()) {
        add_points(int(sequence.size()));
        phase = QStringLiteral("bien");
        // Restarts the clock so that SOLVED_PAUSE counts from this press.
        _phase_time = 0.0;
        _set_info(QStringLiteral("MINI_DEC_DONE"), int(sequence.size()), Palette::GREEN);
    }
}

// ---- input ----

void Desencripta::_tap(const QPointF& at) {
    for (int i = 0; i < 4; ++i) {
        // Taps may miss by 3 pixels on each side, the same margin as the glow. The nodes are far
        // enough apart that the enlarged areas do not meet.
        if (node_rect(i).adjusted(-3, -3, 3, 3).contains(at)) {
            press_node(i);
            return;
        }
    }
}

bool Desencripta::_key(const engine::InputEvent& e) {
    for (int i = 0; i < 4; ++i) {
        const bool digit = e.key == Qt::Key_1 + i; // the main row and the keypad alike
        if (e.key != NODES()[std::size_t(i)].arrow_key && !digit)
            continue;
        // Only a fresh press counts, so holding a key cannot enter the same node twice. Releases
        // and repeats still return true.
        if (e.pressed && !e.echo)
            press_node(i);
        return true;
    }
    return false;
}

// ---- labels ----

void Desencripta::_set_info(const QString& key, const QVariant& arg, const QColor& color) {
    _info->set_text(engine::Tr::format(engine::Tr::t(key), {arg}));
    _info->set_font_color(color);
    // The new text may have another width, so the label has to be centred again.
    _layout_labels();
}

void Desencripta::_layout_labels() {
    if (!_info)
        return;
    const QSizeF s = _info->minimum_size();
    const double w = size().width();
    const double y = size().height() - 2.0 * pixel_scale - s.height();
    _info->set_rect(QRectF(std::round((w - s.width()) / 2.0), std::round(y), s.width(), s.height()));
}

// ---- drawing ----

void Desencripta::_draw_game() {
    // The wires run from centre to centre, so they go first and the nodes and the lock cover their
    // ends.
    _draw_wires();
    for (int i = 0; i < 4; ++i)
        _draw_node(i);
    _draw_lock();
    _draw_progress();
}

void Desencripta::_draw_wires() {
    for (int i = 0; i < 4; ++i) {
        const Node& n = NODES()[std::size_t(i)];
        QColor color = _lit == i ? tone(n.tone, 3) : tone(n.tone, 0);
        if (_lit != i)
            color.setAlphaF(0.8f);
        const QPointF a = LOCK;
        const QPointF b = n.centre;
        // Even nodes sit above or below the lock and get a vertical bar, odd ones a horizontal
        // bar. The min and abs make it work in either direction: wire 0 runs from y 30 down 36
        // pixels to 66.
        if (i % 2 == 0)
            rect(a.x() - 1, std::min(a.y(), b.y()), 2, std::abs(b.y() - a.y()), color);
        else
            rect(std::min(a.x(), b.x()), a.y() - 1, std::abs(b.x() - a.x()), 2, color);
    }
}

void Desencripta::_draw_node(int i) {
    const Node& n = NODES()[std::size_t(i)];
    const QRectF r = node_rect(i);
    const bool on = _lit == i;
    const QColor body = on ? tone(n.tone, 3) : tone(n.tone, 0);
    if (on) {
        QColor glow = body;
        glow.setAlphaF(0.25f);
        rect(r.x() - 3, r.y() - 3, r.width() + 6, r.height() + 6, glow);
    }
    rect(r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2, c(QStringLiteral("noche")));
    rect(r.x(), r.y(), r.width(), r.height(), body);
    rect(r.x() + 2, r.y() + 2, r.width() - 4, r.height() - 4,
         Palette::darkened(body, on ? 0.25 : 0.45));
    for (int sx : {4, 9, 14, 19, 24}) {
        rect(r.x() + sx, r.y() - 3, 2, 2, c(QStringLiteral("metal_2")));
        rect(r.x() + sx, r.bottom() + 1, 2, 2, c(QStringLiteral("metal_2")));
    }
    if (_wrong == i) {
        QColor red = c(QStringLiteral("rojo_3"));
        // The red overlay switches between strong and faint six times a second.
        red.setAlphaF(int(std::floor(time * 6.0)) % 2 == 0 ? 0.7f : 0.3f);
        rect(r.x(), r.y(), r.width(), r.height(), red);
    }
    QColor box = c(QStringLiteral("noche"));
    box.setAlphaF(0.6f);
    rect(r.x() + 2, r.y() + 2, 5, 7, box);
    _draw_digit(i + 1, int(r.x()) + 3, int(r.y()) + 3,
                c(on ? QStringLiteral("luna") : QStringLiteral("metal_2")));
}

// Accepts 1 to 4 only; the digit indexes the table directly, without a check.
void Desencripta::_draw_digit(int digit, int x, int y, const QColor& color) {
    const auto& rows = DIGITS[std::size_t(digit - 1)];
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 3; ++col)
            if (rows[std::size_t(r)][col] == '#')
                rect(x + col, y + r, 1, 1, color);
}

void Desencripta::_draw_lock() {
    const bool open = phase == QLatin1String("bien");
    QColor color = c(QStringLiteral("metal_2"));
    if (state == QLatin1String("perdi"))
        color = c(QStringLiteral("rojo_3"));
    else if (open)
        color = c(QStringLiteral("verde_3"));
    const double cx = LOCK.x();
    const double cy = LOCK.y();
    // When solved, the shackle rises 3 pixels and its right post shrinks to a stub.
    const double lift = open ? 3 : 0;
    rect(cx - 6, cy - 13 - lift, 12, 2, color); // the shackle's bar
    rect(cx - 6, cy - 11 - lift, 2, 8, color);  // its left post
    if (open)
        rect(cx + 4, cy - 8, 2, 2, color); // the right post cut to a stub: the shackle stands open
    else
        rect(cx + 4, cy - 11, 2, 8, color);
    rect(cx - 9, cy - 7 + 1, 18, 14, c(QStringLiteral("noche")));
    rect(cx - 8, cy - 6 + 1, 16, 12, color);
    rect(cx - 8, cy - 6 + 1, 16, 2, Palette::lightened(color, 0.3));
    rect(cx - 1, cy + 2, 2, 5, c(QStringLiteral("noche")));
}

void Desencripta::_draw_progress() {
    const int n = int(sequence.size());
    // Dots stand 3 pixels apart around x = 120; four of them start at 114, 117, 120 and 123. Those
    // already repeated turn green, and all of them do once the round is solved.
    const double x0 = 120.0 - 1.5 * n;
    for (int k = 0; k < n; ++k) {
        const bool done = phase == QLatin1String("bien") ||
                          (phase == QLatin1String("repetir") && k < _input);
        rect(x0 + 3 * k, 77, 2, 2, c(done ? QStringLiteral("verde_3") : QStringLiteral("metal_1")));
    }
}
