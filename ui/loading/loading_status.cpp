/*
 * Shows one seat's load state as a small picture beside a label. LoadingStatus holds the clock and
 * the ready flag, and its spinner child reads both through a back pointer each time it paints,
 * keeping no state of its own. A change therefore shows only after update() is called on the
 * spinner: _process() does so while loading, set_ready() once more at the switch.
 */
#include "ui/loading/loading_status.h"

#include "engine/label.h"
#include "engine/tween.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>

#include <cmath>

namespace {

// The 14 x 14 picture: eight dots turning while loading, a check mark once ready.
class Spinner : public engine::Control {
public:
    explicit Spinner(const LoadingStatus* owner) : engine::Control(QStringLiteral("Giro")), _owner(owner) {
        set_custom_minimum_size(QSizeF(LoadingStatus::SPINNER, LoadingStatus::SPINNER));
        set_mouse_filter(MouseFilter::Ignore);
        set_v_size_flags(SHRINK_CENTER);
    }

protected:
    void _draw(QPainter* p) override {
        if (_owner->ready_now()) {
            const QColor c = Palette::lightened(Palette::GREEN, 0.2);
            static constexpr QPoint CHECK[] = {{2, 7}, {4, 9}, {6, 11}, {8, 9},
                                               {10, 7}, {12, 5}, {14, 3}};
            for (const QPoint& at : CHECK)
                p->fillRect(QRectF(at.x() - 1, at.y() - 1, 2, 2), c);
            return;
        }
        // Ten steps a second, so a full turn takes 0.8 s: at 1.25 s, 12 % 8 gives dot 4. With
        // reduced motion the head stays on dot 0.
        const int head = Motion::reduced ? 0 : int(std::floor(10.0 * _owner->clock())) % 8;
        for (int i = 0; i < 8; ++i) {
            const double a = 2.0 * M_PI * i / 8.0;
            const QPointF at(std::floor(7 + 5 * std::cos(a)), std::floor(7 + 5 * std::sin(a)));
            QColor c = Palette::NEON_CYAN;
            // Dots fade with their distance from the head, wrapped into 0 to 7. The extra + 8 is
            // needed because C++ keeps the sign of a negative remainder: dot 1 with head 3 gives
            // -2, then 6, and an alpha of 0.3625.
            c.setAlphaF(float(1.0 - 0.85 * (((i - head) % 8 + 8) % 8) / 8.0));
            p->fillRect(QRectF(at.x() - 1, at.y() - 1, 2, 2), c);
        }
    }

private:
    const LoadingStatus* _owner;
};

} // namespace

LoadingStatus::LoadingStatus(const QString& name) : engine::HBoxContainer(name) {
    set_separation(6);
    set_alignment(engine::BoxContainer::Align::End);
    set_custom_minimum_size(QSizeF(MIN_WIDTH, 0));
    _spinner = new Spinner(this);
    add_child(_spinner);
    _label = LobbyUi::label(QStringLiteral("LOADING_CONNECTING"), 10, Palette::NEON_CYAN);
    _label->set_name(QStringLiteral("Texto"));
    add_child(_label);
}

void LoadingStatus::_process(double delta) {
    _time += delta;
    if (!_ready)
        _spinner->update();
}

void LoadingStatus::set_ready() {
    if (_ready)
        return;
    // Set before the signal, so that a slot asking ready_now() gets true and a nested call returns
    // at once.
    _ready = true;
    emit became_ready();
    _label->set_text_key(QStringLiteral("LOADING_READY"));
    _label->set_font_color(Palette::lightened(Palette::GREEN, 0.2));
    _spinner->update();
    if (Motion::reduced)
        return;
    // The pop shrinks around the picture's centre.
    _spinner->set_pivot(QPointF(SPINNER / 2.0, SPINNER / 2.0));
    _spinner->set_scale_xy(QPointF(1.8, 1.8));
    Motion::tween(_spinner)
        ->tween_property(_spinner, "scale_xy", QPointF(1, 1), 0.25)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
}
