#pragma once

#include "engine/control.h"

#include <QColor>
#include <QPointer>

namespace engine {
class BoxContainer;
class Button;
class Label;
class PanelContainer;
class Panel;
} // namespace engine

// The client's one modal question: a dark veil over the whole screen that takes every click,
// and a centred window with a title, a message, an optional control of the caller's and the
// buttons confirm and cancel. Each screen builds its own dialog once and asks through it; a
// button hides the dialog and then answers by a signal.
class ConfirmDialog : public engine::Control {
    Q_OBJECT
public:
    static constexpr int WINDOW_MIN_WIDTH = 280;
    static constexpr int MESSAGE_MIN_WIDTH = 260;
    static const QColor& COLOR(); // the default tone

    explicit ConfirmDialog(const QString& name = QStringLiteral("ConfirmDialog"));

    // Texts may be text keys or already translated texts. The extra control (owned by the
    // dialog from now on) goes below the message; the previous question's extra is freed.
    void ask(const QString& title, const QString& message, const QString& confirm_text,
             engine::Control* extra = nullptr);
    void set_cancel_text(const QString& text);
    // Re-colours the window's frame and both buttons; later questions keep the tone.
    void set_tone(const QColor& color);
    QColor tone() const { return _tone; }

    engine::Control* window() const;
    engine::Label* title_label() const { return _title; }
    engine::Label* message_label() const { return _message; }
    engine::Button* confirm_button() const { return _confirm; }
    engine::Button* cancel_button() const { return _cancel; }
    engine::Control* extra() const { return _extra; }

    // Shows a text key translated (and kept so), or a plain text as it is.
    static void show_text(engine::Button* button, const QString& text);

signals:
    void confirmed();
    void cancelled();

private:
    void _on_confirm();
    void _on_cancel();

    engine::Panel* _veil = nullptr;
    engine::PanelContainer* _window = nullptr;
    engine::BoxContainer* _column = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _message = nullptr;
    engine::Button* _confirm = nullptr;
    engine::Button* _cancel = nullptr;
    QPointer<engine::Control> _extra;
    QColor _tone;
};
