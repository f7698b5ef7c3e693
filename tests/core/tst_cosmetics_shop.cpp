/*
 * Checks which twelve items the weekly shop offers at a given time. The time is turned into a week
 * number counted from EPOCH, and that number decides which part of a fixed pool is on offer.
 * During an event the event's own items come first and the pool fills the remaining places. An
 * offer therefore changes on Mondays at local midnight and also in mid-week when an event starts
 * or ends. The expected lists are compared in order, so a mere reordering counts as a change.
 */
#include "core/cosmetics.h"

#include <QSet>
#include <QtTest>

// The weekly shop. The expected lists below were worked out independently of this code (by a
// separate implementation of the generator and the rotation); once players have seen a shop it
// must never change, so any difference here is a fault, not an update.
namespace {
// Week 0 starts here, and the other weeks begin a whole number of weeks before or after this
// Monday.
constexpr double EPOCH = 1796018400; // Monday 30 November 2026, 00:00 UTC-6
constexpr double WEEK = 604800;

// The order matters as much as the content. The rotation works through the pool in sequence, so
// adding, removing or moving a single entry can change the offers of many weeks.
const QStringList POOL = {
    "accesorio:aureola",
    "mascota:glitch",
    "mascota:loro_pirata",
    "mascota:tucan",
    "emote:cohete",
    "emote:calavera",
    "color:turquesa",
    "mascota:capibara",
    "emote:guino",
    "mascota:candadito",
    "color:camo_desierto",
    "mascota:chip",
    "pose:escudo",
    "pose:dormido",
    "pose:carta",
    "mascota:perro_astronauta",
    "emote:escudo",
    "mascota:mr_spooky",
    "mascota:gusanito",
    "color:negro_cian",
    "color:azul_rojo",
    "mascota:rana",
    "emote:pensar",
    "marco:llamas",
    "mascota:pulpo",
    "color:lava",
    "color:circuito",
    "emote:lag",
    "mascota:monstruito",
    "mascota:robotito",
    "mascota:dron",
    "emote:llorar",
    "marco:glitch_verde",
    "emote:candado",
    "color:aurora",
    "mascota:aegis",
    "color:negro",
    "mascota:buho",
    "color:ajedrez",
    "mascota:ajolote",
    "color:camo_urbano",
    "marco:enredadera",
    "mascota:perezoso",
    "color:oceano",
    "mascota:zorro",
    "emote:error404",
    "color:camo_digital",
    "color:rosa_celeste",
    "marco:llamas_azul",
    "color:menta",
    "emote:rayo",
    "mascota:medusa",
    "nombre:synthwave",
    "mascota:pinguino",
    "nombre:toxico",
    "marco:oro",
    "color:fresa",
    "accesorio:respirador",
    "mascota:perrito",
    "color:verde_naranja",
    "color:morado_amarillo",
    "color:camuflaje",
    "accesorio:cuernos",
    "emote:zzz",
    "accesorio:mascara",
    "mascota:dinosaurio",
    "emote:sorpresa",
    "mascota:usb",
    "mascota:unicornio",
    "emote:estrella",
    "emote:bomba",
    "mascota:malware",
    "emote:enojado",
    "color:atardecer",
    "mascota:peluche",
    "color:lima",
    "nombre:arcoiris",
    "emote:cien",
    "fondo:corazones",
    "accesorio:parche",
    "color:uva",
    "color:blanco",
    "mascota:gato_hacker",
    "accesorio:visor",
    "accesorio:lentes_sol",
    "color:cafe",
    "emote:ojos",
    "color:camo_nocturno",
};
} // namespace

class TestCosmeticsShop : public QObject {
    Q_OBJECT

private slots:
    void pool_is_fixed();
    void weeks_data();
    void weeks();
    void offers_data();
    void offers();
    void christmas_weeks_keep_their_shape();
    void mix_edge_cases();
    void changes_at_data();
    void changes_at();
};

void TestCosmeticsShop::pool_is_fixed() {
    const QStringList pool = Cosmetics::shop_pool();
    QCOMPARE(pool, POOL);
    QCOMPARE(pool.size(), 88);
    // The set drops repeats, so 88 here means that no item occurs twice in the pool.
    QCOMPARE(QSet<QString>(pool.begin(), pool.end()).size(), 88);
    for (const QString& id : pool)
        QCOMPARE(Cosmetics::origin(id), "tienda");
    QCOMPARE(pool.indexOf("pose:escudo"), 12);
    QCOMPARE(pool.indexOf("pose:carta"), 14);
    QCOMPARE(pool.indexOf("mascota:dron"), 30);
    QCOMPARE(pool.indexOf("mascota:dinosaurio"), 65);
}

void TestCosmeticsShop::weeks_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<qint64>("week");
    QTest::newRow("epoch") << EPOCH << qint64(0);
    QTest::newRow("last second of week 0") << EPOCH + WEEK - 1 << qint64(0);
    QTest::newRow("boundary belongs to week 1") << EPOCH + WEEK << qint64(1);
    // The division has to round down and not towards zero. Half a second before the epoch gives a
    // quotient just below 0, which belongs to week -1; cutting off the fraction would give week 0
    // and make that week two weeks long.
    QTest::newRow("just before the epoch") << EPOCH - 0.5 << qint64(-1);
    // One week and one second before the epoch is the last second of week -2.
    QTest::newRow("two weeks before") << EPOCH - WEEK - 1 << qint64(-2);
}

void TestCosmeticsShop::weeks() {
    QFETCH(double, time);
    QFETCH(qint64, week);
    QCOMPARE(Cosmetics::shop_week(time), week);
}

void TestCosmeticsShop::offers_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<QStringList>("offer");
    // Shared by the first and the last second of week 0, which must see the same offer.
    const QStringList week0 = {"mascota:loro_pirata", "mascota:mr_spooky", "mascota:glitch",
                               "mascota:tucan",       "accesorio:aureola", "emote:cohete",
                               "emote:calavera",      "color:negro_cian",  "color:turquesa",
                               "emote:guino",         "emote:escudo",      "emote:pensar"};
    QTest::newRow("week 0") << EPOCH << week0;
    QTest::newRow("end of week 0") << EPOCH + WEEK - 1 << week0;
    QTest::newRow("week 1") << EPOCH + WEEK
                            << QStringList{
                                   "mascota:rana",       "marco:llamas",    "mascota:capibara",
                                   "mascota:candadito",  "color:azul_rojo", "emote:lag",
                                   "marco:glitch_verde", "emote:error404",  "emote:llorar",
                                   "emote:candado",      "color:negro",     "color:ajedrez"};
    // Monday 14 December, 01:00 local time: the event is not open yet, so the pool alone fills the
    // twelve places.
    QTest::newRow("week 2, the day before Christmas starts")
        << EPOCH + 2 * WEEK + 3600
        << QStringList{"mascota:monstruito",  "mascota:aegis",         "color:camo_desierto",
                       "mascota:chip",        "color:rosa_celeste",    "marco:oro",
                       "color:verde_naranja", "color:morado_amarillo", "marco:enredadera",
                       "emote:rayo",          "nombre:synthwave",      "nombre:toxico"};
    // The week number is the same as in the row above, but the event has opened: six Christmas
    // items lead and the pool gives only the last six.
    QTest::newRow("week 2, first day of Christmas")
        << 1797314400.0
        << QStringList{"mascota:reno",    "color:baston", "color:pino",   "color:escarcha",
                       "emote:baston",    "emote:copo",   "mascota:rana", "mascota:capibara",
                       "color:azul_rojo", "emote:lag",    "emote:llorar", "emote:candado"};
    // With six places to fill instead of twelve, the rotation moves on half as fast. The pool
    // items of this row and of the row before it together make up the twelve items of week 1.
    QTest::newRow("week 3, Christmas")
        << EPOCH + 3 * WEEK
        << QStringList{"mascota:reno",   "mascota:muneco_nieve", "color:pino",
                       "color:escarcha", "nombre:navidad",       "emote:muneco_nieve",
                       "marco:llamas",   "mascota:candadito",    "marco:glitch_verde",
                       "emote:error404", "color:negro",          "color:ajedrez"};
    // The time is 100 seconds into week 13. The first two items also open weeks 1 and -3, but
    // different ones follow them, so the parts of the offer come round at different rates.
    QTest::newRow("week 13") << 1803880900.0
                             << QStringList{"mascota:rana",        "marco:llamas",
                                            "mascota:pinguino",    "accesorio:respirador",
                                            "color:rosa_celeste",  "marco:oro",
                                            "color:verde_naranja", "color:morado_amarillo",
                                            "nombre:synthwave",    "nombre:toxico",
                                            "color:fresa",         "emote:zzz"};
    // Five days after the event opens on 15 October 2027. Halloween has a single item, so it takes
    // one place and the pool fills the other eleven.
    QTest::newRow("week 46, Halloween") << 1824012000.0 << QStringList{"accesorio:gorro_bruja",
                                                                       "mascota:monstruito",
                                                                       "mascota:aegis",
                                                                       "mascota:ajolote",
                                                                       "color:camo_urbano",
                                                                       "color:rosa_celeste",
                                                                       "marco:oro",
                                                                       "color:verde_naranja",
                                                                       "color:morado_amarillo",
                                                                       "color:lima",
                                                                       "fondo:corazones",
                                                                       "color:blanco"};
    // The rotation also runs backwards, so a clock set before the epoch still gets a full offer.
    QTest::newRow("week -1") << EPOCH - WEEK
                             << QStringList{"marco:llamas_azul",   "mascota:unicornio",
                                            "mascota:gato_hacker", "color:camo_nocturno",
                                            "emote:cien",          "accesorio:parche",
                                            "accesorio:visor",     "accesorio:lentes_sol",
                                            "fondo:corazones",     "color:blanco",
                                            "color:cafe",          "emote:ojos"};
    QTest::newRow("week -3") << EPOCH - 3 * WEEK + 5
                             << QStringList{"mascota:rana",        "marco:llamas",
                                            "mascota:usb",         "color:atardecer",
                                            "color:verde_naranja", "color:morado_amarillo",
                                            "accesorio:cuernos",   "accesorio:mascara",
                                            "emote:rayo",          "nombre:synthwave",
                                            "nombre:toxico",       "color:fresa"};
}

void TestCosmeticsShop::offers() {
    QFETCH(double, time);
    QFETCH(QStringList, offer);
    QCOMPARE(Cosmetics::shop(time), offer);
    QCOMPARE(Cosmetics::shop(time), offer); // the pool is cached: a second call agrees
}

void TestCosmeticsShop::christmas_weeks_keep_their_shape() {
    // Every Christmas day: the legendary reindeer, one of the two epics alternating by week,
    // both rares, two commons; the rotation adds one legendary, one epic, two rares and two
    // commons.
    QSet<QString> epics_seen;
    // One step for each of the 23 days of the window. The end time is left out because the event
    // is over at that second.
    for (double t = 1797314400.0; t < 1799301600.0; t += 86400) {
        const QStringList offer = Cosmetics::shop(t);
        QCOMPARE(offer.size(), 12);
        // Twelve distinct ids also mean that the pool part does not repeat an event item.
        QCOMPARE(QSet<QString>(offer.begin(), offer.end()).size(), 12);
        const QStringList event = offer.mid(0, 6);
        QCOMPARE(event[0], "mascota:reno");
        // The second place holds the epic of the week, such as color:baston in week 2 and
        // mascota:muneco_nieve in week 3. The window touches weeks 2 to 5, so both must have
        // turned up by the end of the loop.
        epics_seen.insert(event[1]);
        QCOMPARE(event.mid(2, 2), QStringList({"color:pino", "color:escarcha"}));
        for (const QString& id : event)
            QCOMPARE(Cosmetics::origin(id), "evento:navidad");
        QMap<QString, int> rest;
        // From index 6 on the items come from the pool. Their rarities fill 1 + 1 + 2 + 2 = 6
        // places, the same split as the event part, so the whole offer holds 2 legendary, 2 epic,
        // 4 rare and 4 common items.
        for (const QString& id : offer.mid(6))
            ++rest[Cosmetics::rarity(id)];
        QCOMPARE(rest,
                 (QMap<QString, int>{{"legendaria", 1}, {"epica", 1}, {"rara", 2}, {"comun", 2}}));
    }
    QCOMPARE(epics_seen, (QSet<QString>{"color:baston", "mascota:muneco_nieve"}));
}

void TestCosmeticsShop::mix_edge_cases() {
    // With no places to fill the list is empty, and a negative number of places counts as none.
    QVERIFY(Cosmetics::shop_mix(POOL, 0, 3).isEmpty());
    QVERIFY(Cosmetics::shop_mix(POOL, -2, 3).isEmpty());
    QVERIFY(Cosmetics::shop_mix({}, 6, 3).isEmpty());
    // Fewer items than slots: each item once.
    const QStringList few = {"emote:zzz", "emote:ojos", "mascota:aegis"};
    // Six places but only three items: the result is shorter and repeats nothing. The order is
    // left open, which is why the contents are compared as sets.
    QStringList got = Cosmetics::shop_mix(few, 6, 5);
    QCOMPARE(got.size(), 3);
    QCOMPARE(QSet<QString>(got.begin(), got.end()), QSet<QString>(few.begin(), few.end()));
    // Far before the epoch the indexes stay valid.
    got = Cosmetics::shop_mix(POOL, 12, -1000000001);
    QCOMPARE(got.size(), 12);
    // In C++ the remainder of a negative number is negative or zero, so an index derived from week
    // -1000000001 has to be brought back into range before it can pick from the pool.
    for (const QString& id : got)
        QVERIFY(POOL.contains(id));
    // 1e18 seconds are about 1.65 million million weeks. That is more than a 32-bit int holds, so
    // the week number has to stay 64 bits wide throughout.
    QCOMPARE(Cosmetics::shop(-1e18).size(), 12);
    QCOMPARE(Cosmetics::shop(1e18).size(), 12);
}

// The offer changes at whichever comes first, the next Monday or the next start or end of an
// event, and the rows cover each of these cases.
void TestCosmeticsShop::changes_at_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("changes");
    QTest::newRow("plain week: next Monday") << EPOCH + 10 << EPOCH + WEEK;
    // The next Monday is 21 December, but the event opens on the 15th and comes first.
    QTest::newRow("Christmas starts mid-week") << EPOCH + 2 * WEEK + 3600 << 1797314400.0;
    // It is Monday 4 January 2027, 01:00. The event ends on Thursday the 7th, before the next
    // Monday, the 11th.
    QTest::newRow("Christmas ends mid-week") << EPOCH + 5 * WEEK + 3600 << 1799301600.0;
    // Event dates count in the weeks before the epoch too. 15 October 2026 is a Thursday, so the
    // change again falls in mid-week.
    QTest::newRow("Halloween starts") << 1792044000.0 - 100 << 1792044000.0;
}

void TestCosmeticsShop::changes_at() {
    QFETCH(double, time);
    QFETCH(double, changes);
    // The answer is the first second of the new offer, not the last one of the old.
    QCOMPARE(Cosmetics::shop_changes_at(time), changes);
}

QTEST_APPLESS_MAIN(TestCosmeticsShop)
#include "tst_cosmetics_shop.moc"
