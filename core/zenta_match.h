#pragma once

#include "core/card_record.h"
#include "core/question_bank.h"
#include "core/question_generator.h"
#include "core/rng.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The trivia match engine ("educativo"): 3 or 4 seats take turns; each turn draws the top card
// of a shared deck and asks a four-option question about it. A right answer wins the card, a
// wrong one puts it back at a random place. Instead of answering a seat may play a stop card
// (the next connected seat loses its next turn) or a steal card (it takes one face-down card
// won by another seat); once per turn it may play a help card to see a hint. Rarely a
// legendary card replaces the turn's card.
//
// The engine has no clock: the server times turns and the match and calls turn_timeout and
// time_up. Moves answer with a result record, {ok: true, ...} or {ok: false, error: code}, and
// never change anything when refused. Every change is announced through `event` synchronously,
// inside the call that caused it; slots must not call back into the engine while it emits.
// The engine emits everything; the server filters what each seat may see.
class ZentaMatch : public QObject {
    Q_OBJECT
public:
    static constexpr int MIN_PLAYERS = 3;
    static constexpr int MAX_PLAYERS = 4;
    static constexpr int TURN_SECONDS = 30;
    struct ActionCards {
        int ayuda = 0;
        int alto = 0;
        int roba = 0;
    };
    // Action cards each seat starts with, by table size.
    static const QMap<int, ActionCards> ACTION_CARDS;
    // Card values from the most to the least valuable.
    static const QList<int> VALUE_STEPS;

    static const QMap<int, int> MATCH_SECONDS_BY_PLAYERS;
    static constexpr double FILELESS_CHANCE = 0.006;
    static constexpr double SPECIAL_CHANCE = 0.002;
    // Base points of the legendary cards.
    static const QList<QPair<QString, int>> GOLDEN_POINTS;
    static constexpr int GOLDEN_MULTIPLIER = 2;
    static constexpr int AYUDA_BONUS = 1;
    static constexpr int ALTO_PENALTY = 1;

    // POST_ANSWER is part of the protocol's vocabulary but never entered.
    enum class Phase { NOT_STARTED, QUESTION, POST_ANSWER, FINISHED };

    struct AnswerRecord {
        QString malware;
        QString vector; // "" on a legendary turn
        bool correcta = false;
        QJsonObject to_json() const;
    };

    struct Player {
        QString name;
        QString vector; // won cards of this vector score double
        int ayuda = 0;
        int alto = 0;
        int roba = 0;
        QList<CardRecord> cards; // won, in the order won (a stolen card is appended)
        QStringList legendaries;
        int correct_answers = 0;
        int answers = 0;
        int timeouts = 0;
        QList<AnswerRecord> answer_log;
        bool connected = true;
        bool skip_next = false; // set by a stop card
    };

    // The action card selected in the running turn; empty tipo while none.
    struct Action {
        QString tipo;      // "", "alto" or "roba"
        int objetivo = -1; // target seat (stop) or victim seat (steal)
        int indice = -1;   // steal: index of the card in the victim's list
        bool is_empty() const { return tipo.isEmpty(); }
    };

    struct Turn {
        int jugador = -1;
        CardRecord carta;   // empty on a legendary turn
        QString legendaria; // the legendary's name, else ""
        bool ayuda = false; // the help card was played this turn
        Action accion;
    };

    struct ScoreRow {
        int jugador = -1;
        QString nombre;
        int malware = 0;
        int ayuda = 0;
        int legendarias = 0;
        int alto = 0;
        QString alto_de; // the previous seat, whose stop cards cost this seat
        int total = 0;
        int aciertos = 0;
        QJsonObject to_json() const;
    };

    // bank: any valid bank (copied; copies are cheap). names: 3 or 4 distinct names; the engine
    // shuffles them into the seat order. seed >= 0 reproduces the match; -1 is unpredictable.
    // A failed set-up leaves setup_error() set, the match finished with
    // "configuracion_invalida", and emits nothing.
    ZentaMatch(const QuestionBank& bank, const QStringList& names, qint64 seed,
               QObject* parent = nullptr);
    ~ZentaMatch() override;

    QJsonObject start();
    QJsonObject use_help(int seat);
    QJsonObject answer(int seat, int option);
    QJsonObject select_alto(int seat);
    QJsonObject select_roba(int seat, int victim, int slot);
    QJsonObject confirm(int seat);
    QJsonObject cancel_action(int seat);

    // Where each turn's question comes from: the generator over the bank unless replaced. A
    // valid bank always builds one, so only a replaced source (a test's) shows how a turn
    // whose question cannot be built ends the match.
    using QuestionSource = std::function<Question(const QString& name)>;
    void set_question_source(QuestionSource source) { _question_source = std::move(source); }

    // The server's turn clock ran out.
    void turn_timeout();
    // The server's match clock ran out: the round in progress is the last one.
    void time_up();
    void set_connected(int seat, bool connected);

    int index_of(const QString& name) const;
    // The question as every seat may know it: no ids, no right answer. Empty between questions.
    QJsonObject public_question() const;
    bool can_use_alto(int seat) const;
    bool can_use_roba(int seat) const;
    QList<ScoreRow> scores() const;
    QList<int> winners() const;

    static int match_seconds(int seats);
    static double legendary_chance(const QString& name);
    static int golden_points(const QString& name);
    static int golden_total(const QStringList& names);

    const QList<Player>& players() const { return _players; }
    const QList<CardRecord>& deck() const { return _deck; } // top card last
    Phase phase() const { return _phase; }
    int current() const { return _current; }
    int round_number() const { return _round; }
    bool is_time_up() const { return _time_up; }
    // Legendary name -> chance per turn, in the bank's order of legendaries.
    const QList<QPair<QString, double>>& legendary_chances() const { return _chances; }
    // Before the start only, for a legendary of the bank; false otherwise.
    bool set_legendary_chance(const QString& name, double chance);
    const QStringList& legendaries_done() const { return _legendaries_done; }
    const QString& finish_reason() const { return _finish_reason; }
    const QString& setup_error() const { return _setup_error; }
    // The full question of the running turn, right answer included (computer players read it);
    // empty between questions. Never send it to a seat.
    const Question& question() const { return _question; }
    const Turn& turn() const { return _turn; }
    int card_total() const { return _card_total; }
    int cards_won() const { return _cards_won; }

signals:
    void event(const QString& type, const QJsonObject& data);

private:
    static QJsonObject _fail(const QString& code);
    QString _turn_checks(int seat) const;
    int _alto_target(int seat) const;
    QString _roll_legendary();
    void _next_turn();
    void _begin_turn();
    Question _question_of(const QString& name);
    void _end_turn();
    // The turn's card goes back into the deck; a legendary is simply lost.
    void _return_turn_card();
    void _put_back(const CardRecord& card);
    void _timeout_current();
    void _finish(const QString& reason);
    QJsonObject _build_public_question() const;

    QuestionBank _bank;
    Rng _rng;
    std::unique_ptr<QuestionGenerator> _generator;
    QuestionSource _question_source;
    QList<Player> _players;
    QList<CardRecord> _deck;
    Phase _phase = Phase::NOT_STARTED;
    int _current = -1;
    int _round = 0;
    bool _time_up = false;
    QList<QPair<QString, double>> _chances;
    QStringList _legendaries_done;
    QString _finish_reason;
    QString _setup_error;
    Question _question;
    QJsonObject _public_question;
    Turn _turn;
    int _card_total = 0;
    int _cards_won = 0;
};
