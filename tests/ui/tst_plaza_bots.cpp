// The plaza's client bots without a scene: how many fill the plaza, who they are, and their
// routine over minutes of hand-stepped time with a seeded generator, walking on the real
// ground plan.
#include "plaza_figures.h"
#include "ui/arte/plaza_art.h"
#include "ui/plaza/plaza_bots.h"
#include "ui/plaza/plaza_ground.h"
#include "ui/plaza/plaza_model.h"
#include "ui/plaza/plaza_motion.h"
#include "ui/plaza/plaza_plan.h"
#include "ui/plaza/plaza_seats.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

constexpr double FRAME = 1.0 / 30.0;
using Kind = PlazaBots::Event::Kind;

// A plaza with the own figure and `others` more players.
struct Fixture {
    PlazaModel model;
    PlazaGround ground;
    PlazaBots bots{model, ground};
    QList<PlazaBots::Event> events;

    explicit Fixture(int others = 0, bool navidad = false) {
        model.rng.set_seed(7);
        model.navidad = navidad;
        for (const QRect& r : PlazaGround::props(navidad))
            ground.add(r);
        model.own_name = QStringLiteral("Yo");
        add_figure(model, QStringLiteral("Yo"), {280, 270});
        for (int i = 0; i < others; ++i)
            add_figure(model, QStringLiteral("P%1").arg(i), {100.0 + i * 10, 280});
    }
    void apply(const PlazaBots::Roster& r) {
        for (const QString& name : r.remove)
            model.actors.remove(name);
        for (const PlazaBots::NewBot& b : r.add)
            add_figure(model, b.name, b.feet, true).think = b.think;
    }
    int bot_count() const { return int(model.actors.size()) - model.people(); }
    // The screen's frame for bots: think, then walk at bot speed on the ground.
    void run(double seconds) {
        for (int i = 0; i < int(seconds / FRAME); ++i) {
            model.time += FRAME;
            for (PlazaActor& a : model.actors) {
                if (!a.bot)
                    continue;
                events += bots.think(a, FRAME);
                const auto s = PlazaMotion::step(
                    a.feet, a.target, PlazaPlan::SPEED * PlazaBots::SPEED_SHARE, FRAME,
                    PlazaMotion::Walker::Bot, a.seated(),
                    [this](QPointF p) { return ground.is_blocked(p); });
                a.feet = s.feet;
                if (s.done)
                    a.target.reset();
            }
        }
    }
    QSet<QString> values(Kind kind) const {
        QSet<QString> out;
        for (const auto& e : events)
            if (e.kind == kind)
                out.insert(e.value);
        return out;
    }
    int count(Kind kind) const {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == kind;
        return n;
    }
};

// The cabinets and the fountain's basin as the screen paints them: each picture at the place
// its anchor puts it, so a walker's feet on one of its opaque pixels stand inside the prop.
struct DrawnProps {
    struct Picture {
        QImage image;
        QPoint top_left;
    };
    QList<Picture> pictures;

    DrawnProps() {
        for (const auto& m : PlazaPlan::MACHINES) {
            const QString game = QString::fromLatin1(m.game);
            pictures.append({PlazaArt::cabinet(game, PlazaPlan::game_tone(game), true),
                             m.base - QPoint(11, 40)});
        }
        // The water's rows start 15 above the fountain's centre row.
        pictures.append({PlazaArt::fountain(0),
                         PlazaPlan::FOUNTAIN.toPoint() - QPoint(42, 15)});
    }
    bool covers(QPointF feet) const {
        const QPoint pixel(int(std::floor(feet.x())), int(std::floor(feet.y())));
        for (const Picture& p : pictures) {
            const QPoint at = pixel - p.top_left;
            if (p.image.rect().contains(at) && qAlpha(p.image.pixel(at)) > 0)
                return true;
        }
        return false;
    }
};

// Where the bots' errands end, and a coarse grid over the walkable floor, all on free ground.
QList<QPointF> errand_spots(const PlazaGround& ground) {
    QList<QPointF> out;
    for (const auto& m : PlazaPlan::MACHINES)
        out.append(QPointF(m.base.x(), m.base.y() + 7.0));
    for (QPointF seat : PlazaGeometry::SEATS)
        out.append(seat + PlazaSeats::STAND_BELOW);
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8.0;
        out.append(PlazaPlan::FOUNTAIN + QPointF(std::cos(a) * 52.0, std::sin(a) * 23.0));
    }
    out += {PlazaPlan::KIOSK_SPOTS[0], PlazaPlan::KIOSK_SPOTS[1], PlazaPlan::ARRIVAL,
            QPointF(453, 148), QPointF(453, 192)};
    for (double x = 30; x < 550; x += 60)
        for (double y = 150; y < 290; y += 45)
            out.append({x, y});
    QList<QPointF> free;
    for (QPointF p : out)
        if (!ground.is_blocked(p))
            free.append(p);
    return free;
}

} // namespace

class TstPlazaBots : public QObject {
    Q_OBJECT
private slots:
    void fill_up_to_six_data() {
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("bots");
        QTest::newRow("alone") << 0 << 5;
        QTest::newRow("three players") << 2 << 3;
        QTest::newRow("six players") << 5 << 0;
        QTest::newRow("ten players") << 9 << 0;
    }
    void fill_up_to_six() {
        QFETCH(int, others);
        QFETCH(int, bots);
        Fixture f(others);
        f.apply(f.bots.sync());
        QCOMPARE(f.bot_count(), bots);
        QVERIFY(f.bots.sync().add.isEmpty());
        QVERIFY(f.bots.sync().remove.isEmpty());
    }

    void names_looks_and_pets_in_order() {
        Fixture f;
        add_figure(f.model, QStringLiteral("Max"), {300, 280}); // a player wearing a bot's name
        const PlazaBots::Roster r = f.bots.sync();
        QStringList names;
        for (const auto& b : r.add) {
            names << b.name;
            QCOMPARE(b.name, PlazaPlan::BOT_NAMES.at(b.index));
            QCOMPARE(b.pet.isEmpty(), b.index % 2 == 1);
            QVERIFY(!f.ground.is_blocked(b.feet));
            QVERIFY(b.think >= 0.5 && b.think < 4.0);
        }
        QCOMPARE(names, QStringList({"Luna", "Sofía", "Leo", "Nico"}));
        QCOMPARE(r.add.at(0).pet, QStringLiteral("sprout"));
        QCOMPARE(r.add.at(1).pet, QStringLiteral("ajolote")); // index 2
    }

    void no_bots_before_the_own_figure_but_in_preview() {
        Fixture f;
        f.model.actors.clear();
        QVERIFY(f.bots.sync().add.isEmpty());
        f.model.preview = true;
        QCOMPARE(f.bots.sync().add.size(), PlazaPlan::MIN_PEOPLE);
    }

    // Bots gone through the portal longest go first; a seventh player leaving brings none back.
    void players_arriving_send_bots_away() {
        Fixture f;
        f.apply(f.bots.sync());
        f.model.actors[QStringLiteral("Leo")].away = 12.0;
        f.model.actors[QStringLiteral("Nico")].away = 3.0;
        add_figure(f.model, QStringLiteral("P1"), {100, 280});
        add_figure(f.model, QStringLiteral("P2"), {110, 280});
        const PlazaBots::Roster r = f.bots.sync();
        QCOMPARE(r.remove, QStringList({"Leo", "Nico"}));
        f.apply(r);
        for (int i = 3; i <= 6; ++i)
            add_figure(f.model, QStringLiteral("P%1").arg(i), {120.0 + i, 280});
        f.apply(f.bots.sync());
        QCOMPARE(f.bot_count(), 0);
        f.model.actors.remove(QStringLiteral("P6"));
        QVERIFY(f.bots.sync().add.isEmpty());
        f.model.actors.remove(QStringLiteral("P5"));
        QCOMPARE(f.bots.sync().add.size(), 1);
    }

    // Over ten minutes the bots wander, play, leave through the portal and come back, toss
    // coins, sit, fetch snacks, emote and talk, never standing inside blocked ground.
    void the_routine_over_ten_minutes() {
        Fixture f;
        f.apply(f.bots.sync());
        QSet<QString> plans;
        bool sat = false;
        for (int second = 0; second < 600; ++second) {
            f.run(1.0);
            for (const PlazaActor& a : f.model.actors) {
                if (!a.bot)
                    continue;
                plans.insert(a.plan);
                sat = sat || a.seated();
                if (!a.seated() && a.away <= 0)
                    QVERIFY2(!f.ground.is_blocked(a.feet), qPrintable(a.name));
            }
        }
        QVERIFY(sat);
        QVERIFY(plans.contains("arcade"));
        QVERIFY(f.count(Kind::Gone) > 0);
        QVERIFY(f.count(Kind::Back) > 0);
        QVERIFY(f.count(Kind::Coin) > 0);
        QVERIFY(f.values(Kind::Snack).size() >= 2);
        QVERIFY(f.values(Kind::Emote).subtract({"emote:gg", "emote:corazon", "emote:risa"}).isEmpty());
        QVERIFY(f.count(Kind::Emote) > 0);
        const QSet<QString> said = f.values(Kind::Say);
        for (const QString& key : said)
            QVERIFY2(!key.startsWith("PLAZA_BOT_XMAS_"), qPrintable(key));
        QVERIFY(said.contains("PLAZA_BOT_SAY_1") || said.contains("PLAZA_BOT_SAY_2"));
    }

    // Walking from any errand's spot to any other, a walker the client moves slides along the
    // cabinets and the fountain and never has its feet on their painted bodies.
    void walks_keep_off_the_cabinets_and_the_fountain_data() {
        QTest::addColumn<double>("speed");
        QTest::newRow("bot") << PlazaPlan::SPEED * PlazaBots::SPEED_SHARE;
        QTest::newRow("own figure") << PlazaPlan::SPEED;
    }
    void walks_keep_off_the_cabinets_and_the_fountain() {
        QFETCH(double, speed);
        Fixture f;
        const DrawnProps drawn;
        const QList<QPointF> spots = errand_spots(f.ground);
        QVERIFY(spots.size() > 50);
        const auto blocked = [&f](QPointF p) { return f.ground.is_blocked(p); };
        for (QPointF from : spots) {
            QVERIFY2(!drawn.covers(from), qPrintable(QStringLiteral("spot %1,%2").arg(from.x()).arg(from.y())));
            for (QPointF to : spots) {
                QPointF feet = from;
                for (int i = 0; i < 600; ++i) {
                    const auto s = PlazaMotion::step(feet, to, speed, FRAME,
                                                     PlazaMotion::Walker::Bot, false, blocked);
                    feet = s.feet;
                    if (drawn.covers(feet))
                        QFAIL(qPrintable(QStringLiteral("(%1,%2) to (%3,%4) stands at (%5,%6)")
                                             .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())
                                             .arg(feet.x()).arg(feet.y())));
                    if (s.done)
                        break;
                }
            }
        }
    }

    void christmas_brings_festive_emotes_and_lines() {
        Fixture f(0, true);
        f.apply(f.bots.sync());
        f.run(900.0);
        QVERIFY(f.values(Kind::Emote).contains("emote:muneco_nieve") ||
                f.values(Kind::Emote).contains("emote:arbol"));
        bool festive = false;
        for (const QString& key : f.values(Kind::Say))
            festive = festive || key.startsWith("PLAZA_BOT_XMAS_");
        QVERIFY(festive);
    }

    // A bot away through the portal is counted down and comes back at the arrival point.
    void away_and_back() {
        Fixture f;
        PlazaActor& bot = add_figure(f.model, QStringLiteral("Luna"), {453, 148}, true);
        bot.plan = QStringLiteral("portal");
        auto e = f.bots.think(bot, FRAME);
        QCOMPARE(e.size(), 1);
        QCOMPARE(e.at(0).kind, Kind::Gone);
        QVERIFY(bot.away >= 10.0 && bot.away < 20.0);
        const double away = bot.away;
        QVERIFY(f.bots.think(bot, away - 0.5).isEmpty());
        e = f.bots.think(bot, 1.0);
        QCOMPARE(e.size(), 2);
        QCOMPARE(e.at(0).kind, Kind::Back);
        QCOMPARE(e.at(1).kind, Kind::Say);
        QVERIFY(e.at(1).value.startsWith("PLAZA_BOT_BACK_"));
        QCOMPARE(bot.feet, PlazaPlan::ARRIVAL);
        QVERIFY(bot.target && bot.target->y() == 192.0);
    }

    // A bot whose bench was taken meanwhile sits on the other seat in reach, or gives up.
    void a_taken_bench() {
        Fixture f;
        add_figure(f.model, QStringLiteral("P1"), {171, 228}).seat = 0;
        PlazaActor& bot = add_figure(f.model, QStringLiteral("Luna"), {171, 237}, true);
        bot.plan = QStringLiteral("banca");
        bot.think = 5.0;
        f.bots.think(bot, FRAME);
        QCOMPARE(bot.seat, 1);
        PlazaSeats::stand(bot);
        add_figure(f.model, QStringLiteral("P2"), {197, 228}).seat = 1;
        bot.plan = QStringLiteral("banca");
        f.bots.think(bot, FRAME);
        QCOMPARE(bot.seat, -1);
        QVERIFY(bot.plan.isEmpty());
    }

    void a_posing_or_paired_bot_waits() {
        Fixture f;
        PlazaActor& bot = add_figure(f.model, QStringLiteral("Luna"), {200, 280}, true);
        bot.think = 0.0;
        bot.paired = true;
        QVERIFY(f.bots.think(bot, 1.0).isEmpty());
        QCOMPARE(bot.think, 0.0);
        bot.paired = false;
        bot.pose_until = f.model.time + 1.0;
        QVERIFY(f.bots.think(bot, 1.0).isEmpty());
        QCOMPARE(bot.think, 0.0);
    }
};

QTEST_GUILESS_MAIN(TstPlazaBots)
#include "tst_plaza_bots.moc"
