#include "engine/node.h"
#include "engine/offscreen_view.h"
#include "engine/scene_tree.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// Off-screen views render their sub-scene only when marked dirty.
class TstOffscreenView : public QObject {
    Q_OBJECT
    static constexpr double FRAME = 1.0 / 60.0;

    struct Fixture {
        SceneTree tree;
        OffscreenView* view = new OffscreenView("Vista");
        Node* box = new Node("Caja");
        Fixture() {
            tree.setSceneRect(0, 0, 40, 20);
            view->set_shrink(2);
            view->set_size(QSizeF(40, 20));
            box->set_draw(QRectF(0, 0, 1, 1),
                          [](QPainter* p, const Node*) { p->fillRect(0, 0, 1, 1, Qt::red); });
            view->sub_tree()->add_child(box);
            tree.add_child(view);
            tree.clock()->step(FRAME); // the first render
        }
    };

private slots:
    void renders_once_on_creation_then_only_when_dirty() {
        Fixture f;
        QCOMPARE(f.view->render_count(), 1);
        QCOMPARE(f.view->view_size(), QSize(20, 10));
        QCOMPARE(f.view->image().size(), QSize(20, 10));
        for (int i = 0; i < 10; ++i) // a clean view is never drawn again
            f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 1);
        // Several marks in one frame give one render at its end.
        f.box->setPos(5, 3);
        f.view->mark_dirty();
        f.view->mark_dirty();
        QCOMPARE(f.view->render_count(), 1);
        f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 2);
        QVERIFY(!f.view->is_dirty());
        f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 2);
        QCOMPARE(f.view->image().pixelColor(5, 3), QColor(Qt::red));
    }

    void shows_the_image_stretched_nearest_neighbour() {
        Fixture f;
        f.box->setPos(3, 2);
        f.view->mark_dirty();
        f.tree.clock()->step(FRAME);
        const QImage shot = f.tree.grab(QSize(40, 20));
        // One sub-scene pixel at (3, 2) covers the screen pixels 6..7 x 4..5, sharp-edged.
        for (QPoint p : {QPoint(6, 4), QPoint(7, 4), QPoint(6, 5), QPoint(7, 5)})
            QCOMPARE(shot.pixelColor(p), QColor(Qt::red));
        for (QPoint p : {QPoint(5, 4), QPoint(8, 4), QPoint(6, 3), QPoint(6, 6)})
            QCOMPARE(shot.pixelColor(p), QColor(Qt::black));
    }

    void a_hidden_view_waits_to_render_until_shown() {
        Fixture f;
        f.view->hide();
        f.view->mark_dirty();
        f.tree.clock()->step(FRAME);
        f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 1);
        QVERIFY(f.view->is_dirty());
        f.view->show();
        f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 2);
    }

    void resizing_renders_at_the_new_size() {
        Fixture f;
        QSignalSpy resized(f.view, &OffscreenView::view_resized);
        f.view->set_size(QSizeF(41, 20)); // 20.5 rounds up to 21
        f.tree.clock()->step(FRAME);
        QCOMPARE(resized.count(), 1);
        QCOMPARE(f.view->view_size(), QSize(21, 10));
        QCOMPARE(f.view->render_count(), 2);
        QCOMPARE(f.view->image().size(), QSize(21, 10));
    }

    void the_sub_scene_runs_on_the_view_frames_and_pauses_with_it() {
        Fixture f;
        const double before = f.view->sub_tree()->clock()->elapsed();
        f.tree.clock()->step(0.1);
        QVERIFY(std::abs(f.view->sub_tree()->clock()->elapsed() - before - 0.1) < 1e-9);
        f.tree.set_paused(true);
        f.tree.clock()->step(0.1);
        QVERIFY(std::abs(f.view->sub_tree()->clock()->elapsed() - before - 0.1) < 1e-9);
    }
};

QTEST_MAIN(TstOffscreenView)
#include "tst_offscreen_view.moc"
