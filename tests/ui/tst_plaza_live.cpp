// Two players in one plaza against the real lobby and the Auth emulator: each sees the other
// arrive, move, talk and leave, and what each does shows at once on its own screen.
#include "plaza_live_stage.h"

#include "engine/label.h"
#include "engine/node.h"

#include <QTest>

class TestPlazaLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(plaza_live_ready(),
                 "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh");
    }

    void two_players_meet_move_talk_and_part() {
        PlazaLive live;
        std::shared_ptr<PlazaClient> ana, beto;
        QVERIFY(live.pair(ana, "Ana", beto, "Beto"));
        const QString a = ana->name(), b = beto->name();
        QCOMPARE(ana->session()->plaza().info.value("numero"), beto->session()->plaza().info.value("numero"));

        // Beto was in Ana's plaza as its arrival; Ana is in Beto's snapshot.
        QVERIFY(live.run_until([&] { return ana->actor(b) != nullptr; }));
        QVERIFY(beto->actor(a));
        QCOMPARE(beto->actor(a)->feet, ana->actor(a)->feet);
        QVERIFY(ana->plaza()->world()->find_node("Netizen_" + PlazaScreen::node_safe(b)));
        QCOMPARE(ana->plaza()->tag(b)->text(), b);

        // Beto walks left on his keys: his own figure moves at once, Ana's copy follows what
        // the hub relays of his uploads.
        const QPointF start = beto->actor(b)->feet;
        beto->h.tree.feed_key(Qt::Key_A, true);
        live.frame();
        live.frame();
        QVERIFY(beto->actor(b)->feet.x() < start.x());
        // What others see trails behind.
        QVERIFY(ana->actor(b)->feet.x() > beto->actor(b)->feet.x());
        live.run(0.6);
        beto->h.tree.feed_key(Qt::Key_A, false);
        live.run(0.3);
        const QPointF stop = beto->actor(b)->feet;
        QVERIFY(stop.x() < start.x() - 20);
        QVERIFY(!beto->sent_of("plaza_mover").isEmpty());
        QVERIFY(live.run_until([&] {
            return PlazaGeometry::distance(ana->actor(b)->feet, stop) < 1.0;
        }));
        // Nobody moved Ana, and the hub sent Beto nothing of his own.
        QCOMPARE(beto->actor(a)->feet, ana->actor(a)->feet);
        QCOMPARE(beto->actor(b)->feet, stop);

        // A chat line shows as typed over the speaker on both screens, from the hub.
        const QString line = QStringLiteral("hola <b>PLAZA_SIGN_EXIT</b>");
        beto->session()->send_chat_text(line);
        QVERIFY(live.run_until([&] { return ana->plaza()->bubble(b) && beto->plaza()->bubble(b); }));
        QCOMPARE(ana->plaza()->bubble(b)->find<engine::Label>("Texto")->text(), line);

        // Beto leaves for the lobby: his screen tells the hub once and Ana sees him go.
        beto->host.change_to(Screens::MAIN_LOBBY);
        QVERIFY(live.run_until([&] { return ana->actor(b) == nullptr; }));
        QCOMPARE(beto->sent_of("plaza_salir").size(), 1);
        QVERIFY(ana->actor(a));
        QVERIFY(!ana->plaza()->world()->find_node("Netizen_" + PlazaScreen::node_safe(b)));
    }
};

QTEST_MAIN(TestPlazaLive)
#include "tst_plaza_live.moc"
