/*
 * Reads, stores and formats a single date kept under KEY in the notices document, leaving storage
 * to Maintenance and parsing to Cosmetics. Results of read and write arrive through callbacks.
 */
#include "server/season_start.h"

#include "core/cosmetics.h"
#include "core/json_util.h"
#include "server/maintenance.h"

void SeasonStart::read(Database* database, const QString& path,
                       std::function<void(std::optional<QJsonObject>)> done) {
    Maintenance::read_document(database, path, [done](std::optional<QJsonObject> doc) {
        if (!doc) {
            // Kept apart from the empty record below: ServerMain::_apply_notices leaves the
            // current season date alone on nullopt but applies an empty one.
            done(std::nullopt);
            return;
        }
        const QJsonValue notice = doc->value(KEY);
        if (!notice.isObject()) {
            done(QJsonObject());
            return;
        }
        done(Cosmetics::parse_date(notice.toObject().value(QStringLiteral("inicio")).toString()));
    });
}

void SeasonStart::write(Database* database, const QString& path, const QString& date,
                        std::function<void(bool)> done) {
    // Left unset for an empty date, which is how write_notice is told to remove the entry.
    std::optional<QJsonObject> notice;
    if (!date.isEmpty())
        notice = QJsonObject{{QStringLiteral("inicio"), date}};
    Maintenance::write_notice(database, path, KEY, notice, std::move(done));
}

QString SeasonStart::format(const QJsonObject& date) {
    if (date.isEmpty())
        return QString();
    // Zero padding keeps the stored form: year 2026, month 3, day 7 gives "2026-03-07".
    return QStringLiteral("%1-%2-%3")
        .arg(json::int_of(date, QStringLiteral("year")), 4, 10, QLatin1Char('0'))
        .arg(json::int_of(date, QStringLiteral("month")), 2, 10, QLatin1Char('0'))
        .arg(json::int_of(date, QStringLiteral("day")), 2, 10, QLatin1Char('0'));
}
