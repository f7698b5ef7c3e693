#pragma once

#include <QJsonObject>

namespace engine {
class Control;
}

// One line of the ranking list: a player (place, avatar, decorated name, PR, league) or an
// institution (place, emblem, name, score, members). The player's own line is highlighted and
// named "MiFila" / "MiInstitucion". Names are shown as typed. Static builders only.
class RankingRow {
public:
    RankingRow() = delete;

    static constexpr double COLUMN_POS = 28;
    static constexpr double COLUMN_PR = 56;
    static constexpr double COLUMN_LEAGUE = 70;

    static engine::Control* player(const QJsonObject& entry);
    static engine::Control* institution(const QJsonObject& entry);
    // The place cell: a medal for places 1 to 3, else the number.
    static engine::Control* place_cell(int place);
};
