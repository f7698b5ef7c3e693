/*
 * Paints the plaza's pictures and checks them against the palette, mostly pixel by pixel. Painters
 * are passed as functions, so a picture is made while its test runs and can be made again to prove
 * that it comes out the same. Single pixels are read back as palette names, which makes a failure
 * readable, and functions that draw into a given image get a small canvas prepared here. Many
 * expected colours are recomputed from the shape's own formula, so changing a shape means changing
 * the numbers here too. Some results are also handed to the snapshot helper for looking at.
 */
#include "core/rng.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "engine/animated_sprite.h" // avatar.h needs it complete
#include "ui/arte/avatar.h"
#include "ui/arte/plaza_art.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

using Painter = std::function<QImage()>;

const QColor BACKDROP(0x8a, 0x84, 0xa8); // under the pictures written to be looked at

// Turns a pixel into text for comparison: empty for a clear pixel, the palette name for an exact
// match including alpha, otherwise the colour as #AARRGGBB. If two names shared one colour, the
// first in the palette's order would be returned. The point must lie inside the image.
QString name_at(const QImage& image, int x, int y) {
    const QRgb px = image.pixel(x, y);
    if (qAlpha(px) == 0)
        return {};
    const auto& colors = ArtPalette::COLORS();
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it)
        if (it.value().rgba() == px)
            return it.key();
    return QColor::fromRgba(px).name(QColor::HexArgb);
}

// A new QImage holds undefined pixels, so the fill is required. The format matches the one the
// pictures are expected to have, because QImage equality also compares formats.
QImage blank(int w, int h, const QColor& fill = Qt::transparent) {
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(fill);
    return image;
}

bool has_noche(const QImage& image) {
    const QRgb ink = ArtPalette::c("noche").rgba();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ink)
                return true;
    return false;
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// added there. Renaming one without the other leaves QFETCH with nothing to fetch.
class TestPlazaArt : public QObject {
    Q_OBJECT
private slots:
    void props_data();
    void props();
    void tone_fallbacks_data();
    void tone_fallbacks();
    void box_px_tint_clip_data();
    void box_px_tint_clip();
    void tint_composites();
    void light_pool_bands_data();
    void light_pool_bands();
    void oval_and_outline();
    void cabinet_icon_data();
    void cabinet_icon();
    void bench_legs_data();
    void bench_legs();
    void frames_cycle_data();
    void frames_cycle();
    void fountain_and_portal_pixels();
    void bulbs_swap_data();
    void bulbs_swap();
    void garland_wire();
    void carpet_rug();
    void small_pictures();
    void booth_states();
    void tree_data();
    void tree();
};

void TestPlazaArt::props_data() {
    QTest::addColumn<Painter>("paint");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("outlined");
    // The typed parameters turn each lambda into a Painter and each braced pair into a QSize
    // before they are streamed. Qt Test requires the streamed type to match the column's type.
    auto row = [](const char* name, Painter paint, QSize size, bool outlined) {
        QTest::newRow(name) << paint << size << outlined;
    };
    row("cabinet_lit", [] { return PlazaArt::cabinet("atrapa", "cian", true); }, {24, 40}, true);
    row("cabinet_unlit", [] { return PlazaArt::cabinet("esquiva", "magenta", false); }, {24, 40},
        true);
    row("cabinet_dorado", [] { return PlazaArt::cabinet("comedatos", "dorado", true); }, {24, 40},
        true);
    row("lamp", [] { return PlazaArt::lamp(); }, {11, 46}, true);
    row("bench", [] { return PlazaArt::bench(); }, {34, 13}, true);
    row("bench_wide", [] { return PlazaArt::bench(56); }, {56, 13}, true);
    row("kiosk", [] { return PlazaArt::kiosk(); }, {44, 36}, true);
    // False in the last field means that colour may lie directly against clear pixels, so the
    // outline check is skipped for this picture.
    row("fountain_0", [] { return PlazaArt::fountain(0); }, {84, 34}, false);
    row("fountain_1", [] { return PlazaArt::fountain(1); }, {84, 34}, false);
    row("portal_0", [] { return PlazaArt::portal(0); }, {64, 84}, false);
    row("portal_1", [] { return PlazaArt::portal(1); }, {64, 84}, false);
    row("bulbs_on", [] { return PlazaArt::bulbs(117, 25, true); }, {117, 25}, false);
    // The wire runs from x = 0 to x = 60 with both ends included, which makes the image 61 wide.
    // The 12 rows leave room under a sag of 8 for the hanging bulbs.
    row("garland", [] { return PlazaArt::garland(60, 8, 0); }, {61, 12}, false);
    row("drone_on", [] { return PlazaArt::drone(true); }, {17, 12}, true);
    row("drone_off", [] { return PlazaArt::drone(false); }, {17, 12}, true);
    row("sign_board", [] { return PlazaArt::sign_board(48, "cian"); }, {48, 30}, false);
    row("pine_0", [] { return PlazaArt::pine(0); }, {36, 60}, true);
    row("pine_1", [] { return PlazaArt::pine(1); }, {36, 60}, true);
    row("snack_cafe", [] { return PlazaArt::snack("cafe"); }, {9, 8}, true);
    row("snack_helado", [] { return PlazaArt::snack("helado"); }, {9, 8}, true);
    row("snack_pizza", [] { return PlazaArt::snack("pizza"); }, {9, 8}, true);
    row("coin", [] { return PlazaArt::coin(); }, {4, 4}, false);
    row("tree_verde", [] { return PlazaArt::tree("verde"); }, {34, 54}, true);
    row("tree_magenta", [] { return PlazaArt::tree("magenta"); }, {34, 54}, true);
    row("tree_dorado", [] { return PlazaArt::tree("dorado"); }, {34, 54}, true);
    row("snowman", [] { return PlazaArt::snowman(); }, {24, 34}, true);
    row("booth", [] { return PlazaArt::booth(false); }, {30, 62}, true);
    row("booth_unlit", [] { return PlazaArt::booth(false, false); }, {30, 62}, true);
    row("booth_navidad", [] { return PlazaArt::booth(true); }, {30, 62}, true);
    row("booth_navidad_unlit", [] { return PlazaArt::booth(true, false); }, {30, 62}, true);
    row("gift", [] { return PlazaArt::gift(); }, {16, 15}, true);
    row("gift_open", [] { return PlazaArt::gift(true); }, {16, 15}, true);
    row("oval", [] { return PlazaArt::oval(14, 6, ArtPalette::c("noche")); }, {14, 6}, false);
}

void TestPlazaArt::props() {
    QFETCH(Painter, paint);
    QFETCH(QSize, size);
    QFETCH(bool, outlined);
    const QImage image = paint();
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
    QCOMPARE(PlazaArt::BOOTH_SIZE, QSize(30, 62));
    // Transparent where nothing is painted, and painted somewhere.
    int clear = 0, opaque = 0;
    // The conditional yields one of the two counters itself, so the increment lands on the chosen
    // one. Faint pixels with any alpha above zero count as opaque here.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            (qAlpha(image.pixel(x, y)) == 0 ? clear : opaque)++;
    QVERIFY(opaque > 0);
    // Among the rows only the coin, 4 pixels wide, is excused from this check.
    if (size.width() > 4)
        QVERIFY(clear > 0);
    if (outlined) {
        // Outlined: no clear pixel touches a coloured one; the outline sits between them.
        const QRgb ink = ArtPalette::c("noche").rgba();
        // Neighbours outside the image count as not coloured, so clear pixels along the border can
        // be tested like the others. The ink itself is not a colour here, since it is allowed to
        // touch clear pixels.
        auto coloured = [&](int x, int y) {
            return image.valid(x, y) && qAlpha(image.pixel(x, y)) > 0 && image.pixel(x, y) != ink;
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 0)
                    QVERIFY2(!coloured(x - 1, y) && !coloured(x + 1, y) && !coloured(x, y - 1) &&
                                 !coloured(x, y + 1),
                             qPrintable(QString("clear pixel %1,%2 touches colour").arg(x).arg(y)));
        QVERIFY(has_noche(image));
    }
    // Each call paints a fresh, equal image.
    const QImage again = paint();
    // Equal pixels with different cache keys mean that the painter is repeatable and yet hands out
    // a separate image, not a shared copy of an earlier one.
    QCOMPARE(again, image);
    QVERIFY(again.cacheKey() != image.cacheKey());
    // The row's name becomes part of the picture's name, so rows need names that are distinct and
    // usable in a file name.
    snapshot(QStringLiteral("plaza_") + QTest::currentDataTag(), image, 4, BACKDROP);
}

// The rows pin the order in which a missing level is replaced: the level itself, then one below,
// one above, two below, two above, and metal_1 when none of these exists. For "verde" 9 that means
// trying 9, 8, 10, 7 and 11 before giving up.
void TestPlazaArt::tone_fallbacks_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "cian" << 1 << "cian_1";
    QTest::newRow("level - 1 first") << "cian" << 3 << "cian_2";
    QTest::newRow("then level - 2") << "cian" << 4 << "cian_2";
    QTest::newRow("magenta 4") << "magenta" << 4 << "magenta_2";
    QTest::newRow("rojo 4 exists") << "rojo" << 4 << "rojo_4";
    QTest::newRow("level + 1 before level - 2") << "rojo" << 0 << "rojo_1";
    QTest::newRow("level + 2 last") << "dorado" << -1 << "dorado_1";
    QTest::newRow("lima 3 falls to lima_2") << "lima" << 3 << "lima_2";
    QTest::newRow("cian 0") << "cian" << 0 << "cian_0";
    QTest::newRow("no levels at all") << "noche" << 1 << "metal_1";
    QTest::newRow("far beyond") << "verde" << 9 << "metal_1";
    QTest::newRow("unknown family") << "plata" << 2 << "metal_1";
}

void TestPlazaArt::tone_fallbacks() {
    QFETCH(QString, family);
    QFETCH(int, level);
    QFETCH(QString, expected);
    // Colours are compared, not names, so two names with the same colour would not be told apart.
    QCOMPARE(PlazaArt::tone(family, level), ArtPalette::c(expected));
    QCOMPARE(PlazaArt::c(expected), ArtPalette::c(expected));
}

// QRect serves only as a carrier for four numbers. Its width() and height() return what was passed
// in, even zero or less, so corners such as (2, 3) to (4, 5) survive unchanged. That box covers 3
// by 3 pixels, hence 9.
void TestPlazaArt::box_px_tint_clip_data() {
    QTest::addColumn<QRect>("corners"); // x0, y0 as position; x1, y1 as width and height fields
    QTest::addColumn<int>("painted");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    // box(x0, y0, x1, y1) on a 10 x 8 image.
    QTest::newRow("both ends included") << QRect(2, 3, 4, 5) << 9 << QPoint(4, 5) << QPoint(5, 5);
    QTest::newRow("single pixel") << QRect(0, 0, 0, 0) << 1 << QPoint(0, 0) << QPoint(1, 0);
    // Only columns 8 and 9 and rows 6 and 7 exist in the 10 by 8 image, which leaves 4 pixels of
    // the box.
    QTest::newRow("cut at the right and bottom")
        << QRect(8, 6, 20, 20) << 4 << QPoint(9, 7) << QPoint(7, 7);
    // From (-5, -5) to (1, 0) only columns 0 and 1 of row 0 are inside the image, so 2 pixels are
    // painted.
    QTest::newRow("cut at the left and top")
        << QRect(-5, -5, 1, 0) << 2 << QPoint(1, 0) << QPoint(2, 0);
    // An inside point of (-1, -1) says that there is no painted pixel to look at. The outside
    // point is in the last column, right next to where the box begins.
    QTest::newRow("wholly outside") << QRect(10, 0, 12, 3) << 0 << QPoint(-1, -1) << QPoint(9, 0);
    QTest::newRow("reversed ends paint nothing")
        << QRect(5, 5, 2, 2) << 0 << QPoint(-1, -1) << QPoint(3, 3);
}

void TestPlazaArt::box_px_tint_clip() {
    QFETCH(QRect, corners);
    QFETCH(int, painted);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    QImage image = blank(10, 8);
    const QColor red = ArtPalette::c("rojo_3");
    PlazaArt::box(image, corners.x(), corners.y(), corners.width(), corners.height(), red);
    int count = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            count += image.pixel(x, y) == red.rgba();
    QCOMPARE(count, painted);
    if (inside.x() >= 0)
        QCOMPARE(image.pixel(inside), red.rgba());
    QCOMPARE(qAlpha(image.pixel(outside)), 0);

    // px and tint outside the image paint nothing (and do not crash).
    QImage other = blank(4, 4);
    // One step past each of the four edges of the 4 by 4 image, where a bounds check that is off
    // by one would first show.
    for (const QPoint& p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, -1), QPoint(0, 4)}) {
        PlazaArt::px(other, p.x(), p.y(), red);
        PlazaArt::tint(other, p.x(), p.y(), red);
    }
    QCOMPARE(other, blank(4, 4));
    // The last valid pixel must still be painted, so the bounds check may not be too strict
    // either.
    PlazaArt::px(other, 3, 3, red);
    QCOMPARE(other.pixel(3, 3), red.rgba());
}

void TestPlazaArt::tint_composites() {
    QImage image = blank(3, 1, QColor(0, 0, 0));
    // White at alpha 128 over black gives about 255 * 128 / 255 = 128 in each channel. The
    // tolerance of 1 allows for rounding, and the opaque background has to stay opaque.
    PlazaArt::tint(image, 0, 0, QColor(255, 255, 255, 128));
    const QColor half = QColor::fromRgba(image.pixel(0, 0));
    QVERIFY(std::abs(half.red() - 128) <= 1);
    QCOMPARE(half.alpha(), 255);
    // Over a clear pixel the colour keeps its own alpha.
    QImage clear = blank(1, 1);
    PlazaArt::tint(clear, 0, 0, QColor(240, 64, 80, 153));
    const QColor over = QColor::fromRgba(clear.pixel(0, 0));
    QCOMPARE(over.red(), 240);
    QVERIFY(std::abs(over.alpha() - 153) <= 1);
    // A fully transparent colour changes nothing.
    PlazaArt::tint(image, 1, 0, QColor(255, 0, 0, 0));
    // The first tint touched pixel 0 only, so pixel 1 is still the plain black of the canvas and
    // must remain exactly that.
    QCOMPARE(image.pixel(1, 0), qRgba(0, 0, 0, 255));
}

// The light falls in three flat steps instead of a smooth fade, and the rows sit on both sides of
// each change. At (25, 9), d is 0.55^2 + 0.1^2 = 0.3125, already in the second step, while (24, 9)
// with 0.2125 is still in the first.
void TestPlazaArt::light_pool_bands_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<double>("strength");
    QTest::addColumn<double>("alpha"); // of white over black; 0 for untouched
    // Centre (20, 10), rx 10, ry 5: d = ((x + 0.5 - 20) / 10)^2 + ((y + 0.5 - 10) / 5)^2.
    QTest::newRow("middle, d 0.0125") << QPoint(19, 9) << 1.0 << 0.2;
    QTest::newRow("inner step, d 0.2125") << QPoint(24, 9) << 1.0 << 0.2;
    QTest::newRow("second step, d 0.3125") << QPoint(25, 9) << 1.0 << 0.13;
    QTest::newRow("second step, d 0.5725") << QPoint(27, 9) << 1.0 << 0.13;
    QTest::newRow("outer step, d 0.7325") << QPoint(28, 9) << 1.0 << 0.07;
    QTest::newRow("outer step, d 0.9225") << QPoint(29, 9) << 1.0 << 0.07;
    QTest::newRow("beyond, d 1.1025") << QPoint(30, 9) << 1.0 << 0.0;
    QTest::newRow("vertical, d 0.4925") << QPoint(19, 13) << 1.0 << 0.13;
    QTest::newRow("vertical, d 0.8125") << QPoint(19, 14) << 1.0 << 0.07;
    // Strength multiplies the step's alpha: 0.2 at strength 2 gives 0.4, a red of 102 over black.
    QTest::newRow("strength scales") << QPoint(19, 9) << 2.0 << 0.4;
    QTest::newRow("strength scales the outer step") << QPoint(28, 9) << 0.5 << 0.035;
    QTest::newRow("strength zero") << QPoint(19, 9) << 0.0 << 0.0;
}

void TestPlazaArt::light_pool_bands() {
    QFETCH(QPoint, at);
    QFETCH(double, strength);
    QFETCH(double, alpha);
    QImage image = blank(40, 20, QColor(0, 0, 0));
    PlazaArt::light_pool(image, QPointF(20, 10), 10, 5, QColor(255, 255, 255), strength);
    const int red = qRed(image.pixel(at));
    // The expected value is seldom whole, for example 0.13 * 255 = 33.15, so a difference of up to
    // 1 is accepted.
    QVERIFY2(std::abs(red - alpha * 255) <= 1.0,
             qPrintable(QString("red %1, expected %2").arg(red).arg(alpha * 255)));
    QCOMPARE(qAlpha(image.pixel(at)), 255);
    // Nothing outside the ellipse changes.
    QCOMPARE(image.pixel(9, 10), qRgba(0, 0, 0, 255));
    QCOMPARE(image.pixel(20, 15), qRgba(0, 0, 0, 255));
    // Pools at the image's corner are clipped to it; over a clear image the light keeps its alpha.
    QImage clear = blank(4, 4);
    // Three quarters of this pool lie outside the image. Pixel (0, 0) has d of about 0.06 and gets
    // the inner step, while (3, 3) has about 2.7 and stays clear. The row's strength applies here
    // too, so strength 2 expects an alpha of 102.
    PlazaArt::light_pool(clear, QPointF(0, 0), 3, 3, QColor(255, 255, 255), strength);
    QCOMPARE(qAlpha(clear.pixel(0, 0)), qRound(0.2 * strength * 255));
    QCOMPARE(qAlpha(clear.pixel(3, 3)), 0);
}

// The oval is tested at pixel centres. For the 8 by 4 one, (0, 0) gives 0.766 + 0.563 = 1.33 and
// stays clear, while (0, 1) gives 0.766 + 0.063 = 0.83 and is painted.
void TestPlazaArt::oval_and_outline() {
    const QColor ink = ArtPalette::c("noche");
    const QImage o = PlazaArt::oval(8, 4, ink);
    // ((x + 0.5 - 4) / 4)^2 + ((y + 0.5 - 2) / 2)^2 <= 1
    QCOMPARE(qAlpha(o.pixel(0, 0)), 0);
    QCOMPARE(o.pixel(0, 1), ink.rgba());
    QCOMPARE(o.pixel(4, 0), ink.rgba());
    QCOMPARE(qAlpha(o.pixel(7, 3)), 0);
    QCOMPARE(o.pixel(7, 2), ink.rgba());

    // Outline: a clear pixel with an opaque side neighbour becomes noche; diagonals do not count.
    QImage shape = blank(5, 5);
    shape.setPixel(2, 2, qRgba(255, 0, 0, 255));
    shape.setPixel(4, 0, qRgba(0, 255, 0, 10)); // faint but not clear, at the corner
    const QImage out = PlazaArt::outline(shape);
    // Four of these surround the red pixel. The faint corner pixel adds just two, as its other
    // neighbours would be outside the image.
    for (const QPoint& p : {QPoint(1, 2), QPoint(3, 2), QPoint(2, 1), QPoint(2, 3), QPoint(3, 0),
                            QPoint(4, 1)})
        QCOMPARE(out.pixel(p), ink.rgba());
    QCOMPARE(qAlpha(out.pixel(1, 1)), 0);
    QCOMPARE(out.pixel(2, 2), qRgba(255, 0, 0, 255));
    // The outline goes around the pixel and leaves its weak alpha alone, neither strengthened nor
    // covered.
    QCOMPARE(out.pixel(4, 0), qRgba(0, 255, 0, 10));
    QCOMPARE(out.size(), shape.size());
    // The source is left as it was, and the outline comes from the source alone (no growing).
    QCOMPARE(qAlpha(shape.pixel(1, 2)), 0);
    // Pixel (1, 2) has become ink in the result. If the pass read its own output, (0, 2) would
    // become ink as well and the line would keep spreading.
    QCOMPARE(qAlpha(out.pixel(0, 2)), 0);
    // A shape filling the image has nothing to outline.
    const QImage full = blank(3, 3, QColor(255, 0, 0));
    // The outline is drawn on clear pixels inside the image and never enlarges it, so a shape
    // needs a clear margin of one pixel to be outlined on all sides.
    QCOMPARE(PlazaArt::outline(full), full);
}

void TestPlazaArt::cabinet_icon_data() {
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("icon");
    for (const char* id : {"corredor", "desencripta", "atrapa", "comedatos", "esquiva"})
        QTest::newRow(id) << QString(id) << QString(id);
    QTest::newRow("unknown game shows corredor") << "ajedrez" << "corredor";
}

void TestPlazaArt::cabinet_icon() {
    QFETCH(QString, game);
    QFETCH(QString, icon);
    QCOMPARE(PlazaArt::ICONS.size(), 5);
    const QStringList rows = PlazaArt::ICONS.value(icon);
    // A missing icon yields an empty list, and this check stops the test before rows[y][x] could
    // index into it.
    QCOMPARE(rows.size(), 5);
    for (const QString& r : rows)
        QCOMPARE(r.size(), 6);
    for (bool lit : {true, false}) {
        const QImage image = PlazaArt::cabinet(game, "cian", lit);
        // The icon sits one pixel further right on a lit screen. Its cells map one to one to
        // pixels, so when lit they cover x from 8 to 13 and y from 13 to 17.
        const int left = lit ? 8 : 7;
        // For cian both levels fall back to cian_2, as the tone rows show, so the two states use
        // the same ink in this test and differ in position.
        const QColor ink = PlazaArt::tone("cian", lit ? 4 : 3);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool on = image.pixel(left + x, 13 + y) == ink.rgba();
                // The check works both ways: a marked cell must have the ink, and an unmarked cell
                // must have some other colour.
                QVERIFY2(on == (rows[y][x] == QLatin1Char('#')),
                         qPrintable(QString("lit %1 cell %2,%3").arg(lit).arg(x).arg(y)));
            }
        }
        QCOMPARE(name_at(image, 5, 11), QString("luna")); // glare
    }
    // Lit and unlit differ in the marquee's panel.
    QCOMPARE(name_at(PlazaArt::cabinet(game, "cian", true), 10, 4), QString("luna"));
    QCOMPARE(name_at(PlazaArt::cabinet(game, "cian", false), 10, 4), QString("cian_2"));
}

// The rows 40 and 41 fix the width at which a third leg appears.
void TestPlazaArt::bench_legs_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("legs");
    QTest::newRow("default") << 34 << 2;
    QTest::newRow("40 has two") << 40 << 2;
    QTest::newRow("41 has three") << 41 << 3;
    QTest::newRow("64 has three") << 64 << 3;
}

void TestPlazaArt::bench_legs() {
    QFETCH(int, width);
    QFETCH(int, legs);
    const QImage image = PlazaArt::bench(width);
    QCOMPARE(image.size(), QSize(width, 13));
    // Count runs of metal on the row under the seat.
    int runs = 0;
    bool in_leg = false;
    for (int x = 0; x < width; ++x) {
        const bool leg = name_at(image, x, 11) == QLatin1String("metal_1");
        runs += leg && !in_leg;
        in_leg = leg;
    }
    QCOMPARE(runs, legs);
    // Two slats with an ambar top edge across the width less one pixel each end.
    for (int top : {1, 6}) {
        QCOMPARE(name_at(image, 1, top), QString("ambar"));
        QCOMPARE(name_at(image, width - 2, top + 1), QString("cobre"));
        QCOMPARE(name_at(image, 0, top + 1), QString("noche"));
    }
}

void TestPlazaArt::frames_cycle_data() {
    QTest::addColumn<Painter>("first");
    QTest::addColumn<Painter>("same");
    QTest::addColumn<Painter>("other");
    // The fountain's sparkle pattern moves by 5 per frame modulo 17, and 5 * 17 = 85 is a multiple
    // of 17, so frame 17 equals frame 0. The garland and the pine return after two frames. Painter
    // is spelled out because a bare lambda would not match the column's type.
    QTest::newRow("fountain 17") << Painter([] { return PlazaArt::fountain(0); })
                                 << Painter([] { return PlazaArt::fountain(17); })
                                 << Painter([] { return PlazaArt::fountain(1); });
    QTest::newRow("garland 2") << Painter([] { return PlazaArt::garland(40, 6, 0); })
                               << Painter([] { return PlazaArt::garland(40, 6, 2); })
                               << Painter([] { return PlazaArt::garland(40, 6, 1); });
    QTest::newRow("pine 2") << Painter([] { return PlazaArt::pine(0); })
                            << Painter([] { return PlazaArt::pine(2); })
                            << Painter([] { return PlazaArt::pine(1); });
}

void TestPlazaArt::frames_cycle() {
    QFETCH(Painter, first);
    QFETCH(Painter, same);
    QFETCH(Painter, other);
    QCOMPARE(same(), first());
    // Without a frame that differs, a picture that ignored its frame number would pass the check
    // above.
    QVERIFY(other() != first());
}

void TestPlazaArt::fountain_and_portal_pixels() {
    const QImage f0 = PlazaArt::fountain(0), f1 = PlazaArt::fountain(1);
    // The basin is an ellipse centred on (42, 15) with radii 42 and 15, and d is the squared
    // distance in those units. At (4, 15) it is (38 / 42)^2 = 0.819. Unlike the oval, the formula
    // uses whole coordinates without the half pixel.
    QCOMPARE(name_at(f0, 42, 15), QString("cian_1"));
    QCOMPARE(name_at(f0, 1, 15), QString("metal_2")); // d ~0.95: rim
    QCOMPARE(name_at(f0, 4, 15), QString("metal_1")); // d 0.819: the rim's inner line
    QCOMPARE(name_at(f0, 42, 2), QString("cian_0"));  // d 0.751: dark water
    // Sparkles exactly where (x + 3y + 5f) mod 17 = 0 inside the water.
    for (int frame : {0, 1, 3}) {
        const QImage f = PlazaArt::fountain(frame);
        int sparkles = 0;
        for (int y = 0; y < 34; ++y) {
            for (int x = 0; x < 84; ++x) {
                const double dx = (x - 42) / 42.0, dy = (y - 15) / 15.0;
                // Stays within the bright water, where just two colours occur. The dark water
                // checked above, at d 0.751, is outside this limit.
                if (dx * dx + dy * dy > 0.62)
                    continue;
                // In frame 0, (40, 15) gives 40 + 45 = 85, a multiple of 17, so it sparkles. The
                // centre (42, 15) gives 87, which leaves 2, so it is plain water.
                const bool sparkle = (x + 3 * y + 5 * frame) % 17 == 0;
                sparkles += sparkle;
                QCOMPARE(name_at(f, x, y), QString(sparkle ? "luna" : "cian_1"));
            }
        }
        // Makes sure the scan really met sparkles and did not pass on plain water alone.
        QVERIFY(sparkles > 20);
    }
    QVERIFY(f0 != f1);
    // The wall shows under the basin, with a noche bottom row.
    QCOMPARE(name_at(f0, 42, 31), QString("metal_0"));
    QCOMPARE(name_at(f0, 42, 33), QString("noche"));
    QCOMPARE(name_at(f0, 0, 0), QString());

    const QImage p0 = PlazaArt::portal(0), p1 = PlazaArt::portal(1);
    // The portal's ellipse is centred on (32, 40) with radii 29 and 38. The points at y = 40 walk
    // inwards from the left through its rings: noche, cian_2, cian_1, then magenta_1.
    QCOMPARE(name_at(p0, 32, 1), QString("noche")); // d 1.053
    QCOMPARE(name_at(p0, 2, 40), QString("noche"));     // d 1.07
    QCOMPARE(name_at(p0, 3, 40), QString("cian_2"));    // d 1.0
    QCOMPARE(name_at(p0, 5, 40), QString("cian_1"));    // d 0.867
    QCOMPARE(name_at(p0, 6, 40), QString("magenta_1")); // d 0.804
    // Here d is (31 / 29)^2 = 1.143, beyond the noche ring.
    QCOMPARE(name_at(p0, 1, 40), QString());
    // The swirl: colour number trunc(3 atan2 + 12 sqrt(d) - f) mod 4, non-negative.
    const QStringList swirl = {"morado_2", "morado_3", "lavanda", "morado_3"};
    for (int frame : {0, 1, 2, 3, 5}) {
        const QImage p = PlazaArt::portal(frame);
        for (const QPoint& at : {QPoint(32, 40), QPoint(20, 30), QPoint(40, 55), QPoint(28, 60),
                                 QPoint(45, 25)}) {
            const double dx = (at.x() - 32) / 29.0, dy = (at.y() - 40) / 38.0;
            const double d = dx * dx + dy * dy;
            // Guards the chosen sample points: they must lie in the swirl and not in one of the
            // rings around it.
            QVERIFY(d <= 0.74);
            // The cast cuts towards zero, so -0.5 becomes 0 and not -1. Using floor here would
            // pick another step wherever the sum is negative.
            const int s = static_cast<int>(3 * std::atan2(at.y() - 40.0, at.x() - 32.0) +
                                           12 * std::sqrt(d) - frame);
            // The remainder of a negative number is negative or zero in C++, so 4 is added and the
            // remainder taken again. At the centre in frame 5, s is -5, then -1, then 3, which
            // selects morado_3.
            QCOMPARE(name_at(p, at.x(), at.y()), swirl[((s % 4) + 4) % 4]);
        }
    }
    QCOMPARE(name_at(p0, 0, 0), QString());
    // Base lights every 6 px from x = 8, swapping with the frame's parity.
    QCOMPARE(name_at(p0, 8, 79), QString("cian_2"));
    QCOMPARE(name_at(p0, 14, 79), QString("magenta_2"));
    QCOMPARE(name_at(p1, 8, 79), QString("magenta_2"));
    // The light at x = 50 is number (50 - 8) / 6 = 7. An odd number in an odd frame gives cian_2,
    // just like number 0 in frame 0.
    QCOMPARE(name_at(p1, 50, 79), QString("cian_2"));
    QCOMPARE(name_at(p0, 56, 79), QString("cian_2"));
}

// Bulbs sit every 4 pixels and alternate along each side, so the top one at x = 116 is number 29.
// The bottom and right sides run in the opposite phase to the top and left.
void TestPlazaArt::bulbs_swap_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("bright_when_on");
    QTest::newRow("top, count 0") << QPoint(0, 0) << true;
    QTest::newRow("top, count 1") << QPoint(4, 0) << false;
    QTest::newRow("top, count 29") << QPoint(116, 0) << false;
    // This corner goes by the bottom row's count. By the pattern of the left side, y = 24 would be
    // bright.
    QTest::newRow("bottom, count 0") << QPoint(0, 24) << false;
    QTest::newRow("bottom, count 1") << QPoint(4, 24) << true;
    QTest::newRow("left, y 4") << QPoint(0, 4) << false;
    QTest::newRow("left, y 8") << QPoint(0, 8) << true;
    QTest::newRow("right, y 4") << QPoint(116, 4) << true;
    QTest::newRow("right, y 20") << QPoint(116, 20) << true;
}

void TestPlazaArt::bulbs_swap() {
    QFETCH(QPoint, at);
    QFETCH(bool, bright_when_on);
    // 117 is 4 * 29 + 1 and 25 is 4 * 6 + 1, so bulbs land exactly on the far column and the
    // bottom row.
    const QImage on = PlazaArt::bulbs(117, 25, true), off = PlazaArt::bulbs(117, 25, false);
    // Switching swaps two shades of gold. A bulb in its off phase is dark but still painted,
    // unlike the gaps checked below.
    const QString lit = bright_when_on ? "dorado_3" : "dorado_1";
    const QString unlit = bright_when_on ? "dorado_1" : "dorado_3";
    QCOMPARE(name_at(on, at.x(), at.y()), lit);
    QCOMPARE(name_at(off, at.x(), at.y()), unlit);
    // Between bulbs the frame stays clear.
    QCOMPARE(name_at(on, 2, 0), QString());
    QCOMPARE(name_at(on, 0, 6), QString());
    QCOMPARE(name_at(on, 58, 12), QString());
}

void TestPlazaArt::garland_wire() {
    const int L = 40, s = 6;
    const QImage g = PlazaArt::garland(L, s, 0);
    for (int x = 0; x <= L; ++x) {
        // t runs from -1 to 1 along the wire, so the curve is a parabola: y is 0 at both ends and
        // the full sag of 6 at x = 20. The bulbs hang under it and do not cover the wire.
        const double t = 2.0 * x / L - 1.0;
        const int y = static_cast<int>(std::round(s * (1 - t * t)));
        QCOMPARE(name_at(g, x, y), QString("metal_1"));
    }
    // Bulb i = x / 5 at x mod 5 = 2 (2 < x < L - 2): 7 -> 1 (cian_2), 12 -> 2 (dorado_3).
    const int y7 = static_cast<int>(std::round(s * (1 - std::pow(2.0 * 7 / L - 1, 2))));
    const QColor cian = ArtPalette::c("cian_2");
    const QImage g1 = PlazaArt::garland(L, s, 1);
    QCOMPARE(g1.pixel(7, y7 + 1), cian.rgba());                       // (1 + 1) even: bright
    QCOMPARE(qAlpha(g.pixel(2, static_cast<int>(std::round(s * (1 - std::pow(2.0 * 2 / L - 1, 2)))) + 1)),
             0); // no bulb at x = 2
    QVERIFY(g.pixel(7, y7 + 1) != cian.rgba());                        // dim in frame 0
    // The dim state multiplies the colour by 0.55. One channel is enough to tell that factor.
    QCOMPARE(QColor::fromRgba(g.pixel(7, y7 + 1)).red(), qRound(cian.red() * 0.55));
}

void TestPlazaArt::carpet_rug() {
    QImage a = blank(60, 40), b = blank(60, 40);
    PlazaArt::carpet(a, QPoint(5, 4), QPoint(50, 30), "cian");
    PlazaArt::carpet(b, QPoint(5, 4), QPoint(50, 30), "cian");
    // Equal results on two canvases show that no running random state leaks into the marks, so a
    // redraw does not change the rug.
    QCOMPARE(a, b); // the marks are seeded from the cells alone
    QCOMPARE(name_at(a, 5, 4), QString("noche"));
    QCOMPARE(name_at(a, 50, 30), QString("noche")); // the end is included
    QCOMPARE(name_at(a, 51, 30), QString());
    // The rug has a one pixel ring of noche, a ring of the family's colour inside it, and the
    // field from (7, 6) to (48, 28).
    QCOMPARE(name_at(a, 6, 5), QString("cian_2"));
    QCOMPARE(name_at(a, 49, 29), QString("cian_2"));
    // The field is morado_0 darkened by a quarter, with marks on it.
    const QColor field = QColor::fromRgba(a.pixel(8, 6));
    QCOMPARE(field.red(), qRound(0x1a * 0.75));
    int marks = 0;
    for (int y = 6; y <= 28; ++y)
        for (int x = 7; x <= 48; ++x)
            marks += a.pixel(x, y) != field.rgba();
    QVERIFY(marks > 10);
    // Marks stay on the field, off the border.
    for (int x = 5; x <= 50; ++x) {
        // Rows 5 and 29 belong to the coloured ring, except that their two end pixels are part of
        // the outer noche one.
        QCOMPARE(name_at(a, x, 5), x == 5 || x == 50 ? QString("noche") : QString("cian_2"));
        QCOMPARE(name_at(a, x, 29), x == 5 || x == 50 ? QString("noche") : QString("cian_2"));
    }
    // A rug crossing the image's edge is clipped.
    QImage small = blank(10, 10);
    // All four edges of this rug lie outside the 10 by 10 image, so what remains to be drawn is
    // the field alone.
    PlazaArt::carpet(small, QPoint(-5, -5), QPoint(20, 20), "magenta");
    QCOMPARE(small.size(), QSize(10, 10));
    snapshot("plaza_carpet", a, 4, BACKDROP);
}

void TestPlazaArt::small_pictures() {
    const QImage coin = PlazaArt::coin();
    QCOMPARE(name_at(coin, 0, 0), QString());
    QCOMPARE(name_at(coin, 3, 3), QString());
    QCOMPARE(name_at(coin, 1, 1), QString("dorado_4"));
    QCOMPARE(name_at(coin, 2, 0), QString("dorado_3"));
    QCOMPARE(name_at(coin, 3, 2), QString("dorado_3"));

    QCOMPARE(PlazaArt::SNACKS.size(), 3);
    for (auto it = PlazaArt::SNACKS.constBegin(); it != PlazaArt::SNACKS.constEnd(); ++it) {
        QCOMPARE(it.value().size(), 8);
        const QImage image = PlazaArt::snack(it.key());
        for (int y = 0; y < 8; ++y) {
            QVERIFY(it.value()[y].size() <= 9);
            // Rows may be shorter than the picture's 9 columns, so each one is walked by its own
            // length.
            for (int x = 0; x < it.value()[y].size(); ++x) {
                const QChar ch = it.value()[y][x];
                // Characters without an entry in the colour table are not checked. The letter C
                // may show either its own colour or ambar.
                if (PlazaArt::SNACK_COLORS.contains(ch))
                    QCOMPARE(name_at(image, x, y) == PlazaArt::SNACK_COLORS.value(ch) ||
                                 (ch == QLatin1Char('C') && name_at(image, x, y) == "ambar"),
                             true);
            }
        }
    }
    QCOMPARE(PlazaArt::HANGER.size(), 7);
    for (const QString& row : PlazaArt::HANGER)
        QCOMPARE(row.size(), 11);

    const QImage closed = PlazaArt::gift(false), open = PlazaArt::gift(true);
    // The same point tells the two states apart: it is on the lid when closed, and on the outline
    // of the box once the lid is gone.
    QCOMPARE(name_at(closed, 4, 5), QString("magenta_2")); // lid
    QCOMPARE(name_at(open, 4, 5), QString("noche"));       // the box's outline, lid gone
    QCOMPARE(name_at(open, 7, 10), QString("cian_1"));
    QCOMPARE(name_at(open, 2, 10), QString("magenta_2"));
    QCOMPARE(name_at(open, 13, 10), QString("magenta_0"));
    QCOMPARE(name_at(open, 5, 1), QString());

    QCOMPARE(name_at(PlazaArt::drone(true), 12, 5), QString("rojo_3"));
    QCOMPARE(name_at(PlazaArt::drone(false), 12, 5), QString("rojo_1"));

    const QImage board = PlazaArt::sign_board(40, "magenta");
    QCOMPARE(name_at(board, 0, 0), QString("noche"));
    QCOMPARE(name_at(board, 1, 1), QString("magenta_2"));
    // The posts mirror each other on a board 40 wide: x = 4 and x = 35 are both 4 pixels in from
    // their edge. Between them the picture is clear.
    QCOMPARE(name_at(board, 4, 20), QString("metal_1"));
    QCOMPARE(name_at(board, 35, 29), QString("metal_1"));
    QCOMPARE(name_at(board, 20, 20), QString());
}

void TestPlazaArt::booth_states() {
    // The first argument chooses the Christmas version and the second the light, so the pairs
    // compared below differ in just one of them.
    const QImage lit = PlazaArt::booth(true, true), unlit = PlazaArt::booth(true, false);
    const QImage plain = PlazaArt::booth(false, true);
    // The hanger's colour follows lit.
    QCOMPARE(name_at(lit, 9, 17), QString("cian_2"));
    QCOMPARE(name_at(unlit, 9, 17), QString("cian_1"));
    // Bulbs swap between the two images: bulb 0 full when lit, bulb 1 full when unlit.
    QCOMPARE(name_at(lit, 4, 20), QString("rojo_3"));
    // Which bulbs are full depends on the light, so one image alone cannot prove the swap. Each of
    // the two bulbs is checked in both.
    QVERIFY(name_at(unlit, 4, 20) != QString("rojo_3"));
    QCOMPARE(name_at(unlit, 7, 20), QString("lima"));
    QVERIFY(name_at(lit, 7, 20) != QString("lima"));
    // Without Christmas: no snow cap, no bulbs.
    QCOMPARE(name_at(plain, 3, 2), QString());
    QCOMPARE(name_at(lit, 3, 2), QString("blanco_4"));
    // The bar under the bulbs is rojo_3 as well, so that colour at (4, 20) does not prove a bulb
    // by itself. The unlit image and the lima one at (7, 20) do.
    QCOMPARE(name_at(plain, 4, 20), QString("rojo_3")); // the frame's top bar
    QCOMPARE(name_at(plain, 7, 20), QString("rojo_3"));
    // Anchored at the bottom centre: the step reaches the last painted rows.
    QCOMPARE(name_at(plain, 15, 60), QString("metal_1"));
    QCOMPARE(name_at(plain, 15, 61), QString("noche"));
}

void TestPlazaArt::tree_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("verde") << "verde";
    QTest::newRow("dorado") << "dorado";
    QTest::newRow("azul") << "azul";
}

void TestPlazaArt::tree() {
    QFETCH(QString, family);
    const QImage image = PlazaArt::tree(family);
    QCOMPARE(PlazaArt::tree(family), image);
    // The other family is picked so that it never equals the one under test, which would make this
    // comparison fail.
    QVERIFY(PlazaArt::tree(family == "verde" ? "azul" : "verde") != image);
    // The blob at (17, 13): lit near the point 0.35 r up and left of its centre, and its own
    // level elsewhere (away from the other blobs and the highlights).
    const QColor shine = PlazaArt::tone(family, 4);
    auto is = [&](int x, int y, const QColor& c) { return image.pixel(x, y) == c.rgba(); };
    // The point is 4 pixels up and left of the blob's centre. Highlights are scattered by the
    // family's name and may land on it, so the shine colour is accepted as well.
    QVERIFY(is(13, 9, PlazaArt::tone(family, 3)) || is(13, 9, shine));
    QVERIFY(is(26, 10, PlazaArt::tone(family, 2)) || is(26, 10, shine));
    // The two back blobs are level 1 where nothing covers them.
    QVERIFY(is(3, 21, PlazaArt::tone(family, 1)) || is(3, 21, PlazaArt::tone(family, 2)) ||
            is(3, 21, shine));
    // The planter and the trunk.
    QCOMPARE(name_at(image, 16, 46), QString("metal_1"));
    QCOMPARE(name_at(image, 16, 44), QString("metal_2"));
    QCOMPARE(name_at(image, 16, 48), QString("metal_0"));
    QCOMPARE(name_at(image, 15, 36), QString("morado_0"));
    // Highlights: the nine points drawn from the name's hash take tone 4 where painted.
    Rng rng(Avatar::text_hash(family));
    int shown = 0;
    for (int i = 0; i < 9; ++i) {
        const int x = static_cast<int>(rng.randi_range(6, 27));
        const int y = static_cast<int>(rng.randi_range(5, 28));
        QVERIFY(x >= 6 && x <= 27 && y >= 5 && y <= 28);
        // A point that fell on a clear pixel stays clear, or becomes the outline.
        if (qAlpha(image.pixel(x, y)) > 0 && name_at(image, x, y) != QLatin1String("noche")) {
            QCOMPARE(image.pixel(x, y), shine.rgba());
            ++shown;
        }
    }
    // Without this the loop could pass over all nine points and prove nothing.
    QVERIFY(shown > 0);
}

QTEST_MAIN(TestPlazaArt)
#include "tst_plaza_art.moc"
