/*
 * Feeds server messages straight into a Session and reads what its notices layer then shows:
 * texts, visibility and position. Nearly every test builds its own Stage, hands it messages as the
 * server would send them, steps the tree and inspects the banner or one of the cards. A button
 * that fills the lobby underneath counts the presses the layer lets through. The language is
 * shared by the whole program and set to Spanish once at the start, so a test that changes it has
 * to change it back.
 */
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/screen_host.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/client_program.h"
#include "ui/components/notices/maintenance_banner.h"
#include "ui/components/notices/notice_screen.h"
#include "ui/components/server_notices.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"

#include <QDir>
#include <QTest>

#include <ctime>

namespace {

constexpr QSize VIEW{800, 480};

// The layer over a screen that counts the presses reaching it, on the program's own services.
struct Stage {
    // Declaration order matters: the host takes the address of the harness's tree, so the harness
    // is built first and destroyed last.
    SessionHarness h{setup()};
    engine::ScreenHost host{&h.tree};
    engine::Button* below = nullptr;
    int presses = 0;

    // Static because it runs while `h` is being initialised, before the other members exist. The
    // program's services are what make the session's layer a ServerNotices.
    static SessionHarness::Setup setup() {
        SessionHarness::Setup s;
        s.services = ClientProgram::services();
        return s;
    }

    // The host needs the screens registered and a lobby open before the button can be added to the
    // current screen. Every Stage registers the screens again, so registering has to stand being
    // repeated.
    Stage() {
        ScreenRegistry::register_all();
        h.session->set_screen_host(&host);
        host.set_viewport_size(VIEW);
        host.change_to(Screens::MAIN_LOBBY);
        below = new engine::Button(QStringLiteral("Debajo"), QStringLiteral("Debajo"));
        engine::NodeBase::of(host.current())->add_child(below);
        below->set_full_rect();
        QObject::connect(below, &engine::Button::pressed, below, [this] { ++presses; });
        h.step();
    }

    // Null when the session's layer is of another type; only the first test checks for that, the
    // others use the result directly.
    ServerNotices* layer() const { return qobject_cast<ServerNotices*>(h.session->notices_layer()); }

    // Takes scene coordinates, so callers map an item's centre with mapToScene. Press and release
    // both arrive before the single step.
    void click(const QPointF& at) {
        h.tree.feed_mouse(Qt::LeftButton, true, at);
        h.tree.feed_mouse(Qt::LeftButton, false, at);
        h.step();
    }

    // The leading :: is needed: the member's own name hides the free function inside the struct.
    void snapshot(const QString& name) { ::snapshot("notices_" + name, h.tree, VIEW); }
};

engine::Label* detail(NoticeScreen* screen) {
    return screen->find<engine::Label>(QStringLiteral("Detalle"));
}

} // namespace

// The notices layer over every screen, driven by what the server tells Session.
class TestServerNotices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        use_snapshot_dir();
        engine::Tr::instance().set_language(QStringLiteral("es"));
    }

    void the_program_gives_session_its_layer() {
        Stage s;
        ServerNotices* layer = s.layer();
        QVERIFY(layer && s.h.session->has_child(layer));
        QCOMPARE(layer->name(), QString("AvisosServidor"));
        // The level is set on the session item, the layer's parent, so the layer is raised
        // together with it.
        QCOMPARE(s.h.session->zValue(), double(ServerNotices::LEVEL));
        const QStringList parts{"Mantenimiento", "Actualizar", "Suspendida", "Aviso"};
        // Qt returns children in stacking order, so the names are listed from the bottom card to
        // the top one. The size is compared first to keep the indexing below in range.
        QCOMPARE(layer->childItems().size(), parts.size());
        for (int i = 0; i < parts.size(); ++i) {
            auto* part = dynamic_cast<engine::NodeBase*>(layer->childItems()[i]);
            QVERIFY(part);
            QCOMPARE(part->name(), parts[i]);
            QVERIFY(!layer->childItems()[i]->isVisible());
        }
    }

    void countdown_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rounds up to a minute") << 59.2 << "1:00";
        QTest::newRow("last fraction of a second") << 0.4 << "0:01";
        QTest::newRow("an hour has no hours part") << 3600.0 << "60:00";
        QTest::newRow("seconds take two digits") << 65.0 << "1:05";
    }
    void countdown() {
        QFETCH(double, left);
        QFETCH(QString, shown);
        const QString text = MaintenanceBanner::countdown(left);
        // Checked apart from the exact text: if the sentence lost its time, both sides of the next
        // comparison could still be equal.
        QVERIFY2(text.contains(shown), qPrintable(text));
        QCOMPARE(text, engine::Tr::t("MAINTENANCE_IN", {{"tiempo", shown}}));
    }

    void the_banner_follows_the_announcement() {
        Stage s;
        MaintenanceBanner* banner = s.layer()->maintenance_banner();
        // Before any announcement the press passes where the banner will sit, which gives the
        // count of 1 that the later press builds on.
        s.click(QPointF(VIEW.width() / 2.0, 8));
        QCOMPARE(s.presses, 1);
        s.h.handle({{"t", "mantenimiento"}, {"segundos", 90}});
        s.h.step();
        QVERIFY(banner->isVisible());
        // The step above has already taken one frame off the 90 seconds.
        QCOMPARE(banner->label()->text(), MaintenanceBanner::countdown(90 - s.h.FRAME));
        QCOMPARE(banner->y(), double(MaintenanceBanner::TOP));
        // Centred, then rounded down to a whole pixel: a banner 301 wide would sit at 249, not
        // 249.5.
        QCOMPARE(banner->x(), std::floor((VIEW.width() - banner->size().width()) / 2));
        s.snapshot("banner");
        // It counts down by itself, then holds at the stop.
        s.h.advance(31.0);
        // 90 - 31 leaves 59 seconds less the frame already spent, and rounding up shows 0:59.
        QVERIFY(banner->label()->text().contains("0:59"));
        // Longer than what is left, so the countdown runs past zero.
        s.h.advance(60.0);
        QCOMPARE(banner->label()->text(), engine::Tr::t("MAINTENANCE_NOW"));
        // Presses go through it to the screen below.
        s.click(banner->mapToScene(banner->local_rect().center()));
        QCOMPARE(s.presses, 2);
        // Lifted in the middle of a countdown: gone at once.
        s.h.handle({{"t", "mantenimiento"}, {"segundos", 300}});
        // A negative number of seconds withdraws the announcement. No step follows, so the banner
        // must hide while the message is being handled.
        s.h.handle({{"t", "mantenimiento"}, {"segundos", -1}});
        QVERIFY(!banner->isVisible());
    }

    void the_banner_steps_down_while_reconnecting() {
        Stage s;
        s.h.session->go_online();
        s.h.connect_and_welcome();
        s.h.handle({{"t", "mantenimiento"}, {"segundos", 600}});
        MaintenanceBanner* banner = s.layer()->maintenance_banner();
        s.h.close_from_server();
        s.h.step();
        s.h.step();
        QVERIFY(s.h.session->is_reconnecting());
        QCOMPARE(banner->y(), double(MaintenanceBanner::TOP_RECONNECTING));
    }

    void suspension_shows_its_end_data() {
        QTest::addColumn<double>("until");
        QTest::addColumn<QString>("key");
        QTest::newRow("until a date") << 1893456000.0 << "SUSPENDED_UNTIL";
        // An end of 0 means no end: the text then carries no date.
        QTest::newRow("for good") << 0.0 << "SUSPENDED_FOREVER";
    }
    void suspension_shows_its_end() {
        QFETCH(double, until);
        QFETCH(QString, key);
        Stage s;
        s.h.session->go_online();
        s.h.connect_and_welcome();
        s.h.handle({{"t", "error"}, {"codigo", "cuenta_suspendida"}, {"motivo", "trampa"},
                    {"hasta", until}});
        NoticeScreen* card = s.layer()->suspension_card();
        QVERIFY(card->isVisible());
        // The detail is put together from the reason's name: again in each language.
        const auto expected = [&] {
            // The reason is translated first and then placed in the translated sentence, so both
            // follow the language current at each call.
            QVariantMap args{{"motivo", engine::Tr::t("REPORT_REASON_TRAMPA")}};
            if (until > 0)
                args.insert("fecha", ServerNotices::local_date(until));
            return engine::Tr::t(key, args);
        };
        QCOMPARE(detail(card)->text(), expected());
        QVERIFY(detail(card)->text().contains(engine::Tr::t("REPORT_REASON_TRAMPA")));
        if (until > 0)
            QVERIFY(detail(card)->text().contains(ServerNotices::local_date(until)));
        QVERIFY(engine::Tr::instance().set_language("en"));
        QCOMPARE(detail(card)->text(), expected());
        // Put back before the picture is taken and before the next test, which expects Spanish.
        QVERIFY(engine::Tr::instance().set_language("es"));
        s.snapshot(QStringLiteral("suspension_") + key.toLower());
        // The screen below gets nothing while the card covers it.
        s.click(QPointF(10, 10));
        // The button fills the viewport, so even a press in the corner would have counted.
        QCOMPARE(s.presses, 0);
    }

    void log_out_leaves_for_the_sign_in_screen() {
        Stage s;
        s.h.session->go_online();
        s.h.connect_and_welcome();
        // This message has no end date, and the card must open all the same.
        s.h.handle({{"t", "error"}, {"codigo", "cuenta_suspendida"}, {"motivo", "otro"}});
        NoticeScreen* card = s.layer()->suspension_card();
        auto* out = card->find<engine::Button>(QStringLiteral("CerrarSesion"));
        QVERIFY(out);
        s.click(out->mapToScene(out->local_rect().center()));
        QVERIFY(s.h.session->account().suspension.isEmpty());
        QVERIFY(!card->isVisible());
        QCOMPARE(s.host.current_path(), QString(Screens::LOGIN));
    }

    void a_warning_is_answered_once_and_replaced() {
        Stage s;
        s.h.handle({{"t", "aviso_moderacion"}, {"motivo", "trampa"}});
        NoticeScreen* card = s.layer()->warning_card();
        QVERIFY(card->isVisible());
        QVERIFY(detail(card)->text().contains("7"));
        // Arrives while the first warning is still open and takes over the same card. One press
        // then closes it, so the earlier warning is not waiting behind.
        s.h.handle({{"t", "aviso_moderacion"}, {"motivo", "nombre_ofensivo"}});
        QVERIFY(detail(card)->text().contains(engine::Tr::t("REPORT_REASON_NOMBRE_OFENSIVO")));
        s.snapshot("warning");
        auto* ok = card->find<engine::Button>(QStringLiteral("Entendido"));
        s.click(ok->mapToScene(ok->local_rect().center()));
        QVERIFY(!card->isVisible());
        QCOMPARE(s.presses, 0);
        QVERIFY(s.h.sent_types().isEmpty());
    }

    void an_old_client_is_told_for_good() {
        Stage s;
        s.h.session->go_online();
        s.h.connect_and_welcome();
        s.h.handle({{"t", "error"}, {"codigo", "version_incompatible"}});
        NoticeScreen* card = s.layer()->update_card();
        QVERIFY(card->isVisible());
        QVERIFY(!card->find<engine::Button>(QStringLiteral("IrATienda")));
        QCOMPARE(card->size(), QSizeF(VIEW));
        s.snapshot("update");
        // The card hangs from the session rather than from a screen, so changing screens must not
        // dismiss it.
        s.host.change_to(Screens::LOGIN);
        s.h.step();
        QVERIFY(card->isVisible());
    }

    // A date is shown with the offset its own day has, not today's.
    void local_date_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<double>("unix");
        QTest::addColumn<QString>("shown");
        // POSIX zone strings count westwards: UTC+6 is six hours behind, which puts second 0 on
        // the evening before 1970.
        QTest::newRow("six hours behind") << QByteArray("UTC+6") << 0.0 << "31/12/1969 18:00";
        // One hour ahead of UTC, two from the last Sunday of March to the last of October. Both
        // rows below are noon UTC, shown as 14:00 in July and 13:00 in January.
        const QByteArray madrid("CET-1CEST,M3.5.0,M10.5.0/3");
        QTest::newRow("summer date") << madrid << 1719835200.0 << "01/07/2024 14:00";
        QTest::newRow("winter date") << madrid << 1705320000.0 << "15/01/2024 13:00";
        QTest::newRow("utc, every digit") << QByteArray("UTC0") << 1000000000.0 << "09/09/2001 01:46";
    }
    void local_date() {
        QFETCH(QByteArray, zone);
        QFETCH(double, unix);
        QFETCH(QString, shown);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        const QString got = ServerNotices::local_date(unix);
        // TZ belongs to the whole process, and tzset makes the C library read it again. This comes
        // before the comparison because a failing QCOMPARE returns at once and would leave later
        // tests in this row's zone.
        qputenv("TZ", before);
        tzset();
        QCOMPARE(got, shown);
    }
};

QTEST_MAIN(TestServerNotices)
#include "tst_server_notices.moc"
