/*
 * Builds small trees of containers and anchored controls, gives the outermost one a size and
 * compares the resulting rectangles with sums done by hand. Two timings matter: minimum sizes and
 * anchors answer at once, while containers place their children only when the frame ends, which
 * tree.flush() brings about. A test that reads a child's place in a container therefore flushes
 * first.
 */
#include "engine/box_container.h"
#include "engine/center_container.h"
#include "engine/grid_container.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"

#include <QtTest>

#include <optional>

using namespace engine;

namespace {
// Makes a control that is nothing but a minimum size and its size flags, so the expected layouts
// follow from these numbers alone. The caller hands it to a container.
Control* block(double w, double h, int hflags = Control::FILL, int vflags = Control::FILL) {
    auto* c = new Control;
    c->set_custom_minimum_size(QSizeF(w, h));
    c->set_h_size_flags(hflags);
    c->set_v_size_flags(vflags);
    return c;
}
} // namespace

// Containers sorted at the end of the frame.
class TstLayout : public QObject {
    Q_OBJECT
private slots:
    void hbox_shares_space_by_stretch_ratio_data() {
        QTest::addColumn<double>("ratio_b");
        QTest::addColumn<double>("min_b");
        QTest::addColumn<double>("width_a");
        QTest::addColumn<double>("width_b");
        // 320 wide, two separations of 10 and a fixed 20 px child: 280 px to share.
        QTest::newRow("equal") << 1.0 << 0.0 << 140.0 << 140.0;
        QTest::newRow("one to three") << 3.0 << 0.0 << 70.0 << 210.0;
        // An equal share would be 140, less than b's minimum of 200, so b takes 200 and a is left
        // with 280 - 200 = 80.
        QTest::newRow("minimum wins") << 1.0 << 200.0 << 80.0 << 200.0;
    }
    void hbox_shares_space_by_stretch_ratio() {
        QFETCH(double, ratio_b);
        QFETCH(double, min_b);
        QFETCH(double, width_a);
        QFETCH(double, width_b);
        SceneTree tree;
        auto* box = new HBoxContainer;
        box->set_separation(10);
        Control* a = block(0, 10, Control::EXPAND_FILL);
        Control* b = block(min_b, 10, Control::EXPAND_FILL);
        b->set_stretch_ratio(ratio_b);
        Control* fixed = block(20, 30, Control::FILL, Control::SHRINK_CENTER);
        for (Control* c : {a, b, fixed})
            box->add_child(c);
        tree.add_child(box);
        box->set_size(QSizeF(320, 50));
        tree.flush();
        QCOMPARE(a->size().width(), width_a);
        QCOMPARE(b->size().width(), width_b);
        QCOMPARE(b->pos().x(), width_a + 10);
        // The fixed child ends at the right edge, 320 - 20 = 300. SHRINK_CENTER keeps its height
        // of 30 and centres it: (50 - 30) / 2 = 10.
        QCOMPARE(fixed->geometry(), QRectF(300, 10, 20, 30)); // centred across
        QCOMPARE(a->size().height(), 50.0);
    }

    void vbox_minimum_and_hidden_children() {
        SceneTree tree;
        auto* box = new VBoxContainer;
        box->set_separation(4);
        Control* a = block(30, 10);
        Control* b = block(50, 20);
        Control* c = block(10, 10);
        for (Control* x : {a, b, c})
            box->add_child(x);
        tree.add_child(box);
        // The width is that of the widest child, the height 10 + 20 + 10 plus two separations of
        // 4.
        QCOMPARE(box->minimum_size(), QSizeF(50, 48));
        c->hide();
        // A hidden child takes its separation with it: 10 + 20 + 4 = 34.
        QCOMPARE(box->minimum_size(), QSizeF(50, 34));
        b->set_custom_minimum_size(QSizeF(80, 20)); // a child grows: the box knows at once
        QCOMPARE(box->minimum_size().width(), 80.0);
        box->set_alignment(BoxContainer::Align::End);
        box->set_size(QSizeF(80, 100));
        tree.flush();
        // No child expands, so End puts the spare 66 px above them: a is at 66 and b at 66 + 10 +
        // 4 = 80.
        QCOMPARE(b->pos().y(), 100.0 - 20);
    }

    void grid_margin_centre_and_panel() {
        SceneTree tree;
        auto* grid = new GridContainer(2);
        grid->add_constant_override("h_separation", 2);
        grid->add_constant_override("v_separation", 3);
        Control* cells[] = {block(10, 10), block(20, 5), block(5, 15), block(5, 5)};
        for (Control* c : cells)
            grid->add_child(c);
        auto* margin = new MarginContainer;
        margin->set_margins(1, 2, 3, 4);
        margin->add_child(grid);
        auto* centre = new CenterContainer;
        centre->add_child(margin);
        tree.add_child(centre);
        // A column is as wide as its widest cell and a row as high as its highest: columns of 10
        // and 20, rows of 10 and 15.
        QCOMPARE(grid->minimum_size(), QSizeF(10 + 2 + 20, 10 + 3 + 15));
        QCOMPARE(margin->minimum_size(), QSizeF(32 + 4, 28 + 6));
        centre->set_size(QSizeF(100, 100));
        tree.flush();
        // The margin container keeps its minimum of 36 x 34 and is centred: (100 - 36) / 2 = 32
        // and (100 - 34) / 2 = 33.
        QCOMPARE(margin->geometry(), QRectF(32, 33, 36, 34));
        QCOMPARE(grid->geometry(), QRectF(1, 2, 32, 28));
        // The last cell is in the second column and row, at 10 + 2 and 10 + 3, and fills its 20 x
        // 15 cell despite a minimum of 5 x 5.
        QCOMPARE(cells[3]->geometry(), QRectF(12, 13, 20, 15));

        auto* panel = new PanelContainer;
        auto box = StyleBoxFlat::make(Qt::red);
        box->content_margins = {5, 6, 7, 8};
        panel->add_stylebox_override("panel", box);
        Control* inner = block(10, 10);
        panel->add_child(inner);
        tree.add_child(panel);
        QCOMPARE(panel->minimum_size(), QSizeF(22, 24));
        panel->set_size(QSizeF(40, 40));
        tree.flush();
        QCOMPARE(inner->geometry(), QRectF(5, 6, 28, 26));
    }

    void anchors_follow_the_parent() {
        SceneTree tree;
        auto* parent = new Control;
        tree.add_child(parent);
        auto* child = new Control;
        parent->add_child(child);
        child->set_anchors(0.5, 0, 1, 1);
        child->set_offsets(10, 5, -10, -5);
        parent->set_size(QSizeF(200, 100));
        // Each edge is its anchor times the parent's size plus its offset: left 0.5 x 200 + 10 =
        // 110, right 200 - 10 = 190, bottom 100 - 5 = 95.
        QCOMPARE(child->geometry(), QRectF(110, 5, 80, 90));
        parent->set_size(QSizeF(100, 50));
        QCOMPARE(child->geometry(), QRectF(60, 5, 30, 40));
        // A badge pinned to the right edge grows to the left when its content needs room.
        auto* badge = new Control;
        parent->add_child(badge);
        badge->set_grow(Control::Grow::Begin, Control::Grow::Both);
        badge->set_anchors(1, 0.5, 1, 0.5);
        badge->set_offsets(-10, 0, -10, 0);
        badge->set_custom_minimum_size(QSizeF(30, 10)); // re-anchors by itself
        // The offsets alone give an empty rect at (90, 25). Begin moves the left edge 30 px to 60,
        // and Both spreads the 10 px of height evenly, from 20 to 30.
        QCOMPARE(badge->geometry(), QRectF(60, 20, 30, 10));
    }

    // In a batch an anchored control whose content grows is placed once, when the batch ends,
    // where it would have been placed at once; nested batches wait for the outermost.
    void a_batch_places_anchored_controls_when_it_ends_data() {
        QTest::addColumn<int>("depth");
        QTest::newRow("no batch") << 0;
        QTest::newRow("one batch") << 1;
        QTest::newRow("nested") << 2;
    }
    void a_batch_places_anchored_controls_when_it_ends() {
        QFETCH(int, depth);
        SceneTree tree;
        auto* parent = new Control;
        tree.add_child(parent);
        parent->set_size(QSizeF(200, 100));
        auto* box = new VBoxContainer;
        parent->add_child(box);
        box->set_grow(Control::Grow::Both, Control::Grow::Both);
        box->set_anchors(0.5, 0.5, 0.5, 0.5);
        // The two children need 60 x (8 + 4 + 8) = 60 x 20, centred on the parent's middle at
        // (100, 50).
        const QRectF want(70, 40, 60, 20);
        {
            // A batch lasts as long as its object, so the optionals let each row choose how many
            // are open.
            std::optional<Control::AnchorBatch> outer, inner;
            if (depth >= 1)
                outer.emplace();
            if (depth >= 2)
                inner.emplace();
            auto* a = new Control;
            box->add_child(a);
            a->set_custom_minimum_size(QSizeF(60, 8));
            auto* b = new Control;
            box->add_child(b);
            b->set_custom_minimum_size(QSizeF(20, 8));
            if (depth == 0)
                QCOMPARE(box->geometry(), want);
            else
                QCOMPARE(box->geometry(), QRectF(100, 50, 0, 0));
            // Ending the inner batch must not place the box while outer is still open. For the
            // other depths inner is empty and this does nothing.
            inner.reset();
            if (depth >= 1)
                QCOMPARE(box->geometry(), QRectF(100, 50, 0, 0));
        }
        QCOMPARE(box->geometry(), want);
        // A control freed inside a batch is simply left out.
        {
            Control::AnchorBatch batch;
            auto* gone = new Control;
            parent->add_child(gone);
            gone->set_full_rect();
            gone->set_custom_minimum_size(QSizeF(300, 10));
            // The batch ends after the control is gone, so it must not reach for it then.
            delete gone;
        }
        QCOMPARE(box->geometry(), want);
    }

    void scroll_by_code_and_wheel() {
        SceneTree tree;
        auto* scroll = new ScrollContainer;
        scroll->set_h_mode(ScrollContainer::Mode::Disabled);
        auto* list = new VBoxContainer;
        for (int i = 0; i < 10; ++i)
            list->add_child(block(10, 40));
        scroll->add_child(list);
        tree.add_child(scroll);
        scroll->set_size(QSizeF(100, 100));
        tree.flush();
        QCOMPARE(list->size(), QSizeF(100, 436)); // 10 x 40 + 9 x 4
        QVERIFY(scroll->can_scroll_v());
        QVERIFY(!scroll->can_scroll_h());
        scroll->set_scroll_v(1000);
        // The furthest offset is the content less the view, 436 - 100 = 336, and requests outside
        // 0 to 336 are clamped. The list moves at once, without a flush.
        QCOMPARE(scroll->scroll_v(), 336.0);
        QCOMPARE(list->pos().y(), -336.0);
        scroll->set_scroll_v(-5);
        QCOMPARE(scroll->scroll_v(), 0.0);
        tree.feed_wheel(QPointF(50, 50), QPointF(0, -15)); // one notch down
        QCOMPARE(scroll->scroll_v(), ScrollContainer::WHEEL_STEP);
        scroll->scroll_to_end();
        tree.flush();
        QCOMPARE(scroll->scroll_v(), 336.0);
    }
};

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
