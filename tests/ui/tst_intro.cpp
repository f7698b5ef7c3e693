/*
 * Drives the intro in a test session and screen host whose time moves only when told to, and
 * checks which screen it hands over to and when. Each test builds its own Stage, lets seconds or
 * single steps pass, then reads the host's path and the intro's parts. Without a saved token the
 * intro ends at the sign-in screen. With one it restores the session first and ends at the lobby,
 * or at the sign-in screen if no welcome arrives.
 */
#include "client/auth_client.h"
#include "client/support/session_harness.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/client_program.h"
#include "ui/intro/intro.h"
#include "ui/intro/intro_logo.h"
#include "ui/motion.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QDir>
#include <QTest>

namespace {

constexpr QSize VIEW{1280, 720};

// The intro as the program's first screen, on a stepped clock.
struct Stage {
    SessionHarness h;
    // Declared after the harness because it takes the address of the harness's tree. Members are
    // destroyed in reverse order, so the host also goes first, while that tree still exists.
    engine::ScreenHost host{&h.tree};

    // Static because it runs while the harness is being initialised, before the Stage has a member
    // to use. The token is the only difference between a saved and an unsaved start.
    static SessionHarness::Setup setup(bool saved) {
        SessionHarness::Setup s;
        s.services = ClientProgram::services();
        if (saved)
            s.id_token = QStringLiteral("token-prueba");
        return s;
    }

    explicit Stage(bool saved = false, bool reduced = false) : h(setup(saved)) {
        // The session setting and the global flag are both written before the intro is opened, so
        // it starts with its motion already decided.
        h.session->edit().settings.reduce_motion = reduced;
        Motion::reduced = reduced;
        ScreenRegistry::register_all();
        h.session->set_screen_host(&host);
        host.set_viewport_size(VIEW);
        host.change_to(ScreenRegistry::START);
        // One step is spent here, so the times in the tests count from just after it.
        h.step();
    }

    // Null once the host shows another kind of screen, so checks past the hand-over use at()
    // instead.
    Intro* intro() const { return qobject_cast<Intro*>(host.current()); }
    QString at() const { return host.current_path(); }

    // Press and release come with no step between them; the tests step or advance afterwards
    // before looking at the result.
    void tap() {
        h.tree.feed_mouse(Qt::LeftButton, true, QPointF(640, 600));
        h.tree.feed_mouse(Qt::LeftButton, false, QPointF(640, 600));
    }

    // The leading :: is needed because this member hides the free function of the same name.
    void snapshot(const QString& name) { ::snapshot("intro_" + name, h.tree, VIEW); }
};

} // namespace

class TestIntro : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        use_snapshot_dir();
        engine::Tr::instance().set_language(QStringLiteral("es"));
    }
    // The flag outlives a Stage, so it is put back here even when a test returns early on a failed
    // check.
    void cleanup() { Motion::reduced = false; }

    void without_a_saved_sign_in_it_ends_at_the_sign_in_screen() {
        Stage s;
        QVERIFY(s.intro());
        QVERIFY(!s.intro()->is_signing_in());
        s.h.advance(1.0);
        s.snapshot("scan");
        IntroLogo* logo = s.intro()->logo();
        QVERIFY(logo->rows() > 0);
        s.h.advance(0.9);
        s.snapshot("shine");
        s.h.advance(1.0);
        QVERIFY(s.intro()->runner());
        QCOMPARE(s.intro()->runner()->name(), QString("Dededod"));
        s.snapshot("crash");
        // 2.9 seconds have passed by now. At 5.9 the intro must still be up and at 6.9 it must be
        // gone, which leaves the exact moment free within that second.
        s.h.advance(3.0);
        QCOMPARE(s.at(), QString(ScreenRegistry::START));
        s.h.advance(1.0);
        QCOMPARE(s.at(), QString(Screens::LOGIN));
        QCOMPARE(s.h.network.attempts(), 0);
    }

    void reduced_motion_hands_over_after_a_second_and_the_fade() {
        Stage s(false, true);
        // With reduced motion there is no scan to wait for: all rows of the picture are there from
        // the start.
        QCOMPARE(s.intro()->logo()->rows(), s.intro()->logo()->picture().height());
        s.h.advance(1.15);
        QCOMPARE(s.at(), QString(ScreenRegistry::START));
        s.h.advance(0.15);
        QCOMPARE(s.at(), QString(Screens::LOGIN));
    }

    void a_tap_during_the_scan_cuts_the_show() {
        Stage s;
        s.h.advance(0.5);
        Intro* intro = s.intro();
        const int rows = intro->logo()->rows();
        // The scan must be partway here, or the later check that the row count stays put would
        // prove nothing.
        QVERIFY(rows > 0 && rows < intro->logo()->picture().height());
        s.tap();
        s.h.step();
        QVERIFY(intro->is_done());
        s.tap(); // changes nothing
        s.h.advance(0.1);
        // A skip freezes the scan where it was instead of completing it, and the later acts
        // (runner, slices) do not start.
        QCOMPARE(intro->logo()->rows(), rows);
        QVERIFY(!intro->runner());
        QVERIFY(intro->logo()->slices().isEmpty());
        QCOMPARE(intro->subtitle()->text(), QString(Intro::SUBTITLE));
        s.h.advance(0.2);
        QCOMPARE(s.at(), QString(Screens::LOGIN));
    }

    // Over the fade the sign-in screen is built, joins the tree undrawn beneath the intro, is
    // drawn there once, and is the very screen the change then shows.
    void the_fade_builds_the_sign_in_screen_ahead() {
        Stage s;
        s.h.advance(0.5);
        s.tap();
        // Becomes null by itself if the screen is deleted, so the final comparison cannot match a
        // dangling pointer.
        QPointer<QGraphicsObject> ahead;
        bool undrawn = false, beneath = false;
        // The bound ends the test with a failed check, not a hang, if the hand-over never comes.
        for (int i = 0; i < 120 && s.at() == QLatin1String(ScreenRegistry::START); ++i) {
            auto* login = qobject_cast<QGraphicsObject*>(s.h.tree.find_node(QStringLiteral("Login")));
            if (login) {
                QVERIFY(!ahead || ahead == login);
                ahead = login;
                QVERIFY(login->zValue() < s.host.current()->zValue());
                // Opacity is sampled before each step, and the flags only gather what was seen, so
                // both states must occur at some point during the fade.
                undrawn |= login->opacity() == 0.0;
                beneath |= login->opacity() == 1.0;
            }
            s.h.step();
        }
        QCOMPARE(s.at(), QString(Screens::LOGIN));
        QVERIFY(undrawn);
        QVERIFY(beneath);
        QCOMPARE(s.host.current(), ahead.data());
        QCOMPARE(s.host.current()->zValue(), 0.0);
    }

    void a_key_skips_too() {
        Stage s;
        s.h.advance(0.4);
        s.h.tree.feed_key(Qt::Key_Space, true);
        s.h.step();
        QVERIFY(s.intro()->is_done());
    }

    void a_saved_sign_in_is_restored_and_welcomed() {
        Stage s(true);
        s.h.step();
        // The attempt may start in this step or a little later, so either sign is accepted; by 0.2
        // seconds there must be exactly one.
        QVERIFY(s.intro()->is_signing_in() || s.h.network.attempts() > 0);
        s.h.advance(0.2);
        QCOMPARE(s.h.network.attempts(), 1);
        s.h.connect_and_welcome();
        QVERIFY(s.intro()->is_signed());
        // The show plays to its end, then goes straight to the lobby.
        QCOMPARE(s.at(), QString(ScreenRegistry::START));
        s.h.advance(6.0);
        QCOMPARE(s.at(), QString(Screens::MAIN_LOBBY));
    }

    void a_restore_never_welcomed_goes_offline_after_the_wait() {
        Stage s(true);
        s.h.advance(0.2);
        s.h.open(); // the socket opens; the server never answers the hello
        s.h.step();
        // Kept now, because after the hand-over the network's current socket may be another one.
        ScriptedSocket* intros = s.h.network.current();
        QVERIFY(intros);
        s.tap();
        s.h.step();
        QCOMPARE(s.intro()->subtitle()->text(), engine::Tr::t("AUTH_RESTORING"));
        s.snapshot("restoring");
        // Together with the 0.2 above this makes 10 seconds without a welcome, still on the intro;
        // half a second more must bring the sign-in screen.
        s.h.advance(9.8);
        QCOMPARE(s.at(), QString(ScreenRegistry::START));
        s.h.advance(0.5);
        QCOMPARE(s.at(), QString(Screens::LOGIN));
        // The intro's connection was stopped; the sign-in screen starts its own.
        QCOMPARE(intros->state(), NetClient::Socket::State::Closed);
        QVERIFY(!s.h.session->connection().online);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestIntro)
#include "tst_intro.moc"
