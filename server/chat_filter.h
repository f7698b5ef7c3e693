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
// The class spreads over chat_filter.cpp (normalisation, vocabulary, words), chat_filter_clean
// (cleaning a line), chat_filter_contact (links, e-mail, handles), chat_filter_phone (phone
// numbers) and chat_filter_context (words read by their neighbours).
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
    // A word of the normalised line: where it starts and how many letters it has.
    struct Span {
        int start;
        int length;
    };

    static void _ensure_vocabulary();
    static bool _contact(const QString& text);
    // Seven digits or more in one stretch, digits and number words mixed (chat_filter_phone).
    static bool _phone(const char16_t* text, qsizetype length);
    // A bad word; also gives the trie nodes the word and its squeezed form end at (0: none).
    static bool _bad(const char16_t* word, int length, qint32* plain_end = nullptr,
                     qint32* squeezed_end = nullptr);
    // Two neighbouring words read as one ("idi ota"): a whole vocabulary word, or a beginning
    // that reaches into the second, walked on from where the first word ended.
    static bool _joined_bad(const char16_t* first_last_letter, const char16_t* second, int length,
                            qint32 plain_end, qint32 squeezed_end);
    // The letters of a chunk with a vowel in place of its "*" at `star` ("c*nt").
    static bool _masked_vowel_bad(const char16_t* letters, int count, int star);
    // Network names, also those that are ordinary words when nothing names them as a network
    // (chat_filter_context).
    static bool _social_network(const char16_t* text, qsizetype length);
    // Whether the phrase at word `k` is quoted by advice before it ("nunca digas", "don't
    // share", "si te piden").
    static bool _advice(const char16_t* text, const Span* words, int k);
    // A small word of either language ("da", "on") that an ordinary neighbour ends or starts.
    static bool _small_word(const char16_t* word, int length);
};
