/*
 * Measures and cuts text by code point and draws random strings; counting and cutting step over
 * surrogate pairs alike, so they agree on where a character ends.
 */
#include "core/text_util.h"

#include <QRandomGenerator>

namespace text {

qsizetype char_length(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A lone surrogate counts as one character.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString left_chars(const QString& s, qsizetype n) {
    qsizetype i = 0;
    for (qsizetype count = 0; i < s.size() && count < n; ++i, ++count) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
    }
    return s.left(i);
}

QString random_from(const QString& alphabet, int length) {
    QString out;
    // Returning early keeps the modulo below from dividing by zero.
    if (alphabet.isEmpty())
        return out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out += alphabet.at(int(QRandomGenerator::system()->generate() & 0xFF) % alphabet.size());
    return out;
}

} // namespace text
