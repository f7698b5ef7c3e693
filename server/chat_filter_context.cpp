#include "server/chat_filter.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>
#include <initializer_list>

// Words judged by their neighbours: network names that are also ordinary words ("kick" is the
// waiting room's own button, "oh snap", "ig" for "I guess", "insta kill"), advice that quotes
// what it warns of ("nunca digas dónde vives"), and small words that only seem to join with
// their neighbour into another ("mamá da", "put on").

namespace {

struct Word {
    qsizetype start;
    qsizetype end;
};

bool word_char(char16_t c) {
    return c == u'_' || QChar(c).isLetterOrNumber();
}

bool equals(const char16_t* s, qsizetype length, const char* name) {
    qsizetype k = 0;
    for (; k < length && name[k]; ++k) {
        if (s[k] != static_cast<char16_t>(name[k]))
            return false;
    }
    return k == length && name[k] == 0;
}

bool one_of(const char16_t* s, qsizetype length, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (equals(s, length, name))
            return true;
    }
    return false;
}

// The same with repeated letters read once ("nunnca", "telll").
bool one_of_squeezed(const char16_t* s, qsizetype length, std::initializer_list<const char*> names) {
    QVarLengthArray<char16_t, 32> short_word;
    for (qsizetype i = 0; i < length && short_word.size() < 32; ++i) {
        if (i == 0 || s[i] != s[i - 1])
            short_word.append(s[i]);
    }
    return one_of(short_word.constData(), short_word.size(), names);
}

constexpr std::array<const char*, 12> NETWORKS = {
    "insta", "instagram", "ig", "tiktok", "snap", "snapchat",
    "telegram", "facebook", "fb", "twitter", "twitch", "kick"};

// A word with the first letter and the length of a name, "tik" of "tik tok" too.
bool may_be_name(const char16_t* w, qsizetype length) {
    switch (*w) {
    case u'i':
        return length == 2 || length == 5 || length == 9;
    case u't':
        return length == 3 || length == 6 || length == 7 || length == 8;
    case u's':
        return length == 4 || length == 8;
    case u'f':
        return length == 2 || length == 8;
    case u'k':
        return length == 4;
    default:
        return false;
    }
}

// Whether the ordinary-word name at `k` is named as a network by its neighbours.
bool named_as_network(const char16_t* s, const QVarLengthArray<Word, 32>& words, qsizetype k) {
    auto word = [&](qsizetype i, std::initializer_list<const char*> names) {
        return i >= 0 && i < words.size() &&
               one_of(s + words[i].start, words[i].end - words[i].start, names);
    };
    const Word& w = words[k];
    const bool last = k + 1 == words.size();
    const bool possessive = word(k - 1, {"mi", "tu", "su", "my", "your", "ur", "yr"});
    if (equals(s + w.start, w.end - w.start, "kick")) {
        static const std::initializer_list<const char*> STREAM = {
            "stream", "streams", "streamer", "streameo", "streaming", "canal", "channel", "live",
            "directo", "vivo", "sub", "subs", "follow", "sigueme", "seguime"};
        return possessive || word(k - 1, STREAM) || word(k - 2, STREAM) || word(k + 1, STREAM) ||
               word(k + 2, STREAM);
    }
    if (words.size() == 1 && !equals(s + w.start, w.end - w.start, "snap"))
        return true; // "IG" alone
    return possessive ||
           word(k - 1, {"en", "on", "por", "via", "de", "al", "in", "at", "thru", "through",
                        "agregame", "add", "follow", "seguime", "sigueme", "hmu", "dm", "send",
                        "mandame", "pasame", "dame", "check", "buscame", "find", "hablame",
                        "escribeme", "escribime", "text"}) ||
           (last && word(k - 1, {"tenes", "tienes", "tenis", "tiene", "have", "hav", "got",
                                 "usas", "use", "usan"}));
}

} // namespace

bool ChatFilter::_social_network(const char16_t* s, qsizetype n) {
    QVarLengthArray<Word, 32> words;
    // A line with no word of a name's first letter and length, nor two single letters in a
    // row, names no network.
    bool may_name = false;
    for (qsizetype i = 0; i < n;) {
        if (!word_char(s[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && word_char(s[end]))
            ++end;
        may_name = may_name || may_be_name(s + i, end - i) ||
                   (end - i == 1 && !words.isEmpty() && words.back().end - words.back().start == 1);
        words.append({i, end});
        i = end;
    }
    if (!may_name)
        return false;
    // Spelled letter by letter ("i n s t a", "t.i.k.t.o.k").
    QVarLengthArray<char16_t, 32> run;
    auto spelled_name = [&run]() {
        if (run.size() < 2)
            return false;
        for (const char* name : NETWORKS) {
            qsizetype k = 0;
            while (k < run.size() && name[k] && run[k] == static_cast<char16_t>(name[k]))
                ++k;
            if (k == run.size() && name[k] == 0)
                return true;
        }
        return false;
    };
    for (qsizetype k = 0; k < words.size(); ++k) {
        const char16_t* w = s + words[k].start;
        const qsizetype length = words[k].end - words[k].start;
        const bool may_name = length >= 2 && length <= 9 &&
                              (*w == u'i' || *w == u't' || *w == u's' || *w == u'f' || *w == u'k');
        for (const char* name : NETWORKS) {
            if (!may_name)
                break;
            if (!equals(w, length, name))
                continue;
            const bool ordinary_word = one_of(w, length, {"kick", "snap", "ig", "insta"});
            if (!ordinary_word || named_as_network(s, words, k))
                return true;
        }
        if (length == 1 && run.size() < 32) {
            run.append(*w);
        } else {
            if (spelled_name())
                return true;
            run.clear();
        }
        if (k > 0 && words[k - 1].end + 1 == words[k].start && s[words[k - 1].end] == u' ' &&
            equals(s + words[k - 1].start, words[k - 1].end - words[k - 1].start, "tik") &&
            equals(w, length, "tok"))
            return true;
    }
    return spelled_name();
}

bool ChatFilter::_advice(const char16_t* s, const Span* words, int k) {
    auto word = [&](int i, std::initializer_list<const char*> names) {
        return i >= 0 && one_of_squeezed(s + words[i].start, words[i].length, names);
    };
    static const std::initializer_list<const char*> NEGATION = {"no", "nunca", "jamas", "never",
                                                                "dont", "not", "nor"};
    static const std::initializer_list<const char*> VERB = {
        "digas", "des",  "compartas", "mandes", "envies", "pases", "publiques", "subas",
        "aceptes", "respondas", "contestes", "reveles", "muestres", "pongas", "escribas",
        "agregues", "hables", "share", "give", "send", "post", "tel", "reveal", "answer",
        "acept", "say", "show", "put", "type", "write", "upload", "reply", "move", "go", "talk",
        "chat", "add", "met"};
    // "no digas", "no le des", "never share", "don't send" ("don" and "t" as two words).
    auto negated_verb = [&](int i) {
        if (!word(i, VERB))
            return false;
        int before = i - 1;
        while (before > i - 3 && word(before, {"le", "les", "se", "te", "me", "lo", "la"}))
            --before;
        return word(before, NEGATION) || (word(before, {"t"}) && word(before - 1, {"don"}));
    };
    if (negated_verb(k))
        return true;
    for (int i = k - 1; i >= 0 && i >= k - 4; --i) {
        if (negated_verb(i))
            return true;
    }
    // Told of as what someone else asks: "si te piden tu dirección", "a stranger asking your age".
    for (int i = k - 1; i >= 0 && i >= k - 5; --i) {
        if (word(i, {"pide", "piden", "pida", "pidan", "pidiendo", "pregunta", "preguntan",
                     "pregunte", "pregunten", "preguntando", "asks", "asking", "asked"}))
            return true;
    }
    return false;
}

bool ChatFilter::_small_word(const char16_t* s, int length) {
    return length <= 4 &&
           one_of(s, length,
                  {"a",   "al",  "da",  "de",  "del", "el",  "en",   "es",  "la",  "las", "le",
                   "les", "lo",  "los", "me",  "mi",  "mis", "no",   "nos", "o",   "os",  "por",
                   "que", "se",  "si",  "su",  "sus", "te",  "tu",   "tus", "un",  "una", "uno",
                   "y",   "ya",  "yo",  "con", "sin", "mas", "pero", "como", "hay", "ver", "voy",
                   "va",  "vas", "ti",  "ni",  "an",  "and", "are",  "as",  "at",  "be",  "but",
                   "by",  "can", "do",  "for", "go",  "he",  "her",  "him", "his", "i",   "if",
                   "in",  "is",  "it",  "its", "my",  "not", "of",   "off", "on",  "or",  "our",
                   "out", "so",  "the", "to",  "too", "up",  "us",   "we",  "you", "your"});
}
