// One server per database or data folder: the real server processes, a second one started on
// what a first one is using, the first killed. Database mode runs a private HTTP SQL stand-in in
// front of the test PostgreSQL with a fresh database per case; sign-in is the Auth emulator.
// Needs ZV_PG_URL and FIREBASE_AUTH_EMULATOR_HOST (tools/services.sh).
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

#include "server/support/auth_emulator.h"
#include "server/support/live_duel.h"
#include "server/support/live_player.h"
#include "server/support/server_database_fixture.h"
#include "server/support/server_process.h"

namespace {

// Short enough that a test waits for a killed server's lease, long enough to be renewed under
// the sanitizers on a busy machine.
const QStringList LEASE = {QStringLiteral("--reserva=4"), QStringLiteral("--renovar-reserva=1")};
constexpr int LEASE_MS = 4000;

bool eventually(const std::function<bool()>& ok, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!ok()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

QJsonObject read_json(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool write_json(const QString& path, const QJsonObject& object) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(object).toJson()) > 0;
}

// The holder id the server printed when it took the lease.
QString lease_id(const QString& out) {
    static const QRegularExpression taken(
        QStringLiteral("Reserva de la base de datos tomada: (\\S+)"));
    return taken.match(out).captured(1);
}

} // namespace

class TestServerLeaseLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void second_server_on_a_database_is_refused();
    void killed_servers_lease_is_taken_over();
    void two_servers_starting_at_once_one_wins();
    void server_whose_lease_was_taken_stops();
    void second_server_on_a_data_folder_is_refused();

private:
    QString fresh_database();
    QJsonArray rows(const QString& url, const QString& query, const QJsonArray& params = {});

    Standin _standin;
    QString _pg;
};

void TestServerLeaseLive::initTestCase() {
    const QString problem = _standin.start_live();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    _pg = _standin.pg_url();
}

void TestServerLeaseLive::cleanupTestCase() {
    _standin.drop_databases(_pg);
    _standin.stop();
}

QString TestServerLeaseLive::fresh_database() {
    return _standin.create_database(_pg, "zv_lease");
}

QJsonArray TestServerLeaseLive::rows(const QString& url, const QString& query,
                                     const QJsonArray& params) {
    return _standin.rows(url, query, params);
}

// A second server on the database of a running one stops before it touches a table: the
// first's duel under way is not annulled, the maintenance notice it would clear stays, and the
// duel finishes and is recorded as usual. A clean stop gives the lease up at once.
void TestServerLeaseLive::second_server_on_a_database_is_refused() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    DbServer first;
    QVERIFY2(first.start(url, _standin.endpoint(), {}, LEASE), qPrintable(first.log()));
    const QString holder = lease_id(first.out());
    QVERIFY2(!holder.isEmpty(), qPrintable(first.out()));
    LivePlayer ana = LivePlayer::join(first.port(), "leaseana", "Ana");
    LivePlayer beto = LivePlayer::join(first.port(), "leasebeto", "Beto");
    QVERIFY(!ana.welcome.isEmpty() && !beto.welcome.isEmpty());

    const QString at = QString::number(QDateTime::currentSecsSinceEpoch() + 3600);
    bool refused = false;
    const bool played = play_live_duel(ana, beto, [&] {
        if (!eventually([&] { return rows(url, "SELECT clave FROM partidas WHERE "
                                               "datos->>'estado' = 'en_curso'")
                                         .size() == 1; },
                        10000))
            return;
        _standin.sql(url, "INSERT INTO avisos (clave, datos) VALUES ('mantenimiento', $1)",
                     {QStringLiteral("{\"hora\": %1}").arg(at)});
        DbServer second;
        second.launch(url, _standin.endpoint(), {}, LEASE);
        const int code = second.wait_exit(40000);
        const QString err = second.err();
        refused = code == 1 && err.contains("ya la usa otro servidor (" + holder) &&
                  err.contains("su reserva vence en") && !second.out().contains("Base de datos:") &&
                  !second.out().contains("escuchando");
        if (!refused)
            qWarning("second server: exit %d, %s", code, qPrintable(second.log()));
        refused = refused &&
                  rows(url, "SELECT clave FROM partidas WHERE datos->>'estado' = 'en_curso'")
                          .size() == 1 &&
                  rows(url, "SELECT clave FROM avisos").size() == 1;
    });
    QVERIFY2(played, qPrintable(first.log()));
    QVERIFY(refused);

    QCOMPARE(first.stop(), 0);
    const QJsonArray matches = rows(url, "SELECT datos->>'estado' FROM partidas");
    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches.at(0).toArray().at(0).toString(), QString("terminada"));
    for (const LivePlayer* p : {&ana, &beto}) {
        const QJsonArray account =
            rows(url,
                 "SELECT datos->>'partidas', datos ? 'pendiente' FROM cuentas WHERE clave = $1",
                 {p->user.uid});
        QCOMPARE(account.size(), 1);
        QCOMPARE(account.at(0).toArray().at(0).toString(), QString("1"));
        QCOMPARE(account.at(0).toArray().at(1).toString(), QString("f"));
    }
    QVERIFY(rows(url, "SELECT clave FROM servidor_activo").isEmpty());
    // Released: the next server starts at once.
    DbServer next;
    QVERIFY2(next.start(url, _standin.endpoint(), {}, LEASE), qPrintable(next.log()));
    QCOMPARE(next.stop(), 0);
}

// A server killed without a word leaves its lease: a new server is refused until the lease has
// run out, then takes it over and starts.
void TestServerLeaseLive::killed_servers_lease_is_taken_over() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    DbServer first;
    QVERIFY2(first.start(url, _standin.endpoint(), {}, LEASE), qPrintable(first.log()));
    const QString holder = lease_id(first.out());
    // Renewals keep the lease alive past its length.
    QTest::qWait(LEASE_MS + 1000);
    {
        DbServer refused;
        refused.launch(url, _standin.endpoint(), {}, LEASE);
        QCOMPARE(refused.wait_exit(40000), 1);
        QVERIFY2(refused.err().contains(holder), qPrintable(refused.err()));
    }
    first.process().kill();
    first.process().waitForFinished(5000);
    QElapsedTimer since_kill;
    since_kill.start();
    {
        DbServer early;
        early.launch(url, _standin.endpoint(), {}, LEASE);
        QCOMPARE(early.wait_exit(40000), 1);
        QVERIFY2(early.err().contains(holder), qPrintable(early.err()));
    }
    QTest::qWait(qMax(0, LEASE_MS + 500 - int(since_kill.elapsed())));
    DbServer next;
    QVERIFY2(next.start(url, _standin.endpoint(), {}, LEASE), qPrintable(next.log()));
    const QString taker = lease_id(next.out());
    QVERIFY(!taker.isEmpty() && taker != holder);
    const QJsonArray lease = rows(url, "SELECT servidor FROM servidor_activo");
    QCOMPARE(lease.size(), 1);
    QCOMPARE(lease.at(0).toArray().at(0).toString(), taker);
    QCOMPARE(next.stop(), 0);
}

// Two servers started at the same moment on one database: exactly one of them runs.
void TestServerLeaseLive::two_servers_starting_at_once_one_wins() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    DbServer a;
    DbServer b;
    a.launch(url, _standin.endpoint(), {}, LEASE);
    b.launch(url, _standin.endpoint(), {}, LEASE);
    auto listening = [](DbServer& s) {
        s.collect();
        return s.out().contains("escuchando");
    };
    auto ended = [](DbServer& s) { return s.process().state() == QProcess::NotRunning; };
    QVERIFY(eventually([&] { return (listening(a) || ended(a)) && (listening(b) || ended(b)); },
                       40000));
    QVERIFY2(listening(a) != listening(b), qPrintable(a.log() + b.log()));
    DbServer& loser = listening(a) ? b : a;
    DbServer& winner = listening(a) ? a : b;
    if (!ended(loser))
        loser.process().waitForFinished(5000);
    loser.collect();
    QCOMPARE(loser.process().exitCode(), 1);
    QVERIFY2(loser.err().contains("ya la usa otro servidor (" + lease_id(winner.out())),
             qPrintable(loser.err()));
    QCOMPARE(winner.stop(), 0);
}

// A server that finds at a renewal that its lease is no longer its own (it was cut off past the
// lease and another took over) stops at once with exit status 1.
void TestServerLeaseLive::server_whose_lease_was_taken_stops() {
    const QString url = fresh_database();
    QVERIFY(!url.isEmpty());
    DbServer server;
    QVERIFY2(server.start(url, _standin.endpoint(), {}, LEASE), qPrintable(server.log()));
    QVERIFY(_standin.sql(url, "UPDATE servidor_activo SET servidor = 'otro:1:00000000'")
                .contains("rows"));
    QCOMPARE(server.wait_exit(LEASE_MS * 3), 1);
    QVERIFY2(server.err().contains("ya no es suya") && !server.out().contains("detenido"),
             qPrintable(server.log()));
    // The row stays the other's.
    QCOMPARE(rows(url, "SELECT servidor FROM servidor_activo").at(0).toArray().at(0).toString(),
             QString("otro:1:00000000"));
}

// File mode: a second server on the data files of a running one stops before it reads or writes
// them; the first's duel finishes and is recorded; a killed server's lock is taken over at once.
void TestServerLeaseLive::second_server_on_a_data_folder_is_refused() {
    ServerProcess first;
    QVERIFY2(first.start(), qPrintable(first.log()));
    const QString folder = first.data_dir();
    const QStringList same_files = ServerProcess::data_file_args(folder);
    LivePlayer ana = LivePlayer::join(first.port(), "lockana", "Ana");
    LivePlayer beto = LivePlayer::join(first.port(), "lockbeto", "Beto");
    QVERIFY(!ana.welcome.isEmpty() && !beto.welcome.isEmpty());
    const QString stats = folder + "/estadisticas.json";
    const QString notices = folder + "/avisos.json";
    auto match_states = [&] {
        QStringList states;
        for (const QJsonValue& m : read_json(stats).value("partidas").toObject())
            states.append(m.toObject().value("estado").toString());
        return states;
    };

    bool refused = false;
    const bool played = play_live_duel(ana, beto, [&] {
        if (!eventually([&] { return match_states() == QStringList{"en_curso"}; }, 10000))
            return;
        const double at = double(QDateTime::currentSecsSinceEpoch() + 3600);
        if (!write_json(notices, {{"mantenimiento", QJsonObject{{"hora", at}}}}))
            return;
        ServerProcess second;
        const bool started = second.start(same_files, 30000);
        second.process().waitForFinished(10000);
        refused = !started && second.process().exitCode() == 1 &&
                  second.log().contains(
                      QStringLiteral("ya los usa otro servidor (proceso %1")
                          .arg(first.process().processId())) &&
                  match_states() == QStringList{"en_curso"} &&
                  read_json(notices).contains("mantenimiento");
        if (!refused)
            qWarning("second server: %s", qPrintable(second.log()));
    });
    QVERIFY2(played, qPrintable(first.log()));
    QVERIFY(refused);
    QCOMPARE(first.stop(), 0);
    QCOMPARE(match_states(), QStringList{"terminada"});
    const QJsonObject accounts = read_json(stats).value("cuentas").toObject();
    QCOMPARE(accounts.value(ana.user.uid).toObject().value("partidas").toInt(), 1);
    QVERIFY(!accounts.value(ana.user.uid).toObject().contains("pendiente"));

    // Killed: its lock names a process that is gone, and the next server takes it at once.
    ServerProcess killed;
    QVERIFY2(killed.start(same_files), qPrintable(killed.log()));
    killed.process().kill();
    killed.process().waitForFinished(5000);
    ServerProcess next;
    QVERIFY2(next.start(same_files), qPrintable(next.log()));
    QCOMPARE(next.stop(), 0);
}

QTEST_GUILESS_MAIN(TestServerLeaseLive)
#include "tst_server_lease_live.moc"
