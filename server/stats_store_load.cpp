// Fast start-up load of the accounts file. Parsing a whole file of 100,000 accounts into JSON
// values takes seconds, so the file is only split here: each account keeps its own bytes
// (which are also what the next save writes for it while it is unchanged) and is parsed on
// first use; the few keys the ranking order needs are read during the split.
#include "server/stats_store.h"

#include "core/json_util.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtDebug>

#include <cctype>
#include <cstring>

namespace {

// Walks JSON text without building values. Checks the structure (brackets, strings, literals,
// number characters); anything it accepts is parsed for real when the value is used.
class Skimmer {
public:
    // Reads the range from begin up to, not including, end without copying it, so the bytes must
    // outlive the Skimmer. A successful call leaves the position just after what it consumed;
    // after a failure the position is not meaningful and the walk must stop.
    Skimmer(const char* begin, const char* end) : _p(begin), _end(end) {}

    bool ok() const { return _ok; }
    const char* pos() const { return _p; }

    void ws() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
    }
    // Only looks ahead, skipping white space, while take() also consumes the character. The loops
    // below rely on the pair: at(',') decides whether there is another member without recording a
    // failure when there is none.
    bool at(char c) {
        ws();
        return _p < _end && *_p == c;
    }
    bool take(char c) {
        if (!at(c))
            return fail();
        ++_p;
        return true;
    }
    // A string; its text decoded into `out` when given.
    bool string(QString* out) {
        ws();
        if (_p >= _end || *_p != '"')
            return fail();
        const char* start = ++_p;
        bool escaped = false;
        while (_p < _end && *_p != '"') {
            const uchar c = uchar(*_p);
            if (c < 0x20)
                return fail();
            if (c == '\\') {
                escaped = true;
                if (++_p >= _end)
                    return fail();
                if (*_p == 'u') {
                    // The position is on the u, so five bytes are needed: the u and four
                    // hexadecimal digits. It then moves by 4 to the last digit, and the shared
                    // increment below steps past it.
                    if (_end - _p < 5)
                        return fail();
                    for (int i = 1; i <= 4; ++i)
                        if (!std::isxdigit(uchar(_p[i])))
                            return fail();
                    _p += 4;
                } else if (!memchr("\"\\/bfnrt", *_p, 8)) {
                    return fail();
                }
                ++_p;
            } else if (c >= 0x80) {
                // UTF-8: a lead byte and its continuation bytes.
                const int more = c >= 0xC2 && c <= 0xDF   ? 1
                                 : c >= 0xE0 && c <= 0xEF ? 2
                                 : c >= 0xF0 && c <= 0xF4 ? 3
                                                          : -1;
                // For é, the bytes C3 A9, more is 1 and at least two bytes must remain. The check
                // comes before the loop, which would otherwise read beyond the end.
                if (more < 0 || _end - _p <= more)
                    return fail();
                for (int i = 1; i <= more; ++i)
                    if ((uchar(_p[i]) & 0xC0) != 0x80)
                        return fail();
                // No overlong forms, surrogates or code points above U+10FFFF.
                const uchar next = uchar(_p[1]);
                if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next > 0x9F) ||
                    (c == 0xF0 && next < 0x90) || (c == 0xF4 && next > 0x8F))
                    return fail();
                _p += more + 1;
            } else {
                ++_p;
            }
        }
        if (_p >= _end)
            return fail();
        if (out) {
            if (!escaped) {
                *out = QString::fromUtf8(start, _p - start);
            } else {
                // Escapes are left to Qt's parser. The slice runs from the opening quote to the
                // closing one, hence start - 1 and the 2 extra bytes, and the brackets make it an
                // array because a document cannot be a bare string here.
                const QByteArray quoted = '[' + QByteArray(start - 1, _p - start + 2) + ']';
                const QJsonDocument d = QJsonDocument::fromJson(quoted);
                if (!d.isArray())
                    return fail();
                *out = d.array().at(0).toString();
            }
        }
        ++_p;
        return true;
    }
    bool value(int depth = 0) {
        ws();
        // Nested values recurse, so the depth limit keeps deeply nested input from exhausting the
        // stack.
        if (_p >= _end || depth > 500)
            return fail();
        switch (*_p) {
        case '"':
            return string(nullptr);
        case '{':
            ++_p;
            if (at('}'))
                return take('}');
            do {
                // After a comma another member is required, so {"a":1,} fails here when string()
                // finds the closing brace instead of a quote.
                if (!string(nullptr) || !take(':') || !value(depth + 1))
                    return false;
            } while (at(',') && take(','));
            return take('}');
        case '[':
            ++_p;
            if (at(']'))
                return take(']');
            do {
                if (!value(depth + 1))
                    return false;
            } while (at(',') && take(','));
            return take(']');
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }
    // Calls fn(key, value bytes) for each member of an object.
    template <typename Fn> bool members(Fn fn) {
        // value() stops right after the last byte of the value, so the range handed to fn has no
        // white space at either end and can be parsed or stored as it is.
        return members_consumed([&](const QString& key, const char* start) {
            if (!value())
                return false;
            fn(key, start, _p);
            return true;
        });
    }
    // Calls fn(key, value start) for each member; fn must consume the value and answer
    // whether it could.
    template <typename Fn> bool members_consumed(Fn fn) {
        if (!take('{'))
            return false;
        if (at('}'))
            return take('}');
        do {
            QString key;
            if (!string(&key) || !take(':'))
                return false;
            // White space is skipped before the call so that fn receives the first byte of the
            // value: the loader tests it for '{' and records it as the start of the account.
            ws();
            if (!fn(key, _p))
                return false;
        } while (at(',') && take(','));
        return take('}');
    }
    // Only white space may follow the document; other trailing bytes make the whole text invalid.
    bool end() {
        ws();
        return _p == _end || fail();
    }

private:
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        auto digits = [this] {
            const char* start = _p;
            while (_p < _end && std::isdigit(uchar(*_p)))
                ++_p;
            return _p > start;
        };
        if (_p < _end && *_p == '-')
            ++_p;
        // A leading zero ends the integer part. In 012 the number stops after the 0, and the
        // caller then fails because it finds a 1 where a comma or closing bracket belongs.
        if (_p < _end && *_p == '0')
            ++_p;
        else if (!digits())
            return fail();
        if (_p < _end && *_p == '.') {
            ++_p;
            if (!digits())
                return fail();
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-'))
                ++_p;
            if (!digits())
                return fail();
        }
        return true;
    }
    bool literal(const char* word) {
        const qsizetype n = qsizetype(qstrlen(word));
        // Compares only as many bytes as the word has. In "truex" the word is accepted and the x
        // is rejected by whoever expects the next separator.
        if (_end - _p < n || qstrncmp(_p, word, n) != 0)
            return fail();
        _p += n;
        return true;
    }
    bool fail() {
        _ok = false;
        return false;
    }

    const char* _p;
    const char* _end;
    bool _ok = true;
};

// A member value read the way normalise() reads it.
QJsonValue small_value(const char* begin, const char* end) {
    // Shortcuts for the common cases, since this runs for several keys of each account: a string
    // without a backslash is just the bytes between its quotes.
    if (end - begin >= 2 && *begin == '"' && !memchr(begin, '\\', size_t(end - begin)))
        return QString::fromUtf8(begin + 1, end - begin - 2);
    if (begin < end && (std::isdigit(uchar(*begin)) || *begin == '-')) {
        bool ok = false;
        const double d = QByteArray(begin, end - begin).toDouble(&ok);
        if (ok)
            return d;
    }
    // Escaped strings, booleans, null, arrays and objects go through the real parser, wrapped in
    // an array so that a single value forms a document.
    const QJsonDocument d =
        QJsonDocument::fromJson('[' + QByteArray(begin, end - begin) + ']');
    return d.array().at(0);
}

} // namespace

// Works in two stages: first the whole text is walked into local lists, then the members of the
// store are replaced. A structural error answers false before the second stage, so the store keeps
// its previous contents.
bool StatsStore::_load_file_fast(const QByteArray& bytes) {
    struct Account {
        QString key;
        qsizetype begin;
        qsizetype end;
        QJsonObject keys;
    };
    const char* base = bytes.constData();
    // Consumes one value, reading the ranking keys when it is an object.
    auto account = [base](Skimmer& s, const QString& key, const char* start, Account* out) {
        out->key = key;
        out->begin = start - base;
        out->keys = QJsonObject();
        bool ok;
        // An account that is not an object is still accepted. It gets no ranking keys, and its
        // bytes are kept like those of the others.
        if (*start == '{')
            ok = s.members([&](const QString& k, const char* b, const char* e) {
                if (k == QLatin1String("pr") || k == QLatin1String("victorias") ||
                    k == QLatin1String("clasificadas") || k == QLatin1String("nombre") ||
                    k == QLatin1String("pais") || k == QLatin1String("institucion"))
                    out->keys.insert(k, small_value(b, e));
            });
        else
            ok = s.value();
        out->end = s.pos() - base;
        return ok;
    };
    QList<Account> top;
    QList<Account> accounts;
    bool have_accounts = false;
    const Account* matches = nullptr;
    Skimmer doc(base, base + bytes.size());
    const bool ok = doc.members_consumed([&](const QString& key, const char* start) {
        if (key == QLatin1String("cuentas") && *start == '{') {
            have_accounts = true;
            // If "cuentas" appears twice, the later object replaces the earlier one instead of
            // adding to it.
            accounts.clear();
            // The inner walk uses the same Skimmer as the outer one, so on return the position is
            // just past the accounts object, as the outer members_consumed() requires.
            return doc.members_consumed([&](const QString& k, const char* b) {
                Account a;
                if (!account(doc, k, b, &a))
                    return false;
                accounts.append(std::move(a));
                return true;
            });
        }
        // Another key: in the older layout every top-level member is an account.
        Account a;
        if (!account(doc, key, start, &a))
            return false;
        top.append(std::move(a));
        return true;
    });
    if (!ok || !doc.end())
        return false;
    if (have_accounts) {
        // Only in the layout with "cuentas" does "partidas" mean the match log. The pointer refers
        // to an element of top, which is not moved from or changed in this branch.
        for (const Account& a : std::as_const(top))
            if (a.key == QLatin1String("partidas") && base[a.begin] == '{')
                matches = &a;
    } else {
        accounts = std::move(top);
    }
    _summary.clear();
    _parsed.clear();
    // The old entries may point into the previous _file_bytes, so they are dropped before that
    // buffer is replaced.
    _encoded.clear();
    _unencoded.clear();
    _summary.reserve(accounts.size());
    _encoded.reserve(accounts.size());
    // The accounts' bytes stay in the file's buffer until each one changes.
    _file_bytes = bytes;
    for (const Account& a : std::as_const(accounts)) {
        _summary.insert(a.key, rank_entry(a.key, a.keys));
        // fromRawData() does not copy: each entry is a view into _file_bytes, valid only while
        // that buffer stays in place and unmodified. For a repeated identity the later value wins
        // in both tables.
        _encoded.insert(a.key, QByteArray::fromRawData(_file_bytes.constData() + a.begin,
                                                       a.end - a.begin));
    }
    if (matches) {
        // Unlike the accounts, the match log is parsed in full at once.
        const QJsonDocument d = QJsonDocument::fromJson(bytes.mid(matches->begin, matches->end - matches->begin));
        _load_matches(d.object());
    } else {
        _matches.clear();
        _log_order.clear();
    }
    _mark_all_stale();
    return true;
}

// Looks first among the values already parsed or written, then among the encoded bytes. Undefined
// means that the identity is in neither.
QJsonValue StatsStore::_stored(const QString& identity) const {
    const auto parsed = _parsed.constFind(identity);
    if (parsed != _parsed.cend())
        return *parsed;
    const auto bytes = _encoded.constFind(identity);
    if (bytes == _encoded.cend())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError err;
    // The brackets let a stored value of any type parse as a document, and joining them makes a
    // copy, so the file's buffer is not touched.
    const QJsonDocument d = QJsonDocument::fromJson('[' + *bytes + ']', &err);
    const QJsonValue v = d.array().at(0);
    if (err.error != QJsonParseError::NoError)
        qWarning().noquote() << QStringLiteral("StatsStore: la cuenta %1 no se pudo leer (%2)")
                                    .arg(identity, err.errorString());
    // The result is remembered even when parsing failed, so the warning appears once per account
    // rather than on each read. The bytes in _encoded are left as they were.
    _parsed.insert(identity, v);
    return v;
}
