#pragma once

#include "engine/panel_container.h"

#include <QJsonArray>

namespace engine {
class BoxContainer;
class Button;
class ScrollContainer;
} // namespace engine

// The list of plazas popup: a loading line until the server's list arrives, then one row per
// plaza (its title, people, the player's friends in it, and "Ir"). The own plaza's and full
// plazas' "Ir" are disabled. It sends nothing: "Ir" raises go with the plaza's number and
// "Cerrar" close_asked.
class PlazaListPanel : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr double WIDTH = 300.0;
    static constexpr double ROW_HEIGHT = 30.0;
    static constexpr int ROWS_SHOWN = 4;
    static constexpr int SCROLL_LANE = 10;

    PlazaListPanel();

    // Rows from the "lista" of a plaza list reply, in its order.
    void fill(const QJsonArray& list);
    bool loading() const { return _scroll == nullptr; }
    engine::ScrollContainer* scroll() const { return _scroll; }
    engine::Button* go_button(int number) const;

signals:
    void go(int number);
    void close_asked();

private:
    void _clear();
    void _add_title();
    void _add_close();
    engine::Control* _row(const QJsonObject& entry);

    engine::BoxContainer* _column = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
};
