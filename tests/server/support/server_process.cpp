/*
 * Runs the server binary as a child process for a test, from launch to exit code. start() builds
 * the environment and options around one temporary folder, launches, then polls the output until
 * the banner gives the port. stop() asks the process to end and uses force only after the
 * time-out. Both add what they read to one growing log through collect().
 */
#include "server/support/server_process.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>

QString ServerProcess::binary_path() { return QStringLiteral(ZV_BINARY_DIR "/server/zentavo-server"); }

// Merged channels put the banner and any error text in one stream, so a single read collects both.
ServerProcess::ServerProcess() { _process.setProcessChannelMode(QProcess::MergedChannels); }

ServerProcess::~ServerProcess() {
    if (_process.state() != QProcess::NotRunning) {
        // The child is ended while _dir still exists, so it is not left writing into a folder that
        // is being removed.
        _process.kill();
        _process.waitForFinished(5000);
    }
}

void ServerProcess::collect() { _log += QString::fromUtf8(_process.readAll()); }

QStringList ServerProcess::data_file_args(const QString& folder) {
    QStringList args;
    for (const char* option :
         {"datos=estadisticas.json", "amigos=amigos.json", "instituciones=instituciones.json",
          "incidentes=incidentes.log", "salas=salas.json", "avisos=avisos.json",
          "sanciones=sanciones.json", "entregas=entregas.json", "minijuegos=minijuegos.json"}) {
        const QString text = QString::fromLatin1(option);
        const int eq = text.indexOf('=');
        // With folder /tmp/x, the pair datos=estadisticas.json becomes
        // --datos=/tmp/x/estadisticas.json.
        args << QStringLiteral("--%1=%2/%3").arg(text.left(eq), folder, text.mid(eq + 1));
    }
    return args;
}

bool ServerProcess::start(const QStringList& extra_args, int timeout_ms) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Everything the server keeps by default lands in the temporary folder too.
    env.insert(QStringLiteral("HOME"), _dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), _dir.path() + QStringLiteral("/share"));
    env.remove(QStringLiteral("DATABASE_URL"));
    // Merged last, so a variable given through set_env replaces an inherited or preset one, HOME
    // included.
    env.insert(_env);
    _process.setProcessEnvironment(env);
    _process.setWorkingDirectory(_dir.path());
    QStringList args{QStringLiteral("--puerto=0"), QStringLiteral("--direccion=127.0.0.1")};
    args << data_file_args(_dir.path()) << extra_args;
    _process.start(binary_path(), args);
    if (!_process.waitForStarted(5000))
        return false;
    static const QRegularExpression banner(QStringLiteral("escuchando en ws://\\S+:(\\d+)"));
    // A restart of the same process object looks for its own banner only.
    const qsizetype from = _log.size();
    QDeadlineTimer deadline(timeout_ms);
    // A child that exits early ends the wait without using up the whole time-out.
    while (!deadline.hasExpired() && _process.state() == QProcess::Running) {
        _process.waitForReadyRead(100);
        collect();
        const auto match = banner.match(_log, from);
        if (match.hasMatch()) {
            _port = match.captured(1).toInt();
            return true;
        }
    }
    collect();
    return false;
}

int ServerProcess::stop(int timeout_ms) {
    if (_process.state() == QProcess::NotRunning)
        return _process.exitCode();
    ::kill(pid_t(_process.processId()), SIGTERM);
    if (!_process.waitForFinished(timeout_ms)) {
        _process.kill();
        _process.waitForFinished(5000);
        collect();
        return -1;
    }
    collect();
    // A crash has no meaningful exit code, so it gives -1 just as a forced kill does.
    return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
}
