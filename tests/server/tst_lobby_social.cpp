/*
 * Checks what the lobby keeps about an account rather than about a connection. Most tests greet
 * players with a verified uid, then refer to them by the public "ZV-" id that the welcome
 * returned, since the stores use the uid as key and the messages use the id. Results are read from
 * the replies and, through the harness, straight from the friends, reports, stats and institution
 * stores. Tests about limits reconnect the same uid under a new connection number to show that the
 * limit follows the account. Fake time moves through advance() and pass_time().
 */
#include <QtTest>

#include "net/report_rules.h"
#include "server/friends_store.h"
#include "server/institution_store.h"
#include "server/reports_store.h"
#include "server/stats_store.h"
#include "server/support/lobby_fixture.h"
#include "server/support/lobby_harness.h"

namespace {
// Reads the state of the first friend in an "amigos" message. With an empty list, at(0) gives an
// undefined value and the result is an empty string, so a comparison fails cleanly instead of
// crashing.
QString first_state(const QJsonObject& list) {
    return list.value("amigos").toArray().at(0).toObject().value("estado").toString();
}
} // namespace

// Friends, reports, blocks, ranking pages, institutions and deletion requests, driven through
// the lobby's messages with fake clocks.
class TestLobbySocial : public QObject {
    Q_OBJECT

private slots:
    void typed_ids_find_the_player_data();
    void typed_ids_find_the_player();
    void friend_request_cooldown_counts_refused_requests();
    void crossed_requests_make_friends();
    void request_from_a_blocked_player_is_swallowed();
    void friends_list_order_and_offline_state();
    void report_rules();
    void report_in_the_plaza_keeps_the_target_lines();
    void blocking_a_friend();
    void look_changes();
    void ranking_pages();
    void institution_joins_and_failure_limit_survive_reconnecting();
    void deletion_request_is_logged_once();
    void friends_see_a_match_start_and_end();
    void room_join_failures_survive_reconnecting();

private:
    // Verified greeting: the uid is the identity.
    static QString greet(LobbyHarness& h, int connection, const QString& uid, const QString& name) {
        // The order matters: the connection must exist before it sends its token, and the welcome
        // is read after the verification has been answered. The returned public id is what later
        // messages carry.
        h.connect(connection);
        h.hello_token(connection, QStringLiteral("tok-") + uid);
        h.answer_verify(true, uid, name);
        return h.last(connection, "bienvenida").value("id_jugador").toString();
    }
};

void TestLobbySocial::typed_ids_find_the_player_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("as shown") << "%1";
    QTest::newRow("lower case, spaces") << "  %1  ";
    QTest::newRow("without prefix") << "%2";
    QTest::newRow("without prefix, lower") << " %3";
}

void TestLobbySocial::typed_ids_find_the_player() {
    QFETCH(QString, form);
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    const QString id = greet(h, 2, "uid-b", "Beto");
    QVERIFY(id.startsWith("ZV-"));
    QString typed = form.arg(id, id.mid(3), id.mid(3).toLower());
    // Applies to the row that starts with two spaces, whose "ZV-" prefix is lower-cased along with
    // the rest.
    if (form.startsWith("  "))
        typed = typed.toLower();
    h.clear_sent();
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", typed}});
    // The confirmation carries the id in its shown form, however it was typed. The target gets
    // both a notice with the sender's name and a fresh friends list with one waiting request.
    QCOMPARE(h.last(1, "solicitud_enviada").value("id_jugador").toString(), id);
    QCOMPARE(h.last(2, "solicitud_amistad").value("nombre").toString(), QString("Ana"));
    QCOMPARE(h.last(2, "amigos").value("solicitudes").toArray().size(), 1);
}

void TestLobbySocial::friend_request_cooldown_counts_refused_requests() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    const QString id = greet(h, 2, "uid-b", "Beto");
    // An unknown id is refused but still starts the cooldown, so guessing ids is slowed down as
    // well.
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", "ZV-NOPE22"}});
    QCOMPARE(h.errors(1), QStringList{"id_desconocido"});
    h.advance(0.5);
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", id}});
    QCOMPARE(h.errors(1).last(), QString("amistad_muy_rapido"));
    // This is 1.1 seconds after the first request and 0.6 after the refused one. The request
    // passes, so a refusal for being too fast does not start the cooldown again.
    h.advance(0.6);
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", id}});
    QCOMPARE(h.of_type(1, "solicitud_enviada").size(), 1);
    h.advance(1.0);
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", id}});
    // Enough time has passed here, so the refusal comes from the request that Beto has not
    // answered yet.
    QCOMPARE(h.errors(1).last(), QString("solicitud_pendiente"));
}

void TestLobbySocial::crossed_requests_make_friends() {
    LobbyHarness h(true);
    const QString a = greet(h, 1, "uid-a", "Ana");
    const QString b = greet(h, 2, "uid-b", "Beto");
    h.send(2, {{"t", "agregar_amigo"}, {"id_jugador", a}});
    h.clear_sent();
    // Beto has already asked Ana, so her request counts as accepting his. Neither side gets
    // "solicitud_enviada"; both get a friends list that holds the other.
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", b}});
    QVERIFY(h.of_type(1, "solicitud_enviada").isEmpty());
    QVERIFY(h.of_type(2, "solicitud_enviada").isEmpty());
    const QJsonArray mine = h.last(1, "amigos").value("amigos").toArray();
    const QJsonArray theirs = h.last(2, "amigos").value("amigos").toArray();
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.at(0).toObject().value("id_jugador").toString(), b);
    QCOMPARE(mine.at(0).toObject().value("estado").toString(), QString("en_linea"));
    QCOMPARE(theirs.at(0).toObject().value("id_jugador").toString(), a);
    // Removing works on both sides; removing again is refused.
    h.send(1, {{"t", "quitar_amigo"}, {"id_jugador", b}});
    // Connection 2 sent nothing, yet its list is updated: removal takes the friendship from both
    // accounts and tells the other side.
    QVERIFY(h.last(2, "amigos").value("amigos").toArray().isEmpty());
    h.send(1, {{"t", "quitar_amigo"}, {"id_jugador", b}});
    QCOMPARE(h.errors(1).last(), QString("no_son_amigos"));
}

void TestLobbySocial::request_from_a_blocked_player_is_swallowed() {
    LobbyHarness h(true);
    const QString a = greet(h, 1, "uid-a", "Ana");
    const QString b = greet(h, 2, "uid-b", "Beto");
    h.send(2, {{"t", "bloquear"}, {"id_jugador", a}});
    QCOMPARE(h.last(2, "bloqueo_hecho").value("nombre").toString(), QString("Ana"));
    h.clear_sent();
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", b}});
    // Ana gets the same confirmation as for a normal request, so she cannot tell that she is
    // blocked. Nothing is sent to Beto and nothing is stored under his uid.
    QCOMPARE(h.last(1, "solicitud_enviada").value("id_jugador").toString(), b);
    QVERIFY(h.sent(2).isEmpty());
    QVERIFY(h->friends->requests("uid-b").isEmpty());
    // And the blocker cannot ask the blocked one.
    h.send(2, {{"t", "agregar_amigo"}, {"id_jugador", a}});
    // In the other direction the error is open, because the one who blocked already knows about
    // it.
    QCOMPARE(h.errors(2).last(), QString("jugador_bloqueado"));
}

void TestLobbySocial::friends_list_order_and_offline_state() {
    LobbyHarness h(true);
    const QStringList names = {"Ana10", "zoe", "ana2", "Bea"};
    greet(h, 1, "uid-me", "Yo");
    for (int i = 0; i < names.size(); ++i) {
        const QString id = greet(h, 10 + i, QStringLiteral("uid-%1").arg(i), names.at(i));
        h.advance(1.1);
        // Each newcomer asks "Yo" for friendship, using the id from connection 1's welcome, and
        // connection 1 accepts at once. The list under test therefore belongs to connection 1.
        h.send(10 + i, {{"t", "agregar_amigo"},
                        {"id_jugador", h.last(1, "bienvenida").value("id_jugador")}});
        Q_UNUSED(id);
        h.send(1, {{"t", "responder_amistad"},
                   {"id_jugador", h.last(10 + i, "bienvenida").value("id_jugador")},
                   {"aceptar", true}});
    }
    // Connections are numbered 10 plus the index in names, so 11 is the second entry.
    h.lobby().on_disconnect(11); // zoe goes offline
    // Joins name and state into one string per friend, so a single comparison covers the order and
    // the states together.
    auto order = [&h] {
        QStringList seen;
        for (const QJsonValue& v : h.last(1, "amigos").value("amigos").toArray())
            seen << v.toObject().value("nombre").toString() + "/" +
                        v.toObject().value("estado").toString();
        return seen;
    };
    // Names sort without regard to case and with digits read as numbers: 2 comes before 10, so
    // "ana2" precedes "Ana10". A plain character comparison would put "Ana10" and "Bea" ahead of
    // "ana2".
    QCOMPARE(order(),
             (QStringList{"ana2/en_linea", "Ana10/en_linea", "Bea/en_linea", "zoe/desconectado"}));
}

void TestLobbySocial::report_rules() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    const QString b = greet(h, 2, "uid-b", "Beto");
    h.send(1, {{"t", "reportar"}, {"motivo", "feo"}, {"id_jugador", b}});
    QCOMPARE(h.errors(1).last(), QString("reporte_invalido"));
    // Naming oneself gets the same answer as naming nobody who is present.
    h.send(1, {{"t", "reportar"}, {"motivo", "otro"}, {"nombre", "Ana"}});
    QCOMPARE(h.errors(1).last(), QString("reporte_sin_jugador"));
    h.send(1, {{"t", "reportar"}, {"motivo", "otro"}, {"nombre", "Nadie"}});
    QCOMPARE(h.errors(1).last(), QString("reporte_sin_jugador"));
    // None of the three refusals may leave a record, so the store is still empty before the valid
    // report.
    QCOMPARE(h->reports->size(), 0);

    h.send(1, {{"t", "reportar"},
               {"motivo", "trampa"},
               {"id_jugador", b.toLower()},
               {"detalle", QString("  hizo\ttrampa\n") + QString(300, 'x')}});
    QCOMPARE(h.last(1, "reporte_enviado").value("nombre").toString(), QString("Beto"));
    QCOMPARE(h->reports->size(), 1);
    const QJsonObject stored = h->reports->get_all().begin()->toObject();
    // The record identifies both accounts by uid and also keeps the public id of the reported one.
    // The two share no room or plaza here, so the place is stored as "amigos".
    QCOMPARE(stored.value("reporta").toString(), QString("uid-a"));
    QCOMPARE(stored.value("reportado").toString(), QString("uid-b"));
    QCOMPARE(stored.value("reportado_id").toString(), b);
    QCOMPARE(stored.value("donde").toString(), QString("amigos"));
    const QString detail = stored.value("detalle").toString();
    QCOMPARE(detail.size(), ReportRules::DETAIL_MAX);
    QVERIFY(detail.startsWith("hizo trampa x"));

    h.advance(60);
    // The reason differs from the first report, yet it still counts as a repeat a minute later:
    // what matters is who reports whom.
    h.send(1, {{"t", "reportar"}, {"motivo", "otro"}, {"id_jugador", b}});
    QCOMPARE(h.errors(1).last(), QString("reporte_repetido"));
}

void TestLobbySocial::report_in_the_plaza_keeps_the_target_lines() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    greet(h, 2, "uid-b", "Ana"); // shown as "Ana 2" in the plaza
    // The order of entry decides the names: the first Ana keeps hers and the second is shown as
    // "Ana 2". The report uses the shown name, which must lead to uid-b and not back to the
    // reporter.
    h.send(1, {{"t", "plaza_entrar"}});
    h.send(2, {{"t", "plaza_entrar"}});
    h.send(2, {{"t", "chat"}, {"texto", "hola a todos"}});
    h.send(1, {{"t", "reportar"}, {"motivo", "mensajes_ofensivos"}, {"nombre", "Ana 2"}});
    QCOMPARE(h.last(1, "reporte_enviado").value("nombre").toString(), QString("Ana 2"));
    const QJsonObject stored = h->reports->get_all().begin()->toObject();
    QCOMPARE(stored.value("reportado").toString(), QString("uid-b"));
    QCOMPARE(stored.value("donde").toString(), QString("plaza"));
    // The lines the target wrote are copied into the report as plain text, so they can be read
    // later without the plaza.
    QCOMPARE(stored.value("chat").toArray(), QJsonArray{"hola a todos"});
}

void TestLobbySocial::blocking_a_friend() {
    LobbyHarness h(true);
    const QString a = greet(h, 1, "uid-a", "Ana");
    const QString b = greet(h, 2, "uid-b", "Beto");
    h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", b}});
    h.send(2, {{"t", "responder_amistad"}, {"id_jugador", a}, {"aceptar", true}});
    h.clear_sent();
    h.send(1, {{"t", "bloquear"}, {"id_jugador", b}});
    const QJsonObject mine = h.last(1, "amigos");
    // Blocking also ends the friendship, for both sides. The blocked friend moves to the blocker's
    // own list, and the other player just sees the friend disappear.
    QVERIFY(mine.value("amigos").toArray().isEmpty());
    QCOMPARE(mine.value("bloqueados").toArray().at(0).toObject().value("id_jugador").toString(), b);
    QVERIFY(h.last(2, "amigos").value("amigos").toArray().isEmpty());
    QVERIFY(h->stats->has_blocked("uid-a", "uid-b"));
    h.send(1, {{"t", "bloquear"}, {"nombre", "Nadie"}});
    QCOMPARE(h.errors(1).last(), QString("bloqueo_sin_jugador"));
    h.send(1, {{"t", "desbloquear"}, {"id_jugador", b}});
    QVERIFY(h.last(1, "amigos").value("bloqueados").toArray().isEmpty());
    // Unblocking takes an id, and one that belongs to no account is refused as unknown.
    h.send(1, {{"t", "desbloquear"}, {"id_jugador", "ZV-ZZZZZZ"}});
    QCOMPARE(h.errors(1).last(), QString("id_desconocido"));
}

void TestLobbySocial::look_changes() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    greet(h, 2, "uid-b", "Beto");
    h->stats->give("uid-a", "color:pino");
    h->stats->give("uid-a", "nombre:liga_bronce");
    h.send(1, {{"t", "netizen"}, {"color", "rojo:gorra"}, {"nombre", "nombre:liga_bronce"}});
    QJsonObject profile = h.last(1, "perfil").value("perfil").toObject();
    QCOMPARE(profile.value("netizen").toString(), QString("rojo:gorra"));
    QCOMPARE(profile.value("equipado").toObject().value("nombre").toString(),
             QString("nombre:liga_bronce"));
    // Refused requests change nothing, not even the colour.
    h.send(1, {{"t", "netizen"}, {"color", "pino"}, {"mascota", "mascota:reno"}});
    h.send(1, {{"t", "netizen"}, {"color", "pino"}, {"marco", "nombre:liga_bronce"}});
    h.send(1, {{"t", "netizen"}, {"color", "oro"}});
    h.send(1, {{"t", "netizen"}, {"color", "pino|marco=x"}});
    QCOMPARE(h.errors(1), (QStringList{"cosmetico_invalido", "cosmetico_invalido",
                                       "netizen_invalido", "netizen_invalido"}));
    QCOMPARE(h->stats->netizen("uid-a"), QString("rojo:gorra"));
    // A slot the message leaves out stays; an empty one empties it.
    h.send(1, {{"t", "netizen"}, {"color", "pino"}});
    QCOMPARE(h->stats->equipped("uid-a").value("nombre").toString(), QString("nombre:liga_bronce"));
    // An empty string and a missing key mean different things: the empty one takes the item off,
    // while leaving the key out in the message before kept it.
    h.send(1, {{"t", "netizen"}, {"color", "pino"}, {"nombre", ""}});
    QCOMPARE(h->stats->equipped("uid-a").value("nombre").toString(), QString());

    // In a room, a colour another member wears is kept out, but the new style shows at once.
    h.send(2, {{"t", "crear_sala"}, {"jugadores", 3}});
    const QString code = h->room_of(2)->code;
    h.send(1, {{"t", "unirse_sala"}, {"codigo", code}});
    // Room colours are kept by connection number, and the part after "|" holds the style. Both
    // sides are reduced to the bare colour before they are used.
    const QString theirs = LobbyServer::base_color(h->room_of(2)->colors.value(2));
    const QString before = h->room_of(1)->colors.value(1).section('|', 0, 0);
    // Ana is given Beto's colour first, so owning it cannot be the reason she does not get it in
    // the room.
    h->stats->give("uid-a", "color:" + theirs);
    h.clear_sent();
    h.send(1, {{"t", "netizen"}, {"color", theirs}, {"nombre", "nombre:liga_bronce"}});
    // The room keeps her earlier colour and adds the new style, where the item
    // "nombre:liga_bronce" is written as "nombre=liga_bronce". The other member gets exactly one
    // new snapshot.
    QCOMPARE(h->room_of(1)->colors.value(1), before + "|nombre=liga_bronce");
    QCOMPARE(h.of_type(2, "sala").size(), 1);
}

void TestLobbySocial::ranking_pages() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    // With 320 points and no other ranked account, Ana is first of one and stands in "plata".
    h->stats->apply_ranked("uid-a", 320);
    h.send(1, {{"t", "ranking"}});
    const QJsonObject page = h.last(1, "ranking");
    QCOMPARE(page.value("alcance").toString(), QString("global"));
    QCOMPARE(page.value("tu_posicion").toInt(), 1);
    QCOMPARE(page.value("tu_pr").toInt(), 320);
    QCOMPARE(page.value("tu_liga").toString(), QString("plata"));
    QCOMPARE(page.value("total").toInt(), 1);
    const QJsonObject row = page.value("jugadores").toArray().at(0).toObject();
    QCOMPARE(row.value("eres_tu").toBool(), true);
    for (const char* key : {"posicion", "nombre", "pr", "liga", "netizen", "estilo", "partidas"})
        QVERIFY2(row.contains(key), key);

    h.advance(1.5);
    h.send(1, {{"t", "ranking"}, {"alcance", "nacional"}});
    QCOMPARE(h.errors(1).last(), QString("ranking_muy_rapido"));
    // Together with the 1.5 seconds before, this makes 2.1 since the first page. Had the refused
    // request restarted the cooldown, the next ones would still be too fast.
    h.advance(0.6);
    h.send(1, {{"t", "ranking"}, {"alcance", "mundial"}});
    QCOMPARE(h.errors(1).last(), QString("mensaje_invalido"));
    // Sent right after the invalid scope and accepted, so a request that names an unknown scope
    // does not use up the cooldown.
    h.send(1, {{"t", "ranking"}, {"alcance", "nacional"}});
    const QJsonObject national = h.last(1, "ranking");
    QCOMPARE(national.value("sin_pais").toBool(), true);
    // The default of -1 makes a missing total fail the check; a plain toInt() would turn it into
    // the expected 0.
    QCOMPARE(national.value("total").toInt(-1), 0);
    QVERIFY(national.value("jugadores").toArray().isEmpty());

    h.send(1, {{"t", "pais"}, {"codigo", "XX"}});
    QCOMPARE(h.errors(1).last(), QString("pais_invalido"));
    h.send(1, {{"t", "pais"}, {"codigo", "MX"}});
    QCOMPARE(h.last(1, "perfil").value("perfil").toObject().value("pais").toString(),
             QString("MX"));
    h.advance(2.1);
    h.send(1, {{"t", "ranking"}, {"alcance", "instituciones"}, {"limite", 3}});
    const QJsonObject institutions = h.last(1, "ranking");
    QVERIFY(!institutions.contains("sin_pais"));
    QVERIFY(institutions.value("instituciones").isArray());
    // Ana belongs to no institution, so this reads as an empty string.
    QCOMPARE(institutions.value("tu_institucion").toString(), QString());
}

void TestLobbySocial::institution_joins_and_failure_limit_survive_reconnecting() {
    LobbyHarness h(true);
    const QJsonObject one = h->institutions->add("Colegio Uno", "MX");
    const QJsonObject two = h->institutions->add("Colegio Dos", "MX");
    greet(h, 1, "uid-a", "Ana");
    // Institution codes can also be typed in lower case.
    h.send(1, {{"t", "unirse_institucion"}, {"codigo", one.value("codigo").toString().toLower()}});
    QCOMPARE(h.last(1, "perfil").value("perfil").toObject().value("institucion_nombre").toString(),
             QString("Colegio Uno"));
    h.send(1, {{"t", "salir_institucion"}});
    h.pass_time(30);
    // Leaving does not clear the time of the last join, so another institution is refused 30
    // seconds later even though its code is right.
    h.send(1, {{"t", "unirse_institucion"}, {"codigo", two.value("codigo")}});
    QCOMPARE(h.errors(1).last(), QString("institucion_muy_seguido"));

    for (int i = 0; i < 10; ++i)
        h.send(1, {{"t", "unirse_institucion"}, {"codigo", "NOEXISTE"}});
    // The tenth wrong code still gets the ordinary answer. The limit applies from the next try on,
    // and a valid code does not get past it a minute later.
    QCOMPARE(h.errors(1).last(), QString("institucion_no_existe"));
    h.pass_time(60);
    h.send(1, {{"t", "unirse_institucion"}, {"codigo", two.value("codigo")}});
    QCOMPARE(h.errors(1).last(), QString("demasiados_intentos"));
    // A new connection of the same account does not start over.
    h.lobby().on_disconnect(1);
    // The same uid returns under connection 2. Its first attempt is refused, so the failures are
    // counted by account and not by connection.
    greet(h, 2, "uid-a", "Ana");
    h.send(2, {{"t", "unirse_institucion"}, {"codigo", two.value("codigo")}});
    QCOMPARE(h.errors(2), QStringList{"demasiados_intentos"});
    // Another account is not affected.
    greet(h, 3, "uid-b", "Beto");
    h.send(3, {{"t", "unirse_institucion"}, {"codigo", two.value("codigo")}});
    QVERIFY(h.errors(3).isEmpty());
}

void TestLobbySocial::deletion_request_is_logged_once() {
    LobbyHarness h(true);
    greet(h, 1, "uid-a", "Ana");
    h.send(1, {{"t", "pedir_borrado"}});
    h.pass_time(5);
    h.send(1, {{"t", "pedir_borrado"}});
    const QList<QJsonObject> profiles = h.of_type(1, "perfil");
    QCOMPARE(profiles.size(), 2);
    const double asked =
        profiles.at(0).value("perfil").toObject().value("borrado_pedido").toDouble();
    // pass_time(5) moved the clock between the two requests, so the first was made at unix_now -
    // 5. The second answer repeats that time: asking again neither renews nor delays the request.
    QCOMPARE(asked, h.unix_now - 5);
    QCOMPARE(profiles.at(1).value("perfil").toObject().value("borrado_pedido").toDouble(), asked);
    h.send(1, {{"t", "cancelar_borrado"}});
    QCOMPARE(h.last(1, "perfil").value("perfil").toObject().value("borrado_pedido").toDouble(),
             0.0);
    QStringList kinds;
    for (const QJsonObject& e : h->incidents)
        kinds << e.value("tipo").toString();
    // Three messages leave two entries, because the repeated request adds none.
    QCOMPARE(kinds, (QStringList{"borrado_pedido", "borrado_cancelado"}));

    // This harness has no verified accounts and the player greets with a bare name. Without an
    // account there is nothing to delete, so the request is refused.
    LobbyHarness plain;
    plain.connect(1);
    plain.hello_name(1, "Ana");
    plain.send(1, {{"t", "pedir_borrado"}});
    QCOMPARE(plain.errors(1), QStringList{"requiere_cuenta"});
}

void TestLobbySocial::friends_see_a_match_start_and_end() {
    LobbyFixture f(7, true);
    // Connections 1 to 3 will play. Connection 4 stays outside the room and follows connection 1
    // through the friends list.
    for (int c = 1; c <= 4; ++c)
        f.greet_verified(c, QStringLiteral("uid-%1").arg(c), QStringLiteral("P%1").arg(c));
    const QString watcher = f.h.last(4, "bienvenida").value("id_jugador").toString();
    f.h.send(1, {{"t", "agregar_amigo"}, {"id_jugador", watcher}});
    f.h.send(4, {{"t", "responder_amistad"},
                 {"id_jugador", f.h.last(1, "bienvenida").value("id_jugador")},
                 {"aceptar", true}});
    QCOMPARE(first_state(f.h.last(4, "amigos")), QString("en_linea"));
    f.start_private({1, 2, 3}, {{"jugadores", 3}});
    QVERIFY(f.room(1) != nullptr && f.room(1)->has_match());
    // Connection 4 asked for nothing in between, so the list with the new state was sent to it
    // because the match began.
    QCOMPARE(first_state(f.h.last(4, "amigos")), QString("en_partida"));
    // A seat of the running match is found by its name for a report.
    f.h.send(1, {{"t", "reportar"}, {"motivo", "no_juega"}, {"nombre", "P2"}});
    QCOMPARE(f.h.last(1, "reporte_enviado").value("nombre").toString(), QString("P2"));
    QCOMPARE(f.h->reports->get_all().begin()->toObject().value("donde").toString(),
             QString("partida"));
    f.h.lobby().on_disconnect(1);
    // The match was running when connection 1 dropped, yet the state shown is "desconectado":
    // being offline outranks being in a match.
    QCOMPARE(first_state(f.h.last(4, "amigos")), QString("desconectado"));
}

void TestLobbySocial::room_join_failures_survive_reconnecting() {
    LobbyFixture f(7, true);
    f.greet_verified(1, "uid-host", "Host");
    const QString code = f.create_room(1, {{"jugadores", 4}});
    f.greet_verified(2, "uid-a", "Ana");
    for (int i = 0; i < LobbyServer::MAX_FAILED_JOINS; ++i)
        f.h.send(2, {{"t", "unirse_sala"}, {"codigo", "ZZZZZ"}});
    // Reaching the limit is not yet refused: the last wrong code is still answered as unknown. The
    // block shows on the next attempt, made here from a new connection of the same account.
    QCOMPARE(f.h.errors(2).last(), QString("sala_no_existe"));
    f.h.lobby().on_disconnect(2);
    f.greet_verified(3, "uid-a", "Ana");
    f.h.send(3, {{"t", "unirse_sala"}, {"codigo", code}});
    QCOMPARE(f.h.errors(3), QStringList{"demasiados_intentos"});
    // Forgotten an hour after the account's failures stopped growing.
    f.h.lobby().on_disconnect(3);
    // Goes one second past the time for which failures are kept. The host stays connected
    // meanwhile, so the room and its code are still there to join.
    f.h.advance(LobbyServer::FAILED_JOINS_KEPT + 1, 30.0);
    f.greet_verified(4, "uid-a", "Ana");
    f.h.send(4, {{"t", "unirse_sala"}, {"codigo", code}});
    QVERIFY(f.h.errors(4).isEmpty());
    // Compares the room pointers, so both connections must be in the very same room and not merely
    // in rooms that look alike.
    QCOMPARE(f.room(4), f.room(1));
}

QTEST_GUILESS_MAIN(TestLobbySocial)
#include "tst_lobby_social.moc"
