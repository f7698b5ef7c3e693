/*
 * Builds the session and sound nodes in one scene tree around an offline mixer, then changes
 * settings through the session and checks that they arrive at the mixer's buses and the platform
 * services.
 */
#include "client/client_globals.h"
#include "client/sound.h"
#include "engine/audio.h"
#include "engine/scene_tree.h"

#include <QTemporaryDir>
#include <QTest>

// The composition root: both global nodes in the tree, Session's volumes on the mixer's buses.
class TestClientGlobals : public QObject {
    Q_OBJECT
private slots:
    void globals_share_the_mixer() {
        QTemporaryDir dir;
        engine::SceneTree tree;
        engine::Audio mixer(engine::Audio::Output::Offline);
        SessionOptions options;
        options.data_dir = dir.path();
        ClientGlobals g = ClientGlobals::create(&tree, nullptr, {}, options, &mixer);
        QVERIFY(g.session->tree() == &tree && g.sound->tree() == &tree);
        QCOMPARE(tree.find_node("Session"), g.session);
        g.session->set_music_volume(10);
        const int music = mixer.bus_index(Session::MUSIC_BUS);
        QVERIFY(music >= 0);
        // Volume is a percentage turned into decibels: 10 becomes 0.1, and 20 * log10(0.1) is -20
        // dB.
        QVERIFY(qAbs(mixer.bus_volume_db(music) - 20.0 * std::log10(0.1)) < 1e-9);
        g.session->set_muted(true);
        QVERIFY(mixer.is_bus_mute(mixer.bus_index(engine::Audio::MASTER)));
        g.session->set_background(true);
        QVERIFY(engine::PlatformServices::instance()->is_low_processor_mode());
        // The platform services are one shared instance, so the return to normal mode is checked
        // as well.
        g.session->set_background(false);
        QVERIFY(!engine::PlatformServices::instance()->is_low_processor_mode());
    }
};

QTEST_MAIN(TestClientGlobals)
#include "tst_client_globals.moc"
