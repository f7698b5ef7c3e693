#pragma once

#include "engine/control.h"
#include "ui/palette.h"

namespace engine {
class Label;
}

// A one-line label that scrolls its text back and forth when it is wider than the control:
// it rests PAUSE s at each end and slides at SPEED px per second. Under reduced motion it
// ends the text with an ellipsis instead. The inner label is public for styling.
class MarqueeLabel : public engine::Control {
    Q_OBJECT
public:
    static constexpr double PAUSE = 1.4;
    static constexpr double SPEED = 14.0;

    explicit MarqueeLabel(engine::Label* label = nullptr, const QString& name = {});
    // A marquee around a factory label of these. A marquee shows player text (names): its text
    // is always shown as typed, never translated.
    static MarqueeLabel* make(const QString& text, int size, const QColor& color = Palette::TEXT);

    engine::Label* label = nullptr;

    void set_text(const QString& text);
    double offset() const { return _offset; }
    int direction() const { return _direction; }
    double rest() const { return _rest; }
    // How far the text reaches past the control, 0 when it fits.
    double overflow() const;
    bool is_scrolling() const { return _running; }
    void layout();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    QSizeF _content_minimum_size() const override;
    void _on_resized() override { layout(); }

private:
    void _restart();
    void _step();
    void _set_running(bool on);

    double _offset = 0.0;
    int _direction = 1;
    double _rest = PAUSE;
    double _pending = 0.0; // frame time not yet spent on steps
    bool _running = false;
    bool _hooked = false;
    bool _laying_out = false;
    bool _ellipsis = false;
};
