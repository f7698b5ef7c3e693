// Account store: match log, recorded results, career and ranking orders.
#include "server/stats_store.h"

#include "core/rng.h"
#include "fixtures/stores/backends.h"
#include "server/institution_store.h"

#include <QJsonArray>
#include <QtTest>

using namespace stores;

namespace {

// Checks how finished matches change an account, how the match log moves from start to result, and
// how accounts are ordered. A match is started, its result is opened, ranked points and match
// records are added, and closing the result lets everything be written at once. The same records
// feed the career, the history and the rankings, so those tests set up accounts through the
// ordinary calls or a written file and read the order back. Fixed clocks and a seeded random
// generator make times and sequences repeatable.
QJsonObject answer(bool right, const QString& malware, const QString& vector) {
    return {{"correcta", right}, {"malware", malware}, {"vector", vector}};
}

} // namespace

// Each slot builds its own stores, so no log, clock or ranking passes from one test to the next.
class TstStatsStoreMatches : public QObject {
    Q_OBJECT

private slots:
    // The expected list has the order answers, correct answers, timeouts, and the test reads it by
    // index.
    void record_counters_data() {
        QTest::addColumn<bool>("won");
        QTest::addColumn<qint64>("answers");
        QTest::addColumn<qint64>("correct");
        QTest::addColumn<qint64>("timeouts");
        QTest::addColumn<QList<qint64>>("expected"); // respuestas, aciertos, sin_respuesta
        QTest::newRow("plain") << true << qint64(5) << qint64(3) << qint64(1)
                               << QList<qint64>{5, 3, 1};
        // Correct answers are capped by the number of answers: 5 out of 3 is kept as 3, so
        // accuracy cannot pass 100 per cent.
        QTest::newRow("more correct than answers") << false << qint64(3) << qint64(5) << qint64(0)
                                                   << QList<qint64>{3, 3, 0};
        QTest::newRow("negatives as zero") << false << qint64(-2) << qint64(-1) << qint64(-4)
                                           << QList<qint64>{0, 0, 0};
    }
    // Starts from no account, so every counter shows exactly what this one call added.
    void record_counters() {
        QFETCH(bool, won);
        QFETCH(qint64, answers);
        QFETCH(qint64, correct);
        QFETCH(qint64, timeouts);
        QFETCH(QList<qint64>, expected);
        StatsStore s;
        s.record_match("a", won, answers, correct, timeouts, 7);
        const QJsonObject r = s.account("a");
        QCOMPARE(r.value("partidas").toInteger(), 1);
        QCOMPARE(r.value("victorias").toInteger(), won ? 1 : 0);
        QCOMPARE(r.value("respuestas").toInteger(), expected[0]);
        QCOMPARE(r.value("aciertos").toInteger(), expected[1]);
        QCOMPARE(r.value("sin_respuesta").toInteger(), expected[2]);
        QCOMPARE(r.value("puntos").toInteger(), 7);
        QVERIFY(r.value("historial").toArray().isEmpty()); // no detail, no history
    }

    // Three wins make a run of 3. The best score stays at 10: the later 4 is lower, and the 99
    // belongs to a duel.
    void runs_and_best_score() {
        StatsStore s;
        s.record_match("a", true, 0, 0, 0, 10, {{"modo", "3"}});
        s.record_match("a", true, 0, 0, 0, 4, {{"modo", "3"}});
        s.record_match("a", true, 0, 0, 0, 99, {{"modo", "1vs1"}});
        QCOMPARE(s.account("a").value("racha").toInt(), 3);
        QCOMPARE(s.account("a").value("mejor_puntaje").toInt(), 10); // the duel does not count
        // A draw arrives as not won, so it ends the run, while the longest run keeps its 3.
        s.record_match("a", false, 0, 0, 0, 0, {{"modo", "3"}, {"resultado", "empate"}});
        QCOMPARE(s.account("a").value("racha").toInt(), 0);
        QCOMPARE(s.account("a").value("mejor_racha").toInt(), 3);
        QCOMPARE(s.account("a").value("mejor_puntaje").toInt(), 10);
    }

    // Each row pairs the detail passed in with the entry expected in the history. The score of 12
    // comes from the call, not from the detail.
    void history_entries_data() {
        QTest::addColumn<QJsonObject>("detail");
        QTest::addColumn<bool>("won");
        QTest::addColumn<QJsonObject>("entry");
        // No result is given, so it follows from the match not being won. Place, players and
        // ranked change are copied because the detail has them.
        QTest::newRow("trivia") << QJsonObject{{"modo", "4"}, {"fecha", 1000.0}, {"privada", true},
                                              {"puesto", 2}, {"jugadores", 4}, {"cambio_pr", 6}}
                                << false
                                << QJsonObject{{"fecha", 1000},   {"modo", "4"},
                                               {"privada", true}, {"resultado", "derrota"},
                                               {"puesto", 2},     {"jugadores", 4},
                                               {"cambio_pr", 6},  {"puntos", 12}};
        // A given result wins over the flag: won is true, yet the entry says "empate". A private
        // flag of 1 is not a JSON true and becomes false, and a missing time becomes 0.
        QTest::newRow("duel has no points")
            << QJsonObject{{"modo", "1vs1"}, {"privada", 1}, {"resultado", "empate"}} << true
            << QJsonObject{{"fecha", 0}, {"modo", "1vs1"}, {"privada", false}, {"resultado", "empate"}};
        QTest::newRow("won without result") << QJsonObject{{"modo", "3"}} << true
                                            << QJsonObject{{"fecha", 0},
                                                           {"modo", "3"},
                                                           {"privada", false},
                                                           {"resultado", "victoria"},
                                                           {"puntos", 12}};
    }
    void history_entries() {
        QFETCH(QJsonObject, detail);
        QFETCH(bool, won);
        QFETCH(QJsonObject, entry);
        StatsStore s;
        s.record_match("a", won, 0, 0, 0, 12, detail);
        QCOMPARE(s.account("a").value("historial").toArray(), QJsonArray({entry}));
    }

    void history_keeps_twenty_newest_first() {
        StatsStore s;
        // One match more than the list holds. The times run from 1 to 21, so the first match is
        // the one that falls out.
        for (int i = 1; i <= 21; ++i)
            s.record_match("a", true, 0, 0, 0, i, {{"modo", "3"}, {"fecha", i}});
        const QJsonArray h = s.account("a").value("historial").toArray();
        QCOMPARE(h.size(), StatsStore::HISTORY_SIZE);
        // New entries go to the front, leaving times 21 down to 2, which is twenty entries.
        QCOMPARE(h.first().toObject().value("fecha").toInt(), 21);
        QCOMPARE(h.last().toObject().value("fecha").toInt(), 2);
    }

    // Each pair is right answers, then all answers. Troyano was answered twice and once rightly,
    // giving 1 and 2.
    void answer_tallies() {
        StatsStore s;
        // An empty name leaves an answer out of that tally only: the third has no malware but
        // still counts for "usb", which ends with 1 of 2.
        const QJsonArray answers{answer(true, "Troyano", "correo"), answer(false, "Troyano", ""),
                                 answer(true, "", "usb"), answer(false, "Gusano", "usb")};
        s.record_match("a", true, 4, 2, 0, 0, {{"modo", "3"}, {"respuestas", answers}});
        const QJsonObject r = s.account("a");
        QCOMPARE(r.value("cartas").toObject(),
                 QJsonObject({{"Troyano", QJsonArray{1, 2}}, {"Gusano", QJsonArray{0, 1}}}));
        QCOMPARE(r.value("vectores").toObject(),
                 QJsonObject({{"correo", QJsonArray{1, 1}}, {"usb", QJsonArray{1, 2}}}));
    }

    void apply_ranked_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<qint64>("pr");
        QTest::addColumn<qint64>("pr_max");
        QTest::newRow("gain") << qint64(10) << qint64(25) << qint64(35) << qint64(35);
        // 10 - 30 stops at 0, and the highest value stays at the 10 reached before the loss.
        QTest::newRow("floor at zero") << qint64(10) << qint64(-30) << qint64(0) << qint64(10);
    }
    void apply_ranked() {
        QFETCH(qint64, start);
        QFETCH(qint64, change);
        QFETCH(qint64, pr);
        QFETCH(qint64, pr_max);
        StatsStore s;
        // The starting points also go through a ranked change, which is why two ranked matches are
        // counted below.
        s.apply_ranked("a", start);
        s.apply_ranked("a", change);
        QCOMPARE(s.pr("a"), pr);
        QCOMPARE(s.account("a").value("pr_max").toInteger(), pr_max);
        QCOMPARE(s.account("a").value("clasificadas").toInt(), 2);
    }

    // Before any match the career leaves out accuracy and best score, so "no data" is not shown as
    // 0.
    void career() {
        StatsStore s;
        QVERIFY(!s.career("a").contains("precision"));
        QVERIFY(!s.career("a").contains("mejor_puntaje"));
        s.apply_ranked("a", 750);
        // 750 - 500 leaves 250. The current league follows the 250 and the highest league the 750,
        // so the two differ.
        s.apply_ranked("a", -500);
        s.record_match("a", true, 3, 2, 0, 40, {{"modo", "3"}});
        const QJsonObject c = s.career("a");
        QCOMPARE(c.value("pr").toInt(), 250);
        QCOMPARE(c.value("pr_max").toInt(), 750);
        QCOMPARE(c.value("liga").toString(), QString("bronce"));
        QCOMPARE(c.value("liga_max").toString(), QString("oro"));
        // Two right out of three is 66.67 per cent, rounded to 67.
        QCOMPARE(c.value("precision").toInt(), 67);
        QCOMPARE(c.value("mejor_puntaje").toInt(), 40);
        QCOMPARE(c.value("historial").toArray().size(), 1);
    }

    // Takes matches through their states: in progress, then finished or annulled. Once a match has
    // left the first state, its result cannot be opened again.
    void match_log() {
        StatsStore s;
        s.set_clock([] { return 1'800'000'000.0; });
        s.start_match("", "pvp", {"a"});
        QCOMPARE(s.match_log_size(), 0);
        // The empty identity in the middle is left out of the stored accounts; the order of the
        // others is kept.
        s.start_match("m1", "pvp", {"a", "", "b"});
        QCOMPARE(s.match_info("m1"), QJsonObject({{"estado", "en_curso"},
                                                  {"modo", "pvp"},
                                                  {"cuentas", QJsonArray{"a", "b"}},
                                                  {"inicio", "2027-01-15T08:00:00"}}));
        s.start_match("m2", "educativo", {"c"});
        QCOMPARE(s.interrupted_matches(), QStringList({"m1", "m2"}));
        s.annul_match("m2");
        // Annulling an unknown match does nothing and creates no entry.
        s.annul_match("nada");
        QVERIFY(!s.begin_result("m2"));
        QVERIFY(s.begin_result("m1"));
        s.end_result("m1");
        QCOMPARE(s.match_info("m1").value("estado").toString(), QString("terminada"));
        QCOMPARE(s.match_info("m1").value("fin").toString(), QString("2027-01-15T08:00:00"));
        // A second result for the same match is refused, which keeps its points from being counted
        // twice.
        QVERIFY(!s.begin_result("m1"));
        // An id that was never started is accepted and gets an entry on the spot, with an empty
        // mode, so its result is not lost.
        QVERIFY(s.begin_result("nueva"));
        s.end_result("nueva");
        QCOMPARE(s.match_info("nueva").value("modo").toString(), QString());
        // Two matches are finished and one is annulled, so none is left in progress.
        QVERIFY(s.interrupted_matches().isEmpty());
        QCOMPARE(s.match_info("nada"), QJsonObject());
    }

    // Everything recorded between begin_result and end_result costs one write.
    void result_batch_is_one_write() {
        QTemporaryDir dir;
        StatsStore s(dir.filePath("e.json"));
        s.start_match("m", "educativo", {"a", "b", "c"});
        // Puts the start of the match on disk first, so the count afterwards belongs to the result
        // alone.
        QVERIFY(s.flush());
        QCOMPARE(s.file().writes(), 1);
        QVERIFY(s.begin_result("m"));
        for (const char* id : {"a", "b", "c"}) {
            s.apply_ranked(id, 10);
            s.record_match(id, false, 2, 1, 0, 5, {{"modo", "3"}});
        }
        // Six changes are already in memory, but the file is not due for writing until the result
        // is closed. A write in between would save some players without the others.
        QVERIFY(!s.file().dirty());
        s.end_result("m");
        QVERIFY(s.flush());
        QCOMPARE(s.file().writes(), 2);
        StatsStore again(dir.filePath("e.json"));
        // Points and finished state come from the same write, so a restart finds both.
        QCOMPARE(again.pr("c"), 10);
        QCOMPARE(again.match_info("m").value("estado").toString(), QString("terminada"));
    }

    // The 5001st entry forgets the oldest; in database mode its row is deleted.
    void match_log_trims_oldest_data() { backend_rows(); }
    // Fills the log to its limit, adds one more match, and checks which one went, in memory and,
    // where there is storage, after a restart.
    void match_log_trims_oldest() {
        QFETCH(int, backend);
        Env<StatsStore> env(
            Backend(backend), "e.json",
            [](const QString& p) { return std::make_unique<StatsStore>(p); },
            [](StatsStore& s, Database& db) {
                s.use_database(&db, load(db, "cuentas"), load(db, "partidas"));
            });
        auto s = env.open();
        double now = 1'800'000'000;
        // The clock reads the variable by reference, so raising it in the loop gives each match a
        // later time.
        s->set_clock([&now] { return now; });
        for (int i = 0; i < StatsStore::MATCH_LOG_SIZE; ++i) {
            // Ids that do not sort in time order: the log keeps its own order.
            s->start_match(QString("m%1").arg(StatsStore::MATCH_LOG_SIZE - i), "pvp", {"a"});
            now += 1;
        }
        // Lets the full log be written first, so that the next frame contains only the new match
        // and the removal.
        end_frame();
        s->start_match("nuevo", "pvp", {"a"});
        QCOMPARE(s->match_log_size(), StatsStore::MATCH_LOG_SIZE);
        QVERIFY(s->match_info("m5000").isEmpty());
        QVERIFY(!s->match_info("m4999").isEmpty());
        if (Backend(backend) == Backend::Database) {
            // The forgotten match is marked although it is gone from memory, because its row has
            // to be deleted.
            QVERIFY(env.db->marked("partidas").contains("m5000"));
            end_frame();
            const Database::Table t = load(*env.db, "partidas");
            QCOMPARE(t.size(), StatsStore::MATCH_LOG_SIZE);
            QVERIFY(!t.contains("m5000"));
        }
        // A store held only in memory has nothing to restart from, so its test ends here.
        if (Backend(backend) == Backend::Memory)
            return;
        s = env.restart(std::move(s));
        // The restarted store is a new object and needs the test clock set again.
        s->set_clock([&now] { return now; });
        now += 1;
        s->start_match("otro", "pvp", {"a"});
        QVERIFY(s->match_info("m4999").isEmpty()); // still the oldest after a restart
        QVERIFY(!s->match_info("nuevo").isEmpty());
    }

    // Each row makes the accounts equal in the earlier criteria, so only the one under test can
    // decide the order.
    void ranking_order_data() {
        QTest::addColumn<QList<QJsonObject>>("accounts");
        QTest::addColumn<QStringList>("order");
        auto acc = [](const char* name, int pr, int wins, int ranked) {
            return QJsonObject{{"nombre", name}, {"pr", pr}, {"victorias", wins},
                               {"clasificadas", ranked}};
        };
        QTest::newRow("points first") << QList<QJsonObject>{acc("a", 5, 9, 9), acc("b", 6, 0, 0)}
                                      << QStringList{"b", "a"};
        QTest::newRow("then wins") << QList<QJsonObject>{acc("a", 5, 1, 9), acc("b", 5, 2, 0)}
                                   << QStringList{"b", "a"};
        QTest::newRow("then ranked matches")
            << QList<QJsonObject>{acc("a", 5, 2, 1), acc("b", 5, 2, 3)} << QStringList{"b", "a"};
        // Comparing character codes puts capitals first: Z is 90 and a is 97, so Zoe comes before
        // ana.
        QTest::newRow("then name by character code")
            << QList<QJsonObject>{acc("beto", 5, 2, 3), acc("Zoe", 5, 2, 3), acc("ana", 5, 2, 3)}
            << QStringList{"Zoe", "ana", "beto"};
        // 99 points do not help an account without a name: it has no row, no position, and is not
        // counted.
        QTest::newRow("empty name unranked")
            << QList<QJsonObject>{acc("", 99, 9, 9), acc("b", 1, 0, 0)} << QStringList{"b"};
    }
    void ranking_order() {
        QFETCH(QList<QJsonObject>, accounts);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        QJsonObject all;
        for (int i = 0; i < accounts.size(); ++i)
            all.insert(QString("id%1").arg(i), accounts[i]);
        // Written as a file so the store has to build the order from loaded records and not from
        // single changes.
        write_all(dir.filePath("e.json"), QJsonDocument(QJsonObject{{"cuentas", all}}).toJson());
        StatsStore s(dir.filePath("e.json"));
        QStringList got;
        for (const QJsonValue& row : s.leaderboard(10))
            got.append(row.toObject().value("nombre").toString());
        QCOMPARE(got, order);
        QCOMPARE(s.ranked_count(), order.size());
        // For an unranked account indexOf() gives -1, so the expected position is 0. In the first
        // row "a" is at index 1, so its position is 2.
        QCOMPARE(s.position("id0"), int(order.indexOf(accounts[0].value("nombre").toString())) + 1);
    }

    void leaderboard_rows_and_countries() {
        StatsStore s;
        s.set_name("a", "Ana");
        s.set_country("a", "MX");
        s.apply_ranked("a", 10);
        s.set_name("b", "Beto");
        s.set_country("b", "AR");
        s.apply_ranked("b", 20);
        s.set_name("c", "Cata");
        s.set_country("c", "MX");
        s.set_netizen("c", "azul:gorra");
        s.set_name("d", "Dani");
        // "XX" is not counted as a country below, though the account itself can be ranked.
        s.set_country("d", "XX");
        // The second argument is the viewer, whose row is marked, and the third limits the ranking
        // to one country.
        const QJsonArray mx = s.leaderboard(10, "c", "MX");
        QCOMPARE(mx.size(), 2);
        QCOMPARE(mx[1].toObject(), QJsonObject({{"posicion", 2},
                                                {"nombre", "Cata"},
                                                {"pr", 0},
                                                {"liga", "bronce"},
                                                {"netizen", "azul:gorra"},
                                                {"estilo", ""},
                                                {"partidas", 0},
                                                {"eres_tu", true}}));
        QVERIFY(!mx[0].toObject().contains("eres_tu"));
        // Positions are counted within the country: c is second in MX behind a, although b from AR
        // is ahead of both overall.
        QCOMPARE(s.position("c", "MX"), 2);
        QCOMPARE(s.position("c", "AR"), 0);
        QCOMPARE(s.position("b"), 1);
        QCOMPARE(s.ranked_count("MX"), 2);
        QCOMPARE(s.players_by_country(), QJsonObject({{"MX", 2}, {"AR", 1}}));
        QCOMPARE(s.leaderboard(1).size(), 1);
        // Losing the name takes b out of the ranking, so a moves up from second to first.
        s.set_name("b", "");
        QCOMPARE(s.position("b"), 0);
        QCOMPARE(s.position("a"), 1);
    }

    // The cached order, moved entry by entry, always equals a freshly sorted one.
    void cached_order_matches_fresh_sort() {
        QTemporaryDir dir;
        const QString path = dir.filePath("e.json");
        StatsStore s(path);
        // The fixed seed repeats the same sequence of changes on each run, so a failure can be
        // reproduced.
        Rng rng(7);
        for (int i = 0; i < 300; ++i)
            s.set_name(QString("p%1").arg(i), QString("n%1").arg(rng.randi_range(0, 40)));
        // Asking for the ranking first gets the order built, so the changes below have to update
        // it.
        QCOMPARE(s.leaderboard(1).size(), 1);
        for (int step = 0; step < 400; ++step) {
            // The range goes past the 300 accounts created above, so some changes also create new
            // ones.
            const QString who = QString("p%1").arg(rng.randi_range(0, 320));
            switch (rng.randi_range(0, 3)) {
            case 0: s.apply_ranked(who, rng.randi_range(-30, 40)); break;
            case 1: s.record_match(who, rng.randi_range(0, 1) == 1, 1, 1); break;
            // About one rename in six is to an empty name, which must take the account out of the
            // order.
            case 2: s.set_name(who, rng.randi_range(0, 5) == 0 ? QString() : QString("n%1").arg(step)); break;
            default: s.set_country(who, rng.randi_range(0, 1) ? "MX" : "AR"); break;
            }
            if (step % 37 == 0)
                QCOMPARE(s.position(who), s.position(who)); // forces an incremental update
        }
        QVERIFY(s.close());
        // Loads the saved accounts with no earlier order to lean on, which makes it the reference.
        StatsStore fresh(path);
        // 1000 is more than the accounts that can exist here, so the whole ranking is compared and
        // not just its top.
        QCOMPARE(s.leaderboard(1000), fresh.leaderboard(1000));
        QCOMPARE(s.leaderboard(1000, "", "MX"), fresh.leaderboard(1000, "", "MX"));
        for (int i = 0; i < 320; i += 13)
            QCOMPARE(s.position(QString("p%1").arg(i)), fresh.position(QString("p%1").arg(i)));
    }

    void institution_leaderboard() {
        InstitutionStore inst(QString(), 1);
        StatsStore s;
        QStringList ids;
        // Thirty institutions with one member each; the two-digit numbers keep their names in the
        // same order as their numbers.
        for (int i = 0; i < 30; ++i)
            ids.append(inst.add(QString("Escuela %1").arg(i, 2, 10, QChar('0')), "MX")
                           .value("id")
                           .toString());
        const QString other = inst.add("Colegio", "AR").value("id").toString();
        for (int i = 0; i < 30; ++i) {
            const QString who = QString("p%1").arg(i);
            s.set_name(who, who);
            s.set_institution(who, ids[i]);
            // Points fall by 10 each time, from 1000 to 710, so the institutions rank in the order
            // they were created.
            s.apply_ranked(who, 1000 - 10 * i);
        }
        s.set_name("x", "x");
        s.set_institution("x", other);
        s.set_name("y", "y");
        // This id was never added to the institution store, so y belongs to no institution that
        // can be listed.
        s.set_institution("y", "borrada");
        // Ten rows are asked for but eleven come back: the viewer's institution is outside the top
        // ten, so its row is added at the end with its real position, 30.
        const QJsonArray rows = s.institution_leaderboard(inst, "MX", 10, "p29");
        QCOMPARE(rows.size(), 11);
        QCOMPARE(rows[0].toObject(), QJsonObject({{"posicion", 1},
                                                  {"nombre", "Escuela 00"},
                                                  {"puntaje", 100},
                                                  {"miembros", 1}}));
        QCOMPARE(rows[10].toObject().value("posicion").toInt(), 30);
        QVERIFY(rows[10].toObject().value("la_tuya").toBool());
        // The viewer's institution is already listed, so no extra row is added, and a limit above
        // 30 returns just the 30 there are.
        QCOMPARE(s.institution_leaderboard(inst, "MX", 40, "p0").size(), 30);
        QCOMPARE(s.institution_leaderboard(inst, "AR", 10).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstStatsStoreMatches)
#include "tst_stats_store_matches.moc"
