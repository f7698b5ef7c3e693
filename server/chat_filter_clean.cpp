#include "server/chat_filter.h"

#include "core/text_util.h"
#include "server/lookalike_fold.h"

// Cleaning a chat line before anything is judged: what shows as nothing goes, controls and
// blanks become one space, the line is trimmed and cut to its limit.

namespace {

// Controls and separators read as a space; a blank that shows nothing (U+2800) too.
bool is_invisible(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x2800;
}

// A line that cleaning would only cut and trim at its end: printable ASCII and Latin letters,
// single spaces inside, no space first. Most lines are, and are given back without a rebuild.
bool cut_only(const QString& value, qsizetype* end) {
    const char16_t* s = reinterpret_cast<const char16_t*>(value.constData());
    qsizetype e = value.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    if (e == 0 || s[0] == u' ')
        return false;
    for (qsizetype i = 0; i < e; ++i) {
        const char16_t c = s[i];
        if (c == u' ') {
            if (s[i - 1] == u' ')
                return false;
        } else if (!((c > 0x20 && c < 0x7F) || (c >= 0xC0 && c <= 0x24F))) {
            return false;
        }
    }
    *end = e;
    return true;
}

} // namespace

QString ChatFilter::clean(const QJsonValue& value) {
    if (!value.isString())
        return QString();
    return clean(value.toString());
}

QString ChatFilter::clean(const QString& value) {
    qsizetype end = 0;
    if (cut_only(value, &end)) {
        if (end == value.size() && end <= MAX_LENGTH)
            return value;
        return value.left(qMin<qsizetype>(end, MAX_LENGTH)).trimmed();
    }
    QString out;
    out.reserve(value.size());
    bool pending_space = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        char32_t code = c.unicode();
        const bool pair =
            c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate();
        if (pair)
            code = QChar::surrogateToUcs4(c, value.at(i + 1));
        if (LookalikeFold::ignorable(code)) {
            // Zero-width and other default-ignorable characters are taken out, never made a
            // space, so they cannot split a word.
        } else if (is_invisible(code) || QChar::isSpace(code)) {
            pending_space = !out.isEmpty();
        } else {
            if (pending_space)
                out.append(QLatin1Char(' '));
            pending_space = false;
            out.append(c);
            if (pair)
                out.append(value.at(i + 1));
        }
        if (pair)
            ++i;
    }
    return text::left_chars(out, MAX_LENGTH).trimmed();
}
