/*
 * Checks the walking animations built from a netizen's front picture, above all the derived back
 * view. The tests take frame sets from NetizenWalk::frames and compare them with the body art, or
 * feed NetizenWalk::back_view a picture and read single pixels of the result. Pictures come either
 * from the real art or from a small painted fixture whose colours make the source of a copied
 * pixel traceable. Tests keep no state between them, so they can run in any order. One also writes
 * a sheet for looking at.
 */
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_walk.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

namespace {
const QColor BACKDROP(40, 36, 70); // under the pictures written to be looked at

// The resting pose is the front picture back_view starts from. The look may be a bare colour, so
// that an accessory can be passed to back_view separately.
QImage front_of(const QString& look) {
    return NetizenArt::frames(look)
        .frame_texture(QStringLiteral("descansar"), 0)
        .convertToFormat(QImage::Format_ARGB32);
}

// A front frame with a little face: a noche window with one yellow pixel, framed by body
// colour; below it a chest of one colour and two feet.
QImage face_fixture() {
    QImage img(16, 24, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the margin around the body has to be cleared first.
    img.fill(Qt::transparent);
    const QRgb body = qRgb(200, 0, 0), noche = ArtPalette::c(QStringLiteral("noche")).rgb();
    for (int y = 4; y < 24; ++y)
        for (int x = 2; x < 14; ++x)
            img.setPixel(x, y, body);
    for (int y = 9; y <= 12; ++y)
        for (int x = 5; x <= 9; ++x)
            img.setPixel(x, y, noche);
    img.setPixel(7, 10, ArtPalette::c(QStringLiteral("amarillo")).rgb());
    // These two shades occur nowhere else in the fixture, so finding them in the seam shows which
    // side pixel it was taken from.
    img.setPixel(13, 12, qRgb(90, 0, 0));     // dark side
    img.setPixel(3, 12, qRgb(255, 120, 120)); // light side
    // Two distinct chest colours, with a third to their left, reveal whether the chest is filled
    // from the original pixels or from already replaced ones.
    img.setPixel(7, 16, qRgb(1, 1, 1));
    img.setPixel(8, 16, qRgb(2, 2, 2));
    img.setPixel(6, 16, qRgb(10, 200, 10));
    return img;
}

} // namespace

class TestNetizenWalk : public QObject {
    Q_OBJECT
private slots:
    void style_pieces_share_one_set() {
        const engine::SpriteFrames a = NetizenWalk::frames(QStringLiteral("azul|pose=gamer"));
        const engine::SpriteFrames b = NetizenWalk::frames(QStringLiteral("azul"));
        // Equal cache keys mean shared image data. Two separately built pictures with the same
        // pixels would fail here.
        QCOMPARE(a.frame_texture(QStringLiteral("caminar_arriba"), 1).cacheKey(),
                 b.frame_texture(QStringLiteral("caminar_arriba"), 1).cacheKey());
    }

    void set_holds_nine_animations() {
        const engine::SpriteFrames set = NetizenWalk::frames(QStringLiteral("naranja:gorro"));
        // The comparison is order-sensitive: the names must come out sorted as listed.
        QCOMPARE(set.animation_names(),
                 (QStringList{"caminar", "caminar_abajo", "caminar_arriba", "celebrar", "descansar",
                              "escribir", "quieto_arriba", "reparar", "sorpresa"}));
        // The body animations are those of the body art, unchanged.
        const engine::SpriteFrames body = NetizenArt::frames(QStringLiteral("naranja:gorro"));
        QCOMPARE(set.frame_texture(QStringLiteral("celebrar"), 2).cacheKey(),
                 body.frame_texture(QStringLiteral("celebrar"), 2).cacheKey());
        QCOMPARE(set.animation_speed(QStringLiteral("celebrar")), 7.0);
        for (const char* walk : {"caminar_abajo", "caminar_arriba"}) {
            QCOMPARE(set.frame_count(walk), 4);
            QCOMPARE(set.animation_speed(walk), 8.0);
            QVERIFY(set.animation_loop(walk));
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(set.frame_duration(walk, i), 1.0);
                QCOMPARE(set.frame_texture(walk, i).size(), NetizenWalk::SIZE);
            }
        }
        QCOMPARE(set.frame_count("quieto_arriba"), 1);
        QCOMPARE(set.animation_speed("quieto_arriba"), 5.0);
        // Comparing images looks at their pixels, not at sharing. Frame 0 of either walk is the
        // standing pose, so a walk starts from the still figure.
        QCOMPARE(set.frame_texture("caminar_abajo", 0), body.frame_texture("descansar", 0));
        QCOMPARE(set.frame_texture("caminar_arriba", 0), set.frame_texture("quieto_arriba", 0));
        // The front goes in without its hat and the hat is named apart, so the expected frame has
        // it laid on after the face is covered.
        QCOMPARE(set.frame_texture("caminar_arriba", 0),
                 NetizenWalk::back_view(front_of(QStringLiteral("naranja")),
                                        QStringLiteral("naranja"), QStringLiteral("gorro")));

        // Cells are 17 by 25 for frames of 16 by 24, which leaves a one-pixel gap. Row 2 starts at
        // y 50; column 0 is the front step, columns 1 to 3 are back frames 0 to 2.
        QImage sheet(17 * 4, 25 * 3, QImage::Format_ARGB32);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        const QStringList looks = {"naranja:gorro", "bicolor:santa", "verde:audifonos"};
        for (int row = 0; row < looks.size(); ++row) {
            const engine::SpriteFrames s = NetizenWalk::frames(looks[row]);
            p.drawImage(0, row * 25, s.frame_texture("caminar_abajo", 1));
            for (int i = 0; i < 3; ++i)
                p.drawImage(17 * (i + 1), row * 25, s.frame_texture("caminar_arriba", i));
        }
        // Painting must be finished before the sheet is read.
        p.end();
        snapshot(QStringLiteral("caminar"), sheet, 6, BACKDROP);
    }

    void steps_raise_the_figure_and_alternate_the_feet() {
        const engine::SpriteFrames set = NetizenWalk::frames(QStringLiteral("cian"));
        const QImage still = set.frame_texture("caminar_arriba", 0);
        const QImage left = set.frame_texture("caminar_arriba", 1);
        const QImage right = set.frame_texture("caminar_arriba", 3);
        // Both steps lift the figure one pixel: row 0 shows the still row 1, row 21 the still row
        // 22. The loop stops there because the feet differ on the last two rows.
        for (int y = 0; y <= 21; ++y)
            for (int x = 0; x < 16; ++x) {
                QCOMPARE(left.pixel(x, y), still.pixel(x, y + 1));
                QCOMPARE(right.pixel(x, y), still.pixel(x, y + 1));
            }
        // Counts the opaque pixels under the left foot. Without it, an empty bottom row would
        // satisfy the comparisons below.
        int soles = 0;
        for (int x = 3; x <= 5; ++x) {
            soles += qAlpha(still.pixel(x, 23)) != 0;
            QCOMPARE(left.pixel(x, 23), still.pixel(x, 23)); // left foot on the ground
            // The planted foot's bottom row appears twice, on 22 and 23, so the leg stretches to
            // the ground instead of leaving a gap under the raised body.
            QCOMPARE(left.pixel(x, 22), still.pixel(x, 23));
            QCOMPARE(qAlpha(right.pixel(x, 23)), 0);
            QCOMPARE(right.pixel(x, 22), still.pixel(x, 23));
        }
        QCOMPARE(soles, 3);
        for (int x = 10; x <= 12; ++x) {
            QCOMPARE(qAlpha(left.pixel(x, 23)), 0);
            QCOMPARE(right.pixel(x, 23), still.pixel(x, 23));
        }
        // Nothing else is on the bottom row.
        for (int x : {0, 1, 2, 6, 7, 8, 9, 13, 14, 15})
            QCOMPARE(qAlpha(left.pixel(x, 23)), 0);
    }

    void back_view_hoods_the_face_data() {
        QTest::addColumn<QString>("colour");
        for (const char* c : {"verde", "negro", "blanco", "galaxia", "arcoiris"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void back_view_hoods_the_face() {
        QFETCH(QString, colour);
        const QImage back = NetizenWalk::back_view(front_of(colour), colour);
        const QRgb noche = ArtPalette::c(QStringLiteral("noche")).rgb();
        // pixel() returns alpha as well, so the eye colour needs full alpha to be comparable.
        const QRgb eyes = CosmeticArt::EYES | 0xff000000u;
        for (int y = 8; y <= 14; ++y)
            for (int x = 4; x <= 11; ++x) {
                QVERIFY2(back.pixel(x, y) != noche,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                QVERIFY(back.pixel(x, y) != eyes);
            }
        const QRgb badge = ArtPalette::c(QStringLiteral("amarillo")).rgb();
        for (const QPoint& p : NetizenWalk::CHEST)
            QVERIFY(back.pixel(p) != badge);
        // The outline and the silhouette stay.
        const QImage front = front_of(colour);
        // Compares just whether a pixel is fully transparent: colours may change, but the figure
        // may neither gain nor lose a pixel.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(qAlpha(back.pixel(x, y)) == 0, qAlpha(front.pixel(x, y)) == 0);
    }

    void base_colour_hood_takes_the_neighbouring_pixels() {
        const QImage back = NetizenWalk::back_view(face_fixture(), QStringLiteral("verde"));
        const QRgb body = qRgb(200, 0, 0);
        // The face window and its yellow pixel are covered with the pixel left of the face.
        for (int y = 9; y <= 12; ++y)
            for (int x = 5; x <= 9; ++x)
                if (x != 8 || y > 10) // column 8 carries the seam down to row 10
                    QCOMPARE(back.pixel(x, y), body);
        // The chest takes the pixel to its left, in turn.
        QCOMPARE(back.pixel(7, 16), qRgb(10, 200, 10));
        // Filling runs left to right: 7 copies 6, then 8 copies the new 7. Reading the untouched
        // front would give (1, 1, 1) here.
        QCOMPARE(back.pixel(8, 16), qRgb(10, 200, 10));
        // The seam: column 8 dark from row 6 to 10, column 7 light from 6 to 8.
        for (int y = 6; y <= 10; ++y)
            QCOMPARE(back.pixel(8, y), qRgb(90, 0, 0));
        for (int y = 6; y <= 8; ++y)
            QCOMPARE(back.pixel(7, y), qRgb(255, 120, 120));
        // The light stroke is shorter than the dark one: at row 9 column 7 is plain hood again.
        QCOMPARE(back.pixel(7, 9), body);
    }

    void skin_hood_follows_the_pattern() {
        const QString skin = QStringLiteral("bicolor");
        const QImage back = NetizenWalk::back_view(face_fixture(), skin);
        // Scales a 16 by 24 position to the pattern's 28 by 30 grid, rounding down: (9, 12)
        // becomes (15, 15) and (8, 7) becomes (14, 8).
        auto pattern = [&](int x, int y, int level) {
            return CosmeticArt::skin_color(skin, x * 28 / 16, y * 30 / 24, level).rgb();
        };
        QCOMPARE(back.pixel(6, 11), pattern(6, 11, 1));
        QCOMPARE(back.pixel(9, 12), pattern(9, 12, 1));
        // With a skin the chest comes from the pattern too, not from the pixel to its left.
        QCOMPARE(back.pixel(7, 16), pattern(7, 16, 1));
        // The seam's dark column uses level 0 and its light one level 2, in place of the side
        // pixels a base colour uses.
        QCOMPARE(back.pixel(8, 7), pattern(8, 7, 0));
        QCOMPARE(back.pixel(8, 10), pattern(8, 10, 0));
        QCOMPARE(back.pixel(7, 6), pattern(7, 6, 2));
        // The three levels really differ here, so the test tells them apart.
        QVERIFY(pattern(8, 7, 0) != pattern(8, 7, 1));
        QVERIFY(pattern(7, 6, 2) != pattern(7, 6, 1));
    }

    void accessory_on_the_back() {
        const QImage front = front_of(QStringLiteral("rojo"));
        const QImage bare = NetizenWalk::back_view(front, QStringLiteral("rojo"));
        // An accessory name without art leaves the bare back view instead of failing.
        QCOMPARE(NetizenWalk::back_view(front, QStringLiteral("rojo"), QStringLiteral("no_hay")),
                 bare);
        // A mask and a scarf lie on the face zone and below it: nothing of them shows.
        for (const char* hidden : {"mascara", "bufanda", "panuelo_bandido"}) {
            const QImage dressed =
                NetizenWalk::back_view(front, QStringLiteral("rojo"), QString::fromLatin1(hidden));
            // Rows 8 to 14 are compared just between columns 4 and 11; beside the face, and above
            // row 8, an accessory may show.
            for (int y = 8; y < 24; ++y)
                for (int x = 0; x < 16; ++x)
                    if (y > 14 || (x >= 4 && x <= 11))
                        QCOMPARE(dressed.pixel(x, y), bare.pixel(x, y));
        }
        // A cap shows above the face, and its erase pixels clear the hood.
        const QImage overlay = NetizenArt::load(NetizenArt::DIR + "accesorio_gorra.png");
        const QImage cap = NetizenWalk::back_view(front, QStringLiteral("rojo"), "gorra");
        int shown = 0, erased = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb top = overlay.pixel(x, y);
                // The erase marker is tested first because it stands for a cleared pixel, not for
                // a colour to be drawn. Partly transparent overlay pixels match neither branch, as
                // blending changes them.
                if (top == NetizenArt::ERASE) {
                    QCOMPARE(qAlpha(cap.pixel(x, y)), 0);
                    ++erased;
                } else if (qAlpha(top) == 255) {
                    QCOMPARE(cap.pixel(x, y), top);
                    ++shown;
                }
            }
        // Guards against an empty pass: the overlay must really have held both kinds of pixel.
        QVERIFY(shown > 10 && erased > 0);
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included here.
QTEST_MAIN(TestNetizenWalk)
#include "tst_netizen_walk.moc"
