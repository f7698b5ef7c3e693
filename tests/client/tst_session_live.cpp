// Session against the real game server and the Firebase Authentication emulator: sign-in with
// an emulator ID token, the welcome, a public duel played to its result through the request
// helpers, and a dropped connection that comes back to its seat on the reconnect timeline.
#include "client/auth_client.h"
#include "server/support/server_process.h"
#include "client/support/session_harness.h"
#include "core/rng.h"
#include "server/pvp_bot.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

class TestSessionLive : public QObject {
    Q_OBJECT

private slots:
    void signs_in_plays_a_public_duel_and_resumes_its_seat() {
        QVERIFY2(!qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").isEmpty(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run ./test.sh");
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.log()));
        const auto server_log = [&] {
            server.collect();
            return server.log();
        };

        SessionHarness::Setup setup;
        setup.live = true;
        SessionHarness h(setup);
        Session* s = h.session;
        s->edit().settings.server_url = QStringLiteral("ws://127.0.0.1:%1").arg(server.port());

        // Sign-in with the emulator through the account client Session owns.
        const QString mail = QStringLiteral("sesion-%1@zentavo.test")
                                 .arg(QRandomGenerator::system()->generate64(), 0, 16);
        bool signed_up = false;
        s->auth()->sign_up(mail, "secreto123", "Vivo",
                           [&](const QJsonObject& r) { signed_up = r.value("ok").toBool(); });
        QVERIFY(h.run_live([&] { return signed_up; }, 15000));
        QVERIFY(!s->auth()->current_id_token().isEmpty());
        s->edit().settings.player_name = s->auth()->display_name;

        // What arrived, for the failure messages.
        QStringList heard;
        connect(s->net(), &NetClient::message_received, this, [&heard](const QJsonObject& m) {
            heard.append(m.value("t").toString() +
                         (m.contains("codigo") ? ":" + m.value("codigo").toString() : QString()));
        });
        QList<bool> welcomes;
        connect(s, &Session::welcomed, this, [&](bool again) { welcomes.append(again); });
        s->go_online();
        QVERIFY2(h.run_live([&] { return s->connection().online; }, 15000),
                 qPrintable(server_log()));
        QCOMPARE(welcomes, QList<bool>{false});
        QVERIFY(s->account().player_id.startsWith("ZV-"));
        QVERIFY(!s->net()->token.isEmpty());
        QVERIFY(!s->account().profile.isEmpty());

        // The scripted player: ready in the waiting room, loaded at once, and one move a round
        // (the computer player's choice from the same view, then the shield, then the
        // wildcard when the engine refuses).
        Rng rng = Rng::from_seed(11);
        PvpBot brain(0, rng);
        QHash<int, int> tries;
        int rounds_seen = 0;
        QSet<QString> readied;
        connect(s, &Session::room_changed, this, [s, &readied](const QJsonObject& r) {
            const QString code = r.value("codigo").toString();
            if (!readied.contains(code)) {
                readied.insert(code);
                s->send("listo", {{"listo", true}});
            }
        });
        connect(s, &Session::loading_changed, this, [s](const QJsonObject& info) {
            for (const QJsonValue& p : info.value("jugadores").toArray())
                if (p.toObject().value("yo").toBool() && !p.toObject().value("listo").toBool())
                    s->send("cargado");
        });
        connect(s, &Session::pvp_state_changed, this, [&](const QJsonObject& v) {
            if (v.value("fase").toString() != "choosing" || v.value("confirmaste").toBool())
                return;
            const int round = v.value("ronda").toInt();
            rounds_seen = std::max(rounds_seen, round);
            const int attempt = tries[round]++;
            if (attempt == 0)
                s->pvp_action(brain.choose_from_view(v));
            else if (attempt == 1)
                s->pvp_action({{"tipo", "av"}});
            else if (attempt == 2)
                s->pvp_action({{"tipo", "comodin"}});
        });

        s->search_public(2);
        QCOMPARE(s->room().search_size, 2);
        // The computer fill comes after 20 s, the public wait is cut to 3 s once we are ready,
        // and loading takes about 4 s more.
        QVERIFY2(h.run_live([&] { return s->in_pvp(); }, 60000), qPrintable(heard.join(' ')));
        QCOMPARE(s->room().search_size, 0);
        QCOMPARE(s->match().pvp_state.value("jugadores").toArray().size(), 2);
        const QString room = s->match().pvp_state.value("sala").toString();
        QVERIFY(!room.isEmpty());

        // Lose the connection in the second round: back on the seat after the 2 s retry.
        QVERIFY2(h.run_live([&] { return rounds_seen >= 2 || !s->in_pvp(); }, 60000),
                 qPrintable(heard.join(' ')));
        QVERIFY2(s->in_pvp(), "the duel ended before the connection could be dropped");
        QSignalSpy lost(s, &Session::connection_changed);
        s->net()->drop();
        QCOMPARE(lost.count(), 1);
        QVERIFY(s->is_reconnecting());
        const double lost_at = s->loss_time();
        // The first retry is due on the fast timeline, 2 s after the loss.
        QCOMPARE(s->retry_at(), lost_at + Session::RECONNECT_DELAY);
        QVERIFY2(h.run_live([&] { return welcomes.size() == 2; }, 20000),
                 qPrintable(heard.join(' ')));
        QCOMPARE(welcomes.last(), true);
        QVERIFY(h.now() - lost_at >= Session::RECONNECT_DELAY);
        QVERIFY(h.run_live([&] { return s->match().pvp_state.value("sala").toString() == room; },
                           5000));

        // Played to the end; the result and the ranked profile are in Session's state.
        QVERIFY2(h.run_live([&] { return !s->match().pvp_result.isEmpty(); }, 150000),
                 qPrintable(heard.join(' ')));
        QCOMPARE(s->match().pvp_result.value("tipo").toString(), QString("fin"));
        QVERIFY(s->match().pvp_result.contains("motivo"));
        QVERIFY(h.run_live([&] { return s->account().has_pr_change; }, 10000));
        QVERIFY(h.run_live([&] { return !s->match().pvp_state.isEmpty() && !s->in_pvp(); }, 5000));
        QCOMPARE(s->match().pvp_state.value("fase").toString(), QString("finished"));
        QVERIFY(h.run_live([&] { return s->room().info.isEmpty(); }, 5000));
        QVERIFY(!QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        QVERIFY(s->connection().online);
        s->go_offline();
        server.stop();
    }
};

QTEST_MAIN(TestSessionLive)
#include "tst_session_live.moc"
