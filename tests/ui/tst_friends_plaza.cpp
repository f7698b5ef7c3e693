// The friends' night plaza: its rules (who is shown, placeholders, where places, tags and the
// sleeping letters go, the seeded skyline) and the control that draws them, with time stepped
// by hand.
#include "support/popup_stage.h"
#include "support/snapshot_dir.h"

#include "engine/animated_sprite.h"
#include "engine/label.h"
#include "ui/friends/friends_plaza.h"
#include "ui/friends/friends_plaza_layout.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QPainter>
#include <QTest>

using Layout = FriendsPlazaLayout;

namespace {

// One record per state, named Pal0, Pal1 and so on, so a test can tell from the name which record
// a place shows. Odd records have the netizen "azul" and even ones an empty string, so two friends
// are enough to cover both.
QJsonArray friends(const QStringList& states) {
    QJsonArray out;
    for (int i = 0; i < states.size(); ++i)
        out.append(QJsonObject{{"nombre", QString("Pal%1").arg(i)},
                               {"estado", states.at(i)},
                               {"netizen", i % 2 ? "azul" : ""}});
    return out;
}

QStringList repeated(const QString& state, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << state;
    return out;
}

// The plaza alone on a screen, 480 x 150.
struct PlazaStage : PopupStage {
    FriendsPlaza* plaza = new FriendsPlaza;
    // The tests calculate with this size: the floor line lies 22 px above the bottom edge, at 128.
    PlazaStage() : PopupStage(false) {
        screen->find<engine::Control>("Fondo")->hide(); // the plaza's own pixels only
        screen->add_child(plaza);
        plaza->set_rect(QRectF(0, 0, 480, 150));
        frames(1);
    }
    QImage picture() {
        QImage image(480, 150, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. Starting from transparent lets drawing() take alpha
        // 0 to mean that nothing was painted there.
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Source and target rectangles are equal, so there is no scaling and a pixel's coordinates
        // are also the plaza's.
        tree.render(&p, QRectF(0, 0, 480, 150), QRectF(0, 0, 480, 150));
        return image;
    }
};

// Compares without tolerance, since the same size has to give exactly the same skyline. The counts
// come first, so that one index is valid in both lists below.
bool same(const Layout::Skyline& a, const Layout::Skyline& b) {
    if (a.stars.size() != b.stars.size() || a.buildings.size() != b.buildings.size())
        return false;
    for (int i = 0; i < a.stars.size(); ++i)
        if (a.stars[i].rect != b.stars[i].rect || a.stars[i].cyan != b.stars[i].cyan ||
            a.stars[i].alpha != b.stars[i].alpha)
            return false;
    for (int i = 0; i < a.buildings.size(); ++i) {
        // The window counts are compared before the inner loop for the same reason.
        if (a.buildings[i].body != b.buildings[i].body ||
            a.buildings[i].windows.size() != b.buildings[i].windows.size())
            return false;
        for (int k = 0; k < a.buildings[i].windows.size(); ++k)
            if (a.buildings[i].windows[k].rect != b.buildings[i].windows[k].rect ||
                a.buildings[i].windows[k].yellow != b.buildings[i].windows[k].yellow)
                return false;
    }
    return true;
}

} // namespace

class TestFriendsPlaza : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Motion::reduced is static and outlives each test. It is reset before and after every one,
    // because a failed check returns early and could otherwise leave it set for the next.
    void init() { Motion::reduced = false; }
    void cleanup() { Motion::reduced = false; }

    // Placeholders fill the row up to four, so one friend gets three and three friends get one.
    // From four friends on there are none, at most six friends are shown, and an empty list gets
    // no placeholders at all.
    void places_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("free");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("one") << 1 << 1 << 3;
        QTest::newRow("three") << 3 << 3 << 1;
        QTest::newRow("four") << 4 << 4 << 0;
        QTest::newRow("five") << 5 << 5 << 0;
        QTest::newRow("six") << 6 << 6 << 0;
        QTest::newRow("seven, only six") << 7 << 6 << 0;
    }
    // Friends take the first places in the order given and the free places follow them. Only the
    // places are direct children of the plaza; bodies and name tags are looked up inside them.
    void places() {
        QFETCH(int, given);
        QFETCH(int, shown);
        QFETCH(int, free);
        PlazaStage s;
        s.plaza->show_friends(friends(repeated("en_linea", given)));
        QCOMPARE(s.plaza->shown().size(), shown);
        QCOMPARE(s.plaza->places().size(), shown + free);
        QCOMPARE(s.plaza->childItems().size(), shown + free);
        for (int i = 0; i < shown; ++i) {
            engine::Control* place = s.plaza->places().at(i);
            QCOMPARE(place->find<engine::Label>("Nombre")->text(), QString("Pal%1").arg(i));
            QVERIFY(place->find<engine::AnimatedSprite>("Dededod"));
        }
        for (int i = 0; i < free; ++i) {
            engine::Control* place = s.plaza->places().at(shown + i);
            // Free places count from 0 on their own: with three friends, the place at index 3 is
            // LugarLibre0.
            QCOMPARE(place->objectName(), QString("LugarLibre%1").arg(i));
            QCOMPARE(place->find<engine::Label>("Nombre")->text(), QString("?"));
            engine::AnimatedSprite* body = place->find<engine::AnimatedSprite>("Dededod");
            QVERIFY(!body->is_playing());
            QCOMPARE(body->self_tint(), engine::Tint(0.16f, 0.13f, 0.3f, 0.85f));
        }
        // A rebuild replaces every place.
        s.plaza->show_friends({});
        // The frame comes before the count so that places whose removal waits for the end of a
        // frame are gone too.
        s.frames(1);
        QCOMPARE(s.plaza->childItems().size(), 0);
    }

    // One friend plus three placeholders split the width into four equal columns, which makes
    // every position predictable.
    void one_friend_stands_first_of_four() {
        PlazaStage s;
        s.plaza->show_friends(friends({"en_linea"}));
        const QList<engine::Control*> places = s.plaza->places();
        QCOMPARE(places.size(), 4);
        const double floor = 150 - 22;
        for (int i = 0; i < 4; ++i) {
            auto* body = places.at(i)->find<engine::AnimatedSprite>("Dededod");
            auto* tag = places.at(i)->find<engine::Label>("Nombre");
            // The middle of column i: 60, 180, 300 and 420. For the first, the body starts at x =
            // 60 - 16 = 44 and y = 128 - 48 = 80, and the tag, as wide as its column, starts at 60
            // - 60 = 0.
            const double centre = 480 * (2 * i + 1) / 8.0;
            QCOMPARE(body->pos(), QPointF(std::round(centre - 16), floor - 48));
            QCOMPARE(body->scale_xy(), QPointF(2, 2));
            QCOMPARE(tag->size(), QSizeF(120, 16));
            QCOMPARE(tag->pos(), QPointF(std::round(centre - 60), floor + 4));
        }
        // A new size lays the places out again.
        s.plaza->set_size(QSizeF(200, 100));
        // At 200 x 100 a column is 50 wide with its middle at 25, so the first body moves to x = 9
        // and y = 100 - 22 - 48 = 30. The same place objects are read again, without a new
        // show_friends().
        s.frames(1);
        QCOMPARE(places.first()->find<engine::Label>("Nombre")->size(), QSizeF(50, 16));
        QCOMPARE(places.first()->find<engine::AnimatedSprite>("Dededod")->pos(),
                 QPointF(std::round(25.0 - 16), 100 - 22 - 48));
    }

    // An offline friend has the resting animation of one on line, but stopped. A state the plaza
    // does not know gets the dim name of an offline friend and yet keeps moving.
    void a_state_shows_in_pose_and_name_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("animation");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("still");
        QTest::newRow("on line") << "en_linea" << "descansar" << Palette::GREEN << false;
        QTest::newRow("in a match") << "en_partida" << "escribir" << Palette::YELLOW << false;
        QTest::newRow("offline") << "desconectado" << "descansar" << Palette::TEXT_DIM << true;
        QTest::newRow("unknown") << "ausente" << "descansar" << Palette::TEXT_DIM << false;
    }
    void a_state_shows_in_pose_and_name() {
        QFETCH(QString, state);
        QFETCH(QString, animation);
        QFETCH(QColor, color);
        QFETCH(bool, still);
        PlazaStage s;
        s.plaza->show_friends(friends({state}));
        engine::Control* place = s.plaza->places().first();
        auto* body = place->find<engine::AnimatedSprite>("Dededod");
        QCOMPARE(body->animation(), animation);
        QCOMPARE(body->is_playing(), !still);
        // Comparing the result with "still" checks both ways: an offline body has this tint and
        // any other body must not.
        QCOMPARE(body->self_tint() == engine::Tint(0.45f, 0.42f, 0.62f), still);
        QCOMPARE(place->find<engine::Label>("Nombre")->theme_color("font_color"), color);
    }

    // The loop needs somebody offline and motion not reduced; each other row lacks one of the two.
    void sleeping_letters_data() {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("loop");
        QTest::newRow("someone asleep") << QStringList{"en_linea", "desconectado"} << false << true;
        QTest::newRow("asleep, reduced motion") << QStringList{"desconectado"} << true << false;
        QTest::newRow("everyone awake") << QStringList{"en_linea", "en_partida"} << false << false;
        QTest::newRow("nobody") << QStringList{} << false << false;
    }
    void sleeping_letters() {
        QFETCH(QStringList, states);
        QFETCH(bool, reduced);
        QFETCH(bool, loop);
        // Set before the plaza is built and filled, so it never sees the other value.
        Motion::reduced = reduced;
        PlazaStage s;
        s.plaza->show_friends(friends(states));
        s.frames(1);
        QCOMPARE(s.plaza->sleeping_loop_running(), loop);
        s.frames(30);
        // Without the loop the clock must not move at all, hence an exact 0.0 after all those
        // frames.
        if (!loop) {
            QCOMPARE(s.plaza->time(), 0.0);
            return;
        }
        // The tolerance leaves room for the one frame run before these thirty.
        QVERIFY(qAbs(s.plaza->time() - 0.5) < 0.05);
        // The loop goes on past its 10 s and is stopped by the next rebuild.
        s.advance(10.5);
        // About 0.5 + 10.5 = 11 s have run, which wraps at 10 s to about 1.0. A clock that stopped
        // at the end or ran on without wrapping would fall outside this range.
        QVERIFY(s.plaza->time() > 0.5 && s.plaza->time() < 1.5);
        s.plaza->show_friends(friends({"en_linea"}));
        QVERIFY(!s.plaza->sleeping_loop_running());
    }

    // The rows follow the fractional part of 0.6 * time + 0.5 * k. For k = 1 at 1 s that is 1.1,
    // so the rise is 0.1. In 10 s a letter makes six whole climbs, so the loop ends where it began
    // and restarts without a jump.
    void letters_climb_and_fade_data() {
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("rise");
        QTest::newRow("still, first") << 0.0 << 0 << 0.0;
        QTest::newRow("still, second") << 0.0 << 1 << 0.5;
        QTest::newRow("half a second") << 0.5 << 0 << 0.3;
        QTest::newRow("second wraps") << 1.0 << 1 << 0.1;
        QTest::newRow("end of the loop") << 10.0 << 0 << 0.0;
    }
    void letters_climb_and_fade() {
        QFETCH(double, time);
        QFETCH(int, k);
        QFETCH(double, rise);
        QVERIFY(qAbs(Layout::rise(time, k) - rise) < 1e-9);
        // Place 0 of 1 at 200 wide, floor at 78: the letter starts 2 px over the head.
        const QPoint at = Layout::z_at(0, 1, QSizeF(200, 100), time, k);
        // A single place has its middle at 100. The first letter stands 10 px right of that and
        // the second 6 px further.
        QCOMPARE(at.x(), 100 + 10 + 6 * k);
        // At rest y is 78 - 48 - 2 = 28, and a full climb is 14 px. A rise of 0.3 gives 23.8,
        // rounded down to 23.
        QCOMPARE(at.y(), int(std::floor(78 - 48 - 2 - 14 * rise)));
    }

    // The size alone decides the skyline: the same size repeats it and 10 px less width changes
    // it. The last check uses a plaza 40 high, whose floor at 18 is lower than the 20 px minimum
    // height checked for buildings at full size, so uncapped ones would stick out of the top.
    void the_skyline_keeps_to_its_size() {
        const QSizeF size(480, 150);
        const Layout::Skyline a = Layout::skyline(size);
        QVERIFY(same(a, Layout::skyline(size)));
        QVERIFY(!same(a, Layout::skyline(QSizeF(470, 150))));
        const int floor = 150 - 22;
        // 480 * 128 / 900 is 68.27, cut to 68 stars.
        QCOMPARE(a.stars.size(), int(480.0 * floor / 900));
        for (const auto& star : a.stars) {
            QVERIFY(star.rect.x() % 2 == 0 && star.rect.y() % 2 == 0);
            QVERIFY(star.rect.y() <= floor * 0.55);
            QVERIFY(star.alpha >= 0.25 && star.alpha < 0.6);
        }
        // Buildings stand side by side on the floor from the left edge past the right one.
        int x = 0;
        for (const auto& b : a.buildings) {
            QCOMPARE(b.body.left(), x);
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
            // so 1 is added to reach the floor line.
            QCOMPARE(b.body.bottom() + 1, floor);
            QVERIFY(b.body.height() >= 20 && b.body.height() <= 52);
            for (const auto& w : b.windows)
                QVERIFY(b.body.contains(w.rect));
            // Buildings have a gap of 2 px, so the next must start exactly here.
            x += b.body.width() + 2;
        }
        QVERIFY(x >= 480);
        // Short plazas cap the buildings at the floor line.
        for (const auto& b : Layout::skyline(QSizeF(300, 40)).buildings)
            QVERIFY(b.body.top() >= 0);
    }

    void drawing() {
        PlazaStage s;
        // Nothing at all without friends.
        const QImage empty = s.picture();
        // Samples every fifth pixel in both directions instead of reading the whole picture.
        for (int y = 0; y < empty.height(); y += 5)
            for (int x = 0; x < empty.width(); x += 5)
                QCOMPARE(qAlpha(empty.pixel(x, y)), 0);
        // One friend in each known state, plus the placeholder that fills the fourth place.
        s.plaza->show_friends(friends({"en_linea", "desconectado", "en_partida"}));
        s.frames(2);
        const QImage drawn = s.picture();
        // The floor's neon line runs across at the floor line.
        const QColor line = drawn.pixelColor(3, 150 - 22);
        // Column 3 is clear of the figures, the first of which starts at x = 44. The colour's name
        // goes into the failure message.
        QVERIFY2(line.blue() > 100 && line.green() > 100, qPrintable(line.name()));
        snapshot("plaza_amigos", drawn, 2);
    }
};

QTEST_MAIN(TestFriendsPlaza)
#include "tst_friends_plaza.moc"
