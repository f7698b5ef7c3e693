/*
 * Reads the API key from a JSON file and builds the base URL of a service. An unreadable file, bad
 * JSON or a missing key gives an empty string.
 */
#include "net/firebase_config.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString FirebaseConfig::api_key(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonValue value = doc.object().value(QStringLiteral("api_key"));
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = QString::number(value.toDouble(), 'g', 17);
    else if (value.isBool())
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return text.trimmed();
}

QString FirebaseConfig::service_base(const QString& service) {
    // When set, the emulator's host replaces the service in the URL, over plain http, and the
    // service name becomes the first path segment. A value of only spaces counts as unset.
    const QString host = qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").trimmed();
    if (host.isEmpty())
        return QStringLiteral("https://%1/").arg(service);
    return QStringLiteral("http://%1/%2/").arg(host, service);
}
