/*
 * Validates a question bank document and builds a QuestionBank from what survives, noting problems
 * in that bank instead of stopping at the first bad card. BankReader::read checks the root and the
 * format, then passes items to _read_entry, which hands the lists to its helpers and gives back an
 * entry only if no error was added meanwhile. Accepted entries are appended next to their pool,
 * and their name is mapped to that position. The helpers share _taken_ids, so the ids of
 * definitions, help texts, distractors and hints are unique across the bank, and reading order
 * decides which of two clashing elements keeps an id. Warnings reject nothing.
 */
#include "core/bank_reader.h"

#include "core/json_util.h"
#include "core/zenta_match.h"

#include <QJsonArray>

namespace {

// Formats allowed values for an error message: 10 and 20 become "[10, 20]", an empty list "[]".
QString points_list(const QList<int>& points) {
    QStringList parts;
    for (int p : points)
        parts.append(QString::number(p));
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// Trimming makes a value of only spaces count as empty, so the isEmpty checks of the readers below
// refuse blank texts too.
QString text_of(const QJsonObject& object, const QString& key) {
    return json::text_of(object.value(key)).trimmed();
}

} // namespace

// Clears what an earlier call left, so one reader can take several documents in turn. The checks
// on the root return early with no entries and a single error; after them a bad item is reported
// and skipped while the rest is still read, so one pass gathers problems from the whole document.
QuestionBank BankReader::read(const QJsonValue& data) {
    _bank = QuestionBank();
    _taken_ids.clear();
    // Set before the early returns, so that a refused document still leaves the bank with the
    // format 4 vectors.
    _bank._vectors = QuestionBank::VECTORS;

    if (!data.isObject()) {
        _error(QStringLiteral("La raíz del banco debe ser un objeto JSON."));
        return _bank;
    }
    const QJsonObject root = data.toObject();
    if (!root.value(QStringLiteral("conceptos")).isArray()) {
        _error(QStringLiteral("Falta la lista «conceptos»."));
        return _bank;
    }
    int format = 4;
    if (root.contains(QStringLiteral("formato"))) {
        const QJsonValue f = root.value(QStringLiteral("formato"));
        // Without «formato» the document counts as format 4. A value that is not a number becomes
        // 0, which the next check refuses: 5 written as a text is an error, not format 5.
        format = f.isDouble() ? static_cast<int>(json::to_int(f, 0)) : 0;
    }
    if (format != 4 && format != 5) {
        _error(QStringLiteral("«formato» debe ser 4 o 5."));
        return _bank;
    }
    _bank._format = format;
    _bank._vectors = format == 5 ? QuestionBank::PRINCIPAL_VECTORS : QuestionBank::VECTORS;

    // Legendaries inside the list are read first; everything else waits as a card.
    const QJsonArray list = root.value(QStringLiteral("conceptos")).toArray();
    // The index in the document travels with the card, because legendaries are taken out of the
    // sequence: with a legendary at 0, the first card is still reported as conceptos[1].
    QList<std::pair<qsizetype, QJsonValue>> cards;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue item = list.at(i);
        const QString label = QStringLiteral("conceptos[%1]").arg(i);
        // Only the JSON value true marks a legendary. The text "true" or the number 1 leaves the
        // item among the cards, as does an item that is not an object, which _read_entry reports
        // later.
        if (item.isObject() &&
            item.toObject().value(QStringLiteral("legendaria")) == QJsonValue(true))
            _add_legendary(_read_entry(item, label, Kind::Legendary));
        else
            cards.append({i, item});
    }

    // Counts the items waiting as cards before they are read, rejected ones included, while the
    // count per vector further down covers accepted cards only. One invalid card in a document of
    // the right size gives no error here but can leave its vector one short there.
    const int expected = format == 5 ? QuestionBank::CARD_COUNT_V5 : QuestionBank::CARD_COUNT;
    if (cards.size() != expected)
        _error(QStringLiteral("El banco debe tener %1 conceptos y tiene %2.")
                   .arg(QString::number(expected), QString::number(cards.size())));

    QHash<QString, int> per_vector;
    const Kind card_kind = format == 5 ? Kind::Card5 : Kind::Card4;
    for (const auto& [index, item] : cards) {
        auto entry = _read_entry(item, QStringLiteral("conceptos[%1]").arg(index), card_kind);
        if (!entry)
            continue;
        // The first card with a name stays. The later one has already been read by now, so its ids
        // remain taken although it is dropped.
        if (_bank._by_name.contains(entry->malware)) {
            _error(QStringLiteral("El malware «%1» está repetido.").arg(entry->malware));
            continue;
        }
        // The size before the append is the position the card is about to get. _concepts and
        // _concept_pools must grow together, so that one position fits both.
        _bank._by_name.insert(entry->malware, _bank._concepts.size());
        per_vector[entry->vector] += 1;
        _bank._concepts.append(*entry);
        _bank._concept_pools.append(QuestionBank::make_pool(*entry));
    }
    // Walks the vectors of the format and not the keys of per_vector, so that a vector without a
    // single accepted card is reported with 0.
    for (const QString& vector : _bank._vectors) {
        const int count = per_vector.value(vector, 0);
        if (count != QuestionBank::CARDS_PER_VECTOR)
            _error(QStringLiteral("El vector «%1» debe tener %2 cartas y tiene %3.")
                       .arg(vector, QString::number(QuestionBank::CARDS_PER_VECTOR),
                            QString::number(count)));
    }

    // Read after the whole list, so an id used in both places stays with the list. When the list
    // already gave a Fileless, this one is not read at all and takes no ids.
    if (root.contains(QStringLiteral("fileless"))) {
        if (_bank.has_legendary(QuestionBank::FILELESS))
            _error(QStringLiteral("Fileless está dos veces (en «conceptos» y en «fileless»)."));
        else
            _add_legendary(_read_entry(root.value(QStringLiteral("fileless")),
                                       QStringLiteral("fileless"), Kind::Legendary));
    }
    return _bank;
}

// Accepts the result of _read_entry directly: no value means the entry was already reported. Of
// two legendaries with one name the first stays, and list, pools and index grow in step as they do
// for cards.
void BankReader::_add_legendary(std::optional<BankEntry> entry) {
    if (!entry)
        return;
    if (_bank._legendary_at.contains(entry->malware)) {
        _error(QStringLiteral("La carta legendaria «%1» está dos veces.").arg(entry->malware));
        return;
    }
    _bank._legendary_at.insert(entry->malware, _bank._legendaries.size());
    _bank._legendaries.append(*entry);
    _bank._legendary_pools.append(QuestionBank::make_pool(*entry));
}

// Gathers the problems of one entry before deciding on it. Only a value that is not an object or
// has no name ends the reading at once. The lists are read even when the vector or the points are
// wrong, so the ids of a rejected entry still block later elements.
std::optional<BankEntry> BankReader::_read_entry(const QJsonValue& value, const QString& base,
                                                 Kind kind) {
    if (!value.isObject()) {
        _error(QStringLiteral("%1 no es un objeto.").arg(base));
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    BankEntry entry;
    entry.malware = text_of(object, QStringLiteral("malware"));
    if (entry.malware.isEmpty()) {
        _error(QStringLiteral("%1 no tiene «malware».").arg(base));
        return std::nullopt;
    }
    // Both texts go in one arg call on purpose: Qt then fills the places in a single pass, so a
    // "%2" inside a name is not taken for a place. That form accepts only strings, hence the
    // QString::number around counts in the messages below.
    const QString label = QStringLiteral("%1 (%2)").arg(base, entry.malware);
    // Mark for the comparison after _check_overlaps: 3 errors here and 4 there mean this entry
    // added one and is refused. A new check must report between the two points, or return nullopt
    // itself as the distractor count does.
    const qsizetype errors_before = _bank._errors.size();

    switch (kind) {
    case Kind::Legendary:
        if (!QuestionBank::LEGENDARIES.contains(entry.malware))
            _error(QStringLiteral("%1: las cartas legendarias son %2.")
                       .arg(label, QuestionBank::LEGENDARIES.join(QStringLiteral(", "))));
        // The points of a legendary come from ZentaMatch; a «puntos_iniciales» in the document is
        // not read for it, and its vector and vectores stay empty.
        entry.puntos_iniciales = ZentaMatch::golden_points(entry.malware);
        break;
    case Kind::Card5:
        entry.vector = json::text_of(object.value(QStringLiteral("vector")));
        if (!QuestionBank::PRINCIPAL_VECTORS.contains(entry.vector))
            _error(QStringLiteral("%1: «%2» no es un vector principal (%3).")
                       .arg(label, entry.vector,
                            QuestionBank::PRINCIPAL_VECTORS.join(QStringLiteral(", "))));
        entry.vectores =
            _read_vectores(object.value(QStringLiteral("vectores")), entry.vector, label);
        break;
    case Kind::Card4:
        entry.vector = json::text_of(object.value(QStringLiteral("vector")));
        // A format 4 card has a single vector, so the list is made from it and a «vectores» field
        // is ignored.
        entry.vectores = QStringList{entry.vector};
        if (!QuestionBank::VECTORS.contains(entry.vector))
            _error(QStringLiteral("%1: vector desconocido «%2».").arg(label, entry.vector));
        break;
    }

    if (kind != Kind::Legendary) {
        const QList<int>& allowed =
            kind == Kind::Card5 ? QuestionBank::VALID_POINTS_V5 : QuestionBank::VALID_POINTS;
        const QJsonValue points = object.value(QStringLiteral("puntos_iniciales"));
        // The separate isDouble test refuses a number written as text, whatever to_int makes of
        // it. The cast to int comes after the membership test, when the value is known to be an
        // allowed one.
        const qint64 whole = json::to_int(points, -1);
        if (!points.isDouble() || !allowed.contains(whole))
            _error(QStringLiteral("%1: «puntos_iniciales» debe ser uno de %2.")
                       .arg(label, points_list(allowed)));
        else
            entry.puntos_iniciales = static_cast<int>(whole);
    }

    // This order settles id clashes inside an entry: definitions with their help texts first, then
    // distractors, then hints. The first two lists are required, «pistas» is not.
    entry.correctas = _read_definitions(object.value(QStringLiteral("correctas")), label);
    entry.distractores = _read_distractors(object.value(QStringLiteral("distractores")), label);
    if (object.contains(QStringLiteral("pistas")))
        entry.pistas = _read_hints(object.value(QStringLiteral("pistas")), label);

    if (object.contains(QStringLiteral("distractores_excluidos"))) {
        const QJsonValue excluded = object.value(QStringLiteral("distractores_excluidos"));
        if (!excluded.isArray()) {
            _error(QStringLiteral("%1: «distractores_excluidos» debe ser una lista.").arg(label));
        } else {
            entry.distractores_excluidos = excluded.toArray();
            for (const QJsonValue& item : entry.distractores_excluidos) {
                if (!item.isObject() || text_of(item.toObject(), QStringLiteral("id")).isEmpty())
                    _error(QStringLiteral("%1: hay un distractor excluido sin «id».").arg(label));
            }
        }
    }

    // Counts the definitions that passed, so a refused element can bring two errors: its own and a
    // total one short.
    const qsizetype correct = entry.correctas.size();
    if (kind == Kind::Legendary) {
        if (correct == 0)
            _error(QStringLiteral("%1: necesita al menos una definición correcta.").arg(label));
    } else if (correct != QuestionBank::CORRECT_PER_CONCEPT) {
        _error(QStringLiteral("%1: debe tener %2 definiciones correctas y tiene %3.")
                   .arg(label, QString::number(QuestionBank::CORRECT_PER_CONCEPT),
                        QString::number(correct)));
    }

    _check_overlaps(entry, label);
    if (_bank._errors.size() > errors_before)
        return std::nullopt;

    // Runs only on an entry free of errors. The comparison above is already behind, so this check
    // has to return nullopt itself.
    if (QuestionBank::safe_distractors(entry).size() < QuestionBank::DISTRACTORS_PER_QUESTION) {
        _error(QStringLiteral("%1: tiene menos de %2 distractores seguros; no se pueden armar "
                              "preguntas.")
                   .arg(label, QString::number(QuestionBank::DISTRACTORS_PER_QUESTION)));
        return std::nullopt;
    }

    if (entry.pistas.isEmpty()) {
        // Without hints for the whole entry, help rests on each definition's own texts: three
        // definitions of which one has «ayudas» give a warning with "2 de 3".
        qsizetype without_help = 0;
        for (const BankDefinition& d : entry.correctas)
            if (d.ayudas.isEmpty())
                ++without_help;
        if (without_help > 0)
            _bank._warnings.append(
                QStringLiteral("%1: %2 de %3 definiciones no tienen pistas; Ayuda no se podrá "
                               "usar con ellas.")
                    .arg(label, QString::number(without_help), QString::number(correct)));
    } else {
        // When there are hints the help texts are not looked at; a single text hint is enough to
        // avoid the warning.
        bool any_text = false;
        for (const BankHint& h : entry.pistas)
            any_text = any_text || h.modalidad == QStringLiteral("texto");
        if (!any_text)
            _bank._warnings.append(QStringLiteral("%1: solo tiene pistas de imagen; Ayuda depende "
                                                  "de que existan sus ilustraciones.")
                                       .arg(label));
    }
    return entry;
}

QStringList BankReader::_read_vectores(const QJsonValue& value, const QString& vector,
                                       const QString& label) {
    QStringList result;
    if (!value.isArray() || value.toArray().isEmpty()) {
        _error(
            QStringLiteral("%1: «vectores» debe ser una lista con al menos un vector.").arg(label));
    } else {
        for (const QJsonValue& item : value.toArray()) {
            const QString name = json::text_of(item);
            // Unknown and repeated names share one message. The names kept stay in document order.
            if (!QuestionBank::ALL_VECTORS.contains(name) || result.contains(name)) {
                _error(QStringLiteral("%1: «vectores» tiene un vector desconocido o repetido «%2».")
                           .arg(label, name));
                continue;
            }
            result.append(name);
        }
    }
    // Also runs when the list was missing, which then gives a second error. An empty principal
    // vector is left to the caller, which tests it against PRINCIPAL_VECTORS.
    if (!vector.isEmpty() && !result.contains(vector))
        _error(QStringLiteral("%1: «vectores» tiene que incluir su vector principal «%2».")
                   .arg(label, vector));
    return result;
}

std::optional<std::pair<QString, QString>> BankReader::_take_text_element(const QJsonValue& value,
                                                                          const QString& field,
                                                                          const QString& label) {
    if (!value.isObject()) {
        _error(QStringLiteral("%1: «%2» tiene un elemento que no es un objeto.").arg(label, field));
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QString id = text_of(object, QStringLiteral("id"));
    const QString texto = text_of(object, QStringLiteral("texto"));
    if (id.isEmpty() || texto.isEmpty()) {
        _error(
            QStringLiteral("%1: «%2» tiene un elemento sin «id» o sin «texto».").arg(label, field));
        return std::nullopt;
    }
    // The id is taken after the other checks, so an element without text leaves its id free for a
    // later one.
    if (_taken_ids.contains(id)) {
        _error(QStringLiteral("%1: el id «%2» está repetido.").arg(label, id));
        return std::nullopt;
    }
    _taken_ids.insert(id);
    return std::make_pair(id, texto);
}

QJsonArray BankReader::_required_list(const QJsonValue& value, const QString& field,
                                      const QString& label) {
    if (!value.isArray()) {
        _error(QStringLiteral("%1: falta la lista «%2».").arg(label, field));
        // The empty list lets callers loop without a test of their own; the error just added is
        // what refuses the entry.
        return {};
    }
    return value.toArray();
}

QList<BankDefinition> BankReader::_read_definitions(const QJsonValue& value, const QString& label) {
    QList<BankDefinition> result;
    const QString field = QStringLiteral("correctas");
    for (const QJsonValue& item : _required_list(value, field, label)) {
        auto taken = _take_text_element(item, field, label);
        if (!taken)
            continue;
        // By now the definition's id is taken, so a help text that repeats it is refused. Its help
        // texts in turn take their ids before the next definition is read.
        BankDefinition definition{taken->first, taken->second, {}};
        const QJsonObject object = item.toObject();
        if (object.contains(QStringLiteral("ayudas")))
            definition.ayudas =
                _read_help_texts(object.value(QStringLiteral("ayudas")),
                                 QStringLiteral("ayudas de %1").arg(definition.id), label);
        result.append(definition);
    }
    return result;
}

QList<BankHelpText> BankReader::_read_help_texts(const QJsonValue& value, const QString& field,
                                                 const QString& label) {
    QList<BankHelpText> result;
    for (const QJsonValue& item : _required_list(value, field, label)) {
        if (auto taken = _take_text_element(item, field, label))
            result.append(BankHelpText{taken->first, taken->second});
    }
    return result;
}

QList<BankDistractor> BankReader::_read_distractors(const QJsonValue& value, const QString& label) {
    QList<BankDistractor> result;
    const QString field = QStringLiteral("distractores");
    for (const QJsonValue& item : _required_list(value, field, label)) {
        auto taken = _take_text_element(item, field, label);
        if (!taken)
            continue;
        const QString described = text_of(item.toObject(), QStringLiteral("concepto_descrito"));
        if (described.isEmpty()) {
            // The id stays taken: a later element cannot reuse it.
            _error(QStringLiteral("%1: el distractor «%2» no dice qué concepto describe.")
                       .arg(label, taken->first));
            continue;
        }
        result.append(BankDistractor{taken->first, taken->second, described});
    }
    return result;
}

// Hints do not go through _take_text_element, because a picture hint may come without text.
QList<BankHint> BankReader::_read_hints(const QJsonValue& value, const QString& label) {
    QList<BankHint> result;
    if (!value.isArray()) {
        _error(QStringLiteral("%1: «pistas» debe ser una lista.").arg(label));
        return result;
    }
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject()) {
            _error(
                QStringLiteral("%1: «pistas» tiene un elemento que no es un objeto.").arg(label));
            continue;
        }
        const QJsonObject object = item.toObject();
        BankHint hint;
        hint.id = text_of(object, QStringLiteral("id"));
        hint.tipo = text_of(object, QStringLiteral("tipo"));
        hint.modalidad = text_of(object, QStringLiteral("modalidad"));
        if (hint.modalidad.isEmpty())
            hint.modalidad = QStringLiteral("texto");
        hint.texto = text_of(object, QStringLiteral("texto"));
        hint.asset = text_of(object, QStringLiteral("asset"));
        if (hint.id.isEmpty()) {
            _error(QStringLiteral("%1: hay una pista sin «id».").arg(label));
            continue;
        }
        if (_taken_ids.contains(hint.id)) {
            _error(QStringLiteral("%1: el id «%2» está repetido.").arg(label, hint.id));
            continue;
        }
        if (hint.modalidad != QStringLiteral("texto") &&
            hint.modalidad != QStringLiteral("imagen")) {
            _error(QStringLiteral("%1: la pista «%2» tiene una modalidad desconocida «%3».")
                       .arg(label, hint.id, hint.modalidad));
            continue;
        }
        if (hint.modalidad == QStringLiteral("texto") && hint.texto.isEmpty()) {
            _error(QStringLiteral("%1: la pista «%2» es de texto y está sin «texto».")
                       .arg(label, hint.id));
            continue;
        }
        // Pictures are packaged resources; any other path could never be shown.
        if (hint.modalidad == QStringLiteral("imagen") &&
            !(hint.asset.startsWith(QStringLiteral(":/")) && hint.asset.size() > 2)) {
            _error(QStringLiteral("%1: la pista «%2» es de imagen y está sin «asset».")
                       .arg(label, hint.id));
            continue;
        }
        // Taken only once the hint has passed, so a refused hint leaves its id free, unlike a
        // distractor without its concept.
        _taken_ids.insert(hint.id);
        result.append(hint);
    }
    return result;
}

// Compares the definitions and distractors that were kept; help texts and hints take no part.
void BankReader::_check_overlaps(const BankEntry& entry, const QString& label) {
    QHash<QString, QString> first_id; // normalized text -> id that had it first
    auto check = [&](const QString& id, const QString& texto) {
        const QString key = QuestionBank::normalize(texto);
        // The map keeps the first id of a text: if a, b and c share one, the errors name a with b
        // and a with c. Definitions are checked before distractors, so a clash between them names
        // the definition first.
        auto it = first_id.constFind(key);
        if (it != first_id.constEnd())
            _error(QStringLiteral("%1: «%2» y «%3» tienen el mismo texto.").arg(label, *it, id));
        else
            first_id.insert(key, id);
    };
    for (const BankDefinition& d : entry.correctas)
        check(d.id, d.texto);
    for (const BankDistractor& d : entry.distractores)
        check(d.id, d.texto);

    // An item without id adds an empty string, which matches nothing, since distractors get this
    // far only with an id.
    QSet<QString> excluded;
    for (const QJsonValue& item : entry.distractores_excluidos)
        excluded.insert(text_of(item.toObject(), QStringLiteral("id")));
    for (const BankDistractor& d : entry.distractores) {
        if (excluded.contains(d.id))
            _error(QStringLiteral("%1: el distractor «%2» está excluido pero sigue en la lista de "
                                  "distractores.")
                       .arg(label, d.id));
        if (d.concepto_descrito == entry.malware)
            _error(QStringLiteral("%1: el distractor «%2» describe al mismo malware (sería otra "
                                  "respuesta correcta).")
                       .arg(label, d.id));
    }
}
