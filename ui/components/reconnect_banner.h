#pragma once

#include "engine/panel_container.h"

#include <QPointer>

namespace engine {
class Button;
class Label;
} // namespace engine
class Session;

// The small notice "Reconectando" that a lost connection is being restored, with retry now,
// play the runner meanwhile and, from RECONNECT_GIVE_UP_AFTER seconds after the loss, give up
// and go back to the sign-in screen. It follows Session's connection_changed and shows exactly
// while Session reconnects outside a practice match. Centred: the host's container places it;
// otherwise it sits at the top centre of its parent. Only its buttons take presses.
class ReconnectBanner : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int TOP = 4;

    explicit ReconnectBanner(bool centered = false);

    const bool centered;

    // Anchors an uncentred banner to the top centre of its parent, at its minimum size.
    void place();
    // The buttons' work.
    void play();
    void give_up();

    engine::Label* label() const { return _label; }
    engine::Button* retry_button() const { return _retry; }
    engine::Button* play_button() const { return _play; }
    engine::Button* home_button() const { return _home; }
    // The screen a console opens on: the root of the scene shown now.
    QGraphicsObject* current_screen() const;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void _refresh();
    bool _may_give_up() const;

    engine::Label* _label = nullptr;
    engine::Button* _retry = nullptr;
    engine::Button* _play = nullptr;
    engine::Button* _home = nullptr;
    QPointer<Session> _session;
};
