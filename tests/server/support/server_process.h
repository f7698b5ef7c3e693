#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Starts the real zentavo-server on a port the system picks, with its data files in a fresh
// temporary folder and the test's environment (the Auth emulator's address included).
class ServerProcess {
public:
    static QString binary_path();
    // The options that put every data file of the server in `folder`.
    static QStringList data_file_args(const QString& folder);

    ServerProcess();
    ~ServerProcess();

    // Starts and waits for the banner; false (with the output in log()) when it did not come.
    bool start(const QStringList& extra_args = {}, int timeout_ms = 20000);
    // SIGTERM and wait; the exit code, or -1 when it had to be killed.
    int stop(int timeout_ms = 10000);
    int port() const { return _port; }
    // Environment set for the next start (after DATABASE_URL is cleared, so it may set it).
    void set_env(const QString& key, const QString& value) { _env.insert(key, value); }
    QString data_dir() const { return _dir.path(); }
    QString log() const { return _log; }
    QProcess& process() { return _process; }
    void collect();

private:
    QTemporaryDir _dir;
    QProcess _process;
    QString _log;
    int _port = 0;
    QProcessEnvironment _env;
};
