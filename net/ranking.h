#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

#include "net/league_rules.h"

// The rules of ranking points (PR): trivia places, abandonment, duels, the halving against
// computer players, leagues and institution scores. Constants and pure static functions; the
// lobby applies the results to accounts and the client reads the same constants for its texts.
// Every halving and mean is rounded half away from zero.
class Ranking {
public:
    // PR change by place (first place first), keyed by the number of seats.
    static inline const QMap<int, QList<int>> PLACE_POINTS = {{3, {25, 6, 3}}, {4, {30, 6, 3, 0}}};
    // PR change of a seat that abandoned, keyed by the number of seats.
    static inline const QMap<int, int> ABANDON_POINTS = {{3, -15}, {4, -20}};
    static constexpr int PVP_WIN = 40;
    static constexpr int PVP_LOSS = 15;
    static constexpr int PVP_ABANDON = -20;
    static constexpr int EDU_ABANDON_EXTRA = -5;
    // With this many disconnections already in the window, the next one counts as voluntary.
    static constexpr int REPEATED_DISCONNECTS = 3;
    static constexpr int REPEATED_WINDOW = 86400;
    static constexpr int INSTITUTION_TOP = 10;
    static constexpr std::array<League, 5> LEAGUES = LeagueRules::LEAGUES;

    // League names in ascending order.
    static QStringList league_names();
    // Half away from zero: 12.5 -> 13, -2.5 -> -3.
    static int round_half_away(double value);

    // Seat -> PR change for a ranked trivia match. Score rows carry at least "jugador",
    // "total" and "aciertos". Empty unless there are exactly 3 or 4 rows.
    static QMap<int, int> changes(const QList<QJsonObject>& scores, const QList<int>& abandoned,
                                  bool with_bots);
    static QMap<int, int> changes(const QJsonArray& scores, const QList<int>& abandoned,
                                  bool with_bots);
    static int abandon_change(int count, bool with_bots);
    static int edu_abandon_extra(bool with_bots);
    // Seat -> PR change for a ranked duel of seats 0 and 1; a winner below 0 is a draw.
    static QMap<int, int> pvp_changes(int winner, bool with_bot);
    static int pvp_abandon(bool with_bot);
    static QString league(qint64 pr);
    // The best INSTITUTION_TOP totals summed, divided by INSTITUTION_TOP, rounded.
    static int institution_score(const QList<qint64>& prs);
};
