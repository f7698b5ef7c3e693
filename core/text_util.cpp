#include "core/text_util.h"

namespace text {

qsizetype char_length(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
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

} // namespace text
