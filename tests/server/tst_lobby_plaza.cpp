/*
 * Each test drives a real lobby through the harness: it connects and greets numbered players,
 * sends JSON messages as they would, and reads back what each connection was sent or what the
 * lobby's plaza state holds. A player has to be greeted before entering a plaza, and the harness
 * keeps everything sent so far, so tests that count replies clear that record after the setup.
 * Time moves only when a test advances it, which lets the chat cooldown be checked without
 * waiting.
 */
#include <QJsonDocument>
#include <QtTest>

#include "server/minigame_records.h"
#include "server/support/lobby_harness.h"

// The lobby's plaza glue: entering, moving, chat, listing, the frame path for broadcasts, and
// minigame scores.
class TestLobbyPlaza : public QObject {
    Q_OBJECT

private slots:
    void seventeenth_player_opens_plaza_two();
    void moves_reach_the_others_never_the_mover_data();
    void moves_reach_the_others_never_the_mover();
    void broadcasts_go_out_as_one_frame();
    void enter_refusals_and_wanted_plaza();
    void plaza_chat_filters_before_the_cooldown();
    void minigame_scores();

private:
    // Connects and greets in that order, with a name made from the connection number (P1, P2...),
    // so players in one test never share a name.
    static void greet(LobbyHarness& h, int connection) {
        h.connect(connection);
        h.hello_name(connection, QStringLiteral("P%1").arg(connection));
    }
};

void TestLobbyPlaza::seventeenth_player_opens_plaza_two() {
    LobbyHarness h;
    for (int c = 1; c <= 17; ++c) {
        greet(h, c);
        h.send(c, {{"t", "plaza_entrar"}});
    }
    // The first sixteen fill plaza 1 to its capacity, so the seventeenth gets a new plaza instead
    // of a refusal.
    for (int c = 1; c <= 16; ++c)
        QCOMPARE(h->plazas.plaza_of(c), 1);
    QCOMPARE(h->plazas.plaza_of(17), 2);
    h.send(17, {{"t", "plaza_lista"}});
    const QJsonObject list = h.last(17, "plazas");
    QCOMPARE(list.value("capacidad").toInt(), 16);
    QCOMPARE(list.value("lista").toArray().size(), 2);
    // Asking for a plaza by number is strict: full plaza 1 is refused rather than swapped for
    // another, and 5 is refused because only two plazas exist.
    h.send(17, {{"t", "plaza_entrar"}, {"plaza", 1}});
    QCOMPARE(h.errors(17).last(), QString("plaza_llena"));
    h.send(17, {{"t", "plaza_entrar"}, {"plaza", 5}});
    QCOMPARE(h.errors(17).last(), QString("plaza_no_existe"));
}

void TestLobbyPlaza::moves_reach_the_others_never_the_mover_data() {
    QTest::addColumn<QJsonValue>("x");
    QTest::addColumn<bool>("valid");
    QTest::newRow("whole") << QJsonValue(100) << true;
    QTest::newRow("real") << QJsonValue(100.5) << true;
    QTest::newRow("text") << QJsonValue("10") << false;
    // A null value marks the row where the key is left out of the message altogether.
    QTest::newRow("missing") << QJsonValue() << false;
}

void TestLobbyPlaza::moves_reach_the_others_never_the_mover() {
    QFETCH(QJsonValue, x);
    QFETCH(bool, valid);
    LobbyHarness h;
    for (int c = 1; c <= 3; ++c) {
        greet(h, c);
        h.send(c, {{"t", "plaza_entrar"}});
    }
    // Entering produces traffic of its own; dropping it leaves only what the move causes.
    h.clear_sent();
    QJsonObject move{{"t", "plaza_mover"}, {"y", 120}};
    if (!x.isNull())
        move.insert("x", x);
    h.send(1, move);
    // A bad coordinate costs the mover one error and reaches nobody; a good one gives no reply to
    // the mover at all.
    QCOMPARE(h.errors(1), valid ? QStringList() : QStringList{"mensaje_invalido"});
    QVERIFY(h.of_type(1, "plaza_mover").isEmpty());
    for (int c : {2, 3})
        QCOMPARE(h.of_type(c, "plaza_mover").size(), valid ? 1 : 0);
}

void TestLobbyPlaza::broadcasts_go_out_as_one_frame() {
    LobbyHarness h;
    QList<QPair<QList<int>, QByteArray>> frames;
    // Captures each broadcast as its recipient list plus the encoded bytes, in place of one
    // message per player.
    h->send_frame = [&frames](const QList<int>& to, const QByteArray& frame) {
        frames.append({to, frame});
    };
    for (int c = 1; c <= 3; ++c) {
        greet(h, c);
        h.send(c, {{"t", "plaza_entrar"}});
    }
    frames.clear();
    h.clear_sent();
    h.send(2, {{"t", "plaza_mover"}, {"x", 50}, {"y", 90}});
    QCOMPARE(frames.size(), 1);
    // One frame carries both recipients, in this order, and the mover, 2, is not among them.
    QCOMPARE(frames.first().first, (QList<int>{1, 3}));
    const QJsonObject message = QJsonDocument::fromJson(frames.first().second).object();
    QCOMPARE(message.value("t").toString(), QString("plaza_mover"));
    // With the frame path in use, the per-connection path must stay empty, or players would get
    // the move twice.
    QVERIFY(h.of_type(1, "plaza_mover").isEmpty());
}

void TestLobbyPlaza::enter_refusals_and_wanted_plaza() {
    LobbyHarness h;
    greet(h, 1);
    h.send(1, {{"t", "crear_sala"}, {"jugadores", 3}});
    h.send(1, {{"t", "plaza_entrar"}});
    QCOMPARE(h.errors(1), QStringList{"ocupado"});
    // A fraction, a negative number or a text is not taken as a plaza number: the wish is dropped
    // and the player lands in plaza 1 without an error. A whole number with no plaza behind it,
    // such as 5, is refused instead. Each value gets a fresh lobby so no earlier entry affects it.
    for (const QJsonValue& wanted : {QJsonValue(2.5), QJsonValue(-3), QJsonValue("1")}) {
        LobbyHarness other;
        greet(other, 1);
        other.send(1, {{"t", "plaza_entrar"}, {"plaza", wanted}});
        QVERIFY(other.errors(1).isEmpty());
        QCOMPARE(other->plazas.plaza_of(1), 1);
    }
    // Leaving the room ends the busy state, so the same request that was refused above now
    // succeeds.
    h.send(1, {{"t", "salir_sala"}});
    h.send(1, {{"t", "plaza_entrar"}});
    QVERIFY(h->plazas.has(1));
    h.send(1, {{"t", "plaza_salir"}});
    QCOMPARE(h.last(1, "plaza_fuera").value("motivo").toString(), QString("saliste"));
}

void TestLobbyPlaza::plaza_chat_filters_before_the_cooldown() {
    LobbyHarness h;
    greet(h, 1);
    greet(h, 2);
    h.send(1, {{"t", "plaza_entrar"}});
    h.send(2, {{"t", "plaza_entrar"}});
    // Blank text and text with a phone number are both refused, and neither may start the
    // cooldown: the proper message right after them goes through with no time passed.
    h.send(1, {{"t", "chat"}, {"texto", "   "}});
    h.send(1, {{"t", "chat"}, {"texto", "mi whatsapp es 5512345678"}});
    QCOMPARE(h.errors(1), (QStringList{"mensaje_invalido", "chat_bloqueado"}));
    h.send(1, {{"t", "chat"}, {"texto", "hola plaza"}});
    QCOMPARE(h.last(2, "chat").value("texto").toString(), QString("hola plaza"));
    // The accepted text did start the cooldown, and it covers preset phrases as well as typed
    // text. After 2.1 s the same phrase is delivered.
    h.send(1, {{"t", "chat"}, {"frase", 3}});
    QCOMPARE(h.errors(1).last(), QString("chat_muy_rapido"));
    h.advance(2.1);
    h.send(1, {{"t", "chat"}, {"frase", 3}});
    QCOMPARE(h.last(2, "chat").value("frase").toInt(), 3);
}

void TestLobbyPlaza::minigame_scores() {
    LobbyHarness h;
    greet(h, 1);
    h.send(1, {{"t", "minijuego_records"}});
    QVERIFY(h.last(1, "minijuego_records").value("tablas").toObject().contains("corredor"));
    h.clear_sent();
    h.send(1, {{"t", "minijuego_puntos"}, {"juego", "corredor"}, {"puntos", 500}});
    const QJsonObject placed = h.last(1, "minijuego_records");
    QCOMPARE(placed.value("juego").toString(), QString("corredor"));
    QCOMPARE(placed.value("puesto").toInt(), 1);
    QCOMPARE(placed.value("tablas").toObject().value("corredor").toArray().size(), 1);
    h.clear_sent();
    // An unknown game and an impossibly high score are both dropped in silence, with neither an
    // error nor a table sent back.
    h.send(1, {{"t", "minijuego_puntos"}, {"juego", "nada"}, {"puntos", 5}});
    h.send(1, {{"t", "minijuego_puntos"}, {"juego", "corredor"}, {"puntos", 999999999}});
    QVERIFY(h.sent(1).isEmpty());
}

QTEST_GUILESS_MAIN(TestLobbyPlaza)
#include "tst_lobby_plaza.moc"
