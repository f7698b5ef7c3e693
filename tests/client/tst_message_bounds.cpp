/*
 * Feeds hand-built JSON messages to MessageBounds::check and then sends the same kind of message
 * through a connected Session. Many rows come in pairs on either side of a limit, so moving a
 * limit by one turns a row red. Rows near the end cover the general limits on text, list length
 * and depth. The last case ties the two together: a refused message must leave the room state and
 * the signal count untouched, without taking the session offline.
 */
#include "client/message_bounds.h"
#include "client/support/session_harness.h"
#include "net/wire_limits.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The bounds a server message must keep before it is routed, and what Session does with one
// that breaks them: it is dropped whole, the state keeps what it had, and the next good
// message is taken as usual.
class TestMessageBounds : public QObject {
    Q_OBJECT

    static QJsonArray of(int n, const QJsonValue& v = QJsonObject{{"nombre", "Ana"}}) {
        // Builds a list of n copies of one value. The default is an object with a name, as in
        // lists of players; a plain number or text is passed where the elements are not objects.
        QJsonArray out;
        for (int i = 0; i < n; ++i)
            out.append(v);
        return out;
    }
    // Wraps {"x": 1} in further objects, depth times, so the result holds depth + 1 objects:
    // nested(2) is {"x": {"x": {"x": 1}}}.
    static QJsonObject nested(int depth) {
        QJsonObject o{{"x", 1}};
        for (int i = 0; i < depth; ++i)
            o = QJsonObject{{"x", o}};
        return o;
    }

private slots:
    void check_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<bool>("accepted");
        // Exactly as long as the limit allows, so the two name rows below differ by a single
        // character and pin the limit from both sides.
        const QString name(WireLimits::NAME, 'a');
        QTest::newRow("queue of four") << QJsonObject{{"t", "en_cola"}, {"jugadores", 4}, {"esperando", 2}} << true;
        QTest::newRow("queue of 99,999") << QJsonObject{{"t", "en_cola"}, {"jugadores", 99999}, {"esperando", 1}} << false;
        // QJsonValue::toInt() gives its default of 0 for a number that is not whole or does not
        // fit, and 0 would pass as a queue size. The bound therefore has to catch the double
        // itself.
        QTest::newRow("queue of infinity") << QJsonObject{{"t", "en_cola"}, {"jugadores", qInf()}} << false;
        QTest::newRow("trivia of four seats") << QJsonObject{{"t", "estado"}, {"jugadores", of(4)}, {"tu_asiento", 3}} << true;
        QTest::newRow("trivia of 10,000 seats") << QJsonObject{{"t", "estado"}, {"jugadores", of(10000)}} << false;
        // Seats count from zero, so four seats are 0 to 3: seat 3 is accepted above and seat 4 is
        // refused here.
        QTest::newRow("trivia seat 4") << QJsonObject{{"t", "estado"}, {"tu_asiento", 4}} << false;
        // The outer list has only one seat; what breaks the bound is the list inside it, so the
        // check has to look into each seat.
        QTest::newRow("trivia seat won 65 cards")
            << QJsonObject{{"t", "estado"}, {"jugadores", QJsonArray{QJsonObject{{"cartas", of(65, 1)}}}}} << false;
        QTest::newRow("question of five options")
            << QJsonObject{{"t", "estado"}, {"pregunta", QJsonObject{{"opciones", of(5, "x")}}}} << false;
        QTest::newRow("duel hand of 4") << QJsonObject{{"t", "estado_pvp"}, {"mano", of(4)}, {"cartas_rival", 4}} << true;
        QTest::newRow("duel hand of 100,000") << QJsonObject{{"t", "estado_pvp"}, {"mano", of(100000)}} << false;
        QTest::newRow("rival holds 10,000") << QJsonObject{{"t", "estado_pvp"}, {"cartas_rival", 10000}} << false;
        QTest::newRow("duel of three seats") << QJsonObject{{"t", "estado_pvp"}, {"jugadores", of(3)}} << false;
        QTest::newRow("plaza of 16") << QJsonObject{{"t", "plaza"}, {"jugadores", of(16)}} << true;
        QTest::newRow("plaza of 17") << QJsonObject{{"t", "plaza"}, {"jugadores", of(17)}} << false;
        QTest::newRow("longest name") << QJsonObject{{"t", "nombre_cambiado"}, {"nombre", name}} << true;
        QTest::newRow("name one longer") << QJsonObject{{"t", "nombre_cambiado"}, {"nombre", name + "a"}} << false;
        QTest::newRow("arrival named 10,000 long")
            << QJsonObject{{"t", "plaza_entra"}, {"jugador", QJsonObject{{"nombre", QString(10000, 'a')}}}} << false;
        QTest::newRow("chat line of 80") << QJsonObject{{"t", "chat"}, {"texto", QString(80, 'a')}} << true;
        QTest::newRow("chat line of 81") << QJsonObject{{"t", "chat"}, {"texto", QString(81, 'a')}} << false;
        QTest::newRow("phrase 9") << QJsonObject{{"t", "chat"}, {"frase", 9}} << false;
        QTest::newRow("error code of 1 MB") << QJsonObject{{"t", "error"}, {"codigo", QString(1 << 20, 'a')}} << false;
        // The accepted row has 51 players, and the row with 52 below is refused, so the limit lies
        // exactly between them.
        QTest::newRow("known ranking scope") << QJsonObject{{"t", "ranking"}, {"alcance", "nacional"}, {"jugadores", of(51)}} << true;
        // The scope is short enough to pass any length limit. It is refused for its value, so a
        // new scope has to be made known to the check before a server may send it.
        QTest::newRow("new ranking scope") << QJsonObject{{"t", "ranking"}, {"alcance", "luna"}} << false;
        QTest::newRow("ranking of 52 rows") << QJsonObject{{"t", "ranking"}, {"jugadores", of(52)}} << false;
        QTest::newRow("101 friends") << QJsonObject{{"t", "amigos"}, {"amigos", of(101)}} << false;
        QTest::newRow("any text past the bound")
            << QJsonObject{{"t", "pista"}, {"texto", QString(WireLimits::MAX_TEXT + 1, 'a')}} << false;
        QTest::newRow("any list past the bound")
            << QJsonObject{{"t", "salas"}, {"salas", of(WireLimits::MAX_LIST + 1, 1)}} << false;
        // The nested value has MAX_DEPTH + 1 objects and sits inside the message object, which
        // adds one more level.
        QTest::newRow("nested too deep") << QJsonObject{{"t", "perfil"}, {"perfil", nested(WireLimits::MAX_DEPTH)}} << false;
        // An unknown type is not a reason to refuse: a message that keeps the general limits
        // passes.
        QTest::newRow("unknown type, plain") << QJsonObject{{"t", "futuro"}, {"x", 1}} << true;
    }
    void check() {
        QFETCH(QJsonObject, message);
        QFETCH(bool, accepted);
        // The check returns an empty text for a good message and a non-empty one for a refusal, so
        // emptiness is compared with the expected flag.
        QCOMPARE(MessageBounds::check(message).isEmpty(), accepted);
    }

    // Dropped whole: the queue keeps its last good state; the next good one is taken.
    void session_drops_a_message_out_of_bounds() {
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        // The spy is attached after the welcome, so it counts only what the queue messages below
        // cause.
        QSignalSpy changed(h.session, &Session::search_changed);
        h.handle({{"t", "en_cola"}, {"jugadores", 3}, {"esperando", 1}});
        // The expected warning has to be announced before the message that causes it. Qt Test also
        // fails the case if the warning never comes, so this line proves that the drop is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("descartado"));
        h.handle({{"t", "en_cola"}, {"jugadores", 99999}, {"esperando", 1}});
        // The first message accounts for the one signal; the refused message adds none, and the
        // size stays 3 instead of becoming 99999.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(h.session->room().search_size, 3);
        h.handle({{"t", "en_cola"}, {"jugadores", 4}, {"esperando", 2}});
        QCOMPARE(h.session->room().search_size, 4);
        // Still heard: a dropped message proves the server is there.
        QCOMPARE(h.session->connection().online, true);
    }
};

QTEST_MAIN(TestMessageBounds)
#include "tst_message_bounds.moc"
