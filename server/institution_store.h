#pragma once

#include "core/rng.h"
#include "server/database.h"
#include "server/json_file.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The institutions players join with a code. The operators' tools write the same file or table;
// the server reads them, looks codes up and names institutions. Memory, file (tab-indented
// {id: record}) or database mode (table "instituciones", replaced whole by the reload loop).
// The file is the operators': when it does not parse, it is kept and never rewritten.
class InstitutionStore {
public:
    // NAME_MAX is a POSIX macro, hence the longer name.
    static constexpr int NAME_MAX_CHARS = 48;
    static inline const QString TABLE = QStringLiteral("instituciones");

    explicit InstitutionStore(const QString& path = QString(), qint64 seed = -1);

    // {id, codigo}, or {} when the name is blank or the country is not valid.
    QJsonObject add(const QString& name, const QString& country);
    QString find_by_code(const QString& code) const;
    bool exists(const QString& id) const { return _records.contains(id); }
    QString display_name(const QString& id) const;
    QString country(const QString& id) const;
    QStringList ids() const { return _records.keys(); }

    void use_database(Database* database, const Database::Table& table);
    void replace_all(const Database::Table& table);

    void save();
    bool flush() { return _file.flush(); }
    bool close() { return _file.close(); }
    const JsonFile& file() const { return _file; }
    Database::Doc document(const QString& id) const;

private:
    QString _fresh_code();

    // id -> record as stored (operators' tools may add keys the server keeps untouched).
    QHash<QString, QJsonObject> _records;
    QPointer<Database> _db;
    Rng _rng;
    JsonFile _file;
};
