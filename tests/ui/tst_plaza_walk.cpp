// The plaza screen's own concerns on a scripted server: walking with the stick and the upload,
// standing up from a bench, the client bots, the spot's action, the camera, taps that open a
// figure's card, the HUD's popups and what they send, and the silent preview.
#include "lobby_stage.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/node.h"
#include "engine/tr.h"
#include "ui/plaza/plaza_chat_panel.h"
#include "ui/plaza/plaza_figure_card.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_list_panel.h"
#include "ui/plaza/plaza_motion.h"
#include "ui/lobby/waiting_room.h"
#include "ui/plaza/plaza_screen.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// An entry for the "jugadores" list, or the "jugador" of a plaza_entra message. A seat of -1 means
// on foot, the same value the own figure's seat takes after standing up.
QJsonObject person(const QString& name, double x, double y, int seat = -1) {
    return {{"nombre", name}, {"x", x}, {"y", y}, {"color", "azul"}, {"asiento", seat}};
}

// The hub's full state of one plaza. `me` should be one of the names in `people`, since the tests
// expect own() to be that figure. "conectados" is a fixed 3 and does not follow the length of
// `people`.
QJsonObject plaza_of(int number, const QString& me, const QJsonArray& people) {
    return {{"t", "plaza"},    {"numero", number},    {"capacidad", 16},
            {"tu_nombre", me}, {"jugadores", people}, {"conectados", 3}};
}

// Opens the plaza screen on the scripted server, at desktop size unless told otherwise. The
// scene's factory is registered before open() asks for it. The square stays without people until
// enter() hands in the plaza message.
struct Stage : LobbyStage {
    explicit Stage(const QSizeF& size = QSizeF(1280, 720)) : LobbyStage(size) {
        engine::ResourceLoader::register_scene(Screens::PLAZA, [] { return new PlazaScreen(7); });
        welcome();
        open(Screens::PLAZA);
    }
    // Null when the current screen is of another type. The helpers and tests use the result
    // unchecked, so the plaza must still be the current screen.
    PlazaScreen* p() const { return qobject_cast<PlazaScreen*>(host.current()); }
    // Ana (the player) at `at`, with Beto at (300, 250).
    void enter(QPointF at = {100, 230}, int seat = -1) {
        // The step lets the screen take in the message before a test looks at the actors. Clearing
        // afterwards keeps whatever entering sent out of the counts, so sent_of() starts from
        // zero.
        h.handle(plaza_of(1, "Ana", {person("Ana", at.x(), at.y(), seat), person("Beto", 300, 250)}));
        h.step();
        h.clear_sent();
    }
    void click_at(QPointF scene) {
        h.tree.feed_mouse(Qt::LeftButton, true, scene);
        h.tree.feed_mouse(Qt::LeftButton, false, scene);
        h.step();
        h.step();
    }
    void click(engine::Control* c) { click_at(c->mapToScene(c->local_rect().center())); }
    // Where an art point of the square is on the screen.
    QPointF on_screen(QPointF art) const { return p()->stage()->mapToScene(art * 2.0); }
    // The actors hold people and bots together, so the bots are what is left after the people: 6
    // actors with Ana and Beto make 4.
    int bots() const { return int(p()->actors.size()) - p()->people(); }
};

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for its
// namesake, which then runs once for each row.
class TestPlazaWalk : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Reduced motion and the language are shared by the
    // whole process, so both are set again here; the label checks compare against the same
    // translator.
    void init() {
        Motion::reduced = false;
        QVERIFY(engine::Tr::instance().set_language("es"));
    }

    // The own figure walks on the stick at once and tells the hub at most ten times a second;
    // a still figure sends nothing.
    void walking_uploads_at_most_ten_times_a_second() {
        Stage s;
        s.enter();
        s.h.advance(1.0);
        QCOMPARE(s.h.sent_of("plaza_mover").size(), 0);
        s.p()->stick_dir = {1, 0};
        s.h.advance(1.0);
        const QList<QJsonObject> moves = s.h.sent_of("plaza_mover");
        // The range leaves room for where the steps fall against the upload interval: ten a second
        // is the limit, and a send at either end of the second may fall in or out.
        QVERIFY2(moves.size() >= 8 && moves.size() <= 11, qPrintable(QString::number(moves.size())));
        const PlazaActor* me = s.p()->own();
        // From x 100, one second on the stick ends between 160 and 166, a pace of 60 to 66 art
        // pixels a second.
        QVERIFY(me->feet.x() > 160 && me->feet.x() < 166);
        // Compared with last_sent and not with the feet, which may have walked on since the last
        // upload.
        QCOMPARE(moves.last().value("x").toDouble(), s.p()->last_sent.x());
        s.p()->stick_dir = {};
        // Whatever still goes out just after the stick is let go, such as a final position, is
        // dropped here, so the next second measures a figure at rest.
        s.h.advance(0.3);
        s.h.clear_sent();
        s.h.advance(1.0);
        QCOMPARE(s.h.sent_of("plaza_mover").size(), 0);
    }

    // A seated player who pushes the stick stands up where they sat down from and says so once.
    void a_push_stands_up_from_the_bench() {
        Stage s;
        s.enter({171, 240}, 0);
        QCOMPARE(s.p()->own()->seat, 0);
        // The hub's position is (171, 240), but the seated figure is drawn 12 higher, at y 228.
        QCOMPARE(s.p()->own()->feet, QPointF(171, 228));
        s.h.advance(0.5);
        QCOMPARE(s.h.sent_of("plaza_levantarse").size(), 0);
        QCOMPARE(s.h.sent_of("plaza_mover").size(), 0);
        s.p()->stick_dir = {0, 1};
        s.h.step();
        QCOMPARE(s.p()->own()->seat, -1);
        // Past 240 after a single step down: the walk starts from the spot in front of the bench,
        // not from the drawn 228.
        QVERIFY(s.p()->own()->feet.y() > 240);
        s.h.advance(0.5);
        // The stick is still held during this half second, so a message repeated on each step
        // would show up here.
        QCOMPARE(s.h.sent_of("plaza_levantarse").size(), 1);
    }

    void bots_fill_a_thin_plaza() {
        Stage s;
        QCOMPARE(s.bots(), 0); // none before the own figure
        s.enter();
        // The plaza is filled up to six figures: Ana and Beto are two, so four bots come.
        QCOMPARE(s.bots(), 4);
        for (const PlazaActor& a : s.p()->actors)
            if (a.bot) {
                QVERIFY(a.holder && a.holder->is_inside_tree());
                QVERIFY(!s.p()->is_blocked(a.feet));
            }
        // A third person takes a bot's place, so the total stays at six: 3 people and 3 bots.
        s.h.handle({{"t", "plaza_entra"}, {"jugador", person("Caro", 200, 260)}});
        s.h.step();
        QCOMPARE(s.bots(), 3);
        s.h.clear_sent();
        // Long enough for the bots to walk about. They live on this client alone, so nothing but
        // the "latido" message may go out.
        s.h.advance(20.0);
        for (const QJsonObject& m : s.h.sent())
            QVERIFY2(m.value("t").toString() == "latido", qPrintable(m.value("t").toString()));
    }

    void the_action_button_follows_the_spot_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("a cabinet") << QPointF(24, 144) << "PLAZA_ACT_PLAY";
        QTest::newRow("the kiosk") << QPointF(290, 275) << "PLAZA_ACT_KIOSK";
        // An empty text stands for a hidden button; this row checks no label.
        QTest::newRow("nowhere") << QPointF(100, 200) << "";
    }
    void the_action_button_follows_the_spot() {
        QFETCH(QPointF, at);
        QFETCH(QString, text);
        Stage s;
        s.enter(at);
        engine::Button* use = s.p()->hud()->action();
        QCOMPARE(use->is_visible_in_tree(), !text.isEmpty());
        // The play label has a slot for the game's name, so the expected text is built with the
        // name of the cabinet at (24, 144). The other labels are plain keys.
        if (text == "PLAZA_ACT_PLAY")
            QCOMPARE(use->text(), engine::Tr::t(text, {{"juego", engine::Tr::t("MINI_NAME_CORREDOR")}}));
        else if (!text.isEmpty())
            QCOMPARE(use->text(), engine::Tr::t(text));
    }

    void the_camera_follows_the_own_figure_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::newRow("desktop") << QSizeF(1280, 720);
        QTest::newRow("phone") << QSizeF(390, 844);
    }
    void the_camera_follows_the_own_figure() {
        QFETCH(QSizeF, view);
        Stage s(view);
        s.enter({500, 280});
        // The expected value comes from the same camera function, so this checks what the screen
        // feeds it, not the formula: the view, the square's 1120 x 620 size (560 x 310 art points
        // at scale 2) and the own feet.
        QCOMPARE(s.p()->stage()->pos(),
                 PlazaMotion::camera(view, QSizeF(1120, 620), s.p()->own()->feet));
    }

    // A tap on another figure opens its card (players can be reported, bots cannot); a tap on
    // the own figure or on the floor opens nothing.
    void taps_open_cards() {
        Stage s;
        s.enter({250, 250}); // within a pair's reach of Beto
        int row = 0;
        for (PlazaActor& a : s.p()->actors)
            if (a.bot) { // out of the way, for a while
                // Four bots line up at x 480 with feet at y 160, 172, 184 and 196, away from Ana
                // and Beto. Without this a bot could stand where a tap is meant for someone else.
                a.feet = {480, 160.0 + 12 * row++};
                a.target.reset();
                a.think = 60;
            }
        // Taps aim 10 art points above the feet, at the body: Ana's feet are at (250, 250).
        s.click_at(s.on_screen({250, 240}));
        QVERIFY(!s.p()->popups()->open());
        s.click_at(s.on_screen({300, 240}));
        QCOMPARE(s.p()->popups()->kind(), QString("tarjeta"));
        auto* card = s.p()->popups()->open()->find<PlazaFigureCard>("Tarjeta");
        QCOMPARE(card->figure(), QString("Beto"));
        QVERIFY(card->report_button());
        s.click(card->pair_button("baile"));
        QCOMPARE(s.h.sent_of("plaza_pareja").size(), 1);
        QCOMPARE(s.h.sent_of("plaza_pareja").at(0).value("tipo").toString(), QString("baile"));
        QCOMPARE(s.h.sent_of("plaza_pareja").at(0).value("nombre").toString(), QString("Beto"));
        QVERIFY(!s.p()->popups()->open());
        s.click_at(s.on_screen({480, 150}));
        // Looked up again, because the pair button closed the popup that held the earlier card.
        // The tap at y 150 is 10 above the first bot's feet.
        card = s.p()->popups()->open()->find<PlazaFigureCard>("Tarjeta");
        QVERIFY(card);
        QVERIFY(s.p()->actors.value(card->figure()).bot);
        QVERIFY(!card->report_button());
        s.p()->popups()->close();
        QVERIFY(s.p()->figure_at({250, 240}).isEmpty());
    }

    void chat_popup_sends_and_follows_the_talk() {
        Stage s;
        s.enter();
        s.click(s.p()->hud()->button("Chat"));
        QCOMPARE(s.p()->popups()->kind(), QString("chat"));
        // Finds the panel afresh on each call: an arriving line rebuilds the popup, and a pointer
        // kept from before would be stale.
        auto chat = [&s] { return s.p()->popups()->open()->find<PlazaChatPanel>("Chat"); };
        chat()->field()->set_text("hola ");
        s.click(chat()->send_button());
        QCOMPARE(s.h.sent_of("chat").size(), 1);
        // The trailing space typed above is trimmed before sending.
        QCOMPARE(s.h.sent_of("chat").at(0).value("texto").toString(), QString("hola"));
        // A line arriving rebuilds the popup with what was being typed.
        chat()->field()->set_text("sigo");
        s.h.handle({{"t", "chat"}, {"nombre", "Beto"}, {"texto", "<b>hey</b>"}, {"plaza", 1}});
        s.h.step();
        QCOMPARE(chat()->field()->text(), QString("sigo"));
        QVERIFY(s.p()->bubble("Beto"));
        s.click(chat()->phrase(2));
        QCOMPARE(s.h.sent_of("chat").last().value("frase").toInt(), 2);
        // A ready phrase closes the popup, while sending typed text left it open for the next
        // line.
        QVERIFY(!s.p()->popups()->open());
    }

    void the_list_of_plazas_moves_the_player() {
        Stage s;
        s.enter();
        s.click(s.p()->hud()->button("Plazas"));
        QCOMPARE(s.h.sent_of("plaza_lista").size(), 1);
        // This pointer is used again after the reply, so the panel must be filled in place and not
        // rebuilt as the chat is.
        auto* list = s.p()->popups()->open()->find<PlazaListPanel>("ListaPlazas");
        QVERIFY(list->loading());
        s.h.handle({{"t", "plazas"},
                    {"capacidad", 16},
                    {"lista", QJsonArray{QJsonObject{{"numero", 1}, {"jugadores", 16}, {"tuya", true}},
                                         QJsonObject{{"numero", 2}, {"jugadores", 3}}}}});
        s.h.step();
        QVERIFY(!list->loading());
        s.click(list->go_button(2));
        QCOMPARE(s.h.sent_of("plaza_entrar").last().value("plaza").toInt(), 2);
        QVERIFY(!s.p()->popups()->open());
        // A late reply for a closed list does nothing.
        s.h.handle({{"t", "plazas"}, {"lista", QJsonArray{}}});
        s.h.step();
        QVERIFY(!s.p()->popups()->open());
    }

    void emotes_popup_sends_the_full_id() {
        Stage s;
        s.enter();
        s.click(s.p()->hud()->button("Emotes"));
        QCOMPARE(s.p()->popups()->kind(), QString("emotes"));
        const QStringList bar = s.h.session->emote_bar();
        QVERIFY(!bar.isEmpty());
        auto* b = s.p()->popups()->open()->find<engine::Button>(
            QStringLiteral("Emote_") + bar.first().section(':', 1));
        QVERIFY(b);
        s.click(b);
        QCOMPARE(s.h.sent_of("emote").last().value("id").toString(), bar.first());
    }

    // The silent preview: six bots walk on a centred square at one pixel per art pixel, and
    // nothing is sent while it is shown, pressed or freed.
    void the_preview_is_silent() {
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        auto* plaza = new PlazaScreen(5);
        // Set before add_child, since the frame is already in the tree and the plaza enters it at
        // once.
        plaza->preview = true;
        auto* frame = new engine::Control(QStringLiteral("Marco"));
        h.tree.screen_root()->add_child(frame);
        frame->add_child(plaza);
        plaza->set_full_rect();
        frame->set_size({800, 400});
        h.step();
        h.clear_sent();
        QCOMPARE(plaza->actors.size(), PlazaPlan::MIN_PEOPLE);
        QCOMPARE(plaza->stage()->scale_xy(), QPointF(0.5, 0.5));
        // The 560 x 310 square centred in 800 x 400: (800 - 560) / 2 = 120 and (400 - 310) / 2 =
        // 45.
        QCOMPARE(plaza->stage()->pos(), QPointF(120, 45));
        QVERIFY(!plaza->hud());
        QMap<QString, QPointF> before;
        for (const PlazaActor& a : plaza->actors)
            before[a.name] = a.feet;
        h.advance(12.0);
        int moved = 0;
        for (const PlazaActor& a : plaza->actors)
            moved += a.feet != before.value(a.name);
        // Half of the six is enough, as a bot may be pausing or may have come back to its start.
        QVERIFY(moved >= 3);
        frame->set_size({500, 300});
        h.step();
        // A frame smaller than the square gives negative offsets, cutting both sides equally: (500
        // - 560) / 2 = -30 and (300 - 310) / 2 = -5.
        QCOMPARE(plaza->stage()->pos(), QPointF(-30, -5));
        h.tree.feed_mouse(Qt::LeftButton, true, {250, 150});
        h.tree.feed_mouse(Qt::LeftButton, false, {250, 150});
        h.step();
        plaza->release();
        h.step();
        for (const QJsonObject& m : h.sent())
            QVERIFY2(m.value("t").toString() == "latido", qPrintable(m.value("t").toString()));
    }

    // The waiting room's window shows the plaza's preview; closing frees it, all silently.
    void the_waiting_rooms_window_shows_the_plaza() {
        SessionHarness h;
        h.session->go_online();
        h.connect_and_welcome();
        auto* room = new WaitingRoom(h.session, 3);
        h.tree.screen_root()->add_child(room);
        room->set_size({844, 390});
        room->show_room({{"codigo", "ABC123"}, {"tamano", 3}, {"minimo", 3}, {"modo", "educativo"},
                         {"tu_nombre", "Ana"}, {"anfitrion", "Ana"}, {"eres_anfitrion", true},
                         {"jugadores", QJsonArray{QJsonObject{{"nombre", "Ana"}, {"x", 100}, {"y", 120}}}}});
        h.step();
        h.clear_sent();
        room->open_window();
        h.advance(3.0);
        // A QPointer turns null when its object is deleted, which is how the check after closing
        // sees that the plaza was freed.
        QPointer<PlazaScreen> plaza = room->find<PlazaScreen>("Plaza");
        QVERIFY(plaza);
        QVERIFY(plaza->preview);
        QCOMPARE(plaza->actors.size(), PlazaPlan::MIN_PEOPLE);
        QCOMPARE(plaza->size(), QSizeF(844, 390));
        // Centred as in the preview test: (844 - 560) / 2 = 142 and (390 - 310) / 2 = 40.
        QCOMPARE(plaza->stage()->pos(), QPointF(142, 40));
        // The same call toggles: with the window open, it closes it.
        room->open_window();
        h.step();
        h.step();
        QVERIFY(!plaza);
        // The room's own walking may report; nothing of the plaza is sent.
        for (const QJsonObject& m : h.sent())
            QVERIFY2(!m.value("t").toString().startsWith("plaza"), qPrintable(m.value("t").toString()));
    }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp.
QTEST_MAIN(TestPlazaWalk)
#include "tst_plaza_walk.moc"
