#pragma once

#include <QString>

// The version of an operators' file last looked at (modification time in ms and size), so a
// store re-reads the file only when it changed. Single-threaded.
class FileStamp {
public:
    // True when the file exists and differs from the version last looked at, which it becomes.
    // A missing file is no change: the store keeps what it holds.
    bool changed(const QString& path);

private:
    qint64 _time = -1;
    qint64 _size = -1;
};
