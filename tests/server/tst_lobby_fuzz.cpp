/*
 * Puts a lobby into a named phase, sends it messages as one of several connections, and judges
 * both the replies and the state left behind. Each test builds its own LobbyFixture, calls
 * enter_phase(), and then clears the recorded messages around each send so that what it reads
 * belongs to the step under test. The table tests compare standing() before and after a refused
 * message, while the random test feeds fuzz_message() and asks broken_invariant() and bad_reply()
 * after each step. Those two helpers return a description of the first problem found, or an empty
 * string, so a failing assertion can print the cause. Random choices come from one generator
 * seeded by the row, which makes a failing row repeatable.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

#include "core/rng.h"
#include "server/duel_room_match.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/trivia_room_match.h"

// Bad input against the lobby, in-process and seeded: every envelope fault in every phase gets
// its error and changes nothing; then random and mutated messages of every dispatched type (and
// unknown ones) from players in a room, a queue, a loading phase, a trivia match, a duel and the
// plaza, with the lobby's invariants checked after every step.
class TestLobbyFuzz : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test and takes its rows from the slot of the same name
    // with _data added. The pairs must be renamed together, or the test runs without rows and
    // QFETCH finds no data. The sign-in test has no such partner and runs once.
    void envelope_faults_get_their_error_in_every_phase_data();
    void envelope_faults_get_their_error_in_every_phase();
    void field_faults_get_their_error_data();
    void field_faults_get_their_error();
    void a_repeated_sign_in_answer_changes_nothing();
    void random_messages_keep_the_lobby_consistent_data();
    void random_messages_keep_the_lobby_consistent();
};

namespace {

// Every error code the lobby may send (its own checks and those passed through from the
// stores, the plaza hub and the engines).
const QSet<QString>& known_codes() {
    // The set is built by the first call and shared by later ones; bad_reply() looks up the code
    // of each error message in it. When the lobby starts sending a new code it has to be added
    // here, otherwise the random test fails with "unknown error code" as soon as that code turns
    // up.
    static const QSet<QString> codes = [] {
        QSet<QString> s;
        for (const char* c :
             {"demasiados_mensajes", "mensaje_invalido", "falta_hola", "ya_saludo",
              "version_incompatible", "nombre_no_permitido", "falta_sesion", "sesion_invalida",
              "nombre_invalido", "sesion_en_otro_lugar", "cuenta_suspendida", "ocupado",
              "demasiados_intentos", "sala_no_existe", "expulsado", "partida_en_curso",
              "sala_llena", "sin_sala", "mantenimiento", "sin_busqueda", "solo_anfitrion",
              "faltan_jugadores", "jugadores_no_listos", "jugador_no_encontrado",
              "jugador_ocupado", "invitacion_reciente", "pvp_no_disponible", "tamano_invalido",
              "evento_no_disponible", "error_servidor", "sin_partida", "chat_solo_frases",
              "chat_muy_rapido", "chat_bloqueado", "sello_muy_rapido", "nombre_en_uso",
              "bits_insuficientes", "mantenimiento_tienda", "netizen_invalido",
              "cosmetico_invalido", "pais_invalido", "requiere_cuenta", "institucion_no_existe",
              "institucion_muy_seguido", "ranking_muy_rapido", "amistad_muy_rapido",
              "id_desconocido", "jugador_bloqueado", "no_son_amigos", "reporte_invalido",
              "reporte_sin_jugador", "bloqueo_sin_jugador", "no_en_tienda", "ya_lo_tienes",
              "sin_temporada", "sin_regalo", "fuera_de_plaza", "emote_en_partida",
              "emote_muy_rapido", "ya_son_amigos", "limite_amigos", "solicitud_pendiente",
              "limite_solicitudes", "sin_solicitud", "reporte_repetido", "demasiados_reportes",
              "plaza_no_existe", "plaza_llena", "sin_plaza", "asiento_ocupado",
              "moneda_muy_rapida", "sin_ataque", "virus_lejos", "pareja_no_esta",
              "pareja_lejos", "pareja_muy_rapido", "pareja_vencida", "ya_uso_ayuda",
              "sin_cartas", "sin_pistas", "opcion_invalida", "alto_no_permitido",
              "rival_invalido", "posicion_invalida", "sin_accion", "no_es_tu_turno",
              "fase_incorrecta", "fuera_de_ronda", "jugador_invalido", "ya_confirmaste",
              "sin_comodin", "carta_invalida", "ataque_desactivado", "carta_bloqueada",
              "sin_especial", "cartas_invalidas", "av_en_espera", "av_desactivado",
              "roba_en_espera", "accion_invalida"})
            s.insert(QString::fromLatin1(c));
        return s;
    }();
    return codes;
}

// Each name is a test row and also selects a branch in in_phase(). A phase added here needs its
// check there, because an unknown name makes in_phase() return false and its rows fail before any
// message is sent.
const QStringList PHASES = {"saludado", "en_sala", "sala_publica", "en_cola", "cargando",
                            "trivia",   "duelo",   "plaza"};
// Player 1 is the subject: in_phase() looks only at it, and the field faults are sent from it.
// Players 2 to 4 fill rooms and queues and serve as the bystanders that must hear nothing.
const QList<int> PLAYERS = {1, 2, 3, 4};
// These two ids must stay apart from PLAYERS and from each other, since a connection number is the
// key for its peer, its seat and its recorded messages.
constexpr int NOT_GREETED = 9;
constexpr int VERIFYING = 10;

// Brings four verified players (1 to 4) into a phase; connection 9 is connected without a
// hello and 10 waits for its sign-in check. The lobby runs with the server's waits.
void enter_phase(LobbyFixture& f, const QString& phase) {
    f.lobby().loading_seconds = LobbyServer::LOADING_MAX;
    f.lobby().public_wait_seconds = LobbyServer::PUBLIC_WAIT;
    // Connection c gets the name at index c - 1 and the account uid-c, so connection 3 is Caro
    // with uid-3. Later sign-ins reuse these uids to come back as the same player, so the pattern
    // must match the one used in the tests below.
    const QStringList names = {"Ana", "Beto", "Caro", "Dani"};
    for (int c : PLAYERS)
        f.greet_verified(c, QStringLiteral("uid-%1").arg(c), names.at(c - 1));
    f.h.connect(NOT_GREETED);
    f.h.connect(VERIFYING);
    f.h.hello_token(VERIFYING, QStringLiteral("tok-slow"));
    // Its check never answers (later greetings answer theirs, not this one).
    f.h.verifications.removeLast();
    // The phase "saludado" has no branch because the greetings above are its whole set-up. Here
    // two members sit in a room for four, so the room keeps free seats and stays without a match.
    if (phase == "en_sala") {
        const QString code = f.create_room(1, {{"jugadores", 4}});
        f.join(2, code);
    } else if (phase == "sala_publica") {
        // Three requests for a group of three complete it, which gives the public room that
        // in_phase() expects. Player 4 stays outside.
        for (int c : {1, 2, 3})
            f.h.send(c, {{"t", "buscar_partida"}, {"jugadores", 3}});
    } else if (phase == "en_cola") {
        // Two requests for a group of four are too few, so both players keep waiting; player 3
        // waits alone for a duel. This leaves two kinds of search open at once.
        for (int c : {1, 2})
            f.h.send(c, {{"t", "buscar_partida"}, {"jugadores", 4}});
        f.h.send(3, {{"t", "buscar_partida"}, {"modo", "pvp"}});
    } else if (phase == "cargando" || phase == "trivia") {
        // Both phases share this start. "cargando" stops here, with nobody having reported that
        // loading is done, while "trivia" goes on to load all three players and let time pass
        // until the match exists.
        f.start_private({1, 2, 3}, {{"jugadores", 3}});
        if (phase == "trivia") {
            f.load_all({1, 2, 3});
            f.h.advance(5.0);
        }
    } else if (phase == "duelo") {
        // A duel takes two players, so 3 and 4 remain greeted but outside the room, and their
        // messages during this phase test the lobby next to a running match.
        f.start_private({1, 2}, {{"modo", "pvp"}});
        f.load_all({1, 2});
        f.h.advance(5.0);
    } else if (phase == "plaza") {
        // All four enter, so messages from player 1 have neighbours in the plaza who could be
        // wrongly told about them.
        for (int c : PLAYERS)
            f.h.send(c, {{"t", "plaza_entrar"}});
    }
}

// Whether the phase really holds for player 1 (so a broken set-up cannot pass silently).
bool in_phase(LobbyFixture& f, const QString& phase) {
    // The room pointer is null for a player in no room, so each branch tests it before reading the
    // room. The peer is tested first because nothing below means anything for a connection that is
    // gone or has not been greeted.
    const LobbyServer::Room* r = f.room(1);
    const LobbyServer::Peer* p = f.lobby().peer(1);
    if (p == nullptr || !p->greeted())
        return false;
    if (phase == "saludado")
        return r == nullptr && p->queue == 0;
    // A private room still waiting is told apart from a public one by is_public, and from the
    // later phases by having neither a match nor a loading step. Without these exclusions a room
    // that had already moved on would pass as waiting.
    if (phase == "en_sala")
        return r != nullptr && !r->is_public && !r->has_match() && !r->loading();
    if (phase == "sala_publica")
        return r != nullptr && r->is_public && !r->has_match() && !r->loading();
    if (phase == "en_cola")
        return r == nullptr && p->queue != 0;
    if (phase == "cargando")
        return r != nullptr && r->loading();
    // of() tells which engine runs in the room, so a duel started by mistake does not count as
    // trivia, nor trivia as a duel.
    if (phase == "trivia")
        return r != nullptr && TriviaRoomMatch::of(*r) != nullptr;
    if (phase == "duelo")
        return r != nullptr && DuelRoomMatch::of(*r) != nullptr;
    if (phase == "plaza")
        return f.lobby().plazas.has(1);
    return false;
}

// What is inconsistent in the lobby as its public queries show it; "" when nothing.
QString broken_invariant(LobbyFixture& f, const QList<int>& connections) {
    LobbyServer& lobby = f.lobby();
    // These collections live across the whole walk over the connections, because a seat token or a
    // member in two rooms only shows when one room is compared with those seen before it.
    QHash<QString, QString> seat_room;     // seat token -> room code
    QHash<int, QString> member_room;       // connection -> room code
    QSet<QString> rooms_seen;
    for (int c : connections) {
        // A connection that was closed has no peer and is skipped, so callers may pass a fixed
        // list even after some players have left.
        const LobbyServer::Peer* p = lobby.peer(c);
        if (p == nullptr)
            continue;
        // A player waits in a queue, sits in a room or stands in a plaza. The first two checks
        // refuse a room combined with either of the others; a queue combined with a plaza is not
        // reported.
        if (p->queue != 0 && !p->room.isEmpty())
            return QStringLiteral("%1 is queued and in room %2").arg(c).arg(p->room);
        if (!p->room.isEmpty() && lobby.plazas.has(c))
            return QStringLiteral("%1 is in room %2 and in plaza %3")
                .arg(c)
                .arg(p->room)
                .arg(lobby.plazas.plaza_of(c));
        if (p->greeted() && lobby.stats && lobby.stats->bits(p->identity()) < 0)
            return QStringLiteral("%1 has negative bits").arg(c);
        if (p->room.isEmpty())
            continue;
        // The link between player and room is checked in both directions: here the room a peer
        // names must exist and list that peer exactly once, and further down each listed member
        // must name this room. A count of 0 means a one-sided link, and 2 means the player was
        // seated twice.
        const LobbyServer::Room* room = lobby.room_by_code(p->room);
        if (room == nullptr)
            return QStringLiteral("%1 names room %2, which does not exist").arg(c).arg(p->room);
        if (room->members.count(c) != 1)
            return QStringLiteral("%1 is %2 times among the members of its room %3")
                .arg(c)
                .arg(room->members.count(c))
                .arg(room->code);
        // Several members lead to the same room, so its own contents are examined once. Going
        // through them again would find the room's tokens already in seat_room and report them as
        // shared between rooms.
        if (rooms_seen.contains(room->code))
            continue;
        rooms_seen.insert(room->code);
        if (room->members.size() > room->size)
            return QStringLiteral("room %1 has %2 members for %3 seats")
                .arg(room->code)
                .arg(room->members.size())
                .arg(room->size);
        // Tokens are compared across all rooms visited, but seat numbers only within one room,
        // since each room has its own seat 0, 1 and so on. That is why this set starts empty for
        // each room.
        QSet<int> seat_numbers;
        for (auto it = room->seats.begin(); it != room->seats.end(); ++it) {
            if (seat_room.contains(it.key()))
                return QStringLiteral("seat token %1 in rooms %2 and %3")
                    .arg(it.key(), seat_room.value(it.key()), room->code);
            seat_room.insert(it.key(), room->code);
            if (seat_numbers.contains(it.value()))
                return QStringLiteral("seat %1 held twice in room %2").arg(it.value()).arg(room->code);
            seat_numbers.insert(it.value());
        }
        for (int m : room->members) {
            // A member without a peer means that a disconnect removed the connection but left it
            // in the room's list. This must come before reading mp->room, as the pointer would be
            // null.
            const LobbyServer::Peer* mp = lobby.peer(m);
            if (mp == nullptr)
                return QStringLiteral("room %1 keeps gone connection %2").arg(room->code).arg(m);
            if (mp->room != room->code)
                return QStringLiteral("room %1 lists %2, which names room %3")
                    .arg(room->code)
                    .arg(m)
                    .arg(mp->room);
            if (member_room.contains(m) && member_room.value(m) != room->code)
                return QStringLiteral("%1 in rooms %2 and %3")
                    .arg(m)
                    .arg(member_room.value(m), room->code);
            member_room.insert(m, room->code);
        }
    }
    // Only one direction can be checked: rooms whose members are not in the given list are never
    // reached, so seeing fewer than room_count() is normal. Seeing more means the lobby's count is
    // off.
    if (rooms_seen.size() > lobby.room_count())
        return QStringLiteral("more rooms reachable than counted");
    return {};
}

// What is wrong with the messages one connection got: an error without a known code, a record
// without a type, or a view of another seat's secrets; "" when nothing.
// The seat may change during the step (a player who leaves gets the last view of its old seat),
// so a view is judged against the seat held before and after it.
QString bad_reply(LobbyFixture& f, int connection, const QList<QJsonObject>& messages,
                  int seat_before) {
    for (const QJsonObject& m : messages) {
        // The type is checked first, since a client has nothing else to tell messages apart by.
        if (!m.value("t").isString() || m.value("t").toString().isEmpty())
            return QStringLiteral("message without a type: %1")
                .arg(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
        if (m.value("t").toString() == "error" && !known_codes().contains(m.value("codigo").toString()))
            return QStringLiteral("unknown error code: %1")
                .arg(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
        // A leak is reported only if the view is wrong for both seats. For a player who leaves
        // seat 2 during the step, the last view of seat 2 looks like a leak against the seat held
        // now, but not against seat_before = 2, so it passes. A view of seat 1 fails both
        // comparisons and is reported.
        const QString leak = LobbyFixture::leak_in(m, f.seat(connection));
        if (!leak.isEmpty() && !LobbyFixture::leak_in(m, seat_before).isEmpty())
            return QStringLiteral("%1 (seat %2): %3")
                .arg(leak)
                .arg(f.seat(connection))
                .arg(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)).left(400));
    }
    return {};
}

// The player's standing that a refused message must not change.
QString standing(LobbyFixture& f, int connection) {
    // The result is one string of room, queue, plaza and name, so a single comparison covers all
    // four. A peer that vanished gives "gone", which differs from the joined form, so a dropped
    // connection counts as a change too. Seat, readiness and bits are not part of it.
    const LobbyServer::Peer* p = f.lobby().peer(connection);
    if (p == nullptr)
        return QStringLiteral("gone");
    return QStringLiteral("%1|%2|%3|%4")
        .arg(p->room)
        .arg(p->queue)
        .arg(f.lobby().plazas.plaza_of(connection))
        .arg(p->name);
}

// ---- random values ----

QString long_text(Rng& rng) {
    static const QStringList pieces = {"a", "ñ", "😀", "\u0000", "\n", "<b>", "\"", "\\",
                                       "\u202e", "%s", "'; DROP TABLE x;--", "\xed\xa0\x80"};
    QString s;
    // One text in three has 5000 pieces and the rest have 0 to 40, so size limits and short odd
    // input both get tried. The count is in pieces, not characters, and since some pieces are
    // longer than one character the text can be well over 5000 long.
    const int n = int(rng.randi_range(1, 3)) == 1 ? 5000 : int(rng.randi_range(0, 40));
    for (int i = 0; i < n; ++i)
        s += pieces.at(int(rng.randi_range(0, pieces.size() - 1)));
    if (rng.randi_range(0, 9) == 0)
        s += QChar(0xD800); // a lone surrogate
    return s;
}

// Wraps the value 1 from the inside out, one array or object per level, without recursion. With
// depth 3 and the draws 0, 1, 0 it gives [1], then {"a": [1], "tipo": "ataque"}, then an array
// around that. The extra "tipo" makes an object level look like a duel move. Depth 0 returns the
// plain 1.
QJsonValue nested(Rng& rng, int depth) {
    QJsonValue v = QJsonValue(1);
    for (int i = 0; i < depth; ++i) {
        if (rng.randi_range(0, 1) == 0)
            v = QJsonArray{v};
        else
            v = QJsonObject{{"a", v}, {"tipo", "ataque"}};
    }
    return v;
}

// Values a player could send: plausible ones (names, codes, small numbers) and hostile ones.
QJsonValue random_value(Rng& rng, const QStringList& plausible) {
    const double inf = std::numeric_limits<double>::infinity();
    // There are 17 equally likely draws: 13 have their own case and the last four, 13 to 16, share
    // the default. So about one value in four is a plausible string. Adding a case means raising
    // the upper bound or taking a draw from the default.
    switch (rng.randi_range(0, 16)) {
    case 0:
        return QJsonValue(QJsonValue::Null);
    case 1:
        return rng.randi_range(0, 1) == 1;
    case 2:
        return double(rng.randi_range(-2, 8));
    case 3:
        return rng.randf_range(-5.0, 400.0);
    // These lie at or beyond the limits of number types. 2147483648 is one more than a signed
    // 32-bit integer holds, 4294967296 becomes 0 if cut to 32 bits, 9007199254740993 has no exact
    // double, and the last is one past the largest signed 64-bit integer. The index range 0 to 9
    // must follow the length of the list.
    case 4: {
        static const double huge[] = {1e308,         -1e308,      9007199254740993.0,
                                      2147483648.0,  -2147483649.0, 1e20,
                                      -0.0,          4294967296.0, 1e-320,
                                      9.2233720368547758e18};
        return huge[rng.randi_range(0, 9)];
    }
    // JSON text has no way to write NaN or infinity, so only a value built in memory can hold
    // them. Comparisons with NaN are false, so a range check written as "less than low or greater
    // than high" lets it through.
    case 5: {
        const double odd[] = {std::nan(""), inf, -inf};
        return odd[rng.randi_range(0, 2)];
    }
    case 6:
        return long_text(rng);
    case 7:
        return nested(rng, int(rng.randi_range(1, 120)));
    case 8:
        return QJsonArray{1, "dos", QJsonObject{}, QJsonValue::Null};
    case 9:
        return QJsonObject{{"tipo", "ataque"}, {"carta", "x"}, {"t", "hola"}};
    case 10:
        return QString();
    case 11:
        return QStringLiteral("NaN");
    // Inserting an undefined value into a QJsonObject removes the key, so as a field mutation this
    // draw deletes the field instead of changing it.
    case 12:
        return QJsonValue(QJsonValue::Undefined);
    default:
        return plausible.isEmpty() ? QJsonValue(QStringLiteral("x"))
                                   : QJsonValue(plausible.at(int(rng.randi_range(0, plausible.size() - 1))));
    }
}

// Field names used by the mutations to add or overwrite something in a message that may not expect
// it. "t" is among them, so such a mutation can also replace the message type.
const QStringList FIELDS = {"protocolo", "nombre", "id_token", "token", "modo", "jugadores",
                            "codigo", "sala", "listo", "frase", "texto", "id_jugador", "alcance",
                            "limite", "aceptar", "color", "mascota", "marco", "pose", "fondo",
                            "motivo", "detalle", "eliminar_amigo", "accion", "id", "x", "y",
                            "plaza", "asiento", "snack", "tipo", "si", "juego", "puntos",
                            "activo", "opcion", "objetivo", "posicion", "t"};

// A well-formed message of a type, with values taken from the game's current state.
QJsonObject plausible_message(Rng& rng, const QString& type, const QStringList& plausible) {
    QJsonObject m{{"t", type}};
    // Needs a list with at least one entry, as the upper bound is size - 1. plausible_values()
    // meets this through its fixed entries.
    auto pick = [&](const QStringList& from) { return from.at(int(rng.randi_range(0, from.size() - 1))); };
    // A request carries either the duel mode or a group size of 3 or 4, never both. Combinations
    // of the two arise only through the mutations.
    if (type == "crear_sala" || type == "buscar_partida") {
        if (rng.randi_range(0, 2) == 0)
            m.insert("modo", "pvp");
        else
            m.insert("jugadores", int(rng.randi_range(3, 4)));
    } else if (type == "responder") {
        m.insert("opcion", int(rng.randi_range(0, 3)));
    } else if (type == "roba") {
        m.insert("objetivo", int(rng.randi_range(0, 3)));
        m.insert("posicion", int(rng.randi_range(0, 5)));
    } else if (type == "pvp_accion") {
        // The move carries the fields of all kinds at once, whichever kind was picked, so a
        // handler that reads its field always finds one and gets as far as checking the value.
        const QStringList kinds = {"ataque", "av", "comodin", "especial", "roba_rival", "loader"};
        QJsonObject move{{"tipo", pick(kinds)}};
        move.insert("carta", pick(plausible));
        move.insert("posicion", int(rng.randi_range(0, 4)));
        move.insert("entrega", pick(plausible));
        move.insert("cartas", QJsonArray{pick(plausible), pick(plausible)});
        m.insert("accion", move);
    } else if (type == "mover" || type == "plaza_mover") {
        m.insert("x", rng.randf_range(-20.0, 400.0));
        m.insert("y", rng.randf_range(-20.0, 300.0));
    } else if (type == "chat") {
        if (rng.randi_range(0, 1) == 0)
            m.insert("frase", int(rng.randi_range(0, 9)));
        else
            m.insert("texto", pick({"hola", "gg", "mi correo es a@b.cl", "", "   "}));
    } else if (type == "listo") {
        m.insert("listo", rng.randi_range(0, 1) == 1);
    } else {
        // Message types without a branch of their own, the unknown ones included, get each of
        // these fields by chance. Some therefore arrive complete, some lack what they need and
        // some carry fields that do not concern them.
        for (const char* key : {"nombre", "codigo", "id_jugador", "id", "sala", "juego"})
            if (rng.randi_range(0, 2) == 0)
                m.insert(QString::fromLatin1(key), pick(plausible));
        if (rng.randi_range(0, 2) == 0)
            m.insert("puntos", int(rng.randi_range(0, 5000)));
        if (rng.randi_range(0, 3) == 0)
            m.insert("plaza", int(rng.randi_range(0, 3)));
        if (rng.randi_range(0, 3) == 0)
            m.insert("asiento", int(rng.randi_range(-1, 12)));
    }
    return m;
}

// A plausible message, then one to three mutations: a field dropped, retyped, made extreme or
// added; sometimes the type itself is garbled or the whole value is not an object.
QJsonValue fuzz_message(Rng& rng, const QStringList& types, const QStringList& plausible) {
    const QString type = types.at(int(rng.randi_range(0, types.size() - 1)));
    QJsonObject m = plausible_message(rng, type, plausible);
    // A draw of 0 sends the plausible message as it is, so that some of the stream is accepted and
    // really moves the lobby to new states.
    const int mutations = int(rng.randi_range(0, 3));
    for (int i = 0; i < mutations; ++i) {
        // Read again in each round, since an earlier mutation may have added or removed fields.
        const QStringList keys = m.keys();
        switch (rng.randi_range(0, 9)) {
        case 0:
            // Any field may go, "t" included, but the last one left is kept.
            if (keys.size() > 1)
                m.remove(keys.at(int(rng.randi_range(0, keys.size() - 1))));
            break;
        case 1:
        case 2:
        case 3: {
            const QString key = keys.at(int(rng.randi_range(0, keys.size() - 1)));
            // A pick of "t" is skipped here, so retyping fields leaves the type intact and the
            // message still gets to the checks of its own handler.
            if (key != "t")
                m.insert(key, random_value(rng, plausible));
            break;
        }
        case 4:
        case 5:
            m.insert(FIELDS.at(int(rng.randi_range(0, FIELDS.size() - 1))), random_value(rng, plausible));
            break;
        case 6:
            // Reaches inside a duel move, whose fields the other mutations cannot touch because
            // they work on the top level. toObject() returns a copy, so the changed move has to be
            // inserted again to take effect.
            if (m.value("accion").isObject()) {
                QJsonObject move = m.value("accion").toObject();
                move.insert(FIELDS.at(int(rng.randi_range(0, FIELDS.size() - 1))),
                            random_value(rng, plausible));
                m.insert("accion", move);
            }
            break;
        case 7:
            // Rare on purpose: a draw of 7 comes once in ten and then passes once in four, so
            // about one mutation in 40 garbles the type this way. More would leave few messages
            // that get past the dispatch.
            if (rng.randi_range(0, 3) == 0)
                m.insert("t", random_value(rng, plausible));
            break;
        case 8:
            // Gives up the whole message for a bare value and skips the remaining mutations. It
            // happens in about one mutation in 60.
            if (rng.randi_range(0, 5) == 0)
                return random_value(rng, plausible);
            break;
        default:
            m.insert(QStringLiteral("extra_%1").arg(i), nested(rng, 3));
        }
    }
    return m;
}

// Names, codes and ids the fuzzer may aim at: the players', the rooms', cards in a duel hand.
QStringList plausible_values(LobbyFixture& f) {
    // Collected anew for each message because room codes, names, tokens and hands change as the
    // stream runs. The fixed entries also keep the result from ever being empty, on which pick()
    // relies.
    QStringList out = {"Ana", "Beto", "ZV-AAAAAA", "pvp", "educativo", "global", "nacional",
                       "verde", "azul:gorro", "CL", "XX", "navidad", "atrapa", "come_datos"};
    for (int c : PLAYERS) {
        const LobbyServer::Peer* p = f.lobby().peer(c);
        if (p == nullptr)
            continue;
        out << p->name << p->player_id << p->token;
        if (!p->room.isEmpty())
            out << p->room;
        // Where there is no hand, toArray() gives an empty array and the loop adds nothing, so no
        // test of the phase is needed here.
        for (const QJsonValue& card : f.h.last(c, "estado_pvp").value("mano").toArray())
            out << card.toObject().value("malware").toString();
    }
    // Removes the blanks left by absent names, ids or card fields, so that a plausible pick is
    // never empty by accident; random_value() has its own draw for the empty text.
    out.removeAll(QString());
    return out;
}

} // namespace

// ---- envelope faults ----

namespace {
// One bad message, who sends it and the single error code it must get. The name is used only in
// failure texts, so it should identify the case on its own.
struct EnvelopeCase {
    QString name;
    int connection;
    QJsonValue message;
    QString code;
};

QList<EnvelopeCase> envelope_cases() {
    // Each of these goes out from a greeted player and from a connection without a hello, with the
    // same code expected. That fixes the order of checks: the shape of a message is judged before
    // the greeting is asked for.
    const QList<QPair<const char*, QJsonValue>> malformed = {
        {"not json", QJsonValue(QJsonValue::Undefined)},
        {"null", QJsonValue(QJsonValue::Null)},
        {"array", QJsonArray{QJsonObject{{"t", "latido"}}}},
        {"number", 12},
        {"text", "latido"},
        {"t missing", QJsonObject{{"tipo", "latido"}}},
        {"t number", QJsonObject{{"t", 5}}},
        {"t object", QJsonObject{{"t", QJsonObject{{"t", "latido"}}}}},
        {"t array", QJsonObject{{"t", QJsonArray{"latido"}}}},
        {"t null", QJsonObject{{"t", QJsonValue::Null}}},
    };
    // These are well formed, with text as their type, so they get as far as the lookup of the
    // type. Capitals and a trailing blank show that the match is exact. They are sent only from
    // player 1, since before a hello an unknown type is answered with falta_hola, as the list
    // below expects.
    const QList<QPair<const char*, QJsonValue>> unknown = {
        {"unknown type", QJsonObject{{"t", "borrar_todo"}}},
        {"empty type", QJsonObject{{"t", ""}}},
        {"type in capitals", QJsonObject{{"t", "LATIDO"}}},
        {"type with blank", QJsonObject{{"t", "latido "}}},
        {"long type", QJsonObject{{"t", QString(5000, 'x')}}},
        {"error type", QJsonObject{{"t", "error"}, {"codigo", "x"}}},
    };
    QList<EnvelopeCase> out;
    for (const auto& [name, value] : malformed) {
        out.append({QString::fromLatin1(name), 1, value, "mensaje_invalido"});
        out.append({QStringLiteral("%1 before hello").arg(name), NOT_GREETED, value, "mensaje_invalido"});
    }
    for (const auto& [name, value] : unknown)
        out.append({QString::fromLatin1(name), 1, value, "mensaje_invalido"});
    // Before the greeting, also while the sign-in check runs, only "hola" is dispatched.
    for (const char* type : {"buscar_partida", "plaza_entrar", "comprar", "pvp_accion",
                             "responder", "borrar_todo"}) {
        out.append({QStringLiteral("before hello %1").arg(type), NOT_GREETED,
                    QJsonObject{{"t", type}}, "falta_hola"});
        out.append({QStringLiteral("verifying %1").arg(type), VERIFYING, QJsonObject{{"t", type}},
                    "falta_hola"});
    }
    // A connection waiting for its sign-in check is in between: its first hello counts, so a
    // second one is refused as a repeat, while other types are still refused for want of a
    // greeting.
    out.append({"hola while verifying", VERIFYING, QJsonObject{{"t", "hola"}, {"protocolo", 12}},
                "ya_saludo"});
    out.append({"hola again", 1,
                QJsonObject{{"t", "hola"}, {"protocolo", 12}, {"id_token", "x"}}, "ya_saludo"});
    return out;
}
} // namespace

void TestLobbyFuzz::envelope_faults_get_their_error_in_every_phase_data() {
    QTest::addColumn<QString>("phase");
    for (const QString& phase : PHASES)
        QTest::newRow(qPrintable(phase)) << phase;
}

// Each fault in turn on one lobby in the phase: each gets exactly its error, nobody else hears
// of it and nothing moves.
void TestLobbyFuzz::envelope_faults_get_their_error_in_every_phase() {
    QFETCH(QString, phase);
    // A single lobby serves the whole list, so a case that changed something would also disturb
    // those after it. For that reason the standing is compared after each message and not just at
    // the end.
    LobbyFixture f(11, true);
    enter_phase(f, phase);
    QVERIFY2(in_phase(f, phase), qPrintable(phase));
    const QList<EnvelopeCase> cases = envelope_cases();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const EnvelopeCase& c = cases.at(i);
        // Under the rate limit, without a tick (nothing else may happen meanwhile).
        if (i % 20 == 19)
            f.h.pass_time(1.0);
        // Player 1 is recorded as well as the sender, because a message from connection 9 or 10
        // must not move the player who is in the phase. The snapshots come before the send, and
        // clearing the record leaves only what this message caused.
        const QString before = standing(f, c.connection);
        const QString before_first = standing(f, 1);
        const int room_count = f.lobby().room_count();
        f.h.clear_sent();

        f.h.send_value(c.connection, c.message);

        const QList<QJsonObject> got = f.h.sent(c.connection);
        // Exactly one message, so neither silence nor an error followed by a second reply passes.
        // The size is checked before first() is read, which needs a non-empty list.
        QVERIFY2(got.size() == 1, qPrintable(c.name));
        QCOMPARE(got.first().value("t").toString(), QStringLiteral("error"));
        QVERIFY2(got.first().value("codigo").toString() == c.code,
                 qPrintable(c.name + ": " + got.first().value("codigo").toString()));
        QVERIFY2(!f.h.closed(c.connection), qPrintable(c.name));
        QVERIFY2(standing(f, c.connection) == before, qPrintable(c.name));
        QVERIFY2(standing(f, 1) == before_first, qPrintable(c.name));
        QCOMPARE(f.lobby().room_count(), room_count);
        // The bystanders are players 1 to 4 without the sender; for cases sent by connection 9 or
        // 10 all four must have received nothing.
        for (int other : PLAYERS)
            if (other != c.connection)
                QVERIFY2(f.h.sent(other).isEmpty(), qPrintable(c.name));
    }
}

// ---- field faults: known types with fields of the wrong kind ----

void TestLobbyFuzz::field_faults_get_their_error_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<QStringList>("codes");
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const QList<QPair<const char*, QJsonValue>> bad_numbers = {
        {"missing", QJsonValue(QJsonValue::Undefined)},
        {"text", "10"},
        {"null", QJsonValue(QJsonValue::Null)},
        {"nan", nan},
        {"infinity", inf},
        {"minus infinity", -inf},
        {"array", QJsonArray{1, 2}},
        {"object", QJsonObject{{"x", 1}}},
        {"bool", true},
    };
    // Each row spoils one coordinate and keeps the other at a valid 10, in the phase where that
    // kind of move is normally allowed: "mover" in a room and "plaza_mover" in the plaza. The
    // error can then only come from the spoiled field. The undefined entry is expressed by leaving
    // the field out.
    for (const auto& [name, value] : bad_numbers) {
        for (const char* type : {"mover", "plaza_mover"}) {
            QJsonObject bad_x{{"t", type}, {"y", 10}};
            QJsonObject bad_y{{"t", type}, {"x", 10}};
            if (!value.isUndefined()) {
                bad_x.insert("x", value);
                bad_y.insert("y", value);
            }
            const QString phase = QString::fromLatin1(type) == "mover" ? "en_sala" : "plaza";
            QTest::addRow("%s x %s", type, name) << phase << bad_x << QStringList{"mensaje_invalido"};
            QTest::addRow("%s y %s", type, name) << phase << bad_y << QStringList{"mensaje_invalido"};
        }
        // An object is the right kind for "accion", so that entry would fail for its contents and
        // not for its kind. It is left out here, and the unknown move further down covers such
        // contents.
        if (!value.isObject()) {
            QJsonObject move{{"t", "pvp_accion"}};
            if (!value.isUndefined())
                move.insert("accion", value);
            QTest::addRow("pvp_accion accion %s", name) << "duelo" << move << QStringList{"mensaje_invalido"};
        }
    }
    // The valid group sizes are 3 and 4. The last two would turn into one if cut to 32 bits:
    // 4294967299 is 2^32 + 3 and -4294967293 is -2^32 + 3, so both would become 3. The range
    // therefore has to be checked on the number as received, before any conversion to int.
    for (const QJsonValue& size : {QJsonValue(5), QJsonValue(2), QJsonValue(-3), QJsonValue(3.5),
                                   QJsonValue(1e308), QJsonValue(-1e308), QJsonValue(4294967299.0),
                                   QJsonValue(-4294967293.0)}) {
        const QString label = QString::number(size.toDouble(), 'g', 6);
        for (const char* type : {"crear_sala", "buscar_partida"})
            QTest::addRow("%s jugadores %s", type, qPrintable(label))
                << "saludado" << QJsonObject{{"t", type}, {"jugadores", size}}
                << QStringList{"tamano_invalido"};
    }
    for (const QJsonValue& id : {QJsonValue("no_existe"), QJsonValue(""), QJsonValue(1e308),
                                 QJsonValue(QString(3000, 'z')), QJsonValue(QJsonArray{})})
        QTest::addRow("sello %s", qPrintable(id.toString().left(10)))
            << "en_sala" << QJsonObject{{"t", "sello"}, {"id", id}} << QStringList{"mensaje_invalido"};
    // The huge "limite" comes along in each row, and still the reply must be the one error.
    for (const QJsonValue& scope : {QJsonValue("universo"), QJsonValue(7), QJsonValue(QJsonObject{})})
        QTest::addRow("ranking alcance %s", qPrintable(scope.toVariant().toString()))
            << "saludado" << QJsonObject{{"t", "ranking"}, {"alcance", scope}, {"limite", 1e308}}
            << QStringList{"mensaje_invalido"};
    // The last text holds a single zero-width space: it has a length of 1 but shows nothing, so a
    // plain test for an empty string would not catch it.
    for (const QJsonValue& text : {QJsonValue(""), QJsonValue("   "), QJsonValue(QJsonValue::Null),
                                   QJsonValue(QString(QChar(0x200B)))})
        QTest::addRow("plaza chat empty %s", qPrintable(text.toString()))
            << "plaza" << QJsonObject{{"t", "chat"}, {"texto", text}} << QStringList{"mensaje_invalido"};
    // Trivia answers out of range or not whole: the engine refuses (a turn not one's own is
    // refused as such).
    for (const QJsonValue& option : {QJsonValue(2.5), QJsonValue("2"), QJsonValue(-1), QJsonValue(9),
                                     QJsonValue(1e308), QJsonValue(nan), QJsonValue(4294967296.0),
                                     QJsonValue(4294967297.0), QJsonValue(-4294967294.0)})
        QTest::addRow("responder %s", qPrintable(option.toVariant().toString()))
            << "trivia" << QJsonObject{{"t", "responder"}, {"opcion", option}}
            << QStringList{"opcion_invalida", "no_es_tu_turno", "fase_incorrecta"};
    // A seat number past 32 bits is not seat 1.
    for (const QJsonValue& seat : {QJsonValue(4294967297.0), QJsonValue(-4294967295.0), QJsonValue(1e300)})
        QTest::addRow("plaza_sentarse %s", qPrintable(QString::number(seat.toDouble(), 'g', 12)))
            << "plaza" << QJsonObject{{"t", "plaza_sentarse"}, {"asiento", seat}}
            << QStringList{"mensaje_invalido"};
    // None of these carries its fields, and "responder" lacks its option, yet the expected answer
    // is that there is no match. Whether a match exists is thus decided before the fields are
    // looked at.
    for (const char* type : {"ayuda", "alto", "roba", "confirmar", "cancelar_accion", "responder"})
        QTest::addRow("%s outside a match", type)
            << "plaza" << QJsonObject{{"t", type}} << QStringList{"sin_partida"};
    // A match is running here, but not a duel. For a duel move that counts as having no match, so
    // the room's kind matters and not only that something is being played.
    QTest::addRow("pvp_accion outside a duel")
        << "trivia" << QJsonObject{{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "av"}}}}
        << QStringList{"sin_partida"};
    QTest::addRow("pvp_accion unknown kind")
        << "duelo" << QJsonObject{{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "borrar"}}}}
        << QStringList{"accion_invalida"};
    // No hand holds a card of this name. Either code is accepted, since the test asks only that
    // the move is refused with a fitting reason.
    QTest::addRow("pvp_accion card not held")
        << "duelo"
        << QJsonObject{{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "ataque"}, {"carta", QString(4000, 'k')}}}}
        << QStringList{"carta_invalida", "accion_invalida"};
}

void TestLobbyFuzz::field_faults_get_their_error() {
    QFETCH(QString, phase);
    QFETCH(QJsonObject, message);
    QFETCH(QStringList, codes);
    // A new lobby for each row, so the rate limit and the effects of earlier rows play no part
    // here, unlike in the envelope test.
    LobbyFixture f(12, true);
    enter_phase(f, phase);
    QVERIFY2(in_phase(f, phase), qPrintable(phase));
    const QString before = standing(f, 1);
    f.h.clear_sent();

    f.h.send(1, message);

    const QStringList errors = f.h.errors(1);
    QCOMPARE(errors.size(), 1);
    // Some rows list several codes because the first check to refuse depends on the state, such as
    // whose turn it is. Any one of them will do, but there must be just one error, and the next
    // line makes sure nothing else was sent along with it.
    QVERIFY2(codes.contains(errors.first()), qPrintable(errors.first()));
    QCOMPARE(f.h.sent(1).size(), 1);
    QCOMPARE(standing(f, 1), before);
    QVERIFY(!f.h.closed(1));
}

// A sign-in answer that arrives again (or late, for a check no longer awaited) must not greet
// the connection a second time: here it would seat it twice in its own loading room.
void TestLobbyFuzz::a_repeated_sign_in_answer_changes_nothing() {
    LobbyFixture f(13, true);
    enter_phase(f, "cargando");
    // Player 3 drops while the room is still loading and comes back on connection 30. Having the
    // same account, it is expected to take its place in that room again.
    f.lobby().on_disconnect(3);
    f.h.connect(30);
    f.h.hello_token(30, "tok-3");
    // The callback is copied out before its entry is removed, because the entry and what it holds
    // are gone after removeLast(). From here on the test alone decides when and how often the
    // answer arrives.
    const LobbyServer::VerifyDone done = f.h.verifications.last().done;
    f.h.verifications.removeLast();
    LobbyServer::VerifyResult as_three;
    as_three.ok = true;
    as_three.uid = "uid-3";
    as_three.nombre = "Caro";
    done(as_three);
    QVERIFY(f.room(30) != nullptr);
    QCOMPARE(f.room(30)->members.count(30), 1);
    f.h.clear_sent();

    // First the same answer again, then one for another account. The first could seat the
    // connection twice, the second could turn it into player 4 while it sits in player 3's place.
    // Both must pass without a reply, and the uid must remain uid-3.
    done(as_three);
    LobbyServer::VerifyResult as_four = as_three;
    as_four.uid = "uid-4";
    done(as_four);

    QVERIFY(f.h.sent(30).isEmpty());
    QCOMPARE(f.lobby().peer(30)->uid, QStringLiteral("uid-3"));
    QCOMPARE(f.room(30)->members.count(30), 1);
    // Connection 3 is gone and 30 stands in its place, so the list names the four connections that
    // now hold the players.
    QVERIFY2(broken_invariant(f, {1, 2, 4, 30}).isEmpty(), qPrintable(broken_invariant(f, {1, 2, 4, 30})));
}

// ---- random and mutated streams ----

void TestLobbyFuzz::random_messages_keep_the_lobby_consistent_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("seed");
    // Eight phases with two seeds give 16 rows of 150 steps, which is 2400 messages. The seed is
    // part of the row name, so one failing stream can be run again by itself.
    for (const QString& phase : PHASES)
        for (int seed : {1, 2})
            QTest::addRow("%s/%d", qPrintable(phase), seed) << phase << seed;
}

void TestLobbyFuzz::random_messages_keep_the_lobby_consistent() {
    QFETCH(QString, phase);
    QFETCH(int, seed);
    constexpr int STEPS = 150;
    LobbyFixture f(seed, true);
    enter_phase(f, phase);
    QVERIFY2(in_phase(f, phase), qPrintable(phase));
    // The seed is mixed with the length of the phase name: "saludado" with seed 1 gives 7919 + 8 =
    // 7927. Nothing here depends on the clock, so a row draws the same numbers on each run.
    Rng rng = Rng::from_seed(seed * 7919 + phase.size());
    QStringList types = LobbyServer::handlers().keys();
    // Sorted so that an index drawn from the generator means the same type on each run, whatever
    // order the handler table returns its keys in. The extra types are appended afterwards, in a
    // fixed order too.
    types.sort();
    types << "mapa_jugadores" << "borrar_todo" << "" << "hola";
    const QList<int> everyone = {1, 2, 3, 4, NOT_GREETED, VERIFYING};

    for (int step = 0; step < STEPS; ++step) {
        // Mostly player 1, the one in the phase; the others stir the same rooms.
        const int sender = rng.randi_range(0, 3) != 0 ? 1 : everyone.at(int(rng.randi_range(1, 5)));
        const QJsonValue message = fuzz_message(rng, types, plausible_values(f));
        // Seats are noted before the send because the message may take a player out of its room;
        // bad_reply() needs the old seat to judge the last view sent to it.
        QHash<int, int> seats;
        for (int c : everyone)
            seats.insert(c, f.seat(c));
        f.h.send_value(sender, message);
        // Checked right after the message and before time moves, so that a failure here points to
        // this message and not to a timer or a reconnect.
        const QString why = broken_invariant(f, everyone);
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3 after %4")
                                               .arg(step)
                                               .arg(sender)
                                               .arg(why, QString::fromUtf8(QJsonDocument(QJsonObject{{"m", message}}).toJson(QJsonDocument::Compact)).left(300))));
        // Time moves on (under the rate limit) and sometimes a player drops and comes back.
        if (step % 4 == 3)
            f.h.advance(rng.randi_range(0, 9) == 0 ? 6.0 : 0.2, 0.1);
        // Happens in about one step in 41, and only to players 2 to 4, so player 1 keeps its
        // connection. The player signs in on the same connection number with the same account but
        // a new name, which mixes returning to a held place with a change of name.
        if (rng.randi_range(0, 40) == 0) {
            const int c = int(rng.randi_range(2, 4));
            f.lobby().on_disconnect(c);
            f.greet_verified(c, QStringLiteral("uid-%1").arg(c), QStringLiteral("Vuelve%1").arg(c));
        }
        // The second check covers what the passing of time and the reconnect did; its text says
        // "after step" to tell it from the first.
        const QString why_after = broken_invariant(f, everyone);
        QVERIFY2(why_after.isEmpty(), qPrintable(QStringLiteral("after step %1: %2").arg(step).arg(why_after)));
        // What everyone got during the step and the time after it.
        for (int c : everyone) {
            const QString bad = bad_reply(f, c, f.h.sent(c), seats.value(c));
            QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("step %1 to %2: %3").arg(step).arg(c).arg(bad)));
        }
        // Cleared only after the replies are judged, so each message is checked once and against
        // the seats of its own step.
        f.h.clear_sent();
    }
}

// The test needs no window, so it runs on a QCoreApplication. The class with Q_OBJECT is declared
// in this .cpp file, so the generated .moc has to be included at its end for the slots to be found
// and linked.
QTEST_GUILESS_MAIN(TestLobbyFuzz)
#include "tst_lobby_fuzz.moc"
