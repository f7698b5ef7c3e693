#include "server/neon_database.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QtGlobal>

namespace {

constexpr int BODY_IN_MESSAGE = 300;

bool valid_prefix(const QString& prefix) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]*$"));
    return re.match(prefix).hasMatch();
}

// The password part of "scheme://user:password@host...", or "".
QString password_of(const QString& connection_string) {
    const int scheme = connection_string.indexOf(QLatin1String("://"));
    const QString rest = scheme >= 0 ? connection_string.mid(scheme + 3) : connection_string;
    const int at = rest.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return {};
    const QString credentials = rest.left(at);
    const int colon = credentials.indexOf(QLatin1Char(':'));
    return colon >= 0 ? credentials.mid(colon + 1) : QString();
}

bool is_loopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Postgres error classes that pass on their own: connection trouble, serialization failures and
// deadlocks, lack of resources, operator intervention, system and internal errors.
bool transient_class(const QString& code) {
    static const QStringList classes = {"08", "40", "53", "57", "58", "XX"};
    return classes.contains(code.left(2));
}

// Classes that reject the data itself (bad text or JSON, constraint violations, sizes past a
// limit): the same documents fail again however often they are sent.
bool data_class(const QString& code) {
    static const QStringList classes = {"22", "23", "54"};
    return classes.contains(code.left(2));
}

} // namespace

NeonDatabase::NeonDatabase(const QString& connection_string, const QString& prefix, QObject* parent)
    : Database(parent), _connection_string(connection_string), _prefix(prefix),
      _net(new QNetworkAccessManager(this)) {
    if (!valid_prefix(_prefix)) {
        Q_ASSERT_X(false, "NeonDatabase", "table prefix must be letters, digits and _");
        qWarning("NeonDatabase: prefijo de tabla no válido; se usa ninguno");
        _prefix.clear();
    }
    _endpoint =
        endpoint_for(_connection_string, qEnvironmentVariable(ENDPOINT_SETTING), &_endpoint_error);
}

NeonDatabase::~NeonDatabase() {
    // Answers arriving now would reach a half-destroyed object.
    const auto replies = _in_flight;
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        delete reply;
    }
}

QString NeonDatabase::database_url() {
    return qEnvironmentVariable("DATABASE_URL").trimmed();
}

QString NeonDatabase::host_of(const QString& connection_string) {
    QString s = connection_string;
    const int scheme = s.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        s = s.mid(scheme + 3);
    const int at = s.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        s = s.mid(at + 1);
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char(':')}) {
        const int i = s.indexOf(stop);
        if (i >= 0)
            s = s.left(i);
    }
    return s;
}

QUrl NeonDatabase::endpoint_for(const QString& connection_string, const QString& override_url,
                                QString* error) {
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QUrl();
    };
    const QString host = host_of(connection_string);
    if (host.isEmpty())
        return refuse(QStringLiteral("DATABASE_URL no tiene host"));
    if (!override_url.trimmed().isEmpty()) {
        const QUrl url(override_url.trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        const bool ok = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                        (scheme == QLatin1String("https") ||
                         (scheme == QLatin1String("http") && is_loopback(url.host())));
        if (!ok)
            return refuse(QStringLiteral("%1 no es válido (https, o http solo en esta máquina)")
                              .arg(QLatin1String(ENDPOINT_SETTING)));
        return url;
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/sql"));
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("DATABASE_URL no tiene un host válido"));
    return url;
}

QString NeonDatabase::_table_name(const QString& table) const {
    if (!TABLES.contains(table)) {
        Q_ASSERT_X(false, "NeonDatabase", "unknown table");
        qWarning("NeonDatabase: tabla desconocida \"%s\"", qUtf8Printable(table));
        return {};
    }
    // Quoted so the prefix keeps its letter case; both parts are checked above.
    return QLatin1Char('"') + _prefix + table + QLatin1Char('"');
}

QJsonObject NeonDatabase::_statement(const QString& text, const QJsonArray& params) {
    return QJsonObject{{"query", text}, {"params", params}};
}

QJsonObject NeonDatabase::_transaction(const QJsonArray& statements) {
    return QJsonObject{{"queries", statements}};
}

void NeonDatabase::_for_each_table(const QString& pattern, BoolCallback done) {
    if (_endpoint.isEmpty()) {
        _last_error = _endpoint_error;
        done(false);
        return;
    }
    QJsonArray statements;
    for (const QString& table : TABLES)
        statements.append(_statement(pattern.arg(_table_name(table))));
    _request(_transaction(statements),
             [done](const Answer& answer) { done(answer.outcome == Outcome::Ok); });
}

void NeonDatabase::setup(BoolCallback done) {
    _for_each_table(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (clave text PRIMARY KEY, "
                                   "datos jsonb NOT NULL, "
                                   "actualizado timestamp with time zone NOT NULL DEFAULT now())"),
                    std::move(done));
}

void NeonDatabase::drop_tables(BoolCallback done) {
    _for_each_table(QStringLiteral("DROP TABLE IF EXISTS %1"), std::move(done));
}

void NeonDatabase::load_table(const QString& table, TableCallback done) {
    const QString name = _table_name(table);
    if (name.isEmpty() || _endpoint.isEmpty()) {
        _last_error = name.isEmpty() ? QStringLiteral("tabla desconocida") : _endpoint_error;
        done(std::nullopt);
        return;
    }
    _request(_statement(QStringLiteral("SELECT clave, datos::text FROM %1").arg(name)),
             [this, table, done](const Answer& answer) {
                 done(answer.outcome == Outcome::Ok ? _read_rows(table, answer.body)
                                                    : std::nullopt);
             });
}

std::optional<Database::Table> NeonDatabase::_read_rows(const QString& table,
                                                        const QJsonObject& answer) {
    const QJsonValue rows = answer.value(QLatin1String("rows"));
    if (!rows.isArray()) {
        _fail(QStringLiteral("respuesta de Neon sin filas"));
        return std::nullopt;
    }
    Table out;
    QSet<QString> unreadable;
    const QJsonArray list = rows.toArray();
    out.reserve(list.size());
    for (const QJsonValue& row_value : list) {
        const QJsonArray row = row_value.toArray();
        const QJsonValue key = row.at(0);
        if (!key.isString()) {
            qCritical("NeonDatabase: fila sin clave en %s; se ignora", qUtf8Printable(table));
            continue;
        }
        // Wrapped in a list so that scalar documents parse too.
        const QByteArray text = row.at(1).toString().toUtf8();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
        if (!row.at(1).isString() || error.error != QJsonParseError::NoError ||
            doc.array().size() != 1) {
            unreadable.insert(key.toString());
            qCritical("NeonDatabase: el documento de \"%s\" en %s no se lee (%s); "
                      "la fila queda como está y no se escribe",
                      qUtf8Printable(key.toString()), qUtf8Printable(table),
                      qUtf8Printable(error.errorString()));
            continue;
        }
        out.insert(key.toString(), doc.array().at(0));
    }
    _unreadable.insert(table, unreadable);
    return out;
}

void NeonDatabase::open(OpenCallback done) {
    setup([this, done](bool ok) {
        if (ok)
            _open_from(0, {}, done);
        else
            done(std::nullopt);
    });
}

void NeonDatabase::_open_from(int i, QHash<QString, Table> tables, OpenCallback done) {
    if (i == TABLES.size()) {
        const bool all = tables.size() == TABLES.size();
        done(all ? std::optional(std::move(tables)) : std::nullopt);
        return;
    }
    // Every table is asked for even after a failure, as the start-up reports the last one.
    const QString table = TABLES.at(i);
    load_table(table, [this, i, table, tables = std::move(tables),
                       done](std::optional<Table> loaded) mutable {
        if (loaded)
            tables.insert(table, std::move(*loaded));
        _open_from(i + 1, std::move(tables), done);
    });
}

void NeonDatabase::_request(const QJsonObject& body, AnswerCallback done) {
    QNetworkRequest request(_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Neon-Connection-String", _connection_string.toUtf8());
    request.setRawHeader("Neon-Raw-Text-Output", "true");
    request.setRawHeader("Neon-Array-Mode", "true");
    request.setTransferTimeout(int(_timeout * 1000.0));
    // A redirect would carry the connection string to another address: never follow one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = _net->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    _in_flight.insert(reply);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, done = std::move(done)] { _on_reply(reply, done); });
}

void NeonDatabase::_on_reply(QNetworkReply* reply, const AnswerCallback& done) {
    _in_flight.remove(reply);
    reply->deleteLater();
    const QVariant status_value = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    Answer answer;
    if (!status_value.isValid()) {
        _fail(QStringLiteral("sin respuesta de Neon (resultado %1)").arg(int(reply->error())));
        done(answer);
        return;
    }
    const int status = status_value.toInt();
    const QByteArray bytes = reply->readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const bool object = error.error == QJsonParseError::NoError && doc.isObject();
    if (status == 200 && object) {
        answer.outcome = Outcome::Ok;
        answer.body = doc.object();
        done(answer);
        return;
    }
    const QString code = object ? doc.object().value(QLatin1String("code")).toString() : QString();
    if (status >= 500 || status == 200 || status == 408 || status == 429 || transient_class(code))
        answer.outcome = Outcome::Transient;
    else if (data_class(code) || (code.isEmpty() && status == 413))
        answer.outcome = Outcome::Rejected;
    else
        answer.outcome = Outcome::Refused;
    _fail(QStringLiteral("Neon respondió %1: %2")
              .arg(status)
              .arg(_scrub(QString::fromUtf8(bytes)).left(BODY_IN_MESSAGE)));
    done(answer);
}

void NeonDatabase::_fail(const QString& message) {
    _last_error = _scrub(message);
    qCritical("NeonDatabase: %s", qUtf8Printable(_last_error));
    emit write_failed(_last_error);
}

QString NeonDatabase::_scrub(QString text) const {
    if (!_connection_string.isEmpty())
        text.replace(_connection_string, QLatin1String("[DATABASE_URL]"));
    const QString password = password_of(_connection_string);
    if (!password.isEmpty()) {
        text.replace(password, QLatin1String("***"));
        const QString decoded = QUrl::fromPercentEncoding(password.toUtf8());
        if (!decoded.isEmpty())
            text.replace(decoded, QLatin1String("***"));
    }
    return text;
}
