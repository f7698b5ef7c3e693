// The waiting room over a Session whose sends are recorded: what a room record shows, the
// countdown, readiness on the pad, the action area, emotes, hiding, and the popup slot with
// each popup's messages.
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "screen_fit.h"
#include "support/popup_stage.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/emote_menu.h"
#include "ui/kit/wait_joystick.h"
#include "ui/lobby/waiting_room.h"
#include "ui/lobby/walk_geometry.h"
#include "ui/lobby/walk_room.h"
#include "ui/palette.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using engine::Button;
using engine::Label;
using G = WalkGeometry;

namespace {

// Builds one entry of a record's "jugadores" array. Name, position and the two flags vary between
// tests; the colour is the same for everyone, so no test can tell figures apart by it.
QJsonObject figure(const QString& name, QPointF at, bool ready = false, bool bot = false) {
    return {{"nombre", name}, {"x", at.x()}, {"y", at.y()}, {"listo", ready},
            {"bot", bot},     {"color", "azul"}};
}

// The fixture behind the room tests. PopupStage supplies what is used here without being declared:
// the screen and tree, the session with its recorded sends, and the click and frame helpers. A
// test shows a record, acts on the room and then reads either the parts on screen or the messages
// in sent().
struct Room : PopupStage {
    WaitingRoom* w = new WaitingRoom(nullptr, 7);
    Room() {
        // The room joins the screen before it is stretched over it, and two frames pass so that
        // tests start from a laid-out room.
        screen->add_child(w);
        w->set_full_rect();
        frames(2);
    }
    // A record of room `code` seen by `me`; `host` empty for a public room.
    QJsonObject record(const QString& code, const QJsonArray& players, const QString& me,
                       const QString& host, int seats = 3, bool pub = false) const {
        // eres_anfitrion is derived, not passed. With me "Yo" and host "Yo" it is true, with host
        // "H" it is false, and the isEmpty test keeps it false when there is no host at all. The
        // minimum is 3 whatever the number of seats.
        QJsonObject r{{"codigo", code},  {"jugadores", players}, {"tamano", seats},
                      {"minimo", 3},     {"modo", "educativo"},  {"tu_nombre", me},
                      {"eres_anfitrion", !host.isEmpty() && host == me}};
        // The host's name and the public flag are left out when they don't apply, not written as
        // an empty string or false.
        if (!host.isEmpty())
            r.insert("anfitrion", host);
        if (pub)
            r.insert("publica", true);
        return r;
    }
    // Shows the record as if the server had just sent it, then runs a frame so that the checks
    // after the call see the updated parts. Showing a second record with the same code counts as
    // an update; another code counts as entering a new room.
    void show(const QJsonObject& r) {
        w->show_room(r);
        frame();
    }
    Label* label(const QString& name) const { return w->part<Label>(name); }
    // find gives null when no such part exists, which several tests use to prove a button absent.
    // Tests that click the result need the part to be there already.
    Button* button(const QString& name) const { return w->find<Button>(name); }
    // False both for a part that was never built and for one that exists but is hidden, so a test
    // may use it without knowing which of the two the room does.
    bool shown(const QString& name) const {
        auto* c = w->find<engine::Control>(name);
        return c && c->is_visible_in_tree();
    }
    // Moves the own figure and runs a frame so the room notices.
    void put_me(QPointF at) {
        // The model hands out its own figure as const; the cast lets the test set the feet
        // directly. The figure jumps without walking the way between, so no walk time has to be
        // simulated. A record naming the own player must have been shown first, since the pointer
        // is used unchecked.
        const_cast<WalkFigure*>(w->walk_room()->model().own())->feet = at;
        frame();
    }
};

// Fails the running test unless each of `parts` shows whole inside `view`, clear of the others
// and of the joystick, and each button among them takes a press on its middle.
void verify_parts_fit(Room& r, const QSize& view, const QStringList& parts) {
    // A failed QVERIFY returns from this helper alone, not from the test that called it. Callers
    // therefore have to ask QTest::currentTestFailed() afterwards and stop by themselves.
    const QRectF screen(QPointF(), view);
    // Rectangles of the parts already passed. Each new part is compared with those before it, so
    // each pair is checked once: the third part against the first and the second.
    QList<QRectF> taken;
    for (const QString& name : parts) {
        auto* part = r.w->find<engine::Control>(name);
        QVERIFY2(part && part->is_visible_in_tree(), qPrintable(name));
        const QRectF at = fit::rect_of(part);
        QVERIFY2(screen.contains(at), qPrintable(name + " leaves the screen"));
        for (const QRectF& other : std::as_const(taken))
            QVERIFY2(!other.intersects(at), qPrintable(name + " covers another part"));
        taken << at;
        // Labels and other parts only need to be visible; buttons must also react. The press check
        // reports its failure inside its own function, hence the question whether the test has
        // failed before the loop goes on.
        if (qobject_cast<Button*>(part)) {
            fit::verify_takes_press(r.tree, part, name + " misses its press");
            if (QTest::currentTestFailed())
                return;
        }
    }
    // The joystick is compared last and is not one of the parts, so it needn't be listed by the
    // caller.
    const QRectF stick = fit::rect_of(r.w->joystick());
    for (const QRectF& at : std::as_const(taken))
        QVERIFY2(!stick.intersects(at), "a part covers the joystick");
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. Tests that need a room build their own, so no figures, popups or sends carry over;
// the language is the one shared state, which init() resets.
class TestWaitingRoom : public QObject {
    Q_OBJECT

private slots:
    // Tr is a single instance for the whole program, and some tests leave it in English. Qt Test
    // calls init() before each test and each data row, so they all start in Spanish whatever ran
    // before.
    void init() { QVERIFY(engine::Tr::instance().set_language("es")); }

    void duration_of_a_trivia_match() {
        // Inputs 3 and 4 must both give the value 5. The expected text comes from the same
        // translation key, so a change of wording doesn't break the test.
        QCOMPARE(WaitingRoom::duration_text(3), engine::Tr::t("WAIT_DURATION_VALUE", {{"n", 5}}));
        QCOMPARE(WaitingRoom::duration_text(4), engine::Tr::t("WAIT_DURATION_VALUE", {{"n", 5}}));
    }

    void entering_a_room_resets_it() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        // The key is compared, not the text, so the check holds in either language.
        QCOMPARE(r.label("Aviso")->text_key(), QString("WAIT_HINT_WALK"));
        // This stamp is added to the room directly and appears in no record. Whether it survives
        // the next record shows if the stamps were kept or rebuilt.
        r.w->walk_room()->add_stamp({{"id", "gg"}});
        r.w->toggle_chat();
        r.frame();
        // The hint has run out after 4.1 seconds. It must be gone before the same record is shown
        // again, or its staying away would prove nothing.
        r.advance(4.1);
        QVERIFY(!r.shown("Aviso"));
        // The same room again: no hint, stamps and popup kept.
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        QVERIFY(!r.shown("Aviso"));
        QCOMPARE(r.w->walk_room()->stamp_count(), 1);
        QVERIFY(r.w->popup());
        // A new code: stamps from the record, popup closed, hint again.
        QJsonObject next = r.record("BBBBB", {figure("Yo", {100, 120})}, "Yo", "Yo");
        // Two stamps come with the new record, and the count afterwards must be 2. A count of 3
        // would mean that the stamp added by hand above had been carried into the new room.
        next.insert("sellos", QJsonArray{QJsonObject{{"id", "corazon"}}, QJsonObject{{"id", "estrella"}}});
        r.show(next);
        QCOMPARE(r.w->walk_room()->stamp_count(), 2);
        QVERIFY(!r.w->popup());
        QVERIFY(r.shown("Aviso"));
    }

    void the_code_is_shown_as_given() {
        Room r;
        // The code and the player's name have the shape of translation keys. They are data from
        // the server and must reach the label letter by letter, without a lookup.
        QJsonObject rec = r.record("NAV_BACK", {figure("GAME_HELP", {100, 120})}, "GAME_HELP", "GAME_HELP");
        r.show(rec);
        QVERIFY(r.label("Codigo")->text().contains("NAV_BACK"));
        // An empty key means the label holds plain text, which doesn't follow a language switch by
        // itself. The room has to write the line again, as the next test checks.
        QVERIFY(r.label("Codigo")->text_key().isEmpty());
    }

    // Switching the language while in the room changes the code line and the chat field's
    // placeholder too, not only the texts drawn from keys.
    void the_room_follows_a_language_switch() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        QVERIFY(engine::Tr::instance().set_language("en"));
        r.frame();
        // Tr::t answers in the language set at that moment, so the expected English texts are
        // taken while English is active.
        const QString code = engine::Tr::t("WAIT_CODE", {{"codigo", "AAAAA"}});
        const QString hint = engine::Tr::t("CHAT_PLACEHOLDER");
        QVERIFY(engine::Tr::instance().set_language("es"));
        // Makes sure the two languages differ for this line. If they were equal, the comparison
        // below would pass even when the room never refreshed its text.
        QVERIFY(code != engine::Tr::t("WAIT_CODE", {{"codigo", "AAAAA"}}));
        QVERIFY(engine::Tr::instance().set_language("en"));
        r.frame();
        QCOMPARE(r.label("Codigo")->text(), code);
        // The placeholder is read from the Qt line edit inside the engine's field, where the
        // player sees it. The chat hasn't been opened here, so the field must follow the switch
        // while its panel is closed.
        QCOMPARE(r.w->part<engine::LineEdit>("TextoChat")->line_edit()->placeholderText(), hint);
    }

    void public_countdown() {
        Room r;
        QJsonObject rec = r.record("PUBL1", {figure("Yo", {100, 120})}, "Yo", "", 3, true);
        // The seconds are rounded up for display: 5.3 shows as 6, and 0.35 seconds later about
        // 4.95 shows as 5. The colour turns from yellow to red between those two values.
        rec.insert("cuenta", 5.3);
        r.show(rec);
        auto* count = r.label("CuentaAtras");
        QVERIFY(count->text().contains("6"));
        QCOMPARE(count->theme_color("font_color"), Palette::YELLOW);
        r.advance(0.35);
        QVERIFY(count->text().contains("5"));
        QCOMPARE(count->theme_color("font_color"), Palette::RED);
        // Ten seconds is far more than what is left. The remaining time must stop at exactly zero
        // and not run below it.
        r.advance(10);
        QCOMPARE(r.w->wait_left(), 0.0);
        QVERIFY(count->text().contains("0"));
        // A new record for the same room sets the countdown again, even after it has reached zero.
        // The server's value replaces the one counted down locally.
        rec.insert("cuenta", 20.0);
        r.show(rec);
        QVERIFY(count->text().contains("20"));
    }

    void the_host_alone_cannot_start() {
        Room r;
        // One ready host in a room of four, short of the minimum of 3. The start button is visible
        // but disabled, and the label with the minimum takes the place of the status line.
        r.show(r.record("AAAAA", {figure("Yo", {100, 120}, true)}, "Yo", "Yo", 4));
        QVERIFY(r.shown("Accion"));
        QVERIFY(r.button("Accion")->is_disabled());
        QVERIFY(!r.shown("Estado"));
        QCOMPARE(r.label("Minimo")->text_key(), QString("WAIT_MINIMUM"));
        QVERIFY(r.label("Minimo")->text().contains("3"));
        QJsonObject full = r.record("AAAAA", {figure("Yo", {100, 120}, true), figure("B", {150, 120}, true),
                                              figure("C", {200, 120}, true)},
                                    "Yo", "Yo", 4);
        // record() never writes puede_iniciar, so it is added by hand. Three of the four seats are
        // taken by ready players, which meets the minimum without filling the room.
        full.insert("puede_iniciar", true);
        r.show(full);
        QVERIFY(!r.button("Accion")->is_disabled());
        QVERIFY(!r.shown("Minimo"));
        r.click(r.button("Accion"));
        // One click must send the start message once; a count of 2 would point to a doubled
        // connection.
        QCOMPARE(r.sent("iniciar").size(), 1);
    }

    void readiness_on_the_pad() {
        Room r;
        r.show(r.record("AAAAA", {figure("H", {150, 120}, true), figure("Yo", {100, 120})}, "Yo", "H"));
        QCOMPARE(r.label("Estado")->text_key(), QString("WAIT_HINT_PAD"));
        // Stepping on the pad is what declares the player ready; there is no button for it. The
        // step sends a single message with listo true.
        r.put_me(G::PAD);
        QCOMPARE(r.sent("listo").size(), 1);
        QVERIFY(r.sent("listo").last().value("listo").toBool());
        // The server's record agrees: nothing more is sent.
        r.show(r.record("AAAAA", {figure("H", {150, 120}, true), figure("Yo", G::PAD, true)}, "Yo", "H"));
        QCOMPARE(r.label("Estado")->text_key(), QString("WAIT_READY_WAITING_HOST"));
        QCOMPARE(r.label("Estado")->theme_color("font_color"), Palette::GREEN);
        // Leaving the pad takes the readiness back, so the total rises to 2 and the last message
        // carries false.
        r.put_me({100, 120});
        QCOMPARE(r.sent("listo").size(), 2);
        QVERIFY(!r.sent("listo").last().value("listo").toBool());
        // Another move off the pad sends nothing more. The last record shown still has the player
        // ready, as no new one has arrived, so the room must remember what it already sent instead
        // of repeating it on each frame until the server answers.
        r.put_me({101, 120});
        QCOMPARE(r.sent("listo").size(), 2);
    }

    void the_host_on_the_pad_sends_nothing() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120}, true)}, "Yo", "Yo"));
        QVERIFY(!r.w->walk_room()->pad_hint);
        // The same step makes a guest send listo in the test above. For the host the pad has no
        // meaning, and the room doesn't hint at it either.
        r.put_me(G::PAD);
        QVERIFY(r.sent("listo").isEmpty());
    }

    void a_public_room_hides_what_hosts_have() {
        Room r;
        // With an empty host the record has no anfitrion and eres_anfitrion is false, so nobody
        // holds host rights in this room.
        r.show(r.record("PUBL1", {figure("Yo", {100, 120}), figure("B", {150, 120})}, "Yo", "", 3, true));
        QCOMPARE(r.label("Titulo")->text_key(), QString("WAIT_PUBLIC_TITLE"));
        QVERIFY(!r.shown("Invitar"));
        QVERIFY(!r.shown("CopiarCodigo"));
        QVERIFY(!r.shown("EscribirChat"));
        QCOMPARE(r.label("Estado")->text_key(), QString("WAIT_HINT_PAD_PUBLIC"));
        // Another player's card still opens in a public room; just the kick button is missing from
        // it.
        r.w->open_card("B");
        r.frame();
        QVERIFY(r.w->popup());
        QVERIFY(!r.w->popup()->find<Button>("Expulsar"));
        // Leaving goes through a confirmation, whose text has a wording of its own for public
        // rooms. The message to the server is counted after Confirmar is pressed.
        r.click(r.button("SalirSala"));
        QVERIFY(r.w->leave_dialog()->isVisible());
        QVERIFY(r.w->leave_dialog()->find<Label>("MensajeConfirmar")->text() ==
                engine::Tr::t("WAIT_DOOR_MSG_PUBLIC"));
        r.click(r.w->leave_dialog()->find<Button>("Confirmar"));
        QCOMPARE(r.sent("salir_sala").size(), 1);
    }

    void invite_shows_only_while_the_room_has_room() {
        Room r;
        // One of two seats is taken, so there is still somebody to invite.
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo", 2));
        QVERIFY(r.shown("Invitar"));
        r.w->open_invite();
        r.frame();
        QCOMPARE(r.w->popup()->name(), QString("InvitarPanel"));
        // The second player fills the room. The invite button must go, and so must the invite
        // panel that is already open, since an invitation sent from it could no longer be taken
        // up.
        r.show(r.record("AAAAA", {figure("Yo", {100, 120}), figure("B", {150, 120})}, "Yo", "Yo", 2));
        QVERIFY(!r.shown("Invitar"));
        QVERIFY(!r.w->popup());
    }

    void emotes_of_others_can_be_muted() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120}), figure("B", {150, 120})}, "Yo", "Yo"));
        // The mute applies to other players' emotes. B's emote is dropped without a bubble, while
        // the player's own still appears.
        r.session->edit().settings.mute_emotes = true;
        emit r.session->emote_received(0, "emote:gg", "B");
        QVERIFY(!r.w->walk_room()->bubble("B"));
        emit r.session->emote_received(0, "emote:gg", "Yo");
        QVERIFY(r.w->walk_room()->bubble("Yo"));
    }

    void hiding_stops_the_stick() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        WaitJoystick* stick = r.w->joystick();
        // (56, 56) is the joystick's centre in its own coordinates; the offset of 40 to the right
        // is nearly a full push.
        const QPointF centre = stick->mapToScene(QPointF(56, 56));
        // The button is pressed and never released, so the stick is still held when the room gets
        // hidden below.
        r.tree.feed_mouse(Qt::LeftButton, true, centre + QPointF(40, 0));
        r.frame();
        QVERIFY(r.w->walk_room()->stick_dir().x() > 0.9);
        r.w->toggle_chat();
        r.frame();
        // No release may ever reach a hidden room. Unless hiding clears the direction itself, the
        // figure would go on walking when the room is shown again. The popup is closed and the
        // walking room goes inactive as well.
        r.w->setVisible(false);
        r.frame();
        QCOMPARE(r.w->walk_room()->stick_dir(), QPointF());
        QVERIFY(!r.w->popup());
        QVERIFY(!r.w->walk_room()->is_active());
    }

    void the_joystick_aims_data() {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("dir");
        QTest::addColumn<QPointF>("knob");
        QTest::newRow("centre") << QPointF(0, 0) << QPointF(0, 0) << QPointF(32, 32);
        // Full push is 42.56 from the centre, so 21.28 gives 0.5. The knob rests at (32, 32) and
        // travels up to 32 either way, which puts it at 32 + 0.5 * 32 = 48. In the last row 50
        // exceeds the full push: the direction stays at length 1 and the knob stops at 32 - 32 =
        // 0.
        QTest::newRow("half way right") << QPointF(21.28, 0) << QPointF(0.5, 0) << QPointF(48, 32);
        QTest::newRow("far up is cut to 1") << QPointF(0, -50) << QPointF(0, -1) << QPointF(32, 0);
    }
    void the_joystick_aims() {
        QFETCH(QPointF, offset);
        QFETCH(QPointF, dir);
        QFETCH(QPointF, knob);
        Room r;
        WaitJoystick* stick = r.w->joystick();
        r.tree.feed_mouse(Qt::LeftButton, true, stick->mapToScene(QPointF(56, 56) + offset));
        // The direction comes from a division, so it is compared with a small tolerance.
        QVERIFY(std::abs(stick->direction().x() - dir.x()) < 1e-6);
        QVERIFY(std::abs(stick->direction().y() - dir.y()) < 1e-6);
        QCOMPARE(stick->knob()->pos(), knob);
        // The release comes at the same offset as the press. Both direction and knob must return
        // to rest because the button went up, not because the pointer came back to the centre.
        r.tree.feed_mouse(Qt::LeftButton, false, stick->mapToScene(QPointF(56, 56) + offset));
        QCOMPARE(stick->direction(), QPointF());
        QCOMPARE(stick->knob()->pos(), QPointF(32, 32));
    }

    // ---- popups ----

    void one_popup_at_a_time() {
        Room r;
        // The figure starts beside the board, because the board closes once the player is away
        // from it.
        r.show(r.record("AAAAA", {figure("Yo", {60, 100})}, "Yo", "Yo"));
        r.w->open_board();
        r.frame();
        // QPointer turns null if the panel is deleted. The old board can then be checked whether
        // it is already gone or still waiting to be released.
        QPointer<engine::Control> board = r.w->popup();
        QCOMPARE(board->name(), QString("Pizarra"));
        QCOMPARE(board->opacity(), 1.0);
        r.w->toggle_chat();
        r.frame();
        QVERIFY(!board || board->is_releasing());
        QCOMPARE(r.w->popup()->name(), QString("Chat"));
        r.w->open_board();
        r.frame();
        // Opening the board again must build a new panel; the earlier one may still exist while it
        // is being released and must not come back into the slot.
        QVERIFY(r.w->popup() != board.data());
        // A stamp button sends and keeps the board open.
        r.click(r.w->popup()->find<Button>("Sello_gg"));
        QCOMPARE(r.sent("sello").last().value("id").toString(), QString("gg"));
        QVERIFY(r.w->popup());
        // Walking away from the board closes it.
        r.put_me({150, 130});
        QVERIFY(!r.w->popup());
    }

    // The dialogs (rules, settings, confirmations) open over an open popup, not under it.
    void dialogs_open_over_the_chat_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("rules") << "Reglas" << "ManualSala";
        QTest::newRow("settings") << "Config" << "Configuracion";
    }
    void dialogs_open_over_the_chat() {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        r.w->toggle_chat();
        r.frames(2);
        engine::Control* chat = r.w->popup();
        QVERIFY(chat && chat->name() == QLatin1String("Chat"));
        // A null result here would otherwise crash in the click on the next line.
        QVERIFY(r.button(button));
        r.click(r.button(button));
        r.frames(2);
        auto* shown = r.w->find<engine::Control>(dialog);
        QVERIFY(shown && shown->is_visible_in_tree());
        // Siblings of one z draw in child order: the dialog comes after the chat.
        QCOMPARE(shown->parentItem(), chat->parentItem());
        QCOMPARE(shown->zValue(), chat->zValue());
        const QList<QGraphicsItem*> order = chat->parentItem()->childItems();
        QVERIFY2(order.indexOf(shown) > order.indexOf(chat), "the chat covers the dialog");
    }

    // While the chat is open the player's own figure and speech bubble stay in sight: the
    // panel leaves its home corner for another one when the figure stands, or walks, under it.
    void the_chat_leaves_the_own_figure_in_sight_data() {
        // opened_at is where the figure stands when the chat opens, speaks_at where it stands when
        // it talks. They differ in the row that walks onto the pad, which checks that a panel
        // already open moves out of the way.
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QPointF>("opened_at");
        QTest::addColumn<QPointF>("speaks_at");
        const QSize desk(1280, 720), phone(390, 844);
        QTest::newRow("desktop, on the pad") << desk << G::PAD << G::PAD;
        QTest::newRow("desktop, far right") << desk << QPointF(305, 157) << QPointF(305, 157);
        QTest::newRow("desktop, at the back") << desk << QPointF(250, 93) << QPointF(250, 93);
        QTest::newRow("desktop, walks onto the pad") << desk << QPointF(60, 150) << G::PAD;
        QTest::newRow("desktop, left") << desk << QPointF(40, 150) << QPointF(40, 150);
        QTest::newRow("phone, right") << phone << QPointF(240, 150) << QPointF(240, 150);
        QTest::newRow("phone, left") << phone << QPointF(80, 157) << QPointF(80, 157);
        QTest::newRow("phone, at the back") << phone << QPointF(200, 93) << QPointF(200, 93);
    }
    void the_chat_leaves_the_own_figure_in_sight() {
        QFETCH(QSize, view);
        QFETCH(QPointF, opened_at);
        QFETCH(QPointF, speaks_at);
        Room r;
        // The screen and the scene rectangle have to change together, and before the record is
        // shown, so that the room is laid out for the view under test.
        r.screen->set_size(view);
        r.tree.setSceneRect(QRectF(QPointF(), view));
        r.frames(2);
        r.show(r.record("AAAAA", {figure("Yo", opened_at), figure("Otra", {150, 120})}, "Yo", "Yo"));
        r.put_me(opened_at);
        r.w->toggle_chat();
        r.frames(2);
        engine::Control* chat = r.w->popup();
        QVERIFY(chat && chat->name() == QLatin1String("Chat"));
        r.put_me(speaks_at);
        // A long sentence makes a large bubble, which is harder to keep clear of the panel than a
        // short word.
        r.w->walk_room()->say("Yo", "Hola a todos, ya estoy en el cuadro verde");
        r.frames(2);
        const QRectF screen(QPointF(), view);
        const QRectF panel = fit::rect_of(chat);
        engine::Control* bubble = r.w->walk_room()->bubble("Yo");
        QVERIFY(bubble && bubble->isVisible());
        const QRectF said = fit::rect_of(bubble);
        QVERIFY2(screen.contains(panel), "the chat leaves the screen");
        QVERIFY2(screen.contains(said), "the bubble leaves the screen");
        QVERIFY2(!panel.intersects(said), "the chat covers the own bubble");
        // The figure's own marks are checked apart from the bubble, since the panel could miss one
        // and still cover the other.
        QVERIFY2(!panel.intersects(r.w->walk_room()->marks_rect("Yo")), "the chat covers the own figure");
        // The bottom bar and the header stay free.
        for (const QString name : {"Acciones", "Encabezado"}) {
            auto* part = r.w->find<engine::Control>(name);
            QVERIFY(part);
            QVERIFY2(!panel.intersects(fit::rect_of(part)), qPrintable(name));
        }
        QVERIFY2(!panel.intersects(fit::rect_of(r.w->joystick())),
                 "the chat covers the joystick");
    }

    // On every screen from a small phone to a desktop, in both languages, the header's code or
    // countdown, info cells and buttons and the bottom bar's buttons stay whole on screen and
    // take a press, for a private room's host and guest and in a public room, as the room opens
    // and once the use button shows.
    void the_bars_fit_the_screen_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        for (const QSize view : {QSize(390, 844), QSize(360, 640), QSize(640, 360), QSize(1280, 720)})
            for (const char* kind : {"host", "guest", "public"})
                for (const char* language : {"es", "en"}) {
                    // string_view compares the letters; a plain == between two const char pointers
                    // would compare addresses. The two narrow views run in both languages and the
                    // two wide ones in Spanish alone, which gives 12 + 6 = 18 rows.
                    if (view.width() > 400 && language != std::string_view("es"))
                        continue; // wide screens have room to spare in either language
                    QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3 %4")
                                                 .arg(view.width())
                                                 .arg(view.height())
                                                 .arg(kind, language)))
                        << view << QString(kind) << QString(language);
                }
    }
    void the_bars_fit_the_screen() {
        QFETCH(QSize, view);
        QFETCH(QString, kind);
        QFETCH(QString, language);
        // Replaces the language set by init() before the room is built, so the first layout
        // already uses texts of this row's length.
        QVERIFY(engine::Tr::instance().set_language(language));
        const bool host = kind == "host";
        const bool pub = kind == "public";
        Room r;
        r.screen->set_size(view);
        r.tree.setSceneRect(QRectF(QPointF(), view));
        r.frames(2);
        // The guest and public rows share this record, with the other player as host; the public
        // flag and the countdown added below set the public row apart. Two of three seats are
        // taken, so the host's invite button still has a reason to show.
        QJsonObject rec = r.record("AAAAA", {figure("Yo", {100, 120}), figure("Otra", {150, 120})}, "Yo",
                                   host ? "Yo" : "Otra", 3, pub);
        if (pub)
            rec.insert("cuenta", 25.0);
        r.show(rec);
        r.frames(3);
        // The countdown takes the place of the code in a public room, and whoever isn't host has a
        // status line where the host has the start button.
        QStringList parts{"Titulo", pub ? "CuentaAtras" : "Codigo", "Valor_jugadores", "Valor_listos",
                          "Reglas", "Config", "SalirSala", "Emotes", "BotonChat", host ? "Accion" : "Estado"};
        if (host)
            parts << "Invitar";
        verify_parts_fit(r, view, parts);
        if (QTest::currentTestFailed())
            return;
        r.put_me({246, 95}); // by the terminal: the use button shows
        r.frames(3);
        QVERIFY(r.shown("Usar"));
        // The append changes parts itself, so the whole list is checked again with the new button
        // in it. A bar that makes room for one more button can push the others off the screen or
        // into each other.
        verify_parts_fit(r, view, parts << "Usar");
    }

    void a_floor_press_closes_and_walks_but_the_joystick_does_not() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        r.w->toggle_chat();
        r.frames(2);
        // A press on the joystick is steering, not a press on the floor, so the chat must survive
        // it.
        r.click(r.w->joystick());
        QVERIFY(r.w->popup());
        // Left of the chat panel, above the joystick.
        const QPointF floor(140, 140);
        // Confirms that the point lies outside the panel; inside it the press would belong to the
        // chat and the test would prove nothing.
        QVERIFY(!r.w->popup()->sceneBoundingRect().contains(floor));
        r.click_at(floor);
        QVERIFY(!r.w->popup());
        // The one press does both things: it closes the popup and sets a target for the figure to
        // walk to.
        QVERIFY(r.w->walk_room()->model().walk_target().has_value());
    }

    // The chat closes on a press that reaches the room; one taken by a dialog shown above it,
    // wherever that dialog lies on the screen, or by the room's own header leaves it open.
    void a_press_above_the_room_leaves_the_chat_open_data() {
        QTest::addColumn<QString>("opener"); // the button that opens a dialog first, or none
        QTest::addColumn<QString>("dialog"); // where the pressed part lives, or none for the room
        QTest::addColumn<QString>("pressed"); // the part pressed, or none for the bare floor
        QTest::addColumn<bool>("closes");
        QTest::newRow("settings window") << "Config" << "Configuracion" << "TituloVentana" << false;
        QTest::newRow("settings tab") << "Config" << "Configuracion" << "Tab_graficos" << false;
        QTest::newRow("rules manual") << "Reglas" << "ManualSala" << "Numero" << false;
        QTest::newRow("leave confirmation") << "SalirSala" << "ConfirmarSalir" << "MensajeConfirmar" << false;
        QTest::newRow("room header") << "" << "" << "Titulo" << false;
        // The counterpart to the other rows. It shows that a press can close the chat in this very
        // setup, so the rows that leave it open don't pass by accident.
        QTest::newRow("bare floor") << "" << "" << "" << true;
    }
    void a_press_above_the_room_leaves_the_chat_open() {
        QFETCH(QString, opener);
        QFETCH(QString, dialog);
        QFETCH(QString, pressed);
        QFETCH(bool, closes);
        Room r;
        const QSize view(1280, 720);
        r.screen->set_size(view);
        r.tree.setSceneRect(QRectF(QPointF(), view));
        r.frames(2);
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        r.w->toggle_chat();
        r.frames(2);
        QPointer<engine::Control> chat = r.w->popup();
        QVERIFY(chat && chat->name() == QLatin1String("Chat"));
        if (!opener.isEmpty())
            r.click(r.button(opener));
        r.frames(2);
        QVERIFY2(r.w->popup() == chat, "opening the dialog closed the chat");
        QPointF at(140, 300); // the floor, left of the chat and above the joystick
        if (!pressed.isEmpty()) {
            // The part is looked up inside its dialog and not in the whole room, because part
            // names repeat: the leave and the kick dialog each have a Confirmar, for example.
            engine::Control* home = dialog.isEmpty() ? r.w : r.w->find<engine::Control>(dialog);
            QVERIFY2(home, qPrintable(dialog));
            auto* part = home->find<engine::Control>(pressed);
            QVERIFY2(part && part->is_visible_in_tree(), qPrintable(pressed));
            at = part->mapToScene(part->local_rect().center());
        }
        // The pressed point must not fall on the chat, where a press would leave it open for a
        // different reason.
        QVERIFY(!chat->sceneBoundingRect().contains(at));
        r.click_at(at);
        // The slot and the panel are checked separately: after closing, the slot must be empty and
        // the old panel must no longer be visible.
        QCOMPARE(r.w->popup() == nullptr, closes);
        QCOMPARE(chat->is_visible_in_tree(), !closes);
    }

    void chat_phrases_and_free_text() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        r.w->toggle_chat();
        r.frames(2);
        auto* field = r.w->part<engine::LineEdit>("TextoChat");
        // Text of blanks alone counts as empty and isn't sent.
        field->set_text("   ");
        r.click(r.button("EnviarChat"));
        QVERIFY(r.sent("chat").isEmpty());
        // Blanks at both ends are cut off before sending. The field is then emptied and the chat
        // stays open for the next line.
        field->set_text("  hola a todos ");
        r.click(r.button("EnviarChat"));
        QCOMPARE(r.sent("chat").last().value("texto").toString(), QString("hola a todos"));
        QVERIFY(field->text().isEmpty());
        QVERIFY(r.w->popup());
        // A ready-made phrase is sent as its number, not as text, and closes the chat, unlike a
        // typed line.
        r.click(r.button("Frase3"));
        QCOMPARE(r.sent("chat").last().value("frase").toInt(), 3);
        QVERIFY(!r.w->popup());
    }

    void chat_lines_are_shown_as_typed() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120}), figure("GAME_HELP", {150, 120})}, "Yo", "Yo"));
        const QJsonObject typed{{"nombre", "GAME_HELP"}, {"texto", "NAV_BACK"}};
        // The line goes into the session's log before the signal announces it, so whoever reacts
        // to the signal finds it there.
        r.session->edit().room.chat_log.append(typed);
        emit r.session->chat_received(typed);
        r.frame();
        // The newest line is the last child of the message list.
        const QList<QGraphicsItem*> lines = r.w->part<engine::Control>("Mensajes")->childItems();
        QVERIFY(!lines.isEmpty());
        // childItems() returns plain QGraphicsItem pointers, which aren't QObjects, so
        // qobject_cast can't be used on them. The result is null if the last child isn't a label.
        auto* last = dynamic_cast<Label*>(lines.last());
        QVERIFY(last);
        QCOMPARE(last->text(), QString("GAME_HELP:  NAV_BACK"));
        QVERIFY(last->text_key().isEmpty());
        // A received line also appears as a speech bubble over the sender's figure, besides its
        // entry in the list.
        QVERIFY(r.w->walk_room()->bubble("GAME_HELP"));
    }

    void invite_by_id_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // An empty second column means that nothing may be sent. Otherwise the ID goes out in
        // capitals and without blanks around it; a missing prefix is left missing.
        QTest::newRow("lower case") << "zv-abc234" << "ZV-ABC234";
        QTest::newRow("without the prefix, blanks around") << " abc234 " << "ABC234";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("letters outside the alphabet") << "OOO111" << "";
    }
    void invite_by_id() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        r.w->open_invite();
        r.frame();
        r.w->part<engine::LineEdit>("InvitarID")->set_text(typed);
        r.click(r.button("EnviarInvitacion"));
        if (sent.isEmpty()) {
            // A refused ID must not reach the server at all; the checks for a successful
            // invitation don't apply to these rows.
            QVERIFY(r.sent("invitar").isEmpty());
            return;
        }
        QCOMPARE(r.sent("invitar").last().value("id_jugador").toString(), sent);
        // A successful invitation closes the panel.
        QVERIFY(!r.w->popup());
    }

    void at_most_four_friends_are_offered() {
        Room r;
        QJsonArray friends;
        for (int i = 0; i < 6; ++i)
            friends.append(QJsonObject{{"nombre", QString("Amigo%1").arg(i)},
                                       {"id_jugador", QString("ZV-AAAAA%1").arg(i + 2)},
                                       {"estado", "en_linea"}});
        // The friends are in the session before the panel opens, so they are there when its
        // buttons are built.
        r.session->edit().social.friends = QJsonObject{{"amigos", friends}};
        r.show(r.record("AAAAA", {figure("Yo", {100, 120})}, "Yo", "Yo"));
        r.w->open_invite();
        r.frame();
        // The loop gives the six friends IDs ending in 2 to 7. The first four are therefore 2 to
        // 5, and 6 is the first one left out.
        QVERIFY(r.w->find<Button>("Invitar_ZV-AAAAA5"));
        QVERIFY(!r.w->find<Button>("Invitar_ZV-AAAAA6"));
        r.click(r.w->find<Button>("Invitar_ZV-AAAAA2"));
        QCOMPARE(r.sent("invitar").last().value("id_jugador").toString(), QString("ZV-AAAAA2"));
    }

    void cards_open_for_players_only() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {100, 120}), figure("B", {150, 120}),
                                  figure("Bot", {200, 120}, true, true)},
                        "Yo", "Yo"));
        // A bot has no card, so the request leaves the popup slot empty.
        r.w->open_card("Bot");
        QVERIFY(!r.w->popup());
        r.w->open_card("B");
        r.frame();
        QCOMPARE(r.w->popup()->name(), QString("Tarjeta"));
        // Kicking takes two steps: the card's button opens a confirmation, and its Confirmar sends
        // the name of the player whose card was open.
        r.click(r.w->popup()->find<Button>("Expulsar"));
        QVERIFY(r.w->kick_dialog()->isVisible());
        r.click(r.w->kick_dialog()->find<Button>("Confirmar"));
        QCOMPARE(r.sent("expulsar").last().value("nombre").toString(), QString("B"));
    }

    void the_terminal_shows_the_profile() {
        Room r;
        // The profile starts without precision, so the terminal shows a dash for it and not a
        // zero.
        r.session->edit().account.profile = {{"partidas", 12}, {"victorias", 3}};
        r.show(r.record("AAAAA", {figure("Yo", {240, 95})}, "Yo", "Yo"));
        QVERIFY(r.shown("Usar"));
        r.click(r.button("Usar"));
        r.frame();
        QCOMPARE(r.w->popup()->name(), QString("Terminal"));
        QCOMPARE(r.w->popup()->find<Label>("Valor_WAIT_STAT_ACCURACY")->text(), QString("—"));
        QCOMPARE(r.w->popup()->find<Label>("Valor_WAIT_STAT_MATCHES")->text(), QString("12"));
        // The fraction is cut off, not rounded: 71.6 shows as 71 %, where rounding would give 72.
        // The signal must refresh the terminal while it is open.
        r.session->edit().account.profile.insert("precision", 71.6);
        emit r.session->profile_changed(r.session->account().profile);
        r.frame();
        QCOMPARE(r.w->popup()->find<Label>("Valor_WAIT_STAT_ACCURACY")->text(), QString("71 %"));
    }

    void the_sofa_runner_stands_the_player_up() {
        Room r;
        r.show(r.record("AAAAA", {figure("Yo", {26, 128})}, "Yo", "Yo"));
        QCOMPARE(r.w->walk_room()->near(), QString("sillon"));
        // Using the sofa seats the figure, opens the runner and sends the seat's position, so the
        // others see the player sitting there.
        r.click(r.button("Usar"));
        QCOMPARE(r.w->popup()->name(), QString("Corredor"));
        QVERIFY(r.w->walk_room()->model().seated());
        // Both sofa places are as near: the first one.
        QCOMPARE(r.sent("mover").last().value("x").toDouble(), G::SEATS[0].x());
        r.w->close_popup();
        r.frame();
        QVERIFY(!r.w->walk_room()->model().seated());
        // Closing the popup brings the feet back to where they were before sitting down, not to
        // the seat. The player is then still near the sofa, and the use button works a second
        // time.
        QCOMPARE(r.w->walk_room()->model().own()->feet, QPointF(26, 128));
        r.click(r.button("Usar"));
        QVERIFY(r.w->walk_room()->model().seated());
    }
};

// Supplies main() with the application object that the widgets need. The moc file included after
// it is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWaitingRoom)
#include "tst_waiting_room.moc"
