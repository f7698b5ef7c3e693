/*
 * Plays a stub game and the real minigames through fed mouse, touch and key events, then checks
 * state, score, lives and records on a clock advanced by hand. Most tests build a Canvas, which
 * puts one game on its own stage with the minigame file in a scratch folder; a first tap starts
 * the game and later input acts on it. Where chance or long waits would get in the way, a test
 * writes straight into the game's public fields and lets a step settle the result. The save path
 * is static, so it is set before a game enters and cleared afterwards.
 */
#include "engine/button.h"
#include "engine/config_file.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "support/screen_stage.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/art_palette.h"
#include "ui/components/mini_help.h"
#include "ui/plaza/minijuegos/arcade_overlay.h"
#include "ui/plaza/minijuegos/atrapa.h"
#include "ui/plaza/minijuegos/come_datos.h"
#include "ui/plaza/minijuegos/desencripta.h"
#include "ui/plaza/minijuegos/esquiva.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The arcade canvas's life cycle, input rules and records, and the memory game played through
// its real input on a clock stepped by hand.
namespace {

// A game that scores a point per tap and loses on a tap at the left edge.
class Probe : public MiniJuego {
public:
    Probe() { game_id = QStringLiteral("prueba"); }
    int resets = 0, starts = 0, drags = 0, releases = 0;
    QList<int> keys;

protected:
    void _reset_game() override { ++resets; }
    void _start_game() override { ++starts; }
    // These are art coordinates. Canvas::tap doubles them for the screen, so a tap at art x 2 is
    // fed at 4 and loses, while one at art x 100 is fed at 200 and scores.
    void _tap(const QPointF& at) override { at.x() < 10 ? lose() : add_points(1); }
    void _drag(const QPointF&) override { ++drags; }
    void _release(const QPointF&) override { ++releases; }
    bool _key(const engine::InputEvent& e) override {
        // Presses and releases are both recorded, and returning true takes the key, so the list
        // shows exactly what the base class let through.
        keys << e.key;
        return true;
    }
};

// A canvas alone on a screen of its own size, the minigame file in a scratch folder.
template <typename Game> struct Canvas : ScreenStage {
    QTemporaryDir dir;
    Game* game = new Game;
    Canvas() : ScreenStage(QSize(480, 256)) {
        // Has to come before the game joins the screen, so that records read or written from then
        // on use the scratch file.
        MiniHelp::save_path = dir.filePath(QStringLiteral("minijuegos.cfg"));
        screen->add_child(game);
        game->set_rect(QRectF(0, 0, 480, 256));
        enter();
    }
    // The destructor body runs before the folder member is destroyed, so the static path is never
    // left pointing at a deleted folder.
    ~Canvas() override { MiniHelp::save_path.clear(); }
    // A press and release at art point `at`.
    void tap(const QPointF& at) {
        // The 480 by 256 pixel canvas shows 240 by 128 art pixels, hence the factor 2. The step
        // after the release means that a tap also costs a frame of game time.
        tree.feed_mouse(Qt::LeftButton, true, at * 2);
        tree.feed_mouse(Qt::LeftButton, false, at * 2);
        step();
    }
    // Rounds up to whole frames so that at least the requested time passes: 0.02 s at 1/60 s a
    // frame is 1.2, so two frames run.
    void seconds(double s) { step(int(std::ceil(s / FRAME))); }
};

// Builds a press to hand straight to take_input, whose return value tells whether the game took
// the key. Tests that feed the tree look only at the effects.
engine::InputEvent key_press(int key) {
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Key;
    e.key = key;
    e.pressed = true;
    return e;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
QString cfg_text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstMinigames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        engine::Tr::instance().set_language(QStringLiteral("es"));
        use_snapshot_dir();
    }

    // Walks through listo, jugando, perdi and back to jugando. The press that starts the game is
    // not passed on as a tap: three presses on the scoring side give 2 points, not 3.
    void life_cycle_and_restart_delay() {
        Canvas<Probe> s;
        Probe* g = s.game;
        QCOMPARE(g->state, QString("listo"));
        QVERIFY(g->hint_label()->text().contains(engine::Tr::t("MINI_TAP_START")));
        QSignalSpy finished(g, &MiniJuego::finished);
        s.tap(QPointF(100, 50)); // the first press starts at once
        QCOMPARE(g->state, QString("jugando"));
        QVERIFY(g->hint_label()->text().isEmpty());
        s.tap(QPointF(100, 50));
        s.tap(QPointF(100, 50));
        QCOMPARE(g->score, 2);
        s.tap(QPointF(2, 50)); // lost
        QCOMPARE(g->state, QString("perdi"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 2);
        // The scratch file does not exist at the start, so any score above 0 is a record here.
        QCOMPARE(g->best, 2);
        QVERIFY(g->new_best());
        QVERIFY(g->hint_label()->text().startsWith(
            engine::Tr::format(engine::Tr::t("MINI_NEW_BEST"), {2})));

        s.tap(QPointF(100, 50)); // within the restart delay: nothing
        QCOMPARE(g->state, QString("perdi"));
        s.seconds(0.65);
        // Compared as a difference, because the first press of this test has already called
        // _start_game.
        const int starts = g->starts;
        s.tap(QPointF(100, 50));
        QCOMPARE(g->state, QString("jugando"));
        QCOMPARE(g->starts, starts + 1);
        QCOMPARE(g->score, 0);
        QVERIFY(!g->new_best());
    }

    // The delay applies to keys on a fresh canvas too, whereas a mouse press there starts the game
    // at once.
    void keys_restart_only_after_the_delay() {
        Canvas<Probe> s;
        Probe* g = s.game;
        s.tree.feed_key(Qt::Key_Space, true); // the canvas's first 0.6 s
        QCOMPARE(g->state, QString("listo"));
        s.seconds(0.7);
        s.tree.feed_key(Qt::Key_Space, true, true); // a repeat does not start
        QCOMPARE(g->state, QString("listo"));
        s.tree.feed_key(Qt::Key_Return, true);
        QCOMPARE(g->state, QString("jugando"));
        // While playing every key goes to the game, Space included, and starts nothing.
        s.tree.feed_key(Qt::Key_Space, true);
        s.tree.feed_key(Qt::Key_Space, false);
        s.tree.feed_key(Qt::Key_A, true);
        // Three entries: the press and release of Space, then the press of A. The Return that
        // started the game is absent, so a starting key is used up by the start.
        QCOMPARE(g->keys, (QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_A}));
        QCOMPARE(g->state, QString("jugando"));
    }

    void drag_and_release_reach_the_game_in_every_state() {
        Canvas<Probe> s;
        Probe* g = s.game;
        // Positions here are screen pixels, without the doubling done by tap. This press starts
        // the game and so scores nothing.
        s.tree.feed_mouse(Qt::LeftButton, true, QPointF(100, 100));
        s.tree.feed_mouse_motion(QPointF(120, 100), Qt::LeftButton);
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(120, 100));
        QCOMPARE(g->drags, 1);
        QCOMPARE(g->releases, 1);
        // A touch drives the game once, not again through the mouse it stands for.
        const int score = g->score;
        s.tree.feed_touch(0, engine::InputEvent::Kind::TouchDown, QPointF(200, 100));
        s.tree.feed_touch(0, engine::InputEvent::Kind::TouchUp, QPointF(200, 100));
        // Were the touch also replayed as a mouse press, the score would rise by 2.
        QCOMPARE(g->score, score + 1);
    }

    // save_best must keep what is already in the file and change its own key only. The canvas is
    // needed just for its scratch path; the game on it is not played.
    void records_keep_the_other_sections() {
        Canvas<Probe> s;
        const QString path = MiniHelp::save_file();
        engine::ConfigFile other;
        other.set_value("corredor", "mejor", 77);
        other.set_value("ayuda_vista", "atrapa", true);
        QCOMPARE(other.save(path), engine::ConfigFile::Result::Ok);
        QCOMPARE(MiniJuego::load_best("corredor"), 77);

        MiniJuego::save_best("prueba", 5);
        QCOMPARE(MiniJuego::load_best("prueba"), 5);
        QCOMPARE(MiniJuego::load_best("corredor"), 77);
        engine::ConfigFile back;
        QCOMPARE(back.load(path), engine::ConfigFile::Result::Ok);
        QCOMPARE(back.value("ayuda_vista", "atrapa").toBool(), true);

        // A file that does not parse is never replaced by one with this game's key only.
        QFile broken(path);
        // The unclosed section header makes the load fail. save_best must then leave the text as
        // it is, and load_best answers 0.
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[corredor\nmejor=");
        broken.close();
        MiniJuego::save_best("prueba", 9);
        QCOMPARE(cfg_text(path), QString("[corredor\nmejor="));
        QCOMPARE(MiniJuego::load_best("prueba"), 0);
    }

    // A record needs a score above the old best: 0 against 0 and 1 against 1 both leave new_best
    // false and write no file.
    void equal_score_and_zero_are_no_new_best() {
        Canvas<Probe> s;
        Probe* g = s.game;
        QSignalSpy finished(g, &MiniJuego::finished);
        s.tap(QPointF(100, 50));
        s.tap(QPointF(2, 50)); // lost with 0 points
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QVERIFY(!QFile::exists(MiniHelp::save_file()));
        // Set in memory without saving, so the later check that the file is still absent proves
        // that the equal score was not written.
        g->best = 1;
        s.seconds(0.7);
        s.tap(QPointF(100, 50));
        s.tap(QPointF(100, 50));
        s.tap(QPointF(2, 50)); // 1 point, equal to the best
        QVERIFY(!g->new_best());
        QVERIFY(g->hint_label()->text().startsWith(
            engine::Tr::format(engine::Tr::t("MINI_GAME_OVER"), {1})));
        QVERIFY(!QFile::exists(MiniHelp::save_file()));
    }

    // A level the colour lacks gives a lower one: cian at 3 ends at cian_2, while verde at 3 is
    // used as it is. noche at 2 lands on an entry of another name, metal_1.
    void tone_falls_back_to_near_levels() {
        QCOMPARE(MiniJuego::tone("cian", 3), ArtPalette::c("cian_2"));
        QCOMPARE(MiniJuego::tone("verde", 3), ArtPalette::c("verde_3"));
        QCOMPARE(MiniJuego::tone("noche", 2), ArtPalette::c("metal_1"));
    }

    // ---- the memory game ----

    void flash_timing_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("on");
        // The rows fit 0.48 - 0.02 * (n - 1) with a floor of 0.22. Length 13 gives 0.48 - 0.24 =
        // 0.24, length 14 just meets the floor and length 30 stays on it.
        QTest::newRow("first round") << 1 << 0.48;
        QTest::newRow("length 13") << 13 << 0.24;
        QTest::newRow("length 14") << 14 << 0.22;
        QTest::newRow("length 30") << 30 << 0.22;
    }
    // A slot is the lit time plus a fixed 0.14 s, so the single node of round 1 takes 0.48 + 0.14
    // = 0.62 s.
    void flash_timing() {
        QFETCH(int, n);
        QFETCH(double, on);
        QVERIFY(qFuzzyCompare(Desencripta::on_time(n), on));
        QVERIFY(qFuzzyCompare(Desencripta::slot(n), on + 0.14));
    }

    // Three rounds solved with taps, digits and arrows, then a wrong node: 1 + 2 + 3 points.
    void rounds_played_to_a_loss() {
        Canvas<Desencripta> s;
        Desencripta* g = s.game;
        // Fixes the random sequence so that the snapshots repeat. The presses read g->sequence and
        // do not depend on the seed.
        g->set_seed(7);
        QSignalSpy finished(g, &MiniJuego::finished);
        s.tap(QPointF(120, 120)); // start: round 1
        QCOMPARE(g->sequence.size(), 1);
        QCOMPARE(g->phase, QString("mirar"));
        // In round 1 the node lights at 0.5 s, goes dark at 0.98 s and its slot ends at 0.5 + 0.62
        // = 1.12 s. The checks fall at about 0.4, 0.55 and 1.15 s, plus the frame used by the
        // starting tap.
        s.seconds(0.4);
        QCOMPARE(g->lit(), -1); // the show begins half a second in
        s.seconds(0.15);
        QCOMPARE(g->lit(), g->sequence.at(0));
        g->press_node(g->sequence.at(0)); // pressing during the show does nothing
        QCOMPARE(g->state, QString("jugando"));
        // The pressed node was the right one, so a press that counted would have moved the index
        // to 1.
        QCOMPARE(g->input_index(), 0);
        s.seconds(0.6);
        QCOMPARE(g->phase, QString("repetir"));

        // Replays the current sequence by taps (0), digit keys (1) or arrow keys (2). Qt's digit
        // key codes are consecutive, so node 0 is Key_1 and node 3 is Key_4. Call it only in phase
        // "repetir": presses during the show or the pause are ignored.
        auto repeat = [&](int how) {
            for (int node : g->sequence) {
                if (how == 0)
                    s.tap(Desencripta::node_rect(node).center());
                else if (how == 1)
                    s.tree.feed_key(Qt::Key_1 + node, true);
                else
                    s.tree.feed_key(Desencripta::NODES()[std::size_t(node)].arrow_key, true);
                s.step();
            }
        };
        repeat(0);
        QCOMPARE(g->phase, QString("bien"));
        QCOMPARE(g->score, 1);
        g->press_node(0); // nothing during the pause after a solved round
        QCOMPARE(g->state, QString("jugando"));
        s.seconds(0.85);
        QCOMPARE(g->sequence.size(), 2);
        // Half a second of lead-in, one slot per node and 0.1 s of margin. Stopping short would
        // leave the show running, and the presses that follow would be lost.
        s.seconds(0.5 + 2 * Desencripta::slot(2) + 0.1);
        QCOMPARE(g->phase, QString("repetir"));
        repeat(1);
        QCOMPARE(g->score, 3);
        s.seconds(0.85 + 0.5 + 3 * Desencripta::slot(3) + 0.1);
        QCOMPARE(g->phase, QString("repetir"));
        repeat(2);
        QCOMPARE(g->score, 6);
        s.seconds(0.85 + 0.5 + 4 * Desencripta::slot(4) + 0.1);
        QCOMPARE(g->phase, QString("repetir"));
        s.snapshot(QStringLiteral("desencripta_repetir"));

        const int expected = g->sequence.at(0);
        // Adding 1 modulo 4 cannot give the expected node again: 2 becomes 3, and 3 becomes 0.
        const int wrong = (expected + 1) % 4;
        s.tap(Desencripta::node_rect(wrong).center());
        QCOMPARE(g->state, QString("perdi"));
        QCOMPARE(g->wrong(), wrong);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 6);
        // The message names the node that was due, not the one pressed. Its translation key is
        // built from the node's tone in capitals.
        const QString node_name =
            engine::Tr::t("MINI_NODE_" + Desencripta::NODES()[std::size_t(expected)].tone.toUpper());
        QCOMPARE(g->info_label()->text(),
                 engine::Tr::format(engine::Tr::t("MINI_DEC_WRONG"), {node_name}));
        // The test saves nothing itself, so a 6 in the file shows that losing stored the record.
        QCOMPARE(MiniJuego::load_best("desencripta"), 6);
        s.step(10);
        s.snapshot(QStringLiteral("desencripta_perdi"));
    }

    void keys_are_used_in_every_phase() {
        Canvas<Desencripta> s;
        Desencripta* g = s.game;
        s.tap(QPointF(120, 120));
        // During the show: the node keys are taken (and ignored), others are not.
        QVERIFY(g->take_input(key_press(Qt::Key_3)));
        QVERIFY(!g->take_input(key_press(Qt::Key_A)));
        QCOMPARE(g->state, QString("jugando"));
    }

    // ---- the dodging game ----

    void falls_follow_the_score_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("speed");
        // The level is l = min(1, points / 600), the gap 0.75 - 0.47 * l and the speed 45 + 75 *
        // l. At 300 points l is 0.5, which gives 0.515 s and 82.5; from 600 points up the values
        // stay at 0.28 s and 120.
        QTest::newRow("no points") << 0 << 0.75 << 45.0;
        QTest::newRow("300 points") << 300 << 0.515 << 82.5;
        QTest::newRow("600 points") << 600 << 0.28 << 120.0;
        QTest::newRow("beyond") << 5000 << 0.28 << 120.0;
    }
    void falls_follow_the_score() {
        QFETCH(int, points);
        QFETCH(double, gap);
        QFETCH(double, speed);
        Canvas<Esquiva> s;
        Esquiva* g = s.game;
        g->set_seed(3);
        s.tap(QPointF(120, 60));
        // Thirty spawns sample the random spread. Score, packets and lives are set anew each
        // round, so nothing carries over and last() is a packet that has just spawned.
        for (int k = 0; k < 30; ++k) {
            g->score = points;
            g->packets.clear();
            s.seconds(g->spawn_left() + 0.02);
            QVERIFY(!g->packets.isEmpty());
            const Esquiva::Packet p = g->packets.last();
            // Survival points accrue while it waits: the level is the one of the spawn frame.
            const double l = g->level();
            QVERIFY(l >= std::min(1.0, points / 600.0));
            const double base_speed = 45 + 75 * l;
            const double base_gap = 0.75 - 0.47 * l;
            // Speeds vary from 0.85 to 1.2 times the base and gaps from 0.7 to 1.3 times. At full
            // level that means 102 to 144, and 0.196 to 0.364 s. The 0.5 allows for a level read
            // slightly after the spawn, the 0.05 for time already taken off the new gap.
            QVERIFY(p.speed >= base_speed * 0.85 - 0.5 && p.speed <= base_speed * 1.2 + 0.5);
            QVERIFY(g->spawn_left() >= base_gap * 0.7 - 0.05 && g->spawn_left() <= base_gap * 1.3);
            // Below 600 points the survival score may have moved the level off the table's round
            // figure, so the exact comparison is made only where the level is capped at 1.
            if (points >= 600) {
                QVERIFY(qFuzzyCompare(base_speed, speed));
                QVERIFY(qFuzzyCompare(base_gap, gap));
            }
            QVERIFY(p.x >= 4 && p.x <= 220);
            g->lives = Esquiva::LIVES; // whatever fell on the rider
        }
    }

    // Lives go 3, 2, 2, 1, 0: one of the four harmful drops lands while the rider is still
    // invulnerable from the hit before it.
    void hits_lives_and_padlocks() {
        Canvas<Esquiva> s;
        Esquiva* g = s.game;
        QSignalSpy finished(g, &MiniJuego::finished);
        s.tap(QPointF(120, 60));
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(240, 120));
        // Puts a packet on top of the rider, so a single step settles the hit without waiting for
        // a fall.
        auto drop = [&](const QString& kind) {
            g->packets.append({g->ship_x - 6, 96, kind, 60});
            s.step();
        };
        const int before = g->score;
        drop("candado");
        QCOMPARE(g->score - before, Esquiva::LOCK_POINTS + 0); // survival adds its tenth later
        QCOMPARE(g->lives, 3);
        drop("bichito");
        QCOMPARE(g->lives, 2);
        QVERIFY(g->safe_left() > 1.1);
        drop("malware"); // invulnerable: gone without cost
        QCOMPARE(g->lives, 2);
        QVERIFY(g->packets.isEmpty());
        s.snapshot(QStringLiteral("esquiva_golpe"));
        // Outlasts the invulnerable time; without the wait the next drop would cost no life.
        s.seconds(1.3);
        drop("malware");
        s.seconds(1.3);
        drop("bichito");
        QCOMPARE(g->lives, 0);
        QCOMPARE(g->state, QString("perdi"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(g->floating().isEmpty());
    }

    void steering_by_keys_and_pointer() {
        Canvas<Esquiva> s;
        Esquiva* g = s.game;
        s.tap(QPointF(2, 60)); // starts; the press is no steering yet
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(4, 120));
        s.tree.feed_mouse(Qt::LeftButton, true, QPointF(4, 120)); // far left, held
        s.seconds(1.0);
        // The pointer asks for art x 2, but the rider stops at its left limit of 10.
        QCOMPARE(g->ship_x, 10.0);
        // Both keys together: no keyboard movement, the held pointer still steers.
        s.tree.feed_mouse_motion(QPointF(400, 120), Qt::LeftButton);
        s.tree.feed_key(Qt::Key_Left, true);
        s.tree.feed_key(Qt::Key_Right, true);
        s.seconds(0.5);
        // Half a second must carry the rider more than 169 * 0.45, about 76 art pixels. The two
        // keys cancel out, so this movement can only come from the pointer.
        QVERIFY(g->ship_x > 10.0 + 169 * 0.45);
        // One key alone drops the pointer target.
        s.tree.feed_key(Qt::Key_Right, false);
        s.step();
        QVERIFY(!g->target().has_value());
        const double x = g->ship_x;
        s.seconds(0.2);
        // Left is the key still down, so the rider goes left although the mouse is held far to the
        // right.
        QVERIFY(g->ship_x < x);
        s.tree.feed_key(Qt::Key_Left, false);
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(400, 120));
    }

    void survival_scores_ten_a_second_and_stars_stay() {
        Canvas<Esquiva> s;
        Esquiva* g = s.game;
        // Copied before the start and compared after a loss and a restart: a new game must keep
        // the star field instead of drawing another.
        const QList<Esquiva::Star> stars = g->stars();
        s.tap(QPointF(120, 60));
        for (int k = 0; k < 120; ++k) { // two seconds with nothing falling on the rider
            g->packets.clear();
            s.step();
        }
        // Two seconds at ten points each make 20. The point of slack allows for the starting tap's
        // own frame and for rounding.
        QVERIFY2(std::abs(g->score - 20) <= 1, qPrintable(QString::number(g->score)));
        g->packets.append({60, 50, "bichito", 0});
        g->packets.append({150, 70, "candado", 0});
        g->packets.append({190, 30, "malware", 0});
        s.snapshot(QStringLiteral("esquiva_juego"));
        g->lose();
        s.seconds(0.7);
        s.tap(QPointF(120, 60));
        QCOMPARE(g->stars().size(), 40);
        QCOMPARE(g->stars().first().x, stars.first().x);
        QCOMPARE(g->stars().last().speed, stars.last().speed);
    }

    // ---- the whack-a-mole ----

    void catches_in_a_row_score_more() {
        Canvas<Atrapa> s;
        Atrapa* g = s.game;
        s.tap(QPointF(5, 120)); // start; a press outside every port
        QList<int> gains;
        for (int k = 0; k < 8; ++k) {
            // The last two values are the time left and the total time. Filling port 4 anew each
            // round replaces whatever was there, including a random spawn.
            g->port_slots.insert(4, {"virus", "bichito", 1.0, 1.0});
            const int before = g->score;
            s.tap(Atrapa::port_rect(4).center());
            gains << g->score - before;
        }
        // A catch pays 10 plus 2 for each earlier one in the streak, up to 20. The sixth pays 10 +
        // 5 * 2 = 20, and the seventh and eighth stay there.
        QCOMPARE(gains, (QList<int>{10, 12, 14, 16, 18, 20, 20, 20}));
        s.tap(Atrapa::port_rect(0).center()); // an empty port: no cost, the streak stays
        QCOMPARE(g->streak(), 8);
        QCOMPARE(g->lives, 3);
        g->port_slots.insert(2, {"netizen", "azul", 0.5, 1.0});
        s.tap(Atrapa::port_rect(2).center()); // a netizen: a life and the streak
        QCOMPARE(g->lives, 2);
        QCOMPARE(g->streak(), 0);
        QCOMPARE(g->floating().last().text, engine::Tr::t("MINI_CATCH_FILE"));
        g->port_slots.insert(5, {"netizen", "rosa", 0.5, 1.0});
        g->port_slots.insert(6, {"virus", "malware", 0.5, 1.0});
        g->port_slots.insert(1, {"virus", "bichito", 0.9, 1.0});
        s.snapshot(QStringLiteral("atrapa_juego"));
    }

    void digit_keys_hit_ports_in_reading_order_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("port");
        // Ports count from 0, so digit n hits port n - 1. The 0 key has no port and is not taken.
        QTest::newRow("1") << int(Qt::Key_1) << 0;
        QTest::newRow("5") << int(Qt::Key_5) << 4;
        QTest::newRow("7 (keypad too)") << int(Qt::Key_7) << 6;
        QTest::newRow("9") << int(Qt::Key_9) << 8;
    }
    void digit_keys_hit_ports_in_reading_order() {
        QFETCH(int, key);
        QFETCH(int, port);
        Canvas<Atrapa> s;
        Atrapa* g = s.game;
        s.tap(QPointF(5, 120));
        g->port_slots.insert(port, {"virus", "malware", 1.0, 1.0});
        QVERIFY(g->take_input(key_press(key)));
        QVERIFY(!g->port_slots.contains(port));
        QCOMPARE(g->score, 10);
        QVERIFY(!g->take_input(key_press(Qt::Key_0)));
    }

    void escapes_and_a_full_grid() {
        Canvas<Atrapa> s;
        Atrapa* g = s.game;
        QSignalSpy finished(g, &MiniJuego::finished);
        s.tap(QPointF(5, 120));
        for (int p = 0; p < 9; ++p)
            g->port_slots.insert(p, {"netizen", "verde", 10.0, 10.0});
        s.seconds(g->spawn_left() + 0.05); // due, but no port is free
        QCOMPARE(g->port_slots.size(), 9);
        // The timer must start again even though nothing could spawn, instead of staying due until
        // a port is free.
        QVERIFY(g->spawn_left() > 0.5);
        g->port_slots.clear();
        g->lives = 1;
        // 0.01 s is less than a frame, so both run out in the same step. The first escape takes
        // the last life, and the second must not emit finished again.
        g->port_slots.insert(0, {"virus", "bichito", 0.01, 1.0});
        g->port_slots.insert(8, {"virus", "malware", 0.01, 1.0});
        s.step(); // both escape in one step: the game ends once
        QCOMPARE(g->state, QString("perdi"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(g->floating().isEmpty());
        QCOMPARE(g->hurt_left(), 0.0);
    }

    void spawns_follow_the_score() {
        Canvas<Atrapa> s;
        Atrapa* g = s.game;
        g->set_seed(5);
        s.tap(QPointF(5, 120));
        // Set after the start, so the wait already running is unchanged. The slot that then
        // appears lasts 0.75 s, and the next gap is 0.42 s give or take a fifth: 0.336 to 0.504 s,
        // less the frame or so already gone.
        g->score = 400;
        s.seconds(g->spawn_left() + 0.01);
        QCOMPARE(g->port_slots.size(), 1);
        QVERIFY(qFuzzyCompare(g->port_slots.first().total, 0.75));
        QVERIFY(g->spawn_left() <= 0.42 * 1.2 && g->spawn_left() >= 0.42 * 0.8 - 0.02);
    }

    // ---- the maze chase ----

    void levels_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("chasers");
        QTest::addColumn<bool>("boss");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("pellets");
        QTest::addColumn<double>("speed");
        // Chaser speed is 3.6 * (1 + 0.12 * (level - 1)), so level 4 gives 3.6 * 1.36 = 4.896. The
        // mazes repeat after three levels, which brings back the 85 pellets.
        QTest::newRow("1") << 1 << 3 << false << 60.0 << 85 << 3.6;
        QTest::newRow("2") << 2 << 3 << false << 60.0 << 81 << 3.6 * 1.12;
        QTest::newRow("3: boss") << 3 << 2 << true << 75.0 << 93 << 3.6 * 1.24;
        QTest::newRow("4: maze 1 again") << 4 << 3 << false << 60.0 << 85 << 4.896;
    }
    void levels() {
        QFETCH(int, level);
        QFETCH(int, chasers);
        QFETCH(bool, boss);
        QFETCH(double, seconds);
        QFETCH(int, pellets);
        QFETCH(double, speed);
        Canvas<ComeDatos> s;
        ComeDatos* g = s.game;
        s.tap(QPointF(120, 60));
        // start_level works from the level field, so the field is set first. No frame runs before
        // the checks, which is why the times can be compared exactly.
        g->level = level;
        g->start_level();
        QCOMPARE(int(g->malware.size()), chasers);
        QCOMPARE(g->boss.has_value(), boss);
        QCOMPARE(g->time_left, seconds);
        int dots = 0, shields = 0;
        for (QChar c : g->food)
            (c == '.' ? dots : shields) += 1;
        QCOMPARE(dots, pellets);
        QCOMPARE(shields, 4);
        QVERIFY(qFuzzyCompare(g->chaser_speed(), speed));
        // Chasers set out one after another, 1.5 s apart. Only two are checked because level 3 has
        // no third.
        QCOMPARE(g->malware.at(0).wait, 1.0);
        QCOMPARE(g->malware.at(1).wait, 2.5);
        if (level == 3)
            s.snapshot(QStringLiteral("comedatos_jefe"));
    }

    void clearing_a_maze_pays_the_time_left() {
        Canvas<ComeDatos> s;
        ComeDatos* g = s.game;
        s.tap(QPointF(120, 60));
        g->malware.clear();
        // One pellet left, just right of the player.
        const QPoint next = g->me.cell + QPoint(1, 0);
        g->food.clear();
        g->food.insert(next, '.');
        g->time_left = 37.9;
        const int before = g->score;
        g->set_want(QPoint(1, 0));
        s.seconds(0.25);
        QCOMPARE(g->level, 2);
        // The pellet pays 10 and the cleared maze 870, which also floats up as text. A clock above
        // 59 s shows that level 2 began with its full minute.
        QCOMPARE(g->score - before, 10 + 870);
        QCOMPARE(g->time_left > 59.0, true);
        QCOMPARE(g->floating().last().text, QString("+870"));
    }

    void shields_combo_and_grace() {
        Canvas<ComeDatos> s;
        ComeDatos* g = s.game;
        s.tap(QPointF(120, 60));
        // During the grace a touch costs nothing.
        g->malware[0].cell = g->me.cell;
        // With no wait left the chaser is active, so sharing the player's cell counts as a touch.
        g->malware[0].wait = 0;
        s.step();
        QCOMPARE(g->lives, 3);
        // Shielded: chasers are eaten at 100, 200, 400, 800.
        g->food.insert(g->me.cell + QPoint(-1, 0), 'o');
        g->set_want(QPoint(-1, 0));
        s.seconds(0.25);
        QVERIFY(g->shield() > 5.5);
        QList<int> gains;
        for (int k = 0; k < 4; ++k) {
            // An eaten chaser goes home with about 3 s to wait, so it is put back on the player
            // each time. The others are still in their starting wait, so each gain comes from this
            // one alone.
            g->malware[0] = {g->me.cell, {}, 0.0, 1, 0.0, 0};
            const int before = g->score;
            s.step();
            gains << g->score - before;
            QCOMPARE(g->malware.at(0).wait > 2.9, true); // sent home
        }
        QCOMPARE(gains.mid(0, 4), (QList<int>{100, 200, 400, 800}));
        QCOMPARE(g->combo(), 4);
    }

    void hurt_when_unshielded_and_time_up() {
        Canvas<ComeDatos> s;
        ComeDatos* g = s.game;
        QSignalSpy finished(g, &MiniJuego::finished);
        s.tap(QPointF(120, 60));
        s.seconds(1.1); // the grace is over
        g->malware[2].cell = g->me.cell;
        g->malware[2].dir = QPoint();
        g->malware[2].t = 0;
        // The third chaser starts with a wait of 4.0 s. Setting it to 0 makes it active, and
        // finding 4.0 again after the hit shows that it was placed anew.
        g->malware[2].wait = 0;
        s.step();
        QCOMPARE(g->lives, 2);
        QCOMPARE(g->floating().last().text, engine::Tr::t("MINI_COMEDATOS_OUCH"));
        QCOMPARE(g->malware.at(2).wait, 4.0); // everyone placed again
        // Less than a frame, so the clock runs out with two lives left: time alone ends the game.
        g->time_left = 0.01;
        s.step(2);
        QCOMPARE(g->state, QString("perdi"));
        QVERIFY(g->out_of_time);
        QCOMPARE(finished.count(), 1);
        QVERIFY(g->hint_label()->text().startsWith(engine::Tr::t("MINI_COMEDATOS_TIME_UP") + "\n"));
        QVERIFY(!g->timer_label()->isVisible());
    }

    void a_blocked_turn_waits_for_a_junction() {
        Canvas<ComeDatos> s;
        ComeDatos* g = s.game;
        s.tap(QPointF(120, 60));
        g->malware.clear();
        // Maze 1, row 7: above columns 5 to 7 is wall; the next open cell above is at column 4.
        g->me.cell = QPoint(7, 7);
        QVERIFY(!g->is_open(QPoint(7, 6)));
        s.tree.feed_key(Qt::Key_Left, true);
        s.step();
        QCOMPARE(g->me.dir, QPoint(-1, 0));
        s.tree.feed_key(Qt::Key_Up, true);
        // The wish for up is kept while the player goes on left. It stays blocked at columns 6 and
        // 5 and is taken at 4.
        QCOMPARE(*g->want(), QPoint(0, -1));
        // Capped at 120 frames, two seconds, so a turn that never comes fails the check below
        // instead of looping forever.
        for (int k = 0; k < 120 && g->me.dir != QPoint(0, -1); ++k)
            s.step();
        QCOMPARE(g->me.dir, QPoint(0, -1));
        QCOMPARE(g->me.cell.x(), 4);
        QVERIFY(!g->take_input(key_press(Qt::Key_Space)));
        QVERIFY(g->take_input(key_press(Qt::Key_Down)));
    }

    void cabinet_hosts_the_game_and_closes() {
        ScreenStage s(QSize(640, 400));
        QTemporaryDir dir;
        // The overlay makes its own game, so there is no Canvas to set the path. It is set before
        // mark_seen and before the overlay exists, so both work on the scratch file.
        MiniHelp::save_path = dir.filePath(QStringLiteral("minijuegos.cfg"));
        MiniHelp::mark_seen(QStringLiteral("desencripta")); // no automatic card in this test
        auto* cabinet = new ArcadeOverlay(QStringLiteral("desencripta"));
        s.screen->add_child(cabinet);
        s.enter(3);
        QVERIFY(qobject_cast<Desencripta*>(cabinet->game()));
        QCOMPARE(cabinet->objectName(), QString("Arcade"));
        QSignalSpy closed(cabinet, &ArcadeOverlay::closed);
        QSignalSpy finished(cabinet->game(), &MiniJuego::finished);
        s.click(cabinet->game());
        QCOMPARE(cabinet->game()->state, QString("jugando"));
        s.click(cabinet->close_button());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(finished.count(), 0); // a game in progress is dropped unreported
        s.snapshot(QStringLiteral("arcade_desencripta"));
        MiniHelp::save_path.clear();
    }
};

QTEST_MAIN(TstMinigames)
#include "tst_minigames.moc"
