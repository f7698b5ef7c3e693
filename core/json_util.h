#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Reading numbers out of JSON records. JSON has only doubles; these helpers turn them into
// whole numbers without undefined behaviour for NaN, infinities or values out of range.
namespace json {

// The value as a whole number when it is a number with no fractional part within the 64-bit
// range; nothing otherwise (strings, booleans, 1.5, NaN, 1e300).
std::optional<qint64> exact_int(const QJsonValue& value);
// The value as a whole number (fraction dropped toward zero, clamped to the 64-bit range);
// `fallback` when it is not a finite number.
qint64 to_int(const QJsonValue& value, qint64 fallback = 0);
qint64 int_of(const QJsonObject& record, const QString& key, qint64 fallback = 0);
// The value as a finite double; `fallback` otherwise.
double to_number(const QJsonValue& value, double fallback = 0.0);
bool is_finite_number(const QJsonValue& value);

// A scalar as text, the one rule for every JSON field read as text: strings as they are, whole
// numbers in the 64-bit range as integers, other numbers with 17 significant digits (enough to
// read the same double back), booleans as "true"/"false"; `fallback` for anything else
// (missing, null, arrays, objects).
QString text_of(const QJsonValue& value, const QString& fallback = {});

QByteArray compact(const QJsonObject& record);

} // namespace json
