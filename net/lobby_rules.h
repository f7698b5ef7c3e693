#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// <limits.h> (pulled in by Qt) defines the POSIX NAME_MAX macro, which would turn the lobby's
// constant of the same name into a number. Nothing here needs the POSIX value.
#ifdef NAME_MAX
#undef NAME_MAX
#endif

// The lobby's constants and rules that the client shares: `LobbyServer` inherits them, and the
// client's screens and sign-up form read them from here, so both programs accept the same names
// and the same requests. Static constants and pure functions only.
struct LobbyRules {
    // Seats of a duel (equal to PvpMatch::PLAYERS); also the key of the duel queue.
    static constexpr int PVP_SIZE = 2;
    // Seat counts of a trivia match.
    static inline const QList<int> PUBLIC_SIZES = {3, 4};
    // Longest player name, in characters.
    static constexpr int NAME_MAX = 12;
    // Bits charged for a name change after the first.
    static constexpr int NAME_PRICE = 200;
    // Quick chat phrases, numbered 1 to QUICK_PHRASES.
    static constexpr int QUICK_PHRASES = 8;
    // Waiting-room stamp ids.
    static inline const QStringList STAMPS = {"corazon", "estrella", "gg", "netizen"};
    // Least seconds between two emotes.
    static constexpr double EMOTE_COOLDOWN = 3.0;
    // Seconds a queue's first player waits before computer players fill the missing seats.
    static constexpr double BOT_FILL_WAIT = 20.0;

    // A name as it is stored: characters other than Latin letters, digits 0-9, space, "_", "."
    // and "-" become spaces, spaces are collapsed and trimmed, and the result is cut to NAME_MAX
    // characters. "" for a value that is not text.
    static QString clean_name(const QJsonValue& value);
    static QString clean_name(const QString& value);
    // True when the name, once surrounding and repeated spaces are dropped, is not empty, has at
    // most NAME_MAX characters and needs no other cleaning.
    static bool is_valid_name(const QString& text);
    // A whole number read from a request: integral numbers pass, anything else (text, a
    // fraction, a missing key, non-finite values) gives `fallback`.
    static qint64 whole_number(const QJsonValue& value, qint64 fallback);
};
