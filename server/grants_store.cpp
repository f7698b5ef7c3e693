/*
 * Holds the grant documents by key, lists those still to apply and records when each was applied.
 * The caller takes keys from pending, and mark_applied then sets aplicada in the held document. In
 * database mode the key is reported as changed; in file mode the time also waits in _unwritten
 * until a write succeeds, and both _adopt and _merge_into_file lay the waiting times over what the
 * file holds. _applied keeps a key out of pending for the life of the store, even if a later read
 * shows it unmarked.
 */
#include "server/grants_store.h"

#include "core/cosmetics.h"
#include "core/json_util.h"

#include <QCryptographicHash>
#include <QtDebug>
#include <algorithm>

GrantsStore::GrantsStore(const QString& path)
    : _file(QStringLiteral("GrantsStore"), [this] { return _merge_into_file(); }) {
    // A failed write keeps the times: the next attempt merges them again.
    _file.set_on_written([this] { _unwritten.clear(); });
    // The path must be set before refresh, which returns at once without one.
    _file.set_path(path);
    refresh();
}

void GrantsStore::use_database(Database* database, const Database::Table& table) {
    _file.set_path(QString());
    _db = database;
    set_docs(table);
    if (_db)
        _db->connect_table(TABLE, [this](const QString& key) { return document(key); });
}

// Replaces all held documents, but not _applied: a table read before our mark reached it cannot
// bring a grant back into pending.
void GrantsStore::set_docs(const Database::Table& table) { _docs = table; }

void GrantsStore::_adopt(const QJsonObject& all) {
    _docs.clear();
    for (auto it = all.begin(); it != all.end(); ++it)
        _docs.insert(it.key(), it.value());
    // A version read before our write landed still shows these as pending.
    for (auto it = _unwritten.cbegin(); it != _unwritten.cend(); ++it) {
        auto doc = _docs.find(it.key());
        // A waiting time is laid only over an object that is still there; a grant removed from the
        // file is not recreated in memory.
        if (doc != _docs.end() && doc->isObject()) {
            QJsonObject o = doc->toObject();
            o.insert(QStringLiteral("aplicada"), it.value());
            *doc = o;
        }
    }
}

void GrantsStore::refresh() {
    if (_file.path().isEmpty())
        return;
    bool ok = true;
    const QJsonObject all = read_file(_file.path(), &ok);
    if (!ok) {
        qWarning().noquote() << QStringLiteral("GrantsStore: %1 no es JSON válido; se mantienen "
                                               "las entregas anteriores")
                                    .arg(_file.path());
        return;
    }
    _adopt(all);
    // Times still waiting after a read ask for another save, so a write that failed earlier gets a
    // new attempt.
    if (!_unwritten.isEmpty())
        _file.save_soon();
}

QStringList GrantsStore::pending() const {
    QList<QPair<QString, QString>> found;
    for (auto it = _docs.cbegin(); it != _docs.cend(); ++it) {
        if (!it->isObject() || _applied.contains(it.key()))
            continue;
        const QJsonObject o = it->toObject();
        // The presence of the key is what counts, whatever its value.
        if (o.contains(QStringLiteral("aplicada")))
            continue;
        found.append({o.value(QStringLiteral("creada")).toString(), it.key()});
    }
    // Pairs sort by creada and then by key, so equal times still give a fixed order. The
    // comparison is of text: "10" comes before "9".
    std::sort(found.begin(), found.end());
    QStringList keys;
    for (const auto& f : found)
        keys.append(f.second);
    return keys;
}

void GrantsStore::mark_applied(const QString& key, double time) {
    // Recorded before the lookup, so the key counts as applied even when its document has
    // meanwhile gone from the table.
    _applied.insert(key);
    auto doc = _docs.find(key);
    if (doc == _docs.end())
        return;
    QJsonObject o = doc->toObject();
    o.insert(QStringLiteral("aplicada"), time);
    *doc = o;
    if (_db) {
        _db->changed(TABLE, key);
        _db->flush_soon();
        return;
    }
    if (_file.path().isEmpty())
        return;
    _unwritten.insert(key, time);
    _file.save_soon();
}

QByteArray GrantsStore::_merge_into_file() const {
    // The operators may have added grants since the last read: write `aplicada` into the file
    // as it is now, not the copy held in memory.
    bool ok = true;
    QJsonObject all = read_file(_file.path(), &ok);
    if (!ok) {
        qWarning().noquote() << QStringLiteral("GrantsStore: %1 no es JSON válido; no se escribe")
                                    .arg(_file.path());
        return QByteArray();
    }
    for (auto it = _unwritten.cbegin(); it != _unwritten.cend(); ++it) {
        const QJsonValue held = _docs.value(it.key());
        // A grant still in the file keeps the operators' current fields and gains only the mark;
        // one no longer there is written back from the copy in memory.
        QJsonObject o = all.contains(it.key()) ? all.value(it.key()).toObject() : held.toObject();
        o.insert(QStringLiteral("aplicada"), it.value());
        all.insert(it.key(), o);
    }
    return encode_file(all);
}

Database::Doc GrantsStore::document(const QString& key) const {
    const auto it = _docs.constFind(key);
    if (it == _docs.cend())
        return std::nullopt;
    return *it;
}

// Bits need a whole number above zero, so 50 passes and 0 or -5 does not; a cosmetic must be a
// text id found in the catalog. Any other tipo is refused.
bool GrantsStore::valid(const QJsonObject& document) {
    const QString tipo = document.value(QStringLiteral("tipo")).toString();
    const QJsonValue valor = document.value(QStringLiteral("valor"));
    if (tipo == QStringLiteral("bits")) {
        const auto amount = json::exact_int(valor);
        return amount && *amount > 0;
    }
    if (tipo == QStringLiteral("cosmetico"))
        return valor.isString() && Cosmetics::in_catalog(valor.toString());
    return false;
}

// aplicada is left out, so marking a grant does not change its fingerprint. QJsonObject orders its
// keys, so the order in which the fields were written does not matter either. The first 8 bytes of
// the hash give 16 hex digits.
QString GrantsStore::fingerprint(const QString& key, const QJsonObject& document) {
    const QJsonObject defining{
        {QStringLiteral("clave"), key},
        {QStringLiteral("cuenta"), document.value(QStringLiteral("cuenta"))},
        {QStringLiteral("tipo"), document.value(QStringLiteral("tipo"))},
        {QStringLiteral("valor"), document.value(QStringLiteral("valor"))},
        {QStringLiteral("creada"), document.value(QStringLiteral("creada"))}};
    // 64 bits: collisions among the few hundred grants an account keeps are out of reach.
    return QString::fromLatin1(
        QCryptographicHash::hash(json::compact(defining), QCryptographicHash::Sha256)
            .left(8)
            .toHex());
}

QJsonObject GrantsStore::read_file(const QString& path, bool* ok) {
    return JsonFile::read_documents(path, ok);
}

QByteArray GrantsStore::encode_file(const QJsonObject& documents) {
    return JsonFile::encode(documents, JsonFile::Style::Compact);
}

bool GrantsStore::write_file(const QString& path, const QJsonObject& documents) {
    return JsonFile::write(path, encode_file(documents));
}
