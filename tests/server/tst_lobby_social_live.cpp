/*
 * Drives one real server process with scripted clients, judging it by the messages they receive
 * and by the JSON files in its data folder. The process is started once and shared by the tests,
 * so accounts and files left by one test are still there for the next. Operator actions are
 * imitated by writing a JSON file into that folder and waiting for the server's periodic reload to
 * tell the clients. Waits therefore carry generous limits instead of exact times.
 */
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include "server/support/auth_emulator.h"
#include "server/support/live_player.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// The real server process and scripted clients: friends, reports and blocks, grants and
// sanctions written by the operators, maintenance, the answers' shapes, the plaza, and a
// crash during a match. The reload loop runs every second here (ZV_RELOAD_SECONDS).
class TestLobbySocialLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void friends_states_reports_and_blocks();
    void grant_reaches_the_player_and_buys();
    void suspension_ends_the_connection();
    void maintenance_reaches_every_client();
    void ranking_shop_and_pass_shapes();
    void plaza_fills_and_moves_reach_the_others();
    // Qt Test runs the slots in the order declared here. This one kills the shared process, so a
    // test that uses it has to be declared earlier.
    void crash_during_a_match_is_annulled_after_restart();
    void cleanupTestCase();

private:
    // Signs up and greets a new account.
    LivePlayer join(const QString& tag, const QString& name) {
        return LivePlayer::join(_server.port(), tag, name);
    }
    // Holds for files lying directly in the data folder, such as the operators' files and the
    // account files; the reports file is searched for in subfolders instead.
    QString path(const QString& name) const { return _server.data_dir() + "/" + name; }
    static bool write_json(const QString& file, const QJsonObject& doc);
    static QJsonObject read_json(const QString& file);

    ServerProcess _server;
};

void TestLobbySocialLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    // Has to precede start(): a process receives its environment when it is launched, so a later
    // change here would not reach the server.
    qputenv("ZV_RELOAD_SECONDS", "1");
    QVERIFY2(_server.start(), qPrintable(_server.log()));
}

void TestLobbySocialLive::cleanupTestCase() {
    // After a full run the crash test has already killed this process, so stop() also meets one
    // that is no longer running.
    _server.stop();
}

// Replaces the whole file, so entries of an earlier call are gone unless passed again. An empty
// object still serialises to a pair of braces, so writing one counts as success; false means the
// file could not be opened or nothing was written.
bool TestLobbySocialLive::write_json(const QString& file, const QJsonObject& doc) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(QJsonDocument(doc).toJson()) > 0;
}

// A missing file, broken JSON and a top level that is not an object all come back as an empty
// object. Polling callers can thus treat them alike, as "not there yet".
QJsonObject TestLobbySocialLive::read_json(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

namespace {
// The state the first friend of an "amigos" list shows.
QString first_friend_state(const QJsonObject& list) {
    // On an empty list at(0) yields an undefined value and the chain ends in an empty string, so
    // the predicates built on this are simply false for a player without friends.
    return list.value("amigos").toArray().at(0).toObject().value("estado").toString();
}
} // namespace

void TestLobbySocialLive::friends_states_reports_and_blocks() {
    LivePlayer a = join("fa", "Ana");
    LivePlayer b = join("fb", "Beto");
    QVERIFY(!a.welcome.isEmpty() && !b.welcome.isEmpty());

    // The id is sent in lower case on purpose: the server has to find the player whatever the case
    // of the typed id.
    a.client->send({{"t", "agregar_amigo"}, {"id_jugador", b.id().toLower()}});
    QVERIFY(a.client->wait_for("solicitud_enviada"));
    const auto asked = b.client->wait_for("solicitud_amistad");
    QVERIFY(asked);
    QCOMPARE(asked->value("id_jugador").toString(), a.id());
    b.client->send({{"t", "responder_amistad"}, {"id_jugador", a.id()}, {"aceptar", true}});
    auto online = [](const QJsonObject& m) { return first_friend_state(m) == "en_linea"; };
    QVERIFY(a.client->wait_until("amigos", online));
    QVERIFY(b.client->wait_until("amigos", online));

    // Beto leaves and comes back: Ana sees both changes.
    b.client->close();
    // The close has to be noticed before the reconnection below; otherwise Ana's list could go
    // from online to online with no change to observe.
    QVERIFY(a.client->wait_until(
        "amigos", [](const QJsonObject& m) { return first_friend_state(m) == "desconectado"; }));
    // A fresh client object with the same id token: the same account comes back on a new
    // connection, without a second sign-up.
    b.client = std::make_unique<WsTestClient>();
    QVERIFY(b.client->connect_to_port(_server.port()));
    QVERIFY(b.client->hello(b.user.id_token));
    QVERIFY(a.client->wait_until("amigos", online));

    a.client->send({{"t", "reportar"},
                    {"motivo", "mensajes_ofensivos"},
                    {"id_jugador", b.id()},
                    {"detalle", "insultos"}});
    const auto reported = a.client->wait_for("reporte_enviado");
    QVERIFY(reported);
    QCOMPARE(reported->value("nombre").toString(), QString("Beto"));
    a.client->send({{"t", "bloquear"}, {"id_jugador", b.id()}});
    QVERIFY(a.client->wait_for("bloqueo_hecho"));
    // Blocking also ends the friendship on both sides: Ana's list moves Beto from "amigos" to
    // "bloqueados", and Beto receives a list without her.
    const auto blocked = a.client->wait_until(
        "amigos", [](const QJsonObject& m) { return m.value("bloqueados").toArray().size() == 1; });
    QVERIFY(blocked);
    QVERIFY(blocked->value("amigos").toArray().isEmpty());
    QVERIFY(b.client->wait_until(
        "amigos", [](const QJsonObject& m) { return m.value("amigos").toArray().isEmpty(); }));

    // The report is in the reports file, which lies in the server's per-user data folder.
    QJsonObject report;
    // The answer to the reporter does not prove that the file is written, so the file is polled
    // for up to 5 s, about every 100 ms.
    QDeadlineTimer deadline(5000);
    while (report.isEmpty() && !deadline.hasExpired()) {
        a.client->settle(100);
        // The iterator is built anew on each pass, because an exhausted one would not find a file
        // created later. Searching subfolders avoids assuming the name of the per-user folder.
        QDirIterator it(_server.data_dir(), {"reportes.json"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            for (const QJsonValue& v : read_json(it.next()))
                if (v.toObject().value("reportado").toString() == b.user.uid)
                    report = v.toObject();
    }
    QVERIFY2(!report.isEmpty(), "no report in the reports file");
    QCOMPARE(report.value("reporta").toString(), a.user.uid);
    QCOMPARE(report.value("motivo").toString(), QString("mensajes_ofensivos"));
    QCOMPARE(report.value("detalle").toString(), QString("insultos"));
    // The client sent no "donde"; the server adds the place itself. Likewise the request named a
    // player id, while the file identifies both accounts by their uid.
    QCOMPARE(report.value("donde").toString(), QString("amigos"));
}

void TestLobbySocialLive::grant_reaches_the_player_and_buys() {
    LivePlayer a = join("gr", "Gala");
    QVERIFY(!a.welcome.isEmpty());
    QVERIFY(write_json(path("entregas.json"),
                       {{"g1", QJsonObject{{"cuenta", a.user.uid},
                                           {"tipo", "bits"},
                                           {"valor", 5000},
                                           {"creada", "2026-12-31T00:00:00"}}}}));
    // The player stays connected and asks for nothing: the reload alone must find the new grant
    // and announce it.
    const auto given = a.client->wait_for("entrega", 10000);
    QVERIFY(given);
    QCOMPARE(given->value("valor").toInt(), 5000);
    a.client->send({{"t", "tienda"}});
    const auto shop = a.client->wait_for("tienda");
    QVERIFY(shop);
    // Taking whichever item comes first keeps the test independent of what the shop offers; only
    // its price must be within the balance after the grant.
    const QString id = shop->value("items").toArray().at(0).toObject().value("id").toString();
    a.client->send({{"t", "comprar"}, {"id", id}});
    const auto bought = a.client->wait_for("compra");
    QVERIFY2(bought, qPrintable(QJsonDocument(a.client->messages().last()).toJson()));
    QCOMPARE(bought->value("id").toString(), id);
    // Applied once: the file says so, and another pass gives nothing more.
    a.client->settle(2500);
    // The 2.5 s leave room for two more one-second passes over the same file. The server writes
    // the "aplicada" mark into the operators' own file, and the count below would be 2 if a pass
    // ignored it.
    QVERIFY(read_json(path("entregas.json")).value("g1").toObject().contains("aplicada"));
    QCOMPARE(a.client->of_type("entrega").size(), 1);
}

void TestLobbySocialLive::suspension_ends_the_connection() {
    LivePlayer a = join("su", "Susi");
    QVERIFY(!a.welcome.isEmpty());
    const double now = double(QDateTime::currentSecsSinceEpoch());
    // Sanctions are keyed by uid, each with a history list. The end lies an hour ahead, so the
    // suspension is still in force whenever the reload reads it.
    QVERIFY(
        write_json(path("sanciones.json"),
                   {{a.user.uid,
                     QJsonObject{{"historial", QJsonArray{QJsonObject{{"tipo", "suspension"},
                                                                      {"motivo", "trampa"},
                                                                      {"hora", now},
                                                                      {"hasta", now + 3600}}}}}}}));
    // Filtered by code so that another "error" message cannot be taken for the refusal. The reason
    // and end time must reach the client before the connection closes, which is checked separately
    // below.
    const auto refusal = a.client->wait_until("error", [](const QJsonObject& m) {
        return m.value("codigo").toString() == "cuenta_suspendida";
    });
    QVERIFY(refusal);
    QCOMPARE(refusal->value("motivo").toString(), QString("trampa"));
    QCOMPARE(refusal->value("hasta").toDouble(), now + 3600);
    QVERIFY(a.client->wait_closed(15000));
}

void TestLobbySocialLive::maintenance_reaches_every_client() {
    LivePlayer a = join("ma", "Mara");
    LivePlayer b = join("mb", "Mario");
    QVERIFY(!a.welcome.isEmpty() && !b.welcome.isEmpty());
    const double at = double(QDateTime::currentSecsSinceEpoch()) + 600;
    QVERIFY(write_json(path("avisos.json"), {{"mantenimiento", QJsonObject{{"hora", at}}}}));
    for (LivePlayer* p : {&a, &b}) {
        const auto notice = p->client->wait_for("mantenimiento", 8000);
        QVERIFY(notice);
        // "segundos" is a countdown computed when the notice is sent, not the 600 written. A
        // reload 2 s later gives 598, a difference of 2, within the 5 allowed.
        QVERIFY(qAbs(notice->value("segundos").toInteger() - 600) <= 5);
    }
    // The shop already refuses purchases while the maintenance is only announced, here with about
    // ten minutes left.
    a.client->send({{"t", "comprar"}, {"id", "color:oro"}});
    QVERIFY(a.client->wait_error("mantenimiento_tienda"));
    // Withdrawing the notice is tested by emptying the file, and it also keeps the shared server
    // from carrying the maintenance into the tests that follow. A "segundos" of -1 means that none
    // is planned.
    QVERIFY(write_json(path("avisos.json"), {}));
    const auto lifted = a.client->wait_for("mantenimiento", 8000);
    QVERIFY(lifted);
    QCOMPARE(lifted->value("segundos").toInteger(), -1);
}

void TestLobbySocialLive::ranking_shop_and_pass_shapes() {
    LivePlayer a = join("rk", "Rita");
    QVERIFY(!a.welcome.isEmpty());
    a.client->send({{"t", "ranking"}, {"alcance", "global"}, {"limite", 10}});
    const auto page = a.client->wait_for("ranking");
    QVERIFY(page);
    // Only the presence of the keys is checked, since the values depend on the accounts that
    // earlier tests left on the server.
    for (const char* key :
         {"alcance", "pais", "jugadores", "total", "tu_posicion", "tu_pr", "tu_liga"})
        QVERIFY2(page->contains(key), key);
    QVERIFY(page->value("jugadores").isArray());

    a.client->send({{"t", "tienda"}});
    const auto shop = a.client->wait_for("tienda");
    QVERIFY(shop);
    QCOMPARE(shop->value("items").toArray().size(), 12);
    QVERIFY(shop->value("cambia_en").toInteger() > 0);
    // An empty string passes too: the key must hold text even when there is no event to name.
    QVERIFY(shop->value("evento").isString());
    const QJsonObject item = shop->value("items").toArray().at(0).toObject();
    for (const char* key : {"id", "precio", "rareza", "lo_tienes", "seccion"})
        QVERIFY2(item.contains(key), key);

    a.client->send({{"t", "pase"}});
    const auto pass = a.client->wait_for("pase");
    QVERIFY(pass);
    for (const char* key : {"temporada", "por_nivel", "niveles", "precio", "premios"})
        QVERIFY2(pass->contains(key), key);
    // Which of the three keys appears depends on the season's state, so any one of them is enough.
    QVERIFY(pass->contains("pronto") || pass->contains("empieza_en") ||
            pass->contains("termina_en"));
    const QJsonObject rewards = pass->value("premios").toObject();
    QVERIFY(rewards.contains("gratis") && rewards.contains("pagado") &&
            rewards.contains("netcoins"));
}

void TestLobbySocialLive::plaza_fills_and_moves_reach_the_others() {
    std::vector<LivePlayer> players;
    // Seventeen players are one more than a plaza holds: i = 15 still enters number 1 and i = 16
    // opens number 2. The vector keeps all of them connected, because a departure could free a
    // place. The counts also rely on no earlier test having entered a plaza.
    for (int i = 0; i < 17; ++i) {
        players.push_back(join("pz", QStringLiteral("Plaza%1").arg(i)));
        QVERIFY(!players.back().welcome.isEmpty());
        players.back().client->send({{"t", "plaza_entrar"}});
        const auto snapshot = players.back().client->wait_for("plaza");
        QVERIFY(snapshot);
        QCOMPARE(snapshot->value("numero").toInt(), i < 16 ? 1 : 2);
    }
    players.at(0).client->send({{"t", "plaza_mover"}, {"x", 200}, {"y", 150}});
    for (int i = 1; i < 16; ++i) {
        const auto moved = players.at(i).client->wait_for("plaza_mover");
        QVERIFY2(moved, qPrintable(QString::number(i)));
        QCOMPARE(moved->value("nombre").toString(), QString("Plaza0"));
    }
    // That a message does not come can only be judged after giving it time, hence the 300 ms.
    // Neither the player in the other plaza nor the mover itself may receive the move.
    players.at(16).client->settle(300);
    QVERIFY(players.at(16).client->of_type("plaza_mover").isEmpty());
    QVERIFY(players.at(0).client->of_type("plaza_mover").isEmpty());
}

void TestLobbySocialLive::crash_during_a_match_is_annulled_after_restart() {
    std::vector<LivePlayer> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(join("cr", QStringLiteral("Crash%1").arg(i)));
        QVERIFY(!players.back().welcome.isEmpty());
    }
    WsTestClient& host = *players.at(0).client;
    host.send({{"t", "crear_sala"}, {"jugadores", 3}});
    const auto room = host.wait_for("sala");
    QVERIFY(room);
    const QString code = room->value("codigo").toString();
    for (int i = 1; i < 3; ++i) {
        players.at(i).client->send({{"t", "unirse_sala"}, {"codigo", code}});
        players.at(i).client->send({{"t", "listo"}});
    }
    // The guests send joining and ready without waiting for answers; this wait is what makes sure
    // both were handled before the host starts.
    QVERIFY(host.wait_until(
        "sala", [](const QJsonObject& m) { return m.value("puede_iniciar").toBool(); }));
    host.send({{"t", "iniciar"}});
    for (LivePlayer& p : players) {
        QVERIFY(p.client->wait_for("cargando", 8000));
        // Every client, host included, reports that it has loaded before the first match state is
        // awaited.
        p.client->send({{"t", "cargado"}});
    }
    QVERIFY(host.wait_for("estado", 15000));
    host.settle(500); // the match log entry reaches the accounts file at the end of the frame

    ::kill(pid_t(_server.process().processId()), SIGKILL);
    // SIGKILL cannot be caught, so the server gets no chance to save or say goodbye. Waiting for
    // its end ensures that the files no longer change while they are copied.
    QVERIFY(_server.process().waitForFinished(5000));
    for (LivePlayer& p : players)
        p.client->close();
    // Started again on the files the killed process left.
    ServerProcess restarted;
    // The second process has its own data folder, so the files are carried over by hand. This must
    // happen before start(), as the server has to find them when it loads, and QFile::copy refuses
    // to overwrite a file that already exists.
    for (const char* file : {"estadisticas.json", "amigos.json"}) {
        const QString from = path(QString::fromLatin1(file));
        QVERIFY2(QFile::exists(from), file);
        QVERIFY(QFile::copy(from, restarted.data_dir() + "/" + QString::fromLatin1(file)));
    }
    QVERIFY2(restarted.start(), qPrintable(restarted.log()));

    WsTestClient again;
    QVERIFY(again.connect_to_port(restarted.port()));
    // A guest is used, not the host, with the id token from before the crash: the annulled result
    // belongs to the account and arrives after the greeting without being asked for.
    QVERIFY(again.hello(players.at(1).user.id_token));
    const auto result = again.wait_for("resultado_pendiente");
    QVERIFY(result);
    QCOMPARE(result->value("anulada").toBool(), true);
    QCOMPARE(result->value("motivo").toString(), QString("falla_servidor"));
    // The room was created without naming a mode, so this is also the default one.
    QCOMPARE(result->value("modo").toString(), QString("educativo"));
}

QTEST_GUILESS_MAIN(TestLobbySocialLive)
#include "tst_lobby_social_live.moc"
