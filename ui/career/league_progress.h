#pragma once

#include <QString>
#include <QStringList>

// Where a player stands on the path of leagues: which cups are lit, which one is current, and
// the bar toward the next league. A plain value computed from the career record's fields.
struct LeagueProgress {
    bool ranked = false;
    QString current;  // the league of the current PR
    int reached = -1; // index of the best league ever reached, -1 while unranked
    QString next;     // "" above the last league
    int value = 0;    // bar: value of maximum
    int maximum = 1;
    int to_next = 0; // PR still missing to the next league

    // The league names, lowest first.
    static QStringList leagues();
    static LeagueProgress of(int ranked_results, const QString& league, const QString& best,
                             int pr);
};
