#include "engine/game_window.h"
#include "engine/scene_tree.h"
#include "engine/screen_host.h"

#include <QtTest>

using namespace engine;

// The window follows a phone's size, upright or on its side, and the screens get its viewport.
class TstGameWindow : public QObject {
    Q_OBJECT
private slots:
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
};

QTEST_MAIN(TstGameWindow)
#include "tst_game_window.moc"
