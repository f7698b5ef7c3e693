#pragma once

#include "server/database.h"
#include "server/json_file.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

// Weekly record tables of the plaza's minigames: per game and week the ten best scores, one
// entry per account. Memory, file ({"<week>:<game>": table}) or database mode (table
// "minijuegos"). Past weeks are kept.
class MinigameRecords {
public:
    static constexpr int TOP = 10;
    static constexpr double SUBMIT_COOLDOWN = 5.0;
    // Game id and the highest score accepted from it, in this order.
    static inline const QList<QPair<QString, qint64>> MAX = {{QStringLiteral("corredor"), 200000},
                                                             {QStringLiteral("desencripta"), 20000},
                                                             {QStringLiteral("atrapa"), 100000},
                                                             {QStringLiteral("comedatos"), 200000},
                                                             {QStringLiteral("esquiva"), 200000}};
    static inline const QString TABLE = QStringLiteral("minijuegos");

    explicit MinigameRecords(const QString& path = QString());
    void use_database(Database* database, const Database::Table& table);

    static qint64 week_of(double time);
    // A score some play of `game` can reach: whole, above 0 and at most its highest.
    static bool reachable(const QString& game, qint64 points);
    // Place in this week's table (1..TOP), 0 when the score does not reach it, -1 when refused.
    int submit(const QString& identity, const QString& name, const QString& game, qint64 points,
               double time);
    // game id -> [{nombre, puntos}] of the week of `time`, every game of MAX present.
    QJsonObject tables(double time) const;
    void rename(const QString& identity, const QString& name, double time);

    bool flush() { return _file.flush(); }
    bool close() { return _file.close(); }
    const JsonFile& file() const { return _file; }
    Database::Doc document(const QString& key) const;

private:
    static QString key_of(qint64 week, const QString& game);
    void _store(const QString& key);

    QHash<QString, QJsonObject> _tables;
    QHash<QString, double> _last_submit;
    QPointer<Database> _db;
    JsonFile _file;
};
