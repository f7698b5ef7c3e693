#pragma once

#include "server/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// On/off feature switches in the operators' notices document (see Maintenance): a switch is on
// only while its key holds {"activo": true}.
class FeatureSwitch {
public:
    static inline const QStringList KEYS = {QStringLiteral("mesa_mascota")};

    // Nothing when the notices could not be read.
    static void read(Database* database, const QString& path, const QString& key,
                     std::function<void(std::optional<bool>)> done);
    // On stores {"activo": true}; off removes the key.
    static void write(Database* database, const QString& path, const QString& key, bool on,
                      std::function<void(bool)> done);
};
