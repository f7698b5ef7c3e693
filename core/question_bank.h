#pragma once

#include "core/bank_entry.h"
#include "core/card_spec.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The question bank: every card of the game with its vectors and points, its correct and wrong
// definitions, hints, and the legendary cards. Read and validated once; never changed after.
// Validation collects every problem as a Spanish message in errors(); a bank with any error
// is invalid, and callers refuse to use it (the server prints the errors and exits).
// Copying a bank is cheap (implicitly shared containers).
class QuestionBank {
public:
    static inline const QString DEFAULT_PATH =
        QStringLiteral(":/data/preguntas/banco_oficial.json");
    // Principal vectors of format 4.
    static const QStringList VECTORS;
    static constexpr int CARD_COUNT = 20;
    static constexpr int CARDS_PER_VECTOR = 4;
    // Principal vectors of format 5.
    static const QStringList PRINCIPAL_VECTORS;
    // PRINCIPAL_VECTORS plus "Redes sociales", allowed only as a secondary vector.
    static const QStringList ALL_VECTORS;
    static constexpr int CARD_COUNT_V5 = 28;
    static constexpr int CORRECT_PER_CONCEPT = 5;
    static constexpr int DISTRACTORS_PER_QUESTION = 3;
    static const QList<int> VALID_POINTS;
    static const QList<int> VALID_POINTS_V5;
    static inline const QString FILELESS = QStringLiteral("Fileless");
    static const QStringList LEGENDARIES;

    QuestionBank() = default;

    // Reads and validates a file; always returns a bank (a missing or unparsable file gives a
    // bank with exactly one error and no entries).
    static QuestionBank load_from_file(const QString& path = DEFAULT_PATH);
    // The bank read from any parsed JSON value.
    static QuestionBank from_data(const QJsonValue& data);

    bool is_valid() const { return _errors.isEmpty(); }

    // Card entry of that name, or an empty record ("concept" is a C++ keyword).
    const BankEntry& concept_entry(const QString& name) const;
    bool has_legendary(const QString& name) const;
    // Legendary entry of that name, or an empty record.
    const BankEntry& legendary(const QString& name) const;
    // Legendary names in reading order.
    QStringList legendary_names() const;
    // The card entry, else the legendary entry, else an empty record.
    const BankEntry& entry_for(const QString& name) const;
    // One summary per card, in document order.
    QList<CardSpec> card_specs() const;

    // The distractors of an entry that may stand as wrong options, in document order: not
    // excluded, not describing the entry itself, and not equal to a correct definition.
    static QList<BankDistractor> safe_distractors(const BankEntry& entry);
    // Comparison form of a text: trimmed, lower-case, blanks collapsed to single spaces.
    static QString normalize(const QString& text);

    // What questions about one entry need, worked out once when the entry is read.
    struct Pool {
        QList<BankDistractor> distractors; // safe_distractors(entry)
        QList<qsizetype> lengths;          // each distractor's text length in characters
        QList<int> concepts;               // each distractor's concept; same concept, same number
        QList<qsizetype> correct_lengths;  // each correct definition's length in characters
    };
    static Pool make_pool(const BankEntry& entry);
    // The pool of the card entry, else of the legendary entry, else an empty pool.
    const Pool& pool_for(const QString& name) const;

    // Card entries in document order.
    const QList<BankEntry>& concepts() const { return _concepts; }
    // Legendary entries in reading order.
    const QList<BankEntry>& legendaries() const { return _legendaries; }
    // The format read (4 when the document gives none).
    int format() const { return _format; }
    // The format's principal vectors: PRINCIPAL_VECTORS in format 5, else VECTORS.
    const QStringList& vectors() const { return _vectors; }
    const QStringList& errors() const { return _errors; }
    const QStringList& warnings() const { return _warnings; }

private:
    friend class BankReader;

    QList<BankEntry> _concepts;
    QList<BankEntry> _legendaries;
    int _format = 4;
    QStringList _vectors;
    QStringList _errors;
    QStringList _warnings;
    QHash<QString, qsizetype> _by_name;      // card name -> index in _concepts
    QHash<QString, qsizetype> _legendary_at; // legendary name -> index in _legendaries
    QList<Pool> _concept_pools;              // parallel to _concepts
    QList<Pool> _legendary_pools;            // parallel to _legendaries
};
