#pragma once
// What the hostile-server tests measure of their own process: the CPU time of this thread and
// the resident memory.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>

// How much longer the same frames take in this build than in a plain Release one: a debug
// build with the sanitizers takes about ten times as long (measured: the ranking screen's
// 1 MB error 5.6 ms in Release, 51 ms there).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
inline constexpr double BUILD_SLOWDOWN = 1.0;
#else
inline constexpr double BUILD_SLOWDOWN = 10.0;
#endif

inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

inline qint64 rss_mb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return 0;
}
