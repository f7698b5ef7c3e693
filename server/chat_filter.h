#pragma once

#include "net/chat_rules.h"

#include <QJsonValue>
#include <QString>

// Screens chat lines and player names for contact sharing (links, e-mail addresses, handles,
// phone numbers, social networks) and for forbidden vocabulary written with common disguises
// (lookalike letters of any alphabet by the Unicode confusables, compatibility forms such as
// full-width, mathematical or superscript letters, accents, digits and symbols for letters,
// repeated letters, letters split by symbols or spaces, a word cut in two).
//
// Static functions only. The vocabulary is read once per process from the packaged file on the
// first call that needs it and kept; a file that cannot be read leaves only the built-in
// contact rules working. Call from one thread (the server's, or the client's practice lobby).
class ChatFilter {
public:
    // Longest chat line in characters; the client's chat inputs use it too.
    static constexpr int MAX_LENGTH = ChatRules::MAX_LENGTH;
    static constexpr const char* VOCABULARY_PATH = ":/data/chat/palabras_prohibidas.json";

    // Default-ignorable characters (zero-width, soft hyphen, bidi controls, fillers) are taken
    // out; controls and other blanks become spaces, whitespace runs one space, both ends
    // trimmed, cut to MAX_LENGTH characters. "" for a value that is not text.
    static QString clean(const QJsonValue& value);
    static QString clean(const QString& value);
    // True when the line (already cleaned, or a cleaned name) must be refused.
    static bool blocked(const QString& text);

    // Replaces the vocabulary with the one in `path` (read now). Returns false, logs, and leaves
    // an empty vocabulary when the file cannot be read. The packaged file is used otherwise.
    static bool load_vocabulary(const QString& path);
    // Entries loaded: words (with their squeezed forms), beginnings and phrases.
    static int vocabulary_size();

private:
    static void _ensure_vocabulary();
    static bool _contact(const QString& text);
    static bool _bad(const char16_t* word, int length);
    // A whole vocabulary word (as typed or squeezed), never a beginning.
    static bool _whole_word(const char16_t* word, int length);
    // A vocabulary beginning that takes in more than the first `first` characters.
    static bool _begins_past(const char16_t* word, int length, int first);
};
