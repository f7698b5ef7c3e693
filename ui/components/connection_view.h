#pragma once

#include "engine/control.h"

namespace engine {
class Button;
class HBoxContainer;
class Label;
class TextureRect;
} // namespace engine
class NetRunner;
class Spinner;

// The sign-in screen's full-screen connection overlay "Conexion". The working face shows the
// logo, a spinner and the step being taken; the failed face shows why, the buttons back and
// try again, and the runner in place of the logo so the player can pass the time. It takes
// every press while it shows and never hides itself: its host hides it.
class ConnectionView : public engine::Control {
    Q_OBJECT
public:
    static inline const QString LOGO = QStringLiteral(":/assets/arte/ui/logo.png");
    static constexpr int CARD_MIN_WIDTH = 260;
    static constexpr int DETAIL_MIN_WIDTH = 240;
    static constexpr int RUNNER_MIN_WIDTH = 300;

    ConnectionView();

    NetRunner* const runner;

    void show_working(const QString& step);
    void show_failed(const QString& reason);
    bool is_failed() const;

    Spinner* spinner() const { return _spinner; }
    engine::Label* step_label() const { return _step; }
    engine::Label* detail_label() const { return _detail; }
    engine::TextureRect* logo() const { return _logo; }
    engine::HBoxContainer* buttons() const { return _buttons; }
    engine::Button* retry_button() const { return _retry; }
    engine::Button* back_button() const { return _back; }
    engine::Control* card() const { return _card; }

signals:
    void retry_pressed();
    void back_pressed();

protected:
    void _enter_tree() override;
    void _draw(QPainter* painter) override;

private:
    bool _on_key(const engine::InputEvent& event);

    Spinner* _spinner = nullptr;
    engine::Label* _step = nullptr;
    engine::Label* _detail = nullptr;
    engine::TextureRect* _logo = nullptr;
    engine::HBoxContainer* _buttons = nullptr;
    engine::Button* _retry = nullptr;
    engine::Button* _back = nullptr;
    engine::Control* _card = nullptr;
    bool _hooked = false;
};
