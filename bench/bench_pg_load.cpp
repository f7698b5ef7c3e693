// Start-up load and write-behind throughput of NeonDatabase against the HTTP SQL stand-in and a
// real PostgreSQL. Needs the services; run it as
//
//   cd /work/main && source tools/services.sh && services_start &&
//   build/<dir>/bench/bench_pg_load [accounts=100000] [seconds=10]
//
// Prints: the time to write the accounts, the time to load them at start-up (setup and every
// table, best and median of three), and the batches per second under a stream of match results
// (each result changes four accounts and adds one match log entry).
#include "server/neon_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Measures how fast NeonDatabase writes accounts, loads them at start-up and keeps up with a
// stream of match results. await() turns its callback calls into blocking ones by running a local
// event loop until the callback delivers a value, so the steps below run strictly one after
// another. The accounts are written first, since the load rounds check their number and the stream
// changes the same keys. For the stream, documents live in local maps; the database is told which
// keys changed and asks for the contents through the connected functions.
template <class T> T await(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> result;
    QEventLoop loop;
    start([&](T value) {
        result = std::move(value);
        loop.quit();
    });
    // The callback may already have run inside start(). Its quit() would then have come before
    // exec() and had no effect, so entering the loop would wait forever.
    if (!result)
        loop.exec();
    return std::move(*result);
}

// Derives the fields from the index, so an account can be rebuilt at any time without storing it.
// Index 100 gives id ZV00000100, 1100 pr, 3 victorias, 11 derrotas and 14 partidas, the sum of the
// two.
QJsonObject account(int i) {
    return QJsonObject{
        {"nombre", QStringLiteral("Jugador%1").arg(i)},
        {"id", QStringLiteral("ZV%1").arg(i, 8, 10, QLatin1Char('0'))},
        {"pr", 1000 + i % 900},
        {"victorias", i % 97},
        {"derrotas", i % 89},
        {"partidas", i % 97 + i % 89},
        {"clasificadas", i % 50},
        {"bits", i % 5000},
        {"pais", "CR"},
        {"institucion", QStringLiteral("inst%1").arg(i % 300)},
        {"netizen", "azul:gorra|marco=neon|pose=gamer"},
        {"cosmeticos", QJsonArray{"color:azul", "accesorio:gorra", "marco:neon", "pose:gamer"}},
        {"creado", "2026-01-15T12:00:00Z"},
    };
}

// Sorts its own copy, leaving the caller's order alone. The list must not be empty; an even count
// gives the upper of the two middle values.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString endpoint = qEnvironmentVariable("ZENTAVO_SQL_ENDPOINT");
    const QString pg = qEnvironmentVariable("ZV_PG_URL");
    if (endpoint.isEmpty() || pg.isEmpty()) {
        std::fprintf(stderr, "bench_pg_load: ZENTAVO_SQL_ENDPOINT and ZV_PG_URL must be set "
                             "(source tools/services.sh; services_start)\n");
        return 1;
    }
    // atoi() and atof() return 0 for text that is not a number, so the lower bounds of one account
    // and one second also cover bad arguments.
    const int accounts = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const double seconds = argc > 2 ? std::max(1.0, atof(argv[2])) : 10.0;
    // The process id in the table prefix keeps runs that share a database out of each other's
    // tables.
    const QString prefix = QStringLiteral("bench%1_").arg(QCoreApplication::applicationPid());

    NeonDatabase db(pg, prefix);
    db.set_timeout(120.0);
    if (!await<bool>([&](auto done) { db.setup(done); })) {
        std::fprintf(stderr, "setup failed: %s\n", qUtf8Printable(db.last_error()));
        return 1;
    }

    // Fill "cuentas" in batches of 10,000 documents.
    QElapsedTimer clock;
    clock.start();
    constexpr int CHUNK = 10000;
    // The last batch may be smaller: 25,000 accounts go out as 10,000, 10,000 and 5,000. Waiting
    // for each write keeps a single batch in flight.
    for (int from = 0; from < accounts; from += CHUNK) {
        Database::TableBatch chunk;
        for (int i = from; i < std::min(accounts, from + CHUNK); ++i)
            chunk.insert(QStringLiteral("uid%1").arg(i), QJsonValue(account(i)));
        if (!await<bool>([&](auto done) { db.write_now({{"cuentas", chunk}}, done); })) {
            std::fprintf(stderr, "write failed: %s\n", qUtf8Printable(db.last_error()));
            return 1;
        }
    }
    const double write_s = clock.elapsed() / 1000.0;
    std::printf("write %d accounts (batches of %d): %.2f s, %.0f documents/s\n", accounts, CHUNK,
                write_s, accounts / write_s);

    // Start-up: a fresh back end prepares and loads every table.
    QList<double> opens, loads;
    for (int round = 0; round < 3; ++round) {
        // A new object with the same prefix finds the tables just written but starts without the
        // state of db, as a restarted server would.
        NeonDatabase fresh(pg, prefix);
        fresh.set_timeout(120.0);
        clock.restart();
        const auto tables = await<std::optional<QHash<QString, Database::Table>>>(
            [&](auto done) { fresh.open([done](auto t) { done(std::move(t)); }); });
        opens.append(clock.elapsed() / 1000.0);
        // A time counts only if all the accounts came back; a partial load would look fast.
        if (!tables || tables->value("cuentas").size() != accounts) {
            std::fprintf(stderr, "load failed: %s\n", qUtf8Printable(fresh.last_error()));
            return 1;
        }
        clock.restart();
        const auto cuentas = await<std::optional<Database::Table>>(
            [&](auto done) { fresh.load_table("cuentas", [done](auto t) { done(t); }); });
        loads.append(clock.elapsed() / 1000.0);
    }
    std::printf("start-up load (setup + 10 tables, %d accounts): best %.2f s, median %.2f s\n",
                accounts, *std::min_element(opens.begin(), opens.end()), median(opens));
    std::printf("load_table(\"cuentas\") alone: best %.2f s, median %.2f s\n",
                *std::min_element(loads.begin(), loads.end()), median(loads));

    // A stream of match results through the write-behind.
    std::map<QString, QJsonObject> cuentas, partidas;
    // The database passes a key and gets the document as it stands at that moment, or nullopt when
    // the map has no such key.
    db.connect_table("cuentas", [&](const QString& key) -> Database::Doc {
        auto it = cuentas.find(key);
        if (it == cuentas.end())
            return std::nullopt;
        return QJsonValue(it->second);
    });
    db.connect_table("partidas", [&](const QString& key) -> Database::Doc {
        auto it = partidas.find(key);
        if (it == partidas.end())
            return std::nullopt;
        return QJsonValue(it->second);
    });
    int results = 0;
    // Stores a document in its map before reporting its key, because the lookup reads the map. The
    // multiplier scatters the changes over the table: with 100,000 accounts, result 1 touches
    // 31676, 39595, 47514 and 55433.
    auto record_result = [&] {
        const QString match = QStringLiteral("m%1").arg(results);
        QJsonArray seats;
        for (int s = 0; s < 4; ++s) {
            const int i = (results * 4 + s) * 7919 % accounts;
            const QString key = QStringLiteral("uid%1").arg(i);
            QJsonObject a = account(i);
            a["pr"] = 1000 + results % 500;
            cuentas[key] = a;
            db.changed("cuentas", key);
            seats.append(key);
        }
        partidas[match] = QJsonObject{{"fecha", "2026-12-31T00:00:00Z"}, {"puestos", seats}};
        db.changed("partidas", match);
        db.flush_soon();
        ++results;
    };

    // 1) Results arriving at a steady rate, a share of them every 16-ms frame, and at full speed
    // (every turn of the loop): the write-behind gathers what arrives during a write.
    for (const int rate : {100, 1000, 0}) {
        QTimer frame;
        frame.setInterval(rate ? 16 : 0);
        double owed = 0.0;
        QObject::connect(&frame, &QTimer::timeout, [&] {
            if (!rate) {
                record_result();
                return;
            }
            // Carries the fraction over to the next frame. At 100 per second a frame owes 1.6
            // results: the first makes one and keeps 0.6, the second makes two and keeps 0.2.
            for (owed += rate * 0.016; owed >= 1.0; owed -= 1.0)
                record_result();
        });
        const int writes_before = db.writes();
        // The counter runs on through all the streams, which keeps match keys distinct, so a
        // stream's share is a difference.
        const int results_before = results;
        clock.restart();
        frame.start();
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        frame.stop();
        // Writes what is still pending before the clock is read, so the rate covers results that
        // were written and not merely queued.
        await<bool>([&](auto done) { db.flush_now(done); });
        const double stream_s = clock.elapsed() / 1000.0;
        const int batches = db.writes() - writes_before;
        const int made = results - results_before;
        std::printf("stream of %s for %.1f s: %d results in %d batches: %.1f batches/s, "
                    "%.0f results/s written, %.1f results per batch\n",
                    rate ? qPrintable(QStringLiteral("%1 results/s").arg(rate))
                         : "results "
                           "at full speed",
                    stream_s, made, batches, batches / stream_s, made / stream_s,
                    batches ? double(made) / batches : 0.0);
    }

    // 2) One result per batch: the round trip bounds the rate.
    const int single_before = db.writes();
    int singles = 0;
    clock.restart();
    // Runs for half the stream time, 5 s by default. As seconds is at least 1, the loop runs at
    // least once and singles is not zero in the division below.
    while (clock.elapsed() < seconds * 1000 / 2) {
        record_result();
        await<bool>([&](auto done) { db.flush_now(done); });
        ++singles;
    }
    const double single_s = clock.elapsed() / 1000.0;
    std::printf("one result per batch for %.1f s: %d batches, %.1f batches/s (%.1f ms each)\n",
                single_s, db.writes() - single_before, singles / single_s,
                1000.0 * single_s / singles);

    // Waits for the drop to finish, since leaving main() earlier could end the process with the
    // request still pending.
    await<bool>([&](auto done) { db.drop_tables(done); });
    return 0;
}
