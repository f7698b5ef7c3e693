/*
 * Drives a Session through a SessionHarness and checks what its request helpers send, what local
 * state they change, and what its query methods work out. Outgoing messages are read back from the
 * harness, while server messages are faked with handle(). Tests about sending usually start with
 * online(), which connects, takes the welcome and then empties the record of sent messages, so
 * that later counts start from zero. Tests of plain queries skip the connection and write settings
 * or a profile straight into the state through edit(). Signal spies are created just before the
 * step under test, since a spy counts from its creation on.
 */
#include "client/auth_client.h"
#include "client/support/session_harness.h"

#include "core/cosmetics.h"
#include "ui/screens.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The request helpers, the local state they keep, the queries and the own look.
class TestSessionRequests : public QObject {
    Q_OBJECT

    static void online(SessionHarness& h) {
        // The session has to want a connection before the harness completes one. Clearing comes
        // last, so whatever was sent up to and during the welcome does not count in tests that
        // expect exactly one message.
        h.session->go_online();
        h.connect_and_welcome();
        h.clear_sent();
    }

private slots:
    // The helper column is a key into the call table of helpers_send_their_message() and must
    // match it letter for letter. QHash::value() returns an empty std::function for an unknown
    // key, and calling that throws.
    void helpers_send_their_message_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QJsonObject>("expected");
        // A size of 2 is sent as the mode "pvp" without a player count; a size of 4, in the next
        // row, is sent as "jugadores": 4 without a mode.
        QTest::newRow("search duel")
            << "search_public 2" << QJsonObject{{"t", "buscar_partida"}, {"modo", "pvp"}};
        QTest::newRow("search four")
            << "search_public 4" << QJsonObject{{"t", "buscar_partida"}, {"jugadores", 4}};
        // The event handed to the helper also has a mode, but the message carries just its id,
        // under "sala".
        QTest::newRow("event room")
            << "search_event_match" << QJsonObject{{"t", "buscar_partida"}, {"sala", "ev1"}};
        QTest::newRow("create room")
            << "create_room 3" << QJsonObject{{"t", "crear_sala"}, {"jugadores", 3}};
        QTest::newRow("duel move")
            << "pvp_action"
            << QJsonObject{{"t", "pvp_accion"}, {"accion", QJsonObject{{"tipo", "av"}}}};
        QTest::newRow("phrase") << "send_chat_phrase" << QJsonObject{{"t", "chat"}, {"frase", 4}};
        QTest::newRow("look") << "set_netizen"
                              << QJsonObject{{"t", "netizen"},
                                             {"color", "azul"},
                                             {"marco", "marco:arcade"}};
        QTest::newRow("deletion") << "request_account_deletion false"
                                  << QJsonObject{{"t", "cancelar_borrado"}};
        QTest::newRow("plaza number")
            << "enter_plaza 3" << QJsonObject{{"t", "plaza_entrar"}, {"plaza", 3}};
        // Without a number the "plaza" key must be absent altogether. Whole objects are compared,
        // so a "plaza": 0 in the message would fail this row.
        QTest::newRow("plaza") << "enter_plaza 0" << QJsonObject{{"t", "plaza_entrar"}};
        QTest::newRow("pair answer")
            << "plaza_answer"
            << QJsonObject{{"t", "plaza_pareja_respuesta"}, {"nombre", "Bo"}, {"si", true}};
        QTest::newRow("points") << "send_minigame_points"
                                << QJsonObject{{"t", "minijuego_puntos"},
                                               {"juego", "atrapa"},
                                               {"puntos", 12}};
        // An empty expected object stands for "nothing may be sent": a score of 0 is not reported,
        // while the 12 points of the row above are.
        QTest::newRow("no points") << "send_minigame_points 0" << QJsonObject();
        QTest::newRow("move") << "send_plaza_move"
                              << QJsonObject{{"t", "plaza_mover"}, {"x", 1.5}, {"y", 2}};
    }
    void helpers_send_their_message() {
        QFETCH(QString, helper);
        QFETCH(QJsonObject, expected);
        SessionHarness h;
        online(h);
        Session* s = h.session;
        // The whole table is built for each row, but the lambdas merely hold the session pointer;
        // nothing is sent until the chosen one is called.
        const QHash<QString, std::function<void()>> call = {
            {"search_public 2", [s] { s->search_public(2); }},
            {"search_public 4", [s] { s->search_public(4); }},
            {"search_event_match",
             [s] {
                 s->search_event_match({{"id", "ev1"}, {"modo", "pvp"}});
             }},
            {"create_room 3", [s] { s->create_room(3); }},
            {"pvp_action",
             [s] {
                 s->pvp_action({{"tipo", "av"}});
             }},
            {"send_chat_phrase", [s] { s->send_chat_phrase(4); }},
            {"set_netizen",
             [s] {
                 s->set_netizen("azul", {{"marco", "marco:arcade"}});
             }},
            {"request_account_deletion false", [s] { s->request_account_deletion(false); }},
            {"enter_plaza 3", [s] { s->enter_plaza(3); }},
            {"enter_plaza 0", [s] { s->enter_plaza(); }},
            {"plaza_answer", [s] { s->plaza_answer("Bo", true); }},
            {"send_minigame_points", [s] { s->send_minigame_points("atrapa", 12); }},
            {"send_minigame_points 0", [s] { s->send_minigame_points("atrapa", 0); }},
            {"send_plaza_move",
             [s] {
                 s->send_plaza_move({1.5, 2});
             }},
        };
        call.value(helper)();
        if (expected.isEmpty()) {
            QVERIFY(h.sent().isEmpty());
            return;
        }
        // The count is checked first because a failed QCOMPARE leaves the function, so first() is
        // not reached on an empty list.
        QCOMPARE(h.sent().size(), 1);
        QCOMPARE(h.sent().first(), expected);
    }

    // The first half runs without a connection to show that search state is kept locally and does
    // not depend on a message going out.
    void searches_keep_local_state() {
        SessionHarness h;
        Session* s = h.session;
        QSignalSpy search(s, &Session::search_changed);
        // The numeric id 7 is stored as the text "7", and the event's player count becomes the
        // search size.
        s->search_event_match({{"id", 7}, {"jugadores", 4}});
        QCOMPARE(s->room().search_size, 4);
        QCOMPARE(s->room().search_event, QString("7"));
        // Offline: nothing is sent, but the local search still ends.
        s->cancel_search();
        QCOMPARE(s->room().search_size, 0);
        // One signal for the start of the search and one for its end. The second cancel below must
        // leave the count at 2.
        QCOMPARE(search.count(), 2);
        QVERIFY(h.sent().isEmpty());
        s->cancel_search(); // no search: nothing at all
        QCOMPARE(search.count(), 2);
        online(h);
        s->search_public(3);
        s->cancel_search();
        // online() emptied the record, so the list holds exactly the search and the cancel made
        // after it, in that order.
        QCOMPARE(h.sent_types(), (QStringList{"buscar_partida", "cancelar_busqueda"}));
    }

    // Requests that come too fast are held back, and just the newest scope is sent later. Counted
    // from the first request, "nacional" comes at 0.3 s and "instituciones" at 0.6 s; there is
    // still one message at 2.4 s, and the second has gone out by 2.6 s.
    void ranking_requests_are_throttled() {
        SessionHarness h;
        Session* s = h.session;
        s->request_ranking("global"); // offline: only remembered
        QCOMPARE(s->ranking_scope(), QString("global"));
        online(h);
        s->request_ranking("global");
        h.advance(0.3);
        s->request_ranking("nacional");
        h.advance(0.3);
        s->request_ranking("instituciones");
        QCOMPARE(h.sent_of("ranking").size(), 1);
        QCOMPARE(h.sent_of("ranking").first().value("alcance").toString(), QString("global"));
        h.advance(1.8);
        QCOMPARE(h.sent_of("ranking").size(), 1);
        h.advance(0.2);
        QCOMPARE(h.sent_of("ranking").size(), 2);
        // "instituciones" replaced "nacional" while both were waiting, so the middle scope is
        // never asked for.
        QCOMPARE(h.sent_of("ranking").last().value("alcance").toString(), QString("instituciones"));
        // Five more seconds bring no third message: the replaced scope was not queued, and a
        // request is not repeated by itself.
        h.advance(5.0);
        QCOMPARE(h.sent_of("ranking").size(), 2);
    }

    void salas_only_online() {
        SessionHarness h;
        h.session->request_salas();
        online(h);
        h.session->request_salas();
        // The first call is made offline and the second online, so the one entry belongs to the
        // second.
        QCOMPARE(h.sent_types(), QStringList{"salas"});
    }

    void leaving_the_plaza_forgets_it() {
        SessionHarness h;
        online(h);
        Session* s = h.session;
        s->leave_plaza(); // not in a plaza: nothing sent
        QVERIFY(h.sent().isEmpty());
        // Entering sets the wish to be in a plaza; the server's "plaza" message then fills info,
        // and the chat line gives the log something to lose.
        s->enter_plaza();
        h.handle({{"t", "plaza"}, {"numero", 1}});
        h.handle({{"t", "chat"}, {"plaza", 1}, {"nombre", "Bo"}, {"frase", 1}});
        QSignalSpy plaza(s, &Session::plaza_changed);
        s->leave_plaza();
        QCOMPARE(h.last_sent("plaza_salir").value("t").toString(), QString("plaza_salir"));
        QVERIFY(s->plaza().info.isEmpty());
        QVERIFY(s->plaza().chat_log.isEmpty());
        QVERIFY(!s->plaza_wish());
        // Leaving empties the plaza state without raising plaza_changed. Code that must react to
        // leave_plaza() cannot wait for that signal.
        QCOMPARE(plaza.count(), 0);
    }

    void leave_game_remembers_the_room_and_clears_the_match() {
        SessionHarness h;
        online(h);
        Session* s = h.session;
        // The loading room and the duel's room differ on purpose, to show below which of them is
        // remembered: the code of the duel, "DUELO", and not "CARGA".
        h.handle({{"t", "cargando"}, {"sala", "CARGA"}});
        h.handle({{"t", "estado_pvp"}, {"sala", "DUELO"}, {"fase", "choosing"}});
        QVERIFY(QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        s->leave_game();
        QCOMPARE(s->abandoned_room(), QString("DUELO"));
        QCOMPARE(h.sent_types(), QStringList{"salir_sala"});
        // The flag file exists while a match is running, so leaving has to delete it together with
        // the state in memory.
        QVERIFY(!QFile::exists(h.data_path(Session::MATCH_FLAG_FILE)));
        QVERIFY(s->match().pvp_state.isEmpty() && s->room().loading.isEmpty() &&
                s->room().info.isEmpty());
        // An empty name means that no game screen is called for.
        QCOMPARE(s->game_screen(), QString());
        // A practice forgets the abandoned room.
        QVERIFY(s->start_practice("pvp"));
        QCOMPARE(s->abandoned_room(), QString());
        s->stop_practice();
        QVERIFY(!s->in_practice());
    }

    // Fills room, ranking, friends and plaza wish first, so that the checks after go_offline() see
    // real data disappear and not fields that were empty all along.
    void go_offline_forgets_the_connection_state() {
        SessionHarness h;
        online(h);
        Session* s = h.session;
        h.handle({{"t", "sala"}, {"codigo", "AAAAA"}});
        h.handle({{"t", "ranking"}, {"alcance", "global"}});
        h.handle({{"t", "amigos"}, {"amigos", QJsonArray()}});
        s->enter_plaza();
        // These two spies show that going offline on request is silent: neither search_changed nor
        // connection_changed is raised, though the state behind them is reset.
        QSignalSpy any_search(s, &Session::search_changed);
        QSignalSpy any_online(s, &Session::connection_changed);
        s->go_offline();
        QVERIFY(!s->connection().online && !s->wanted());
        QVERIFY(s->room().info.isEmpty() && s->social().ranking.isEmpty() &&
                s->social().friends.isEmpty());
        QVERIFY(!s->plaza_wish());
        QCOMPARE(s->net()->token, QString());
        QCOMPARE(any_search.count() + any_online.count(), 0);
        // Enough time for a reconnection to show up. The attempt count stays at the 1 made by
        // online(), because the session no longer wants a connection.
        h.advance(5.0);
        QCOMPARE(h.network.attempts(), 1);
    }

    void logout_signs_out_and_clears() {
        SessionHarness::Setup setup;
        // The token has to be in the setup before the harness is built. The uid check ahead of
        // logout() makes sure the session really starts signed in; otherwise the empty uid
        // afterwards would prove nothing.
        setup.id_token = "tok";
        SessionHarness h(setup);
        Session* s = h.session;
        s->edit().settings.player_name = "Ana";
        h.handle({{"t", "carrera"}, {"carrera", QJsonObject{{"partidas", 1}}}});
        h.handle({{"t", "error"}, {"codigo", "cuenta_suspendida"}, {"motivo", "x"}});
        // Created after the suspension arrived, so the single count belongs to logout() clearing
        // it.
        QSignalSpy suspension(s, &Session::suspension_changed);
        QVERIFY(!s->auth()->uid.isEmpty());
        s->logout();
        QVERIFY(s->auth()->uid.isEmpty());
        QVERIFY(s->account().career.isEmpty() && s->account().suspension.isEmpty());
        QCOMPARE(s->settings().player_name, QString());
        QCOMPARE(suspension.count(), 1);
    }

    void oversize_requests_are_refused_with_an_error() {
        SessionHarness h;
        online(h);
        QSignalSpy errors(h.session, &Session::error_received);
        // A text of 3000 characters is over the limit for a message. It is refused on this side:
        // nothing is sent, the error code arrives through error_received, and the connection stays
        // up.
        h.session->send_chat_text(QString(3000, QChar('x')));
        QVERIFY(h.sent().isEmpty());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), NetClient::ERROR_TOO_BIG);
        QVERIFY(h.session->connection().online);
    }

    // The look is the colour followed by "|slot=value" parts, where the value loses its type
    // prefix: "marco:arcade" becomes "marco=arcade". The colour keeps its own colon, as in
    // "rojo:antena", and an equipped "mascota" is left out.
    void look_string_data() {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<QString>("look");
        QTest::newRow("colour and frame")
            << QJsonObject{{"netizen", "rojo:antena"},
                           {"equipado", QJsonObject{{"marco", "marco:arcade"},
                                                    {"mascota", "mascota:gato"},
                                                    {"fondo", "fondo:playa"}}}}
            << "rojo:antena|marco=arcade|fondo=playa";
        QTest::newRow("no colour: the name's colour")
            << QJsonObject{{"equipado", QJsonObject{{"marco", "marco:arcade"}}}}
            << "HASH:Ana|marco=arcade";
        // The slots come out as marco, nombre, pose, fondo. QJsonObject orders its keys
        // alphabetically, which would put fondo first, so walking over the object would not give
        // this order.
        QTest::newRow("all style slots in order")
            << QJsonObject{{"netizen", "azul"},
                           {"equipado", QJsonObject{{"pose", "pose:baile"},
                                                    {"nombre", "nombre:neon"},
                                                    {"marco", "marco:oro"},
                                                    {"fondo", "fondo:mar"}}}}
            << "azul|marco=oro|nombre=neon|pose=baile|fondo=mar";
    }
    void look_string() {
        QFETCH(QJsonObject, profile);
        SessionHarness::Setup setup;
        setup.services.color_for = [](const QString& name) { return "HASH:" + name; };
        SessionHarness h(setup);
        h.session->edit().settings.player_name = "Ana";
        h.session->edit().account.profile = profile;
        QTEST(h.session->my_look(), "look");
    }

    // The price is 0 while the profile records no name change and 200 once "nombre_cambiado" is
    // set. "elegir_nombre" makes it 0 again even with an earlier change on record.
    void name_change_price() {
        SessionHarness h;
        Session* s = h.session;
        QCOMPARE(s->name_change_price(), 0);
        s->edit().account.profile = {{"nombre_cambiado", 1780000000}};
        QCOMPARE(s->name_change_price(), 200);
        s->edit().account.profile = {{"nombre_cambiado", 1780000000}, {"elegir_nombre", true}};
        QCOMPARE(s->name_change_price(), 0);
    }

    void emote_bar_and_ownership() {
        SessionHarness h;
        Session* s = h.session;
        // These three are owned with an empty profile, and the order matters: it is the order in
        // which my_emotes() lists them, ahead of bought ones.
        const QStringList free{"emote:gg", "emote:corazon", "emote:risa"};
        QCOMPARE(s->my_emotes(), free);
        QVERIFY(s->owns("emote:gg"));
        QVERIFY(s->owns("color:verde"));
        // Takes an emote from the end of the catalogue as the one that has to be bought. The check
        // below fails if the catalogue ever ends with a free emote.
        const QString paid = Cosmetics::of_type("emote").last();
        QVERIFY(!s->owns(paid));
        s->edit().account.profile = {{"inventario", QJsonArray{paid}}, {"bits", 35}};
        QCOMPARE(s->bits(), 35);
        QCOMPARE(s->my_emotes().mid(0, 3), free);
        QVERIFY(s->my_emotes().contains(paid));
        // Favourites that are not owned are skipped; repeats kept once.
        s->set_favorite_emotes({"emote:no_existe", paid, "emote:risa", paid});
        // From "no_existe", paid, "emote:risa", paid the first is dropped as not owned and the
        // last as a repeat. The rest keep the order in which they were chosen.
        QCOMPARE(s->emote_bar(), (QStringList{paid, "emote:risa"}));
        s->set_favorite_emotes({"emote:no_existe"});
        // When no favourite survives the filter, the bar falls back to the first EMOTE_BAR owned
        // emotes and does not stay empty.
        QCOMPARE(s->emote_bar(), s->my_emotes().mid(0, Session::EMOTE_BAR));
    }

    void friends_and_match_queries() {
        SessionHarness h;
        Session* s = h.session;
        h.handle({{"t", "amigos"},
                  {"amigos", QJsonArray{QJsonObject{{"id", "a"}, {"estado", "en_linea"}},
                                        QJsonObject{{"id", "b"}, {"estado", "en_partida"}}}}});
        // Of the two friends just the one that is "en_linea" can be invited; the one in a match is
        // left out.
        QCOMPARE(s->invitable_friends().size(), 1);
        // -1 stands for "no seat", since 0 is an ordinary seat number.
        QCOMPARE(s->my_seat(), -1);
        h.handle({{"t", "estado"}, {"sala", "X"}, {"fase", "pregunta"}, {"tu_asiento", 2}});
        QCOMPARE(s->my_seat(), 2);
        QVERIFY(s->in_game());
        QCOMPARE(s->game_screen(), QString(Screens::GAME));
        // Loading for room "Y" arrives while the match in "X" was showing, and the loading screen
        // takes over from the game screen.
        h.handle({{"t", "cargando"}, {"sala", "Y"}});
        QCOMPARE(s->game_screen(), QString(Screens::LOADING));
        s->edit().account.profile = {{"borrado_pedido", 1780000000.5}};
        // The half second is there to show that the time is returned as a double and not cut to
        // whole seconds.
        QCOMPARE(s->account_deletion_requested(), 1780000000.5);
        QVERIFY(!s->sales_hidden());
        SessionHarness::Setup ios;
        // The platform is part of the setup, so a second harness is needed; the first one, without
        // the flag, shows sales.
        ios.ios = true;
        SessionHarness phone(ios);
        QVERIFY(phone.session->sales_hidden());
    }
};

QTEST_MAIN(TestSessionRequests)
#include "tst_session_requests.moc"
