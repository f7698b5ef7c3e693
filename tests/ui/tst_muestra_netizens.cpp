/*
 * Builds the netizen sample at several window sizes and checks where its four figures stand, what
 * they are doing and how the caption looks, with time advanced by hand. Scene owns the tree, adds
 * the sample and runs one frame so that the layout exists before a test looks at it; run then
 * moves the clock to the moments of interest. Positions of figures are in art pixels, half the
 * window's pixels. Motion::reduced must be set before a Scene is built and is restored after each
 * test.
 */
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/arte/muestra_netizens.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/motion.h"

#include <QDir>
#include <QtTest>

using namespace engine;

namespace {

struct Scene {
    SceneTree tree;
    MuestraNetizens* sample = nullptr;

    explicit Scene(QSize size) {
        tree.setSceneRect(QRectF(QPointF(), QSizeF(size)));
        sample = new MuestraNetizens;
        sample->set_size(QSizeF(size));
        tree.add_child(sample);
        tree.clock()->step(1.0 / 60);
    }
    void run(double seconds, double dt = 0.05) {
        // The small margin keeps rounding errors in the running sum from adding a step: 8.9 s at
        // 0.05 s is meant to be 178 steps. A time that is no multiple of dt is rounded up.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            tree.clock()->step(dt);
    }
    NetizenWorld* world() const { return sample->world(); }
    QList<AnimatedSprite*> netizens() const { return world()->staged_netizens(); }
};

} // namespace

class TstMuestraNetizens : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Motion::reduced = false; }

    // The stage is centred and stands on the bottom edge; the four spots keep their places.
    void spots_stand_on_the_stage_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("stage");
        QTest::addColumn<QPointF>("typist_feet");
        // The stage measures 420 by 240 art pixels. A 1280 by 720 window is 640 by 360 in art
        // pixels, so the origin is (640 - 420) / 2 = 110 and 360 - 240 = 120. The typist's feet
        // are at (136, 202) on the stage: (110 + 136) * 2 = 492 and (120 + 202) * 2 = 644.
        QTest::newRow("720p") << QSize(1280, 720) << QPoint(110, 120) << QPointF(492, 644);
        QTest::newRow("1080p") << QSize(1920, 1080) << QPoint(270, 300) << QPointF(812, 1004);
        // The window is narrower than the stage here, so the origin goes negative and both sides
        // are cut equally: (400 - 420) / 2 = -10.
        QTest::newRow("small") << QSize(800, 500) << QPoint(-10, 10) << QPointF(252, 424);
    }
    void spots_stand_on_the_stage() {
        QFETCH(QSize, size);
        QFETCH(QPoint, stage);
        QFETCH(QPointF, typist_feet);
        Scene s(size);
        QCOMPARE(MuestraNetizens::stage_origin(QSizeF(size)), stage);
        QVERIFY(s.world()->show_floor());
        QCOMPARE(s.world()->size(), QSizeF(size));
        const auto n = s.netizens();
        QCOMPARE(n.size(), 4);
        // The typist's top-left is its feet less half its width and all its height.
        QCOMPARE(n[1]->pos(), typist_feet / 2 - QPointF(8, 24));
        QCOMPARE(n[1]->animation(), QStringLiteral("escribir"));
        QCOMPARE(n[2]->animation(), QStringLiteral("descansar"));
        QCOMPARE(n[3]->animation(), QStringLiteral("reparar"));
        // The walker starts with his feet at (148, 144) on the stage; 8 and 24 turn feet into a
        // top-left corner, as for the typist.
        QCOMPARE(n[0]->pos(), QPointF(stage.x() + 148 - 8, stage.y() + 144 - 24));
        Node* figures = s.world()->figures_layer();
        for (const char* prop : {"terminal", "holograma", "reactor"})
            QVERIFY2(figures->find_node(QString::fromLatin1(prop)), prop);
        // The walker covers 128 art px and comes back.
        const double start = n[0]->pos().x();
        // At 12 art pixels a second the walk takes about 10.67 s. The exact comparison 0.2 s later
        // works because he is still standing at the far end.
        s.run(128.0 / 12 + 0.2);
        QCOMPARE(n[0]->pos().x(), start + 128);
    }

    // A resize lays the spots out again for the new size.
    void resize_moves_the_spots() {
        Scene s({1280, 720});
        s.sample->set_size(QSizeF(1920, 1080));
        s.tree.clock()->step(1.0 / 60);
        // Fetched after the resize, so the check holds whether the figures were moved or made
        // anew. The expected feet are those of the 1080p row above.
        const auto n = s.netizens();
        QCOMPARE(n.size(), 4);
        QCOMPARE(n[1]->pos(), QPointF(812, 1004) / 2 - QPointF(8, 24));
    }

    void caption_is_shown_as_written() {
        Scene s({1280, 720});
        Label* caption = s.sample->caption();
        QVERIFY(caption);
        QCOMPARE(caption->objectName(), QStringLiteral("Leyenda"));
        QCOMPARE(caption->text(),
                 QStringLiteral("MUESTRA DE DIRECCIÓN ARTÍSTICA · Netizens en la ciudad digital"));
        QCOMPARE(caption->font_size(), 9);
        QCOMPARE(caption->theme_color("font_color"), ArtPalette::c("amarillo"));
        QCOMPARE(caption->theme_constant("outline_size"), 3);
        QCOMPARE(caption->theme_color("font_outline_color"), ArtPalette::c("noche"));
        QCOMPARE(caption->pos(), QPointF(8, 6));
        QCOMPARE(caption->visible_lines(), QStringList{caption->text()}); // nothing cut off
        // A larger font must still fit on one line, so the label has to make room for it.
        caption->set_font_size(12);
        s.tree.clock()->step(1.0 / 60);
        QCOMPARE(caption->visible_lines(), QStringList{caption->text()});
    }

    // Every 9 s all four celebrate with their bubbles and go back to what they did; under
    // reduced motion nobody does.
    void everyone_celebrates_every_nine_seconds_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("normal") << false;
        QTest::newRow("reduced") << true;
    }
    void everyone_celebrates_every_nine_seconds() {
        QFETCH(bool, reduced);
        Motion::reduced = reduced;
        Scene s({1280, 720});
        const auto n = s.netizens();
        QCOMPARE(n.size(), 4);
        // The checks fall at about 8.9 s (before the round), 9.4 s (during it), 10.9 s (back at
        // work) and 18.3 s (in the second round).
        s.run(8.9);
        for (AnimatedSprite* a : n)
            QVERIFY(a->animation() != QStringLiteral("celebrar"));
        s.run(0.5);
        for (AnimatedSprite* a : n) {
            QCOMPARE(a->animation() == QStringLiteral("celebrar"), !reduced);
            QCOMPARE(a->find_node(QStringLiteral("Burbuja")) != nullptr, !reduced);
        }
        s.run(1.5);
        QCOMPARE(n[1]->animation(), QStringLiteral("escribir"));
        QCOMPARE(n[3]->animation(), QStringLiteral("reparar"));
        s.run(7.4); // into the second round, at 18 s
        QCOMPARE(n[2]->animation() == QStringLiteral("celebrar"), !reduced);
    }

    // The sample written to a PNG for looking at it (ZV_SNAPSHOT_DIR).
    void whole_window_is_painted() {
        // This is static and not part of the scene, so it is emptied before the figures are made.
        NetizenArt::festive.clear();
        Scene s({1280, 720});
        s.run(1.0, 0.1);
        const QImage shot = s.tree.grab(QSize(1280, 720));
        // One corner pixel stands for the background: were it not painted there, its alpha would
        // be below 255.
        QCOMPARE(QColor(shot.pixel(0, 0)).alpha(), 255); // the whole window is painted
        snapshot("muestra_netizens", shot);
    }
};

QTEST_MAIN(TstMuestraNetizens)
#include "tst_muestra_netizens.moc"
