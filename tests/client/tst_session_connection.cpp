/*
 * Drives the session through connecting, losing the connection and recovering it, with time moved
 * only by the harness. A test plays the server: it opens or refuses the pending connection,
 * injects messages, and steps frames so that the session reacts. The network's attempt counter and
 * the harness clock then show when each retry happened, and signal spies show how often a change
 * was announced. The later tests use the same clock to follow the frame rate limit as screens,
 * input and background mode change it.
 */
#include "client/auth_client.h"
#include "client/support/session_harness.h"
#include "engine/resource_loader.h"
#include "engine/screen_host.h"
#include "ui/screens.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

// Going online, the reconnection timelines, the heartbeat, background mode and frame pacing,
// all on the harness clock.
class TestSessionConnection : public QObject {
    Q_OBJECT

    // Steps frames until the client starts a new attempt (or `limit` seconds pass); the clock
    // time of the attempt, -1 when none came.
    static double next_attempt(SessionHarness& h, double limit) {
        // Only attempts made after this point count. One that a call such as retry_now() started
        // just before would be missed, so those tests read the counter themselves.
        const int before = h.network.attempts();
        const double until = h.now() + limit;
        while (h.now() < until) {
            // Steps of 0.01 s limit how exactly the attempt's time is known, so callers compare
            // with a tolerance.
            h.step(0.01);
            if (h.network.attempts() > before)
                return h.now();
        }
        return -1.0;
    }

    // Leaves the harness online after an ordinary first welcome, the starting point for the tests
    // about losing a connection.
    static void go_online_welcomed(SessionHarness& h) {
        h.session->go_online();
        h.step();
        h.connect_and_welcome();
    }

private slots:
    void silent_server_on_first_connection() {
        SessionHarness h;
        QSignalSpy online(h.session, &Session::connection_changed);
        QSignalSpy search(h.session, &Session::search_changed);
        h.session->go_online();
        // go_online() makes the first attempt inside the call, before any frame is stepped.
        QCOMPARE(h.network.attempts(), 1);
        QVERIFY(h.session->is_reconnecting());
        const double second = next_attempt(h, 20);
        QVERIFY2(qAbs(second - 7.0) < 0.05, qPrintable(QString::number(second))); // 5 s + 2 s
        // The second attempt starts near 7 s and its own 5 s limit ends near 12 s; 5.2 s more goes
        // just past that.
        h.advance(5.2);
        QCOMPARE(h.network.attempts(), 2);
        // The first failure is silent. Only giving up after the second one is announced, and it
        // also clears wanted().
        QCOMPARE(online.count(), 1);
        QCOMPARE(online.first().first().toBool(), false);
        QVERIFY(!h.session->wanted());
        QVERIFY(!h.session->is_reconnecting());
        QCOMPARE(h.session->room().search_size, 0);
        QCOMPARE(search.count(), 0);
        // 10 s is longer than any wait between retries, so finding no attempt means that retrying
        // has stopped.
        QCOMPARE(next_attempt(h, 10), -1.0);
    }

    // Refuses every retry after a loss and records when each one came, as an offset from the loss,
    // until the session stops trying.
    void loss_retries_fast_then_slow_then_gives_up() {
        SessionHarness h;
        go_online_welcomed(h);
        QVERIFY(h.session->connection().online);
        QSignalSpy online(h.session, &Session::connection_changed);
        const double lost = h.now();
        h.refuse();
        h.step();
        QCOMPARE(online.count(), 1);
        QVERIFY(h.session->is_reconnecting());
        QList<double> offsets;
        for (;;) {
            // The longest wait between attempts is 5 s, so a result of -1 after 10 s can only mean
            // that the session gave up.
            const double at = next_attempt(h, 10);
            if (at < 0)
                break;
            offsets.append(at - lost);
            h.refuse(); // every attempt is refused at once
            // One frame lets the session process the refusal and plan its next attempt before the
            // counter is read again.
            h.step(0.01);
        }
        // 2 s apart up to 10 s after the loss (the attempt that fails near 10 s waits 5 s more).
        QVERIFY2(offsets.size() > 6, qPrintable(QString::number(offsets.size())));
        // The expected offsets are 2, 4, 6, 8 and 10 s. The tolerance absorbs the small delay that
        // the stepped frames add at each attempt.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(qAbs(offsets[i] - 2.0 * (i + 1)) < 0.2,
                     qPrintable(QString::number(offsets[i])));
        // Starts at 6 because the gap before offsets[5] lies on the border between the two waits.
        for (int i = 6; i < offsets.size(); ++i)
            QVERIFY(qAbs(offsets[i] - offsets[i - 1] - 5.0) < 0.2);
        // The failure of the last attempt is the first one 120 s or more after the loss.
        QVERIFY(offsets[offsets.size() - 2] < 120.0);
        // At 5 s apart the attempts fall near 110, 115 and 120 s. The one near 115 s is still
        // followed by a retry; the one that fails at 120 s or later is the last.
        QVERIFY2(offsets.last() >= 120.0 && offsets.last() < 121.0,
                 qPrintable(QString::number(offsets.last())));
        // One signal for the loss and one for giving up; the failed attempts in between send none.
        QCOMPARE(online.count(), 2);
        QVERIFY(!h.session->wanted());
        QCOMPARE(h.session->reconnecting_for(), 0.0);
    }

    void reconnecting_for_and_retry_now() {
        SessionHarness h;
        go_online_welcomed(h);
        h.refuse();
        h.step();
        // The attempt made 2 s after the loss gets no answer and times out near 7 s, so the next
        // starts near 9 s and is still open at 11 s. Refusing it then gives a failure more than 10
        // s after the loss, which selects the slow wait.
        h.advance(11.0, 0.05);
        h.refuse();
        h.step();
        // reconnecting_for() must equal the current time minus loss_time().
        QVERIFY(qAbs(h.session->reconnecting_for() - h.now() + h.session->loss_time()) < 1e-9);
        QVERIFY(h.session->reconnecting_for() > 11.0);
        const double waiting = h.session->retry_at();
        QVERIFY(waiting > h.now() + 4.0); // the slow wait
        const int before = h.network.attempts();
        // The attempt starts inside the call, without a frame, and retry_at() returns to -1
        // because no retry is scheduled any more.
        h.session->retry_now();
        QCOMPARE(h.network.attempts(), before + 1);
        QCOMPARE(h.session->retry_at(), -1.0);
        // Offline, retry_now does nothing.
        h.session->go_offline();
        h.session->retry_now();
        QCOMPARE(h.network.attempts(), before + 1);
    }

    void giving_up_forgets_the_match() {
        SessionHarness h;
        go_online_welcomed(h);
        // The loading message for a room is what creates the match flag file.
        h.inject({{"t", "cargando"}, {"sala", "ABCDE"}});
        h.step();
        QVERIFY(QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        h.refuse();
        h.step();
        // Passes the point at which giving up is offered, as the next check confirms, but stays
        // far below the 120 s at which the session stops by itself.
        h.advance(31.0, 0.1);
        QVERIFY(h.session->reconnecting_for() >= Session::RECONNECT_GIVE_UP_AFTER);
        QSignalSpy online(h.session, &Session::connection_changed);
        h.session->give_up_reconnecting();
        QVERIFY(!QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        QVERIFY(!h.session->is_reconnecting());
        QVERIFY(h.session->room().loading.isEmpty());
        // The loss was already announced before this spy existed, so giving up by hand adds no
        // second signal.
        QCOMPARE(online.count(), 0);
        const int attempts = h.network.attempts();
        h.advance(10.0);
        QCOMPARE(h.network.attempts(), attempts);
    }

    void heartbeat_and_silence() {
        SessionHarness h;
        go_online_welcomed(h);
        h.clear_sent();
        // A beat goes out every 5 s. None is answered here, so the silence since the welcome grows
        // with each call.
        h.advance(5.0);
        QCOMPARE(h.sent_types(), QStringList{"latido"});
        h.advance(5.0);
        h.advance(5.0);
        // Three unanswered beats, at about 5, 10 and 15 s, are still tolerated.
        QCOMPARE(h.sent_types().count("latido"), 3);
        QVERIFY(h.session->connection().online);
        // The next beat finds 15+ s without a message: the connection is dropped.
        QSignalSpy online(h.session, &Session::connection_changed);
        h.advance(5.0);
        QCOMPARE(online.count(), 1);
        QVERIFY(!h.session->connection().online);
        QVERIFY(h.session->is_reconnecting());
        // Any message resets the silence clock.
        next_attempt(h, 3);
        h.open();
        h.step();
        h.inject(SessionHarness::welcome({{"reconectado", true}}));
        h.step();
        // Six rounds of 5 s make 30 s, twice the silence limit, so staying online depends on the
        // injected replies.
        for (int i = 0; i < 6; ++i) {
            h.advance(5.0);
            h.inject({{"t", "latido"}});
            h.step();
        }
        QVERIFY(h.session->connection().online);
    }

    void hello_carries_a_fresh_id_token() {
        SessionHarness::Setup setup;
        setup.id_token = "token-de-emulador";
        SessionHarness h(setup);
        // The name has to be set before connecting, because the hello carries it.
        h.session->edit().settings.player_name = "Ana";
        go_online_welcomed(h);
        const QJsonObject hola = h.last_sent("hola");
        QCOMPARE(hola.value("id_token").toString(), QString("token-de-emulador"));
        QCOMPARE(hola.value("nombre").toString(), QString("Ana"));
        // A first hello has no resume token yet; only a welcome supplies one.
        QVERIFY(!hola.contains("token"));
        // The next hello returns the welcome's resume token.
        h.refuse();
        h.step();
        next_attempt(h, 3);
        // Opening the connection is enough to send the hello, so it can be inspected before any
        // welcome arrives.
        h.open();
        h.step();
        QCOMPARE(h.last_sent("hola").value("token").toString(),
                 SessionHarness::welcome().value("token").toString());
    }

    void no_id_token_means_offline() {
        SessionHarness::Setup setup;
        setup.id_token = "x";
        SessionHarness h(setup);
        // Signed out: the refresh fails, so there is no token to send.
        h.session->auth()->sign_out();
        QSignalSpy errors(h.session, &Session::error_received);
        QSignalSpy online(h.session, &Session::connection_changed);
        h.session->go_online();
        // The connection itself opens. The session then stops because it has no token, so no hello
        // is sent and the error is raised locally.
        h.open();
        h.step();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QString("sesion_invalida"));
        QCOMPARE(online.count(), 1);
        QVERIFY(!h.session->wanted());
        QVERIFY(h.sent_of("hola").isEmpty());
    }

    void search_survives_the_loss() {
        SessionHarness h;
        go_online_welcomed(h);
        h.session->search_public(4);
        h.inject({{"t", "en_cola"}, {"jugadores", 4}, {"esperando", 1}});
        h.step();
        QSignalSpy search(h.session, &Session::search_changed);
        h.refuse();
        h.step();
        // The loss clears the queue details reported by the server and announces that, but the
        // wish to search is kept in search_size.
        QCOMPARE(search.count(), 1);
        QVERIFY(h.session->room().queue.isEmpty());
        next_attempt(h, 3);
        h.refuse();
        h.step();
        // A failed retry signals the search again while leaving its size of 4 untouched.
        QCOMPARE(search.count(), 2);
        QCOMPARE(h.session->room().search_size, 4);
        next_attempt(h, 3);
        // Clears the record so that the original search request is not counted with the repeated
        // one.
        h.clear_sent();
        // reconectado is false, so the session is not resuming its place and has to send the
        // search again itself.
        h.connect_and_welcome({{"reconectado", false}});
        h.step();
        QCOMPARE(h.sent_of("buscar_partida").size(), 1);
        QCOMPARE(h.last_sent("buscar_partida").value("jugadores").toInt(), 4);
    }

    void update_required_keeps_it_offline() {
        SessionHarness h;
        go_online_welcomed(h);
        QSignalSpy update(h.session, &Session::update_required_changed);
        h.inject({{"t", "error"}, {"codigo", "version_incompatible"}});
        h.step();
        QVERIFY(h.session->connection().update_required);
        QVERIFY(!h.session->wanted());
        QCOMPARE(update.count(), 1);
        const int attempts = h.network.attempts();
        // Once an update is required, go_online() only repeats the signal and makes no attempt.
        h.session->go_online();
        QCOMPARE(update.count(), 2);
        QCOMPARE(h.network.attempts(), attempts);
    }

    void back_from_background_probes_the_server() {
        SessionHarness h;
        go_online_welcomed(h);
        h.clear_sent();
        h.session->set_background(true);
        QCOMPARE(h.tree.clock()->max_fps(), Session::BACKGROUND_FPS);
        QCOMPARE(h.last_sent("segundo_plano").value("activo").toBool(), true);
        // 30 s is twice the silence limit. The connection survives because no beat is due in the
        // background, and the silence is judged on a beat.
        h.advance(30.0); // the heartbeat stays silent meanwhile
        QVERIFY(h.sent_of("latido").isEmpty());
        QVERIFY(h.session->connection().online);
        h.session->set_background(false);
        // The order matters: the server first hears that the client is back, then is asked for the
        // state, then gets a beat whose answer proves the link alive. All three go out inside the
        // call.
        QCOMPARE(h.sent_types(),
                 (QStringList{"segundo_plano", "segundo_plano", "pedir_estado", "latido"}));
        QCOMPARE(h.tree.clock()->max_fps(), 60);
        // Silent server: dropped 4 s later.
        h.advance(3.9);
        QVERIFY(h.session->connection().online);
        h.advance(0.2);
        QVERIFY(!h.session->connection().online);

        // A server that answers keeps the connection.
        next_attempt(h, 3);
        h.connect_and_welcome({{"reconectado", true}});
        h.session->set_background(true);
        h.session->set_background(false);
        h.inject({{"t", "latido"}});
        // 6 s goes beyond the 4 s probe limit, so only the injected reply can have cancelled it.
        h.advance(6.0);
        QVERIFY(h.session->connection().online);
    }

    void back_from_background_while_reconnecting_tries_at_once() {
        SessionHarness h;
        go_online_welcomed(h);
        h.refuse();
        h.step();
        h.session->set_background(true);
        h.session->set_background(true); // the same value does nothing
        const int before = h.network.attempts();
        // The wait of about 2 s that was pending after the loss is skipped: the attempt starts
        // inside this call.
        h.session->set_background(false);
        QCOMPARE(h.network.attempts(), before + 1);
        QCOMPARE(h.session->retry_at(), -1.0);
    }

    void phone_frame_pacing_data() {
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("idle");
        // The idle column is the limit once input has stopped. The lobby drops to 15, while the
        // plaza and the duel table keep 30. Loading does not slow down: it stays at the top rate
        // of its quality, 60 or 30.
        QTest::newRow("lobby") << "media" << Screens::MAIN_LOBBY << 15;
        QTest::newRow("plaza") << "media" << Screens::PLAZA << 30;
        QTest::newRow("low lobby") << "baja" << Screens::MAIN_LOBBY << 15;
        QTest::newRow("low plaza") << "baja" << Screens::PLAZA << 30;
        QTest::newRow("low loading") << "baja" << Screens::LOADING << 30;
        QTest::newRow("loading") << "media" << Screens::LOADING << 60;
        QTest::newRow("duel table") << "media" << Screens::PVP << 30;
    }
    void phone_frame_pacing() {
        QFETCH(QString, quality);
        QFETCH(QString, screen);
        QFETCH(int, idle);
        // An empty node is enough for each screen, since the pacing depends on which screen is
        // shown and not on its content. It must be registered before change_to() asks for it.
        engine::ResourceLoader::register_scene(screen, [] { return new engine::Node(); });
        SessionHarness::Setup setup;
        setup.phone = true;
        SessionHarness h(setup);
        engine::ScreenHost host(&h.tree);
        QVERIFY(host.change_to(screen));
        h.session->set_screen_host(&host);
        h.session->set_graphics_quality(quality);
        const int top = quality == "baja" ? 30 : 60;
        h.advance(0.6);
        QCOMPARE(h.tree.clock()->max_fps(), idle); // idle from the first pacing step
        // Input lifts the limit for a time: it still holds after 3.9 s and has ended by 4.6 s.
        h.tree.feed_key(Qt::Key_A, true);
        QCOMPARE(h.tree.clock()->max_fps(), top); // at once, not at the next step
        h.advance(3.9);
        QCOMPARE(h.tree.clock()->max_fps(), top);
        h.advance(0.7);
        QCOMPARE(h.tree.clock()->max_fps(), idle);
        if (screen == Screens::PVP) {
            // On the duel table a new state counts as activity as well, and lasts longer than a
            // key press: still at the top rate after 5.5 s, idle by 6.5 s.
            h.handle({{"t", "estado_pvp"}, {"sala", "X"}, {"fase", "choosing"}});
            QCOMPARE(h.tree.clock()->max_fps(), top);
            h.advance(5.5);
            QCOMPARE(h.tree.clock()->max_fps(), top);
            h.advance(1.0);
            QCOMPARE(h.tree.clock()->max_fps(), idle);
        }
    }

    void system_pause_and_resume_drive_background_mode() {
        SessionHarness h;
        engine::PlatformServices* platform = engine::PlatformServices::instance();
        // Enters through the platform layer instead of set_background(), so it covers the link
        // between the application state and the session, together with the low processor mode.
        platform->notify_application_state(Qt::ApplicationSuspended);
        QVERIFY(h.session->connection().in_background);
        QVERIFY(platform->is_low_processor_mode());
        platform->notify_application_state(Qt::ApplicationActive);
        QVERIFY(!h.session->connection().in_background);
        QVERIFY(!platform->is_low_processor_mode());
    }

    void desktops_keep_the_top_rate() {
        SessionHarness h;
        // 10 s without input would have slowed a phone; a desktop stays at 60.
        h.advance(10.0);
        QCOMPARE(h.tree.clock()->max_fps(), 60);
    }
};

QTEST_MAIN(TestSessionConnection)
#include "tst_session_connection.moc"
