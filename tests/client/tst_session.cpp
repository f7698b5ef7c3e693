/*
 * Checks the part of the session that needs no server: it starts from a settings file, applies the
 * stored values to language, audio buses, frame rate and motion switches, and writes changes back.
 * Where a test needs files or callbacks it puts them in a Setup first, because building the
 * SessionHarness from it already starts the session. Results are read from three sides: the
 * session's state, the values the callbacks captured and the files under the harness data path.
 * Functions with a _data partner run once per row. Only the match flag test brings a connection
 * up.
 */
#include "client/auth_client.h"
#include "client/support/session_harness.h"
#include "engine/config_file.h"
#include "engine/tr.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// Session's start-up, settings file, match flag file, audio and graphics, and its queries.
class TestSession : public QObject {
    Q_OBJECT

    static SessionHarness::Setup with_settings(const QString& text, bool phone = false,
                                               const QString& system = "es") {
        SessionHarness::Setup setup;
        setup.phone = phone;
        setup.system_language = system;
        // A null text adds no file, which makes a first start. An empty but non-null string would
        // still insert a settings file, so the test is isNull() and not isEmpty().
        if (!text.isNull())
            setup.files.insert(Session::SETTINGS_FILE, text);
        return setup;
    }

private slots:
    void startup_builds_its_children() {
        SessionHarness::Setup setup;
        // The factory has to be in the Setup before the harness is built, since the layer is
        // expected to exist as soon as the constructor returns.
        setup.services.make_notices = [] { return new engine::Node(QStringLiteral("Capa")); };
        SessionHarness h(setup);
        Session* s = h.session;
        QCOMPARE(s->process_mode(), engine::ProcessMode::Always);
        QVERIFY(s->auth() != nullptr);
        QCOMPARE(s->auth()->objectName(), QString("Cuenta"));
        QCOMPARE(s->auth()->parent(), s);
        QCOMPARE(s->net()->name(), QString("Net"));
        QVERIFY(s->has_child(s->net()));
        // The notices layer comes from the program's factory, as Session's own child.
        engine::Node* layer = s->notices_layer();
        QVERIFY(layer && s->has_child(layer));
        QCOMPARE(layer->name(), QString("Capa"));
        QCOMPARE(s->zValue(), double(Session::NOTICES_LEVEL)); // above the layers of 20 and 40
        // It does not connect by itself.
        h.advance(1.0);
        // A full second of frames passes without a connection attempt; only go_online() may start
        // one.
        QCOMPARE(h.network.attempts(), 0);
        QVERIFY(!s->wanted());
    }

    void settings_load_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("volumes"); // master, music, sfx, effects intensity
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<bool>("reduce");

        // Values expected on a desktop when the file gives none. A phone differs in the last
        // number alone: its effects intensity starts at 60.
        const QList<int> defaults{100, 80, 100, 100};
        // With no file the system language decides, and one that is not supported, here French,
        // becomes English.
        QTest::newRow("first start, phone, French")
            << QString() << true << "fr"
            << "en" << QList<int>{100, 80, 100, 60} << "media" << QStringList() << false;
        QTest::newRow("first start, Spanish system")
            << QString() << false << "es"
            << "es" << defaults << "media" << QStringList() << false;
        // The unclosed section header makes the whole file unusable, so the language comes from
        // the system ("en"). The next row has a readable file without the key and gets "es" under
        // the same system language.
        QTest::newRow("unreadable file is a first start")
            << "[jugador\nnombre = \"sin cerrar" << false << "en"
            << "en" << defaults << "media" << QStringList() << false;
        QTest::newRow("no language key: Spanish whatever the system")
            << "[jugador]\nnombre = \"Ana\"\n"
            << false << "en"
            << "es" << defaults << "media" << QStringList() << false;
        // An unknown language in the file gives Spanish, unlike an unknown system language on a
        // first start, which gives English.
        QTest::newRow("unknown language falls back")
            << "[jugador]\nidioma = \"fr\"\n"
            << false << "en"
            << "es" << defaults << "media" << QStringList() << false;
        // A phone takes a stored 100 at face value only when brillo_celular is stored beside it;
        // otherwise it loads the phone default of 60.
        QTest::newRow("phone 100 without its mark loads as 60")
            << "[graficos]\nefectos = 100\n"
            << true << "es"
            << "es" << QList<int>{100, 80, 100, 60} << "media" << QStringList() << false;
        QTest::newRow("phone 100 with its mark stays")
            << "[graficos]\nefectos = 100\nbrillo_celular = true\n"
            << true << "es"
            << "es" << QList<int>{100, 80, 100, 100} << "media" << QStringList() << false;
        // Bad values are not all treated alike. Music at 250 loads as its default 80 and is not
        // clamped to 100, and the text "alto" also gives the default, 100. The effects intensity
        // of -4 is clamped to 0 instead of returning to 100.
        QTest::newRow("out of range")
            << "[audio]\ngeneral = 250\nmusica = 250\nefectos = \"alto\"\n[graficos]\n"
               "calidad = \"ultra\"\nefectos = -4\n"
            << false << "es"
            << "es" << QList<int>{100, 80, 100, 0} << "media" << QStringList() << false;
        QTest::newRow("in range kept")
            << "[jugador]\nidioma = \"en\"\n[audio]\ngeneral = 40\nmusica = 0\nefectos = 55\n"
               "[graficos]\ncalidad = \"baja\"\nefectos = 30\nreducir_animaciones = true\n"
            << false << "es"
            << "en" << QList<int>{40, 0, 55, 30} << "baja" << QStringList() << true;
        // The number 1 does not count as true, so reduce stays false. Of the three favourites, the
        // colour and the number 7 are dropped and "emote:gg" remains.
        QTest::newRow("favourites keep only emotes; booleans must be true")
            << "[graficos]\nreducir_animaciones = 1\n[juego]\n"
               "emotes_favoritos = [\"emote:gg\", \"color:verde\", 7]\n"
            << false << "es"
            << "es" << defaults << "media" << QStringList{"emote:gg"} << false;
    }
    void settings_load() {
        QFETCH(QString, text);
        QFETCH(bool, phone);
        QFETCH(QString, system);
        SessionHarness::Setup setup = with_settings(text, phone, system);
        // Both flags are captured by reference and declared before the harness, so they outlive
        // the session that calls back into them.
        bool calm = false;
        bool reduced = false;
        setup.services.set_calm_motion = [&calm](bool on) { calm = on; };
        setup.services.set_reduced_motion = [&reduced](bool on) { reduced = on; };
        SessionHarness h(setup);
        Session* s = h.session;
        QTEST(s->settings().language, "language");
        // Phones animate lighter; the stored switch reaches the animations at start.
        QCOMPARE(calm, phone);
        // QTEST compares with the column of that name in the current row. The flag starts false,
        // so the row expecting true is the one that shows the callback ran.
        QTEST(reduced, "reduce");
        QFETCH(QList<int>, volumes);
        QCOMPARE((QList<int>{s->settings().master_volume, s->settings().music_volume,
                             s->settings().sfx_volume, s->settings().effects_intensity}),
                 volumes);
        QTEST(s->settings().graphics_quality, "quality");
        QTEST(s->settings().favorite_emotes, "favorites");
        QTEST(s->settings().reduce_motion, "reduce");
        // Tr is a single instance shared by all the tests in this program, so its language must
        // follow each newly started session and not keep the previous row's.
        QCOMPARE(engine::Tr::instance().language(), s->settings().language);
    }

    void settings_round_trip_in_table_order() {
        SessionHarness h(with_settings(QString(), true));
        Session* s = h.session;
        // edit() gives direct access to the state. Nothing here calls save_settings(), so the file
        // read below has to be written by these calls, with the directly edited fields included.
        s->edit().settings.player_name = "Ana";
        s->edit().settings.last_netizen = "azul:antena";
        // The setter clamps, so 130 is stored as 100. Loading treats an excessive music volume
        // differently and goes back to 80.
        s->set_music_volume(130);
        // Choosing 100 on a phone must also store brillo_celular, or the next start would turn it
        // into 60.
        s->set_effects_intensity(100);
        s->set_favorite_emotes({"emote:gg", "emote:risa"});
        s->mark_tutorial_seen("pvp");
        engine::ConfigFile file;
        QCOMPARE(file.load(h.data_path(Session::SETTINGS_FILE)), engine::ConfigFile::Result::Ok);
        // Lists are compared element by element, so this fixes the order of the sections in the
        // file as well as their names.
        QCOMPARE(file.sections(), (QStringList{"jugador", "red", "audio", "graficos", "juego"}));
        QCOMPARE(file.keys("graficos"),
                 (QStringList{"calidad", "efectos", "brillo_celular", "reducir_animaciones"}));
        QCOMPARE(file.value("audio", "musica").toInt(), 100);
        QCOMPARE(file.value("juego", "tutoriales").toArray(), QJsonArray{"pvp"});

        // A stored 100 now stays 100 on the phone.
        SessionHarness again(with_settings(h.read_file(Session::SETTINGS_FILE), true));
        QCOMPARE(again.session->settings().effects_intensity, 100);
        QCOMPARE(again.session->settings().player_name, QString("Ana"));
        QCOMPARE(again.session->settings().last_netizen, QString("azul:antena"));
        QCOMPARE(again.session->settings().favorite_emotes,
                 (QStringList{"emote:gg", "emote:risa"}));
        QVERIFY(again.session->tutorial_seen("pvp"));
        QVERIFY(!again.session->tutorial_seen("educativo"));

        // Desktops never write the phone mark.
        SessionHarness desk;
        desk.session->save_settings();
        QVERIFY(!desk.read_file(Session::SETTINGS_FILE).contains("brillo_celular"));
    }

    void match_flag_is_reported_once_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("report");
        // An empty report column means that no report may be sent. A readable flag without a room
        // code still produces one, with "?" in place of the code.
        QTest::newRow("code") << "[partida]\nsala = \"ABCDE\"\n"
                              << "ABCDE";
        QTest::newRow("no key") << "[partida]\n"
                                << "?";
        QTest::newRow("unreadable") << "[partida\nsala = "
                                    << "";
    }
    void match_flag_is_reported_once() {
        QFETCH(QString, flag);
        QFETCH(QString, report);
        SessionHarness::Setup setup;
        setup.files.insert(Session::MATCH_FLAG_FILE, flag);
        SessionHarness h(setup);
        // The flag is consumed at start-up, before there is any connection, and even when it
        // cannot be parsed. From here on the report exists only in the session's memory.
        QVERIFY(!QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        h.session->go_online();
        h.connect_and_welcome();
        // The report waits for the welcome, so the test has to go online and be welcomed before
        // looking for it.
        const QList<QJsonObject> reports = h.sent_of("reporte_cierre");
        if (report.isEmpty()) {
            QVERIFY(reports.isEmpty());
            return;
        }
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().value("sala").toString(), report);
        // A second welcome, as after a reconnection, must not repeat the report.
        h.handle(SessionHarness::welcome());
        QCOMPARE(h.sent_of("reporte_cierre").size(), 1);
    }

    void audio_buses_follow_the_volumes() {
        struct Bus {
            double db;
            bool mute;
        };
        QHash<QString, Bus> buses;
        SessionHarness::Setup setup;
        setup.services.set_bus = [&buses](const QString& bus, double db, bool mute) {
            buses[bus] = {db, mute};
            return true;
        };
        SessionHarness h(setup);
        Session* s = h.session;
        // The spy is created after start-up, so the initial setting of the buses is not counted.
        QSignalSpy changed(s, &Session::audio_changed);
        s->set_music_volume(50);
        s->set_sfx_volume(0);
        // A percentage becomes decibels as 20 * log10(volume / 100): 50 gives about -6.02 dB and
        // 100 gives exactly 0.
        QVERIFY(qAbs(buses[Session::MUSIC_BUS].db - 20.0 * std::log10(0.5)) < 1e-9);
        QVERIFY(!buses[Session::MUSIC_BUS].mute);
        // Volume 0 has no finite logarithm, so the bus gets a floor of -80 dB and is muted as
        // well.
        QCOMPARE(buses[Session::SFX_BUS].db, -80.0);
        QVERIFY(buses[Session::SFX_BUS].mute);
        QCOMPARE(buses[Session::MASTER_BUS].db, 0.0);
        QVERIFY(!buses[Session::MASTER_BUS].mute);
        s->set_muted(true);
        QVERIFY(buses[Session::MASTER_BUS].mute);
        // One signal for each of the three setter calls: music, effects and mute.
        QCOMPARE(changed.count(), 3);
        QVERIFY(h.read_file(Session::SETTINGS_FILE).contains("silencio = true"));
    }

    void graphics_settings_reach_clock_palette_and_motion() {
        double effects = -1;
        // Starting at -1, a value no check expects, makes the 0 samples of "baja" proof that the
        // callback was called.
        int samples = -1;
        SessionHarness::Setup setup;
        setup.services.set_effects = [&effects](double v) { effects = v; };
        setup.services.set_multisampling = [&samples](int v) { samples = v; };
        bool reduced = false;
        setup.services.set_reduced_motion = [&reduced](bool on) { reduced = on; };
        SessionHarness h(setup);
        Session* s = h.session;
        QSignalSpy changed(s, &Session::graphics_changed);
        // 60 is the limit right after start-up with the default "media" quality. Below, "baja"
        // halves it and "alta" brings it back.
        QCOMPARE(h.tree.clock()->max_fps(), 60);
        s->set_graphics_quality("baja");
        QCOMPARE(h.tree.clock()->max_fps(), 30);
        QCOMPARE(samples, 0);
        s->set_graphics_quality("alta");
        QCOMPARE(samples, 2);
        QCOMPARE(h.tree.clock()->max_fps(), 60);
        // An unknown quality selects "media"; it does not leave the current "alta" in place.
        s->set_graphics_quality("ultra");
        QCOMPARE(s->settings().graphics_quality, QString("media"));
        // The setting is a percentage and the callback receives a fraction. 140 is clamped to 100
        // and arrives as 1.0, while 45 arrives as 0.45.
        s->set_effects_intensity(140);
        QCOMPARE(effects, 1.0);
        s->set_effects_intensity(45);
        QCOMPARE(effects, 0.45);
        s->set_reduce_motion(true);
        QVERIFY(reduced);
        s->set_reduce_motion(false);
        QVERIFY(!reduced);
        // Three quality calls, two intensity calls and two motion calls make 7. The "ultra" call
        // counts too, because it moves the setting from "alta" to "media".
        QCOMPARE(changed.count(), 7);
    }

    void profile_look_is_remembered_for_the_intro() {
        SessionHarness h;
        h.handle({{"t", "perfil"}, {"perfil", QJsonObject{{"netizen", "rojo:lentes"}}}});
        QCOMPARE(h.session->settings().last_netizen, QString("rojo:lentes"));
        QVERIFY(h.read_file(Session::SETTINGS_FILE).contains("rojo:lentes"));
        // Deleting the file makes a second save visible: if the same look were written again, the
        // file would reappear.
        QFile::remove(h.data_path(Session::SETTINGS_FILE));
        h.handle({{"t", "perfil"}, {"perfil", QJsonObject{{"netizen", "rojo:lentes"}}}});
        QVERIFY(!QFile::exists(h.data_path(Session::SETTINGS_FILE))); // unchanged: not saved
        // A profile without a look keeps the remembered one instead of clearing it.
        h.handle({{"t", "perfil"}, {"perfil", QJsonObject{}}});
        QCOMPARE(h.session->settings().last_netizen, QString("rojo:lentes"));
    }

    void language_setter_falls_back_to_spanish() {
        SessionHarness h;
        h.session->set_language("en");
        QCOMPARE(h.session->settings().language, QString("en"));
        QCOMPARE(engine::Tr::instance().language(), QString("en"));
        // An unsupported code selects Spanish even though English was active a moment before.
        h.session->set_language("de");
        QCOMPARE(h.session->settings().language, QString("es"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included after it; without that
// include the meta-object code would be missing at link time.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
