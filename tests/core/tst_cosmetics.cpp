/*
 * Pins down the cosmetics catalogue: how many items it holds, what they cost, where they come from
 * and how an id of the form kind:value is taken apart. Some tests walk Cosmetics::CATALOG directly
 * and compare it with what the lookup functions answer for the same ids; others feed single ids
 * from data tables. Free items are known to the lookups but are not in the catalogue, and several
 * cases rest on that split.
 */
#include "core/cosmetics.h"

#include <QSet>
#include <QtTest>

// The catalogue: ids, kinds, free items, prices, origins and lookups.
class TestCosmetics : public QObject {
    Q_OBJECT

private slots:
    void catalogue_counts();
    void prices_follow_rarity_for_sold_items();
    void lookups_data();
    void lookups();
    void kind_and_value_data();
    void kind_and_value();
    void of_type_lists_in_catalogue_order();
    void league_titles_data();
    void league_titles();
    void renamed_ids();
    void name_keys();
};

void TestCosmetics::catalogue_counts() {
    QMap<QString, int> by_kind;
    QMap<QString, int> by_origin;
    QSet<QString> ids;
    for (const auto& item : Cosmetics::CATALOG) {
        const QString id = QString::fromLatin1(item.id);
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
        QVERIFY2(Cosmetics::TYPES.contains(Cosmetics::kind(id)), qPrintable(id));
        QVERIFY2(Cosmetics::RARITIES.contains(QString::fromLatin1(item.rareza)), qPrintable(id));
        // A listed item must not also be free, since in_catalog is expected to mean "exists and is
        // not free".
        QVERIFY2(!Cosmetics::is_free(id), qPrintable(id));
        QString origen = QString::fromLatin1(item.origen);
        // The ten league items name their league after the colon, as in liga:diamante, and are
        // counted together. Event and gift origins keep their suffix and are counted apart.
        if (origen.startsWith("liga:"))
            origen = "liga";
        ++by_kind[Cosmetics::kind(id)];
        ++by_origin[origen];
    }
    // The figures by kind and the figures by origin both add up to this number, so a new item
    // changes three of them: the total, its kind and its origin.
    QCOMPARE(ids.size(), 196);
    const QMap<QString, int> kinds = {{"color", 47}, {"accesorio", 22}, {"mascota", 38},
                                      {"marco", 15}, {"nombre", 20},    {"pose", 13},
                                      {"fondo", 12}, {"emote", 29}};
    QCOMPARE(by_kind, kinds);
    const QMap<QString, int> origins = {{"tienda", 88},         {"pase", 85},
                                        {"evento:navidad", 11}, {"evento:halloween", 1},
                                        {"liga", 10},           {"regalo:navidad", 1}};
    QCOMPARE(by_origin, origins);
}

void TestCosmetics::prices_follow_rarity_for_sold_items() {
    const QMap<QString, int> by_rarity = {
        {"comun", 100}, {"rara", 200}, {"epica", 400}, {"legendaria", 600}};
    for (const auto& item : Cosmetics::CATALOG) {
        const QString id = QString::fromLatin1(item.id);
        const QString origen = QString::fromLatin1(item.origen);
        // Shop and event items are bought; pass, league and gift items are not and cost 0 whatever
        // their rarity. So accesorio:gorro_bruja, epica from evento:halloween, costs 400, while
        // mascota:sprout, legendaria from the pass, costs 0.
        const bool sold = origen == "tienda" || origen.startsWith("evento:");
        QCOMPARE(Cosmetics::price(id), sold ? by_rarity.value(item.rareza) : 0);
    }
}

void TestCosmetics::lookups_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("free");
    QTest::addColumn<QString>("rarity");
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("origin");

    // Free items exist but have no price and no origin. Unknown ids get the same comun, 0 and
    // empty origin, so a caller has to ask exists or is_free to tell the two apart.
    QTest::newRow("free colour") << "color:verde" << true << true << "comun" << 0 << "";
    QTest::newRow("free accessory") << "accesorio:gorro" << true << true << "comun" << 0 << "";
    QTest::newRow("free emote") << "emote:gg" << true << true << "comun" << 0 << "";
    QTest::newRow("unknown colour") << "color:fucsia" << false << false << "comun" << 0 << "";
    // Being free belongs to the whole id: gg is free as an emote and unknown as a pose.
    QTest::newRow("pose named like a free emote")
        << "pose:gg" << false << false << "comun" << 0 << "";
    QTest::newRow("free colour name under another kind")
        << "marco:verde" << false << false << "comun" << 0 << "";
    QTest::newRow("legendary shop pet")
        << "mascota:aegis" << true << false << "legendaria" << 600 << "tienda";
    QTest::newRow("pass pet") << "mascota:sprout" << true << false << "legendaria" << 0 << "pase";
    QTest::newRow("event colour") << "color:baston" << true << false << "epica" << 400
                                  << "evento:navidad";
    QTest::newRow("halloween hat")
        << "accesorio:gorro_bruja" << true << false << "epica" << 400 << "evento:halloween";
    QTest::newRow("gift") << "accesorio:santa" << true << false << "rara" << 0 << "regalo:navidad";
    QTest::newRow("league colour")
        << "color:diamante" << true << false << "legendaria" << 0 << "liga:diamante";
    QTest::newRow("common shop emote")
        << "emote:zzz" << true << false << "comun" << 100 << "tienda";
    // The lookups do not apply renames. An old id has to go through current_id first, which turns
    // this one into nombre:matrix.
    QTest::newRow("renamed id is not catalogued")
        << "nombre:hielo" << false << false << "comun" << 0 << "";
    QTest::newRow("no colon") << "verde" << false << false << "comun" << 0 << "";
    QTest::newRow("empty") << "" << false << false << "comun" << 0 << "";
}

void TestCosmetics::lookups() {
    QFETCH(QString, id);
    QFETCH(bool, exists);
    QFETCH(bool, free);
    QFETCH(QString, rarity);
    QFETCH(int, price);
    QFETCH(QString, origin);
    QCOMPARE(Cosmetics::exists(id), exists);
    QCOMPARE(Cosmetics::is_free(id), free);
    QCOMPARE(Cosmetics::in_catalog(id), exists && !free);
    QCOMPARE(Cosmetics::rarity(id), rarity);
    QCOMPARE(Cosmetics::price(id), price);
    QCOMPARE(Cosmetics::origin(id), origin);
}

void TestCosmetics::kind_and_value_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "color:cian_brillante"
                           << "color"
                           << "cian_brillante";
    // The value ends at the second colon, and what follows it is dropped.
    QTest::newRow("second colon") << "nombre:a:b"
                                  << "nombre"
                                  << "a";
    QTest::newRow("empty value") << "pose:"
                                 << "pose"
                                 << "";
}

void TestCosmetics::kind_and_value() {
    QFETCH(QString, id);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QCOMPARE(Cosmetics::kind(id), kind);
    QCOMPARE(Cosmetics::value(id), value);
}

// of_type keeps the order of the catalogue and leaves out free items, which is why emote:gg is not
// among the 29 emotes. An unknown kind gives an empty list, not an error.
void TestCosmetics::of_type_lists_in_catalogue_order() {
    const QStringList poses = Cosmetics::of_type("pose");
    QCOMPARE(poses.size(), 13);
    QCOMPARE(poses.mid(0, 2), QStringList({"pose:enamorado", "pose:cafe"}));
    QCOMPARE(poses.last(), "pose:cazabugs");
    const QStringList emotes = Cosmetics::of_type("emote");
    QCOMPARE(emotes.size(), 29);
    QCOMPARE(emotes.first(), "emote:fuego");
    QVERIFY(!emotes.contains("emote:gg"));
    QVERIFY(Cosmetics::of_type("sombrero").isEmpty());
}

// Titles add up along the given list of leagues, up to and including the named one, and a league
// gives its name title before its colour. With plata the walk takes bronce and plata and then
// stops, which makes four ids.
void TestCosmetics::league_titles_data() {
    const QStringList leagues = {"bronce", "plata", "oro", "platino", "diamante"};
    QTest::addColumn<QString>("league");
    QTest::addColumn<QStringList>("leagues");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("first") << "bronce" << leagues
                           << QStringList{"nombre:liga_bronce", "color:bronce"};
    QTest::newRow("second") << "plata" << leagues
                            << QStringList{"nombre:liga_bronce", "color:bronce",
                                           "nombre:liga_plata", "color:plata"};
    const QStringList all = {"nombre:liga_bronce",  "color:bronce",    "nombre:liga_plata",
                             "color:plata",         "nombre:liga_oro", "color:oro",
                             "nombre:liga_platino", "color:platino",   "nombre:liga_diamante",
                             "color:diamante"};
    QTest::newRow("last") << "diamante" << leagues << all;
    // A league that is not in the list never ends the walk, so the titles of the whole list are
    // collected.
    QTest::newRow("unknown league gives all") << "madera" << leagues << all;
    // madera has no titles in the catalogue and is passed over without leaving a gap or ending the
    // walk.
    QTest::newRow("league without catalogue titles")
        << "bronce" << QStringList{"madera", "bronce"}
        << QStringList{"nombre:liga_bronce", "color:bronce"};
    QTest::newRow("stops at the given league")
        << "madera" << QStringList{"madera", "bronce"} << QStringList{};
}

void TestCosmetics::league_titles() {
    QFETCH(QString, league);
    QFETCH(QStringList, leagues);
    QFETCH(QStringList, titles);
    QCOMPARE(Cosmetics::league_titles(league, leagues), titles);
}

void TestCosmetics::renamed_ids() {
    QCOMPARE(Cosmetics::current_id("nombre:hielo"), "nombre:matrix");
    // Renames are keyed by the full id: nombre:oro has moved, while color:oro below is left alone.
    QCOMPARE(Cosmetics::current_id("nombre:oro"), "nombre:arcoiris");
    QCOMPARE(Cosmetics::current_id("nombre:matrix"), "nombre:matrix");
    QCOMPARE(Cosmetics::current_id("color:oro"), "color:oro");
    // Each rename has to end at a catalogued id. With a target that was itself missing, the
    // lookups would fall back to the defaults of an unknown item.
    for (auto it = Cosmetics::RENAMED.cbegin(); it != Cosmetics::RENAMED.cend(); ++it)
        QVERIFY2(Cosmetics::in_catalog(it.value()), qPrintable(it.value()));
}

// The key is COSM_ followed by the id in upper case, with the colon turned into an underscore.
// Free items have keys too.
void TestCosmetics::name_keys() {
    QCOMPARE(Cosmetics::name_key("color:cian_brillante"), "COSM_COLOR_CIAN_BRILLANTE");
    QCOMPARE(Cosmetics::name_key("emote:gg"), "COSM_EMOTE_GG");
}

QTEST_APPLESS_MAIN(TestCosmetics)
#include "tst_cosmetics.moc"
