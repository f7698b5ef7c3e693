/*
 * Steps a scene tree by one frame to see whether tweens made through Motion have finished, and
 * counts the loads that Screens::warm_up starts. Motion::reduced and the loader's state are
 * static, so the flag is restored after each test and the loader is reset before its own.
 */
#include "engine/node.h"
#include "engine/resource_loader.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "ui/motion.h"
#include "ui/screens.h"

#include <QtTest>

using namespace engine;

// Reduced motion ends animations at once; warm-up starts each background load once.
class TstMotion : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, failed ones included, so the flag
    // cannot leak into the next.
    void cleanup() { Motion::reduced = false; }

    void reduced_motion_ends_tweens_within_a_frame_data() {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("done_after_one_frame");
        QTest::newRow("normal") << false << false;
        QTest::newRow("reduced") << true << true;
    }
    void reduced_motion_ends_tweens_within_a_frame() {
        QFETCH(bool, reduced);
        QFETCH(bool, done_after_one_frame);
        Motion::reduced = reduced;
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        bool called = false;
        Tween* tw = Motion::tween(node);
        tw->tween_property(node, "position", QPointF(200, 0), 2.0)
            .set_trans(Trans::Back)
            .set_ease(Ease::Out);
        tw->tween_callback([&] { called = true; });
        // One frame is 1/120 of the 2 s tween, so only reduced motion can have reached the target
        // and run the callback queued behind it.
        tree.clock()->step(1.0 / 60);
        QCOMPARE(node->pos() == QPointF(200, 0), done_after_one_frame);
        QCOMPARE(called, done_after_one_frame);
        QCOMPARE(Motion::time(1.5), reduced ? 0.0 : 1.5);
    }

    void warm_up_starts_one_load_per_new_path() {
        ResourceLoader::reset();
        ResourceLoader::register_scene(Screens::SHOP, [] { return new Node("Tienda"); });
        QCOMPARE(Screens::warm_up({Screens::SHOP, Screens::PASS}), 2);
        QCOMPARE(Screens::warm_up({Screens::SHOP, Screens::PASS}), 0);
        QCOMPARE(Screens::warm_up({Screens::CAREER}), 1);
        // 2 + 0 + 1: a path asked for before starts no second load.
        QCOMPARE(ResourceLoader::loads_started(), 3);
        ResourceLoader::wait(Screens::SHOP);
        QCOMPARE(ResourceLoader::status(Screens::SHOP), ResourceLoader::Status::Loaded);
    }
};

QTEST_MAIN(TstMotion)
#include "tst_motion.moc"
