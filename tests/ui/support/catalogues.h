#pragma once

#include "engine/tr.h"

#include <QHash>
#include <QString>

// A packaged text catalogue ("es", "en") as the client reads it; empty when it cannot be read.
inline QHash<QString, QString> catalogue(const QString& lang) {
    QHash<QString, QString> out;
    engine::Tr::read_catalogue(QStringLiteral(":/data/i18n/%1.json").arg(lang), &out);
    return out;
}
