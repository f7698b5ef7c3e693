/*
 * Holds player reports in memory by key and passes each new one on to a JSON file or a database
 * table. check answers whether a report is within the limits and add records it; add does not call
 * check itself, so the caller must ask first. Both need `now` in seconds from the same clock. The
 * limit tables are never saved, so a restart forgets them.
 */
#include "server/reports_store.h"

#include <QDateTime>

namespace {

// The null character keeps pairs apart: without it "ab" + "c" and "a" + "bc" would share one key.
QString pair_key(const QString& reporter, const QString& target) {
    return reporter + QChar(0) + target;
}

} // namespace

// The encoder captures this and rebuilds the whole document from _reports when called, so it is
// tied to this object's address.
ReportsStore::ReportsStore(const QString& path, qint64 seed)
    : _rng(Rng::from_seed(seed)), _file(QStringLiteral("ReportsStore"), [this] {
          return JsonFile::encode(get_all(), JsonFile::Style::Tabs);
      }) {
    _file.set_path(path);
    const QJsonObject all = _file.load();
    for (auto it = all.begin(); it != all.end(); ++it)
        _reports.insert(it.key(), it.value().toObject());
}

QString ReportsStore::check(const QString& reporter, const QString& target, double now) {
    const auto last = _last_pair.constFind(pair_key(reporter, target));
    if (last != _last_pair.cend() && now - *last < SAME_TARGET_SECONDS)
        return QStringLiteral("reporte_repetido");
    auto it = _times.find(reporter);
    if (it != _times.end()) {
        // Times exactly an hour old are dropped too. Ten newer ones refuse the eleventh report.
        it->removeIf([now](double t) { return now - t >= 3600.0; });
        if (it->size() >= MAX_PER_HOUR)
            return QStringLiteral("demasiados_reportes");
    }
    return QString();
}

QString ReportsStore::add(const QJsonObject& report, double now) {
    const QString reporter = report.value(QStringLiteral("reporta")).toString();
    const QString target = report.value(QStringLiteral("reportado")).toString();
    _times[reporter].append(now);
    _last_pair.insert(pair_key(reporter, target), now);
    // With now = 1700000000.8 and a draw of 42 the key is "rep_1700000000_0042". A key already
    // taken grows by "_" until it is free, since insert would replace the older report.
    QString key = QStringLiteral("rep_%1_%2")
                      .arg(qint64(now))
                      .arg(_rng.randi_range(0, 9999), 4, 10, QLatin1Char('0'));
    while (_reports.contains(key))
        key += QLatin1Char('_');
    QJsonObject stored = report;
    stored.insert(QStringLiteral("fecha"),
                  QDateTime::fromSecsSinceEpoch(qint64(now), Qt::UTC)
                      .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                      QLatin1Char('Z'));
    _reports.insert(key, stored);
    // Must follow the insert: document() looks the key up in _reports and would answer nothing
    // before it.
    if (_db)
        _db->changed(TABLE, key);
    save();
    return key;
}

QJsonObject ReportsStore::get_all() const {
    QJsonObject all;
    for (auto it = _reports.cbegin(); it != _reports.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

void ReportsStore::use_database(Database* database, const Database::Table& table) {
    _file.set_path(QString());
    _db = database;
    _reports.clear();
    for (auto it = table.begin(); it != table.end(); ++it)
        _reports.insert(it.key(), it.value().toObject());
    if (_db)
        _db->connect_table(TABLE, [this](const QString& key) { return document(key); });
}

Database::Doc ReportsStore::document(const QString& key) const {
    const auto it = _reports.constFind(key);
    if (it == _reports.cend())
        return std::nullopt;
    return QJsonValue(*it);
}

void ReportsStore::save() {
    if (_db)
        _db->flush_soon();
    else
        _file.save_soon();
}
