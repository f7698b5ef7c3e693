#include "engine/offscreen_view.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "support/art_defaults.h"
#include "support/snapshot.h"
#include "support/view_stage.h"
#include "ui/art_palette.h"
#include "ui/arte/netizen_art.h"
#include "ui/login/portada.h"
#include "ui/motion.h"

#include <QtTest>

using namespace engine;

namespace {

// The cover in a tree of its own, its clock stepped by hand. The event comes through the
// festive switch the server's messages set ("halloween" stands for "not Christmas", since the
// calendar alone may say Christmas on the day the tests run).
struct Stage : ViewStage<Portada> {
    Portada* cover = nullptr;

    explicit Stage(const QString& event, QSize size = {1280, 720}) {
        NetizenArt::festive = event;
        cover = new Portada;
        enter(cover, size);
    }
    void run(double seconds, double dt = 0.05) { ViewStage::run(seconds, dt); }
    Sprite* named(const QString& name) const {
        return dynamic_cast<Sprite*>(sub()->find_node(name));
    }
    // The sprite of `picture` whose top-left corner is `at` within its layer.
    Sprite* at(const QString& picture, const QPointF& at) const {
        for (QGraphicsItem* item : sub()->items()) {
            auto* sprite = dynamic_cast<Sprite*>(item);
            if (sprite && sprite->objectName() == picture && sprite->pos() == at)
                return sprite;
        }
        return nullptr;
    }
};

} // namespace

class TstPortada : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { restore_motion_and_season(); }

    void cells_map_to_layer_positions_data() {
        QTest::addColumn<bool>("city");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("moon") << false << QPoint(46, 18) << QPointF(141, 16);
        QTest::newRow("logo") << false << QPoint(4, 11) << QPointF(57, 2);
        QTest::newRow("sky dot") << false << QPoint(45, 17) << QPointF(139, 14);
        QTest::newRow("left side") << true << QPoint(10, 67) << QPointF(69, 154);
        QTest::newRow("right side") << true << QPoint(59, 67) << QPointF(167, 154);
        QTest::newRow("tower") << true << QPoint(25, 43) << QPointF(99, 106);
        QTest::newRow("planet 0") << true << QPoint(71, 60) << QPointF(191, 140);
        QTest::newRow("star 2") << true << QPoint(3, 84) << QPointF(55, 188);
        QTest::newRow("dot 1") << true << QPoint(26, 83) << QPointF(101, 186);
        QTest::newRow("group") << true << QPoint(0, 82) << QPointF(49, 184);
    }
    void cells_map_to_layer_positions() {
        QFETCH(bool, city);
        QFETCH(QPoint, cell);
        QFETCH(QPointF, expected);
        const QPointF got = city ? Portada::city_cell(cell.x(), cell.y())
                                 : Portada::sky_cell(cell.x(), cell.y());
        QCOMPARE(got, expected);
    }

    // Every picture of the composition is where its cell puts it, in its layer.
    void the_composition_stands_on_the_grid_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("sky") << "portada_cielo" << "Cielo" << QPointF(0, 0);
        QTest::newRow("moon") << "Luna" << "Cielo" << QPointF(141, 16);
        QTest::newRow("logo") << "Logo" << "Cielo" << QPointF(57, 2);
        QTest::newRow("sky dot") << "portada_punto" << "Cielo" << QPointF(139, 14);
        QTest::newRow("left side") << "portada_torre_lado" << "Ciudad" << QPointF(69, 154);
        QTest::newRow("right side") << "portada_torre_lado" << "Ciudad" << QPointF(167, 154);
        QTest::newRow("tower") << "Torre" << "Ciudad" << QPointF(99, 106);
        QTest::newRow("planet 1") << "portada_planeta" << "Ciudad" << QPointF(93, 152);
        QTest::newRow("star 1") << "portada_estrella" << "Ciudad" << QPointF(145, 168);
        QTest::newRow("dot 0") << "portada_punto" << "Ciudad" << QPointF(205, 152);
        QTest::newRow("group") << "Grupo" << "Ciudad" << QPointF(49, 184);
        QTest::newRow("eyes") << "Ojos" << "Ciudad" << QPointF(49, 184);
    }
    void the_composition_stands_on_the_grid() {
        QFETCH(QString, picture);
        QFETCH(QString, layer);
        QFETCH(QPointF, at);
        Stage s(QStringLiteral("halloween"));
        Sprite* sprite = s.at(picture, at);
        QVERIFY2(sprite, qPrintable(picture));
        QVERIFY(!sprite->texture().isNull());
        QCOMPARE(sprite->parentItem()->toGraphicsObject()->objectName(), layer);
    }

    // On a view narrower than the stage the logo moves in until it fits, with its snow; where
    // the stage fits it keeps its grid cell.
    void the_logo_fits_the_view_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("at_home");
        QTest::newRow("1280x720") << QSize(1280, 720) << true;
        QTest::newRow("840x480") << QSize(840, 480) << true;
        QTest::newRow("390x844") << QSize(390, 844) << false;
        QTest::newRow("360x640") << QSize(360, 640) << false;
        QTest::newRow("300x500, narrower than the logo") << QSize(300, 500) << false;
    }
    void the_logo_fits_the_view() {
        QFETCH(QSize, size);
        QFETCH(bool, at_home);
        Stage s(QStringLiteral("navidad"), size);
        s.run(0.2);
        Sprite* logo = s.named(QStringLiteral("Logo"));
        Sprite* snow = s.named(QStringLiteral("NieveLogo"));
        QVERIFY(logo && snow);
        const QRectF view(QPointF(), QSizeF(s.cover->view()->view_size()));
        const QRectF shown(logo->parentItem()->pos() + logo->pos(), QSizeF(logo->texture().size()));
        if (view.width() >= shown.width())
            QVERIFY2(view.contains(shown), qPrintable(QStringLiteral("logo at %1,%2 in a view %3 wide")
                                                          .arg(shown.x()).arg(shown.y()).arg(view.width())));
        else
            QCOMPARE(std::floor(shown.center().x()), std::floor(view.center().x()));
        QCOMPARE(snow->pos(), logo->pos());
        QCOMPARE(logo->pos() == Portada::sky_cell(4, 11), at_home);
    }

    // The city scenery, the floor and the garland are not part of the cover.
    void no_city_scenery_floor_or_garland() {
        Stage s(QStringLiteral("navidad"));
        QVERIFY(!s.cover->show_floor());
        QVERIFY(!s.cover->festive_lights());
        for (const char* name : {"ciudad_cielo", "ciudad_media", "plataforma", "luz_torre", "Luces"})
            QVERIFY2(!s.sub()->find_node(QString::fromLatin1(name)), name);
    }

    // Christmas decorations and falling snow by event and motion, and both go at the next
    // 2-s check once the event ends.
    void christmas_follows_the_event_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("calm");
        QTest::addColumn<bool>("decorated");
        QTest::addColumn<bool>("falling");
        QTest::newRow("christmas") << "navidad" << false << false << true << true;
        QTest::newRow("christmas calm") << "navidad" << false << true << true << true;
        QTest::newRow("christmas reduced") << "navidad" << true << false << true << false;
        QTest::newRow("halloween") << "halloween" << false << false << false << false;
    }
    void christmas_follows_the_event() {
        QFETCH(QString, event);
        QFETCH(bool, reduced);
        QFETCH(bool, calm);
        QFETCH(bool, decorated);
        QFETCH(bool, falling);
        Motion::reduced = reduced;
        Motion::calm = calm;
        Stage s(event);
        Sprite* hats = s.named(QStringLiteral("GorrosSanta"));
        Sprite* snow = s.named(QStringLiteral("NieveLogo"));
        QCOMPARE(hats != nullptr, decorated);
        QCOMPARE(snow != nullptr, decorated);
        QCOMPARE(s.cover->festive_layer()->find_node(QStringLiteral("Nieve")) != nullptr, falling);
        if (!decorated)
            return;
        Sprite* group = s.named(QStringLiteral("Grupo"));
        Sprite* logo = s.named(QStringLiteral("Logo"));
        QCOMPARE(hats->pos(), group->pos() - QPointF(0, Portada::HAT_MARGIN));
        QCOMPARE(hats->texture().size(), group->texture().size() + QSize(0, Portada::HAT_MARGIN));
        QCOMPARE(snow->pos(), logo->pos());
        QCOMPARE(snow->texture().size(), logo->texture().size());
        // Over what they decorate.
        QVERIFY(hats->parentItem() == group->parentItem());
        QVERIFY(hats->zValue() >= group->zValue());

        NetizenArt::festive = QStringLiteral("halloween");
        s.run(2.0, 0.1);
        QVERIFY(!s.named(QStringLiteral("GorrosSanta")));
        QVERIFY(!s.named(QStringLiteral("NieveLogo")));
        QVERIFY(!s.cover->festive_layer()->find_node(QStringLiteral("Nieve")));
        // And come back, once, with Christmas.
        NetizenArt::festive = QStringLiteral("navidad");
        s.run(2.0, 0.1);
        int count = 0;
        for (QGraphicsItem* item : s.sub()->items())
            count += item->toGraphicsObject() &&
                     item->toGraphicsObject()->objectName() == QStringLiteral("GorrosSanta");
        QCOMPARE(count, 1);
    }

    // Each hat is centred on its column, topped where its size says, in the five colours only.
    void hats_sit_on_their_columns_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("small 21") << 21 << 16 << 26 << 18;
        QTest::newRow("small 53") << 53 << 16 << 26 << 18;
        QTest::newRow("big 82") << 82 << 2 << 32 << 22;
        QTest::newRow("small 109") << 109 << 16 << 26 << 18;
        QTest::newRow("small 141") << 141 << 16 << 26 << 18;
    }
    void hats_sit_on_their_columns() {
        QFETCH(int, column);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage hats = Portada::santa_hats(QSize(162, 56));
        QCOMPARE(hats.size(), QSize(162, 72));
        const int left = column - width / 2;
        // Neighbouring hats may touch the edge columns, so the inside band is measured.
        QRect ink;
        for (int y = 0; y < hats.height(); ++y)
            for (int x = left + 2; x < left + width - 2; ++x)
                if (qAlpha(hats.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        QCOMPARE(ink.top(), top);
        QCOMPARE(ink.bottom(), top + height - 1);
        const QRgb outline = 0xff0d0a1f;
        QCOMPARE(hats.pixel(left, top + height - 5), outline);
        QCOMPARE(hats.pixel(left + width - 1, top + height - 5), outline);
        const QList<QRgb> allowed = {outline, 0xfff04050, 0xffb8213a, 0xffffffff, 0xffdcdcec};
        QSet<QRgb> used;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                if (const QRgb p = hats.pixel(x, y); qAlpha(p)) {
                    QVERIFY2(allowed.contains(p), qPrintable(QString::number(p, 16)));
                    used << p;
                }
        QCOMPARE(used.size(), 5);
        // The pompom is the white at the top, right of the centre: the cone leans right.
        QVERIFY(ink.right() > column + 2);
        bool white_top = false;
        for (int x = ink.left(); x <= ink.right(); ++x)
            white_top |= hats.pixel(x, top + 2) == 0xffffffff && x > column;
        QVERIFY(white_top);
    }

    // A group picture narrower than the hats: what falls outside is left out.
    void hats_outside_the_picture_are_cut() {
        const QImage hats = Portada::santa_hats(QSize(30, 20));
        QCOMPARE(hats.size(), QSize(30, 36));
        bool any = false;
        for (int y = 0; y < hats.height(); ++y)
            for (int x = 0; x < hats.width(); ++x)
                any |= qAlpha(hats.pixel(x, y)) != 0;
        QVERIFY(any); // the first hat, cut at the right edge
    }

    // Snow lies on the top edge of the bright opaque pixels, with drips where (7x + y) mod 5
    // is below 2 and the pixel below is bright too.
    void snow_lies_on_the_bright_edges_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("expected");
        // A 6 x 4 block of gold from (1, 1); a dark row at y 0 over x 4..5 and a faint pixel.
        QTest::newRow("top edge") << QPoint(2, 1) << "blanco_4";
        QTest::newRow("drip under x 2") << QPoint(2, 2) << "blanco_3"; // 15 mod 5 = 0
        QTest::newRow("drip under x 5") << QPoint(5, 2) << "blanco_3"; // 36 mod 5 = 1
        QTest::newRow("no drip under x 3") << QPoint(3, 2) << ""; // 22 mod 5 = 2
        QTest::newRow("no drip under a lone pixel") << QPoint(8, 1) << "";
        QTest::newRow("under the dark row") << QPoint(4, 1) << "blanco_4";
        QTest::newRow("inside") << QPoint(2, 3) << "";
        QTest::newRow("dark pixel") << QPoint(4, 0) << "";
        QTest::newRow("faint pixel") << QPoint(0, 5) << "";
        QTest::newRow("top row of the picture") << QPoint(8, 0) << "blanco_4";
    }
    void snow_lies_on_the_bright_edges() {
        QFETCH(QPoint, pixel);
        QFETCH(QString, expected);
        QImage logo(10, 6, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        for (int y = 1; y < 5; ++y)
            for (int x = 1; x < 7; ++x)
                logo.setPixel(x, y, pal("dorado_3").rgba());
        logo.setPixel(4, 0, pal("noche").rgba());
        logo.setPixel(5, 0, pal("noche").rgba());
        logo.setPixel(0, 5, qRgba(255, 255, 255, 100));
        logo.setPixel(8, 0, pal("cian_2").rgba());
        const QImage snow = Portada::logo_snow(logo);
        QCOMPARE(snow.size(), logo.size());
        const QRgb got = snow.pixel(pixel);
        if (expected.isEmpty())
            QCOMPARE(qAlpha(got), 0);
        else
            QCOMPARE(QColor::fromRgba(got), ArtPalette::c(expected));
    }

    // Twinkles start after their delay and step every 0.3 s through the six opacities.
    void twinkles_start_after_their_delay_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("delay");
        QTest::newRow("sky dot") << "portada_punto" << QPointF(139, 14) << 0.0;
        QTest::newRow("star 0") << "portada_estrella" << QPointF(61, 128) << 0.0;
        QTest::newRow("star 1") << "portada_estrella" << QPointF(145, 168) << 0.7;
        QTest::newRow("star 2") << "portada_estrella" << QPointF(55, 188) << 1.4;
        QTest::newRow("dot 0") << "portada_punto" << QPointF(205, 152) << 0.4;
        QTest::newRow("dot 1") << "portada_punto" << QPointF(101, 186) << 1.3;
    }
    void twinkles_start_after_their_delay() {
        QFETCH(QString, picture);
        QFETCH(QPointF, at);
        QFETCH(double, delay);
        Stage s(QStringLiteral("halloween"));
        Sprite* sprite = s.at(picture, at);
        QVERIFY(sprite);
        // Just before the first step, still fully shown.
        s.run(delay + 0.3 - 0.1);
        QCOMPARE(sprite->tint().a, 1.0f);
        const float expected[] = {0.75f, 0.5f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
        s.run(0.1);
        for (float alpha : expected) {
            QCOMPARE(sprite->tint().a, alpha);
            s.run(0.3);
        }
    }

    // The eyes stay opaque until the first step, which shows 0.45, then cycle every 0.35 s.
    void eyes_glow_from_their_first_step() {
        Stage s(QStringLiteral("halloween"));
        Sprite* eyes = s.named(QStringLiteral("Ojos"));
        QVERIFY(eyes);
        s.run(0.3);
        QCOMPARE(eyes->tint().a, 1.0f);
        const float expected[] = {0.45f, 0.3f, 0.15f, 0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.45f};
        s.run(0.05);
        for (float alpha : expected) {
            QCOMPARE(eyes->tint().a, alpha);
            s.run(0.35);
        }
    }

    // Under reduced motion nothing twinkles or glows, yet the hats and the logo snow show.
    void reduced_motion_stands_still() {
        Motion::reduced = true;
        Stage s(QStringLiteral("navidad"));
        s.run(4.0, 0.1);
        for (QGraphicsItem* item : s.sub()->items())
            if (auto* sprite = dynamic_cast<Sprite*>(item))
                QVERIFY2(sprite->tint().a == 1.0f, qPrintable(sprite->objectName()));
        QVERIFY(s.named(QStringLiteral("GorrosSanta")));
        QVERIFY(s.named(QStringLiteral("NieveLogo")));
        QCOMPARE(s.cover->calm_job_count(), 0);
    }

    // On phones every twinkle and the glow run on the backdrop's one slow clock.
    void calm_mode_shares_the_slow_clock() {
        Motion::calm = true;
        Stage s(QStringLiteral("halloween"));
        QVERIFY(!s.sub()->find_node(QStringLiteral("Cada")));
        Sprite* star = s.at(QStringLiteral("portada_estrella"), QPointF(55, 188));
        Sprite* eyes = s.named(QStringLiteral("Ojos"));
        s.run(1.2, 0.1);
        QCOMPARE(star->tint().a, 1.0f); // still waiting for its 1.4 s
        QVERIFY(eyes->tint().a < 1.0f);
        s.run(1.0, 0.1);
        QVERIFY(star->tint().a < 1.0f);
    }

    // A twinkle whose picture went before its delay ran out never starts: on the calm clock,
    // where jobs are countable, both its wait and its cycle are missing.
    void a_freed_picture_never_starts_twinkling() {
        Motion::calm = true;
        Stage kept(QStringLiteral("halloween"));
        Stage freed(QStringLiteral("halloween"));
        Sprite* dot = freed.at(QStringLiteral("portada_punto"), QPointF(101, 186));
        QVERIFY(dot);
        delete dot;
        kept.run(2.0, 0.1);
        freed.run(2.0, 0.1);
        QCOMPARE(freed.cover->calm_job_count(), kept.cover->calm_job_count() - 2);
    }

    // A picture for a person to look at, at Christmas and without.
    void looks_data() {
        QTest::addColumn<QString>("event");
        QTest::newRow("navidad") << "navidad";
        QTest::newRow("halloween") << "halloween";
    }
    void looks() {
        QFETCH(QString, event);
        Motion::reduced = true; // no snow mid-fall in the picture
        Stage s(event, {840, 480});
        s.run(0.2);
        const QImage art = s.cover->view()->image();
        QVERIFY(!art.isNull());
        snapshot(QStringLiteral("portada_%1").arg(event), art, 2);
    }
};

QTEST_MAIN(TstPortada)
#include "tst_portada.moc"
