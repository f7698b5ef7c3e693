/*
 * Translates bank texts by looking up the Spanish text itself, so callers need no id.
 * BankText::build_map joins the two files by id into a map, which english_map keeps; localize asks
 * for the locale at each call and consults the map only for English. The locale is shared state
 * behind a mutex, while the map is only read once built.
 */
#include "core/bank_text.h"

#include "core/bank_reader.h"
#include "core/json_util.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& locale_mutex() {
    static QMutex mutex;
    return mutex;
}

// Hold locale_mutex() while using the reference.
QString& stored_locale() {
    static QString locale;
    return locale;
}

QJsonValue read_json(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonValue();
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue();
}

// Records id -> trimmed text for every object with both, walking objects before their values.
void collect(const QJsonValue& value, QStringList& order, QHash<QString, QString>& texts) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QString id = json::text_of(object.value(QStringLiteral("id"))).trimmed();
        const QString texto = json::text_of(object.value(QStringLiteral("texto"))).trimmed();
        if (!id.isEmpty() && !texto.isEmpty()) {
            // A repeated id keeps its first place in the order but takes the last text found.
            if (!texts.contains(id))
                order.append(id);
            texts.insert(id, texto);
        }
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collect(it.value(), order, texts);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collect(item, order, texts);
    }
}

// The static is initialised once even with several threads. An empty map from a failed load is
// kept too.
const QHash<QString, QString>& english_map() {
    static const QHash<QString, QString> map =
        BankText::build_map(BankText::BANK, BankText::ENGLISH);
    return map;
}

} // namespace

// If the bank gives id d1 the text "Hola" and the English file gives d1 "Hello", the map holds
// "Hola" to "Hello". When two ids share a Spanish text, the later one in the order wins.
QHash<QString, QString> BankText::build_map(const QString& bank_path, const QString& english_path) {
    QHash<QString, QString> map;
    const QJsonValue english = read_json(english_path);
    if (!english.isObject())
        return map;
    const QJsonValue bank = read_json(bank_path);
    if (bank.isNull())
        return map;
    const QJsonObject english_texts = english.toObject();
    QStringList order;
    QHash<QString, QString> spanish;
    collect(bank, order, spanish);
    for (const QString& id : order) {
        const QString translated = english_texts.value(id).toString().trimmed();
        if (!translated.isEmpty())
            map.insert(spanish.value(id), translated);
    }
    // Card names have no id: the English file keeps them apart, Spanish name to English name.
    const QJsonObject names = english_texts.value(QStringLiteral("nombres")).toObject();
    // Inserted last, so a name replaces an equal bank text.
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const QString translated = it.value().toString().trimmed();
        if (!it.key().trimmed().isEmpty() && !translated.isEmpty())
            map.insert(it.key().trimmed(), translated);
    }
    return map;
}

void BankText::set_locale(const QString& locale) {
    QMutexLocker lock(&locale_mutex());
    stored_locale() = locale;
}

QString BankText::locale() {
    {
        // The inner block frees the mutex before QLocale is asked; the stored text is copied while
        // still locked.
        QMutexLocker lock(&locale_mutex());
        if (!stored_locale().isEmpty())
            return stored_locale();
    }
    return QLocale().name();
}

QString BankText::localize(const QString& text) {
    if (text.isEmpty() || !locale().startsWith(QStringLiteral("en")))
        return text;
    // Keys are trimmed, so the search is too, but a text not found comes back with its spaces
    // intact.
    return english_map().value(text.trimmed(), text);
}
