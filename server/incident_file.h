#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The incidents log on disk: one JSON object per line, the details first, then "tipo" and
// "fecha", as the operators' tools read them. The file never passes its size limit: the line
// that would pass it first moves the file aside to "<path>.1" (replacing an older one) and
// starts a new file with a "registro_rotado" line, so the log takes at most twice its limit.
class IncidentFile {
public:
    static inline const QString ROTATED = QStringLiteral("registro_rotado");

    // One line of the file, ending in a newline.
    static QByteArray line(const QString& kind, const QJsonObject& details, const QString& date);
    // Appends `line`, rotating first when the file would pass `max_bytes` (0: no limit).
    // False when the file could not be written (nothing is retried).
    static bool append(const QString& path, const QByteArray& line, qint64 max_bytes,
                       const QString& date);

private:
    static bool _rotate(const QString& path, const QString& date);
};
