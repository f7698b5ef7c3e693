#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What an event room's card shows, worked out from its record apart from the drawing: the
// texts by language, the details line, the dates, the seed of the generic picture and which
// packaged picture (if any) may be shown.
class SalaTexts {
public:
    SalaTexts() = delete;

    static inline const QString PICTURE_FOLDER = QStringLiteral(":/assets/salas/");

    // A {language: text} value in `language`, else in "es", else ""; any other value as text.
    static QString localized(const QJsonValue& value, const QString& language);
    // The mode, each rule override present, and the no-PR note, joined by " · " (translated).
    static QString details(const QJsonObject& sala);
    // "dd/MM hh:mm" in local time of a "YYYY-MM-DDTHH:MM:SSZ" date; "" when unreadable.
    static QString date(const QString& utc);
    // djb2 over the id's code points, modulo 2^32.
    static qint64 seed(const QJsonValue& id);
    // The packaged picture of `imagen`: only a plain file name inside the folder that exists
    // there; "" for anything else (the card then draws the generic picture).
    static QString picture_path(const QString& imagen, const QString& folder = PICTURE_FOLDER);
};
