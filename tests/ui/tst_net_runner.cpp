/*
 * Drives a NetRunner through whole frames and single steps and checks its rules: jumping, ducking,
 * hit boxes, spawning, scoring, saving, input and drawing. Each test builds a Stage, which puts
 * one runner in its own SceneTree, points the static NetRunner::save_path at a temporary folder
 * and seeds the random draws. Tests then either advance the tree's clock, which also runs the
 * frame's other work, or write public fields such as distance, player_y and obstacles and call
 * step() for one exact slice of time. Heights are negative upwards, with 0 on the ground. The save
 * path and the Tr language are shared by the whole process, so tests must leave them as they found
 * them.
 */
#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "ui/art_palette.h"
#include "ui/components/runner/net_runner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace engine;
using Obstacle = NetRunner::Obstacle;

namespace {
// Seconds in one frame at 60 frames a second; the loops below count frames, so 60 * 6 stands for
// six seconds of play.
constexpr double FRAME = 1.0 / 60.0;

// A runner of `width` x 100·scale px in a tree of its own, its minigame file in a temp folder.
struct Stage {
    QTemporaryDir dir;
    SceneTree tree;
    NetRunner* runner = new NetRunner;

    // The order matters. The save path is set and the file written before add_child(), so the
    // runner finds them when it enters the tree, and the scale is set before the rectangle that
    // depends on it. With the defaults the runner covers 480 x 200 scene pixels, which is 240 x
    // 100 in art pixels.
    explicit Stage(int scale = 2, double width = 480, const QString& file_text = {}) {
        NetRunner::save_path = dir.path() + "/minijuegos.cfg";
        if (!file_text.isEmpty()) {
            QFile f(NetRunner::save_path);
            f.open(QIODevice::WriteOnly);
            f.write(file_text.toUtf8());
        }
        runner->pixel_scale = scale;
        runner->set_rect(QRectF(0, 0, width, NetRunner::ART_HEIGHT * scale));
        tree.add_child(runner);
        tree.setSceneRect(0, 0, width, NetRunner::ART_HEIGHT * scale);
        frame();
        // The seed is set after the first frame, so random draws made from here on repeat from one
        // Stage to the next.
        runner->set_seed(7);
    }
    // Runs before the members are destroyed, so the static path is emptied before QTemporaryDir
    // removes the folder it names. Because the path is static, the end of any Stage clears it for
    // other Stages still alive.
    ~Stage() { NetRunner::save_path.clear(); }
    void frame(double dt = FRAME) { tree.clock()->step(dt); }
    // Steps one frame at a time instead of one long step, so the runner sees the same small time
    // slices as in play.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The highest point of a jump and its time in the air, pressing now.
    QPair<double, double> jump(bool hold) {
        // The press both starts a waiting run and begins the jump. Without hold, the release
        // follows before any time has passed, which is the shortest tap possible.
        runner->press();
        if (!hold)
            runner->release();
        double peak = 0.0, t = 0.0;
        // The body must run before the test, since player_y is still 0 when the press returns and
        // a plain while loop would end at once. The limit of 3 seconds ends the loop if the runner
        // never lands.
        do {
            frame();
            t += FRAME;
            runner->obstacles.clear(); // nothing in the way
            // Up is negative, so the highest point is the smallest player_y; the sign is turned on
            // return to give a positive height.
            peak = std::min(peak, runner->player_y);
        } while (runner->player_y < 0.0 && t < 3.0);
        runner->release();
        return {-peak, t};
    }
};

// Builds an obstacle without the random spawner, so a test decides its place exactly. The sizes
// must agree with the runner's pictures, which enters_ready_with_its_parts checks for four of
// these kinds. A kind outside the table would get the width and height of a default QSizeF, which
// are -1.
Obstacle make(const QString& kind, double x, double lift = 0.0) {
    static const QHash<QString, QSizeF> sizes{{"virus", {15, 14}},
                                              {"muro", {9, 18}},
                                              {"bicho", {11, 14}},
                                              {"nave", {22, 8}},
                                              {"tanque", {26, 16}}};
    Obstacle o;
    o.kind = kind;
    o.x = x;
    o.w = sizes.value(kind).width();
    o.h = sizes.value(kind).height();
    o.lift = lift;
    return o;
}
} // namespace

class TstNetRunner : public QObject {
    Q_OBJECT
private slots:
    // Tr is a single shared instance, so the language is fixed once before the tests, and a test
    // that changes it has to set "es" again.
    void initTestCase() { Tr::instance().set_language("es"); }

    void enters_ready_with_its_parts() {
        Stage s;
        NetRunner* r = s.runner;
        QCOMPARE(r->name(), QString("Corredor"));
        QCOMPARE(r->state, QString("listo"));
        QCOMPARE(r->minimum_size().height(), 200.0);
        QCOMPARE(r->art_width(), 240.0);
        QCOMPARE(r->hint_label()->text(), Tr::t("RUNNER_START"));
        QVERIFY(!r->score_label()->isVisible());
        QVERIFY(!r->best_label()->isVisible()); // no file: best 0
        // In art pixels, the button spans x 208 to 236 and y 89 to 99. The zone that accepts
        // touches is larger, x 202 to 242 and y 77 to 100, so it reaches 2 pixels past the right
        // edge of the 240-pixel art.
        QCOMPARE(r->duck_button(), QRectF(240 - 32, 89, 28, 10));
        QCOMPARE(r->duck_zone(), QRectF(240 - 38, 77, 40, 23));
        // At scale 1 the art is as wide as the rectangle, 300, where scale 2 halved 480 to 240.
        // This second Stage also takes over the static save path, so s must not load or save after
        // it.
        Stage wide(1, 300);
        QCOMPARE(wide.runner->art_width(), 300.0);
        QCOMPARE(wide.runner->minimum_size().height(), 100.0);
        // Pictures at the sizes the hit boxes assume.
        QCOMPARE(r->picture("muro").size(), QSize(9, 18));
        QCOMPARE(r->picture("bicho").size(), QSize(11, 14));
        QCOMPARE(r->picture("tanque").size(), QSize(26, 16));
        QCOMPARE(r->picture("nave").size(), QSize(22, 8));
        QVERIFY(r->picture("nave") != r->picture("nave_2"));
        QVERIFY(!r->picture("virus").isNull());
    }

    void hint_follows_the_language() {
        Stage s;
        NetRunner* r = s.runner;
        // The label has to change with no frame stepped in between, so the runner must react to
        // the language change itself rather than refresh on the next tick.
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(r->hint_label()->text(), Tr::t("RUNNER_START"));
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(r->hint_label()->text(), Tr::t("RUNNER_START"));
        // Once the run has started, a language change must not bring the start hint back.
        r->press();
        s.frame();
        QVERIFY(Tr::instance().set_language("en"));
        QVERIFY(r->hint_label()->text().isEmpty()); // a running game shows no hint
        QVERIFY(Tr::instance().set_language("es"));
    }

    void press_starts_and_jumps_once() {
        Stage s;
        NetRunner* r = s.runner;
        QSignalSpy started(r, &NetRunner::started);
        r->press();
        QCOMPARE(r->state, QString("corriendo"));
        // The speed is checked before any frame, while gravity has not yet reduced it, so the
        // comparison can be exact.
        QCOMPARE(r->velocity_y, -NetRunner::JUMP);
        QCOMPARE(started.count(), 1);
        QVERIFY(r->hint_label()->text().isEmpty());
        // Five frames leave the runner in the air with a speed already changed by gravity. If the
        // second press jumped again, velocity_y would go back to -JUMP and differ from v.
        s.frames(5);
        const double v = r->velocity_y;
        r->press(); // in the air: no double jump
        QCOMPARE(r->velocity_y, v);
        QCOMPARE(started.count(), 1);
    }

    void jump_heights_data() {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<double>("peak_min");
        QTest::addColumn<double>("peak_max");
        QTest::addColumn<double>("air_min");
        QTest::addColumn<double>("air_max");
        // Time in the air is counted in whole frames, so the ranges leave room for frame rounding:
        // 0.6 to 0.67 s allows 36 to 40 frames, and 0.45 to 0.52 s for a tap allows 27 to 31.
        QTest::newRow("held") << true << 26.0 << 29.0 << 0.6 << 0.67;
        // Released at once: still passes the least height before it is cut.
        QTest::newRow("tapped") << false << 16.5 << 19.5 << 0.45 << 0.52;
    }
    void jump_heights() {
        QFETCH(bool, hold);
        QFETCH(double, peak_min);
        QFETCH(double, peak_max);
        QFETCH(double, air_min);
        QFETCH(double, air_max);
        Stage s;
        const auto [peak, air] = s.jump(hold);
        QVERIFY2(peak >= peak_min && peak <= peak_max, qPrintable(QString::number(peak)));
        QVERIFY2(air >= air_min && air <= air_max, qPrintable(QString::number(air)));
        QVERIFY(peak > NetRunner::MIN_JUMP);
    }

    void ducking_rules() {
        Stage s;
        NetRunner* r = s.runner;
        // duck() is refused while the state is still "listo", so a key held early does not carry
        // over into the run.
        r->duck(true); // held before the start: nothing
        QVERIFY(!r->ducking);
        // Ducking in the air falls three times as fast: from the same height it lands sooner.
        auto land = [&s, r](bool duck) {
            r->obstacles.clear();
            r->player_y = -20;
            r->velocity_y = 0;
            r->duck(duck);
            int frames = 0;
            // Counts frames from a fall at rest 20 pixels up. Obstacles are removed after each
            // frame so that a crash cannot stop the fall, and the limit of 200 frames keeps a
            // runner that never lands from hanging the test.
            while (r->player_y < 0.0 && frames < 200) {
                s.frame();
                r->obstacles.clear();
                ++frames;
            }
            return frames;
        };
        // Starts the run, since duck() has no effect before it, and lets go at once so that no
        // held jump affects the falls measured next.
        r->press();
        r->release();
        const int plain = land(false);
        const int ducked = land(true);
        // Ducking continues after the landing because duck(false) has not been called; the press
        // below relies on that.
        QVERIFY(r->ducking);
        // sqrt(3) times faster, within a frame.
        QVERIFY2(std::abs(plain / std::sqrt(3.0) - ducked) <= 1.0,
                 qPrintable(QString("%1 %2").arg(plain).arg(ducked)));
        // On the ground while ducking, a press does not jump.
        r->press();
        QCOMPARE(r->velocity_y, 0.0);
        // Both boxes end at y 87, the ground. Ducking lowers the top from 70 to 75 and makes the
        // box one pixel wider on each side, so it helps against things overhead but not against
        // things standing on the floor.
        QCOMPARE(r->player_box(), QRectF(31, 75, 10, 12));
        r->duck(false);
        QCOMPARE(r->player_box(), QRectF(32, 70, 8, 17));
    }

    void hit_boxes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("lift");
        QTest::addColumn<bool>("duck");
        QTest::addColumn<double>("feet");
        // feet is written to player_y, so negative values are heights above the ground. The ship
        // rows show what lift means: at 15 the standing box, whose top is 70, is hit and the
        // ducking one, whose top is 75, is not, so the ship's lower edge lies between them. At 24
        // it passes above a standing runner but meets a jumping one.
        QTest::addColumn<bool>("hit");
        // Obstacles placed over the netizen (x 28).
        QTest::newRow("virus standing") << "virus" << 0.0 << false << 0.0 << true;
        QTest::newRow("virus jumped") << "virus" << 0.0 << false << -12.0 << false;
        QTest::newRow("firewall low jump") << "muro" << 0.0 << false << -10.0 << true;
        QTest::newRow("firewall cleared") << "muro" << 0.0 << false << -17.0 << false;
        QTest::newRow("low ship standing") << "nave" << 2.0 << false << 0.0 << true;
        QTest::newRow("low ship ducking") << "nave" << 2.0 << true << 0.0 << true;
        QTest::newRow("mid ship standing") << "nave" << 15.0 << false << 0.0 << true;
        QTest::newRow("mid ship ducking") << "nave" << 15.0 << true << 0.0 << false;
        QTest::newRow("high ship standing") << "nave" << 24.0 << false << 0.0 << false;
        QTest::newRow("high ship jumping") << "nave" << 24.0 << false << -10.0 << true;
        QTest::newRow("malware standing") << "bicho" << 12.0 << false << 0.0 << true;
        QTest::newRow("malware ducking") << "bicho" << 12.0 << true << 0.0 << false;
        // These two rows differ by one pixel of height, which fixes the upper edge of the box to
        // within a pixel; a change of picture or margin would turn one of them.
        QTest::newRow("malware jumped 21") << "bicho" << 12.0 << false << -21.0 << false;
        QTest::newRow("malware jumped 20") << "bicho" << 12.0 << false << -20.0 << true;
        QTest::newRow("tank") << "tanque" << 0.0 << false << 0.0 << true;
    }
    void hit_boxes() {
        QFETCH(QString, kind);
        QFETCH(double, lift);
        QFETCH(bool, duck);
        QFETCH(double, feet);
        QFETCH(bool, hit);
        Stage s;
        NetRunner* r = s.runner;
        r->press();
        // Posture and height are written directly and no frame follows, so neither the jump speed
        // left by press() nor gravity moves the runner before the boxes are compared.
        r->ducking = duck;
        r->player_y = feet;
        const Obstacle o = make(kind, 26, lift);
        QCOMPARE(NetRunner::overlaps(r->player_box(), NetRunner::hit_box(o)), hit);
    }

    void touching_edges_is_no_hit() {
        Stage s;
        NetRunner* r = s.runner;
        r->press();
        r->player_y = 0.0;
        // The virus box starts at x + 3; the netizen's ends at 40.
        Obstacle o = make("virus", 37);
        QVERIFY(!NetRunner::overlaps(r->player_box(), NetRunner::hit_box(o)));
        o.x = 36.99;
        QVERIFY(NetRunner::overlaps(r->player_box(), NetRunner::hit_box(o)));
    }

    // A seeded run played frame by frame: jumping clears what comes, standing still ends it.
    void seeded_play_clears_then_crashes() {
        Stage s;
        NetRunner* r = s.runner;
        QSignalSpy crashed(r, &NetRunner::crashed);
        r->press();
        r->release();
        int cleared = 0;
        QSet<double> seen_left;
        // Jump whenever a ground obstacle is about to reach the netizen.
        for (int i = 0; i < 60 * 6 && r->state == "corriendo"; ++i) {
            for (const Obstacle& o : std::as_const(r->obstacles)) {
                // Distance from the netizen's front to the obstacle's left side. The jump comes
                // when the run would cover it in less than 0.16 s: at a speed of 100, that is
                // under 16 pixels. Lifted obstacles are left out, since jumping could carry the
                // runner into one.
                const double gap = o.x - (NetRunner::PLAYER_X + 12);
                if (o.lift == 0.0 && gap > 0 && gap < r->speed * 0.16 && r->player_y >= 0.0) {
                    r->press();
                    r->release();
                }
            }
            // The count before the frame is kept so that a drop in the list size shows an obstacle
            // has left on the left side.
            const int before = int(r->obstacles.size());
            const double first_end =
                r->obstacles.isEmpty() ? 1e9 : r->obstacles.first().x + r->obstacles.first().w;
            s.frame();
            if (first_end < NetRunner::PLAYER_X && !seen_left.contains(first_end)) {
                seen_left.insert(first_end);
            }
            // A spawn in the same frame as a removal would leave the size unchanged, so the result
            // is a lower bound, which suits the check for at least 2.
            if (r->state == "corriendo" && int(r->obstacles.size()) < before)
                ++cleared;
        }
        QCOMPARE(r->state, QString("corriendo"));
        QVERIFY2(cleared >= 2, qPrintable(QString::number(cleared)));
        QVERIFY(r->score > 0);
        QCOMPARE(crashed.count(), 0);
        // Now it stands still until something hits it.
        for (int i = 0; i < 60 * 10 && r->state == "corriendo"; ++i)
            s.frame();
        QCOMPARE(r->state, QString("perdi"));
        QCOMPARE(crashed.count(), 1);
        // The signal carries the final score as its first argument. It must match the field, which
        // keeps its value until the next press starts a run.
        QCOMPARE(crashed.first().first().toInt(), r->score);
        QVERIFY(!r->ducking);
        QVERIFY(!r->jump_held());
        // A press right after the crash starts again at once, with a jump.
        r->press();
        QCOMPARE(r->state, QString("corriendo"));
        QCOMPARE(r->score, 0);
        QVERIFY(r->obstacles.isEmpty());
        QCOMPARE(r->velocity_y, -NetRunner::JUMP);
    }

    void the_same_seed_plays_the_same_track() {
        QList<QString> tracks[2];
        for (auto& track : tracks) {
            Stage s;
            s.runner->press();
            s.runner->player_y = -1000; // out of reach of everything: see the whole track
            for (int i = 0; i < 60 * 40; ++i) {
                // Speed and height are reset before each frame, since gravity would otherwise pull
                // the runner back down to the obstacles during the 40 seconds.
                s.runner->velocity_y = 0;
                s.runner->player_y = -1000;
                s.frame();
                if (!s.runner->obstacles.isEmpty()) {
                    const Obstacle& last = s.runner->obstacles.last();
                    const QString id = last.kind + QString::number(last.lift);
                    // Records the newest obstacle whenever its whole-pixel position changes, so
                    // kinds, lifts and movement are all compared. A virus with lift 0 at x 230.7
                    // becomes "virus0230".
                    if (track.isEmpty() || track.last() != id + QString::number(int(last.x)))
                        track << id + QString::number(int(last.x));
                }
            }
        }
        // Two empty tracks would also be equal, so a fair length is required before the comparison
        // means anything.
        QVERIFY(tracks[0].size() > 20);
        QCOMPARE(tracks[0], tracks[1]);
    }

    void spawn_pool_by_score_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<bool>("doubles");
        // allowed limits what may appear and required names what must appear at that score. The
        // rows at 79 and 80 sit on both sides of the point where doubles begin; the later rows
        // test the score at which a further kind joins.
        QTest::newRow("start") << 0 << QStringList{"virus", "muro"} << QStringList{"virus", "muro"}
                               << false;
        QTest::newRow("79") << 79 << QStringList{"virus", "muro"} << QStringList{} << false;
        QTest::newRow("80") << 80 << QStringList{"virus", "muro"} << QStringList{} << true;
        QTest::newRow("120") << 120 << QStringList{"virus", "muro", "tanque"}
                             << QStringList{"tanque"} << true;
        QTest::newRow("150") << 150 << QStringList{"virus", "muro", "tanque", "bicho"}
                             << QStringList{"bicho"} << true;
        QTest::newRow("200") << 200 << QStringList{"virus", "muro", "tanque", "bicho", "nave"}
                             << QStringList{"nave"} << true;
    }
    void spawn_pool_by_score() {
        QFETCH(int, score);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, required);
        QFETCH(bool, doubles);
        Stage s;
        NetRunner* r = s.runner;
        r->press();
        QSet<QString> kinds;
        QSet<double> lifts;
        bool saw_double = false;
        // Each pass empties the track and takes a tiny step, which must spawn again. The 400
        // samples give the required kinds and the doubles many chances to appear, and the fixed
        // seed makes the outcome repeatable.
        for (int i = 0; i < 400; ++i) {
            r->obstacles.clear();
            r->state = "corriendo";
            r->player_y = 0;
            // The score is a tenth of the distance, rounded down: 79 gives 790.5, which reads as
            // 79. The extra half keeps it clear of the lower boundary, and the step of 0.001 s is
            // too short to reach the next one.
            r->distance = score * 10.0 + 0.5;
            r->step(0.001);
            QVERIFY(!r->obstacles.isEmpty());
            saw_double |= r->obstacles.size() == 2;
            for (const Obstacle& o : std::as_const(r->obstacles)) {
                kinds.insert(o.kind);
                if (o.kind == "nave")
                    lifts.insert(o.lift);
                if (o.kind == "bicho")
                    QCOMPARE(o.lift, NetRunner::MALWARE_LIFT);
            }
            if (r->obstacles.size() == 2) {
                // A double is a pair of viruses one pixel apart: with the first at x 240 and 15
                // wide, the second stands at 256.
                QCOMPARE(r->obstacles[0].kind, QString("virus"));
                QCOMPARE(r->obstacles[1].x, r->obstacles[0].x + r->obstacles[0].w + 1);
            }
            // The next gap lies within the range for this speed.
            const double air = 2 * NetRunner::JUMP / NetRunner::GRAVITY;
            QVERIFY(r->gap() >= r->speed * air * 0.9 + 18 && r->gap() < r->speed * air * 1.9 + 50);
        }
        for (const QString& k : kinds)
            QVERIFY2(allowed.contains(k), qPrintable(k));
        for (const QString& k : required)
            QVERIFY2(kinds.contains(k), qPrintable(k));
        QCOMPARE(saw_double, doubles);
        // Ships have just three heights, and all of them must have turned up in the samples.
        if (kinds.contains("nave"))
            QCOMPARE(lifts, (QSet<double>{2.0, 15.0, 24.0}));
    }

    void obstacles_move_at_their_speeds() {
        Stage s;
        NetRunner* r = s.runner;
        r->press();
        r->player_y = -1000;
        r->obstacles = {make("virus", 200), make("nave", 200, 24), make("tanque", 200)};
        const double dt = 0.01;
        r->step(dt);
        // The speed is read after the step, so the expected positions hold only if step() moves
        // obstacles with the speed it leaves behind. Ships and tanks add their own speed to that
        // of the ground.
        const double moved = r->speed * dt;
        QCOMPARE(r->obstacles[0].x, 200 - moved);
        QCOMPARE(r->obstacles[1].x, 200 - moved - NetRunner::SHIP_SPEED * dt);
        QCOMPARE(r->obstacles[2].x, 200 - moved - NetRunner::TANK_SPEED * dt);
        // One whose right end reaches -4 is dropped.
        r->obstacles = {make("muro", -4 - 9 + moved * 0.5), make("muro", 230)};
        r->step(dt);
        QCOMPARE(r->obstacles.size(), 1);
    }

    void score_flashes_each_hundred() {
        Stage s;
        NetRunner* r = s.runner;
        r->press();
        r->player_y = -1000;
        // One unit short of 1000, so the first, tiny step keeps the score at 99 and the longer one
        // takes it over 100. The wall at 500 keeps the track from being empty, and the runner is
        // far above it.
        r->distance = 999.0;
        r->obstacles = {make("muro", 500)};
        r->step(0.001);
        QCOMPARE(r->score, 99);
        QVERIFY(r->flash_left() <= 0.0);
        r->step(0.01);
        QCOMPARE(r->score, 100);
        // The full time must still be there after the step that started the flash, so that step
        // may not already count it down.
        QCOMPARE(r->flash_left(), NetRunner::FLASH_TIME);
        QCOMPARE(r->score_label()->text(), QString("00100"));
        QCOMPARE(r->score_label()->opacity(), 1.0); // int(6) is even
        r->step(0.1);                               // 0.5 left: odd tenths dim
        QCOMPARE(r->score_label()->opacity(), 0.2);
        r->step(0.1);
        QCOMPARE(r->score_label()->opacity(), 1.0);
    }

    void best_is_saved_and_reloaded() {
        // Starts with two sections, so the test can also see that saving one game's best leaves
        // the other's alone.
        Stage s(2, 480, "[esquiva]\nmejor = 12\n\n[corredor]\nmejor = 40\n");
        NetRunner* r = s.runner;
        QCOMPARE(r->best, 40);
        QVERIFY(r->best_label()->isVisible());
        QCOMPARE(r->best_label()->text(), Tr::t("RUNNER_BEST") + " 00040");
        QSignalSpy crashed(r, &NetRunner::crashed);

        // Level with the best: no new best, nothing saved.
        r->press();
        // 405 reads as a score of 40, equal to the stored best. The virus already overlaps the
        // runner, so the step can be so short that neither the distance nor the jump begun by
        // press() changes the result.
        r->distance = 405;
        r->player_y = 0;
        r->obstacles = {make("virus", 26)};
        r->step(0.0001);
        QCOMPARE(r->state, QString("perdi"));
        QCOMPARE(r->score, 40);
        QVERIFY(!r->new_best());
        QCOMPARE(r->hint_label()->text(), Tr::t("RUNNER_OVER"));

        // Past it: saved at once, before crashed fires, other games kept.
        connect(r, &NetRunner::crashed, this,
                [](int score) { QCOMPARE(NetRunner::load_best(), score); });
        r->press();
        r->distance = 575;
        r->player_y = 0;
        r->obstacles = {make("virus", 26)};
        r->step(0.0001);
        QCOMPARE(r->score, 57);
        QVERIFY(r->new_best());
        QCOMPARE(r->best, 57);
        QCOMPARE(r->hint_label()->text(), Tr::t("RUNNER_NEW_BEST") + "\n" + Tr::t("RUNNER_AGAIN"));
        ConfigFile file;
        QCOMPARE(file.load(NetRunner::save_path), ConfigFile::Result::Ok);
        QCOMPARE(file.value("corredor", "mejor").toInt(), 57);
        QCOMPARE(file.value("esquiva", "mejor").toInt(), 12);
        QCOMPARE(crashed.count(), 2);

        // A new runner reads it back.
        auto* again = new NetRunner;
        again->set_rect(QRectF(0, 0, 480, 200));
        s.tree.add_child(again);
        s.frame();
        QCOMPARE(again->best, 57);
    }

    void unreadable_file_gives_zero_and_is_not_overwritten() {
        const QString junk = "[corredor\nmejor = = =\n";
        Stage s(2, 480, junk);
        // The section header is never closed, so the file cannot be parsed and the best falls back
        // to 0. save_best() must then leave the bytes alone, as writing would destroy whatever
        // else the file held; a missing file is a different case and is created.
        QCOMPARE(s.runner->best, 0);
        NetRunner::save_best(30);
        QFile f(NetRunner::save_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), junk);
        // A missing file is created.
        QFile::remove(NetRunner::save_path);
        NetRunner::save_best(30);
        QCOMPARE(NetRunner::load_best(), 30);
    }

    void pointer_and_keys() {
        Stage s;
        NetRunner* r = s.runner;
        // Touches are given in scene pixels and the button in art pixels, so its centre (222, 94)
        // is doubled to (444, 188).
        const QPointF duck_at = (r->duck_button().center()) * 2;
        // Before a run the duck zone is an ordinary press.
        s.tree.feed_touch(1, InputEvent::Kind::TouchDown, duck_at);
        QCOMPARE(r->state, QString("corriendo"));
        QVERIFY(!r->ducking);
        s.tree.feed_touch(1, InputEvent::Kind::TouchUp, duck_at);
        QVERIFY(!r->jump_held());
        // 40 frames are about 0.67 s, longer than the 0.52 s allowed for a tapped jump, so the
        // runner is back on the ground before the ducking checks.
        for (int i = 0; i < 40; ++i) {
            s.frame();
            r->obstacles.clear();
        }
        // Two fingers on the duck button: ducking ends when both have lifted.
        s.tree.feed_touch(1, InputEvent::Kind::TouchDown, duck_at);
        s.tree.feed_touch(2, InputEvent::Kind::TouchDown, duck_at + QPointF(4, 0));
        QVERIFY(r->ducking);
        s.tree.feed_touch(1, InputEvent::Kind::TouchUp, duck_at);
        QVERIFY(r->ducking);
        // The mouse jumps meanwhile (finger -1) without ending the duck.
        s.tree.feed_mouse(Qt::LeftButton, true, QPointF(100, 40));
        QVERIFY(r->jump_held());
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(100, 40));
        QVERIFY(!r->jump_held());
        QVERIFY(r->ducking);
        s.tree.feed_touch(2, InputEvent::Kind::TouchUp, duck_at);
        QVERIFY(!r->ducking);

        // Keys: Space jumps and releases, repeats are ignored, S and Down duck.
        s.tree.feed_key(Qt::Key_Space, true);
        QVERIFY(r->jump_held());
        // The exact jump speed shows that the runner was on the ground and no longer ducking,
        // since a press in either of those cases leaves the speed unchanged.
        QCOMPARE(r->velocity_y, -NetRunner::JUMP);
        s.tree.feed_key(Qt::Key_Space, false);
        QVERIFY(!r->jump_held());
        // The second true marks an automatic key repeat. If it counted as a press, holding the key
        // would keep starting jumps.
        s.tree.feed_key(Qt::Key_Space, true, true);
        QVERIFY(!r->jump_held());
        s.tree.feed_key(Qt::Key_S, true);
        QVERIFY(r->ducking);
        s.tree.feed_key(Qt::Key_S, false);
        QVERIFY(!r->ducking);
        s.tree.feed_key(Qt::Key_Down, true);
        QVERIFY(r->ducking);
        s.tree.feed_key(Qt::Key_Down, false);

        // A hidden runner hears no keys and stands still.
        r->hide();
        // Clock and distance are noted after hiding and must stay the same through 30 frames; one
        // frame after show() the distance grows again, so the run was paused and not ended.
        const double clock = r->run_clock();
        const double dist = r->distance;
        s.tree.feed_key(Qt::Key_Space, true);
        QVERIFY(!r->jump_held());
        s.frames(30);
        QCOMPARE(r->run_clock(), clock);
        QCOMPARE(r->distance, dist);
        r->show();
        s.frame();
        QVERIFY(r->distance > dist);
    }

    void pictures_follow_their_rows() {
        const QImage wall = NetRunner::paint_firewall();
        auto is = [&wall](int x, int y, const char* name) {
            return wall.pixelColor(x, y) == ArtPalette::c(name);
        };
        QVERIFY(qAlpha(wall.pixel(0, 0)) == 0);
        QVERIFY(is(2, 0, "dorado_3"));
        // Dark lines cross the wall at each third row from 5 to 17, and the checks below follow
        // the upright joints, which shift between courses: x 4 in row 6 but x 5 in row 9.
        for (int y : {5, 8, 11, 14, 17})
            QVERIFY(is(4, y, "noche"));
        QVERIFY(is(0, 6, "noche") && is(8, 12, "noche"));
        QVERIFY(is(2, 6, "naranja_2") && is(4, 6, "noche") && is(5, 6, "naranja_3"));
        QVERIFY(is(1, 9, "naranja_3") && is(3, 9, "naranja_2") && is(5, 9, "noche"));
        QVERIFY(is(6, 15, "naranja_3") && is(7, 15, "naranja_2"));

        // The ducked frame of a plain netizen is DUCK_HEIGHT high, body shifted right.
        Stage s;
        for (int n = 0; n < 4; ++n) {
            // The height varies with the frame, so a range is checked: at least the ducking
            // height, and below 20 so that it is clearly lower than a 24-pixel standing frame.
            const int h = s.runner->ducked_frame(n).height();
            QVERIFY(h >= NetRunner::DUCK_HEIGHT && h < 24 - 4);
        }
        QImage walk(16, 24, QImage::Format_ARGB32);
        walk.fill(Qt::transparent);
        walk.setPixel(0, 6, 0xff112233);  // body
        walk.setPixel(15, 6, 0xff445566); // dropped by the shift
        walk.setPixel(5, 2, 0xffaabbcc);  // a hat above the head comes along
        walk.setPixel(5, 3, 0xffaabbcc);
        walk.setPixel(3, 22, 0xff778899); // feet unshifted
        const QImage d = NetRunner::duck_picture(walk, 0);
        // The marked pixels show the mapping into a picture 17 high. Body and hat move right by
        // one and up by two, (0, 6) to (1, 4) and (5, 2) to (6, 0). The feet go from row 22 to row
        // 15 in the same column, so five more rows vanish between body and feet.
        QCOMPARE(d.height(), 15 - 4 + 2 + 4);
        QCOMPARE(d.pixel(1, 4), 0xff112233u);
        QCOMPARE(d.pixel(6, 0), 0xffaabbccu);
        QCOMPARE(d.pixel(3, d.height() - 2), 0xff778899u);
        for (int y = 0; y < d.height(); ++y)
            QVERIFY(d.pixel(15, y) != 0xff445566u);
    }

    void renders_mid_run() {
        Stage s;
        NetRunner* r = s.runner;
        r->look = QString();
        r->press();
        r->release();
        for (int i = 0; i < 20; ++i)
            s.frame();
        // Sets up a fixed scene with one obstacle of each kind, the nearest at x 70 and so clear
        // of the runner. The tiny frame after it refreshes what is drawn without visibly moving
        // anything.
        r->distance = 2500;
        r->obstacles = {make("virus", 70), make("muro", 110), make("bicho", 140, 12),
                        make("nave", 170, 15), make("tanque", 200)};
        r->ducking = true;
        r->player_y = 0;
        s.frame(0.0001);
        const QImage art = r->render_art();
        // The art is drawn at its own size of 240 x 100, not at the doubled size of the scene, so
        // pixel positions can be checked without scaling.
        QCOMPARE(art.size(), QSize(240, 100));
        QCOMPARE(art.pixelColor(5, NetRunner::GROUND), ArtPalette::c("cian_2"));
        QCOMPARE(art.pixelColor(5, NetRunner::GROUND + 1), ArtPalette::c("cian_0"));
        // The duck button's outline, lit while ducking, below the floor's two lines, which run
        // on over the button uncut.
        const QRectF b = r->duck_button();
        const int frame_top = NetRunner::GROUND + NetRunner::FLOOR_LINES;
        QCOMPARE(art.pixelColor(int(b.left()) + 3, NetRunner::GROUND), ArtPalette::c("cian_2"));
        QCOMPARE(art.pixelColor(int(b.left()) + 3, NetRunner::GROUND + 1), ArtPalette::c("cian_0"));
        QCOMPARE(art.pixelColor(int(b.left()) + 3, frame_top), ArtPalette::c("cian_2"));
        QCOMPARE(art.pixelColor(int(b.left()) + 14, frame_top + 3), ArtPalette::c("cian_2"));
        snapshot("runner_mid_run", s.tree, QSize(480, 200), 2);

        Stage ready(1, 300);
        snapshot("runner_ready", ready.tree, QSize(300, 100), 3);
    }
};

// The test class is declared with Q_OBJECT in a .cpp, so the moc code has to be included here,
// after the class, or the test slots would not link.
QTEST_MAIN(TstNetRunner)
#include "tst_net_runner.moc"
