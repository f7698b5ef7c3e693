/*
 * Slides a label that is wider than its control back and forth with a rest at each end, or cuts it
 * with an ellipsis when motion is reduced. layout() measures the overflow, sizes and places the
 * label and turns processing on or off; _process() then cuts frame time into fixed ticks for
 * _step(). The label's signals and set_text() all lead back to layout().
 */
#include "ui/kit/marquee_label.h"

#include "engine/label.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"

#include <cmath>

MarqueeLabel::MarqueeLabel(engine::Label* inner, const QString& name)
    : engine::Control(name), label(inner) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Ignore);
}

MarqueeLabel* MarqueeLabel::make(const QString& text, int size, const QColor& color) {
    return new MarqueeLabel(LobbyUi::plain_label(text, size, color));
}

void MarqueeLabel::_enter_tree() {
    if (!label)
        label = new engine::Label;
    if (!label->parentItem())
        add_child(label);
    // Entering a tree again must not connect the label's signals a second time.
    if (!_hooked) {
        _hooked = true;
        connect(label, &engine::Control::resized, this, &MarqueeLabel::layout);
        connect(label, &engine::Control::minimum_size_changed, this, [this] {
            update_minimum_size();
            layout();
        });
    }
    layout();
}

QSizeF MarqueeLabel::_content_minimum_size() const {
    // The minimum width is 0 so that a long text does not widen the control, which would leave
    // nothing to scroll.
    return QSizeF(0, label ? label->minimum_size().height() : 0);
}

double MarqueeLabel::overflow() const {
    if (!label)
        return 0.0;
    return std::max(0.0, label->text_width() - size().width());
}

void MarqueeLabel::_restart() {
    _offset = 0.0;
    _direction = 1;
    _rest = PAUSE;
    _pending = 0.0;
}

void MarqueeLabel::layout() {
    // Styling the label below notifies back here; one pass is enough.
    if (!label || _laying_out)
        return;
    _laying_out = true;
    const double over = overflow();
    const bool still = Motion::reduced;
    const double width = size().width();
    const bool ellipsis = still && over > 0;
    if (ellipsis != _ellipsis) {
        _ellipsis = ellipsis;
        label->set_ellipsis(ellipsis);
    }
    if (ellipsis) {
        label->set_size(QSizeF(width, size().height()));
    } else {
        // The label is at least as wide as the control, and a fractional text width is rounded up
        // so that the last letter fits.
        label->set_size(QSizeF(std::max(width, std::ceil(label->text_width())), size().height()));
    }
    // Text that fits or must stay still returns to its start; scrolling text keeps its place
    // through a new layout, limited to the new overflow.
    if (over <= 0 || still)
        _restart();
    _offset = std::clamp(_offset, 0.0, over);
    label->setPos(-std::floor(_offset), 0);
    _set_running(over > 0 && !still);
    _laying_out = false;
}

void MarqueeLabel::_set_running(bool on) {
    if (on == _running)
        return;
    _running = on;
    _pending = 0.0;
    set_process(on);
}

void MarqueeLabel::_process(double delta) {
    // Steps of 1 / SPEED s; leftover frame time carries into the next frame.
    _pending += delta;
    const double tick = 1.0 / SPEED;
    // The small tolerance keeps rounding in the summed time from delaying a due step by a frame.
    // _running is tested each time because _step() can stop the scrolling midway.
    while (_running && _pending >= tick - 1e-9) {
        _pending -= tick;
        _step();
    }
}

void MarqueeLabel::_step() {
    const double over = overflow();
    if (over <= 0) {
        _set_running(false);
        return;
    }
    // A rest is counted in ticks too, so it uses up steps without moving the label.
    if (_rest > 1e-9) {
        _rest -= 1.0 / SPEED;
        return;
    }
    // Moves one pixel, cut off at the ends: with an overflow of 40.5, an offset of 40 becomes
    // 40.5, which counts as the end, so the direction turns and a rest begins.
    _offset = std::clamp(_offset + _direction, 0.0, over);
    if (_offset <= 0.0 || _offset >= over) {
        _direction = -_direction;
        _rest = PAUSE;
    }
    label->setPos(-std::floor(_offset), 0);
}

// Works before the control is in a tree: a label created here has no parent yet and is added as a
// child by _enter_tree(). Scrolling starts over even when the text is the same.
void MarqueeLabel::set_text(const QString& text) {
    if (!label)
        label = new engine::Label;
    LobbyUi::set_plain_text(label, text);
    _restart();
    layout();
}
