/*
 * Drives a ScreenHost on a SceneTree through screen changes, and ResourceLoader through the
 * warm-up of a scene's assets. The tests register small label factories by path, ask the host for
 * those paths, and read the result back from the host and the tree. A replaced or dropped screen
 * leaves at the end of a frame, so the clock has to be stepped before its absence can be checked.
 * The loader is static and shared by all the tests, which is why it is reset before each one.
 */
#include "engine/label.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace engine;

// Changing screens, the layers above them, and the background warm-up of a scene's assets.
class TstScreenHost : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and every data row, so scenes registered by
    // one do not reach the next.
    void init() { ResourceLoader::reset(); }

    void change_screen_keeps_layers_and_shake_moves_only_the_screen() {
        ResourceLoader::register_scene("ui/prueba/a", [] { return new Label("A", "PantallaA"); });
        ResourceLoader::register_scene("ui/prueba/b", [] { return new Label("B", "PantallaB"); });
        SceneTree tree;
        ScreenHost host(&tree);
        host.set_viewport_size(QSizeF(640, 360));
        auto* notice = new Label("aviso", "Aviso");
        // Placed in a layer of the tree and not in the host, so neither a change of screen nor a
        // shake may touch it.
        tree.layer(50)->add_child(notice);
        QVERIFY(host.change_to("ui/prueba/a"));
        // A QPointer turns null when its object is destroyed, so the release can be observed
        // without reading a dangling pointer.
        QPointer<QGraphicsObject> first = host.current();
        QCOMPARE(static_cast<Control*>(host.current())->size(), QSizeF(640, 360));
        QVERIFY(host.change_to("ui/prueba/b"));
        tree.clock()->step(0.016);
        QVERIFY(!first); // released at the end of the frame
        QCOMPARE(host.current_path(), QString("ui/prueba/b"));
        QCOMPARE(tree.find_node("Aviso"), notice);
        // A path with no registered scene makes the change fail, and the screen already shown
        // stays current.
        QVERIFY(!host.change_to("ui/prueba/no_existe"));
        QCOMPARE(host.current_path(), QString("ui/prueba/b"));
        host.shake(QPointF(4, -2));
        QCOMPARE(host.current()->scenePos(), QPointF(4, -2));
        QCOMPARE(notice->scenePos(), QPointF(0, 0));
    }

    // A screen built ahead is the one the change shows; staged, it is in the tree undrawn and
    // beneath the current screen until drawn there, then the change lifts it. Building another
    // path, or changing to one, drops what was built ahead.
    void a_screen_built_ahead_is_the_one_shown_data() {
        // The steps add up: a row with 3 prepares, stages and then draws beneath.
        QTest::addColumn<int>("steps"); // 1 prepared, 2 staged, 3 drawn beneath
        QTest::newRow("prepared") << 1;
        QTest::newRow("staged") << 2;
        QTest::newRow("drawn beneath") << 3;
    }
    void a_screen_built_ahead_is_the_one_shown() {
        QFETCH(int, steps);
        // Counts the runs of b's factory only, which tells a reused screen from a rebuilt one.
        int built = 0;
        ResourceLoader::register_scene("ui/prueba/a", [] { return new Label("A", "PantallaA"); });
        ResourceLoader::register_scene("ui/prueba/b", [&built] {
            ++built;
            return new Label("B", "PantallaB");
        });
        SceneTree tree;
        ScreenHost host(&tree);
        host.set_viewport_size(QSizeF(640, 360));
        QVERIFY(host.change_to("ui/prueba/a"));
        QVERIFY(host.prepare("ui/prueba/b"));
        QPointer<QGraphicsObject> ahead;
        if (steps >= 2)
            QVERIFY(host.stage("ui/prueba/b"));
        if (steps >= 3)
            QVERIFY(host.draw_beneath("ui/prueba/b"));
        QCOMPARE(host.prepared_path(), QString("ui/prueba/b"));
        auto* b = qobject_cast<Label*>(tree.find_node("PantallaB"));
        // A screen that is only prepared is not in the tree yet, so the lookup gives null in the
        // first row.
        QCOMPARE(b != nullptr, steps >= 2);
        if (b) {
            QVERIFY(b->zValue() < host.current()->zValue());
            QCOMPARE(b->opacity(), steps >= 3 ? 1.0 : 0.0);
            QCOMPARE(b->size(), QSizeF(640, 360));
            ahead = b;
        }
        QCOMPARE(host.current_path(), QString("ui/prueba/a"));
        QVERIFY(host.change_to("ui/prueba/b"));
        // Prepare, stage and change all named this path, yet the factory ran once.
        QCOMPARE(built, 1);
        if (ahead)
            QCOMPARE(host.current(), ahead.data());
        // Staging left the opacity at 0 and the z value under the current screen; the change has
        // to undo both, whichever step was reached.
        QCOMPARE(host.current()->opacity(), 1.0);
        QCOMPARE(host.current()->zValue(), 0.0);
        QCOMPARE(static_cast<Control*>(host.current())->size(), QSizeF(640, 360));
        QVERIFY(host.prepared_path().isEmpty());

        // Built ahead and not used: another change drops it.
        QVERIFY(host.prepare("ui/prueba/a"));
        if (steps >= 2)
            QVERIFY(host.stage("ui/prueba/a"));
        // The path is already the current one, but the change still builds a new screen: built
        // goes from 1 to 2.
        QVERIFY(host.change_to("ui/prueba/b"));
        // One step has to clear both the first PantallaA, replaced above, and the one just built
        // ahead.
        tree.clock()->step(0.016);
        QCOMPARE(built, 2);
        QVERIFY(host.prepared_path().isEmpty());
        QVERIFY(!tree.find_node("PantallaA"));
        QVERIFY(!host.draw_beneath("ui/prueba/a"));
    }

    void warm_up_decodes_in_the_background_once() {
        QTemporaryDir dir;
        QStringList assets;
        for (int i = 0; i < 4; ++i) {
            QImage img(64, 64, QImage::Format_ARGB32);
            // The red value is 40 times the index, so image 2 is read back below as 80. PNG is
            // lossless, which allows an exact comparison.
            img.fill(QColor(i * 40, 0, 0));
            const QString path = dir.filePath(QStringLiteral("img%1.png").arg(i));
            QVERIFY(img.save(path));
            assets << path;
        }
        ResourceLoader::register_scene(
            "ui/prueba/c", [] { return new Label("C"); }, assets);
        QCOMPARE(ResourceLoader::status("ui/prueba/c"), ResourceLoader::Status::NotRequested);
        QVERIFY(ResourceLoader::request("ui/prueba/c"));
        // A repeated request is refused whether the first is still running or already done, and
        // the count of loads stays at 1.
        QVERIFY(!ResourceLoader::request("ui/prueba/c"));
        QCOMPARE(ResourceLoader::loads_started(), 1);
        // Waiting first makes the status, progress and pixel checks independent of how fast the
        // background work runs.
        ResourceLoader::wait("ui/prueba/c");
        QCOMPARE(ResourceLoader::status("ui/prueba/c"), ResourceLoader::Status::Loaded);
        QCOMPARE(ResourceLoader::progress("ui/prueba/c"), 1.0);
        QCOMPARE(ResourceLoader::image(assets[2]).pixelColor(5, 5), QColor(80, 0, 0));
    }
};

QTEST_MAIN(TstScreenHost)
#include "tst_screen_host.moc"
