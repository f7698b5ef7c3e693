/*
 * Checks the avatar at two levels: the geometry and node state it reports, and the pixels it
 * paints. Most tests build a Fixture, which puts one avatar in its own tree over black, then
 * change the avatar and either read its state or grab an image. Motion is reduced around each
 * test, so that a grab doesn't depend on when it is taken. The last test leaves the tree out,
 * because the portrait is built only inside one.
 */
#include "core/cosmetics.h"
#include "engine/animated_sprite.h"
#include "engine/scene_tree.h"
#include "support/snapshot.h"
#include "ui/arte/avatar.h"
#include "ui/arte/netizen_art.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QtTest>

namespace {

// An avatar alone in a tree, placed at the origin, at a size.
struct Fixture {
    engine::SceneTree tree;
    Avatar* avatar = new Avatar(QStringLiteral("Avatar"));
    // Look and size are set before the avatar enters the tree, and the flush settles pending work
    // so that tests can read the result at once. The black background is what the pixel tests take
    // as "nothing drawn here".
    explicit Fixture(QSizeF size, const QString& look = QStringLiteral("azul")) {
        avatar->set_netizen(look);
        avatar->set_size(size);
        tree.add_child(avatar);
        tree.setSceneRect(QRectF(QPointF(), size));
        tree.setBackgroundBrush(Qt::black);
        tree.flush();
    }
    QImage grab() { return tree.grab(avatar->size().toSize()); }
};

} // namespace

class TestAvatar : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init() and cleanup() around every data row too, so the global flag is set afresh
    // for each one.
    void init() { Motion::reduced = true; } // portraits hold still on their first frame
    void cleanup() { Motion::reduced = false; }

    void color_for_is_fixed_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("colour");
        // Pinned: a change of the hash would recolour every player without a netizen.
        QTest::newRow("question mark") << "?"
                                       << "rosa";
        QTest::newRow("Ana") << "Ana"
                             << "cian";
        QTest::newRow("accent") << QStringLiteral("José") << "naranja";
        QTest::newRow("empty") << ""
                               << "cian";
        QTest::newRow("digits") << "Netizen_42"
                                << "naranja";
        QTest::newRow("non-latin") << QStringLiteral("ñandú") << "amarillo";
    }
    void color_for_is_fixed() {
        QFETCH(QString, name);
        QFETCH(QString, colour);
        QCOMPARE(Avatar::color_for(name), colour);
    }

    void color_for_gives_only_free_colours() {
        QSet<QString> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(Avatar::color_for(QStringLiteral("jugador%1").arg(i)));
        // Comparing whole sets checks both directions: no name falls on a colour outside the free
        // ones, and 400 names are enough to reach each free colour.
        QCOMPARE(seen,
                 QSet<QString>(Cosmetics::FREE_COLORS.cbegin(), Cosmetics::FREE_COLORS.cend()));
        QCOMPARE(Avatar::NETIZENS(), NetizenArt::COLORS);
    }

    // The square takes the shorter side and is centred: in 64x48 it is 48 wide and starts at (64 -
    // 48) / 2 = 8. The x positions fit a bust 28 units wide centred on the control: (20 - 28) / 2
    // = -4, doubled (64 - 56) / 2 = 4, and (31 - 28) / 2 = 1.5 cut to 1. Halves are dropped to
    // keep the pixel art on whole pixels.
    void placement_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("square");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("20x20 small face")
            << QSizeF(20, 20) << QRectF(0, 0, 20, 20) << 1.0 << QPointF(-4, 0);
        QTest::newRow("64x48 doubled")
            << QSizeF(64, 48) << QRectF(8, 0, 48, 48) << 2.0 << QPointF(4, 0);
        QTest::newRow("24x24 face")
            << QSizeF(24, 24) << QRectF(0, 0, 24, 24) << 1.0 << QPointF(-2, 0);
        QTest::newRow("odd 31x40")
            << QSizeF(31, 40.5) << QRectF(0, 4, 31, 31) << 1.0 << QPointF(1, 8);
    }
    void placement() {
        QFETCH(QSizeF, size);
        QFETCH(QRectF, square);
        QFETCH(double, scale);
        QFETCH(QPointF, at);
        Fixture f(size);
        QCOMPARE(f.avatar->square(), square);
        engine::AnimatedSprite* bust = f.avatar->portrait();
        QVERIFY(bust);
        // With equal z values Qt paints later siblings on top, so the bust has to come first for
        // the ring to show over it.
        QCOMPARE(f.avatar->childItems().first(), static_cast<QGraphicsItem*>(bust));
        QCOMPARE(bust->scale_xy(), QPointF(scale, scale));
        QCOMPARE(bust->pos(), at);
        QVERIFY(f.avatar->find_node(QStringLiteral("Aro")));
        QCOMPARE(f.avatar->mouse_filter(), engine::Control::MouseFilter::Ignore);
    }

    void masked_to_the_square() {
        Fixture f(QSizeF(64, 48));
        // The square covers x from 8 to 55. Columns 6 and 57 lie just outside it, column 10 just
        // inside.
        const QImage img = f.grab();
        snapshot(QStringLiteral("avatar_64x48"), img, 6);
        // The doubled bust's shoulders reach past the square on both sides but are cut there;
        // the corner pixel stays empty.
        QCOMPARE(img.pixel(6, 46), qRgb(0, 0, 0));
        QCOMPARE(img.pixel(57, 46), qRgb(0, 0, 0));
        QVERIFY(img.pixel(10, 46) != qRgb(0, 0, 0));
        // Inside, the face shows: an eye of the doubled bust.
        QCOMPARE(img.pixel(25, 30), qRgb(0x2a, 0xc3, 0xde));
        QCOMPARE(img.pixel(8, 0), qRgb(0, 0, 0));
        QVERIFY(img.pixel(9, 0) != qRgb(0, 0, 0));
    }

    // An idle ring grows from 1 to 2 px at a side of 30, hence the rows at 29 and 30. An active
    // ring is already 2 px at 24.
    void ring_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("thickness");
        QTest::newRow("24 active") << 24 << true << 2;
        QTest::newRow("24 idle") << 24 << false << 1;
        QTest::newRow("30 idle") << 30 << false << 2;
        QTest::newRow("29 idle") << 29 << false << 1;
    }
    void ring() {
        QFETCH(int, side);
        QFETCH(bool, active);
        QFETCH(int, thickness);
        const QColor ring(255, 0, 255);
        Fixture f(QSizeF(side, side));
        f.avatar->set_ring_color(ring);
        f.avatar->set_active(active);
        const QImage img = f.grab();
        snapshot(QStringLiteral("avatar_ring_%1_%2").arg(side).arg(active), img, 6);
        // While active, yellow takes the place of the colour given to set_ring_color().
        const QRgb expected = (active ? Palette::YELLOW : ring).rgb();
        const int mid = side / 2;
        for (int t = 0; t < 3; ++t) {
            // Each pixel must match exactly when it belongs to the ring. With thickness 2, depths
            // 0 and 1 have the ring colour and depth 2 must not, so a ring that is too thick fails
            // as well as one that is too thin.
            const bool on = t < thickness;
            QCOMPARE(img.pixel(mid, t) == expected, on);            // top
            QCOMPARE(img.pixel(mid, side - 1 - t) == expected, on); // bottom
            QCOMPARE(img.pixel(t, mid) == expected, on);            // left
            QCOMPARE(img.pixel(side - 1 - t, mid) == expected, on); // right
        }
        QVERIFY(img.pixel(0, 0) != expected);
        QVERIFY(img.pixel(side - 1, side - 1) != expected);
    }

    void framed_shows_the_whole_portrait() {
        Fixture f(QSizeF(40, 40), QStringLiteral("rojo:gorra"));
        f.avatar->set_framed(true);
        QCOMPARE(f.avatar->custom_minimum_size(), Avatar::FRAMED_SIZE);
        QCOMPARE(f.avatar->portrait()->pos(), QPointF(4 + 2, 3 + 3));
        QCOMPARE(f.avatar->portrait()->scale_xy(), QPointF(1, 1));
        const QImage img = f.grab();
        snapshot(QStringLiteral("avatar_enmarcado"), img, 6);
        // The neon border in the accent at 0.8 over black, no ring.
        const QColor accent = Palette::netizen_color(QStringLiteral("rojo"));
        const QColor border = QColor::fromRgb(img.pixel(20, 3));
        // Over black, an opacity of 0.8 just scales the channel: 200 would become 160. The margin
        // of 2 absorbs rounding in the blend.
        QVERIFY(qAbs(border.red() - qRound(accent.red() * 0.8)) <= 2);
        QVERIFY(img.pixel(20, 3) != Palette::CYAN.rgb());
    }

    void portrait_rebuilt_only_when_the_look_changes() {
        Fixture f(QSizeF(32, 32), QStringLiteral("azul"));
        // A QPointer turns null when its object is deleted, which lets the test see the old
        // portrait go without touching freed memory.
        QPointer<engine::AnimatedSprite> first = f.avatar->portrait();
        f.avatar->set_netizen(QStringLiteral("azul"));
        f.avatar->set_active(true);
        f.avatar->set_size(QSizeF(50, 50));
        QCOMPARE(f.avatar->portrait(), first.data());
        f.avatar->set_player_name(QStringLiteral("Ana"));
        // With no look set, the colour comes from the player's name. "Ana" gives "cian", which
        // differs from "azul", so the portrait must be rebuilt.
        f.avatar->set_netizen(QString());
        QCOMPARE(f.avatar->shown_look(), Avatar::color_for(QStringLiteral("Ana")));
        QVERIFY(f.avatar->portrait() != first.data());
        f.tree.flush();
        QVERIFY(!first); // the old one is freed
        // The ring was there before the new portrait, so the rebuild has to put the bust back in
        // first place rather than append it.
        QCOMPARE(f.avatar->childItems().first(), static_cast<QGraphicsItem*>(f.avatar->portrait()));
    }

    void nothing_is_built_outside_a_tree() {
        Avatar a;
        a.set_netizen(QStringLiteral("lima"));
        a.set_size(QSizeF(30, 30));
        // Setters called outside a tree don't build the portrait, so portrait() may be null and
        // callers have to allow for that.
        QVERIFY(!a.portrait());
        QCOMPARE(a.shown_look(), QString());
    }
};

QTEST_MAIN(TestAvatar)
#include "tst_avatar.moc"
