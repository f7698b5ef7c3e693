/*
 * Loads the question bank from JSON and answers lookups by name. File bytes are parsed here, and
 * the resulting value goes through from_data to BankReader. Two hashes turn a name into an index,
 * which finds both the entry and its pool. A miss yields a reference to a shared empty object, so
 * callers test for emptiness. make_pool prepares parallel lists for an entry, which question
 * building reads by index.
 */
#include "core/question_bank.h"

#include "core/bank_reader.h"
#include "core/json_util.h"
#include "core/text_util.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

const QStringList QuestionBank::VECTORS = {
    QStringLiteral("Correo electrónico"),
    QStringLiteral("Aplicaciones móviles"),
    QStringLiteral("Web"),
    QStringLiteral("Sistema operativo"),
    QStringLiteral("Son casi malwares"),
};

const QStringList QuestionBank::PRINCIPAL_VECTORS = {
    QStringLiteral("Red"),
    QStringLiteral("Sistema operativo"),
    QStringLiteral("USB"),
    QStringLiteral("Web"),
    QStringLiteral("Aplicaciones móviles"),
    QStringLiteral("Navegador"),
    QStringLiteral("Correo electrónico"),
};

// Statics in one file are initialised in definition order, so this must stay below
// PRINCIPAL_VECTORS.
const QStringList QuestionBank::ALL_VECTORS =
    QuestionBank::PRINCIPAL_VECTORS + QStringList{QStringLiteral("Redes sociales")};

const QList<int> QuestionBank::VALID_POINTS = {3, 4, 5, 7, 9};
const QList<int> QuestionBank::VALID_POINTS_V5 = {3, 4, 5, 7};

const QStringList QuestionBank::LEGENDARIES = {
    QStringLiteral("Fileless"), QStringLiteral("AV Killer"), QStringLiteral("Clipper"),
    QStringLiteral("Jackware"), QStringLiteral("Loader"),
};

namespace {

// The static object gives a failed lookup something to refer to; a reference to a temporary would
// dangle.
const BankEntry& empty_entry() {
    static const BankEntry empty;
    return empty;
}

const QuestionBank::Pool& empty_pool() {
    static const QuestionBank::Pool empty;
    return empty;
}

} // namespace

QuestionBank QuestionBank::load_from_file(const QString& path) {
    QuestionBank bank;
    // The error returns of this local bank never pass through BankReader, so its vectors are set
    // here, matching the default format 4.
    bank._vectors = VECTORS;
    QFile file(path);
    if (!file.exists()) {
        bank._errors.append(QStringLiteral("No existe el archivo del banco: %1").arg(path));
        return bank;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        bank._errors.append(QStringLiteral("No se pudo leer el archivo del banco: %1").arg(path));
        return bank;
    }
    const QByteArray content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        // The document reader takes only objects and arrays; a lone scalar is still JSON and
        // must reach the root check rather than be called unparsable.
        QJsonParseError wrapped_error;
        const QJsonDocument wrapped =
            QJsonDocument::fromJson("[" + content + "\n]", &wrapped_error);
        // Exactly one element is required: an empty file wraps to no elements and "1, 2" to two,
        // and both go on to the error below.
        if (wrapped_error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return from_data(wrapped.array().at(0));
        // The offset belongs to the first parse, of the unwrapped text. With two newlines before
        // it, the reported line is 3.
        const qsizetype offset = qBound<qsizetype>(0, qsizetype(error.offset), content.size());
        const qsizetype line = content.left(offset).count('\n') + 1;
        bank._errors.append(QStringLiteral("El banco no es JSON válido (línea %1): %2")
                                .arg(QString::number(line), error.errorString()));
        return bank;
    }
    if (document.isObject())
        return from_data(document.object());
    return from_data(document.array());
}

QuestionBank QuestionBank::from_data(const QJsonValue& data) {
    BankReader reader;
    return reader.read(data);
}

const BankEntry& QuestionBank::concept_entry(const QString& name) const {
    auto it = _by_name.constFind(name);
    return it == _by_name.constEnd() ? empty_entry() : _concepts.at(*it);
}

bool QuestionBank::has_legendary(const QString& name) const {
    return _legendary_at.contains(name);
}

const BankEntry& QuestionBank::legendary(const QString& name) const {
    auto it = _legendary_at.constFind(name);
    return it == _legendary_at.constEnd() ? empty_entry() : _legendaries.at(*it);
}

QStringList QuestionBank::legendary_names() const {
    QStringList names;
    for (const BankEntry& e : _legendaries)
        names.append(e.malware);
    return names;
}

// A non-empty card hides a legendary of the same name. pool_for also looks among the cards first,
// which keeps an entry and its pool paired.
const BankEntry& QuestionBank::entry_for(const QString& name) const {
    const BankEntry& card = concept_entry(name);
    return card.is_empty() ? legendary(name) : card;
}

QList<CardSpec> QuestionBank::card_specs() const {
    QList<CardSpec> specs;
    specs.reserve(_concepts.size());
    for (const BankEntry& e : _concepts)
        specs.append(CardSpec{e.malware, e.vector, e.vectores, e.puntos_iniciales});
    return specs;
}

QList<BankDistractor> QuestionBank::safe_distractors(const BankEntry& entry) {
    QSet<QString> excluded;
    for (const QJsonValue& item : entry.distractores_excluidos)
        excluded.insert(json::text_of(item.toObject().value(QStringLiteral("id"))).trimmed());
    // Texts are compared in normalized form, so a distractor "Un  Virus" is dropped when "un
    // virus" is a correct definition; otherwise the question could show two right answers.
    QSet<QString> correct;
    for (const BankDefinition& d : entry.correctas)
        correct.insert(normalize(d.texto));
    QList<BankDistractor> safe;
    for (const BankDistractor& d : entry.distractores) {
        if (excluded.contains(d.id) || d.concepto_descrito == entry.malware ||
            correct.contains(normalize(d.texto)))
            continue;
        safe.append(d);
    }
    return safe;
}

// Index i means the same distractor in distractors, lengths and concepts, while correct_lengths
// follows entry.correctas. Reordering one list alone would pair texts with wrong numbers.
QuestionBank::Pool QuestionBank::make_pool(const BankEntry& entry) {
    Pool pool;
    pool.distractors = safe_distractors(entry);
    QHash<QString, int> concept_numbers;
    for (const BankDistractor& d : pool.distractors) {
        pool.lengths.append(text::char_length(d.texto));
        const auto it = concept_numbers.constFind(d.concepto_descrito);
        if (it != concept_numbers.constEnd()) {
            pool.concepts.append(*it);
        } else {
            // Numbers follow first appearance: concepts A, B, A become 0, 1, 0. The size is read
            // before the insert, so it is the next free number.
            const int number = static_cast<int>(concept_numbers.size());
            concept_numbers.insert(d.concepto_descrito, number);
            pool.concepts.append(number);
        }
    }
    for (const BankDefinition& d : entry.correctas)
        pool.correct_lengths.append(text::char_length(d.texto));
    return pool;
}

// A card found without a pool gets the empty pool and is not searched for among the legendaries;
// generate then returns an empty question.
const QuestionBank::Pool& QuestionBank::pool_for(const QString& name) const {
    auto card = _by_name.constFind(name);
    if (card != _by_name.constEnd())
        return *card < _concept_pools.size() ? _concept_pools.at(*card) : empty_pool();
    auto legend = _legendary_at.constFind(name);
    if (legend != _legendary_at.constEnd())
        return *legend < _legendary_pools.size() ? _legendary_pools.at(*legend) : empty_pool();
    return empty_pool();
}

// Accents are kept, so texts that differ only in an accent stay different.
QString QuestionBank::normalize(const QString& text) {
    return text.toLower().simplified();
}
