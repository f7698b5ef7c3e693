/*
 * Converts Unix seconds to local calendar dates and back at a fixed offset, and works out from
 * them which yearly events are running and which season a moment falls in. Dates pass through a
 * day count from 1970-01-01, so event windows and season starts are local midnights expressed in
 * seconds. Season queries read one shared date that set_season_one fills; while it is empty,
 * season_start gives infinity and season_at gives 0.
 */
#include "core/cosmetics.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for "no such moment". It is later than every finite time, so the std::min in
// shop_changes_at passes over it.
constexpr double INF = std::numeric_limits<double>::infinity();
// Times are clamped to about +-31 million years so calendar arithmetic stays in range.
constexpr double TIME_LIMIT = 1e15;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
qint64 days_from_civil(qint64 y, qint64 m, qint64 d) {
    // Years run from March, which puts the leap day last, so January and February belong to the
    // year before. 1970-01-01 becomes day 306 of year 1969, and the result is 4 * 146097 + 135080
    // - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(qint64 z, int& y, int& m, int& d) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Rounds down where C++ division truncates. floor_div(-1, 86400) is -1, not 0, so the second
// before the epoch lands in day -1 with 86399 seconds gone.
qint64 floor_div(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

const CalendarEvent* find_event(const QString& id) {
    for (const auto& event : Cosmetics::EVENTS) {
        if (QLatin1String(event.id) == id)
            return &event;
    }
    return nullptr;
}

struct Window {
    double start;
    double end;
};

Window window_starting(const CalendarEvent& event, int year) {
    // Month and day compare as one number: a window from 12-20 to 01-06 gives 106 < 1220, so it
    // ends in the next year.
    const int end_year =
        event.hasta_mes * 100 + event.hasta_dia < event.desde_mes * 100 + event.desde_dia ? year + 1
                                                                                          : year;
    // The end is the midnight after the last day, so that day counts in full and the end itself is
    // outside.
    return {Cosmetics::local_midnight(year, event.desde_mes, event.desde_dia),
            Cosmetics::local_midnight(end_year, event.hasta_mes, event.hasta_dia) + 86400.0};
}

// Holds either an empty object or a date that passed valid_date, which is why season_start reads
// its fields unchecked.
QJsonObject& season_one_store() {
    static QJsonObject date;
    return date;
}

// Days stop at 28 so that the same day exists in every month season_start steps to.
bool valid_date(qint64 year, qint64 month, qint64 day) {
    return year >= 2026 && year <= 999999 && month >= 1 && month <= 12 && day >= 1 && day <= 28;
}

} // namespace

LocalDate Cosmetics::local_date(double time) {
    if (std::isnan(time))
        time = 0.0;
    // Clamping comes before the cast, since converting an infinite or oversized double to qint64
    // is undefined.
    const double clamped = std::clamp(std::floor(time), -TIME_LIMIT, TIME_LIMIT);
    const qint64 local = static_cast<qint64>(clamped) + TIMEZONE;
    const qint64 days = floor_div(local, 86400);
    const qint64 secs = local - days * 86400;
    LocalDate date;
    civil_from_days(days, date.year, date.month, date.day);
    // 1970-01-01 was a Thursday (4).
    date.weekday = static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
    date.hour = static_cast<int>(secs / 3600);
    date.minute = static_cast<int>(secs % 3600 / 60);
    date.second = static_cast<int>(secs % 60);
    return date;
}

double Cosmetics::local_midnight(int year, int month, int day) {
    return static_cast<double>(days_from_civil(year, month, day) * 86400 - TIMEZONE);
}

QList<double> Cosmetics::event_window(const QString& event, double time) {
    const auto* def = find_event(event);
    if (!def || std::isnan(time))
        return {};
    const int year = local_date(time).year;
    // Last year's window is tried too because it may still be open: on January 3, a December to
    // January window has the previous year as its start year.
    for (int start_year : {year - 1, year}) {
        const Window w = window_starting(*def, start_year);
        if (w.start <= time && time < w.end)
            return {w.start, w.end};
    }
    return {};
}

QStringList Cosmetics::active_events(double time) {
    QStringList ids;
    for (const auto& event : EVENTS) {
        const QString id = QString::fromLatin1(event.id);
        if (!event_window(id, time).isEmpty())
            ids.append(id);
    }
    return ids;
}

double Cosmetics::next_event_start(const QString& event, double time) {
    const auto* def = find_event(event);
    if (!def || std::isnan(time))
        return INF;
    const int year = local_date(time).year;
    for (int start_year : {year, year + 1}) {
        const Window w = window_starting(*def, start_year);
        // A window starting exactly at time does not count, so the search goes on to next year's.
        if (w.start > time)
            return w.start;
    }
    return INF;
}

QJsonObject Cosmetics::season_one() {
    return season_one_store();
}

void Cosmetics::set_season_one(const QJsonObject& date) {
    // A missing or non-integer field reads as -1, fails valid_date and so clears the stored date.
    const qint64 y = date.value(QLatin1String("year")).toInteger(-1);
    const qint64 m = date.value(QLatin1String("month")).toInteger(-1);
    const qint64 d = date.value(QLatin1String("day")).toInteger(-1);
    if (valid_date(y, m, d))
        season_one_store() = QJsonObject{{"year", y}, {"month", m}, {"day", d}};
    else
        season_one_store() = QJsonObject();
}

QJsonObject Cosmetics::parse_date(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    qint64 fields[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!integer.match(parts[i]).hasMatch())
            return {};
        fields[i] = parts[i].toLongLong();
    }
    if (!valid_date(fields[0], fields[1], fields[2]))
        return {};
    return QJsonObject{{"year", fields[0]}, {"month", fields[1]}, {"day", fields[2]}};
}

double Cosmetics::season_start(int season) {
    const QJsonObject& one = season_one_store();
    if (one.isEmpty())
        return INF;
    const qint64 year = one.value(QLatin1String("year")).toInteger();
    const qint64 month = one.value(QLatin1String("month")).toInteger();
    const qint64 day = one.value(QLatin1String("day")).toInteger();
    const qint64 m = (month - 1) + (static_cast<qint64>(season) - 1) * SEASON_MONTHS;
    // m counts months from January of season one's year. m = 13 gives the next year and month 2; m
    // = -1, from a season below 1, gives the previous year and month 12.
    const qint64 y = year + floor_div(m, 12);
    const qint64 mm = m - floor_div(m, 12) * 12 + 1;
    return static_cast<double>(days_from_civil(y, mm, day) * 86400 - TIMEZONE);
}

int Cosmetics::season_at(double time) {
    if (season_one_store().isEmpty() || std::isnan(time) || time < season_start(1))
        return 0;
    // Far-future times count as the calendar's limit, so the walk below stays short.
    time = std::min(time, TIME_LIMIT);
    // Estimate from the months elapsed, then settle on the exact boundary.
    const QJsonObject& one = season_one_store();
    const LocalDate now = local_date(time);
    const qint64 months =
        (static_cast<qint64>(now.year) - one.value(QLatin1String("year")).toInteger()) * 12 +
        (now.month - one.value(QLatin1String("month")).toInteger());
    // The season number is at most months / SEASON_MONTHS + 1, so this starts low and the second
    // loop climbs the last steps.
    qint64 n = std::max<qint64>(1, months / SEASON_MONTHS - 1);
    n = std::min<qint64>(n, std::numeric_limits<int>::max() - 2);
    while (n > 1 && time < season_start(static_cast<int>(n)))
        --n;
    while (n < std::numeric_limits<int>::max() - 1 && time >= season_start(static_cast<int>(n + 1)))
        ++n;
    return static_cast<int>(n);
}
