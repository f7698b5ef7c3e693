#pragma once

#include "engine/control.h"

#include <QPointer>

namespace engine {
class Button;
class HBoxContainer;
class Label;
class PanelContainer;
} // namespace engine
class NetRunner;
class Session;

// The runner console: the runner framed as a small computer (a metal screen bezel with a
// header row over a wider keyboard deck) over a shade that takes every press. Opened by the
// reconnect banner (with the connection line), the waiting room's sofa and the plaza's runner
// machines (with the how-to-play button). It never frees itself: hosts free it on `closed`.
class RunnerOverlay : public engine::Control {
    Q_OBJECT
public:
    static constexpr int KEYBOARD_HEIGHT = 12;
    static constexpr int KEYBOARD_REACH = 14; // beyond the bezel on each side
    static constexpr QSize NOTCH{60, 3};
    static constexpr int RUNNER_WIDTH = 480; // at twice the art size
    static constexpr int EDGE = 8;           // kept free around the console on a small screen

    explicit RunnerOverlay(bool watching = false);

    const bool watch_connection;
    NetRunner* const runner;

    // The how-to-play button for the runner in the header, and its card the first time.
    void add_help();

    engine::HBoxContainer* header() const { return _header; }
    engine::Label* status_label() const { return _status; }
    engine::Button* close_button() const { return _close; }
    engine::PanelContainer* bezel() const { return _bezel; }
    engine::Control* keyboard() const { return _keyboard; }

signals:
    void closed();

protected:
    void _enter_tree() override;
    void _draw(QPainter* painter) override;

private:
    void _on_resized() override;
    void _fit();
    void _refresh_status();
    void _open_help_later();
    Session* _find_session() const;

    engine::HBoxContainer* _header = nullptr;
    engine::Label* _status = nullptr;
    engine::Button* _close = nullptr;
    engine::PanelContainer* _bezel = nullptr;
    engine::Control* _keyboard = nullptr;
    QPointer<Session> _session;
    bool _help_pending = false;
};
