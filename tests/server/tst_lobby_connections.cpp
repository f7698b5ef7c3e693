/*
 * Runs a lobby server inside LobbyHarness and follows connections from connect to drop. Tests push
 * in client messages by connection number, then read back the messages sent, the error codes and
 * the closings. Time is moved with advance(), and in a harness built with true a sign-in stays
 * open until answer_verify() settles it. The harness's arrow operator reaches the server itself,
 * where tests plant moderation, stats or friends data before the greeting that uses it. Each test
 * builds its own harness, so no state passes between them.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "net/code_rules.h"
#include "server/friends_store.h"
#include "server/moderation_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_harness.h"

// Hello, sign-in check, greeting, heartbeats and drops, on fake clocks and a fake verifier.
class TestLobbyConnections : public QObject {
    Q_OBJECT

private slots:
    void unverified_greeting();
    void unverified_names_data();
    void unverified_names();
    void wrong_protocol_three_times_drops();
    void second_hello_is_ya_saludo();
    void verified_token_checks_data();
    void verified_token_checks();
    void verifying_blocks_other_types();
    void failed_sign_in_counts();
    void verifier_answer_after_disconnect_is_ignored();
    void verified_names_data();
    void verified_names();
    void stored_custom_name();
    void newer_session_ends_older();
    void suspended_account_is_refused();
    void greeting_messages_in_order();
    void heartbeat_and_hello_limits();
    void limits_that_come_sooner();
    void crash_report_logged_once();
    void player_ids();
    void player_id_clash();
};

// The anchors make the whole token count: exactly 32 lowercase hex digits.
static const QRegularExpression HEX32(QStringLiteral("^[0-9a-f]{32}$"));

void TestLobbyConnections::unverified_greeting() {
    LobbyHarness h;
    h.connect(1);
    QVERIFY(h.sent(1).isEmpty()); // nothing is sent on connect
    h.hello_name(1, "Ana");
    const QJsonObject b = h.last(1, "bienvenida");
    QVERIFY(HEX32.match(b.value("token").toString()).hasMatch());
    QCOMPARE(b.value("protocolo").toInt(), 12);
    // The default is the opposite of the expected value, so a missing field fails here instead of
    // passing as false.
    QCOMPARE(b.value("reconectado").toBool(true), false);
    QCOMPARE(b.value("nombre").toString(), QString("Ana"));
    // Without a verifier the player id comes from the resume token.
    QCOMPARE(b.value("id_jugador").toString(), LobbyServer::player_id_for(b.value("token").toString()));
    QVERIFY(b.value("eventos").isArray());
    const QJsonObject perfil = b.value("perfil").toObject();
    // The client needs all of these keys in the first greeting, even for a player with no history.
    // The key is passed as the message so that a failure says which one is absent.
    for (const char* key : {"bits", "pr", "liga", "partidas", "victorias", "pais", "institucion",
                            "institucion_nombre", "elegir_nombre", "pase", "inventario", "equipado"})
        QVERIFY2(perfil.contains(key), key);
    // This field must stay out of the greeting's profile, as must "cobrados" in the pass below.
    QVERIFY(!perfil.contains("precision"));
    QCOMPARE(perfil.value("elegir_nombre").toBool(true), false);
    const QJsonObject pase = perfil.value("pase").toObject();
    for (const char* key : {"temporada", "pts", "pagado", "nivel"})
        QVERIFY2(pase.contains(key), key);
    QVERIFY(!pase.contains("cobrados"));
    QVERIFY(h->peer(1)->greeted());
    // A new greeting without the token is a new player.
    h.connect(2);
    h.hello_name(2, "Ana");
    // The name plays no part in identity: the second "Ana" gets a fresh token, and so another
    // player id.
    QVERIFY(h.last(2, "bienvenida").value("id_jugador") != b.value("id_jugador"));
}

void TestLobbyConnections::unverified_names_data() {
    QTest::addColumn<QJsonValue>("nombre");
    QTest::addColumn<QString>("expected"); // "" = refused with nombre_invalido
    QTest::newRow("spaces") << QJsonValue("   Ana   Sol  ") << "Ana Sol";
    // Symbols are dropped and the spaces left over are collapsed; the name is not refused for
    // them.
    QTest::newRow("symbols") << QJsonValue("Ana!!  Sol") << "Ana Sol";
    // 16 letters go in and the first 12 are kept. Without a verifier a long name is cut, while a
    // verified one is replaced by the default name.
    QTest::newRow("cut") << QJsonValue("Abcdefghijklmnop") << "Abcdefghijkl";
    QTest::newRow("empty") << QJsonValue("") << "";
    QTest::newRow("only symbols") << QJsonValue("!!!") << "";
    QTest::newRow("number") << QJsonValue(42) << "";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
}

void TestLobbyConnections::unverified_names() {
    QFETCH(QJsonValue, nombre);
    QFETCH(QString, expected);
    LobbyHarness h;
    h.connect(1);
    QJsonObject hola{{"t", "hola"}, {"protocolo", 12.0}};
    // The "missing" row sends a hello with no "nombre" field at all, which is refused just like a
    // name of the wrong type.
    if (!nombre.isUndefined())
        hola.insert("nombre", nombre);
    h.send(1, hola);
    if (expected.isEmpty()) {
        QCOMPARE(h.errors(1), QStringList{"nombre_invalido"});
        QVERIFY(!h->peer(1)->greeted());
    } else {
        QCOMPARE(h.last(1, "bienvenida").value("nombre").toString(), expected);
    }
}

void TestLobbyConnections::wrong_protocol_three_times_drops() {
    LobbyHarness h;
    h.connect(1);
    for (int i = 0; i < 2; ++i)
        h.send(1, {{"t", "hola"}, {"protocolo", 11}, {"nombre", "Ana"}});
    // Two failed hellos are tolerated; the third closes the connection.
    QVERIFY(h.known(1));
    // A real without fraction is a whole number; "12" as text is not.
    h.send(1, {{"t", "hola"}, {"protocolo", "12"}, {"nombre", "Ana"}});
    // The third attempt still gets its error before the connection is closed.
    QCOMPARE(h.errors(1), QStringList(3, "version_incompatible"));
    QVERIFY(h.closed(1));
    QVERIFY(!h.known(1));
}

void TestLobbyConnections::second_hello_is_ya_saludo() {
    LobbyHarness h;
    h.connect(1);
    h.hello_name(1, "Ana");
    // Four repeats are one more than the three failed hellos that would drop a connection, so
    // surviving them shows that they are not counted.
    for (int i = 0; i < 4; ++i)
        h.hello_name(1, "Ana");
    QCOMPARE(h.errors(1), QStringList(4, "ya_saludo"));
    QVERIFY(h.known(1)); // not counted as failed hellos
}

void TestLobbyConnections::verified_token_checks_data() {
    QTest::addColumn<QJsonValue>("id_token");
    QTest::addColumn<QString>("error"); // "" = sent to the verifier
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "falta_sesion";
    QTest::newRow("empty") << QJsonValue("") << "falta_sesion";
    QTest::newRow("number") << QJsonValue(7) << "falta_sesion";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "falta_sesion";
    QTest::newRow("text") << QJsonValue("tok") << "";
}

void TestLobbyConnections::verified_token_checks() {
    QFETCH(QJsonValue, id_token);
    QFETCH(QString, error);
    LobbyHarness h(true);
    h.connect(1);
    QJsonObject hola{{"t", "hola"}, {"protocolo", 12}, {"nombre", "Ana"}};
    if (!id_token.isUndefined())
        hola.insert("id_token", id_token);
    h.send(1, hola);
    if (error.isEmpty()) {
        QCOMPARE(h.verifications.size(), 1);
        QCOMPARE(h.verifications.first().token, QString("tok"));
        // Nothing goes to the client while the check is open; the greeting waits for the
        // verifier's answer.
        QVERIFY(h.sent(1).isEmpty());
    } else {
        QCOMPARE(h.errors(1), QStringList{error});
        // A token that is missing, empty or not text is refused before the verifier is bothered
        // with it.
        QVERIFY(h.verifications.isEmpty());
    }
}

void TestLobbyConnections::verifying_blocks_other_types() {
    LobbyHarness h(true);
    h.connect(1);
    h.hello_token(1, "tok");
    // Sent while the first check is still open, so it is answered with ya_saludo and starts no
    // second check.
    h.hello_token(1, "tok");
    h.send(1, {{"t", "latido"}});
    h.send(1, {{"t", "mapa_jugadores"}});
    // The heartbeat is refused with falta_hola because a connection being verified is not greeted
    // yet. The map request is the exception: it is answered before the greeting.
    QCOMPARE(h.errors(1), (QStringList{"ya_saludo", "falta_hola"}));
    QCOMPARE(h.of_type(1, "mapa_jugadores").size(), 1);
    QCOMPARE(h.verifications.size(), 1);
    h.answer_verify(true, "uid-1", "Ana");
    QCOMPARE(h.last(1, "bienvenida").value("nombre").toString(), QString("Ana"));
    QCOMPARE(h->peer(1)->uid, QString("uid-1"));
}

void TestLobbyConnections::failed_sign_in_counts() {
    LobbyHarness h(true);
    h.connect(1);
    h.hello_token(1, "bad");
    h.answer_verify(false);
    // A hello after a failed one is examined afresh.
    h.hello_token(1, "bad");
    h.answer_verify(true, "", "Ana"); // no uid: a failed sign-in, never an empty identity
    QVERIFY(h.known(1));
    // The third failure is of another kind, a hello with no token, yet it adds to the two refused
    // sign-ins and closes the connection. All the ways a hello fails here share one count.
    h.send(1, {{"t", "hola"}, {"protocolo", 12}});
    QCOMPARE(h.errors(1), (QStringList{"sesion_invalida", "sesion_invalida", "falta_sesion"}));
    QVERIFY(h.closed(1));
    QVERIFY(!h.known(1));
}

void TestLobbyConnections::verifier_answer_after_disconnect_is_ignored() {
    LobbyHarness h(true);
    h.connect(1);
    h.hello_token(1, "tok");
    // The connection goes while its check is open. The late answer must neither send anything nor
    // bring the peer back.
    h->on_disconnect(1);
    h.answer_verify(true, "uid-1", "Ana");
    QVERIFY(h.sent(1).isEmpty());
    QVERIFY(!h.known(1));
}

void TestLobbyConnections::verified_names_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("real");
    QTest::addColumn<bool>("defaulted");
    QTest::newRow("valid password name") << "Ana Sol" << false << false;
    // A name flagged as real is never shown, even though "Ana Sol" would be valid: the account
    // gets the default name and is asked to choose one.
    QTest::newRow("google name") << "Ana Sol" << true << true;
    QTest::newRow("outside the alphabet") << "Ana!" << false << true;
    // 13 letters, one over the limit of 12.
    QTest::newRow("too long") << "Abcdefghijklm" << false << true;
    QTest::newRow("none") << "" << false << true;
}

void TestLobbyConnections::verified_names() {
    QFETCH(QString, display);
    QFETCH(bool, real);
    QFETCH(bool, defaulted);
    LobbyHarness h(true);
    h.connect(1);
    h.hello_token(1, "tok");
    h.answer_verify(true, "uid-1", display, real);
    const QJsonObject b = h.last(1, "bienvenida");
    // The default name depends on the uid alone, so the test can work it out, and an account gets
    // the same one each time.
    const QString expected = defaulted ? LobbyServer::default_name("uid-1") : display;
    QCOMPARE(b.value("nombre").toString(), expected);
    // "elegir_nombre" is true exactly in the rows where the default name was used.
    QCOMPARE(b.value("perfil").toObject().value("elegir_nombre").toBool(), defaulted);
    QVERIFY(QRegularExpression("^Jugador [A-Z2-9]{6}$").match(LobbyServer::default_name("uid-1")).hasMatch());
    // The account's name is stored under its uid.
    QCOMPARE(h->stats->account("uid-1").value("nombre").toString(), expected);
}

void TestLobbyConnections::stored_custom_name() {
    LobbyHarness h(true);
    // A stored custom name wins over the name that comes with the sign-in.
    h->stats->set_custom_name("uid-1", "Sol", 1.0);
    // A stored name is checked again at the greeting. These 13 letters are too long, so the
    // account falls back to the default name, not to the sign-in's "Ana", and is asked to choose
    // again.
    h->stats->set_custom_name("uid-2", "Abcdefghijklm", 1.0);
    h.greet_token(1, "a", "uid-1", "Ana");
    QCOMPARE(h.last(1, "bienvenida").value("nombre").toString(), QString("Sol"));
    h.greet_token(2, "b", "uid-2", "Ana");
    const QJsonObject b = h.last(2, "bienvenida");
    QCOMPARE(b.value("nombre").toString(), LobbyServer::default_name("uid-2"));
    QVERIFY(b.value("perfil").toObject().value("elegir_nombre").toBool());
}

void TestLobbyConnections::newer_session_ends_older() {
    LobbyHarness h(true);
    h.greet_token(1, "a", "uid-1", "Ana");
    const QString id = h.last(1, "bienvenida").value("id_jugador").toString();
    // The two sign-ins use different tokens but the same uid, and it is the uid that makes them
    // one account.
    h.greet_token(2, "b", "uid-1", "Ana");
    // The older connection is told why before it is closed.
    QCOMPARE(h.errors(1), QStringList{"sesion_en_otro_lugar"});
    QVERIFY(h.closed(1));
    QVERIFY(!h.known(1));
    const QJsonObject b = h.last(2, "bienvenida");
    QCOMPARE(b.value("id_jugador").toString(), id); // the same account keeps its id
    QVERIFY(h->peer(2)->greeted());
}

// The file is closed when this function returns, which flushes it, so a store opened afterwards
// reads the whole document.
static void write_json(const QString& path, const QJsonObject& doc) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(doc).toJson());
}

void TestLobbyConnections::suspended_account_is_refused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sanciones.json");
    const QJsonObject sanctions{
        {"uid-s", QJsonObject{{"historial", QJsonArray{QJsonObject{
                                                {"tipo", "suspension"},
                                                {"motivo", "insultos"},
                                                {"hora", 1'779'000'000.0},
                                                {"hasta", 1'790'000'000.0}}}}}}};
    write_json(path, sanctions);
    LobbyHarness h(true);
    // The store has to be in place before the greeting, since that is when the sanction is looked
    // up.
    h->moderation = std::make_shared<ModerationStore>(path);
    h.greet_token(1, "a", "uid-s", "Ana");
    const QJsonObject error = h.last(1, "error");
    QCOMPARE(error.value("codigo").toString(), QString("cuenta_suspendida"));
    // The refusal passes on the reason and the end time from the sanction, so the client can show
    // both.
    QCOMPARE(error.value("motivo").toString(), QString("insultos"));
    QCOMPARE(error.value("hasta").toDouble(), 1'790'000'000.0);
    QVERIFY(!h->peer(1)->greeted());
    // A suspension is not a failed hello: the connection stays open for now and the count stays at
    // 0.
    QCOMPARE(h->peer(1)->failed_hellos, 0);
    // The hello limit closes it.
    h.advance(10.5);
    QVERIFY(h.closed(1));
}

void TestLobbyConnections::greeting_messages_in_order() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sanciones.json");
    write_json(path, {{"uid-w", QJsonObject{{"historial", QJsonArray{
                                                QJsonObject{{"tipo", "aviso"}, {"motivo", "spam"}, {"hora", 100.0}},
                                                QJsonObject{{"tipo", "aviso"}, {"motivo", "groserias"}, {"hora", 200.0}}}}}}});
    LobbyHarness h(true);
    h->moderation = std::make_shared<ModerationStore>(path);
    // 90.4 s ahead is announced as a whole number, 90.
    h->maintenance_at = h.unix_now + 90.4;
    h->stats->set_pending_result("uid-w", {{"modo", "educativo"}, {"anulada", true}, {"motivo", "falla_servidor"}});
    h.greet_token(1, "t", "uid-w", "Ana");
    // The order is part of what the client relies on: the greeting comes first, and everything
    // else follows it.
    QCOMPARE(h.types(1), (QStringList{"bienvenida", "mantenimiento", "resultado_pendiente", "amigos",
                                      "aviso_moderacion"}));
    QCOMPARE(h.last(1, "mantenimiento").value("segundos").toInt(), 90);
    QCOMPARE(h.last(1, "resultado_pendiente").value("motivo").toString(), QString("falla_servidor"));
    // Of the two unread warnings only the later one, from hora 200, is delivered.
    QCOMPARE(h.last(1, "aviso_moderacion").value("motivo").toString(), QString("groserias"));
    // The pending result and the warning are delivered once.
    h.greet_token(2, "t", "uid-w", "Ana");
    // The maintenance notice comes again because the shutdown is still ahead, and the friends list
    // belongs to each greeting.
    QCOMPARE(h.types(2), (QStringList{"bienvenida", "mantenimiento", "amigos"}));
}

void TestLobbyConnections::heartbeat_and_hello_limits() {
    LobbyHarness h(true);
    // Greeted connections have no silence limit until one is set here.
    h->silence_limit = LobbyServer::SILENCE_TIMEOUT;
    for (int c : {1, 2, 3, 4, 5})
        h.connect(c);
    // 1: greeted, beats once then goes silent. 2: greeted, never says anything again.
    // 5: greeted, never beats but asks for something now and then.
    for (int c : {1, 2, 5}) {
        // Each hello is answered before the next one is sent, so there is never more than one
        // check open at this point.
        h.hello_token(c, "t");
        h.answer_verify(true, QStringLiteral("uid-%1").arg(c), "Ana");
    }
    h.send(1, {{"t", "latido"}});
    QCOMPARE(h.types(1).last(), QString("latido"));
    // 3: verifying (limit 30 s). 4: silent and ungreeted (limit 10 s).
    h.hello_token(3, "t");
    h.advance(10.25);
    // At 10.25 s only connection 4 has passed a limit. Connection 1 has 15 s from its heartbeat,
    // and connection 3 has the longer limit of a sign-in being checked.
    QVERIFY(h.known(1) && h.known(2) && h.known(3));
    QVERIFY(!h.known(4));
    h.advance(5.0);
    QVERIFY(!h.known(1)); // 15.25 s silent after its heartbeat
    // The 15 s limit starts with a first heartbeat. Connection 2 never sent one, so only the
    // silence limit applies to it.
    QVERIFY(h.known(2));
    h.advance(15.0);
    // 30.25 s have passed, just over the 30 s allowed for a check that nobody answers.
    QVERIFY(!h.known(3));
    // Any message counts as a sign of life, not only a heartbeat. This one restarts the silence
    // count of connection 5 at 30.25 s.
    h.send(5, {{"t", "carrera"}});
    // A greeted connection that says nothing at all for 60 s is dropped like an ungreeted one.
    h.advance(LobbyServer::SILENCE_TIMEOUT - 30.25 - 0.25);
    // The clock stands at 59.75 s, a quarter of a second short of the limit; the next step takes
    // it to 60.25 s.
    QVERIFY(h.known(2));
    h.advance(0.5);
    QVERIFY(!h.known(2));
    QVERIFY(h.closed(2));
    QVERIFY(h.known(5)); // its last message was 30 s ago
    h.advance(30.5);
    // At 90.75 s, connection 5 has been silent for 60.5 s since its message.
    QVERIFY(!h.known(5));
    // Without a limit (an in-process lobby) a silent greeted connection stays.
    LobbyHarness practice;
    practice.connect(1);
    practice.hello_name(1, "Ana");
    practice.advance(LobbyServer::SILENCE_TIMEOUT * 3);
    QVERIFY(practice.known(1));
}

// What brings a connection's limit forward (a refused sign-in check, a first heartbeat, a
// sanction ending the session, a silence limit set later) counts from the next tick, and
// connections whose limits pass in one tick are dropped in connection order.
void TestLobbyConnections::limits_that_come_sooner() {
    QTemporaryDir dir;
    LobbyHarness h(true);
    // Connected in falling order on purpose: the closings below come out as 5, 6, 7, so they
    // follow the connection number and not the order of arrival.
    for (int c : {7, 6, 5})
        h.connect(c);
    h.greet_token(1, "a", "uid-1", "Ana");
    h.greet_token(2, "b", "uid-2", "Beto");
    h.greet_token(3, "c", "uid-3", "Caro");
    h.connect(4);
    h.hello_token(4, "d");
    h.advance(10.25);
    QCOMPARE(h.closings(), (QList<int>{5, 6, 7}));
    QVERIFY(h.known(4)); // verifying: 30 s
    h.advance(1.75);
    // At 12 s the refusal takes connection 4 from the 30 s limit back to the 10 s one, which has
    // already passed. It is still known just after, because drops happen on a tick and not inside
    // the answer.
    h.answer_verify(false);
    QVERIFY(h.known(4));
    h.send(2, {{"t", "latido"}});
    const QString path = dir.filePath("sanciones.json");
    write_json(path, {{"uid-1", QJsonObject{{"historial", QJsonArray{QJsonObject{
                                                              {"tipo", "suspension"},
                                                              {"motivo", "insultos"},
                                                              {"hora", h.unix_now},
                                                              {"hasta", h.unix_now + 3600}}}}}}});
    h->moderation = std::make_shared<ModerationStore>(path);
    // Ends the session of connection 1 but leaves the connection open and ungreeted, so the hello
    // limit applies to it again.
    h->apply_sanctions();
    QVERIFY(h.known(1) && !h->peer(1)->greeted());
    h.advance(0.25);
    // One tick later, at 12.25 s, both overdue connections go, 1 before 4, although the limit of 4
    // was brought forward first.
    QCOMPARE(h.closings(), (QList<int>{5, 6, 7, 1, 4}));
    // The first heartbeat came 12 s in: 15 s from then.
    h.advance(14.75);
    // The clock reads 27 s, exactly 15 s after the heartbeat. A limit has to be exceeded, not just
    // reached, so connection 2 goes only at the next quarter second.
    QVERIFY(h.known(2));
    h.advance(0.25);
    QVERIFY(!h.known(2));
    // No limit for a silent greeted connection until one is set; then it counts from its last
    // message.
    QVERIFY(h.known(3));
    h->silence_limit = LobbyServer::SILENCE_TIMEOUT;
    h.advance(LobbyServer::SILENCE_TIMEOUT - 27.25);
    // The clock stands at exactly 60 s, counted from the hello of connection 3 at 0 s and not from
    // the moment the limit was set at 27.25 s. Again, reaching the limit is not enough.
    QVERIFY(h.known(3));
    h.advance(0.25);
    QVERIFY(!h.known(3));
}

void TestLobbyConnections::crash_report_logged_once() {
    LobbyHarness h;
    h.connect(1);
    h.hello_name(1, "Ana");
    // Taken after the greeting, so the count at the end shows whether any later message drew a
    // reply.
    const qsizetype greeting = h.sent(1).size();
    h.send(1, {{"t", "reporte_cierre"}, {"sala", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}});
    h.send(1, {{"t", "reporte_cierre"}, {"sala", "X"}});
    h.send(1, {{"t", "segundo_plano"}, {"activo", true}});
    // The second report, for room "X", is ignored: a connection gets one entry.
    QCOMPARE(h->incidents.size(), 1);
    const QJsonObject entry = h->incidents.first();
    QCOMPARE(entry.value("tipo").toString(), QString("cierre_app"));
    // The room text comes from the client, so it is cut: 26 letters go in and the first 16, A to
    // P, are kept.
    QCOMPARE(entry.value("sala").toString(), QString("ABCDEFGHIJKLMNOP"));
    QCOMPARE(entry.value("cuenta").toString(), h->peer(1)->player_id);
    QVERIFY(h.errors(1).isEmpty());
    QCOMPARE(h.sent(1).size(), greeting); // no replies
}

void TestLobbyConnections::player_ids() {
    // Literal values pin the derivation down. If it changed, players would come back under other
    // ids than the ones friends already have stored.
    QCOMPARE(LobbyServer::player_id_for("abc"), QString("ZV-42Y9RB"));
    QCOMPARE(LobbyServer::player_id_for("uid-1"), QString("ZV-LKN2G7"));
    // The default name ends in the same six characters as the player id of that uid.
    QCOMPARE(LobbyServer::default_name("uid-1"), QString("Jugador LKN2G7"));
    const QString chars = QString::fromLatin1(CodeRules::CHARS);
    for (int i = 0; i < 200; ++i) {
        const QString id = LobbyServer::player_id_for(QString::number(i));
        // Three characters of "ZV-" and six from the code alphabet; mid(3) below skips the prefix.
        QCOMPARE(id.size(), 9);
        for (QChar c : id.mid(3))
            QVERIFY(chars.contains(c));
    }
}

void TestLobbyConnections::player_id_clash() {
    LobbyHarness h(true);
    // Another account already holds the id that uid-1 would get.
    h->friends->register_player("otra", "ZV-LKN2G7", "Otra");
    h.greet_token(1, "a", "uid-1", "Ana");
    // The second choice is a fixed value too, so the way out of a clash is derived and not random.
    QCOMPARE(h.last(1, "bienvenida").value("id_jugador").toString(), QString("ZV-NRYEP8"));
    // It keeps it on later greetings.
    h.greet_token(2, "b", "uid-1", "Ana");
    QCOMPARE(h.last(2, "bienvenida").value("id_jugador").toString(), QString("ZV-NRYEP8"));
    // The friends store has recorded the new id for uid-1, so it can be looked up in that
    // direction as well.
    QCOMPARE(h->friends->identity_of("ZV-NRYEP8"), QString("uid-1"));
}

// Runs the slots under an application object without a GUI; the .moc include has to stay, as the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLobbyConnections)
#include "tst_lobby_connections.moc"
