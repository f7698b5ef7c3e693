/*
 * Scripts lobby scenarios through the harness by sending the same JSON messages a client would,
 * then reads the outcome straight from the lobby's rooms, peers and trivia engine. The helpers
 * build on each other: players are greeted, a room is created, others join and get ready, and the
 * host starts. Lookups begin at a connection number and reach its seat through the peer's token.
 * The leak check stands apart, judging one message by its content and the receiver's seat.
 */
#include "server/support/lobby_fixture.h"

#include <QJsonArray>

#include "core/zenta_match.h"
#include "net/protocol.h"
#include "server/trivia_room_match.h"

// The bank is loaded on the first call and shared by later fixtures, so the returned reference
// stays valid between tests.
const QuestionBank& LobbyFixture::packaged_bank() {
    // The file the server packages, read from the source tree so the tests do not depend on
    // the resources being linked in.
    static const QuestionBank bank = QuestionBank::load_from_file(
        QStringLiteral(ZV_SOURCE_DIR "/data/preguntas/banco_oficial.json"));
    return bank;
}

// The harness takes the flag before the seed, the reverse of this constructor. Both convert
// implicitly, so swapped arguments would still compile.
LobbyFixture::LobbyFixture(qint64 seed, bool verified) : h(verified, seed, packaged_bank()) {}

void LobbyFixture::greet(int connection, const QString& name) {
    h.connect(connection);
    h.hello_name(connection, name);
}

void LobbyFixture::greet_verified(int connection, const QString& uid, const QString& name,
                                  const QJsonValue& resume_token) {
    h.connect(connection);
    QJsonObject hello{{"t", "hola"}, {"protocolo", Protocol::VERSION}, {"id_token", "tok-" + uid}};
    // The default argument is a null QJsonValue, not an undefined one, so a plain call sends
    // "token": null. Pass QJsonValue::Undefined to leave the key out.
    if (!resume_token.isUndefined())
        hello.insert("token", resume_token);
    h.send(connection, hello);
    // This answers the oldest pending verification, so earlier ones must be settled first or the
    // identity goes to another connection.
    h.answer_verify(true, uid, name);
}

QString LobbyFixture::create_room(int host, const QJsonObject& request) {
    QJsonObject message = request;
    // Inserted after the copy, so a "t" in `request` is overwritten.
    message.insert("t", "crear_sala");
    h.send(host, message);
    const LobbyServer::Room* r = room(host);
    return r == nullptr ? QString() : r->code;
}

void LobbyFixture::join(int connection, const QString& code) {
    h.send(connection, {{"t", "unirse_sala"}, {"codigo", code}});
}

void LobbyFixture::ready(int connection, bool ready) {
    h.send(connection, {{"t", "listo"}, {"listo", ready}});
}

// `connections` must not be empty. The host sends no "listo", and the code is returned whether or
// not the match started.
QString LobbyFixture::start_private(const QList<int>& connections, const QJsonObject& request) {
    const QString code = create_room(connections.first(), request);
    for (int i = 1; i < connections.size(); ++i) {
        join(connections.at(i), code);
        ready(connections.at(i));
    }
    h.send(connections.first(), {{"t", "iniciar"}});
    return code;
}

QString LobbyFixture::start_trivia_of_three() {
    greet(1, QStringLiteral("Ana"));
    greet(2, QStringLiteral("Beto"));
    greet(3, QStringLiteral("Caro"));
    return start_private({1, 2, 3}, {{"jugadores", 3}});
}

QString LobbyFixture::ana_hosts_beto() {
    greet(1, QStringLiteral("Ana"));
    greet(2, QStringLiteral("Beto"));
    const QString code = create_room(1, {{"jugadores", 3}});
    join(2, code);
    return code;
}

int LobbyFixture::seat(int connection) {
    const LobbyServer::Room* r = room(connection);
    const LobbyServer::Peer* p = h.lobby().peer(connection);
    if (r == nullptr || p == nullptr)
        return -1;
    // Seats are keyed by token, not by connection, so the peer is needed as well as the room.
    return r->seats.value(p->token, -1);
}

QString LobbyFixture::token(int connection) {
    const LobbyServer::Peer* p = h.lobby().peer(connection);
    return p == nullptr ? QString() : p->token;
}

int LobbyFixture::to_play(int member) {
    const LobbyServer::Room* r = room(member);
    if (r == nullptr || TriviaRoomMatch::of(*r) == nullptr)
        return 0;
    // Compares seats, then returns a connection: if seat 1 is to play and connection 2 holds it,
    // the result is 2. It is 0 when no current member holds that seat.
    const int current = TriviaRoomMatch::of(*r)->engine().current();
    for (int m : r->members)
        if (seat(m) == current)
            return m;
    return 0;
}

int LobbyFixture::right_option(int member) {
    const LobbyServer::Room* r = room(member);
    return r == nullptr || TriviaRoomMatch::of(*r) == nullptr
               ? -1
               : TriviaRoomMatch::of(*r)->engine().question().correcta;
}

void LobbyFixture::load_all(const QList<int>& connections) {
    for (int c : connections)
        h.send(c, {{"t", "cargado"}});
}

// Stops at the first leak and returns its description. Missing seat fields read as -2, which
// differs from the -1 of a receiver without a seat, so an absent field cannot pass for a match.
QString LobbyFixture::leak_in(const QJsonObject& m, int own_seat) {
    const QString type = m.value("t").toString();
    if (type == "evento") {
        const QString kind = m.value("tipo").toString();
        const bool mine = own_seat >= 0 && m.value("jugador").toInt(-2) == own_seat;
        if (kind == "turno" && !mine && m.value("pregunta").toObject().contains("opciones"))
            return "turno with another seat's options";
        if (kind == "respuesta" && !mine && (m.contains("opcion") || m.contains("indice_correcto")))
            return "respuesta with another seat's answer";
        // Unlike the two checks above, this one ignores `mine`: a hint counts as a leak even for
        // the player who asked.
        if (kind == "ayuda" && (m.contains("pista") || m.contains("imagen")))
            return "ayuda with the hint";
    } else if (type == "estado") {
        const bool mine = own_seat >= 0 && m.value("turno").toInt(-2) == own_seat;
        if (!mine && m.value("pregunta").toObject().contains("opciones"))
            return "estado with another seat's options";
        if (m.value("tu_asiento").toInt(-2) != own_seat)
            return "estado for another seat";
    } else if (type == "estado_pvp") {
        // The rival's hand is accepted only when the same message carries "clipper_rondas".
        if (m.contains("mano_rival") && !m.contains("clipper_rondas"))
            return "estado_pvp with the rival's hand";
        if (m.value("tu_asiento").toInt(-2) != own_seat)
            return "estado_pvp for another seat";
        for (const QJsonValue& seat : m.value("jugadores").toArray())
            if (seat.toObject().contains("mano"))
                return "estado_pvp seat entry with a hand";
    } else if (type == "evento_pvp") {
        const QString kind = m.value("tipo").toString();
        const int actor = m.value("jugador").toInt(-2);
        if (kind == "ataque" && actor != own_seat && m.contains("carta"))
            return "ataque with the rival's card";
        // Judged by size rather than by key: a rival's event with four fields passes, and a fifth
        // is taken as card detail. Adding a harmless field to these events would trip it.
        if ((kind == "loader" || kind == "clipper") && actor != own_seat && m.size() > 4)
            return kind + " with the rival's cards";
        // Here the target decides, not the actor: only the seat in "objetivo" may see which card
        // was blocked.
        if (kind == "jackware" && m.value("objetivo").toInt(-2) != own_seat && m.contains("carta"))
            return "jackware with the blocked card";
        if (kind == "revelacion") {
            const QJsonArray moves = m.value("acciones").toArray();
            // The position in "acciones" is the seat number. With `own_seat` -1 no entry is
            // skipped, so all moves are checked.
            for (int i = 0; i < moves.size(); ++i) {
                if (i == own_seat)
                    continue;
                const QJsonObject move = moves.at(i).toObject();
                for (const QString& key : move.keys())
                    if (key != "tipo" && key != "visible" && key != "comodin" && key != "especial")
                        return "revelacion with the rival's move " + key;
            }
        }
    }
    return {};
}
