#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/rng.h"
#include "server/support/auth_emulator.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// The real server in file mode killed with SIGKILL at random moments of a busy run (looks,
// countries, friend requests, minigame scores, private duels started and abandoned), twenty
// times over the same data folder: it always starts again, every data file parses after every
// kill, and nothing the files held before a kill is missing afterwards or after the restart.
class TestCrashSafetyLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killed_at_random_moments_loses_nothing_written();

private:
    QList<auth_emulator::User> _users;
};

namespace {

constexpr int KILLS = 20;
const QStringList JSON_FILES = {"estadisticas.json", "amigos.json",  "instituciones.json",
                                "salas.json",        "avisos.json",  "sanciones.json",
                                "entregas.json",     "minijuegos.json", "reportes.json"};

// Every data file as parsed now; a file that exists but does not parse is reported in `error`.
QHash<QString, QJsonValue> read_files(const QString& dir, QString* error) {
    QHash<QString, QJsonValue> out;
    for (const QString& name : JSON_FILES) {
        QFile file(dir + "/" + name);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            *error = name + " cannot be opened";
            return out;
        }
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
        if (parse.error != QJsonParseError::NoError) {
            *error = name + ": " + parse.errorString();
            return out;
        }
        out.insert(name, doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
    }
    QFile log(dir + "/incidentes.log");
    if (log.open(QIODevice::ReadOnly)) {
        int line_number = 0;
        for (const QByteArray& line : log.readAll().split('\n')) {
            ++line_number;
            if (line.trimmed().isEmpty())
                continue;
            QJsonParseError parse;
            QJsonDocument::fromJson(line, &parse);
            if (parse.error != QJsonParseError::NoError) {
                *error = QStringLiteral("incidentes.log line %1: %2").arg(line_number).arg(parse.errorString());
                return out;
            }
        }
    }
    return out;
}

// What of `before` is missing from `after`: every key of an object stays (values are free to
// change, except that an object stays an object), and no list gets shorter. "" when nothing.
QString missing(const QJsonValue& before, const QJsonValue& after, const QString& path) {
    if (before.isObject()) {
        if (!after.isObject())
            return path + " is no longer an object";
        const QJsonObject a = after.toObject();
        const QJsonObject b = before.toObject();
        for (auto it = b.begin(); it != b.end(); ++it) {
            // A pending result leaves the account when it is handed over at the greeting
            // (checked on its own).
            if (it.key() == "pendiente")
                continue;
            if (!a.contains(it.key()))
                return path + "/" + it.key() + " is gone";
            const QString deeper = missing(it.value(), a.value(it.key()), path + "/" + it.key());
            if (!deeper.isEmpty())
                return deeper;
        }
    } else if (before.isArray()) {
        if (!after.isArray())
            return path + " is no longer a list";
        if (after.toArray().size() < before.toArray().size())
            return QStringLiteral("%1 went from %2 to %3 entries")
                .arg(path)
                .arg(before.toArray().size())
                .arg(after.toArray().size());
    }
    return {};
}

// A greeted player of the busy run.
struct Player {
    std::shared_ptr<WsTestClient> client;
    QString player_id;
};

} // namespace

void TestCrashSafetyLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    for (int i = 0; i < 4; ++i) {
        const auto user = auth_emulator::sign_up(QStringLiteral("choque%1").arg(i),
                                                 QStringLiteral("Choque%1").arg(i));
        QVERIFY(user);
        _users.append(*user);
    }
}

void TestCrashSafetyLive::killed_at_random_moments_loses_nothing_written() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // Every file, the reports file included (it lives in the per-user data folder), in one
    // folder that outlives each process.
    const QStringList files = ServerProcess::data_file_args(data.path());
    ServerProcess server;
    Rng rng = Rng::from_seed(20261231);
    QHash<QString, QJsonValue> kept; // everything seen on disk so far, newest reading
    QSet<QString> matches_seen;
    QElapsedTimer total;
    total.start();

    for (int round = 0; round < KILLS; ++round) {
        QVERIFY2(server.start(files), qPrintable(QStringLiteral("restart %1: %2").arg(round).arg(server.log().right(2000))));
        // What the restarted server holds must include everything seen before (it read it back
        // and did not write a smaller document over it).
        QString error;
        const QHash<QString, QJsonValue> now = read_files(data.path(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            const QString lost = missing(it.value(), now.value(it.key()), it.key());
            QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("restart %1: %2").arg(round).arg(lost)));
        }

        QList<Player> players;
        for (const auto& user : std::as_const(_users)) {
            Player p;
            p.client = std::make_shared<WsTestClient>();
            QVERIFY(p.client->connect_to_port(server.port()));
            const auto welcome = p.client->hello(user.id_token);
            QVERIFY2(welcome, qPrintable(server.log().right(1000)));
            p.player_id = welcome->value("id_jugador").toString();
            // A result left pending on disk before the kill reaches its player now.
            const QJsonObject account = kept.value("estadisticas.json").toObject().value("cuentas")
                                            .toObject().value(user.uid).toObject();
            if (account.contains("pendiente") && !account.value("pendiente").isNull())
                QVERIFY2(p.client->wait_for("resultado_pendiente", 3000),
                         qPrintable(QJsonDocument(account.value("pendiente").toObject()).toJson()));
            players.append(p);
        }

        // The busy part, for a random time: each player keeps changing its look and country,
        // asking friends and scoring in the plaza; the first two play a private duel that the
        // second abandons as soon as it has started (a finished match in the log).
        const int busy_ms = int(rng.randi_range(300, 5000));
        QElapsedTimer busy;
        busy.start();
        int step = 0;
        int duel = 0; // 0 room asked, 1 joined and ready, 2 loaded, 3 abandoned
        const QStringList colors = {"verde", "azul", "rojo", "amarillo", "morado", "cian"};
        const QStringList countries = {"CL", "MX", "AR", "PE", "ES"};
        players[0].client->send({{"t", "crear_sala"}, {"modo", "pvp"}});
        while (busy.elapsed() < busy_ms) {
            for (int i = 2; i < players.size(); ++i) {
                WsTestClient& c = *players[i].client;
                switch (step % 5) {
                case 0:
                    c.send({{"t", "netizen"}, {"color", colors.at(int(rng.randi_range(0, 5)))}});
                    break;
                case 1:
                    c.send({{"t", "pais"}, {"codigo", countries.at(int(rng.randi_range(0, 4)))}});
                    break;
                case 2:
                    c.send({{"t", "agregar_amigo"}, {"id_jugador", players[(i + 1) % players.size()].player_id}});
                    break;
                case 3:
                    c.send({{"t", "plaza_entrar"}});
                    break;
                default:
                    c.send({{"t", "minijuego_puntos"}, {"juego", "atrapa"},
                            {"puntos", int(rng.randi_range(10, 5000))}});
                }
            }
            ++step;
            WsTestClient& host = *players[0].client;
            WsTestClient& guest = *players[1].client;
            if (duel == 0 && !host.of_type("sala").isEmpty()) {
                guest.send({{"t", "unirse_sala"}, {"codigo", host.of_type("sala").first().value("codigo")}});
                guest.send({{"t", "listo"}, {"listo", true}});
                duel = 1;
            } else if (duel == 1) {
                if (!host.of_type("cargando").isEmpty()) {
                    host.send({{"t", "cargado"}});
                    guest.send({{"t", "cargado"}});
                    duel = 2;
                } else if (step % 4 == 0) {
                    host.send({{"t", "iniciar"}});
                }
            } else if (duel == 2 && !guest.of_type("estado_pvp").isEmpty()) {
                guest.send({{"t", "salir_sala"}});
                duel = 3;
            }
            for (Player& p : players)
                p.client->settle(10);
        }

        // The files as they are at the moment of the kill: each must parse (writes are
        // atomic) and hold everything held before.
        const QHash<QString, QJsonValue> before_kill = read_files(data.path(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("round %1 before the kill: %2").arg(round).arg(error)));
        server.process().kill();
        QVERIFY(server.process().waitForFinished(5000));
        const QHash<QString, QJsonValue> after_kill = read_files(data.path(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("round %1 after the kill: %2").arg(round).arg(error)));
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            const QString lost = missing(it.value(), after_kill.value(it.key()), it.key());
            QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(lost)));
        }
        for (auto it = before_kill.begin(); it != before_kill.end(); ++it) {
            const QString lost = missing(it.value(), after_kill.value(it.key()), it.key());
            QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(lost)));
        }
        kept = after_kill;
        const QJsonObject log = kept.value("estadisticas.json").toObject().value("partidas").toObject();
        for (auto it = log.begin(); it != log.end(); ++it)
            matches_seen.insert(it.key());
        players.clear();
    }
    // Restarted once more: the last kill is survived too and the log still holds every match.
    QVERIFY2(server.start(files), qPrintable(server.log().right(2000)));
    QCOMPARE(server.stop(), 0);
    QString error;
    const QHash<QString, QJsonValue> last = read_files(data.path(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const QString lost = missing(it.value(), last.value(it.key()), it.key());
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
    }
    const QJsonObject log = last.value("estadisticas.json").toObject().value("partidas").toObject();
    for (const QString& id : std::as_const(matches_seen))
        QVERIFY2(log.contains(id), qPrintable(id));
    // The run really was busy: matches were played and recorded.
    QVERIFY2(!matches_seen.isEmpty(), "no match reached the log");
    qInfo("%d kills in %lld ms, %d matches in the log", KILLS, total.elapsed(), int(matches_seen.size()));
}

QTEST_GUILESS_MAIN(TestCrashSafetyLive)
#include "tst_crash_safety_live.moc"
