#pragma once

#include <QString>

// Folds text that looks alike to one form, with ICU's compatibility normalisation (NFKC with
// case folding, which also removes the default-ignorable characters: zero-width spaces, soft
// hyphens, fillers) and the Unicode confusables skeleton of its spoof checker.
//
// Static functions, results per character kept after the first use. Call from one thread.
class LookalikeFold {
public:
    // One non-ASCII character as the chat filter reads it: lower-case letters a-z and "ñ",
    // digits and ASCII symbols. Lookalikes of other scripts become the Latin letter they
    // imitate, compatibility forms (full-width, mathematical, superscript, ligatures) their
    // plain letters, accents other than the tilde of "ñ" are dropped, and invisible characters
    // (and lone combining marks) give "". A blank shown as nothing (U+2800) is a space.
    static const QString& letters(char32_t c);
    // One non-ASCII character in its compatibility form only (NFKC with case folding):
    // full-width "＠" is "@", "．" is ".", other digits stay digits of their own script.
    static const QString& compatible(char32_t c);
    // The keys under which two player names count as the same: the skeleton of the name as
    // folded to lower case, and of the name as typed (where a capital "I" imitates an "l").
    // Two names clash when any key of one equals any key of the other.
    struct NameKeys {
        QString folded;
        QString typed;
        bool clashes(const NameKeys& other) const {
            return folded == other.folded || folded == other.typed || typed == other.folded ||
                   typed == other.typed;
        }
    };
    static NameKeys name_keys(const QString& name);
    // Default-ignorable: shown as nothing (zero-width spaces and joiners, soft hyphen, bidi
    // controls, fillers, variation selectors).
    static bool ignorable(char32_t c);
    // `text` without its default-ignorable characters.
    static QString without_ignorable(const QString& text);
};
