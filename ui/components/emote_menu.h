#pragma once

#include "client/session.h"
#include "engine/panel_container.h"

#include <QPointer>
#include <QSize>
#include <functional>

namespace engine {
class Button;
class CheckBox;
class GridContainer;
} // namespace engine

// The pop-up from which a player sends an emote in a room or a match: the player's emote bar
// as a grid of picture buttons and a switch that mutes other players' emotes. It sends
// nothing itself: a press raises emote_chosen and closes the menu, and for the cooldown after
// that a menu opened again shows its buttons disabled. The owning screen places it and opens
// or closes it with toggle().
class EmoteMenu : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int COLUMNS = 4;
    static constexpr QSize BUTTON_SIZE{28, 28};
    static constexpr int ICON_MAX_WIDTH = 20;
    static constexpr const char* BUTTON_PREFIX = "Emote_";

    EmoteMenu();

    // Hides the menu when shown; otherwise rebuilds its buttons and shows it.
    void toggle();

    // The session it reads (by default the tree's "Session" node) and the monotonic clock in
    // seconds (by default the session's).
    void set_session(Session* session) { _session_override = session; }
    void set_clock(std::function<double()> clock) { _clock = std::move(clock); }
    double ready_time() const { return _ready; }
    engine::GridContainer* grid() const { return _grid; }
    engine::CheckBox* mute_switch() const { return _mute; }
    QList<engine::Button*> buttons() const;

    // The picture an emote button shows: whole-pixel enlarged (or reduced) to at most
    // ICON_MAX_WIDTH px wide and the button's inner height; null when there is none.
    static QImage button_picture(const QImage& picture);

signals:
    void emote_chosen(const QString& id);

protected:
    void _enter_tree() override;

private:
    void _build();
    void _add_button(const QString& id, bool enabled);
    Session* _session() const;
    double _now() const;

    QPointer<Session> _session_override;
    std::function<double()> _clock;
    double _ready = 0.0;
    bool _built = false;
    engine::GridContainer* _grid = nullptr;
    engine::CheckBox* _mute = nullptr;
    QList<QPointer<engine::Button>> _buttons;
};
