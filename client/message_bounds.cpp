/*
 * Checks a server message in two passes. walk() first goes through the whole tree with the general
 * limits; then the rules listed for the message's type are applied one by one, to the message
 * itself or to the objects under one of its keys. The first broken bound ends the check, and its
 * description travels back up as a string, with "" meaning that nothing was broken. The test for
 * resume tokens stands apart from both passes.
 */
#include "client/message_bounds.h"

#include "net/wire.h"
#include "net/wire_limits.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QStringList>

#include <cmath>

namespace {

using L = WireLimits;

// One bound on one key of a message, or of each object under `inner` (an object, or every
// object of a list) when it is set.
struct Rule {
    // Text counts characters, Whole compares a number with both ends, List counts the elements of
    // an array or the keys of an object, and OneOf looks the value up in `allowed`. `low` matters
    // to Whole alone.
    enum class Kind { Text, Whole, List, OneOf };
    Kind kind;
    QLatin1String key;
    qint64 low = 0;
    qint64 high = 0;
    QLatin1String inner = {};
    QStringList allowed = {};
};

// `most` itself is still accepted. The length is QString's, in UTF-16 units, so an emoji outside
// the basic plane counts as two.
Rule text(QLatin1String key, int most, QLatin1String inner = {}) {
    return {Rule::Kind::Text, key, 0, most, inner};
}
// Both ends are accepted: a seat rule of -1..SEATS - 1 lets -1 through as well as the last seat,
// and refuses SEATS.
Rule whole(QLatin1String key, qint64 low, qint64 high, QLatin1String inner = {}) {
    return {Rule::Kind::Whole, key, low, high, inner};
}
// Bounds how many entries there are, not what they hold; the entries need rules of their own that
// name this key as `inner`.
Rule list(QLatin1String key, int most, QLatin1String inner = {}) {
    return {Rule::Kind::List, key, 0, most, inner};
}
// Takes no `inner`, so such a rule reads the top level of the message.
Rule one_of(QLatin1String key, const QStringList& allowed) {
    return {Rule::Kind::OneOf, key, 0, 0, {}, allowed};
}

namespace k = wire::key;

// Built on the first call and shared afterwards. Rules run in the order listed, so where a list
// has both a length rule and a name rule, the length comes first and an overlong list is refused
// before its entries are visited. Maintenance seconds may run from -1 to 7 * 24 * 3600 = 604800,
// one week.
const QHash<QString, QList<Rule>>& rules() {
    // Names of people and the seat-indexed lists, per table.
    static const QHash<QString, QList<Rule>> table = {
        {wire::type::WELCOME, {text(k::NAME, L::NAME), text(k::PLAYER_ID, L::CODE)}},
        {wire::type::ERROR, {text(k::CODE, L::CODE)}},
        {wire::type::QUEUED, {whole(k::PLAYERS, 0, L::SEATS), whole(k::WAITING, 0, L::SEATS)}},
        {wire::type::ROOM,
         {text(k::CODE, L::CODE), whole(k::SIZE, 0, L::SEATS), whole(k::MINIMUM, 0, L::SEATS),
          list(k::PLAYERS, L::SEATS), text(k::NAME, L::NAME, k::PLAYERS),
          list(k::STAMPS, L::STAMPS)}},
        {wire::type::LOADING,
         {list(k::PLAYERS, L::SEATS), text(k::NAME, L::NAME, k::PLAYERS),
          whole(k::YOUR_SEAT, -1, L::SEATS - 1)}},
        {wire::type::STATE,
         {list(k::PLAYERS, L::SEATS), text(k::NAME, L::NAME, k::PLAYERS),
          list(k::CARDS, L::DECK, k::PLAYERS), list(k::LEGENDARIES, L::DECK, k::PLAYERS),
          whole(k::YOUR_SEAT, -1, L::SEATS - 1), whole(k::TURN, -1, L::SEATS - 1),
          whole(k::DECK, 0, L::DECK), list(k::OPTIONS, L::OPTIONS, k::QUESTION),
          whole(k::TARGET, -1, L::SEATS - 1, k::ACTION)}},
        {wire::type::PVP_STATE,
         {list(k::PLAYERS, L::PVP_SEATS), text(k::NAME, L::NAME, k::PLAYERS),
          whole(k::YOUR_SEAT, -1, L::PVP_SEATS - 1), whole(k::DECK, 0, L::DECK),
          list(k::CATALOGUE, L::DECK), whole(k::ROUND, 0, L::ROUNDS),
          whole(k::ROUNDS, 0, L::ROUNDS), list(QLatin1String("mano"), L::HAND),
          list(QLatin1String("mano_rival"), L::HAND),
          whole(QLatin1String("cartas_rival"), 0, L::HAND)}},
        {wire::type::EVENT, {whole(k::PLAYER, -1, L::SEATS - 1), list(k::PLAYERS, L::SEATS)}},
        {wire::type::PVP_EVENT,
         {whole(k::PLAYER, -1, L::PVP_SEATS - 1), list(k::PLAYERS, L::PVP_SEATS)}},
        {wire::type::EMOTE, {whole(k::PLAYER, -1, L::SEATS - 1), text(k::NAME, L::NAME)}},
        {wire::type::CHAT,
         {text(k::NAME, L::NAME), text(k::TEXT, L::CHAT_LINE), whole(k::PHRASE, 1, L::PHRASES)}},
        {wire::type::MOVE, {text(k::NAME, L::NAME)}},
        {wire::type::STAMP, {text(k::NAME, L::NAME)}},
        {wire::type::INVITATION, {text(k::NAME, L::NAME)}},
        {wire::type::NAME_CHANGED, {text(k::NAME, L::NAME)}},
        {wire::type::PLAZA,
         {list(k::PLAYERS, L::PLAZA), text(k::NAME, L::NAME, k::PLAYERS),
          whole(k::CAPACITY, 0, L::PLAZA)}},
        {wire::type::PLAZA_ARRIVAL, {text(k::NAME, L::NAME, k::PLAYER)}},
        {wire::type::PLAZA_DEPARTURE, {text(k::NAME, L::NAME)}},
        {wire::type::PLAZA_MOVE, {text(k::NAME, L::NAME)}},
        {wire::type::PLAZA_INVITATION,
         {text(k::NAME, L::NAME), whole(k::SECONDS, 0, qint64(L::INVITE_SECONDS))}},
        {wire::type::PLAZA_PAIR_DECLINED, {text(k::NAME, L::NAME)}},
        {wire::type::PLAZA_VIRUS, {list(k::VIRUS, L::VIRUSES)}},
        {wire::type::PLAZAS, {whole(k::CAPACITY, 0, L::PLAZA)}},
        {wire::type::RANKING,
         {one_of(k::SCOPE, {"global", "nacional", "instituciones"}), text(k::COUNTRY, L::CODE),
          text(k::YOUR_LEAGUE, L::CODE),
          list(k::PLAYERS, L::RANKING_ROWS), list(k::INSTITUTIONS, L::RANKING_ROWS),
          text(k::NAME, L::NAME, k::PLAYERS)}},
        {wire::type::FRIENDS,
         {list(k::FRIENDS, L::FRIENDS), list(k::REQUESTS, L::REQUESTS),
          list(k::BLOCKED, L::BLOCKED), text(k::NAME, L::NAME, k::FRIENDS),
          text(k::NAME, L::NAME, k::REQUESTS)}},
        {wire::type::FRIEND_REQUEST, {text(k::NAME, L::NAME)}},
        {wire::type::SHOP, {list(QLatin1String("items"), L::SHOP_ITEMS)}},
        {wire::type::CAREER,
         {list(QLatin1String("historial"), L::HISTORY, k::CAREER),
          list(k::CARDS, L::DECK, k::CAREER), list(QLatin1String("vectores"), L::DECK, k::CAREER)}},
        {wire::type::MAINTENANCE, {whole(k::SECONDS, -1, 7 * 24 * 3600)}},
        {wire::type::FRIEND_REQUEST_SENT, {text(k::NAME, L::NAME)}},
        {wire::type::REPORT_SENT, {text(k::NAME, L::NAME)}},
        {wire::type::BLOCK_DONE, {text(k::NAME, L::NAME)}},
    };
    return table;
}

// Compares as doubles, so a huge value such as 1e300 is refused without a cast to an integer type
// that cannot hold it.
bool is_whole_in(const QJsonValue& v, qint64 low, qint64 high) {
    const double d = v.toDouble();
    return std::isfinite(d) && d >= double(low) && d <= double(high);
}

// "" when the value under the rule's key keeps the rule (or is absent or of another kind,
// which the routing reads as the key's default).
QString keep(const Rule& rule, const QJsonObject& m) {
    // An absent key gives an undefined value, which is no string, number, array or object, so the
    // first three kinds let it pass.
    const QJsonValue v = m.value(rule.key);
    switch (rule.kind) {
    case Rule::Kind::Text:
        if (v.isString() && v.toString().size() > rule.high)
            return QStringLiteral("texto \"%1\" de %2 caracteres").arg(rule.key).arg(v.toString().size());
        break;
    case Rule::Kind::Whole:
        if (v.isDouble() && !is_whole_in(v, rule.low, rule.high))
            return QStringLiteral("\"%1\" fuera de %2..%3").arg(rule.key).arg(rule.low).arg(rule.high);
        break;
    case Rule::Kind::List:
        if (v.isArray() && v.toArray().size() > rule.high)
            return QStringLiteral("lista \"%1\" de %2").arg(rule.key).arg(v.toArray().size());
        // The same key may carry an object in place of an array; its keys are then counted against
        // the same limit.
        if (v.isObject() && v.toObject().size() > rule.high)
            return QStringLiteral("\"%1\" de %2 claves").arg(rule.key).arg(v.toObject().size());
        break;
    case Rule::Kind::OneOf:
        // Stricter than the other kinds: only an absent key passes unexamined. A present value
        // that is not a string reads as "" here and is refused unless "" is among the allowed
        // ones.
        if (m.contains(rule.key) && !rule.allowed.contains(v.toString()))
            return QStringLiteral("\"%1\" desconocido").arg(rule.key);
        break;
    }
    return {};
}

QString apply(const Rule& rule, const QJsonObject& m) {
    // Without an `inner` key the rule is about the message itself.
    if (rule.inner.size() == 0)
        return keep(rule, m);
    // A single object under `inner` is checked directly, as with the question of a state message;
    // otherwise the value is taken as a list.
    const QJsonValue inner = m.value(rule.inner);
    if (inner.isObject())
        return keep(rule, inner.toObject());
    // A missing or differently typed `inner` turns into an empty array and breaks nothing. An
    // entry that is not an object turns into an empty object, in which the rule finds no key to
    // judge.
    for (const QJsonValue& item : inner.toArray()) {
        const QString broken = keep(rule, item.toObject());
        if (!broken.isEmpty())
            return broken;
    }
    return {};
}

// The general bounds, over the whole message.
QString walk(const QJsonValue& v, int depth) {
    // The message is at depth 0 and each array or object adds one, so in {"a": [5]} the 5 is at
    // depth 2. Testing before going down also limits the recursion: a value at MAX_DEPTH is
    // accepted, one level deeper is not.
    if (depth > L::MAX_DEPTH)
        return QStringLiteral("anidado más de %1 niveles").arg(L::MAX_DEPTH);
    if (v.isString() && v.toString().size() > L::MAX_TEXT)
        return QStringLiteral("texto de %1 caracteres").arg(v.toString().size());
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        // The size is tested before the loop, so an oversized list costs no walk through its
        // items.
        if (a.size() > L::MAX_LIST)
            return QStringLiteral("lista de %1").arg(a.size());
        for (const QJsonValue& item : a) {
            const QString broken = walk(item, depth + 1);
            if (!broken.isEmpty())
                return broken;
        }
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.size() > L::MAX_KEYS)
            return QStringLiteral("objeto de %1 claves").arg(o.size());
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Keys are text from the server too, and walk() on the value would not see them.
            if (it.key().size() > L::MAX_TEXT)
                return QStringLiteral("clave de %1 caracteres").arg(it.key().size());
            const QString broken = walk(it.value(), depth + 1);
            if (!broken.isEmpty())
                return broken;
        }
    }
    return {};
}

} // namespace

QString MessageBounds::check(const QJsonObject& message) {
    // A welcome's resume token is the network client's to judge: an unusable one is dropped
    // there, and the welcome itself still counts.
    QJsonObject general = message;
    // Only the copy loses the token; the rules below still read the original message.
    if (message.value(wire::TYPE).toString() == wire::type::WELCOME)
        general.remove(wire::key::TOKEN);
    QString broken = walk(general, 0);
    if (!broken.isEmpty())
        return broken;
    // A type that the table lacks yields an empty list, so the general pass alone decides.
    const QList<Rule> own = rules().value(message.value(wire::TYPE).toString());
    for (const Rule& rule : own) {
        broken = apply(rule, message);
        if (!broken.isEmpty())
            return broken;
    }
    return {};
}

bool MessageBounds::usable_token(const QString& token) {
    // The length is settled first, which also refuses an empty token; the loop then accepts
    // hexadecimal digits in either case.
    if (token.size() != L::TOKEN)
        return false;
    for (const QChar c : token)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}
