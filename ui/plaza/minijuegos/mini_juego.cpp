/*
 * Runs a minigame's life cycle around the virtual operations that a game overrides. Entering the
 * tree builds the labels, hooks up input and calls reset(); a press or key then calls start().
 * Each frame _process() advances `time`, steps the game while it is being played, lets it place
 * its labels and asks for a repaint, for which _draw() enlarges the picture composed by
 * render_art(). Mouse, touch and keys arrive by separate routes, and `state` decides whether they
 * start a game, steer it or are ignored.
 */
#include "ui/plaza/minijuegos/mini_juego.h"

#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "ui/art_palette.h"
#include "ui/components/mini_help.h"
#include "ui/palette.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

MiniJuego::MiniJuego() : engine::Control(QStringLiteral("Juego")), accent(Palette::NEON_CYAN) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Stop);
    setFocusPolicy(Qt::NoFocus);
}

// ---- life cycle ----

void MiniJuego::reset() {
    state = QStringLiteral("listo");
    score = 0;
    _new_best = false;
    // The game clears its own world after the shared score, and the labels are refreshed last so
    // that they show the zero. `best` survives a reset.
    _reset_game();
    _set_hint(engine::Tr::t(how_to) + QStringLiteral("\n\n") +
              engine::Tr::t(QStringLiteral("MINI_TAP_START")));
    _refresh_labels();
}

// Leaves the score alone: after a loss reset() must run first, as _press() and _on_key() do, or
// the old points would carry over.
void MiniJuego::start() {
    state = QStringLiteral("jugando");
    _set_hint(QString());
    _start_game();
    _refresh_labels();
}

// Acts only while a game is being played and leaves that state at once, so a second hit in the
// same step cannot emit `finished` twice.
void MiniJuego::lose() {
    if (state != QLatin1String("jugando"))
        return;
    state = QStringLiteral("perdi");
    _lost_at = time;
    // Equalling the best is no record: with a best of 300, a score of 300 shows the plain
    // game-over text and writes nothing.
    if (score > best) {
        best = score;
        _new_best = true;
        save_best(game_id, best);
    }
    const QString over = engine::Tr::format(
        engine::Tr::t(_new_best ? QStringLiteral("MINI_NEW_BEST") : QStringLiteral("MINI_GAME_OVER")),
        {score});
    _set_hint(over + QStringLiteral("\n\n") + engine::Tr::t(QStringLiteral("MINI_TAP_AGAIN")));
    _refresh_labels();
    emit finished(score);
}

// `n` may be negative, but the score stops at zero: 10 points and -25 give 0.
void MiniJuego::add_points(int n) {
    score = std::max(0, score + n);
    _refresh_labels();
}

// ---- the minigame file ----

int MiniJuego::load_best(const QString& section) {
    engine::ConfigFile file;
    if (file.load(MiniHelp::save_file()) != engine::ConfigFile::Result::Ok)
        return 0;
    const QJsonValue v = file.value(section, BEST_KEY);
    // A missing or non-numeric entry counts as 0, a negative one too, and a fraction is cut off:
    // 12.7 reads as 12.
    return v.isDouble() ? std::max(0, int(v.toDouble())) : 0;
}

void MiniJuego::save_best(const QString& section, int value) {
    const QString path = MiniHelp::save_file();
    engine::ConfigFile file;
    // A file that exists but does not parse holds the other games' records, the runner's and
    // the help flags: it is left alone rather than replaced by one that keeps only this key.
    if (file.load(path) != engine::ConfigFile::Result::Ok && QFileInfo::exists(path))
        return;
    // The loaded file is changed in one key and written back whole, which keeps the other
    // sections.
    file.set_value(section, BEST_KEY, value);
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.save(path); // a failed write is ignored: the best stays in memory
}

// ---- colours ----

QColor MiniJuego::c(const QString& name) {
    return ArtPalette::c(name);
}

QColor MiniJuego::tone(const QString& name, int level) {
    // At equal distance the lower level wins: asked for 3 when only 1 and 5 exist, it returns 1.
    for (int step : {0, -1, 1, -2, 2}) {
        const QString key = name + QLatin1Char('_') + QString::number(level + step);
        if (ArtPalette::has(key))
            return ArtPalette::c(key);
    }
    return ArtPalette::c(QStringLiteral("metal_1"));
}

// ---- frames and drawing ----

void MiniJuego::_enter_tree() {
    // `pixel_scale`, `game_id` and `how_to` are read from here on, so they must be set before the
    // canvas enters the tree. At scale 2 the minimum size is 480 x 256.
    set_custom_minimum_size(QSizeF(ART.width() * pixel_scale, ART.height() * pixel_scale));
    best = load_best(game_id);
    // Labels and hooks are made on the first entry only; a later entry would otherwise double
    // them. The best is reloaded and the game reset each time.
    if (!_score) {
        _score = _label(6 * pixel_scale, Palette::TEXT);
        _score->setObjectName(QStringLiteral("Puntaje"));
        _best = _label(6 * pixel_scale, Palette::TEXT_DIM);
        _best->setObjectName(QStringLiteral("Mejor"));
        _hint = _label(6 * pixel_scale, Palette::YELLOW);
        _hint->setObjectName(QStringLiteral("Aviso"));
        _hint->set_h_align(engine::Label::HAlign::Center);
        _hint->set_v_align(engine::Label::VAlign::Center);
        _hint->set_autowrap(true);
        tree()->add_input_hook(this, [this](const engine::InputEvent& e) { return _on_touch(e); });
        tree()->add_unhandled_hook(this,
                                   [this](const engine::InputEvent& e) { return _on_key(e); });
    }
    set_process(true);
    reset();
}

void MiniJuego::_process(double delta) {
    // The clock also runs outside play, since the restart delay after a loss is measured with it.
    time += delta;
    if (state == QLatin1String("jugando"))
        _step(delta);
    // Comes after the step so that floating texts follow this frame's positions.
    _layout_labels();
    update();
}

QImage MiniJuego::render_art() {
    if (_canvas.size() != ART)
        _canvas = QImage(ART, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&_canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(QPoint(0, 0), ART), c(QStringLiteral("noche")));
    QColor grid = accent;
    grid.setAlphaF(0.07f);
    for (int x = 0; x < ART.width(); x += 12)
        p.fillRect(QRect(x, 0, 1, ART.height()), grid);
    for (int y = 0; y < ART.height(); y += 12)
        p.fillRect(QRect(0, y, ART.width(), 1), grid);
    // `_art` points to a local painter, so it is set only around _draw_game(); rect() and sprite()
    // do nothing at other times.
    _art = &p;
    _draw_game();
    _art = nullptr;
    const QColor scan = QColor::fromRgbF(0, 0, 0, 0.12f);
    for (int y = 0; y < ART.height(); y += 2)
        p.fillRect(QRect(0, y, ART.width(), 1), scan);
    // The veil dims the art alone. The hint is a label of its own and keeps its full colour.
    if (state != QLatin1String("jugando")) {
        QColor veil = c(QStringLiteral("noche"));
        veil.setAlphaF(0.55f);
        p.fillRect(QRect(QPoint(0, 0), ART), veil);
    }
    return _canvas;
}

void MiniJuego::_draw(QPainter* painter) {
    // Without smoothing each art pixel stays a hard square, 2 x 2 at scale 2.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF(0, 0, ART.width() * pixel_scale, ART.height() * pixel_scale),
                       render_art());
}

void MiniJuego::rect(double x, double y, double w, double h, const QColor& color) {
    if (_art)
        _art->fillRect(QRectF(x, y, w, h), color);
}

void MiniJuego::sprite(const QString& key, const QStringList& rows,
                       const QHash<QChar, QColor>& colors, double x, double y, bool flip) {
    if (!_art || rows.isEmpty())
        return;
    // Images are cached by `key` alone, and `rows` and `colors` are read only on the first draw. A
    // variant in other colours needs its own key.
    auto it = _sprites.find(key);
    if (it == _sprites.end()) {
        // The first row sets the width, so no later row may be longer. Characters without a colour
        // stay transparent.
        QImage img(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int r = 0; r < rows.size(); ++r)
            for (int col = 0; col < rows[r].size(); ++col)
                if (colors.contains(rows[r][col]))
                    img.setPixelColor(col, r, colors.value(rows[r][col]));
        it = _sprites.insert(key, img);
    }
    const QImage& img = it.value();
    const QPointF at(std::round(x), std::round(y));
    _art->drawImage(at, flip ? img.mirrored(true, false) : img);
}

engine::Label* MiniJuego::_label(int font_size, const QColor& color) {
    auto* l = new engine::Label();
    l->set_font_size(font_size);
    l->set_font_color(color);
    l->set_outline(std::max(2, 2 * pixel_scale), c(QStringLiteral("noche")));
    l->set_mouse_filter(MouseFilter::Ignore);
    add_child(l);
    return l;
}

// ---- labels ----

void MiniJuego::_place_floats(const QList<FloatText>& texts) {
    // The pool of labels grows to the longest list seen and never shrinks; after three texts, a
    // list of one hides the other two.
    while (_float_labels.size() < texts.size())
        _float_labels.append(_label(6 * pixel_scale, Palette::GREEN));
    for (int i = 0; i < _float_labels.size(); ++i) {
        engine::Label* l = _float_labels[i];
        l->setVisible(i < texts.size());
        if (i >= texts.size())
            continue;
        const FloatText& f = texts[i];
        l->set_text(f.text);
        l->set_font_color(f.good ? Palette::GREEN : Palette::RED);
        const QSizeF s = l->minimum_size();
        // Turns the art-pixel centre into a screen corner: a 40 x 12 label at (120, 64) and scale
        // 2 starts at (220, 122).
        l->set_rect(QRectF(f.at.x() * pixel_scale - s.width() / 2,
                           f.at.y() * pixel_scale - s.height() / 2, s.width(), s.height()));
    }
}

void MiniJuego::_set_hint(const QString& text) {
    if (_hint)
        _hint->set_text(text);
    _place_labels();
}

void MiniJuego::_refresh_labels() {
    if (!_score)
        return;
    _score->set_text(QString::asprintf("%05d", score));
    _best->set_text(engine::Tr::format(engine::Tr::t(QStringLiteral("MINI_BEST")), {best}));
    _place_labels();
}

void MiniJuego::_place_labels() {
    if (!_score)
        return;
    const double w = size().width();
    const double h = size().height();
    const double pad = 3.0 * pixel_scale;
    const QSizeF s = _score->minimum_size();
    _score->set_rect(QRectF(w - pad - s.width(), pad, s.width(), s.height()));
    const QSizeF b = _best->minimum_size();
    // The best sits left of the score, two pads apart. With w 480, pad 6, a score 40 wide and a
    // best 60 wide, they start at 434 and 362. Both move when the score's text changes width.
    _best->set_rect(
        QRectF(w - pad - s.width() - 2 * pad - b.width(), pad, b.width(), b.height()));
    _hint->set_rect(QRectF(4 * pad, 0, std::max(0.0, w - 8 * pad), h));
}

// ---- input ----

QPointF MiniJuego::_to_art(const QPointF& scene_pos) const {
    return mapFromScene(scene_pos) / std::max(1, pixel_scale);
}

// The press that starts a game is not passed on as a tap. Soon after a loss a press does nothing,
// so a late tap does not wipe the result.
void MiniJuego::_press(const QPointF& at) {
    if (state == QLatin1String("jugando"))
        _tap(at);
    else if (state == QLatin1String("listo"))
        start();
    else if (time - _lost_at > RESTART_DELAY) {
        reset();
        start();
    }
}

bool MiniJuego::take_input(const engine::InputEvent& e) {
    if (!is_visible_in_tree() || !can_process())
        return false;
    if (e.is_key())
        return _on_key(e);
    if (e.is_touch())
        return _on_touch(e);
    // Mouse events marked as coming from touch are refused, because _on_touch() handles the finger
    // and one tap would otherwise count twice.
    if (e.from_touch || !e.is_mouse())
        return false;
    const QPointF at = _to_art(e.position);
    if (e.kind == engine::InputEvent::Kind::MouseMotion) {
        if (e.buttons & Qt::LeftButton)
            _drag(at);
        return true;
    }
    if (e.button != Qt::LeftButton)
        return false;
    // A release is passed on in any state, so a game can drop its pointer target even after a
    // loss.
    if (!e.pressed) {
        _release(at);
        return true;
    }
    _press(at);
    return true;
}

void MiniJuego::_gui_input(const engine::InputEvent& e) {
    if (take_input(e))
        accept_event();
}

bool MiniJuego::_on_touch(const engine::InputEvent& e) {
    if (!e.is_touch() || !is_visible_in_tree() || !can_process())
        return false;
    const QPointF local = mapFromScene(e.position);
    const QPointF at = local / std::max(1, pixel_scale);
    switch (e.kind) {
    case engine::InputEvent::Kind::TouchDown:
        // Only the first contact must lie on the canvas. Drags and releases are delivered from
        // outside too, so a finger that slides off keeps steering, but they are claimed only when
        // inside.
        if (!contains(local))
            return false;
        _press(at);
        return true;
    case engine::InputEvent::Kind::TouchDrag:
        _drag(at);
        return contains(local);
    default:
        _release(at);
        return contains(local);
    }
}

bool MiniJuego::_on_key(const engine::InputEvent& e) {
    if (!e.is_key() || !is_visible_in_tree() || !can_process())
        return false;
    if (state == QLatin1String("jugando"))
        return _key(e);
    // Outside play only a fresh press counts; a key still held from the lost game repeats as an
    // echo and is ignored. The delay applies before the first game too: `_lost_at` starts at 0, so
    // a key at time 0.4 does nothing.
    const bool go = e.key == Qt::Key_Space || e.key == Qt::Key_Return || e.key == Qt::Key_Enter;
    if (!go || !e.pressed || e.echo || time - _lost_at <= RESTART_DELAY)
        return false;
    if (state == QLatin1String("perdi"))
        reset();
    start();
    return true;
}
