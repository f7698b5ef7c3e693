#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "server/database.h"
#include "server/file_stamp.h"

// Event rooms scheduled by the operators. Every definition is validated; invalid ones are left
// out with their reasons in `errors()` and the warning log. The server never writes rooms: the
// file ({"salas": [...]}) or table "salas" is the operators'.
class SalasStore {
public:
    struct Rule {
        const char* name;
        const char* mode;
        double lowest;
        double highest;
        const char* lowest_text;
        const char* highest_text;
    };
    // Rule overrides allowed in "reglas", in this order.
    static const QList<Rule> REGLAS;
    // NAME_MAX is a POSIX macro, hence the longer name.
    static constexpr int NAME_MAX_CHARS = 40;
    static constexpr int DESCRIPTION_MAX = 240;
    static inline const QString IMAGE_FOLDER = QStringLiteral("assets/salas/");

    explicit SalasStore(const QString& path = QString());

    // File mode: re-reads the file when its modification time or size changed. A file that is
    // not {"salas": [...]} keeps the rooms held.
    void refresh();
    // Documents ordered by key, then set_all.
    void set_docs(const Database::Table& table);
    void set_all(const QJsonArray& definitions);

    // Rooms not yet finished, each with "estado"; active first, then by "inicio".
    QJsonArray listed(double now) const;
    QJsonObject find(const QString& id) const;
    QStringList errors() const { return _errors; }

    static QString state_of(const QJsonObject& room, double now);
    static QStringList validate(const QJsonValue& definition);

private:
    QString _path;
    QList<QJsonObject> _rooms;
    QStringList _errors;
    FileStamp _stamp;
};
