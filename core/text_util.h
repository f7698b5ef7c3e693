#pragma once

#include <QString>

// Text lengths as players see them: characters (code points), not UTF-16 units, so an emoji
// counts once against a name or chat limit.
namespace text {

qsizetype char_length(const QString& s);
// The first `n` characters, never splitting a surrogate pair.
QString left_chars(const QString& s, qsizetype n);
// `length` characters of `alphabet`, each picked by one byte from the system's cryptographic
// source taken modulo the alphabet's size (the rule sign-in verifiers and nonces follow).
QString random_from(const QString& alphabet, int length);

} // namespace text
