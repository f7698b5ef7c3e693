#include "server/chat_filter.h"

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

bool contains(const Buffer& s, const char* needle) {
    const auto n = static_cast<qsizetype>(std::strlen(needle));
    for (qsizetype i = 0; i + n <= s.size(); ++i) {
        qsizetype k = 0;
        while (k < n && s[i + k] == static_cast<char16_t>(needle[k]))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

constexpr std::array<const char*, 16> ENDINGS = {"com", "net",  "org",  "io",    "gg",   "me",
                                                 "ly",  "co",   "xyz",  "tk",    "info", "app",
                                                 "tv",  "link", "site", "online"};

bool domain_char(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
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
            if (k == len && (dot + 1 + len == n || !ascii_word(s[dot + 1 + len])))
                return true;
        }
    }
    return false;
}

bool has_link(const Buffer& lower) {
    for (const char* needle : {"http:", "https:", "www.", "discord", "whatsapp", "wa.me", "t.me"}) {
        if (contains(lower, needle))
            return true;
    }
    return has_domain(lower);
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

bool has_handle(const Buffer& s) {
    const qsizetype n = s.size();
    for (qsizetype at = 0; at + 3 < n; ++at) {
        if (s[at] == u'@' && unicode_word(s[at + 1]) && unicode_word(s[at + 2]) &&
            unicode_word(s[at + 3]))
            return true;
    }
    return false;
}

// The first stretch of the form: a digit, five or more of digit/space/()/./-, a digit.
// Refused when that stretch holds seven or more digits.
bool has_phone(const Buffer& s) {
    const qsizetype n = s.size();
    auto digit = [&](qsizetype i) { return QChar(s[i]).isDigit(); };
    auto filler = [&](qsizetype i) {
        const char16_t c = s[i];
        return digit(i) || is_space(c) || c == u'(' || c == u')' || c == u'.' || c == u'-';
    };
    for (qsizetype start = 0; start < n; ++start) {
        if (!digit(start))
            continue;
        qsizetype end = start + 1;
        while (end < n && filler(end))
            ++end;
        // The stretch ends at the last digit of the run (greedy), at least six places on.
        qsizetype last = end - 1;
        while (last > start && !digit(last))
            --last;
        if (last - start < 6) {
            // No later start in this run can be longer.
            start = end - 1;
            continue;
        }
        int digits = 0;
        for (qsizetype i = start; i <= last; ++i)
            digits += digit(i) ? 1 : 0;
        return digits >= 7;
    }
    return false;
}

} // namespace

bool ChatFilter::_contact(const QString& text) {
    Buffer raw;
    Buffer lower;
    raw.reserve(text.size());
    lower.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        raw.append(c);
        lower.append(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return has_link(lower) || has_email(raw) || has_handle(raw) || has_phone(raw);
}
