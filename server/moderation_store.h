#pragma once

#include "net/moderation_rules.h"
#include "server/database.h"
#include "server/file_stamp.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Sanctions decided by the operators (warnings, suspensions, permanent bans). The operators'
// tools write the file or table; the server only reads it. A version of the file that cannot be
// read never lifts the sanctions held: they stay in force until a readable version arrives.
// The static ladder operations serve the operators' tools; the server never calls them.
class ModerationStore {
public:
    static inline const QStringList LADDER = {QStringLiteral("aviso"), QStringLiteral("suspension"),
                                              QStringLiteral("permanente")};
    static constexpr int SUSPENSION_DAYS = ModerationRules::SUSPENSION_DAYS;
    static constexpr int DAY = 86400;

    explicit ModerationStore(const QString& path = QString());

    // File mode: re-reads the file when its modification time or size changed since the last
    // version seen. Nothing in database mode or without a path or file.
    void refresh();
    void use_database(Database* database, const Database::Table& table);
    void set_sanctions(const Database::Table& table);

    QJsonObject sanction(const QString& identity) const;
    QJsonObject blocking(const QString& identity, double now) const;
    // {motivo, hora} of the last unlifted warning given after `seen`, or {}.
    QJsonObject pending_warning(const QString& identity, double seen) const;
    int size() const { return int(_sanctions.size()); }

    static QJsonObject active_block(const QJsonObject& record, double now);
    static QString next_step(const QJsonObject& record, const QString& reason);
    static QJsonObject apply_step(const QJsonObject& record, const QString& reason, double now);
    static QJsonObject lift_last(const QJsonObject& record);
    static QJsonObject dismiss(const QJsonObject& record, double now);
    static double report_time(const QJsonObject& report);
    static bool is_pending(const QJsonObject& report, const QJsonObject& record);
    // {} for an empty path or a missing file; `ok` is false when the file did not parse to an
    // object (callers must then not write it back).
    static QJsonObject read_file(const QString& path, bool* ok = nullptr);
    static bool write_file(const QString& path, const QJsonObject& documents);

private:
    QHash<QString, QJsonValue> _sanctions;
    QString _path;
    QPointer<Database> _db;
    bool _database_mode = false;
    FileStamp _stamp;
};
