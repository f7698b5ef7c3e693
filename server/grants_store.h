#pragma once

#include "server/database.h"
#include "server/json_file.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

// Grants of bits or cosmetics that the operators write for named accounts. The lobby applies
// each pending grant once and the store records `aplicada`. The file is the operators': the
// server writes back only `aplicada`, merged into the file as it is on disk at that moment, and
// never writes over a version of the file that does not parse.
class GrantsStore {
public:
    static inline const QStringList KINDS = {QStringLiteral("bits"), QStringLiteral("cosmetico")};
    static inline const QString TABLE = QStringLiteral("entregas");

    explicit GrantsStore(const QString& path = QString());

    void use_database(Database* database, const Database::Table& table);
    void set_docs(const Database::Table& table);
    // File mode: re-reads the file (missing = {}); a version that does not parse changes nothing.
    void refresh();

    // Keys of the documents still to apply, in order of "creada" as text.
    QStringList pending() const;
    QJsonObject doc(const QString& key) const { return _docs.value(key).toObject(); }
    void mark_applied(const QString& key, double time);

    static bool valid(const QJsonObject& document);
    // What the receiving account keeps to know a grant it already got: a hash of the grant's
    // key and the fields that define it, so the same grant rewritten by the tool without its
    // mark is recognised, and a key the tool reuses for a different grant is not mistaken.
    static QString fingerprint(const QString& key, const QJsonObject& document);
    // {} for a missing file; `ok` is false when the file did not parse to an object.
    static QJsonObject read_file(const QString& path, bool* ok = nullptr);
    static bool write_file(const QString& path, const QJsonObject& documents);
    // The file's bytes: what write_file writes and what the store's own saves write.
    static QByteArray encode_file(const QJsonObject& documents);

    bool flush() { return _file.flush(); }
    bool close() { return _file.close(); }
    const JsonFile& file() const { return _file; }
    Database::Doc document(const QString& key) const;

private:
    void _adopt(const QJsonObject& all);
    QByteArray _merge_into_file() const;


    QHash<QString, QJsonValue> _docs;
    // Keys applied in this run, and the `aplicada` times not yet known to be written.
    QSet<QString> _applied;
    QHash<QString, double> _unwritten;
    QPointer<Database> _db;
    JsonFile _file;
};
