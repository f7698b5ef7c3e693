/*
 * Pure functions that turn the server's JSON into seat orders, points, rankings and yes-or-no
 * answers, with no state kept between calls. Missing or mistyped numbers count as 0 through one
 * helper, so a partial record still gives a result. The leaders come from the live points of each
 * player, while the places are worked out from score rows by their totals alone.
 */
#include "ui/game/trivia_rules.h"

#include "core/zenta_match.h"
#include "net/ranking.h"
#include "net/wire.h"

#include <QStringList>

#include <algorithm>

namespace {
// JSON numbers are read as doubles and cut towards zero, so 2.9 gives 2; a number sent as text
// gives the fallback.
int whole(const QJsonValue& v, int fallback = 0) {
    return v.isDouble() ? int(v.toDouble()) : fallback;
}
} // namespace

// The walk wraps with the modulo: seat 2 of 4 gives 2, 3, 0, 1.
QList<int> TriviaRules::seat_order(int me, int count) {
    QList<int> order;
    if (count <= 0)
        return order;
    const int from = (me >= 0 && me < count) ? me : 0;
    for (int step = 0; step < count; ++step)
        order.append((from + step) % count);
    return order;
}

// Snapshots of the same turn and question give equal keys; without a question the last part is
// empty, as in "3|1|".
QString TriviaRules::turn_key(const QJsonObject& snapshot) {
    return QStringLiteral("%1|%2|%3")
        .arg(whole(snapshot.value(wire::key::ROUND)))
        .arg(whole(snapshot.value(wire::key::TURN)))
        .arg(snapshot.value(wire::key::QUESTION).toObject().value("malware").toString());
}

// A card of value 3 on the seat's own vector adds 6 and one of value 2 on another adds 2, on top
// of the legendary total, which is not doubled.
int TriviaRules::live_points(const QJsonObject& player) {
    QStringList legendaries;
    for (const QJsonValue& v : player.value(wire::key::LEGENDARIES).toArray())
        legendaries.append(v.toString());
    int points = ZentaMatch::golden_total(legendaries);
    const QString own = player.value(wire::key::VECTOR).toString();
    for (const QJsonValue& v : player.value(wire::key::CARDS).toArray()) {
        const QJsonObject card = v.toObject();
        const int value = whole(card.value("valor"));
        points += card.value("vector").toString() == own ? value * 2 : value;
    }
    return points;
}

// A legendary name decides first, so the value and vector fields are then ignored. A question
// without a vector is never doubled.
int TriviaRules::question_points(const QJsonObject& question, const QJsonObject& player) {
    const QString legendary = question.value("legendaria").toString();
    if (!legendary.isEmpty())
        return ZentaMatch::golden_points(legendary);
    const int value = whole(question.value("valor"));
    const QString vector = question.value("vector").toString();
    return !vector.isEmpty() && vector == player.value(wire::key::VECTOR).toString() ? value * 2 : value;
}

// Points of 5, 8 and 8 give seats 1 and 2; when nobody is above 0 the set is empty.
QSet<int> TriviaRules::leaders(const QJsonArray& players) {
    int best = 0;
    QList<int> points;
    for (const QJsonValue& v : players) {
        points.append(live_points(v.toObject()));
        best = std::max(best, points.last());
    }
    QSet<int> out;
    if (best <= 0)
        return out;
    for (int i = 0; i < points.size(); ++i)
        if (points[i] == best)
            out.insert(i);
    return out;
}

QList<QJsonObject> TriviaRules::ranked_scores(const QJsonArray& scores) {
    QList<QJsonObject> rows;
    for (const QJsonValue& v : scores)
        rows.append(v.toObject());
    // With totals level at 12, six right answers go ahead of five; rows equal in all three fields
    // keep their incoming order.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const int ta = whole(a.value("total")), tb = whole(b.value("total"));
        if (ta != tb)
            return ta > tb;
        const int ra = whole(a.value("aciertos")), rb = whole(b.value("aciertos"));
        if (ra != rb)
            return ra > rb;
        return whole(a.value("jugador")) < whole(b.value("jugador"));
    });
    return rows;
}

// A place is one plus the number of rows with a strictly higher total, so 12, 12, 9 gives 1, 1, 3.
// Right answers order the rows but do not split a shared place.
QList<int> TriviaRules::places(const QList<QJsonObject>& ranked) {
    QList<int> out;
    for (const QJsonObject& row : ranked) {
        int place = 1;
        for (const QJsonObject& other : ranked)
            if (whole(other.value("total")) > whole(row.value("total")))
                ++place;
        out.append(place);
    }
    return out;
}

QList<int> TriviaRules::podium_order(int count) {
    // Walking the ranking, 2nd and 4th go to the front and 1st and 3rd to the back.
    QList<int> order;
    // For four places the list grows as 0, then 1 0, then 1 0 2, then 3 1 0 2, where 0 is the
    // winner.
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 1)
            order.prepend(i);
        else
            order.append(i);
    }
    return order;
}

bool TriviaRules::refuses_move(const QString& move, const QString& code) {
    // These codes refuse either move, but for any other move name the answer is still false.
    static const QSet<QString> ANY{"sin_partida", "partida_terminada", "no_es_tu_turno",
                                   "fase_incorrecta"};
    if (ANY.contains(code))
        return move == QLatin1String("responder") || move == QLatin1String("confirmar");
    if (move == QLatin1String("responder"))
        return code == QLatin1String("opcion_invalida");
    if (move == QLatin1String("confirmar"))
        return code == QLatin1String("sin_accion") || code == QLatin1String("alto_no_permitido") ||
               code == QLatin1String("rival_invalido");
    return false;
}

int TriviaRules::leave_penalty(int seats) {
    // Asked as for a match without computer players: the warning names the full change, also
    // where the server halves it.
    return -(Ranking::abandon_change(seats, false) + Ranking::EDU_ABANDON_EXTRA);
}
