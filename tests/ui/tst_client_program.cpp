/*
 * Builds complete ClientProgram objects from config() and checks what a run puts together, shows
 * and keeps. The programs have no window except in the two graphics tests, which need a real one
 * to read its surface format. Apart from the Google test, they share one temporary data directory,
 * so settings stored by one program are there for the next one to load. Session is the way in to
 * the settings, services and sign-in, while Motion::reduced and Tr::instance() are process-wide
 * and outlive any single program.
 */
#include "client/auth_client.h"
#include "client/google_sign_in.h"
#include "client/session.h"
#include "client/sound.h"
#include "client/support/sign_in_stand_ins.h"
#include "engine/game_window.h"
#include "engine/resource_loader.h"
#include "engine/tr.h"
#include "ui/client_program.h"
#include "ui/motion.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"
#include "ui/text_floor.h"
#include "ui/touch_scroll.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

// The program's composition root, headless: what it puts in the tree, where it starts, and
// what it keeps of a run when it shuts down.
class TestClientProgram : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // Every program here starts from this configuration. The clock stands at 0.0, so no time
    // passes through it, and the system language is fixed to Spanish, whatever the machine uses. A
    // test changes the returned copy when it needs a window, another directory or another
    // language.
    ClientProgram::Config config(const QString& server_url = {}) {
        ClientProgram::Config c;
        c.window = false;
        c.options.data_dir = _dir.path();
        c.options.clock = [] { return 0.0; };
        c.options.system_language = QStringLiteral("es");
        c.server_url = server_url;
        return c;
    }

    // Counts the parentless items whose dynamic type is T or derives from it. An instance nested
    // under another item is left out, so a global hung in the wrong place gives 0, and one added
    // twice gives 2.
    template <typename T> static int top_level_count(engine::SceneTree* tree) {
        int n = 0;
        for (QGraphicsItem* item : tree->items())
            if (!item->parentItem() && dynamic_cast<T*>(item))
                ++n;
        return n;
    }

private slots:
    // One row per registered path, so a screen added to ScreenRegistry::paths() is covered without
    // a change here, and a failure carries the path as its row name.
    void every_path_builds_a_scene_data() {
        QTest::addColumn<QString>("path");
        for (const QString& path : ScreenRegistry::paths())
            QTest::newRow(qPrintable(path)) << path;
    }
    void every_path_builds_a_scene() {
        QFETCH(QString, path);
        // The program has to outlive the scene: it is built first, and the scene is deleted by
        // hand before the program leaves scope.
        ClientProgram program(config());
        QGraphicsObject* scene = engine::ResourceLoader::instantiate(path);
        QVERIFY(scene);
        delete scene;
    }

    void the_tree_holds_each_global_once() {
        ClientProgram program(config());
        engine::SceneTree* tree = program.tree();
        QCOMPARE(top_level_count<Session>(tree), 1);
        QCOMPARE(top_level_count<Sound>(tree), 1);
        QCOMPARE(top_level_count<TextFloor>(tree), 1);
        QCOMPARE(top_level_count<TouchScroll>(tree), 1);
        QVERIFY(program.session()->notices_layer());
        // Even with no window the screens have a fixed size to lay out in.
        QCOMPARE(program.screens()->viewport_size(), QSizeF(1280, 720));
    }

    void start_shows_the_first_screen() {
        ClientProgram program(config());
        program.start(false);
        QCOMPARE(program.screens()->current_path(), QString(ScreenRegistry::START));
        QVERIFY(program.screens()->current());
    }

    void an_address_for_one_run_is_not_saved() {
        // The temporary program is destroyed at the end of this statement, before the next one
        // opens the same directory. Only the copied string stays, as the value expected after
        // shut_down().
        const QString saved = ClientProgram(config()).session()->settings().server_url;
        ClientProgram program(config(QStringLiteral("ws://127.0.0.1:1/")));
        QCOMPARE(program.session()->settings().server_url, QString("ws://127.0.0.1:1/"));
        program.shut_down();
        // Shutting down puts the stored address back in memory as well as on disk, so both are
        // checked. The program object can still be queried afterwards.
        QCOMPARE(program.session()->settings().server_url, saved);
        QFile file(program.session()->settings_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looking for host and port alone finds the address even if the file escapes its slashes.
        QVERIFY(!file.readAll().contains("127.0.0.1:1"));
    }

    // Every slot the program's Session and sign-in take is filled with the real service; the
    // message names each one left empty.
    void every_service_slot_is_filled() {
        ClientProgram program(config());
        const SessionServices& s = program.session()->services;
        const GoogleSignIn* google = program.session()->auth()->google();
        QVERIFY(google);
        // Only slots with a row here are checked, so a new service needs its own row. Converting a
        // slot to bool tells whether it holds something to call, without calling it.
        const QList<QPair<const char*, bool>> filled = {
            {"set_effects", bool(s.set_effects)},
            {"set_multisampling", bool(s.set_multisampling)},
            {"set_low_processor", bool(s.set_low_processor)},
            {"set_reduced_motion", bool(s.set_reduced_motion)},
            {"set_calm_motion", bool(s.set_calm_motion)},
            {"set_bus", bool(s.set_bus)},
            {"set_festive", bool(s.set_festive)},
            {"display_name", bool(s.display_name)},
            {"color_for", bool(s.color_for)},
            {"make_notices", bool(s.make_notices)},
            {"google open_url", bool(google->open_url)},
            {"google bring_to_front", bool(google->bring_to_front)},
            {"google translate", bool(google->translate)},
        };
        QStringList empty;
        for (const auto& [name, set] : filled)
            if (!set)
                empty << name;
        QVERIFY2(empty.isEmpty(), qPrintable("empty: " + empty.join(", ")));
        // The exchange is a stand-in's way in: empty, the real token exchange runs.
        QVERIFY(!google->exchange);
    }

    // The shown name of an item comes from its art's catalogue entry, in the current language.
    void notices_name_items_by_their_shown_names() {
        ClientProgram program(config());
        Session* session = program.session();
        // One notice carries both items: "color:negro" must show as the text of NETIZEN_C_NEGRO
        // and "accesorio:aureola" as that of NETIZEN_A_AUREOLA, together in a single entry.
        session->add_notice(QStringLiteral("NOTICE_GRANT"), {"color:negro", "accesorio:aureola"});
        QCOMPARE(session->notices().texts.size(), 1);
        const QString text = session->notices().texts.first();
        QVERIFY2(text.contains(engine::Tr::t("NETIZEN_C_NEGRO")), qPrintable(text));
        QVERIFY2(text.contains(engine::Tr::t("NETIZEN_A_AUREOLA")), qPrintable(text));
        // The two checks above would also pass if both sides held the bare key, so this one rules
        // out untranslated keys.
        QVERIFY2(!text.contains("COSM_") && !text.contains("NETIZEN_"), qPrintable(text));
    }

    // After the browser's redirect the page it shows is in the player's language.
    void google_result_page_is_translated_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("es") << "es";
        QTest::newRow("en") << "en";
    }
    void google_result_page_is_translated() {
        QFETCH(QString, language);
        QTemporaryDir fresh; // no saved language of an earlier run
        ClientProgram::Config c = config();
        c.options.data_dir = fresh.path();
        c.options.system_language = language;
        ClientProgram program(c);
        // With nothing saved in the fresh directory, the system language decides. Checked first,
        // because the page below is compared with texts in the current language.
        QCOMPARE(engine::Tr::instance().language(), language);
        TokenStandIn endpoint;
        GoogleSignIn* google = program.session()->auth()->google();
        google->client_id = "escritorio.apps.googleusercontent.com";
        // Only the endpoint is replaced. The exchange slot stays empty, so the program's own token
        // exchange runs against this local server.
        google->token_endpoint = endpoint.url();
        QString opened;
        // Keeps the address instead of starting a browser. The next steps read it at once, so
        // request_id_token() has to call open_url before it returns.
        google->open_url = [&](const QString& url) { opened = url; };
        google->bring_to_front = [] {};
        QJsonObject result;
        google->request_id_token([&](const QJsonObject& r) { result = r; });
        // The redirect must carry the same state value the sign-in put in the address it opened,
        // so it is read back from there and sent with the code, as a browser would do.
        const QString state = QUrlQuery(QUrl(opened).query()).queryItemValue("state");
        const QString page =
            QString::fromUtf8(browser_get(google->listening_port(), "/?code=abc&state=" + state));
        for (const char* key : {"AUTH_GOOGLE_PAGE_TITLE", "AUTH_GOOGLE_PAGE_TEXT"}) {
            QVERIFY2(!page.contains(key), key);
            // The expected text is escaped the way the page escapes it. toHtmlEscaped() leaves
            // apostrophes alone, so they are replaced separately, otherwise a text with an
            // apostrophe would never match.
            QVERIFY2(page.contains(engine::Tr::t(key).toHtmlEscaped().replace('\'', "&#39;")),
                     key);
        }
        // The result arrives after the page has been served. Waiting also keeps the captured
        // locals alive until the callback has written to them.
        QVERIFY(QTest::qWaitFor([&] { return !result.isEmpty(); }, 5000));
    }

    // "alta" asks the real window for two samples and smooths what the view draws.
    void high_quality_turns_multisampling_on_in_the_window() {
        ClientProgram::Config c = config();
        c.window = true;
        ClientProgram program(c);
        program.start(false);
        engine::GameWindow* window = program.window();
        // windowHandle() is null until the native window exists, so the checks on it come after
        // start().
        QVERIFY(window && window->windowHandle());
        Session* session = program.session();
        session->set_graphics_quality("media");
        // requestedFormat() is what was asked for, not what the platform granted, so the test also
        // holds where multisampling is not available. Starting from "media" makes the later 2 a
        // real change from 0.
        QCOMPARE(window->windowHandle()->requestedFormat().samples(), 0);
        QVERIFY(!window->renderHints().testFlag(QPainter::Antialiasing));
        session->set_graphics_quality("alta");
        QCOMPARE(window->windowHandle()->requestedFormat().samples(), 2);
        QVERIFY(window->renderHints().testFlag(QPainter::Antialiasing));
        session->set_graphics_quality("baja");
        QCOMPARE(window->windowHandle()->requestedFormat().samples(), 0);
        QVERIFY(!window->renderHints().testFlag(QPainter::Antialiasing));
    }

    // A saved "alta" is in the surface format before the window is created.
    void a_saved_high_quality_opens_the_window_with_samples() {
        {
            // The inner block destroys the first program, so its choice is stored before the
            // second one reads the directory. The second never sets a quality before the checks:
            // its 2 samples can only come from the saved setting.
            ClientProgram first(config());
            first.session()->set_graphics_quality("alta");
        }
        ClientProgram::Config c = config();
        c.window = true;
        ClientProgram program(c);
        program.start(false);
        QCOMPARE(program.window()->windowHandle()->requestedFormat().samples(), 2);
        QVERIFY(program.window()->renderHints().testFlag(QPainter::Antialiasing));
        // Replaces the stored "alta", so that programs of later tests do not start with it from
        // the shared directory.
        program.session()->set_graphics_quality("media");
    }

    void the_reduce_motion_setting_reaches_the_animations() {
        ClientProgram program(config());
        Session* session = program.session();
        // Both values are set explicitly, since the flag is static and may hold anything from
        // before. Ending on false leaves animations on for what runs next.
        session->set_reduce_motion(true);
        QVERIFY(Motion::reduced);
        session->set_reduce_motion(false);
        QVERIFY(!Motion::reduced);
    }
};

QTEST_MAIN(TestClientProgram)
#include "tst_client_program.moc"
