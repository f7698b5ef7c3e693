#pragma once

#include <QtGlobal>

#include <array>
#include <string>
#include <vector>

// The chat filter's vocabulary: one trie over the alphabet a-z, "ñ" and space holding every
// kind of entry, told apart by flags. A word is looked up in one walk, every beginning that
// prefixes it is found on the same walk, and phrases (stored with a space at both ends) are
// matched from each space of a line.
//
// Nodes near the root, where nearly every walk ends, keep a full table of children; deeper ones
// (the long tail of phrases) find theirs in one hash table of (node, symbol) edges, key and
// child side by side so that a step costs one cache line.
class VocabularyTrie {
public:
    static constexpr quint8 WORD = 1;           // a whole word (or the squeezed form of one)
    static constexpr quint8 BEGIN = 2;          // a word beginning
    static constexpr quint8 SQUEEZED_BEGIN = 4; // a squeezed beginning of at least 3 letters
    static constexpr quint8 PHRASE = 8;         // " phrase words "

    VocabularyTrie() { clear(); }

    void clear();
    // Adds the entry with `flag`; an entry with a character outside the alphabet is left out.
    void insert(const char16_t* text, qsizetype length, quint8 flag);
    void insert(const std::u16string& text, quint8 flag) {
        insert(text.data(), qsizetype(text.size()), flag);
    }
    int entries() const { return _entries; }

    // The child of `node` by `c`, or 0 (the root is never a child).
    qint32 step(qint32 node, char16_t c) const {
        const int s = symbol(c);
        return s < 0 ? 0 : child(node, s);
    }
    quint8 flags(qint32 node) const { return _flags[size_t(node)]; }

private:
    static constexpr int SYMBOLS = 28;
    static constexpr int DENSE_DEPTH = 3;
    struct Edge {
        quint32 key = 0; // 0 for a free slot
        qint32 child = 0;
    };

    static int symbol(char16_t c) {
        if (c >= u'a' && c <= u'z')
            return c - u'a';
        if (c == u'\u00f1')
            return 26;
        if (c == u' ')
            return 27;
        return -1;
    }
    static quint32 key(qint32 node, int s) { return (quint32(node) << 5 | quint32(s)) + 1; }
    qsizetype slot(quint32 k) const {
        const auto mask = quint32(_edges.size() - 1);
        auto i = quint32((quint64(k) * 0x9E3779B97F4A7C15ull) >> (64 - _bits));
        while (_edges[i].key != 0 && _edges[i].key != k)
            i = (i + 1) & mask;
        return qsizetype(i);
    }
    qint32 child(qint32 node, int s) const {
        const qint32 row = _row_of[size_t(node)];
        if (row >= 0)
            return _rows[size_t(row)][size_t(s)];
        return _edges[size_t(slot(key(node, s)))].child;
    }
    qint32 add_child(qint32 node, int s);
    void grow();

    std::vector<std::array<qint32, SYMBOLS>> _rows;
    std::vector<qint32> _row_of; // per node: its row of children, or -1
    std::vector<quint8> _depth;
    std::vector<quint8> _flags;
    std::vector<Edge> _edges;
    qsizetype _edge_count = 0;
    int _bits = 10; // the edge table holds 2^bits slots
    int _entries = 0;
};
