/*
 * Feeds synthetic touches to a scrollable list and checks when a finger scrolls it, when it taps
 * and how a fling ends. ListFixture builds the scene and replaces TouchScroll's clock with a
 * counter that moves only inside drag(), so finger speeds do not depend on the machine. Flings are
 * advanced separately, by stepping the tree's clock. drag() leaves the finger down, so a test that
 * needs a tap or a fling sends the TouchUp itself.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/slider.h"
#include "ui/touch_scroll.h"

#include <QSignalSpy>
#include <QtTest>

using namespace engine;
using Kind = InputEvent::Kind;

// A vertical list of buttons in a scroll container, touched by a finger.
struct ListFixture {
    SceneTree tree;
    TouchScroll* touch = new TouchScroll;
    ScrollContainer* scroll = new ScrollContainer("Lista");
    VBoxContainer* rows = new VBoxContainer("Filas");
    Button* first = nullptr;
    // Finger time in milliseconds, read by TouchScroll through the lambda set in the constructor.
    qint64 now = 0;

    ListFixture() {
        tree.setSceneRect(0, 0, 400, 400);
        touch->set_clock([this] { return now; });
        tree.add_child(touch);
        scroll->set_h_mode(ScrollContainer::Mode::Disabled);
        // Twenty rows of at least 40 px make 800 px or more in a 200 px view, which leaves at
        // least 600 px to scroll.
        for (int i = 0; i < 20; ++i) {
            auto* b = new Button(QStringLiteral("Fila %1").arg(i));
            b->set_custom_minimum_size(QSizeF(0, 40));
            rows->add_child(b);
            if (!first)
                first = b;
        }
        scroll->add_child(rows);
        tree.add_child(scroll);
        scroll->set_rect(QRectF(0, 0, 200, 200));
        // No frame is stepped before the touches, so the layout is settled here; the tests rely on
        // the rows' positions.
        tree.flush();
    }
    // Moves the finger in equal steps. The time per step is an integer division, so 100 ms over 6
    // steps advances the clock by 16 ms each, 96 ms in all.
    void drag(QPointF from, QPointF to, int steps, qint64 ms_total) {
        tree.feed_touch(0, Kind::TouchDown, from);
        for (int i = 1; i <= steps; ++i) {
            now += ms_total / steps;
            tree.feed_touch(0, Kind::TouchDrag, from + (to - from) * (double(i) / steps));
        }
    }
};

class TstTouchScroll : public QObject {
    Q_OBJECT
private slots:
    void deadzone_separates_taps_from_drags_data() {
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("5 px: a tap") << QPointF(0, -5) << false;
        QTest::newRow("7 px along the axis: a drag") << QPointF(0, -7) << true;
        // The 8 px along the axis would be enough alone, but the 20 px across it outweigh them, so
        // this still counts as a tap.
        QTest::newRow("mostly across the axis") << QPointF(-20, -8) << false;
    }
    void deadzone_separates_taps_from_drags() {
        QFETCH(QPointF, move);
        QFETCH(bool, scrolls);
        ListFixture f;
        QSignalSpy clicked(f.first, &Button::pressed);
        // The middle of the first row's 40 px: every move in the table ends on the same button, so
        // a release there can still be a click.
        const QPointF start(100, 20);
        f.drag(start, start + move, 10, 160);
        f.tree.feed_touch(0, Kind::TouchUp, start + move);
        QCOMPARE(f.scroll->scroll_v() > 0, scrolls);
        if (scrolls)
            QCOMPARE(f.scroll->scroll_v(), 1.0); // the drag began at 6.3 px and moved on 0.7
        QCOMPARE(clicked.count(), scrolls ? 0 : 1);
    }

    void drag_follows_the_finger_and_mouse_never_scrolls() {
        ListFixture f;
        f.drag(QPointF(100, 150), QPointF(100, 40), 10, 1000); // slow: no fling
        // The first 11 px step starts the drag; the nine after it move the list.
        QCOMPARE(f.scroll->scroll_v(), 99.0);
        // A finger held down counts as dragging; after a release without a fling it no longer
        // does.
        QVERIFY(TouchScroll::is_dragging(f.scroll));
        f.tree.feed_touch(0, Kind::TouchUp, QPointF(100, 40));
        QVERIFY(!TouchScroll::is_dragging(f.scroll));
        QCOMPARE(f.touch->fling_speed(), 0.0);
        // A mouse drag (not from a touch) leaves the list where it is.
        f.tree.feed_mouse(Qt::LeftButton, true, QPointF(100, 150));
        f.tree.feed_mouse_motion(QPointF(100, 20), Qt::LeftButton);
        f.tree.feed_mouse(Qt::LeftButton, false, QPointF(100, 20));
        QCOMPARE(f.scroll->scroll_v(), 99.0);
    }

    void fling_is_capped_slows_down_and_stops_at_the_end() {
        ListFixture f;
        f.drag(QPointF(100, 190), QPointF(100, -110), 6, 100); // 300 px in 100 ms
        f.tree.feed_touch(0, Kind::TouchUp, QPointF(100, -110));
        // 300 px in 96 ms is about 3100 px/s, above the cap of 2400.
        QCOMPARE(f.touch->fling_speed(), TouchScroll::MAX_FLING_SPEED);
        const double before = f.scroll->scroll_v();
        f.tree.clock()->step(0.1);
        QVERIFY(f.scroll->scroll_v() > before);
        // The speed decays exponentially at a rate of 5 per second: after 0.1 s the factor is
        // exp(-0.5), which leaves about 1456 px/s.
        QVERIFY(std::abs(f.touch->fling_speed() - 2400 * std::exp(-0.5)) < 1e-6);
        // The finger is already up, yet the list still counts as dragged while the fling runs.
        QVERIFY(TouchScroll::is_dragging(f.scroll));
        // The limit of 100 steps, 1.6 s in all, keeps a fling that never stops from hanging the
        // test.
        for (int i = 0; i < 100 && f.touch->fling_speed() != 0; ++i)
            f.tree.clock()->step(0.016);
        QCOMPARE(f.touch->fling_speed(), 0.0);
        QCOMPARE(f.scroll->scroll_v(), f.scroll->v_max()); // stopped at the end
    }

    void a_slider_keeps_its_own_drag() {
        ListFixture f;
        auto* slider = new Slider(0, 1, 0.1);
        f.rows->add_child(slider);
        // As the first row the slider is inside the view, so the touch lands on it; the flush then
        // gives it its place before mapToScene reads it.
        f.rows->move_child_first(slider);
        f.tree.flush();
        const QPointF on = slider->mapToScene(slider->local_rect().center());
        // 10 px a step is past the deadzone, so on an ordinary row this same drag would scroll the
        // list.
        f.drag(on, on + QPointF(0, -40), 4, 200);
        QCOMPARE(f.scroll->scroll_v(), 0.0);
    }

    void innermost_scroll_that_can_move_wins() {
        ListFixture f;
        auto* inner = new ScrollContainer("Interior");
        inner->set_h_mode(ScrollContainer::Mode::Disabled);
        inner->set_custom_minimum_size(QSizeF(0, 80));
        auto* inner_rows = new VBoxContainer;
        // Five rows of 40 px in an 80 px view give the inner list at least 120 px of its own to
        // scroll, more than the 40 px of the drag.
        for (int i = 0; i < 5; ++i) {
            auto* c = new Control;
            c->set_custom_minimum_size(QSizeF(10, 40));
            inner_rows->add_child(c);
        }
        inner->add_child(inner_rows);
        f.rows->add_child(inner);
        f.rows->move_child_first(inner);
        f.tree.flush();
        f.drag(QPointF(100, 60), QPointF(100, 20), 4, 400);
        QVERIFY(inner->scroll_v() > 0);
        QCOMPARE(f.scroll->scroll_v(), 0.0);
    }

    // The same path scrolls the list when the tree runs, so a zero here comes from the pause.
    void paused_game_starts_no_drag() {
        ListFixture f;
        f.tree.set_paused(true);
        f.drag(QPointF(100, 150), QPointF(100, 40), 4, 400);
        QCOMPARE(f.scroll->scroll_v(), 0.0);
    }
};

QTEST_MAIN(TstTouchScroll)
#include "tst_touch_scroll.moc"
