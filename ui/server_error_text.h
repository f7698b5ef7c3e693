#pragma once

#include <QString>

// What a screen shows for an error code the server sent: "ERR_" and the code in capitals, or
// the general server error when this client has no text for the code, so that a code added by
// a newer server reads as a sentence and never as a raw key.
class ServerErrorText {
public:
    // The catalogue key, for widgets that translate a key themselves.
    static QString key(const QString& code);
    // That key's text in the current language.
    static QString text(const QString& code);
};
