#include "server/moderation_store.h"

#include "server/json_file.h"

#include <QJsonArray>
#include <QtDebug>

ModerationStore::ModerationStore(const QString& path) : _path(path) { refresh(); }

void ModerationStore::refresh() {
    if (_database_mode || _path.isEmpty())
        return;
    if (!_stamp.changed(_path))
        return;
    const JsonFile::Loaded loaded = JsonFile::read_object(_path);
    if (!loaded.ok()) {
        qWarning().noquote()
            << QStringLiteral("ModerationStore: %1 no se pudo leer (%2); siguen las sanciones "
                              "anteriores")
                   .arg(_path, loaded.error);
        return;
    }
    const QJsonObject all = loaded.doc.object();
    _sanctions.clear();
    for (auto it = all.begin(); it != all.end(); ++it)
        _sanctions.insert(it.key(), it.value());
}

void ModerationStore::use_database(Database* database, const Database::Table& table) {
    _db = database;
    _database_mode = true;
    set_sanctions(table);
}

void ModerationStore::set_sanctions(const Database::Table& table) { _sanctions = table; }

QJsonObject ModerationStore::sanction(const QString& identity) const {
    return _sanctions.value(identity).toObject();
}

QJsonObject ModerationStore::blocking(const QString& identity, double now) const {
    return active_block(sanction(identity), now);
}

QJsonObject ModerationStore::pending_warning(const QString& identity, double seen) const {
    QJsonObject found;
    for (const QJsonValue& v : sanction(identity).value(QStringLiteral("historial")).toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value(QStringLiteral("tipo")).toString() != QStringLiteral("aviso") ||
            e.value(QStringLiteral("quitada")).toBool())
            continue;
        const double hora = e.value(QStringLiteral("hora")).toDouble();
        if (hora > seen)
            found = {{QStringLiteral("motivo"), e.value(QStringLiteral("motivo"))},
                     {QStringLiteral("hora"), hora}};
    }
    return found;
}

QJsonObject ModerationStore::active_block(const QJsonObject& record, double now) {
    QJsonObject last;
    for (const QJsonValue& v : record.value(QStringLiteral("historial")).toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value(QStringLiteral("quitada")).toBool())
            continue;
        const QString tipo = e.value(QStringLiteral("tipo")).toString();
        if (tipo == QStringLiteral("permanente"))
            return {{QStringLiteral("tipo"), tipo},
                    {QStringLiteral("motivo"), e.value(QStringLiteral("motivo"))},
                    {QStringLiteral("hasta"), 0.0}};
        if (tipo == QStringLiteral("suspension")) {
            const double hasta = e.value(QStringLiteral("hasta")).toDouble();
            if (hasta > now)
                last = {{QStringLiteral("tipo"), tipo},
                        {QStringLiteral("motivo"), e.value(QStringLiteral("motivo"))},
                        {QStringLiteral("hasta"), hasta}};
        }
    }
    return last;
}

QString ModerationStore::next_step(const QJsonObject& record, const QString& reason) {
    if (reason == QStringLiteral("trampa"))
        return LADDER.last();
    int active = 0;
    for (const QJsonValue& v : record.value(QStringLiteral("historial")).toArray())
        if (!v.toObject().value(QStringLiteral("quitada")).toBool())
            ++active;
    return LADDER.at(qMin(active, int(LADDER.size()) - 1));
}

QJsonObject ModerationStore::apply_step(const QJsonObject& record, const QString& reason,
                                        double now) {
    QJsonObject out = record;
    const QString step = next_step(record, reason);
    QJsonObject entry{{QStringLiteral("tipo"), step},
                      {QStringLiteral("motivo"), reason},
                      {QStringLiteral("hora"), now},
                      {QStringLiteral("quitada"), false}};
    if (step == QStringLiteral("suspension"))
        entry.insert(QStringLiteral("hasta"), now + double(SUSPENSION_DAYS) * DAY);
    QJsonArray history = out.value(QStringLiteral("historial")).toArray();
    history.append(entry);
    out.insert(QStringLiteral("historial"), history);
    out.insert(QStringLiteral("revisado"), now);
    return out;
}

QJsonObject ModerationStore::lift_last(const QJsonObject& record) {
    QJsonObject out = record;
    QJsonArray history = out.value(QStringLiteral("historial")).toArray();
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        QJsonObject e = history.at(i).toObject();
        if (e.value(QStringLiteral("quitada")).toBool())
            continue;
        e.insert(QStringLiteral("quitada"), true);
        history.replace(i, e);
        break;
    }
    out.insert(QStringLiteral("historial"), history);
    return out;
}

QJsonObject ModerationStore::dismiss(const QJsonObject& record, double now) {
    QJsonObject out = record;
    out.insert(QStringLiteral("revisado"), now);
    return out;
}

double ModerationStore::report_time(const QJsonObject& report) {
    QString fecha = report.value(QStringLiteral("fecha")).toString();
    if (fecha.endsWith(QLatin1Char('Z')))
        fecha.chop(1);
    if (fecha.isEmpty())
        return 0.0;
    QDateTime t = QDateTime::fromString(fecha, Qt::ISODate);
    if (!t.isValid())
        return 0.0;
    t.setTimeSpec(Qt::UTC);
    return double(t.toSecsSinceEpoch());
}

bool ModerationStore::is_pending(const QJsonObject& report, const QJsonObject& record) {
    return report_time(report) > record.value(QStringLiteral("revisado")).toDouble(0.0);
}

QJsonObject ModerationStore::read_file(const QString& path, bool* ok) {
    return JsonFile::read_documents(path, ok);
}

bool ModerationStore::write_file(const QString& path, const QJsonObject& documents) {
    return JsonFile::write(path, JsonFile::encode(documents, JsonFile::Style::Tabs));
}
