// Legendary cards, the match clock, scores, winners and the end of a trivia match.
#include "core/zenta_match.h"

#include "core/event_words.h"

#include <algorithm>

const QMap<int, int> ZentaMatch::MATCH_SECONDS_BY_PLAYERS = {{3, 300}, {4, 300}};
const QList<QPair<QString, int>> ZentaMatch::GOLDEN_POINTS = {
    {"Fileless", 3}, {"AV Killer", 4}, {"Clipper", 5}, {"Jackware", 7}, {"Loader", 9}};

int ZentaMatch::match_seconds(int seats) {
    // The clamp makes any count hit a row, 2 being read as 3 and 9 as 4, so value() does not fall
    // back to 0 seconds.
    return MATCH_SECONDS_BY_PLAYERS.value(std::clamp(seats, MIN_PLAYERS, MAX_PLAYERS));
}

double ZentaMatch::legendary_chance(const QString& name) {
    return name == QLatin1String("Fileless") ? FILELESS_CHANCE : SPECIAL_CHANCE;
}

int ZentaMatch::golden_points(const QString& name) {
    for (const auto& entry : GOLDEN_POINTS)
        if (entry.first == name)
            return entry.second;
    // A legendary missing from the table is worth as much as the highest entry.
    return 9;
}

int ZentaMatch::golden_total(const QStringList& names) {
    int total = 0;
    for (const QString& name : names)
        total += golden_points(name);
    return total;
}

QString ZentaMatch::_roll_legendary() {
    // At most one legendary per match.
    if (!_legendaries_done.isEmpty() || _chances.isEmpty())
        return {};
    // One draw decides for all legendaries by running sum. With chances 0.006 and 0.002 in that
    // order, 0.003 gives the first, 0.007 the second and 0.5 none.
    const double r = _rng.randf();
    double sum = 0.0;
    for (const auto& entry : _chances) {
        sum += entry.second;
        if (sum > r)
            return entry.first;
    }
    return {};
}

void ZentaMatch::time_up() {
    if (_time_up || _phase == Phase::FINISHED)
        return;
    // Only raises a flag: the running turn goes on, and _next_turn ends the match when the round
    // is complete.
    _time_up = true;
    // Stop cards are over: a selected one is dropped.
    if (_turn.accion.tipo == QLatin1String("alto"))
        _turn.accion = Action{};
    emit event(event_words::type::MATCH_TIME_UP, QJsonObject{{event_words::key::ROUND, _round}});
}

QJsonObject ZentaMatch::ScoreRow::to_json() const {
    return QJsonObject{
        {"jugador", jugador},         {"nombre", nombre}, {"malware", malware}, {"ayuda", ayuda},
        {"legendarias", legendarias}, {"alto", alto},     {"alto_de", alto_de}, {"total", total},
        {"aciertos", aciertos}};
}

QList<ZentaMatch::ScoreRow> ZentaMatch::scores() const {
    QList<ScoreRow> rows;
    const int n = static_cast<int>(_players.size());
    for (int i = 0; i < n; ++i) {
        const Player& p = _players[i];
        // Adding n keeps the index from going negative: for seat 0 of 3 it is (0 - 1 + 3) % 3 = 2.
        const Player& previous = _players[(i - 1 + n) % n];
        ScoreRow row;
        row.jugador = i;
        row.nombre = p.name;
        for (const CardRecord& card : p.cards)
            row.malware += card.vector == p.vector ? card.valor * 2 : card.valor;
        row.legendarias = golden_total(p.legendaries) * GOLDEN_MULTIPLIER;
        row.ayuda = p.ayuda * AYUDA_BONUS;
        row.alto = previous.alto * ALTO_PENALTY;
        row.alto_de = previous.name;
        // For example, a 7 of the seat's own vector (14), a 4 of another, one unused help card, a
        // "Clipper" (10) and a previous seat holding 2 stop cards give 18 + 1 + 10 - 2 = 27.
        row.total = row.malware + row.ayuda + row.legendarias - row.alto;
        row.aciertos = p.correct_answers;
        rows.append(row);
    }
    return rows;
}

QList<int> ZentaMatch::winners() const {
    const QList<ScoreRow> rows = scores();
    if (rows.isEmpty())
        return {};
    ScoreRow best = rows.first();
    for (const ScoreRow& row : rows) {
        // Right answers break a tie on points. Totals of 20, 20 and 18 with 4, 4 and 6 right
        // answers make seats 0 and 1 share the win.
        if (row.total > best.total || (row.total == best.total && row.aciertos > best.aciertos))
            best = row;
    }
    QList<int> seats;
    for (const ScoreRow& row : rows)
        if (row.total == best.total && row.aciertos == best.aciertos)
            seats.append(row.jugador);
    return seats;
}

void ZentaMatch::_finish(const QString& reason) {
    _phase = Phase::FINISHED;
    _finish_reason = reason;
    _question = Question{};
    _public_question = QJsonObject{};
    // Drops any card still in the turn, so a caller that wants it kept returns it to the deck
    // first. The scores below read only _players and are not affected.
    _turn = Turn{};
    QJsonArray rows;
    for (const ScoreRow& row : scores())
        rows.append(row.to_json());
    QJsonArray seats;
    for (int seat : winners())
        seats.append(seat);
    emit event(event_words::type::END, QJsonObject{{event_words::key::REASON, reason},
                                                   {event_words::key::SCORES, rows},
                                                   {event_words::key::WINNERS, seats}});
}
