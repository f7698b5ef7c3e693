/*
 * Inserts walk from the root, reuse the children that exist, add the missing ones and flag the
 * last node. A node is an index into parallel vectors, and child index 0 means no child. Links
 * from shallow nodes go into rows, the others into the hash table.
 */
#include "server/vocabulary_trie.h"

void VocabularyTrie::clear() {
    _rows.assign(1, std::array<qint32, SYMBOLS>{});
    _row_of.assign(1, 0);
    _depth.assign(1, 0);
    _flags.assign(1, 0);
    _bits = 10;
    _edges.assign(size_t(1) << _bits, Edge{});
    _edge_count = 0;
    _entries = 0;
}

void VocabularyTrie::grow() {
    ++_bits;
    std::vector<Edge> old(size_t(1) << _bits, Edge{});
    old.swap(_edges);
    // slot() depends on both the bits and the table, so both change before the edges are placed
    // again.
    for (const Edge& e : old) {
        if (e.key != 0)
            _edges[size_t(slot(e.key))] = e;
    }
}

qint32 VocabularyTrie::add_child(qint32 node, int s) {
    const auto made = static_cast<qint32>(_flags.size());
    const auto depth = quint8(_depth[size_t(node)] + 1);
    _flags.push_back(0);
    _depth.push_back(depth);
    _row_of.push_back(depth <= DENSE_DEPTH ? qint32(_rows.size()) : -1);
    if (depth <= DENSE_DEPTH)
        _rows.push_back({});
    const qint32 row = _row_of[size_t(node)];
    if (row >= 0) {
        _rows[size_t(row)][size_t(s)] = made;
        return made;
    }
    // At most two slots in five taken: most lookups miss, and a miss must end soon.
    if (5 * (_edge_count + 1) > 2 * qsizetype(_edges.size()))
        grow();
    // The slot is sought only after any growth, which would move it: of 1024 slots, the 410th edge
    // makes 2048.
    const quint32 k = key(node, s);
    _edges[size_t(slot(k))] = {k, made};
    ++_edge_count;
    return made;
}

void VocabularyTrie::insert(const char16_t* text, qsizetype length, quint8 flag) {
    if (length == 0)
        return;
    qint32 node = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int s = symbol(text[i]);
        if (s < 0)
            return;
        const qint32 next = child(node, s);
        node = next != 0 ? next : add_child(node, s);
    }
    // The same text under another flag counts as a new entry, a plain repeat does not.
    if (!(_flags[size_t(node)] & flag))
        ++_entries;
    _flags[size_t(node)] |= flag;
}
