/*
 * The tests build on a fixture that greets connections with a verified account and can start a
 * private match between them. A running seat is tied to an account and a token: the tests cut or
 * keep the old connection, greet again under a new connection number, and check that the same
 * seat, token and room come back and that the others are told. The name tests send change requests
 * for a greeted account and check the reply, the stored bits and the name kept on the peer. Names
 * recorded in the stats store come first, since a later request is compared with them.
 */
#include <QJsonArray>
#include <QtTest>

#include "core/zenta_match.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/trivia_room_match.h"

// Resuming a running seat by token or by account, take-over of a stale connection, and the
// name change with its price.
class TestLobbyResume : public QObject {
    Q_OBJECT

private slots:
    void reconnect_with_the_token_gets_the_seat_back();
    void reconnect_by_account_alone();
    void newer_connection_takes_the_seat_over();
    void token_of_another_account_is_ignored();
    void resume_while_loading_refreshes_the_room();
    void name_change_data();
    void name_change();
    void lookalike_names_data();
    void lookalike_names();
};

namespace {
// Connections 1, 2 and 3 belong to uid-a, uid-b and uid-c. Later tests use new connection numbers
// with these accounts to act as the same player coming back.
void three_in_a_match(LobbyFixture& f) {
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    f.greet_verified(3, "uid-c", "Caro");
    f.start_private({1, 2, 3}, {{"jugadores", 3}});
}

// The latest notice this connection got about a player leaving or returning; the tests read its
// "conectado" and "jugador" fields.
QJsonObject connection_event(const LobbyFixture& f, int connection) {
    return f.h.last_event(connection, "evento", "conexion");
}
} // namespace

void TestLobbyResume::reconnect_with_the_token_gets_the_seat_back() {
    LobbyFixture f(7, true);
    three_in_a_match(f);
    // Kept from before the disconnect, to compare with what the new connection is given.
    const QString token = f.token(3);
    const int seat = f.seat(3);
    f.h.lobby().on_disconnect(3);
    // The default of true makes a missing notice or field fail here instead of passing as false.
    QCOMPARE(connection_event(f, 1).value("conectado").toBool(true), false);
    // The seat must still be held a minute after the player left.
    f.h.advance(60.0);
    // Removes the earlier notice, so the one read below can only come from the return.
    f.h.clear_sent();
    f.greet_verified(4, "uid-c", "Caro", token);
    const QJsonObject welcome = f.h.last(4, "bienvenida");
    QCOMPARE(welcome.value("reconectado").toBool(), true);
    QCOMPARE(welcome.value("token").toString(), token);
    QCOMPARE(welcome.value("nombre").toString(), QString("Caro"));
    // The welcome has to come before any match event, as it tells the client that it is back in a
    // seat.
    QCOMPARE(f.h.types(4).mid(0, 2), (QStringList{"bienvenida", "evento"}));
    QCOMPARE(f.h.last(4, "estado").value("tu_asiento").toInt(), seat);
    QCOMPARE(connection_event(f, 1).value("conectado").toBool(), true);
    QCOMPARE(connection_event(f, 1).value("jugador").toInt(), seat);
    QVERIFY(f.room(4)->members.contains(4));
    QCOMPARE(f.lobby().peer(4)->name, QString("Caro"));
    // The match itself must also stop counting the player as away, not just the room.
    QVERIFY(TriviaRoomMatch::of(*f.room(4))->away().isEmpty());
}

void TestLobbyResume::reconnect_by_account_alone() {
    LobbyFixture f(7, true);
    three_in_a_match(f);
    const QString token = f.token(2);
    f.h.lobby().on_disconnect(2);
    f.greet_verified(5, "uid-b", "Beto"); // another device, no token
    QCOMPARE(f.h.last(5, "bienvenida").value("reconectado").toBool(), true);
    // The account alone finds the seat, and the token from before is handed back rather than a new
    // one made.
    QCOMPARE(f.token(5), token);
}

void TestLobbyResume::newer_connection_takes_the_seat_over() {
    LobbyFixture f(7, true);
    three_in_a_match(f);
    const QString token = f.token(1);
    const int seat = f.seat(1);
    // Connection 1 is still open here. The newcomer wins: the old one is told why, closed and
    // forgotten.
    f.greet_verified(6, "uid-a", "Ana", token);
    QCOMPARE(f.h.errors(1).last(), QString("sesion_en_otro_lugar"));
    QVERIFY(f.h.closed(1));
    QVERIFY(!f.h.known(1));
    QCOMPARE(f.h.last(6, "bienvenida").value("reconectado").toBool(), true);
    QCOMPARE(f.seat(6), seat);
    // Closing the old connection must not mark the seat as disconnected after the new one has
    // taken it.
    QVERIFY(TriviaRoomMatch::of(*f.room(6))->engine().players().at(seat).connected);
}

void TestLobbyResume::token_of_another_account_is_ignored() {
    LobbyFixture f(7, true);
    three_in_a_match(f);
    const QString token = f.token(3);
    f.h.lobby().on_disconnect(3);
    // A valid token sent by the wrong account. The greeting still succeeds, but as a plain new
    // session with its own token and no room.
    f.greet_verified(7, "uid-z", "Zoe", token);
    const QJsonObject welcome = f.h.last(7, "bienvenida");
    QCOMPARE(welcome.value("reconectado").toBool(), false);
    QVERIFY(welcome.value("token").toString() != token);
    QVERIFY(f.room(7) == nullptr);
    // The failed try must not use up the token, or Caro could no longer come back with it.
    QVERIFY(f.lobby().resumable().contains(token));
}

void TestLobbyResume::resume_while_loading_refreshes_the_room() {
    LobbyFixture f(7, true);
    // Set before the match starts, so the room is still loading when the player leaves and
    // returns.
    f.lobby().loading_seconds = LobbyServer::LOADING_MAX;
    three_in_a_match(f);
    QVERIFY(f.room(1)->loading());
    const QString token = f.token(2);
    f.h.lobby().on_disconnect(2);
    f.h.clear_sent();
    f.greet_verified(8, "uid-b", "Beto", token);
    QCOMPARE(f.h.types(8).first(), QString("bienvenida"));
    QCOMPARE(f.h.last(8, "cargando").value("jugadores").toArray().size(), 3);
    // Those who stayed get exactly one refreshed loading list, and the returning player gets no
    // match state, because play has not begun.
    QCOMPARE(f.h.of_type(1, "cargando").size(), 1);
    QVERIFY(f.h.of_type(8, "estado").isEmpty());
}

void TestLobbyResume::name_change_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("bits_left");
    // A paid change takes 200 bits: 250 leaves 50. With 150 the request is refused and nothing is
    // taken.
    QTest::newRow("second change paid") << "Anita" << 250 << "Ana Maria"
                                        << "" << 50;
    QTest::newRow("second change without bits") << "Anita" << 150 << "Ana Maria"
                                                << "bits_insuficientes" << 150;
    // Asking for the name already held succeeds even with no bits.
    QTest::newRow("same name is free") << "Anita" << 0 << "Anita"
                                       << "" << 0;
    // Names are compared without regard to case, so this clashes with Beto. A refusal costs
    // nothing, although the 500 bits would have been enough.
    QTest::newRow("taken in another case") << "Anita" << 500 << "BETO"
                                           << "nombre_en_uso" << 500;
    QTest::newRow("invalid") << "Anita" << 500 << "Ana!"
                             << "nombre_invalido" << 500;
    // Thirteen characters, over the limit; the nine of "Ana Maria" are accepted above.
    QTest::newRow("too long") << "Anita" << 500 << "Anastasia Mar"
                              << "nombre_invalido" << 500;
}

void TestLobbyResume::name_change() {
    QFETCH(QString, wanted);
    QFETCH(int, bits);
    QFETCH(QString, second);
    QFETCH(QString, error);
    QFETCH(int, bits_left);
    LobbyFixture f(7, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Beto");
    // Stores the name under uid-b, which is what the "BETO" row collides with.
    f.lobby().stats->set_custom_name("uid-b", "Beto", f.h.unix_now);
    f.lobby().stats->add_bits("uid-a", bits);
    f.h.send(1, {{"t", "cambiar_nombre"}, {"nombre", wanted}});
    QCOMPARE(f.h.last(1, "nombre_cambiado").value("nombre").toString(), wanted);
    QCOMPARE(f.lobby().stats->bits("uid-a"), qint64(bits)); // the first change is free
    QCOMPARE(f.h.types(1).last(), QString("perfil"));
    // The second request must be judged alone; otherwise the first reply could be read as its
    // answer.
    f.h.clear_sent();
    f.h.send(1, {{"t", "cambiar_nombre"}, {"nombre", second}});
    if (error.isEmpty()) {
        QCOMPARE(f.h.last(1, "nombre_cambiado").value("nombre").toString(), second);
        QCOMPARE(f.lobby().peer(1)->base_name, second);
    } else {
        QCOMPARE(f.h.errors(1), QStringList{error});
        // After a refusal the peer keeps the name from the first change.
        QCOMPARE(f.lobby().peer(1)->base_name, wanted);
    }
    QCOMPARE(f.lobby().stats->bits("uid-a"), qint64(bits_left));
    // In a room the name cannot change.
    f.create_room(1, {{"jugadores", 3}});
    f.h.send(1, {{"t", "cambiar_nombre"}, {"nombre", "Otra"}});
    QCOMPARE(f.h.errors(1).last(), QString("ocupado"));
}

void TestLobbyResume::lookalike_names_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("error"); // "" = the name is given
    // "Alicia" is taken; names that only look like it are hers.
    QTest::newRow("full width") << QString::fromUtf8("Ａｌｉｃｉａ") << "nombre_en_uso";
    QTest::newRow("dotless i") << QString::fromUtf8("Alıcia") << "nombre_en_uso";
    QTest::newRow("capital I for l") << "AIicia" << "nombre_en_uso";
    QTest::newRow("all capitals") << "ALICIA" << "nombre_en_uso";
    QTest::newRow("an accent") << QString::fromUtf8("Alícia") << "nombre_en_uso";
    // Letters of other scripts are not name letters at all.
    QTest::newRow("Cyrillic a") << QString::fromUtf8("Аlicia") << "nombre_invalido";
    // Superscript letters count as forms of the plain ones, so this is a clash and not an invalid
    // name like the Cyrillic one.
    QTest::newRow("superscripts") << QString::fromUtf8("ᴬˡⁱᶜⁱᵃ") << "nombre_en_uso";
    // Offensive names under disguise.
    QTest::newRow("offensive, dotless i") << QString::fromUtf8("ıdıota") << "nombre_no_permitido";
    QTest::newRow("offensive, superscripts") << QString::fromUtf8("ⁱᵈⁱᵒᵗᵃ") << "nombre_no_permitido";
    // These breves are part of single letters, which are accepted and then reduced to the plain
    // ones, so the word is recognised.
    QTest::newRow("offensive, breves") << QString::fromUtf8("ĭdiŏta") << "nombre_no_permitido";
    // The same look built from a plain letter and a separate combining mark. The mark is not a
    // name character, so the name is refused as invalid before its meaning counts.
    QTest::newRow("offensive, combining breves")
        << QString::fromUtf8("i\u0306dio\u0306ta") << "nombre_invalido";
    QTest::newRow("offensive, full width") << QString::fromUtf8("ｉｄｉｏｔａ") << "nombre_no_permitido";
    // Ordinary names pass.
    for (const char* name : {"Alicias", "Malicia", "Alice", "Ana Sol", "José", "Iñigo", "Noël",
                             "Lucía_07", "Xochitl", "Ali", "Sofía M.", "El Pana"})
        QTest::newRow(name) << QString::fromUtf8(name) << "";
}

// The whole name has to match, not a part of it: "Alicias" and "Malicia" contain the taken name
// and still pass.
void TestLobbyResume::lookalike_names() {
    QFETCH(QString, wanted);
    QFETCH(QString, error);
    LobbyFixture f(7, true);
    f.greet_verified(1, "uid-a", "Ana");
    f.greet_verified(2, "uid-b", "Alicia");
    f.lobby().stats->set_custom_name("uid-b", "Alicia", f.h.unix_now);
    f.h.clear_sent();
    // This is Ana's first change, which is free, so no row can fail for want of bits.
    f.h.send(1, {{"t", "cambiar_nombre"}, {"nombre", wanted}});
    if (error.isEmpty())
        QCOMPARE(f.h.last(1, "nombre_cambiado").value("nombre").toString(), wanted);
    else
        QCOMPARE(f.h.errors(1), QStringList{error});
}

QTEST_GUILESS_MAIN(TestLobbyResume)
#include "tst_lobby_resume.moc"
