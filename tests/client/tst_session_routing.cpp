/*
 * Feeds server messages into a Session through a SessionHarness and checks the state and signals
 * that result. The table in every_type_data() covers the message types one by one: every_type()
 * replays the messages a row needs beforehand, handles the message under test, expects one signal
 * and reads one state field through field(). The later tests cover behaviour that depends on
 * several messages or on time, such as leaving a room, reconnecting, throttled errors and the
 * maintenance countdown. Most of them call handle() without a connection, so "online" stays false
 * unless a welcome is handled.
 */
#include "client/support/session_harness.h"
#include "engine/tr.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(QJsonObject)
Q_DECLARE_METATYPE(QJsonArray)

// Every incoming message type: the state it changes and the signal it raises; then the rules
// around them (late messages, the match flag, errors, notices, the welcome).
class TestSessionRouting : public QObject {
    Q_OBJECT

    // A state field of Session, with "a.b" reaching into records.
    static QJsonValue field(const Session& s, const QString& path) {
        // The first part of the path picks an entry of the table and the rest descend into
        // objects: "room.codigo" takes the room record and then its "codigo".
        const QStringList parts = path.split('.');
        const QString name = parts.first();
        // Gives records, numbers, flags and lists one common type, so that a single column can
        // hold the expected value of any row. "notices" stands for the number of notice texts, not
        // for their content.
        const QHash<QString, QJsonValue> top = {
            {"online", s.connection().online},
            {"player_id", s.account().player_id},
            {"player_name", s.settings().player_name},
            {"profile", s.account().profile},
            {"pr_change", s.account().pr_change},
            {"has_pr_change", s.account().has_pr_change},
            {"room", s.room().info},
            {"chat_log", s.room().chat_log},
            {"queue", s.room().queue},
            {"search_size", s.room().search_size},
            {"loading", s.room().loading},
            {"state", s.match().state},
            {"final_result", s.match().final_result},
            {"pvp_state", s.match().pvp_state},
            {"pvp_result", s.match().pvp_result},
            {"pending_result", s.match().pending_result},
            {"salas", s.room().salas},
            {"ranking", s.social().ranking},
            {"rankings", s.social().rankings},
            {"friends", s.social().friends},
            {"plaza", s.plaza().info},
            {"plaza_chat_log", s.plaza().chat_log},
            {"minigame_tables", s.plaza().minigame_tables},
            {"events", QJsonArray::fromStringList(s.economy().events)},
            {"shop", s.economy().shop},
            {"battle_pass", s.economy().battle_pass},
            {"career", s.account().career},
            {"notices", int(s.notices().texts.size())},
            {"update_required", s.connection().update_required},
            {"maintenance_left", s.maintenance_left()},
            {"suspension", s.account().suspension},
        };
        // An unknown name gives a null value and a missing key an undefined one, and toObject() on
        // a non-object gives an empty object. A mistyped path therefore fails the comparison and
        // does not crash, as no row expects null or undefined.
        QJsonValue v = top.value(name);
        for (int i = 1; i < parts.size(); ++i)
            v = v.toObject().value(parts[i]);
        return v;
    }

private slots:
    void every_type_data() {
        // Holds the messages handled before the spy exists. They put the session into the state
        // that the row starts from, and their signals are not counted.
        QTest::addColumn<QJsonArray>("before");
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("expected");

        // A search and a running match, used both as messages under test and as the starting state
        // of other rows.
        const QJsonObject searching{{"t", "en_cola"}, {"jugadores", 3}, {"esperando", 1}};
        const QJsonObject running{{"t", "estado"}, {"sala", "ABCDE"}, {"fase", "pregunta"}};
        // Takes the earlier messages last so that most rows can leave them out, but streams them
        // first: QTest matches values to columns by position.
        const auto row = [](const char* name, const QJsonObject& m, const char* sig,
                            const QString& path, const QJsonValue& expected,
                            const QJsonArray& before = {}) {
            QTest::newRow(name) << before << m << QByteArray(sig) << path << expected;
        };
        row("bienvenida", SessionHarness::welcome(), "welcomed(bool)", "player_id", "ZV-ABC234");
        row("sala", {{"t", "sala"}, {"codigo", "ABCDE"}}, "room_changed(QJsonObject)",
            "room.codigo", "ABCDE");
        row("en_cola", searching, "search_changed()", "search_size", 3);
        // The search of size 3 comes first, so that 0 is the result of the cancellation and not
        // just the starting value.
        row("busqueda_cancelada", {{"t", "busqueda_cancelada"}}, "search_changed()", "search_size",
            0, {searching});
        // Being put out of the room must also clear the state of the match that was running in it.
        row("fuera_de_sala", {{"t", "fuera_de_sala"}, {"motivo", "saliste"}}, "left_room(QString)",
            "state", QJsonObject(), {QJsonObject{{"t", "sala"}, {"codigo", "ABCDE"}}, running});
        row("cargando", {{"t", "cargando"}, {"sala", "ABCDE"}}, "loading_changed(QJsonObject)",
            "loading.sala", "ABCDE", {searching});
        row("estado", running, "state_changed(QJsonObject)", "state.fase", "pregunta");
        row("estado_pvp", {{"t", "estado_pvp"}, {"sala", "ABCDE"}, {"fase", "choosing"}},
            "pvp_state_changed(QJsonObject)", "pvp_state.fase", "choosing");
        row("evento_pvp", {{"t", "evento_pvp"}, {"tipo", "fin"}, {"sala", "ABCDE"}},
            "pvp_event(QJsonObject)", "pvp_result.tipo", "fin");
        row("evento", {{"t", "evento"}, {"tipo", "fin"}}, "game_event(QJsonObject)",
            "final_result.tipo", "fin");
        // For a message that just raises a signal, the row names a field that has to stay as it
        // was. Here a hint must not touch the match state.
        row("pista", {{"t", "pista"}, {"texto", "Piensa"}}, "hint_received(QString,QString)",
            "state", QJsonObject());
        row("salas", {{"t", "salas"}, {"salas", QJsonArray{QJsonObject{{"id", 1}}}}},
            "salas_changed()", "salas", QJsonArray{QJsonObject{{"id", 1}}});
        row("resultado_pendiente", {{"t", "resultado_pendiente"}, {"puesto", 2}},
            "pending_result_received(QJsonObject)", "pending_result.puesto", 2);
        // The stored result is built anew: the mode is copied, "anulada" is added, and a missing
        // reason becomes an empty string, so readers find the key in either case.
        row("partida_anulada", {{"t", "partida_anulada"}, {"modo", "pvp"}}, "match_annulled()",
            "pending_result", QJsonObject{{"modo", "pvp"}, {"anulada", true}, {"motivo", ""}},
            {running});
        row("invitacion", {{"t", "invitacion"}, {"codigo", "QWERT"}},
            "invitation_received(QJsonObject)", "room", QJsonObject());
        row("eventos", {{"t", "eventos"}, {"eventos", QJsonArray{"navidad"}}}, "events_changed()",
            "events", QJsonArray{"navidad"});
        // The shop is stored as the whole message, type included, which is why "shop.t" can be
        // checked. The career, two rows below, is stored as just its inner object.
        row("tienda", {{"t", "tienda"}, {"items", QJsonArray()}}, "shop_changed()", "shop.t",
            "tienda");
        row("pase", {{"t", "pase"}, {"nivel", 3}}, "pass_changed()", "battle_pass.nivel", 3);
        row("carrera", {{"t", "carrera"}, {"carrera", QJsonObject{{"partidas", 7}}}},
            "career_changed()", "career.partidas", 7);
        row("titulo_liga", {{"t", "titulo_liga"}, {"items", QJsonArray{"marco:oro"}}},
            "gift_received(QJsonArray)", "notices", 1);
        // A purchase raises its own signal but adds no notice, unlike the gift and reward rows
        // around it.
        row("compra", {{"t", "compra"}, {"id", "marco:oro"}}, "purchase_done(QString)", "notices",
            0);
        // Bits alone are enough for a notice, even when the item list is empty.
        row("premios", {{"t", "premios"}, {"items", QJsonArray()}, {"bits", 50}},
            "rewards_received(QJsonArray,int)", "notices", 1);
        row("plaza", {{"t", "plaza"}, {"numero", 2}}, "plaza_changed(QJsonObject)", "plaza.numero",
            2);
        row("plaza_fuera", {{"t", "plaza_fuera"}, {"motivo", "sala"}}, "plaza_left(QString)",
            "plaza", QJsonObject(), {QJsonObject{{"t", "plaza"}, {"numero", 2}}});
        row("plaza_entra", {{"t", "plaza_entra"}, {"jugador", QJsonObject{{"nombre", "Bo"}}}},
            "plaza_player_joined(QJsonObject)", "plaza", QJsonObject());
        row("plaza_sale", {{"t", "plaza_sale"}, {"nombre", "Bo"}}, "plaza_player_left(QString)",
            "plaza", QJsonObject());
        // The message has no "y", and the move is still reported.
        row("plaza_mover", {{"t", "plaza_mover"}, {"nombre", "Bo"}, {"x", 3}},
            "plaza_moved(QString,QPointF)", "plaza", QJsonObject());
        row("plaza_accion", {{"t", "plaza_accion"}}, "plaza_action(QJsonObject)", "plaza",
            QJsonObject());
        row("plazas", {{"t", "plazas"}, {"lista", QJsonArray()}}, "plazas_listed(QJsonArray)",
            "plaza", QJsonObject());
        row("plaza_ataque", {{"t", "plaza_ataque"}}, "plaza_attack(QJsonObject)", "plaza",
            QJsonObject());
        row("plaza_virus", {{"t", "plaza_virus"}, {"virus", QJsonArray()}},
            "plaza_viruses(QJsonArray)", "plaza", QJsonObject());
        row("plaza_virus_golpe", {{"t", "plaza_virus_golpe"}}, "plaza_virus_hit(QJsonObject)",
            "plaza", QJsonObject());
        row("plaza_invitacion", {{"t", "plaza_invitacion"}, {"nombre", "Bo"}, {"tipo", "baile"}},
            "plaza_invited(QString,QString,double)", "plaza", QJsonObject());
        row("plaza_pareja_no", {{"t", "plaza_pareja_no"}, {"nombre", "Bo"}},
            "plaza_pair_declined(QString)", "plaza", QJsonObject());
        row("minijuego_records",
            {{"t", "minijuego_records"}, {"tablas", QJsonObject{{"atrapa", 1}}}},
            "minigame_records_changed(QJsonObject,QString,int)", "minigame_tables.atrapa", 1);
        // This and the next row share the type "emote"; the "plaza" key decides which signal is
        // raised. Chat messages are split in the same way further down.
        row("emote in a room", {{"t", "emote"}, {"jugador", 1}, {"id", "emote:gg"}},
            "emote_received(int,QString,QString)", "plaza", QJsonObject());
        row("emote in the plaza", {{"t", "emote"}, {"plaza", 1}, {"id", "emote:gg"}},
            "plaza_emote_received(QString,QString)", "plaza", QJsonObject());
        row("mover", {{"t", "mover"}, {"nombre", "Bo"}}, "player_moved(QString,QPointF)", "room",
            QJsonObject());
        row("sello", {{"t", "sello"}, {"id", "gg"}}, "stamp_received(QJsonObject)", "room",
            QJsonObject());
        row("regalo", {{"t", "regalo"}, {"items", QJsonArray{"color:cebra"}}},
            "gift_received(QJsonArray)", "notices", 1);
        // A delivery is split by "tipo": a cosmetic is announced as a gift, while bits, in the
        // next row, are checked through notices_changed. Both leave one notice.
        row("entrega of an item", {{"t", "entrega"}, {"tipo", "cosmetico"}, {"valor", "marco:oro"}},
            "gift_received(QJsonArray)", "notices", 1);
        row("entrega of bits", {{"t", "entrega"}, {"tipo", "bits"}, {"valor", 50}},
            "notices_changed()", "notices", 1);
        // The change of 12 stands beside the profile in the message and is kept in its own field,
        // not inside the stored profile.
        row("perfil", {{"t", "perfil"}, {"perfil", QJsonObject{{"bits", 9}}}, {"cambio_pr", 12}},
            "profile_changed(QJsonObject)", "pr_change", 12);
        // Pages are kept per scope, so the path goes through the scope name before it reaches the
        // page.
        row("ranking", {{"t", "ranking"}, {"alcance", "nacional"}}, "ranking_changed()",
            "rankings.nacional.alcance", "nacional");
        row("amigos", {{"t", "amigos"}, {"amigos", QJsonArray()}}, "friends_changed()", "friends.t",
            "amigos");
        row("solicitud_amistad", {{"t", "solicitud_amistad"}},
            "friend_request_received(QJsonObject)", "friends", QJsonObject());
        row("solicitud_enviada", {{"t", "solicitud_enviada"}, {"nombre", "Bo"}},
            "friend_request_sent(QString)", "friends", QJsonObject());
        row("reporte_enviado", {{"t", "reporte_enviado"}, {"nombre", "Bo"}}, "report_sent(QString)",
            "friends", QJsonObject());
        row("bloqueo_hecho", {{"t", "bloqueo_hecho"}, {"nombre", "Bo"}}, "block_done(QString)",
            "friends", QJsonObject());
        row("aviso_moderacion", {{"t", "aviso_moderacion"}, {"motivo", "lenguaje"}},
            "moderation_warning(QString)", "online", false);
        // The log keeps the line without its "t"; the plaza row below shows that "plaza" is
        // removed as well.
        row("chat in a room", {{"t", "chat"}, {"nombre", "Bo"}, {"frase", 3}},
            "chat_received(QJsonObject)", "chat_log",
            QJsonArray{QJsonObject{{"nombre", "Bo"}, {"frase", 3}}});
        row("chat in the plaza", {{"t", "chat"}, {"plaza", 1}, {"nombre", "Bo"}, {"texto", "hola"}},
            "plaza_chat_received(QJsonObject)", "plaza_chat_log",
            QJsonArray{QJsonObject{{"nombre", "Bo"}, {"texto", "hola"}}});
        row("invitacion_enviada", {{"t", "invitacion_enviada"}, {"id_jugador", "ZV-X"}},
            "invitation_sent(QString)", "room", QJsonObject());
        row("nombre_cambiado", {{"t", "nombre_cambiado"}, {"nombre", "Nuevo"}},
            "name_changed(QString)", "player_name", "Nuevo");
        // The time left is a double counted down against the harness clock. No time passes between
        // message and check, so it is still exactly 90.
        row("mantenimiento", {{"t", "mantenimiento"}, {"segundos", 90}}, "maintenance_changed()",
            "maintenance_left", 90.0);
        row("error", {{"t", "error"}, {"codigo", "sala_llena"}}, "error_received(QString)",
            "online", false);
        // Just the reason and the end are kept from the error, and the end is compared as a
        // double.
        row("error of a suspension",
            {{"t", "error"}, {"codigo", "cuenta_suspendida"}, {"motivo", "trampa"}, {"hasta", 5}},
            "suspension_changed()", "suspension",
            QJsonObject{{"motivo", "trampa"}, {"hasta", 5.0}});
        row("error of the version", {{"t", "error"}, {"codigo", "version_incompatible"}},
            "update_required_changed()", "update_required", true);
    }
    // A page of a country scope stands for the country it was made for; a profile naming
    // another one forgets it (the screens then wait for the next reply), the same one keeps it.
    void country_pages_follow_the_profile_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QJsonObject>("page");
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("kept");
        // A page the server made for a player without a country: the country is empty and
        // "sin_pais" is set. The scope is added per row.
        const QJsonObject none{{"t", "ranking"}, {"pais", ""}, {"sin_pais", true}};
        // Works on a copy, so that one base page can serve several scopes.
        const auto of = [](const QJsonObject& page, const QString& scope) {
            QJsonObject p = page;
            p.insert("alcance", scope);
            return p;
        };
        QTest::newRow("institutions, then a country chosen")
            << "instituciones" << of(none, "instituciones") << QJsonObject{{"pais", "MX"}} << false;
        QTest::newRow("national, then a country chosen")
            << "nacional" << of(none, "nacional") << QJsonObject{{"pais", "MX"}} << false;
        QTest::newRow("national, then another country")
            << "nacional" << QJsonObject{{"t", "ranking"}, {"alcance", "nacional"}, {"pais", "AR"}}
            << QJsonObject{{"pais", "MX"}} << false;
        // An empty country counts as a different one: a page made for "MX" is dropped when the
        // profile says "".
        QTest::newRow("institutions, then the country cleared")
            << "instituciones" << QJsonObject{{"t", "ranking"}, {"alcance", "instituciones"}, {"pais", "MX"}}
            << QJsonObject{{"pais", ""}} << false;
        QTest::newRow("institutions, the same country")
            << "instituciones" << QJsonObject{{"t", "ranking"}, {"alcance", "instituciones"}, {"pais", "MX"}}
            << QJsonObject{{"pais", "MX"}} << true;
        // Leaving "pais" out is not the same as sending it empty. A profile with just bits says
        // nothing about the country, so the page stays.
        QTest::newRow("a profile that names no country")
            << "instituciones" << of(none, "instituciones") << QJsonObject{{"bits", 3}} << true;
        QTest::newRow("global stands for every country")
            << "global" << QJsonObject{{"t", "ranking"}, {"alcance", "global"}, {"pais", ""}}
            << QJsonObject{{"pais", "MX"}} << true;
    }
    void country_pages_follow_the_profile() {
        QFETCH(QString, scope);
        QFETCH(QJsonObject, page);
        QFETCH(QJsonObject, profile);
        QFETCH(bool, kept);
        SessionHarness h;
        h.handle(page);
        // Makes sure the page was stored in the first place; otherwise the rows that expect it to
        // be gone would pass without testing anything.
        QVERIFY(h.session->social().rankings.contains(scope));
        // Created after the page arrived, so it counts just the signal caused by the profile: one
        // when the page is forgotten, none when it is kept.
        QSignalSpy changed(h.session, &Session::ranking_changed);
        h.handle({{"t", "perfil"}, {"perfil", profile}});
        QCOMPARE(h.session->social().rankings.contains(scope), kept);
        QCOMPARE(changed.count(), kept ? 0 : 1);
        if (scope == "global")
            QCOMPARE(h.session->social().ranking.value("alcance").toString(), QString("global"));
    }

    void every_type() {
        QFETCH(QJsonArray, before);
        QFETCH(QJsonObject, message);
        QFETCH(QByteArray, signal);
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        SessionHarness h;
        // Runs before the spy is created, so a preparing message that raises the same signal does
        // not add to the count.
        for (const QJsonValue& m : before)
            h.handle(m.toObject());
        // The signal is known just as text at run time, so the SIGNAL() macro cannot be used. The
        // "2" is the prefix that macro puts in front of a signature.
        QSignalSpy spy(h.session, QByteArray("2" + signal).constData());
        // Catches a signature in the table that does not match a signal of Session, before it
        // could look like a signal that was not raised.
        QVERIFY(spy.isValid());
        h.handle(message);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(field(*h.session, path), expected);
    }

    // The clock is moved before both messages, so last_heard() can equal now() just if that
    // message updated it. An unknown type counts as much as the heartbeat "latido".
    void everything_counts_as_heard() {
        SessionHarness h;
        h.advance(3.0);
        h.handle({{"t", "tipo_desconocido"}});
        QCOMPARE(h.session->last_heard(), h.now());
        h.advance(1.0);
        h.handle({{"t", "latido"}});
        QCOMPARE(h.session->last_heard(), h.now());
    }

    void welcome_keeps_or_clears_the_match_data() {
        QTest::addColumn<bool>("reconnected");
        QTest::newRow("resumed") << true;
        QTest::newRow("new session") << false;
    }
    void welcome_keeps_or_clears_the_match() {
        QFETCH(bool, reconnected);
        SessionHarness h;
        h.handle({{"t", "estado"}, {"sala", "ABCDE"}, {"fase", "pregunta"}});
        h.handle({{"t", "mantenimiento"}, {"segundos", 30}});
        QSignalSpy maintenance(h.session, &Session::maintenance_changed);
        // Records what a listener sees while the signal is being raised. On a new session the old
        // match must already be gone at that moment, not cleared afterwards; on a resumed one it
        // must still be there.
        bool state_when_welcomed = false;
        connect(h.session, &Session::welcomed, this,
                [&](bool) { state_when_welcomed = !h.session->match().state.isEmpty(); });
        h.handle(SessionHarness::welcome({{"reconectado", reconnected}}));
        QCOMPARE(state_when_welcomed, reconnected);
        QVERIFY(h.session->connection().online);
        // The welcome ends an announced maintenance in both cases. -1 is the value for "none
        // announced", and the change is signalled once.
        QCOMPARE(h.session->connection().maintenance_deadline, -1.0);
        QCOMPARE(maintenance.count(), 1);
        // The profile comes with the default welcome; the extra "reconectado" key is added to it
        // and does not replace it.
        QCOMPARE(h.session->account().profile.value("nombre").toString(), QString("Tester"));
    }

    void new_room_code_clears_the_chat() {
        SessionHarness h;
        h.handle({{"t", "sala"}, {"codigo", "AAAAA"}});
        h.handle({{"t", "chat"}, {"nombre", "Bo"}, {"frase", 1}});
        // The same code again is just an update of the room, so the chat stays. A different code
        // below means another room, and the log starts empty.
        h.handle({{"t", "sala"}, {"codigo", "AAAAA"}});
        QCOMPARE(h.session->room().chat_log.size(), 1);
        h.handle({{"t", "sala"}, {"codigo", "BBBBB"}});
        QCOMPARE(h.session->room().chat_log.size(), 0);
    }

    void chat_logs_keep_thirty() {
        SessionHarness h;
        // One message over the limit: after 31 the log holds 30, the text "1" has been dropped
        // from the front, and "2" is the oldest.
        for (int i = 1; i <= 31; ++i)
            h.handle({{"t", "chat"}, {"nombre", "Bo"}, {"texto", QString::number(i)}});
        QCOMPARE(h.session->room().chat_log.size(), 30);
        QCOMPARE(h.session->room().chat_log.first().toObject().value("texto").toString(),
                 QString("2"));
        // The messages had no "plaza" key, so the other log must not have received them.
        QVERIFY(h.session->plaza().chat_log.isEmpty());
    }

    void invitation_into_a_new_room() {
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        // The invitation is kept back until a room exists to invite into, and goes out when a
        // "sala" names this player as host.
        h.session->invite_to_new_room(3, "ZV-AMIGO");
        h.handle({{"t", "sala"}, {"codigo", "AAAAA"}, {"eres_anfitrion", true}});
        // Room records are repeated whenever the room changes. The second one must not send the
        // invitation again.
        h.handle({{"t", "sala"}, {"codigo", "AAAAA"}, {"eres_anfitrion", true}});
        h.step();
        QCOMPARE(h.sent_of("invitar").size(), 1);
        QCOMPARE(h.last_sent("invitar").value("id_jugador").toString(), QString("ZV-AMIGO"));
        // "ocupado" before the room forgets the invitation.
        h.session->invite_to_new_room(3, "ZV-OTRO");
        h.handle({{"t", "error"}, {"codigo", "ocupado"}});
        QCOMPARE(h.session->pending_invitation(), QString());
        h.handle({{"t", "sala"}, {"codigo", "CCCCC"}, {"eres_anfitrion", true}});
        h.step();
        // Still the one invitation from before: the new room "CCCCC" would have sent the second if
        // it had not been forgotten.
        QCOMPARE(h.sent_of("invitar").size(), 1);
    }

    // The flag file marks that a match is under way. It appears with the loading message, holds
    // the room code, stays during play and goes when the match ends or is annulled.
    void match_flag_follows_the_match() {
        SessionHarness h;
        const QString flag = h.data_path(Session::MATCH_FLAG_FILE);
        h.handle({{"t", "cargando"}, {"sala", "ABCDE"}});
        QVERIFY(h.read_file(Session::MATCH_FLAG_FILE).contains("ABCDE"));
        h.handle({{"t", "estado"}, {"sala", "ABCDE"}, {"fase", "pregunta"}});
        QVERIFY(QFile::exists(flag));
        // Created after the first state, so the count of 1 belongs to the closing one. The end of
        // a match deletes the file, but the final state is still stored and announced for the
        // screens.
        QSignalSpy views(h.session, &Session::state_changed);
        h.handle({{"t", "estado"}, {"sala", "ABCDE"}, {"fase", "terminada"}});
        QVERIFY(!QFile::exists(flag));
        QCOMPARE(views.count(), 1);
        QCOMPARE(h.session->match().state.value("fase").toString(), QString("terminada"));
        // A duel writes the same file as a trivia match, so the annulment below has something to
        // remove.
        h.handle({{"t", "estado_pvp"}, {"sala", "DUELO"}, {"fase", "choosing"}});
        QVERIFY(QFile::exists(flag));
        h.handle({{"t", "partida_anulada"}, {"modo", "pvp"}, {"motivo", "falla_servidor"}});
        QVERIFY(!QFile::exists(flag));
    }

    void late_messages_of_a_left_match_are_dropped() {
        SessionHarness h;
        h.handle({{"t", "estado"}, {"sala", "VIEJA"}, {"fase", "pregunta"}});
        // Remembers "VIEJA" as the abandoned room. The messages below that carry this code are the
        // ones to be ignored.
        h.session->leave_game();
        QCOMPARE(h.session->abandoned_room(), QString("VIEJA"));
        QSignalSpy loading(h.session, &Session::loading_changed);
        QSignalSpy views(h.session, &Session::state_changed);
        QSignalSpy emotes(h.session, &Session::emote_received);
        QSignalSpy events(h.session, &Session::game_event);
        h.handle({{"t", "cargando"}, {"sala", "VIEJA"}});
        h.handle({{"t", "estado"}, {"sala", "VIEJA"}, {"fase", "pregunta"}});
        h.handle({{"t", "emote"}, {"sala", "VIEJA"}, {"jugador", 0}, {"id", "emote:gg"}});
        h.handle({{"t", "evento"}, {"tipo", "turno"}}); // trivia events are never filtered
        QCOMPARE(loading.count() + views.count() + emotes.count(), 0);
        QCOMPARE(events.count(), 1);
        // A late loading message must not bring the flag back either, or the match that was left
        // would look as if it were still running.
        QVERIFY(!QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        // Other rooms pass; messages without a room code pass.
        h.handle({{"t", "cargando"}, {"sala", "NUEVA"}});
        h.handle({{"t", "emote"}, {"jugador", 0}, {"id", "emote:gg"}});
        QCOMPARE(loading.count(), 1);
        QCOMPARE(emotes.count(), 1);
    }

    // "settles" names what happens between leaving and the next room record, with an empty text
    // for nothing, and "again" is the code in that record. While the leave is unsettled, just the
    // code that was left is ignored.
    void a_room_left_does_not_come_back_data() {
        QTest::addColumn<QString>("settles");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("comes_back");
        // The server sent this record before it had handled the leave. Accepting it would put the
        // player back into the room.
        QTest::newRow("late record before the answer") << "" << "AAAAA" << false;
        QTest::newRow("after the server's answer") << "fuera_de_sala" << "AAAAA" << true;
        QTest::newRow("another room") << "" << "BBBBB" << true;
        // Joining by code is a new decision of the player, so the same room has to be accepted
        // again.
        QTest::newRow("joined again by code") << "unirse_sala" << "AAAAA" << true;
        QTest::newRow("after a new welcome") << "bienvenida" << "AAAAA" << true;
    }
    void a_room_left_does_not_come_back() {
        QFETCH(QString, settles);
        QFETCH(QString, again);
        QFETCH(bool, comes_back);
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        h.handle({{"t", "sala"}, {"codigo", "AAAAA"}, {"jugadores", QJsonArray{}}});
        h.session->leave_room();
        h.step();
        QCOMPARE(h.sent_of("salir_sala").size(), 1);
        // The room is cleared at once, without waiting for the server. Its code moves to
        // leaving_room(), which is what late records are compared with.
        QVERIFY(!h.session->room().in_room());
        QCOMPARE(h.session->leaving_room(), QString("AAAAA"));
        // The three ways to settle the leave are an answer from the server, a join sent from this
        // side, and a new welcome. An empty "settles" takes none of them.
        if (settles == "fuera_de_sala")
            h.handle({{"t", "fuera_de_sala"}, {"motivo", "saliste"}});
        else if (settles == "unirse_sala")
            h.session->send("unirse_sala", {{"codigo", "AAAAA"}});
        else if (settles == "bienvenida")
            h.handle(SessionHarness::welcome());
        // Created after the settling step, so it counts just what the next room record does.
        QSignalSpy rooms(h.session, &Session::room_changed);
        h.handle({{"t", "sala"}, {"codigo", again}, {"jugadores", QJsonArray{}}});
        QCOMPARE(rooms.count(), comes_back ? 1 : 0);
        QCOMPARE(h.session->room().in_room(), comes_back);
        // Without a room there is nothing to leave.
        h.session->edit().room.info = {};
        // The "salir_sala" from the first leave is still on record and would make the final check
        // fail.
        h.clear_sent();
        h.session->leave_room();
        h.step();
        QVERIFY(h.sent_of("salir_sala").isEmpty());
    }

    // Separates two effects of an error: whether it ends the local search, and whether it is
    // passed on through error_received.
    void errors_and_the_search_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("search_ends");
        QTest::addColumn<bool>("reported");
        // "ocupado" ends a search just while the queue is unconfirmed. After "en_cola", in the
        // next row, the player is really queued, so the error must be about something else and the
        // search goes on.
        QTest::newRow("busy before the queue") << "ocupado" << false << true << true;
        QTest::newRow("busy with the queue confirmed") << "ocupado" << true << false << true;
        QTest::newRow("maintenance") << "mantenimiento" << false << true << true;
        QTest::newRow("other code") << "sala_llena" << false << false << true;
        // The two "_muy_rapido" codes are swallowed: the search stays and no error is reported.
        QTest::newRow("rate limit") << "emote_muy_rapido" << false << false << false;
        QTest::newRow("ranking limit") << "ranking_muy_rapido" << false << false << false;
    }
    void errors_and_the_search() {
        QFETCH(QString, code);
        QFETCH(bool, queued);
        QFETCH(bool, search_ends);
        QFETCH(bool, reported);
        SessionHarness h;
        // Searching works without a connection here, because the size is set locally; that is what
        // the error may or may not reset.
        h.session->search_public(3);
        if (queued)
            h.handle({{"t", "en_cola"}, {"jugadores", 3}, {"esperando", 1}});
        QSignalSpy errors(h.session, &Session::error_received);
        h.handle({{"t", "error"}, {"codigo", code}});
        // A size of 0 means that no search is running, so the comparison covers both outcomes with
        // one line.
        QCOMPARE(h.session->room().search_size == 0, search_ends);
        QCOMPARE(errors.count(), reported ? 1 : 0);
    }

    void taken_over_elsewhere_goes_offline() {
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        QSignalSpy errors(h.session, &Session::error_received);
        h.inject({{"t", "error"}, {"codigo", "sesion_en_otro_lugar"}});
        h.step();
        QVERIFY(!h.session->wanted());
        QVERIFY(!h.session->connection().online);
        QCOMPARE(errors.count(), 1);
        // Losing the session to another place must not be answered with a reconnection, which
        // would contend with the one opened there. The attempt count stays at 1 after five
        // seconds.
        h.advance(5.0);
        QCOMPARE(h.network.attempts(), 1);
    }

    void notices_name_the_items() {
        SessionHarness::Setup setup;
        // A simple naming rule keeps the expected texts readable: "marco:oro" is shown as "ORO".
        setup.services.display_name = [](const QString& id) {
            return id.section(':', 1).toUpper();
        };
        SessionHarness h(setup);
        // A delivery of 0 bits leaves no notice, so the next one is the first in the list.
        h.handle({{"t", "entrega"}, {"tipo", "bits"}, {"valor", 0}});
        QVERIFY(h.session->notices().texts.isEmpty());
        h.handle({{"t", "entrega"}, {"tipo", "bits"}, {"valor", 50}});
        QCOMPARE(h.session->notices().texts.size(), 1);
        // Builds the expected text from the same translation keys as the session, so these
        // comparisons hold in any language.
        const auto line = [](const char* key, const QString& list) {
            return engine::Tr::t(key, {{"lista", list}});
        };
        const auto bits = [](int n) {
            return engine::Tr::t("NOTICE_BITS", {{"n", QString::number(n)}});
        };
        QCOMPARE(h.session->notices().texts.last(), line("NOTICE_GRANT", bits(50)));
        // The currency is named as the catalogue names it, never as a word written in code.
        QVERIFY(h.session->notices().texts.last().contains("+50 bits"));
        // The item list runs parallel to the texts. A notice about bits alone adds an empty entry,
        // so the two stay in step.
        QVERIFY(h.session->notices().items.last().isEmpty());
        h.handle(
            {{"t", "premios"}, {"items", QJsonArray{"marco:oro", "pose:baile"}}, {"bits", 20}});
        // Items come first, in the order of the message, and the bits last: "ORO, BAILE, "
        // followed by the text for 20 bits.
        QCOMPARE(h.session->notices().texts.last(),
                 line("NOTICE_REWARDS", "ORO, BAILE, " + bits(20)));
        QCOMPARE(h.session->notices().items.last(), (QStringList{"marco:oro", "pose:baile"}));
        // A delivery of a kind that is neither an item nor bits adds nothing. The count stays at
        // the two notices from the 50 bits and the rewards.
        h.handle({{"t", "entrega"}, {"tipo", "titulo"}, {"valor", "x"}});
        QCOMPARE(h.session->notices().texts.size(), 2);
    }

    void maintenance_countdown() {
        SessionHarness h;
        // Moves the clock away from its start, so that a deadline stored as the bare 90 seconds
        // would not pass for now + 90.
        h.advance(10.0);
        h.handle({{"t", "mantenimiento"}, {"segundos", 90}});
        QCOMPARE(h.session->connection().maintenance_deadline, h.now() + 90.0);
        h.advance(30.0);
        // 90 seconds minus the 30 that passed leaves 60, compared with a small tolerance because
        // the clock is a floating-point sum.
        QVERIFY(qAbs(h.session->maintenance_left() - 60.0) < 1e-6);
        // Another 100 seconds go past the deadline by 40. The result is held at 0 and not
        // negative, because a negative value is kept for "no maintenance".
        h.pass_time(100.0);
        QCOMPARE(h.session->maintenance_left(), 0.0);
        // Negative seconds withdraw the announcement, and the time left goes back to -1.
        h.handle({{"t", "mantenimiento"}, {"segundos", -1}});
        QCOMPARE(h.session->maintenance_left(), -1.0);
    }

    void events_switch_the_festive_art() {
        // Starts with a text that is no event, so an empty string at the end can come just from
        // the callback being called.
        QString festive = "?";
        SessionHarness::Setup setup;
        setup.services.set_festive = [&festive](const QString& e) { festive = e; };
        SessionHarness h(setup);
        h.handle({{"t", "eventos"}, {"eventos", QJsonArray{"halloween", "navidad"}}});
        // Two events are active and one name is passed on, the one listed first.
        QCOMPARE(festive, QString("halloween"));
        // This welcome brings no events, so the art is switched off by passing an empty name.
        h.handle(SessionHarness::welcome());
        QCOMPARE(festive, QString());
    }

    // The wish to be in a plaza outlives the connection, while the plaza itself does not. After a
    // welcome the session clears the old one and asks again by itself, even when the session was
    // resumed.
    void plaza_is_entered_again_after_a_welcome() {
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        h.session->enter_plaza(3);
        QCOMPARE(h.last_sent("plaza_entrar").value("plaza").toInt(), 3);
        h.handle({{"t", "plaza"}, {"numero", 3}});
        h.clear_sent();
        h.handle(SessionHarness::welcome({{"reconectado", true}}));
        QVERIFY(h.session->plaza().info.isEmpty());
        QCOMPARE(h.sent_of("plaza_entrar").size(), 1);
        // The new request names no number, although plaza 3 was chosen before: the player goes
        // back to a plaza, not necessarily to the same one.
        QVERIFY(!h.last_sent("plaza_entrar").contains("plaza"));
        // Moved out for a room: not re-entered.
        h.handle({{"t", "plaza_fuera"}, {"motivo", "sala"}});
        h.clear_sent();
        // The second welcome is like the first, but being moved out for a room has ended the wish,
        // so no request follows.
        h.handle(SessionHarness::welcome({{"reconectado", true}}));
        QVERIFY(h.sent_of("plaza_entrar").isEmpty());
    }
};

// Defines a main() for this test class, so this test and the one for requests have to be built as
// separate programs.
QTEST_MAIN(TestSessionRouting)
#include "tst_session_routing.moc"
