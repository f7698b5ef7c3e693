#pragma once

#include "server/database.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// The operators' notices document: one JSON object of notice name -> notice, kept in table
// "avisos" (database mode) or a file written compactly. Every read loads the whole document
// afresh; every writer touches only its own key. `Maintenance` handles the announced
// maintenance time and holds the reader and writer the other notices share.
//
// Readers answer through a callback (at once in file mode, when the table arrives in database
// mode); nothing means the document could not be had and callers keep their setting.
class Maintenance {
public:
    static inline const QString KEY = QStringLiteral("mantenimiento");
    static inline const QString TABLE = QStringLiteral("avisos");

    using DocumentCallback = std::function<void(std::optional<QJsonObject>)>;
    using BoolCallback = std::function<void(bool)>;

    // The whole document: a missing file is {}, a file that does not parse to an object or a
    // failed table load is nothing.
    static void read_document(Database* database, const QString& path, DocumentCallback done);
    // Sets one notice (nothing removes it): write_now of {"avisos": {key: notice}} in database
    // mode, write_key otherwise.
    static void write_notice(Database* database, const QString& path, const QString& key,
                             std::optional<QJsonObject> notice, BoolCallback done);
    // File writer: reads the file, sets or removes the key, writes the whole object atomically.
    // False, with the file untouched, when the file exists but does not parse (the operators'
    // document is never replaced by a guess) or the write fails.
    static bool write_key(const QString& path, const QString& key,
                          const std::optional<QJsonObject>& notice);

    // The maintenance time: "hora" of the notice, 0.0 when absent or not an object.
    static void read(Database* database, const QString& path,
                     std::function<void(std::optional<double>)> done);
    // Above 0 stores {"hora": time}; 0 or less removes the notice.
    static void write(Database* database, const QString& path, double time, BoolCallback done);
};
