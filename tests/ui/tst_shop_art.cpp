#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/art_palette.h"
#include "ui/arte/zeroroda_art.h"
#include "ui/kit/forms_view.h"
#include "ui/kit/rays_view.h"
#include "ui/kit/shop_art.h"
#include "ui/kit/tap.h"

#include <QPainter>
#include <QtTest>

namespace {
const QColor BACKDROP(0x0d, 0x0a, 0x1f); // under the pictures written to be looked at

QRgb rgb(const char* name) {
    return ArtPalette::c(name).rgba();
}

// A form: a plain node standing in for a figure or a portrait.
engine::Node* form(const QString& name) {
    auto* n = new engine::Node(name);
    n->set_draw(QRectF(0, 0, 10, 10), [](QPainter*, const engine::Node*) {});
    return n;
}

struct Clock {
    qint64 ms = 0;
    Clock() {
        RaysView::set_clock([this] { return ms; });
    }
    ~Clock() { RaysView::set_clock(nullptr); }
};

} // namespace

class TstShopArt : public QObject {
    Q_OBJECT
private slots:
    void pile_sizes_data() {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QSize>("size");
        QTest::newRow("pack 0 has none") << 0 << QSize();
        QTest::newRow("negative clamps to none") << -2 << QSize();
        QTest::newRow("pack 1") << 1 << QSize(29, 18);
        QTest::newRow("pack 2") << 2 << QSize(40, 22);
        QTest::newRow("pack 3") << 3 << QSize(62, 30);
        QTest::newRow("pack 7 like 3") << 7 << QSize(62, 30);
    }
    void pile_sizes() {
        QFETCH(int, pack);
        QFETCH(QSize, size);
        const QImage img = ShopArt::pile(pack);
        QCOMPARE(img.isNull(), size.isEmpty());
        if (img.isNull())
            return;
        QCOMPARE(img.size(), size);
        QCOMPARE(img.format(), QImage::Format_RGBA8888);
        QCOMPARE(ShopArt::pile(pack).cacheKey(), img.cacheKey());
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(img.width() - 1, 0)), 0);
    }

    void pile_of_pack_7_is_its_own_entry() {
        const QImage seven = ShopArt::pile(7);
        const QImage three = ShopArt::pile(3);
        QVERIFY(seven.cacheKey() != three.cacheKey());
        QCOMPARE(seven, three);
    }

    void pile_is_outlined_and_lit() {
        const QImage img = ShopArt::pile(1);
        // The right column (5 coins) stands in front; its top coin lies at rows 1..7 shifted
        // one pixel right, with the highlight on the left of its face.
        QCOMPARE(img.pixel(18, 2), rgb("cian_2"));
        QCOMPARE(img.pixel(24, 2), rgb("cian_1"));
        QCOMPARE(img.pixel(21, 0), rgb("noche")); // outline above the top coin
        // Only the top coins carry the highlight: the left column's top coin lies at rows
        // 5..11, the right one's at rows 1..7, and the highlight takes their first three rows.
        int left = 0, right = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == rgb("cian_2")) {
                    QVERIFY2(y <= 7, qPrintable(QString("%1,%2").arg(x).arg(y)));
                    (x < 14 ? left : right) += 1;
                }
        QVERIFY(left > 0 && right > 0);
        // The sides below darken from left to right.
        QCOMPARE(img.pixel(13, 11), rgb("cian_1"));
        QCOMPARE(img.pixel(23, 11), rgb("caja_sombra"));
        // Every opaque pixel on the border of the picture's content touches the outline: no
        // cyan pixel has a transparent side neighbour.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(img.pixel(x, y)) == 0 || img.pixel(x, y) == rgb("noche"))
                    continue;
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = QPoint(x, y) + d;
                    QVERIFY(img.rect().contains(q));
                    QVERIFY2(qAlpha(img.pixel(q)) > 0, qPrintable(QString("%1,%2").arg(x).arg(y)));
                }
            }
    }

    void pedestal_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("shop") << 64;
        QTest::newRow("packs") << 96;
        QTest::newRow("locker") << 120;
    }
    void pedestal() {
        QFETCH(int, width);
        const QColor col("#ff8ad8");
        const QImage img = ShopArt::pedestal(width, col);
        QCOMPARE(img.size(), QSize(width, 11));
        QCOMPARE(ShopArt::pedestal(width, col).cacheKey(), img.cacheKey());
        QVERIFY(ShopArt::pedestal(width, Qt::cyan).cacheKey() != img.cacheKey());
        const int mid = width / 2;
        QCOMPARE(img.pixel(mid, 1), col.rgba());         // rim at the top
        QCOMPARE(img.pixel(mid, 2), rgb("negro_3"));     // back half of the top face
        QCOMPARE(img.pixel(mid, 5), rgb("negro_2"));     // front half
        QCOMPARE(img.pixel(0, 4), col.rgba());           // rim at the left end
        QCOMPARE(img.pixel(mid, 9), rgb("caja_sombra")); // the side
        QCOMPARE(qAlpha(img.pixel(mid, 0)), 0);          // clear above the oval
        QCOMPARE(qAlpha(img.pixel(0, 10)), 0);
        // The lowest edge shows in the colour, a little transparent.
        bool coloured = false;
        for (int x = 0; x < width; ++x)
            coloured = coloured || (qRgb(qRed(img.pixel(x, 10)), qGreen(img.pixel(x, 10)),
                                         qBlue(img.pixel(x, 10))) == (col.rgba() | 0xff000000) &&
                                    qAlpha(img.pixel(x, 10)) == 217);
        QVERIFY(coloured);
    }

    void rays_are_cached_and_turn() {
        const QColor col("#2ac3de");
        const QList<QImage> frames = ShopArt::rays(QSize(100, 100), col);
        QCOMPARE(frames.size(), 10);
        const QList<QImage> again = ShopArt::rays(QSize(100, 100), col);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(again[i].cacheKey(), frames[i].cacheKey());
            QCOMPARE(frames[i].size(), QSize(100, 100));
        }
        QVERIFY(ShopArt::rays(QSize(100, 100), Qt::red)[0].cacheKey() != frames[0].cacheKey());
        QVERIFY(ShopArt::rays(QSize(0, 10), col).isEmpty());
        // The centre glows between rays; beyond the reach nothing shows.
        QCOMPARE(qAlpha(frames[0].pixel(50, 58)), 56);
        QCOMPARE(QColor(frames[0].pixel(50, 58)).rgb(), col.rgb());
        QCOMPARE(qAlpha(frames[0].pixel(0, 0)), 0);
        // A pixel just above the horizontal to the right enters a ray once the fan turns.
        QCOMPARE(qAlpha(frames[0].pixel(70, 57)), 0);
        QCOMPARE(qAlpha(frames[1].pixel(70, 57)), 77);
        QCOMPARE(qAlpha(frames[0].pixel(70, 58)), 77);
        // Fainter further out.
        QCOMPARE(qAlpha(frames[0].pixel(85, 58)), 51);
        QCOMPARE(qAlpha(frames[0].pixel(95, 58)), 28);
        // Seven lit rays: count the lit runs on a circle around the centre.
        int runs = 0;
        bool was = false, first = false;
        for (int i = 0; i < 360; ++i) {
            const double a = i * M_PI / 180;
            const bool lit =
                qAlpha(frames[0].pixel(50 + int(30 * std::cos(a)), 58 + int(30 * std::sin(a)))) > 0;
            if (i == 0)
                first = lit;
            if (lit && !was)
                ++runs;
            was = lit;
        }
        if (first && was)
            --runs;
        QCOMPARE(runs, 7);
    }

    // The rays fade out inside the picture in steps: no lit pixel on any side of any frame,
    // whatever the picture's shape.
    void rays_end_inside_the_picture_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("square") << QSize(100, 100);
        QTest::newRow("wide") << QSize(120, 96);
        QTest::newRow("tall") << QSize(64, 110);
    }
    void rays_end_inside_the_picture() {
        QFETCH(QSize, size);
        const QList<QImage> frames = ShopArt::rays(size, QColor("#2ac3de"));
        QCOMPARE(frames.size(), ShopArt::RAY_FRAMES);
        for (const QImage& f : frames) {
            for (int x = 0; x < f.width(); ++x) {
                QCOMPARE(qAlpha(f.pixel(x, 0)), 0);
                QCOMPARE(qAlpha(f.pixel(x, f.height() - 1)), 0);
            }
            for (int y = 0; y < f.height(); ++y) {
                QCOMPARE(qAlpha(f.pixel(0, y)), 0);
                QCOMPARE(qAlpha(f.pixel(f.width() - 1, y)), 0);
            }
        }
        // Still reaching most of the way out: something is lit in the outer tenth across.
        int outer = 0;
        const int cy = int(0.58 * size.height());
        for (const QImage& f : frames)
            for (int x = int(0.9 * f.width()); x < f.width(); ++x)
                outer += qAlpha(f.pixel(x, cy)) > 0;
        QVERIFY(outer > 0);
    }

    void rays_view_shares_the_clock() {
        Clock clock;
        engine::SceneTree tree;
        const QList<QImage> frames = ShopArt::rays(QSize(40, 30), Qt::white);
        auto* early = new RaysView(frames);
        QCOMPARE(early->index(), -1);
        QCOMPARE(early->mouse_filter(), engine::Control::MouseFilter::Ignore);
        clock.ms = 1000;
        tree.add_child(early);
        tree.clock()->step(0.016);
        QCOMPARE(early->index(), 6); // 1000 ms / 160 ms = 6.25
        clock.ms = 1300;
        tree.clock()->step(0.016);
        auto* late = new RaysView;
        tree.add_child(late);
        late->set_frames(frames);
        for (qint64 ms : {1300, 1599, 1600, 1759, 1760, 3200, 99999}) {
            clock.ms = ms;
            tree.clock()->step(0.016);
            QCOMPARE(late->index(), int((ms / 160) % 10));
            QCOMPARE(early->index(), late->index());
        }
    }

    void rays_view_draws_centred_and_nothing_without_frames() {
        Clock clock;
        engine::SceneTree tree;
        auto* view = new RaysView;
        view->resize(51, 41);
        tree.add_child(view);
        tree.clock()->step(0.016);
        QCOMPARE(view->index(), -1);
        QImage shot = tree.grab(QSize(51, 41));
        QCOMPARE(shot.pixel(25, 20), qRgb(0, 0, 0));
        view->set_frames({ShopArt::pedestal(20, Qt::white)}); // any picture will do
        tree.clock()->step(0.016);
        QCOMPARE(view->index(), 0);
        shot = tree.grab(QSize(51, 41));
        // Top-left floored: (15, 15); the rim's left end is at row 4 of the picture.
        QCOMPARE(shot.pixel(15, 19), qRgb(255, 255, 255));
        QCOMPARE(shot.pixel(14, 19), qRgb(0, 0, 0));
    }

    void forms_switch_on_the_clock() {
        engine::SceneTree tree;
        auto* a = form("Figura");
        auto* b = form("Retrato");
        auto* c = form("Otra");
        for (auto* n : {a, b, c})
            tree.add_child(n);
        auto* view = new FormsView({a, b, c}, QColor("#ff8ad8"));
        QVERIFY(a->isVisible() && !b->isVisible() && !c->isVisible());
        tree.add_child(view);
        for (int i = 0; i < 279; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(view->index(), 0);
        tree.clock()->step(0.011);
        QCOMPARE(view->index(), 1);
        QVERIFY(!a->isVisible() && b->isVisible());
        QVERIFY(view->sparkle_left() > 0.15);
        view->show_form(2); // by hand: the clock starts again
        for (int i = 0; i < 200; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(view->index(), 2);
        for (int i = 0; i < 90; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(view->index(), 0); // wrapped
        QCOMPARE(view->sparkle_left() > 0, true);
        for (int i = 0; i < 20; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(view->sparkle_left(), 0.0);

        view->auto_advance = false;
        for (int i = 0; i < 1000; ++i)
            tree.clock()->step(0.01);
        QCOMPARE(view->index(), 0);
    }

    void showing_the_shown_form_changes_nothing() {
        engine::SceneTree tree;
        auto* a = form("A");
        auto* b = form("B");
        tree.add_child(a);
        tree.add_child(b);
        auto* view = new FormsView({a, b});
        tree.add_child(view);
        for (int i = 0; i < 100; ++i)
            tree.clock()->step(0.01);
        view->show_form(0);
        QCOMPARE(view->sparkle_left(), 0.0);
        QVERIFY(view->clock() > 0.99);
        view->show_form(5); // out of range
        QCOMPARE(view->index(), 0);
        view->flash();
        QCOMPARE(view->index(), 0);
        QVERIFY(view->sparkle_left() > 0);
    }

    void tap_data() {
        QTest::addColumn<int>("forms");
        QTest::addColumn<double>("move");
        QTest::addColumn<int>("index");
        QTest::newRow("tap advances") << 2 << 0.0 << 1;
        QTest::newRow("6 px is a tap") << 2 << 6.0 << 1;
        QTest::newRow("a drag is no tap") << 2 << 6.5 << 0;
        QTest::newRow("one form never switches") << 1 << 0.0 << 0;
    }
    void tap() {
        QFETCH(int, forms);
        QFETCH(double, move);
        QFETCH(int, index);
        engine::SceneTree tree;
        QList<QGraphicsObject*> list;
        for (int i = 0; i < forms; ++i) {
            auto* n = form(QString::number(i));
            tree.add_child(n);
            list << n;
        }
        // The card the view lies on takes taps of its own: both see the same press.
        auto* card = new engine::Control("Tarjeta");
        card->set_rect(QRectF(0, 0, 100, 100));
        tree.add_child(card);
        int card_taps = 0;
        Tap::connect_tap(card, [&] { ++card_taps; });
        auto* view = new FormsView(list);
        view->resize(100, 100);
        card->add_child(view);
        tree.flush();
        tree.feed_mouse(Qt::LeftButton, true, QPointF(50, 50));
        tree.feed_mouse_motion(QPointF(50 + move, 50), Qt::LeftButton);
        tree.feed_mouse(Qt::LeftButton, false, QPointF(50 + move, 50));
        QCOMPARE(view->index(), index);
        QCOMPARE(view->sparkle_left() > 0, index != 0);
        QCOMPARE(card_taps, move <= 6.0 ? 1 : 0);
        QVERIFY(!view->has_meta(Tap::FROM_META));
    }

    void dots_and_sparkle_are_drawn() {
        engine::SceneTree tree;
        auto* a = form("A");
        auto* b = form("B");
        tree.add_child(a);
        tree.add_child(b);
        auto* view = new FormsView({a, b}, QColor(255, 0, 255));
        view->resize(41, 40);
        tree.add_child(view);
        tree.flush();
        QImage shot = tree.grab(QSize(41, 40));
        // Row of 2 dots is 10 px wide, left edge floor(31 / 2) = 15, 3 px from the top.
        QCOMPARE(shot.pixel(15, 3), qRgb(255, 0, 255));
        QCOMPARE(shot.pixel(18, 4), qRgb(255, 0, 255));
        QCOMPARE(shot.pixel(19, 3), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(21, 3), qRgb(77, 0, 77)); // the other dot at 30 %
        QCOMPARE(shot.pixel(15, 2), qRgb(0, 0, 0));
        view->next();
        tree.clock()->step(0.01); // more than half of the sparkle left: arm 2
        shot = tree.grab(QSize(41, 40));
        QCOMPARE(shot.pixel(21, 3), qRgb(255, 0, 255));
        // First sparkle centred at (12.3, 14): corner floor(12.3 - 2.5) = 9, floor(14 - 2.5) = 11.
        QCOMPARE(shot.pixel(11, 13), QColor(ArtPalette::c("blanco_4")).rgb());
        QCOMPARE(shot.pixel(9, 13), QColor(ArtPalette::c("cian_1")).rgb());
        for (int i = 0; i < 10; ++i)
            tree.clock()->step(0.01); // arm 1 now
        shot = tree.grab(QSize(41, 40));
        QCOMPARE(shot.pixel(9, 13), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(11, 13), QColor(ArtPalette::c("blanco_4")).rgb());
        QCOMPARE(shot.pixel(10, 13), QColor(ArtPalette::c("cian_1")).rgb());
    }

    void renders_showcases() {
        use_snapshot_dir();
        const QColor magenta = ArtPalette::c("magenta_2");
        const QList<QImage> rays = ShopArt::rays(QSize(96, 96), magenta);
        QImage sheet(4 * 100 + 4, 2 * 100 + 40, QImage::Format_RGBA8888);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        for (int f = 0; f < 4; ++f) {
            p.drawImage(4 + 100 * f, 4, rays[f * 3]);
            p.drawImage(4 + 100 * f + 16, 74, ShopArt::pedestal(64, magenta));
        }
        const QList<QImage> cyan = ShopArt::rays(QSize(120, 96), ArtPalette::c("cian_1"));
        p.drawImage(4, 104, cyan[0]);
        p.drawImage(16, 174, ShopArt::pedestal(96, ArtPalette::c("cian_1")));
        QImage heap = ShopArt::pile(3);
        p.drawImage(QRect(32, 180 - heap.height() * 2, heap.width() * 2, heap.height() * 2), heap);
        p.drawImage(130, 150, ShopArt::pile(1));
        p.drawImage(170, 150, ShopArt::pile(2));
        p.drawImage(220, 150, ShopArt::pile(3));
        // A forms view mid-sparkle over a dark showcase.
        engine::SceneTree tree;
        auto* a = form("A");
        auto* b = form("B");
        tree.add_child(a);
        tree.add_child(b);
        auto* view = new FormsView({a, b}, magenta);
        view->resize(64, 48);
        tree.add_child(view);
        view->next();
        tree.clock()->step(0.02);
        p.drawImage(300, 110, tree.grab(QSize(64, 48)));
        p.end();
        snapshot("shop_art", sheet, 3, BACKDROP);
        snapshot("shop_pile3", heap, 10, BACKDROP);
        snapshot("shop_pedestal", ShopArt::pedestal(64, magenta), 10, BACKDROP);
    }
};

QTEST_MAIN(TstShopArt)
#include "tst_shop_art.moc"
