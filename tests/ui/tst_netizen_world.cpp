#include "engine/animated_sprite.h"
#include "engine/offscreen_view.h"
#include "engine/particles.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "support/art_defaults.h"
#include "support/snapshot.h"
#include "support/view_stage.h"
#include "ui/art_palette.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/netizen_art.h"
#include "ui/arte/netizen_world.h"
#include "ui/motion.h"

#include <QDir>
#include <QtTest>

using namespace engine;

namespace {

// The backdrop with its festive event and its jobs in the test's hands.
class World : public NetizenWorld {
public:
    QString event;
    using NetizenWorld::_city;
    using NetizenWorld::_every;
    using NetizenWorld::_sky;

protected:
    QString _event() const override { return event; }
};

struct Stage : ViewStage<World> {
    World* world = new World;

    explicit Stage(QSize size = {1280, 720}, bool floor = false, const QString& event = {}) {
        world->event = event;
        world->set_show_floor(floor);
        enter(world, size);
    }
    void run(double seconds, double dt = 1.0 / 60) { ViewStage::run(seconds, dt); }
    int renders() const { return world->view()->render_count(); }
    QImage art() const { return world->view()->image(); }
};

} // namespace

class TstNetizenWorld : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { restore_motion_and_season(); }

    // Feet at a screen point stand the figure's bottom centre there, zoomed as asked; ledge
    // and prop take their places from the feet.
    void spots_stand_on_their_feet_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPointF>("top_left");
        QTest::addColumn<QPointF>("ledge");
        QTest::newRow("plain") << QPointF(492, 644) << 1 << QPointF(238, 298) << QPointF(232, 322);
        QTest::newRow("odd px") << QPointF(493, 645) << 1 << QPointF(238, 298) << QPointF(232, 322);
        QTest::newRow("zoom 2") << QPointF(400, 400) << 2 << QPointF(184, 152) << QPointF(172, 200);
    }
    void spots_stand_on_their_feet() {
        QFETCH(QPointF, at);
        QFETCH(int, scale);
        QFETCH(QPointF, top_left);
        QFETCH(QPointF, ledge);
        Stage s;
        WorldSpot spot;
        spot.at = at;
        spot.scale = scale;
        spot.ledge = true;
        spot.prop = QStringLiteral("reactor");
        spot.anim = QStringLiteral("reparar");
        s.world->set_spots({spot});
        QCOMPARE(s.world->netizen_count(), 1);
        AnimatedSprite* n = s.world->staged_netizens().first();
        QCOMPARE(n->pos(), top_left);
        QCOMPARE(n->scale_xy(), QPointF(scale, scale));
        QCOMPARE(n->animation(), QStringLiteral("reparar"));
        Node* layer = s.world->figures_layer();
        auto* plat = layer->find_node(QStringLiteral("Plataforma"));
        QVERIFY(plat);
        QCOMPARE(plat->pos(), ledge);
        const QPointF feet = top_left + QPointF(8, 24) * scale;
        auto* prop = layer->find_node(QStringLiteral("reactor"));
        QVERIFY(prop);
        QCOMPARE(prop->pos(), feet + QPointF(8, -64));
        auto* sparks = layer->find<Particles>(QStringLiteral("Chispas"));
        QVERIFY(sparks);
        QCOMPARE(sparks->pos(), feet + QPointF(32, -62));
        // Draw order: ledge, figure, prop, sparks.
        const auto kids = layer->childItems();
        QCOMPARE(kids.indexOf(plat), 0);
        QCOMPARE(kids.indexOf(n), 1);
        QCOMPARE(kids.indexOf(prop), 2);
        QCOMPARE(kids.indexOf(sparks), 3);
    }

    // An empty list clears every figure, ledge, prop and spark, and the patrols with them.
    void empty_spots_clear_the_stage() {
        Stage s;
        WorldSpot a;
        a.at = QPointF(300, 600);
        a.patrol = 100;
        a.ledge = true;
        a.prop = QStringLiteral("reactor");
        WorldSpot pet;
        pet.at = QPointF(600, 600);
        pet.mascota = QStringLiteral("gato_hacker");
        s.world->set_spots({a, pet});
        QVERIFY(s.world->has_pet());
        QVERIFY(s.world->figures_layer()->childItems().size() >= 4);
        QPointer<AnimatedSprite> walker = s.world->staged_netizens().first();
        s.world->set_spots({});
        QCOMPARE(s.world->figures_layer()->childItems().size(), 0);
        QCOMPARE(s.world->netizen_count(), 0);
        QVERIFY(!s.world->has_pet());
        QVERIFY(walker.isNull());
        s.run(1.0); // a patrol left running would touch a freed sprite here
        QCOMPARE(s.count<Particles>(), 0);
    }

    // Spots without a look take cast[i mod 8], the same cast on every call; pets use up
    // their index.
    void spots_take_the_cast_by_index() {
        Stage s;
        QList<WorldSpot> spots(10);
        for (int i = 0; i < spots.size(); ++i)
            spots[i].at = QPointF(40 + 100 * i, 600);
        spots[1].mascota = QStringLiteral("gato_hacker");
        spots[2].color = QStringLiteral("rojo");
        s.world->set_spots(spots);
        const QStringList cast = s.world->cast();
        QCOMPARE(cast.size(), 8);
        const QList<AnimatedSprite*> first = s.world->staged_netizens();
        QCOMPARE(first.size(), 9);
        auto frames_of = [](const QString& look) {
            return NetizenArt::frames(look).frame_texture(QStringLiteral("descansar"), 0);
        };
        auto shows = [&](AnimatedSprite* n, const QString& look) {
            return n->sprite_frames().frame_texture(QStringLiteral("descansar"), 0) ==
                   frames_of(look);
        };
        QVERIFY(shows(first[0], cast[0]));
        QVERIFY(shows(first[1], QStringLiteral("rojo")));
        QVERIFY(shows(first[2], cast[3]));     // spot 3: the pet took index 1
        QVERIFY(shows(first[8], cast[9 % 8])); // spot 9 wraps to cast[1]
        s.world->set_spots({spots[3]});
        QCOMPARE(s.world->cast(), cast);
        QVERIFY(shows(s.world->staged_netizens()[0], cast[0]));
    }

    // Reactions: netizens one after another with a redraw window; the pet only through
    // react_pet, the later of two pets; nothing and no window without a pet.
    void reactions_reach_the_right_figures() {
        Stage s;
        QList<WorldSpot> spots(4);
        for (int i = 0; i < 4; ++i)
            spots[i].at = QPointF(200 + 150 * i, 600);
        spots[1].mascota = QStringLiteral("gato_hacker");
        spots[3].mascota = QStringLiteral("buho");
        s.world->set_spots(spots);
        QCOMPARE(s.world->netizen_count(), 2);
        AnimatedSprite* later = s.world->staged_pet();
        QVERIFY(later);
        QCOMPARE(later->sprite_frames().frame_texture("descansar", 0),
                 CosmeticArt::mascot_frames("buho").frame_texture("descansar", 0));
        AnimatedSprite* earlier = nullptr;
        for (QGraphicsItem* item : s.world->figures_layer()->childItems()) {
            auto* a = dynamic_cast<AnimatedSprite*>(item);
            if (a && a != later && !s.world->staged_netizens().contains(a))
                earlier = a;
        }
        QVERIFY(earlier);
        const double now = s.tree.clock()->elapsed();
        s.world->react(QStringLiteral("celebrar"));
        QCOMPARE(s.world->busy_until(), now + 2 * 0.12 + 1.5);
        s.step(0.01);
        const auto netizens = s.world->staged_netizens();
        QCOMPARE(netizens[0]->animation(), QStringLiteral("celebrar"));
        QVERIFY(netizens[1]->animation() != QStringLiteral("celebrar"));
        s.run(0.15, 0.01);
        QCOMPARE(netizens[1]->animation(), QStringLiteral("celebrar"));
        QVERIFY(later->animation() != QStringLiteral("celebrar"));
        // Every frame of the window renders.
        const int r0 = s.renders();
        s.run(0.5);
        QVERIFY(s.renders() - r0 >= 29);
        s.run(3.0);
        QCOMPARE(netizens[0]->animation(), QStringLiteral("descansar"));
        s.world->react_pet(QStringLiteral("sorpresa"));
        s.step(0.01);
        QCOMPARE(later->animation(), QStringLiteral("sorpresa"));
        QVERIFY(earlier->animation() != QStringLiteral("sorpresa"));
        s.run(3.0);
        s.world->set_spots({spots[0]});
        const double busy = s.world->busy_until();
        s.world->react_pet(QStringLiteral("sorpresa"));
        QCOMPARE(s.world->busy_until(), busy);
    }

    // A patrol walks its distance at 12 art px/s facing its way, rests 2.5 s, walks back; a
    // negative one starts to the left; reduced or calm motion keeps the figure still.
    void patrols_walk_and_rest_data() {
        QTest::addColumn<double>("patrol");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("calm");
        QTest::addColumn<double>("first_x"); // x after the first leg, relative to the start
        QTest::newRow("right") << 48.0 << false << false << 24.0;
        QTest::newRow("left") << -48.0 << false << false << -24.0;
        QTest::newRow("reduced") << 48.0 << true << false << 0.0;
        QTest::newRow("calm") << 48.0 << false << true << 0.0;
    }
    void patrols_walk_and_rest() {
        QFETCH(double, patrol);
        QFETCH(bool, reduced);
        QFETCH(bool, calm);
        QFETCH(double, first_x);
        Motion::reduced = reduced;
        Motion::calm = calm;
        Stage s;
        WorldSpot spot;
        spot.at = QPointF(600, 600);
        spot.patrol = patrol;
        s.world->set_spots({spot});
        AnimatedSprite* n = s.world->staged_netizens().first();
        const double start = n->pos().x();
        s.run(1.0, 0.05); // halfway along the first leg
        if (first_x != 0) {
            QCOMPARE(n->animation(), QStringLiteral("caminar"));
            QCOMPARE(n->is_flipped_h(), first_x < 0);
            QCOMPARE(n->pos().x(), start + first_x / 2);
        }
        s.run(1.5, 0.05); // the leg is over: resting
        QCOMPARE(n->pos().x(), start + first_x);
        if (first_x != 0)
            QCOMPARE(n->animation(), QStringLiteral("descansar"));
        s.run(2.5 + 2.0 + 0.5, 0.05); // the way back is over too
        QCOMPARE(n->pos().x(), start);
        if (first_x != 0)
            QCOMPARE(n->is_flipped_h(), first_x > 0);
    }

    // Ledge snow and the gift follow the event as it was when the spots were placed.
    void ledge_snow_follows_the_event_at_placing_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("pieces");
        QTest::newRow("navidad") << QStringLiteral("navidad") << 12;
        QTest::newRow("none") << QString() << 0;
        QTest::newRow("halloween") << QStringLiteral("halloween") << 0;
    }
    void ledge_snow_follows_the_event_at_placing() {
        QFETCH(QString, event);
        QFETCH(int, pieces);
        NetizenArt::festive = event;
        Stage s;
        WorldSpot spot;
        spot.at = QPointF(600, 400);
        spot.ledge = true;
        s.world->set_spots({spot});
        auto* ledge = s.world->figures_layer()->find_node(QStringLiteral("Plataforma"));
        QCOMPARE(ledge->childItems().size(), pieces);
        NetizenArt::festive = event.isEmpty() ? QStringLiteral("navidad") : QString();
        s.run(2.5, 0.1);
        QCOMPARE(ledge->childItems().size(), pieces);
        if (pieces) {
            const QImage art = s.art();
            // The snow cap over the ledge's top, left of the gift's reach.
            const QPoint feet(300 - 14 + 25, 200 - 1);
            QCOMPARE(QColor(art.pixel(feet)), pal("blanco_4"));
        }
    }

    // The view renders when a job changed something, never on every frame; without moving
    // decorations it does not render again at all.
    void renders_only_when_something_changed_data() {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("calm");
        QTest::newRow("normal") << false << false;
        QTest::newRow("calm") << false << true;
        QTest::newRow("reduced") << true << false;
    }
    void renders_only_when_something_changed() {
        QFETCH(bool, reduced);
        QFETCH(bool, calm);
        Motion::reduced = reduced;
        Motion::calm = calm;
        Stage s({1280, 720}, true);
        s.step(1.0 / 60);
        const int settled = s.renders();
        QVERIFY(settled >= 1);
        const int frames = 180;
        for (int i = 0; i < frames; ++i)
            s.step(1.0 / 60);
        const int during = s.renders() - settled;
        if (reduced) {
            QCOMPARE(during, 0);
        } else {
            QVERIFY2(during > 0, "nothing moved in three seconds");
            // Calm mode renders at most once per tick of its 5-per-second clock.
            const int at_most = calm ? 3 * 5 : frames / 3;
            QVERIFY2(during <= at_most, qPrintable(QString::number(during)));
        }
    }

    // Hiding freezes the picture; showing it again renders at once.
    void hidden_backdrop_stands_still() {
        Stage s;
        s.run(0.5);
        auto* star = s.sub()->find_node(QStringLiteral("Estrella0"));
        QVERIFY(star);
        s.world->setVisible(false);
        s.step(1.0 / 60);
        const int before = s.renders();
        const QVariant brillo = NodeBase::of(star)->meta("brillo");
        s.run(5.0);
        QCOMPARE(s.renders(), before);
        QCOMPARE(NodeBase::of(star)->meta("brillo"), brillo);
        s.world->setVisible(true);
        s.step(1.0 / 60);
        QCOMPARE(s.renders(), before + 1);
        // The star goes on from where it stood: two more steps of 0.6 s.
        s.run(1.0);
        QCOMPARE(NodeBase::of(star)->meta("brillo").toInt(), (brillo.toInt() + 2) % 4);
    }

    // Star i twinkles every (1.2 + 0.5 (i mod 4)) / 2 s through 1, 0.6, 0.15, 0.6.
    void stars_twinkle_on_their_periods_data() {
        QTest::addColumn<int>("star");
        QTest::addColumn<double>("half_period");
        QTest::newRow("0") << 0 << 0.6;
        QTest::newRow("3") << 3 << 1.35;
        QTest::newRow("5") << 5 << 0.85;
    }
    void stars_twinkle_on_their_periods() {
        QFETCH(int, star);
        QFETCH(double, half_period);
        Stage s;
        auto* node =
            dynamic_cast<Sprite*>(s.sub()->find_node(QStringLiteral("Estrella%1").arg(star)));
        QVERIFY(node);
        const QPointF at(18 + 57 * star + (17 * star) % 23, 10 + (37 * star) % 64);
        QCOMPARE(node->pos(), at);
        const float expected[] = {0.6f, 0.15f, 0.6f, 1.0f};
        for (float alpha : expected) {
            s.run(half_period, 0.05);
            QCOMPARE(node->tint().a, alpha);
        }
    }

    // The vehicle crosses at 8 px/s, its frames alternating every 2 px, then waits 8 s off
    // stage before the next crossing.
    void vehicle_crosses_then_waits() {
        Stage s;
        auto* car = dynamic_cast<Sprite*>(s.sub()->find_node(QStringLiteral("Vehiculo")));
        QVERIFY(car);
        QCOMPARE(car->pos(), QPointF(-24, 78));
        s.run(2.0, 0.125);
        QCOMPARE(car->pos().x(), -24.0 + 16);
        QCOMPARE(car->meta("frame").toInt(), 0); // 8 flips so far
        s.run(0.125, 0.125);
        QCOMPARE(car->meta("frame").toInt(), 0); // odd x: no flip
        s.run(0.125, 0.125);
        QCOMPARE(car->meta("frame").toInt(), 1);
        // 445 - (-24) = 469 steps in all reach past the right edge and back to the start.
        s.run((469 - 18) * 0.125, 0.125);
        QCOMPARE(car->pos().x(), -24.0);
        s.run(7.875, 0.125); // 63 of the 64 steps of the wait
        QCOMPARE(car->pos().x(), -24.0);
        s.run(0.25, 0.125);
        QCOMPARE(car->pos().x(), -23.0);
    }

    // The tower light blinks every 0.8 s.
    void tower_light_blinks() {
        Stage s;
        QGraphicsObject* light = s.sub()->find_node(QStringLiteral("luz_torre"));
        QVERIFY(light);
        QCOMPARE(light->pos(), QPointF(125, 59));
        QVERIFY(light->isVisible());
        s.run(0.75, 0.05);
        QVERIFY(light->isVisible());
        s.run(0.1, 0.05);
        QVERIFY(!light->isVisible());
        s.run(0.8, 0.05);
        QVERIFY(light->isVisible());
    }

    // A change of the festive event shows at the next 2-s check, and only then.
    void festive_layer_follows_the_event_data() {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("calm");
        QTest::addColumn<bool>("lights");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("normal") << false << false << true
                                << QStringList{"Luces", "Nieve", "NieveCerca"};
        QTest::newRow("no lights") << false << false << false << QStringList{"Nieve", "NieveCerca"};
        QTest::newRow("reduced") << true << false << true << QStringList{"Luces"};
        QTest::newRow("calm") << false << true << true
                              << QStringList{"Luces", "Nieve", "NieveCerca"};
    }
    void festive_layer_follows_the_event() {
        QFETCH(bool, reduced);
        QFETCH(bool, calm);
        QFETCH(bool, lights);
        QFETCH(QStringList, expected);
        Motion::reduced = reduced;
        Motion::calm = calm;
        SceneTree tree;
        auto* world = new World;
        world->set_festive_lights(lights);
        world->set_size(QSizeF(1280, 720));
        tree.add_child(world);
        Node* layer = world->festive_layer();
        QVERIFY(layer);
        QCOMPARE(layer->meta("evento").toString(), QString());
        auto names = [layer] {
            QStringList out;
            for (QGraphicsItem* c : layer->childItems())
                out << c->toGraphicsObject()->objectName();
            out.sort();
            return out;
        };
        world->event = QStringLiteral("navidad");
        for (int i = 0; i < 19; ++i)
            tree.clock()->step(0.1);
        QVERIFY(names().isEmpty());
        tree.clock()->step(0.1);
        tree.clock()->step(0.1);
        QCOMPARE(layer->meta("evento").toString(), QStringLiteral("navidad"));
        QCOMPARE(names(), expected);
        if (calm) {
            // Stepped snow with 40 % of the flakes, kept where it falls by the layout.
            auto* far = NodeBase::of(layer->find_node(QStringLiteral("Nieve")));
            QCOMPARE(far->meta("copos").toInt(), 32);
            auto* near = NodeBase::of(layer->find_node(QStringLiteral("NieveCerca")));
            QCOMPARE(near->meta("copos").toInt(), 13);
        } else if (!reduced) {
            auto* snow = layer->find<Particles>(QStringLiteral("Nieve"));
            QCOMPARE(snow->amount(), 80);
            QCOMPARE(snow->pos(), QPointF(320, -4));
            QVERIFY(snow->active_count() > 0); // pre-run fills the sky at once
        }
        if (lights)
            QCOMPARE(layer->find_node(QStringLiteral("Luces"))->pos().x(), 110.0);
        world->event.clear();
        for (int i = 0; i < 21; ++i)
            tree.clock()->step(0.1);
        QVERIFY(names().isEmpty());
    }

    // Reduced motion starts nothing that loops; calm mode puts every job on the one clock.
    void looping_decorations_by_motion_data() {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("calm");
        QTest::newRow("normal") << false << false;
        QTest::newRow("calm") << false << true;
        QTest::newRow("reduced") << true << false;
    }
    void looping_decorations_by_motion() {
        QFETCH(bool, reduced);
        QFETCH(bool, calm);
        Motion::reduced = reduced;
        Motion::calm = calm;
        Stage s({1280, 720}, true, QStringLiteral("navidad"));
        const int timers = s.count<NetizenWorld::Repeater>();
        const bool stars = s.sub()->find_node(QStringLiteral("Estrella0")) != nullptr;
        const bool car = s.sub()->find_node(QStringLiteral("Vehiculo")) != nullptr;
        QCOMPARE(stars, !reduced);
        QCOMPARE(car, !reduced && !calm);
        QCOMPARE(s.count<Particles>() > 0, !reduced && !calm);
        QCOMPARE(timers > 0, !reduced && !calm);
        QCOMPARE(s.world->calm_job_count() > 0, calm);
        QCOMPARE(s.world->find_node(QStringLiteral("RelojTranquilo")) != nullptr, calm);
        // The tower light and the windows stay as built under reduced motion.
        if (reduced) {
            s.run(3.0);
            for (int i = 0; i < 5; ++i)
                QVERIFY(s.sub()->find_node(QStringLiteral("Ventana%1").arg(i))->isVisible());
            QVERIFY(s.sub()->find_node(QStringLiteral("luz_torre"))->isVisible());
        }
    }

    // The calm clock runs each job as often as its period fits, and drops jobs of freed owners.
    void calm_clock_runs_jobs_by_period_data() {
        QTest::addColumn<double>("period");
        QTest::addColumn<int>("runs_in_two_seconds");
        QTest::newRow("eighth") << 0.125 << 16;
        QTest::newRow("tick") << 0.2 << 10;
        QTest::newRow("half") << 0.5 << 4;
        QTest::newRow("long") << 3.0 << 0;
    }
    void calm_clock_runs_jobs_by_period() {
        QFETCH(double, period);
        QFETCH(int, runs_in_two_seconds);
        Motion::calm = true;
        Motion::reduced = true; // only the test's own job on the clock
        Stage s;
        auto* owner = new Node(QStringLiteral("Dueño"));
        s.world->_sky->add_child(owner);
        int runs = 0;
        const int jobs = s.world->calm_job_count();
        s.world->_every(
            period, [&runs] { ++runs; }, owner);
        QCOMPARE(s.world->calm_job_count(), jobs + 1);
        s.step(0.01);
        const int before = s.renders();
        for (int i = 0; i < 20; ++i)
            s.step(0.1);
        s.step(0.001);
        QCOMPARE(runs, runs_in_two_seconds);
        QCOMPARE(s.renders() > before, runs_in_two_seconds > 0);
        delete owner;
        s.run(0.4, 0.1);
        QCOMPARE(s.world->calm_job_count(), jobs);
        const int after = runs;
        s.run(1.0, 0.1);
        QCOMPARE(runs, after);
    }

    // On the calm clock a looping figure advances at most one frame a tick, and only when its
    // frame's time is over; the clock takes the animation over from the sprite.
    void calm_clock_steps_the_figures_data() {
        QTest::addColumn<QString>("anim");
        QTest::addColumn<int>("frames_in_one_second");
        QTest::newRow("caminar 8 fps") << "caminar" << 5;   // 0.125 s frames, capped by ticks
        QTest::newRow("reparar 5 fps") << "reparar" << 5;   // 0.2 s frames
        QTest::newRow("escribir 6 fps") << "escribir" << 5; // 0.167 s frames
    }
    void calm_clock_steps_the_figures() {
        QFETCH(QString, anim);
        QFETCH(int, frames_in_one_second);
        Motion::calm = true;
        Stage s;
        WorldSpot spot;
        spot.at = QPointF(600, 600);
        spot.anim = anim;
        s.world->set_spots({spot});
        AnimatedSprite* n = s.world->staged_netizens().first();
        QVERIFY(n->is_playing());
        s.step(0.2); // the first tick takes the animation over
        QVERIFY(!n->is_playing());
        const int start = n->frame();
        for (int i = 0; i < 10; ++i)
            s.step(0.1);
        QVERIFY(!n->is_playing());
        QCOMPARE(n->frame(), (start + frames_in_one_second) % 4);
        s.world->setVisible(false);
        s.run(2.0, 0.1);
        QCOMPARE(n->frame(), (start + frames_in_one_second) % 4);
    }

    // Sky to the top, city to the bottom, both centred; a narrow view cuts both sides alike.
    void layers_keep_to_their_edges_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("sky");
        QTest::addColumn<QPointF>("city");
        QTest::newRow("720p") << QSize(1280, 720) << QPointF(110, 0) << QPointF(110, 120);
        QTest::newRow("stage") << QSize(840, 480) << QPointF(0, 0) << QPointF(0, 0);
        QTest::newRow("narrow") << QSize(640, 400) << QPointF(-50, 0) << QPointF(-50, -40);
        QTest::newRow("odd") << QSize(1281, 721) << QPointF(110, 0) << QPointF(110, 121);
    }
    void layers_keep_to_their_edges() {
        QFETCH(QSize, size);
        QFETCH(QPointF, sky);
        QFETCH(QPointF, city);
        Stage s(size);
        QCOMPARE(s.world->_sky->pos(), sky);
        QCOMPARE(s.world->_city->pos(), city);
        // A resize lays out again.
        s.world->set_size(QSizeF(840, 480));
        s.step(1.0 / 60);
        QCOMPARE(s.world->_city->pos(), QPointF(0, 0));
    }

    // What the picture shows where it matters: a lit window in its place, the floor's top,
    // the wings beside the stage, and the veil.
    void picture_shows_city_floor_and_veil_data() {
        QTest::addColumn<double>("dim");
        QTest::newRow("clear") << 0.0;
        QTest::newRow("half") << 0.5;
        QTest::newRow("dark") << 1.0;
    }
    void picture_shows_city_floor_and_veil() {
        QFETCH(double, dim);
        Motion::reduced = true; // the windows stay lit
        Stage s({1280, 720}, true);
        const QImage art = s.art();
        QCOMPARE(art.size(), QSize(640, 360));
        QCOMPARE(QColor(art.pixel(110 + 9, 120 + 121)), pal("amarillo"));
        QCOMPARE(QColor(art.pixel(110 + 45, 120 + 157)), pal("amarillo"));
        // The floor strip's top edge in the duct's neighbourhood, across the wings too.
        const QRgb floor_top = art.pixel(110 + 200, 120 + 202);
        QCOMPARE(art.pixel(10, 120 + 202), floor_top);
        QCOMPARE(art.pixel(630, 120 + 202), floor_top);
        // The sky's top row is the night on both sides of the stage.
        QCOMPARE(art.pixel(5, 0), art.pixel(110 + 5, 0));
        s.world->set_dim(dim);
        const QImage shot = s.tree.grab(QSize(1280, 720));
        const QColor window = shot.pixel((110 + 9) * 2, (120 + 121) * 2);
        const QColor lit = pal("amarillo"), night = pal("noche");
        const auto mix = [dim](int a, int b) { return a + (b - a) * dim; };
        QVERIFY(std::abs(window.red() - mix(lit.red(), night.red())) <= 2);
        QVERIFY(std::abs(window.blue() - mix(lit.blue(), night.blue())) <= 2);
        snapshot(QStringLiteral("ciudad_velo_%1").arg(int(dim * 100)), shot);
    }

    // On a wide screen the skylines beside the stage are not one picture shown twice, and the
    // copies meet the stage without a seam.
    void wide_city_shows_no_skyline_twice() {
        Motion::reduced = true;
        Stage s({1280, 720}, true);
        const QImage art = s.art();
        const int stage_left = (art.width() - NetizenWorld::STAGE.width()) / 2;
        const int shift = NetizenWorld::STAGE.width();
        int same = 0, seam = 0, rows = 0, cells = 0;
        for (int y = art.height() / 3; y < art.height(); ++y) {
            ++rows;
            seam += art.pixel(stage_left - 1, y) == art.pixel(stage_left, y);
            for (int x = 0; x + shift < art.width() && x < stage_left; ++x, ++cells)
                same += art.pixel(x, y) == art.pixel(x + shift, y);
        }
        QVERIFY2(same < 0.8 * cells, qPrintable(QString("%1 of %2 alike").arg(same).arg(cells)));
        QVERIFY2(seam > 0.9 * rows, qPrintable(QString("%1 of %2 rows join").arg(seam).arg(rows)));
        snapshot(QStringLiteral("ciudad_ancha"), s.tree.grab(QSize(1280, 720)));
    }

    // Lit and unlit bulbs, caps and wire, as the phase swaps them.
    void garland_draws_lit_and_unlit_bulbs_data() {
        QTest::addColumn<int>("phase");
        QTest::newRow("even") << 0;
        QTest::newRow("odd") << 1;
    }
    void garland_draws_lit_and_unlit_bulbs() {
        QFETCH(int, phase);
        SceneTree tree;
        tree.setSceneRect(0, 0, 40, 20);
        auto* g = new Garland(QStringLiteral("G"));
        g->wire = {QPointF(1, 1), QPointF(2, 1)};
        g->bulbs = {{QPointF(10, 4), QColor(Qt::red)}, {QPointF(20, 4), QColor(Qt::blue)}};
        g->wire_color = Qt::green;
        g->metal = QColor(Qt::gray);
        g->phase = phase;
        g->redraw();
        tree.add_child(g);
        const QImage img = tree.grab(QSize(40, 20));
        QCOMPARE(QColor(img.pixel(1, 1)), QColor(Qt::green));
        QCOMPARE(QColor(img.pixel(10, 5)), QColor(Qt::gray)); // cap below the point
        const QColor lit = phase == 0 ? QColor(Qt::red) : QColor(Qt::blue);
        const int lit_x = phase == 0 ? 10 : 20, dark_x = phase == 0 ? 20 : 10;
        QCOMPARE(QColor(img.pixel(lit_x, 6)), lit);
        const QColor dim = img.pixel(dark_x, 6); // 45 % over black
        QVERIFY(std::abs(std::max(dim.red(), dim.blue()) - 115) <= 2);
        // A lit bulb's halo reaches 2 px left of its point; an unlit one has none.
        QVERIFY(QColor(img.pixel(lit_x - 2, 5)).value() > 0);
        QCOMPARE(QColor(img.pixel(dark_x - 2, 5)).value(), 0);
        // The highlight in the glass's top-left corner.
        QVERIFY(QColor(img.pixel(lit_x - 1, 6)).green() > 150);
    }

    // Panel lights hang in two spans along the top edge and follow the panel's width.
    void panel_lights_follow_the_panel_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bulbs");
        QTest::newRow("200") << 200 << 12;
        QTest::newRow("100") << 100 << 6;
        QTest::newRow("tiny") << 10 << 0;
    }
    void panel_lights_follow_the_panel() {
        QFETCH(int, width);
        QFETCH(int, bulbs);
        SceneTree tree;
        auto* panel = new Control(QStringLiteral("Panel"));
        panel->set_size(QSizeF(300, 80));
        tree.add_child(panel);
        Garland* g = NetizenWorld::panel_lights(panel);
        QVERIFY(g);
        QCOMPARE(g->objectName(), QStringLiteral("Guirnalda"));
        QCOMPARE(g->parentItem(), panel);
        panel->set_size(QSizeF(width, 80));
        QCOMPARE(g->bulbs.size(), bulbs);
        double low = 0, high = 0;
        for (const QPointF& p : std::as_const(g->wire)) {
            QVERIFY(p.x() >= 4 && p.x() < width - 4);
            QVERIFY(p.x() < std::floor(0.36 * width) || p.x() >= std::floor(0.64 * width));
            low = std::min(low, p.y()), high = std::max(high, p.y());
        }
        if (width >= 100)
            QCOMPARE(QPointF(low, high), QPointF(-3, 2));
        if (bulbs > 0) {
            QCOMPARE(g->bulbs[0].at.x(), 10.0);
            QCOMPARE(g->bulbs[1].color, pal("lima"));
        }
        const int phase = g->phase;
        for (int i = 0; i < 7; ++i)
            tree.clock()->step(0.1);
        QCOMPARE(g->phase, phase + 1);
    }

    // The sky garland: two arches of 210 px from height 26 to 36, a bulb every 10 columns.
    void sky_garland_hangs_in_two_arches() {
        Stage s({840, 480}, false, QStringLiteral("navidad"));
        // The snow falls at random and may cross the bulb whose pixel is read below.
        for (const char* name : {"Nieve", "NieveCerca"}) {
            auto* snow = s.world->festive_layer()->find<Node>(QString::fromLatin1(name));
            QVERIFY(snow);
            snow->setVisible(false);
        }
        s.run(0.1);
        auto* g = s.world->festive_layer()->find<Garland>(QStringLiteral("Luces"));
        QVERIFY(g);
        QCOMPARE(g->wire.size(), 420);
        QCOMPARE(g->wire[0], QPointF(0, 26));
        QCOMPARE(g->wire[105], QPointF(105, 36));
        QCOMPARE(g->wire[210], QPointF(210, 26));
        QCOMPARE(g->bulbs.size(), 42);
        QCOMPARE(g->bulbs[0].at.x(), 5.0);
        QCOMPARE(g->bulbs[4].color, pal("magenta_1"));
        QCOMPARE(g->bulbs[5].color, pal("rojo_3"));
        QCOMPARE(QColor(s.art().pixel(5, 26 + 4)), pal("rojo_3")); // bulb 0 lit
        s.run(0.6, 0.05);
        QCOMPARE(g->phase, 1);
    }

    void snapshot_with_spots() {
        NetizenArt::festive = QStringLiteral("navidad");
        Stage s({1280, 720}, true, QStringLiteral("navidad"));
        QList<WorldSpot> spots(5);
        spots[0].at = QPointF(300, 420);
        spots[0].ledge = true;
        spots[0].anim = QStringLiteral("escribir");
        spots[1].at = QPointF(560, 644);
        spots[1].prop = QStringLiteral("holograma");
        spots[2].at = QPointF(760, 644);
        spots[2].mascota = QStringLiteral("gato_hacker");
        spots[2].scale = 2;
        spots[3].at = QPointF(900, 644);
        spots[3].prop = QStringLiteral("reactor");
        spots[3].anim = QStringLiteral("reparar");
        spots[4].at = QPointF(1000, 360);
        spots[4].ledge = true;
        spots[4].scale = 2;
        spots[4].flip = true;
        s.world->set_spots(spots);
        s.run(1.0, 0.1);
        const QImage shot = s.tree.grab(QSize(1280, 720));
        // The big pet's first frame stands on its feet: opaque just above them.
        QCOMPARE(s.world->staged_pet()->scale_xy(), QPointF(2, 2));
        snapshot(QStringLiteral("ciudad_figuras"), shot);
    }

    void snapshots_at_720p_data() {
        QTest::addColumn<bool>("floor");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("name");
        QTest::newRow("normal") << false << QString() << "ciudad";
        QTest::newRow("floor") << true << QString() << "ciudad_piso";
        QTest::newRow("navidad") << true << QStringLiteral("navidad") << "ciudad_navidad";
    }
    void snapshots_at_720p() {
        QFETCH(bool, floor);
        QFETCH(QString, event);
        QFETCH(QString, name);
        Stage s({1280, 720}, floor, event);
        s.run(1.0, 0.1);
        const QImage shot = s.tree.grab(QSize(1280, 720));
        QCOMPARE(QColor(shot.pixel(0, 0)).alpha(), 255);
        snapshot(name, shot);
    }
};

QTEST_MAIN(TstNetizenWorld)
#include "tst_netizen_world.moc"
