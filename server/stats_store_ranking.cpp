// Ranking order and leaderboards of StatsStore. The global order is cached; a few changed
// accounts are moved within it, many changed accounts rebuild it.
#include "server/stats_store.h"

#include "core/countries.h"
#include "core/json_util.h"
#include "server/institution_store.h"
#include "net/ranking.h"

#include <algorithm>

// Answers leaderboard, position and count queries from one sorted list of accounts. _summary holds
// the current figures, _ranked owns the copies that were last sorted, and _order holds pointers to
// those copies, so an entry must leave _order before it is erased from _ranked. The queries start
// with _update_order, which brings the two caches in line with _summary even though the methods
// are const. Accounts without a name are not ranked. Sorting and binary searches share one
// comparison and would fail to find entries if they differed.
bool StatsStore::by_rank(const RankEntry* a, const RankEntry* b) { return rank_before(*a, *b); }

// More pr comes first, then more wins, then more ranked matches, then the name. The identity
// settles the last tie, so two accounts are never equal and a binary search can land on one exact
// entry. With 120 pr each, 5 wins go ahead of 4.
bool StatsStore::rank_before(const RankEntry& a, const RankEntry& b) {
    if (a.pr != b.pr)
        return a.pr > b.pr;
    if (a.victorias != b.victorias)
        return a.victorias > b.victorias;
    if (a.clasificadas != b.clasificadas)
        return a.clasificadas > b.clasificadas;
    if (a.nombre != b.nombre)
        return a.nombre < b.nombre;
    return a.identity < b.identity;
}

StatsStore::RankEntry StatsStore::rank_entry(const QString& identity, const QJsonObject& s) {
    // The same readings as normalise(), of the few keys the order needs.
    RankEntry e;
    e.identity = identity;
    e.pr = qMax<qint64>(0, json::to_int(s.value(QStringLiteral("pr"))));
    e.victorias = qMax<qint64>(0, json::to_int(s.value(QStringLiteral("victorias"))));
    e.clasificadas = qMax<qint64>(0, json::to_int(s.value(QStringLiteral("clasificadas"))));
    // A value that is not text is converted, so a name stored as the number 42 reads as "42"; a
    // missing key gives an empty text.
    auto text = [&s](const char* key) {
        const QJsonValue v = s.value(QLatin1String(key));
        return v.isString() ? v.toString() : v.toVariant().toString();
    };
    e.nombre = text("nombre");
    e.pais = text("pais");
    e.institucion = text("institucion");
    return e;
}

// The single changes can be dropped because a rebuild reads every entry of _summary again.
void StatsStore::_mark_all_stale() {
    _order_stale = true;
    _rank_dirty.clear();
}

void StatsStore::_update_order() const {
    // Moving one account shifts part of a vector, so past a certain number a full sort is used.
    // The limit is a sixteenth of the ranked accounts but at least 64: with 3200 ranked, 200
    // changes are moved one by one and 201 cause a rebuild.
    if (!_order_stale && _rank_dirty.size() > qMax<qsizetype>(64, _ranked.size() / 16))
        _order_stale = true;
    if (_order_stale) {
        // Both are emptied together, since the pointers in _order lead into _ranked.
        _order.clear();
        _ranked.clear();
        _order.reserve(size_t(_summary.size()));
        _ranked.reserve(size_t(_summary.size()));
        for (const RankEntry& e : _summary) {
            if (e.nombre.isEmpty())
                continue;
            // The pointer is taken from the entry inside _ranked, not from the loop's e, so it
            // does not depend on _summary staying unchanged.
            _order.push_back(&_ranked.emplace(e.identity, e).first->second);
        }
        std::sort(_order.begin(), _order.end(), by_rank);
        _order_stale = false;
        _rank_dirty.clear();
        return;
    }
    for (const QString& identity : std::as_const(_rank_dirty)) {
        // An account that has gone from _summary gives a default entry with an empty name; it is
        // taken out below and not put back.
        const RankEntry now = _summary.value(identity);
        const auto old = _ranked.find(identity);
        if (old != _ranked.end()) {
            const RankEntry& o = old->second;
            // pais and institucion do not affect the order but are compared too, because the
            // country and institution boards read them from the ranked copy.
            if (o.pr == now.pr && o.victorias == now.victorias &&
                o.clasificadas == now.clasificadas && o.nombre == now.nombre &&
                o.pais == now.pais && o.institucion == now.institucion)
                continue;
            // The search needs the old figures, as the list is still sorted by them. Other changed
            // accounts also keep their old copies until their turn in the loop, so _order is
            // sorted at every step.
            const auto at = std::lower_bound(_order.begin(), _order.end(), &o, by_rank);
            if (at != _order.end() && *at == &o)
                _order.erase(at);
            // Only now can the copy go; erasing it earlier would leave a dangling pointer in
            // _order and in the search.
            _ranked.erase(old);
        }
        if (now.nombre.isEmpty())
            continue;
        const RankEntry* placed = &_ranked.emplace(identity, now).first->second;
        _order.insert(std::upper_bound(_order.begin(), _order.end(), placed, by_rank), placed);
    }
    _rank_dirty.clear();
}

QJsonArray StatsStore::leaderboard(int limit, const QString& viewer,
                                   const QString& country) const {
    _update_order();
    QJsonArray rows;
    int place = 0;
    for (const RankEntry* p : _order) {
        const RankEntry& e = *p;
        if (rows.size() >= limit)
            break;
        // Skipped accounts do not use up a place: the account that is 40th overall but third in
        // its country gets posicion 3 on that country's board.
        if (!country.isEmpty() && e.pais != country)
            continue;
        ++place;
        // The full account is read only for rows that are sent, not for those filtered out.
        const QJsonObject r = account(e.identity);
        QJsonObject row{{QStringLiteral("posicion"), place},
                        {QStringLiteral("nombre"), e.nombre},
                        {QStringLiteral("pr"), e.pr},
                        {QStringLiteral("liga"), Ranking::league(e.pr)},
                        {QStringLiteral("netizen"), r.value(QStringLiteral("netizen"))},
                        {QStringLiteral("estilo"), name_style(e.identity)},
                        {QStringLiteral("partidas"), r.value(QStringLiteral("partidas"))}};
        if (!viewer.isEmpty() && e.identity == viewer)
            row.insert(QStringLiteral("eres_tu"), true);
        rows.append(row);
    }
    return rows;
}

// Gives a place counted from 1, or 0 when the account is not ranked or belongs to another country
// than the one asked for. The global place comes from a binary search, while a country place needs
// a walk through the list.
int StatsStore::position(const QString& identity, const QString& country) const {
    _update_order();
    const auto found = _ranked.find(identity);
    if (found == _ranked.end())
        return 0;
    const RankEntry* entry = &found->second;
    if (country.isEmpty()) {
        const auto at = std::lower_bound(_order.begin(), _order.end(), entry, by_rank);
        // Index 4 in the list is place 5. The pointers can be compared directly because entry
        // comes from _ranked, as those in _order do.
        return at != _order.end() && *at == entry ? int(at - _order.begin()) + 1 : 0;
    }
    if (entry->pais != country)
        return 0;
    int place = 0;
    for (const RankEntry* p : _order) {
        const RankEntry& e = *p;
        if (e.pais != country)
            continue;
        ++place;
        if (e.identity == identity)
            return place;
    }
    return 0;
}

int StatsStore::ranked_count(const QString& country) const {
    _update_order();
    if (country.isEmpty())
        return int(_order.size());
    return int(std::count_if(_order.begin(), _order.end(),
                             [&](const RankEntry* e) { return e->pais == country; }));
}

QJsonObject StatsStore::players_by_country() const {
    _update_order();
    QHash<QString, int> counts;
    // Only countries with at least one ranked player get a key; players with an invalid or empty
    // country are not counted.
    for (const RankEntry* e : _order)
        if (Countries::is_valid(e->pais))
            ++counts[e->pais];
    QJsonObject out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Groups the pr of ranked members by institution and scores each group. An institution with no
// ranked member has no row.
QJsonArray StatsStore::institution_leaderboard(const InstitutionStore& institutions,
                                               const QString& country, int limit,
                                               const QString& viewer) const {
    _update_order();
    QHash<QString, QList<qint64>> points;
    for (const RankEntry* p : _order) {
        const RankEntry& e = *p;
        if (e.institucion.isEmpty() || !institutions.exists(e.institucion))
            continue;
        // The filter uses the institution's country, not the player's, so members from abroad
        // still count for it.
        if (!country.isEmpty() && institutions.country(e.institucion) != country)
            continue;
        points[e.institucion].append(e.pr);
    }
    // One institution's line, kept apart from the JSON so that it can be sorted on typed values.
    struct Row {
        QString id;
        QString nombre;
        int puntaje;
        int miembros;
    };
    QList<Row> rows;
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        rows.append({it.key(), institutions.display_name(it.key()),
                     Ranking::institution_score(it.value()), int(it.value().size())});
    // The hash gives its groups in no fixed order, so the id as last tie-break is what makes equal
    // rows come out the same way each time.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.puntaje != b.puntaje)
            return a.puntaje > b.puntaje;
        if (a.miembros != b.miembros)
            return a.miembros > b.miembros;
        if (a.nombre != b.nombre)
            return a.nombre < b.nombre;
        return a.id < b.id;
    });
    const QString mine = viewer.isEmpty() ? QString() : institution(viewer);
    QJsonArray out;
    QJsonObject viewer_row;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows.at(i);
        QJsonObject row{{QStringLiteral("posicion"), i + 1},
                        {QStringLiteral("nombre"), r.nombre},
                        {QStringLiteral("puntaje"), r.puntaje},
                        {QStringLiteral("miembros"), r.miembros}};
        const bool is_mine = !mine.isEmpty() && r.id == mine;
        if (is_mine)
            row.insert(QStringLiteral("la_tuya"), true);
        // The viewer's institution is added even past the limit, with its true place: with limit
        // 10 and the viewer's at 14, the list has 11 rows and the last says posicion 14.
        if (i < limit)
            out.append(row);
        else if (is_mine)
            viewer_row = row;
    }
    if (!viewer_row.isEmpty())
        out.append(viewer_row);
    return out;
}
