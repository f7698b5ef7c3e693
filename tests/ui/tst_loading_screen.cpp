// The loading screen on a scripted server: "cargado" sent once, each seat's staggered ready
// mark, the all-ready stamp, the bar's cap before the start, duel and event lines, rows kept per
// seat, and every way out (the start, the room left, a final loss, and a new welcome that is
// not a resumption while it shows).
#include "lobby_stage.h"
#include "support/snapshot_dir.h"

#include "engine/label.h"
#include "engine/offscreen_view.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "ui/loading/loading_bar.h"
#include "ui/loading/loading_status.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// One entry of the "jugadores" list. `me` becomes "yo", which marks the viewer's own seat, and
// `look` goes out under "color".
QJsonObject seat(const QString& name, bool ready, bool me = false, const QString& look = "azul") {
    return {{"nombre", name}, {"color", look}, {"listo", ready}, {"yo", me}};
}

// Builds a whole "cargando" message. "publica" is fixed at true, and `all_ready` is sent as given,
// not worked out from the seats: four ready seats with the flag false are a valid message, and the
// bar test relies on that.
QJsonObject info(const QJsonArray& seats, const QString& mode = "educativo",
                 bool all_ready = false, bool event = false) {
    return {{"t", "cargando"}, {"sala", "ABCDE"}, {"modo", mode},      {"publica", true},
            {"evento", event}, {"jugadores", seats}, {"todos_listos", all_ready}};
}

// The viewer sits at index 0 and the three bots are reported ready from the start, so three marks
// are expected while `me_ready` is false and four once it is true.
QJsonArray three_bots_and_me(bool me_ready = false) {
    return {seat("Tester", me_ready, true, "verde"), seat("Bot Uno", true), seat("Bot Dos", true, false, "rojo"),
            seat("Bot Tres", true, false, "cian")};
}

// Counts the marks the rows show now, not the seats the server has reported. The two differ while
// the staggered reveal is running.
int ready_rows(LoadingScreen* screen) {
    int n = 0;
    for (int i = 0; i < screen->row_count(); ++i)
        if (screen->status(i)->ready_now())
            ++n;
    return n;
}

// A stage on the loading screen of `first`.
struct LoadingStage : LobbyStage {
    // The order matters: the loading message has to reach the session before the screen opens,
    // because a loading screen opened without one moves on at the next step. The motion setting is
    // also in place before the screen exists.
    explicit LoadingStage(const QJsonObject& first, bool reduced = false,
                          const QSizeF& size = QSizeF(1280, 720))
        : LobbyStage(size) {
        Motion::reduced = reduced;
        welcome();
        h.handle(first);
        open(Screens::LOADING);
    }
};

} // namespace

class TestLoadingScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Motion::reduced is a static flag shared by the whole process. It is reset on both sides of a
    // test, and cleanup() runs even when a failed check returns early, so a reduced-motion stage
    // cannot change the next test.
    void init() { Motion::reduced = false; }
    void cleanup() { Motion::reduced = false; }

    void without_loading_info_it_goes_straight_on_data() {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trivia running")
            << QJsonObject{{"t", "estado"}, {"fase", "pregunta"}, {"sala", "X"}} << QString(Screens::GAME);
        QTest::newRow("duel running")
            << QJsonObject{{"t", "estado_pvp"}, {"fase", "choosing"}, {"sala", "X"}} << QString(Screens::PVP);
        QTest::newRow("nothing") << QJsonObject() << QString(Screens::MAIN_LOBBY);
    }
    // With no "cargando" received, the screen picks its way out from the state the session already
    // holds: a trivia, a duel, or the main lobby when there is neither. Nothing was loaded for a
    // match, so "cargado" must not be sent.
    void without_loading_info_it_goes_straight_on() {
        QFETCH(QJsonObject, state);
        QFETCH(QString, expected);
        LobbyStage stage;
        stage.welcome();
        // The "nothing" row has an empty object, so no message is handled and the session knows of
        // no match at all.
        if (!state.isEmpty())
            stage.h.handle(state);
        stage.open(Screens::LOADING);
        stage.h.step();
        QCOMPARE(stage.current(), expected);
        QVERIFY(stage.h.sent_of("cargado").isEmpty());
    }

    // Sends the same loading phase twice and checks that the report stays at one, with nothing in
    // it but its type.
    void cargado_goes_out_once() {
        LoadingStage stage(info(three_bots_and_me()));
        LoadingScreen* screen = stage.loading();
        QVERIFY(screen);
        QCOMPARE(screen->target(), QString(Screens::GAME));
        // The table's scene has nothing to decode: loaded at once, reported in the first frame.
        QCOMPARE(stage.h.sent_of("cargado").size(), 1);
        QVERIFY(stage.h.last_sent("cargado").keys() == QStringList{"t"});
        QCOMPARE(screen->own_progress(), 1.0);
        // The same phase announced again (after a reconnection) is not reported again.
        stage.h.handle(info(three_bots_and_me(true)));
        // Two seconds of frames give a repeated report time to appear before the messages are
        // counted again.
        stage.h.advance(2.0);
        QCOMPARE(stage.h.sent_of("cargado").size(), 1);
    }

    // Follows the reveal of three bots reported in one message, then of the viewer's seat reported
    // later. The waits are not exact, so each check sits just before the earliest moment or just
    // after the latest one a mark may appear.
    void seats_reported_together_turn_ready_one_after_another() {
        LoadingStage stage(info(three_bots_and_me()));
        LoadingScreen* screen = stage.loading();
        QSignalSpy sounds(screen, &LoadingScreen::sound_played);
        QCOMPARE(screen->row_count(), 4);
        QCOMPARE(ready_rows(screen), 0);
        stage.h.advance(0.2);
        QCOMPARE(ready_rows(screen), 0); // the first waits at least 0.25 s
        // 0.2 + 3.2 makes 3.4 s since opening, just past the 3.3 s limit of the third mark.
        stage.h.advance(3.2);            // the third at most 3 x 1.1 s
        QCOMPARE(ready_rows(screen), 3);
        QVERIFY(!screen->status(0)->ready_now());
        // The human seat reported later is the fourth: up to 4.4 s after its report.
        stage.h.handle(info(three_bots_and_me(true)));
        // Four places at the 0.25 s minimum make 1.0 s, so 0.9 s is still too early for the fourth
        // mark. The next advance brings the total to 4.5 s, past the 4.4 s limit.
        stage.h.advance(0.9);
        QCOMPARE(ready_rows(screen), 3);
        stage.h.advance(3.6);
        QCOMPARE(ready_rows(screen), 4);
        // The signal's first argument is the sound's name. Counting "tic" by name gives one per
        // revealed row and leaves other sounds out of the sum.
        int tics = 0;
        for (const QList<QVariant>& s : sounds)
            tics += s.at(0).toString() == QLatin1String("tic");
        QCOMPARE(tics, 4);
    }

    // The second argument of the stage turns reduced motion on, so a single step replaces the
    // stagger. The viewer's seat is still unreported, hence three marks and not four.
    void under_reduced_motion_seats_turn_ready_on_the_next_frame() {
        LoadingStage stage(info(three_bots_and_me()), true);
        QVERIFY(Motion::reduced);
        stage.h.step();
        QCOMPARE(ready_rows(stage.loading()), 3);
    }

    // The flag arrives before any of the bots' staggered marks is due. The reveal has to be
    // completed inside the handling of that message, with the stamp's sound in place of the four
    // ticks.
    void all_ready_finishes_the_reveal_at_once_and_silently() {
        LoadingStage stage(info(three_bots_and_me()));
        LoadingScreen* screen = stage.loading();
        QSignalSpy sounds(screen, &LoadingScreen::sound_played);
        stage.h.handle(info(three_bots_and_me(true), "educativo", true));
        // No frame is stepped between the message and this check, so marks that waited for the
        // next frame would fail it.
        QCOMPARE(ready_rows(screen), 4);
        QVERIFY(screen->stamped());
        QVERIFY(screen->stamp()->isVisible());
        QCOMPARE(screen->title()->text_key(), QString("LOADING_ALL_READY"));
        // Long enough for the bar to fill, and for leftover ticks of the interrupted stagger to
        // reach the spy if they were still pending.
        stage.h.advance(3.0);
        QStringList played;
        for (const QList<QVariant>& s : sounds)
            played << s.at(0).toString();
        // The whole list is compared, so a tick or a second "golpe" fails as surely as a missing
        // one.
        QCOMPARE(played, QStringList{"golpe"});
        QCOMPARE(screen->progress(), 1.0);
        // The expected text goes through the same translation key, so the check holds in whichever
        // language is active.
        QCOMPARE(screen->percent()->text(),
                 engine::Tr::t(QStringLiteral("LOADING_PROGRESS"), {{"p", 100}}));
        QCOMPARE(screen->bar()->lit(), screen->bar()->cells());
    }

    void the_bar_waits_at_97_percent_for_the_start() {
        LoadingStage stage(info(three_bots_and_me(true)));
        LoadingScreen* screen = stage.loading();
        // The fourth mark needs up to 4.4 s, so after 8 s the bar has had time to climb and is
        // resting at its cap.
        stage.h.advance(8.0);
        QCOMPARE(ready_rows(screen), 4);
        QCOMPARE(screen->progress(), LoadingScreen::BEFORE_READY_MAX);
        // It rises by at most 90 % a second.
        LoadingStage fresh(info(three_bots_and_me(true), "educativo", true));
        fresh.h.step();
        // The bound is three frames' worth of the 0.9 per second rate, though one step is taken
        // here. The tiny addition absorbs floating-point rounding.
        QVERIFY(fresh.loading()->progress() <= 0.9 * 3 * SessionHarness::FRAME + 1e-9);
    }

    void a_duel_shows_vs_between_its_two_rows() {
        LoadingStage stage(info({seat("Tester", false, true), seat("Rival", true)}, "pvp"));
        LoadingScreen* screen = stage.loading();
        QCOMPARE(screen->target(), QString(Screens::PVP));
        // childItems() returns siblings in stacking order, which for equal Z values is the order
        // of insertion. With two rows and the sign, index 1 is the middle.
        const QList<QGraphicsItem*> order = screen->seat_list()->childItems();
        QCOMPARE(order.size(), 3);
        QCOMPARE(order.at(1)->toGraphicsObject()->objectName(), QString("VS"));
        QVERIFY(screen->mode_line()->text().contains(engine::Tr::t("LOADING_PVP")));
        QVERIFY(screen->mode_line()->text().startsWith(engine::Tr::t("LOADING_KIND_PUBLIC")));
    }

    // The message has both "publica" and "evento" true, so this settles which wins: the line opens
    // with the event wording. The player count comes from the four seats.
    void an_event_match_says_so_even_when_public() {
        LoadingStage stage(info(three_bots_and_me(), "educativo", false, true));
        const QString line = stage.loading()->mode_line()->text();
        QVERIFY(line.startsWith(engine::Tr::t("LOADING_KIND_EVENT")));
        QVERIFY(line.contains(engine::Tr::t("LOADING_PLAYERS", {{"n", 4}})));
    }

    // Two seats share the name "Ana", so a row cannot be identified by its name alone. When the
    // second seat then changes its name, it gets a new row at index 2 and the earlier "Ana" row
    // stays.
    void rows_are_kept_per_seat_and_name() {
        LoadingStage stage(info({seat("Ana", false, true), seat("Ana", false)}));
        LoadingScreen* screen = stage.loading();
        QCOMPARE(screen->row_count(), 2);
        // A name that reads like a text key is shown as typed.
        stage.h.handle(info({seat("Ana", false, true), seat("LOADING_TITLE", false)}));
        QCOMPARE(screen->row_count(), 3);
        auto* name = screen->row(2)->find<engine::Label>(QStringLiteral("Nombre"));
        QCOMPARE(name->text(), QString("LOADING_TITLE"));
        // The "Tu" label is present in the viewer's row and absent from the other seat with the
        // same name, which is how a player tells them apart.
        QVERIFY(screen->row(0)->find<engine::Label>(QStringLiteral("Tu")));
        QVERIFY(!screen->row(1)->find<engine::Label>(QStringLiteral("Tu")));
    }

    // Entry with "educativo" fixes the target at the trivia table. The first match state starts
    // the departure, and the messages that follow during the short wait must neither redirect it
    // nor start a second one.
    void the_first_match_state_opens_the_table_fixed_at_entry() {
        LoadingStage stage(info(three_bots_and_me(true)));
        LoadingScreen* screen = stage.loading();
        int changes = 0;
        // Connected after the loading screen has opened, so that change is not counted and the
        // final 1 is the move to the table.
        connect(&stage.host, &engine::ScreenHost::screen_changed, this, [&] { ++changes; });
        // A duel state opens the trivia table all the same: the target was fixed at entry.
        stage.h.handle({{"t", "estado_pvp"}, {"fase", "choosing"}, {"sala", "ABCDE"}});
        // Checked before any frame passes: the match state itself sets the departure going and
        // puts the stamp down, even without an all-ready message.
        QVERIFY(screen->going());
        QVERIFY(screen->stamped());
        stage.h.handle({{"t", "estado"}, {"fase", "pregunta"}, {"sala", "ABCDE"}});
        stage.h.handle(info(three_bots_and_me(true)));
        // At 0.05 s the loading screen is still up, and at 0.25 s in total the table has replaced
        // it. The short hold lets the stamp be seen.
        stage.h.advance(0.05);
        QCOMPARE(stage.current(), QString(Screens::LOADING));
        stage.h.advance(0.2);
        QCOMPARE(stage.current(), QString(Screens::GAME));
        QCOMPARE(changes, 1);
    }

    // The poster is one picture that sways; it is drawn again when the monster blinks and when
    // the language changes, never left showing the old words (nor is the mode line).
    void poster_picture_follows_blinks_and_the_language_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 720);
        QTest::newRow("phone") << QSize(844, 390);
    }
    void poster_picture_follows_blinks_and_the_language() {
        QFETCH(QSize, size);
        // Set before the stage is built, so the first picture of the poster is drawn in Spanish
        // whatever language was active before.
        engine::Tr::instance().set_language("es");
        LoadingStage stage(info(three_bots_and_me()), false, QSizeF(size));
        LoadingScreen* screen = stage.loading();
        QVERIFY(screen);
        auto* sheet = screen->poster()->find<engine::OffscreenView>(QStringLiteral("Lamina"));
        QVERIFY(sheet);
        stage.h.advance(1.5); // into the sway
        // The sway turns the poster item itself, while the drawing inside it is kept in the
        // "Lamina" view and redrawn for blinks and language.
        QVERIFY(screen->poster()->rotation_degrees() != 0.0);
        stage.snapshot(QStringLiteral("carga_es_%1x%2").arg(size.width()).arg(size.height()));
        const QImage spanish = sheet->image();
        const QString spanish_mode = screen->mode_line()->text();
        int renders = sheet->render_count();

        // Eyes shut and open again: two new pictures.
        const bool shut = screen->eyes_shut();
        // Waits for one change of the eyes from whichever state they are in, since the moment of a
        // blink is not known here. The limit of 400 frames at 1/60 s, about 6.7 s, keeps a poster
        // that never blinks from hanging the test.
        for (int i = 0; i < 400 && screen->eyes_shut() == shut; ++i)
            stage.h.step(1.0 / 60.0);
        QVERIFY(screen->eyes_shut() != shut);
        stage.h.step();
        QVERIFY(sheet->render_count() > renders);
        // Read again after the blink, so the redraw already counted cannot pass for the one the
        // language change must cause.
        renders = sheet->render_count();

        engine::Tr::instance().set_language("en");
        stage.h.step();
        QVERIFY(sheet->render_count() > renders);
        QVERIFY(sheet->image() != spanish);
        // The expected line is rebuilt whole in the new language: the kind of room, a middle dot
        // and the number of players.
        QCOMPARE(screen->mode_line()->text(),
                 engine::Tr::t("LOADING_KIND_PUBLIC") + QString::fromUtf8(" \u00b7 ") +
                     engine::Tr::t("LOADING_PLAYERS", {{"n", 4}}));
        QVERIFY(screen->mode_line()->text() != spanish_mode);
        stage.snapshot(QStringLiteral("carga_en_%1x%2").arg(size.width()).arg(size.height()));
        // The language belongs to a shared instance that outlives the stage, so it is put back for
        // later tests.
        engine::Tr::instance().set_language("es");
    }

    // At 100 % the percentage and the bar stand on their own backing inside the window: the
    // picture there is the same with the city and its effects drawn behind or not.
    void the_percentage_stands_clear_of_the_backdrop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        QTest::newRow("desktop en") << QSize(1280, 720) << "en";
        QTest::newRow("desktop es") << QSize(1280, 720) << "es";
        QTest::newRow("phone en") << QSize(390, 844) << "en";
        QTest::newRow("phone es") << QSize(390, 844) << "es";
        QTest::newRow("phone lying en") << QSize(844, 390) << "en";
    }
    // Grabs the window twice at 100 %, with and without the backdrop layers, and compares the
    // pixels under the percentage and the bar. The language is changed after the screen is built,
    // so the layout is also tried with words replaced in place.
    void the_percentage_stands_clear_of_the_backdrop() {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        LoadingStage stage(info(three_bots_and_me(true), "educativo", true), true, QSizeF(size));
        LoadingScreen* screen = stage.loading();
        engine::Tr::instance().set_language(language);
        // At no more than 90 % a second a full bar takes at least 1.1 s, so two seconds leave room
        // to reach 100 %.
        stage.h.advance(2.0);
        QCOMPARE(screen->percent()->text(),
                 engine::Tr::t(QStringLiteral("LOADING_PROGRESS"), {{"p", 100}}));
        const QRect window(QPoint(), size);
        // Scene coordinates match the pixels of the grab, and toAlignedRect() rounds outwards, so
        // partly covered edge pixels are compared too.
        const QRect text = screen->percent()->mapRectToScene(screen->percent()->local_rect()).toAlignedRect();
        const QRect bar = screen->bar()->mapRectToScene(screen->bar()->local_rect()).toAlignedRect();
        stage.snapshot(QStringLiteral("carga_100_%1_%2x%3").arg(language).arg(size.width()).arg(size.height()));
        // This has to come before the pixel comparison: QImage::copy() fills the area outside an
        // image with blank pixels, so a row beyond the window would look equal in both grabs.
        QVERIFY2(window.contains(text) && window.contains(bar), "the progress row leaves the window");
        // No frame is stepped between the two grabs. Nothing moves in the meantime, and a
        // difference can only come from the hidden layers.
        const QImage with = stage.h.tree.grab(size);
        for (const char* layer : {"Fondo", "Efectos"})
            screen->find<engine::Control>(QLatin1String(layer))->hide();
        const QImage without = stage.h.tree.grab(size);
        for (const QRect& part : {text, bar})
            QVERIFY2(with.copy(part) == without.copy(part), "the backdrop shows through the progress row");
        engine::Tr::instance().set_language("es");
    }

    void ways_out_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("room left") << "left" << QString(Screens::MAIN_LOBBY);
        QTest::newRow("new welcome") << "restart" << QString(Screens::MAIN_LOBBY);
        QTest::newRow("resumed welcome") << "resume" << QString(Screens::LOADING);
        QTest::newRow("final loss") << "lost" << QString(Screens::LOGIN);
    }
    // Each row ends the wait in its own way. "resume" is the counterpart of "restart": the same
    // disconnection and welcome, but with "reconectado" true, after which the loading screen must
    // stay.
    void ways_out() {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        LoadingStage stage(info(three_bots_and_me()));
        if (how == "left") {
            stage.h.handle({{"t", "fuera_de_sala"}, {"motivo", "expulsado"}});
        } else if (how == "restart" || how == "resume") {
            // The server went away and greets us again.
            stage.h.close_from_server();
            stage.h.step();
            QVERIFY(stage.h.session->is_reconnecting());
            // Steps just past the delay before a new attempt, so that the harness has a fresh
            // connection to welcome.
            stage.h.advance(Session::RECONNECT_DELAY + 0.1);
            stage.h.connect_and_welcome({{"reconectado", how == "resume"}});
        } else {
            stage.h.close_from_server();
            // Nobody answers for the whole reconnection window and 10 s more, which turns the
            // disconnection into a final loss.
            stage.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        }
        stage.h.step();
        stage.h.step();
        QCOMPARE(stage.current(), expected);
        if (how == "lost") {
            // The session ended with the screen: the next sign-in starts afresh instead of
            // asking for the lost match's seat back.
            stage.h.clear_sent();
            // The log was cleared just before, so the "hola" read below belongs to this sign-in
            // and not to an earlier one.
            stage.h.session->go_online();
            stage.h.connect_and_welcome();
            QVERIFY(stage.h.last_sent("hola").contains("nombre"));
            QVERIFY(!stage.h.last_sent("hola").contains("token"));
        }
    }
};

QTEST_MAIN(TestLoadingScreen)
#include "tst_loading_screen.moc"
