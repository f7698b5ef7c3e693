// Store benchmark: start-up load of large store files, and the cost of recording match results
// in file mode (one write per frame) and in database mode (one batch per frame).
//
// 100,000 accounts and a 5,000-entry match log; 1,000 results are recorded as 250 four-seat
// matches, one match ending per frame, each followed by the profiles the lobby sends.
#include "server/database.h"
#include "server/friends_store.h"
#include "server/json_file.h"
#include "server/stats_store.h"

#include <algorithm>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Measures what a growing store costs: it writes two synthetic JSON files, times loading them,
// then pushes the same 250 matches through a StatsStore backed by a file and another backed by a
// Database. Both runs share one recording routine and start from equal account records, which
// keeps their figures comparable. The store is closed inside each run, so the write counters
// printed afterwards cover the shutdown writes too. The longest frame travels through a global
// that the next run resets, so it has to be printed between the two.
constexpr int ACCOUNTS = 100'000;
constexpr int LOG = 5'000;
constexpr int SEATS = 4;
// Keep this a multiple of SEATS: the loop plays RESULTS / SEATS whole matches, while the averages
// divide by RESULTS. Here 1,000 / 4 gives 250 matches with nothing left over.
constexpr int RESULTS = 1'000;

// By the C standard this is processor time for the whole process, not for one thread, so
// background work that overlaps a timed section counts as well.
double cpu_ms() { return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC; }

// Builds a record from the index alone, so the file and the database table receive the same
// account for the same i. The rating is (i * 37) % 2000; as 37 and 2000 share no factor, it runs
// through all 2,000 values before repeating, which leaves 50 accounts tied on each. Account 1 gets
// 37 and account 100 gets 1700.
QJsonObject account(int i) {
    QJsonArray history;
    for (int h = 0; h < 5; ++h)
        history.append(QJsonObject{{"fecha", 1'800'000'000 + h},
                                   {"modo", "4"},
                                   {"privada", false},
                                   {"resultado", h % 2 ? "victoria" : "derrota"},
                                   {"puesto", 1 + h % 4},
                                   {"jugadores", 4},
                                   {"cambio_pr", 6},
                                   {"puntos", 120 + h}});
    QJsonObject r{{"nombre", QString("jugador%1").arg(i)},
                  {"pais", i % 3 ? "MX" : "AR"},
                  {"partidas", 10 + i % 50},
                  {"victorias", i % 20},
                  {"respuestas", 100},
                  {"aciertos", 60},
                  {"pr", (i * 37) % 2000},
                  {"clasificadas", i % 40},
                  {"bits", 250},
                  {"inventario", QJsonArray{"mascota:chip", "marco:neon"}},
                  {"historial", history},
                  {"cartas", QJsonObject{{"Troyano", QJsonArray{3, 5}}, {"Gusano", QJsonArray{1, 2}}}},
                  {"vectores", QJsonObject{{"correo", QJsonArray{2, 4}}}}};
    return StatsStore::normalise(r);
}

// One match detail, reused for all results. Answers 0, 3, 6 and 9 are wrong, the other six right.
QJsonObject detail() {
    QJsonArray answers;
    for (int a = 0; a < 10; ++a)
        answers.append(QJsonObject{{"correcta", a % 3 != 0}, {"malware", "Troyano"}, {"vector", "correo"}});
    return {{"modo", "4"}, {"fecha", 1'800'000'500}, {"puesto", 2}, {"jugadores", 4},
            {"cambio_pr", 6}, {"respuestas", answers}};
}

// Wall time of the slowest frame in the latest record_results call, flush and posted events
// included but not the closing of the store.
double g_longest_frame_ms = 0;

// Plays the matches on a store whose back end the caller has already chosen, and closes it, so the
// store is finished when this returns. record_cpu receives the CPU milliseconds spent recording,
// and total_wall the elapsed milliseconds including flushes and the close.
void record_results(StatsStore& s, Database* db, double* record_cpu, double* total_wall) {
    g_longest_frame_ms = 0;
    const QJsonObject d = detail();
    QElapsedTimer wall;
    wall.start();
    double cpu = 0;
    for (int m = 0; m < RESULTS / SEATS; ++m) {
        QElapsedTimer frame;
        frame.start();
        const double t0 = cpu_ms();
        QStringList seated;
        // Seats lie 104729 % 100000 = 4729 accounts apart, so the four players of a match differ.
        // Match 0 seats u0, u4729, u9458 and u14187; match 1 starts from u7919.
        for (int k = 0; k < SEATS; ++k)
            seated.append(QString("u%1").arg((m * 7919 + k * 104729) % ACCOUNTS));
        const QString id = QString("bench_%1").arg(m);
        s.start_match(id, "educativo", seated);
        // The four players' updates sit between begin_result and end_result under the same match
        // id, so keep the pair around the whole loop.
        s.begin_result(id);
        for (const QString& who : seated) {
            s.apply_ranked(who, 6);
            s.record_match(who, who == seated.first(), 10, 7, 0, 130, d);
        }
        s.end_result(id);
        for (const QString& who : seated)
            s.profile(who);
        // The CPU figure stops here, before the flush, so that it shows recording apart from the
        // writes; the frame timer keeps running.
        cpu += cpu_ms() - t0;
        // End of the frame: the lobby's flush, then the queued calls.
        s.flush();
        // The program never enters app.exec(), so calls queued to this thread are delivered here,
        // inside the frame that pays for them.
        QCoreApplication::sendPostedEvents();
        g_longest_frame_ms = std::max(g_longest_frame_ms, double(frame.nsecsElapsed()) / 1e6);

        Q_UNUSED(db);
    }
    // Shutdown: whatever is still on its way to the disk.
    s.close();
    *record_cpu = cpu;
    *total_wall = double(wall.elapsed());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString stats_path = dir.filePath("estadisticas.json");
    const QString friends_path = dir.filePath("amigos.json");

    // Build the files.
    {
        // The text is appended one account at a time, so no JSON tree of all the accounts is
        // needed. The comma goes before each entry but the first, because JSON allows none after
        // the last.
        QByteArray out = "{\"cuentas\":{";
        for (int i = 0; i < ACCOUNTS; ++i) {
            if (i)
                out.append(',');
            out.append("\"u" + QByteArray::number(i) + "\":");
            out.append(QJsonDocument(account(i)).toJson(QJsonDocument::Compact));
        }
        out.append("},\"partidas\":{");
        for (int i = 0; i < LOG; ++i) {
            if (i)
                out.append(',');
            out.append("\"old_" + QByteArray::number(i) + "\":");
            out.append(QJsonDocument(QJsonObject{{"estado", "terminada"}, {"modo", "pvp"},
                                                 {"cuentas", QJsonArray{"u1", "u2"}},
                                                 {"inicio", QString("2027-01-01T00:%1:00").arg(i % 60, 2, 10, QChar('0'))},
                                                 {"fin", "2027-01-01T01:00:00"}})
                           .toJson(QJsonDocument::Compact));
        }
        out.append("}}");
        JsonFile::write(stats_path, out);
        // The friendships form a ring: u0 lists u1, and the modulo makes u99999 list u0, so each
        // listed friend exists.
        QJsonObject friends;
        for (int i = 0; i < ACCOUNTS; ++i)
            friends.insert(QString("u%1").arg(i),
                           QJsonObject{{"id", QString("P%1").arg(i)}, {"nombre", QString("jugador%1").arg(i)},
                                       {"amigos", QJsonArray{QString("u%1").arg((i + 1) % ACCOUNTS)}},
                                       {"solicitudes", QJsonArray()}});
        JsonFile::write(friends_path, JsonFile::encode(friends, JsonFile::Style::Compact));
    }
    std::printf("accounts file: %.1f MB, friends file: %.1f MB\n",
                double(QFileInfo(stats_path).size()) / 1e6,
                double(QFileInfo(friends_path).size()) / 1e6);

    // Start-up load.
    QElapsedTimer t;
    t.start();
    StatsStore stats(stats_path);
    const double stats_load = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    FriendsStore friends(friends_path);
    const double friends_load = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    // Timed apart from the load, so any ordering left until a position is asked for shows up here.
    const int first_place = stats.position("u1");
    const double first_order = double(t.nsecsElapsed()) / 1e6;
    std::printf("load: accounts+log %.0f ms (%d accounts, %d log entries), friends %.0f ms, "
                "first ranking order %.0f ms (u1 at %d)\n",
                stats_load, stats.size(), stats.match_log_size(), friends_load, first_order,
                first_place);

    // File mode.
    double cpu = 0, wall = 0;
    record_results(stats, nullptr, &cpu, &wall);
    // The qMax keeps the average per write from dividing by zero if no write was counted.
    std::printf("file mode: %d results in %.0f ms wall; recording %.3f ms CPU per result "
                "(writes excluded); %d file writes, %.1f MB written (%.1f MB per write)\n",
                RESULTS, wall, cpu / RESULTS, stats.file().writes(),
                double(stats.file().bytes_written()) / 1e6,
                double(stats.file().bytes_written()) / 1e6 / qMax(1, stats.file().writes()));
    // Everything outside the recording CPU: flushes, posted events, the final close and any
    // waiting. With 3,000 ms of wall time and 500 ms of CPU it would be 2.5 ms per result.
    const double write_ms_per_result = (wall - cpu) / RESULTS;
    std::printf("file mode: writes cost %.1f ms per result on average; longest frame %.1f ms "
                "(big documents are written in the background)\n",
                write_ms_per_result, g_longest_frame_ms);

    // Database mode on the base back end.
    Database db;
    // The accounts are generated afresh, so nothing recorded in file mode carries over; the match
    // table starts empty.
    Database::Table accounts, matches;
    for (int i = 0; i < ACCOUNTS; ++i)
        accounts.insert(QString("u%1").arg(i), account(i));
    StatsStore in_db;
    in_db.use_database(&db, accounts, matches);
    // Overwrites cpu and wall, whose file mode values have been printed by now.
    record_results(in_db, &db, &cpu, &wall);
    std::printf("database mode: %d results in %.0f ms wall; recording %.3f ms CPU per result; "
                "%d batches\n",
                RESULTS, wall, cpu / RESULTS, db.writes());
    return 0;
}
