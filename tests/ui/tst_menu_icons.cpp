/*
 * Checks the menu icons in two ways: as packaged pictures, pixel by pixel, and as nodes drawn by a
 * scene. The first test runs once per name in ICONS and holds each picture to the rules of the art
 * palette. The second lays all icons out at two sizes, renders them over a plain ground and counts
 * the pixels that changed. A new icon needs its name in that list to be covered by both.
 */
#include "engine/box_container.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/kit/cosmetic_ui.h"

#include <QPainter>
#include <QSet>
#include <QtTest>

namespace {

const char* const ICONS[] = {
    "personalizacion", "carrera",       "pase",          "tienda",          "inicio",
    "salas",           "plaza",         "config_audio",  "config_graficos", "config_preferencias",
    "config_historia", "config_reglas", "config_cuenta", "emotes_chico",
};

const QColor GROUND(0x2a, 0x17, 0x52);

// A missing file gives a null image, which stays null through the conversion. The test stops at
// its alpha channel check, before any pixel is read.
QImage packaged(const QString& name) {
    return QImage(QStringLiteral(":/assets/arte/ui/menu/%1.png").arg(name))
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TstMenuIcons : public QObject {
    Q_OBJECT
private slots:
    void icon_is_packaged_pixel_art_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : ICONS)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void icon_is_packaged_pixel_art() {
        QFETCH(QString, name);
        engine::TextureRect* icon = CosmeticUi::menu_icon(name);
        QVERIFY2(!icon->texture().isNull(), qPrintable(name + " has no packaged picture"));
        QCOMPARE(icon->texture().size(), QSize(16, 16));
        // The icon was never added to a tree, so the test deletes it itself.
        delete icon;

        const QImage img = packaged(name);
        QVERIFY(img.hasAlphaChannel());
        QSet<QRgb> palette;
        for (const QColor& c : ArtPalette::COLORS())
            palette.insert(c.rgb());
        const QRgb noche = ArtPalette::c("noche").rgb();
        int outline = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // Hard-edged pixels only, each one a colour of the art palette.
                QVERIFY2(
                    qAlpha(p) == 0 || qAlpha(p) == 255,
                    qPrintable(QStringLiteral("half-transparent pixel at %1,%2").arg(x).arg(y)));
                // Only opaque pixels have to match the palette. The colour stored under a
                // transparent one is never seen, so it is ignored.
                if (qAlpha(p) == 255) {
                    QVERIFY2(palette.contains(p | 0xff000000u),
                             qPrintable(QStringLiteral("colour %1 at %2,%3 is not an art colour")
                                            .arg(p, 8, 16, QLatin1Char('0'))
                                            .arg(x)
                                            .arg(y)));
                    if (p == noche)
                        ++outline;
                }
            }
        }
        QVERIFY2(outline >= 12, qPrintable(QStringLiteral("only %1 outline pixels").arg(outline)));
        const int w = img.width() - 1, h = img.height() - 1;
        // One transparent corner is enough.
        const bool open_corner = qAlpha(img.pixel(0, 0)) == 0 || qAlpha(img.pixel(w, 0)) == 0 ||
                                 qAlpha(img.pixel(0, h)) == 0 || qAlpha(img.pixel(w, h)) == 0;
        QVERIFY2(open_corner, "every corner is filled: the icon would read as a square tile");
    }

    // Drawn in a row at the header's 20 px and the shop tab's 14 px, every icon leaves colour in
    // its box.
    void icons_show_in_a_row() {
        engine::SceneTree tree;
        const int count = int(std::size(ICONS));
        // Each icon gets 24 px, its 20 px and a gap of 4, so fourteen icons make a view 340 px
        // wide. The larger row needs 14 * 20 + 13 * 4 = 332 px and fits the column's 336.
        const QSize view(count * 24 + 4, 48);
        tree.setSceneRect(QRectF(QPointF(), QSizeF(view)));
        auto* column = new engine::VBoxContainer(QStringLiteral("Columna"));
        column->set_rect(QRectF(QPointF(2, 2), QSizeF(view.width() - 4, view.height() - 4)));
        QList<engine::TextureRect*> icons;
        for (int side : {20, 14}) {
            auto* row = new engine::HBoxContainer(QStringLiteral("Fila"));
            row->set_separation(4);
            for (const char* name : ICONS) {
                engine::TextureRect* icon = CosmeticUi::menu_icon(QString::fromLatin1(name), side);
                icons.append(icon);
                row->add_child(icon);
            }
            column->add_child(row);
        }
        tree.add_child(column);
        tree.clock()->step(1.0 / 60);
        tree.clock()->step(1.0 / 60);

        QImage img(view, QImage::Format_ARGB32);
        img.fill(GROUND);
        QPainter p(&img);
        // Source and target are the same rectangle, so scene coordinates can be used directly as
        // pixel positions in the image below.
        tree.render(&p, QRectF(QPointF(), QSizeF(view)), QRectF(QPointF(), QSizeF(view)));
        p.end();
        snapshot(QStringLiteral("menu_icons"), img, 4);

        for (engine::TextureRect* icon : icons) {
            // Cut to the image so that no pixel outside it is read. An icon with no size, or one
            // placed wholly outside the view, leaves an empty box and fails the next check.
            const QRect box = icon->mapRectToScene(icon->local_rect()).toRect() & img.rect();
            QVERIFY(!box.isEmpty());
            int painted = 0;
            // QRect's bottom() and right() are the last pixels inside the box, hence <= in both
            // loops.
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    painted += img.pixelColor(x, y) != GROUND;
            // A quarter of the box must differ from the ground: 100 of 400 pixels at 20 px, and 49
            // of 196 at 14 px.
            QVERIFY2(
                painted >= box.width() * box.height() / 4,
                qPrintable(
                    QStringLiteral("icon at %1,%2 barely drawn").arg(box.left()).arg(box.top())));
        }
    }
};

QTEST_MAIN(TstMenuIcons)
#include "tst_menu_icons.moc"
