// Match log, recorded results and the career page of StatsStore.
#include "server/stats_store.h"

#include "core/json_util.h"
#include "net/ranking.h"

#include <cmath>

namespace {

// Keeps a log of matches by id and adds their results to the players' accounts. A log entry starts
// as en_curso and ends as terminada or anulada, and begin_result turns away the last two, so that
// one match is not counted twice. A true begin_result has to be followed by end_result, which
// clears the flag and closes the entry. record_match and apply_ranked each read a whole account,
// change the copy and store it back, and career derives a summary from the stored totals.
const QString K_ESTADO = QStringLiteral("estado");
const QString K_MODO = QStringLiteral("modo");

// A tally is a pair, right answers first and times asked second: [3, 5] becomes [4, 6] with a hit
// and [3, 6] with a miss. For a name not seen yet the array is empty, and at() then gives an
// undefined value instead of failing.
void add_tally(QJsonObject& tallies, const QString& name, int hit) {
    const QJsonArray old = tallies.value(name).toArray();
    const qint64 right = json::to_int(old.at(0)) + hit;
    const qint64 asked = json::to_int(old.at(1)) + 1;
    tallies.insert(name, QJsonArray{right, asked});
}

} // namespace

void StatsStore::start_match(const QString& id, const QString& mode,
                             const QStringList& identities) {
    if (id.isEmpty())
        return;
    // Empty identities are left out, so cuentas can hold fewer entries than there are seats.
    QJsonArray seated;
    for (const QString& identity : identities)
        if (!identity.isEmpty())
            seated.append(identity);
    _put_match(id, {{K_ESTADO, QStringLiteral("en_curso")},
                    {K_MODO, mode},
                    {QStringLiteral("cuentas"), seated},
                    {QStringLiteral("inicio"), _now_text()}});
    _trim_log();
    save();
}

// An id the log does not know, an empty one included, has no state and is let through; end_result
// copes with both cases.
bool StatsStore::begin_result(const QString& id) {
    const QString state = _matches.value(id).value(K_ESTADO).toString();
    if (state == QStringLiteral("terminada") || state == QStringLiteral("anulada"))
        return false;
    _holding = true;
    return true;
}

void StatsStore::end_result(const QString& id) {
    // Cleared before save() and outside the id check, so the flag does not stay set when the id is
    // empty.
    _holding = false;
    if (!id.isEmpty()) {
        QJsonObject entry = _matches.value(id);
        // A match that is not in the log still gets a closed entry, with empty mode and accounts.
        // Without it a second begin_result for the same id would be let through.
        if (!_matches.contains(id))
            entry = {{K_MODO, QString()}, {QStringLiteral("cuentas"), QJsonArray()}};
        entry.insert(K_ESTADO, QStringLiteral("terminada"));
        entry.insert(QStringLiteral("fin"), _now_text());
        _put_match(id, entry);
        _trim_log();
    }
    save();
}

QJsonObject StatsStore::match_info(const QString& id) const { return _matches.value(id); }

// Follows _log_order. An entry stays en_curso until end_result or annul_match changes it, so the
// ids returned are those that got no result.
QStringList StatsStore::interrupted_matches() const {
    QStringList out;
    for (const QString& id : _log_order)
        if (_matches.value(id).value(K_ESTADO).toString() == QStringLiteral("en_curso"))
            out.append(id);
    return out;
}

// Closes an entry without touching any account. From then on begin_result returns false for this
// id.
void StatsStore::annul_match(const QString& id) {
    if (!_matches.contains(id))
        return;
    QJsonObject entry = _matches.value(id);
    entry.insert(K_ESTADO, QStringLiteral("anulada"));
    entry.insert(QStringLiteral("fin"), _now_text());
    _put_match(id, entry);
    save();
}

// The totals change with each call; the best score, history and tallies only when detail is not
// empty. pr is left alone here, as it belongs to apply_ranked.
void StatsStore::record_match(const QString& identity, bool won, qint64 answers, qint64 correct,
                              qint64 timeouts, qint64 points, const QJsonObject& detail) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    auto add = [&r](const QString& key, qint64 amount) {
        r.insert(key, json::int_of(r, key) + amount);
    };
    const qint64 counted = qMax<qint64>(0, answers);
    add(QStringLiteral("partidas"), 1);
    if (won)
        add(QStringLiteral("victorias"), 1);
    add(QStringLiteral("respuestas"), counted);
    // Right answers are capped by the answers counted, so that a bad count cannot push the
    // precision in career above 100: 7 right out of 5 answers adds 5.
    add(QStringLiteral("aciertos"), qBound<qint64>(0, correct, counted));
    add(QStringLiteral("sin_respuesta"), qMax<qint64>(0, timeouts));
    add(QStringLiteral("puntos"), points);
    // The streak grows by one with a win and drops to 0 with a loss. After three wins in a row a
    // fourth gives 4, and mejor_racha moves only when run passes it.
    const qint64 run = won ? json::int_of(r, QStringLiteral("racha")) + 1 : 0;
    r.insert(QStringLiteral("racha"), run);
    r.insert(QStringLiteral("mejor_racha"),
             qMax(run, json::int_of(r, QStringLiteral("mejor_racha"))));

    if (!detail.isEmpty()) {
        const QString mode = detail.value(K_MODO).toVariant().toString();
        const bool duel = mode == QStringLiteral("1vs1");
        if (!duel) {
            // A stored null means no score yet, so the first score is taken as it is, even 0 or
            // less. Duels have no part in this record.
            const QJsonValue best = r.value(QStringLiteral("mejor_puntaje"));
            r.insert(QStringLiteral("mejor_puntaje"),
                     best.isNull() ? points : qMax(points, json::to_int(best)));
        }
        QJsonObject entry{{QStringLiteral("fecha"), json::int_of(detail, QStringLiteral("fecha"))},
                          {K_MODO, mode}};
        // Only a real JSON true counts; a missing key, a number or a text is stored as false.
        const QJsonValue privada = detail.value(QStringLiteral("privada"));
        entry.insert(QStringLiteral("privada"), privada.isBool() && privada.toBool());
        entry.insert(QStringLiteral("resultado"),
                     detail.contains(QStringLiteral("resultado"))
                         ? detail.value(QStringLiteral("resultado")).toVariant().toString()
                         : (won ? QStringLiteral("victoria") : QStringLiteral("derrota")));
        // Copied only when present, so an entry without cambio_pr can be told from one whose
        // change was 0.
        for (const char* key : {"puesto", "jugadores", "cambio_pr"})
            if (detail.contains(QLatin1String(key)))
                entry.insert(QLatin1String(key), json::int_of(detail, QLatin1String(key)));
        if (!duel)
            entry.insert(QStringLiteral("puntos"), points);
        QJsonArray history = r.value(QStringLiteral("historial")).toArray();
        // Newest first, so the cut to HISTORY_SIZE drops the oldest entries.
        history.prepend(entry);
        while (history.size() > HISTORY_SIZE)
            history.removeLast();
        r.insert(QStringLiteral("historial"), history);

        QJsonObject cards = r.value(QStringLiteral("cartas")).toObject();
        QJsonObject vectors = r.value(QStringLiteral("vectores")).toObject();
        for (const QJsonValue& v : detail.value(QStringLiteral("respuestas")).toArray()) {
            const QJsonObject a = v.toObject();
            const QJsonValue right = a.value(QStringLiteral("correcta"));
            const int hit = right.isBool() && right.toBool() ? 1 : 0;
            const QString malware = a.value(QStringLiteral("malware")).toVariant().toString();
            const QString vector = a.value(QStringLiteral("vector")).toVariant().toString();
            // One answer can count in both tallies, or in neither when both names are empty.
            if (!malware.isEmpty())
                add_tally(cards, malware, hit);
            if (!vector.isEmpty())
                add_tally(vectors, vector, hit);
        }
        r.insert(QStringLiteral("cartas"), cards);
        r.insert(QStringLiteral("vectores"), vectors);
    }
    _put(identity, r);
    save();
}

void StatsStore::apply_ranked(const QString& identity, qint64 change) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    // pr stops at 0: with 10 points a change of -25 leaves 0, not -15. The match still counts in
    // clasificadas.
    const qint64 now = qMax<qint64>(0, json::int_of(r, QStringLiteral("pr")) + change);
    r.insert(QStringLiteral("pr"), now);
    r.insert(QStringLiteral("pr_max"), qMax(now, json::int_of(r, QStringLiteral("pr_max"))));
    r.insert(QStringLiteral("clasificadas"), json::int_of(r, QStringLiteral("clasificadas")) + 1);
    _put(identity, r);
    save();
}

QJsonObject StatsStore::career(const QString& identity) const {
    const QJsonObject r = account(identity);
    const qint64 points = json::int_of(r, QStringLiteral("pr"));
    // The peak is never shown below the current points, even if the stored pr_max is behind, so
    // liga_max is not worked out from fewer points than liga.
    const qint64 best = qMax(points, json::int_of(r, QStringLiteral("pr_max")));
    QJsonObject c{{QStringLiteral("partidas"), r.value(QStringLiteral("partidas"))},
                  {QStringLiteral("victorias"), r.value(QStringLiteral("victorias"))},
                  {QStringLiteral("racha"), r.value(QStringLiteral("racha"))},
                  {QStringLiteral("mejor_racha"), r.value(QStringLiteral("mejor_racha"))},
                  {QStringLiteral("pr"), points},
                  {QStringLiteral("pr_max"), best},
                  {QStringLiteral("liga"), Ranking::league(points)},
                  {QStringLiteral("liga_max"), Ranking::league(best)},
                  {QStringLiteral("clasificadas"), r.value(QStringLiteral("clasificadas"))},
                  {QStringLiteral("historial"), r.value(QStringLiteral("historial"))},
                  {QStringLiteral("cartas"), r.value(QStringLiteral("cartas"))},
                  {QStringLiteral("vectores"), r.value(QStringLiteral("vectores"))}};
    // The key is left out, rather than sent as null, while there is no score.
    if (!r.value(QStringLiteral("mejor_puntaje")).isNull())
        c.insert(QStringLiteral("mejor_puntaje"), r.value(QStringLiteral("mejor_puntaje")));
    const qint64 answers = json::int_of(r, QStringLiteral("respuestas"));
    // Without answers there is no precision key, which also avoids a division by zero. Halves
    // round up: 2 of 3 gives 67, and 1 of 8 is 12.5 and gives 13.
    if (answers > 0)
        c.insert(QStringLiteral("precision"),
                 qint64(std::floor(100.0 * double(json::int_of(r, QStringLiteral("aciertos"))) /
                                       double(answers) +
                                   0.5)));
    return c;
}
