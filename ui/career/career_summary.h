#pragma once

#include "engine/panel_container.h"

#include <QJsonObject>

namespace engine {
class GridContainer;
}

// The career's six totals, three to a row: matches, wins, win rate, accuracy, best streak and
// best trivia score. A missing count reads 0; a rate without data reads "—".
class CareerSummary : public engine::PanelContainer {
    Q_OBJECT
public:
    CareerSummary();

    void show_record(const QJsonObject& record);
    engine::GridContainer* grid() const { return _grid; }

    // Whole percent of part / whole, halves up.
    static int percent(double part, double whole);

private:
    engine::GridContainer* _grid = nullptr;
};
