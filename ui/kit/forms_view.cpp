/*
 * Keeps at most one of a list of scene items visible, and draws position dots and a sparkle in its
 * own area. Taps and the elapsed time in _process() both lead through next() to show_form(), where
 * the index changes, the clock restarts and the sparkle begins. The items are held by weak
 * pointers: one that was deleted elsewhere is skipped when visibility is applied, yet it still
 * counts as a form and keeps its dot and its turn.
 */
#include "ui/kit/forms_view.h"

#include "engine/scene_tree.h"
#include "engine/texture_draw.h"
#include "ui/arte/zeroroda_art.h"
#include "ui/kit/tap.h"

#include <QPainter>
#include <cmath>

FormsView::FormsView(const QList<QGraphicsObject*>& forms, const QColor& accent)
    : engine::Control(QStringLiteral("Formas")), _accent(accent) {
    for (QGraphicsObject* form : forms)
        _forms << QPointer<QGraphicsObject>(form);
    set_mouse_filter(MouseFilter::Pass);
    _apply_visibility();
    set_process(true);
}

// This can run more than once in the control's life, so the tap is connected once per control and
// the input hook is added only when the tree differs from the last one hooked. A second hook in
// the same tree would emit one release twice.
void FormsView::_enter_tree() {
    _clock = 0.0;
    if (!_tap_connected) {
        _tap_connected = true;
        Tap::connect_tap(this, [this] { next(); });
    }
    if (_hooked_tree != tree()) {
        _hooked_tree = tree();
        // The press goes on to what lies beneath, which then holds the mouse, so the release
        // never reaches this control by itself: hand it the release of a press it saw.
        tree()->add_input_hook(this, [this](const engine::InputEvent& ev) {
            if (ev.kind == engine::InputEvent::Kind::MouseButton && !ev.pressed &&
                ev.button == Qt::LeftButton && has_meta(Tap::FROM_META) && can_process())
                emit gui_input(ev);
            return false;
        });
    }
}

void FormsView::next() {
    if (_forms.size() < 2)
        return;
    // With three forms, index 2 goes to (2 + 1) % 3 = 0.
    show_form((_index + 1) % int(_forms.size()));
}

void FormsView::show_form(int index) {
    // A rejected index, or the one already shown, leaves the clock and the sparkle as they were.
    if (index < 0 || index >= _forms.size() || index == _index)
        return;
    _index = index;
    _clock = 0.0;
    _apply_visibility();
    flash();
}

void FormsView::flash() {
    _sparkle = SPARKLE_TIME;
    update();
}

void FormsView::_apply_visibility() {
    for (int i = 0; i < _forms.size(); ++i)
        if (_forms[i])
            _forms[i]->setVisible(i == _index);
}

void FormsView::_process(double delta) {
    _clock += delta;
    // show_form() sets the clock to zero, so time beyond FORM_TIME is dropped, not carried over.
    if (auto_advance && _clock >= FORM_TIME && _forms.size() >= 2)
        next();
    if (_sparkle > 0.0) {
        _sparkle = std::max(0.0, _sparkle - delta);
        // The step that brings the sparkle to zero also asks for a repaint, which is what removes
        // the stars.
        update();
    }
}

void FormsView::_draw(QPainter* painter) {
    const engine::Tint tint = effective_tint();
    const int n = int(_forms.size());
    if (n > 0) {
        // The last dot has no gap after it: three dots take 6 * 3 - 2 = 16 px, and in a width of
        // 101 they start at floor(42.5) = 42.
        const double row = DOT_STEP * n - 2;
        const double left = std::floor((size().width() - row) / 2.0);
        QColor dim = _accent;
        dim.setAlphaF(_accent.alphaF() * 0.3);
        for (int i = 0; i < n; ++i)
            painter->fillRect(QRectF(left + DOT_STEP * i, DOT_TOP, DOT_W, DOT_H),
                              tint.apply(i == _index ? _accent : dim));
    }
    if (_sparkle <= 0.0)
        return;
    const QImage& star = ZerorodaArt::sparkle(_sparkle > SPARKLE_TIME / 2.0 ? 2 : 1);
    const QPointF spots[] = {{0.30, 0.35}, {0.72, 0.50}, {0.45, 0.75}};
    for (const QPointF& f : spots) {
        const QPointF corner(std::floor(size().width() * f.x() - star.width() / 2.0),
                             std::floor(size().height() * f.y() - star.height() / 2.0));
        engine::draw::texture(painter, star, QRectF(corner, QSizeF(star.size())), tint);
    }
}
