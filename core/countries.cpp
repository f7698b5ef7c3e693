/*
 * Checks country codes against a fixed list and builds text keys.
 */
#include "core/countries.h"

bool Countries::is_valid(const QString& code) {
    return CODES.contains(code);
}

QString Countries::key(const QString& code) {
    return QStringLiteral("COUNTRY_") + code;
}
