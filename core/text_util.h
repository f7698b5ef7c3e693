#pragma once

#include <QString>

// Text lengths as players see them: characters (code points), not UTF-16 units, so an emoji
// counts once against a name or chat limit.
namespace text {

qsizetype char_length(const QString& s);
// The first `n` characters, never splitting a surrogate pair.
QString left_chars(const QString& s, qsizetype n);

} // namespace text
