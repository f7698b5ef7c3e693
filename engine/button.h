#pragma once

#include "engine/control.h"

#include <QImage>

#include <functional>

namespace engine {

class Label;

// A push or toggle button. Its look comes from the theme per state ("normal", "hover",
// "pressed", "hover_pressed", "disabled" boxes and the matching "font_*_color"s); an icon may
// sit before or above the text. It fires `pressed` when the left button (or a finger) is let go
// over it after going down on it; a press moved away (as when a list starts to scroll) does not
// fire. The hit area may be grown beyond the drawn rect by `touch_margin`.
class Button : public Control {
    Q_OBJECT
public:
    enum class State { Normal, Hover, Pressed, HoverPressed, Disabled };

    explicit Button(const QString& text = {}, const QString& name = {});

    void set_text(const QString& text);
    void set_text_key(const QString& key, const QVariantMap& args = {});
    // The label's text from `compose`, asked again after every language change.
    void set_text_with(std::function<QString()> compose);
    QString text() const;
    Label* label() const { return _label; }
    void set_icon(const QImage& icon);
    void set_icon_above(bool on);
    void set_toggle_mode(bool on) { _toggle = on; }
    bool is_toggle_mode() const { return _toggle; }
    void set_pressed(bool on); // toggle state; emits toggled when it changes
    void set_pressed_no_signal(bool on);
    bool is_pressed() const { return _on; }
    void set_disabled(bool on);
    bool is_disabled() const { return _disabled; }
    void set_flat(bool on);
    void set_hand_cursor(bool on);
    void set_touch_margin(double px);
    double touch_margin() const { return _margin; }
    void set_font_size(int px) { add_font_size_override("font_size", px); }
    bool is_hovered() const { return _hover; }
    bool is_down() const { return _down; }
    State draw_state() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

signals:
    void pressed();
    void toggled(bool on);
    void button_down();
    void button_up();

protected:
    QString _theme_type() const override { return QStringLiteral("Button"); }
    QSizeF _content_minimum_size() const override;
    void _draw(QPainter* painter) override;
    void _gui_input(const InputEvent& event) override;
    void _on_resized() override { _place_label(); }
    void _on_theme_changed() override;
    QStringList _drawn_boxes() const override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void _restyle();
    void _place_label();
    QRectF _hit_rect() const;

    Label* _label;
    QImage _icon;
    bool _icon_above = false;
    bool _toggle = false;
    bool _on = false;
    bool _disabled = false;
    bool _flat = false;
    bool _down = false;
    bool _hover = false;
    bool _inside = false;
    double _margin = 0.0;
    State _shown_state = State::Normal;
};

} // namespace engine
