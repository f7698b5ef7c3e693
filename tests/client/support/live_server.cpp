/*
 * Runs the real game server as a child process and scrapes its output for the port it got. start()
 * launches it and polls log() until the listening banner appears or time runs out; stop() ends it
 * and is also run by the destructor. The output lives in one growing string, shared by the banner
 * search and by tests that read it after a failure.
 */
#include "client/support/live_server.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>

LiveServer::LiveServer() {
    _process.setProcessChannelMode(QProcess::MergedChannels);
}

LiveServer::~LiveServer() {
    stop();
}

QString LiveServer::log() {
    // readAll() drains the process buffer, so each call adds just the new output and earlier text
    // is kept.
    _log += QString::fromUtf8(_process.readAll());
    return _log;
}

bool LiveServer::start(int timeout_ms) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", _dir.path());
    env.insert("XDG_DATA_HOME", _dir.path() + "/share");
    env.remove("DATABASE_URL");
    _process.setProcessEnvironment(env);
    _process.setWorkingDirectory(_dir.path());
    QStringList args{"--puerto=0", "--direccion=127.0.0.1"};
    for (const char* option :
         {"datos=estadisticas.json", "amigos=amigos.json", "instituciones=instituciones.json",
          "incidentes=incidentes.log", "salas=salas.json", "avisos=avisos.json",
          "sanciones=sanciones.json", "entregas=entregas.json", "minijuegos=minijuegos.json"}) {
        // Splits at the equals sign: "datos=estadisticas.json" becomes
        // --datos=<folder>/estadisticas.json.
        const QString text = QString::fromLatin1(option);
        args << QStringLiteral("--%1=%2/%3")
                    .arg(text.section('=', 0, 0), _dir.path(), text.section('=', 1));
    }
    _process.start(QStringLiteral(ZV_BINARY_DIR "/server/zentavo-server"), args);
    if (!_process.waitForStarted(5000))
        return false;
    static const QRegularExpression banner(QStringLiteral("escuchando en ws://\\S+:(\\d+)"));
    QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired() && _process.state() == QProcess::Running) {
        // Waits in short slices so that an early exit or the deadline is noticed. The whole log is
        // searched each time, since the banner may arrive split over two reads.
        _process.waitForReadyRead(100);
        const auto match = banner.match(log());
        if (match.hasMatch()) {
            _port = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

void LiveServer::stop() {
    if (_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(_process.processId()), SIGTERM);
    if (!_process.waitForFinished(10000)) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}
