#pragma once

#include "ui/components/player_screen.h"

#include <QColor>

class CareerCards;
class CareerHistory;
class CareerLeagues;
class CareerSummary;
namespace engine {
class Button;
class Control;
class Label;
} // namespace engine

// The player's career page: six totals, the path of leagues, the best and worst cards with the
// favourite vector, and the last matches, from `career` of Session. It asks for the record on
// entry, on every profile change and when the connection comes back ("carrera"), writes
// nothing, and leaves for the main lobby (Back) or the sign-in screen (connection lost for
// good).
class CareerScreen : public PlayerScreen {
    Q_OBJECT
public:
    static inline const QColor COLOR = QColor(0x4c, 0xc2, 0x5a);
    // Below this width the history goes under the other blocks instead of beside them.
    static constexpr double NARROW_BELOW = 640;

    explicit CareerScreen(Session* session = nullptr);

    engine::Control* body() const { return _body; }
    engine::Label* status() const { return _status; }
    engine::Button* back_button() const { return _back; }
    CareerSummary* summary() const { return _summary; }
    CareerLeagues* leagues() const { return _leagues; }
    CareerCards* cards() const { return _cards; }
    CareerHistory* history() const { return _history; }

protected:
    void _first_enter() override;
    void _on_resized() override;

private:
    void _build();
    void _connect_session();
    void _render();

    engine::Control* _left = nullptr;
    engine::Control* _body = nullptr;
    engine::Label* _status = nullptr;
    engine::Control* _bits = nullptr;
    engine::Button* _back = nullptr;
    CareerSummary* _summary = nullptr;
    CareerLeagues* _leagues = nullptr;
    CareerCards* _cards = nullptr;
    CareerHistory* _history = nullptr;
};
