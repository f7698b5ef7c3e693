/*
 * Turns an account error code into a text by trying catalogue keys from the most specific to the
 * general one.
 */
#include "ui/login/sign_in_texts.h"

#include "engine/tr.h"

namespace {

// Tr::t returning the key unchanged is taken as "no such text".
bool held(const QString& key) {
    return engine::Tr::t(key) != key;
}

} // namespace

QString SignInTexts::error(const QString& code, const QString& provider) {
    const QString apple = QStringLiteral("AUTH_APPLE_") + code;
    if (provider == QLatin1String("apple") && held(apple))
        return engine::Tr::t(apple);
    const QString own = QStringLiteral("AUTH_") + code;
    if (held(own))
        return engine::Tr::t(own);
    return engine::Tr::t(QStringLiteral("AUTH_UNKNOWN"));
}
