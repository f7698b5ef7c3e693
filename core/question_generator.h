#pragma once

#include "core/question_bank.h"
#include "core/rng.h"

#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <vector>

struct QuestionOption {
    QString id;
    QString texto;
};

// One four-option question about a card or legendary.
struct Question {
    QString malware;
    QList<QuestionOption> opciones; // display order
    int correcta = -1;              // index of the right option
    double desviacion = 0.0;        // largest relative length difference to the right option

    bool is_empty() const { return opciones.isEmpty(); }
};

// A hint for the help card.
struct Hint {
    QString id;
    QString texto;  // "" when the hint has no text
    QString imagen; // packaged picture path of an image hint, else ""

    bool is_empty() const { return id.isEmpty(); }
};

// Turns bank entries into four-option questions: right-answer slots balanced over the match,
// wrong options of about the right option's length and of different concepts where possible,
// no immediate repeat of a card's correct definition, no repeated combination while another
// can be found. One generator per trivia match; its memory lives as long as the match.
// A seeded generator gives the same questions for the same sequence of calls.
class QuestionGenerator {
public:
    static constexpr int OPTIONS = 4;
    static constexpr double PREFERRED_DEVIATION = 0.3;
    static constexpr int COMBO_ATTEMPTS = 12;

    // seed >= 0 is reproducible; -1 (any negative) seeds unpredictably. Keeps its own copy of
    // the bank.
    explicit QuestionGenerator(const QuestionBank& bank, qint64 seed = -1);

    // A question about the named card or legendary, or an empty record when the bank lacks
    // the name (logged) or the entry has fewer than 3 safe distractors.
    Question generate(const QString& name);
    // A hint for the named entry; falls back to the help texts of the right option's
    // definition. Empty record when nothing fits.
    Hint pick_hint(const QString& name, const QString& correct_id = QString());

    // Largest |length - b| / b over the options, b the right option's length in characters,
    // rounded to the nearest 0.001.
    static double length_deviation(const QList<QuestionOption>& options, int correct);
    // Weight of each slot for the right answer given how often each slot was used.
    static std::array<double, OPTIONS> slot_weights(const std::array<int, OPTIONS>& counts);

    // How often the right answer was placed at each slot.
    const std::array<int, OPTIONS>& position_counts() const { return _position_counts; }

    // Tells whether the packaged picture of an image hint exists; replaceable in tests.
    std::function<bool(const QString&)> asset_exists;

private:
    using Wrong = std::array<qsizetype, QuestionBank::DISTRACTORS_PER_QUESTION>;

    // A drawn combination, by index: the correct definition in the entry, the wrong options in
    // the pool in the order chosen.
    struct Candidate {
        qsizetype correct = 0;
        Wrong wrong{};
        int slot = 0;
        QString key;
    };

    Candidate _build_candidate(const BankEntry& entry, const QuestionBank::Pool& pool,
                               const QString& last_correct);
    Wrong _choose_wrong(const QuestionBank::Pool& pool, qsizetype length);
    int _choose_slot();

    QuestionBank _bank;
    Rng _rng;
    std::array<int, OPTIONS> _position_counts{};
    QHash<QString, QString> _last_correct; // card name -> definition id
    QSet<QString> _used_combos;
    QSet<QString> _used_hints;
    // Scratch space of _build_candidate and _choose_wrong, kept to spare allocations.
    std::vector<qsizetype> _definitions;
    std::vector<qsizetype> _order;
    std::vector<qsizetype> _near;
    std::vector<double> _deviations;
};
