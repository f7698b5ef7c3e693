/*
 * Keeps player accounts and a bounded match log in memory, and writes them out either as one JSON
 * file or as rows of two database tables. Loading fills the maps from the file, and use_database()
 * replaces them with the tables. Each account write goes through _put(), which normalises the
 * record, refreshes its ranking entry and marks its encoded bytes as out of date. In file mode
 * _snapshot() re-encodes just the marked accounts and returns a function that builds the file. In
 * database mode changed keys are announced, and the rows are fetched back through
 * account_document() and match_document().
 */
#include "server/stats_store.h"

#include "core/cosmetics.h"
#include "core/json_util.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>

namespace {

// Gives the key as a JSON string, quotes included. Plain keys skip the JSON writer; quotes,
// backslashes, control characters and surrogates need its escaping.
QByteArray quoted(const QString& key) {
    bool plain = true;
    for (QChar c : key)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.isSurrogate())
            plain = false;
    if (plain)
        return '"' + key.toUtf8() + '"';
    // A one-element array gets the escaping done, then its brackets are cut off: a"b becomes
    // ["a\"b"], then "a\"b".
    QByteArray a = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

} // namespace

StatsStore::StatsStore(const QString& path)
    : _clock([] { return double(QDateTime::currentSecsSinceEpoch()); }),
      _file(QStringLiteral("StatsStore"), [this] { return _snapshot()(); }) {
    // Returns the build function without running it, whereas the writer given in the initialiser
    // runs it at once. Copying the state and building the bytes can thus happen at different
    // moments.
    _file.set_preparer([this] { return _snapshot(); });
    _file.set_path(path);
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && _load_file_fast(file.readAll()))
            return;
    }
    // Missing, unreadable or damaged: the file's own rules (a damaged file is copied aside).
    const QJsonObject top = _file.load();
    // An empty object takes the other branch and leaves a store with no accounts.
    if (top.value(QStringLiteral("cuentas")).isObject()) {
        _load_accounts(top.value(QStringLiteral("cuentas")).toObject());
        if (top.value(QStringLiteral("partidas")).isObject())
            _load_matches(top.value(QStringLiteral("partidas")).toObject());
    } else {
        // Older layout: the whole object is the accounts map.
        _load_accounts(top);
    }
}

StatsStore::~StatsStore() = default;

// Replaces all accounts. Values are kept as they were read, not normalised, so a record keeps its
// stored form until _put() next writes it.
void StatsStore::_load_accounts(const QJsonObject& all) {
    _summary.clear();
    _parsed.clear();
    // Encoded accounts may point into _file_bytes, so they go before the bytes do.
    _encoded.clear();
    _file_bytes.clear();
    _unencoded.clear();
    for (auto it = all.begin(); it != all.end(); ++it) {
        _parsed.insert(it.key(), it.value());
        _summary.insert(it.key(), rank_entry(it.key(), it.value().toObject()));
        // No bytes exist yet for these accounts; without this mark the next _snapshot() would
        // leave them out of the file.
        _unencoded.insert(it.key());
    }
    _mark_all_stale();
}

void StatsStore::_load_matches(const QJsonObject& all) {
    _matches.clear();
    _log_order.clear();
    QList<QPair<QString, QString>> order;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        _matches.insert(it.key(), entry);
        order.append({entry.value(QStringLiteral("inicio")).toString(), it.key()});
    }
    // Objects come back ordered by key; the start time restores the order the log was kept in.
    std::stable_sort(order.begin(), order.end());
    // Pairs compare by start time and then by id, so matches with the same start are ordered by
    // id.
    for (const auto& o : order)
        _log_order.append(o.second);
}

// Switches the store from its file to the database, dropping whatever was loaded before. With a
// null database the tables are still adopted, but no source is connected.
void StatsStore::use_database(Database* database, const Database::Table& accounts,
                              const Database::Table& matches) {
    _file.set_path(QString());
    _db = database;
    _summary.clear();
    _parsed = accounts;
    _encoded.clear();
    _file_bytes.clear();
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        _summary.insert(it.key(), rank_entry(it.key(), it->toObject()));
    QJsonObject all;
    for (auto it = matches.begin(); it != matches.end(); ++it)
        all.insert(it.key(), it.value());
    _load_matches(all);
    _mark_all_stale();
    if (_db) {
        // The sources capture this store and read its maps when called, so they give the state at
        // that moment, and must not be called once the store is gone.
        _db->connect_table(ACCOUNTS_TABLE,
                           [this](const QString& key) { return account_document(key); });
        _db->connect_table(MATCHES_TABLE,
                           [this](const QString& key) { return match_document(key); });
    }
}

void StatsStore::save() {
    // A held call is not remembered here: the changes stay in memory until a later save() asks for
    // the write.
    if (_holding)
        return;
    if (_db)
        _db->flush_soon();
    else
        _file.save_soon();
}

// An empty result means the account has no row, which differs from an account whose fields are all
// defaults.
Database::Doc StatsStore::account_document(const QString& identity) const {
    if (!_summary.contains(identity))
        return std::nullopt;
    return _stored(identity);
}

Database::Doc StatsStore::match_document(const QString& id) const {
    const auto it = _matches.constFind(id);
    if (it == _matches.cend())
        return std::nullopt;
    return QJsonValue(*it);
}

// Builds a complete record from any stored value; a non-object gives the defaults. Only the fields
// copied here survive, and _put() stores the result, so a new field must be added here or it is
// lost at the next write.
QJsonObject StatsStore::normalise(const QJsonValue& stored) {
    const QJsonObject s = stored.toObject();
    QJsonObject r;
    for (const QString& c : COUNTERS)
        r.insert(c, qMax<qint64>(0, json::to_int(s.value(c))));
    // Unlike the counters and bits, points are not clamped and may be negative.
    r.insert(QStringLiteral("puntos"), json::to_int(s.value(QStringLiteral("puntos"))));
    r.insert(QStringLiteral("bits"), qMax<qint64>(0, json::to_int(s.value(QStringLiteral("bits")))));
    r.insert(QStringLiteral("borrado_pedido"),
             qMax(0.0, json::to_number(s.value(QStringLiteral("borrado_pedido")))));
    r.insert(QStringLiteral("nombre_cambiado"),
             json::to_number(s.value(QStringLiteral("nombre_cambiado"))));
    r.insert(QStringLiteral("aviso_visto"), json::to_number(s.value(QStringLiteral("aviso_visto"))));
    for (const char* key : {"nombre", "netizen", "pais", "institucion"})
        r.insert(QLatin1String(key), json::text_of(s.value(QLatin1String(key))));
    const QJsonValue own = s.value(QStringLiteral("nombre_propio"));
    r.insert(QStringLiteral("nombre_propio"), own.isBool() && own.toBool());

    QStringList blocked;
    for (const QJsonValue& v : s.value(QStringLiteral("bloqueados")).toArray())
        if (v.isString() && !v.toString().isEmpty() && !blocked.contains(v.toString()))
            blocked.append(v.toString());
    r.insert(QStringLiteral("bloqueados"), QJsonArray::fromStringList(blocked));

    QStringList inventory;
    for (const QJsonValue& v : s.value(QStringLiteral("inventario")).toArray()) {
        // Ids are translated before the duplicate check, so two stored ids with the same current
        // id count as one item.
        const QString id = Cosmetics::current_id(json::text_of(v));
        if (!id.isEmpty() && !inventory.contains(id))
            inventory.append(id);
    }
    r.insert(QStringLiteral("inventario"), QJsonArray::fromStringList(inventory));

    const QJsonObject stored_slots = s.value(QStringLiteral("equipado")).toObject();
    QJsonObject slot_map;
    for (const QString& slot : Cosmetics::SLOTS)
        slot_map.insert(slot, Cosmetics::current_id(json::text_of(stored_slots.value(slot))));
    r.insert(QStringLiteral("equipado"), slot_map);

    const QJsonValue history = s.value(QStringLiteral("historial"));
    r.insert(QStringLiteral("historial"), history.isArray() ? history : QJsonArray());
    for (const char* key : {"cartas", "vectores", "pase"}) {
        const QJsonValue v = s.value(QLatin1String(key));
        r.insert(QLatin1String(key), v.isObject() ? v : QJsonObject());
    }
    const QJsonValue pending = s.value(QStringLiteral("pendiente"));
    if (pending.isObject())
        r.insert(QStringLiteral("pendiente"), pending);
    const QJsonValue disconnections = s.value(QStringLiteral("desconexiones"));
    if (disconnections.isArray())
        r.insert(QStringLiteral("desconexiones"), disconnections);
    // Absent until the first grant, so older records read exactly as before.
    const QJsonValue grants = s.value(QStringLiteral("entregas_aplicadas"));
    if (grants.isArray()) {
        QStringList kept;
        for (const QJsonValue& v : grants.toArray())
            if (v.isString() && !v.toString().isEmpty() && !kept.contains(v.toString()))
                kept.append(v.toString());
        // Keeps the newest entries, which are at the end: with three more than GRANTS_KEPT, the
        // first three are dropped.
        r.insert(QStringLiteral("entregas_aplicadas"),
                 QJsonArray::fromStringList(kept.mid(qMax(0, int(kept.size()) - GRANTS_KEPT))));
    }
    const QJsonValue best = s.value(QStringLiteral("mejor_puntaje"));
    // Null means no best score yet, which must stay distinct from a best score of 0.
    r.insert(QStringLiteral("mejor_puntaje"),
             best.isNull() || best.isUndefined() ? QJsonValue() : QJsonValue(json::to_int(best)));
    return r;
}

QJsonObject StatsStore::account(const QString& identity) const {
    if (identity.isEmpty())
        return normalise(QJsonValue());
    return normalise(_stored(identity));
}

void StatsStore::_put(const QString& identity, const QJsonObject& record) {
    // A stored row that could not be read looks like no account at all: a fresh record written
    // now would replace the player's real one, so nothing is kept for it until it is repaired.
    if (unreadable(identity)) {
        qWarning("StatsStore: la cuenta \"%s\" no se pudo leer de la base de datos; no se "
                 "guarda nada en ella",
                 qUtf8Printable(identity));
        return;
    }
    const QJsonObject stored = normalise(record);
    _parsed.insert(identity, stored);
    // The old bytes must go along with the new mark, so that the next snapshot encodes this record
    // afresh.
    _encoded.remove(identity);
    _unencoded.insert(identity);
    _summary.insert(identity, rank_entry(identity, stored));
    _rank_dirty.insert(identity);
    if (_db)
        _db->changed(ACCOUNTS_TABLE, identity);
}

// A known id keeps its place in the log and only its entry is replaced, so _log_order never gains
// a duplicate here.
void StatsStore::_put_match(const QString& id, const QJsonObject& entry) {
    if (!_matches.contains(id))
        _log_order.append(id);
    _matches.insert(id, entry);
    if (_db)
        _db->changed(MATCHES_TABLE, id);
}

void StatsStore::_trim_log() {
    while (_log_order.size() > MATCH_LOG_SIZE) {
        const QString oldest = _log_order.takeFirst();
        _matches.remove(oldest);
        // Its source now gives nothing, so the row is deleted at the next batch.
        if (_db)
            _db->changed(MATCHES_TABLE, oldest);
    }
}

// UTC text of fixed width, largest unit first, so sorting it as text sorts by time. Fractions of a
// second are dropped.
QString StatsStore::_now_text() const {
    return QDateTime::fromSecsSinceEpoch(qint64(_clock()), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Works in two steps: the marked accounts are encoded now, and the returned function uses only its
// own copies, so later changes to the store do not affect the file it builds.
std::function<QByteArray()> StatsStore::_snapshot() const {
    for (const QString& identity : std::as_const(_unencoded)) {
        const QJsonValue v = _parsed.value(identity);
        // A value that is not an object is written back unchanged by way of an array: 5 becomes
        // [5], then [5, then 5.
        _encoded.insert(identity, v.isObject()
                                      ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                                      : QJsonDocument(QJsonArray{v})
                                            .toJson(QJsonDocument::Compact)
                                            .chopped(1)
                                            .mid(1));
    }
    _unencoded.clear();
    // Copies of implicitly shared containers: cheap here, and the file's bytes stay alive for
    // the encoded accounts that still point into them.
    return [encoded = _encoded, file_bytes = _file_bytes, matches = _matches,
            order = _log_order] {
        Q_UNUSED(file_bytes);
        // Just a reservation to avoid regrowing; a low estimate does no harm. The 4 per account
        // covers two quotes, a colon and a comma.
        qsizetype total = 64 + qsizetype(order.size()) * 160;
        for (auto it = encoded.cbegin(); it != encoded.cend(); ++it)
            total += it->size() + it.key().size() + 4;
        QByteArray out;
        out.reserve(total);
        out.append("{\"cuentas\":{");
        bool first = true;
        for (auto it = encoded.cbegin(); it != encoded.cend(); ++it) {
            if (!first)
                out.append(',');
            first = false;
            out.append(quoted(it.key()));
            out.append(':');
            out.append(*it);
        }
        out.append("},\"partidas\":{");
        first = true;
        // Follows the log's order, not the map's, so matches are written oldest first.
        for (const QString& id : order) {
            if (!first)
                out.append(',');
            first = false;
            out.append(quoted(id));
            out.append(':');
            out.append(QJsonDocument(matches.value(id)).toJson(QJsonDocument::Compact));
        }
        out.append("}}");
        return out;
    };
}
