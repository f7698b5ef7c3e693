#pragma once

// The processes the live database test drives: a private HTTP SQL stand-in in front of the test
// PostgreSQL, and zentavo-server started with DATABASE_URL.
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"

// The stand-in script started on a port of its own, in front of the test PostgreSQL.
class Standin {
public:
    ~Standin() { stop(); }

    // For a live test: checks that the test PostgreSQL (ZV_PG_URL), the Auth emulator and the
    // built server are there, then starts. What is missing or failed; empty once running.
    QString start_live() {
        _pg = qEnvironmentVariable("ZV_PG_URL");
        if (_pg.isEmpty() || auth_emulator::host().isEmpty())
            return QStringLiteral("ZV_PG_URL and FIREBASE_AUTH_EMULATOR_HOST must be set: run under "
                                  "tools/services.sh");
        if (!QFile::exists(ServerProcess::binary_path()))
            return QStringLiteral("zentavo-server is not built: build the whole tree first");
        return start(_pg) ? QString() : QStringLiteral("the SQL stand-in did not start");
    }
    // The test PostgreSQL's URL that start_live() found.
    QString pg_url() const { return _pg; }

    bool start(const QString& pg_url) {
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.start(QStringLiteral("node"),
                       {QStringLiteral(ZV_SOURCE_DIR "/tests/sql_standin/server.js"),
                        QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--pg"),
                        pg_url});
        static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+/sql)"));
        QDeadlineTimer deadline(20000);
        QString out;
        while (!deadline.hasExpired() && _process.state() != QProcess::NotRunning) {
            _process.waitForReadyRead(100);
            out += QString::fromUtf8(_process.readAll());
            const auto m = listening.match(out);
            if (m.hasMatch()) {
                _endpoint = m.captured(1);
                return true;
            }
        }
        qWarning("stand-in did not start: %s", qPrintable(out));
        return false;
    }

    void stop() {
        if (_process.state() == QProcess::NotRunning)
            return;
        _process.terminate();
        if (!_process.waitForFinished(5000)) {
            _process.kill();
            _process.waitForFinished(2000);
        }
    }

    QString endpoint() const { return _endpoint; }

    // One request to the stand-in; the answer's JSON object ({} when there is none).
    QJsonObject http(const QString& path, const QByteArray& method, const QJsonObject& body,
                     const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        QUrl url(_endpoint);
        url.setPath(path);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        request.setTransferTimeout(20000);
        for (const auto& h : headers)
            request.setRawHeader(h.first, h.second);
        QNetworkReply* reply =
            _net.sendCustomRequest(request, method, QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // A statement run straight on the database of `connection`: the answer (rows in "rows", or
    // the Postgres error in "message").
    QJsonObject sql(const QString& connection, const QString& query,
                    const QJsonArray& params = {}) {
        return http(QStringLiteral("/sql"), "POST", {{"query", query}, {"params", params}},
                    {{"Neon-Connection-String", connection.toUtf8()},
                     {"Neon-Raw-Text-Output", "true"},
                     {"Neon-Array-Mode", "true"}});
    }

    // A new empty database beside the one of `pg` (the test PostgreSQL's URL), named from `tag`:
    // its URL, with `password` when given; "" when it could not be made.
    QString create_database(const QString& pg, const QString& tag, const QString& password = {}) {
        const QString name = QStringLiteral("%1_%2_%3_%4")
                                 .arg(tag)
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch() % 100000)
                                 .arg(++_serial);
        const QJsonObject answer = sql(pg, QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        if (answer.contains("message")) {
            qWarning("CREATE DATABASE failed: %s", qPrintable(answer.value("message").toString()));
            return {};
        }
        _databases.append(name);
        QUrl url(pg);
        if (!password.isEmpty())
            url.setPassword(password);
        url.setPath(QLatin1Char('/') + name);
        return url.toString();
    }

    // Drops every database create_database() made.
    void drop_databases(const QString& pg) {
        for (const QString& name : std::as_const(_databases))
            sql(pg, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        _databases.clear();
    }

    // The rows of a statement on the database of `url` (a warning when it failed).
    QJsonArray rows(const QString& url, const QString& query, const QJsonArray& params = {}) {
        const QJsonObject answer = sql(url, query, params);
        if (!answer.contains("rows"))
            qWarning("direct SQL failed: %s", QJsonDocument(answer).toJson().constData());
        return answer.value("rows").toArray();
    }

    void fault(const QJsonObject& how) { http(QStringLiteral("/_standin/fault"), "POST", how); }
    void reset() { http(QStringLiteral("/_standin/reset"), "POST", {}); }
    QJsonArray requests() {
        return http(QStringLiteral("/_standin/log"), "GET", {}).value("requests").toArray();
    }

private:
    QProcess _process;
    QString _endpoint;
    QString _pg;
    QNetworkAccessManager _net;
    QStringList _databases;
    int _serial = 0;
};

// zentavo-server started with DATABASE_URL; its output is kept per channel.
class DbServer {
public:
    ~DbServer() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }

    void launch(const QString& url, const QString& endpoint, const QStringList& extra_env = {},
                const QStringList& extra_args = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), _dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), _dir.path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("DATABASE_URL"), url);
        env.insert(QStringLiteral("ZENTAVO_SQL_ENDPOINT"), endpoint);
        env.remove(QStringLiteral("ZV_RELOAD_SECONDS"));
        for (const QString& pair : extra_env)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        _process.setProcessEnvironment(env);
        _process.setWorkingDirectory(_dir.path());
        _process.start(ServerProcess::binary_path(),
                       QStringList{QStringLiteral("--puerto=0"),
                                   QStringLiteral("--direccion=127.0.0.1"),
                                   QStringLiteral("--incidentes=%1/incidentes.log")
                                       .arg(_dir.path())} +
                           extra_args);
    }

    // Starts and waits for the banner.
    bool start(const QString& url, const QString& endpoint, const QStringList& extra_env = {},
               const QStringList& extra_args = {}) {
        launch(url, endpoint, extra_env, extra_args);
        if (!_process.waitForStarted(5000))
            return false;
        static const QRegularExpression banner(QStringLiteral("escuchando en ws://\\S+:(\\d+)"));
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && _process.state() == QProcess::Running) {
            _process.waitForReadyRead(100);
            collect();
            const auto match = banner.match(_out);
            if (match.hasMatch()) {
                _port = match.captured(1).toInt();
                return true;
            }
        }
        collect();
        return false;
    }

    // Waits for the process to end by itself: its exit code, or -1.
    int wait_exit(int timeout_ms) {
        const bool ended = _process.waitForFinished(timeout_ms);
        collect();
        return ended && _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
    }

    // SIGTERM, then waits: the exit code, or -1 when it had to be killed.
    int stop(int timeout_ms = 45000) {
        if (_process.state() == QProcess::NotRunning)
            return wait_exit(0);
        ::kill(pid_t(_process.processId()), SIGTERM);
        const int code = wait_exit(timeout_ms);
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(5000);
        }
        return code;
    }

    void collect() {
        _out += QString::fromUtf8(_process.readAllStandardOutput());
        _err += QString::fromUtf8(_process.readAllStandardError());
    }
    int port() const { return _port; }
    QProcess& process() { return _process; }
    QString out() const { return _out; }
    QString err() const { return _err; }
    QString log() const { return _out + _err; }

private:
    QTemporaryDir _dir;
    QProcess _process;
    QString _out;
    QString _err;
    int _port = 0;
};
