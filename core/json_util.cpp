/*
 * Reads JSON values as numbers or text, with a fallback in place of an error. The number readers
 * all go through is_finite_number, so strings, booleans, null and absent keys end in the fallback
 * (or nullopt), and text_of asks exact_int first to choose between integer and floating format:
 * 3.0 gives "3", 0.1 gives "0.10000000000000001".
 */
#include "core/json_util.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace json {

namespace {
// 2^63 as a double: the first value that no longer fits in qint64.
constexpr double LIMIT = 9223372036854775808.0;
} // namespace

bool is_finite_number(const QJsonValue& value) {
    return value.isDouble() && std::isfinite(value.toDouble());
}

std::optional<qint64> exact_int(const QJsonValue& value) {
    if (!is_finite_number(value))
        return std::nullopt;
    double d = value.toDouble();
    // The bounds are uneven because -2^63 is itself a qint64 while 2^63 is not; casting a double
    // outside them is undefined behaviour.
    if (d != std::trunc(d) || d >= LIMIT || d < -LIMIT)
        return std::nullopt;
    return static_cast<qint64>(d);
}

qint64 to_int(const QJsonValue& value, qint64 fallback) {
    if (!is_finite_number(value))
        return fallback;
    double d = std::trunc(value.toDouble());
    if (d >= LIMIT)
        return std::numeric_limits<qint64>::max();
    if (d < -LIMIT)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}

qint64 int_of(const QJsonObject& record, const QString& key, qint64 fallback) {
    return to_int(record.value(key), fallback);
}

double to_number(const QJsonValue& value, double fallback) {
    return is_finite_number(value) ? value.toDouble() : fallback;
}

QString text_of(const QJsonValue& value, const QString& fallback) {
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        if (const std::optional<qint64> whole = exact_int(value))
            return QString::number(*whole);
        return QString::number(value.toDouble(), 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return fallback;
}

QByteArray compact(const QJsonObject& record) {
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

} // namespace json
