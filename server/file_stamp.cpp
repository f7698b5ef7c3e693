/*
 * Detects file changes by comparing modification time and size with the last remembered pair; a
 * missing file counts as unchanged.
 */
#include "server/file_stamp.h"

#include <QDateTime>
#include <QFileInfo>

bool FileStamp::changed(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    if (time == _time && info.size() == _size)
        return false;
    _time = time;
    _size = info.size();
    return true;
}
