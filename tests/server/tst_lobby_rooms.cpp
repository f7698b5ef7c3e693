/*
 * Drives a lobby server with the JSON messages a client would send and checks what numbered fake
 * connections get back. Each test builds its own LobbyFixture, so rooms, names and counters start
 * fresh, and greets a connection before it creates or joins a room. The harness inside the fixture
 * records the traffic: last() gives the newest message of a type, of_type() the list of them, and
 * errors() the error codes in order. Comparing a whole error list therefore also proves that
 * earlier steps raised none. Cooldowns are passed by moving a fake clock with advance().
 */
#include <QJsonArray>
#include <QtTest>

#include "core/zenta_match.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/trivia_room_match.h"

// Private rooms: create, join by code, names, leaving and the host, kick, ready and start,
// invitations, chat, walking and stamps.
class TestLobbyRooms : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs these by name: create_requests_data() fills a table, and create_requests() runs
    // once per row. Renaming one without the other breaks the pairing.
    void create_requests_data();
    void create_requests();
    void join_by_code_in_any_case_and_its_refusals();
    void failed_joins_are_limited_per_connection();
    void duplicate_names_are_numbered();
    void host_leaving_passes_the_room_on();
    void start_checks_data();
    void start_checks();
    void kicked_player_cannot_return();
    void invitations();
    void chat_rules();
    void walking_is_clamped_and_rounded();
    void stamps_keep_the_latest_eight();
    void waiting_room_checks_refuse_outside_a_room();
};

// An empty error marks a request that must succeed, and size and mode are then checked. In the
// refused rows those two columns are fillers that the test does not read.
void TestLobbyRooms::create_requests_data() {
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("mode");
    QTest::newRow("three") << QJsonObject{{"jugadores", 3}} << "" << 3 << "educativo";
    QTest::newRow("four as real") << QJsonObject{{"jugadores", 4.0}} << "" << 4 << "educativo";
    // A duel names no size and gets two seats from its mode, while asking for two seats without
    // that mode is refused in the next row.
    QTest::newRow("duel") << QJsonObject{{"modo", "pvp"}} << "" << 2 << "pvp";
    QTest::newRow("two seats") << QJsonObject{{"jugadores", 2}} << "tamano_invalido" << 0 << "";
    QTest::newRow("no size") << QJsonObject{} << "tamano_invalido" << 0 << "";
    QTest::newRow("fraction") << QJsonObject{{"jugadores", 3.5}} << "tamano_invalido" << 0 << "";
}

void TestLobbyRooms::create_requests() {
    QFETCH(QJsonObject, request);
    QFETCH(QString, error);
    QFETCH(int, size);
    QFETCH(QString, mode);
    LobbyFixture f;
    f.greet(1, "Ana");
    f.create_room(1, request);
    if (!error.isEmpty()) {
        // The full list is compared, so the refusal must produce exactly one error, and no
        // half-made room may stay behind.
        QCOMPARE(f.h.errors(1), QStringList{error});
        QCOMPARE(f.lobby().room_count(), 0);
        return;
    }
    const QJsonObject snapshot = f.h.last(1, "sala");
    QCOMPARE(snapshot.value("tamano").toInt(), size);
    QCOMPARE(snapshot.value("modo").toString(), mode);
    // The minimum depends on the mode and not on the size: a room for four can also start with
    // three.
    QCOMPARE(snapshot.value("minimo").toInt(), mode == "pvp" ? 2 : 3);
    QCOMPARE(snapshot.value("anfitrion").toString(), QString("Ana"));
    QVERIFY(snapshot.value("eres_anfitrion").toBool());
    QVERIFY(!snapshot.contains("cuenta"));
    const QString code = snapshot.value("codigo").toString();
    // Codes are five characters from an alphabet without I, O, 0 and 1, which are easily confused
    // when a code is read aloud or typed.
    QVERIFY(QRegularExpression("^[A-HJ-NP-Z2-9]{5}$").match(code).hasMatch());
    const QJsonObject me = snapshot.value("jugadores").toArray().at(0).toObject();
    QCOMPARE(me.value("x").toDouble(), 292.0);
    QCOMPARE(me.value("y").toDouble(), 104.0);
    QVERIFY(me.value("listo").toBool()); // the host counts as ready
    // A second room while in one is refused.
    f.create_room(1, request);
    QCOMPARE(f.h.errors(1), QStringList{"ocupado"});
}

void TestLobbyRooms::join_by_code_in_any_case_and_its_refusals() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.greet(3, "Caro");
    f.greet(4, "Dani");
    const QString code = f.create_room(1, {{"modo", "pvp"}});
    // Padding and lower case are added on purpose: the server has to trim and upper-case the typed
    // text before it looks the code up.
    f.join(2, "  " + code.toLower() + " ");
    QCOMPARE(f.room(2)->code, code);
    const QJsonArray people = f.h.last(1, "sala").value("jugadores").toArray();
    QCOMPARE(people.size(), 2);
    // The second seat has its own starting place, (276, 110), apart from the host's (292, 104), so
    // the two do not stand on top of each other.
    QCOMPARE(people.at(1).toObject().value("x").toDouble(), 276.0);
    QCOMPARE(people.at(1).toObject().value("y").toDouble(), 110.0);
    f.join(3, code);
    QCOMPARE(f.h.errors(3), QStringList{"sala_llena"});
    // A public room's code is not joinable.
    f.h.send(4, {{"t", "buscar_partida"}, {"jugadores", 3}});
    f.h.lobby().public_wait_seconds = 30.0;
    f.greet(5, "Eva");
    f.greet(6, "Fede");
    f.h.send(5, {{"t", "buscar_partida"}, {"jugadores", 3}});
    f.h.send(6, {{"t", "buscar_partida"}, {"jugadores", 3}});
    QVERIFY(f.room(4) != nullptr && f.room(4)->is_public);
    f.join(3, f.room(4)->code);
    QCOMPARE(f.h.errors(3).last(), QString("sala_no_existe"));
    // This text uses characters that codes leave out, so it cannot match a room by chance.
    f.join(3, "I0O1Z");
    QCOMPARE(f.h.errors(3).last(), QString("sala_no_existe"));
    // Caro was refused three times, but the full room does not count as a failure: only the two
    // answers of "sala_no_existe" do.
    QCOMPARE(f.lobby().peer(3)->failed_joins, 2);
}

void TestLobbyRooms::failed_joins_are_limited_per_connection() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    const QString code = f.create_room(1, {{"jugadores", 4}});
    for (int i = 0; i < 10; ++i)
        f.join(2, "ZZZZZ");
    // All ten wrong codes still get the ordinary answer. The limit shows on the eleventh try,
    // which is refused although its code is right, so the limit has to be checked before the code.
    QCOMPARE(f.h.errors(2).count("sala_no_existe"), 10);
    f.join(2, code);
    QCOMPARE(f.h.errors(2).last(), QString("demasiados_intentos"));
    QVERIFY(f.room(2) == nullptr);
}

void TestLobbyRooms::duplicate_names_are_numbered() {
    LobbyFixture f;
    for (int c : {1, 2, 3, 4})
        f.greet(c, "Ana");
    const QString code = f.create_room(1, {{"jugadores", 4}});
    f.join(2, code);
    f.join(3, code);
    QCOMPARE(f.h.last(2, "sala").value("tu_nombre").toString(), QString("Ana 2"));
    QCOMPARE(f.h.last(3, "sala").value("tu_nombre").toString(), QString("Ana 3"));
    // Leaving frees the plain name in the room. The fourth Ana then gets "Ana" and not "Ana 4",
    // because the lowest free form is taken, while "Ana 2" and "Ana 3" keep theirs.
    f.h.send(1, {{"t", "salir_sala"}});
    QCOMPARE(f.h.last(1, "fuera_de_sala").value("motivo").toString(), QString("saliste"));
    QCOMPARE(f.lobby().peer(1)->name, QString("Ana"));
    f.join(4, code);
    QCOMPARE(f.h.last(4, "sala").value("tu_nombre").toString(), QString("Ana"));
}

void TestLobbyRooms::host_leaving_passes_the_room_on() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.greet(3, "Caro");
    // One player is below the minimum of three, so the room is still waiting and the other two can
    // join it afterwards.
    const QString code = f.start_private({1}, {{"jugadores", 3}});
    f.join(2, code);
    f.join(3, code);
    f.h.clear_sent();
    f.h.send(1, {{"t", "salir_sala"}});
    // The room passes to the member who joined earliest among those left: Beto first, then Caro. A
    // dropped connection hands it on just as a leave message does, and the room goes away with its
    // last member.
    QCOMPARE(f.h.last(3, "sala").value("anfitrion").toString(), QString("Beto"));
    QVERIFY(f.h.last(2, "sala").value("eres_anfitrion").toBool());
    f.h.lobby().on_disconnect(2);
    QCOMPARE(f.h.last(3, "sala").value("anfitrion").toString(), QString("Caro"));
    f.h.send(3, {{"t", "salir_sala"}});
    QCOMPARE(f.lobby().room_count(), 0);
}

void TestLobbyRooms::start_checks_data() {
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("all_ready");
    QTest::addColumn<bool>("by_host");
    QTest::addColumn<QString>("error");
    // The count includes the host. The room has four seats and needs three players, so two are too
    // few and three are enough without filling it.
    QTest::newRow("two of four") << 2 << true << true << "faltan_jugadores";
    QTest::newRow("one not ready") << 3 << false << true << "jugadores_no_listos";
    QTest::newRow("not the host") << 3 << true << false << "solo_anfitrion";
    QTest::newRow("three of four start") << 3 << true << true << "";
}

void TestLobbyRooms::start_checks() {
    QFETCH(int, members);
    QFETCH(bool, all_ready);
    QFETCH(bool, by_host);
    QFETCH(QString, error);
    LobbyFixture f;
    f.greet(1, "Ana");
    const QString code = f.create_room(1, {{"jugadores", 4}});
    for (int c = 2; c <= members; ++c) {
        f.greet(c, QString("P%1").arg(c));
        f.join(c, code);
        // When not all are ready, just the last to join stays unready: with three members,
        // connection 2 is ready and connection 3 is not.
        f.ready(c, all_ready || c != members);
    }
    // This flag describes the room and not the sender, so it is true in the "not the host" row as
    // well, where the start itself is refused.
    QCOMPARE(f.h.last(1, "sala").value("puede_iniciar").toBool(), members >= 3 && all_ready);
    const int sender = by_host ? 1 : 2;
    f.h.send(sender, {{"t", "iniciar"}});
    if (!error.isEmpty()) {
        QCOMPARE(f.h.errors(sender), QStringList{error});
        QVERIFY(!f.room(1)->has_match());
        return;
    }
    QVERIFY(f.h.errors(1).isEmpty());
    // The empty fourth seat is not filled: three members give an engine with three players and no
    // bots.
    QCOMPARE(TriviaRoomMatch::of(*f.room(1))->engine().players().size(), 3);
    QVERIFY(TriviaRoomMatch::of(*f.room(1))->bots().isEmpty());
    // Now the room is in a match.
    f.greet(9, "Zoe");
    f.join(9, code);
    QCOMPARE(f.h.errors(9), QStringList{"partida_en_curso"});
    f.h.send(2, {{"t", "listo"}});
    QCOMPARE(f.h.errors(2), QStringList{"partida_en_curso"});
    f.h.send(1, {{"t", "iniciar"}});
    QCOMPARE(f.h.errors(1), QStringList{"partida_en_curso"});
}

void TestLobbyRooms::kicked_player_cannot_return() {
    LobbyFixture f;
    const QString code = f.ana_hosts_beto();
    f.h.send(2, {{"t", "expulsar"}, {"nombre", "Ana"}});
    QCOMPARE(f.h.errors(2), QStringList{"solo_anfitrion"});
    // A wrong name from the host is a different refusal from a kick by someone who is not the
    // host, so the host check is seen to come first with a name that does exist.
    f.h.send(1, {{"t", "expulsar"}, {"nombre", "Nadie"}});
    QCOMPARE(f.h.errors(1), QStringList{"jugador_no_encontrado"});
    f.h.send(1, {{"t", "expulsar"}, {"nombre", "Beto"}});
    QCOMPARE(f.h.last(2, "fuera_de_sala").value("motivo").toString(), QString("expulsado"));
    QVERIFY(f.room(2) == nullptr);
    // The room still exists and the code is right, so the answer is "expulsado" and not
    // "sala_no_existe": the room remembers whom it removed.
    f.join(2, code);
    QCOMPARE(f.h.errors(2).last(), QString("expulsado"));
}

void TestLobbyRooms::invitations() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.greet(2, "Beto");
    f.greet(3, "Caro");
    f.create_room(1, {{"jugadores", 3}});
    const QString beto = f.lobby().peer(2)->player_id;
    // Dropping the first three characters removes the "ZV-" prefix. The reply must carry the full
    // id again, so the typed form is normalised before it is used.
    const QString typed = " " + beto.mid(3).toLower() + " ";
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", typed}});
    QCOMPARE(f.h.last(1, "invitacion_enviada").value("id_jugador").toString(), beto);
    const QJsonObject invitation = f.h.last(2, "invitacion");
    QCOMPARE(invitation.value("codigo").toString(), f.room(1)->code);
    QCOMPARE(invitation.value("anfitrion").toString(), QString("Ana"));
    QCOMPARE(invitation.value("tamano").toInt(), 3);
    // The same player cannot be invited again at once; ten seconds later the invitation goes out a
    // second time.
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", beto}});
    QCOMPARE(f.h.errors(1), QStringList{"invitacion_reciente"});
    f.h.advance(10.0);
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", beto}});
    QCOMPARE(f.h.of_type(2, "invitacion").size(), 2);
    // Oneself, an unknown id, a busy player; a player who blocked the host hears nothing.
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", f.lobby().peer(1)->player_id}});
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", "ZV-AAAAAA"}});
    f.h.send(3, {{"t", "buscar_partida"}, {"jugadores", 4}});
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", f.lobby().peer(3)->player_id}});
    // The list starts with the earlier cooldown error. Inviting oneself and inviting an unknown id
    // share one answer, while a player who is searching for a match is reported as busy.
    QCOMPARE(f.h.errors(1), (QStringList{"invitacion_reciente", "jugador_no_encontrado",
                                         "jugador_no_encontrado", "jugador_ocupado"}));
    f.h.send(3, {{"t", "cancelar_busqueda"}});
    f.lobby().stats->set_blocked(f.lobby().peer(3)->player_id, f.lobby().peer(1)->player_id, true);
    // No time has passed since the last invitation to Beto, so the cooldown belongs to the invited
    // player and not to the host. The host still gets a confirmation, which makes three: two for
    // Beto and one for Caro.
    f.h.send(1, {{"t", "invitar"}, {"id_jugador", f.lobby().peer(3)->player_id}});
    QVERIFY(f.h.of_type(3, "invitacion").isEmpty());
    QCOMPARE(f.h.of_type(1, "invitacion_enviada").size(), 3);
    f.h.send(2, {{"t", "invitar"}, {"id_jugador", beto}});
    QCOMPARE(f.h.errors(2), QStringList{"sin_sala"});
}

void TestLobbyRooms::chat_rules() {
    LobbyFixture f;
    const QString code = f.ana_hosts_beto();
    // Runs of spaces shrink to one and the ends are trimmed. The sender receives the line too, as
    // the check on connection 1 shows.
    f.h.send(1, {{"t", "chat"}, {"texto", "  hola   a   todos "}});
    QCOMPARE(f.h.last(2, "chat").value("texto").toString(), QString("hola a todos"));
    QCOMPARE(f.h.last(1, "chat").value("nombre").toString(), QString("Ana"));
    f.h.send(1, {{"t", "chat"}, {"frase", 3}});
    QCOMPARE(f.h.errors(1), QStringList{"chat_muy_rapido"});
    f.h.advance(2.0);
    f.h.send(1, {{"t", "chat"}, {"frase", 3}});
    QCOMPARE(f.h.last(2, "chat").value("frase").toInt(), 3);
    f.h.advance(2.0);
    f.h.send(1, {{"t", "chat"}, {"frase", 9}}); // not a phrase: free text, and there is none
    f.h.send(1, {{"t", "chat"}, {"texto", "   "}});
    // mid(1) skips the earlier cooldown error. Invalid messages do not start the cooldown: the
    // next line is sent at once and reaches the filter instead of being refused as too fast.
    QCOMPARE(f.h.errors(1).mid(1), (QStringList{"mensaje_invalido", "mensaje_invalido"}));
    // A line the filter refuses still starts the cooldown.
    f.h.send(1, {{"t", "chat"}, {"texto", "escribeme a ana@correo.com"}});
    QCOMPARE(f.h.errors(1).last(), QString("chat_bloqueado"));
    f.h.send(1, {{"t", "chat"}, {"frase", 1}});
    QCOMPARE(f.h.errors(1).last(), QString("chat_muy_rapido"));
    // Just the accepted free text is logged; the phrase sent earlier and the refused lines are
    // not.
    QCOMPARE(f.room(1)->chat_log.size(), 1);
    // Blocked senders are not heard.
    f.lobby().stats->set_blocked(f.lobby().peer(2)->player_id, f.lobby().peer(1)->player_id, true);
    f.h.advance(2.0);
    const int heard = f.h.of_type(2, "chat").size();
    f.h.send(1, {{"t", "chat"}, {"frase", 2}});
    QCOMPARE(f.h.of_type(2, "chat").size(), heard);
    QCOMPARE(f.h.last(1, "chat").value("frase").toInt(), 2);
}

void TestLobbyRooms::walking_is_clamped_and_rounded() {
    LobbyFixture f;
    const QString code = f.ana_hosts_beto();
    f.h.clear_sent();
    // Each coordinate is clamped by itself: 400 becomes 320 and -5 becomes 0. The sender gets no
    // copy of the move.
    f.h.send(1, {{"t", "mover"}, {"x", 400}, {"y", -5}});
    QCOMPARE(f.h.last(2, "mover").value("x").toDouble(), 320.0);
    QCOMPARE(f.h.last(2, "mover").value("y").toDouble(), 0.0);
    QVERIFY(f.h.of_type(1, "mover").isEmpty());
    // Positions snap to the nearest half: 10.26 doubled is 20.52, rounds to 21 and gives 10.5;
    // 3.74 doubled is 7.48, rounds to 7 and gives 3.5.
    f.h.send(1, {{"t", "mover"}, {"x", 10.26}, {"y", 3.74}});
    QCOMPARE(f.h.last(2, "mover").value("x").toDouble(), 10.5);
    QCOMPARE(f.h.last(2, "mover").value("y").toDouble(), 3.5);
    // A number sent as text is refused, not converted, and the later snapshot shows that the old
    // position stayed.
    f.h.send(1, {{"t", "mover"}, {"x", "10"}, {"y", 3}});
    QCOMPARE(f.h.errors(1), QStringList{"mensaje_invalido"});
    f.h.send(1, {{"t", "pedir_estado"}});
    const QJsonObject me = f.h.last(1, "sala").value("jugadores").toArray().at(0).toObject();
    QCOMPARE(me.value("x").toDouble(), 10.5);
}

void TestLobbyRooms::stamps_keep_the_latest_eight() {
    LobbyFixture f;
    f.greet(1, "Ana");
    f.create_room(1, {{"jugadores", 3}});
    f.h.send(1, {{"t", "sello"}, {"id", "bomba"}});
    QCOMPARE(f.h.errors(1), QStringList{"mensaje_invalido"});
    for (int i = 0; i < 9; ++i) {
        // The rejected "bomba" must not start the cooldown, or this first stamp would fail too and
        // the count of refusals below would be 10.
        f.h.send(1, {{"t", "sello"}, {"id", LobbyServer::STAMPS.at(i % 4)}});
        f.h.send(1, {{"t", "sello"}, {"id", "gg"}}); // within the second
        f.h.advance(1.0);
    }
    QCOMPARE(f.h.errors(1).count("sello_muy_rapido"), 9);
    const QJsonObject stamp = f.h.last(1, "sello");
    // Nine stamps are accepted, for i from 0 to 8. The last uses index 8 % 4 = 0, "corazon".
    // Keeping eight drops i = 0, so the oldest kept has index 1, "estrella".
    QCOMPARE(stamp.value("id").toString(), QString("corazon"));
    QCOMPARE(stamp.value("nombre").toString(), QString("Ana"));
    QVERIFY(!stamp.value("color").toString().contains('|'));
    f.h.send(1, {{"t", "pedir_estado"}});
    const QJsonArray kept = f.h.last(1, "sala").value("sellos").toArray();
    QCOMPARE(kept.size(), 8);
    QCOMPARE(kept.first().toObject().value("id").toString(), QString("estrella"));
}

void TestLobbyRooms::waiting_room_checks_refuse_outside_a_room() {
    LobbyFixture f;
    f.greet(1, "Ana");
    // One message shape serves all six types. Some lack a field they need, such as the name for
    // "expulsar", so the room check has to come before the fields are read.
    for (const char* type : {"salir_sala", "iniciar", "expulsar", "listo", "chat", "sello"})
        f.h.send(1, {{"t", type}, {"id", "gg"}, {"frase", 1}});
    QCOMPARE(f.h.errors(1), QStringList(6, "sin_sala"));
    f.h.send(1, {{"t", "mover"}, {"x", 1}, {"y", 1}});
    f.h.send(1, {{"t", "cargado"}});
    QCOMPARE(f.h.errors(1).size(), 6); // both ignored without a reply
}

QTEST_GUILESS_MAIN(TestLobbyRooms)
#include "tst_lobby_rooms.moc"
