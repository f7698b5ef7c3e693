/*
 * Checks the group widget from the outside: how many figures it shows, who is cast, where
 * everything stands, what is painted behind and whether it animates. Most tests build a group
 * through one helper, which configures it, puts it in a scene tree and flushes, then read back its
 * sprites and child items or grab the tree as an image. Expected positions and colours are worked
 * out here by hand or by small colour helpers, and the skyline check replays the painter's random
 * draws. A global motion flag is shared by all tests and reset before each one.
 */
#include "core/rng.h"
#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/arte/icon_glyph.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_group.h"
#include "ui/motion.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

#include <cmath>

using engine::SceneTree;

namespace {

// The properties are set before the group enters the tree, because count and emblem no longer
// change the cast once it has been built. The flush comes last, so callers can read sprites and
// positions straight away. The tests never delete the returned pointer.
NetizenGroup* make_group(SceneTree& tree, QSizeF size, int count, const QString& emblem,
                         qint64 seed = 7, QColor accent = NetizenGroup::DEFAULT_ACCENT) {
    auto* group = new NetizenGroup(QStringLiteral("Grupo"));
    group->set_count(count);
    group->set_emblem(emblem);
    group->set_color_seed(seed);
    group->set_accent(accent);
    group->set_size(size);
    tree.add_child(group);
    tree.flush();
    return group;
}

QColor darkened(const QColor& c, double f) {
    return QColor::fromRgbF(c.redF() * (1 - f), c.greenF() * (1 - f), c.blueF() * (1 - f));
}

// Allows one step per channel, since blending in floating point and storing 8-bit pixels can round
// differently. Alpha is not compared.
bool close(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

} // namespace

// QtTest runs the private slots in order of declaration and feeds each slot the rows of its
// namesake ending in _data.
class TestNetizenGroup : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. A failing QVERIFY returns at once, so a
    // test that turned the flag on might never turn it off again.
    void init() { Motion::reduced = false; }
    void count_and_children_data();
    void count_and_children();
    void cast_follows_the_seed();
    void layout_data();
    void layout();
    void relayout_on_resize();
    void triangle_rows();
    void background();
    void accent_redraws();
    void reduced_motion_holds_still();
};

// The shown number is the request clamped to 2 to 4, except that the "vs" emblem always gives two,
// whatever was asked.
void TestNetizenGroup::count_and_children_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("emblem");
    QTest::addColumn<int>("shown");
    QTest::newRow("seven gives four") << 7 << "triangulo" << 4;
    QTest::newRow("one gives two") << 1 << "candado" << 2;
    QTest::newRow("negative gives two") << -3 << "triangulo" << 2;
    QTest::newRow("three") << 3 << "candado" << 3;
    QTest::newRow("vs forces two over four") << 4 << "vs" << 2;
    QTest::newRow("vs forces two over one") << 1 << "vs" << 2;
}

void TestNetizenGroup::count_and_children() {
    QFETCH(int, count);
    QFETCH(QString, emblem);
    QFETCH(int, shown);
    SceneTree tree;
    NetizenGroup* group = make_group(tree, QSizeF(200, 64), count, emblem);
    // The getter reports the number after clamping, not the one passed in.
    QCOMPARE(group->count(), shown);
    QCOMPARE(group->sprites().size(), shown);
    QCOMPARE(group->cast().size(), shown);
    // Children: the sprites (kept in cast order), then the emblem, which stacks in front.
    const QList<QGraphicsItem*> children = group->childItems();
    // childItems() is sorted by stacking order, so with a raised middle figure its order differs
    // from the cast's. That is why sprites are looked up with contains() and only the last child
    // is taken by position.
    QCOMPARE(children.size(), shown + 1);
    for (int i = 0; i < shown; ++i) {
        QVERIFY(children.contains(group->sprites()[i]));
        QCOMPARE(group->sprites()[i]->animation(), QString("descansar"));
        QCOMPARE(group->sprites()[i]->scale_xy(), QPointF(2, 2));
        QCOMPARE(group->sprites()[i]->sprite_frames().frame_texture("descansar", 0),
                 NetizenArt::frames(group->cast()[i]).frame_texture("descansar", 0));
    }
    QObject* last = children.last()->toGraphicsObject();
    QCOMPARE(last->objectName(), QString("Emblema"));
    if (emblem == "vs") {
        auto* label = qobject_cast<engine::Label*>(last);
        QVERIFY(label);
        QCOMPARE(label->text(), QString("VS"));
    } else if (emblem == "candado") {
        auto* glyph = qobject_cast<IconGlyph*>(last);
        QVERIFY(glyph);
        QCOMPARE(glyph->icon(), QString("candado"));
        QCOMPARE(glyph->size(), QSizeF(14, 14));
    } else {
        QVERIFY(qobject_cast<engine::Sprite*>(last));
    }
    // The middle one of three stands in front; the emblem is in front of everyone.
    for (int i = 0; i < shown; ++i)
        QVERIFY(children.last()->zValue() > group->sprites()[i]->zValue());
    if (shown == 3)
        QVERIFY(group->sprites()[1]->zValue() > group->sprites()[0]->zValue());
    // Later changes of the cast's properties have no effect.
    group->set_count(4);
    group->set_emblem("triangulo");
    // The new size forces another layout, which must move the existing children rather than build
    // a fifth figure or a second emblem.
    group->set_size(QSizeF(220, 64));
    tree.flush();
    QCOMPARE(group->sprites().size(), shown);
    QCOMPARE(group->childItems().size(), shown + 1);
}

void TestNetizenGroup::cast_follows_the_seed() {
    SceneTree tree;
    NetizenGroup* a = make_group(tree, QSizeF(200, 64), 4, "triangulo", 42);
    NetizenGroup* b = make_group(tree, QSizeF(120, 50), 4, "candado", 42);
    // Size and emblem differ between the two groups, so equal casts show that only seed and count
    // matter here.
    QCOMPARE(a->cast(), b->cast());
    QCOMPARE(a->cast(), NetizenArt::variety(4, 42));
    NetizenGroup* c = make_group(tree, QSizeF(200, 64), 4, "triangulo", 43);
    QVERIFY(c->cast() != a->cast());
    // Unseeded casts usually differ: over a few tries at least two differ.
    QSet<QString> seen;
    // A seed of -1 asks for an unseeded cast. Joining the names makes the order count too, and the
    // check fails only if all six casts come out identical.
    for (int i = 0; i < 6; ++i)
        seen.insert(make_group(tree, QSizeF(200, 64), 3, "triangulo", -1)->cast().join(','));
    QVERIFY(seen.size() > 1);
}

// Sprite positions are top-left corners of figures 32 px wide, so x is the card's middle plus the
// slot offset minus 16: for three in 200 px, 100 - 36 - 16 = 48. Figures right of the middle are
// mirrored, and a figure exactly in the middle is not.
void TestNetizenGroup::layout_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("emblem");
    QTest::addColumn<QList<QPointF>>("places");
    QTest::addColumn<QList<bool>>("mirrored");
    QTest::addColumn<QPointF>("emblem_at");
    // Three in 200 px: spacing 36; feet 64 - 42 = 22; the sides 4 px higher.
    QTest::newRow("three, 200 wide")
        << QSizeF(200, 64) << 3 << "triangulo" << QList<QPointF>{{48, 18}, {84, 22}, {120, 18}}
        << QList<bool>{false, false, true} << QPointF(93, 12);
    // Two: slots of +-0.8 at spacing 30, same height, VS at chest height.
    QTest::newRow("vs, 200 wide") << QSizeF(200, 64) << 2 << "vs"
                                  << QList<QPointF>{{60, 22}, {108, 22}} << QList<bool>{false, true}
                                  << QPointF(91, 32);
    // Four in 100 px: spacing 100 / 4.5; x 0.67, 22.9, 45.1, 67.3 snapped to even numbers.
    QTest::newRow("four, 100 wide") << QSizeF(100, 60) << 4 << "candado"
                                    << QList<QPointF>{{0, 14}, {22, 18}, {46, 18}, {68, 14}}
                                    << QList<bool>{false, false, true, true} << QPointF(43, 8);
    // Three in a narrow card: spacing 90 / 3.5 = 25.7; odd heights snap too.
    QTest::newRow("three, 90 by 55")
        << QSizeF(90, 55) << 3 << "candado" << QList<QPointF>{{4, 10}, {30, 14}, {54, 10}}
        << QList<bool>{false, false, true} << QPointF(39, 4);
}

void TestNetizenGroup::layout() {
    QFETCH(QSizeF, size);
    QFETCH(int, count);
    QFETCH(QString, emblem);
    QFETCH(QList<QPointF>, places);
    QFETCH(QList<bool>, mirrored);
    QFETCH(QPointF, emblem_at);
    SceneTree tree;
    NetizenGroup* group = make_group(tree, size, count, emblem);
    QCOMPARE(group->sprites().size(), places.size());
    for (int i = 0; i < places.size(); ++i) {
        QCOMPARE(group->sprites()[i]->pos(), places[i]);
        QCOMPARE(group->sprites()[i]->is_flipped_h(), mirrored[i]);
    }
    // The emblem follows the snapped figures: in the 90 by 55 card the middle one is centred at 30
    // + 16 = 46, and 46 - 7 gives 39, where half the card width would give 38.
    QCOMPARE(group->find_node("Emblema")->pos(), emblem_at);
    QVERIFY(group->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    QCOMPARE(group->mouse_filter(), engine::Control::MouseFilter::Ignore);
    snapshot(QStringLiteral("group_") + QTest::currentDataTag(), tree.grab(size.toSize()), 4);
}

void TestNetizenGroup::relayout_on_resize() {
    SceneTree tree;
    NetizenGroup* group = make_group(tree, QSizeF(200, 64), 3, "triangulo");
    group->set_size(QSizeF(300, 80));
    tree.flush();
    // W/2 = 150: 150 - 36 - 16 = 98; feet 80 - 42 = 38.
    QCOMPARE(group->sprites()[0]->pos(), QPointF(98, 34));
    QCOMPARE(group->sprites()[1]->pos(), QPointF(134, 38));
    QCOMPARE(group->find_node("Emblema")->pos(), QPointF(143, 28));
}

void TestNetizenGroup::triangle_rows() {
    const QColor light(250, 240, 200), dark(20, 30, 40);
    const QImage t = NetizenGroup::triangle(light, dark);
    QCOMPARE(t.size(), QSize(15, 14));
    // Row y is 2 * ceil(y / 2) + 1 pixels wide, so row 6 has 7 and row 13 has 15. The second table
    // counts the dark pixels inside, which leave a light border all round.
    const int widths[14] = {1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15};
    const int marks[14] = {0, 0, 0, 0, 0, 0, 1, 3, 3, 5, 5, 7, 0, 0};
    for (int y = 0; y < 14; ++y) {
        int filled = 0, inner = 0;
        for (int x = 0; x < 15; ++x) {
            const QRgb px = t.pixel(x, y);
            filled += qAlpha(px) > 0;
            inner += px == dark.rgba();
            // Centred: symmetric about column 7.
            QCOMPARE(qAlpha(px), qAlpha(t.pixel(14 - x, y)));
        }
        QCOMPARE(filled, widths[y]);
        QCOMPARE(inner, marks[y]);
    }
    QCOMPARE(t.pixel(7, 0), light.rgba());
    QCOMPARE(t.pixel(7, 6), dark.rgba());
}

void TestNetizenGroup::background() {
    SceneTree tree;
    const QColor accent = NetizenGroup::DEFAULT_ACCENT;
    // Two netizens in a 96 x 64 card stand from x = 8 to 40 and from x = 56 to 88; the
    // triangle sits at (41, 12), above the tallest building.
    make_group(tree, QSizeF(96, 64), 2, "triangulo");
    const QImage shot = tree.grab(QSize(96, 64));
    snapshot("group_background_96x64", shot, 4);
    // The top band is the accent darkened by 0.85; the ground the accent darkened by 0.3.
    QVERIFY(close(shot.pixelColor(94, 0), darkened(accent, 0.85)));
    QVERIFY(close(shot.pixelColor(94, 9), darkened(accent, 0.85)));
    QVERIFY(close(shot.pixelColor(0, 63), darkened(accent, 0.3)));
    QVERIFY(close(shot.pixelColor(95, 62), darkened(accent, 0.3)));
    // Band i starts at floor(64 i / 6) (0, 10, 21, 32) and is 12 rows high: later bands cover.
    const QColor top = darkened(accent, 0.85), low = darkened(accent, 0.6);
    // Band i uses t = i / 6, so the blend starts at the top colour and stops short of the low one.
    auto band = [&](double t) {
        return QColor::fromRgbF(top.redF() + (low.redF() - top.redF()) * t,
                                top.greenF() + (low.greenF() - top.greenF()) * t,
                                top.blueF() + (low.blueF() - top.blueF()) * t);
    };
    // Row 11 lies in both band 0 (rows 0 to 11) and band 1 (from row 10), so it proves that the
    // later band wins.
    QVERIFY(close(shot.pixelColor(94, 11), band(1 / 6.0)));
    QVERIFY(close(shot.pixelColor(94, 22), band(2 / 6.0)));
    QVERIFY(!close(shot.pixelColor(94, 22), band(1 / 6.0)));
    // The skyline from its seeded generator: buildings with 2-px gaps, drawn until x reaches 96.
    Rng rng(11);
    const QColor building = darkened(accent, 0.72);
    int x = 0, buildings = 0;
    while (x < 96) {
        const int bw = 2 * static_cast<int>(rng.randi_range(5, 11));
        const int bh = 2 * static_cast<int>(rng.randi_range(6, 16));
        const int row = 64 - 3; // above the ground line
        // Pixels behind the two figures are skipped, since the sprites may cover the skyline
        // there.
        auto free_of_figures = [](int px) { return px < 8 || (px >= 40 && px < 56) || px >= 88; };
        for (int px = x; px < qMin(x + bw, 96); ++px) {
            if (!free_of_figures(px))
                continue;
            const bool in_block = px < x + bw - 2;
            // Checks both ways: block columns must have the building colour, and the last two
            // columns of each width, the gap, must not.
            QCOMPARE(close(shot.pixelColor(px, row), building), in_block);
            // The block's top row (windows start 4 rows lower).
            if (in_block)
                QVERIFY(close(shot.pixelColor(px, 64 - bh), building));
        }
        // The values are thrown away, but drawing them keeps the generator in step. A building 12
        // high takes one draw (row 56), one 32 high takes five (36 to 60).
        for (int wy = 64 - bh + 4; wy < 62; wy += 6)
            rng.randf();
        x += bw;
        ++buildings;
    }
    // The widest buildings would fill 96 px with five, so this bound rests on the seed as well as
    // on the ranges.
    QVERIFY(buildings >= 6);
}

void TestNetizenGroup::accent_redraws() {
    SceneTree tree;
    NetizenGroup* group = make_group(tree, QSizeF(96, 64), 2, "vs");
    const QColor before = tree.grab(QSize(96, 64)).pixelColor(95, 0);
    const QColor red = ArtPalette::c("rojo_3");
    // Nothing but the accent changes, so the new sky and ground colours must come from a repaint
    // without a resize.
    group->set_accent(red);
    tree.flush();
    const QImage after = tree.grab(QSize(96, 64));
    QVERIFY(!close(after.pixelColor(95, 0), before));
    QVERIFY(close(after.pixelColor(95, 0), darkened(red, 0.85)));
    QVERIFY(close(after.pixelColor(95, 63), darkened(red, 0.3)));
    snapshot("group_accent_red", after, 4);
}

void TestNetizenGroup::reduced_motion_holds_still() {
    // Set before the group is built, so that its sprites start out under reduced motion. The
    // second group gets its own tree after the flag is cleared, as a control showing that sprites
    // do play otherwise.
    Motion::reduced = true;
    SceneTree tree;
    NetizenGroup* group = make_group(tree, QSizeF(200, 64), 3, "triangulo");
    for (engine::AnimatedSprite* s : group->sprites()) {
        QVERIFY(!s->is_playing());
        QCOMPARE(s->frame(), 0);
    }
    Motion::reduced = false;
    SceneTree moving;
    NetizenGroup* live = make_group(moving, QSizeF(200, 64), 3, "triangulo");
    for (engine::AnimatedSprite* s : live->sprites())
        QVERIFY(s->is_playing());
    snapshot("group_triangulo_200x64", moving.grab(QSize(200, 64)), 4);
}

// Supplies main() with the application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestNetizenGroup)
#include "tst_netizen_group.moc"
