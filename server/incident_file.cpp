/*
 * Appends incidents to a log file as JSON lines and moves the file aside when the next line would
 * pass the limit. append compares sizes and calls _rotate, which opens the new file with an entry
 * built by line.
 */
#include "server/incident_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

QByteArray IncidentFile::line(const QString& kind, const QJsonObject& details, const QString& date) {
    QByteArray text = "{";
    auto append = [&text](const QString& key, const QJsonValue& value) {
        // QJsonObject sorts its keys, which would mix tipo and fecha among the details. Each pair
        // is therefore encoded alone and loses its braces: {"a":1} becomes "a":1.
        QByteArray pair = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
        if (text.size() > 1)
            text += ',';
        text += pair.mid(1, pair.size() - 2);
    };
    for (auto it = details.begin(); it != details.end(); ++it)
        if (it.key() != QStringLiteral("tipo") && it.key() != QStringLiteral("fecha"))
            append(it.key(), it.value());
    append(QStringLiteral("tipo"), kind);
    append(QStringLiteral("fecha"), date);
    return text + "}\n";
}

bool IncidentFile::append(const QString& path, const QByteArray& text, qint64 max_bytes,
                          const QString& date) {
    const qint64 size = QFileInfo(path).size();
    // With a limit of 1000 and 950 bytes on disk, a line of 50 still fits and one of 51 rotates.
    if (max_bytes > 0 && size > 0 && size + text.size() > max_bytes && !_rotate(path, date))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(text) == text.size();
}

bool IncidentFile::_rotate(const QString& path, const QString& date) {
    const QString older = path + QStringLiteral(".1");
    // QFile::rename does not overwrite, so the older file has to go first.
    QFile::remove(older);
    // When the file cannot be moved aside it stops growing: new lines are lost, never the disk.
    if (!QFile::rename(path, older))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray first =
        line(ROTATED, {{QStringLiteral("anterior"), QFileInfo(older).fileName()}}, date);
    return file.write(first) == first.size();
}
