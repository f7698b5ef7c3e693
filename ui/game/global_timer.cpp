/*
 * Keeps a countdown that sync sets and _process lowers every frame; both clamp it at zero and pass
 * through _update, which writes the text, switches the warning style and fires the tick and pulse.
 * Nothing counts down before the first sync.
 */
#include "ui/game/global_timer.h"

#include "client/sound.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <cmath>

GlobalTimer::GlobalTimer(const QString& name) : engine::Label(QStringLiteral("--:--"), name) {
    set_h_align(HAlign::Center);
    set_v_align(VAlign::Center);
    _restyle();
}

void GlobalTimer::_enter_tree() {
    set_process(true);
}

void GlobalTimer::sync(double seconds) {
    _seconds = std::max(0.0, seconds);
    _synced = true;
    _update();
}

void GlobalTimer::_process(double delta) {
    if (!_synced || _seconds <= 0.0)
        return;
    _seconds = std::max(0.0, _seconds - delta);
    _update();
}

void GlobalTimer::_update() {
    // Rounds up, so 59.2 seconds still reads 01:00 and 00:00 appears only at the end. The tiny
    // subtraction keeps floating-point noise just above 10 from showing 11.
    const int whole = int(std::ceil(_seconds - 1e-9));
    set_text(QString::asprintf("%02d:%02d", whole / 60, whole % 60));
    const bool warn = _seconds <= WARNING;
    if (warn != _warning) {
        _warning = warn;
        _restyle();
    }
    const bool first = _updates++ == 0;
    // Frames outnumber seconds, so comparing with the last shown value gives one pulse per second.
    // The first update may pulse but never ticks.
    if (_warning && whole != _last_shown && whole > 0 && is_inside_tree()) {
        if (whole <= TICKING && !first) {
            ++_ticks;
            if (auto* sound = qobject_cast<Sound*>(tree()->find_node(QStringLiteral("Sound"))))
                sound->play(QStringLiteral("tic"));
        }
        if (!Motion::reduced) {
            ++_pulses;
            set_pivot(QPointF(size().width() / 2, size().height() / 2));
            set_scale_xy(QPointF(1.15, 1.15));
            engine::Tween* t = create_tween();
            t->set_trans(engine::Trans::Sine).set_ease(engine::Ease::InOut);
            t->tween_property(this, "scale_xy", QPointF(1, 1), 0.3);
        }
    }
    _last_shown = whole;
}

void GlobalTimer::_restyle() {
    const QColor c = _warning ? Palette::RED : Palette::CYAN;
    set_font_color(c);
    auto box = Palette::neon_box(c, QColor::fromRgbF(0.04f, 0.04f, 0.13f, 0.9f), 1,
                                 _warning ? 6 : 3);
    box->content_margins = QMarginsF(6, 1, 6, 1);
    add_stylebox_override(QStringLiteral("normal"), box);
}
