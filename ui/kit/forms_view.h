#pragma once

#include "engine/control.h"

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QPointer>

namespace engine {
class SceneTree;
}

// Shows one of several forms of an item at a time (the whole figure and the portrait of a
// netizen, say), switching every FORM_TIME seconds by itself and on a tap, with a row of position
// dots and a short sparkle at each change. The forms are items placed elsewhere, usually in the
// same showcase; this control only shows and hides them. Mouse events go on to what lies under it.
class FormsView : public engine::Control {
    Q_OBJECT
public:
    static constexpr double FORM_TIME = 2.8;
    static constexpr double SPARKLE_TIME = 0.18;
    static constexpr double DOT_W = 4, DOT_H = 2, DOT_STEP = 6, DOT_TOP = 3;

    explicit FormsView(const QList<QGraphicsObject*>& forms = {}, const QColor& accent = Qt::white);

    // Advances by itself every FORM_TIME seconds after the last change.
    bool auto_advance = true;

    int index() const { return _index; }
    int form_count() const { return int(_forms.size()); }
    QColor accent() const { return _accent; }
    // Seconds since the last change, and of sparkle left.
    double clock() const { return _clock; }
    double sparkle_left() const { return _sparkle; }

    // The following form, wrapping; nothing with fewer than two forms.
    void next();
    // Shows a form unless it is already shown; restarts the clock and the sparkle.
    void show_form(int index);
    // The sparkle alone.
    void flash();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(QPainter* painter) override;

private:
    void _apply_visibility();

    QList<QPointer<QGraphicsObject>> _forms;
    QColor _accent;
    int _index = 0;
    double _clock = 0.0;
    double _sparkle = 0.0;
    bool _tap_connected = false;
    QPointer<engine::SceneTree> _hooked_tree;
};
