/*
 * Checks a small pixel font at three levels: its glyph table and measuring, the painting of single
 * cells, and the PixelText control that shows such text in a scene. The painting tests mostly go
 * through a helper that draws into an image of the measured size and reads it back as rows of
 * characters, so a failure prints as a readable picture. The control tests put the text in a
 * SceneTree, set scale and outline, then compare sizes and grabbed pixels. Sizes follow one sum:
 * cells times scale, plus the outline on both sides.
 */
#include "engine/box_container.h"
#include "engine/scene_tree.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/components/pixel_glyphs.h"
#include "ui/components/pixel_text.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

using namespace engine;

namespace {
// The text drawn at scale 1 on black, as a grid of '#' (colour), 'o' (outline) and '.'.
QStringList cells(const QString& text, int outline = 0) {
    // Room for the outline is added on both sides and the text is drawn at (outline, outline),
    // because the position given to draw() is that of the glyph cells, not of their outline. For
    // "-" with outline 1 the image is 4 + 2 = 6 wide and 7 + 2 = 9 high.
    const int w = PixelGlyphs::width(text) + 2 * outline;
    const int h = PixelGlyphs::HEIGHT + 2 * outline;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    PixelGlyphs::draw(&p, text, QPointF(outline, outline), Qt::white, 1, outline, Qt::red);
    p.end();
    QStringList rows;
    for (int y = 0; y < h; ++y) {
        QString row;
        for (int x = 0; x < w; ++x) {
            const QColor c = img.pixelColor(x, y);
            // The colours must match exactly, so a blended or half-covered pixel reads as '.' and
            // shows up as a missing cell.
            row += c == Qt::white ? u'#' : c == Qt::red ? u'o' : u'.';
        }
        rows << row;
    }
    return rows;
}
} // namespace

class TstPixelGlyphs : public QObject {
    Q_OBJECT
private slots:
    void table_has_the_43_glyphs() {
        // The count and the coverage pin the set together: 43 entries that cover 43 different
        // characters leave no place for an extra one.
        QCOMPARE(PixelGlyphs::GLYPHS().size(), 43);
        const QString all =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\u00A1?\u00BF:-\u00D7");
        QCOMPARE(all.size(), 43);
        QVERIFY(PixelGlyphs::has_all(all));
    }

    void width_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << "" << 1 << 0;
        QTest::newRow("A") << "A" << 1 << 5;
        QTest::newRow("AB") << "AB" << 1 << 11;
        // 5 for the A, 1 for the gap, 4 for the space and 5 for the B make 15: the space brings no
        // gap of its own.
        QTest::newRow("A B") << "A B" << 1 << 15;
        QTest::newRow("10 at scale 2") << "10" << 2 << 22;
        QTest::newRow("I!") << "I!" << 1 << 5;
        QTest::newRow("lower case is upper-cased") << "ok" << 1 << 11;
        // The unknown letter is 0 wide but keeps its gap, so 5 + 1 + 0 + 1 + 5 = 12, one more than
        // "AB".
        QTest::newRow("a character without a glyph adds nothing but the gap")
            << "A\u00D1B" << 1 << 12;
        QTest::newRow("hyphen") << "-" << 3 << 12;
    }
    void width() {
        QFETCH(QString, text);
        QFETCH(int, scale);
        QFETCH(int, width);
        QCOMPARE(PixelGlyphs::width(text, scale), width);
    }

    void has_all_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("all");
        QTest::newRow("ok!") << "ok!" << true;
        QTest::newRow("a word with an enye") << "ni\u00F1o" << false;
        QTest::newRow("an accented letter") << "ACCI\u00D3N" << false;
        QTest::newRow("empty") << "" << true;
        // Spaces pass although the table holds no glyph for them, since they need nothing drawn.
        QTest::newRow("spaces") << "   " << true;
        QTest::newRow("inverted marks") << "\u00A1hola! \u00BFya?" << true;
        QTest::newRow("a comma") << "a,b" << false;
    }
    void has_all() {
        QFETCH(QString, text);
        QFETCH(bool, all);
        QCOMPARE(PixelGlyphs::has_all(text), all);
    }

    void glyph_cells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("multiplication sign: lower five rows")
            << "\u00D7"
            << QStringList{".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
        QTest::newRow("hyphen: four wide, fourth row")
            << "-" << QStringList{"....", "....", "....", "####", "....", "....", "...."};
        QTest::newRow("I! with a gap and a space-free pen")
            << "I!" << QStringList{"###.#", ".#..#", ".#..#", ".#..#", ".#..#", ".#...", "###.#"};
        // The first hyphen fills columns 0 to 3 and column 4 is its gap; the space takes 5 to 8,
        // so the second hyphen starts at 9 and the row is 13 wide.
        QTest::newRow("a space moves the pen by four")
            << "- -"
            << QStringList{".............", ".............", ".............", "####.....####",
                           ".............", ".............", "............."};
    }
    void glyph_cells() {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        // The row strings above are written at the text's measured width.
        QStringList want;
        // With its last argument true, leftJustified cuts as well as pads, so each expected row
        // has the same length as the rows cells() returns.
        for (QString r : rows)
            want << r.leftJustified(PixelGlyphs::width(text), u'.', true);
        QCOMPARE(cells(text), want);
    }

    void outline_merges_around_the_text() {
        // The hyphen's lit row is glyph row 3, which the outline offset moves to image row 4. The
        // outline also fills the corners, so rows 3 and 5 are red over the full six columns.
        const QStringList rows = cells("-", 1);
        QCOMPARE(rows, (QStringList{"......", "......", "......", "oooooo", "o####o", "oooooo",
                                    "......", "......", "......"}));
        // Two glyphs one column apart: their outlines meet, the colour stays on top.
        const QStringList two = cells("!!", 1);
        QCOMPARE(two[0], QString("ooooo"));
        QCOMPARE(two[1], QString("o#o#o"));
        QCOMPARE(two[6], QString("ooooo")); // the gap row of "!" is bridged by the outline
    }

    void draw_scales_every_cell() {
        QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        // The lower-case letter shows that draw() upper-cases as width() does. At scale 3 from (2,
        // 1) the five columns cover x 2 to 16 and the seven rows y 1 to 21, so the checks sit on
        // the last lit pixel and the first one past it.
        PixelGlyphs::draw(&p, "l", QPointF(2, 1), Qt::green, 3);
        p.end();
        // L: the left column and the bottom row, three by three px each.
        QCOMPARE(img.pixelColor(2, 1), QColor(Qt::green));
        QCOMPARE(img.pixelColor(4, 18), QColor(Qt::green));
        QCOMPARE(img.pixelColor(5, 1), QColor(Qt::black));
        QCOMPARE(img.pixelColor(16, 21), QColor(Qt::green));
        QCOMPARE(img.pixelColor(17, 21), QColor(Qt::black));
        QCOMPARE(img.pixelColor(16, 22), QColor(Qt::black)); // row 7 would start at y 22
    }

    void pixel_text_measures_and_centres() {
        SceneTree tree;
        auto* text = new PixelText("30");
        text->set_glyph_scale(2);
        text->set_outline(3);
        text->set_outline_color(Qt::blue);
        text->set_color(Qt::yellow);
        tree.add_child(text);
        // "30" is 11 cells wide and 7 high: 11 * 2 + 2 * 3 = 28 and 7 * 2 + 2 * 3 = 20. The
        // outline counts in pixels and is not multiplied by the scale.
        QCOMPARE(text->measure(), QSizeF(28, 20));
        QCOMPARE(text->minimum_size(), QSizeF(28, 20));
        QCOMPARE(text->size(), QSizeF(28, 20));
        QCOMPARE(text->mouse_filter(), Control::MouseFilter::Ignore);
        const QImage shot = tree.grab(QSize(28, 20));
        // "3" starts with an unlit cell, then 0E: its first lit square is column 1, at 3 + 2.
        QCOMPARE(shot.pixelColor(3, 3), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(5, 3), QColor(Qt::yellow));
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));

        // In a larger box the text's own size is centred, corner floored.
        text->set_size(QSizeF(35, 27));
        // Both spare lengths are odd, 35 - 22 = 13 and 27 - 14 = 13, so the halves are fractions
        // and the test can tell flooring from rounding up.
        const QImage wide = tree.grab(QSize(35, 27));
        // (35 - 22) / 2 = 6.5 -> 6, (27 - 14) / 2 = 6.5 -> 6.
        QCOMPARE(wide.pixelColor(6 + 2, 6), QColor(Qt::yellow));
        QCOMPARE(wide.pixelColor(6 + 1, 6), QColor(Qt::blue));
    }

    void pixel_text_clamps_and_tells_its_container_data() {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("outline");
        QTest::addColumn<int>("stored_scale");
        QTest::addColumn<int>("stored_outline");
        QTest::newRow("scale 0 stores 1") << 0 << 0 << 1 << 0;
        QTest::newRow("outline -2 stores 0") << 2 << -2 << 2 << 0;
        QTest::newRow("both set") << 3 << 2 << 3 << 2;
    }
    void pixel_text_clamps_and_tells_its_container() {
        QFETCH(int, scale);
        QFETCH(int, outline);
        QFETCH(int, stored_scale);
        QFETCH(int, stored_outline);
        SceneTree tree;
        auto* box = new HBoxContainer;
        auto* text = new PixelText("AB");
        box->add_child(text);
        tree.add_child(box);
        // Settles the box at the text's starting size, so the signal and the sizes seen below come
        // from the two setters.
        tree.flush();
        QSignalSpy spy(text, &Control::minimum_size_changed);
        text->set_glyph_scale(scale);
        text->set_outline(outline);
        QCOMPARE(text->glyph_scale(), stored_scale);
        QCOMPARE(text->outline(), stored_outline);
        QVERIFY(spy.count() >= 1);
        tree.flush();
        // "AB" is 11 by 7 cells. With scale 3 and outline 2 that gives 33 + 4 = 37 by 21 + 4 = 25,
        // and a box with this one child must ask for the same.
        const QSizeF want(11 * stored_scale + 2 * stored_outline,
                          7 * stored_scale + 2 * stored_outline);
        QCOMPARE(text->minimum_size(), want);
        QCOMPARE(box->minimum_size(), want);
    }

    void renders_glyph_sheet() {
        use_snapshot_dir();
        QImage img(200, 70, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor("#1a1033"));
        QPainter p(&img);
        // The four lines keep apart with space for their outlines: the cells cover y 2 to 8, 12 to
        // 18, 26 to 39 and 48 to 61 of the 70 rows.
        PixelGlyphs::draw(&p, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", QPointF(2, 2), Qt::white);
        PixelGlyphs::draw(&p, "0123456789 !\u00A1?\u00BF:-\u00D7", QPointF(2, 12),
                          QColor("#ffd23f"));
        PixelGlyphs::draw(&p, "\u00A1TU TURNO!", QPointF(4, 26), QColor("#2ac3de"), 2, 2,
                          QColor("#0d0a1f"));
        PixelGlyphs::draw(&p, "30", QPointF(4, 48), QColor("#e0503a"), 2, 1, Qt::black);
        p.end();
        snapshot("pixel_glyphs", img, 4);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below by hand;
// without it the meta-object is missing and linking fails.
QTEST_MAIN(TstPixelGlyphs)
#include "tst_pixel_glyphs.moc"
