/*
 * Remembers where the left button went down in the control's metadata and compares that point with
 * the release.
 */
#include "ui/kit/tap.h"

#include "engine/control.h"

#include <QLineF>

void Tap::connect_tap(engine::Control* control, std::function<void()> callback) {
    if (!control || !callback)
        return;
    // The control is also the connection's context, so the connection ends with it.
    QObject::connect(control, &engine::Control::gui_input, control,
                     [control, callback = std::move(callback)](const engine::InputEvent& ev) {
                         if (ev.kind != engine::InputEvent::Kind::MouseButton ||
                             ev.button != Qt::LeftButton)
                             return;
                         if (ev.pressed) {
                             control->set_meta(FROM_META, ev.position);
                             return;
                         }
                         if (!control->has_meta(FROM_META))
                             return;
                         const QPointF from = control->meta(FROM_META).toPointF();
                         // Cleared before the callback, so one press gives at most one tap. A move
                         // of (3, 4) measures 5 and counts; (6, 8) measures 10 and doesn't.
                         control->remove_meta(FROM_META);
                         if (QLineF(from, ev.position).length() <= MAX_MOVE)
                             callback();
                     });
}
