/*
 * Draws style boxes, tinted images, nine-patches and scene nodes into small in-memory images, then
 * checks chosen pixels or whole pictures against worked-out colours. Where a test paints by
 * itself, the painter lives in an inner scope, so painting has ended before the pixels are read.
 * Slots ending in _data fill a table, and Qt Test runs the slot of the same name once per row. The
 * tests share no fields, but TintCache and the global Theme outlive each of them.
 */
#include "engine/button.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/style_box_texture.h"
#include "engine/texture_draw.h"
#include "engine/theme.h"
#include "engine/tint_cache.h"

#include <QPainter>
#include <QtTest>

using namespace engine;

// Style boxes and tinted images, checked pixel by pixel.
class TstDrawing : public QObject {
    Q_OBJECT

    static QImage canvas() {
        QImage img(60, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        return img;
    }

    // Opaque and translucent pixels of every sort, so that any difference in blending shows.
    static QImage noise(QSize size, bool opaque) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        quint32 state = 12345;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                const int a = opaque ? 255 : int(state >> 24);
                // setPixel stores the value as given, so it has to be premultiplied first: in this
                // format no colour channel may exceed alpha. At alpha 128 a red of 200 is stored
                // as 100.
                img.setPixel(x, y, qPremultiply(qRgba(int(state >> 8) & 255, int(state >> 14) & 255,
                                                      int(state >> 20) & 255, a)));
            }
        return img;
    }

private slots:
    // The box covers x 10 to 49 and y 10 to 29. With borders of 1, 2, 3 and 0 px the right one
    // takes x 47 to 49, the top one y 10 and 11, and the fill reaches the last row, y 29.
    void flat_box_fill_border_and_cut_corners() {
        auto box = StyleBoxFlat::make(QColor(0, 0, 255));
        box->border_color = QColor(255, 0, 0);
        box->border = {1, 2, 3, 0}; // left, top, right, bottom
        box->set_corner_radius_all(4);
        box->corner_detail = 1;
        // Smoothed edges would mix border, fill and background, and the three-colour check at the
        // end would fail on them.
        box->anti_aliased = false;
        QImage img = canvas();
        {
            QPainter p(&img);
            box->draw(&p, QRectF(10, 10, 40, 20), Tint());
        }
        QCOMPARE(img.pixelColor(30, 20), QColor(0, 0, 255)); // centre
        QCOMPARE(img.pixelColor(30, 10), QColor(255, 0, 0)); // top border
        QCOMPARE(img.pixelColor(30, 11), QColor(255, 0, 0)); // 2 px thick
        QCOMPARE(img.pixelColor(30, 12), QColor(0, 0, 255));
        QCOMPARE(img.pixelColor(49, 20), QColor(255, 0, 0)); // right, 3 px
        QCOMPARE(img.pixelColor(47, 20), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(46, 20), QColor(0, 0, 255));
        QCOMPARE(img.pixelColor(30, 29), QColor(0, 0, 255)); // no bottom border
        // With radius 4 the corner's centre is (14, 14). The middle of this pixel is about 4.95 px
        // away, so it is outside a round corner as well as a straight cut.
        QCOMPARE(img.pixelColor(10, 10), QColor(Qt::black)); // the corner is cut away
        // Without anti-aliasing every pixel is one of the three colours.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                QVERIFY(c == QColor(Qt::black) || c == QColor(255, 0, 0) || c == QColor(0, 0, 255));
            }
    }

    // The box starts at x 20 and the glow reaches 4 px further, over x 16 to 19, so 15 is just
    // past its end. The box is black on black: green can come from the glow alone.
    void glow_fades_outwards_and_follows_the_tint() {
        auto box = StyleBoxFlat::make(QColor(0, 0, 0));
        box->shadow_color = QColor(0, 255, 0, 200);
        box->shadow_size = 4;
        QImage img = canvas();
        {
            QPainter p(&img);
            box->draw(&p, QRectF(20, 10, 20, 20), Tint());
        }
        const int g1 = img.pixelColor(19, 20).green(), g3 = img.pixelColor(17, 20).green();
        QVERIFY(g1 > g3);
        QVERIFY(g3 > 0);
        QCOMPARE(img.pixelColor(15, 20), QColor(Qt::black)); // beyond the glow
        QImage dim = canvas();
        {
            QPainter p(&dim);
            box->draw(&p, QRectF(20, 10, 20, 20), Tint(1, 0.5f, 1, 1));
        }
        QVERIFY(dim.pixelColor(19, 20).green() < g1);
    }

    // A control's bounds take in what its style boxes draw past its rect (a glow, expand
    // margins), whichever of its boxes shows, so the view repaints all of it when the control
    // moves, resizes or hides; a press or a hover still goes by the rect.
    void controls_report_the_reach_of_their_boxes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("glow");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("expand");
        QTest::newRow("panel, glow") << "panel" << 5 << QPointF() << 0;
        QTest::newRow("panel container, glow moved") << "container" << 3 << QPointF(2, -1) << 0;
        QTest::newRow("panel container, expand margins") << "container" << 0 << QPointF() << 4;
        QTest::newRow("button, glow on hover only") << "button" << 5 << QPointF() << 0;
    }
    // The box is painted on its own over a transparent image, and each pixel it touches must lie
    // in the control's bounds. For the rect (20, 15, 40, 20), a glow of 3 moved by (2, -1) spans x
    // 19 to 65 and y 11 to 37.
    void controls_report_the_reach_of_their_boxes() {
        QFETCH(QString, kind);
        QFETCH(int, glow);
        QFETCH(QPointF, offset);
        QFETCH(int, expand);
        auto box = StyleBoxFlat::make(QColor(0, 0, 255));
        box->shadow_color = QColor(0, 255, 0, 200);
        box->shadow_size = glow;
        box->shadow_offset = offset;
        box->expand_margins = QMarginsF(expand, expand, expand, expand);
        SceneTree tree;
        Control* control = nullptr;
        if (kind == "button") {
            auto* button = new Button;
            // The glow is on the hover box while the button shows its normal one. The bounds must
            // count it beforehand, or a hover would paint outside the area the scene knows.
            button->add_stylebox_override("normal", StyleBoxFlat::make(QColor(0, 0, 255)));
            button->add_stylebox_override("hover", box);
            control = button;
        } else {
            control = kind == "panel" ? static_cast<Control*>(new Panel) : new PanelContainer;
            control->add_stylebox_override("panel", box);
        }
        tree.add_child(control);
        control->set_rect(QRectF(20, 15, 40, 20));
        QImage img(80, 50, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            box->draw(&p, QRectF(20, 15, 40, 20), Tint());
        }
        const QRectF bounds = control->sceneBoundingRect();
        // A pixel is judged by its centre. With a glow of 5 the bounds start at x 15: pixel 15
        // passes at 15.5, while a drawn pixel 14 would fail at 14.5.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QVERIFY2(qAlpha(img.pixel(x, y)) == 0 || bounds.contains(QPointF(x + 0.5, y + 0.5)),
                         qPrintable(QStringLiteral("drawn at %1,%2").arg(x).arg(y)));
        QVERIFY(bounds.width() > 40);
        const QPointF in_glow(19, 25);
        QVERIFY(!tree.items(in_glow).contains(control));
        QVERIFY(tree.items(QPointF(21, 25)).contains(control));

        // A box changed in place, as the effects setting scales every glow, is looked up again.
        box->shadow_size = glow + 4;
        // Writing to a field of the box tells no control, so this call has to. With glow 5 the
        // left edge goes from 15 to 11; with expand margins of 4 and no glow, from 16 to 12.
        Theme::global().boxes_changed();
        QCOMPARE(control->sceneBoundingRect().left(), bounds.left() - 4);
        // A smaller box in its place gives the room back.
        const QString name = kind == "button" ? "hover" : "panel";
        control->add_stylebox_override(name, StyleBoxFlat::make(QColor(0, 0, 255)));
        QCOMPARE(control->sceneBoundingRect(), QRectF(20, 15, 40, 20));
    }

    void tint_above_one_brightens_and_clamps() {
        QImage src(2, 1, QImage::Format_ARGB32_Premultiplied);
        src.setPixelColor(0, 0, QColor(100, 100, 200));
        src.setPixelColor(1, 0, QColor(10, 20, 30, 128));
        // Per channel: 100 x 1.6 = 160, 100 x 0.5 = 50, and 200 x 1.6 = 320 is held at 255 instead
        // of wrapping.
        const QImage out = TintCache::tinted(src, Tint(1.6f, 0.5f, 1.6f, 1));
        QCOMPARE(out.pixelColor(0, 0).rgb(), QColor(160, 50, 255).rgb());
        QVERIFY(std::abs(out.pixelColor(1, 0).alpha() - 128) <= 1);
        // The same image and tint come from the cache.
        const int before = TintCache::size();
        TintCache::tinted(src, Tint(1.6f, 0.5f, 1.6f, 1));
        QCOMPARE(TintCache::size(), before);
        // A neutral tint hands back the source itself: copies of a QImage share a cacheKey until
        // one of them is changed.
        QCOMPARE(TintCache::tinted(src, Tint()).cacheKey(), src.cacheKey());
    }

    void drawable_copies_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("copied");
        QTest::newRow("straight alpha, rgba")
            << int(QImage::Format_RGBA8888) << QSize(3, 2) << true;
        QTest::newRow("straight alpha, argb") << int(QImage::Format_ARGB32) << QSize(3, 2) << true;
        QTest::newRow("premultiplied")
            << int(QImage::Format_ARGB32_Premultiplied) << QSize(3, 2) << false;
        QTest::newRow("too large to keep")
            << int(QImage::Format_RGBA8888) << QSize(1024, 1024) << false;
    }
    void drawable_copies() {
        QFETCH(int, format);
        QFETCH(QSize, size);
        QFETCH(bool, copied);
        QImage src(size, QImage::Format(format));
        src.fill(Qt::transparent);
        src.setPixelColor(0, 0, QColor(200, 100, 50, 128));
        src.setPixelColor(1, 0, QColor(10, 220, 30));
        const QImage out = TintCache::drawable(src);
        QCOMPARE(out.cacheKey() != src.cacheKey(), copied);
        if (copied) {
            QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
            // The same image gives the same copy; a changed image a new one.
            QCOMPARE(TintCache::drawable(src).cacheKey(), out.cacheKey());
            // Writing a pixel gives src a new cacheKey, so the result kept for the old contents
            // must not come back.
            src.setPixelColor(2, 1, Qt::red);
            QCOMPARE(TintCache::drawable(src).pixelColor(2, 1), QColor(Qt::red));
        }
        // Premultiplying in 8 bits rounds: red 200 at alpha 128 is stored as 100 and reads back as
        // about 199, hence the tolerance.
        for (const QPoint& at : {QPoint(0, 0), QPoint(1, 0)}) {
            const QColor a = out.pixelColor(at), b = QImage(src).pixelColor(at);
            QVERIFY(std::abs(a.alpha() - b.alpha()) <= 1 && std::abs(a.red() - b.red()) <= 2 &&
                    std::abs(a.green() - b.green()) <= 2);
        }
    }

    void nearest_neighbour_keeps_pixel_art_sharp() {
        QImage src(2, 2, QImage::Format_ARGB32_Premultiplied);
        src.fill(Qt::white);
        src.setPixelColor(0, 0, Qt::red);
        QImage img = canvas();
        {
            QPainter p(&img);
            // The painter arrives with smooth scaling on, and draw::texture() has to win over it,
            // or the edge between red and white at x 4 would be blended.
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            draw::texture(&p, src, QRectF(0, 0, 8, 8), Tint());
        }
        QCOMPARE(img.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(img.pixelColor(4, 3), QColor(Qt::white));
    }

    void enlarge_repeats_each_pixel_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QSize>("reused"); // the size `into` had from an earlier call
        const auto argb = QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("x1") << 1 << QSize(7, 5) << argb << QSize();
        QTest::newRow("x2 odd size") << 2 << QSize(7, 5) << argb << QSize();
        QTest::newRow("x3 into an opaque copy")
            << 3 << QSize(9, 4) << QImage::Format_RGB32 << QSize();
        QTest::newRow("x3 reusing a bigger picture") << 3 << QSize(5, 3) << argb << QSize(30, 30);
        QTest::newRow("x4") << 4 << QSize(3, 6) << argb << QSize(12, 24);
        QTest::newRow("x5") << 5 << QSize(4, 3) << argb << QSize();
        QTest::newRow("factor under one is one") << 0 << QSize(4, 3) << argb << QSize();
    }
    void enlarge_repeats_each_pixel() {
        QFETCH(int, k);
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QFETCH(QSize, reused);
        QImage src(size, QImage::Format_ARGB32_Premultiplied);
        // Within the sizes used, red differs for each column (x up to 8) and green for each row (y
        // up to 5), so a shifted or swapped pixel is noticed. All are opaque, so RGB32 loses
        // nothing.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                src.setPixel(x, y, qRgb(x * 37 % 256, y * 101 % 256, (x + y) * 59 % 256));
        QImage into;
        // A default QSize is invalid, so those rows pass a null image. The others pass a magenta
        // one, too big (30 x 30 for a 15 x 9 result) or already fitting (12 x 24).
        if (reused.isValid()) {
            into = QImage(reused, format);
            into.fill(Qt::magenta);
        }
        draw::enlarge(src, k, into, format);
        const int f = std::max(1, k);
        QCOMPARE(into.size(), size * f);
        QCOMPARE(into.format(), format);
        for (int y = 0; y < into.height(); ++y)
            for (int x = 0; x < into.width(); ++x)
                if (into.pixel(x, y) != src.pixel(x / f, y / f))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    void additive_nodes_add_and_opacity_and_tint_apply() {
        SceneTree tree;
        tree.setSceneRect(0, 0, 20, 10);
        // The callback applies the node's tint itself through effective_tint(), but not the
        // opacity, which has to reach the painter from outside.
        auto fill = [](const QColor& c) {
            return [c](QPainter* p, const Node* n) {
                p->fillRect(QRectF(0, 0, 10, 10), n->effective_tint().apply(c));
            };
        };
        auto* base = new Node("Fondo");
        base->set_draw(QRectF(0, 0, 20, 10), [](QPainter* p, const Node*) {
            p->fillRect(QRectF(0, 0, 20, 10), QColor(0, 0, 200));
        });
        auto* glow = new Node("Brillo");
        glow->set_draw(QRectF(0, 0, 10, 10), fill(QColor(200, 0, 100)));
        glow->set_additive(true);
        auto* faded = new Node("Tenue");
        faded->set_draw(QRectF(0, 0, 10, 10), fill(QColor(100, 100, 100)));
        faded->setPos(10, 0);
        faded->setOpacity(0.5);
        faded->set_tint(Tint(2, 2, 2, 1));
        for (Node* n : {base, glow, faded})
            tree.add_child(n);
        const QImage img = tree.grab(QSize(20, 10));
        QCOMPARE(img.pixelColor(5, 5).rgb(), QColor(200, 0, 255).rgb()); // added, clamped
        // The tint of 2 turns grey 100 into 200. At half opacity red is 200 / 2 = 100, and blue is
        // 200 / 2 + 200 / 2 = 200.
        const QColor half = img.pixelColor(15, 5); // 200 grey at half over the blue
        QVERIFY(std::abs(half.red() - 100) <= 2 && std::abs(half.blue() - 200) <= 2);
    }

    // A nine-patch box on whole pixels is put together once and copied: the pixels are the
    // ones its nine pieces give when drawn straight onto the scene.
    void a_texture_box_gives_the_pixels_of_its_pieces_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<float>("alpha");
        QTest::newRow("card") << QPointF(5, 7) << QSizeF(62, 86) << 1.0f;
        QTest::newRow("wide and tinted") << QPointF(0, 3) << QSizeF(120, 30) << 0.6f;
        QTest::newRow("between pixels") << QPointF(2.5, 3.25) << QSizeF(62, 86) << 1.0f;
        QTest::newRow("narrower than its corners") << QPointF(4, 4) << QSizeF(12, 40) << 1.0f;
    }
    void a_texture_box_gives_the_pixels_of_its_pieces() {
        QFETCH(QPointF, at);
        QFETCH(QSizeF, size);
        QFETCH(float, alpha);
        StyleBoxTexture box;
        box.texture = noise(QSize(24, 24), false);
        // Left 8 and right 6 need 14 px, so in the row that is 12 px wide the corners do not fit
        // at their full size.
        box.patch_margins = QMargins(8, 7, 6, 9);
        const Tint tint(0.9f, 1.0f, 0.7f, alpha);
        const QImage scene = noise(QSize(140, 110), true);
        // One box is drawn at offsets (0, 0), (9, 4) and (0, 0) again, so whatever it keeps from
        // one draw must also be right at another place.
        for (int shift = 0; shift < 3; ++shift) { // moved by whole pixels, then back
            const QPointF offset(shift == 1 ? 9 : 0, shift == 1 ? 4 : 0);
            QImage boxed = scene, pieces = scene;
            {
                QPainter p(&boxed);
                p.translate(offset);
                box.draw(&p, QRectF(at, size), tint);
            }
            {
                QPainter p(&pieces);
                p.translate(offset);
                draw::nine_patch(&p, box.texture, QRectF(at, size), box.patch_margins, tint);
            }
            QCOMPARE(boxed, pieces);
            // Two untouched pictures would be equal as well, so this makes sure that something was
            // drawn.
            QVERIFY(boxed != scene);
        }
    }

    // Scaled as a whole, 6 px to 30, the red pixel would cover x 0 to 4. With margins of 2 the
    // corner keeps its own size, so (1, 1) is already blue.
    void nine_patch_keeps_corners() {
        QImage src(6, 6, QImage::Format_ARGB32_Premultiplied);
        src.fill(Qt::blue);
        src.setPixelColor(0, 0, Qt::red);
        QImage img = canvas();
        {
            QPainter p(&img);
            draw::nine_patch(&p, src, QRectF(0, 0, 30, 20), QMargins(2, 2, 2, 2), Tint());
        }
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(img.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(15, 10), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(31, 10), QColor(Qt::black));
    }
};

QTEST_MAIN(TstDrawing)
#include "tst_drawing.moc"
