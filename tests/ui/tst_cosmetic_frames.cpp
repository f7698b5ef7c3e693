/*
 * Checks the frames drawn around a portrait box and the animated backgrounds placed inside it,
 * mostly by reading back pixels. A typical test makes a box in a SceneTree, adds a style to it,
 * renders the box with its surroundings, and reads colours in box coordinates through at(), where
 * negative values lie outside the box. Animation is moved either by set_step() or by stepping the
 * tree's clock by hand, so nothing waits for real time. Motion::reduced is shared by the whole
 * program and is therefore changed only through ReducedMotion.
 */
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/cosmetic_art.h"

#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/control.h"
#include "engine/scene_tree.h"
#include "ui/motion.h"

#include <QPainter>
#include <QtTest>

namespace {
const QColor BACKDROP(20, 16, 40); // under the pictures written to be looked at

constexpr int MARGIN = 16; // screen pixels around the box in a rendered picture

// A plain box placed at (MARGIN, MARGIN) of the screen root, clipping like a portrait box.
engine::Control* make_box(engine::SceneTree& tree, QSizeF size) {
    auto* box = new engine::Control("Caja");
    // Clipping starts switched on so that tests can tell what happened to it: a frame that is
    // added must turn it off, and a rejected style must leave it on.
    box->set_clip_contents(true);
    box->set_size(size);
    box->setPos(MARGIN, MARGIN);
    tree.add_child(box);
    return box;
}

// The box and what surrounds it; pixel (0, 0) of the box is (MARGIN, MARGIN) of the picture.
QImage render(engine::SceneTree& tree, const engine::Control* box, int margin = MARGIN) {
    // Flushes first, so that changes still waiting in the tree are part of the picture.
    tree.flush();
    const QSizeF s = box->size();
    QImage img(int(s.width()) + 2 * margin, int(s.height()) + 2 * margin,
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The source rectangle starts at MARGIN - margin, which puts the box at (margin, margin) of
    // the picture for whatever margin is asked. With the default, a 32 x 34 box gives a 64 x 66
    // picture.
    tree.render(&p, QRectF(QPointF(), img.size()),
                QRectF(MARGIN - margin, MARGIN - margin, img.width(), img.height()));
    return img;
}

// The colour of box pixel (x, y), as straight RGBA.
QColor at(const QImage& img, int x, int y) {
    // Adds the fixed MARGIN, so it fits pictures rendered with the default margin. Coordinates
    // down to -MARGIN are valid.
    return img.pixelColor(x + MARGIN, y + MARGIN);
}

// The tolerance is for translucent pixels, which lose precision in a premultiplied image: at alpha
// 77 a red of 42 is stored as 13 and read back as 43. Alpha is not compared here, so tests check
// it separately.
bool same_rgb(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 &&
           qAbs(a.blue() - b.blue()) <= 2;
}

// Holds the global flag for one scope and restores it on every way out. Tests that need motion
// pass false explicitly, so they don't depend on the value the program started with.
struct ReducedMotion {
    explicit ReducedMotion(bool on) : _was(Motion::reduced) { Motion::reduced = on; }
    ~ReducedMotion() { Motion::reduced = _was; }
    bool _was;
};

} // namespace

class TstCosmeticFrames : public QObject {
    Q_OBJECT
private slots:
    void styles_match_catalogue() {
        QStringList marcos;
        for (const QString& id : Cosmetics::of_type("marco"))
            marcos << Cosmetics::value(id);
        QStringList styles = FrameDecor::STYLES();
        // Sorted on both sides, so the order of STYLES() is free but a missing, extra or repeated
        // style fails.
        marcos.sort();
        styles.sort();
        QCOMPARE(styles, marcos);
    }

    void neon_reaches_out() {
        engine::SceneTree tree;
        auto* box = make_box(tree, {32, 34});
        QVERIFY(CosmeticArt::add_frame(box, "neon", 1));
        // The frame draws outside the box, so adding it has to turn off the clipping that
        // make_box() set; otherwise the rings would be cut away.
        QVERIFY(!(box->flags() & QGraphicsItem::ItemClipsChildrenToShape));
        auto* frame = box->find<FrameDecor>("Marco");
        QVERIFY(frame);
        // The frame node is only as large as the box, although its drawing reaches beyond that.
        QCOMPARE(frame->size(), QSizeF(32, 34));
        QCOMPARE(frame->mouse_filter(), engine::Control::MouseFilter::Ignore);
        const QImage img = render(tree, box);
        // Outer ring 4 px out at 0.3.
        QVERIFY(same_rgb(at(img, -4, 10), QColor(0x2ac3de)));
        QVERIFY(qAbs(at(img, -4, 10).alphaF() - 0.3) < 0.02);
        QVERIFY(same_rgb(at(img, 10, -1), QColor(0xe0369e)));
        // The ring next to the box is fully opaque, unlike the faint outer one.
        QCOMPARE(at(img, 10, -1).alpha(), 255);
        QCOMPARE(at(img, 10, 0).alpha(), 0); // the box itself is left alone
        // Plus signs centred at (-3, -3) reach 5 px out.
        QCOMPARE(at(img, -3, -3), QColor(Qt::white));
        QVERIFY(at(img, -5, -3).alpha() > 200);
        QCOMPARE(at(img, -6, -3).alpha(), 0);
        QCOMPARE(at(img, -6, 10).alpha(), 0);
        // The opposite corner mirrors the first: the last box pixel is (31, 33), and three further
        // on is (34, 36), just as (-3, -3) is three before pixel 0.
        QCOMPARE(at(img, 32 + 2, 34 + 2), QColor(Qt::white));
        snapshot("frame_neon", img, 6, BACKDROP);
    }

    void flames_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("height");
        QTest::newRow("column 0") << 0 << 2;
        QTest::newRow("column 3") << 3 << 4;
    }
    void flames() {
        QFETCH(int, column);
        QFETCH(int, height);
        ReducedMotion motion(false);
        engine::SceneTree tree;
        auto* box = make_box(tree, {32, 34});
        QVERIFY(CosmeticArt::add_frame(box, "llamas", 1));
        const QImage img = render(tree, box);
        const int h = 34;
        // A flame is read upwards from row 35, two below the last box row: yellow, then orange,
        // then red. Height 4 covers rows 35 to 32 and leaves row 31 clear; height 2 has no red,
        // and row 33 is already clear.
        QVERIFY(same_rgb(at(img, column, h + 1), QColor(255, 230, 90)));
        QVERIFY(same_rgb(at(img, column, h), QColor(255, 150, 40)));
        for (int i = 2; i < height; ++i)
            QVERIFY(same_rgb(at(img, column, h + 1 - i), QColor(220, 60, 30)));
        QCOMPARE(at(img, column, h + 1 - height).alpha(), 0);
    }

    void stars_move_back_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("lit");
        QTest::newRow("step 0") << 0 << 0;
        // The lit star is (6 - step) mod 6, so step 1 goes from star 0 back to star 5 and step 2
        // to star 4.
        QTest::newRow("step 1") << 1 << 5;
        QTest::newRow("step 2") << 2 << 4;
    }
    void stars_move_back() {
        QFETCH(int, step);
        QFETCH(int, lit);
        ReducedMotion motion(false);
        engine::SceneTree tree;
        auto* box = make_box(tree, {32, 34});
        QVERIFY(CosmeticArt::add_frame(box, "estrellas", 1));
        box->find<FrameDecor>("Marco")->set_step(step);
        const QImage img = render(tree, box);
        // Each star's tip lies 3 px above its point.
        const QPoint points[6] = {{-1, -1}, {32, -1}, {-1, 34}, {32, 34}, {16, -1}, {16, 34}};
        for (int i = 0; i < 6; ++i) {
            const QColor tip = at(img, points[i].x(), points[i].y() - 3);
            QVERIFY2(same_rgb(tip, i == lit ? QColor(255, 250, 220) : QColor(255, 210, 60)),
                     qPrintable(QString::number(i)));
        }
    }

    void animation_follows_clock_and_motion_data() {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("steps");
        QTest::newRow("animated") << false << "arcade" << 3;
        QTest::newRow("reduced") << true << "arcade" << 0;
        QTest::newRow("static style") << false << "oro" << 0;
    }
    void animation_follows_clock_and_motion() {
        QFETCH(bool, reduced);
        QFETCH(QString, style);
        QFETCH(int, steps);
        // Set before the frame is added and kept until the clock has run, so the frame sees one
        // setting throughout.
        ReducedMotion motion(reduced);
        engine::SceneTree tree;
        auto* box = make_box(tree, {32, 34});
        QVERIFY(CosmeticArt::add_frame(box, style, 1));
        auto* frame = box->find<FrameDecor>("Marco");
        for (int i = 0; i < 60; ++i) // 0.6 s: three steps of 0.18 s
            tree.clock()->step(0.01);
        // An unanimated style stays at 0 even with motion on, and so does an animated one under
        // reduced motion.
        QCOMPARE(frame->step(), steps);
    }

    // Reduced motion draws the step-0 state whatever the counter says.
    void reduced_motion_draws_first_state() {
        engine::SceneTree tree;
        auto* box = make_box(tree, {32, 34});
        QVERIFY(CosmeticArt::add_frame(box, "estrellas", 1));
        // Step 1 would light star 5. With motion reduced, star 0 at (-1, -1) must be lit instead,
        // and its tip is the pixel (-1, -4) read below.
        box->find<FrameDecor>("Marco")->set_step(1);
        ReducedMotion motion(true);
        const QImage img = render(tree, box);
        QVERIFY(same_rgb(at(img, -1, -4), QColor(255, 250, 220)));
    }

    void scale_doubles_art_pixels() {
        engine::SceneTree tree;
        auto* box = make_box(tree, {30, 34}); // 15 x 17 art pixels at k = 2
        QVERIFY(CosmeticArt::add_frame(box, "oro", 2));
        const QImage img = render(tree, box);
        // Ring d 2 in dark gold: art pixel -2 covers screen pixels -4 and -3.
        for (int x : {-4, -3})
            QVERIFY(same_rgb(at(img, x, 12), QColor(150, 90, 10)));
        QVERIFY(same_rgb(at(img, -2, 12), QColor(230, 170, 40)));
        QVERIFY(same_rgb(at(img, 0, 12), QColor(255, 235, 140)));
        QVERIFY(same_rgb(at(img, 1, 12), QColor(255, 235, 140)));
        QCOMPARE(at(img, 2, 12).alpha(), 0);
    }

    // Frames and backgrounds have separate sets of names, so a valid name of one kind is unknown
    // to the other.
    void unknown_styles_add_nothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "marco"
                               << "no_such";
        QTest::newRow("background") << "fondo"
                                    << "no_such";
        QTest::newRow("background named like a frame") << "fondo"
                                                       << "neon";
        QTest::newRow("frame named like a background") << "marco"
                                                       << "luna";
        QTest::newRow("empty") << "marco"
                               << "";
    }
    void unknown_styles_add_nothing() {
        QFETCH(QString, kind);
        QFETCH(QString, style);
        engine::SceneTree tree;
        auto* box = make_box(tree, {32, 34});
        const bool added = kind == "marco" ? CosmeticArt::add_frame(box, style, 1)
                                           : CosmeticArt::add_background(box, style, 1, {2, 3});
        QVERIFY(!added);
        // A rejected style leaves the box as it was, with no child added and clipping still on.
        QVERIFY(box->childItems().isEmpty());
        QVERIFY(box->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    }

    void every_style_draws_around_the_box() {
        for (const QString& style : FrameDecor::STYLES()) {
            engine::SceneTree tree;
            auto* box = make_box(tree, {32, 34});
            QVERIFY(CosmeticArt::add_frame(box, style, 1));
            const QImage img = render(tree, box);
            int outside = 0;
            for (int y = -MARGIN; y < 34 + MARGIN; ++y)
                for (int x = -MARGIN; x < 32 + MARGIN; ++x)
                    if ((x < 0 || y < 0 || x >= 32 || y >= 34) && at(img, x, y).alpha() > 0)
                        ++outside;
            // For scale, a closed ring one pixel wide around this box has 2 x 32 + 2 x 34 + 4 =
            // 136 pixels, so a style with only a few stray marks outside would fail.
            QVERIFY2(outside > 100, qPrintable(style));
            snapshot("frame_" + style, img, 6, BACKDROP);
        }
    }

    void background_frames_data() {
        QTest::addColumn<QString>("style");
        for (const QString& id : Cosmetics::of_type("fondo"))
            QTest::newRow(qPrintable(id)) << Cosmetics::value(id);
    }
    void background_frames() {
        QFETCH(QString, style);
        const engine::SpriteFrames frames = CosmeticArt::background_frames(style);
        const QString anim = CosmeticArt::BACKGROUND_ANIMATION;
        QCOMPARE(frames.frame_count(anim), CosmeticArt::BACKGROUND_FRAMES);
        QCOMPARE(frames.animation_speed(anim), 4.0);
        QVERIFY(frames.animation_loop(anim));
        for (int i = 0; i < 4; ++i) {
            const QImage f = frames.frame_texture(anim, i);
            QCOMPARE(f.size(), QSize(30, 33));
            // Backgrounds are opaque pictures: the bust is drawn over them.
            QCOMPARE(f.pixelColor(0, 0).alpha(), 255);
            QCOMPARE(f.pixelColor(29, 32).alpha(), 255);
        }
        // QImage compares pixel content here, so the first two frames must really look different.
        // The cache keys below instead show that a second call shares the first call's images.
        QVERIFY(frames.frame_texture(anim, 0) != frames.frame_texture(anim, 1));
        QCOMPARE(CosmeticArt::background_frames(style).frame_texture(anim, 0).cacheKey(),
                 frames.frame_texture(anim, 0).cacheKey());
    }

    void missing_background_picture_has_no_frames() {
        const engine::SpriteFrames frames = CosmeticArt::background_frames("no_such_style");
        // The animation exists but holds no frames, so it can be asked for by name; callers must
        // check the count before they take a picture.
        QVERIFY(frames.has_animation(CosmeticArt::BACKGROUND_ANIMATION));
        QCOMPARE(frames.frame_count(CosmeticArt::BACKGROUND_ANIMATION), 0);
    }

    void background_placement_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QPointF>("portrait");
        QTest::addColumn<QPointF>("in_box");
        QTest::addColumn<bool>("reduced");
        // The sprite goes k pixels left of the portrait and 2k above it: (2, 3) at k = 2 becomes
        // (0, -1), and (2, 2) at k = 1 becomes (1, 0).
        QTest::newRow("scale 2") << 2 << QPointF(2, 3) << QPointF(0, -1) << false;
        QTest::newRow("scale 1") << 1 << QPointF(2, 2) << QPointF(1, 0) << false;
        QTest::newRow("reduced") << 1 << QPointF(2, 2) << QPointF(1, 0) << true;
    }
    void background_placement() {
        QFETCH(int, k);
        QFETCH(QPointF, portrait);
        QFETCH(QPointF, in_box);
        QFETCH(bool, reduced);
        ReducedMotion motion(reduced);
        engine::SceneTree tree;
        auto* box = make_box(tree, {28.0 + 4 * k, 30.0 + 4 * k});
        QVERIFY(CosmeticArt::add_background(box, "luna", k, portrait));
        auto* inner = box->find<engine::Control>("Fondo");
        QVERIFY(inner);
        tree.flush();
        // The inner control is inset by one screen pixel on each side whatever k is, and clips the
        // sprite so that the border of the box stays visible.
        QCOMPARE(inner->pos(), QPointF(1, 1));
        QCOMPARE(inner->size(), box->size() - QSizeF(2, 2));
        QVERIFY(inner->flags() & QGraphicsItem::ItemClipsChildrenToShape);
        QCOMPARE(inner->mouse_filter(), engine::Control::MouseFilter::Ignore);
        auto* sprite = inner->find<engine::AnimatedSprite>("Sprite");
        QVERIFY(sprite);
        // Mapped to the box because the sprite's parent is the inset control, whose own offset of
        // (1, 1) would otherwise be left out.
        QCOMPARE(sprite->mapToItem(box, QPointF(0, 0)), in_box);
        QCOMPARE(sprite->scale_xy(), QPointF(k, k));
        QCOMPARE(sprite->is_playing(), !reduced);
        QCOMPARE(sprite->frame(), 0);
        // 30 steps of 0.02 s make 0.6 s. At 4 frames a second each lasts 0.25 s, so the sprite is
        // on frame 2, or still on 0 with motion reduced.
        for (int i = 0; i < 30; ++i)
            tree.clock()->step(0.02);
        QCOMPARE(sprite->frame(), reduced ? 0 : 2);

        // Clipped to the box less its 1-px border.
        const QImage img = render(tree, box);
        QCOMPARE(at(img, 0, 5).alpha(), 0);
        QCOMPARE(at(img, 1, 5).alpha(), 255);
        QCOMPARE(at(img, int(box->size().width()) - 1, 5).alpha(), 0);
        snapshot(QString("background_luna_k%1").arg(k), img, 6, BACKDROP);
    }

    void renders_backgrounds() {
        use_snapshot_dir();
        const QStringList ids = Cosmetics::of_type("fondo");
        // One row per background and one column per frame. A 30 x 33 frame in a 34 x 37 cell has 2
        // clear pixels on every side.
        QImage board(4 * 34, ids.size() * 37, QImage::Format_ARGB32_Premultiplied);
        board.fill(QColor(20, 16, 40));
        QPainter p(&board);
        for (int r = 0; r < ids.size(); ++r) {
            const engine::SpriteFrames f = CosmeticArt::background_frames(Cosmetics::value(ids[r]));
            for (int i = 0; i < 4; ++i)
                p.drawImage(i * 34 + 2, r * 37 + 2,
                            f.frame_texture(CosmeticArt::BACKGROUND_ANIMATION, i));
        }
        p.end();
        snapshot("backgrounds", board, 4, BACKDROP);
    }
};

// Defines a main() of its own, so this must be built as a separate program from tst_cosmetic_art.
QTEST_MAIN(TstCosmeticFrames)
#include "tst_cosmetic_frames.moc"
