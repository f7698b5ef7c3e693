/*
 * Checks how one person in a plaza invites another to a paired action and how the answer is
 * handled. Tests build their own HubFixture, drive its hub with explicit times in seconds, and
 * compare the returned codes and the messages the fixture collected in `sent`. An empty code means
 * the call was accepted. The usual path is enter, move, invite, then answer, with `sent` cleared
 * in between where later counts must cover one step alone.
 */
#include "server/support/plaza_hub_fixture.h"

#include <QTest>

namespace {

// Ana (1) and Beto (2) in plaza 1, Ana at (100, 250) and Beto `gap` units to her right;
// Ciro (3) stands far away.
void two_apart(HubFixture& f, double gap) {
    f.enter(1, "Ana");
    f.enter(2, "Beto");
    f.enter(3, "Ciro");
    f.hub.move(1, {100, 250});
    f.hub.move(2, {100 + gap, 250});
    f.hub.move(3, {500, 150});
    // Whatever entering and moving sent is dropped, so callers can count the messages of the
    // invitation alone.
    f.sent.clear();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in `_data` fills the table for the slot
// of the same name, which then runs once per row.
class TestPlazaHubPairs : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the reach for inviting at 70 units, with 71 refused. Naming oneself is answered
    // like naming somebody who is absent.
    void inviting_data() {
        QTest::addColumn<double>("gap");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("high five at 70") << 70.0 << "Beto"
                                         << "cinco" << QString();
        QTest::newRow("dance") << 10.0 << "Beto"
                               << "baile" << QString();
        QTest::newRow("photo") << 10.0 << "Beto"
                               << "foto" << QString();
        QTest::newRow("71 units away") << 71.0 << "Beto"
                                       << "cinco"
                                       << "pareja_lejos";
        QTest::newRow("unknown kind") << 10.0 << "Beto"
                                      << "abrazo"
                                      << "mensaje_invalido";
        QTest::newRow("empty kind") << 10.0 << "Beto"
                                    << ""
                                    << "mensaje_invalido";
        QTest::newRow("nobody of that name") << 10.0 << "Dora"
                                             << "cinco"
                                             << "pareja_no_esta";
        QTest::newRow("oneself") << 10.0 << "Ana"
                                 << "cinco"
                                 << "pareja_no_esta";
        QTest::newRow("kind checked before name") << 10.0 << "Dora"
                                                  << "x"
                                                  << "mensaje_invalido";
    }
    void inviting() {
        QFETCH(double, gap);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, code);
        HubFixture f;
        two_apart(f, gap);
        QCOMPARE(f.hub.invite(1, name, kind, 10.0), code);
        if (code.isEmpty()) {
            QCOMPARE(f.receivers("plaza_invitacion"), QList<int>{2});
            QCOMPARE(f.to(2).first(), (QJsonObject{{"t", "plaza_invitacion"},
                                                   {"nombre", "Ana"},
                                                   {"tipo", kind},
                                                   {"segundos", 10.0}}));
            // One message in total: neither the inviter nor Ciro is sent anything.
            QCOMPARE(f.sent.size(), 1);
        } else {
            QVERIFY(f.sent.isEmpty());
            // A refused invitation does not start the cooldown.
            QCOMPARE(f.hub.invite(1, "Ciro", "cinco", 10.0), QStringLiteral("pareja_lejos"));
            // Ciro was about 412 units away (400 across and 100 along the other axis), hence the
            // refusal above. At 10 units the same call passes at the same instant, 10.0, which a
            // running cooldown would have blocked.
            f.hub.move(3, {110, 250});
            QCOMPARE(f.hub.invite(1, "Ciro", "cinco", 10.0), QString());
        }
        // Connection 9 never entered, so it has no plaza to invite from.
        QCOMPARE(f.hub.invite(9, "Beto", "cinco", 10.0), QStringLiteral("sin_plaza"));
    }

    // The first invitation is at 10.0 and the cooldown lasts 3 s with its end included: 12.9 is
    // refused, 13.0 passes.
    void invitation_cooldown_data() {
        QTest::addColumn<double>("second_at");
        QTest::addColumn<QString>("code");
        QTest::newRow("2.9 s later") << 12.9 << "pareja_muy_rapido";
        QTest::newRow("3 s later") << 13.0 << QString();
    }
    void invitation_cooldown() {
        QFETCH(double, second_at);
        QFETCH(QString, code);
        HubFixture f;
        two_apart(f, 20);
        // Ciro is brought within 20 units of Ana, so distance cannot be what refuses the second
        // invitation.
        f.hub.move(3, {100, 270});
        QCOMPARE(f.hub.invite(1, "Beto", "cinco", 10.0), QString());
        // The cooldown is the inviter's, whoever the next one invites.
        QCOMPARE(f.hub.invite(1, "Ciro", "baile", second_at), code);
        QCOMPARE(f.to(3, "plaza_invitacion").size(), code.isEmpty() ? 1 : 0);
    }

    // The invitation is made at 10.0 and stays open for 10 s, its last instant included: 20.0
    // passes, 21.0 is too late. Accepting works up to 105 units, further than the 70 for inviting.
    // Declining has no distance limit here but lapses just the same.
    void answering_data() {
        QTest::addColumn<double>("gap_at_answer");
        QTest::addColumn<double>("answer_at");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("code");
        QTest::newRow("accepted") << 30.0 << 12.0 << true << QString();
        QTest::newRow("accepted at 105") << 105.0 << 12.0 << true << QString();
        QTest::newRow("accepted at the last moment") << 30.0 << 20.0 << true << QString();
        QTest::newRow("106 apart") << 106.0 << 12.0 << true << "pareja_lejos";
        QTest::newRow("11 s later") << 30.0 << 21.0 << true << "pareja_vencida";
        QTest::newRow("declined") << 30.0 << 12.0 << false << QString();
        QTest::newRow("declined far away") << 300.0 << 12.0 << false << QString();
        QTest::newRow("declined too late") << 30.0 << 21.0 << false << "pareja_vencida";
    }
    void answering() {
        QFETCH(double, gap_at_answer);
        QFETCH(double, answer_at);
        QFETCH(bool, accepted);
        QFETCH(QString, code);
        HubFixture f;
        two_apart(f, 30);
        QCOMPARE(f.hub.invite(1, "Beto", "baile", 10.0), QString());
        // Beto moves only after being invited at 30 units, so the gap in the row affects the
        // answer and not the invitation.
        f.hub.move(2, {100 + gap_at_answer, 250});
        f.sent.clear();
        QCOMPARE(f.hub.answer(2, "Ana", accepted, answer_at), code);
        if (code.isEmpty() && accepted) {
            // An accepted pair is announced to the whole plaza, Ciro included. `nombre` is the
            // inviter and `con` the one who accepted.
            QCOMPARE(f.receivers("plaza_accion"), (QList<int>{1, 2, 3}));
            QCOMPARE(f.to(3).first(), (QJsonObject{{"t", "plaza_accion"},
                                                   {"tipo", "pareja"},
                                                   {"pareja", "baile"},
                                                   {"nombre", "Ana"},
                                                   {"con", "Beto"}}));
        } else if (code.isEmpty()) {
            // A refusal is told to the inviter alone.
            QCOMPARE(f.sent.size(), 1);
            QCOMPARE(f.to(1).first(), (QJsonObject{{"t", "plaza_pareja_no"}, {"nombre", "Beto"}}));
        } else {
            QVERIFY(f.sent.isEmpty());
        }
        // Answered, refused or lapsed: the invitation is gone.
        QCOMPARE(f.hub.answer(2, "Ana", true, answer_at), QStringLiteral("pareja_vencida"));
    }

    void answers_that_find_no_invitation() {
        HubFixture f;
        two_apart(f, 30);
        QCOMPARE(f.hub.answer(9, "Ana", true, 10.0), QStringLiteral("sin_plaza"));
        // No invitation exists yet, and the code is the same as for a lapsed one, so a caller
        // cannot tell the two apart.
        QCOMPARE(f.hub.answer(2, "Ana", true, 10.0), QStringLiteral("pareja_vencida"));
        QCOMPARE(f.hub.invite(1, "Beto", "foto", 10.0), QString());
        // Naming someone else drops the pending invitation too.
        QCOMPARE(f.hub.answer(2, "Ciro", true, 11.0), QStringLiteral("pareja_vencida"));
        QCOMPARE(f.hub.answer(2, "Ana", true, 11.0), QStringLiteral("pareja_vencida"));
        QVERIFY(f.to(1, "plaza_accion").isEmpty());
    }

    void a_newer_invitation_replaces_the_older() {
        HubFixture f;
        two_apart(f, 30);
        // Ciro now stands 30 units from Ana and about 42 from Beto at (130, 250), within reach for
        // inviting.
        f.hub.move(3, {100, 280});
        QCOMPARE(f.hub.invite(1, "Beto", "cinco", 10.0), QString());
        QCOMPARE(f.hub.invite(3, "Beto", "foto", 11.0), QString());
        f.sent.clear();
        QCOMPARE(f.hub.answer(2, "Ana", true, 12.0), QStringLiteral("pareja_vencida"));
        // The newer one was dropped with the wrong answer.
        QCOMPARE(f.hub.answer(2, "Ciro", true, 12.0), QStringLiteral("pareja_vencida"));
        // 14.0 is exactly 3 s after Ciro's invitation at 11.0, the first moment his cooldown lets
        // him invite again.
        QCOMPARE(f.hub.invite(3, "Beto", "foto", 14.0), QString());
        QCOMPARE(f.hub.answer(2, "Ciro", true, 15.0), QString());
        // The first action Ana hears of is the photo, so her own "cinco" never took place.
        QCOMPARE(f.to(1, "plaza_accion").first().value("pareja").toString(),
                 QStringLiteral("foto"));
    }

    void a_blocker_gets_nothing_and_the_inviter_is_not_told() {
        HubFixture f;
        two_apart(f, 30);
        // Beto blocks Ana, yet her invitation still returns an empty code, so the result does not
        // reveal the block.
        f.block(2, "Ana");
        QCOMPARE(f.hub.invite(1, "Beto", "cinco", 10.0), QString());
        QVERIFY(f.sent.isEmpty());
        // The cooldown still runs, as for any accepted invitation.
        QCOMPARE(f.hub.invite(1, "Beto", "cinco", 11.0), QStringLiteral("pareja_muy_rapido"));
    }

    void accepting_frees_both_seats_silently() {
        HubFixture f;
        f.enter(1, "Ana");
        f.enter(2, "Beto");
        f.enter(3, "Ciro");
        QCOMPARE(f.hub.sit(1, 0), QString());
        QCOMPARE(f.hub.sit(2, 1), QString());
        // Seats 0 and 1 are 26 units apart.
        QCOMPARE(f.hub.invite(1, "Beto", "cinco", 10.0), QString());
        f.sent.clear();
        QCOMPARE(f.hub.answer(2, "Ana", true, 11.0), QString());
        // Exactly one message per person: giving up the seats adds none of its own.
        QCOMPARE(f.types(), (QStringList{"plaza_accion", "plaza_accion", "plaza_accion"}));
        // -1 means no seat; Ciro, who never sat down, shows the value the other two must now have
        // as well.
        QCOMPARE(f.person(3).value("asiento").toInt(), -1);
        QCOMPARE(f.person(1).value("asiento").toInt(), -1);
        QCOMPARE(f.person(2).value("asiento").toInt(), -1);
        // Nobody is moved by the server.
        QJsonObject ana = f.person(1);
        QCOMPARE(QPointF(ana.value("x").toDouble(), ana.value("y").toDouble()), QPointF(171, 228));
        // Both seats are free again.
        QCOMPARE(f.hub.sit(3, 0), QString());
        // Ciro goes straight from seat 0 to seat 1, so changing seats needs no separate step in
        // between.
        QCOMPARE(f.hub.sit(3, 1), QString());
    }

    void an_inviter_who_leaves_takes_the_invitation_along() {
        HubFixture f;
        two_apart(f, 30);
        QCOMPARE(f.hub.invite(1, "Beto", "cinco", 10.0), QString());
        f.hub.leave(1, QString());
        // Ana returns with the same connection number, name and position, and the answer comes
        // well within the 10 s. Only her having left can explain the refusal, so an invitation
        // must not survive under a reused number.
        f.enter(1, "Ana");
        f.hub.move(1, {100, 250});
        QCOMPARE(f.hub.answer(2, "Ana", true, 12.0), QStringLiteral("pareja_vencida"));
    }
};

QTEST_GUILESS_MAIN(TestPlazaHubPairs)
#include "tst_plaza_hub_pairs.moc"
