/*
 * Drives the raid's logic with no screen: JSON objects like the hub's go in through apply_phase,
 * add_viruses and apply_hit, and time goes in through step. Results come out as state to read or
 * as cues, the queued requests for sounds, toasts, poses, bursts and the summary. take_cues
 * empties that queue, so tests call it between moments to tell which action caused which cue. The
 * clock and the random numbers are both passed in, which makes every run the same.
 */
#include "core/rng.h"
#include "engine/tr.h"
#include "net/plaza_geometry.h"
#include "ui/palette.h"
#include "ui/plaza/plaza_raid.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using Cue = PlazaRaid::Cue;
using Kind = PlazaRaid::Cue::Kind;

namespace {
// The defaults describe the simplest virus, a bicho that falls to one hit; tests that need one to
// last or to keep still ask for a malware.
QJsonObject virus(int id, double x, double y, const QString& kind = QStringLiteral("bicho"),
                  int life = 1) {
    return {{"id", id}, {"tipo", kind}, {"x", x}, {"y", y}, {"vida", life}};
}

QJsonObject attack(double seconds, int total = 10, int cleaned = 0) {
    return {{"fase", "ataque"}, {"segundos", seconds}, {"total", total}, {"limpiados", cleaned}};
}

// Keeps the order of the queue and drops the other kinds, so a test can compare one kind exactly
// without listing the rest.
QStringList texts(const QList<Cue>& cues, Kind kind) {
    QStringList out;
    for (const Cue& c : cues)
        if (c.kind == kind)
            out << c.text;
    return out;
}

// For cues whose colour, place or count matters and not only the text.
QList<Cue> of_kind(const QList<Cue>& cues, Kind kind) {
    QList<Cue> out;
    for (const Cue& c : cues)
        if (c.kind == kind)
            out << c;
    return out;
}

// A raid in its attack phase, stepped by hand at 60 frames a second from screen time 10.
struct Raid {
    PlazaRaid raid;
    // A fixed seed, so the wandering takes the same path in every run.
    Rng rng{7};
    double now = 10.0;
    // The phase goes first, so the viruses arrive during an attack. The step of 0 s hands the raid
    // the screen time without moving anything, and the cues of the opening are thrown away so that
    // a test sees only its own.
    explicit Raid(const QJsonArray& viruses = {}) {
        raid.apply_phase(attack(40), false);
        raid.add_viruses(viruses, rng);
        step(0.0);
        raid.take_cues();
    }
    // The clock moves before the raid does, so the raid is given the time at the end of the step.
    void step(double dt) {
        now += dt;
        raid.step(dt, now, rng);
    }
    void run(double seconds) {
        // The 1e-9 prevents an extra frame when the sum of the sixtieths ends just short of
        // `seconds`.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
            step(1.0 / 60);
    }
};
} // namespace

class TstPlazaRaid : public QObject {
    Q_OBJECT
private slots:
    // The bar's texts are compared with English literals further down.
    void initTestCase() { engine::Tr::instance().set_language("en"); }

    // The tap is judged where the virus is drawn (whole pixels, a bug's bob) and from there.
    void tap_is_judged_by_the_drawn_virus_data() {
        QTest::addColumn<QPointF>("spawn");
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<QPointF>("feet");
        QTest::addColumn<int>("outcome");
        const QPointF spawn(300, 200);
        const int sent = int(PlazaRaid::Tap::Sent);
        QTest::newRow("on the virus") << spawn << QPointF(300, 196) << QPointF(300, 260) << sent;
        // The box reaches 12 px to each side and includes its edge: 300 - 12 = 288 hits, 287.5
        // misses.
        QTest::newRow("box edge left") << spawn << QPointF(288, 196) << QPointF(300, 260) << sent;
        QTest::newRow("beside the box")
            << spawn << QPointF(287.5, 196) << QPointF(300, 260) << int(PlazaRaid::Tap::Missed);
        QTest::newRow("4 px under the feet")
            << spawn << QPointF(300, 203.5) << QPointF(300, 260) << sent;
        QTest::newRow("under the box")
            << spawn << QPointF(300, 205) << QPointF(300, 260) << int(PlazaRaid::Tap::Missed);
        // The reach runs from the player's feet to the virus, not to the tap: from (100, 200) to
        // (300, 200) is exactly 200, which still counts.
        QTest::newRow("reach 200 exactly")
            << QPointF(300, 200) << QPointF(300, 196) << QPointF(100, 200) << sent;
        // The wire position 200.4 px away is drawn at 200 px: the player may tap it.
        QTest::newRow("drawn inside reach")
            << QPointF(300.4, 200) << QPointF(300, 196) << QPointF(100, 200) << sent;
        QTest::newRow("201 px away")
            << QPointF(301, 200) << QPointF(301, 196) << QPointF(100, 200)
            << int(PlazaRaid::Tap::TooFar);
    }
    void tap_is_judged_by_the_drawn_virus() {
        QFETCH(QPointF, spawn);
        QFETCH(QPointF, tap);
        QFETCH(QPointF, feet);
        QFETCH(int, outcome);
        // A malware does not bob, so the drawn point is the rounded spawn point.
        Raid r(QJsonArray{virus(4, spawn.x(), spawn.y(), "malware", 3)});
        // Stays -1 unless a tap is sent, which is how the test sees that a refused tap names no
        // virus.
        int id = -1;
        QCOMPARE(int(r.raid.tap_at(tap, feet, &id)), outcome);
        const QList<Cue> cues = r.raid.take_cues();
        QCOMPARE(id, outcome == int(PlazaRaid::Tap::Sent) ? 4 : -1);
        // Only a virus out of reach is explained to the player; a tap on nothing gives neither
        // this toast nor the click.
        QCOMPARE(texts(cues, Kind::Toast).contains("ERR_VIRUS_LEJOS"),
                 outcome == int(PlazaRaid::Tap::TooFar));
        QCOMPARE(texts(cues, Kind::Sound).contains("click"), outcome == int(PlazaRaid::Tap::Sent));
        // The flash answers the tap at once, before any hit has come back from the hub.
        if (outcome == int(PlazaRaid::Tap::Sent))
            QVERIFY(r.raid.flashing(r.raid.viruses().value(4)));
    }

    void overlapping_boxes_take_the_nearest_middle() {
        Raid r(QJsonArray{virus(1, 200, 200, "malware"), virus(2, 210, 200, "malware")});
        int id = -1;
        // x = 206 lies in both boxes, 188 to 212 and 198 to 222. The middles are 6 and 4 px away,
        // so the second virus wins although the first was added earlier.
        QCOMPARE(r.raid.tap_at(QPointF(206, 195), QPointF(200, 240), &id), PlazaRaid::Tap::Sent);
        QCOMPARE(id, 2);
    }

    void taps_closer_than_the_cooldown_send_once_data() {
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("sent");
        QTest::newRow("0.1 s") << 0.1 << 1;
        QTest::newRow("0.13 s") << 0.13 << 2;
    }
    void taps_closer_than_the_cooldown_send_once() {
        QFETCH(double, gap);
        QFETCH(int, sent);
        // No hit is ever applied here, so the virus stays for the second tap and only the cooldown
        // can refuse it.
        Raid r(QJsonArray{virus(1, 200, 200, "malware", 3)});
        int count = 0;
        count += r.raid.tap_at(QPointF(200, 196), QPointF(200, 240)) == PlazaRaid::Tap::Sent;
        // The cooldown is measured on the raid's own clock, so stepping is enough and no real
        // waiting is needed.
        r.step(gap);
        count += r.raid.tap_at(QPointF(200, 196), QPointF(200, 240)) == PlazaRaid::Tap::Sent;
        QCOMPARE(count, sent);
    }

    void a_malware_takes_three_hits_data() {
        QTest::addColumn<QString>("hitter");
        QTest::addColumn<int>("knocks");
        QTest::addColumn<QColor>("burst");
        QTest::addColumn<bool>("plus_one");
        // Two knocks for three hits, because the last one plays \"acierto\" instead.
        QTest::newRow("own hits") << "Ana" << 2 << Palette::GREEN << true;
        QTest::newRow("someone else") << "Beto" << 0 << Palette::NEON_CYAN << false;
    }
    void a_malware_takes_three_hits() {
        QFETCH(QString, hitter);
        QFETCH(int, knocks);
        QFETCH(QColor, burst);
        QFETCH(bool, plus_one);
        Raid r(QJsonArray{virus(5, 250, 250, "malware", 3)});
        QList<Cue> cues;
        // The life left comes with each hit, as the hub counts it; the raid does not subtract by
        // itself.
        for (int left = 2; left >= 0; --left) {
            r.raid.apply_hit({{"id", 5}, {"nombre", hitter}, {"vida", left}, {"limpiados", 3}},
                             "Ana");
            // At 0 the virus is gone from the table, and value() would return an empty one.
            if (left > 0) {
                QCOMPARE(r.raid.viruses().value(5).life, left);
                QVERIFY(r.raid.flashing(r.raid.viruses().value(5)));
            }
            cues += r.raid.take_cues();
            r.step(0.2);
        }
        QVERIFY(!r.raid.viruses().contains(5));
        // The number is taken as sent, not added up: all three hits carry 3 and the result is 3,
        // not 9.
        QCOMPARE(r.raid.cleaned(), 3);
        QCOMPARE(texts(cues, Kind::Sound).count("golpe"), knocks);
        QCOMPARE(texts(cues, Kind::Sound).contains("acierto"), plus_one);
        const QList<Cue> bursts = of_kind(cues, Kind::Burst);
        QCOMPARE(bursts.size(), 1);
        QCOMPARE(bursts.first().color, burst);
        QCOMPARE(bursts.first().count, 8);
        // The burst sits 6 px above the ground point (250, 250), at the body and not at the feet.
        QCOMPARE(bursts.first().at, QPointF(250, 244));
        QCOMPARE(texts(cues, Kind::Float), plus_one ? QStringList{"+1"} : QStringList{});
    }

    // A hit may name a virus that was never added here. The shared count must still follow the
    // hub, with no sound or burst for something that was not on view.
    void a_hit_for_a_virus_not_shown_still_counts() {
        Raid r;
        r.raid.apply_hit({{"id", 99}, {"nombre", "Ana"}, {"vida", 0}, {"limpiados", 4}}, "Ana");
        QCOMPARE(r.raid.cleaned(), 4);
        QVERIFY(r.raid.take_cues().isEmpty());
    }

    void the_alert_ticks_and_pulses_then_the_attack_starts_once() {
        PlazaRaid raid;
        Rng rng(1);
        raid.apply_phase({{"fase", "alerta"}, {"segundos", 5.0}}, true);
        QList<Cue> cues = raid.take_cues();
        QCOMPARE(texts(cues, Kind::Sound), QStringList{"trampa"});
        QCOMPARE(texts(cues, Kind::Pose), QStringList{"sorpresa"});
        QCOMPARE(texts(cues, Kind::Toast), QStringList{"PLAZA_ATTACK_SCREEN_2"});
        QVERIFY(raid.bar_shown());
        QCOMPARE(raid.bar_text(), QString("Virus alert! The attack starts in 5 s"));
        QSet<double> tints;
        double now = 0.0;
        // 300 frames of 1/60 s cover the whole alert of 5 s.
        for (int i = 0; i < 300; ++i) {
            now += 1.0 / 60;
            raid.step(1.0 / 60, now, rng);
            tints.insert(raid.tint_opacity());
        }
        // The pulse jumps between two exact values; a gradual fade would leave more of them in the
        // set.
        QCOMPARE(tints, (QSet<double>{0.24, 0.10}));
        // Ticks at 4, 3, 2 and 1 s left; none when the time runs out.
        QCOMPARE(texts(raid.take_cues(), Kind::Sound).count("tic"), 4);

        raid.apply_phase(attack(40, 12, 0), false);
        // A repeated phase refreshes the numbers only. The checks below want one sound and one
        // hint for the two calls.
        raid.apply_phase(attack(39, 12, 2), false);
        cues = raid.take_cues();
        QCOMPARE(texts(cues, Kind::Sound), QStringList{"critico"});
        QCOMPARE(texts(cues, Kind::Toast), QStringList{"PLAZA_ATTACK_HINT"});
        QCOMPARE(raid.tint_opacity(), 0.07);
        // Changes the time alone: the 2 of 12 from the last phase message stay. 65 s are written
        // as 1:05, with the seconds padded.
        raid.set_phase("ataque", 65);
        QCOMPARE(raid.bar_text(), QString("Viruses cleaned: 2/12 · 1:05"));
        QCOMPARE(raid.screen_count(), QString("2/12"));
    }

    void the_end_shows_the_summary_for_six_seconds_data() {
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("sound");
        QTest::newRow("won") << true << "victoria";
        QTest::newRow("lost") << false << "error";
    }
    void the_end_shows_the_summary_for_six_seconds() {
        QFETCH(bool, won);
        QFETCH(QString, sound);
        Raid r(QJsonArray{virus(1, 100, 200), virus(2, 400, 250)});
        r.raid.apply_phase({{"fase", "fin"}, {"segundos", 6.0}, {"ganaron", won}}, false);
        QList<Cue> cues = r.raid.take_cues();
        // The text of the summary cue is the name of the sound that goes with it.
        QCOMPARE(texts(cues, Kind::Summary), QStringList{sound});
        QCOMPARE(texts(cues, Kind::Pose), won ? QStringList{"celebrar"} : QStringList{});
        // One burst for each virus still standing; their red sets them apart from the green and
        // cyan of a cleaned one.
        QCOMPARE(of_kind(cues, Kind::Burst).size(), 2);
        for (const Cue& c : of_kind(cues, Kind::Burst))
            QCOMPARE(c.color, Palette::RED);
        QVERIFY(r.raid.viruses().isEmpty());
        QVERIFY(!r.raid.bar_shown());
        QCOMPARE(r.raid.tint_opacity(), 0.0);
        // 5.9 s is just inside the six and the further 0.2 s crosses the end, so the pair pins the
        // duration from both sides.
        r.run(5.9);
        QCOMPARE(r.raid.phase(), QString("fin"));
        QVERIFY(!r.raid.summary().isEmpty());
        r.run(0.2);
        QCOMPARE(r.raid.phase(), QString());
        QVERIFY(r.raid.summary().isEmpty());
        // The cues were last taken when the phase began, so this covers the whole wait: the
        // summary is withdrawn once, not on every frame after the end.
        QCOMPARE(texts(r.raid.take_cues(), Kind::SummaryGone).size(), 1);
    }

    void an_end_from_a_snapshot_has_no_summary() {
        PlazaRaid raid;
        // With no \"ganaron\" there is no result to tell, so the phase and its time are taken over
        // in silence.
        raid.apply_phase({{"fase", "fin"}, {"segundos", 2.0}}, false);
        QCOMPARE(raid.phase(), QString("fin"));
        QCOMPARE(raid.seconds_left(), 2.0);
        QVERIFY(raid.take_cues().isEmpty());
    }

    void viruses_wander_round_their_spawn_point_only_while_attacking() {
        const QPointF home(30, 160);
        const QPointF near_fountain = PlazaGeometry::FOUNTAIN + QPointF(0, 20);
        Raid r(QJsonArray{virus(1, home.x(), home.y()), virus(2, near_fountain.x(),
                                                               near_fountain.y(), "malware")});
        QSet<QPoint> seen;
        QPointF last = r.raid.viruses().value(1).pos;
        // 30 s of frames, long enough for several changes of goal.
        for (int i = 0; i < 60 * 30; ++i) {
            r.step(1.0 / 60);
            const PlazaRaid::Virus v = r.raid.viruses().value(1);
            // No frame may carry the virus further than its speed allows, so a jump to a new goal
            // would fail here.
            QVERIFY(PlazaGeometry::distance(v.pos, last) <= PlazaRaid::BICHO_SPEED / 60 + 1e-9);
            QVERIFY(std::abs(v.pos.x() - home.x()) <= 18.0 + 1e-9);
            QVERIFY(v.pos.x() >= PlazaRaid::WANDER.left() && v.pos.y() >= PlazaRaid::WANDER.top());
            // Two limits hold together: at most 18 px sideways and 8 px up or down from home, and
            // never beyond the left and top of WANDER.
            QVERIFY(std::abs(v.pos.y() - home.y()) <= 8.0 + 1e-9);
            const PlazaRaid::Virus m = r.raid.viruses().value(2);
            // out_of_fountain returns a point unchanged when it is already clear of the water, so
            // equality means the goal was never inside it.
            QCOMPARE(PlazaGeometry::out_of_fountain(m.goal), m.goal);
            last = v.pos;
            seen.insert(v.pos.toPoint());
        }
        // A virus that stood still would satisfy every limit above; this proves that it moved.
        QVERIFY(seen.size() > 10);
        r.raid.set_phase("fin", 6);
        const QPointF still = r.raid.viruses().value(1).pos;
        r.run(1.0);
        QCOMPARE(r.raid.viruses().value(1).pos, still);
    }

    void arrivals_keep_shown_viruses_and_mark_new_ones() {
        Raid r(QJsonArray{virus(1, 100, 200)});
        r.run(2.0);
        const QPointF moved = r.raid.viruses().value(1).pos;
        // Id 1 comes again with another place, which must not pull the shown virus away. Id 2
        // brings nothing but its id, so place, kind and life must all fall back to defaults.
        r.raid.add_viruses(QJsonArray{virus(1, 300, 250), QJsonObject{{"id", 2}}}, r.rng);
        QCOMPARE(r.raid.viruses().value(1).pos, moved);
        const PlazaRaid::Virus fresh = r.raid.viruses().value(2);
        QCOMPARE(fresh.home, PlazaRaid::DEFAULT_SPAWN);
        QCOMPARE(fresh.kind, QString("bicho"));
        QCOMPARE(fresh.life, 1);
        const QList<Cue> bursts = of_kind(r.raid.take_cues(), Kind::Burst);
        // Only the newcomer is marked; the burst of the first arrival was dropped by the Raid
        // constructor.
        QCOMPARE(bursts.size(), 1);
        QCOMPARE(bursts.first().color, Palette::NEON_MAGENTA);
    }
};

// Nothing is drawn here, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(TstPlazaRaid)
#include "tst_plaza_raid.moc"
