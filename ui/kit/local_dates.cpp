/*
 * Converts Unix seconds to local text and UTC text to Unix seconds, with 0 standing for no date in
 * both directions.
 */
#include "ui/kit/local_dates.h"

#include <QDateTime>
#include <QTimeZone>

QString LocalDates::day_and_time(qint64 unix_seconds, const QString& separator) {
    if (unix_seconds <= 0)
        return {};
    const QDateTime local = QDateTime::fromSecsSinceEpoch(unix_seconds, Qt::LocalTime);
    return local.toString(QStringLiteral("dd/MM")) + separator +
           local.toString(QStringLiteral("HH:mm"));
}

qint64 LocalDates::from_utc_text(const QString& text) {
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    if (!at.isValid())
        return 0;
    // The quoted Z is matched as a mere letter, so the parsed value counts as local time. This
    // keeps the clock reading and declares it UTC; without it the result would be off by the
    // device's offset.
    at.setTimeZone(QTimeZone::utc());
    return at.toSecsSinceEpoch();
}
