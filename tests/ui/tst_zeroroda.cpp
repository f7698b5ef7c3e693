/*
 * Checks the coin's pictures and the control that shows them. The picture tests read pixels from
 * ZerorodaArt and compare them with palette colours, with the front picture or with the icon it
 * comes from. The control tests put a Zeroroda in a SceneTree and move time by calling step() on
 * the tree's clock, so a result depends on the steps taken and not on real time. Timing limits are
 * therefore worked out from step lengths, and loops that wait for a state carry a cap so that a
 * stuck coin fails instead of hanging.
 */
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/art_palette.h"
#include "ui/arte/zeroroda_art.h"
#include "ui/kit/zeroroda.h"
#include "ui/motion.h"

#include <QPainter>
#include <QtTest>

namespace {
const QColor BACKDROP(0x2a, 0x22, 0x46); // under the pictures written to be looked at

// The value keeps its alpha, so comparing it with QImage::pixel() also demands an opaque pixel
// where the palette colour is opaque.
QRgb rgb(const char* name) {
    return ArtPalette::c(name).rgba();
}

// Both sides are brought to one format first, because QImage's == would otherwise tell apart
// pictures that differ only in how they store their pixels.
bool same_image(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGBA8888) == b.convertToFormat(QImage::Format_RGBA8888);
}

// Columns of a row that are not transparent, as a range [first, last]; {-1, -1} when none.
QPair<int, int> opaque_span(const QImage& img, int y) {
    // Only the two ends are kept: opaque pixels at 3 and 9 give {3, 9} even with clear ones
    // between them.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

} // namespace

// Qt Test runs initTestCase() first, then each slot once per row that the slot of the same name
// ending in _data adds.
class TstZeroroda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Motion::reduced = false; }

    // The rows fit rounding turn * 16 and wrapping it into 0..15: 0.03 gives 0.48 and stays at 0,
    // 0.04 gives 0.64 and becomes 1, 2.25 gives 36 and wraps to 4. Halves round away from zero, so
    // -1/32 gives -0.5, then -1, which wraps to 15.
    void frame_index_data() {
        QTest::addColumn<double>("turn");
        QTest::addColumn<int>("index");
        QTest::newRow("front") << 0.0 << 0;
        QTest::newRow("0.03 still faces front") << 0.03 << 0;
        QTest::newRow("0.04 turns one frame") << 0.04 << 1;
        QTest::newRow("half rounds up") << 1.0 / 32 << 1;
        QTest::newRow("negative half rounds away") << -1.0 / 32 << 15;
        QTest::newRow("back") << 0.5 << 8;
        QTest::newRow("edge") << 2.25 << 4;
        QTest::newRow("whole turns") << 7.0 << 0;
        QTest::newRow("negative") << -0.25 << 12;
    }
    void frame_index() {
        QFETCH(double, turn);
        QFETCH(int, index);
        QCOMPARE(ZerorodaArt::frame_index(turn), index);
        // These are addresses, not pixels: two turns that fall on the same frame must share the
        // same pixel memory.
        QCOMPARE(ZerorodaArt::frame(turn).constBits(),
                 ZerorodaArt::frame(index / 16.0).constBits()); // one shared picture per frame
    }

    void front_comes_from_the_icon() {
        const QImage& front = ZerorodaArt::front_image();
        QCOMPARE(front.size(), QSize(14, 14));
        QCOMPARE(front.format(), QImage::Format_RGBA8888);
        QImage icon(ZerorodaArt::ICON);
        QVERIFY(!icon.isNull());
        // The icon is the same drawing enlarged by a whole factor, so the top-left pixel of each
        // step by step block stands for the whole block.
        const int step = icon.width() / 14;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                QCOMPARE(front.pixel(x, y), icon.pixel(x * step, y * step));
        QCOMPARE(qAlpha(front.pixel(0, 0)), 0); // round coin on a clear ground
        QCOMPARE(front.pixel(7, 7), rgb("cian_1"));
    }

    void back_face_has_rim_highlight_and_face() {
        const QImage& front = ZerorodaArt::front_image();
        const QImage& back = ZerorodaArt::back_image();
        // The rim is compared with the front picture instead of a named colour, so both faces have
        // to agree there whatever the icon holds.
        QCOMPARE(back.pixel(0, 7), front.pixel(0, 7)); // rim kept
        QCOMPARE(back.pixel(1, 7), front.pixel(1, 7));
        QCOMPARE(back.pixel(4, 5), rgb("cian_2")); // a cut corner shows the highlight
        QCOMPARE(back.pixel(9, 9), rgb("cian_1")); // the other cut corner
        QCOMPARE(back.pixel(6, 5), rgb("noche"));
        QCOMPARE(back.pixel(5, 6), rgb("blanco_4")); // eyes
        QCOMPARE(back.pixel(8, 6), rgb("blanco_4"));
        QCOMPARE(back.pixel(5, 7), rgb("cian_2"));
        QCOMPARE(back.pixel(7, 9), rgb("noche"));
        QCOMPARE(back.pixel(7, 11), rgb("cian_1")); // disc below the face
    }

    void turning_frames_data() {
        QTest::addColumn<int>("k");
        for (int k = 0; k < 16; ++k)
            QTest::addRow("frame %d", k) << k;
    }
    void turning_frames() {
        QFETCH(int, k);
        const QImage& img = ZerorodaArt::frame(k / 16.0);
        QCOMPARE(img.size(), QSize(14, 14));
        if (k == 0)
            QVERIFY(same_image(img, ZerorodaArt::front_image()));
        if (k == 8)
            QVERIFY(same_image(img, ZerorodaArt::back_image())); // not mirrored
        // Row 7 lies at mid-height, where the round coin is widest, so its span gives the width of
        // the whole frame.
        const QPair<int, int> middle = opaque_span(img, 7);
        const int width = middle.second - middle.first + 1;
        // At a quarter and at three quarters of a turn the cosine is 0 and no face is left, only
        // the edge, two columns wide and full height.
        if (k == 4 || k == 12) {
            for (int y = 0; y < 14; ++y) {
                QCOMPARE(opaque_span(img, y), qMakePair(6, 7)); // an upright bar
                // The edge is striped: odd rows are dark and even rows take the other tone, except
                // row 0, which is dark although even. Row 13 is odd and would be dark anyway.
                const QRgb edge =
                    (y == 0 || y == 13 || y % 2 == 1) ? rgb("cian_0") : rgb("cian_oscuro");
                QCOMPARE(img.pixel(6, y), edge);
            }
            // The checks below look for an edge beside a narrowed face, and these two frames have
            // no face.
            return;
        }
        // For k = 2 the angle is 45 degrees and the cosine 0.707, so the face is about 9.9 px wide
        // and the limits below allow 8 to 13.
        const double squash = std::abs(std::cos(k * 2 * M_PI / 16));
        // The face narrows by |cos| and the edge adds up to 2 px on one side.
        QVERIFY(width >= int(std::floor(14 * squash)) - 1);
        QVERIFY(width <= int(std::ceil(14 * squash)) + 3);
        // The two full faces show no edge to look at.
        if (k % 8 == 0)
            return;
        // The edge shows on the right through the first half of the turn, frames 1 to 7, and on
        // the left through the second, frames 9 to 15.
        const bool right = k < 8;
        const int edge_x = right ? middle.second : middle.first;
        const QRgb edge = img.pixel(edge_x, 7);
        QVERIFY2(edge == rgb("cian_0"), "row 7 is odd: its edge pixel is the dark one");
        // The column found in row 7 is used again for row 6, which relies on the two middle rows
        // ending at the same column.
        QCOMPARE(img.pixel(right ? middle.second : middle.first, 6), rgb("cian_oscuro"));
    }

    // Steps outside 0..8 take the nearest end, so -3 gives the picture of step 0 and 20 that of
    // step 8.
    void glint_crosses_cyan_pixels_only_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("clamped");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("middle") << 4 << 4;
        QTest::newRow("last") << 8 << 8;
        QTest::newRow("below") << -3 << 0;
        QTest::newRow("above") << 20 << 8;
    }
    void glint_crosses_cyan_pixels_only() {
        QFETCH(int, step);
        QFETCH(int, clamped);
        const QImage& front = ZerorodaArt::front_image();
        const QImage& img = ZerorodaArt::shine(step);
        // The glint is a diagonal on which x + y is constant, three further on at each step: 2 at
        // step 0, 14 at step 4, 26 at step 8. As 26 is the sum at the bottom-right pixel (13, 13),
        // the trailing line at 27 falls outside the picture by then.
        const int line = 2 + 3 * clamped;
        int white = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const QRgb f = front.pixel(x, y);
                // Only these two tones light up; rim and clear pixels on the diagonal must stay as
                // they are in the front picture.
                const bool cyan = f == rgb("cian_1") || f == rgb("cian_2");
                QRgb want = f;
                if (cyan && x + y == line)
                    want = rgb("blanco_4");
                else if (cyan && x + y == line + 1)
                    want = rgb("cian_2");
                QCOMPARE(img.pixel(x, y), want);
                white += img.pixel(x, y) == rgb("blanco_4");
            }
        // Without this count the loop would also pass if the diagonal met no cyan pixel at all.
        if (clamped == 4)
            QVERIFY(white >= 5); // the band crosses the whole face in the middle
    }

    void sparkles_data() {
        QTest::addColumn<int>("arm");
        QTest::newRow("arm 1") << 1;
        QTest::newRow("arm 2") << 2;
        QTest::newRow("arm 3") << 3;
    }
    void sparkles() {
        QFETCH(int, arm);
        const QImage& img = ZerorodaArt::sparkle(arm);
        // An arm of n pixels on each side of the centre gives 2n + 1: arm 3 is 7 by 7 with its
        // centre at (3, 3).
        QCOMPARE(img.size(), QSize(2 * arm + 1, 2 * arm + 1));
        QCOMPARE(img.pixel(arm, arm), rgb("blanco_4"));
        QCOMPARE(img.pixel(0, arm), rgb("cian_1"));
        QCOMPARE(img.pixel(arm, 2 * arm), rgb("cian_1"));
        // With arm 1 the pixel beside the centre is already the tip, checked above in the tip's
        // colour.
        if (arm > 1)
            QCOMPARE(img.pixel(arm + 1, arm), rgb("cian_2"));
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        // The diagonal neighbour of the centre is clear too, so the shape is a thin cross and not
        // a filled block.
        QCOMPARE(qAlpha(img.pixel(arm - 1, arm - 1)), 0);
        // A second call hands back the same object, so callers may hold on to the reference.
        QCOMPARE(&ZerorodaArt::sparkle(arm), &img);
    }

    void coin_size_and_mouse_data() {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("side");
        QTest::newRow("1") << 1 << 14;
        QTest::newRow("3") << 3 << 42;
        QTest::newRow("big") << 7 << 98;
        QTest::newRow("zero is one") << 0 << 14;
    }
    void coin_size_and_mouse() {
        QFETCH(int, scale);
        QFETCH(int, side);
        Zeroroda coin(scale);
        // The side is 14 px times the scale, and a scale of 0 counts as 1.
        QCOMPARE(coin.minimum_size(), QSizeF(side, side));
        QCOMPARE(coin.mouse_filter(), engine::Control::MouseFilter::Ignore);
    }

    void first_glint_waits_by_the_default_data() {
        QTest::addColumn<double>("later_every");
        QTest::newRow("kept") << 4.0;
        QTest::newRow("shorter after construction") << 1.0;
        QTest::newRow("longer after construction") << 10.0;
    }
    void first_glint_waits_by_the_default() {
        QFETCH(double, later_every);
        // The wait can land anywhere in a range, so several fresh coins are tried for each row.
        for (int round = 0; round < 8; ++round) {
            engine::SceneTree tree;
            auto* coin = new Zeroroda;
            // This is set after construction, when the first wait has already been chosen. The
            // first glint must therefore come within the same limits in all three rows, and only
            // the next wait follows the new value.
            coin->shine_every = later_every;
            tree.add_child(coin);
            const double dt = 0.01;
            double t = 0;
            while (coin->shine_step() < 0 && t < 20)
                tree.clock()->step(dt), t += dt;
            // The clock moves in steps of dt, so a glint due at 4.0 s may be seen one step late.
            // The 1e-9 absorbs the error of adding 0.01 many times.
            QVERIFY2(t >= 2.4 - 1e-9 && t <= 4.0 + dt + 1e-9, qPrintable(QString::number(t)));
            // The glint runs its nine steps, 0.045 s each, then waits by the new value.
            int steps = 0;
            while (coin->shine_step() >= 0 && steps < 100)
                tree.clock()->step(0.005), ++steps;
            // 0.045 s is nine steps of 0.005, so nine glint steps take about 81. Rounding can make
            // each of them need a tenth step, which gives the upper limit.
            QVERIFY(steps >= 9 * 9 - 1 && steps <= 9 * 10 + 1);
            // The next wait is within 30 percent of shine_every: 7 to 13 s for a value of 10.
            QVERIFY(coin->shine_wait() >= 0.7 * later_every - 1e-9);
            QVERIFY(coin->shine_wait() <= 1.3 * later_every + 1e-9);
        }
    }

    void no_glint_by_itself_when_switched_off() {
        engine::SceneTree tree;
        auto* coin = new Zeroroda;
        // Zero turns off the coin's own glints; gleam() still works.
        coin->shine_every = 0.0;
        tree.add_child(coin);
        for (int i = 0; i < 2000; ++i) {
            tree.clock()->step(0.01);
            QCOMPARE(coin->shine_step(), -1);
        }
        coin->gleam(); // asked for, it glints once through all its steps
        QCOMPARE(coin->shine_step(), 0);
        int seen = 0;
        for (int i = 0; i < 60 && coin->shine_step() >= 0; ++i) {
            // A step of 0.05 s is longer than the 0.045 s of a glint step, so the glint moves on
            // at every call.
            tree.clock()->step(0.05);
            seen = std::max(seen, coin->shine_step());
        }
        QCOMPARE(seen, 8);
        QCOMPARE(coin->shine_step(), -1);
        // Five more seconds show that a glint that was asked for does not start the automatic
        // ones.
        for (int i = 0; i < 500; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(coin->shine_step(), -1);
    }

    void glint_waits_while_turned_away() {
        engine::SceneTree tree;
        auto* coin = new Zeroroda;
        tree.add_child(coin);
        coin->gleam();
        tree.clock()->step(0.05);
        QCOMPARE(coin->shine_step(), 1);
        coin->set_turn(0.25);
        // One second is more than twice the length of a whole glint, yet the step must not move
        // while the coin is edge-on.
        for (int i = 0; i < 20; ++i)
            tree.clock()->step(0.05);
        QCOMPARE(coin->shine_step(), 1);
        QCOMPARE(&coin->current_image(), &ZerorodaArt::frame(0.25));
        // A turn of 1.0 is frame 0 again, so the glint picture returns at the step where it
        // stopped.
        coin->set_turn(1.0);
        QCOMPARE(&coin->current_image(), &ZerorodaArt::shine(1));
        tree.clock()->step(0.05);
        QCOMPARE(coin->shine_step(), 2);
    }

    void flip_ends_facing_the_front_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("turns");
        QTest::addColumn<double>("end");
        // The end is a whole turn near from + turns: 2.4 + 1 = 3.4 ends at 3, and 0.6 + 2 = 2.6
        // ends at 3 as well.
        QTest::newRow("2.4 by one") << 2.4 << 1.0 << 3.0;
        QTest::newRow("0 by one") << 0.0 << 1.0 << 1.0;
        QTest::newRow("0.6 by two") << 0.6 << 2.0 << 3.0;
        QTest::newRow("backwards") << 1.0 << -1.0 << 0.0;
    }
    void flip_ends_facing_the_front() {
        QFETCH(double, from);
        QFETCH(double, turns);
        QFETCH(double, end);
        engine::SceneTree tree;
        auto* coin = new Zeroroda;
        coin->spin_speed = 3.0;
        tree.add_child(coin);
        coin->set_turn(from);
        QPointer<engine::Tween> t = coin->flip(turns, 0.5);
        QVERIFY(t);
        // A flip clears the steady spin, which would otherwise keep changing the turn that the
        // tween is driving.
        QCOMPARE(coin->spin_speed, 0.0);
        tree.clock()->step(0.25);
        // Half the time of a cubic ease-out leaves 0.5 cubed, or 12.5 percent, of the way, under
        // the 20 percent allowed below.
        QVERIFY(coin->turn() != from);
        // Past the middle of a cubic ease-out most of the way is done.
        QVERIFY(std::abs(coin->turn() - end) < std::abs(end - from) * 0.2);
        for (int i = 0; i < 20; ++i)
            tree.clock()->step(0.02);
        // Zero has no tolerance in QCOMPARE of doubles, so the backwards row must end at exactly
        // 0.0.
        QCOMPARE(coin->turn(), end);
        QVERIFY(!coin->is_flipping());
    }

    void automatic_flip_and_spin() {
        engine::SceneTree tree;
        auto* coin = new Zeroroda;
        coin->shine_every = 0;
        coin->flip_every = 2.0;
        tree.add_child(coin);
        // 199 steps reach 1.99 s, just short of flip_every. The next step is 0.011 so that the sum
        // passes 2.0 whatever the rounding of the earlier ones.
        for (int i = 0; i < 199; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(coin->turn(), 0.0);
        tree.clock()->step(0.011);
        tree.clock()->step(0.01);
        QVERIFY(coin->is_flipping());
        for (int i = 0; i < 100; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(coin->turn(), 1.0);

        coin->spin_speed = 0.5;
        // Half a turn per second for 0.5 s adds 0.25. The flip began only about 1.5 s before, so
        // the next one is not due yet.
        tree.clock()->step(0.25);
        tree.clock()->step(0.25);
        QCOMPARE(coin->turn(), 1.25);
        QVERIFY(!coin->is_flipping());
    }

    void coin_draws_its_frame_scaled_and_centred() {
        engine::SceneTree tree;
        auto* coin = new Zeroroda(3);
        coin->shine_every = 0;
        coin->resize(50, 50); // 42 px of coin, 4 px free on each side
        tree.add_child(coin);
        tree.flush();
        QImage shot = tree.grab(QSize(50, 50)).convertToFormat(QImage::Format_RGBA8888);
        const QImage& front = ZerorodaArt::front_image();
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const QRgb f = front.pixel(x, y);
                // Half-clear pixels would blend with the background and not match the picture.
                if (qAlpha(f) == 255)
                    QCOMPARE(shot.pixel(4 + 3 * x + 1, 4 + 3 * y + 1), f);
            }
        QCOMPARE(shot.pixel(3, 25), qRgb(0, 0, 0)); // nothing outside the coin's square
        coin->set_turn(0.5);
        shot = tree.grab(QSize(50, 50)).convertToFormat(QImage::Format_RGBA8888);
        // The eye at (5, 6) of the back is sampled in the middle of its 3 by 3 block, at (20, 23).
        QCOMPARE(shot.pixel(4 + 3 * 5 + 1, 4 + 3 * 6 + 1), rgb("blanco_4")); // the back's eye
    }

    void renders_sheet() {
        use_snapshot_dir();
        // Row 1: the sixteen turning frames; row 2: the nine glints; row 3: sparkles, and a
        // coin of scale 3 mid-glint drawn by the control.
        QImage sheet(16 * 16 + 2, 3 * 16 + 44, QImage::Format_RGBA8888);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        for (int k = 0; k < 16; ++k)
            p.drawImage(2 + 16 * k, 2, ZerorodaArt::frame(k / 16.0));
        for (int s = 0; s < 9; ++s)
            p.drawImage(2 + 16 * s, 18, ZerorodaArt::shine(s));
        for (int a = 1; a <= 4; ++a)
            p.drawImage(2 + 16 * (a - 1), 34, ZerorodaArt::sparkle(a));
        engine::SceneTree tree;
        auto* coin = new Zeroroda(3);
        tree.add_child(coin);
        coin->gleam();
        // Each step is just over 0.045 s, so four of them bring the glint to step 4, in the middle
        // of the face.
        for (int i = 0; i < 4; ++i)
            tree.clock()->step(0.046);
        p.drawImage(80, 34, tree.grab(QSize(42, 42)));
        // The painter has to let go of the sheet before the image is used.
        p.end();
        snapshot("zeroroda_sheet", sheet, 6, BACKDROP);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below it.
QTEST_MAIN(TstZeroroda)
#include "tst_zeroroda.moc"
