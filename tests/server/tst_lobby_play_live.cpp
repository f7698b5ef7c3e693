/*
 * Plays complete matches over real WebSocket connections against one server process that all the
 * tests share. `signed_in` creates an account in the emulator and greets the server; `pump` then
 * runs the event loop, records each player's messages and passes them to a callback that answers
 * like a client would. The tests end by reading the recorded logs: profiles, final events, error
 * codes and a search for data that belonged to another seat. Time is real here, so each wait has a
 * limit in milliseconds.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/question_bank.h"
#include "server/support/auth_emulator.h"
#include "server/support/lobby_fixture.h"
#include "server/support/server_process.h"
#include "server/support/ws_test_client.h"

// Whole matches against the real server process and the Auth emulator, played by scripted
// clients. Every message each client receives is checked for another seat's options, answer
// or hand. The long waits (computer fill, public wait, loading limit, withdrawal) are covered
// with a fake clock in the in-process lobby tests; here each path ends as soon as it can.
class TestLobbyPlayLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void private_trivia_room_to_the_results_with_a_resume();
    void private_duel_to_its_end();
    void four_seat_search_gets_computer_players();
    void cleanupTestCase();

private:
    // Shared by all the tests from `initTestCase` to `cleanupTestCase`. Accounts therefore outlive
    // a test, and each test signs up under tags of its own; the checks for exactly one match
    // played depend on that.
    ServerProcess _server;
};

namespace {

// A scripted client with what it has learned so far. `seat` stays -1 until a state message names
// it, and `handled` counts how many of the client's messages `pump` has already passed on.
struct Player {
    std::unique_ptr<WsTestClient> client;
    auth_emulator::User user;
    QString token;
    int seat = -1;
    int handled = 0;
    // Every message received on this player's connections, in order.
    QList<QJsonObject> log;
};

// Gives nullptr as soon as one step fails, so callers must check the result before using it. The
// sign-up comes first because the hello needs its identity token; the server's own token is kept
// for resuming later.
std::unique_ptr<Player> signed_in(int port, const QString& tag, const QString& name) {
    auto p = std::make_unique<Player>();
    const auto user = auth_emulator::sign_up(tag, name);
    if (!user)
        return nullptr;
    p->user = *user;
    p->client = std::make_unique<WsTestClient>();
    if (!p->client->connect_to_port(port))
        return nullptr;
    const auto welcome = p->client->hello(user->id_token);
    if (!welcome)
        return nullptr;
    p->token = welcome->value("token").toString();
    return p;
}

// Spins the event loop and hands each player's new messages to `on_message` until `done`
// answers true; false on time-out.
bool pump(const QList<Player*>& players,
          const std::function<void(Player&, const QJsonObject&)>& on_message,
          const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        // All the clients live in this thread, so spinning the loop through the first one delivers
        // messages for the others as well. The list must not be empty.
        players.first()->client->settle(5);
        for (Player* p : players) {
            const QList<QJsonObject>& all = p->client->messages();
            while (p->handled < all.size()) {
                // The counter moves before the callback runs, so a message is handed over once.
                // The list is held by reference and its size read again each time, which picks up
                // messages that arrive meanwhile.
                const QJsonObject m = all.at(p->handled++);
                p->log.append(m);
                // The seat is updated before the callback sees the message. A state without
                // "tu_asiento" sets it back to -1.
                if (m.value("t") == "estado" || m.value("t") == "estado_pvp")
                    p->seat = m.value("tu_asiento").toInt(-1);
                on_message(*p, m);
            }
        }
    }
    return true;
}

// Compares normalized texts, since an entry can have several correct definitions and any of them
// may be the one offered. If none matches it answers 0, a legal choice that keeps the match
// moving.
int right_option(const QuestionBank& bank, const QJsonObject& question) {
    const BankEntry& entry = bank.entry_for(question.value("malware").toString());
    const QJsonArray options = question.value("opciones").toArray();
    for (int i = 0; i < options.size(); ++i)
        for (const BankDefinition& d : entry.correctas)
            if (QuestionBank::normalize(d.texto) ==
                QuestionBank::normalize(options.at(i).toString()))
                return i;
    return 0;
}

// Checks the logs once play is over, so messages that came before a player's seat was known are
// also judged against the seat found later. Returns the first leak together with its message, or
// an empty string.
QString leaks(const QList<Player*>& players) {
    for (const Player* p : players)
        for (const QJsonObject& m : p->log) {
            const QString leak = LobbyFixture::leak_in(m, p->seat);
            if (!leak.isEmpty())
                return leak + ": " +
                       QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
        }
    return {};
}

// Waits until the host's room snapshot says the room can start (other clients' joins travel on
// their own connections).
bool wait_startable(WsTestClient& host) {
    // Each pass waits for another snapshot, because the first ones may show guests who have not
    // joined or are not ready. The loop ends with false when no further snapshot arrives in time.
    for (auto room = host.wait_for("sala"); room; room = host.wait_for("sala"))
        if (room->value("puede_iniciar").toBool())
            return true;
    return false;
}

// With no `kind` given, the message type alone decides; otherwise "tipo" must match too.
bool has(const Player& p, const QString& type, const QString& kind = {}) {
    for (const QJsonObject& m : p.log)
        if (m.value("t") == type && (kind.isEmpty() || m.value("tipo") == kind))
            return true;
    return false;
}

} // namespace

// Checks what the tests need before any of them runs. When this function fails, Qt Test skips the
// test functions, so a missing emulator or binary gives one clear message.
void TestLobbyPlayLive::initTestCase() {
    QVERIFY2(!auth_emulator::host().isEmpty(),
             "FIREBASE_AUTH_EMULATOR_HOST is not set: run through ./test.sh (tools/services.sh)");
    QVERIFY2(QFile::exists(ServerProcess::binary_path()),
             "zentavo-server is not built: build the whole tree first");
    QVERIFY2(LobbyFixture::packaged_bank().is_valid(), "the packaged bank does not load");
    QVERIFY2(_server.start(), qPrintable(_server.log()));
}

void TestLobbyPlayLive::private_trivia_room_to_the_results_with_a_resume() {
    // The clients look up the right answers in the packaged question bank, which has to hold the
    // questions the server asks.
    const QuestionBank& bank = LobbyFixture::packaged_bank();
    auto ana = signed_in(_server.port(), "trivia-ana", "Ana");
    auto beto = signed_in(_server.port(), "trivia-beto", "Beto");
    auto caro = signed_in(_server.port(), "trivia-caro", "Caro");
    QVERIFY(ana && beto && caro);
    const QList<Player*> all{ana.get(), beto.get(), caro.get()};

    ana->client->send({{"t", "crear_sala"}, {"jugadores", 3}});
    const auto created = ana->client->wait_for("sala");
    QVERIFY(created);
    const QString code = created->value("codigo").toString();
    for (Player* p : {beto.get(), caro.get()}) {
        // The code is sent in lower case with a trailing space on purpose: the server must accept
        // it as a person might type it.
        p->client->send({{"t", "unirse_sala"}, {"codigo", code.toLower() + " "}});
        p->client->send({{"t", "listo"}});
    }
    // Out of turn before the start: nothing to play yet.
    beto->client->send({{"t", "responder"}, {"opcion", 0}});
    QVERIFY(beto->client->wait_error("sin_partida"));
    QVERIFY(wait_startable(*ana->client));
    ana->client->send({{"t", "iniciar"}});

    int answered = 0;
    bool resumed = false;
    bool out_of_turn_checked = false;
    // Holds the first Caro after she is replaced. Her object must live on, because `all` keeps a
    // plain pointer to it and its log is searched for leaks at the end.
    std::unique_ptr<Player> caro_gone;
    auto on_message = [&](Player& p, const QJsonObject& m) {
        // Loading snapshots repeat as the seats report in. A client answers only while its own
        // seat is still unloaded, and finds that seat by the "yo" mark.
        if (m.value("t") == "cargando" && !m.value("todos_listos").toBool() &&
            m.value("jugadores").toArray().size() == 3) {
            bool mine_loaded = false;
            for (const QJsonValue& s : m.value("jugadores").toArray())
                if (s.toObject().value("yo").toBool())
                    mine_loaded = s.toObject().value("listo").toBool();
            if (!mine_loaded)
                p.client->send({{"t", "cargado"}});
        }
        if (m.value("t") == "evento" && m.value("tipo") == "turno") {
            const QJsonObject question = m.value("pregunta").toObject();
            // The turn event reaches everybody, but the options come only with the copy for the
            // seat that has to answer. Their presence is how the script knows whose turn it is.
            if (!question.contains("opciones"))
                return;
            if (!out_of_turn_checked) {
                // Another seat answering now is refused and changes nothing.
                out_of_turn_checked = true;
                Player* other = &p == ana.get() ? beto.get() : ana.get();
                other->client->send({{"t", "responder"}, {"opcion", 0}});
            }
            p.client->send({{"t", "responder"}, {"opcion", right_option(bank, question)}});
            ++answered;
        }
    };
    auto ended = [&] {
        for (const Player* p : all)
            if (!has(*p, "perfil"))
                return false;
        return true;
    };
    // Play a few turns, then drop Caro's connection and come back with the resume token.
    QVERIFY2(pump(
                 all, on_message, [&] { return answered >= 4 || ended(); }, 30000),
             qPrintable(_server.log()));
    // Four answers must not be enough to finish the match, or there would be nothing left to
    // resume.
    QVERIFY(!ended());
    const int seat = caro->seat;
    QVERIFY(seat >= 0);
    caro->client->close();
    // Gives the closing 200 ms to travel before the new connection asks for the seat.
    caro->client->settle(200);
    caro_gone = std::move(caro);
    caro = std::make_unique<Player>();
    caro->user = caro_gone->user;
    caro->client = std::make_unique<WsTestClient>();
    QVERIFY(caro->client->connect_to_port(_server.port()));
    // Written out by hand because this hello carries two tokens: the identity token proves the
    // account, and the resume token points to the interrupted session.
    caro->client->send({{"t", "hola"},
                        {"protocolo", 12},
                        {"id_token", caro->user.id_token},
                        {"token", caro_gone->token}});
    const auto back = caro->client->wait_for("bienvenida", 10000);
    QVERIFY(back);
    QCOMPARE(back->value("reconectado").toBool(), true);
    // Resuming keeps the old token instead of issuing another, and the state that follows must
    // show the seat she had before.
    QCOMPARE(back->value("token").toString(), caro_gone->token);
    const auto state = caro->client->wait_for("estado");
    QVERIFY(state);
    QCOMPARE(state->value("tu_asiento").toInt(), seat);
    resumed = true;
    // A fresh list is needed: `all` still points to the closed Caro, who will not receive the
    // final profile, so waiting on it would run into the time limit.
    const QList<Player*> now{ana.get(), beto.get(), caro.get()};
    QVERIFY2(pump(
                 now, on_message,
                 [&] {
                     for (const Player* p : now)
                         if (!has(*p, "perfil"))
                             return false;
                     return true;
                 },
                 40000),
             qPrintable(QStringLiteral("answered %1").arg(answered)));
    QVERIFY(resumed);
    // Ana was told about the change in Caro's connection.
    QVERIFY(has(*ana, "evento", "conexion"));
    QStringList codes;
    for (const Player* p : now)
        for (const QJsonObject& m : p->log)
            if (m.value("t") == "error")
                codes.append(m.value("codigo").toString());
    // The deliberate answer out of turn must have been refused. Besides that code, only the one
    // from before the start is tolerated, so a scripted move rejected for some other reason fails
    // the test.
    QVERIFY2(codes.contains("no_es_tu_turno"), qPrintable(codes.join(',')));
    for (const QString& c : codes)
        QVERIFY2(c == "no_es_tu_turno" || c == "sin_partida", qPrintable(c));
    // Every account shows the result; the room waits again.
    for (Player* p : now) {
        pump(
            now, [](Player&, const QJsonObject&) {}, [&] { return has(*p, "sala"); }, 3000);
        QJsonObject perfil;
        // Runs through the whole log without stopping, so the latest profile is the one checked.
        for (const QJsonObject& m : p->log)
            if (m.value("t") == "perfil")
                perfil = m;
        QCOMPARE(perfil.value("perfil").toObject().value("partidas").toInt(), 1);
        // A private match counts as played but does not touch ranking points, so the field is
        // absent rather than 0.
        QVERIFY(!perfil.contains("cambio_pr"));
        QVERIFY(has(*p, "evento", "fin"));
    }
    // The first connection's messages count too.
    const QString leak = leaks({ana.get(), beto.get(), caro.get(), caro_gone.get()});
    QVERIFY2(leak.isEmpty(), qPrintable(leak));
}

void TestLobbyPlayLive::private_duel_to_its_end() {
    auto ana = signed_in(_server.port(), "duel-ana", "Ana");
    auto beto = signed_in(_server.port(), "duel-beto", "Beto");
    QVERIFY(ana && beto);
    const QList<Player*> all{ana.get(), beto.get()};
    ana->client->send({{"t", "crear_sala"}, {"modo", "pvp"}});
    const auto created = ana->client->wait_for("sala");
    QVERIFY(created);
    beto->client->send({{"t", "unirse_sala"}, {"codigo", created->value("codigo")}});
    beto->client->send({{"t", "listo"}});
    QVERIFY(wait_startable(*ana->client));
    ana->client->send({{"t", "iniciar"}});

    // Per player: the moves still to try this round, in order.
    QHash<Player*, QList<QJsonObject>> tries;
    // Last round each player acted in. An unknown player reads as 0, which differs from the first
    // round's number and lets it through.
    QHash<Player*, int> round_tried;
    auto on_message = [&](Player& p, const QJsonObject& m) {
        const QString t = m.value("t").toString();
        if (t == "cargando" && !m.value("todos_listos").toBool()) {
            for (const QJsonValue& s : m.value("jugadores").toArray())
                if (s.toObject().value("yo").toBool() && !s.toObject().value("listo").toBool())
                    p.client->send({{"t", "cargado"}});
        }
        // The state can arrive several times in one round. The plan is made once per round, and
        // only while the player is choosing and has not confirmed.
        if (t == "estado_pvp" && m.value("fase") == "choosing" &&
            !m.value("confirmaste").toBool() &&
            round_tried.value(&p, 0) != m.value("ronda").toInt()) {
            round_tried[&p] = m.value("ronda").toInt();
            // The plan starts with an attack for each card in hand and ends with the fallbacks. A
            // hand of three gives 3 attacks, 2 moves without cards and 2 x 2 with the first or
            // last card: 9 in all, of which one is sent now and 8 are kept.
            QList<QJsonObject> moves;
            for (const QJsonValue& card : m.value("mano").toArray())
                moves.append({{"tipo", "ataque"}, {"carta", card.toObject().value("malware")}});
            // Fallbacks for rounds where attacks are off or the card is blocked.
            const QJsonArray hand = m.value("mano").toArray();
            // An empty hand gives null values instead of reading past the end; the moves that need
            // no card can still be tried.
            const QJsonValue first =
                hand.isEmpty() ? QJsonValue() : hand.first().toObject().value("malware");
            const QJsonValue last =
                hand.isEmpty() ? QJsonValue() : hand.last().toObject().value("malware");
            moves.append({{"tipo", "av"}});
            moves.append({{"tipo", "comodin"}});
            for (const QJsonValue& card : {first, last}) {
                moves.append({{"tipo", "especial"}, {"cartas", QJsonArray{card}}});
                moves.append({{"tipo", "roba_rival"}, {"entrega", card}, {"posicion", 0}});
            }
            p.client->send({{"t", "pvp_accion"}, {"accion", moves.takeFirst()}});
            // Replaces whatever was left from the round before, so old moves are not sent with
            // cards that may be gone.
            tries[&p] = moves;
        }
        // A refusal triggers the next move on the list. An accepted move brings no error, so the
        // rest stays unused.
        if (t == "error" && !tries.value(&p).isEmpty())
            p.client->send({{"t", "pvp_accion"}, {"accion", tries[&p].takeFirst()}});
    };
    const bool done = pump(
        all, on_message, [&] { return has(*ana, "perfil") && has(*beto, "perfil"); }, 40000);
    // On a time-out, shows the tail of Ana's log before the check below ends the test; each
    // message is cut to 400 bytes.
    if (!done)
        for (const QJsonObject& m : ana->log.mid(ana->log.size() - 8))
            qWarning().noquote() << QJsonDocument(m).toJson(QJsonDocument::Compact).left(400);
    QVERIFY(done);
    for (Player* p : all) {
        QVERIFY(has(*p, "evento_pvp", "fin"));
        QVERIFY(has(*p, "evento_pvp", "revelacion"));
        QJsonObject perfil;
        for (const QJsonObject& m : p->log)
            if (m.value("t") == "perfil")
                perfil = m;
        QCOMPARE(perfil.value("perfil").toObject().value("partidas").toInt(), 1);
    }
    // After the end a move is refused.
    ana->client->send({{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "av"}}}});
    QVERIFY(ana->client->wait_error("sin_partida"));
    const QString leak = leaks(all);
    QVERIFY2(leak.isEmpty(), qPrintable(leak));
}

void TestLobbyPlayLive::four_seat_search_gets_computer_players() {
    auto ana = signed_in(_server.port(), "fill-ana", "Ana");
    QVERIFY(ana);
    ana->client->send({{"t", "buscar_partida"}, {"jugadores", 4}});
    const auto queued = ana->client->wait_for("en_cola");
    QVERIFY(queued);
    QCOMPARE(queued->value("esperando").toInt(), 1);
    // A second search while queued is refused.
    ana->client->send({{"t", "buscar_partida"}, {"jugadores", 3}});
    QVERIFY(ana->client->wait_error("ocupado"));
    // The computer fill takes about 20 s of real time, so the limit of 25 s leaves some margin.
    const auto room = ana->client->wait_for("sala", 25000);
    QVERIFY(room);
    QVERIFY(room->value("publica").toBool());
    QSet<QString> colours;
    int bots = 0;
    for (const QJsonValue& v : room->value("jugadores").toArray()) {
        const QJsonObject person = v.toObject();
        // Keeps what stands before the first "|" and then before the first ":", so "a:b|c" becomes
        // "a". Seats are thus compared by base colour, as the in-process test does.
        colours.insert(person.value("color").toString().section('|', 0, 0).section(':', 0, 0));
        bots += person.value("bot").toBool() ? 1 : 0;
    }
    QCOMPARE(bots, 3);
    QCOMPARE(colours.size(), 4);
    // Free text is refused in a public room; the ready mark cuts the wait to 3 s.
    ana->client->send({{"t", "chat"}, {"texto", "hola"}});
    QVERIFY(ana->client->wait_error("chat_solo_frases"));
    ana->client->send({{"t", "listo"}});
    // The shortened countdown needs about 3 s; 8 s would not be enough for the full wait, so this
    // also proves the cut.
    const auto loading = ana->client->wait_for("cargando", 8000);
    QVERIFY(loading);
    QCOMPARE(loading->value("jugadores").toArray().size(), 4);
    ana->client->send({{"t", "cargado"}});
    const auto state = ana->client->wait_for("estado", 8000);
    QVERIFY(state);
    QCOMPARE(state->value("publica").toBool(), true);
    // The only human leaves: the match ends at once and the abandonment costs, halved against
    // computer players, with the extra for leaving by message.
    ana->client->send({{"t", "salir_sala"}});
    // New league titles may come first with a profile of their own.
    std::optional<QJsonObject> perfil;
    // Skips profiles without a ranking change. If none follows within 5 s the optional is empty,
    // the loop stops and the check below fails.
    do
        perfil = ana->client->wait_for("perfil", 5000);
    while (perfil && !perfil->contains("cambio_pr"));
    QVERIFY(perfil);
    QCOMPARE(perfil->value("cambio_pr").toInt(), -13);
    // The loss of 13 is reported in full, but a new account has nothing to lose and stays at 0.
    // The abandoned match still counts as a ranked one.
    QCOMPARE(perfil->value("perfil").toObject().value("pr").toInt(), 0);
    QCOMPARE(perfil->value("perfil").toObject().value("clasificadas").toInt(), 1);
    QVERIFY(ana->client->wait_for("fuera_de_sala"));
}

void TestLobbyPlayLive::cleanupTestCase() {
    // The process must also end properly: any result other than 0 fails the run even if all the
    // matches passed.
    QCOMPARE(_server.stop(), 0);
}

QTEST_MAIN(TestLobbyPlayLive)
#include "tst_lobby_play_live.moc"
