// Account store: normalisation of stored records and account operations.
#include "server/stats_store.h"

#include "core/cosmetics.h"
#include "fixtures/stores/backends.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace stores;

namespace {

// Checks how an account store cleans stored records and what each account operation changes.
// Storage tests write a JSON record to a temporary file, open a store on it, read the account
// back, then force a write and reopen the file to compare. Most operation tests use a store with
// no file and read the result through the same getters, so each one builds its own store and no
// state passes between tests. Slots ending in _data supply the rows that Qt Test feeds to the slot
// of the same name. The last test puts a database behind the store and watches which accounts get
// marked for writing.
QJsonValue parse(const QByteArray& json) {
    // A Qt JSON document holds an array or an object, so a bare value such as 0 or null is wrapped
    // in a list and taken out again.
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

// A store whose only account "x" holds the given stored record.
std::unique_ptr<StatsStore> store_with(const QTemporaryDir& dir, const QByteArray& record) {
    // The normalisation test reopens this same file name by hand, so the two must stay equal.
    const QString path = dir.filePath("estadisticas.json");
    write_all(path, "{\"cuentas\": {\"x\": " + record + "}}");
    // The constructor reads the file, so the record has to be on disk before this line.
    return std::make_unique<StatsStore>(path);
}

} // namespace

// Each private slot is one test. A store is created inside the slot, never kept as a member, so
// tests can run alone or in any order.
class TstStatsStoreAccounts : public QObject {
    Q_OBJECT

private slots:
    // An identity that was never stored still gets a complete record, so callers can read its keys
    // without testing for the account first.
    void new_account_defaults() {
        StatsStore s;
        const QJsonObject r = s.account("nadie");
        for (const QString& c : StatsStore::COUNTERS)
            QCOMPARE(r.value(c), QJsonValue(0));
        QCOMPARE(r.value("nombre"), QJsonValue(""));
        QCOMPARE(r.value("nombre_propio"), QJsonValue(false));
        // Null means no score yet, which keeps it apart from a real best score of 0.
        QCOMPARE(r.value("mejor_puntaje"), QJsonValue(QJsonValue::Null));
        QCOMPARE(r.value("equipado").toObject().keys().size(), Cosmetics::SLOTS.size());
        // These two keys are optional: they are missing from a fresh record, not present with an
        // empty value.
        QVERIFY(!r.contains("pendiente") && !r.contains("desconexiones"));
        QCOMPARE(s.bits("nadie"), 0);
        QCOMPARE(s.size(), 0); // reading stores nothing
    }

    // Each row stores one odd record and names the one key to look at afterwards. A bad value
    // falls back to the key's default, except for the optional keys, which disappear.
    void normalisation_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected"); // JSON; "absent" for a missing key
        QTest::newRow("not an object") << QByteArray("7") << "partidas" << QByteArray("0");
        QTest::newRow("negative bits") << QByteArray("{\"bits\": -5}") << "bits"
                                       << QByteArray("0");
        QTest::newRow("negative counter") << QByteArray("{\"pr\": -3}") << "pr" << QByteArray("0");
        // Fractions are cut, not rounded: 3.7 becomes 3, where rounding would give 4.
        QTest::newRow("fraction dropped") << QByteArray("{\"victorias\": 3.7}") << "victorias"
                                          << QByteArray("3");
        // Text is not converted to a number, so "9" counts as 0. The name goes the other way: the
        // number 42 becomes the text "42".
        QTest::newRow("counter as text") << QByteArray("{\"partidas\": \"9\"}") << "partidas"
                                         << QByteArray("0");
        // Points are the exception among the numbers here: a match can leave them below zero, so
        // they are not raised to 0.
        QTest::newRow("points keep their sign") << QByteArray("{\"puntos\": -40}") << "puntos"
                                                << QByteArray("-40");
        QTest::newRow("deletion raised to 0") << QByteArray("{\"borrado_pedido\": -2}")
                                              << "borrado_pedido" << QByteArray("0");
        QTest::newRow("name as text") << QByteArray("{\"nombre\": 42}") << "nombre"
                                      << QByteArray("\"42\"");
        // Only a JSON true sets the flag; the number 1 is not taken as true.
        QTest::newRow("custom flag 1 is false") << QByteArray("{\"nombre_propio\": 1}")
                                                << "nombre_propio" << QByteArray("false");
        QTest::newRow("custom flag true") << QByteArray("{\"nombre_propio\": true}")
                                          << "nombre_propio" << QByteArray("true");
        QTest::newRow("inventory duplicates")
            << QByteArray("{\"inventario\": [\"mascota:chip\", \"mascota:chip\"]}") << "inventario"
            << QByteArray("[\"mascota:chip\"]");
        // The old id becomes nombre:matrix, which the list already holds, so one entry remains.
        // Renaming has to come before duplicates are removed, or both copies would stay.
        QTest::newRow("inventory renamed ids")
            << QByteArray("{\"inventario\": [\"nombre:hielo\", \"nombre:matrix\"]}")
            << "inventario" << QByteArray("[\"nombre:matrix\"]");
        // The result has the five slots whatever was stored: missing ones are filled with empty
        // text, the unknown slot "otro" goes, and the old id is replaced by its new one.
        QTest::newRow("equipped slots completed and renamed")
            << QByteArray("{\"equipado\": {\"nombre\": \"nombre:fuego\", \"otro\": \"x\"}}")
            << "equipado"
            << QByteArray("{\"mascota\": \"\", \"marco\": \"\", \"nombre\": \"nombre:synthwave\", "
                          "\"pose\": \"\", \"fondo\": \"\"}");
        // Empty text, repeats and values that are not text are dropped, and the first appearance
        // keeps its place: five entries become two.
        QTest::newRow("blocked texts once")
            << QByteArray("{\"bloqueados\": [\"a\", \"\", \"a\", 3, \"b\"]}") << "bloqueados"
            << QByteArray("[\"a\", \"b\"]");
        QTest::newRow("history not a list") << QByteArray("{\"historial\": {}}") << "historial"
                                            << QByteArray("[]");
        QTest::newRow("tallies not a map") << QByteArray("{\"cartas\": [1]}") << "cartas"
                                           << QByteArray("{}");
        // A pending result of the wrong type is removed altogether, because an empty object in its
        // place would still look like a waiting result.
        QTest::newRow("pending not an object") << QByteArray("{\"pendiente\": \"x\"}")
                                               << "pendiente" << QByteArray("absent");
        QTest::newRow("pending kept") << QByteArray("{\"pendiente\": {\"a\": 1}}") << "pendiente"
                                      << QByteArray("{\"a\": 1}");
        QTest::newRow("disconnections not a list") << QByteArray("{\"desconexiones\": 5}")
                                                   << "desconexiones" << QByteArray("absent");
        QTest::newRow("best score as integer") << QByteArray("{\"mejor_puntaje\": 12.0}")
                                               << "mejor_puntaje" << QByteArray("12");
        // A stored null stays null and is not turned into 0 as a bad counter would be.
        QTest::newRow("best score null") << QByteArray("{\"mejor_puntaje\": null}")
                                         << "mejor_puntaje" << QByteArray("null");
        QTest::newRow("unknown key dropped") << QByteArray("{\"viejo\": 1}") << "viejo"
                                             << QByteArray("absent");
    }
    // Follows one key through three stages: the record in memory, the record after a rewrite and
    // reopening, and the raw JSON left on disk.
    void normalisation() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        // Declared before the store so that it is destroyed after it; locals go in reverse order,
        // and the folder must outlive the store that uses it.
        QTemporaryDir dir;
        auto s = store_with(dir, stored);
        const QJsonObject r = s->account("x");
        // "absent" is a marker and not JSON, so it must be caught before parse() sees it.
        if (expected == "absent")
            QVERIFY2(!r.contains(key), qPrintable(key));
        else
            QCOMPARE(r.value(key), parse(expected));
        // Reading never writes; the first write stores the normalised whole.
        QVERIFY(!s->file().dirty());
        // Any real change will do here. It touches the warning mark so that the store has
        // something to write, while the key being checked is left alone.
        s->set_warning_seen("x", 5);
        QVERIFY(s->close());
        StatsStore again(dir.filePath("estadisticas.json"));
        QCOMPARE(again.account("x").value(key), r.value(key));
        // The raw file is examined because account() normalises as it reads: a dropped key such as
        // "viejo" would be missing from its answer even if it were still on disk.
        const QJsonObject raw =
            QJsonDocument::fromJson(read_all(dir.filePath("estadisticas.json")))
                .object()["cuentas"]
                .toObject()["x"]
                .toObject();
        QCOMPARE(raw.contains(key), r.contains(key));
    }

    // The "stored" column tells whether the account exists afterwards, which is separate from the
    // balance: a call may succeed and still leave no record.
    void bits_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("stored");
        QTest::newRow("add") << qint64(0) << "add" << qint64(10) << true << qint64(10) << true;
        // Adding nothing creates no account, so merely passing 0 does not fill the store with
        // empty records.
        QTest::newRow("add zero") << qint64(0) << "add" << qint64(0) << true << qint64(0) << false;
        QTest::newRow("add negative") << qint64(0) << "add" << qint64(-4) << true << qint64(0)
                                      << false;
        QTest::newRow("spend") << qint64(50) << "spend" << qint64(20) << true << qint64(30)
                               << true;
        QTest::newRow("spend all") << qint64(50) << "spend" << qint64(50) << true << qint64(0)
                                   << true;
        // Spending 0 succeeds and does leave a record. The starting add of 0 stores nothing, so
        // the record comes from spend_bits().
        QTest::newRow("spend zero") << qint64(0) << "spend" << qint64(0) << true << qint64(0)
                                    << true;
        // A refused payment leaves the balance whole: 51 out of 50 takes nothing, not the 50 that
        // are there.
        QTest::newRow("spend too much") << qint64(50) << "spend" << qint64(51) << false
                                        << qint64(50) << true;
        // A negative price is refused; subtracting -1 would otherwise raise the balance to 51.
        QTest::newRow("spend negative") << qint64(50) << "spend" << qint64(-1) << false
                                        << qint64(50) << true;
    }
    // The account is first given its starting balance, then exactly one operation runs on it, and
    // the answer, the balance and the existence of the record are compared.
    void bits() {
        QFETCH(qint64, start);
        QFETCH(QString, op);
        QFETCH(qint64, amount);
        QFETCH(bool, answer);
        QFETCH(qint64, balance);
        QFETCH(bool, stored);
        StatsStore s;
        s.add_bits("a", start);
        // Adding has no answer to check here, so the rows for "add" expect this initial true.
        bool got = true;
        if (op == "add")
            s.add_bits("a", amount);
        else
            got = s.spend_bits("a", amount);
        QCOMPARE(got, answer);
        QCOMPARE(s.bits("a"), balance);
        QCOMPARE(s.has_account("a"), stored);
        // The empty identity is refused even for an amount of 0, which the "spend zero" row
        // accepts for a named account.
        QVERIFY(!s.spend_bits("", 0));
    }

    // give() answers whether the inventory changed, so free, unknown and already owned items all
    // return false. Equipping and owning are separate steps, and the name style depends on both.
    void cosmetics() {
        StatsStore s;
        QVERIFY(!s.give("a", "color:verde")); // free: owned by everybody
        QVERIFY(s.owns("a", "color:verde"));
        QVERIFY(!s.give("a", "mascota:nada"));
        QVERIFY(!s.give("", "mascota:chip"));
        QVERIFY(s.give("a", "mascota:chip"));
        QVERIFY(!s.give("a", "mascota:chip"));
        QCOMPARE(s.inventory("a"), QJsonArray({"mascota:chip"}));
        // The style is equipped before it is owned. The call accepts that and drops only the
        // unknown slot "x".
        s.set_equipped("a", {{"nombre", "nombre:matrix"}, {"mascota", "mascota:chip"}, {"x", "y"}});
        QCOMPARE(s.equipped("a").value("mascota").toString(), QString("mascota:chip"));
        QVERIFY(!s.equipped("a").contains("x"));
        QCOMPARE(s.name_style("a"), QString()); // not owned
        QVERIFY(s.give("a", "nombre:matrix"));
        // Nothing was equipped again: ownership is checked when the style is read, so giving the
        // item is enough to make the earlier choice count.
        QCOMPARE(s.name_style("a"), QString("matrix"));
        // The account owns mascota:chip, so what empties the style is its kind: the name slot
        // needs an id that starts with "nombre:".
        s.set_equipped("a", {{"nombre", "mascota:chip"}});
        QCOMPARE(s.name_style("a"), QString()); // wrong kind
    }

    // A plain name and a custom name are set by different calls, and custom_name() answers only
    // for the second. Both count when checking whether a name is taken.
    void names() {
        StatsStore s;
        s.set_name("a", "ana");
        s.set_custom_name("b", "Beto", 100);
        QCOMPARE(s.custom_name("a"), QString());
        QCOMPARE(s.custom_name("b"), QString("Beto"));
        QCOMPARE(s.name_changed_at("b"), 100.0);
        // The second argument is the identity that asks. Case is ignored, so "ANA" is taken for b,
        // while a may keep its own name.
        QVERIFY(s.name_taken("ANA", "b"));
        QVERIFY(!s.name_taken("ANA", "a"));
        // An empty identity leaves nobody out of the search, so every stored name counts.
        QVERIFY(s.name_taken("beto", ""));
        QVERIFY(!s.name_taken("carla", ""));
    }

    // Setting a value equal to the one already there must cost no write and create no account.
    void name_write_only_when_changed() {
        QTemporaryDir dir;
        StatsStore s(dir.filePath("e.json"));
        s.set_name("a", "");
        s.set_netizen("a", "");
        s.set_country("a", "");
        // A negative time is raised to 0, which is already the default, so this call changes
        // nothing either.
        s.request_deletion("a", -5);
        // The count is read after the frame ends, since that is when waiting changes reach the
        // file.
        end_frame();
        QCOMPARE(s.file().writes(), 0);
        QVERIFY(!s.has_account("a"));
        s.set_name("a", "Ana");
        s.set_name("a", "Ana");
        end_frame();
        QCOMPARE(s.file().writes(), 1);
    }

    // set_blocked() answers whether the list changed. Blocking oneself, blocking an empty identity
    // and unblocking somebody who was not blocked all return false.
    void blocks() {
        StatsStore s;
        QVERIFY(!s.set_blocked("a", "a", true));
        QVERIFY(!s.set_blocked("a", "", true));
        QVERIFY(!s.set_blocked("a", "b", false));
        QVERIFY(!s.has_blocked("a", "b"));
        // The inclusive limit adds one identity more than the list can hold. The oldest, p0, is
        // pushed out, p1 becomes the first, and the call that pushes it out still returns true.
        for (int i = 0; i <= StatsStore::BLOCKED_MAX; ++i)
            QVERIFY(s.set_blocked("a", QString("p%1").arg(i), true));
        QVERIFY(!s.set_blocked("a", "p5", true));
        const QStringList list = s.blocked("a");
        QCOMPARE(list.size(), StatsStore::BLOCKED_MAX);
        QCOMPARE(list.first(), QString("p1"));
        QVERIFY(s.has_blocked("a", "p200"));
        QVERIFY(!s.has_blocked("a", "p0"));
        QVERIFY(s.set_blocked("a", "p200", false));
        QVERIFY(!s.has_blocked("a", "p200"));
    }

    // One result waits per account: a second one replaces the first, and taking it also removes
    // it, so it cannot be delivered twice.
    void pending_result_once() {
        StatsStore s;
        QCOMPARE(s.take_pending_result("a"), QJsonObject());
        s.set_pending_result("a", {{"tipo", "uno"}});
        s.set_pending_result("a", {{"tipo", "dos"}});
        QCOMPARE(s.take_pending_result("a"), QJsonObject({{"tipo", "dos"}}));
        QCOMPARE(s.take_pending_result("a"), QJsonObject());
    }

    // Each call returns how many earlier disconnections are still recent, without counting the new
    // one. With times 30 h ago, 10 h ago and now, the answers are 0, 1 and 1.
    void disconnections() {
        StatsStore s;
        const double now = 1'800'000'000;
        QCOMPARE(s.add_disconnection("a", now - 30 * 3600), 0);
        // Seen from this moment the first disconnection is only 20 h old, so it still counts.
        QCOMPARE(s.add_disconnection("a", now - 10 * 3600), 1);
        QCOMPARE(s.add_disconnection("a", now), 1); // the one 30 h ago is dropped
        // The expired time is removed from the record itself, not just skipped in the count, so
        // the list does not keep growing.
        QCOMPARE(s.account("a").value("desconexiones").toArray().size(), 2);
        QCOMPARE(s.add_disconnection("", now), 0);
        // Without an explicit time the store asks its clock; a fixed one makes the saved value
        // predictable.
        s.set_clock([] { return 500.0; });
        s.add_disconnection("b");
        QCOMPARE(s.account("b").value("desconexiones").toArray(), QJsonArray({500.0}));
    }

    // Requests are listed oldest first, whatever order they were made in: b at 100 comes before a
    // at 300. A time of 0 means no request.
    void deletion_requests() {
        StatsStore s;
        s.set_name("a", "Ana");
        s.request_deletion("a", 300);
        s.set_name("b", "Beto");
        s.request_deletion("b", 100);
        s.request_deletion("c", 200);
        s.request_deletion("c", 0); // cancelled
        const QJsonArray rows = s.deletion_requests();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toObject(),
                 QJsonObject({{"identidad", "b"}, {"nombre", "Beto"}, {"fecha", 100}}));
        QCOMPARE(rows[1].toObject().value("identidad").toString(), QString("a"));
        // The static form works on a plain map of records, with no store. The value 5 is no record
        // and gives no row, so only "y" is counted.
        QCOMPARE(StatsStore::pending_deletions({{"z", 5}, {"y", QJsonObject{{"borrado_pedido", 1}}}})
                     .size(),
                 1);
    }

    // An account holds the progress of a single season, so points for a new season replace the
    // earlier progress and the paid flag.
    void pass_progress() {
        StatsStore s;
        QCOMPARE(s.pass_progress("a", 2),
                 QJsonObject({{"temporada", 2}, {"pts", 0}, {"pagado", false}, {"cobrados", QJsonArray()}}));
        s.add_pass_pts("a", 1, 120);
        s.set_pass_paid("a", 1);
        // Season 0 and negative points are ignored; the total for season 1 stays at 120.
        s.add_pass_pts("a", 0, 50);
        s.add_pass_pts("a", 1, -5);
        QCOMPARE(s.pass_progress("a", 1).value("pts").toInt(), 120);
        QVERIFY(s.pass_progress("a", 1).value("pagado").toBool());
        s.add_pass_pts("a", 2, 40); // a new season starts fresh
        QCOMPARE(s.pass_progress("a", 2).value("pts").toInt(), 40);
        QVERIFY(!s.pass_progress("a", 2).value("pagado").toBool());
        // Season 1 reads as fresh again, since season 2 took its place in the record.
        QCOMPARE(s.pass_progress("a", 1).value("pts").toInt(), 0);
    }

    // Level 10 of season 1 on the free track alone: one item and the bits of levels 2, 4, 6
    // and 8; buying the paid track later pays only what that track adds.
    void sync_pass_pays_once() {
        const int season = 1, level = 10;
        const QStringList free_items{"color:lunares"};
        const QStringList free_keys{"gratis:2", "gratis:4", "gratis:6", "gratis:8"};
        // The expected amounts come from the cosmetics rules themselves, so the test follows the
        // reward tables if the amounts change. The keys are still fixed, as track and level.
        const QMap<QString, int> free_coins = Cosmetics::netcoins_unlocked(season, level, false);
        QCOMPARE(free_coins.keys(), free_keys);
        QCOMPARE(Cosmetics::unlocked(season, level, false), free_items);
        qint64 coins = 0;
        for (int v : free_coins)
            coins += v;
        QVERIFY(coins > 0);

        StatsStore s;
        // Exactly enough points for the level, with nothing to spare, so the boundary itself must
        // unlock the rewards.
        s.add_pass_pts("a", season, qint64(level) * Cosmetics::PTS_PER_LEVEL);
        const QJsonObject first = s.sync_pass("a", season);
        QCOMPARE(first.value("bits").toInteger(), coins);
        QCOMPARE(s.bits("a"), coins);
        QCOMPARE(first.value("items").toArray(), QJsonArray::fromStringList(free_items));
        QVERIFY(s.owns("a", "color:lunares"));
        // Same points, same track: the rewards already collected are remembered, so this call pays
        // 0.
        const QJsonObject second = s.sync_pass("a", season);
        QCOMPARE(second.value("bits").toInteger(), 0);
        QVERIFY(second.value("items").toArray().isEmpty());
        QCOMPARE(s.bits("a"), coins);

        // The paid track bought afterwards: its own bits only, never the free ones again.
        qint64 paid = 0;
        const QMap<QString, int> all = Cosmetics::netcoins_unlocked(season, level, true);
        // The map for the paid track contains the free rewards too, so only the keys of the paid
        // track are added up.
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it.key().startsWith("pagado:"))
                paid += it.value();
        QVERIFY(paid > 0);
        s.set_pass_paid("a", season);
        const QJsonObject bought = s.sync_pass("a", season);
        QCOMPARE(bought.value("bits").toInteger(), paid);
        QCOMPARE(s.bits("a"), coins + paid);
        QCOMPARE(s.sync_pass("a", season).value("bits").toInteger(), 0);
        // Season 0 gives the usual answer with nothing in it, so callers can read both keys
        // without a special case.
        QCOMPARE(s.sync_pass("a", 0), QJsonObject({{"items", QJsonArray()}, {"bits", 0}}));
    }

    // Fills the record first, then checks that the private keys stay out of the public profile and
    // that derived values are put in.
    void profile_leaves_private_keys_out() {
        StatsStore s;
        s.set_name("a", "Ana");
        s.set_blocked("a", "b", true);
        s.set_pending_result("a", {{"x", 1}});
        s.record_match("a", true, 4, 3, 0, 10, {{"modo", "3"}});
        const QJsonObject p = s.profile("a");
        for (const char* key : {"nombre", "bloqueados", "historial", "pendiente", "cartas",
                                "racha", "pr_max", "mejor_puntaje", "nombre_propio"})
            QVERIFY2(!p.contains(key), key);
        // Three right out of four answers gives 75 per cent.
        QCOMPARE(p.value("precision").toInt(), 75);
        QCOMPARE(p.value("posicion").toInt(), 1);
        QCOMPARE(p.value("liga").toString(), QString("bronce"));
        s.set_name("b", "");
        // An empty name alone stores nothing, so the single bit is what makes b a real account. It
        // has no answers and no name, hence no accuracy and no position.
        s.add_bits("b", 1);
        QVERIFY(!s.profile("b").contains("precision"));
        QVERIFY(!s.profile("b").contains("posicion"));
    }

    // An empty identity is ignored by every call made here, so no shared nameless account can
    // appear.
    void empty_identity_writes_nothing() {
        StatsStore s;
        s.set_name("", "x");
        s.add_bits("", 5);
        s.set_pending_result("", {{"a", 1}});
        s.record_match("", true, 1, 1);
        s.apply_ranked("", 10);
        s.set_country("", "MX");
        QCOMPARE(s.size(), 0);
        QCOMPARE(s.bits(""), 0);
    }

    void database_marks_only_changed_accounts() {
        Database db;
        // Filled before the store is attached, so "old" is an account that was loaded and not
        // changed.
        db.write_now({{"cuentas", {{"old", QJsonValue(QJsonObject{{"bits", 3}})}}}}, [](bool) {});
        StatsStore s;
        s.use_database(&db, load(db, "cuentas"), {});
        QCOMPARE(s.bits("old"), 3);
        s.add_bits("a", 1);
        s.add_bits("a", 1);
        s.give("b", "mascota:chip");
        // Checked before the frame ends, while the marks are still waiting. "old" was only read,
        // so it is not among them, and a appears once for its two changes.
        QCOMPARE(db.marked("cuentas"), QSet<QString>({"a", "b"}));
        end_frame();
        // Three changes to two accounts go out together in one write.
        QCOMPARE(db.writes(), 1);
        QCOMPARE(load(db, "cuentas").value("a").toObject().value("bits").toInt(), 2);
    }
};

// Creates a main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstStatsStoreAccounts)
#include "tst_stats_store_accounts.moc"
