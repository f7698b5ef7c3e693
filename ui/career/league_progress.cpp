/*
 * Derives the lit leagues, the next league and the bar's numbers from a few record fields and the
 * LeagueRules::LEAGUES table.
 */
#include "ui/career/league_progress.h"

#include "net/league_rules.h"

QStringList LeagueProgress::leagues() {
    QStringList names;
    for (const League& l : LeagueRules::LEAGUES)
        names.append(QString::fromLatin1(l.name));
    return names;
}

LeagueProgress LeagueProgress::of(int ranked_results, const QString& league, const QString& best,
                                  int pr) {
    LeagueProgress p;
    p.ranked = ranked_results > 0;
    p.current = league.isEmpty() ? QStringLiteral("bronce") : league;
    const QString best_ever = best.isEmpty() ? p.current : best;
    p.reached = p.ranked ? int(leagues().indexOf(best_ever)) : -1;

    int floor = 0;
    int next_at = -1;
    // Stops at the first threshold above pr, so the table must ascend. With thresholds 100 and
    // 300, a pr of 150 gives value 50, maximum 200 and to_next 150.
    for (const League& l : LeagueRules::LEAGUES) {
        if (l.min_pr <= pr) {
            floor = l.min_pr;
        } else {
            next_at = l.min_pr;
            p.next = QString::fromLatin1(l.name);
            break;
        }
    }
    if (!p.ranked)
        return p; // 0 of 1
    if (next_at < 0) {
        p.value = p.maximum = 1;
        return p;
    }
    p.value = pr - floor;
    p.maximum = next_at - floor;
    p.to_next = next_at - pr;
    return p;
}
