#include "server/chat_filter.h"

#include "server/lookalike_fold.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>

// Contact patterns, searched in the line as it was typed. Hand-written scanners rather than
// regular expressions: every chat line of the server passes here.
//
// Character classes (our choice where Unicode is involved): word boundaries of the link rule use
// ASCII word characters, so "españa.com" is still a link; the handle's word characters and the
// phone's digits are Unicode letters/digits, so full-width or other digits do not slip through.

namespace {

bool ascii_word(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

bool unicode_word(char16_t c) {
    return c == u'_' || QChar(c).isLetterOrNumber();
}

bool is_space(char16_t c) {
    return QChar(c).isSpace();
}

bool lower_az(char16_t c) {
    return c >= u'a' && c <= u'z';
}

using Buffer = QVarLengthArray<char16_t, 256>;

constexpr std::array<const char*, 16> ENDINGS = {"com", "net",  "org",  "io",    "gg",   "me",
                                                 "ly",  "co",   "xyz",  "tk",    "info", "app",
                                                 "tv",  "link", "site", "online"};

bool domain_char(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// "bueno.me voy": the ending "me" followed by another word is a sentence typed without a space
// after its full stop, not a site.
bool sentence_goes_on(const Buffer& s, qsizetype after, const char* ending) {
    return std::strcmp(ending, "me") == 0 && after + 1 < s.size() && s[after] == u' ' &&
           QChar(s[after + 1]).isLetter();
}

// A word of letters, digits and hyphens starting at a word boundary, a dot, a known ending,
// then a word boundary. `s` is lower-cased ASCII-wise.
bool has_domain(const Buffer& s) {
    const qsizetype n = s.size();
    for (qsizetype dot = 1; dot < n; ++dot) {
        if (s[dot] != u'.' || !domain_char(s[dot - 1]))
            continue;
        qsizetype start = dot - 1;
        while (start > 0 && domain_char(s[start - 1]))
            --start;
        bool boundary = false;
        for (qsizetype p = start; p < dot && !boundary; ++p) {
            const bool before = p > 0 && ascii_word(s[p - 1]);
            boundary = before != ascii_word(s[p]);
        }
        if (!boundary)
            continue;
        for (const char* ending : ENDINGS) {
            const auto len = static_cast<qsizetype>(std::strlen(ending));
            if (dot + 1 + len > n)
                continue;
            qsizetype k = 0;
            while (k < len && s[dot + 1 + k] == static_cast<char16_t>(ending[k]))
                ++k;
            if (k == len && (dot + 1 + len == n || !ascii_word(s[dot + 1 + len])) &&
                !sentence_goes_on(s, dot + 1 + len, ending))
                return true;
        }
    }
    return false;
}

bool starts_with(const Buffer& s, qsizetype at, const char* needle) {
    qsizetype k = 0;
    for (; needle[k]; ++k) {
        if (at + k >= s.size() || s[at + k] != static_cast<char16_t>(needle[k]))
            return false;
    }
    return true;
}

// One pass for the fixed needles, each tried only where its first letter stands.
bool has_link(const Buffer& lower, bool dotted) {
    for (qsizetype i = 0; i < lower.size(); ++i) {
        switch (lower[i]) {
        case u'h':
            if (starts_with(lower, i, "http:") || starts_with(lower, i, "https:"))
                return true;
            break;
        case u'w':
            if (starts_with(lower, i, "www.") || starts_with(lower, i, "whatsapp") ||
                starts_with(lower, i, "wa.me"))
                return true;
            break;
        case u'd':
            if (starts_with(lower, i, "discord"))
                return true;
            break;
        case u't':
            if (starts_with(lower, i, "t.me"))
                return true;
            break;
        default:
            break;
        }
    }
    return dotted && has_domain(lower);
}

// Non-space, non-"@" characters, "@", more of them including a dot followed by two or more
// lower-case letters.
bool has_email(const Buffer& s) {
    const qsizetype n = s.size();
    auto part = [&](qsizetype i) { return !is_space(s[i]) && s[i] != u'@'; };
    for (qsizetype at = 1; at < n; ++at) {
        if (s[at] != u'@' || !part(at - 1) || at + 1 >= n || !part(at + 1))
            continue;
        for (qsizetype i = at + 2; i + 2 < n && part(i); ++i) {
            if (s[i] == u'.' && lower_az(s[i + 1]) && lower_az(s[i + 2]))
                return true;
        }
    }
    return false;
}

// "@todos", "@everyone": the whole room or plaza, nobody's handle.
bool group_mention(const Buffer& s, qsizetype start, qsizetype end) {
    static constexpr std::array<const char*, 9> GROUPS = {
        "todos", "todas", "everyone", "everybody", "all", "here", "alguien", "equipo", "team"};
    for (const char* group : GROUPS) {
        const auto length = static_cast<qsizetype>(std::strlen(group));
        if (end - start != length)
            continue;
        qsizetype k = 0;
        while (k < length && QChar::toLower(s[start + k]) == QLatin1Char(group[k]))
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

// "@" and three word characters; with spaces after the "@", only a word that also holds a
// digit or "_" ("@ juan_123"), so "nos vemos @ la plaza" passes.
bool has_handle(const Buffer& s) {
    const qsizetype n = s.size();
    for (qsizetype at = 0; at < n; ++at) {
        if (s[at] != u'@')
            continue;
        qsizetype start = at + 1;
        while (start < n && is_space(s[start]))
            ++start;
        qsizetype end = start;
        bool marked = false;
        while (end < n && unicode_word(s[end])) {
            marked = marked || s[end] == u'_' || QChar(s[end]).isDigit();
            ++end;
        }
        if (end - start >= 3 && (start == at + 1 || marked) && !group_mention(s, start, end))
            return true;
    }
    return false;
}

} // namespace

bool ChatFilter::_contact(const QString& text) {
    // Read in compatibility form: full-width "＠" and "．", mathematical and other digits.
    Buffer raw;
    Buffer lower;
    raw.reserve(text.size());
    lower.reserve(text.size());
    bool dotted = false; // the domain rule needs a dot, the e-mail and handle rules an "@"
    bool at = false;
    auto add = [&](char16_t c) {
        raw.append(c);
        lower.append(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
        dotted = dotted || c == u'.';
        at = at || c == u'@';
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            add(c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            ++i;
        }
        for (QChar part : LookalikeFold::compatible(code))
            add(part.unicode());
    }
    return has_link(lower, dotted) || (at && (has_email(raw) || has_handle(raw))) ||
           _phone(raw.constData(), raw.size());
}
