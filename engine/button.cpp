/*
 * A push or toggle button is painted from theme boxes, with its text held by a child Label and its
 * icon drawn by hand. Input, hover and setter calls change a few flags, from which draw_state
 * derives one state; _restyle remembers that state and hands its colours to the label. Sizes
 * travel upwards: a new label or icon size updates the button's own minimum, then places the label
 * again. _draw relies on that placement, because with text present it works out the icon's
 * position from the label's.
 */
#include "engine/button.h"

#include "engine/label.h"
#include "engine/tint_cache.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace engine {

Button::Button(const QString& text, const QString& name) : Control(name) {
    setFocusPolicy(Qt::NoFocus);
    _label = new Label(text, "_Texto");
    _label->set_h_align(Label::HAlign::Center);
    _label->set_v_align(Label::VAlign::Center);
    add_child(_label);
    // Connected before the first _restyle, so a font size that changes the label's minimum there
    // already reaches the button's own minimum.
    connect(_label, &Control::minimum_size_changed, this, [this] {
        update_minimum_size();
        _place_label();
    });
    _restyle();
}

void Button::set_text(const QString& text) {
    _label->set_text(text);
}
void Button::set_text_key(const QString& key, const QVariantMap& args) {
    _label->set_text_key(key, args);
}
void Button::set_text_with(std::function<QString()> compose) {
    _label->set_text_with(std::move(compose));
}
QString Button::text() const {
    return _label->text();
}

void Button::set_icon(const QImage& icon) {
    _icon = icon;
    update_minimum_size();
    _place_label();
    update();
}

void Button::set_icon_above(bool on) {
    _icon_above = on;
    update_minimum_size();
    _place_label();
}

// The early return keeps toggled to real changes. Toggle mode is not checked: outside it _on is
// still stored and signalled, but draw_state ignores it.
void Button::set_pressed(bool on) {
    if (on == _on)
        return;
    _on = on;
    _restyle();
    emit toggled(on);
}

void Button::set_pressed_no_signal(bool on) {
    _on = on;
    _restyle();
}

void Button::set_disabled(bool on) {
    _disabled = on;
    // Forgetting the press means a release that arrives later, even after enabling again, finds
    // _down false and emits neither button_up nor pressed.
    if (on)
        _down = false;
    _restyle();
}

void Button::set_flat(bool on) {
    _flat = on;
    update();
}

void Button::set_hand_cursor(bool on) {
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Button::set_touch_margin(double px) {
    // Must come before _margin changes, because boundingRect and shape both depend on it and the
    // scene has to let go of the old bounds first.
    prepareGeometryChange();
    _margin = std::max(0.0, px);
}

QRectF Button::_hit_rect() const {
    return local_rect().adjusted(-_margin, -_margin, _margin, _margin);
}

QRectF Button::boundingRect() const {
    // Both parts are needed: the theme boxes may paint beyond the rect, and the touch margin may
    // reach further than they do. shape() uses the hit rect alone, so a painted glow does not
    // widen the clickable area.
    return _hit_rect() | Control::boundingRect();
}

QPainterPath Button::shape() const {
    QPainterPath p;
    p.addRect(_hit_rect());
    return p;
}

Button::State Button::draw_state() const {
    if (_disabled)
        return State::Disabled;
    // A switched-on toggle looks the same as a held button: with _toggle and _on set and the
    // pointer over it, the result is HoverPressed even though nothing is held down.
    const bool pressed = _down || (_toggle && _on);
    if (pressed)
        return _hover ? State::HoverPressed : State::Pressed;
    return _hover ? State::Hover : State::Normal;
}

static QString box_name(Button::State s) {
    switch (s) {
    case Button::State::Hover:
        return QStringLiteral("hover");
    case Button::State::Pressed:
        return QStringLiteral("pressed");
    case Button::State::HoverPressed:
        return QStringLiteral("hover_pressed");
    case Button::State::Disabled:
        return QStringLiteral("disabled");
    default:
        return QStringLiteral("normal");
    }
}

void Button::_restyle() {
    // Stored so that _draw can notice a state that moved on without a restyle, as set_toggle_mode
    // allows. Hover reads "font_hover_color" from the theme, while Normal reads plain
    // "font_color".
    _shown_state = draw_state();
    const QString state = box_name(_shown_state);
    const QString color_name = _shown_state == State::Normal
                                   ? QStringLiteral("font_color")
                                   : QStringLiteral("font_%1_color").arg(state);
    // The label gets its colour under the same name in every state, so it needs no knowledge of
    // button states. These setters return early on an equal value, so a hover that changes colour
    // alone does not measure the layout again.
    _label->add_color_override("font_color", theme_color(color_name));
    _label->add_font_size_override("font_size", theme_font_size("font_size"));
    _label->add_constant_override("outline_size", theme_constant("outline_size"));
    _label->add_color_override("font_outline_color", theme_color("font_outline_color"));
    update();
}

QStringList Button::_drawn_boxes() const {
    // Every state's box: a hover's wider glow is then inside the bounds before it shows.
    return {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("pressed"),
            QStringLiteral("hover_pressed"), QStringLiteral("disabled")};
}

void Button::_on_theme_changed() {
    _restyle();
}

// Text of 40x16 with a 20x20 icon and a separation of 4 needs 64x20 side by side, or 40x40 with
// the icon above. The "normal" box's minimum is added whatever the state, so hovering or pressing
// does not resize the button.
QSizeF Button::_content_minimum_size() const {
    QSizeF content = _label->text().isEmpty() ? QSizeF() : _label->minimum_size();
    if (!_icon.isNull()) {
        const int sep = content.isEmpty() ? 0 : theme_constant("h_separation");
        if (_icon_above)
            content = QSizeF(std::max(content.width(), double(_icon.width())),
                             content.height() + sep + _icon.height());
        else
            content = QSizeF(content.width() + sep + _icon.width(),
                             std::max(content.height(), double(_icon.height())));
    }
    if (StyleRef box = theme_stylebox("normal"))
        content += box->minimum_size();
    return content;
}

void Button::_place_label() {
    QRectF r = local_rect();
    if (StyleRef box = theme_stylebox("normal"))
        r = r.marginsRemoved(box->content_margins);
    // Icon, gap and text are centred as one group. With an inner width of 100, text 40, icon 20
    // and gap 4, the group starts at floor(36 / 2) = 18 and the label at 42; _draw subtracts the
    // same gap and icon width to get back to 18.
    if (!_icon.isNull() && !_label->text().isEmpty()) {
        const int sep = theme_constant("h_separation");
        const QSizeF text = _label->minimum_size();
        if (_icon_above) {
            const double top =
                r.top() + std::floor((r.height() - text.height() - sep - _icon.height()) / 2);
            r.setTop(top + _icon.height() + sep);
            r.setHeight(text.height());
        } else {
            const double left =
                r.left() + std::floor((r.width() - text.width() - sep - _icon.width()) / 2);
            r.setLeft(left + _icon.width() + sep);
            r.setWidth(text.width());
        }
    }
    _label->set_rect(QRectF(std::round(r.x()), std::round(r.y()), std::round(r.width()),
                            std::round(r.height())));
}

void Button::_draw(QPainter* painter) {
    if (_shown_state != draw_state())
        _restyle();
    const Tint tint = effective_tint();
    if (!_flat) {
        if (StyleRef box = theme_stylebox(box_name(_shown_state)))
            box->draw(painter, local_rect(), tint);
    }
    if (_icon.isNull())
        return;
    QRectF r = local_rect();
    if (StyleRef box = theme_stylebox("normal"))
        r = r.marginsRemoved(box->content_margins);
    const bool has_text = !_label->text().isEmpty();
    QPointF at;
    if (!has_text) {
        at = QPointF(r.center().x() - _icon.width() / 2.0, r.center().y() - _icon.height() / 2.0);
    } else if (_icon_above) {
        at = QPointF(r.center().x() - _icon.width() / 2.0,
                     _label->pos().y() - _icon.height() - theme_constant("h_separation"));
    } else {
        at = QPointF(_label->pos().x() - _icon.width() - theme_constant("h_separation"),
                     r.center().y() - _icon.height() / 2.0);
    }
    // Halves the first three factors and leaves the fourth at 1, so a disabled icon is dimmed but
    // not faded.
    const Tint icon_tint = _disabled ? tint * Tint(0.5f, 0.5f, 0.5f, 1) : tint;
    painter->drawImage(QPointF(std::floor(at.x()), std::floor(at.y())),
                       TintCache::tinted(_icon, icon_tint));
}

void Button::_gui_input(const InputEvent& ev) {
    if (_disabled)
        return;
    if (ev.kind == InputEvent::Kind::MouseButton && ev.button == Qt::LeftButton) {
        if (ev.pressed) {
            _down = true;
            // A press starts as inside, so a click without any motion in between still fires.
            _inside = true;
            _restyle();
            emit button_down();
        } else if (_down) {
            // Cleared before the signals, so their handlers already see is_down() as false. A
            // toggle then flips ahead of pressed, giving the order button_up, toggled, pressed,
            // and a pressed handler reads the new is_pressed().
            _down = false;
            _restyle();
            emit button_up();
            // Where the pointer last moved decides, not where it was let go: a press moved
            // away (or cancelled with a far-off motion) does not fire.
            if (_inside) {
                if (_toggle)
                    set_pressed(!_on);
                emit pressed();
            }
        }
    } else if (ev.kind == InputEvent::Kind::MouseMotion && _down) {
        // The position comes in scene coordinates, and the test includes the touch margin.
        // Updating _hover here as well lets the look change while the button is still held, from
        // HoverPressed to Pressed as the pointer leaves.
        _inside = _hit_rect().contains(mapFromScene(ev.position));
        if (_inside != _hover) {
            _hover = _inside;
            _restyle();
        }
    }
}

void Button::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    Control::hoverEnterEvent(event);
    _hover = true;
    _restyle();
}

void Button::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    Control::hoverLeaveEvent(event);
    _hover = false;
    _restyle();
}

} // namespace engine
