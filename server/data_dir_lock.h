#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// File mode's guard against a second server on the same data files: a lock file in each
// directory that holds a file the server writes, held while the server runs. A lock left by a
// process that no longer runs (killed) is taken over; a live one makes the start-up stop.
class DataDirLock {
public:
    static inline const QString FILE_NAME = QStringLiteral("zentavo-server.lock");

    // Locks every directory (each once; missing ones are created). "" when all are held now;
    // otherwise the operator's message, and none is held.
    QString lock(const QStringList& directories);
    void unlock();

private:
    std::vector<std::unique_ptr<QLockFile>> _locks;
};
