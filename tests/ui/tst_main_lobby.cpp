// The main lobby on a scripted server: where it routes on the server's state (at entry, with and
// without the search overlay's found state), the practice offer in front of a first search,
// invitations, the first-name dialog, the layout rule, the backdrop's figures, the toast line,
// notices moving into the history, and the sections.
#include "lobby_stage.h"

#include "engine/button.h"
#include "engine/label.h"
#include "ui/arte/netizen_world.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/main_lobby/matchmaking_panel.h"
#include "ui/main_lobby/notifications.h"
#include "ui/main_lobby/player_header.h"
#include "ui/main_lobby/private_room_entry.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "ui/components/notice_card.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a "sala" message whose only variable parts are the public flag and the code. The default
// code equals the one in loading(), so a test that sends both speaks of one and the same room.
QJsonObject room(bool public_room, const QString& code = "ABCDE") {
    return {{"t", "sala"},
            {"codigo", code},
            {"publica", public_room},
            {"tamano", 3},
            {"modo", "educativo"},
            {"jugadores", QJsonArray{QJsonObject{{"nombre", "Tester"}, {"color", "verde"}}}}};
}

QJsonObject loading(const QString& mode = "educativo") {
    return {{"t", "cargando"},
            {"sala", "ABCDE"},
            {"modo", mode},
            {"publica", true},
            {"jugadores", QJsonArray{QJsonObject{{"nombre", "Tester"}, {"yo", true}}}}};
}

// A first search of each mode would otherwise open the practice offer.
SessionHarness::Setup seen_setup() {
    SessionHarness::Setup s;
    // Both modes are listed as already seen before the session starts, so a search request goes
    // straight through instead of stopping at the offer.
    s.files.insert(Session::SETTINGS_FILE,
                   "[juego]\ntutoriales = [\"pvp\", \"educativo\"]\n");
    return s;
}

} // namespace

// Each test builds its own LobbyStage, so no session or screen carries over to the next. Calling
// welcome() puts the player online; tests that leave it out run the lobby offline on purpose.
// Panels are driven by emitting their signals directly, which exercises the lobby's handlers
// without any clicks or layout.
class TestMainLobby : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. Motion::reduced is static
    // and outlives a stage, so it is set again each time; the checks on the found delay and the
    // toast's fading count on full motion.
    void init() { Motion::reduced = false; }

    void entry_goes_to_the_screen_of_the_server_state_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("loading") << loading() << QString(Screens::LOADING);
        QTest::newRow("duel") << QJsonObject{{"t", "estado_pvp"}, {"fase", "choosing"}, {"sala", "X"}}
                              << QString(Screens::PVP);
        QTest::newRow("trivia") << QJsonObject{{"t", "estado"}, {"fase", "pregunta"}, {"sala", "X"}}
                                << QString(Screens::GAME);
        QTest::newRow("private room") << room(false) << QString(Screens::PRIVATE_ROOMS);
        // Same message type as the "trivia" row, but the phase "terminada" means there is no game
        // to return to, so the player stays in the lobby.
        QTest::newRow("ended trivia") << QJsonObject{{"t", "estado"}, {"fase", "terminada"}}
                                      << QString(Screens::MAIN_LOBBY);
    }
    void entry_goes_to_the_screen_of_the_server_state() {
        QFETCH(QJsonObject, message);
        QFETCH(QString, expected);
        LobbyStage stage;
        stage.welcome();
        // The message reaches the session before the lobby opens, so the lobby has to route on
        // stored state rather than on a signal it hears while open.
        stage.h.handle(message);
        stage.open(Screens::MAIN_LOBBY);
        stage.h.step();
        QCOMPARE(stage.current(), expected);
    }

    void a_public_room_shows_the_found_state_before_leaving() {
        LobbyStage stage(QSizeF(1280, 720), seen_setup());
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        QVERIFY(lobby);
        stage.h.session->search_public(3);
        stage.h.step();
        QVERIFY(lobby->search_overlay()->isVisible());
        QCOMPARE(stage.h.last_sent("buscar_partida").value("jugadores").toInt(), 3);
        // The spy starts once the search is already showing, so the count of 1 below covers the
        // found sound alone and not anything played earlier.
        QSignalSpy sounds(lobby->search_overlay(), &MatchmakingOverlay::sound_played);

        stage.h.inject(room(true));
        stage.h.step();
        QVERIFY(lobby->search_overlay()->is_found());
        QCOMPARE(lobby->search_overlay()->title()->text_key(), QString("QUEUE_FOUND"));
        QCOMPARE(sounds.count(), 1);
        // "cargando" within the found delay: the room's screen still wins.
        stage.h.inject(loading());
        // Half a second after the room was found the lobby must still be up, and 0.4 s later it
        // must be gone. The found delay may therefore be tuned only between roughly 0.5 s and 0.9
        // s without changing this test.
        stage.h.advance(0.5);
        QCOMPARE(stage.current(), QString(Screens::MAIN_LOBBY));
        stage.h.advance(0.4);
        QCOMPARE(stage.current(), QString(Screens::PRIVATE_ROOMS));
        // Another full second shows that the "cargando" received during the delay does not cause a
        // second change, to the loading screen, afterwards.
        stage.h.advance(1.0);
        QCOMPARE(stage.current(), QString(Screens::PRIVATE_ROOMS));
    }

    void a_private_room_leaves_at_once() {
        LobbyStage stage;
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        stage.h.inject(room(false));
        // Two frames are all the lobby gets here. Unlike a public room, no time is advanced for a
        // found state, so any delay added to private rooms would fail the check.
        stage.h.step();
        stage.h.step();
        QCOMPARE(stage.current(), QString(Screens::PRIVATE_ROOMS));
    }

    void a_room_just_left_does_not_bring_the_player_back() {
        LobbyStage stage;
        stage.welcome();
        stage.h.handle(loading());
        // The order matters: "cargando" puts the session in room ABCDE, leave_game() takes it out,
        // and the late message then names that same code. Without the first two steps it would be
        // an ordinary new room, which the lobby does follow.
        stage.h.session->leave_game();
        // A late snapshot of the room we left arrives while the lobby opens.
        QJsonObject late = room(false);
        stage.open(Screens::MAIN_LOBBY);
        // Delivered after the lobby opens but before its first frame, so both the entry routing
        // and the handling of live messages have to ignore it.
        stage.h.handle(late);
        stage.h.step();
        QCOMPARE(stage.current(), QString(Screens::MAIN_LOBBY));
    }

    void invitations_show_only_outside_rooms_and_searches() {
        LobbyStage stage(QSizeF(1280, 720), seen_setup());
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        const QJsonObject invite{{"t", "invitacion"}, {"codigo", "QWERT"}, {"anfitrion", "Ana"},
                                 {"tamano", 3}};
        // The identical invitation is handled twice, once during this search and once after it is
        // cancelled, so the search is the only difference between the hidden and the visible
        // result.
        stage.h.session->search_public(4);
        stage.h.handle(invite);
        QVERIFY(!lobby->invitation()->isVisible());
        stage.h.session->cancel_search();
        stage.h.handle(invite);
        QVERIFY(lobby->invitation()->isVisible());
        // Gives the acceptance something to clear: the last check expects the toast at opacity 0
        // right after the signal, with no frame run in between.
        lobby->show_toast(QStringLiteral("PLAZA_OFFLINE"));
        // Drops the search and cancel traffic, so what is counted next comes from the acceptance.
        stage.h.clear_sent();
        emit lobby->invitation()->accepted(QStringLiteral("QWERT"));
        QCOMPARE(stage.h.sent_of("unirse_sala").size(), 1);
        QCOMPARE(stage.h.last_sent("unirse_sala").value("codigo").toString(), QString("QWERT"));
        QCOMPARE(lobby->toast()->opacity(), 0.0);
    }

    void the_first_search_of_a_mode_offers_practice() {
        LobbyStage stage;
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        // The player count selects the mode: 2 asks for "pvp" and 3, further down, for
        // "educativo". The default setup has neither marked as seen.
        emit lobby->matchmaking()->search_requested(2);
        QVERIFY(lobby->practice_offer()->isVisible());
        QCOMPARE(lobby->practice_offer()->message_label()->text_key(),
                 QString("PRACTICE_OFFER_PVP"));
        // The offer holds the search back; nothing may reach the server until the player has
        // answered.
        QVERIFY(stage.h.sent_of("buscar_partida").isEmpty());
        // Declining searches at once and is remembered.
        emit lobby->practice_offer()->cancelled();
        QCOMPARE(stage.h.sent_of("buscar_partida").size(), 1);
        QCOMPARE(stage.h.last_sent("buscar_partida").value("modo").toString(), QString("pvp"));
        QVERIFY(stage.h.session->tutorial_seen("pvp"));
        stage.h.session->cancel_search();
        // Hidden by hand so that the visibility check after the next request tells whether that
        // request opened the offer again, not whether it was still open from before.
        lobby->practice_offer()->hide();
        emit lobby->matchmaking()->search_requested(2);
        QVERIFY(!lobby->practice_offer()->isVisible());
        // The sent list is not cleared in this test, so 2 means one search from the declined offer
        // plus one from this direct request.
        QCOMPARE(stage.h.sent_of("buscar_partida").size(), 2);
        stage.h.session->cancel_search();
        // The trivia still offers it.
        emit lobby->matchmaking()->search_requested(3);
        QVERIFY(lobby->practice_offer()->isVisible());
        QCOMPARE(lobby->practice_offer()->message_label()->text_key(),
                 QString("PRACTICE_OFFER_EDUCATIVO"));
        // The size asked for has to survive while the offer is open, because the answer to the
        // offer carries no player count of its own.
        QCOMPARE(lobby->offer_players(), 3);
    }

    void a_search_offline_is_ignored() {
        // With both modes already seen, the practice offer cannot be what stops the search, so an
        // empty sent list proves that being offline does.
        LobbyStage stage(QSizeF(1280, 720), seen_setup());
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        QVERIFY(lobby->matchmaking()->search_button()->is_disabled());
        // Emitting the signal bypasses the disabled button and reaches the lobby's handler, which
        // must refuse by itself. A search_size of 0 shows that the session did not start a search
        // either.
        emit lobby->matchmaking()->search_requested(3);
        QVERIFY(stage.h.sent_of("buscar_partida").isEmpty());
        QCOMPARE(stage.h.session->room().search_size, 0);
    }

    void a_player_without_a_name_gets_one_dialog() {
        LobbyStage stage;
        const QJsonObject must_choose{
            {"perfil", QJsonObject{{"nombre", "Jugador ABC234"}, {"elegir_nombre", true}}}};
        stage.welcome(must_choose);
        stage.open(Screens::MAIN_LOBBY);
        // Counts over the whole tree by object name, so a dialog is found wherever it is attached.
        // toGraphicsObject() gives null for plain items, which carry no object name, and those are
        // skipped.
        auto dialogs = [&] {
            int n = 0;
            for (QGraphicsItem* item : stage.h.tree.items())
                if (auto* o = item->toGraphicsObject();
                    o && o->objectName() == NetizenNameDialog::NODE_NAME)
                    ++n;
            return n;
        };
        QCOMPARE(dialogs(), 1);
        // A welcome can arrive again while the dialog is open. The flag elegir_nombre is still
        // true then, and a second dialog must not be stacked on the first.
        stage.h.handle(SessionHarness::welcome(must_choose));
        stage.h.step();
        QCOMPARE(dialogs(), 1);
    }

    void the_layout_turns_compact_below_its_width_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        // The two rows sit on either side of the limit: 739 is compact and 740 is not, so the
        // comparison is strictly "below 740".
        QTest::newRow("739") << 739 << true;
        QTest::newRow("740") << 740 << false;
    }
    void the_layout_turns_compact_below_its_width() {
        QFETCH(int, width);
        QFETCH(bool, compact);
        LobbyStage stage(QSizeF(width, 400));
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        QCOMPARE(lobby->compact(), compact);
        QCOMPARE(lobby->private_room()->title()->font_size(), compact ? 14 : 16);
        QCOMPARE(lobby->matchmaking()->title()->font_size(), compact ? 14 : 16);
        // The column is looked up by its node path, so renaming or moving any node along it makes
        // the next check fail.
        auto* right = lobby->get_node(QStringLiteral("Margen/Fila/Principal/Cuerpo/Derecha"));
        QVERIFY(right);
        QCOMPARE(static_cast<engine::Control*>(right)->custom_minimum_size().width(),
                 compact ? 144.0 : 184.0);
        // The header's stat names follow the same width.
        QCOMPARE(lobby->header()->stat_name("victorias")->isVisible(), !compact);
    }

    void the_backdrop_shows_figures_from_a_window_60_px_high_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("figures");
        QTest::newRow("59") << 59.0 << 0;
        QTest::newRow("60") << 60.0 << 3;
    }
    void the_backdrop_shows_figures_from_a_window_60_px_high() {
        QFETCH(double, height);
        QFETCH(int, figures);
        LobbyStage stage;
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        engine::Control* window = lobby->scene_window();
        // No frame runs between the resize and the check, so the backdrop must update its figures
        // as part of the resize itself.
        window->set_size(QSizeF(300, height));
        QCOMPARE(lobby->backdrop()->netizen_count(), figures);
    }

    void a_newer_toast_restarts_the_timing() {
        LobbyStage stage;
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        lobby->show_toast(QStringLiteral("PLAZA_OFFLINE"));
        stage.h.advance(1.0);
        lobby->show_toast(QStringLiteral("ERR_SALA_LLENA"));
        // Now 2.95 s have passed since the first toast but only 1.95 s since the second. Had the
        // first timing kept running, the text would have faded by now; full opacity shows the
        // restart. Half a second more, 2.45 s into the second toast, it must be gone completely.
        stage.h.advance(1.95);
        QCOMPARE(lobby->toast()->opacity(), 1.0);
        QCOMPARE(lobby->toast()->text_key(), QString("ERR_SALA_LLENA"));
        stage.h.advance(0.5);
        QCOMPARE(lobby->toast()->opacity(), 0.0);
    }

    void server_errors_and_friend_requests_show_in_the_toast() {
        LobbyStage stage;
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        stage.h.handle({{"t", "error"}, {"codigo", "sala_llena"}});
        QCOMPARE(lobby->toast()->text_key(), QString("ERR_SALA_LLENA"));
        // A code this client has no text for reads as the general server error.
        stage.h.handle({{"t", "error"}, {"codigo", "codigo_nuevo"}});
        QCOMPARE(lobby->toast()->text_key(), QString("ERR_DESCONOCIDO"));
        // text_key() stays the key of the sentence, while text() is what the player reads with the
        // name filled in. Using an existing key as the name reveals whether arguments get
        // translated by mistake.
        stage.h.handle({{"t", "solicitud_amistad"}, {"nombre", "LOBBY_NAV_HOME"}});
        QCOMPARE(lobby->toast()->text_key(), QString("FRIENDS_REQUEST_RECEIVED"));
        // The name goes in as typed, even one that reads like a text key.
        QVERIFY(lobby->toast()->text().contains("LOBBY_NAV_HOME"));
    }

    void a_final_loss_of_connection_leads_to_sign_in() {
        LobbyStage stage;
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        stage.h.close_from_server();
        stage.h.step();
        // While the session is still trying to reconnect, the lobby stays open; only giving up
        // sends the player to sign in.
        QVERIFY(stage.h.session->is_reconnecting());
        QCOMPARE(stage.current(), QString(Screens::MAIN_LOBBY));
        // No server answers again: once Session gives up, the lobby leaves.
        stage.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        QVERIFY(!stage.h.session->is_reconnecting());
        QCOMPARE(stage.current(), QString(Screens::LOGIN));
    }

    void notices_move_into_the_history_and_the_badge() {
        LobbyStage stage;
        stage.welcome({{"id_jugador", "ZV-NOTICE"}});
        // Added before the lobby exists, so the lobby has to collect waiting notices when it
        // opens, not only those that arrive later.
        stage.h.session->add_notice(QStringLiteral("PLAZA_OFFLINE"), {QStringLiteral("color:lunares")});
        stage.open(Screens::MAIN_LOBBY);
        stage.h.step();
        MainLobby* lobby = stage.lobby();
        // Moved, not copied: the session's list is empty and the history holds exactly one entry.
        // A notice left in the session could be shown again on the next entry.
        QVERIFY(stage.h.session->notices().texts.isEmpty());
        QCOMPARE(Notifications::history(stage.h.session).size(), 1);
        const int unread = Notifications::unread(stage.h.session);
        QVERIFY(unread >= 1);
        QVERIFY(lobby->header()->unread_badge()->isVisible());
        QVERIFY(lobby->notice_cards());
    }

    void league_title_card_names_each_kind_below_the_stats_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::newRow("desktop") << QSizeF(1280, 720);
        QTest::newRow("phone") << QSizeF(390, 844); // the stats row lies under the header there
    }
    void league_title_card_names_each_kind_below_the_stats() {
        QFETCH(QSizeF, window);
        LobbyStage stage(window);
        stage.welcome({{"id_jugador", "ZV-LEAGUE"}});
        stage.open(Screens::MAIN_LOBBY);
        stage.h.step();
        stage.h.handle({{"t", "titulo_liga"}, {"items", QJsonArray{"nombre:liga_bronce", "color:bronce"}}});
        // Gives the card time to finish arriving, since its position is measured below and must be
        // the resting one.
        stage.h.advance(1.0, 0.05);
        MainLobby* lobby = stage.lobby();
        engine::PanelContainer* card = lobby->notice_cards()->card();
        QVERIFY(card);
        // The league's name style and its colour share the league's name: each says its kind.
        const QString text = Notifications::history(stage.h.session).at(0).toObject().value("texto").toString();
        QVERIFY2(text.contains(engine::Tr::t("COSM_TYPE_NOMBRE")) &&
                     text.contains(engine::Tr::t("COSM_TYPE_COLOR")),
                 qPrintable(text));
        // The card rests below the header and its stats row.
        engine::Control* stats = lobby->header()->stats();
        // On a phone the stats row lies outside the header's own rectangle, so both are mapped to
        // scene coordinates and united. Scene y grows downwards, hence the card's top must be at
        // or beyond the united bottom.
        const QRectF header = lobby->header()->mapRectToScene(lobby->header()->local_rect())
                                  .united(stats->mapRectToScene(stats->local_rect()));
        const QRectF shown = card->mapRectToScene(card->local_rect());
        QVERIFY2(shown.top() >= header.bottom(),
                 qPrintable(QStringLiteral("card top %1, header bottom %2").arg(shown.top()).arg(header.bottom())));
    }

    void sections_lead_to_their_screens_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected");
        QTest::newRow("salas") << "salas" << QString(Screens::SALAS);
        QTest::newRow("pase") << "pase" << QString(Screens::PASS);
        QTest::newRow("tienda") << "tienda" << QString(Screens::SHOP);
        QTest::newRow("carrera") << "carrera" << QString(Screens::CAREER);
        QTest::newRow("plaza") << "plaza" << QString(Screens::PLAZA);
        // The lobby's own section: choosing it must leave the player where they are.
        QTest::newRow("inicio") << "inicio" << QString(Screens::MAIN_LOBBY);
    }
    void sections_lead_to_their_screens() {
        QFETCH(QString, section);
        QFETCH(QString, expected);
        LobbyStage stage;
        // Being online matters for the "plaza" row, because offline that section keeps the player
        // in the lobby.
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        emit stage.lobby()->sidebar()->section_selected(section);
        stage.h.step();
        QCOMPARE(stage.current(), expected);
    }

    void the_plaza_offline_stays_with_a_toast() {
        LobbyStage stage;
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        emit lobby->sidebar()->section_selected(QStringLiteral("plaza"));
        stage.h.step();
        QCOMPARE(stage.current(), QString(Screens::MAIN_LOBBY));
        QCOMPARE(lobby->toast()->text_key(), QString("PLAZA_OFFLINE"));
    }

    void only_the_first_departure_happens() {
        LobbyStage stage;
        stage.welcome();
        stage.open(Screens::MAIN_LOBBY);
        MainLobby* lobby = stage.lobby();
        int changes = 0;
        // Connected after the lobby has opened, so opening it is not counted among the changes.
        connect(&stage.host, &engine::ScreenHost::screen_changed, this, [&] { ++changes; });
        // Three reasons to leave arrive before any frame runs: the private rooms, the shop and a
        // room from the server. The count catches a second change even though the third reason
        // leads to the same screen as the first, and the final screen shows that the shop did not
        // win.
        emit lobby->private_room()->open_requested();
        emit lobby->sidebar()->section_selected(QStringLiteral("tienda"));
        stage.h.inject(room(false));
        stage.h.step();
        stage.h.step();
        QCOMPARE(changes, 1);
        QCOMPARE(stage.current(), QString(Screens::PRIVATE_ROOMS));
    }
};

// Supplies main(), which runs the private slots as tests. The class with Q_OBJECT is declared in
// this .cpp, so its moc file has to be included after it.
QTEST_MAIN(TestMainLobby)
#include "tst_main_lobby.moc"
