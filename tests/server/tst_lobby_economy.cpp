/*
 * Checks what players can earn and buy, using a lobby inside the test process and a clock set by
 * hand. Tests set unix_now, greet a player, send requests, then compare the messages with the
 * stored account. The date of season one belongs to Cosmetics and not to a lobby, so it outlives
 * each harness and has to be reset between tests. Answers are often compared as an ordered list of
 * types, so the order of the messages is part of what is checked.
 */
#include <QtTest>

#include "core/cosmetics.h"
#include "server/stats_store.h"
#include "server/support/lobby_harness.h"

// Calendar events, the gift, league titles, the pass, the shop and purchases, with fake clocks.
class TestLobbyEconomy : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function, even a failed one. Without it a season set by
    // one test would still be running in the next.
    void cleanup() { Cosmetics::set_season_one({}); }
    void shop_listing_and_purchases();
    void purchases_refused_during_maintenance();
    void pass_without_and_with_a_season();
    void paid_track_gives_every_reached_reward_at_once();
    void ranked_wins_add_pass_points_and_titles_once();
    void gift_once_per_event_and_only_in_the_plaza();
    void events_announced_when_they_change();

private:
    // Lies 13 days and 18 hours before the other date, and serves as a moment with no event.
    static constexpr double DEC_1 = 1796126400.0;       // 2026-12-01 12:00 UTC
    static constexpr double XMAS_STARTS = 1797314400.0; // 2026-12-15 00:00 at UTC-6
    // The token check is answered by the test itself, so the player is greeted only after the
    // third call; the order cannot change.
    static void greet(LobbyHarness& h, int connection, const QString& uid) {
        h.connect(connection);
        h.hello_token(connection, QStringLiteral("tok-") + uid);
        h.answer_verify(true, uid, QStringLiteral("Ana"));
    }
    // Reads the balance the client was last told, not the stored one, so it needs an earlier
    // "perfil" message.
    static qint64 bits(LobbyHarness& h, int connection) {
        return h.last(connection, "perfil").value("perfil").toObject().value("bits").toInteger();
    }
};

void TestLobbyEconomy::shop_listing_and_purchases() {
    LobbyHarness h(true);
    h.unix_now = DEC_1;
    greet(h, 1, "uid-a");
    h.send(1, {{"t", "tienda"}});
    const QJsonObject shop = h.last(1, "tienda");
    const QJsonArray items = shop.value("items").toArray();
    QCOMPARE(items.size(), Cosmetics::SHOP_SIZE);
    QCOMPARE(shop.value("evento").toString(), QString());
    // The message gives seconds left and not a date, rounded to a whole number.
    QCOMPARE(shop.value("cambia_en").toInteger(),
             qint64(std::llround(Cosmetics::shop_changes_at(DEC_1) - DEC_1)));
    const QJsonObject first = items.at(0).toObject();
    for (const char* key : {"id", "precio", "rareza", "lo_tienes", "seccion"})
        QVERIFY2(first.contains(key), key);
    QCOMPARE(first.value("seccion").toString(), QString("semana"));

    const QString id = first.value("id").toString();
    const int price = first.value("precio").toInt();
    // One bit short of the price first, then exactly the price: the refusal must take nothing, and
    // the purchase must leave 0.
    h->stats->add_bits("uid-a", price - 1);
    h.send(1, {{"t", "comprar"}, {"id", id}});
    QCOMPARE(h.errors(1).last(), QString("bits_insuficientes"));
    QCOMPARE(h->stats->bits("uid-a"), qint64(price - 1));
    h->stats->add_bits("uid-a", 1);
    h.clear_sent();
    h.send(1, {{"t", "comprar"}, {"id", id}});
    QCOMPARE(h.types(1), (QStringList{"perfil", "compra", "tienda"}));
    QCOMPARE(bits(h, 1), 0);
    QCOMPARE(h.last(1, "compra").value("id").toString(), id);
    QVERIFY(
        h.last(1, "tienda").value("items").toArray().at(0).toObject().value("lo_tienes").toBool());
    // The balance is 0 by now, so owning the item is reported ahead of lacking the bits.
    h.send(1, {{"t", "comprar"}, {"id", id}});
    QCOMPARE(h.errors(1).last(), QString("ya_lo_tienes"));
    // An item no longer (or never) on offer.
    QString absent;
    // Looks for an item that exists in the pool but is not on offer today; the last such item is
    // used.
    for (const QString& other : Cosmetics::shop_pool())
        if (!Cosmetics::shop(DEC_1).contains(other))
            absent = other;
    h.send(1, {{"t", "comprar"}, {"id", absent}});
    QCOMPARE(h.errors(1).last(), QString("no_en_tienda"));
}

void TestLobbyEconomy::purchases_refused_during_maintenance() {
    LobbyHarness h(true);
    h.unix_now = DEC_1;
    greet(h, 1, "uid-a");
    h->stats->add_bits("uid-a", 5000);
    // The maintenance is still ten minutes away, and purchases are already refused.
    h->set_maintenance(DEC_1 + 600);
    // The item does not exist and no season is set, yet both answers name the maintenance, so that
    // check comes first. The 5000 bits rule out a refusal for lack of money.
    h.send(1, {{"t", "comprar"}, {"id", "nada:nada"}});
    h.send(1, {{"t", "comprar_pase"}});
    QCOMPARE(h.errors(1), (QStringList{"mantenimiento_tienda", "mantenimiento_tienda"}));
    QCOMPARE(h->stats->bits("uid-a"), qint64(5000));
}

void TestLobbyEconomy::pass_without_and_with_a_season() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a");
    h.send(1, {{"t", "pase"}});
    QJsonObject pass = h.last(1, "pase");
    // The default -1 tells a missing field from the real 0, which here means no season.
    QCOMPARE(pass.value("temporada").toInt(-1), 0);
    QCOMPARE(pass.value("pronto").toBool(), true);
    QCOMPARE(pass.value("por_nivel").toInt(), 40);
    QCOMPARE(pass.value("niveles").toInt(), 75);
    QCOMPARE(pass.value("precio").toInt(), 1000);
    QVERIFY(pass.value("premios").toObject().contains("netcoins"));
    h.send(1, {{"t", "comprar_pase"}});
    QCOMPARE(h.errors(1).last(), QString("sin_temporada"));

    Cosmetics::set_season_one(Cosmetics::parse_date("2026-06-01"));
    h.send(1, {{"t", "pase"}});
    pass = h.last(1, "pase");
    QVERIFY(!pass.contains("pronto"));
    // With a date set, the pass counts down the seconds to the start of season 1.
    QCOMPARE(pass.value("empieza_en").toInteger(),
             qint64(std::llround(Cosmetics::season_start(1) - h.unix_now)));
    h.unix_now = Cosmetics::season_start(1) + 10;
    h.send(1, {{"t", "pase"}});
    pass = h.last(1, "pase");
    QCOMPARE(pass.value("temporada").toInt(), 1);
    // A season ends when the next one starts, so ten seconds in, the time left is the full length
    // minus 10.
    QCOMPARE(pass.value("termina_en").toInteger(),
             qint64(std::llround(Cosmetics::season_start(2) - h.unix_now)));
    const QJsonObject rewards = pass.value("premios").toObject();
    for (const char* key : {"gratis", "pagado", "netcoins"})
        QVERIFY2(rewards.contains(key), key);
}

void TestLobbyEconomy::paid_track_gives_every_reached_reward_at_once() {
    Cosmetics::set_season_one(Cosmetics::parse_date("2026-06-01"));
    LobbyHarness h(true);
    h.unix_now = Cosmetics::season_start(1) + 100;
    greet(h, 1, "uid-a");
    // The pass costs 1000, so 999 must be refused and left untouched.
    h->stats->add_bits("uid-a", 999);
    h.send(1, {{"t", "comprar_pase"}});
    QCOMPARE(h.errors(1).last(), QString("bits_insuficientes"));
    QCOMPARE(h->stats->bits("uid-a"), qint64(999));

    // Gives the points of 30 levels before the purchase, so there are paid rewards waiting to be
    // handed over together.
    h->stats->add_pass_pts("uid-a", 1, 30 * Cosmetics::PTS_PER_LEVEL);
    h->stats->sync_pass("uid-a", 1); // the free track is already paid out
    h->stats->add_bits("uid-a", 1);
    h.clear_sent();
    h.send(1, {{"t", "comprar_pase"}});
    QCOMPARE(h.types(1), (QStringList{"premios", "perfil", "compra"}));
    const QJsonObject prizes = h.last(1, "premios");
    QStringList expected;
    for (auto it = Cosmetics::rewards(1).pagado.cbegin(); it != Cosmetics::rewards(1).pagado.cend();
         ++it)
        if (it.key() <= 30)
            expected << it.value();
    QStringList got;
    for (const QJsonValue& v : prizes.value("items").toArray())
        got << v.toString();
    QCOMPARE(got, expected);
    qint64 coins = 0;
    const CoinTracks tracks = Cosmetics::netcoins(1);
    for (auto it = tracks.pagado.cbegin(); it != tracks.pagado.cend(); ++it)
        if (it.key() <= 30)
            coins += it.value();
    QCOMPARE(prizes.value("bits").toInteger(), coins);
    QCOMPARE(h.last(1, "compra").value("id").toString(), QString("pase"));
    h.send(1, {{"t", "comprar_pase"}});
    QCOMPARE(h.errors(1).last(), QString("ya_lo_tienes"));
}

void TestLobbyEconomy::ranked_wins_add_pass_points_and_titles_once() {
    Cosmetics::set_season_one(Cosmetics::parse_date("2026-06-01"));
    LobbyHarness h(true);
    h.unix_now = Cosmetics::season_start(1) + 100;
    greet(h, 1, "uid-a");
    h.clear_sent();
    // Goes through the lobby and not straight to the stats store, because the titles are announced
    // to the connected player.
    h->apply_ranked("uid-a", 25);
    QCOMPARE(h->stats->pass_progress("uid-a", 1).value("pts").toInteger(), 25);
    h->apply_ranked("uid-a", -10);
    // A loss takes no pass points: they stay at 25 after the -10.
    QCOMPARE(h->stats->pass_progress("uid-a", 1).value("pts").toInteger(), 25);
    const QStringList bronze = {"nombre:liga_bronce", "color:bronce"};
    QCOMPARE(h.of_type(1, "titulo_liga").size(), 1);
    QCOMPARE(h.last(1, "titulo_liga").value("items").toArray(), QJsonArray::fromStringList(bronze));

    // The changes now add up to 25 - 10 + 750 = 765, which passes two leagues in one step; both
    // sets of titles come in a single message, the lower league first.
    h->apply_ranked("uid-a", 750);
    QCOMPARE(h.last(1, "titulo_liga").value("items").toArray(),
             QJsonArray::fromStringList(
                 {"nombre:liga_plata", "color:plata", "nombre:liga_oro", "color:oro"}));
    // The PR falls: nothing is taken and nothing given again.
    h->apply_ranked("uid-a", -700);
    // At 65 in total there is no third message, and the gold colour is still owned.
    QCOMPARE(h.of_type(1, "titulo_liga").size(), 2);
    QVERIFY(h->stats->owns("uid-a", "color:oro"));
}

void TestLobbyEconomy::gift_once_per_event_and_only_in_the_plaza() {
    LobbyHarness h(true);
    h.unix_now = XMAS_STARTS + 3600;
    greet(h, 1, "uid-a");
    // Refused outside the plaza without using up the gift, which is opened below.
    h.send(1, {{"t", "abrir_regalo"}});
    QCOMPARE(h.errors(1).last(), QString("fuera_de_plaza"));
    h.send(1, {{"t", "plaza_entrar"}});
    h.clear_sent();
    h.send(1, {{"t", "abrir_regalo"}});
    QCOMPARE(h.types(1), (QStringList{"regalo", "perfil"}));
    QVERIFY(h.last(1, "regalo").value("items").toArray().contains(QJsonValue("accesorio:santa")));
    h.send(1, {{"t", "abrir_regalo"}});
    QCOMPARE(h.errors(1).last(), QString("sin_regalo"));
    // Outside every event there is nothing to open.
    h.unix_now = DEC_1;
    // The same error covers a gift already opened and a date without an event.
    h.send(1, {{"t", "abrir_regalo"}});
    QCOMPARE(h.errors(1).last(), QString("sin_regalo"));
}

void TestLobbyEconomy::events_announced_when_they_change() {
    LobbyHarness h(true);
    h.unix_now = XMAS_STARTS - 20;
    greet(h, 1, "uid-a");
    // Nothing has changed yet, 19 s before the start, so nothing is announced.
    h.advance(1.0);
    QVERIFY(h.of_type(1, "eventos").isEmpty());
    // Now 36 s have passed, 16 s into the event: one message is due, however many steps the clock
    // took.
    h.advance(35.0, 1.0);
    const QList<QJsonObject> sent = h.of_type(1, "eventos");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("eventos").toArray(), QJsonArray{"navidad"});
    h.advance(120.0, 1.0);
    QCOMPARE(h.of_type(1, "eventos").size(), 1);
}

QTEST_GUILESS_MAIN(TestLobbyEconomy)
#include "tst_lobby_economy.moc"
