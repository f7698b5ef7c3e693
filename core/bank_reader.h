#pragma once

#include "core/question_bank.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <optional>

// Reads one bank document into a QuestionBank, collecting every problem. The order of the
// checks decides which of two clashing items is reported and which survives.
class BankReader {
public:
    QuestionBank read(const QJsonValue& data);

private:
    enum class Kind { Legendary, Card5, Card4 };

    std::optional<BankEntry> _read_entry(const QJsonValue& value, const QString& label, Kind kind);
    QStringList _read_vectores(const QJsonValue& value, const QString& vector,
                               const QString& label);
    QList<BankDefinition> _read_definitions(const QJsonValue& value, const QString& label);
    QList<BankHelpText> _read_help_texts(const QJsonValue& value, const QString& field,
                                         const QString& label);
    QList<BankDistractor> _read_distractors(const QJsonValue& value, const QString& label);
    QList<BankHint> _read_hints(const QJsonValue& value, const QString& label);
    // Checks shared by every list of texts; returns the element's id and text when it may be
    // kept so far (the id is then taken for the whole bank).
    std::optional<std::pair<QString, QString>>
    _take_text_element(const QJsonValue& value, const QString& field, const QString& label);
    // The elements of a required list field; reports it missing and gives none otherwise.
    QJsonArray _required_list(const QJsonValue& value, const QString& field, const QString& label);
    void _check_overlaps(const BankEntry& entry, const QString& label);
    void _add_legendary(std::optional<BankEntry> entry);
    void _error(const QString& message) { _bank._errors.append(message); }

    QuestionBank _bank;
    QSet<QString> _taken_ids;
};
