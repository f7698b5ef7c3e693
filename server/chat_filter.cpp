/*
 * Decides whether a chat line or name is refused, by reducing it to plain lowercase letters and
 * walking those through a trie of forbidden entries. The contact rules see the text as typed,
 * while the network and vocabulary rules see the normalised copy. Vocabulary entries pass through
 * the same normalisation when loaded, so both sides meet in one alphabet. The trie and its "tried"
 * flag are shared by the whole process, and _ensure_vocabulary must run before the trie is read.
 * blocked() then goes from single words to symbol-split chunks, phrases, spelled-out letters and
 * split words, and stops at the first match.
 */
#include "server/chat_filter.h"

#include "server/lookalike_fold.h"
#include "server/vocabulary_trie.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVarLengthArray>
#include <array>
#include <vector>

namespace {

using Buffer = QVarLengthArray<char16_t, 256>;

// The one letter kept outside a to z. fold() has no case for it, so a word with ñ never turns into
// a different word with n.
constexpr char16_t ENYE = u'\u00f1';

bool is_letter(char16_t c) {
    return (c >= u'a' && c <= u'z') || c == ENYE;
}

// ---- Vocabulary ----------------------------------------------------------------------------

using Vocabulary = VocabularyTrie;
// These flags are bits tested with &, so one trie node can end a word and also be a beginning.
constexpr quint8 WORD = VocabularyTrie::WORD;
constexpr quint8 BEGIN = VocabularyTrie::BEGIN;
constexpr quint8 SQUEEZED_BEGIN = VocabularyTrie::SQUEEZED_BEGIN;
constexpr quint8 PHRASE = VocabularyTrie::PHRASE;

Vocabulary& vocabulary() {
    static Vocabulary v;
    return v;
}

// Records that a load was attempted, not that it worked, so an unreadable file is not opened again
// for every line.
bool& vocabulary_tried() {
    static bool tried = false;
    return tried;
}

// ---- Normalisation -------------------------------------------------------------------------

char16_t lookalike(char16_t c) {
    // Pairs letters by shape rather than sound: the Cyrillic letter that looks like "p" becomes
    // "p", although it is read as an r. Only lowercase forms are listed, so callers must lower the
    // character first.
    switch (c) {
    // Cyrillic
    case u'\u0430':
        return u'a';
    case u'\u0435':
        return u'e';
    case u'\u0451':
        return u'e';
    case u'\u043e':
        return u'o';
    case u'\u0440':
        return u'p';
    case u'\u0441':
        return u'c';
    case u'\u0443':
        return u'y';
    case u'\u0445':
        return u'x';
    case u'\u043a':
        return u'k';
    case u'\u043c':
        return u'm';
    case u'\u0442':
        return u't';
    case u'\u043d':
        return u'h';
    case u'\u0432':
        return u'b';
    case u'\u0456':
        return u'i';
    case u'\u0458':
        return u'j';
    case u'\u0455':
        return u's';
    case u'\u0501':
        return u'd';
    case u'\u04cf':
        return u'l';
    // Greek
    case u'\u03b1':
        return u'a';
    case u'\u03b2':
        return u'b';
    case u'\u03b5':
        return u'e';
    case u'\u03b9':
        return u'i';
    case u'\u03ba':
        return u'k';
    case u'\u03bd':
        return u'v';
    case u'\u03bf':
        return u'o';
    case u'\u03c1':
        return u'p';
    case u'\u03c4':
        return u't';
    case u'\u03c5':
        return u'u';
    case u'\u03c7':
        return u'x';
    case u'\u03c2':
        return u's';
    case u'\u03b7':
        return u'n';
    case u'\u03bc':
        return u'u';
    default:
        return c;
    }
}

// Drops accents and reads digits and symbols as the letters they stand in for: "h0l4" becomes
// "hola". Real numbers change as well ("2024" becomes "2o2a"), so a rule that needs digits has to
// work on the text before this step.
char16_t fold(char16_t c) {
    switch (c) {
    case u'\u00e1':
    case u'\u00e0':
    case u'\u00e4':
    case u'\u00e2':
    case u'4':
    case u'@':
        return u'a';
    case u'\u00e9':
    case u'\u00e8':
    case u'\u00eb':
    case u'\u00ea':
    case u'3':
        return u'e';
    case u'\u00ed':
    case u'\u00ec':
    case u'\u00ef':
    case u'\u00ee':
    case u'1':
    case u'!':
    case u'|':
        return u'i';
    case u'\u00f3':
    case u'\u00f2':
    case u'\u00f6':
    case u'\u00f4':
    case u'0':
        return u'o';
    case u'\u00fa':
    case u'\u00f9':
    case u'\u00fc':
    case u'\u00fb':
        return u'u';
    case u'5':
    case u'$':
        return u's';
    case u'7':
        return u't';
    default:
        return c;
    }
}

char16_t lower(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    // Half of a surrogate pair has no case of its own, so it passes unchanged and normalize() can
    // still join the pair.
    if (QChar::isSurrogate(c))
        return c;
    return static_cast<char16_t>(QChar::toLower(static_cast<char32_t>(c)));
}

// Characters the tables above turn into a letter of the trie's alphabet (or an ASCII symbol).
bool plain(char16_t c) {
    return c < 0x80 || c == ENYE;
}

// ASCII as the tables above read it, looked up rather than worked out for each character.
const std::array<char16_t, 128>& ascii_folds() {
    // Filled once, on the first call. The order matters: lookalike() and fold() list lowercase
    // letters only, so lower() has to run first.
    static const std::array<char16_t, 128> folds = [] {
        std::array<char16_t, 128> t{};
        for (char16_t c = 0; c < 128; ++c)
            t[c] = fold(lookalike(lower(c)));
        return t;
    }();
    return folds;
}

// Fills `out` with the folded line and keeps spaces and unknown symbols, which later mark where
// words end. One typed character can give several or none, so positions in `out` are not positions
// in `text`.
void normalize(const QString& text, Buffer& out) {
    out.clear();
    out.reserve(text.size());
    const qsizetype n = text.size();
    const std::array<char16_t, 128>& folds = ascii_folds();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t typed = text.at(i).unicode();
        if (typed < 128) {
            out.append(folds[typed]);
            continue;
        }
        char16_t c = lower(typed);
        // Full-width forms sit at a fixed distance from ASCII: U+FF21 minus 0xFEE0 is U+0041, "A".
        // The second lower() is needed because the result can be a capital or a symbol from the
        // ASCII range.
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = lower(static_cast<char16_t>(c - 0xFEE0));
        const char16_t table = fold(lookalike(c));
        if (plain(table)) {
            out.append(table);
            continue;
        }
        // Everything else is read through its compatibility form and confusables skeleton.
        char32_t code = text.at(i).unicode();
        // A valid pair is read as one code point and its second half is skipped. A lone half goes
        // on by itself, and the bounds check keeps a half at the end of the text from reading past
        // it.
        if (QChar::isHighSurrogate(code) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        // The parts are folded again, so an accented letter or a digit among them still becomes
        // its plain letter.
        for (QChar part : LookalikeFold::letters(code))
            out.append(fold(part.unicode()));
    }
}

std::u16string normalized(const QString& text) {
    Buffer b;
    normalize(text, b);
    return std::u16string(b.constData(), static_cast<size_t>(b.size()));
}

std::u16string letters_only(const std::u16string& s) {
    std::u16string out;
    for (char16_t c : s) {
        if (is_letter(c))
            out.push_back(c);
    }
    return out;
}

// Keeps the first of each run of equal letters: "hoolaaa" becomes "hola". Genuine doubles shrink
// too ("calle" becomes "cale"), so a squeezed text may only be compared with entries squeezed the
// same way.
template <typename Out> void squeeze_into(const char16_t* s, int length, Out& out) {
    for (int i = 0; i < length; ++i) {
        if (i == 0 || s[i] != s[i - 1])
            out.push_back(s[i]);
    }
}

std::u16string squeezed(const std::u16string& s) {
    std::u16string out;
    squeeze_into(s.data(), static_cast<int>(s.size()), out);
    return out;
}

// Adds each category's words, beginnings and phrases to the trie without clearing it;
// load_vocabulary does that first. A missing list counts as empty, and entries that are not text
// are skipped.
void fill_vocabulary(const QJsonObject& categories) {
    Vocabulary& v = vocabulary();
    auto texts = [](const QJsonObject& category, const char* key) {
        QStringList out;
        for (const auto& entry : category.value(QLatin1String(key)).toArray()) {
            if (entry.isString())
                out.append(entry.toString());
        }
        return out;
    };
    for (const auto& value : categories) {
        const QJsonObject category = value.toObject();
        for (const QString& entry : texts(category, "palabras")) {
            const std::u16string word = letters_only(normalized(entry));
            v.insert(word, WORD);
            if (word.size() >= 3)
                v.insert(squeezed(word), WORD);
        }
        for (const QString& entry : texts(category, "comienzos")) {
            const std::u16string start = letters_only(normalized(entry));
            v.insert(start, BEGIN);
            const std::u16string short_start = squeezed(start);
            // A squeezed beginning blocks any word that starts with it, so one cut down to one or
            // two letters would catch far too many and is left out.
            if (short_start.size() >= 3)
                v.insert(short_start, SQUEEZED_BEGIN);
        }
        Buffer norm;
        QVarLengthArray<char16_t, 256> phrase;
        for (const auto& entry : category.value(QLatin1String("frases")).toArray()) {
            if (!entry.isString())
                continue;
            // " word word ": each word squeezed, one space between, one at both ends.
            normalize(entry.toString(), norm);
            // The added space closes the last word, so the loop ends every phrase with a space
            // without a special case after it.
            norm.append(u' ');
            phrase.clear();
            phrase.append(u' ');
            for (char16_t c : norm) {
                if (is_letter(c)) {
                    // Reading back() is valid because the phrase already holds its opening space.
                    // That space also lets the first letter of each word through: "Hola,  amiigo"
                    // becomes " hola amigo ".
                    if (phrase.back() != c)
                        phrase.append(c);
                } else if (phrase.back() != u' ') {
                    phrase.append(u' ');
                }
            }
            // An entry without letters leaves just the opening space. Stored as a phrase, it would
            // match at the start of every word.
            if (phrase.size() > 1)
                v.insert(phrase.constData(), phrase.size(), PHRASE);
        }
    }
}

} // namespace

bool ChatFilter::load_vocabulary(const QString& path) {
    // Set before the file is read, so an explicit load, even a failed one, keeps
    // _ensure_vocabulary from loading the packaged file over it.
    vocabulary_tried() = true;
    vocabulary().clear();
    QFile file(path);
    QJsonParseError error{};
    QJsonDocument doc;
    if (file.open(QIODevice::ReadOnly))
        doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!file.isOpen() || error.error != QJsonParseError::NoError || !doc.isObject() ||
        !doc.object().value(QLatin1String("categorias")).isObject()) {
        qWarning("ChatFilter: no se pudo leer %s", qUtf8Printable(path));
        return false;
    }
    fill_vocabulary(doc.object().value(QLatin1String("categorias")).toObject());
    return true;
}

int ChatFilter::vocabulary_size() {
    _ensure_vocabulary();
    return vocabulary().entries();
}

void ChatFilter::_ensure_vocabulary() {
    if (!vocabulary_tried())
        load_vocabulary(QString::fromLatin1(VOCABULARY_PATH));
}

// A beginning matches as soon as the walk reaches it, while a word must end exactly where the
// letters end. Node 0 is both the root and "no match", so the loops let the first step through and
// stop at a later 0. The two end nodes are complete only when the result is false, since a match
// returns early.
bool ChatFilter::_bad(const char16_t* word, int length, qint32* plain_end, qint32* squeezed_end) {
    const Vocabulary& v = vocabulary();
    bool repeats = false;
    for (int i = 1; i < length && !repeats; ++i)
        repeats = word[i] == word[i - 1];
    if (!repeats) {
        // The word is its own squeezed form: one walk serves both.
        qint32 node = 0;
        for (int i = 0; i < length && (i == 0 || node != 0); ++i) {
            node = v.step(node, word[i]);
            // Without repeated letters both forms are the same text, so either kind of beginning
            // counts here.
            if (node != 0 && (v.flags(node) & (BEGIN | SQUEEZED_BEGIN)))
                return true;
        }
        if (plain_end)
            *plain_end = node;
        if (squeezed_end)
            *squeezed_end = node;
        return node != 0 && (v.flags(node) & WORD);
    }
    qint32 node = 0;
    for (int i = 0; i < length && (i == 0 || node != 0); ++i) {
        node = v.step(node, word[i]);
        if (node != 0 && (v.flags(node) & BEGIN))
            return true;
    }
    if (plain_end)
        *plain_end = node;
    if (node != 0 && (v.flags(node) & WORD))
        return true;
    // The squeezed form, walked without copying: a letter like the one before is skipped.
    node = 0;
    for (int i = 0; i < length && (i == 0 || node != 0); ++i) {
        // Compares with the previous typed letter, not the last one walked, so a run of any length
        // counts once: "holaaa" is walked as "hola".
        if (i > 0 && word[i] == word[i - 1])
            continue;
        node = v.step(node, word[i]);
        if (node != 0 && (v.flags(node) & SQUEEZED_BEGIN))
            return true;
    }
    if (squeezed_end)
        *squeezed_end = node;
    return node != 0 && (v.flags(node) & WORD);
}

// Continues from the nodes where _bad left the first word, so that word is not walked again. A
// form whose node is 0 has already left the trie and its loop does not run.
bool ChatFilter::_joined_bad(const char16_t* a_last, const char16_t* b, int length,
                             qint32 plain_end, qint32 squeezed_end) {
    const Vocabulary& v = vocabulary();
    // As typed: a whole word, or a beginning that reaches into the second word.
    qint32 node = plain_end;
    for (int i = 0; i < length && node != 0; ++i) {
        node = v.step(node, b[i]);
        if (node != 0 && (v.flags(node) & BEGIN))
            return true;
    }
    if (node != 0 && (v.flags(node) & WORD))
        return true;
    // Squeezed across the join too ("idi" + "iota").
    node = squeezed_end;
    // Starts with the first word's last letter, so a letter repeated across the gap counts once:
    // in "idi" + "iota" the second "i" is skipped and the walk spells "idiota".
    char16_t before = *a_last;
    for (int i = 0; i < length && node != 0; ++i) {
        if (b[i] != before)
            node = v.step(node, b[i]);
        before = b[i];
    }
    return node != 0 && (v.flags(node) & WORD);
}

// Expects text that clean() has already handled: chunks are split at the plain space alone, so a
// tab would not separate them.
bool ChatFilter::blocked(const QString& text) {
    // Contact patterns on the line as typed.
    if (_contact(text))
        return true;
    // The line normalised against the vocabulary.
    _ensure_vocabulary();
    Buffer norm;
    normalize(text, norm);
    // Social network handles.
    if (_social_network(norm.constData(), norm.size()))
        return true;
    const Vocabulary& v = vocabulary();
    if (v.entries() == 0)
        return false;

    // Words: runs of a-z and ñ.
    QVarLengthArray<Span, 64> words;
    QVarLengthArray<qint32, 64> plain_ends;    // trie node each word ends at, 0 when none
    QVarLengthArray<qint32, 64> squeezed_ends; // the same for its squeezed form
    const int n = static_cast<int>(norm.size());
    for (int i = 0; i < n;) {
        if (!is_letter(norm[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && is_letter(norm[end]))
            ++end;
        words.append({i, end - i});
        qint32 plain_end = 0;
        qint32 squeezed_end = 0;
        if (_bad(norm.constData() + i, end - i, &plain_end, &squeezed_end))
            return true;
        // Reached only by words that passed, and run together with words.append, so index k means
        // the same word in all three arrays.
        plain_ends.append(plain_end);
        squeezed_ends.append(squeezed_end);
        i = end;
    }

    // Chunks between spaces with symbols inside, read as their letters alone.
    QVarLengthArray<char16_t, 256> letters;
    for (int i = 0; i < n;) {
        if (norm[i] == u' ') {
            ++i;
            continue;
        }
        int end = i;
        int star = -1; // where a "*" stood between letters ("f*ck", "c*nt")
        letters.clear();
        while (end < n && norm[end] != u' ') {
            if (is_letter(norm[end]))
                letters.append(norm[end]);
            else if (norm[end] == u'*' && star < 0 && !letters.isEmpty())
                star = static_cast<int>(letters.size());
            ++end;
        }
        const int count = static_cast<int>(letters.size());
        // A count equal to the chunk's length means there were no symbols, and the word loop has
        // already judged it. "h.o.l.a" has 4 letters in 7 characters, so it is read here as
        // "hola".
        if (count >= 3 && count != end - i && _bad(letters.constData(), count))
            return true;
        // A star after the last letter equals `count` and is left out, because no letter follows
        // the gap.
        if (star > 0 && star < count && _masked_vowel_bad(letters.constData(), count, star))
            return true;
        i = end;
    }

    // Phrases over the squeezed words, matched from every word start.
    QVarLengthArray<char16_t, 256> joined;
    // Builds the shape that phrases are stored in, " word word ". Since the spaces are part of the
    // match, a phrase cannot begin or end inside a longer word.
    joined.append(u' ');
    for (const Span& w : words) {
        squeeze_into(norm.constData() + w.start, w.length, joined);
        joined.append(u' ');
    }
    const int joined_length = static_cast<int>(joined.size());
    // Each space opens the word after it, so `word` is that word's index in `words`, as _advice
    // needs. The last space opens nothing, and start + 1 < joined_length leaves it out.
    for (int start = 0, word = 0; start + 1 < joined_length; ++start) {
        if (joined[start] != u' ')
            continue;
        qint32 node = 0;
        for (int k = start; k < joined_length; ++k) {
            node = v.step(node, joined[k]);
            if (node == 0)
                break;
            // A phrase excused by the advice before it does not end the walk, so a longer phrase
            // from the same start is still tried.
            if ((v.flags(node) & PHRASE) && !_advice(norm.constData(), words.constData(), word))
                return true;
        }
        ++word;
    }

    // A word spelled letter by letter with spaces.
    QVarLengthArray<char16_t, 128> spelled;
    // Gathers neighbouring one-letter words: "h o l a" is judged as "hola". A longer word closes
    // the run, and runs under three letters are dropped unjudged.
    for (const Span& w : words) {
        if (w.length == 1) {
            spelled.append(norm[w.start]);
            continue;
        }
        if (spelled.size() >= 3 && _bad(spelled.constData(), static_cast<int>(spelled.size())))
            return true;
        spelled.clear();
    }
    // A run that reaches the end of the line has no longer word to close it, so it is judged here.
    if (spelled.size() >= 3 && _bad(spelled.constData(), static_cast<int>(spelled.size())))
        return true;

    // 10. A word cut in two ("idi ota", "pen dejo"): two neighbouring words read as one.
    for (qsizetype k = 0; k + 1 < words.size(); ++k) {
        const Span& a = words[k];
        const Span& b = words[k + 1];
        // Pairs under five letters in all are skipped, as short neighbours join into words by
        // chance. If both nodes are 0, no entry starts with the first word and the join cannot
        // match.
        if (a.length + b.length < 5 || (plain_ends[k] == 0 && squeezed_ends[k] == 0))
            continue;
        // The small-word checks come last, so they run only for a pair that matched, and one small
        // word on either side is enough to let the pair pass.
        if (_joined_bad(norm.constData() + a.start + a.length - 1, norm.constData() + b.start,
                        b.length, plain_ends[k], squeezed_ends[k]) &&
            !_small_word(norm.constData() + a.start, a.length) &&
            !_small_word(norm.constData() + b.start, b.length))
            return true;
    }
    return false;
}

// Tries the five vowels in the gap: "c*sa" arrives as "csa" with star 1 and is judged as "casa",
// "cesa", "cisa", "cosa" and "cusa". The inserted "a" only makes room and the loop overwrites it,
// which is why the length passed on is count + 1.
bool ChatFilter::_masked_vowel_bad(const char16_t* letters, int count, int star) {
    QVarLengthArray<char16_t, 128> word(letters, letters + count);
    word.insert(star, u'a');
    for (char16_t vowel : {u'a', u'e', u'i', u'o', u'u'}) {
        word[star] = vowel;
        if (_bad(word.constData(), count + 1))
            return true;
    }
    return false;
}
