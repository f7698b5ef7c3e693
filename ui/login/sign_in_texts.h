#pragma once

#include <QString>

// What the sign-in screen shows for an account error code: the Apple text of the code when
// the provider is Apple and the catalogue has one, else the code's own "AUTH_" text, else the
// unknown-error text.
class SignInTexts {
public:
    static QString error(const QString& code, const QString& provider = {});
};
