/*
 * Creates and changes throwaway accounts on the Firebase Auth emulator for the server tests. The
 * account functions go through call(), which posts JSON and blocks until an answer arrives. They
 * signal failure with an empty optional or false, and with no emulator host configured they fail
 * at once without touching the network.
 */
#include "server/support/auth_emulator.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrl>

namespace auth_emulator {

// The variable is read again on each use, so a change during the run takes effect.
QString host() { return qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").trimmed(); }

// An empty result means that no host is set or no HTTP answer came. An answer with an error status
// still returns its body, so callers must look for "error" or a missing token themselves. A body
// that is not a JSON object yields an empty object.
std::optional<QJsonObject> call(const QString& method, const QJsonObject& body, bool admin) {
    if (host().isEmpty())
        return std::nullopt;
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QStringLiteral("http://%1/identitytoolkit.googleapis.com/v1/accounts:%2?key=test")
                                     .arg(host(), method)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // After 10 s without progress Qt aborts the request, which also emits finished, so the loop
    // below ends even if the emulator hangs.
    request.setTransferTimeout(10000);
    // The emulator accepts the fixed token "owner" as an administrator, which lets a request name
    // an account by localId without its idToken.
    if (admin)
        request.setRawHeader("Authorization", "Bearer owner");
    QNetworkReply* reply = net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // post() returns at once, so a local event loop turns the request into a blocking call. The
    // reply signals finished through event processing, so connecting after post() does not miss
    // it.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray data = reply->readAll();
    // Qt also reports 4xx and 5xx statuses as errors. A status code proves that the server
    // answered, so such a body is kept and only a failed connection counts as no answer.
    const bool transport_ok = reply->error() == QNetworkReply::NoError ||
                              reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    reply->deleteLater();
    if (!transport_ok)
        return std::nullopt;
    return QJsonDocument::fromJson(data).object();
}

// 64 random bits in hexadecimal keep addresses from clashing with accounts left in the emulator by
// earlier tests, even under the same tag.
static QString unique_email(const QString& tag) {
    return QStringLiteral("%1-%2@zentavo.test")
        .arg(tag)
        .arg(QRandomGenerator::system()->generate64(), 0, 16);
}

std::optional<User> sign_up(const QString& tag, const QString& display_name) {
    const QString email = unique_email(tag);
    auto reply = call(QStringLiteral("signUp"), {{QStringLiteral("email"), email},
                                                 {QStringLiteral("password"), QStringLiteral("secreto123")},
                                                 {QStringLiteral("returnSecureToken"), true}});
    if (!reply || !reply->contains(QStringLiteral("idToken")))
        return std::nullopt;
    User user{reply->value(QStringLiteral("localId")).toString(),
              reply->value(QStringLiteral("idToken")).toString(), email};
    // The name needs a second request, authorised by the token just received. If it fails the
    // whole sign-up reports failure, although the account already exists.
    if (!display_name.isEmpty()) {
        auto updated = call(QStringLiteral("update"), {{QStringLiteral("idToken"), user.id_token},
                                                       {QStringLiteral("displayName"), display_name},
                                                       {QStringLiteral("returnSecureToken"), true}});
        if (!updated || updated->contains(QStringLiteral("error")))
            return std::nullopt;
        // The first token was issued before the name was set, so a newer one replaces it when the
        // answer includes it.
        if (updated->contains(QStringLiteral("idToken")))
            user.id_token = updated->value(QStringLiteral("idToken")).toString();
    }
    return user;
}

std::optional<User> sign_in_google(const QString& tag, const QString& display_name) {
    const QString email = unique_email(tag);
    // The emulator accepts plain JSON claims in place of a signed Google token. Using the unique
    // email as "sub" makes each call a different Google account.
    const QJsonObject claims{{QStringLiteral("sub"), email},
                             {QStringLiteral("email"), email},
                             {QStringLiteral("email_verified"), true},
                             {QStringLiteral("name"), display_name}};
    // The claims travel inside a form-encoded postBody, where an unescaped & or + in the JSON
    // would change its meaning.
    const QString id_token = QString::fromLatin1(
        QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(claims).toJson(QJsonDocument::Compact))));
    auto reply = call(QStringLiteral("signInWithIdp"),
                      {{QStringLiteral("postBody"),
                        QStringLiteral("id_token=%1&providerId=google.com").arg(id_token)},
                       {QStringLiteral("requestUri"), QStringLiteral("http://localhost")},
                       {QStringLiteral("returnSecureToken"), true}});
    if (!reply || !reply->contains(QStringLiteral("idToken")))
        return std::nullopt;
    return User{reply->value(QStringLiteral("localId")).toString(),
                reply->value(QStringLiteral("idToken")).toString(), email};
}

bool set_disabled(const User& user, bool disabled) {
    auto reply = call(QStringLiteral("update"),
                      {{QStringLiteral("localId"), user.uid}, {QStringLiteral("disableUser"), disabled}},
                      true);
    // An empty optional (no answer) and an answer with "error" both count as failure.
    return reply && !reply->contains(QStringLiteral("error"));
}

} // namespace auth_emulator
