// The banner is checked against the real Session and its reconnection timeline, on the client
// tests' harness and its stepped clock.
#include "client/support/session_harness.h"

#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/center_container.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/runner/net_runner.h"
#include "ui/components/runner/runner_overlay.h"
#include "ui/palette.h"

#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
// Size shared by the screen, the scene and the pictures; the centring checks compute from it as
// well.
constexpr QSize VIEW{800, 480};

// Session in its harness, and a screen of 800 x 480 with a banner at its top.
struct Stage {
    SessionHarness h;
    Control* screen = new Control("Pantalla");
    // Stays null when the stage is built without a banner; `centred` and the clicks on its buttons
    // need it set.
    ReconnectBanner* banner = nullptr;

    explicit Stage(bool add_banner = true) {
        // The save path is static, so it is pointed into the harness's data folder before a
        // console can exist and cleared by the destructor. Otherwise runs played here would write
        // outside that folder or leak into the next test.
        NetRunner::save_path = h.data_path("minijuegos.cfg");
        screen->set_size(VIEW);
        h.tree.add_child(screen);
        h.tree.setSceneRect(0, 0, VIEW.width(), VIEW.height());
        if (add_banner)
            banner = make_banner();
        h.step();
    }
    ~Stage() { NetRunner::save_path.clear(); }
    // Can be called again later to add a second banner. Just the one made by the constructor is
    // kept in `banner`.
    ReconnectBanner* make_banner() {
        auto* b = new ReconnectBanner;
        screen->add_child(b);
        h.step();
        return b;
    }
    // Online, then the server drops the connection: reconnecting from now on.
    void lose() {
        // The session has to be online first: a drop starts a reconnection, while a session that
        // never wanted a connection has nothing to recover.
        h.session->go_online();
        h.connect_and_welcome();
        QVERIFY(h.session->connection().online);
        h.close_from_server();
        h.step();
        QVERIFY(h.session->is_reconnecting());
    }
    // Feeds a real press and release through the scene at the control's centre, so anything lying
    // on top would take the click, as it would for a player.
    void click(Control* c) {
        const QPointF at = c->mapToScene(c->local_rect().center());
        h.tree.feed_mouse(Qt::LeftButton, true, at);
        h.tree.feed_mouse(Qt::LeftButton, false, at);
        h.step();
    }
    // Looks at the screen's direct children and goes no deeper, which is what lets a console
    // nested in another control go uncounted.
    QList<RunnerOverlay*> consoles() const {
        QList<RunnerOverlay*> out;
        for (QGraphicsItem* child : screen->childItems())
            if (auto* c = dynamic_cast<RunnerOverlay*>(child))
                out << c;
        return out;
    }
    // Half a unit of slack allows for rounding to whole positions: a banner 301 wide belongs at
    // 249.5 and may stand at 249 or 250. The top edge must match exactly.
    bool centred() const {
        return std::abs(banner->pos().x() - (VIEW.width() - banner->size().width()) / 2.0) < 0.51 &&
               banner->pos().y() == ReconnectBanner::TOP;
    }
};
} // namespace

class TstReconnectBanner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void follows_the_reconnection() {
        Stage s;
        ReconnectBanner* b = s.banner;
        QCOMPARE(b->name(), QString("Reconectando"));
        // The banner lies over the screen, so it ignores the mouse itself and leaves clicks beside
        // its buttons to what is below.
        QCOMPARE(b->mouse_filter(), Control::MouseFilter::Ignore);
        QVERIFY(!b->isVisible()); // offline, nothing wanted
        s.h.session->go_online();
        s.h.connect_and_welcome();
        QVERIFY(!b->isVisible());

        s.h.close_from_server();
        s.h.step();
        QVERIFY(b->isVisible());
        QCOMPARE(b->label()->text(), Tr::t("RECONNECTING"));
        QCOMPARE(b->label()->font_size(), 10);
        QVERIFY(b->retry_button()->isVisible() && b->play_button()->isVisible());
        QVERIFY(!b->home_button()->isVisible());
        QCOMPARE(b->retry_button()->focusPolicy(), Qt::NoFocus);
        QVERIFY(s.centred());
        snapshot("reconnect_banner", s.h.tree, VIEW, 2, QRect(200, 0, 400, 70));

        // The give-up button comes at 30 s, with no signal, and the banner is centred again.
        s.h.advance(Session::RECONNECT_GIVE_UP_AFTER - 0.1 - s.h.session->reconnecting_for());
        // Time already spent reconnecting was subtracted from the wait, so the clock now stands a
        // tenth of a second before the limit and the next short advance crosses it.
        QVERIFY(s.h.session->reconnecting_for() < Session::RECONNECT_GIVE_UP_AFTER);
        QVERIFY(b->isVisible());
        QVERIFY(!b->home_button()->isVisible());
        const double narrow = b->size().width();
        s.h.advance(0.1);
        s.h.step();
        QVERIFY(b->home_button()->isVisible());
        QCOMPARE(b->home_button()->text(), Tr::t("RECONNECT_HOME"));
        // The extra button widens the banner, so keeping the old position would leave it off
        // centre.
        QVERIFY(b->size().width() > narrow);
        QVERIFY(s.centred());
        snapshot("reconnect_banner_home", s.h.tree, VIEW, 2, QRect(150, 0, 500, 70));
        // It follows a resize of its screen.
        s.screen->set_size(QSizeF(600, 480));
        QVERIFY(std::abs(b->pos().x() - (600 - b->size().width()) / 2.0) < 0.51);
        s.screen->set_size(VIEW);

        // A banner built now shows at once, with its home button.
        ReconnectBanner* late = s.make_banner();
        // No signal announces the state to a new banner, so it must read the session when it is
        // built.
        QVERIFY(late->isVisible() && late->home_button()->isVisible());

        // The welcome hides it; the end of the retry window hides it too.
        s.h.connect_and_welcome();
        QVERIFY(!b->isVisible() && !late->isVisible());
        s.h.close_from_server();
        s.h.step();
        QVERIFY(b->isVisible());
        QSignalSpy changed(s.h.session, &Session::connection_changed);
        // The loop ends when the session stops retrying; the cap of 200 turns keeps a session that
        // never stops from hanging the test.
        for (int i = 0; i < 200 && s.h.session->is_reconnecting(); ++i)
            s.h.advance(1.0, 0.25);
        QVERIFY(s.h.session->reconnecting_for() == 0.0);
        QVERIFY(!s.h.session->is_reconnecting());
        QVERIFY(changed.count() >= 1);
        // Hidden although still offline: the banner follows the reconnection, not the lack of a
        // connection.
        QVERIFY(!b->isVisible());
    }

    void retry_now_connects_at_once() {
        Stage s;
        s.lose();
        s.h.advance(0.5);
        // Counted right before the click, so that attempts made earlier by the session's own
        // retries don't matter.
        const int before = s.h.network.attempts();
        s.click(s.banner->retry_button());
        QCOMPARE(s.h.network.attempts(), before + 1);
    }

    void play_opens_one_watching_console() {
        Stage s;
        s.lose();
        s.click(s.banner->play_button());
        QCOMPARE(s.consoles().size(), 1);
        RunnerOverlay* console = s.consoles().first();
        QCOMPARE(console->name(), QString("Corredor"));
        // This flag tells a console opened from the banner to show the state of the connection,
        // which the status label checks below rely on.
        QVERIFY(console->watch_connection);
        // The last child is drawn over its siblings, so the console covers the banner too. That is
        // why the second press further down calls `play` directly instead of clicking.
        QCOMPARE(s.screen->childItems().last(), static_cast<QGraphicsItem*>(console));
        QCOMPARE(console->size(), QSizeF(VIEW)); // over the banner and the screen
        QVERIFY(console->status_label()->isVisible());
        QCOMPARE(console->status_label()->text(), Tr::t("RUNNER_OFFLINE"));
        QCOMPARE(console->status_label()->theme_color("font_color"), Palette::YELLOW);
        // Pressing again opens no second console.
        s.banner->play();
        QCOMPARE(s.consoles().size(), 1);

        // A run goes on while the connection comes back; the banner hides, the console stays.
        console->runner->press();
        s.h.step();
        snapshot("reconnect_console_offline", s.h.tree, VIEW);
        s.h.connect_and_welcome();
        QVERIFY(!s.banner->isVisible());
        QCOMPARE(s.consoles().size(), 1);
        QCOMPARE(console->status_label()->text(), Tr::t("RUNNER_ONLINE"));
        QCOMPARE(console->status_label()->theme_color("font_color"), Palette::GREEN);
        const double distance = console->runner->distance;
        s.h.step();
        // The run may have ended in this very step, and then the distance need not grow; both
        // outcomes show that the reconnection didn't reset it.
        QVERIFY(console->runner->distance > distance || console->runner->state == "perdi");

        // Closing frees it.
        QPointer<RunnerOverlay> guard(console);
        s.click(console->close_button());
        s.h.step();
        // The guarded pointer turns null when the console is deleted, so this tells a freed
        // console from one that is merely hidden. The extra step leaves room for a deferred
        // deletion.
        QVERIFY(!guard);
    }

    void a_console_below_the_screen_root_is_no_reason_not_to_open() {
        Stage s;
        // The waiting room's console lies deeper inside the screen.
        auto* room = new Control("SalaDeEspera");
        room->set_size(VIEW);
        s.screen->add_child(room);
        auto* inner = new RunnerOverlay(false);
        room->add_child(inner);
        s.lose();
        s.banner->play();
        // The nested console isn't counted here, so the one found is the one `play` has just
        // opened.
        QCOMPARE(s.consoles().size(), 1);
    }

    void give_up_stops_reconnecting() {
        Stage s;
        s.lose();
        s.h.advance(Session::RECONNECT_GIVE_UP_AFTER + 0.5);
        QVERIFY(s.banner->home_button()->isVisible());
        // Writes by hand the file that remembers a match in progress, so that there is something
        // for the give-up button to remove.
        QFile flag(s.h.session->match_flag_path());
        QVERIFY(flag.open(QIODevice::WriteOnly));
        flag.write("[partida]\nsala = \"ABCD\"\n");
        flag.close();
        QSignalSpy changed(s.h.session, &Session::connection_changed);
        s.click(s.banner->home_button());
        QVERIFY(!s.h.session->wanted());
        QVERIFY(!s.h.session->is_reconnecting());
        QVERIFY(!QFile::exists(s.h.session->match_flag_path()));
        // Giving up makes no connection signal, as the session was already offline; code that
        // waits for one to learn of it would wait in vain.
        QCOMPARE(changed.count(), 0);
    }

    void hidden_in_practice_and_centred_in_a_host() {
        Stage s(false);
        s.lose();
        // Practice starts while the session is still reconnecting, so practice alone accounts for
        // the hidden banner.
        QVERIFY(s.h.session->start_practice("pvp"));
        auto* host = new CenterContainer("Reconectando_host");
        host->set_full_rect();
        s.screen->add_child(host);
        // Built for a host: the container places it, so it sits in the middle of the screen
        // instead of at the top, with larger text, 12 against 10.
        auto* b = new ReconnectBanner(true);
        host->add_child(b);
        s.h.step();
        QVERIFY(!b->isVisible());
        s.h.session->stop_practice();
        // The banner looks at the session again when this signal comes, so it is emitted by hand
        // to bring it back after practice.
        emit s.h.session->connection_changed(false); // the next refresh
        s.h.step();
        QVERIFY(b->isVisible());
        QCOMPARE(b->label()->font_size(), 12);
        QCOMPARE(b->size(), b->minimum_size()); // shrunk to its content
        // Measured in scene coordinates, since the banner's own position is relative to its host.
        const QRectF r = b->mapRectToScene(b->local_rect());
        QVERIFY(std::abs(r.center().x() - VIEW.width() / 2.0) <= 1);
        QVERIFY(std::abs(r.center().y() - VIEW.height() / 2.0) <= 1);
    }
};

QTEST_MAIN(TstReconnectBanner)
#include "tst_reconnect_banner.moc"
