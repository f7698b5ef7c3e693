/*
 * Checks the layer between the program and its platform, mostly through a fake whose name, screen
 * and safe rectangle can be set freely. The name decides between phone and desktop rules, so one
 * machine can test both. Application states are fed in by hand and the resulting signals counted.
 * A few tests use the real desktop implementation for its defaults, the clipboard and URLs.
 */
#include "engine/platform_services.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// A phone or desktop stand-in with a known screen.
class FakePlatform : public PlatformServices {
public:
    QString name = "android";
    QSize screen{2400, 1080};
    // The rectangle starts at 88 and is 2252 wide, so it ends at 2340 and leaves 60 free on the
    // right of a 2400 screen. It spans the full height, which gives no inset at top or bottom.
    QRect safe{88, 0, 2400 - 88 - 60, 1080};
    QString platform() const override { return name; }
    QSize screen_size() const override { return screen; }
    QRect display_safe_area() const override { return safe; }
};

class TstPlatformServices : public QObject {
    Q_OBJECT

private slots:
    void install_replaces_the_default_and_back() {
        PlatformServices* def = PlatformServices::instance();
        QVERIFY(def);
        FakePlatform fake;
        PlatformServices::install(&fake);
        QCOMPARE(PlatformServices::instance(), &fake);
        QVERIFY(PlatformServices::instance()->is_phone());
        // Passing null brings back the same default object as before. The fake lives on this
        // function's stack, so it must not stay installed after the return.
        PlatformServices::install(nullptr);
        QCOMPARE(PlatformServices::instance(), def);
        QVERIFY(!def->platform().isEmpty());
        QCOMPARE(def->platform(), def->platform().toLower());
        // A plain language code such as "es" is expected, not a locale name such as "es_ES".
        QVERIFY(!def->system_language().contains('_'));
    }

    void safe_area_insets_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QMargins>("expected");
        QTest::newRow("phone") << "android" << QSize(2400, 1080) << QMargins(88, 0, 60, 0);
        QTest::newRow("ios") << "ios" << QSize(2400, 1080) << QMargins(88, 0, 60, 0);
        // The fake still reports the narrow safe rectangle here; the platform name alone has to
        // make the insets zero.
        QTest::newRow("desktop") << "linux" << QSize(2400, 1080) << QMargins();
        // Without a known screen size, the right inset would come out as 0 - 2340, so the expected
        // answer is no insets at all.
        QTest::newRow("no screen") << "android" << QSize(0, 0) << QMargins();
    }
    void safe_area_insets() {
        QFETCH(QString, platform);
        QFETCH(QSize, screen);
        QFETCH(QMargins, expected);
        FakePlatform p;
        p.name = platform;
        p.screen = screen;
        QCOMPARE(p.safe_area_insets(), expected);
    }

    void the_real_desktop_has_no_insets() {
        PlatformServices p;
        if (p.is_phone())
            QSKIP("runs on a desktop");
        QCOMPARE(p.safe_area_insets(), QMargins());
    }

    void pause_and_resume_notices_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("paused");
        QTest::addColumn<int>("resumed");
        const int S = Qt::ApplicationSuspended, H = Qt::ApplicationHidden,
                  I = Qt::ApplicationInactive, A = Qt::ApplicationActive;
        QTest::newRow("phone suspended") << "ios" << QList<int>{I, S, S, I, A, A} << 1 << 1;
        QTest::newRow("phone hidden") << "android" << QList<int>{H, A, H, A} << 2 << 2;
        // Losing focus alone is not a pause, so coming back gives no resume either.
        QTest::newRow("inactive only") << "android" << QList<int>{I, A, I, A} << 0 << 0;
        // On a desktop a hidden window keeps running, whereas suspension, in the next row, counts
        // as a pause there too.
        QTest::newRow("desktop hidden") << "linux" << QList<int>{H, A} << 0 << 0;
        QTest::newRow("desktop suspended") << "windows" << QList<int>{S, A} << 1 << 1;
        // A resume needs an earlier pause; becoming active at startup sends nothing.
        QTest::newRow("active first") << "ios" << QList<int>{A} << 0 << 0;
    }
    void pause_and_resume_notices() {
        QFETCH(QString, platform);
        QFETCH(QList<int>, states);
        QFETCH(int, paused);
        QFETCH(int, resumed);
        FakePlatform p;
        p.name = platform;
        QSignalSpy on_pause(&p, &PlatformServices::application_paused);
        QSignalSpy on_resume(&p, &PlatformServices::application_resumed);
        for (int s : states)
            p.notify_application_state(Qt::ApplicationState(s));
        QCOMPARE(on_pause.count(), paused);
        QCOMPARE(on_resume.count(), resumed);
    }

    void low_processor_mode_notifies_changes_only() {
        PlatformServices p;
        QSignalSpy spy(&p, &PlatformServices::low_processor_mode_changed);
        p.set_low_processor_mode(true);
        p.set_low_processor_mode(true);
        p.set_low_processor_mode(false);
        // One signal for off to on and one for on to off. The repeated true in between is silent.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!p.is_low_processor_mode());
    }

    void clipboard_round_trip() {
        PlatformServices p;
        p.set_clipboard_text("ZV-ABC123");
        QCOMPARE(p.clipboard_text(), QString("ZV-ABC123"));
    }

    void urls_without_a_scheme_are_refused() {
        PlatformServices p;
        // An empty URL and a bare relative path both lack a scheme, and each must give false.
        QVERIFY(!p.open_url(QUrl()));
        QVERIFY(!p.open_url(QUrl("pagina/sin/esquema")));
    }
};

QTEST_MAIN(TstPlatformServices)
#include "tst_platform_services.moc"
