#include "server/chat_filter.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>

// Phone numbers in the line as typed: digits, and digits written as words ("cinco cinco",
// "five five"), in any mix, with any separators between. A stretch of them that holds seven
// digits or more is a phone number, unless it is plainly something else: a date ("15/03",
// "24/12/2026"), a score ("3-1"), a time ("18:30") or a count ("10 9 8 7 6 5 4 3 2 1",
// "2024 2025 2026"), which end the stretch or make it up whole.

namespace {

struct Number {
    int digits = 0;    // 0 for anything that ends a stretch
    qint64 value = -1; // its value, for counts; -1 when too long
};

struct Spoken {
    constexpr Spoken(const char* w, int v) : word(w), value(v) {
        while (w[length] != 0)
            ++length;
    }
    const char* word;
    int value;
    qsizetype length = 0;
};

// Single digits count one digit each, tens and teens two ("ochenta", "twelve").
constexpr std::array<Spoken, 56> SPOKEN = {{
    {"cero", 0},        {"uno", 1},        {"dos", 2},          {"tres", 3},        {"cuatro", 4},
    {"cinco", 5},       {"seis", 6},       {"siete", 7},        {"ocho", 8},        {"nueve", 9},
    {"diez", 10},       {"once", 11},      {"doce", 12},        {"trece", 13},      {"catorce", 14},
    {"quince", 15},     {"dieciseis", 16}, {"diecisiete", 17},  {"dieciocho", 18},  {"diecinueve", 19},
    {"veinte", 20},     {"treinta", 30},   {"cuarenta", 40},    {"cincuenta", 50},  {"sesenta", 60},
    {"setenta", 70},    {"ochenta", 80},   {"noventa", 90},     {"zero", 0},        {"one", 1},
    {"two", 2},         {"three", 3},      {"four", 4},         {"five", 5},        {"six", 6},
    {"seven", 7},       {"eight", 8},      {"nine", 9},         {"ten", 10},        {"eleven", 11},
    {"twelve", 12},     {"thirteen", 13},  {"fourteen", 14},    {"fifteen", 15},    {"sixteen", 16},
    {"seventeen", 17},  {"eighteen", 18},  {"nineteen", 19},    {"twenty", 20},     {"thirty", 30},
    {"forty", 40},      {"fifty", 50},     {"sixty", 60},       {"seventy", 70},    {"eighty", 80},
    {"ninety", 90},
}};

inline bool digit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= 0x80 && QChar(c).isDigit());
}

// "o", "l", "I", "|" written for 0 and 1 next to digits ("555l23456O", "8o8o").
inline bool stands_for_digit(const char16_t* s, qsizetype n, qsizetype i) {
    const char16_t c = s[i];
    if (!(c == u'o' || c == u'O' || c == u'l' || c == u'I' || c == u'i' || c == u'|'))
        return false;
    auto at = [&](qsizetype k) { return k >= 0 && k < n && digit(s[k]); };
    return at(i - 1) || at(i + 1) || (i + 2 < n && at(i + 2) && s[i + 1] != u' ') ||
           (i >= 2 && at(i - 2) && s[i - 1] != u' ');
}

int digit_value(char16_t c) {
    if (c == u'o' || c == u'O')
        return 0;
    if (!digit(c))
        return 1; // l, I, i, |
    return QChar(c).digitValue();
}

// A number word, read in lower case without accents; -1 when the letters are none.
int spoken_value(const char16_t* s, qsizetype length, int* digits) {
    // Every number word has 3 to 10 letters: most words are turned away by their length alone.
    if (length < 3 || length > 10 || s[0] == 0 || s[0] > 0x7F ||
        !std::strchr("cdnoqstuvzefCDNOQSTUVZEF", char(s[0])))
        return -1;
    char word[11];
    for (qsizetype k = 0; k < length; ++k) {
        char16_t c = s[k];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        switch (c) {
        case u'\u00e1': c = u'a'; break;
        case u'\u00e9': c = u'e'; break;
        case u'\u00ed': c = u'i'; break;
        case u'\u00f3': c = u'o'; break;
        case u'\u00fa': c = u'u'; break;
        default: break;
        }
        if (c < u'a' || c > u'z')
            return -1;
        word[k] = char(c);
    }
    for (const Spoken& w : SPOKEN) {
        if (w.length == length && w.word[0] == word[0] &&
            std::memcmp(w.word, word, size_t(length)) == 0) {
            *digits = w.value >= 10 ? 2 : 1;
            return w.value;
        }
    }
    return -1;
}

// Digits of a token like "15/03", "24/12/2026", "3-1" or "18:30", with its separators.
bool date_score_or_time(const char16_t* s, qsizetype n) {
    int groups[3] = {0, 0, 0};
    int values[3] = {0, 0, 0};
    char16_t separator = 0;
    int g = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= u'0' && c <= u'9') {
            if (++groups[g] > 4)
                return false; // no part of a date, score or time has more digits
            values[g] = values[g] * 10 + (c - u'0');
            continue;
        }
        const bool mark = c == u'/' || c == u'.' || c == u'-' || c == u':';
        if (!mark || groups[g] == 0 || g == 2 || (separator && c != separator))
            return false;
        separator = c;
        ++g;
    }
    if (g == 0 || groups[g] == 0 || groups[0] > 2 || groups[1] > 2)
        return false;
    if (g == 1)
        return true; // "15/03", "3-1", "18:30"
    // A full date: day and month, then a year of two or four digits.
    return separator != u':' && values[0] <= 31 && values[1] <= 31 &&
           (groups[2] == 2 || groups[2] == 4);
}

bool token_edge(char16_t c) {
    switch (c) {
    case u'(': case u')': case u'[': case u']': case u'{': case u'}': case u',': case u';':
    case u':': case u'!': case u'?': case u'"': case u'\'': case u'.': case u'\u00bf':
    case u'\u00a1':
        return true;
    default:
        return false;
    }
}

// The numbers of one whitespace-delimited token, in order; anything that ends a stretch (a
// word, a date, a score) as an entry of no digits.
void read_token(const char16_t* s, qsizetype n, qsizetype begin, qsizetype end,
                QVarLengthArray<Number, 64>& out) {
    qsizetype b = begin;
    qsizetype e = end;
    while (b < e && token_edge(s[b]))
        ++b;
    while (e > b && token_edge(s[e - 1]))
        --e;
    if (e > b && date_score_or_time(s + b, e - b)) {
        out.append({});
        return;
    }
    for (qsizetype i = begin; i < end;) {
        if (digit(s[i]) || stands_for_digit(s, n, i)) {
            Number number{0, 0};
            for (; i < end && (digit(s[i]) || stands_for_digit(s, n, i)); ++i) {
                ++number.digits;
                number.value = number.digits > 12 ? -1 : number.value * 10 + digit_value(s[i]);
            }
            out.append(number);
        } else if (QChar(s[i]).isLetter()) {
            const qsizetype start = i;
            while (i < end && QChar(s[i]).isLetter() && !stands_for_digit(s, n, i))
                ++i;
            int digits = 0;
            const int value = spoken_value(s + start, i - start, &digits);
            out.append(value < 0 ? Number{} : Number{digits, value});
        } else {
            ++i; // separators: punctuation, symbols, emoji
        }
    }
}

// A stretch that is a count up or down by one from start to end, of three numbers or more.
bool count(const Number* numbers, qsizetype length) {
    if (length < 3)
        return false;
    const qint64 step = numbers[1].value - numbers[0].value;
    if (numbers[0].value < 0 || (step != 1 && step != -1))
        return false;
    for (qsizetype k = 1; k < length; ++k) {
        if (numbers[k].value < 0 || numbers[k].value - numbers[k - 1].value != step)
            return false;
    }
    return true;
}

} // namespace

bool ChatFilter::_phone(const char16_t* s, qsizetype n) {
    // An upper bound first: digits and number words counted until a word that is neither,
    // with no exceptions made. Most lines stay far below seven and are done here.
    int most = 0;
    for (qsizetype i = 0, stretch = 0; i < n && most < 7;) {
        if (digit(s[i]) || stands_for_digit(s, n, i)) {
            most = qMax(most, int(++stretch));
            ++i;
        } else if (QChar(s[i]).isLetter()) {
            const qsizetype start = i;
            while (i < n && QChar(s[i]).isLetter() && !stands_for_digit(s, n, i))
                ++i;
            int digits = 0;
            stretch = spoken_value(s + start, i - start, &digits) < 0 ? 0 : stretch + digits;
            most = qMax(most, int(stretch));
        } else {
            ++i;
        }
    }
    if (most < 7)
        return false;
    QVarLengthArray<Number, 64> numbers;
    for (qsizetype i = 0; i < n;) {
        if (QChar(s[i]).isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !QChar(s[end]).isSpace())
            ++end;
        read_token(s, n, i, end, numbers);
        i = end;
    }
    numbers.append({}); // closes the last stretch
    qsizetype start = 0;
    int digits = 0;
    for (qsizetype k = 0; k < numbers.size(); ++k) {
        if (numbers[k].digits > 0) {
            digits += numbers[k].digits;
            continue;
        }
        if (digits >= 7 && !count(numbers.constData() + start, k - start))
            return true;
        digits = 0;
        start = k + 1;
    }
    return false;
}
