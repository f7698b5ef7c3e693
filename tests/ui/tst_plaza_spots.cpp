// Where the own figure stands and what the action button offers there, and the benches' seats
// shared by players and client bots; plain rules on a small plaza model.
#include "engine/tr.h"
#include "plaza_figures.h"
#include "ui/plaza/plaza_model.h"
#include "ui/plaza/plaza_seats.h"
#include "ui/plaza/plaza_spots.h"

#include <QTest>

namespace {

PlazaModel plaza_with_me(QPointF feet) {
    PlazaModel m;
    m.own_name = QStringLiteral("Yo");
    add_figure(m, QStringLiteral("Yo"), feet);
    return m;
}

} // namespace

class TstPlazaSpots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(engine::Tr::instance().set_language("en")); }

    void spot_data() {
        QTest::addColumn<QPointF>("feet");
        QTest::addColumn<bool>("gift");
        QTest::addColumn<QString>("expected");
        QTest::newRow("10 px below a cabinet") << QPointF(24, 144) << false << "juego:corredor";
        QTest::newRow("17 px below it is nothing") << QPointF(24, 151) << false << "";
        QTest::newRow("a mini arcade corner") << QPointF(500, 270) << false << "juego:comedatos";
        QTest::newRow("under the big screen") << QPointF(280, 150) << false << "pantalla";
        QTest::newRow("the portal") << QPointF(440, 160) << false << "portal";
        QTest::newRow("portal and booth: the booth wins") << QPointF(485, 153) << false
                                                         << "vestidor";
        QTest::newRow("the exit door") << QPointF(390, 145) << false << "salida";
        QTest::newRow("14 px off the door is not it") << QPointF(404, 145) << false << "";
        QTest::newRow("the fountain's rim") << QPointF(280, 236) << false << "fuente";
        QTest::newRow("the kiosk") << QPointF(290, 275) << false << "kiosco";
        QTest::newRow("the gift, shown") << QPointF(231, 280) << true << "regalo";
        QTest::newRow("the gift, hidden") << QPointF(231, 280) << false << "";
        QTest::newRow("near a free seat") << QPointF(171, 240) << false << "banca";
        QTest::newRow("open floor") << QPointF(100, 200) << false << "";
    }
    void spot() {
        QFETCH(QPointF, feet);
        QFETCH(bool, gift);
        QFETCH(QString, expected);
        QCOMPARE(PlazaSpots::near(plaza_with_me(feet), gift), expected);
    }

    // A player may sit on a bot's seat but not on another player's.
    void seat_taken_by_data() {
        QTest::addColumn<bool>("bot");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a bot") << true << "banca";
        QTest::newRow("a player") << false << "";
    }
    void seat_taken_by() {
        QFETCH(bool, bot);
        QFETCH(QString, expected);
        PlazaModel m = plaza_with_me({171, 240});
        PlazaSeats::sit(m, add_figure(m, QStringLiteral("Otro"), {171, 237}, bot), 0);
        QCOMPARE(PlazaSpots::near(m, false), expected);
        QCOMPARE(PlazaSeats::free_seat_near(m, {171, 240}, 24, false), -1);
    }

    void seated_offers_standing_up() {
        PlazaModel m = plaza_with_me({171, 240});
        PlazaSeats::sit(m, *m.own(), 0);
        QCOMPARE(m.own()->feet, QPointF(171, 228));
        QCOMPARE(PlazaSpots::near(m, false), QStringLiteral("levantarse"));
    }

    void nearest_seat_and_ties() {
        PlazaModel m = plaza_with_me({100, 290});
        QCOMPARE(PlazaSeats::free_seat_near(m, {184, 228}, 40, false), 0); // 13 px to each
        QCOMPARE(PlazaSeats::free_seat_near(m, {190, 230}, 40, false), 1);
        QCOMPARE(PlazaSeats::free_seat_near(m, {171, 252}, 24, false), -1); // 24 is not closer
        QCOMPARE(PlazaSeats::free_seat_near(m, {380, 200}, 1e9, false), 3);
    }

    // Standing up goes back to where the figure sat down when that was near, else below the seat.
    void standing_up_data() {
        QTest::addColumn<QPointF>("sat_from");
        QTest::addColumn<QPointF>("stands_at");
        QTest::newRow("near") << QPointF(175, 245) << QPointF(175, 245);
        QTest::newRow("far") << QPointF(171, 260) << QPointF(171, 237);
    }
    void standing_up() {
        QFETCH(QPointF, sat_from);
        QFETCH(QPointF, stands_at);
        PlazaModel m = plaza_with_me(sat_from);
        m.walk_target = QPointF(300, 280);
        PlazaSeats::sit(m, *m.own(), 0);
        QVERIFY(!m.walk_target);
        PlazaSeats::stand(*m.own());
        QCOMPARE(m.own()->feet, stands_at);
        QCOMPARE(m.own()->seat, -1);
    }

    // The bot on the seat the player takes stands up and decides again at once.
    void a_bot_makes_room() {
        PlazaModel m = plaza_with_me({171, 240});
        PlazaActor& bot = add_figure(m, QStringLiteral("Luna"), {171, 236}, true);
        PlazaSeats::sit(m, bot, 0);
        bot.think = 5.0;
        PlazaSeats::kick_bot(m, 0);
        QCOMPARE(bot.seat, -1);
        QCOMPARE(bot.think, 0.0);
        PlazaSeats::sit(m, *m.own(), 0);
        QCOMPARE(m.own()->seat, 0);
    }

    void action_texts_data() {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("text");
        QTest::newRow("a cabinet names its game") << "juego:esquiva" << "Play Dodge";
        QTest::newRow("the bench") << "banca" << "Sit down";
        QTest::newRow("nothing") << "" << "";
    }
    void action_texts() {
        QFETCH(QString, spot);
        QFETCH(QString, text);
        QCOMPARE(PlazaSpots::action_text(spot), text);
    }
};

QTEST_GUILESS_MAIN(TstPlazaSpots)
#include "tst_plaza_spots.moc"
