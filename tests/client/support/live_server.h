#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The real game server for live client tests: started on a port the system picks, its data
// files in a fresh temporary folder, the test's environment passed on (the Auth emulator's
// address included, so it verifies sign-ins against the emulator).
class LiveServer {
public:
    LiveServer();
    ~LiveServer();

    // Starts it and waits for the banner; false with the output in log() when none came.
    bool start(int timeout_ms = 20000);
    void stop();
    int port() const { return _port; }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(_port); }
    QString log();

private:
    QTemporaryDir _dir;
    QProcess _process;
    QString _log;
    int _port = 0;
};
