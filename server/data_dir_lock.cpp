/*
 * Takes one QLockFile per distinct directory, all or nothing: lock() collects them in _locks, and
 * the first failure gives back those already taken before an error text is returned. lock() also
 * starts by calling unlock(), so a second call replaces the earlier set.
 */
#include "server/data_dir_lock.h"

#include <QDir>
#include <QFileInfo>

QString DataDirLock::lock(const QStringList& directories) {
    unlock();
    QStringList seen;
    for (const QString& directory : directories) {
        // "data" and "data/" must come out as one path; otherwise the second try would meet the
        // lock this same process just took.
        const QString dir = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
        if (seen.contains(dir))
            continue;
        seen.append(dir);
        QDir().mkpath(dir);
        auto file = std::make_unique<QLockFile>(QDir(dir).filePath(FILE_NAME));
        // Stale only when its process is gone, however old: a server runs for months.
        file->setStaleLockTime(0);
        if (file->tryLock(0)) {
            _locks.push_back(std::move(file));
            continue;
        }
        // The failed file was never moved into _locks, so its error can still be read below.
        unlock();
        qint64 pid = 0;
        QString host;
        QString program;
        if (file->error() == QLockFile::LockFailedError && file->getLockInfo(&pid, &host, &program))
            return QStringLiteral("Los datos de %1 ya los usa otro servidor (proceso %2 en %3); "
                                  "dos servidores sobre los mismos archivos se pisarían las "
                                  "cuentas. El servidor no arranca.")
                .arg(dir)
                .arg(pid)
                .arg(host);
        return QStringLiteral("No se pudo crear %1 (error %2); el servidor no arranca.")
            .arg(QDir(dir).filePath(FILE_NAME))
            .arg(int(file->error()));
    }
    return QString();
}

void DataDirLock::unlock() {
    for (const auto& file : _locks)
        file->unlock();
    _locks.clear();
}
