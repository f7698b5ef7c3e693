/*
 * Posts an ID token to the lookup endpoint and turns the JSON reply into a VerifyResult. verify
 * compares the token's aud claim with the project, if one is set, then checks the URL and sends;
 * the finished handler gives the body of a 200 reply to parse_lookup. Every other way out passes
 * done a default result, whose ok is false. Decoding the token here checks no signature, so the
 * claim can only refuse a token early, not vouch for it.
 */
#include "server/firebase_verifier.h"

#include "net/firebase_config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

const QStringList FirebaseVerifier::REAL_NAME_PROVIDERS = {QStringLiteral("google.com"),
                                                           QStringLiteral("apple.com")};

FirebaseVerifier::FirebaseVerifier(const QString& api_key, QObject* parent)
    : QObject(parent), _api_key(api_key), _base(default_base_url()),
      _net(new QNetworkAccessManager(this)) {}

QUrl FirebaseVerifier::default_base_url() {
    return QUrl(FirebaseConfig::service_base(QStringLiteral("identitytoolkit.googleapis.com")));
}

// An ID token is header.payload.signature, so any other number of parts gives "". Bad base64 or
// JSON ends as an empty object, and an aud that is missing or not a string also gives "", which
// verify refuses when a project is set.
QString FirebaseVerifier::token_project(const QString& id_token) {
    const QStringList parts = id_token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    const QByteArray payload = QByteArray::fromBase64(
        parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QJsonValue aud = QJsonDocument::fromJson(payload).object().value(QStringLiteral("aud"));
    return aud.isString() ? aud.toString() : QString();
}

void FirebaseVerifier::verify(const QString& id_token, Done done) {
    if (!_project.isEmpty() && token_project(id_token) != _project) {
        done({});
        return;
    }
    // The key travels percent-encoded so that no character of it can change the request.
    const QUrl url(_base.toString() + QStringLiteral("v1/accounts:lookup?key=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(_api_key)));
    if (!url.isValid() || url.host().isEmpty()) {
        done({});
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The transfer timeout is in milliseconds: 10.0 seconds become 10000.
    request.setTransferTimeout(int(TIMEOUT * 1000));
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("idToken"), id_token}}).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = _net->post(request, body);
    if (reply == nullptr) {
        done({});
        return;
    }
    ++_in_flight;
    // With this as the context object, destroying the verifier drops the connection, so the
    // captured pointer is not used after that.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)]() {
        // Counted down before done runs, so a callback that reads in_flight no longer sees this
        // lookup.
        --_in_flight;
        // The reply is still emitting its signal; deferred deletion also keeps it readable below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            done({});
            return;
        }
        done(parse_lookup(reply->readAll()));
    });
}

FirebaseVerifier::VerifyResult FirebaseVerifier::parse_lookup(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonArray users = doc.object().value(QStringLiteral("users")).toArray();
    if (users.isEmpty() || !users.first().isObject())
        return {};
    const QJsonObject user = users.first().toObject();
    if (user.value(QStringLiteral("disabled")).toBool(false))
        return {};
    // A reply without a uid names nobody: a failed sign-in, never a player without identity.
    const QJsonValue local_id = user.value(QStringLiteral("localId"));
    if (!local_id.isString() || local_id.toString().isEmpty())
        return {};
    VerifyResult result;
    result.ok = true;
    result.uid = local_id.toString();
    const QJsonValue name = user.value(QStringLiteral("displayName"));
    result.nombre = name.isString() ? name.toString() : QString();
    // One matching provider is enough: an account linked to both "password" and "google.com" gets
    // nombre_real = true.
    for (const QJsonValue& info : user.value(QStringLiteral("providerUserInfo")).toArray()) {
        if (info.isObject() &&
            REAL_NAME_PROVIDERS.contains(info.toObject().value(QStringLiteral("providerId")).toString()))
            result.nombre_real = true;
    }
    return result;
}
