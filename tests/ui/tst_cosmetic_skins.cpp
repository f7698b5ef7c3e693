/*
 * Pins down the colour arithmetic of CosmeticArt and the way it repaints grey sprite sheets. The
 * tones, hls and skin_color tests compare single colours; the recolor tests set a few pixels on a
 * transparent image from blank() and compare the result with skin_color at the expected pattern
 * position. Pattern space is 28 by 30, the size of a portrait cell, so body cells of 16 by 24 are
 * scaled up to it. The last two tests go through skin_sheet, one for its cache and one to draw a
 * board of skins for a snapshot.
 */
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/cosmetic_art.h"

#include "ui/palette.h"

#include <QPainter>
#include <QtTest>

namespace {

const QRgb OUTLINE = qRgb(0x0d, 0x0a, 0x1f);
const QRgb FACE = qRgb(0xff, 0xd2, 0x3f);

// Or-ing in full alpha makes the grey opaque, which it must be for recolor to paint it. The level
// is used as an index unchecked and has to be 0 to 3.
QRgb level_rgb(int level) {
    return 0xff000000u | CosmeticArt::LEVELS[level];
}

// Drops the alpha of c and gives an opaque value that can be compared with QImage::pixel().
QRgb rgb(const QColor& c) {
    return qRgb(c.red(), c.green(), c.blue());
}

// Two cells side by side, transparent except for what a test sets.
QImage blank(QSize cell, int cells = 2) {
    QImage img(cell.width() * cells, cell.height(), QImage::Format_RGBA8888);
    // A new QImage has uninitialised memory, so without the fill stray pixels could pass for a
    // level grey or for the top of a figure.
    img.fill(Qt::transparent);
    return img;
}

} // namespace

class TstCosmeticSkins : public QObject {
    Q_OBJECT
private slots:
    // Each row lists four tones of three channels, darkest first: half the colour, three quarters,
    // the colour itself, and the colour moved 35% of the way to white. For red 100 that is 50, 75,
    // 100 and 100 + 0.35 * 155 = 154.25, listed as 154. Black shows that the last tone is a mix
    // with white and not a multiplication, since 0.35 * 255 gives 89.
    void tones_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QList<int>>("expected"); // 12 channels, 0..255, rounded
        QTest::newRow("green") << QColor(100, 200, 40)
                               << QList<int>{50, 100, 20, 75, 150, 30, 100, 200, 40, 154, 219, 115};
        QTest::newRow("black") << QColor(0, 0, 0)
                               << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 89, 89, 89};
        QTest::newRow("white") << QColor(255, 255, 255) << QList<int>{128, 128, 128, 191, 191, 191,
                                                                      255, 255, 255, 255, 255, 255};
    }
    void tones() {
        QFETCH(QColor, colour);
        QFETCH(QList<int>, expected);
        const auto t = CosmeticArt::tones(colour);
        for (int i = 0; i < 4; ++i) {
            // Tone i starts at expected[3 * i]. The margin of 1 absorbs halves that may round
            // either way, such as 255 / 2 = 127.5.
            QVERIFY2(qAbs(t[i].red() - expected[3 * i]) <= 1, qPrintable(QString::number(i)));
            QVERIFY2(qAbs(t[i].green() - expected[3 * i + 1]) <= 1, qPrintable(QString::number(i)));
            QVERIFY2(qAbs(t[i].blue() - expected[3 * i + 2]) <= 1, qPrintable(QString::number(i)));
            QCOMPARE(t[i].alpha(), 255);
        }
        // Exact fractions where the scale allows them.
        QCOMPARE(CosmeticArt::tones(QColor(100, 200, 40))[3].redF(), float(154.25 / 255.0));
    }

    // The order is hue, lightness, saturation, each from 0 to 1, unlike the HSL order of QColor.
    // Hue is circular, so 1.0 has to give the same red as 0.0, and with saturation 0 the hue has
    // no effect: 0.25 * 255 = 63.75, listed as 64.
    void hls_data() {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("s");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red") << 0.0 << 0.5 << 1.0 << QColor(255, 0, 0);
        QTest::newRow("green") << 1.0 / 3 << 0.5 << 1.0 << QColor(0, 255, 0);
        QTest::newRow("blue") << 2.0 / 3 << 0.5 << 1.0 << QColor(0, 0, 255);
        QTest::newRow("wraps") << 1.0 << 0.5 << 1.0 << QColor(255, 0, 0);
        QTest::newRow("grey") << 0.3 << 0.25 << 0.0 << QColor(64, 64, 64);
        // With lightness 0.75 and full saturation the channels run from 0.5 to 1.0, so red is 128
        // while green and blue reach 255.
        QTest::newRow("light cyan") << 0.5 << 0.75 << 1.0 << QColor(128, 255, 255);
    }
    void hls() {
        QFETCH(double, h);
        QFETCH(double, l);
        QFETCH(double, s);
        QFETCH(QColor, expected);
        const QColor c = CosmeticArt::hls(h, l, s);
        QVERIFY2(qAbs(c.red() - expected.red()) <= 1 && qAbs(c.green() - expected.green()) <= 1 &&
                     qAbs(c.blue() - expected.blue()) <= 1,
                 qPrintable(c.name()));
    }

    // x and y are pattern coordinates, 0 to 27 and 0 to 29, and level picks the shade from 0, the
    // darkest, to 3. Many rows come in pairs that differ in one input, so that a failure points at
    // the rule for that input.
    void skin_color_data() {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("oro") << "oro" << 0 << 0 << 2 << QColor(250, 200, 60);
        // The frost pixel is near white even on the darkest level, while its neighbour at x 1
        // keeps the plain colour of that level.
        QTest::newRow("escarcha frost on level 0")
            << "escarcha" << 0 << 0 << 0 << QColor(250, 252, 255);
        QTest::newRow("escarcha plain") << "escarcha" << 1 << 0 << 0 << QColor(70, 110, 190);
        // An id without a rule gets the tones of one blue. Level 2 is the blue itself and level 0
        // is half of it: 42, 120, 230 becomes 21, 60, 115.
        QTest::newRow("no skin") << "verde" << 5 << 5 << 2 << QColor(42, 120, 230);
        QTest::newRow("no skin dark") << "zzz" << 0 << 0 << 0 << QColor(21, 60, 115);
        // The same pixel is tried on two levels: the sparkle shows on level 1, but level 0 keeps
        // its dark cyan, so dark shading is not broken up by white dots.
        QTest::newRow("sparkle lit") << "cian_brillante" << 10 << 2 << 1 << QColor(Qt::white);
        QTest::newRow("sparkle not on level 0")
            << "cian_brillante" << 10 << 2 << 0 << QColor(21, 98, 111);
        // Row 0 leaves the cut at 13, so x 12 is the last pink column and x 13 the first cyan one.
        // The two rows below move that cut by +2 and -2.
        QTest::newRow("glitch left") << "glitch" << 12 << 0 << 2 << QColor(224, 54, 158);
        QTest::newRow("glitch right") << "glitch" << 13 << 0 << 2 << QColor(42, 195, 222);
        // Row 3: (3/3) mod 3 = 1 moves the cut to 15.
        QTest::newRow("glitch cut moves") << "glitch" << 14 << 3 << 2 << QColor(224, 54, 158);
        // Row 8: (8/4) mod 4 = 2 moves it to 11; (8/3) mod 3 = 2 leaves it there.
        QTest::newRow("glitch cut back") << "glitch" << 11 << 8 << 2 << QColor(42, 195, 222);
        QTest::newRow("galaxia top level") << "galaxia" << 1 << 0 << 3 << QColor(150, 120, 230);
        QTest::newRow("galaxia star") << "galaxia" << 0 << 0 << 1 << QColor(150, 230, 255);
        // Rows 0 and 29 are the two ends of the pattern's height, so these rows pin the end
        // colours of the gradient.
        QTest::newRow("atardecer top") << "atardecer" << 3 << 0 << 2 << QColor(255, 120, 40);
        QTest::newRow("atardecer bottom") << "atardecer" << 3 << 29 << 2 << QColor(200, 30, 90);
        QTest::newRow("sandia rind") << "sandia" << 1 << 24 << 3 << QColor(Qt::white);
        QTest::newRow("sandia seed") << "sandia" << 0 << 0 << 1 << QColor(40, 24, 36);
        QTest::newRow("sandia no seed on level 0")
            << "sandia" << 0 << 0 << 0 << QColor(120, 35, 45);
        QTest::newRow("arcoiris band 2") << "arcoiris" << 4 << 11 << 2 << QColor(255, 215, 60);
        QTest::newRow("electrico bolt") << "electrico" << 6 << 0 << 2 << QColor(255, 235, 80);
        QTest::newRow("electrico bolt shifts")
            << "electrico" << 4 << 3 << 1 << QColor(240, 190, 40);
        QTest::newRow("ajedrez dark") << "ajedrez" << 0 << 0 << 2 << QColor(40, 38, 55);
        QTest::newRow("ajedrez light") << "ajedrez" << 4 << 0 << 2 << QColor(230, 230, 238);
        QTest::newRow("fresa leaves") << "fresa" << 9 << 3 << 2 << QColor(60, 180, 70);
        QTest::newRow("baston red") << "baston" << 0 << 0 << 0 << QColor(150, 20, 40);
        QTest::newRow("baston white") << "baston" << 3 << 0 << 0 << QColor(170, 160, 180);
        QTest::newRow("dalmata spot") << "dalmata" << 3 << 3 << 2 << QColor(40, 38, 52);
    }
    void skin_color() {
        QFETCH(QString, skin);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, level);
        QFETCH(QColor, expected);
        const QColor c = CosmeticArt::skin_color(skin, x, y, level);
        QVERIFY2(qAbs(c.red() - expected.red()) <= 1 && qAbs(c.green() - expected.green()) <= 1 &&
                     qAbs(c.blue() - expected.blue()) <= 1,
                 qPrintable(c.name() + " vs " + expected.name()));
        QCOMPARE(c.alpha(), 255);
    }

    // Every skin the palette lists has its own rule: none falls back to the default blue.
    void every_skin_has_a_rule() {
        // The default depends on the level but not on the position, so one sample at level 2
        // stands for the whole fallback pattern.
        const QColor fallback = CosmeticArt::skin_color("no_such", 0, 0, 2);
        for (const QString& skin : Palette::NETIZEN_SKINS().keys()) {
            bool differs = false;
            // A skin may share the fallback colour in places; one differing pixel is enough, and
            // both loops stop at the first.
            for (int y = 0; y < 30 && !differs; ++y)
                for (int x = 0; x < 28 && !differs; ++x)
                    differs = CosmeticArt::skin_color(skin, x, y, 2) != fallback;
            QVERIFY2(differs, qPrintable(skin));
        }
        // The count also matches the 7 x 6 board in renders_skins(): a 43rd skin would be drawn
        // below its lower edge. Adding a skin means changing both.
        QCOMPARE(Palette::NETIZEN_SKINS().size(), 42);
    }

    // The position is taken within its cell, then scaled with integer division: px = (x % 16) * 28
    // / 16 and py = y * 30 / 24. The last pixel gives 15 * 28 / 16 = 26 and 23 * 30 / 24 = 28, so
    // pattern column 27 and row 29 are not reached by a body. x 31 is column 15 of the second cell
    // and must give the same result as x 15.
    void body_cells_map_into_pattern_space_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::newRow("last pixel") << 15 << 23 << 26 << 28;
        QTest::newRow("second cell") << 31 << 23 << 26 << 28;
        QTest::newRow("origin") << 16 << 0 << 0 << 0;
        QTest::newRow("middle") << 8 << 12 << 14 << 15;
    }
    void body_cells_map_into_pattern_space() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, px);
        QFETCH(int, py);
        QImage img = blank({16, 24});
        img.setPixel(x, y, level_rgb(2));
        const QImage out = CosmeticArt::recolor(img, "holografico", {16, 24}, false);
        QCOMPARE(out.pixel(x, y), rgb(CosmeticArt::skin_color("holografico", px, py, 2)));
    }

    // A portrait cell is as large as the pattern, so only the cell offset is taken away: x 48 in
    // the sheet is 48 - 28 = 20 in the pattern. The pixel at 27, 29 is the last of the first cell
    // and shows that the full range is used.
    void portrait_cells_keep_coordinates() {
        QImage img = blank({28, 30});
        img.setPixel(28 + 20, 22, level_rgb(1));
        img.setPixel(27, 29, level_rgb(3));
        const QImage out = CosmeticArt::recolor(img, "holografico", {28, 30}, true);
        QCOMPARE(out.pixel(48, 22), rgb(CosmeticArt::skin_color("holografico", 20, 22, 1)));
        QCOMPARE(out.pixel(27, 29), rgb(CosmeticArt::skin_color("holografico", 27, 29, 3)));
    }

    // Outline, face and see-through pixels stay; only the four greys are painted.
    void other_colours_are_kept() {
        QImage img = blank({16, 24});
        img.setPixel(1, 1, OUTLINE);
        img.setPixel(2, 1, FACE);
        img.setPixel(3, 1, qRgba(0xdc, 0xdc, 0xec, 0)); // a level's colour, fully transparent
        // The match with a level is exact, so a blue of 0xed instead of 0xec leaves the pixel
        // unpainted.
        img.setPixel(4, 1, qRgb(0xdc, 0xdc, 0xed));     // one step off a level
        img.setPixel(5, 1, 0xff000000u | CosmeticArt::EYES);
        img.setPixel(6, 1, level_rgb(0));
        const QImage out = CosmeticArt::recolor(img, "oro", {16, 24}, false);
        QCOMPARE(out.pixel(1, 1), OUTLINE);
        QCOMPARE(out.pixel(2, 1), FACE);
        // Only the alpha is compared, because the colour of a fully transparent pixel is not
        // visible.
        QCOMPARE(qAlpha(out.pixel(3, 1)), 0);
        QCOMPARE(out.pixel(4, 1), qRgb(0xdc, 0xdc, 0xed));
        QCOMPARE(out.pixel(5, 1), 0xff000000u | CosmeticArt::EYES);
        // This pixel does change, which shows that recolor ran and that the pixels above were left
        // alone by choice.
        QCOMPARE(out.pixel(6, 1), qRgb(150, 90, 10));
    }

    // The eye colour is not one of the four greys and is normally kept. The portraits of galaxia
    // and circuito replace it with the same yellow as FACE; the galaxia body row shows that the
    // skin alone is not enough, and the oro row that being a portrait is not enough either.
    void eyes_data() {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<unsigned>("expected");
        QTest::newRow("galaxia portrait") << "galaxia" << true << 0xffd23fu;
        QTest::newRow("circuito portrait") << "circuito" << true << 0xffd23fu;
        QTest::newRow("galaxia body") << "galaxia" << false << CosmeticArt::EYES;
        QTest::newRow("oro portrait") << "oro" << true << CosmeticArt::EYES;
    }
    void eyes() {
        QFETCH(QString, skin);
        QFETCH(bool, portrait);
        QFETCH(unsigned, expected);
        const QSize cell = portrait ? QSize(28, 30) : QSize(16, 24);
        QImage img = blank(cell);
        img.setPixel(10, 10, 0xff000000u | CosmeticArt::EYES);
        const QImage out = CosmeticArt::recolor(img, skin, cell, portrait);
        QCOMPARE(out.pixel(10, 10), 0xff000000u | expected);
    }

    // The strawberry's leaves sit on the head of the figure, wherever the figure begins.
    void top_anchored_body() {
        QImage img = blank({16, 24});
        for (int y = 4; y < 24; ++y)
            img.setPixel(5, y, level_rgb(2));
        // The top is searched for in each cell on its own. A single top for the whole image would
        // be 0 here and would move the leaves off the first figure, which starts at row 4.
        img.setPixel(16 + 5, 0, level_rgb(2)); // second cell's figure starts at its top
        img.setPixel(16 + 5, 10, level_rgb(2));
        const QImage out = CosmeticArt::recolor(img, "fresa", {16, 24}, false);
        const int px = 5 * 28 / 16;
        QCOMPARE(out.pixel(5, 4), rgb(CosmeticArt::skin_color("fresa", px, 0, 2)));
        QCOMPARE(out.pixel(5, 4), qRgb(60, 180, 70));
        // The rows from the figure's top to the bottom of the cell are stretched over the 30
        // pattern rows: (23 - 4) * 30 / (24 - 4) = 28. Merely shifting the figure up, without the
        // stretch, would give 19 * 30 / 24 = 23.
        QCOMPARE(out.pixel(5, 23), rgb(CosmeticArt::skin_color("fresa", px, 28, 2)));
        // (10 - 0) * 30 / 24 = 12 in the cell that starts at row 0.
        QCOMPARE(out.pixel(21, 10), rgb(CosmeticArt::skin_color("fresa", px, 12, 2)));

        // A portrait is not anchored: row 4 is pattern row 4, below the leaves.
        QImage face = blank({28, 30}, 1);
        for (int y = 4; y < 30; ++y)
            face.setPixel(5, y, level_rgb(2));
        const QImage shown = CosmeticArt::recolor(face, "fresa", {28, 30}, true);
        QCOMPARE(shown.pixel(5, 4), rgb(CosmeticArt::skin_color("fresa", 5, 4, 2)));
        QVERIFY(shown.pixel(5, 4) != qRgb(60, 180, 70));
        // A skin that is not anchored maps the same body row by the frame's top.
        const QImage plain = CosmeticArt::recolor(img, "atardecer", {16, 24}, false);
        // Without the anchor the empty rows above the figure count too: 4 * 30 / 24 = 5, where the
        // anchored skin gave row 0.
        QCOMPARE(plain.pixel(5, 4), rgb(CosmeticArt::skin_color("atardecer", px, 5, 2)));
    }

    void packaged_sheets_are_cached() {
        for (bool portrait : {true, false}) {
            const QImage a = CosmeticArt::skin_sheet("galaxia", portrait);
            const QImage b = CosmeticArt::skin_sheet("galaxia", portrait);
            // Equal cache keys mean that both images share the same pixel data, so the second call
            // did not paint the sheet again.
            QCOMPARE(a.cacheKey(), b.cacheKey());
            const QString file = QStringLiteral(":/assets/arte/netizens/") +
                                 (portrait ? "retrato_blanco.png" : "netizen_blanco.png");
            if (!QFile::exists(file))
                continue; // the white sheets are packaged with the netizen art
            const QImage white(file);
            QCOMPARE(a.size(), white.size());
            QCOMPARE(a.format(), QImage::Format_RGBA8888);
            // The skin has to be part of what the cache looks up, or a second skin would get the
            // first one's sheet.
            QVERIFY(a.cacheKey() != CosmeticArt::skin_sheet("oro", portrait).cacheKey());
        }
    }

    void renders_skins() {
        use_snapshot_dir();
        const QStringList skins = Palette::NETIZEN_SKINS().keys();
        QStringList sorted = skins;
        // Fixes the place of each skin on the board, whatever order keys() returns, so that
        // snapshots can be compared.
        sorted.sort();
        for (bool portrait : {true, false}) {
            const QString file = QStringLiteral(":/assets/arte/netizens/") +
                                 (portrait ? "retrato_blanco.png" : "netizen_blanco.png");
            const QSize cell = portrait ? QSize(28, 30) : QSize(16, 24);
            // A 7 x 6 board of every skin: the first cell of each sheet, or the bare pattern.
            QImage board(cell.width() * 7, cell.height() * 6, QImage::Format_RGBA8888);
            board.fill(QColor(20, 16, 40));
            for (int i = 0; i < sorted.size(); ++i) {
                QImage tile;
                if (QFile::exists(file)) {
                    tile = CosmeticArt::skin_sheet(sorted[i], portrait).copy(QRect({0, 0}, cell));
                } else {
                    tile = QImage(cell, QImage::Format_RGBA8888);
                    // Stand-alone pattern for when the sheet is not packaged. The position is
                    // scaled into 28 by 30 as for a real cell, and (x / 4 + y / 6) % 4 cycles
                    // through the four levels in blocks of 4 by 6 pixels, so each skin shows its
                    // shades.
                    for (int y = 0; y < cell.height(); ++y)
                        for (int x = 0; x < cell.width(); ++x)
                            tile.setPixelColor(x, y,
                                               CosmeticArt::skin_color(
                                                   sorted[i], x * 28 / cell.width(),
                                                   y * 30 / cell.height(), (x / 4 + y / 6) % 4));
                }
                // The painter ends with each pass, so none is active on the board when snapshot()
                // takes it.
                QPainter p(&board);
                // Places run left to right and then down: skin 9 lands in column 2 of row 1.
                p.drawImage((i % 7) * cell.width(), (i / 7) * cell.height(), tile);
            }
            snapshot(portrait ? "skins_portrait" : "skins_body", board, 4);
        }
    }
};

QTEST_MAIN(TstCosmeticSkins)
#include "tst_cosmetic_skins.moc"
