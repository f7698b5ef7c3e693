// Calendar events, the event gift, league titles, the season pass, the weekly shop and
// purchases with bits.
#include "server/lobby_server.h"

#include <cmath>

#include "core/cosmetics.h"
#include "core/json_util.h"
#include "net/wire.h"
#include "net/ranking.h"
#include "server/stats_store.h"

namespace {
const QString K_ITEMS = QStringLiteral("items");

// Rounds to the nearest second: 59.6 becomes 60, where a plain cast would give 59.
qint64 whole_seconds(double seconds) {
    return qint64(std::llround(seconds));
}
} // namespace

void LobbyServer::_register_economy_handlers(HandlerTable& table) {
    table.insert(wire::type::SHOP, &LobbyServer::_on_shop);
    table.insert(wire::type::PASS, &LobbyServer::_on_pass);
    table.insert(wire::type::BUY, &LobbyServer::_on_buy);
    table.insert(wire::type::BUY_PASS, &LobbyServer::_on_buy_pass);
    table.insert(wire::type::OPEN_GIFT, &LobbyServer::_on_open_gift);
}

// ---- calendar ----

QStringList LobbyServer::_current_events() const {
    return Cosmetics::active_events(event_clock());
}

void LobbyServer::_check_events() {
    const double now = event_clock();
    // A negative _events_checked means no check has run yet. The absolute difference matters when
    // the clock is set back: a signed one would stay below the limit, and block checks, until the
    // old time was reached again.
    if (_events_checked >= 0.0 && std::fabs(now - _events_checked) < EVENTS_CHECK_EVERY)
        return;
    const bool first = _events_checked < 0.0;
    _events_checked = now;
    const QStringList active = Cosmetics::active_events(now);
    if (active == _events && !first)
        return;
    _events = active;
    // After a start clients learn the events from the greeting.
    if (first)
        return;
    const QJsonObject message{{wire::TYPE, wire::type::EVENTS},
                              {wire::key::EVENTS, QJsonArray::fromStringList(active)}};
    // The ids are collected first, so the walk over _peers is finished before any send and a peer
    // removed during one cannot break the iteration.
    QList<int> greeted;
    for (const auto& [id, p] : _peers)
        if (p.greeted())
            greeted.append(id);
    for (int id : greeted)
        send(id, message);
}

// ---- event gift ----

QStringList LobbyServer::_event_gifts(const QString& identity) {
    // Walks the whole catalogue for each active event; for an event "x" the items with origin
    // "regalo:x" match. Only those for which give() answers true are listed, and _on_open_gift()
    // reads an empty list as no gift to open.
    QStringList given;
    for (const QString& event : _current_events()) {
        const QString origin = QStringLiteral("regalo:") + event;
        for (const CosmeticItem& item : Cosmetics::CATALOG) {
            const QString id = QString::fromLatin1(item.id);
            if (QLatin1String(item.origen) == origin && stats->give(identity, id))
                given.append(id);
        }
    }
    return given;
}

void LobbyServer::_send_gifts(int connection, const QStringList& gifts) {
    if (gifts.isEmpty())
        return;
    send(connection,
         {{wire::TYPE, wire::type::GIFT}, {K_ITEMS, QJsonArray::fromStringList(gifts)}});
    _send_profile(connection);
}

void LobbyServer::_on_open_gift(int connection, const QJsonObject&) {
    // Checked before _event_gifts(), which hands the items over at once and not just looks them
    // up.
    if (!plazas.has(connection)) {
        _error(connection, QStringLiteral("fuera_de_plaza"));
        return;
    }
    const QStringList given = _event_gifts(_peer(connection)->identity());
    if (given.isEmpty()) {
        _error(connection, QStringLiteral("sin_regalo"));
        return;
    }
    _send_gifts(connection, given);
}

// ---- ranked changes, league titles, pass ----

void LobbyServer::apply_ranked(const QString& identity, int change) {
    if (identity.isEmpty())
        return;
    // Recorded first, because _league_titles() below reads the account back to work out the
    // league.
    stats->apply_ranked(identity, change);
    const int season = Cosmetics::season_at(event_clock());
    // Only gains feed the pass: +25 adds 25 points, while -25 takes none away. A season of 0 or
    // less means none is running. The points go in before _sync_pass(), so that it counts them.
    if (change > 0 && season > 0) {
        stats->add_pass_pts(identity, season, change);
        _sync_pass(identity, true);
    }
    _send_league_titles(identity, _league_titles(identity));
}

QStringList LobbyServer::_league_titles(const QString& identity) {
    QStringList given;
    if (identity.isEmpty())
        return given;
    const QJsonObject account = stats->account(identity);
    // A zero or absent count stops here, so the 0 read from an absent pr_max is not turned into a
    // league and its titles.
    if (account.value(QStringLiteral("clasificadas")).toInteger() <= 0)
        return given;
    const QString best = Ranking::league(account.value(QStringLiteral("pr_max")).toInteger());
    for (const QString& id : Cosmetics::league_titles(best, Ranking::league_names()))
        if (stats->give(identity, id))
            given.append(id);
    return given;
}

void LobbyServer::_send_league_titles(const QString& identity, const QStringList& titles) {
    // The account may have no connection now. Its titles were already given by the caller, so only
    // the messages are left out.
    const Peer* p = _peer_of(identity);
    if (titles.isEmpty() || p == nullptr)
        return;
    // Copied so that `p` is not read again once send() has run.
    const int connection = p->id;
    send(connection, {{wire::TYPE, wire::type::LEAGUE_TITLE},
                      {K_ITEMS, QJsonArray::fromStringList(titles)}});
    _send_profile(connection);
}

void LobbyServer::_sync_pass(const QString& identity, bool notify) {
    // The rewards are handed out whatever `notify` says; it only decides whether the player is
    // told.
    const QJsonObject given = stats->sync_pass(identity, Cosmetics::season_at(event_clock()));
    const QJsonArray items = given.value(K_ITEMS).toArray();
    const qint64 bits = given.value(QStringLiteral("bits")).toInteger();
    // Either part alone is worth a message: items without bits, or bits without items.
    if (!notify || (items.isEmpty() && bits <= 0))
        return;
    if (const Peer* p = _peer_of(identity))
        send(p->id, {{wire::TYPE, wire::type::PRIZES}, {K_ITEMS, items}, {wire::key::BITS, bits}});
}

// ---- shop ----

QJsonObject LobbyServer::_shop_listing(const QString& identity) const {
    // One clock reading serves the items, the countdown and the event, so a listing made just as
    // the shop changes does not mix two weeks.
    const double now = event_clock();
    QJsonArray items;
    for (const QString& id : Cosmetics::shop(now))
        items.append(QJsonObject{
            {wire::key::ID, id},
            {wire::key::PRICE, Cosmetics::price(id)},
            {QStringLiteral("rareza"), Cosmetics::rarity(id)},
            {QStringLiteral("lo_tienes"), stats->owns(identity, id)},
            {wire::key::SECTION, Cosmetics::origin(id).startsWith(QStringLiteral("evento:"))
                                     ? QStringLiteral("evento")
                                     : QStringLiteral("semana")}});
    const QStringList events = Cosmetics::active_events(now);
    // The change is sent as seconds left, so the client's own clock does not matter. When several
    // events are active only the first is named, and with none the field is "".
    return {{wire::TYPE, wire::type::SHOP},
            {K_ITEMS, items},
            {wire::key::CHANGES_IN, whole_seconds(Cosmetics::shop_changes_at(now) - now)},
            {wire::key::EVENT, events.isEmpty() ? QString() : events.first()}};
}

void LobbyServer::_on_shop(int connection, const QJsonObject&) {
    send(connection, _shop_listing(_peer(connection)->identity()));
}

void LobbyServer::_on_buy(int connection, const QJsonObject& message) {
    if (maintenance_at > 0.0) {
        _error(connection, QStringLiteral("mantenimiento_tienda"));
        return;
    }
    const QString identity = _peer(connection)->identity();
    const QString id = json::text_of(message.value(wire::key::ID));
    // The id comes from the client, perhaps from a listing sent before the shop changed, so it is
    // checked against what is on sale now. Only such an id reaches price() below.
    if (!Cosmetics::shop(event_clock()).contains(id)) {
        _error(connection, QStringLiteral("no_en_tienda"));
        return;
    }
    if (stats->owns(identity, id)) {
        _error(connection, QStringLiteral("ya_lo_tienes"));
        return;
    }
    // The last check, and the one that takes the bits: every refusal above it costs nothing, and
    // the item is given only once the payment went through.
    if (!stats->spend_bits(identity, Cosmetics::price(id))) {
        _error(connection, QStringLiteral("bits_insuficientes"));
        return;
    }
    stats->give(identity, id);
    _send_profile(connection);
    send(connection, {{wire::TYPE, wire::type::PURCHASE}, {wire::key::ID, id}});
    // Sent again so that the bought item now shows as owned.
    send(connection, _shop_listing(identity));
}

// ---- pass ----

QJsonObject LobbyServer::_pass_info() const {
    const double now = event_clock();
    const int season = Cosmetics::season_at(now);
    // Before the first season the rewards of season 1 are shown: qMax(1, 0) gives 1.
    QJsonObject info{{wire::TYPE, wire::type::PASS},
                     {wire::key::SEASON, season},
                     {QStringLiteral("por_nivel"), Cosmetics::PTS_PER_LEVEL},
                     {wire::key::LEVELS, Cosmetics::LEVELS},
                     {wire::key::PRICE, Cosmetics::PASS_PRICE},
                     {wire::key::REWARDS, Cosmetics::rewards_message(qMax(1, season))}};
    if (season > 0) {
        // A season ends when the next one starts, so season 2 counts down to the start of season
        // 3.
        info.insert(wire::key::ENDS_IN, whole_seconds(Cosmetics::season_start(season + 1) - now));
        return info;
    }
    const double start = Cosmetics::season_start(1);
    // A start that is not finite has no countdown, and llround() gives no meaningful result for
    // it, so the client is told "soon" instead.
    if (std::isfinite(start))
        info.insert(wire::key::STARTS_IN, whole_seconds(start - now));
    else
        info.insert(wire::key::SOON, true);
    return info;
}

void LobbyServer::_on_pass(int connection, const QJsonObject&) {
    send(connection, _pass_info());
}

void LobbyServer::_on_buy_pass(int connection, const QJsonObject&) {
    if (maintenance_at > 0.0) {
        _error(connection, QStringLiteral("mantenimiento_tienda"));
        return;
    }
    const QString identity = _peer(connection)->identity();
    // Read once, so that the check for an earlier purchase and the paid mark are about the same
    // season.
    const int season = Cosmetics::season_at(event_clock());
    if (season <= 0) {
        _error(connection, QStringLiteral("sin_temporada"));
        return;
    }
    if (stats->pass_progress(identity, season).value(QStringLiteral("pagado")).toBool()) {
        _error(connection, QStringLiteral("ya_lo_tienes"));
        return;
    }
    if (!stats->spend_bits(identity, Cosmetics::PASS_PRICE)) {
        _error(connection, QStringLiteral("bits_insuficientes"));
        return;
    }
    // Marked paid before the sync, so that _sync_pass() works on a paid pass. The profile goes out
    // after both and so reflects the prizes.
    stats->set_pass_paid(identity, season);
    _sync_pass(identity, true);
    _send_profile(connection);
    send(connection, {{wire::TYPE, wire::type::PURCHASE}, {wire::key::ID, QStringLiteral("pase")}});
}
