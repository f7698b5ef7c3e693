/*
 * Checks the season pass: how points become levels and what each level gives on the paid and the
 * free track. Items and coins are kept in separate tables over the same levels, so the tests read
 * both together to see that no paid level is left empty or filled twice. rewards_message presents
 * the same tables as JSON. Season 1 has rewards, and the other seasons tried here answer with
 * empty results.
 */
#include "core/cosmetics.h"

#include <QSet>
#include <QtTest>

// Season pass levels and the rewards of its two tracks.
class TestCosmeticsPass : public QObject {
    Q_OBJECT

private slots:
    void levels_data();
    void levels();
    void unlocked_data();
    void unlocked();
    void coins_unlocked_data();
    void coins_unlocked();
    void season_one_tracks_hold_every_pass_item_once();
    void later_seasons_have_no_rewards();
    void rewards_message();
};

void TestCosmeticsPass::levels_data() {
    QTest::addColumn<qint64>("points");
    QTest::addColumn<int>("level");
    QTest::newRow("39") << qint64(39) << 0;
    // A level takes 40 points and the division rounds down: 79 points are still level 1, and 3000
    // points are level 75.
    QTest::newRow("40") << qint64(40) << 1;
    QTest::newRow("79") << qint64(79) << 1;
    QTest::newRow("negative") << qint64(-5) << 0;
    QTest::newRow("last level") << qint64(3000) << 75;
    QTest::newRow("not capped") << qint64(4000) << 100;
    // 2 to the power of 50 divided by 40 is about 28 million million, far more than an int holds,
    // so the result is held at the largest int.
    QTest::newRow("huge") << (qint64(1) << 50) << std::numeric_limits<int>::max();
}

void TestCosmeticsPass::levels() {
    QFETCH(qint64, points);
    QFETCH(int, level);
    QCOMPARE(Cosmetics::level(points), level);
}

void TestCosmeticsPass::unlocked_data() {
    QTest::addColumn<int>("season");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("level 10 free") << 1 << 10 << false << QStringList{"color:lunares"};
    // Paying adds to the free track, whose items come first. At level 10 that makes seven items:
    // the free one of level 10 and the paid ones of levels 2, 4, 6, 8, 9 and 10, since paid levels
    // 1, 3, 5 and 7 give coins.
    QTest::newRow("level 10 paid")
        << 1 << 10 << true
        << QStringList{"color:lunares", "emote:wifi",           "color:cebra", "nombre:escarcha",
                       "fondo:ciudad",  "color:cian_brillante", "pose:pizza"};
    QTest::newRow("level 0") << 1 << 0 << true << QStringList{};
    QTest::newRow("level 12 free")
        << 1 << 12 << false << QStringList{"color:lunares", "pose:enamorado"};
    QTest::newRow("season 2") << 2 << 75 << true << QStringList{};
    QTest::newRow("season 0") << 0 << 75 << true << QStringList{};
}

void TestCosmeticsPass::unlocked() {
    QFETCH(int, season);
    QFETCH(int, level);
    QFETCH(bool, paid);
    QFETCH(QStringList, items);
    QCOMPARE(Cosmetics::unlocked(season, level, paid), items);
}

void TestCosmeticsPass::coins_unlocked_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QStringList>("keys"); // every key credited, when listed
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("bits");
    // Keys join the track and the level, as in pagado:3. The free levels give 10 + 10 + 20 + 10 =
    // 50 and the paid ones 20 + 10 + 20 + 10 = 60, which makes 110.
    QTest::newRow("level 10 paid")
        << 10 << true << QStringList{"gratis:2", "gratis:4", "gratis:6", "gratis:8",
                                     "pagado:1", "pagado:3", "pagado:5", "pagado:7"}
        << 8 << 10 + 10 + 20 + 10 + 20 + 10 + 20 + 10;
    QTest::newRow("level 10 free")
        << 10 << false << QStringList{"gratis:2", "gratis:4", "gratis:6", "gratis:8"} << 4 << 50;
    QTest::newRow("level 1 free") << 1 << false << QStringList{} << 0 << 0;
    QTest::newRow("level 1 paid") << 1 << true << QStringList{"pagado:1"} << 1 << 20;
    // Levels past the last one add nothing, so 200 gives both tracks in full: 15 paid and 13 free
    // entries. With an empty key list only the count and the sum are checked.
    QTest::newRow("everything") << 200 << true << QStringList{} << 28 << 800;
}

void TestCosmeticsPass::coins_unlocked() {
    QFETCH(int, level);
    QFETCH(bool, paid);
    QFETCH(QStringList, keys);
    QFETCH(int, count);
    QFETCH(int, bits);
    const QMap<QString, int> got = Cosmetics::netcoins_unlocked(1, level, paid);
    // The loop below finds missing keys but not extra ones, so the number of entries is compared
    // as well.
    QCOMPARE(got.size(), count);
    for (const QString& key : keys)
        QVERIFY2(got.contains(key), qPrintable(key));
    int sum = 0;
    for (int b : got)
        sum += b;
    QCOMPARE(sum, bits);
}

// Items and coins share out the levels: 60 + 15 fill the 75 paid levels, and 25 + 13 fill the 38
// levels that have a free reward.
void TestCosmeticsPass::season_one_tracks_hold_every_pass_item_once() {
    const PassTracks items = Cosmetics::rewards(1);
    const CoinTracks coins = Cosmetics::netcoins(1);
    QCOMPARE(items.pagado.size(), 60);
    QCOMPARE(items.gratis.size(), 25);
    QCOMPARE(coins.pagado.size(), 15);
    QCOMPARE(coins.gratis.size(), 13);
    // Every paid level from 1 to 75 has exactly one reward.
    for (int level = 1; level <= Cosmetics::LEVELS; ++level) {
        // A sum of 1 rules out both a level without a reward and a level present in both tables.
        QCOMPARE(int(items.pagado.contains(level)) + int(coins.pagado.contains(level)), 1);
        // The last level has a free reward even when it is not a multiple of FREE_EVERY.
        const bool free_level = level % Cosmetics::FREE_EVERY == 0 || level == Cosmetics::LEVELS;
        QCOMPARE(int(items.gratis.contains(level)) + int(coins.gratis.contains(level)),
                 free_level ? 1 : 0);
    }
    QSet<QString> on_tracks;
    for (const QString& id : items.pagado.values() + items.gratis.values()) {
        QVERIFY2(!on_tracks.contains(id), qPrintable(id));
        on_tracks.insert(id);
        QCOMPARE(Cosmetics::origin(id), "pase");
    }
    QSet<QString> pass_items;
    for (const auto& item : Cosmetics::CATALOG) {
        if (QLatin1String(item.origen) == QLatin1String("pase"))
            pass_items.insert(QString::fromLatin1(item.id));
    }
    // Equal sets prove both directions: an item marked pase that sits on no track fails here, just
    // as a track item missing from the catalogue would.
    QCOMPARE(on_tracks, pass_items);
    QCOMPARE(items.pagado.value(75), "color:holografico");
    QCOMPARE(items.gratis.value(75), "color:galaxia");
    QCOMPARE(coins.pagado.value(63), 60);
}

void TestCosmeticsPass::later_seasons_have_no_rewards() {
    QVERIFY(Cosmetics::rewards(2).pagado.isEmpty());
    QVERIFY(Cosmetics::rewards(2).gratis.isEmpty());
    QVERIFY(Cosmetics::netcoins(2).pagado.isEmpty());
    QVERIFY(Cosmetics::netcoins_unlocked(2, 75, true).isEmpty());
    // The message keeps its shape when there is nothing to give, so a reader finds both tracks and
    // the coins as empty objects and not as missing keys.
    const QJsonObject empty = Cosmetics::rewards_message(2);
    QCOMPARE(empty, (QJsonObject{{"pagado", QJsonObject()},
                                 {"gratis", QJsonObject()},
                                 {"netcoins", QJsonObject{{"pagado", QJsonObject()},
                                                          {"gratis", QJsonObject()}}}}));
}

void TestCosmeticsPass::rewards_message() {
    const QJsonObject msg = Cosmetics::rewards_message(1);
    QCOMPARE(msg.value("pagado").toObject().size(), 60);
    // JSON object keys are strings, so a level is looked up as text here, while the tables above
    // use an int.
    QCOMPARE(msg.value("pagado").toObject().value("2").toString(), "emote:wifi");
    QCOMPARE(msg.value("gratis").toObject().value("10").toString(), "color:lunares");
    const QJsonObject coins = msg.value("netcoins").toObject();
    QCOMPARE(coins.value("pagado").toObject().value("1").toInt(), 20);
    QCOMPARE(coins.value("gratis").toObject().value("50").toInt(), 30);
    // Level 1 gives no free coins, and its key is left out, not sent with a 0.
    QVERIFY(!coins.value("gratis").toObject().contains("1"));
}

QTEST_APPLESS_MAIN(TestCosmeticsPass)
#include "tst_cosmetics_pass.moc"
