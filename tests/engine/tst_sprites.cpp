/*
 * Plays small synthetic animations on AnimatedSprite and checks which frame is shown after known
 * amounts of time. Time passes only when a test steps the tree's clock, so the results do not
 * depend on the machine's speed. The helpers at the top build the SpriteFrames; the tests then put
 * a sprite in a tree, play it, step the clock and read the frame, the signals or a grabbed
 * picture. Frame sets, sheet cutting and seeded random frames are checked without a clock.
 */
#include "core/rng.h"
#include "engine/animated_sprite.h"
#include "engine/scene_tree.h"
#include "engine/sprite_frames.h"

#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// Animated sprites stepped by a tree's frame clock.
class TstSprites : public QObject {
    Q_OBJECT

    // A frame of its own colour, so the shown frame can be told by a pixel.
    static QImage cell(int index, QSize size = {4, 4}) {
        // Red is 10 + 40 * index, so index 5 gives 210. Indexes above 6 would pass 255 and give no
        // valid colour.
        QImage img(size, QImage::Format_RGBA8888);
        img.fill(QColor(10 + index * 40, 0, 0));
        return img;
    }
    // A duration multiplies the basic frame time of 1 / fps: at 8 fps a duration of 3 lasts 0.375
    // s. Frames beyond the end of the list get 1.
    static SpriteFrames frames(int count, double fps, bool loop, QList<double> durations = {}) {
        SpriteFrames f;
        f.set_animation_speed("anim", fps);
        f.set_animation_loop("anim", loop);
        for (int i = 0; i < count; ++i)
            f.add_frame("anim", cell(i), i < durations.size() ? durations[i] : 1.0);
        return f;
    }

private slots:
    void defaults_of_a_new_animation() {
        SpriteFrames f;
        f.add_animation("a");
        QCOMPARE(f.animation_speed("a"), 5.0);
        QVERIFY(f.animation_loop("a"));
        QCOMPARE(f.frame_count("a"), 0);
        // Copies are independent: a caller's change does not reach the shared set.
        SpriteFrames copy = f;
        copy.set_animation_speed("a", 12);
        QCOMPARE(f.animation_speed("a"), 5.0);
    }

    void sheet_is_cut_in_reading_order() {
        // Three columns by two rows of 4x4 cells. Each cell's red is its reading index r * 3 + c,
        // so the first cell of the second row holds 3.
        QImage sheet(12, 8, QImage::Format_RGBA8888);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        sheet.setPixelColor(c * 4 + x, r * 4 + y, QColor(r * 3 + c, 0, 0));
        SpriteFrames f;
        // Takes 4 cells from index 1 on, crossing from the first row into the second. Frame i
        // therefore holds cell i + 1, which the red values below confirm.
        QCOMPARE(f.add_frames_from_sheet("a", sheet, 3, 2, 1, 4), 4);
        QCOMPARE(f.frame_count("a"), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.frame_texture("a", i).size(), QSize(4, 4));
            QCOMPARE(f.frame_texture("a", i).pixelColor(2, 2).red(), i + 1);
        }
        // A sheet with no columns gives an empty list.
        QVERIFY(SpriteFrames::cut_sheet(sheet, 0, 1).isEmpty());
        // 12 pixels over 20 columns is 0 in whole pixels.
        QVERIFY(SpriteFrames::cut_sheet(sheet, 20, 1).isEmpty()); // cells of no width
    }

    // Frames by time at 8 fps (0.125 s a frame) with steps of 1/16 s, exact in binary.
    void frames_follow_the_clock_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QList<double>>("durations");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QList<int>>("expected"); // the frame after each step
        // Two steps make one frame. A frame gives way at the moment its time is complete, so the
        // second step (0.125 s) already shows frame 1, and the sixth (0.375 s) is back at 0.
        QTest::newRow("loop") << true << QList<double>{} << 1.0
                              << QList<int>{0, 1, 1, 2, 2, 0, 0, 1};
        // Without a loop the last frame stays from the fourth step on.
        QTest::newRow("once") << false << QList<double>{} << 1.0
                              << QList<int>{0, 1, 1, 2, 2, 2, 2, 2};
        // The middle frame runs from 0.125 s to 0.5 s, so frame 2 first appears on the eighth
        // step.
        QTest::newRow("long middle frame")
            << true << QList<double>{1, 3, 1} << 1.0 << QList<int>{0, 1, 1, 1, 1, 1, 1, 2};
        // At double speed a step of 1/16 s is worth a whole frame.
        QTest::newRow("double speed")
            << true << QList<double>{} << 2.0 << QList<int>{1, 2, 0, 1, 2, 0, 1, 2};
    }
    void frames_follow_the_clock() {
        QFETCH(bool, loop);
        QFETCH(QList<double>, durations);
        QFETCH(double, speed);
        QFETCH(QList<int>, expected);
        SceneTree tree;
        auto* s = new AnimatedSprite(frames(3, 8, loop, durations), "S");
        s->set_speed_scale(speed);
        tree.add_child(s);
        s->play("anim");
        QList<int> seen;
        for (int i = 0; i < expected.size(); ++i) {
            tree.clock()->step(0.0625);
            seen.append(s->frame());
        }
        QCOMPARE(seen, expected);
    }

    void signals_of_a_looping_and_a_one_shot_animation() {
        SceneTree tree;
        auto* looping = new AnimatedSprite(frames(2, 4, true), "L");
        auto* once = new AnimatedSprite(frames(2, 4, false), "O");
        tree.add_child(looping);
        tree.add_child(once);
        // The spies are connected before play, so a notice sent by play itself would be counted
        // too. The total of 4 shows that starting at frame 0 sends no frame_changed.
        QSignalSpy changed(looping, &AnimatedSprite::frame_changed);
        QSignalSpy looped(looping, &AnimatedSprite::animation_looped);
        QSignalSpy finished(once, &AnimatedSprite::animation_finished);
        QSignalSpy loop_finished(looping, &AnimatedSprite::animation_finished);
        looping->play("anim");
        once->play("anim");
        for (int i = 0; i < 8; ++i) // 1 s: two rounds of 0.5 s
            tree.clock()->step(0.125);
        QCOMPARE(changed.count(), 4); // 0->1, 1->0, 0->1, 1->0
        QCOMPARE(looped.count(), 2);
        QCOMPARE(loop_finished.count(), 0);
        // The one-shot ends at 0.5 s, and the remaining half second must not announce the end
        // again.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!once->is_playing());
        QCOMPARE(once->frame(), 1);
        // Playing a finished one-shot starts it over.
        once->play();
        QCOMPARE(once->frame(), 0);
        QVERIFY(once->is_playing());
    }

    void pause_of_the_tree_and_speed_zero_hold_the_frame() {
        SceneTree tree;
        auto* s = new AnimatedSprite(frames(3, 8, true), "S");
        tree.add_child(s);
        s->play("anim");
        tree.set_paused(true);
        // Half a second is four frames, which in a loop of three would end on frame 1. Staying on
        // 0 therefore means the time was not counted, not that the loop came round.
        tree.clock()->step(0.5);
        QCOMPARE(s->frame(), 0);
        tree.set_paused(false);
        s->set_speed_scale(0);
        tree.clock()->step(0.5);
        QCOMPARE(s->frame(), 0);
        s->set_speed_scale(1);
        // One frame's time leads exactly to frame 1, so nothing was saved up during the pause or
        // at speed 0.
        tree.clock()->step(0.125);
        QCOMPARE(s->frame(), 1);
        // Stop goes back to the first frame and holds it; the 0.25 s after it would otherwise
        // reach frame 2.
        s->stop();
        QCOMPARE(s->frame(), 0);
        tree.clock()->step(0.25);
        QCOMPARE(s->frame(), 0);
    }

    void animation_change_restarts_and_notifies() {
        SpriteFrames f = frames(3, 8, true);
        // Adding a frame to an unknown name creates that animation.
        f.add_frame("otra", cell(5));
        SceneTree tree;
        auto* s = new AnimatedSprite(f, "S");
        tree.add_child(s);
        s->play("anim");
        // 0.2 s is 1.6 frames at 8 fps, which leaves the sprite partway through frame 1.
        tree.clock()->step(0.2);
        QCOMPARE(s->frame(), 1);
        QSignalSpy anim(s, &AnimatedSprite::animation_changed);
        s->play("otra");
        QCOMPARE(anim.count(), 1);
        QCOMPARE(s->frame(), 0);
        s->play("otra"); // the same animation goes on, no new notice
        QCOMPARE(anim.count(), 1);
    }

    void random_start_frame_is_seeded_and_in_range() {
        AnimatedSprite a(frames(6, 8, true)), b(frames(6, 8, true));
        // Two generators with the same seed must yield the same frames in both sprites. Neither
        // sprite is in a tree, so choosing a frame does not need one.
        Rng r1(42), r2(42);
        QList<int> fa, fb;
        for (int i = 0; i < 20; ++i) {
            a.set_random_frame(r1, 0, 3);
            b.set_random_frame(r2, 0, 3);
            fa.append(a.frame());
            fb.append(b.frame());
            // The limits 0 and 3 are both inclusive, and the sprite has six frames, so a draw that
            // ignored the range could show itself.
            QVERIFY(a.frame() >= 0 && a.frame() <= 3);
        }
        QCOMPARE(fa, fb);
        // A constant frame would pass the checks above; at least one of the 20 draws has to
        // differ.
        QVERIFY(std::any_of(fa.begin(), fa.end(), [&](int v) { return v != fa.first(); }));
    }

    void draws_the_current_frame_flipped() {
        SpriteFrames f;
        // Only one corner is red, so a horizontal flip is visible: column 0 moves to column 3.
        QImage left(4, 2, QImage::Format_RGBA8888);
        left.fill(Qt::black);
        left.setPixelColor(0, 0, Qt::red);
        f.add_frame("a", left);
        SceneTree tree;
        // The scene has the size of the grabbed picture, so one scene unit is one pixel.
        tree.setSceneRect(0, 0, 8, 4);
        auto* s = new AnimatedSprite(f, "S");
        // A centred 4x2 frame would start at (-2, -1) and put the red corner outside the scene.
        s->set_centered(false);
        tree.add_child(s);
        QImage shot = tree.grab(QSize(8, 4));
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
        s->set_flip_h(true);
        shot = tree.grab(QSize(8, 4));
        QCOMPARE(shot.pixelColor(3, 0), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    }
};

QTEST_MAIN(TstSprites)
#include "tst_sprites.moc"
