#include "client/session.h"
#include "client/sound.h"
#include "engine/resource_loader.h"
#include "ui/client_program.h"
#include "ui/motion.h"
#include "ui/screen_registry.h"
#include "ui/screens.h"
#include "ui/text_floor.h"
#include "ui/touch_scroll.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The program's composition root, headless: what it puts in the tree, where it starts, and
// what it keeps of a run when it shuts down.
class TestClientProgram : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    ClientProgram::Config config(const QString& server_url = {}) {
        ClientProgram::Config c;
        c.window = false;
        c.options.data_dir = _dir.path();
        c.options.clock = [] { return 0.0; };
        c.options.system_language = QStringLiteral("es");
        c.server_url = server_url;
        return c;
    }

    template <typename T> static int top_level_count(engine::SceneTree* tree) {
        int n = 0;
        for (QGraphicsItem* item : tree->items())
            if (!item->parentItem() && dynamic_cast<T*>(item))
                ++n;
        return n;
    }

private slots:
    void every_path_builds_a_scene_data() {
        QTest::addColumn<QString>("path");
        for (const QString& path : ScreenRegistry::paths())
            QTest::newRow(qPrintable(path)) << path;
    }
    void every_path_builds_a_scene() {
        QFETCH(QString, path);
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
        QCOMPARE(program.screens()->viewport_size(), QSizeF(1280, 720));
    }

    void start_shows_the_first_screen() {
        ClientProgram program(config());
        program.start(false);
        QCOMPARE(program.screens()->current_path(), QString(ScreenRegistry::START));
        QVERIFY(program.screens()->current());
    }

    void an_address_for_one_run_is_not_saved() {
        const QString saved = ClientProgram(config()).session()->settings().server_url;
        ClientProgram program(config(QStringLiteral("ws://127.0.0.1:1/")));
        QCOMPARE(program.session()->settings().server_url, QString("ws://127.0.0.1:1/"));
        program.shut_down();
        QCOMPARE(program.session()->settings().server_url, saved);
        QFile file(program.session()->settings_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("127.0.0.1:1"));
    }

    void the_reduce_motion_setting_reaches_the_animations() {
        ClientProgram program(config());
        Session* session = program.session();
        session->set_reduce_motion(true);
        QVERIFY(Motion::reduced);
        session->set_reduce_motion(false);
        QVERIFY(!Motion::reduced);
    }
};

QTEST_MAIN(TestClientProgram)
#include "tst_client_program.moc"
