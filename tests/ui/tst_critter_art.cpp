/*
 * Checks pixel pictures that are painted from rows of letters, by comparing single pixels and
 * whole images. In those maps '#' becomes the outline colour, 'p' a body pixel in one of three
 * tones, and '.' or another letter stays clear. The shading tests call paint() with small maps as
 * well as the real ones, while the later tests go through malware(), tank(), bichito() and the
 * keyed texture(). Expected colours come from ArtPalette by name, so a changed palette value does
 * not break them. Several tests also write snapshots to be looked at.
 */
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/arte/critter_art.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

namespace {

const QColor BACKDROP(0x8a, 0x84, 0xa8); // under the pictures written to be looked at

// The value carries alpha too, so comparing a pixel with it also checks that the pixel is opaque.
QRgb rgb(const QString& name) { return ArtPalette::c(name).rgba(); }

} // namespace

class TestCritterArt : public QObject {
    Q_OBJECT
private slots:
    void maps_are_rectangular_data();
    void maps_are_rectangular();
    void shading_data();
    void shading();
    void blink_closes_only_the_eye_row_data();
    void blink_closes_only_the_eye_row();
    void texture_keys_data();
    void texture_keys();
    void textures_are_cached();
    void bichito_pictures_data();
    void bichito_pictures();
    void paint_without_three_tones_stays_clear();
};

// Sizes are width by height: 17 by 23 stands for 23 strings of 17 letters.
void TestCritterArt::maps_are_rectangular_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QSize>("size");
    QTest::newRow("malware") << CritterArt::MALWARE << QSize(17, 23);
    QTest::newRow("malware_mini") << CritterArt::MALWARE_MINI << QSize(11, 14);
    QTest::newRow("tank") << CritterArt::TANK << QSize(26, 16);
}

// The map is checked before it is painted, so a row that is too short or too long is reported as
// such and not as a wrong picture.
void TestCritterArt::maps_are_rectangular() {
    QFETCH(QStringList, rows);
    QFETCH(QSize, size);
    QCOMPARE(rows.size(), size.height());
    for (const QString& row : rows)
        QCOMPARE(row.size(), size.width());
    const QImage image = CritterArt::paint(rows);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
}

void TestCritterArt::shading_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("tones");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("expected"); // palette name, or "" for transparent

    // The malware cases share this tone list. Expected names ending in 1 are the shade, in 2 the
    // middle tone and in 3 the light.
    const QStringList mw = CritterArt::MALWARE_TONES;
    // A single pixel has open space on all four sides, so it qualifies for light and shade at
    // once; light wins.
    QTest::newRow("lone body pixel is lit") << QStringList{"p"} << mw << QPoint(0, 0) << "malware_3";
    QTest::newRow("outline") << CritterArt::MALWARE << mw << QPoint(0, 0) << "noche";
    QTest::newRow("clear") << CritterArt::MALWARE << mw << QPoint(3, 0) << "";
    QTest::newRow("left edge lit") << CritterArt::MALWARE << mw << QPoint(1, 7) << "malware_3";
    // The eyes are dark but lie inside the body, so the pixels beside them keep the middle tone
    // and are not treated as an edge.
    QTest::newRow("beside left eye") << CritterArt::MALWARE << mw << QPoint(7, 9) << "malware_2";
    QTest::newRow("beside right eye") << CritterArt::MALWARE << mw << QPoint(12, 9) << "malware_2";
    QTest::newRow("right edge shaded") << CritterArt::MALWARE << mw << QPoint(15, 7) << "malware_1";
    QTest::newRow("antenna top lit over dark") << CritterArt::MALWARE << mw << QPoint(15, 1)
                                               << "malware_3";
    QTest::newRow("foot above inner outline") << CritterArt::MALWARE << mw << QPoint(4, 21)
                                              << "malware_3";
    // Two pixels of the same row differ by what lies beneath: shade over the open gap, the middle
    // tone over a leg.
    QTest::newRow("belly over the gap between the legs")
        << CritterArt::MALWARE << mw << QPoint(8, 17) << "malware_1";
    QTest::newRow("belly over a leg") << CritterArt::MALWARE << mw << QPoint(4, 17) << "malware_2";
    QTest::newRow("mouth top") << CritterArt::MALWARE << mw << QPoint(8, 12) << "malware_2";
    QTest::newRow("lower edge shaded") << CritterArt::MALWARE_MINI << mw << QPoint(4, 10)
                                       << "malware_2";
    // The tank passes its own tone list, which shows that the shading follows the list given and
    // not fixed colours.
    QTest::newRow("tank barrel lit") << CritterArt::TANK << CritterArt::TANK_TONES << QPoint(1, 4)
                                     << "verde_3";
    QTest::newRow("tank hull right shaded") << CritterArt::TANK << CritterArt::TANK_TONES
                                            << QPoint(23, 5) << "verde_1";
    QTest::newRow("tank wheel hub") << CritterArt::TANK << CritterArt::TANK_TONES << QPoint(11, 13)
                                    << "verde_2";
    QTest::newRow("other letters are clear")
        << QStringList{"#x#", "ppp"} << mw << QPoint(1, 0) << "";

    // A ring of outline shuts in one clear cell at (4, 3). That cell can't be reached from the
    // border, so it counts as inside: (2, 3) and (6, 3) keep the middle tone, while (1, 3) and (7,
    // 3), next to the outer outline, are lit and dark.
    const QStringList enclosed = {"#########", "#ppppppp#", "#pp###pp#", "#pp#.#pp#",
                                  "#pp###pp#", "#ppppppp#", "#########"};
    QTest::newRow("enclosed hole is inside") << enclosed << mw << QPoint(2, 3) << "malware_2";
    QTest::newRow("enclosed, right of the hole") << enclosed << mw << QPoint(6, 3) << "malware_2";
    QTest::newRow("enclosed, under the hole") << enclosed << mw << QPoint(4, 5) << "malware_1";
    QTest::newRow("enclosed, outer left lit") << enclosed << mw << QPoint(1, 3) << "malware_3";
    QTest::newRow("enclosed, outer right dark") << enclosed << mw << QPoint(7, 3) << "malware_1";
    // (7, 1) touches the top outline, which gives light, and the right one, which gives shade.
    // Light takes precedence.
    QTest::newRow("enclosed, corner light wins") << enclosed << mw << QPoint(7, 1) << "malware_3";
    // The same hole opened to the border through a channel of clear cells is outside.
    const QStringList open = {"####.####", "#ppp.ppp#", "#pp#.#pp#", "#pp#.#pp#",
                              "#pp###pp#", "#ppppppp#", "#########"};
    // Compare (2, 3) in both maps: the outline to its right is the same, but here the clear cell
    // behind it connects to the border, so the pixel turns from middle tone to shade.
    QTest::newRow("opened hole is outside") << open << mw << QPoint(2, 3) << "malware_1";
    // The outline at (4, 4) now has outside space above it, so (4, 5) is lit from the top. In the
    // enclosed map the same pixel is dark, because just its lower edge faces out.
    QTest::newRow("cell under a channel") << open << mw << QPoint(4, 5) << "malware_3";
}

void TestCritterArt::shading() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, tones);
    QFETCH(QPoint, at);
    QFETCH(QString, expected);
    const QImage image = CritterArt::paint(rows, tones);
    // An empty name asks for alpha 0. Other cases are compared as #rrggbb names, so a failure
    // prints both colours in readable form.
    if (expected.isEmpty())
        QCOMPARE(qAlpha(image.pixel(at)), 0);
    else
        QCOMPARE(QColor::fromRgba(image.pixel(at)).name(), ArtPalette::c(expected).name());
}

// shut spells the whole eye row as it looks with closed eyes, one letter per column: 17 for the
// large picture and 11 for the small one. The eyes are replaced by body letters.
void TestCritterArt::blink_closes_only_the_eye_row_data() {
    QTest::addColumn<bool>("mini");
    QTest::addColumn<int>("eye_row");
    QTest::addColumn<QString>("shut");
    QTest::newRow("large") << false << 9 << ".#ppppppppppppp#.";
    QTest::newRow("small") << true << 5 << ".#ppppppp#.";
}

void TestCritterArt::blink_closes_only_the_eye_row() {
    QFETCH(bool, mini);
    QFETCH(int, eye_row);
    QFETCH(QString, shut);
    const QStringList rows = mini ? CritterArt::MALWARE_MINI : CritterArt::MALWARE;
    const QImage open = CritterArt::malware(mini, false);
    const QImage closed = CritterArt::malware(mini, true);
    // Ties malware() to the map, so the rows read below can stand for the open picture.
    QCOMPARE(open, CritterArt::paint(rows));
    QVERIFY(open != closed);
    for (int y = 0; y < open.height(); ++y) {
        for (int x = 0; x < open.width(); ++x) {
            const QRgb px = closed.pixel(x, y);
            // Rows other than the eye row must match the open picture pixel for pixel. A change
            // there would make the whole critter flicker on a blink.
            if (y != eye_row) {
                QCOMPARE(px, open.pixel(x, y));
                continue;
            }
            // The outline and the clear cells are fixed by shut, but a body pixel may have any of
            // the three tones, since its shading is not what this test is about.
            const QChar ch = shut[x];
            if (ch == QLatin1Char('.'))
                QCOMPARE(qAlpha(px), 0);
            else if (ch == QLatin1Char('#'))
                QCOMPARE(px, rgb("noche"));
            else
                QVERIFY2(px == rgb("malware_2") || px == rgb("malware_3") ||
                             px == rgb("malware_1"),
                         qPrintable(QString("column %1").arg(x)));
        }
    }
    // The row below keeps the lower half of both eyes.
    const QString below = rows[eye_row + 1];
    // Just the dark cells of this row are compared with the outline colour; its body pixels were
    // already matched against the open picture in the loop above.
    for (int x = 0; x < below.size(); ++x) {
        if (below[x] == QLatin1Char('#'))
            QCOMPARE(closed.pixel(x, eye_row + 1), rgb("noche"));
    }
    snapshot(QStringLiteral("critter_") + (mini ? "malware_mini" : "malware"), open, 8, BACKDROP);
    snapshot(QStringLiteral("critter_") + (mini ? "malware_mini_parpadeo" : "malware_parpadeo"),
             closed, 8, BACKDROP);
}

void TestCritterArt::texture_keys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QImage>("expected");
    QTest::newRow("tanque") << "tanque" << CritterArt::tank();
    QTest::newRow("malware") << "malware" << CritterArt::malware(false, false);
    QTest::newRow("malware_mini") << "malware_mini" << CritterArt::malware(true, false);
    QTest::newRow("malware_parpadeo") << "malware_parpadeo" << CritterArt::malware(false, true);
    QTest::newRow("malware_mini_parpadeo")
        << "malware_mini_parpadeo" << CritterArt::malware(true, true);
    QTest::newRow("bichito") << "bichito" << CritterArt::bichito(false);
    QTest::newRow("bichito_mini") << "bichito_mini" << CritterArt::bichito(true);
    // A key that is not known still yields a picture, the large malware.
    QTest::newRow("unknown key is a malware") << "dragon" << CritterArt::malware(false, false);
    // There is no small tank, yet the _mini ending still counts: the fallback is the small
    // malware, not the large one.
    QTest::newRow("tanque_mini is a small malware") << "tanque_mini" << CritterArt::malware(true);
}

void TestCritterArt::texture_keys() {
    QFETCH(QString, key);
    QFETCH(QImage, expected);
    const QImage image = CritterArt::texture(key);
    QVERIFY(!image.isNull());
    // Both sides are brought to one format so that the pixels are compared, whatever format
    // texture() keeps its images in.
    QCOMPARE(image.convertToFormat(QImage::Format_RGBA8888),
             expected.convertToFormat(QImage::Format_RGBA8888));
}

void TestCritterArt::textures_are_cached() {
    const QImage first = CritterArt::texture("malware_parpadeo");
    const QImage second = CritterArt::texture("malware_parpadeo");
    // Equal cache keys mean that both QImage objects share the same data, so the second call did
    // not paint again. Equal pixels alone would not show that.
    QCOMPARE(first.cacheKey(), second.cacheKey());
    // Painters make a new image on every call.
    QVERIFY(CritterArt::malware().cacheKey() != CritterArt::malware().cacheKey());
    snapshot("critter_tanque", CritterArt::tank(), 8, BACKDROP);
}

void TestCritterArt::bichito_pictures_data() {
    QTest::addColumn<bool>("mini");
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << false << QSize(19, 18);
    QTest::newRow("small") << true << QSize(15, 14);
}

void TestCritterArt::bichito_pictures() {
    QFETCH(bool, mini);
    QFETCH(QSize, size);
    QImage image = CritterArt::bichito(mini);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
    // Transparent corners, an opaque noche-outlined body in the middle.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // For the large size this is (9, 9), and the outline check below reads (9, 17), the middle of
    // the last row. For the small size they are (7, 7) and (7, 13).
    QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
    QCOMPARE(image.pixel(size.width() / 2, size.height() - 1), rgb("noche"));
    // Each call is a fresh copy: changing one leaves the next untouched.
    image.setPixel(0, 0, rgb("rojo_3"));
    QCOMPARE(qAlpha(CritterArt::bichito(mini).pixel(0, 0)), 0);
    snapshot(QStringLiteral("critter_") + (mini ? "bichito_mini" : "bichito"),
             CritterArt::bichito(mini), 8, BACKDROP);
}

void TestCritterArt::paint_without_three_tones_stays_clear() {
    // Has to come before paint(). It keeps the expected warning out of the log and also fails the
    // test if no message containing these words arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("three tones"));
    const QImage image = CritterArt::paint(CritterArt::MALWARE_MINI, {"verde_1"});
    // The size still comes from the map, 14 rows of 11, even though the single tone is not enough
    // to shade with.
    QCOMPARE(image.size(), QSize(11, 14));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

QTEST_MAIN(TestCritterArt)
#include "tst_critter_art.moc"
