#pragma once

#include "core/card_record.h"
#include "core/question_bank.h"
#include "core/rng.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

// The duel engine ("pvp"): two seats, each with a vector, a resistance, a hand of four cards,
// one special card and one wildcard. Every round both seats commit one hidden move; the round
// is resolved in a fixed order once both have committed or the server's round clock runs out
// (round_timeout). The engine has no clock; everything happens inside the calls, on the
// caller's thread, and every change is announced through `event`. The server filters events
// per seat and builds each seat's state from view_for. Slots connected to `event` must not
// call back into the engine while it emits.
class PvpMatch : public QObject {
    Q_OBJECT
public:
    static constexpr int PLAYERS = 2;
    static constexpr int MAX_ROUNDS = 15;
    static constexpr int RESISTANCE = 60;
    static constexpr int ROUND_SECONDS = 40;
    static constexpr int HAND_SIZE = 4;
    static constexpr int MULTIPLIER = 2;
    static constexpr double AV_BLOCK_MATCHING = 0.7;
    static constexpr int COOLDOWN_ROUNDS = 2;
    static constexpr int COLLECTION_SIZE = 4;
    static constexpr double OWN_VECTOR_RETURN = 0.25;
    static const QStringList SPECIALS;
    static const QStringList PLAYABLE_SPECIALS;
    static constexpr int CLIPPER_ROUNDS = 2;
    static constexpr int LOADER_MAX = 2;
    static const QStringList WILDCARDS;
    static constexpr int FILELESS_ROUNDS = 2;
    static constexpr int JACKWARE_ROUNDS = 2;
    static constexpr int DEAL_ATTEMPTS = 50;
    static constexpr int DISCONNECT_ROUNDS = 3;

    enum class Phase { NOT_STARTED, CHOOSING, FINISHED };
    // "not_started", "choosing", "finished".
    static QString phase_name(Phase phase);

    // One seat. Rounds are this duel's round numbers, counted from 1.
    struct Player {
        QString name;
        QString vector;
        int resistance = RESISTANCE;
        QList<CardRecord> hand;
        QString special; // "" once played
        QString wildcard;
        bool wildcard_used = false;
        int av_ready = 1;              // first round the antivirus may be played
        int roba_ready = 1;            // first round the card swap may be played
        int av_disabled_until = 0;     // AV Killer: antivirus off up to this round
        int attack_disabled_until = 0; // Fileless: attacks off up to this round
        QString blocked;               // Jackware: card name blocked from..until, both included
        int blocked_from = 0;
        int blocked_until = 0;
        bool connected = true;
        int absent_rounds = 0; // rounds resolved in a row while disconnected
        int timeouts = 0;
        int vector_seen_round = 0; // round in which this seat sees the rival's vector
        int clipper_until = 0;     // last round in which this seat sees the rival's hand
    };

    // bank: must be a valid bank of format 5 (it is copied; copies are cheap). names: seat 0
    // first, no shuffle. seed >= 0 reproduces the duel; -1 is unpredictable. A failed set-up
    // leaves setup_error() set and the duel finished with "configuracion_invalida".
    PvpMatch(const QuestionBank& bank, const QStringList& names, qint64 seed,
             QObject* parent = nullptr);

    // Before the start only: rounds of the duel and starting resistance, taken unchecked.
    void configure(int rounds, int resistance);
    // {ok} or {ok false, error "no_se_puede_iniciar"}.
    QJsonObject start();
    // A seat's hidden move of this round: {ok} or {ok false, error}. Resolves the round at
    // once when it completes it.
    QJsonObject commit(int seat, const QJsonObject& move);
    // The round clock ran out: resolves the round with the moves committed so far.
    void round_timeout();
    void set_connected(int seat, bool connected);
    // The seat gives up: the other one wins with "abandono" (also before the start).
    void forfeit(int seat);

    // What one seat may see; never the rival's hand unless Clipper shows it, never moves.
    QJsonObject view_for(int seat) const;

    // Damage of an attack card against a defender of that vector, shielded or not.
    static int damage_of(const CardRecord& card, const QString& defender_vector, bool shielded);

    const QList<Player>& players() const { return _players; }
    const QList<CardRecord>& deck() const { return _deck; }       // top card last
    const QList<CardRecord>& discard() const { return _discard; } // never reshuffled
    Phase phase() const { return _phase; }
    int round_number() const { return _round; }
    // The two moves committed this round as stored; empty records while missing.
    const std::array<QJsonObject, PLAYERS>& actions() const { return _actions; }
    int winner() const { return _winner; } // seat, or -1 for a draw or while running
    const QString& finish_reason() const { return _finish_reason; }
    const QString& setup_error() const { return _setup_error; }
    const QStringList& catalog() const { return _catalog; } // card names in bank order
    const QHash<QString, CardRecord>& card_info() const { return _card_info; }
    int max_rounds() const { return _max_rounds; }
    int start_resistance() const { return _start_resistance; }
    // Whether the card is blocked by Jackware for the seat in the current round.
    bool is_blocked(int seat, const QString& card) const;
    // Whether the seat sees the rival's hand this round (Clipper).
    bool sees_rival_hand(int seat) const;

signals:
    void event(const QString& type, const QJsonObject& data);

private:
    struct Pending {
        bool active = false;
        CardRecord card;
    };

    static QJsonObject _fail(const QString& code);
    QString _check_move(int seat, const QJsonObject& move, QJsonObject& stored);
    void _deal();
    // Takes the top card for a seat, first pushing a card of its own vector down by chance.
    // False when the deck is empty.
    bool _draw_for(int seat);
    void _begin_round();
    void _resolve();
    void _apply_swaps(std::array<Pending, PLAYERS>& pending);
    void _check_end();
    void _finish(int winner, const QString& reason, const QJsonObject& extra = {});
    int _own_vector_count(int seat) const;
    static qsizetype _index_in(const QList<CardRecord>& hand, const QString& name);
    QJsonArray _hand_json(const QList<CardRecord>& hand) const;

    QuestionBank _bank;
    Rng _rng;
    QList<Player> _players;
    QList<CardRecord> _cards; // every card in bank order
    QList<CardRecord> _deck;
    QList<CardRecord> _discard;
    Phase _phase = Phase::NOT_STARTED;
    int _round = 0;
    std::array<QJsonObject, PLAYERS> _actions;
    int _winner = -1;
    QString _finish_reason;
    QString _setup_error;
    QStringList _catalog;
    QHash<QString, CardRecord> _card_info;
    QHash<QString, QJsonObject> _card_json; // each card's record, built once
    int _max_rounds = MAX_ROUNDS;
    int _start_resistance = RESISTANCE;
};
