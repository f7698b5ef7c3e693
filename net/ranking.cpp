/*
 * Computes ranking point changes for trivia matches and duels, and derives leagues and institution
 * scores from point totals. For trivia, seats that stayed are sorted and paid by place, seats that
 * left get a fixed amount, and halving for computer players comes last. The functions only return
 * values, so the caller has to apply them.
 */
#include "net/ranking.h"

#include "core/json_util.h"

#include <algorithm>
#include <cmath>

QStringList Ranking::league_names() {
    QStringList names;
    for (const auto& l : LEAGUES)
        names.append(QString::fromLatin1(l.name));
    return names;
}

int Ranking::round_half_away(double value) {
    // std::round already rounds halves away from zero.
    return static_cast<int>(std::round(value));
}

QMap<int, int> Ranking::changes(const QList<QJsonObject>& scores, const QList<int>& abandoned,
                                bool with_bots) {
    const int n = static_cast<int>(scores.size());
    // This check also guards the indexing of points below: there is one entry per row, and staying
    // can't hold more rows than that.
    if (!PLACE_POINTS.contains(n))
        return {};
    const QList<int> points = PLACE_POINTS.value(n);

    struct Row {
        int seat;
        qint64 total;
        qint64 aciertos;
    };
    QList<Row> staying;
    QList<int> gone;
    for (const QJsonObject& score : scores) {
        const int seat = static_cast<int>(json::int_of(score, QStringLiteral("jugador"), -1));
        if (abandoned.contains(seat))
            gone.append(seat);
        else
            staying.append({seat, json::int_of(score, QStringLiteral("total")),
                            json::int_of(score, QStringLiteral("aciertos"))});
    }
    // Places are given among the seats that stayed. With four seats and one gone, the others get
    // 30, 6 and 3, even if the absent seat had the best total.
    std::stable_sort(staying.begin(), staying.end(), [](const Row& a, const Row& b) {
        if (a.total != b.total)
            return a.total > b.total;
        return a.aciertos > b.aciertos;
    });

    QMap<int, double> raw;
    for (qsizetype i = 0; i < staying.size();) {
        qsizetype j = i;
        while (j + 1 < staying.size() && staying[j + 1].total == staying[i].total &&
               staying[j + 1].aciertos == staying[i].aciertos)
            ++j;
        double sum = 0.0;
        for (qsizetype p = i; p <= j; ++p)
            sum += points[p];
        // Tied seats share the mean of the places they cover: second and third of four get (6 + 3)
        // / 2 = 4.5 each, rounded to 5.
        const double mean = sum / static_cast<double>(j - i + 1);
        for (qsizetype p = i; p <= j; ++p)
            raw[staying[p].seat] = mean;
        i = j + 1;
    }
    for (int seat : gone)
        raw[seat] = ABANDON_POINTS.value(n);

    QMap<int, int> out;
    // Rounding happens once, after the halving. A mean of 4.5 becomes 2.25 and then 2; rounding it
    // first would give 5, then 2.5 and 3.
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        out[it.key()] = round_half_away(with_bots ? it.value() / 2.0 : it.value());
    return out;
}

QMap<int, int> Ranking::changes(const QJsonArray& scores, const QList<int>& abandoned,
                                bool with_bots) {
    QList<QJsonObject> rows;
    rows.reserve(scores.size());
    for (const auto& v : scores)
        rows.append(v.toObject());
    return changes(rows, abandoned, with_bots);
}

int Ranking::abandon_change(int count, bool with_bots) {
    const int base = ABANDON_POINTS.value(count, 0);
    return with_bots ? round_half_away(base / 2.0) : base;
}

int Ranking::edu_abandon_extra(bool with_bots) {
    return with_bots ? round_half_away(EDU_ABANDON_EXTRA / 2.0) : EDU_ABANDON_EXTRA;
}

QMap<int, int> Ranking::pvp_changes(int winner, bool with_bot) {
    if (winner < 0)
        return {{0, 0}, {1, 0}};
    const int loser = winner == 0 ? 1 : 0;
    auto halve = [with_bot](int v) { return with_bot ? round_half_away(v / 2.0) : v; };
    // The loser's change is positive too: 40 and 15, or 20 and 8 with a computer player.
    return {{winner, halve(PVP_WIN)}, {loser, halve(PVP_LOSS)}};
}

int Ranking::pvp_abandon(bool with_bot) {
    return with_bot ? round_half_away(PVP_ABANDON / 2.0) : PVP_ABANDON;
}

QString Ranking::league(qint64 pr) {
    QString name = QString::fromLatin1(LEAGUES[0].name);
    // The last threshold reached wins, so LEAGUES must stay in ascending order. A negative total
    // keeps the first league.
    for (const auto& l : LEAGUES) {
        if (l.min_pr <= pr)
            name = QString::fromLatin1(l.name);
    }
    return name;
}

int Ranking::institution_score(const QList<qint64>& prs) {
    QList<qint64> sorted = prs;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    double sum = 0.0;
    for (qsizetype i = 0; i < sorted.size() && i < INSTITUTION_TOP; ++i)
        sum += static_cast<double>(sorted[i]);
    // The divisor stays at INSTITUTION_TOP with fewer members: a single total of 1000 scores 100.
    return round_half_away(sum / INSTITUTION_TOP);
}
