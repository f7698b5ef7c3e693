/*
 * Draws IconGlyph off screen and checks the resulting pixels: icons that have a picture must
 * appear enlarged by a whole factor and multiplied by the tint, the others as a painted figure.
 * Most tests go through render, which puts one glyph in a fresh SceneTree and grabs it, and then
 * compare the image with the source picture or with another render. The picture cache and its
 * count of file lookups belong to IconGlyph itself and outlive each test, so the caching tests
 * compare the count before and after their calls. Two tests also write contact sheets to be looked
 * at.
 */
#include "engine/scene_tree.h"
#include "support/color_match.h"
#include "support/snapshot.h"
#include "ui/arte/icon_glyph.h"
#include "ui/palette.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

using namespace engine;

namespace {
// The colour a tinted pixel should show: each channel is scaled by the tint's and alpha is
// dropped, so it holds for opaque pixels only. White gives the tint itself; grey 128 under #2ac3de
// (42, 195, 222) gives about (21, 98, 111).
QColor multiplied(QRgb px, const QColor& tint) {
    const QColor c = QColor::fromRgba(px);
    return QColor::fromRgbF(c.redF() * tint.redF(), c.greenF() * tint.greenF(),
                            c.blueF() * tint.blueF());
}

// What the glyph leaves uncovered comes out black, which the checks for stray pixels and for lit
// pixels rely on.
QImage render(const QString& icon, const QSizeF& size, const QColor& color) {
    SceneTree tree;
    auto* glyph = new IconGlyph(icon, color);
    glyph->set_size(size);
    tree.add_child(glyph);
    return tree.grab(size.toSize());
}

// The fast transformation repeats the nearest pixel without blending, so each source pixel becomes
// a sharp k by k block.
QImage enlarge(const QImage& img, int k) {
    return img.scaled(img.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
} // namespace

class TstIconGlyph : public QObject {
    Q_OBJECT
private slots:
    // The pictures named here are 12 px a side, except the small variant. The factor is the box's
    // shorter side divided by 12, rounded down, and the corner centres the result: 30 px gives
    // 2.5, so 2, and (30 - 24) / 2 = 3. In the 41 by 13 box the factor is 1 and the corner is 14.5
    // by 0.5, cut to (14, 0). At 10 px the full picture no longer fits.
    void pixel_icon_is_drawn_at_whole_factors_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("24 px, twice")
            << "engranaje" << QSizeF(24, 24) << "engranaje" << 2 << QPoint(0, 0);
        QTest::newRow("30 px, floor of 2.5")
            << "reloj" << QSizeF(30, 30) << "reloj" << 2 << QPoint(3, 3);
        QTest::newRow("wide box: side is the height")
            << "candado" << QSizeF(41, 13) << "candado" << 1 << QPoint(14, 0);
        QTest::newRow("10 px takes the small variant")
            << "check" << QSizeF(10, 10) << "mini_check" << 1 << QPoint(1, 1);
        QTest::newRow("big glyph, factor 4")
            << "corona" << QSizeF(50, 50) << "corona" << 4 << QPoint(1, 1);
    }
    void pixel_icon_is_drawn_at_whole_factors() {
        QFETCH(QString, icon);
        QFETCH(QSizeF, size);
        QFETCH(QString, picture);
        QFETCH(int, factor);
        QFETCH(QPoint, corner);
        const QImage pic = IconGlyph::pixel_texture(picture);
        QVERIFY(!pic.isNull());
        // Only the sizes are compared here, to see that the right variant was chosen; the loop
        // below compares the pixels.
        QCOMPARE(IconGlyph::picture_for(icon, std::min(size.width(), size.height())).size(),
                 pic.size());
        const QColor tint("#2ac3de");
        const QImage shot = render(icon, size, tint);
        int opaque = 0;
        for (int y = 0; y < pic.height(); ++y) {
            for (int x = 0; x < pic.width(); ++x) {
                const QRgb src = pic.pixel(x, y);
                // Translucent pixels would blend with the background, so multiplied could not
                // predict them.
                if (qAlpha(src) != 255)
                    continue;
                ++opaque;
                const QColor want = multiplied(src, tint);
                // Checks the first and last pixel on the diagonal of each enlarged block. With
                // factor 2 and corner (3, 3), picture pixel (5, 0) is looked for at (13, 3) and
                // (14, 4); with factor 1 both are the same point.
                for (int k : {0, factor - 1}) {
                    const QPoint at = corner + QPoint(x * factor + k, y * factor + k);
                    QVERIFY2(
                        near(shot.pixelColor(at), want),
                        qPrintable(
                            QStringLiteral("%1 at %2,%3").arg(picture).arg(at.x()).arg(at.y())));
                }
            }
        }
        // Without this, a picture with no opaque pixels would pass the loop unchecked.
        QVERIFY(opaque > 10);
        // Nothing is drawn outside the enlarged picture.
        const QRect drawn(corner, pic.size() * factor);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!drawn.contains(x, y))
                    QCOMPARE(shot.pixelColor(x, y), QColor(Qt::black));
    }

    void vector_figure_when_no_picture_fits_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<double>("side");
        QTest::newRow("no small variant") << "bandera" << 10.0;
        QTest::newRow("small variant too wide") << "check" << 7.0;
        QTest::newRow("no picture at all") << "libro" << 40.0;
        QTest::newRow("unknown name") << "nada_de_esto" << 40.0;
        // The name ends in that of an icon that does have a picture, yet it must find none.
        QTest::newRow("a path is no name") << "../iconos/engranaje" << 40.0;
    }
    void vector_figure_when_no_picture_fits() {
        QFETCH(QString, icon);
        QFETCH(double, side);
        QVERIFY(IconGlyph::picture_for(icon, side).isNull());
        const QImage shot = render(icon, QSizeF(side, side), Qt::white);
        // Counts the pixels clearly brighter than the black background, so an empty drawing fails.
        int lit = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += shot.pixelColor(x, y).lightness() > 60;
        QVERIFY(lit > 0);
    }

    void unknown_names_draw_the_hooded_figure() {
        const QImage a = render("zzz_desconocido", QSizeF(60, 60), Qt::white);
        const QImage b = render("otro_desconocido", QSizeF(60, 60), Qt::white);
        // Two different unknown names must give the same image, pixel for pixel.
        QCOMPARE(a, b);
        QVERIFY(a != render("trofeo", QSizeF(60, 60), Qt::white));
        // The eyes are magenta whatever the tint; the face between them is dark.
        const QColor eye = a.pixelColor(30 - 4, 30 + 2);
        QVERIFY2(near(eye, Palette::NEON_MAGENTA, 40), qPrintable(eye.name()));
        QVERIFY(a.pixelColor(30, 30 + 8).lightness() < 40);
        // The hood itself is drawn in the tint, at alpha 0.85.
        const QColor hood = a.pixelColor(30, 30 - 18);
        // White at 0.85 over black is about 217, in the middle of the accepted range.
        QVERIFY2(hood.red() > 200 && hood.red() < 230, qPrintable(hood.name()));
    }

    void every_figure_differs_from_the_hood() {
        const QImage hood = render("zzz", QSizeF(32, 32), Qt::white);
        const QStringList names{"ayuda", "alto",    "roba",   "mazo",    "correo",    "app",
                                "web",   "so",      "red",    "usb",     "navegador", "redes",
                                "casi",  "check",   "cruz",   "corona",  "libro",     "engranaje",
                                "salir", "persona", "mas",    "mundo",   "bandera",   "casa",
                                "grupo", "candado", "trofeo", "campana", "objetivo",  "barras",
                                "reloj", "flechas"};
        // The sheet below has 8 columns by 4 rows, so a name more needs another row.
        QCOMPARE(names.size(), 32);
        // A cell is 34 * 3 = 102 px and a figure 32 * 3 = 96 px, which leaves a 6 px gap. Figure 9
        // goes to column 1, row 1, at (102, 102).
        QImage sheet(8 * 34 * 3, 4 * 34 * 3, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Palette::PANEL);
        QPainter p(&sheet);
        for (int i = 0; i < names.size(); ++i) {
            QImage fig(32, 32, QImage::Format_ARGB32_Premultiplied);
            fig.fill(Qt::black);
            QPainter fp(&fig);
            // Called directly, so the sheet shows the painted figure even for names that render
            // would draw from a picture.
            IconGlyph::draw_figure(&fp, names[i], QPointF(16, 16), 32, Palette::YELLOW,
                                   Palette::BG_DEEP);
            fp.end();
            QImage shown = render(names[i], QSizeF(32, 32), Qt::white);
            // Names with a picture never reach the painted figure at this size, so only the rest
            // could fall back to the hood.
            if (IconGlyph::picture_for(names[i], 32).isNull())
                QVERIFY2(shown != hood, qPrintable(names[i]));
            p.drawImage((i % 8) * 34 * 3, (i / 8) * 34 * 3, enlarge(fig, 3));
        }
        p.end();
        snapshot("icon_figures", sheet);
    }

    void pixel_icons_sheet() {
        const QStringList names{
            "engranaje", "salir",  "bandera", "reloj", "candado", "foco", "mundo",
            "casa",      "corona", "check",   "cruz",  "campana", "mas",  "persona",
            "capucha",   "correo", "app",     "web",   "so",      "red",  "usb",
            "navegador", "redes",  "casi",    "ayuda", "alto",    "roba"};
        const QList<QColor> tints{Qt::white, Palette::NEON_CYAN, Palette::YELLOW, Palette::GOLD};
        // One column per icon and one row per tint; a 24 px glyph in a 28 px cell keeps a 2 px
        // margin on every side.
        QImage sheet(names.size() * 28, tints.size() * 28, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Palette::PANEL);
        QPainter p(&sheet);
        for (int i = 0; i < names.size(); ++i) {
            // Buttons have no fallback: each of these must exist as a picture.
            QVERIFY2(!IconGlyph::pixel_texture(names[i]).isNull(), qPrintable(names[i]));
            for (int t = 0; t < tints.size(); ++t)
                p.drawImage(i * 28 + 2, t * 28 + 2, render(names[i], QSizeF(24, 24), tints[t]));
        }
        p.end();
        // The card's 9-px vector and action icons have small pictures of their own.
        QStringList small = Palette::VECTOR_ICONS().values();
        small << "ayuda"
              << "alto"
              << "roba";
        for (const QString& name : std::as_const(small)) {
            const QImage pic = IconGlyph::picture_for(name, 9);
            QVERIFY2(!pic.isNull() && pic.width() <= 9, qPrintable(name));
        }
        snapshot("icon_pixels", sheet, 3);
    }

    void button_icons_are_enlarged_and_cached_data() {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("scale");
        QTest::newRow("gear x1") << "engranaje" << 1;
        QTest::newRow("flag x2") << "bandera" << 2;
        QTest::newRow("globe x3") << "mundo" << 3;
        QTest::newRow("scale 0 counts as 1") << "casa" << 0;
    }
    void button_icons_are_enlarged_and_cached() {
        QFETCH(QString, icon);
        QFETCH(int, scale);
        const QImage base = IconGlyph::pixel_texture(icon);
        const QImage big = IconGlyph::button_icon(icon, scale);
        const int k = std::max(1, scale);
        QCOMPARE(big.size(), base.size() * k);
        // Integer division maps each k by k block back to its source pixel: with k = 3, columns 3
        // to 5 all come from column 1.
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                QCOMPARE(big.pixel(x, y), base.pixel(x / k, y / k));
        const int lookups = IconGlyph::file_lookups();
        // An equal cacheKey means the second call returned the same shared image data, not an
        // equal copy made again.
        QCOMPARE(IconGlyph::button_icon(icon, scale).cacheKey(), big.cacheKey());
        QCOMPARE(IconGlyph::file_lookups(), lookups);
    }

    void missing_button_icon_is_none_and_remembered() {
        QVERIFY(IconGlyph::button_icon("sin_dibujo", 2).isNull());
        // Read after the first request, which may look for the file; from here on the miss must be
        // remembered at any scale, for the plain picture and when drawing.
        const int lookups = IconGlyph::file_lookups();
        QVERIFY(IconGlyph::button_icon("sin_dibujo", 2).isNull());
        QVERIFY(IconGlyph::button_icon("sin_dibujo", 1).isNull());
        QVERIFY(IconGlyph::pixel_texture("sin_dibujo").isNull());
        // Drawing many glyphs of known and unknown names reads no file again.
        for (int i = 0; i < 20; ++i)
            render(i % 2 ? "sin_dibujo" : "engranaje", QSizeF(24, 24), Qt::white);
        QCOMPARE(IconGlyph::file_lookups(), lookups);
    }

    void changing_icon_or_colour_redraws() {
        SceneTree tree;
        auto* glyph = new IconGlyph("casa", Qt::white);
        glyph->set_size(QSizeF(24, 24));
        tree.add_child(glyph);
        QCOMPARE(glyph->mouse_filter(), Control::MouseFilter::Ignore);
        const QImage white = tree.grab(QSize(24, 24));
        glyph->set_color(Palette::RED);
        const QImage red = tree.grab(QSize(24, 24));
        QVERIFY(white != red);
        // The body's white pixel (x 3, y 7 of the picture) now shows the colour.
        QVERIFY(near(red.pixelColor(3 * 2, 7 * 2), Palette::RED));
        glyph->set_icon("campana");
        QCOMPARE(glyph->icon(), QString("campana"));
        // Compared with the red image, so that the icon is the only difference.
        QVERIFY(tree.grab(QSize(24, 24)) != red);
    }

    void node_tint_multiplies_the_colour() {
        SceneTree tree;
        auto* glyph = new IconGlyph("casa", Qt::white);
        glyph->set_size(QSizeF(12, 12));
        glyph->set_tint(Tint(0.5f, 1.0f, 0.25f));
        tree.add_child(glyph);
        const QImage shot = tree.grab(QSize(12, 12));
        // At 12 px the factor is 1 and picture and screen coordinates agree. The pixel is white in
        // the picture, so it shows the node's tint unchanged.
        QVERIFY(near(shot.pixelColor(3, 7), QColor::fromRgbF(0.5, 1.0, 0.25)));
    }
};

QTEST_MAIN(TstIconGlyph)
#include "tst_icon_glyph.moc"
