// Account operations of StatsStore: names, look, currency, pass, blocks, results, profile.
#include "server/stats_store.h"

#include "core/cosmetics.h"
#include "core/json_util.h"
#include "net/ranking.h"

#include <algorithm>
#include <cmath>

namespace {

// These keys are part of the stored format: a renamed key would leave the values already saved
// under the old one unread.
const QString K_NOMBRE = QStringLiteral("nombre");
const QString K_PASE = QStringLiteral("pase");
const QString K_BITS = QStringLiteral("bits");
const QString K_ENTREGAS = QStringLiteral("entregas_aplicadas");

// The state of a season in which nothing has been earned. pass_progress() answers it when the
// stored pass is absent or belongs to another season, so a change of season resets points, payment
// and collected rewards without a step that visits the accounts.
QJsonObject fresh_pass(int season) {
    return {{QStringLiteral("temporada"), season},
            {QStringLiteral("pts"), 0},
            {QStringLiteral("pagado"), false},
            {QStringLiteral("cobrados"), QJsonArray()}};
}

} // namespace

// The setters below repeat this cycle: account() gives the complete record, one field changes,
// _put() stores the whole record and save() follows, since _put() alone only marks it. The
// nombre_propio flag and the change date stay as they were, so a name set here does not become a
// custom one.
void StatsStore::set_name(const QString& identity, const QString& name) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    // Setting the same name again ends before _put(), so it marks nothing for saving.
    if (r.value(K_NOMBRE).toString() == name)
        return;
    r.insert(K_NOMBRE, name);
    _put(identity, r);
    save();
}

// Answers a name only while nombre_propio is true, the flag set_custom_name() raises. For an
// account without it the result is empty even though a name is stored.
QString StatsStore::custom_name(const QString& identity) const {
    const QJsonObject r = account(identity);
    return r.value(QStringLiteral("nombre_propio")).toBool() ? r.value(K_NOMBRE).toString()
                                                              : QString();
}

// Compares the name with those of all stored accounts, so the cost grows with their number. The
// identity in `skip` is left out, otherwise a player's current name would clash with itself.
bool StatsStore::name_taken(const QString& name, const QString& skip) const {
    // A name that only looks like another player's (other letters of the same shape, full-width
    // or other compatibility forms, accents, invisible characters) is that player's name.
    const LookalikeFold::NameKeys wanted = LookalikeFold::name_keys(name);
    for (auto it = _summary.cbegin(); it != _summary.cend(); ++it) {
        if (it.key() == skip || it->nombre.isEmpty())
            continue;
        // The cache is keyed by the name's text, not by identity. A renamed account is therefore
        // looked up under its new text, and an entry never goes stale because its keys depend on
        // that text alone.
        auto known = _name_keys.constFind(it->nombre);
        if (known == _name_keys.constEnd())
            known = _name_keys.insert(it->nombre, LookalikeFold::name_keys(it->nombre));
        if (known->clashes(wanted))
            return true;
    }
    return false;
}

double StatsStore::name_changed_at(const QString& identity) const {
    return account(identity).value(QStringLiteral("nombre_cambiado")).toDouble();
}

// Unlike set_name(), this does not stop when the name is unchanged: repeating it still renews
// nombre_cambiado, the time name_changed_at() answers.
void StatsStore::set_custom_name(const QString& identity, const QString& name, double now) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    r.insert(K_NOMBRE, name);
    r.insert(QStringLiteral("nombre_propio"), true);
    r.insert(QStringLiteral("nombre_cambiado"), now);
    _put(identity, r);
    save();
}

void StatsStore::set_netizen(const QString& identity, const QString& colour) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    if (r.value(QStringLiteral("netizen")).toString() == colour)
        return;
    r.insert(QStringLiteral("netizen"), colour);
    _put(identity, r);
    save();
}

QString StatsStore::netizen(const QString& identity) const {
    return account(identity).value(QStringLiteral("netizen")).toString();
}

QJsonObject StatsStore::equipped(const QString& identity) const {
    return account(identity).value(QStringLiteral("equipado")).toObject();
}

void StatsStore::set_equipped(const QString& identity, const QJsonObject& slot_map) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    QJsonObject current = r.value(QStringLiteral("equipado")).toObject();
    // Only the slots in Cosmetics::SLOTS are copied, and other keys in slot_map are ignored. A
    // slot missing from slot_map keeps what it had, so a caller can change one slot without
    // sending the rest.
    for (const QString& slot : Cosmetics::SLOTS)
        if (slot_map.contains(slot))
            current.insert(slot, slot_map.value(slot).toVariant().toString());
    r.insert(QStringLiteral("equipado"), current);
    _put(identity, r);
    save();
}

// Ownership is checked on reading, so an equipped style that is not owned answers an empty string.
// For an id such as "nombre:x" the result is "x", that is, everything after the first colon.
QString StatsStore::name_style(const QString& identity) const {
    const QString id = equipped(identity).value(QStringLiteral("nombre")).toString();
    if (Cosmetics::kind(id) != QStringLiteral("nombre") || !owns(identity, id))
        return QString();
    return id.section(QLatin1Char(':'), 1);
}

// Free items count as owned without being stored, so inventory() alone does not tell everything a
// player may use.
bool StatsStore::owns(const QString& identity, const QString& id) const {
    if (Cosmetics::is_free(id))
        return true;
    return inventory(identity).contains(QJsonValue(id));
}

QJsonArray StatsStore::inventory(const QString& identity) const {
    return account(identity).value(QStringLiteral("inventario")).toArray();
}

// Answers true only when the item was really added. Ids outside the catalogue, free items and
// items already held answer false and write nothing, which keeps duplicates out of the inventory
// and lets sync_pass() report just the new ones.
bool StatsStore::give(const QString& identity, const QString& id) {
    if (identity.isEmpty() || !Cosmetics::in_catalog(id) || owns(identity, id))
        return false;
    QJsonObject r = account(identity);
    QJsonArray inv = r.value(QStringLiteral("inventario")).toArray();
    inv.append(id);
    r.insert(QStringLiteral("inventario"), inv);
    _put(identity, r);
    save();
    return true;
}

bool StatsStore::grant_received(const QString& identity, const QString& fingerprint) const {
    return account(identity).value(K_ENTREGAS).toArray().contains(QJsonValue(fingerprint));
}

// A fingerprint already present is not appended again: a second copy would use up one of the
// limited places and push out an older grant.
void StatsStore::note_grant(const QString& identity, const QString& fingerprint) {
    if (identity.isEmpty() || fingerprint.isEmpty() || grant_received(identity, fingerprint))
        return;
    QJsonObject r = account(identity);
    QJsonArray kept = r.value(K_ENTREGAS).toArray();
    kept.append(fingerprint);
    // New entries go at the end, so the first is the oldest. With 200 kept, the 201st removes the
    // first, and grant_received() then answers false for that one.
    while (kept.size() > GRANTS_KEPT)
        kept.removeFirst();
    r.insert(K_ENTREGAS, kept);
    _put(identity, r);
    save();
}

qint64 StatsStore::bits(const QString& identity) const {
    return json::int_of(account(identity), K_BITS);
}

// Zero and negative amounts are ignored, so the balance can only be lowered through spend_bits().
void StatsStore::add_bits(const QString& identity, qint64 amount) {
    if (identity.isEmpty() || amount <= 0)
        return;
    QJsonObject r = account(identity);
    r.insert(K_BITS, json::int_of(r, K_BITS) + amount);
    _put(identity, r);
    save();
}

// All or nothing: with a balance of 50, spending 60 answers false and leaves 50, while spending 50
// answers true and leaves 0. A negative amount is refused because subtracting it would raise the
// balance.
bool StatsStore::spend_bits(const QString& identity, qint64 amount) {
    if (identity.isEmpty() || amount < 0)
        return false;
    QJsonObject r = account(identity);
    const qint64 balance = json::int_of(r, K_BITS);
    if (balance < amount)
        return false;
    r.insert(K_BITS, balance - amount);
    _put(identity, r);
    save();
    return true;
}

// Each field is checked on its own, so one malformed value does not discard the rest: negative
// points read as 0, pagado must be a real boolean true, and cobrados falls back to an empty list
// if it is not an array. Nothing is written here.
QJsonObject StatsStore::pass_progress(const QString& identity, int season) const {
    const QJsonObject stored = account(identity).value(K_PASE).toObject();
    if (stored.isEmpty() || json::int_of(stored, QStringLiteral("temporada")) != season)
        return fresh_pass(season);
    const QJsonValue paid = stored.value(QStringLiteral("pagado"));
    const QJsonValue taken = stored.value(QStringLiteral("cobrados"));
    return {{QStringLiteral("temporada"), season},
            {QStringLiteral("pts"), qMax<qint64>(0, json::int_of(stored, QStringLiteral("pts")))},
            {QStringLiteral("pagado"), paid.isBool() && paid.toBool()},
            {QStringLiteral("cobrados"), taken.isArray() ? taken.toArray() : QJsonArray()}};
}

void StatsStore::add_pass_pts(const QString& identity, int season, qint64 points) {
    if (identity.isEmpty() || season <= 0 || points <= 0)
        return;
    // Starting from pass_progress() makes the first points of a new season replace the old pass.
    // If season 3 is stored with 900 points, adding 40 for season 4 stores 40 points, unpaid, with
    // nothing collected.
    QJsonObject pass = pass_progress(identity, season);
    pass.insert(QStringLiteral("pts"), json::int_of(pass, QStringLiteral("pts")) + points);
    QJsonObject r = account(identity);
    r.insert(K_PASE, pass);
    _put(identity, r);
    save();
}

// Only records the payment. The items and coins that the paid pass unlocks are handed out by the
// next sync_pass().
void StatsStore::set_pass_paid(const QString& identity, int season) {
    if (identity.isEmpty() || season <= 0)
        return;
    QJsonObject pass = pass_progress(identity, season);
    pass.insert(QStringLiteral("pagado"), true);
    QJsonObject r = account(identity);
    r.insert(K_PASE, pass);
    _put(identity, r);
    save();
}

// Brings the account up to what its pass level has unlocked. It can be repeated: items already
// owned are refused by give() and collected coin rewards are listed in cobrados, so a second call
// with the same progress answers no items and 0 coins.
QJsonObject StatsStore::sync_pass(const QString& identity, int season) {
    QJsonArray items;
    qint64 coins = 0;
    if (identity.isEmpty() || season <= 0)
        return {{QStringLiteral("items"), items}, {K_BITS, 0}};
    QJsonObject pass = pass_progress(identity, season);
    const int level = Cosmetics::level(json::int_of(pass, QStringLiteral("pts")));
    const bool paid = pass.value(QStringLiteral("pagado")).toBool();
    for (const QString& id : Cosmetics::unlocked(season, level, paid))
        if (give(identity, id))
            items.append(id);
    QJsonArray taken = pass.value(QStringLiteral("cobrados")).toArray();
    const QMap<QString, int> rewards = Cosmetics::netcoins_unlocked(season, level, paid);
    // Each reward is identified by its map key, and that key is what cobrados remembers. If
    // rewards a and b are worth 100 and 50 and a is already in the list, only b is added and coins
    // becomes 50.
    for (auto it = rewards.cbegin(); it != rewards.cend(); ++it) {
        if (taken.contains(QJsonValue(it.key())))
            continue;
        taken.append(it.key());
        coins += it.value();
    }
    if (coins > 0) {
        pass.insert(QStringLiteral("cobrados"), taken);
        // The record is read again here because give() may have stored new items since the start.
        // Writing back a copy taken earlier would erase them from the inventory.
        QJsonObject r = account(identity);
        r.insert(K_PASE, pass);
        _put(identity, r);
        // This comes after _put() because add_bits() reads the account afresh and stores the whole
        // record: it then carries the updated pass along with the new balance.
        add_bits(identity, coins);
    }
    return {{QStringLiteral("items"), items}, {K_BITS, coins}};
}

QStringList StatsStore::blocked(const QString& identity) const {
    QStringList out;
    for (const QJsonValue& v : account(identity).value(QStringLiteral("bloqueados")).toArray())
        out.append(v.toString());
    return out;
}

// Looks at the stored value directly instead of going through account(), which spares normalising
// a whole record for a yes or no. An identity that is not stored has blocked nobody.
bool StatsStore::has_blocked(const QString& identity, const QString& other) const {
    if (identity.isEmpty() || other.isEmpty())
        return false;
    if (!_summary.contains(identity))
        return false;
    return _stored(identity)
        .toObject()
        .value(QStringLiteral("bloqueados"))
        .toArray()
        .contains(QJsonValue(other));
}

bool StatsStore::set_blocked(const QString& identity, const QString& other, bool on) {
    if (identity.isEmpty() || other.isEmpty() || identity == other)
        return false;
    QStringList list = blocked(identity);
    // Nothing to do when the list already agrees with the request: blocking someone already
    // blocked or unblocking someone who is not answers false without a write.
    if (list.contains(other) == on)
        return false;
    if (on) {
        list.append(other);
        // A full list still accepts a new block: the oldest one is dropped, so with 200 entries
        // the 201st takes the place of the first.
        while (list.size() > BLOCKED_MAX)
            list.removeFirst();
    } else {
        list.removeAll(other);
    }
    QJsonObject r = account(identity);
    r.insert(QStringLiteral("bloqueados"), QJsonArray::fromStringList(list));
    _put(identity, r);
    save();
    return true;
}

void StatsStore::set_pending_result(const QString& identity, const QJsonObject& result) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    r.insert(QStringLiteral("pendiente"), result);
    _put(identity, r);
    save();
}

// Reading removes the result from the account, so it is delivered once and a second call answers
// an empty object. The check against _summary keeps a call for an unknown identity from creating
// an account.
QJsonObject StatsStore::take_pending_result(const QString& identity) {
    if (identity.isEmpty() || !_summary.contains(identity))
        return {};
    QJsonObject r = account(identity);
    if (!r.contains(QStringLiteral("pendiente")))
        return {};
    const QJsonObject result = r.take(QStringLiteral("pendiente")).toObject();
    _put(identity, r);
    save();
    return result;
}

int StatsStore::add_disconnection(const QString& identity, double now) {
    if (identity.isEmpty())
        return 0;
    if (now < 0)
        now = _clock();
    QJsonObject r = account(identity);
    QJsonArray kept;
    // Entries that are not numbers are dropped along with the expired ones. One exactly
    // REPEATED_WINDOW seconds old is already out, because the comparison is strict.
    for (const QJsonValue& v : r.value(QStringLiteral("desconexiones")).toArray())
        if (v.isDouble() && now - v.toDouble() < Ranking::REPEATED_WINDOW)
            kept.append(v);
    // Counted before `now` is appended: with two recent disconnections stored, the call answers 2
    // and leaves three in the list.
    const int before = int(kept.size());
    kept.append(now);
    r.insert(QStringLiteral("desconexiones"), kept);
    _put(identity, r);
    save();
    return before;
}

double StatsStore::warning_seen(const QString& identity) const {
    return account(identity).value(QStringLiteral("aviso_visto")).toDouble();
}

void StatsStore::set_warning_seen(const QString& identity, double time) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    r.insert(QStringLiteral("aviso_visto"), time);
    _put(identity, r);
    save();
}

double StatsStore::deletion_requested(const QString& identity) const {
    return account(identity).value(QStringLiteral("borrado_pedido")).toDouble();
}

void StatsStore::request_deletion(const QString& identity, double time) {
    if (identity.isEmpty())
        return;
    // Zero means that no deletion is requested, and pending_deletions() skips it. Passing 0 or a
    // negative time therefore withdraws an earlier request.
    const double value = qMax(0.0, time);
    QJsonObject r = account(identity);
    if (r.value(QStringLiteral("borrado_pedido")).toDouble() == value)
        return;
    r.insert(QStringLiteral("borrado_pedido"), value);
    _put(identity, r);
    save();
}

// Reads stored values without normalising them, hence the tolerant json::to_number. The first call
// parses the accounts not used until then, and _stored() keeps the results.
QJsonArray StatsStore::deletion_requests() const {
    QJsonObject all;
    for (auto it = _summary.cbegin(); it != _summary.cend(); ++it) {
        const QJsonValue v = _stored(it.key());
        if (json::to_number(v.toObject().value(QStringLiteral("borrado_pedido"))) > 0)
            all.insert(it.key(), v);
    }
    return pending_deletions(all);
}

// Works on raw documents passed in and uses no store state, so values that are not objects are
// skipped and a name of another type is converted to text.
QJsonArray StatsStore::pending_deletions(const QJsonObject& documents) {
    QList<QJsonObject> rows;
    for (auto it = documents.begin(); it != documents.end(); ++it) {
        if (!it->isObject())
            continue;
        const QJsonObject o = it->toObject();
        const double when = json::to_number(o.value(QStringLiteral("borrado_pedido")));
        if (when <= 0)
            continue;
        rows.append({{QStringLiteral("identidad"), it.key()},
                     {K_NOMBRE, o.value(K_NOMBRE).toVariant().toString()},
                     {QStringLiteral("fecha"), when}});
    }
    // Oldest request first. The sort is stable, so requests with the same time keep the order in
    // which the documents were visited.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("fecha")).toDouble() <
               b.value(QStringLiteral("fecha")).toDouble();
    });
    QJsonArray out;
    for (const QJsonObject& row : rows)
        out.append(row);
    return out;
}

void StatsStore::set_country(const QString& identity, const QString& code) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    if (r.value(QStringLiteral("pais")).toString() == code)
        return;
    r.insert(QStringLiteral("pais"), code);
    _put(identity, r);
    save();
}

void StatsStore::set_institution(const QString& identity, const QString& id) {
    if (identity.isEmpty())
        return;
    QJsonObject r = account(identity);
    if (r.value(QStringLiteral("institucion")).toString() == id)
        return;
    r.insert(QStringLiteral("institucion"), id);
    _put(identity, r);
    save();
}

QString StatsStore::country(const QString& identity) const {
    return account(identity).value(QStringLiteral("pais")).toString();
}

QString StatsStore::institution(const QString& identity) const {
    return account(identity).value(QStringLiteral("institucion")).toString();
}

qint64 StatsStore::pr(const QString& identity) const {
    return json::int_of(account(identity), QStringLiteral("pr"));
}

QJsonObject StatsStore::profile(const QString& identity) const {
    QJsonObject p = account(identity);
    // These fields are removed from the copy returned, not from the account. The list names what
    // to leave out, so a field newly added to the record appears in the profile unless its key is
    // added here.
    for (const char* key : {"nombre", "nombre_propio", "pendiente", "desconexiones", "aviso_visto",
                            "bloqueados", "historial", "cartas", "vectores", "racha", "mejor_racha",
                            "mejor_puntaje", "pr_max", "entregas_aplicadas"})
        p.remove(QLatin1String(key));
    p.insert(QStringLiteral("liga"), Ranking::league(json::int_of(p, QStringLiteral("pr"))));
    const qint64 answers = json::int_of(p, QStringLiteral("respuestas"));
    // Without answers there is no precision key at all, which also avoids dividing by zero.
    // Otherwise it is a whole percentage rounded to the nearest: 2 correct out of 3 gives 66.67,
    // plus 0.5, floored to 67.
    if (answers > 0)
        p.insert(QStringLiteral("precision"),
                 qint64(std::floor(100.0 * double(json::int_of(p, QStringLiteral("aciertos"))) /
                                       double(answers) +
                                   0.5)));
    // The posicion key is present only for a position above zero, so readers must allow for its
    // absence.
    const int place = position(identity);
    if (place > 0)
        p.insert(QStringLiteral("posicion"), place);
    return p;
}
