// The rooms screen over a Session whose sends are recorded: joining by a typed code, the create
// buttons, its two faces, invitations, leaving a room and where the screen goes (also when the
// connection is lost for good).
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/tr.h"
#include "screen_fit.h"
#include "support/popup_stage.h"
#include "ui/components/invitation_popup.h"
#include "ui/lobby/waiting_room.h"
#include "ui/private_rooms/private_rooms.h"
#include "ui/screens.h"

#include <QJsonArray>
#include <QTest>

using fit::rect_of;

namespace {

// The rooms screen on a popup stage, laid over the whole of it and run for two frames, so a test
// starts with the screen already built. Tests then drive it by clicks, by emitting Session's
// signals or by editing Session's state.
struct Screen : PopupStage {
    PrivateRooms* rooms = nullptr;
    // `before` edits the session ahead of the rooms screen's construction, for tests about what
    // the screen finds when it opens. An empty std::function counts as false, so the default calls
    // nothing.
    explicit Screen(const std::function<void(Session*)>& before = {}) {
        if (before)
            before(session);
        rooms = new PrivateRooms(nullptr, 3);
        screen->add_child(rooms);
        rooms->set_full_rect();
        frames(2);
    }
    // Puts the player in a room for three as its only member. The name "Yo" appears both in the
    // player list and in `tu_nombre`, so the room holds the player's own entry.
    void room(bool pub, const QString& code = "AAAAA") {
        const QJsonObject r{{"codigo", code},
                            {"publica", pub},
                            {"jugadores", QJsonArray{QJsonObject{{"nombre", "Yo"}, {"x", 100}, {"y", 120}}}},
                            {"tamano", 3},
                            {"tu_nombre", "Yo"}};
        // The stored room is written before the signal, so a listener that reads the session
        // instead of the signal's argument finds the same room.
        session->edit().room.info = r;
        emit session->room_changed(r);
        frame();
    }
    // A screen of another size: on a tall one the walk room leaves an empty band at the top.
    void resize(const QSize& view) {
        // The control and the scene rectangle take the same size, with the origin at 0,0, so
        // rectangles in scene coordinates can be compared with the view directly.
        screen->set_size(QSizeF(view));
        tree.setSceneRect(0, 0, view.width(), view.height());
        frames(2);
    }
};

} // namespace

class TestPrivateRooms : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test and every data row. The language belongs to one shared
    // instance, and the fitting test switches it to English, so without this a later row would
    // inherit that choice.
    void init() { QVERIFY(engine::Tr::instance().set_language("es")); }

    void joining_by_code_data() {
        QTest::addColumn<QString>("typed");
        // An empty `sent` means the code must be refused: no join goes out.
        QTest::addColumn<QString>("sent");
        // The blanks go and the letters are raised: " abcde " has to leave as "ABCDE".
        QTest::newRow("valid, lower case with blanks") << " abcde " << "ABCDE";
        QTest::newRow("four characters") << "ABCD" << "";
        QTest::newRow("six characters") << "ABCDEF" << "";
        // "ABCDO" has the right length of five, so only its last character can cause the refusal.
        // The same holds for the I, 0 and 1 rows.
        QTest::newRow("letter O") << "ABCDO" << "";
        QTest::newRow("letter I") << "ABCDI" << "";
        QTest::newRow("digit 0") << "ABCD0" << "";
        QTest::newRow("digit 1") << "ABCD1" << "";
        QTest::newRow("empty") << "" << "";
    }
    void joining_by_code() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Screen s;
        s.rooms->code_field()->set_text(typed);
        s.click(s.rooms->find<engine::Button>("BotonUnirse"));
        const QList<QJsonObject> joins = s.sent("unirse_sala");
        // A refused code must both send nothing and name the reason in the notice. The early
        // return matters, since the checks below take the first join of a list that is empty here.
        if (sent.isEmpty()) {
            QVERIFY(joins.isEmpty());
            QCOMPARE(s.rooms->notice()->text_key(), QString("ERR_SALA_NO_EXISTE"));
            return;
        }
        QCOMPARE(joins.size(), 1);
        QCOMPARE(joins.first().value("codigo").toString(), sent);
        QVERIFY(s.rooms->notice()->text().isEmpty());
    }

    void create_buttons_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        // `request` names a field the create message must carry: a duel has "modo", the larger
        // rooms "jugadores". Only its presence is checked, not its value.
        QTest::addColumn<QString>("request");
        QTest::newRow("duel") << 2 << "PVP_MODE" << "modo";
        QTest::newRow("three") << 3 << "LOBBY_PLAYERS_N" << "jugadores";
        QTest::newRow("four") << 4 << "LOBBY_PLAYERS_N" << "jugadores";
    }
    void create_buttons() {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QString, request);
        Screen s;
        auto* button = s.rooms->find<engine::Button>(QString("Privada%1").arg(size));
        QVERIFY(button);
        QCOMPARE(button->find<engine::Label>("Texto")->text_key(), text);
        // The button draws one child item per player, so the button for four needs exactly four.
        QCOMPARE(button->find<engine::Control>("Capuchas")->childItems().size(), size);
        s.click(button);
        QCOMPARE(s.sent("crear_sala").size(), 1);
        QVERIFY(s.sent("crear_sala").first().contains(request));
    }

    void a_room_shows_the_waiting_room() {
        Screen s;
        // The two faces exclude each other: the home shows without a room, the waiting room with
        // one. Both are checked on both sides of the change.
        QVERIFY(s.rooms->home()->isVisible());
        QVERIFY(!s.rooms->waiting_room()->isVisible());
        s.room(false);
        QVERIFY(!s.rooms->home()->isVisible());
        QVERIFY(s.rooms->waiting_room()->isVisible());
        QCOMPARE(s.rooms->waiting_room()->room().value("codigo").toString(), QString("AAAAA"));
        // Errors go to the waiting room's notice line while it shows.
        emit s.session->error_received("sala_llena");
        QCOMPARE(s.rooms->waiting_room()->part<engine::Label>("Aviso")->text_key(), QString("ERR_SALA_LLENA"));
    }

    // The home face fits the screen: every control inside it, in both languages; on a phone
    // the create and join panels stand one above the other.
    void the_home_fits_the_screen_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("stacked");
        // Three sizes in two languages give six rows. The texts differ in length between
        // languages, so a layout that fits in one can still overflow in the other.
        for (const char* language : {"en", "es"}) {
            QTest::addRow("1280x720 %s", language) << QSize(1280, 720) << language << false;
            QTest::addRow("390x844 %s", language) << QSize(390, 844) << language << true;
            QTest::addRow("360x640 %s", language) << QSize(360, 640) << language << true;
        }
    }
    void the_home_fits_the_screen() {
        QFETCH(QSize, view);
        QFETCH(QString, language);
        QFETCH(bool, stacked);
        // Set before the screen is built, so its texts are in the row's language from the first
        // layout on.
        QVERIFY(engine::Tr::instance().set_language(language));
        Screen s;
        s.h.connect_and_welcome();
        s.resize(view);
        const QRectF screen{QPointF(), QSizeF(view)};
        auto* create = s.rooms->find<engine::Control>("Crear");
        auto* join = s.rooms->find<engine::Control>("Unirse");
        QVERIFY(create && join);
        // Stacked means that the join panel starts at or below the create panel's bottom edge.
        // With create ending at 400, a join top of 420 gives true and one of 100 gives false, so
        // the wide rows also prove that the panels are not stacked.
        QCOMPARE(rect_of(join).top() >= rect_of(create).bottom(), stacked);
        // The "Arriba" part is walked as well as the home face. The cast gives both elements one
        // pointer type, which the braced list needs.
        for (engine::Control* root : {static_cast<engine::Control*>(s.rooms->home()),
                                      s.rooms->find<engine::Control>("Arriba")})
            for (engine::Control* c : fit::shown_controls(root, {})) {
                verify_inside(screen, rect_of(c), c->objectName());
                // A failed check inside a helper returns only from that helper, so the test has to
                // ask for itself whether to stop. Otherwise it would go on through the remaining
                // controls.
                if (QTest::currentTestFailed())
                    return;
            }
    }

    // The home's own controls lie under the waiting room's see-through header: nothing of them
    // may be drawn there, and after leaving they are back and answer a press.
    void the_waiting_room_hides_the_home_controls_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("control");
        QTest::newRow("phone, back") << QSize(390, 844) << "Volver";
        QTest::newRow("upright tablet, back") << QSize(600, 900) << "Volver";
        QTest::newRow("upright tablet, copy id") << QSize(600, 900) << "CopiarMiID";
    }
    void the_waiting_room_hides_the_home_controls() {
        QFETCH(QSize, view);
        QFETCH(QString, control);
        Screen s;
        // Welcomed: the player's id is known and no reconnect banner covers the screen.
        s.h.connect_and_welcome();
        s.resize(view);
        auto* own = s.rooms->find<engine::Button>(control);
        QVERIFY(own);
        QVERIFY(own->isVisible());
        s.room(false);
        auto* header = s.rooms->waiting_room()->find<engine::Control>("Encabezado");
        QVERIFY(header);
        // The part of the button that lies under the header, widened to whole pixels and cut to
        // the view, so both pictures are compared on drawn pixels only. A span from 10.4 to 50.6
        // becomes 10 to 51.
        const QRect under = rect_of(own).intersected(rect_of(header)).toAlignedRect().intersected(
            QRect(QPoint(), view));
        // Without an overlap the picture comparison would prove nothing about the header, so a
        // layout change that moves the button away fails here instead of passing unnoticed.
        QVERIFY2(!under.isEmpty(), "the control does not lie under the header");
        // The header drawn with the control forced away must look the same, pixel for pixel.
        const QImage shown = s.tree.grab(view).copy(under);
        own->setVisible(false);
        const QImage without = s.tree.grab(view).copy(under);
        // Undoes the forced hiding, or the check after the room is left would fail on the test's
        // own change.
        own->setVisible(true);
        QCOMPARE(shown, without);
        // The button has just been told to show and still reports hidden, so its visibility
        // depends on something above it and not on its own flag.
        QVERIFY(!own->isVisible());

        // The signal is emitted by hand here, so the stored room has to be emptied by hand first.
        // A listener that asks the session must no longer find a room.
        s.session->edit().room.info = {};
        emit s.session->left_room("saliste");
        s.frame();
        QVERIFY(own->isVisible());
        QVERIFY(s.rooms->home()->isVisible());
        s.click(own);
        // Each button proves in its own way that the press arrived: one sets the destination, the
        // other changes its own text.
        if (control == "Volver")
            QCOMPARE(s.rooms->leaving_to(), QString(Screens::MAIN_LOBBY));
        else
            QCOMPARE(own->label()->text_key(), QString("CLIPBOARD_COPIED"));
    }

    // An empty `to` means the screen stays and shows its home face. `notice` counts only in those
    // rows; an empty one means that no message may appear.
    void leaving_data() {
        QTest::addColumn<bool>("pub");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("notice");
        // Leaving a public room leads to the lobby, but the end of a match does not. Leaving a
        // private room keeps the player here, and only a kick is explained.
        QTest::newRow("public, by the door") << true << "saliste" << Screens::MAIN_LOBBY << "";
        QTest::newRow("public, maintenance") << true << "mantenimiento" << Screens::MAIN_LOBBY << "";
        QTest::newRow("public, match over") << true << "partida_terminada" << "" << "";
        QTest::newRow("private, kicked") << false << "expulsado" << "" << "LEFT_KICKED";
        QTest::newRow("private, left") << false << "saliste" << "" << "";
    }
    void leaving() {
        QFETCH(bool, pub);
        QFETCH(QString, reason);
        QFETCH(QString, to);
        QFETCH(QString, notice);
        Screen s;
        s.room(pub);
        s.session->edit().room.info = {};
        emit s.session->left_room(reason);
        s.frame();
        QCOMPARE(s.rooms->leaving_to(), to);
        if (to.isEmpty()) {
            QVERIFY(s.rooms->home()->isVisible());
            QCOMPARE(s.rooms->notice()->text_key(), notice);
        }
    }

    void back_leaves_the_room_and_goes_to_the_lobby() {
        Screen s;
        s.room(false);
        s.rooms->back();
        s.frame();
        // No left_room is emitted by the test: going back must itself send one leave request and
        // clear the room.
        QCOMPARE(s.sent("salir_sala").size(), 1);
        QVERIFY(!s.session->room().in_room());
        QCOMPARE(s.rooms->leaving_to(), QString(Screens::MAIN_LOBBY));
        // Leaving once: a later state does not start a second departure.
        emit s.session->pvp_state_changed({{"fase", "choosing"}});
        QCOMPARE(s.rooms->leaving_to(), QString(Screens::MAIN_LOBBY));
    }

    void back_without_a_room_sends_nothing() {
        Screen s;
        s.rooms->back();
        QVERIFY(s.sent("salir_sala").isEmpty());
        // No frame runs in between, so the destination has to be set within the back() call.
        QCOMPARE(s.rooms->leaving_to(), QString(Screens::MAIN_LOBBY));
    }

    void invitations_only_while_free_data() {
        QTest::addColumn<bool>("in_room");
        QTest::addColumn<int>("searching");
        QTest::addColumn<bool>("shown");
        QTest::newRow("free") << false << 0 << true;
        QTest::newRow("in a room") << true << 0 << false;
        QTest::newRow("searching") << false << 3 << false;
    }
    void invitations_only_while_free() {
        QFETCH(bool, in_room);
        QFETCH(int, searching);
        QFETCH(bool, shown);
        Screen s;
        if (in_room)
            s.room(false);
        // Written straight into the session with no signal, so the screen has to look the value up
        // itself when it deals with the invitation.
        s.session->edit().room.search_size = searching;
        emit s.session->invitation_received({{"codigo", "CCCCC"}, {"anfitrion", "Ana"}, {"tamano", 3}});
        s.frame();
        auto* popup = s.rooms->find<InvitationPopup>("Invitacion");
        QVERIFY(popup);
        // The popup object must exist in all three rows; whether the invitation was taken shows
        // only in its code.
        QCOMPARE(popup->code() == "CCCCC", shown);
    }

    void going_where_the_match_is_data() {
        // `signal` picks the branch that acts out the event, `phase` fills its "fase" field where
        // it has one, and an empty `to` means the screen must stay.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("to");
        QTest::newRow("loading") << "cargando" << "" << Screens::LOADING;
        QTest::newRow("trivia question") << "estado" << "pregunta" << Screens::GAME;
        QTest::newRow("trivia after an answer") << "estado" << "post_respuesta" << Screens::GAME;
        // A match that is already over must not pull the player into the game screen.
        QTest::newRow("trivia over") << "estado" << "terminada" << "";
        QTest::newRow("duel choosing") << "estado_pvp" << "choosing" << Screens::PVP;
        QTest::newRow("connection lost for good") << "perdida" << "" << Screens::LOGIN;
    }
    void going_where_the_match_is() {
        QFETCH(QString, signal);
        QFETCH(QString, phase);
        QFETCH(QString, to);
        Screen s;
        if (signal == "perdida") {
            s.h.connect_and_welcome();
            // No later attempt gets through.
            s.h.network.open_at_once = false;
            s.h.close_from_server();
            s.frame();
            // Stays while Session repairs the connection.
            QVERIFY(s.session->is_reconnecting());
            QCOMPARE(s.rooms->leaving_to(), QString());
            // Runs ten seconds past the reconnect window in steps of 0.1 s, so the repair has
            // surely been given up before the destination is read.
            s.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
            QVERIFY(!s.session->is_reconnecting());
        } else if (signal == "cargando")
            emit s.session->loading_changed({{"sala", "AAAAA"}});
        else if (signal == "estado")
            emit s.session->state_changed({{"fase", phase}});
        else
            emit s.session->pvp_state_changed({{"fase", phase}});
        // For the emitted signals no frame has run since, so the screen must choose its
        // destination while it handles the signal.
        QCOMPARE(s.rooms->leaving_to(), to);
    }

    void entering_while_loading_goes_there() {
        // No loading signal is emitted: the screen must notice on opening that a match is being
        // loaded. The mode is "pvp", yet the way still leads through the loading screen.
        Screen s([](Session* session) { session->edit().room.loading = {{"sala", "AAAAA"}, {"modo", "pvp"}}; });
        QCOMPARE(s.rooms->leaving_to(), QString(Screens::LOADING));
    }
};

QTEST_MAIN(TestPrivateRooms)
#include "tst_private_rooms.moc"
