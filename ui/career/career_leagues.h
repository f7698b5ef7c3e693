#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>

class LeagueBar;
namespace engine {
class HBoxContainer;
class Label;
} // namespace engine

// The path of the five leagues: every league up to the best ever reached is lit, the current
// one is drawn twice as large with a mark under it, and a bar with a line points to the next.
class CareerLeagues : public engine::PanelContainer {
    Q_OBJECT
public:
    explicit CareerLeagues(const QColor& accent);

    void show_record(const QJsonObject& record);
    engine::HBoxContainer* path() const { return _path; }
    LeagueBar* bar() const { return _bar; }
    engine::Label* next_line() const { return _next; }

private:
    engine::HBoxContainer* _path = nullptr;
    LeagueBar* _bar = nullptr;
    engine::Label* _next = nullptr;
};
