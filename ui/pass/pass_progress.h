#pragma once

#include "engine/panel_container.h"

namespace engine {
class Button;
class Label;
class Panel;
} // namespace engine

// The pass screen's top panel: the level "Nivel", the bar "Barra" of points toward the next
// level (in tenths, marked by the notches "Muescas") over the points line "Puntos", and either
// the paid badge "PasePagado" or the buy button "ComprarPase". It shows what it is given and
// announces the button.
class PassProgress : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr int BAR_H = 14;
    static constexpr int NOTCHES = 10;

    PassProgress();

    struct View {
        int level = 0;
        qint64 points = 0;
        bool paid = false;
        int price = 0;
        bool can_buy = false;
    };
    void show(const View& view);

    int bar_value() const { return _value; }
    engine::Label* level_label() const { return _level; }
    engine::Label* points_label() const { return _points; }
    engine::Control* paid_badge() const { return _paid; }
    engine::Button* buy_button() const { return _buy; }

signals:
    void buy_pressed();

private:
    engine::Control* _build_bar();
    void _place_fill();

    int _value = 0;
    engine::Label* _level = nullptr;
    engine::Panel* _bar = nullptr;
    engine::Panel* _fill = nullptr;
    engine::Label* _points = nullptr;
    engine::Control* _paid = nullptr;
    engine::Button* _buy = nullptr;
};
