#pragma once

#include "server/database.h"
#include "server/json_file.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Every account's public player id and name, its friends and the friend requests it received,
// plus the index from player id to identity. Memory mode (no path), file mode (one JSON object
// {identity: entry}) or database mode (table "amigos"). The lobby checks ids, self-requests
// and blocks before calling; refusals answer an error code and change nothing.
class FriendsStore {
public:
    static constexpr int MAX_FRIENDS = 100;
    static constexpr int MAX_REQUESTS = 50;
    static inline const QString TABLE = QStringLiteral("amigos");

    explicit FriendsStore(const QString& path = QString());

    void use_database(Database* database, const Database::Table& table);

    // Records the account's player id and name (`register` in the protocol's words).
    void register_player(const QString& identity, const QString& player_id, const QString& name);
    QString identity_of(const QString& player_id) const { return _index.value(player_id); }
    QString player_id_of(const QString& identity) const;
    QString name_of(const QString& identity) const;
    QStringList friends(const QString& identity) const;
    QStringList requests(const QString& identity) const;
    bool are_friends(const QString& a, const QString& b) const;
    // "enviada", "aceptada" or an error code.
    QString send_request(const QString& from, const QString& to);
    // "" on success, else an error code.
    QString respond(const QString& identity, const QString& from, bool accept);
    bool remove(const QString& identity, const QString& other);

    void save();
    // Per-frame and shutdown writes of file mode (see JsonFile).
    bool flush() { return _file.flush(); }
    bool close() { return _file.close(); }
    const JsonFile& file() const { return _file; }

    // The stored document of an entry, nothing when absent.
    Database::Doc document(const QString& identity) const;

private:
    struct Entry {
        QString id;
        QString nombre;
        QStringList amigos;
        QStringList solicitudes;
    };
    static Entry read_entry(const QJsonValue& value);
    static QJsonObject to_json(const Entry& entry);
    void _load(const QJsonObject& all);
    void _changed(const QString& identity);
    bool _make_friends(const QString& a, const QString& b);
    QByteArray _encode() const;

    QHash<QString, Entry> _entries;
    QHash<QString, QString> _index;
    QPointer<Database> _db;
    JsonFile _file;
};
