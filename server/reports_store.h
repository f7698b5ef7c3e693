#pragma once

#include "core/rng.h"
#include "server/database.h"
#include "server/json_file.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// Reports players file against each other, and the in-memory limits on how often one may
// report. Memory, file ("reportes.json", tab-indented {key: report}) or database mode (table
// "reportes"). The operators read the reports with their own tools.
class ReportsStore {
public:
    static constexpr int MAX_PER_HOUR = 10;
    static constexpr int SAME_TARGET_SECONDS = 600;
    static inline const QString TABLE = QStringLiteral("reportes");

    explicit ReportsStore(const QString& path = QString(), qint64 seed = -1);

    // "" or "reporte_repetido" / "demasiados_reportes"; only prunes the reporter's old times.
    QString check(const QString& reporter, const QString& target, double now);
    // Records the limits, stores a copy with "fecha" and answers the new key.
    QString add(const QJsonObject& report, double now);
    int size() const { return int(_reports.size()); }
    QJsonObject get_all() const;

    void use_database(Database* database, const Database::Table& table);
    void save();
    bool flush() { return _file.flush(); }
    bool close() { return _file.close(); }
    const JsonFile& file() const { return _file; }
    Database::Doc document(const QString& key) const;

private:
    QHash<QString, QJsonObject> _reports;
    QHash<QString, QList<double>> _times;
    QHash<QString, double> _last_pair;
    QPointer<Database> _db;
    Rng _rng;
    JsonFile _file;
};
