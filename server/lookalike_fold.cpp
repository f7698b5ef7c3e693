/*
 * Reduces text to plain letters so that names which look alike can be compared, using ICU for
 * normalization and confusable characters. The helpers form a chain: compatibility form,
 * confusable skeleton, decomposed form, then lower case without accents, with "ñ" kept as its own
 * letter. letters() runs this for one character and name_keys() for a whole name. When ICU fails,
 * a step hands its input on unchanged. The two per-character caches have no lock, so their callers
 * must stay on one thread.
 */
#include "server/lookalike_fold.h"

#include <QHash>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>

namespace {

constexpr char16_t ENYE = u'\u00f1';
constexpr char32_t BRAILLE_BLANK = 0x2800;

QString normalize(const UNormalizer2* form, const QString& text) {
    if (form == nullptr || text.isEmpty())
        return text;
    // ICU is called twice, first without a buffer to learn the length and then to write.
    UErrorCode error = U_ZERO_ERROR;
    const auto* in = reinterpret_cast<const UChar*>(text.utf16());
    const int32_t needed = unorm2_normalize(form, in, int32_t(text.size()), nullptr, 0, &error);
    // An overflow error is the normal answer to the measuring call, so other failures alone give
    // up here.
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error))
        return text;
    // The buffer has no room for a terminator. ICU reports that as a warning, which U_FAILURE does
    // not count, and QString keeps its own.
    QString out(needed, Qt::Uninitialized);
    error = U_ZERO_ERROR;
    unorm2_normalize(form, in, int32_t(text.size()), reinterpret_cast<UChar*>(out.data()), needed,
                     &error);
    return U_FAILURE(error) ? text : out;
}

const UNormalizer2* nfkc_casefold() {
    UErrorCode error = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be closed. If it cannot be loaded the pointer
    // is null, and normalize() then returns its text as it came.
    static const UNormalizer2* form = unorm2_getNFKCCasefoldInstance(&error);
    return form;
}

const UNormalizer2* nfkc() {
    UErrorCode error = U_ZERO_ERROR;
    static const UNormalizer2* form = unorm2_getNFKCInstance(&error);
    return form;
}

const UNormalizer2* nfd() {
    UErrorCode error = U_ZERO_ERROR;
    static const UNormalizer2* form = unorm2_getNFDInstance(&error);
    return form;
}

QString skeleton(const QString& text) {
    // Opened once and kept for the life of the process; a failed open is remembered as null and is
    // not tried again.
    static USpoofChecker* checker = [] {
        UErrorCode error = U_ZERO_ERROR;
        USpoofChecker* c = uspoof_open(&error);
        return U_FAILURE(error) ? nullptr : c;
    }();
    if (checker == nullptr || text.isEmpty())
        return text;
    const auto* in = reinterpret_cast<const UChar*>(text.utf16());
    UErrorCode error = U_ZERO_ERROR;
    const int32_t needed = uspoof_getSkeleton(checker, 0, in, int32_t(text.size()), nullptr, 0, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error))
        return text;
    QString out(needed, Qt::Uninitialized);
    error = U_ZERO_ERROR;
    uspoof_getSkeleton(checker, 0, in, int32_t(text.size()), reinterpret_cast<UChar*>(out.data()),
                       needed, &error);
    return U_FAILURE(error) ? text : out;
}

// Lower case, accents off (the tilde of "ñ" kept), from text in decomposed form.
QString without_marks(const QString& decomposed) {
    QString out;
    out.reserve(decomposed.size());
    for (char32_t c : decomposed.toUcs4()) {
        if (u_charType(UChar32(c)) == U_NON_SPACING_MARK) {
            // "Ñ" arrives as "N" plus U+0303. The "N" has already been added as "n", so the tilde
            // turns it into "ñ". Other marks are dropped, so "é" ends as "e".
            if (c == 0x0303 && !out.isEmpty() && out.back() == u'n')
                out.back() = QChar(ENYE);
            continue;
        }
        const char32_t lower = char32_t(u_tolower(UChar32(c)));
        out.append(QString::fromUcs4(&lower, 1));
    }
    return out;
}

QString letters_of(char32_t c) {
    if (c == BRAILLE_BLANK)
        return QStringLiteral(" ");
    const QString compatible = LookalikeFold::compatible(c);
    QString out;
    for (char32_t part : compatible.toUcs4()) {
        // ASCII skips the skeleton, which would change plain letters and digits too, such as "m"
        // into "rn" or "0" into "O".
        if (part < 0x80) {
            out.append(QChar(char16_t(part)));
            continue;
        }
        // A Cyrillic "а" (U+0430) has the Latin "a" as its skeleton and so comes out as "a".
        const QString folded = without_marks(normalize(nfd(), skeleton(QString::fromUcs4(&part, 1))));
        // The confusables' prototype of "m" is "rn": a lookalike of "m" means "m" here.
        out.append(folded == QStringLiteral("rn") ? QStringLiteral("m") : folded);
    }
    return out;
}

} // namespace

// The reference points into the cache, and a later insert may move its entries. Copy the text
// before asking for another character, as letters_of() does.
const QString& LookalikeFold::compatible(char32_t c) {
    static QHash<char32_t, QString> cache;
    const auto it = cache.constFind(c);
    if (it != cache.constEnd())
        return it.value();
    return cache.insert(c, normalize(nfkc_casefold(), QString::fromUcs4(&c, 1))).value();
}

const QString& LookalikeFold::letters(char32_t c) {
    static QHash<char32_t, QString> cache;
    const auto it = cache.constFind(c);
    if (it != cache.constEnd())
        return it.value();
    // Both cases of "ñ" are answered directly, so their result does not depend on the skeleton.
    QString folded = c == ENYE || c == 0x00D1 ? QString(QChar(ENYE)) : letters_of(c);
    return cache.insert(c, std::move(folded)).value();
}

LookalikeFold::NameKeys LookalikeFold::name_keys(const QString& name) {
    // Two keys are needed because folding case first hides some likenesses. "Ivan" gives "ivan" by
    // the first and "lvan" by the second, where the capital "I" is still seen as an "l".
    auto key = [](const QString& compatible_form) {
        return without_marks(normalize(nfd(), skeleton(compatible_form)));
    };
    // Default-ignorable characters go in both forms: NFKC keeps them, so they are dropped here.
    return {key(normalize(nfkc_casefold(), name)), key(without_ignorable(normalize(nfkc(), name)))};
}

bool LookalikeFold::ignorable(char32_t c) {
    // U+00AD is the lowest character with this property, so the comparison spares the lookup for
    // ASCII.
    return c >= 0xAD && u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

QString LookalikeFold::without_ignorable(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Goes by whole code points, so characters stored as surrogate pairs are tested and copied
    // intact.
    for (char32_t c : text.toUcs4())
        if (!ignorable(c))
            out.append(QString::fromUcs4(&c, 1));
    return out;
}
