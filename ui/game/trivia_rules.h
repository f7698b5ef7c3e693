#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// The trivia table's reading of the server's records, apart from any drawing: where each seat
// sits, what opens a new turn, the running points, the order of the results and which error
// replies refuse the player's own answer or confirm. Every rule of the game itself stays on
// the server; these only read what it sent.
class TriviaRules {
public:
    TriviaRules() = delete;

    // Seat indices in slot order for a table of `count` seats seen from seat `me`: the viewer
    // first, then clockwise. A viewer without a seat (-1, or any index outside the table)
    // watches from seat 0's place.
    static QList<int> seat_order(int me, int count);
    // "%d|%d|%s": round, seat on turn and the question's malware name.
    static QString turn_key(const QJsonObject& snapshot);
    // The seat's running points: its legendary cards' face values plus its cards, doubled on
    // its own vector.
    static int live_points(const QJsonObject& player);
    // The value a won question is worth to its seat (legendary face value, or doubled on the
    // seat's vector).
    static int question_points(const QJsonObject& question, const QJsonObject& player);
    // Seats holding the best live points, when those are above 0 (ties all lead).
    static QSet<int> leaders(const QJsonArray& players);
    // The final scores in the server's ranking order: total first, then right answers (the
    // server's tie-break for the winners), then seat order, the order the server lists them.
    static QList<QJsonObject> ranked_scores(const QJsonArray& scores);
    // The place of each ranked score as the server records it: equal totals share the better
    // place.
    static QList<int> places(const QList<QJsonObject>& ranked);
    // Podium order of `count` ranked places: the best in the middle (4th 2nd 1st 3rd).
    static QList<int> podium_order(int count);
    // Whether an error reply refuses the player's own "responder" or "confirmar".
    static bool refuses_move(const QString& move, const QString& code);
    // Points a player is warned to lose by leaving a public match of `seats` seats.
    static int leave_penalty(int seats);
};
