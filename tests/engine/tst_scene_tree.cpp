/*
 * Exercises the node tree: finding nodes, entering and leaving, tints, frame processing, timers,
 * deferred calls, layers and transforms. The tests move time by stepping the tree's clock, and
 * much of what they check is order: what happens at once, at a flush, in the next frame or at its
 * end. A released node is the recurring edge case, since it exists until the frame ends but must
 * receive no more calls. Small nodes that log their hooks make the order visible.
 */
#include "engine/control.h"
#include "engine/node.h"
#include "engine/scene_tree.h"

#include <QtTest>

using namespace engine;

namespace {
// Records its hooks and counts its frames.
class Probe : public Node {
public:
    // Several probes can write to one list, so the order of hooks across different nodes can be
    // read from it.
    explicit Probe(const QString& name, QStringList* log) : Node(name), _log(log) {}
    int frames = 0;

protected:
    void _enter_tree() override { *_log << "enter " + name(); }
    void _exit_tree() override { *_log << "exit " + name(); }
    void _process(double) override { ++frames; }

private:
    QStringList* _log;
};
} // namespace

class TstSceneTree : public QObject {
    Q_OBJECT
private slots:
    void lookup_by_name_and_path() {
        SceneTree tree;
        auto* a = new Node("Margen");
        auto* b = new Node("Columna");
        auto* c = new Node("Barra");
        tree.add_child(a);
        a->add_child(b);
        b->add_child(c);
        QCOMPARE(a->find_node("Barra"), c);
        QCOMPARE(a->get_node("Columna/Barra"), c);
        // The path climbs from Barra to Columna and on to Margen, then goes down to Columna again.
        QCOMPARE(c->get_node("../../Columna"), b);
        QCOMPARE(a->get_node("Columna/Nada"), nullptr);
        QCOMPARE(tree.find_node("Barra"), c);
        QVERIFY(a->has_child(b));
        // Barra is a grandchild; has_child() counts direct children only, unlike find_node()
        // above.
        QVERIFY(!a->has_child(c));
        QCOMPARE(c->depth(), 3); // screen root, Margen, Columna
        c->set_meta("texto_chico", true);
        QVERIFY(c->has_meta("texto_chico"));
        // The key was never set, so the given default comes back.
        QCOMPARE(c->meta("otra", 7).toInt(), 7);
    }

    void enter_exit_hooks_and_node_added() {
        SceneTree tree;
        QStringList log;
        QList<QGraphicsObject*> added;
        connect(&tree, &SceneTree::node_added, this, [&](QGraphicsObject* n) { added << n; });
        auto* parent = new Probe("P", &log);
        auto* child = new Probe("C", &log);
        parent->add_child(child); // outside the tree: no hooks yet
        QVERIFY(log.isEmpty());
        tree.add_child(parent);
        // Children first, so that a node's hook finds its children already in the tree.
        QCOMPARE(log, (QStringList{"enter C", "enter P"}));
        QCOMPARE(added.size(), 2);
        QVERIFY(child->is_inside_tree());
        log.clear();
        parent->release();
        QVERIFY(log.isEmpty()); // released at the end of the frame
        // QPointer turns null when its object is destroyed, so it can tell that the child was
        // deleted along with its released parent.
        QPointer<Probe> gone(child);
        tree.clock()->step(0.016);
        // Both hooks must have run, but the test leaves their order open.
        QVERIFY(log.contains("exit P") && log.contains("exit C"));
        QVERIFY(!gone);
    }

    void tint_multiplies_down_and_self_tint_does_not() {
        SceneTree tree;
        auto* a = new Node("A");
        auto* b = new Node("B");
        tree.add_child(a);
        a->add_child(b);
        a->set_tint(Tint(1.6f, 0.5f, 1, 1));
        a->set_self_tint(Tint(0, 0, 0, 1));
        b->set_tint(Tint(1.25f, 2, 1, 0.5f));
        // Channel by channel: 1.6 * 1.25 = 2, 0.5 * 2 = 1, 1 * 1 = 1 and 1 * 0.5 = 0.5. The black
        // self tint of the parent must not appear here, though it blackens the parent itself in
        // the next check.
        QCOMPARE(b->effective_tint(), Tint(2.0f, 1.0f, 1, 0.5f));
        QCOMPARE(a->effective_tint(), Tint(0, 0, 0, 1));
        // Red would be 200 * 2 = 400 and is capped at 255; alpha is 0.5 * 255 = 127.5, rounded to
        // 128.
        QCOMPARE(b->effective_tint().apply(QColor(200, 100, 50)).rgba(),
                 QColor(255, 100, 50, 128).rgba());
    }

    // What a node draws with follows a tint set above it later, and a move under another
    // parent, however often it was asked for before.
    void tint_follows_later_changes_above_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<float>("alpha");
        QTest::newRow("grandparent") << "grandparent" << 0.25f;
        QTest::newRow("parent") << "parent" << 0.125f;
        QTest::newRow("moved") << "moved" << 0.75f;
        QTest::newRow("moved with its parent") << "moved parent" << 0.375f;
    }
    void tint_follows_later_changes_above() {
        QFETCH(QString, change);
        QFETCH(float, alpha);
        SceneTree tree;
        auto* top = new Node("Arriba");
        auto* mid = new Node("Medio");
        auto* leaf = new Node("Hoja");
        auto* other = new Node("Otro");
        tree.add_child(top);
        tree.add_child(other);
        top->add_child(mid);
        mid->add_child(leaf);
        mid->set_tint(Tint(1, 1, 1, 0.5f));
        other->set_tint(Tint(1, 1, 1, 0.75f));
        // Asking before the change matters: a value kept from this call would be wrong afterwards.
        // The expected alphas are products down the path, such as 0.5 * 0.5 = 0.25 for the
        // grandparent and 0.75 * 0.5 = 0.375 for the move with the parent. These fractions are
        // exact in binary, so plain equality works.
        QCOMPARE(leaf->effective_tint().a, 0.5f);
        if (change == "grandparent")
            top->set_tint(Tint(1, 1, 1, 0.5f));
        else if (change == "parent")
            mid->set_tint(Tint(1, 1, 1, 0.125f));
        else if (change == "moved")
            other->add_child(leaf);
        else
            other->add_child(mid);
        QCOMPARE(leaf->effective_tint().a, alpha);
    }

    void process_pause_and_modes() {
        SceneTree tree;
        QStringList log;
        auto* pausable = new Probe("P", &log);
        auto* always = new Probe("A", &log);
        auto* frozen = new Probe("F", &log);
        always->set_process_mode(ProcessMode::Always);
        frozen->set_process_mode(ProcessMode::Disabled);
        for (Probe* p : {pausable, always, frozen}) {
            // Frames reach `_process` on request; the disabled probe asks as well, so its count of
            // 0 comes from its mode.
            p->set_process(true);
            tree.add_child(p);
        }
        tree.clock()->step(0.016);
        tree.set_paused(true);
        tree.clock()->step(0.016);
        QCOMPARE(pausable->frames, 1);
        QCOMPARE(always->frames, 2);
        QCOMPARE(frozen->frames, 0);
        // Switched off before the pause ends, so the third frame shows that running again is not
        // enough: the count stays at 1.
        pausable->set_process(false);
        tree.set_paused(false);
        tree.clock()->step(0.016);
        QCOMPARE(pausable->frames, 1);
    }

    void timers_pause_and_die_with_their_node() {
        SceneTree tree;
        auto* pausable = new Node("P");
        auto* always = new Node("A");
        auto* doomed = new Node("D");
        always->set_process_mode(ProcessMode::Always);
        tree.add_child(pausable);
        tree.add_child(always);
        tree.add_child(doomed);
        QStringList fired;
        pausable->after(0.1, [&] { fired << "P"; });
        always->after(0.1, [&] { fired << "A"; });
        doomed->after(0.05, [&] { fired << "D"; });
        doomed->when(&tree, &SceneTree::paused_changed, [&] { fired << "D-signal"; });
        // Released before the pause, so the node still exists when paused_changed is emitted.
        // Neither that connection nor the 0.05 s timer may run.
        doomed->release();
        tree.set_paused(true);
        // Twelve steps of 0.01 s pass the 0.1 s mark with some room. Time spent paused does not
        // fire the pausable node's timer, which needs the second loop.
        for (int i = 0; i < 12; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(fired, QStringList{"A"});
        tree.set_paused(false);
        for (int i = 0; i < 12; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(fired, (QStringList{"A", "P"}));
    }

    void released_but_not_yet_deleted_node_gets_no_call() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        int calls = 0;
        // Timers due in the same frame run in the order they were set, so the release comes before
        // the second one.
        node->after(0.0, [&] { node->release(); });
        node->after(0.0, [&] { ++calls; }); // same frame, after the release
        node->call_deferred([&] { ++calls; });
        tree.clock()->step(0.016);
        QCOMPARE(calls, 0);
    }

    void deferred_and_next_frame_order() {
        SceneTree tree;
        auto* node = new Node("N");
        tree.add_child(node);
        QStringList log;
        node->call_next_frame([&] { log << "next"; });
        node->call_deferred([&] {
            log << "deferred";
            node->call_deferred([&] { log << "nested"; });
        });
        // The flush also runs calls queued while it is working, hence "nested" in the same pass.
        // The next-frame call was queued first and still has to wait for the step.
        tree.flush();
        QCOMPARE(log, (QStringList{"deferred", "nested"}));
        tree.clock()->step(0.016);
        QCOMPARE(log.last(), QString("next"));
    }

    void layers_sit_above_the_screen_and_ignore_a_shake() {
        SceneTree tree;
        Node* top = tree.layer(60);
        Node* mid = tree.layer(20);
        // Asking twice for a number gives the same layer, and a higher number lies further in
        // front.
        QCOMPARE(tree.layer(60), top);
        QVERIFY(top->zValue() > mid->zValue());
        QVERIFY(mid->zValue() > tree.screen_root()->zValue());
        tree.screen_root()->setPos(5, -3); // a shake
        // The layer keeps its place because the shake moves the screen root alone; a child of that
        // root would have moved along.
        QCOMPARE(top->scenePos(), QPointF(0, 0));
    }

    void per_axis_scale_about_pivot() {
        SceneTree tree;
        auto* n = new Node("N");
        tree.add_child(n);
        n->set_pivot(QPointF(10, 10));
        n->set_scale_xy(QPointF(0, 1)); // a card flip half way
        // The point lies (10, 10) from the pivot. Scaling x by 0 puts it on the pivot's column at
        // 10, while y stays at 20.
        QCOMPARE(n->mapToScene(QPointF(20, 20)), QPointF(10, 20));
        // The scale goes back to 1 so that the rotation is tested alone. With y pointing down, 90
        // degrees turns the offset (10, 0) into (0, 10), which gives (10, 20).
        n->set_scale_xy(QPointF(1, 1));
        n->set_rotation_degrees(90);
        QCOMPARE(n->mapToScene(QPointF(20, 10)), QPointF(10, 20));
    }
};

QTEST_MAIN(TstSceneTree)
#include "tst_scene_tree.moc"
