#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Talks to the Firebase Auth emulator named by FIREBASE_AUTH_EMULATOR_HOST over its REST API,
// for tests that need real signed-in users.
namespace auth_emulator {

struct User {
    QString uid;
    QString id_token;
    QString email;
};

// "127.0.0.1:PORT" or "" when the emulator is not configured.
QString host();
// POSTs a JSON body to identitytoolkit "v1/accounts:<method>"; the reply object, or nothing
// on a transport failure. HTTP errors come back as {"error": {...}}.
// With `admin`, the emulator's owner credential is sent (operations only an admin may do).
std::optional<QJsonObject> call(const QString& method, const QJsonObject& body, bool admin = false);
// A new e-mail account (unique address made from `tag`), with a display name when given.
std::optional<User> sign_up(const QString& tag, const QString& display_name = {});
// A Google-linked account through the emulator's fake identity-provider sign-in.
std::optional<User> sign_in_google(const QString& tag, const QString& display_name);
// Disables or enables an account, as an administrator would.
bool set_disabled(const User& user, bool disabled);

} // namespace auth_emulator
