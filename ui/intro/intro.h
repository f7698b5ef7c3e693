#pragma once

#include "engine/control.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace engine {
class AnimatedSprite;
class Label;
} // namespace engine
class IntroLogo;
class Session;

// The first screen: a pixel logo that is scanned in, glitches, shines and is knocked by a
// running netizen, while a saved sign-in is restored and connected beside it. When the show
// ends or the player skips it (any press, touch or free key), it waits up to SIGN_IN_WAIT for
// a restore still in progress, fades, and hands over to the main lobby when the server
// welcomed the player, else to the sign-in screen. It shows no error of its own.
class Intro : public engine::Control {
    Q_OBJECT
public:
    static constexpr const char* LOGO = ":/assets/arte/ui/logo.png";
    static constexpr int BAND = 6;
    static constexpr double FRAME = 1.0 / 30.0;
    static constexpr double SHINE_STEP = 12.0;
    static constexpr const char* SUBTITLE = "CIBERSEGURIDAD";
    static constexpr int NETIZEN_ZOOM = 2;
    static constexpr double RUN_STEP = 7.0;
    static constexpr double SIGN_IN_WAIT = 10.0;
    static constexpr double FOCUS_WAIT = 4.0;
    static constexpr double FADE_STEP = 0.07;
    static inline const QList<QList<int>> GLITCH = {
        {0, 4, -6, 0, 3}, {-3, 0, 5, -2, 0}, {2, -4, 0, 3, -1}};

    Intro();

    // Ends the show at once (what a skip does); runs once.
    void finish();

    IntroLogo* logo() const { return _logo; }
    engine::Label* subtitle() const { return _subtitle; }
    engine::AnimatedSprite* runner() const { return _runner; }
    bool is_done() const { return _done; }
    bool is_signing_in() const { return _signing_in; }
    bool is_signed() const { return _signed; }

protected:
    void _enter_tree() override;
    void _gui_input(const engine::InputEvent& event) override;
    void _on_resized() override;

private:
    // Runs `next` after `seconds` of the show; nothing once the show is over.
    void _after(double seconds, std::function<void()> next);
    void _build();
    void _layout();
    void _start();
    void _await_focus(double waited);
    void _scan();
    void _glitch(int frame);
    void _shine(int frame);
    void _crash();
    void _run();
    void _hit();
    void _moves(QList<QPointF> steps, std::function<void(int)> at, std::function<void()> then);
    void _show_letters(int count);
    void _restore();
    void _wait_for_restore(double waited);
    void _leave();
    void _fade(int step);

    QPointer<Session> _session;
    engine::Control* _background = nullptr;
    IntroLogo* _logo = nullptr;
    engine::Label* _subtitle = nullptr;
    engine::AnimatedSprite* _runner = nullptr;
    QPointF _home;
    QMetaObject::Connection _welcome;
    bool _done = false;
    bool _finishing = false;
    bool _signing_in = false;
    bool _signed = false;
};
