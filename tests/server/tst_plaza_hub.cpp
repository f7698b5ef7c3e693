/*
 * Drives a PlazaHub through HubFixture, which records each outgoing message with its receiver in
 * `sent`, so the tests check both the codes the hub returns and who hears what. An empty code
 * means success; refusals are expected to return a code and send nothing. Time is passed in as
 * seconds, so cooldowns and expiry are tested without waiting. Most tests enter a few people,
 * clear `sent`, do one action and then look at the receivers, the message and the person's state.
 * The last test runs the same script over two ways of sending and compares the results.
 */
#include "server/support/plaza_hub_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace {

// The name carries the connection number, so "P17" is connection 17, and distinct numbers keep the
// hub from adding suffixes.
QString name_n(int i) {
    return QStringLiteral("P%1").arg(i);
}

// Builds open plazas with the given numbers of people (0: opened, then emptied so it closes).
// Returns the connections in each plaza. Connections are numbered from 100.
QList<QList<int>> populate(HubFixture& f, const QList<int>& counts) {
    QList<QList<int>> plazas;
    int next = 100;
    for (int i = 0; i < counts.size(); ++i) {
        // Every plaza but the last is first filled to SIZE, because a newcomer opens a new plaza
        // only when the others are full. For counts {16, 3, 10} the fills are 16, 16 and 10,
        // giving connections 100-115, 116-131 and 132-141. The last plaza gets at least one person
        // so that it opens even for a count of 0.
        int fill = i + 1 < counts.size() ? PlazaHub::SIZE : qMax(counts[i], 1);
        QList<int> ids;
        for (int k = 0; k < fill; ++k) {
            int c = next++;
            f.enter(c, name_n(c));
            ids.append(c);
        }
        plazas.append(ids);
    }
    // Trimming waits until all plazas exist; a place freed earlier would be taken by the people
    // meant for the next plaza. In the example above, plaza 2 loses 13 people and keeps 3. The
    // latest arrivals go first, so first() of a plaza that stays open is still inside.
    for (int i = 0; i < counts.size(); ++i)
        while (plazas[i].size() > counts[i])
            f.hub.leave(plazas[i].takeLast(), QString());
    // Drops the traffic of the setup, so a test sees only what it causes itself.
    f.sent.clear();
    return plazas;
}

} // namespace

// Each test builds its own hub, so connection numbers and plaza numbers start afresh every time.
class TestPlazaHub : public QObject {
    Q_OBJECT

private slots:
    // A plaza holds 16, so the seventeenth person is the first who needs a second one.
    void seventeen_fill_plaza_one_and_open_plaza_two() {
        HubFixture f;
        for (int c = 1; c <= 17; ++c)
            QCOMPARE(f.enter(c, name_n(c)), QString());
        QCOMPARE(f.hub.plaza_count(), 2);
        QCOMPARE(f.hub.people(), 17);
        for (int c = 1; c <= 16; ++c)
            QCOMPARE(f.hub.plaza_of(c), 1);
        QCOMPARE(f.hub.plaza_of(17), 2);
        // "conectados" counts the people of all plazas, 17, while "jugadores" lists only those of
        // the receiver's own plaza, here just the newcomer.
        QJsonObject snap = f.to(17, "plaza").last();
        QCOMPARE(snap.value("numero").toInt(), 2);
        QCOMPARE(snap.value("capacidad").toInt(), 16);
        QCOMPARE(snap.value("conectados").toInt(), 17);
        QCOMPARE(snap.value("jugadores").toArray().size(), 1);
        // The key is left out while no attack is running.
        QVERIFY(!snap.contains("ataque"));
        // Nobody of plaza 1 hears about the newcomer of plaza 2.
        for (int c = 1; c <= 16; ++c)
            for (const QJsonObject& m : f.to(c, "plaza_entra"))
                QVERIFY(m.value("jugador").toObject().value("nombre").toString() != "P17");
        // A plaza asked for by number is not swapped for another when it is full, although plaza 2
        // has room. The refused connection must not stay registered.
        QCOMPARE(f.enter(18, "late", 1), QStringLiteral("plaza_llena"));
        QVERIFY(!f.hub.has(18));
    }

    void entering_tells_the_others() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.sent.clear();
        f.enter(3, "Ciro");
        // The newcomer is not among the receivers; it learns about everybody, itself included,
        // from the snapshot.
        QCOMPARE(f.receivers("plaza_entra"), (QList<int>{1, 2}));
        QJsonObject person = f.to(1, "plaza_entra").first().value("jugador").toObject();
        QCOMPARE(person.value("nombre").toString(), QStringLiteral("Ciro"));
        QCOMPARE(person.value("color").toString(), QStringLiteral("look-Ciro"));
        // -1 is the seat of someone standing. The snack key is absent rather than empty when there
        // is none.
        QCOMPARE(person.value("asiento").toInt(), -1);
        QVERIFY(!person.contains("snack"));
        // The entry point may vary, so only its rectangle is checked: x from 240 to 320 and y from
        // 260 to 280.
        double x = person.value("x").toDouble(), y = person.value("y").toDouble();
        QVERIFY(x >= 240 && x <= 320 && y >= 260 && y <= 280);
        // The snapshot lists people in order of arrival and ends with the receiver. "tu_nombre"
        // tells the client which name it really got, since the hub may have changed it.
        QJsonObject snap = f.to(3, "plaza").first();
        QJsonArray people = snap.value("jugadores").toArray();
        QCOMPARE(people.size(), 3);
        QCOMPARE(people[0].toObject().value("nombre").toString(), QStringLiteral("Ana"));
        QCOMPARE(people[2].toObject().value("nombre").toString(), QStringLiteral("Ciro"));
        QCOMPARE(snap.value("tu_nombre").toString(), QStringLiteral("Ciro"));
    }

    void names_are_unique_within_a_plaza() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Ana");
        f.enter(3, "Ana");
        // The first holder keeps the plain name and suffixes start at 2.
        QCOMPARE(f.hub.name_of(1), QStringLiteral("Ana"));
        QCOMPARE(f.hub.name_of(2), QStringLiteral("Ana 2"));
        QCOMPARE(f.hub.name_of(3), QStringLiteral("Ana 3"));
        QCOMPARE(f.to(2, "plaza").first().value("tu_nombre").toString(), QStringLiteral("Ana 2"));
        // The lowest free suffix is reused.
        f.hub.leave(2, QString());
        // "Ana" and "Ana 3" are still present, so 2 is the lowest free number. A plain count of
        // the Anas would give "Ana 3" twice.
        f.enter(4, "Ana");
        QCOMPARE(f.hub.name_of(4), QStringLiteral("Ana 2"));
        // In another plaza the name is plain again.
        for (int c = 10; c < 23; ++c)
            f.enter(c, name_n(c));
        // Connections 1, 3 and 4 plus the 13 from 10 to 22 make 16. Plaza 1 is full and this Ana
        // has to go to plaza 2.
        f.enter(30, "Ana");
        QCOMPARE(f.hub.plaza_of(30), 2);
        QCOMPARE(f.hub.name_of(30), QStringLiteral("Ana"));
    }

    // `counts` holds the people per plaza, `friend_in` the number of the plaza with one friend, 0
    // for none, and `chosen` the plaza where the asker must end up.
    void choosing_a_plaza_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("friend_in");
        QTest::addColumn<int>("chosen");
        QTest::newRow("first player opens plaza 1") << QList<int>{} << 0 << 1;
        QTest::newRow("full plaza 1 opens plaza 2") << QList<int>{16} << 0 << 2;
        // One friend among 3 people outweighs a plaza of 10.
        QTest::newRow("friends beat size") << QList<int>{16, 3, 10} << 2 << 2;
        // Plaza 1 is the largest but full, so the choice falls on the largest with room.
        QTest::newRow("size without friends") << QList<int>{16, 3, 10} << 0 << 3;
        QTest::newRow("friend in the bigger one") << QList<int>{16, 3, 10} << 3 << 3;
        QTest::newRow("equal scores take the lower number") << QList<int>{5, 5} << 0 << 1;
        // The friend's plaza has no place left, so the friend gives it no advantage and the asker
        // goes to plaza 2.
        QTest::newRow("friend in a full plaza does not count") << QList<int>{16, 2} << 1 << 2;
        // Plaza 2 was emptied and closed while 1 and 3 are full. The plaza that opens takes the
        // free number 2, not 4.
        QTest::newRow("a closed number is reused") << QList<int>{16, 0, 16} << 0 << 2;
    }
    void choosing_a_plaza() {
        QFETCH(QList<int>, counts);
        QFETCH(int, friend_in);
        QFETCH(int, chosen);
        HubFixture f;
        // populate() numbers people from 100, so connection 1 is free for the asker.
        QList<QList<int>> plazas = populate(f, counts);
        QList<int> friends;
        if (friend_in > 0)
            friends.append(plazas[friend_in - 1].first());
        // A plaza number of 0 leaves the choice to the hub.
        QCOMPARE(f.enter(1, "asker", 0, friends), QString());
        QCOMPARE(f.hub.plaza_of(1), chosen);
    }

    void asking_for_a_number() {
        HubFixture f;
        populate(f, {16, 2});
        // An unknown number is an error and does not open a plaza; the count below must still be
        // 2.
        QCOMPARE(f.enter(1, "x", 5), QStringLiteral("plaza_no_existe"));
        QCOMPARE(f.enter(1, "x", 1), QStringLiteral("plaza_llena"));
        // Refusals reach the caller only as a returned code, and nobody in the plazas hears of the
        // attempt.
        QVERIFY(f.sent.isEmpty());
        QCOMPARE(f.hub.plaza_count(), 2);
        QCOMPARE(f.enter(1, "x", 2), QString());
        QCOMPARE(f.hub.plaza_of(1), 2);
    }

    void asking_for_the_own_plaza_resends_the_snapshot() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.sent.clear();
        // Ana is already there, so this is no leave and enter: Beto gets nothing, and Ana does not
        // meet her own name and become "Ana 2".
        QCOMPARE(f.enter(1, "Ana", 1), QString());
        QCOMPARE(f.types(), QStringList{"plaza"});
        QCOMPARE(f.sent.first().to, 1);
        QCOMPARE(f.hub.name_of(1), QStringLiteral("Ana"));
        // Alone in plaza 1 and asking for any plaza: it stays.
        HubFixture g;
        g.enter(1, "Ana");
        g.sent.clear();
        // Without a number the hub chooses again, and the choice must be the plaza she is in.
        // Leaving it would close it, as she is its only member.
        QCOMPARE(g.enter(1, "Ana"), QString());
        QCOMPARE(g.types(), QStringList{"plaza"});
    }

    void changing_plaza_is_a_silent_leave_and_an_enter() {
        HubFixture f;
        QList<QList<int>> plazas = populate(f, {16, 2});
        // One person moves and another from the same plaza watches, so both ends of the change can
        // be checked.
        int mover = plazas[0].first();
        int other = plazas[0].last();
        // Calls the hub directly with a profile that holds just a name. Plaza 2 had 2 people and
        // gets a third, while plaza 1 drops from 16 to 15.
        QCOMPARE(f.hub.enter(mover, {{"nombre", "mover"}}, 2, {}, 0.0), QString());
        QCOMPARE(f.hub.plaza_of(mover), 2);
        QCOMPARE(f.to(other, "plaza_sale").size(), 1);
        // The mover is not told that it is out, because the snapshot of the new plaza replaces
        // that message. The old plaza still gets its normal "plaza_sale".
        QVERIFY(f.to(mover, "plaza_fuera").isEmpty());
        QCOMPARE(f.to(mover, "plaza").last().value("numero").toInt(), 2);
        QCOMPARE(f.receivers("plaza_entra"), plazas[1]);
        QCOMPARE(f.hub.members_with(mover).size(), 3);
        QCOMPARE(f.hub.members_with(other).size(), 15);
    }

    void leaving_data() {
        QTest::addColumn<QString>("reason");
        QTest::newRow("by message") << QStringLiteral("saliste");
        QTest::newRow("joined a room") << QStringLiteral("sala");
        // A null reason means that nobody is left to answer, so the leaver gets no message.
        QTest::newRow("closed connection") << QString();
    }
    void leaving() {
        QFETCH(QString, reason);
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.sent.clear();
        f.hub.leave(2, reason);
        // Those who stay get the same message whatever the reason; only the leaver is told why.
        QCOMPARE(f.to(1), (QList<QJsonObject>{{{"t", "plaza_sale"}, {"nombre", "Beto"}}}));
        if (reason.isEmpty())
            QVERIFY(f.to(2).isEmpty());
        else
            QCOMPARE(f.to(2), (QList<QJsonObject>{{{"t", "plaza_fuera"}, {"motivo", reason}}}));
        QVERIFY(!f.hub.has(2));
        // 0 is the plaza number of a connection that is in none.
        QCOMPARE(f.hub.plaza_of(2), 0);
        QCOMPARE(f.hub.people(), 1);
        QCOMPARE(f.hub.find(1, "Beto"), -1);
        // Leaving twice, or from no plaza, does nothing.
        f.sent.clear();
        f.hub.leave(2, reason);
        f.hub.leave(99);
        QVERIFY(f.sent.isEmpty());
    }

    void the_last_one_closes_the_plaza() {
        HubFixture f;
        f.enter(1, "Ana", 0, {}, 0.0);
        f.hub.leave(1);
        QCOMPARE(f.hub.plaza_count(), 0);
        QVERIFY(f.hub.list(1, {}).isEmpty());
        // A new plaza 1 draws a new first alert 90 to 150 s after it opens.
        f.enter(2, "Beto", 0, {}, 100.0);
        // The closed plaza's number is free again, so the new one is plaza 1 too.
        QCOMPARE(f.hub.plaza_of(2), 1);
        f.sent.clear();
        // Opened at 100 s, this plaza has its first alert between 190 and 250 s. At 189.9 it is
        // too early. An alert time kept from the plaza opened at 0 s would lie between 90 and 150
        // and would already fire here.
        f.hub.tick(189.9, 0);
        QVERIFY(f.to(2, "plaza_ataque").isEmpty());
        // 250 s is the latest possible moment, so by now there must be exactly one alert.
        f.hub.tick(250.0, 0);
        QCOMPARE(f.to(2, "plaza_ataque").size(), 1);
    }

    void plaza_list() {
        HubFixture f;
        QList<QList<int>> plazas = populate(f, {16, 3});
        int asker = plazas[1].first();
        // Two friends are in plaza 1 and one in plaza 2. Connection 999 is in no plaza and must
        // not be counted anywhere.
        QList<int> friends{plazas[0][0], plazas[0][1], plazas[1][2], 999};
        QJsonArray list = f.hub.list(asker, friends);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toObject(), (QJsonObject{{"numero", 1},
                                                  {"jugadores", 16},
                                                  {"capacidad", 16},
                                                  {"amigos", 2},
                                                  {"tuya", false}}));
        QCOMPARE(list[1].toObject(), (QJsonObject{{"numero", 2},
                                                  {"jugadores", 3},
                                                  {"capacidad", 16},
                                                  {"amigos", 1},
                                                  {"tuya", true}}));
    }

    void moves_reach_the_others_never_the_mover() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.enter(3, "Ciro");
        f.enter(4, "Dora");
        f.sent.clear();
        // Coordinates are rounded to half units: 100.3 becomes 100.5 and 250.1 becomes 250.
        f.hub.move(2, {100.3, 250.1});
        QCOMPARE(f.receivers("plaza_mover"), (QList<int>{1, 3, 4}));
        QCOMPARE(f.to(1).first(),
                 (QJsonObject{{"t", "plaza_mover"}, {"nombre", "Beto"}, {"x", 100.5}, {"y", 250}}));
        QVERIFY(f.to(2).isEmpty());
        // The end point is the one the others were told.
        QCOMPARE(f.person(2).value("x").toDouble(), 100.5);
        f.sent.clear();
        // This point is not accepted as it stands: y is corrected from 208 to 226 before the
        // others are told.
        f.hub.move(2, {280, 208});
        QCOMPARE(f.to(1).first().value("y").toDouble(), 226.0);
        f.sent.clear();
        // A move from a connection in no plaza is dropped without a message.
        f.hub.move(99, {1, 1});
        QVERIFY(f.sent.isEmpty());
    }

    // By these distances seat 0 lies at (171, 228). Up to 2 units away the person still counts as
    // seated, so a small shift does not cost the seat; at 2.5 units it is lost.
    void moving_off_a_seat_data() {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("seat_after");
        QTest::newRow("2 units keeps the seat") << QPointF(173, 228) << 0;
        QTest::newRow("1.5 units keeps the seat") << QPointF(171, 229.5) << 0;
        QTest::newRow("2.5 units loses it") << QPointF(173.5, 228) << -1;
        QTest::newRow("far away loses it") << QPointF(400, 280) << -1;
    }
    void moving_off_a_seat() {
        QFETCH(QPointF, to);
        QFETCH(int, seat_after);
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        QCOMPARE(f.hub.sit(1, 0), QString());
        f.sent.clear();
        f.hub.move(1, to);
        // Only the move is seen: standing up by walking is silent.
        QCOMPARE(f.types(), QStringList{"plaza_mover"});
        QCOMPARE(f.person(1).value("asiento").toInt(), seat_after);
    }

    void sitting_and_standing() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        QCOMPARE(f.hub.sit(9, 0), QStringLiteral("sin_plaza"));
        // -1 and 4 lie just outside the valid seats, 0 to 3.
        QCOMPARE(f.hub.sit(1, -1), QStringLiteral("mensaje_invalido"));
        QCOMPARE(f.hub.sit(1, 4), QStringLiteral("mensaje_invalido"));
        // The three messages all come from entering: a snapshot for each person and Beto's arrival
        // told to Ana. The refused calls added none.
        QCOMPARE(f.sent.size(), 3);
        f.sent.clear();
        QCOMPARE(f.hub.sit(1, 2), QString());
        // Unlike a move, an action also goes back to the person who did it.
        QCOMPARE(f.receivers("plaza_accion"), (QList<int>{1, 2}));
        QCOMPARE(
            f.to(2).first(),
            (QJsonObject{
                {"t", "plaza_accion"}, {"nombre", "Ana"}, {"tipo", "sentarse"}, {"asiento", 2}}));
        QJsonObject ana = f.person(1);
        // Sitting puts the person on the seat's own point, wherever they stood before.
        QCOMPARE(QPointF(ana.value("x").toDouble(), ana.value("y").toDouble()), QPointF(363, 228));
        // The refusal leaves Beto standing, as the next check shows.
        QCOMPARE(f.hub.sit(2, 2), QStringLiteral("asiento_ocupado"));
        QCOMPARE(f.person(2).value("asiento").toInt(), -1);
        // Sitting again on one's own seat succeeds; moving to another frees the first.
        QCOMPARE(f.hub.sit(1, 2), QString());
        // Taking seat 3 gives up seat 2 without a call to stand(), and that is what lets Beto sit
        // there on the next line.
        QCOMPARE(f.hub.sit(1, 3), QString());
        QCOMPARE(f.hub.sit(2, 2), QString());
        f.sent.clear();
        f.hub.stand(2);
        QCOMPARE(f.receivers("plaza_accion"), (QList<int>{1, 2}));
        QCOMPARE(f.to(1).first().value("tipo").toString(), QStringLiteral("levantarse"));
        QCOMPARE(f.person(2).value("asiento").toInt(), -1);
        f.sent.clear();
        // Beto is already standing and 99 is in no plaza, so neither call announces anything.
        f.hub.stand(2);
        f.hub.stand(99);
        QVERIFY(f.sent.isEmpty());
    }

    void snacks() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.sent.clear();
        QCOMPARE(f.hub.snack(9, "cafe", 0), QStringLiteral("sin_plaza"));
        QCOMPARE(f.hub.snack(1, "", 0), QStringLiteral("mensaje_invalido"));
        // Snack names are matched with their case: "cafe" is accepted further down, "Cafe" is not.
        QCOMPARE(f.hub.snack(1, "Cafe", 0), QStringLiteral("mensaje_invalido"));
        QVERIFY(f.sent.isEmpty());
        QCOMPARE(f.hub.snack(1, "helado", 10.0), QString());
        QCOMPARE(f.receivers("plaza_accion"), (QList<int>{1, 2}));
        // The message carries the full lifetime of 45 seconds, so clients can run the time down
        // themselves.
        QCOMPARE(f.to(2).first(), (QJsonObject{{"t", "plaza_accion"},
                                               {"nombre", "Ana"},
                                               {"tipo", "snack"},
                                               {"snack", "helado"},
                                               {"segundos", 45.0}}));
        // Eaten at 10.0, the snack ends at 55.0. At 22.34 there are 32.66 seconds left, sent with
        // one decimal as 32.7.
        QJsonObject ana = f.person(1, 22.34);
        QCOMPARE(ana.value("snack").toString(), QStringLiteral("helado"));
        QCOMPARE(ana.value("snack_segundos").toDouble(), 32.7);
        // At 55.0 exactly the snack is already gone, and both of its keys go together.
        QVERIFY(!f.person(1, 55.0).contains("snack"));
        QVERIFY(!f.person(1, 55.0).contains("snack_segundos"));
        // A new snack replaces the old one and restarts the time, with no cooldown.
        QCOMPARE(f.hub.snack(1, "pizza", 50.0), QString());
        // Both snacks come at the same instant, and the second one counts. It lasts until 95, so
        // 35 seconds remain at 60.
        QCOMPARE(f.hub.snack(1, "cafe", 50.0), QString());
        QCOMPARE(f.person(1, 60.0).value("snack").toString(), QStringLiteral("cafe"));
        QCOMPARE(f.person(1, 60.0).value("snack_segundos").toDouble(), 35.0);
    }

    void coin_cooldown_data() {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("second within 3 s")
            << QList<double>{10, 12.9} << QStringList{"", "moneda_muy_rapida"};
        // The limit is inclusive: a gap of exactly 3 seconds is enough.
        QTest::newRow("exactly 3 s later") << QList<double>{10, 13} << QStringList{"", ""};
        // The coin at 13 is 3 seconds after the accepted one at 10. If the refusal at 12 restarted
        // the wait, it would be only 1 second later and fail.
        QTest::newRow("refusal does not restart it")
            << QList<double>{10, 12, 13} << QStringList{"", "moneda_muy_rapida", ""};
        // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so the exact gap to 3.3 is
        // a hair under 3 seconds. The cooldown must still accept it.
        QTest::newRow("summed frame times") << QList<double>{0.1 + 0.2, 3.3} << QStringList{"", ""};
    }
    void coin_cooldown() {
        QFETCH(QList<double>, times);
        QFETCH(QStringList, codes);
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.sent.clear();
        QStringList got;
        for (double t : times)
            got.append(f.hub.coin(1, t));
        QCOMPARE(got, codes);
        // An empty code is an accepted coin, so Beto must have heard one action for each of them
        // and nothing for the refused ones.
        QCOMPARE(f.to(2, "plaza_accion").size(), codes.count(""));
        QCOMPARE(f.to(2).first(),
                 (QJsonObject{{"t", "plaza_accion"}, {"nombre", "Ana"}, {"tipo", "moneda"}}));
        QCOMPARE(f.hub.coin(9, 0), QStringLiteral("sin_plaza"));
    }

    void chat_lines() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.enter(3, "Ciro");
        // Connection 3 blocks Ana, so her lines must not reach it although it shares the plaza.
        f.block(3, "Ana");
        f.sent.clear();
        QCOMPARE(f.hub.chat(1, "hola", 0, 5.0), QString());
        // The speaker sees its own line; a blocker does not.
        QCOMPARE(f.receivers("chat"), (QList<int>{1, 2}));
        QCOMPARE(f.to(2).first(),
                 (QJsonObject{{"t", "chat"}, {"nombre", "Ana"}, {"texto", "hola"}, {"plaza", 1}}));
        // Only 1.9 seconds have passed since the line at 5.0. The next one at 7.0 is accepted, so
        // the wait is 2 seconds and this refusal does not extend it.
        QCOMPARE(f.hub.chat(1, "otra", 0, 6.9), QStringLiteral("chat_muy_rapido"));
        // A phrase number replaces free text, and the message then carries "frase" in place of
        // "texto".
        QCOMPARE(f.hub.chat(1, "", 3, 7.0), QString());
        QCOMPARE(f.to(2).last(),
                 (QJsonObject{{"t", "chat"}, {"nombre", "Ana"}, {"frase", 3}, {"plaza", 1}}));
        // Only free text is kept for reports.
        QCOMPARE(f.hub.said_by(2, id_of("Ana")), QStringList{"hola"});
        QVERIFY(f.hub.said_by(99, id_of("Ana")).isEmpty());
        QCOMPARE(f.hub.chat(9, "x", 0, 0), QStringLiteral("sin_plaza"));
    }

    void chat_refusals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("phrase");
        // 0 marks free text and phrases go up to 8, so 9 and -1 fall outside the range. With 0
        // there must be some text.
        QTest::newRow("phrase above 8") << QString() << 9;
        QTest::newRow("negative phrase") << QString() << -1;
        QTest::newRow("empty free text") << QString() << 0;
    }
    void chat_refusals() {
        QFETCH(QString, text);
        QFETCH(int, phrase);
        HubFixture f;
        f.enter(1, "Ana");
        f.sent.clear();
        QCOMPARE(f.hub.chat(1, text, phrase, 10.0), QStringLiteral("mensaje_invalido"));
        QVERIFY(f.sent.isEmpty());
        // A refused line does not start the cooldown.
        QCOMPARE(f.hub.chat(1, "bien", 0, 10.5), QString());
    }

    void chat_log_keeps_the_latest_forty() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        // The lines "0" to "44" are said alternately, Ana the even ones and Beto the odd ones.
        // They are 2 seconds apart, so the chat cooldown refuses none.
        for (int i = 0; i < 45; ++i) {
            int who = i % 2 ? 2 : 1;
            QCOMPARE(f.hub.chat(who, QString::number(i), 0, i * 2.0), QString());
        }
        QStringList ana = f.hub.said_by(1, id_of("Ana"));
        QStringList beto = f.hub.said_by(1, id_of("Beto"));
        // The limit of 40 holds for the plaza's whole log, not per speaker. The oldest five, "0"
        // to "4", are gone, which leaves 20 lines each: Ana from "6" to "44" and Beto from "5" on.
        QCOMPARE(ana.size() + beto.size(), 40);
        QCOMPARE(ana.first(), QStringLiteral("6"));
        QCOMPARE(ana.last(), QStringLiteral("44"));
        QCOMPARE(beto.first(), QStringLiteral("5"));
        // The log belongs to the plaza: a new plaza starts empty.
        f.hub.leave(1);
        // The last one leaving closes the plaza, and its log goes with it.
        f.hub.leave(2);
        f.enter(1, "Ana");
        QVERIFY(f.hub.said_by(1, id_of("Ana")).isEmpty());
    }

    void restyling() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.sent.clear();
        // The new look is announced to everyone, Ana included, and also stored, so people who
        // arrive later see it in their snapshot.
        f.hub.restyle(1, "nuevo", "Bobi");
        QCOMPARE(f.receivers("plaza_accion"), (QList<int>{1, 2}));
        QCOMPARE(f.to(2).first(), (QJsonObject{{"t", "plaza_accion"},
                                               {"nombre", "Ana"},
                                               {"tipo", "estilo"},
                                               {"color", "nuevo"},
                                               {"mascota", "Bobi"}}));
        QCOMPARE(f.person(1).value("color").toString(), QStringLiteral("nuevo"));
        QCOMPARE(f.person(1).value("mascota").toString(), QStringLiteral("Bobi"));
        f.sent.clear();
        f.hub.restyle(99, "x", "y");
        QVERIFY(f.sent.isEmpty());
    }

    void queries() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Ana");
        QCOMPARE(f.hub.find(1, "Ana 2"), 2);
        QCOMPARE(f.hub.find(2, "Ana"), 1);
        // The search leaves out the asker, so one's own name gives -1 even though it exists in the
        // plaza.
        QCOMPARE(f.hub.find(1, "Ana"), -1);
        QCOMPARE(f.hub.find(99, "Ana"), -1);
        // The list includes the person asked about, in order of arrival.
        QCOMPARE(f.hub.members_with(2), (QList<int>{1, 2}));
        QVERIFY(f.hub.members_with(99).isEmpty());
        QCOMPARE(f.hub.name_of(99), QString());
    }

    // Broadcasts serialise once: one call per message with every receiver, and the frame
    // decodes to what the map path sends to each of them.
    void broadcasts_share_one_serialisation() {
        // The two fixtures differ only in the flag that selects serialised broadcasts. Their
        // messages are compared one by one below, so both hubs must make the same choices, entry
        // points included.
        HubFixture bytes(7, true);
        HubFixture maps(7, false);
        for (HubFixture* f : {&bytes, &maps}) {
            for (int c = 1; c <= 16; ++c)
                f->enter(c, name_n(c));
            f->block(3, "P5");
            f->sent.clear();
        }
        bytes.broadcasts = 0;
        bytes.hub.move(5, {100, 250});
        // One call covers the 15 others, everybody but the mover.
        QCOMPARE(bytes.broadcasts, 1);
        QCOMPARE(bytes.sent.size(), 15);
        // The frame has no line break inside, so it stays a single line of text.
        QVERIFY(!bytes.sent.first().frame.contains('\n'));

        // Covers each kind of broadcast in one run: move, seat, chat, coin, attack, leave and
        // enter. Both fixtures must run the same steps at the same times.
        auto script = [](HubFixture& f) {
            f.hub.move(5, {100, 250});
            QCOMPARE(f.hub.sit(5, 1), QString());
            QCOMPARE(f.hub.chat(5, "hola", 0, 1.0), QString());
            QCOMPARE(f.hub.coin(6, 1.0), QString());
            // Starts the attack in plaza 1 by hand, since the first one drawn by the hub comes 90
            // seconds after opening at the earliest.
            f.hub.start_attack(1, 2.0);
            f.hub.tick(7.0, 0);
            f.hub.leave(5);
            f.enter(5, "P5");
        };
        // Removes the extra move made above, which the other fixture did not have. The script
        // begins with that same move, so person 5 stands at the same point in both hubs again.
        bytes.sent.clear();
        script(bytes);
        script(maps);
        // Checked before the loop, which uses one index for both lists.
        QCOMPARE(bytes.sent.size(), maps.sent.size());
        for (int i = 0; i < bytes.sent.size(); ++i) {
            QCOMPARE(bytes.sent[i].to, maps.sent[i].to);
            QCOMPARE(bytes.sent[i].message, maps.sent[i].message);
            // Messages for one person (snapshot, "plaza_fuera") keep the map path.
            QString type = bytes.sent[i].message.value("t").toString();
            QCOMPARE(bytes.sent[i].bytes, type != "plaza" && type != "plaza_fuera");
        }
        // The blocker got neither copy of the chat line.
        QCOMPARE(bytes.receivers("chat").size(), 15);
        QVERIFY(!bytes.receivers("chat").contains(3));
    }

private:
    // The chat log is searched by identity, so tests that know only a name need the identity that
    // the fixture gives it.
    static QString id_of(const QString& name) { return HubFixture::identity_of(name); }
};

// The hub needs no window system, so a main without GUI is enough.
QTEST_GUILESS_MAIN(TestPlazaHub)
#include "tst_plaza_hub.moc"
