/*
 * Drives a view that draws a scene of its own into a small image and shows that image enlarged in
 * the outer tree. The outer frame clock controls it: marks and resizes wait until a step, and the
 * render count tells whether a step drew again. The tests read pixels both from the view's image,
 * in sub-scene units, and from the outer tree, in screen units twice as large. They also cover the
 * veil colour, hiding, resizing and pausing.
 */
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

    // The view is 40x20 with a shrink of 2, so its sub-scene is 20x10 and one sub-scene pixel
    // covers 2x2 on screen. The red box is one such pixel. The constructor steps one frame, so
    // each test starts with a clean view and a render count of 1.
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

    // A control filling its rect with one colour, as a veil drawn over the view would.
    class Veil : public Control {
    public:
        explicit Veil(const QColor& c) : _c(c) {}

    protected:
        // The fill colour goes through the node's tint, so a tinted veil can be compared with the
        // one laid by a tinted view.
        void _draw(QPainter* p) override { p->fillRect(local_rect(), effective_tint().apply(_c)); }

    private:
        QColor _c;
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
        // Marking by itself draws nothing; the count moves at the next step.
        QCOMPARE(f.view->render_count(), 1);
        f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 2);
        QVERIFY(!f.view->is_dirty());
        f.tree.clock()->step(FRAME);
        QCOMPARE(f.view->render_count(), 2);
        // The image is in sub-scene pixels, so the box is found at its own position, not at (10,
        // 6) as on screen.
        QCOMPARE(f.view->image().pixelColor(5, 3), QColor(Qt::red));
    }

    // The veil a view lays itself gives the pixels of a veil drawn over it, on an opaque
    // picture (laid before the picture is enlarged) and on a clear or tinted one; a change of
    // veil shows without a new render.
    void its_veil_gives_the_pixels_of_a_veil_above_data() {
        QTest::addColumn<QColor>("clear");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("opaque picture") << QColor(10, 8, 30) << false;
        QTest::newRow("clear picture") << QColor(0, 0, 0, 0) << false;
        QTest::newRow("tinted") << QColor(10, 8, 30) << true;
    }
    void its_veil_gives_the_pixels_of_a_veil_above() {
        QFETCH(QColor, clear);
        QFETCH(bool, tinted);
        const Tint tint = tinted ? Tint(1.0f, 0.8f, 1.0f, 0.5f) : Tint();
        bool rendered_again = false;
        // Takes one picture of the scene, with the veil either laid by the view (`own`) or drawn
        // by a separate node above it. A new fixture for each call keeps the two ways from
        // affecting each other.
        auto shot = [&](const QColor& veil, bool own) {
            Fixture f;
            f.tree.setSceneRect(0, 0, 40, 20);
            f.box->setPos(3, 2);
            f.view->set_clear_color(clear);
            f.view->set_tint(tint);
            f.tree.clock()->step(FRAME);
            // Read before the overlay is touched, so that a render caused by either overlay change
            // shows up as a difference.
            const int renders = f.view->render_count();
            auto* above = new Veil(veil);
            above->set_size(QSizeF(40, 20));
            above->set_tint(tint);
            if (own) {
                f.view->set_overlay(QColor(200, 0, 0, 100)); // changed again below
                // Drawing once with the first veil gives the view a chance to keep a veiled
                // picture. If it went on using that picture after the next change, the final
                // pixels would show the wrong colour.
                f.tree.grab(QSize(40, 20));
                f.view->set_overlay(veil);
                // In this branch the node was never added to a tree, so it is deleted by hand.
                delete above;
            } else {
                f.tree.add_child(above);
            }
            QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
            // An opaque backdrop makes the transparent parts count: with a clear picture or a tint
            // of alpha 0.5, the blend with this colour has to match too.
            image.fill(QColor(0, 90, 40));
            QPainter p(&image);
            f.tree.render(&p, QRectF(0, 0, 40, 20), QRectF(0, 0, 40, 20));
            // Painting must be finished before the image is returned, because the painter would
            // otherwise still be active on it at that moment.
            p.end();
            if (own)
                rendered_again = f.view->render_count() != renders;
            return image;
        };
        const QColor veil(10, 8, 30, 140);
        const QImage own = shot(veil, true);
        QVERIFY(!rendered_again);
        QCOMPARE(own, shot(veil, false));
        // A fully transparent veil must give another picture; without this check, two veils that
        // both failed to show would compare equal.
        QVERIFY(own != shot(QColor(0, 0, 0, 0), false));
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
        // These are the pixels just left, right, above and below the 2x2 block. Smooth scaling
        // would blend some red into them.
        for (QPoint p : {QPoint(5, 4), QPoint(8, 4), QPoint(6, 3), QPoint(6, 6)})
            QCOMPARE(shot.pixelColor(p), QColor(Qt::black));
    }

    // The mark outlives the hidden frames: two steps leave the count at 1, and the first step
    // after show() renders without a new mark_dirty().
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
        // The height stays at 20 / 2 = 10. Nothing is marked here, so the second render comes from
        // the resize itself.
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
        // A single step of 0.1 s has to reach the inner clock in full. The comparison allows 1e-9
        // for rounding in the sums.
        f.tree.clock()->step(0.1);
        QVERIFY(std::abs(f.view->sub_tree()->clock()->elapsed() - before - 0.1) < 1e-9);
        f.tree.set_paused(true);
        f.tree.clock()->step(0.1);
        // Same expected value as before the pause: the second 0.1 s must not be counted inside.
        QVERIFY(std::abs(f.view->sub_tree()->clock()->elapsed() - before - 0.1) < 1e-9);
    }
};

QTEST_MAIN(TstOffscreenView)
#include "tst_offscreen_view.moc"
