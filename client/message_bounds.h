#pragma once

#include <QJsonObject>
#include <QString>

// What the client accepts of a server message before it is routed: every text, list, object
// and nesting within the general bounds of WireLimits, and the counts, indices, names and codes
// that screens loop over or show within what the game allows (seats per mode, hand and deck
// sizes, plaza capacity, list lengths, name and chat limits). A message outside them is
// dropped whole; Session logs one line for it.
class MessageBounds {
public:
    // "" when the message may be routed; otherwise what broke the bounds, for the log line.
    static QString check(const QJsonObject& message);
    // A resume token the client can send back: exactly 32 hexadecimal digits.
    static bool usable_token(const QString& token);
};
