/*
 * Takes the virus raids of a plaza through their cycle of alert, attack, closing phase and wait
 * for the next alert. Two clocks are passed in by hand: a running time in seconds that drives
 * phases, spawning and tap cooldowns, and a Unix time that decides which day a prize counts for.
 * `tick` moves a raid from phase to phase, while `tap_virus` wears viruses down and ends the raid
 * itself when the last one goes. The helpers `run_to_full_spawn` and `clear_viruses` are used in
 * that order, each handing on the time it reached.
 */
#include "server/support/plaza_hub_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace {

// 2027-01-01 06:00:00 UTC: the start of a UTC-6 day.
constexpr double DAY_START = 1798783200.0;

QPointF pos_of(const QJsonObject& virus) {
    return {virus.value("x").toDouble(), virus.value("y").toDouble()};
}

// Starts a raid on plaza 1 at `t` and runs it until all its viruses are out; returns the time.
double run_to_full_spawn(HubFixture& f, double t, double unix_time = DAY_START) {
    // With `t` at 0 and a warning of 5 s the attack begins at 5.0 and the helper returns 27.0,
    // which leaves 18 of the attack's 40 s for tapping.
    f.hub.start_attack(1, t);
    f.hub.tick(t + PlazaHub::ATTACK_WARNING, unix_time);
    double begin = t + PlazaHub::ATTACK_WARNING;
    // The last virus is due 22 s into the attack. One late tick is enough, as it releases
    // everything that came due since the previous one.
    f.hub.tick(begin + 22.0, unix_time);
    return begin + 22.0;
}

// Walks `who` to each virus on the ground and taps it away, 0.1 s apart; returns the time.
double clear_viruses(HubFixture& f, int who, double t, double unix_time = DAY_START) {
    // A malware stays in the list until its third tap, so the loop simply meets it again. The
    // phase check stops the loop as soon as the raid is over.
    while (!f.hub.viruses_of(who).isEmpty() && f.hub.attack_of(who) == "ataque") {
        QJsonObject v = f.hub.viruses_of(who).first().toObject();
        f.hub.move(who, pos_of(v));
        // The time advances before the tap, not after it. A tap inside the cooldown is ignored
        // with an empty code, which the check below would take for success.
        t += PlazaHub::TAP_COOLDOWN;
        // A refused tap ends the walk with -1.0, which callers catch by checking that the time is
        // positive. Going on instead could loop forever on a virus that never goes away.
        if (!f.hub.tap_virus(who, v.value("id").toInt(), t, unix_time).isEmpty())
            return -1.0;
    }
    return t;
}

} // namespace

class TestPlazaHubRaids : public QObject {
    Q_OBJECT

private slots:
    void first_alert_comes_90_to_150_s_after_opening() {
        // The delay is random, so several seeds are tried and the range must hold for each of
        // them.
        for (std::int64_t seed : {1, 2, 3, 4, 5}) {
            HubFixture f(seed);
            f.enter(1, "Ana", 0, {}, 1000.0);
            double alert = -1;
            // Ticks are 0.5 s apart, so an alert due at 1150.0 may be noticed up to half a second
            // late; hence the upper bound of 1150.5 below. If no alert comes, `alert` stays -1 and
            // fails the check.
            for (double t = 1000.0; t < 1200.0 && alert < 0; t += 0.5) {
                f.hub.tick(t, DAY_START);
                if (!f.to(1, "plaza_ataque").isEmpty())
                    alert = t;
            }
            QVERIFY2(alert >= 1090.0 && alert <= 1150.5, qPrintable(QString::number(alert)));
            QCOMPARE(f.to(1, "plaza_ataque").first(),
                     (QJsonObject{{"t", "plaza_ataque"}, {"fase", "alerta"}, {"segundos", 5.0}}));
            QCOMPARE(f.hub.attack_of(1), QStringLiteral("alerta"));
        }
    }

    // Raids that come due in one tick advance in the order their plazas opened, a plaza opened
    // again under a closed one's number counting as new.
    void raids_due_together_go_in_opening_order() {
        HubFixture f;
        // Plazas 1, 2 and 3 full; plaza 1 empties and closes; the next person opens it again.
        for (int c = 1; c <= 3 * PlazaHub::SIZE; ++c)
            f.enter(c, QStringLiteral("P%1").arg(c));
        QCOMPARE(f.hub.plaza_of(3 * PlazaHub::SIZE), 3);
        // The first SIZE connections are the people of plaza 1, which closes when the last of them
        // leaves.
        for (int c = 1; c <= PlazaHub::SIZE; ++c)
            f.hub.leave(c, QString());
        const int late = 3 * PlazaHub::SIZE + 1;
        f.enter(late, "Tarde");
        // Plazas 2 and 3 are full, so the newcomer opens a plaza, and it takes the free number 1.
        QCOMPARE(f.hub.plaza_of(late), 1);
        // The raids are started as 1, 3, 2, which is neither numerical nor opening order. The
        // result 2, 3, 1 below can therefore come from the opening order alone.
        for (int plaza : {1, 3, 2})
            f.hub.start_attack(plaza, 10.0);
        f.sent.clear();
        f.hub.tick(14.9, DAY_START);
        QVERIFY(f.sent.isEmpty());
        f.hub.tick(15.0, DAY_START);
        // The first receiver of each plaza's attack message, in delivery order.
        QList<int> plazas;
        // Neighbouring messages to the same plaza collapse into one entry. If the hub mixed the
        // plazas' messages, a number would turn up twice and the comparison would fail.
        for (const SentMessage& s : std::as_const(f.sent))
            if (s.message.value("t") == "plaza_ataque" && s.message.value("fase") == "ataque" &&
                (plazas.isEmpty() || plazas.last() != f.hub.plaza_of(s.to)))
                plazas.append(f.hub.plaza_of(s.to));
        QCOMPARE(plazas, (QList<int>{2, 3, 1}));
        // Each attacked plaza goes on spawning until all its viruses are out.
        f.sent.clear();
        f.hub.tick(15.0 + 22.0, DAY_START);
        QSet<int> spawned;
        for (const SentMessage& s : std::as_const(f.sent))
            if (s.message.value("t") == "plaza_virus")
                spawned.insert(f.hub.plaza_of(s.to));
        QCOMPARE(spawned, (QSet<int>{1, 2, 3}));
    }

    void raid_timeline() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.enter(3, "Ciro");
        f.sent.clear();
        f.hub.start_attack(1, 10.0);
        QCOMPARE(f.receivers("plaza_ataque"), (QList<int>{1, 2, 3}));
        // A raid already running is not restarted; an unknown plaza is ignored.
        f.hub.start_attack(1, 11.0);
        f.hub.start_attack(7, 11.0);
        QCOMPARE(f.receivers("plaza_ataque").size(), 3);
        // Viruses cannot be tapped during the alert; the attack begins only at 15.0.
        QCOMPARE(f.hub.tap_virus(1, 1, 12.0, DAY_START), QStringLiteral("sin_ataque"));

        // During the alert the snapshot carries the raid state.
        QJsonObject state = f.snapshot(1, 12.04).value("ataque").toObject();
        QCOMPARE(state.value("fase").toString(), QStringLiteral("alerta"));
        // At 12.04 there are 2.96 s left until 15.0, and the snapshot says 3.0: the remaining time
        // is rounded.
        QCOMPARE(state.value("segundos").toDouble(), 3.0);

        f.hub.tick(14.9, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("alerta"));
        f.hub.tick(15.0, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("ataque"));
        QCOMPARE(
            f.to(2, "plaza_ataque").last(),
            (QJsonObject{
                {"t", "plaza_ataque"}, {"fase", "ataque"}, {"segundos", 40.0}, {"total", 20}}));
        // A third of the viruses at once, the fifth a malware.
        QList<QJsonObject> batches = f.to(1, "plaza_virus");
        QCOMPARE(batches.size(), 1);
        QJsonArray first = batches.first().value("virus").toArray();
        // 20 / 3 = 6.67 is taken up to 7.
        QCOMPARE(first.size(), 7);
        for (int i = 0; i < first.size(); ++i) {
            QJsonObject v = first[i].toObject();
            // Ids count from 1 in spawning order, so index 4 is id 5, the malware with three
            // lives.
            QCOMPARE(v.value("id").toInt(), i + 1);
            QCOMPARE(v.value("tipo").toString(), QString(i == 4 ? "malware" : "bicho"));
            QCOMPARE(v.value("vida").toInt(), i == 4 ? 3 : 1);
            QVERIFY(PlazaGeometry::VIRUS_AREA.contains(pos_of(v)));
        }
        QCOMPARE(f.hub.viruses_of(1).size(), 7);

        // The counts fit an even spread of the other 13 viruses over 22 s. At 11 s that is 7 +
        // 6.5, so 13 are out; at 21.9 s it is 7 + 12.9, so 19; at 22 s all 20 are there.
        f.hub.tick(15.0 + 11.0, DAY_START);
        QCOMPARE(f.hub.viruses_of(1).size(), 13);
        f.hub.tick(15.0 + 21.9, DAY_START);
        QCOMPARE(f.hub.viruses_of(1).size(), 19);
        f.hub.tick(15.0 + 22.0, DAY_START);
        QCOMPARE(f.hub.viruses_of(1).size(), 20);
        f.hub.tick(15.0 + 30.0, DAY_START);
        QCOMPARE(f.hub.viruses_of(1).size(), 20);
        // The snapshot lists the whole set on the ground, not just the latest batch.
        QCOMPARE(f.snapshot(1, 45.0).value("ataque").toObject().value("virus").toArray().size(),
                 20);

        // Time runs out with viruses left: lost, nobody gets a prize.
        f.sent.clear();
        // The 40 s run from 15.0, so the raid must still be on at 54.9 and over at 55.0.
        f.hub.tick(15.0 + 39.9, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("ataque"));
        f.hub.tick(15.0 + 40.0, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("fin"));
        QVERIFY(f.hub.viruses_of(1).isEmpty());
        QCOMPARE(f.receivers("plaza_ataque"), (QList<int>{1, 2, 3}));
        for (int c = 1; c <= 3; ++c) {
            QJsonObject fin = f.to(c, "plaza_ataque").first();
            QCOMPARE(fin.value("ganaron").toBool(), false);
            QCOMPARE(fin.value("premio").toInt(), 0);
            QCOMPARE(fin.value("premio_motivo").toString(), QString());
            QCOMPARE(fin.value("total").toInt(), 20);
        }
        QVERIFY(f.rewards.isEmpty());

        // The closing phase lasts 6 s, then the next alert is 300 to 480 s away.
        f.hub.tick(60.9, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("fin"));
        f.hub.tick(61.0, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QString());
        QVERIFY(!f.snapshot(1, 61.0).contains("ataque"));
        // The closing phase ended at 61.0, so the next alert falls between 361.0 and 541.0. Just
        // before the first bound there must be none, and at the second there must be one, whatever
        // delay was drawn.
        f.hub.tick(360.9, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QString());
        f.hub.tick(541.0, DAY_START);
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("alerta"));
    }

    // The totals fit 8 viruses plus 4 per person, held at 48 from ten people on: one person gives
    // 12, nine give 44. The first batch is a third, taken up to a whole number: 44 / 3 = 14.67
    // gives 15.
    void virus_count_follows_the_people_data() {
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("at_once");
        QTest::newRow("one") << 1 << 12 << 4;
        QTest::newRow("three") << 3 << 20 << 7;
        QTest::newRow("nine") << 9 << 44 << 15;
        QTest::newRow("ten") << 10 << 48 << 16;
        QTest::newRow("sixteen") << 16 << 48 << 16;
    }
    void virus_count_follows_the_people() {
        QFETCH(int, people);
        QFETCH(int, total);
        QFETCH(int, at_once);
        HubFixture f;
        f.enter(1, "P1");
        // The alert starts with one person, which alone would mean 12 viruses. The others enter
        // before the tick at 5.0 and must raise the total.
        f.hub.start_attack(1, 0.0);
        // Counted when the attack begins, not at the alert.
        for (int c = 2; c <= people; ++c)
            f.enter(c, QStringLiteral("P%1").arg(c));
        f.hub.tick(5.0, DAY_START);
        QCOMPARE(f.to(1, "plaza_ataque").last().value("total").toInt(), total);
        QCOMPARE(f.hub.viruses_of(1).size(), at_once);
        f.hub.tick(27.0, DAY_START);
        QJsonArray all = f.hub.viruses_of(1);
        QCOMPARE(all.size(), total);
        int malware = 0;
        for (const auto& v : all)
            malware += v.toObject().value("tipo").toString() == "malware";
        // Every fifth virus is a malware and the division drops the remainder: 12 gives 2, 44
        // gives 8, 48 gives 9.
        QCOMPARE(malware, total / 5);
    }

    // Small frame steps must give the same total as the single large ticks used elsewhere;
    // fractions of a virus lost between frames would leave fewer than 20.
    void spawning_keeps_up_with_frame_ticks() {
        HubFixture f;
        for (int c = 1; c <= 3; ++c)
            f.enter(c, QStringLiteral("P%1").arg(c));
        f.hub.start_attack(1, 0.0);
        double t = 0.0;
        while (f.hub.attack_of(1) != "ataque") {
            t += 1.0 / 60.0;
            f.hub.tick(t, DAY_START);
        }
        // The attack starts on whichever frame first reaches the end of the warning, so the 22 s
        // are measured from that frame and not from 5.0.
        double begin = t;
        // `t` is a long sum of 1/60 and carries rounding error. The small margin keeps that error
        // from adding one more frame after the 22 s.
        while (t < begin + 22.0 - 1e-6) {
            t += 1.0 / 60.0;
            f.hub.tick(t, DAY_START);
        }
        QCOMPARE(f.hub.viruses_of(1).size(), 20);
        // Every batch went out as its own message, and ids never repeat.
        QSet<int> ids;
        for (const QJsonObject& batch : f.to(1, "plaza_virus"))
            for (const auto& v : batch.value("virus").toArray())
                ids.insert(v.toObject().value("id").toInt());
        // Twenty distinct ids over all batches mean that no id was used twice and no virus went
        // unannounced.
        QCOMPARE(ids.size(), 20);
    }

    void taps() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.enter(3, "Ciro");
        f.hub.start_attack(1, 0.0);
        f.hub.tick(5.0, DAY_START);
        // The fifth virus takes three taps, so one target can show several people and cooldowns at
        // work.
        QJsonObject malware = f.hub.viruses_of(1)[4].toObject();
        QCOMPARE(malware.value("tipo").toString(), QStringLiteral("malware"));
        int id = malware.value("id").toInt();
        // Both stand right on the virus, so reach plays no part in the results.
        f.hub.move(1, pos_of(malware));
        f.hub.move(2, pos_of(malware));
        f.sent.clear();
        QCOMPARE(f.hub.tap_virus(1, id, 6.0, DAY_START), QString());
        // 0.05 s later: ignored without a reply.
        QCOMPARE(f.hub.tap_virus(1, id, 6.05, DAY_START), QString());
        // Beto's tap counts only 0.01 s after Ana's ignored one: the cooldown belongs to each
        // person, not to the virus.
        QCOMPARE(f.hub.tap_virus(2, id, 6.06, DAY_START), QString());
        // This tap counts because the 0.1 s run from Ana's tap at 6.0. Had the ignored tap at 6.05
        // restarted them, she would have to wait until 6.15.
        QCOMPARE(f.hub.tap_virus(1, id, 6.1, DAY_START), QString());
        QList<QJsonObject> hits = f.to(3, "plaza_virus_golpe");
        // Four calls returned an empty code but three hits were sent. A caller can tell an ignored
        // tap from a counted one only by the message.
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits[0], (QJsonObject{{"t", "plaza_virus_golpe"},
                                       {"id", id},
                                       {"nombre", "Ana"},
                                       {"vida", 2},
                                       {"limpiados", 0}}));
        QCOMPARE(hits[1].value("nombre").toString(), QStringLiteral("Beto"));
        QCOMPARE(hits[1].value("vida").toInt(), 1);
        QCOMPARE(hits[2].value("vida").toInt(), 0);
        QCOMPARE(hits[2].value("limpiados").toInt(), 1);
        QCOMPARE(f.receivers("plaza_virus_golpe"), (QList<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
        QCOMPARE(f.hub.viruses_of(1).size(), 6);
        // A virus already gone, or never there: nothing happens.
        f.sent.clear();
        // Beto's taps are 0.2 s apart, so it is the unknown id that makes them do nothing, not his
        // cooldown.
        QCOMPARE(f.hub.tap_virus(2, id, 7.0, DAY_START), QString());
        QCOMPARE(f.hub.tap_virus(2, 999, 7.2, DAY_START), QString());
        QCOMPARE(f.hub.tap_virus(2, -1, 7.4, DAY_START), QString());
        QVERIFY(f.sent.isEmpty());
        QCOMPARE(f.hub.tap_virus(99, 1, 7.0, DAY_START), QStringLiteral("sin_plaza"));
        // Only the final tap counted: Ana finished it off.
        f.hub.tick(45.0, DAY_START);
        QJsonObject fin = f.to(1, "plaza_ataque").last();
        QCOMPARE(fin.value("tuyos").toInt(), 1);
        QCOMPARE(f.to(2, "plaza_ataque").last().value("tuyos").toInt(), 0);
        QCOMPARE(fin.value("top").toArray(),
                 (QJsonArray{QJsonObject{{"nombre", "Ana"}, {"virus", 1}}}));
    }

    void tap_reach_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("code");
        QTest::newRow("200 units") << 200.0 << QString();
        QTest::newRow("201 units") << 201.0 << QStringLiteral("virus_lejos");
    }
    void tap_reach() {
        QFETCH(double, offset);
        QFETCH(QString, code);
        HubFixture f;
        f.enter(1, "Ana");
        f.hub.start_attack(1, 0.0);
        f.hub.tick(5.0, DAY_START);
        // With every virus out there are more candidates for a usable spot.
        f.hub.tick(27.0, DAY_START);
        // Find a virus with room for the offset on one side, clear of the fountain.
        bool placed = false;
        int id = 0;
        for (const auto& value : f.hub.viruses_of(1)) {
            QJsonObject v = value.toObject();
            QPointF p = pos_of(v);
            for (double dir : {1.0, -1.0}) {
                QPointF at(p.x() + dir * offset, p.y());
                // `walk_to` giving back the same point means Ana can stand exactly there; a
                // corrected point would change the distance being tested. The step is purely
                // horizontal, so the distance equals `offset`. `placed` keeps the first spot
                // found, as moving her again would spoil it.
                if (PlazaGeometry::walk_to(at) == at && !placed) {
                    f.hub.move(1, at);
                    id = v.value("id").toInt();
                    placed = true;
                }
            }
        }
        QVERIFY(placed);
        f.sent.clear();
        QCOMPARE(f.hub.tap_virus(1, id, 10.0, DAY_START), code);
        QCOMPARE(f.to(1, "plaza_virus_golpe").size(), code.isEmpty() ? 1 : 0);
        // A refused tap does not start the cooldown.
        if (!code.isEmpty()) {
            // The second tap comes 0.01 s after the refused one, far inside the 0.1 s a counted
            // tap would have blocked.
            f.hub.move(1, pos_of(f.hub.viruses_of(1).first().toObject()));
            QCOMPARE(f.hub.tap_virus(1, f.hub.viruses_of(1).first().toObject().value("id").toInt(),
                                     10.01, DAY_START),
                     QString());
            // The empty code alone could also mean a tap ignored for its cooldown; the hit message
            // proves that this one counted.
            QCOMPARE(f.to(1, "plaza_virus_golpe").size(), 1);
        }
    }

    void winning_rewards_the_cleaners() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        // The final `false` enters Ciro as a guest, which is what later gives him no prize and the
        // reason "invitado".
        f.enter(3, "Ciro", 0, {}, 0.0, false);
        double t = run_to_full_spawn(f, 0.0);
        // Ana takes most, the guest one, Beto none.
        QJsonObject guest_virus = f.hub.viruses_of(3).first().toObject();
        f.hub.move(3, pos_of(guest_virus));
        // The guest must remove one whole virus, which takes three taps if it is a malware. Steps
        // of 0.2 s stay clear of the cooldown.
        for (int i = 0; i < (guest_virus.value("tipo") == "malware" ? 3 : 1); ++i)
            QCOMPARE(f.hub.tap_virus(3, guest_virus.value("id").toInt(), t += 0.2, DAY_START),
                     QString());
        // From here on each person should receive exactly one raid message, the result, so the
        // lists below can be compared whole.
        f.sent.clear();
        t = clear_viruses(f, 1, t);
        QVERIFY(t > 0);
        // The last virus ends the raid at once.
        QCOMPARE(f.hub.attack_of(1), QStringLiteral("fin"));
        QVERIFY(f.hub.viruses_of(1).isEmpty());
        QCOMPARE(f.hub.tap_virus(1, 1, t + 1, DAY_START), QStringLiteral("sin_ataque"));
        QJsonArray top{QJsonObject{{"nombre", "Ana"}, {"virus", 19}},
                       QJsonObject{{"nombre", "Ciro"}, {"virus", 1}}};
        QJsonObject base{{"t", "plaza_ataque"}, {"fase", "fin"}, {"ganaron", true},
                         {"limpiados", 20},     {"total", 20},   {"top", top}};
        // The result is the same for everyone except for three personal fields. The reason is
        // empty for a paid prize, "nada" for someone who removed no virus and "invitado" for a
        // guest, even one who helped.
        auto with = [&](int mine, int prize, const char* reason) {
            QJsonObject m = base;
            m.insert("tuyos", mine);
            m.insert("premio", prize);
            m.insert("premio_motivo", reason);
            return m;
        };
        QCOMPARE(f.to(1, "plaza_ataque"), QList<QJsonObject>{with(19, 10, "")});
        QCOMPARE(f.to(2, "plaza_ataque"), QList<QJsonObject>{with(0, 0, "nada")});
        QCOMPARE(f.to(3, "plaza_ataque"), QList<QJsonObject>{with(1, 0, "invitado")});
        // Those without a prize are not reported with 0 points; the reward list holds Ana alone.
        QCOMPARE(f.rewards.size(), 1);
        QCOMPARE(f.rewards[0].connection, 1);
        QCOMPARE(f.rewards[0].identity, HubFixture::identity_of("Ana"));
        QCOMPARE(f.rewards[0].points, 10);
        // Credited after the winner heard its result.
        QVERIFY(f.sent[f.rewards[0].after - 1].to == 1);
        // `after` serves as the number of messages sent before the reward, so `after - 1` is the
        // index of the last of them: Ana's own result.
        QCOMPARE(f.sent[f.rewards[0].after - 1].message.value("fase").toString(),
                 QStringLiteral("fin"));
    }

    void top_takes_three_with_most_first() {
        HubFixture f;
        for (int c = 1; c <= 5; ++c)
            f.enter(c, QStringLiteral("P%1").arg(c));
        double t = run_to_full_spawn(f, 0.0);
        // P5 takes 3, P2 takes 2, P4 takes 1, P1 the rest but one; P3 none.
        int quota[] = {0, 0, 2, 0, 1, 3};
        // `quota` is indexed by connection number, so its element 0 is unused.
        for (int c : {5, 2, 4}) {
            for (int k = 0; k < quota[c]; ++k) {
                QJsonObject v;
                // The scan ends with the last "bicho" on the ground in `v`. One tap removes it, so
                // each pass adds exactly one to the person's count; a malware would need three.
                for (const auto& value : f.hub.viruses_of(c))
                    if (value.toObject().value("tipo") == "bicho")
                        v = value.toObject();
                f.hub.move(c, pos_of(v));
                QCOMPARE(f.hub.tap_virus(c, v.value("id").toInt(), t += 0.2, DAY_START), QString());
            }
        }
        // Leave one virus standing so P1 does not win at once: clear all but the last.
        while (f.hub.viruses_of(1).size() > 1) {
            QJsonObject v = f.hub.viruses_of(1).first().toObject();
            f.hub.move(1, pos_of(v));
            QCOMPARE(f.hub.tap_virus(1, v.value("id").toInt(), t += 0.2, DAY_START), QString());
        }
        f.sent.clear();
        // One virus is still standing at the end of the 40 s, so the raid is lost, yet the ranking
        // is sent all the same.
        f.hub.tick(5.0 + 40.0, DAY_START);
        QJsonObject fin = f.to(3, "plaza_ataque").last();
        QCOMPARE(fin.value("ganaron").toBool(), false);
        QJsonArray top = fin.value("top").toArray();
        // P4's single virus falls outside the three places, and P3, with none, still receives the
        // list.
        QCOMPARE(top.size(), 3);
        QCOMPARE(top[0].toObject().value("nombre").toString(), QStringLiteral("P1"));
        QCOMPARE(top[1].toObject(), (QJsonObject{{"nombre", "P5"}, {"virus", 3}}));
        QCOMPARE(top[2].toObject(), (QJsonObject{{"nombre", "P2"}, {"virus", 2}}));
        QCOMPARE(fin.value("tuyos").toInt(), 0);
    }

    // A person gets at most three prizes of 10 a day, and the day turns at 06:00 UTC. UTC midnight
    // comes 18 h after DAY_START, so in the third table wins at 16, 17 and 17.5 h use up the
    // prizes and the one at 19 h still gets nothing.
    void daily_cap_data() {
        QTest::addColumn<QList<double>>("wins");
        QTest::addColumn<QList<int>>("prizes");
        const double h = 3600.0;
        QTest::newRow("four wins on one day")
            << QList<double>{DAY_START, DAY_START + 6 * h, DAY_START + 14 * h,
                             DAY_START + 24 * h - 1}
            << QList<int>{10, 10, 10, 0};
        QTest::newRow("the next day starts afresh")
            << QList<double>{DAY_START + 20 * h, DAY_START + 21 * h, DAY_START + 22 * h,
                             DAY_START + 24 * h, DAY_START + 25 * h}
            << QList<int>{10, 10, 10, 10, 10};
        // UTC midnight falls inside the UTC-6 day.
        QTest::newRow("utc midnight is no day change")
            << QList<double>{DAY_START + 16 * h, DAY_START + 17 * h, DAY_START + 17.5 * h,
                             DAY_START + 19 * h}
            << QList<int>{10, 10, 10, 0};
        // The last win comes three days later: a new day clears the count even when the days
        // between had no raid.
        QTest::newRow("capped day, then a later day")
            << QList<double>{DAY_START, DAY_START + 1, DAY_START + 2, DAY_START + 3,
                             DAY_START + 3 * 24 * h}
            << QList<int>{10, 10, 10, 0, 10};
    }
    void daily_cap() {
        QFETCH(QList<double>, wins);
        QFETCH(QList<int>, prizes);
        HubFixture f;
        f.enter(1, "Ana");
        // `t` runs on from raid to raid while the Unix time jumps by hours. The two are
        // independent, so a whole day passes without ticking through it.
        double t = 0.0;
        QList<int> got;
        QStringList reasons;
        for (double unix_time : wins) {
            t = run_to_full_spawn(f, t, unix_time);
            t = clear_viruses(f, 1, t, unix_time);
            QVERIFY(t > 0);
            // Messages of earlier raids are still in the fixture, so the newest one must be
            // picked.
            QJsonObject fin = f.to(1, "plaza_ataque").last();
            QCOMPARE(fin.value("ganaron").toBool(), true);
            got.append(fin.value("premio").toInt());
            reasons.append(fin.value("premio_motivo").toString());
            // The closing phase has to be ticked through before the next round, because
            // `start_attack` leaves a raid in progress as it is.
            f.hub.tick(t += PlazaHub::ATTACK_END_SECONDS, unix_time);
            QCOMPARE(f.hub.attack_of(1), QString());
            t += 1.0;
        }
        QCOMPARE(got, prizes);
        // A win beyond the cap is still a win; only the prize drops to 0, with "tope" as the
        // reason.
        for (int i = 0; i < prizes.size(); ++i)
            QCOMPARE(reasons[i], prizes[i] ? QString() : QStringLiteral("tope"));
        // Capped wins produce no reward entry at all, so the entries equal the number of tens.
        QCOMPARE(f.rewards.size(), prizes.count(10));
    }

    void reward_day_numbers() {
        // The results fit (Unix time - 21600) / 86400 rounded down. For DAY_START that is
        // 1798761600 / 86400 = 20819 exactly, so one second less belongs to day 20818.
        QCOMPARE(PlazaHub::reward_day(DAY_START), PlazaHub::reward_day(DAY_START + 86399));
        QCOMPARE(PlazaHub::reward_day(DAY_START) + 1, PlazaHub::reward_day(DAY_START + 86400));
        QCOMPARE(PlazaHub::reward_day(DAY_START - 1) + 1, PlazaHub::reward_day(DAY_START));
        // -21600 / 86400 = -0.25 must round down to -1. Cutting off the fraction would give 0 and
        // merge two days into one.
        QCOMPARE(PlazaHub::reward_day(0), std::int64_t(-1));
        QCOMPARE(PlazaHub::reward_day(6 * 3600), std::int64_t(0));
    }

    void closing_a_plaza_ends_its_raid_silently() {
        HubFixture f;
        f.enter(1, "Ana");
        run_to_full_spawn(f, 0.0);
        // Ana is the only person, so her leaving closes the plaza in the middle of the attack.
        f.hub.leave(1, QString());
        f.sent.clear();
        // 100.0 is well past the end of the attack at 45.0; a raid that outlived its plaza would
        // have sent something by now.
        f.hub.tick(100.0, DAY_START);
        QVERIFY(f.sent.isEmpty());
        QCOMPARE(f.hub.attack_of(1), QString());
        QVERIFY(f.hub.viruses_of(1).isEmpty());
    }

    void a_reward_callback_may_close_the_plaza() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        // The callback runs inside the `tap_virus` call that removes the last virus, and it
        // empties the plaza. After calling it, the hub must not go on using a plaza it looked up
        // earlier.
        f.hub.set_reward([&](int c, const QString&, int) {
            f.hub.leave(c, QString());
            f.hub.leave(c == 1 ? 2 : 1, QString());
        });
        double t = run_to_full_spawn(f, 0.0);
        // Ana does all the tapping, so the callback gets 1 and then sends Beto away too. The loop
        // in `clear_viruses` next asks about someone who has left and must get an empty list.
        t = clear_viruses(f, 1, t);
        QVERIFY(t > 0);
        QCOMPARE(f.hub.plaza_count(), 0);
        // One more tick must cope with the plaza being gone and leave nobody behind.
        f.hub.tick(t + 10, DAY_START);
        QCOMPARE(f.hub.people(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPlazaHubRaids)
#include "tst_plaza_hub_raids.moc"
