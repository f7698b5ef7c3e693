#pragma once

#include "server/database.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// The operators' notice of the day season 1 of the pass begins: "temporada" -> {"inicio":
// "YYYY-MM-DD"} in the notices document (see Maintenance).
class SeasonStart {
public:
    static inline const QString KEY = QStringLiteral("temporada");

    // The date record as Cosmetics::parse_date gives it ({} for none); nothing when the notices
    // could not be read.
    static void read(Database* database, const QString& path,
                     std::function<void(std::optional<QJsonObject>)> done);
    // A non-empty date text stores the notice; "" removes it.
    static void write(Database* database, const QString& path, const QString& date,
                      std::function<void(bool)> done);
    static QString format(const QJsonObject& date);
};
