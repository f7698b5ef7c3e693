#include "server/chat_filter.h"

#include "core/text_util.h"
#include "server/lookalike_fold.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVarLengthArray>
#include <array>
#include <vector>

namespace {

using Buffer = QVarLengthArray<char16_t, 256>;

constexpr char16_t ENYE = u'\u00f1';

bool is_letter(char16_t c) {
    return (c >= u'a' && c <= u'z') || c == ENYE;
}

// ---- Vocabulary ----------------------------------------------------------------------------

// One trie over the alphabet a-z, "ñ" and space holds every kind of entry, told apart by flags:
// a word is looked up in one walk, every beginning that prefixes it is found on the same walk,
// and phrases (stored with a space at both ends) are matched from each space of the line.
constexpr int SYMBOLS = 28;
constexpr quint8 WORD = 1;           // a whole word (or the squeezed form of one)
constexpr quint8 BEGIN = 2;          // a word beginning
constexpr quint8 SQUEEZED_BEGIN = 4; // a squeezed beginning of at least 3 letters
constexpr quint8 PHRASE = 8;         // " phrase words "

int symbol(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    if (c == ENYE)
        return 26;
    if (c == u' ')
        return 27;
    return -1;
}

struct Vocabulary {
    std::vector<std::array<qint32, SYMBOLS>> next{std::array<qint32, SYMBOLS>{}};
    std::vector<quint8> flags{0};
    int entries = 0;

    void clear() {
        next.assign(1, std::array<qint32, SYMBOLS>{});
        flags.assign(1, 0);
        entries = 0;
    }

    void insert(const std::u16string& key, quint8 flag) {
        if (key.empty())
            return;
        qint32 node = 0;
        for (char16_t c : key) {
            const int s = symbol(c);
            if (s < 0)
                return;
            if (next[node][s] == 0) {
                next[node][s] = static_cast<qint32>(next.size());
                next.push_back({});
                flags.push_back(0);
            }
            node = next[node][s];
        }
        if (!(flags[node] & flag))
            ++entries;
        flags[node] |= flag;
    }

    // The child of `node` by `c`, or 0 (the root is never a child).
    qint32 step(qint32 node, char16_t c) const {
        const int s = symbol(c);
        return s < 0 ? 0 : next[node][s];
    }
};

Vocabulary& vocabulary() {
    static Vocabulary v;
    return v;
}

bool& vocabulary_tried() {
    static bool tried = false;
    return tried;
}

// ---- Normalisation -------------------------------------------------------------------------

char16_t lookalike(char16_t c) {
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
    if (QChar::isSurrogate(c))
        return c;
    return static_cast<char16_t>(QChar::toLower(static_cast<char32_t>(c)));
}

// Characters the tables above turn into a letter of the trie's alphabet (or an ASCII symbol).
bool plain(char16_t c) {
    return c < 0x80 || c == ENYE;
}

void normalize(const QString& text, Buffer& out) {
    out.clear();
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = lower(text.at(i).unicode());
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = lower(static_cast<char16_t>(c - 0xFEE0));
        const char16_t table = fold(lookalike(c));
        if (plain(table)) {
            out.append(table);
            continue;
        }
        // Everything else is read through its compatibility form and confusables skeleton.
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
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
            if (short_start.size() >= 3)
                v.insert(short_start, SQUEEZED_BEGIN);
        }
        for (const QString& entry : texts(category, "frases")) {
            std::u16string phrase;
            std::u16string word;
            const std::u16string norm = normalized(entry) + u' ';
            for (char16_t c : norm) {
                if (is_letter(c)) {
                    word.push_back(c);
                } else if (!word.empty()) {
                    phrase += u' ';
                    phrase += squeezed(word);
                    word.clear();
                }
            }
            if (!phrase.empty())
                v.insert(phrase + u' ', PHRASE);
        }
    }
}

// Controls and separators read as a space; a blank that shows nothing (U+2800) too.
bool is_invisible(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x2800;
}

// Social networks as whole words of the normalised line (word characters: Unicode letters,
// digits and "_").
bool social_network(const Buffer& s) {
    static constexpr std::array<const char*, 12> NAMES = {
        "insta",    "instagram", "ig", "tiktok",  "snap",   "snapchat",
        "telegram", "facebook",  "fb", "twitter", "twitch", "kick"};
    auto word = [](char16_t c) { return c == u'_' || QChar(c).isLetterOrNumber(); };
    auto equals = [&](qsizetype start, qsizetype end, const char* name) {
        qsizetype k = 0;
        for (; start + k < end && name[k]; ++k) {
            if (s[start + k] != static_cast<char16_t>(name[k]))
                return false;
        }
        return start + k == end && name[k] == 0;
    };
    // Spelled letter by letter ("i n s t a", "t.i.k.t.o.k").
    auto spelled_name = [](const QVarLengthArray<char16_t, 32>& run) {
        if (run.size() < 2)
            return false;
        for (const char* name : NAMES) {
            qsizetype k = 0;
            while (k < run.size() && name[k] && run[k] == static_cast<char16_t>(name[k]))
                ++k;
            if (k == run.size() && name[k] == 0)
                return true;
        }
        return false;
    };
    QVarLengthArray<char16_t, 32> run;
    qsizetype prev_start = -1;
    qsizetype prev_end = -1;
    for (qsizetype i = 0; i < s.size();) {
        if (!word(s[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && word(s[end]))
            ++end;
        for (const char* name : NAMES) {
            if (equals(i, end, name))
                return true;
        }
        if (end - i == 1 && run.size() < 32) {
            run.append(s[i]);
        } else {
            if (spelled_name(run))
                return true;
            run.clear();
        }
        if (prev_start >= 0 && prev_end == i - 1 && s[prev_end] == u' ' &&
            equals(prev_start, prev_end, "tik") && equals(i, end, "tok"))
            return true;
        prev_start = i;
        prev_end = end;
        i = end;
    }
    return spelled_name(run);
}

} // namespace

QString ChatFilter::clean(const QJsonValue& value) {
    if (!value.isString())
        return QString();
    return clean(value.toString());
}

QString ChatFilter::clean(const QString& value) {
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

bool ChatFilter::load_vocabulary(const QString& path) {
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
    return vocabulary().entries;
}

void ChatFilter::_ensure_vocabulary() {
    if (!vocabulary_tried())
        load_vocabulary(QString::fromLatin1(VOCABULARY_PATH));
}

bool ChatFilter::_bad(const char16_t* word, int length) {
    const Vocabulary& v = vocabulary();
    qint32 node = 0;
    int i = 0;
    for (; i < length; ++i) {
        node = v.step(node, word[i]);
        if (node == 0)
            break;
        if (v.flags[node] & BEGIN)
            return true;
    }
    if (i == length && node != 0 && (v.flags[node] & WORD))
        return true;

    QVarLengthArray<char16_t, 128> short_word;
    squeeze_into(word, length, short_word);
    node = 0;
    i = 0;
    const int short_length = static_cast<int>(short_word.size());
    for (; i < short_length; ++i) {
        node = v.step(node, short_word[i]);
        if (node == 0)
            break;
        if (v.flags[node] & SQUEEZED_BEGIN)
            return true;
    }
    return i == short_length && node != 0 && (v.flags[node] & WORD);
}

bool ChatFilter::blocked(const QString& text) {
    // Contact patterns on the line as typed.
    if (_contact(text))
        return true;
    // The line normalised against the vocabulary.
    _ensure_vocabulary();
    Buffer norm;
    normalize(text, norm);
    // Social network handles.
    if (social_network(norm))
        return true;
    const Vocabulary& v = vocabulary();
    if (v.entries == 0)
        return false;

    // Words: runs of a-z and ñ.
    struct Span {
        int start;
        int length;
    };
    QVarLengthArray<Span, 64> words;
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
        if (_bad(norm.constData() + i, end - i))
            return true;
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
        letters.clear();
        while (end < n && norm[end] != u' ') {
            if (is_letter(norm[end]))
                letters.append(norm[end]);
            ++end;
        }
        const int count = static_cast<int>(letters.size());
        if (count >= 3 && count != end - i && _bad(letters.constData(), count))
            return true;
        i = end;
    }

    // Phrases over the squeezed words, matched from every word start.
    QVarLengthArray<char16_t, 256> joined;
    joined.append(u' ');
    for (const Span& w : words) {
        squeeze_into(norm.constData() + w.start, w.length, joined);
        joined.append(u' ');
    }
    const int joined_length = static_cast<int>(joined.size());
    for (int start = 0; start + 1 < joined_length; ++start) {
        if (joined[start] != u' ')
            continue;
        qint32 node = 0;
        for (int k = start; k < joined_length; ++k) {
            node = v.step(node, joined[k]);
            if (node == 0)
                break;
            if (v.flags[node] & PHRASE)
                return true;
        }
    }

    // A word spelled letter by letter with spaces.
    QVarLengthArray<char16_t, 128> spelled;
    for (const Span& w : words) {
        if (w.length == 1) {
            spelled.append(norm[w.start]);
            continue;
        }
        if (spelled.size() >= 3 && _bad(spelled.constData(), static_cast<int>(spelled.size())))
            return true;
        spelled.clear();
    }
    if (spelled.size() >= 3 && _bad(spelled.constData(), static_cast<int>(spelled.size())))
        return true;

    // 10. A word cut in two ("idi ota", "pen dejo"): two neighbouring words read as one.
    QVarLengthArray<char16_t, 128> pair;
    for (qsizetype k = 0; k + 1 < words.size(); ++k) {
        const Span& a = words[k];
        const Span& b = words[k + 1];
        if (a.length + b.length < 5)
            continue;
        pair.clear();
        pair.append(norm.constData() + a.start, a.length);
        pair.append(norm.constData() + b.start, b.length);
        // A beginning counts only when it reaches past the first word.
        if (_whole_word(pair.constData(), static_cast<int>(pair.size())) ||
            _begins_past(pair.constData(), static_cast<int>(pair.size()), a.length))
            return true;
    }
    return false;
}

bool ChatFilter::_begins_past(const char16_t* word, int length, int first) {
    const Vocabulary& v = vocabulary();
    qint32 node = 0;
    for (int i = 0; i < length; ++i) {
        node = v.step(node, word[i]);
        if (node == 0)
            return false;
        if (i >= first && (v.flags[node] & BEGIN))
            return true;
    }
    return false;
}

bool ChatFilter::_whole_word(const char16_t* word, int length) {
    const Vocabulary& v = vocabulary();
    auto whole = [&v](const char16_t* w, int n) {
        qint32 node = 0;
        for (int i = 0; i < n && (i == 0 || node != 0); ++i)
            node = v.step(node, w[i]);
        return node != 0 && (v.flags[node] & WORD);
    };
    if (whole(word, length))
        return true;
    QVarLengthArray<char16_t, 128> short_word;
    squeeze_into(word, length, short_word);
    return whole(short_word.constData(), static_cast<int>(short_word.size()));
}
