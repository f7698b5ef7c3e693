/*
 * Pins the point changes that Ranking gives for trivia matches, abandonments and duels, and the
 * leagues and institution scores built on point totals. Expected changes are maps from seat to
 * points, so the order in which seats are listed does not matter. Matches with bots are worth
 * half, and many rows exist to fix when that half is rounded.
 */
#include "net/ranking.h"

#include <QtTest>

// PR changes of ranked matches, leagues and institution scores.
namespace {
// Each inner list must hold three numbers: seat, total and right answers. A shorter one would be
// indexed out of range.
QList<QJsonObject> rows(const QList<QList<int>>& seats) {
    QList<QJsonObject> out;
    for (const auto& s : seats)
        out.append(QJsonObject{{"jugador", s[0]}, {"total", s[1]}, {"aciertos", s[2]}});
    return out;
}
using Changes = QMap<int, int>;
} // namespace

class TestRanking : public QObject {
    Q_OBJECT

private slots:
    void rounding_data();
    void rounding();
    void trivia_changes_data();
    void trivia_changes();
    void trivia_changes_from_json_array();
    void abandonment();
    void duels_data();
    void duels();
    void leagues_data();
    void leagues();
    void institution_scores_data();
    void institution_scores();
};

void TestRanking::rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("12.5") << 12.5 << 13;
    // Halves move away from zero on both sides, so a penalty of 7.5 becomes 8, not 7.
    QTest::newRow("-7.5") << -7.5 << -8;
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("4.875") << 4.875 << 5;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("-0.4") << -0.4 << 0;
}

void TestRanking::rounding() {
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(Ranking::round_half_away(value), rounded);
}

void TestRanking::trivia_changes_data() {
    QTest::addColumn<QList<QJsonObject>>("scores");
    QTest::addColumn<QList<int>>("abandoned");
    QTest::addColumn<bool>("bots");
    QTest::addColumn<Changes>("changes");

    // Seats listed out of order to show the order comes from the scores.
    const auto three = rows({{0, 50, 5}, {1, 80, 7}, {2, 20, 2}});
    // With three seats the places are worth 25, 6 and 3, given by total: seat 1 has 80, seat 0 has
    // 50 and seat 2 has 20.
    QTest::newRow("3 seats") << three << QList<int>{} << false << Changes{{1, 25}, {0, 6}, {2, 3}};
    // Half of 25, 6 and 3 is 12.5, 3 and 1.5, which round to 13, 3 and 2.
    QTest::newRow("3 seats, bots")
        << three << QList<int>{} << true << Changes{{1, 13}, {0, 3}, {2, 2}};
    const auto four = rows({{0, 10, 1}, {1, 40, 4}, {2, 30, 3}, {3, 20, 2}});
    // With four seats the places are worth 30, 6, 3 and 0.
    QTest::newRow("4 seats") << four << QList<int>{} << false
                             << Changes{{1, 30}, {2, 6}, {3, 3}, {0, 0}};
    QTest::newRow("4 seats, bots")
        << four << QList<int>{} << true << Changes{{1, 15}, {2, 3}, {3, 2}, {0, 0}};
    const auto tie23 = rows({{0, 90, 9}, {1, 40, 4}, {2, 40, 4}});
    // Tied seats share the mean of the places they cover: (6 + 3) / 2 = 4.5, rounded to 5.
    QTest::newRow("second and third tied")
        << tie23 << QList<int>{} << false << Changes{{0, 25}, {1, 5}, {2, 5}};
    // The half is taken before rounding: 4.5 / 2 = 2.25 gives 2. Halving the rounded 5 would give
    // 2.5 and so 3.
    QTest::newRow("second and third tied, bots")
        << tie23 << QList<int>{} << true << Changes{{0, 13}, {1, 2}, {2, 2}};
    // The top two places are shared, (30 + 6) / 2 = 18, and the next seat takes third place, not
    // second.
    QTest::newRow("first two tied")
        << rows({{0, 50, 5}, {1, 50, 5}, {2, 30, 3}, {3, 10, 1}}) << QList<int>{} << false
        << Changes{{0, 18}, {1, 18}, {2, 3}, {3, 0}};
    const auto all_tied = rows({{0, 7, 1}, {1, 7, 1}, {2, 7, 1}, {3, 7, 1}});
    // (30 + 6 + 3 + 0) / 4 = 9.75 rounds to 10; with bots 4.875 rounds to 5.
    QTest::newRow("all tied") << all_tied << QList<int>{} << false
                              << Changes{{0, 10}, {1, 10}, {2, 10}, {3, 10}};
    QTest::newRow("all tied, bots")
        << all_tied << QList<int>{} << true << Changes{{0, 5}, {1, 5}, {2, 5}, {3, 5}};
    // Right answers decide between equal totals, so seats are tied only when both numbers match.
    QTest::newRow("equal totals split by right answers")
        << rows({{0, 50, 3}, {1, 50, 6}, {2, 10, 1}}) << QList<int>{} << false
        << Changes{{1, 25}, {0, 6}, {2, 3}};
    QTest::newRow("negative totals still rank")
        << rows({{0, -5, 0}, {1, 0, 0}, {2, -20, 0}}) << QList<int>{} << false
        << Changes{{1, 25}, {0, 6}, {2, 3}};
    const auto last_gone = rows({{0, 60, 6}, {1, 60, 6}, {2, 99, 9}});
    // Seat 2 has the highest total but takes no place once it has abandoned. The others share
    // first and second, (25 + 6) / 2 = 15.5, rounded to 16.
    QTest::newRow("abandoned seat, other two tied")
        << last_gone << QList<int>{2} << false << Changes{{0, 16}, {1, 16}, {2, -15}};
    QTest::newRow("abandoned seat, other two tied, bots")
        << last_gone << QList<int>{2} << true << Changes{{0, 8}, {1, 8}, {2, -8}};
    // The three remaining seats move up to 30, 6 and 3, and the seat that left gets the fixed
    // penalty of -20.
    QTest::newRow("4 seats, one abandoned: the others take the top places")
        << four << QList<int>{1} << false << Changes{{2, 30}, {3, 6}, {0, 3}, {1, -20}};
    QTest::newRow("4 seats, one abandoned, bots")
        << four << QList<int>{1} << true << Changes{{2, 15}, {3, 3}, {0, 2}, {1, -10}};
    // Changes exist only for three or four seats; other sizes give an empty map, not zeros.
    QTest::newRow("2 seats") << rows({{0, 1, 1}, {1, 2, 2}}) << QList<int>{} << false << Changes{};
    QTest::newRow("5 seats") << rows({{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 4}, {4, 5, 5}})
                             << QList<int>{} << false << Changes{};
}

void TestRanking::trivia_changes() {
    QFETCH(QList<QJsonObject>, scores);
    QFETCH(QList<int>, abandoned);
    QFETCH(bool, bots);
    QFETCH(Changes, changes);
    QCOMPARE(Ranking::changes(scores, abandoned, bots), changes);
}

void TestRanking::trivia_changes_from_json_array() {
    QJsonArray scores;
    // Numbers arrive from JSON as reals.
    for (const auto& row : rows({{0, 50, 5}, {1, 80, 7}, {2, 20, 2}}))
        scores.append(row);
    // The QJsonArray form must agree with the list form, so the result equals the "3 seats" row.
    QCOMPARE(Ranking::changes(scores, {}, false), (Changes{{1, 25}, {0, 6}, {2, 3}}));
}

void TestRanking::abandonment() {
    QCOMPARE(Ranking::abandon_change(3, false), -15);
    QCOMPARE(Ranking::abandon_change(4, false), -20);
    // Half of -15 is -7.5, which rounds away from zero to -8.
    QCOMPARE(Ranking::abandon_change(3, true), -8);
    QCOMPARE(Ranking::abandon_change(4, true), -10);
    // Sizes other than three and four carry no penalty, in line with the empty maps above.
    QCOMPARE(Ranking::abandon_change(2, false), 0);
    QCOMPARE(Ranking::abandon_change(5, true), 0);
    QCOMPARE(Ranking::edu_abandon_extra(false), -5);
    // Half of -5 is -2.5, rounded to -3.
    QCOMPARE(Ranking::edu_abandon_extra(true), -3);
    // A voluntary abandonment of a 4-seat match with computer players costs 13.
    QCOMPARE(Ranking::abandon_change(4, true) + Ranking::edu_abandon_extra(true), -13);
    QCOMPARE(Ranking::pvp_abandon(false), -20);
    QCOMPARE(Ranking::pvp_abandon(true), -10);
}

void TestRanking::duels_data() {
    QTest::addColumn<int>("winner");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<Changes>("changes");
    QTest::newRow("seat 0 wins") << 0 << false << Changes{{0, 40}, {1, 15}};
    QTest::newRow("seat 1 wins") << 1 << false << Changes{{1, 40}, {0, 15}};
    // The winner's 40 becomes 20 and the loser's 15 becomes 7.5, rounded to 8. The loser still
    // gains points.
    QTest::newRow("seat 1 wins against a bot") << 1 << true << Changes{{1, 20}, {0, 8}};
    // A winner of -1 means a draw. Both seats stay in the map with 0, so a caller finds an entry
    // for each.
    QTest::newRow("draw") << -1 << false << Changes{{0, 0}, {1, 0}};
    QTest::newRow("draw against a bot") << -1 << true << Changes{{0, 0}, {1, 0}};
}

void TestRanking::duels() {
    QFETCH(int, winner);
    QFETCH(bool, bot);
    QFETCH(Changes, changes);
    QCOMPARE(Ranking::pvp_changes(winner, bot), changes);
}

void TestRanking::leagues_data() {
    QTest::addColumn<qint64>("pr");
    QTest::addColumn<QString>("league");
    QTest::newRow("0") << qint64(0) << "bronce";
    QTest::newRow("299") << qint64(299) << "bronce";
    // The thresholds are inclusive: 299 is still bronce and 300 is plata. Negative points fall
    // into the lowest league.
    QTest::newRow("300") << qint64(300) << "plata";
    QTest::newRow("699") << qint64(699) << "plata";
    QTest::newRow("700") << qint64(700) << "oro";
    QTest::newRow("1200") << qint64(1200) << "platino";
    QTest::newRow("1799") << qint64(1799) << "platino";
    QTest::newRow("1800") << qint64(1800) << "diamante";
    QTest::newRow("5000") << qint64(5000) << "diamante";
    QTest::newRow("-5") << qint64(-5) << "bronce";
}

void TestRanking::leagues() {
    QFETCH(qint64, pr);
    QFETCH(QString, league);
    QCOMPARE(Ranking::league(pr), league);
    // The names are listed from the lowest league to the highest.
    QCOMPARE(Ranking::league_names(),
             QStringList({"bronce", "plata", "oro", "platino", "diamante"}));
}

void TestRanking::institution_scores_data() {
    QTest::addColumn<QList<qint64>>("prs");
    QTest::addColumn<int>("score");
    // The score is the sum of the best ten divided by ten, even with fewer members: 150 / 10 = 15.
    QTest::newRow("two members") << QList<qint64>{100, 50} << 15;
    // The parentheses build twelve copies of 100; braces would make a list holding 12 and 100.
    // Only ten copies count, so the score is 1000 / 10 = 100.
    QTest::newRow("twelve of 100") << QList<qint64>(12, 100) << 100;
    QTest::newRow("empty") << QList<qint64>{} << 0;
    // The best ten are the six large values plus 6, 5, 4 and 3: 4518 / 10 = 451.8, rounded to 452.
    QTest::newRow("only the best ten count")
        << QList<qint64>{1, 1000, 2, 900, 3, 800, 4, 700, 5, 600, 6, 500} << 452;
    QTest::newRow("half rounds up") << QList<qint64>{5} << 1;
    QTest::newRow("below half rounds down") << QList<qint64>{4} << 0;
}

void TestRanking::institution_scores() {
    QFETCH(QList<qint64>, prs);
    QFETCH(int, score);
    QCOMPARE(Ranking::institution_score(prs), score);
}

QTEST_APPLESS_MAIN(TestRanking)
#include "tst_ranking.moc"
