#pragma once

#include <QString>

// Dates shown to the player, in the device's local time with the offset in force on that date
// (a summer date keeps its summer offset when read in winter, and the other way round).
class LocalDates {
public:
    LocalDates() = delete;

    // "dd/MM" + separator + "hh:mm" of Unix seconds; "" for 0 or less.
    static QString day_and_time(qint64 unix_seconds, const QString& separator);
    // Unix seconds of a UTC date-time written "YYYY-MM-DDTHH:MM:SSZ"; 0 when it is not one.
    static qint64 from_utc_text(const QString& text);
};
