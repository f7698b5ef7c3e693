/*
 * Keeps institution records by id, creates new ones with a code not yet in use and finds them by
 * that code. Records stay whole JSON objects and are read field by field, so keys unknown to the
 * server survive a save. add changes memory, reports the id to the database if there is one and
 * asks for a save; replace_all swaps in a whole table, so records missing from it disappear.
 */
#include "server/institution_store.h"

#include "core/countries.h"
#include "core/text_util.h"
#include "net/code_rules.h"

#include <QRegularExpression>

namespace {

// Going through QVariant also reads a number as text: a code stored as 1234 gives "1234". A
// missing field gives "".
QString field(const QJsonObject& record, const char* key) {
    return record.value(QLatin1String(key)).toVariant().toString();
}

} // namespace

InstitutionStore::InstitutionStore(const QString& path, qint64 seed)
    : _rng(Rng::from_seed(seed)),
      _file(QStringLiteral("InstitutionStore"), [this] {
          QJsonObject all;
          for (auto it = _records.cbegin(); it != _records.cend(); ++it)
              all.insert(it.key(), it.value());
          return JsonFile::encode(all, JsonFile::Style::Tabs);
      }) {
    _file.set_path(path);
    const QJsonObject all = _file.load(true);
    for (auto it = all.begin(); it != all.end(); ++it)
        _records.insert(it.key(), it.value().toObject());
}

// Draws whole codes until one is not held by any record; the set of used codes is built once,
// before the loop.
QString InstitutionStore::_fresh_code() {
    QSet<QString> used;
    for (const QJsonObject& r : std::as_const(_records))
        used.insert(field(r, "codigo"));
    QString code;
    do {
        code.clear();
        for (int i = 0; i < CodeRules::INSTITUTION_LENGTH; ++i)
            code.append(
                QLatin1Char(CodeRules::CHARS[_rng.bounded(uint32_t(CodeRules::ALPHABET_SIZE))]));
    } while (used.contains(code));
    return code;
}

QJsonObject InstitutionStore::add(const QString& name, const QString& country) {
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    QString clean = name.trimmed();
    clean.replace(spaces, QStringLiteral(" "));
    clean = text::left_chars(clean, NAME_MAX_CHARS);
    // Checked on the cleaned name and before anything is stored, so a refusal changes nothing. A
    // name of spaces only is empty by now.
    if (clean.isEmpty() || !Countries::is_valid(country))
        return {};
    // The count can point at an id already taken: with inst_1 and inst_3 held, the count gives
    // inst_3, which becomes "inst_3_".
    QString id = QStringLiteral("inst_%1").arg(_records.size() + 1);
    while (_records.contains(id))
        id += QLatin1Char('_');
    const QString code = _fresh_code();
    _records.insert(id, QJsonObject{{QStringLiteral("nombre"), clean},
                                    {QStringLiteral("pais"), country},
                                    {QStringLiteral("codigo"), code}});
    if (_db)
        _db->changed(TABLE, id);
    save();
    return {{QStringLiteral("id"), id}, {QStringLiteral("codigo"), code}};
}

QString InstitutionStore::find_by_code(const QString& code) const {
    const QString wanted = code.trimmed().toUpper();
    // A record without a codigo reads as "", so a blank code would otherwise match it.
    if (wanted.isEmpty())
        return QString();
    for (auto it = _records.cbegin(); it != _records.cend(); ++it)
        if (field(it.value(), "codigo") == wanted)
            return it.key();
    return QString();
}

QString InstitutionStore::display_name(const QString& id) const {
    return field(_records.value(id), "nombre");
}

QString InstitutionStore::country(const QString& id) const {
    return field(_records.value(id), "pais");
}

void InstitutionStore::use_database(Database* database, const Database::Table& table) {
    _file.set_path(QString());
    _db = database;
    replace_all(table);
    if (_db)
        _db->connect_table(TABLE, [this](const QString& key) { return document(key); });
}

void InstitutionStore::replace_all(const Database::Table& table) {
    _records.clear();
    for (auto it = table.begin(); it != table.end(); ++it)
        _records.insert(it.key(), it.value().toObject());
}

Database::Doc InstitutionStore::document(const QString& id) const {
    const auto it = _records.constFind(id);
    if (it == _records.cend())
        return std::nullopt;
    return QJsonValue(*it);
}

void InstitutionStore::save() {
    if (_db)
        _db->flush_soon();
    else
        _file.save_soon();
}
