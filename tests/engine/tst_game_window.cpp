#include "engine/game_window.h"
#include "engine/label.h"
#include "engine/platform_services.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QtTest>

using namespace engine;

namespace {
// Counts the frames the window's viewport draws.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A shown window over a tree holding one label, every first paint done.
struct Stage {
    SceneTree tree;
    ScreenHost host{&tree};
    GameWindow window{&tree, &host};
    Label* label = new Label("texto");
    PaintCounter counter;

    Stage() {
        label->set_text("hola");
        tree.add_child(label);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        window.viewport()->installEventFilter(&counter);
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // One frame of the tree and the event loop after it.
    void frame() {
        tree.clock()->step(1.0 / 5);
        settle();
    }
};
} // namespace

// The window follows a phone's size, upright or on its side, and the screens get its viewport;
// in and out of the platform's low-processor mode it is counted in frames drawn.
class TstGameWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { PlatformServices::instance()->set_low_processor_mode(false); }

    void phone_sizes_reach_the_screens_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small phone upright") << QSize(360, 640);
        QTest::newRow("small phone on its side") << QSize(640, 360);
        QTest::newRow("phone upright") << QSize(390, 844);
        QTest::newRow("desktop") << GameWindow::DESKTOP_SIZE;
    }

    void phone_sizes_reach_the_screens() {
        QFETCH(QSize, size);
        SceneTree tree;
        ScreenHost host(&tree);
        GameWindow window(&tree, &host);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), size);
        QCOMPARE(host.viewport_size(), QSizeF(window.viewport()->size()));
        QCOMPARE(window.sceneRect().size(), QSizeF(size));
    }

    void unchanged_tree_draws_nothing_in_low_processor_mode() {
        Stage s;
        PlatformServices::instance()->set_low_processor_mode(true);
        QVERIFY(s.window.is_low_processor());
        Stage::settle();
        s.counter.paints = 0;
        for (int i = 0; i < 20; ++i)
            s.frame();
        QCOMPARE(s.counter.paints, 0);
        // A frame that changes something draws it, once.
        s.label->set_text("adiós");
        s.frame();
        QCOMPARE(s.counter.paints, 1);
        s.frame();
        QCOMPARE(s.counter.paints, 1);
    }

    // Changes made between frames (a timer of their own) are drawn with the next frame, once;
    // outside the mode each is drawn as it comes.
    void changes_between_frames_wait_for_the_frame_data() {
        QTest::addColumn<bool>("low_processor");
        QTest::addColumn<int>("drawn_before_the_frame");
        QTest::addColumn<int>("drawn_after_it");
        QTest::newRow("low-processor") << true << 0 << 1;
        QTest::newRow("normal") << false << 3 << 3;
    }
    void changes_between_frames_wait_for_the_frame() {
        QFETCH(bool, low_processor);
        QFETCH(int, drawn_before_the_frame);
        QFETCH(int, drawn_after_it);
        Stage s;
        PlatformServices::instance()->set_low_processor_mode(low_processor);
        Stage::settle();
        s.counter.paints = 0;
        for (const char* text : {"uno", "dos", "tres"}) {
            s.label->set_text(text);
            Stage::settle();
        }
        QCOMPARE(s.counter.paints, drawn_before_the_frame);
        s.frame();
        QCOMPARE(s.counter.paints, drawn_after_it);
    }

    void leaving_the_mode_draws_what_waited() {
        Stage s;
        PlatformServices::instance()->set_low_processor_mode(true);
        Stage::settle();
        s.counter.paints = 0;
        s.label->set_text("en espera");
        Stage::settle();
        QCOMPARE(s.counter.paints, 0);
        PlatformServices::instance()->set_low_processor_mode(false);
        QVERIFY(!s.window.is_low_processor());
        Stage::settle();
        QCOMPARE(s.counter.paints, 1);
        s.label->set_text("al momento");
        Stage::settle();
        QCOMPARE(s.counter.paints, 2);
    }
};

QTEST_MAIN(TstGameWindow)
#include "tst_game_window.moc"
