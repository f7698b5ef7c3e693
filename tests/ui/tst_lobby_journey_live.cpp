// From the main lobby to a match table against the real game server running in this process and
// the Firebase Authentication emulator: a player signs up, searches a public match (a trivia of
// 3, and a duel), declines the practice offer, sees the search overlay, is matched with computer
// players once the fill time has passed, sees the found state, waits in the room, passes the
// loading screen and lands on the table's scene, having said "cargado" exactly once. The
// server's clocks and the client's frames move together in steps, so the long waits (the
// computer fill, the public room's wait, the loading phase) take no real time.
#include "lobby_stage.h"

#include "client/auth_client.h"
#include "client/support/recording_socket.h"
#include "client/support/sign_in_stand_ins.h"
#include "core/question_bank.h"
#include "engine/button.h"
#include "engine/scene_tree.h"
#include "server/friends_store.h"
#include "server/stats_store.h"
#include "server/ws_server.h"
#include "ui/components/confirm_dialog.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/screen_registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// The server, the client and the screens, on one stepped clock.
struct Journey {
    QTemporaryDir dir;
    QuestionBank bank = QuestionBank::load_from_file();
    WsServer server;
    FirebaseVerifier verifier{QStringLiteral("zentavo-emulator-placeholder")};
    double server_now = 1000.0;
    double unix_now = double(QDateTime::currentSecsSinceEpoch());
    double client_now = 0.0;
    engine::SceneTree tree;
    engine::ScreenHost host{&tree};
    Session* session = nullptr;
    std::shared_ptr<QList<QJsonObject>> sent = std::make_shared<QList<QJsonObject>>();
    QStringList screens;

    bool start() {
        const int error = server.start(
            bank, 0, QStringLiteral("127.0.0.1"), 5,
            [this](const QString& token, LobbyServer::VerifyDone done) {
                verifier.verify(token, std::move(done));
            },
            false);
        if (error != 0)
            return false;
        LobbyServer* lobby = server.lobby();
        lobby->real_clock = [this] { return server_now; };
        lobby->event_clock = [this] { return unix_now; };
        lobby->stats = std::make_shared<StatsStore>(dir.filePath("estadisticas.json"));
        lobby->friends = std::make_shared<FriendsStore>(dir.filePath("amigos.json"));
        lobby->loading_seconds = LobbyServer::LOADING_MAX;
        lobby->public_wait_seconds = LobbyServer::PUBLIC_WAIT;

        ScreenRegistry::register_all();
        host.set_viewport_size(QSizeF(1280, 720));
        QObject::connect(&host, &engine::ScreenHost::screen_changed,
                         [this](const QString& path) { screens.append(path); });

        SessionOptions o;
        o.data_dir = dir.filePath("cliente");
        QDir().mkpath(o.data_dir);
        o.clock = [this] { return client_now; };
        auto log = sent;
        // The log outlives the sockets: the factory that holds it goes after them.
        o.socket_factory = [log] {
            return std::make_unique<RecordingSocket>(NetClient::web_socket(), log.get());
        };
        o.phone = false;
        o.ios = false;
        o.system_language = QStringLiteral("es");
        o.prepare_auth = [this](AuthClient* auth) {
            auth->account_path = dir.filePath("cliente/cuenta.cfg");
            auto* store = new MemoryCredentialStore();
            store->setParent(auth);
            auth->set_credential_store(store);
        };
        session = new Session(o);
        tree.addItem(session);
        tree.flush();
        session->set_screen_host(&host);
        session->edit().settings.server_url =
            QStringLiteral("ws://127.0.0.1:%1").arg(server.port());
        return true;
    }

    // One step of `dt` on every clock, after the sockets and the emulator have had their turn.
    void step(double dt) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        server_now += dt;
        unix_now += dt;
        client_now += dt;
        server.frame(dt);
        tree.step(dt);
    }
    // Steps until `done`, at most `seconds` of stepped time; a short real pause each step lets
    // the emulator answer within a plausible stepped time.
    bool run(const std::function<bool()>& done, double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds; t += dt) {
            if (done())
                return true;
            QThread::usleep(500);
            step(dt);
        }
        return done();
    }
    // Real time for the account service (sign-up), without moving the game's clocks.
    bool wait_real(const std::function<bool()>& done, int ms) {
        return QTest::qWaitFor(done, ms);
    }
    int sent_of(const QString& type) const {
        int n = 0;
        for (const QJsonObject& m : *sent)
            n += m.value("t").toString() == type;
        return n;
    }
    MainLobby* lobby() const { return qobject_cast<MainLobby*>(host.current()); }
};

} // namespace

class TestLobbyJourneyLive : public QObject {
    Q_OBJECT

private slots:
    void a_public_search_reaches_the_table_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("table");
        QTest::newRow("trivia of 3") << 3 << QString(Screens::GAME);
        QTest::newRow("duel") << 2 << QString(Screens::PVP);
    }
    void a_public_search_reaches_the_table() {
        QFETCH(int, players);
        QFETCH(QString, table);
        QVERIFY2(!qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run ./test.sh");
        Journey j;
        QVERIFY(j.start());
        Session* s = j.session;

        // Sign-up with the emulator, then online on the in-process server.
        const QString mail = QStringLiteral("camino-%1@zentavo.test")
                                 .arg(QRandomGenerator::system()->generate64(), 0, 16);
        bool signed_up = false;
        s->auth()->sign_up(mail, "secreto123", "Viajera",
                           [&](const QJsonObject& r) { signed_up = r.value("ok").toBool(); });
        QVERIFY(j.wait_real([&] { return signed_up; }, 15000));
        s->edit().settings.player_name = s->auth()->display_name;
        s->go_online();
        QVERIFY(j.run([&] { return s->connection().online; }, 20.0, 0.01));
        QVERIFY(s->account().player_id.startsWith("ZV-"));

        j.host.change_to(Screens::MAIN_LOBBY);
        j.step(0.02);
        MainLobby* lobby = j.lobby();
        QVERIFY(lobby);
        QVERIFY(j.run([&] { return !lobby->matchmaking()->search_button()->is_disabled(); }, 2));

        // The size, the search; the first search of the mode offers practice, declined.
        emit lobby->matchmaking()->size_button(players)->pressed();
        emit lobby->matchmaking()->search_button()->pressed();
        QVERIFY(lobby->practice_offer()->isVisible());
        emit lobby->practice_offer()->cancel_button()->pressed();
        QVERIFY(j.run([&] { return lobby->search_overlay()->isVisible(); }, 2));
        QCOMPARE(s->room().search_size, players);
        QCOMPARE(lobby->search_overlay()->seat_count(), players);

        // Alone in the queue: the computer players come after the fill time.
        bool found = false;
        QObject::connect(lobby->search_overlay(), &MatchmakingOverlay::sound_played, lobby,
                         [&](const QString& e) { found = found || e == "encontrada"; });
        QVERIFY(!j.run([&] { return s->room().in_room(); }, LobbyRules::BOT_FILL_WAIT - 2.0));
        QVERIFY(j.run([&] { return s->room().in_room(); }, 10.0));
        QVERIFY(found);
        QVERIFY(lobby->search_overlay()->is_found());
        QCOMPARE(j.host.current_path(), QString(Screens::MAIN_LOBBY));
        // 0.8 s later the room's screen.
        QVERIFY(j.run([&] { return j.host.current_path() == Screens::PRIVATE_ROOMS; }, 1.5));

        // The room's wait, then the loading screen, then the table.
        QVERIFY(j.run([&] { return j.host.current_path() == Screens::LOADING; },
                      LobbyServer::PUBLIC_WAIT + 10.0));
        QVERIFY(j.run([&] { return j.host.current_path() == table; },
                      LobbyServer::LOADING_MAX + 10.0));
        QCOMPARE(j.screens, (QStringList{Screens::MAIN_LOBBY, Screens::PRIVATE_ROOMS,
                                         Screens::LOADING, table}));
        QCOMPARE(j.sent_of("cargado"), 1);
        QVERIFY(players == 2 ? s->in_pvp() : s->in_game());
        j.run([] { return false; }, 2.0);
        QCOMPARE(j.sent_of("cargado"), 1);
        s->go_offline();
        j.server.stop();
    }
};

QTEST_MAIN(TestLobbyJourneyLive)
#include "tst_lobby_journey_live.moc"
