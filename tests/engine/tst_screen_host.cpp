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
    void init() { ResourceLoader::reset(); }

    void change_screen_keeps_layers_and_shake_moves_only_the_screen() {
        ResourceLoader::register_scene("ui/prueba/a", [] { return new Label("A", "PantallaA"); });
        ResourceLoader::register_scene("ui/prueba/b", [] { return new Label("B", "PantallaB"); });
        SceneTree tree;
        ScreenHost host(&tree);
        host.set_viewport_size(QSizeF(640, 360));
        auto* notice = new Label("aviso", "Aviso");
        tree.layer(50)->add_child(notice);
        QVERIFY(host.change_to("ui/prueba/a"));
        QPointer<QGraphicsObject> first = host.current();
        QCOMPARE(static_cast<Control*>(host.current())->size(), QSizeF(640, 360));
        QVERIFY(host.change_to("ui/prueba/b"));
        tree.clock()->step(0.016);
        QVERIFY(!first); // released at the end of the frame
        QCOMPARE(host.current_path(), QString("ui/prueba/b"));
        QCOMPARE(tree.find_node("Aviso"), notice);
        QVERIFY(!host.change_to("ui/prueba/no_existe"));
        QCOMPARE(host.current_path(), QString("ui/prueba/b"));
        host.shake(QPointF(4, -2));
        QCOMPARE(host.current()->scenePos(), QPointF(4, -2));
        QCOMPARE(notice->scenePos(), QPointF(0, 0));
    }

    void warm_up_decodes_in_the_background_once() {
        QTemporaryDir dir;
        QStringList assets;
        for (int i = 0; i < 4; ++i) {
            QImage img(64, 64, QImage::Format_ARGB32);
            img.fill(QColor(i * 40, 0, 0));
            const QString path = dir.filePath(QStringLiteral("img%1.png").arg(i));
            QVERIFY(img.save(path));
            assets << path;
        }
        ResourceLoader::register_scene(
            "ui/prueba/c", [] { return new Label("C"); }, assets);
        QCOMPARE(ResourceLoader::status("ui/prueba/c"), ResourceLoader::Status::NotRequested);
        QVERIFY(ResourceLoader::request("ui/prueba/c"));
        QVERIFY(!ResourceLoader::request("ui/prueba/c"));
        QCOMPARE(ResourceLoader::loads_started(), 1);
        ResourceLoader::wait("ui/prueba/c");
        QCOMPARE(ResourceLoader::status("ui/prueba/c"), ResourceLoader::Status::Loaded);
        QCOMPARE(ResourceLoader::progress("ui/prueba/c"), 1.0);
        QCOMPARE(ResourceLoader::image(assets[2]).pixelColor(5, 5), QColor(80, 0, 0));
    }
};

QTEST_MAIN(TstScreenHost)
#include "tst_screen_host.moc"
