// The friends screen over a Session on the scripted network: the list, requests and blocked
// panels built from the friends record, every action's request, the server's refusals shown as
// toasts, player text shown as typed, invitations, departures, and pictures of the screen.
#include "lobby_stage.h"
#include "support/press.h"
#include "support/raw_keys.h"
#include "support/rows_on_fill.h"
#include "support/scene_items.h"
#include "support/snapshot_dir.h"

#include "engine/animated_sprite.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/panel_container.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "ui/arte/avatar.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/components/invitation_popup.h"
#include "ui/components/reconnect_banner.h"
#include "ui/components/report_dialog.h"
#include "ui/friends/add_friend_panel.h"
#include "ui/friends/blocked_panel.h"
#include "ui/friends/friend_requests_panel.h"
#include "ui/friends/friends_list_panel.h"
#include "ui/friends/friends_plaza.h"
#include "ui/friends/friends_screen.h"
#include "ui/friends/friends_toast.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"
#include "ui/main_lobby/online_friends_panel.h"

#include <QJsonArray>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace {

// Builds one friend entry as the server would send it. The number is zero-padded to three digits,
// so pal(7, ...) has the id "ZV-AMG007" and, without a name of its own, the name "Amiga7". Tests
// find a row by that id, as in "Amigo_ZV-AMG007".
QJsonObject pal(int i, const QString& state, const QString& name = {}, const QString& look = "rojo") {
    return {{"id_jugador", QString("ZV-AMG%1").arg(i, 3, 10, QChar('0'))},
            {"nombre", name.isEmpty() ? QString("Amiga%1").arg(i) : name},
            {"estado", state},
            {"netizen", look},
            {"estilo", ""}};
}

// Numbering starts at 0: pals(2) holds ZV-AMG000 and ZV-AMG001, so a test that looks for ZV-AMG001
// needs at least two friends here, while a lone pal(1, ...) gives that id directly.
QJsonArray pals(int n, const QString& state = "en_linea") {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(pal(i, state));
    return out;
}

// Requests carry no "estado". Ids run from ZV-SOL000, so asking(2) ends with ZV-SOL001.
QJsonArray asking(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"id_jugador", QString("ZV-SOL%1").arg(i, 3, 10, QChar('0'))},
                               {"nombre", QString("Pide%1").arg(i)},
                               {"netizen", "azul"}});
    return out;
}

// Blocked players come with an id and a name alone, numbered from ZV-BLQ000.
QJsonArray blocking(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"id_jugador", QString("ZV-BLQ%1").arg(i, 3, 10, QChar('0'))},
                               {"nombre", QString("Troll%1").arg(i)}});
    return out;
}

// Wraps the three lists in one "amigos" message. The defaults are empty arrays, so the keys are
// present even when a test leaves a list out, and the message then says "nobody" for that list.
QJsonObject record(const QJsonArray& friends, const QJsonArray& requests = {},
                   const QJsonArray& blocked = {}) {
    return {{"t", "amigos"}, {"amigos", friends}, {"solicitudes", requests}, {"bloqueados", blocked}};
}


// The real screen on a welcomed Session; the other screens are named stand-ins.
struct Stage : LobbyStage {
    // The factory is registered before open(), so that the screen opened is a real FriendsScreen
    // and the cast in screen() succeeds. With welcomed false the screen opens on a session that
    // has had no welcome, which is how the offline and unknown-id cases are made.
    explicit Stage(const QSizeF& size = QSizeF(1280, 720), bool welcomed = true) : LobbyStage(size) {
        engine::ResourceLoader::register_scene(Screens::FRIENDS, [] { return new FriendsScreen(); });
        if (welcomed)
            welcome();
        open(Screens::FRIENDS);
    }
    // Null once the host shows some other screen, as after a departure. The lookup in part()
    // checks for this; code that calls through screen() directly must still be on the friends
    // screen.
    FriendsScreen* screen() const { return qobject_cast<FriendsScreen*>(host.current()); }
    template <class T> T* part(const QString& name) const {
        return screen() ? screen()->find<T>(name) : nullptr;
    }
    // Delivers the record and then lets two frames pass, so that callers read rows and sizes after
    // the screen has had time to take the change in.
    void show(const QJsonObject& friends_record) {
        h.handle(friends_record);
        h.step();
        h.step();
    }
    // A QVERIFY that fails in this helper returns from click() and not from the test: the test is
    // marked failed but its next lines still run. The visibility check keeps a test from pressing
    // a button that a player could not see.
    void click(engine::Control* c) {
        QVERIFY(c);
        QVERIFY(c->is_visible_in_tree());
        press(h.tree, c);
        h.step();
        h.step();
    }
    // Steps a single frame, unlike show() and click(): the_toast_rises_holds_and_fades has to
    // catch the toast early, while its opacity is still under 0.5.
    void error(const QString& code) {
        h.handle({{"t", "error"}, {"codigo", code}});
        h.step();
    }
    // A hidden toast gives an empty string, whatever text its label still holds, so comparing the
    // result with a message checks both that the toast is up and what it says.
    QString toast_text() const {
        FriendsToast* t = screen()->toast();
        return t->isVisible() ? t->text_label()->text() : QString();
    }
};

} // namespace

// Qt Test runs the private slots as tests and feeds a test from the slot of the same name ending
// in _data, once per row. The tests here build their own Stage, so what can leak from one to the
// next is global state: the language and Motion::reduced.
class TestFriendsScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Runs before each data row as well as before each plain test. The resets matter because one
    // test switches to English, and because a failed check returns at once and skips a test's own
    // reset of Motion::reduced; one reduced-motion test has no such reset and relies on this one.
    void init() {
        QVERIFY(engine::Tr::instance().set_language("es"));
        Motion::reduced = false;
    }

    // In the friends column 0 means a record with an empty list, while -1 means that no record
    // arrives at all. The two look alike in the rows and differ in the status line.
    void the_list_follows_the_record_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("friends");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<QString>("status");     // "" when hidden
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("plaza");
        QTest::addColumn<int>("blocked_height"); // -1 when the panel is hidden
        QTest::newRow("online, nobody") << true << 0 << 0 << "FRIENDS_LIST_NONE" << false << false << -1;
        QTest::newRow("offline, no record") << false << -1 << 0 << "LOBBY_RANKING_OFFLINE" << false << false << -1;
        QTest::newRow("three friends") << true << 3 << 0 << "" << true << true << -1;
        // One blocked player gives a list 26 px high and three give 78, that is 3 x 26. Five stay
        // at 78, and the rest is reached by scrolling.
        QTest::newRow("four friends") << true << 4 << 1 << "" << true << true << 26;
        // The two limits differ: the plaza is there for three and four friends and gone at five,
        // while the button for more friends is still there at five and gone at six.
        QTest::newRow("five friends") << true << 5 << 3 << "" << true << false << 78;
        QTest::newRow("six friends") << true << 6 << 5 << "" << false << false << 78;
    }
    void the_list_follows_the_record() {
        QFETCH(bool, online);
        QFETCH(int, friends);
        QFETCH(int, blocked);
        QFETCH(QString, status);
        QFETCH(bool, more);
        QFETCH(bool, plaza);
        QFETCH(int, blocked_height);
        Stage s(QSizeF(1280, 720), online);
        // With -1 nothing is sent, so the panel is tested in the state it has before any record.
        if (friends >= 0)
            s.show(record(pals(friends), {}, blocking(blocked)));
        FriendsListPanel* list = s.screen()->list();
        // Turns the -1 of "no record" into 0, the number the title and the row count must then
        // show.
        const int n = std::max(friends, 0);
        QCOMPARE(list->rows()->childItems().size(), n);
        QCOMPARE(list->title()->text(), engine::Tr::t("FRIENDS_LIST_TITLE", {{"n", n}}));
        QCOMPARE(list->status()->isVisible(), !status.isEmpty());
        if (!status.isEmpty())
            QCOMPARE(list->status()->text_key(), status);
        QCOMPARE(list->scroll()->isVisible(), n > 0);
        QCOMPARE(list->more_button()->is_visible_in_tree(), more);
        QCOMPARE(list->plaza()->isVisible(), plaza);
        // The plaza must hold the whole list when it is shown and be emptied when it is not, so
        // five friends give 0 figures and not 5.
        QCOMPARE(list->plaza()->shown().size(), plaza ? n : 0);
        // With the plaza the list does not scroll and keeps its natural height.
        QCOMPARE(list->scroll()->v_mode() == engine::ScrollContainer::Mode::Disabled, plaza);
        if (plaza)
            QVERIFY(list->plaza()->size().height() >= FriendsListPanel::PLAZA_MIN_HEIGHT);
        QCOMPARE(s.screen()->blocked()->isVisible(), blocked_height >= 0);
        if (blocked_height >= 0) {
            QCOMPARE(int(s.screen()->blocked()->scroll()->size().height()), blocked_height);
            // The panel scrolls when there are more players than BLOCKED_ROWS. The row with three
            // blocked sits at the full height without scrolling, the row with five scrolls.
            QCOMPARE(s.screen()->blocked()->scroll()->can_scroll_v(), blocked > BlockedPanel::BLOCKED_ROWS);
        }
        // Without requests a dim line stands in their list.
        QVERIFY(s.part<engine::Label>("Ninguna"));
        QCOMPARE(s.screen()->requests()->title()->text(), engine::Tr::t("FRIENDS_REQUESTS_TITLE", {{"n", 0}}));
    }

    // The third flag is not the same as being free to invite: a friend in a match counts as
    // connected, with the bright frame and name, but gets no invite button.
    void a_row_tells_its_state_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("invite");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("state_key");
        QTest::newRow("on line") << "en_linea" << true << true << "LOBBY_FRIEND_ONLINE";
        QTest::newRow("in a match") << "en_partida" << false << true << "LOBBY_FRIEND_IN_MATCH";
        QTest::newRow("offline") << "desconectado" << false << false << "LOBBY_FRIEND_OFFLINE";
        // A state the client does not know falls back to the offline look, with no invitation
        // offered.
        QTest::newRow("unknown state") << "ausente" << false << false << "LOBBY_FRIEND_OFFLINE";
    }
    void a_row_tells_its_state() {
        QFETCH(QString, state);
        QFETCH(bool, invite);
        QFETCH(bool, connected);
        QFETCH(QString, state_key);
        Stage s;
        s.show(record({pal(7, state)}));
        auto* row = s.part<engine::PanelContainer>("Amigo_ZV-AMG007");
        QVERIFY(row);
        // Tests whether the button exists in the row at all: a button that was there but hidden
        // would fail the rows that expect none.
        QCOMPARE(bool(row->find<engine::Button>("Invitar")), invite);
        QVERIFY(row->find<engine::Button>("Reportar"));
        QVERIFY(row->find<engine::Button>("Quitar"));
        QCOMPARE(row->find<engine::Label>("Estado")->text(), QString("\u25CF ") + engine::Tr::t(state_key));
        QCOMPARE(row->find<engine::Label>("Id")->text(), QString("ZV-AMG007"));
        // theme_stylebox() hands back a base type, so the cast can give null. The check after it
        // has to come before border_color is read.
        auto box = std::dynamic_pointer_cast<const engine::StyleBoxFlat>(row->theme_stylebox("panel"));
        QVERIFY(box);
        // Rounded to tenths, since a colour channel may not hold 0.7 or 0.3 exactly: a friend who
        // is connected has a border alpha of about 0.7, one who is not about 0.3.
        QCOMPARE(qRound(box->border_color.alphaF() * 10), connected ? 7 : 3);
        // An identity tint leaves the portrait's colours as they are; a friend who is not
        // connected must have one that changes them.
        const engine::Tint portrait = row->find<engine::Control>("Retrato")->tint();
        QCOMPARE(portrait.is_identity(), connected);
        auto* name = row->find<MarqueeLabel>("Nombre");
        QCOMPARE(name->label->theme_color("font_color"), connected ? Palette::TEXT : Palette::TEXT_DIM);
    }

    void player_text_is_shown_as_typed() {
        // A player named after a catalogue key, and one whose name holds a placeholder.
        Stage s;
        // The names are real keys or placeholder syntax on purpose. If a row passed a name through
        // the catalogue, the label would show a translation in place of "LOBBY_INVITE" or
        // "NAV_BACK".
        s.show(record({pal(1, "en_linea", "LOBBY_INVITE", ""), pal(2, "desconectado", "{n}")},
                      {QJsonObject{{"id_jugador", "ZV-SOL001"}, {"nombre", "FRIENDS_ACCEPT"}}},
                      {QJsonObject{{"id_jugador", "ZV-BLQ001"}, {"nombre", "NAV_BACK"}}}));
        // Reads the label inside the marquee of the named row. The row is looked up again on each
        // call, so the lambda stays usable after the language change below.
        auto name_in = [&](const QString& row) {
            return s.part<engine::Control>(row)->find<MarqueeLabel>("Nombre")->label->text();
        };
        QCOMPARE(name_in("Amigo_ZV-AMG001"), QString("LOBBY_INVITE"));
        QCOMPARE(name_in("Amigo_ZV-AMG002"), QString("{n}"));
        QCOMPARE(name_in("Solicitud_ZV-SOL001"), QString("FRIENDS_ACCEPT"));
        QCOMPARE(name_in("Bloqueado_ZV-BLQ001"), QString("NAV_BACK"));
        FriendsPlaza* plaza = s.screen()->list()->plaza();
        QCOMPARE(plaza->places().first()->find<engine::Label>("Nombre")->text(), QString("LOBBY_INVITE"));
        // The language changing does not translate them either.
        QVERIFY(engine::Tr::instance().set_language("en"));
        s.h.step();
        QCOMPARE(name_in("Amigo_ZV-AMG001"), QString("LOBBY_INVITE"));
        // Toasts put names in as typed.
        s.h.handle({{"t", "solicitud_amistad"}, {"id_jugador", "ZV-XYZ999"}, {"nombre", "NAV_BACK"}});
        s.h.step();
        // The expected text is built with the language current at this point, English by now, as
        // the toast's is.
        QCOMPARE(s.toast_text(), engine::Tr::t("FRIENDS_REQUEST_RECEIVED", {{"nombre", "NAV_BACK"}}));
        // Checks the literal name as well, because the comparison above would also hold if Tr::t
        // translated the value it is given.
        QVERIFY(s.toast_text().contains("NAV_BACK"));
        // This name is the very placeholder that the message uses, so filling it in must leave
        // "{nombre}" standing in the text.
        s.h.handle({{"t", "solicitud_enviada"}, {"id_jugador", "ZV-XYZ999"}, {"nombre", "{nombre}"}});
        s.h.step();
        QCOMPARE(s.toast_text(), engine::Tr::t("FRIENDS_REQUEST_SENT", {{"nombre", "{nombre}"}}));
        // The remove question names the friend as typed.
        s.click(s.part<engine::Control>("Amigo_ZV-AMG001")->find<engine::Button>("Quitar"));
        // The title carries the name, so it is compared as finished text. The name must come
        // through as "LOBBY_INVITE" although that is a catalogue key.
        QCOMPARE(s.screen()->confirm_dialog()->title_label()->text(),
                 engine::Tr::t("FRIENDS_REMOVE_TITLE", {{"nombre", "LOBBY_INVITE"}}));
    }

    // The client trims blanks and raises the case, and no more: " qrs789 " goes out as "QRS789"
    // with no prefix added, and "!!" goes out as it is. An empty string in the last column means
    // that nothing may be sent.
    void adding_a_friend_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("sent");
        QTest::newRow("button, lower case") << "zv-abc234" << false << "ZV-ABC234";
        QTest::newRow("enter, blanks, no prefix") << " qrs789 " << true << "QRS789";
        QTest::newRow("wrong form is the server's") << "!!" << false << "!!";
        QTest::newRow("blank") << "   " << false << "";
        QTest::newRow("empty, enter") << "" << true << "";
    }
    void adding_a_friend() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, sent);
        Stage s;
        // Drops what opening the screen may have sent, so that the counts below belong to this
        // test's action. Other tests do the same before they act.
        s.h.clear_sent();
        engine::LineEdit* field = s.screen()->add_panel()->field();
        QCOMPARE(field->objectName(), QString("IdAmigo"));
        field->set_text(typed);
        // Enter is played by emitting the field's own signal with its current text, blanks
        // included, so the trimming is left to the code that receives it.
        if (enter)
            emit field->text_submitted(field->text());
        else
            s.click(s.part<engine::Button>("AgregarAmigo"));
        const QList<QJsonObject> adds = s.h.sent_of("agregar_amigo");
        if (sent.isEmpty()) {
            QVERIFY(adds.isEmpty());
            return;
        }
        QCOMPARE(adds.size(), 1);
        QCOMPARE(adds.first().value("id_jugador").toString(), sent);
        // The field is emptied once the request has gone out, without waiting for an answer: none
        // has been delivered at this point.
        QVERIFY(field->text().isEmpty());
    }

    void the_id_field_and_own_id() {
        Stage s;
        engine::LineEdit* field = s.screen()->add_panel()->field();
        // Nine characters fit a full id with its prefix, such as ZV-ABC234.
        QCOMPARE(field->line_edit()->maxLength(), 9);
        // Typing is upper-cased at once with the caret where it was.
        field->line_edit()->setFocus();
        QTest::keyClicks(field->line_edit(), "ab");
        // Puts the caret between the letters of "AB". The "c" then lands in the middle and gives
        // "ACB" with the caret at 2; a rewrite of the text that lost the caret would leave it at
        // the end, 3.
        field->line_edit()->setCursorPosition(1);
        QTest::keyClicks(field->line_edit(), "c");
        QCOMPARE(field->text(), QString("ACB"));
        QCOMPARE(field->line_edit()->cursorPosition(), 2);
        QCOMPARE(s.screen()->add_panel()->my_id()->text(), engine::Tr::t("LOBBY_MY_ID", {{"id", "ZV-ABC234"}}));
        QVERIFY(s.screen()->add_panel()->my_id()->is_visible_in_tree());
        QVERIFY(s.part<engine::Button>("CopiarMiID"));
        QVERIFY(s.part<engine::Button>("PegarIdAmigo"));
    }

    // Without a welcome there is no id to show, so the line that carries it must be out of sight.
    void the_own_id_hides_until_known() {
        Stage s(QSizeF(1280, 720), false);
        QVERIFY(!s.screen()->add_panel()->my_id()->is_visible_in_tree());
    }

    void answering_requests_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accept");
        QTest::newRow("accept") << "Aceptar" << true;
        QTest::newRow("decline") << "Rechazar" << false;
    }
    void answering_requests() {
        QFETCH(QString, button);
        QFETCH(bool, accept);
        Stage s;
        s.show(record({}, asking(2)));
        QCOMPARE(s.screen()->requests()->rows()->childItems().size(), 2);
        QCOMPARE(s.screen()->requests()->title()->text(), engine::Tr::t("FRIENDS_REQUESTS_TITLE", {{"n", 2}}));
        s.h.clear_sent();
        // Presses the button of the second of two rows, so a panel that answered with the first
        // request's id would fail.
        s.click(s.part<engine::Control>("Solicitud_ZV-SOL001")->find<engine::Button>(button));
        QCOMPARE(s.h.sent_of("responder_amistad").size(), 1);
        const QJsonObject m = s.h.last_sent("responder_amistad");
        QCOMPARE(m.value("id_jugador").toString(), QString("ZV-SOL001"));
        // Compares JSON values and not toBool(): a missing "aceptar" would read as false and pass
        // for a refusal, while as a value it is undefined and fails.
        QCOMPARE(m.value("aceptar"), QJsonValue(accept));
    }

    void unblocking() {
        Stage s;
        s.show(record({}, {}, blocking(2)));
        s.h.clear_sent();
        // The second row again, to show that the id sent is the one of the row pressed.
        s.click(s.part<engine::Control>("Bloqueado_ZV-BLQ001")->find<engine::Button>("Desbloquear"));
        QCOMPARE(s.h.sent_of("desbloquear").size(), 1);
        QCOMPARE(s.h.last_sent("desbloquear").value("id_jugador").toString(), QString("ZV-BLQ001"));
    }

    // A list that scrolls draws its bar over its right edge; no button or framed row lies under
    // it, whatever the size and however long the texts.
    void scroll_bars_cover_nothing_data() {
        // Two languages by three sizes give six rows, with names such as "es 390x844". The
        // language counts because longer texts push the buttons further right.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        for (const QString& lang : {QStringLiteral("es"), QStringLiteral("en")})
            for (const QSize& size : {QSize(1280, 720), QSize(390, 844), QSize(844, 390)})
                QTest::newRow(qPrintable(QString("%1 %2x%3").arg(lang).arg(size.width()).arg(size.height())))
                    << lang << size;
    }
    void scroll_bars_cover_nothing() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        Stage s{QSizeF(size)};
        s.h.session->set_language(lang);
        // Sixteen friends are too many for the plaza, so their list scrolls, and five blocked
        // players overflow the three rows that fit.
        s.show(record(pals(16), asking(2), blocking(5)));
        s.h.advance(0.5);
        int scrolling = 0;
        for (auto* scroll : items_of<engine::ScrollContainer>(s.screen())) {
            // A list that is hidden or fits its view has no bar to keep clear of.
            if (!scroll->is_visible_in_tree() || !scroll->can_scroll_v())
                continue;
            ++scrolling;
            // The engine's bar: 4 px wide, 1 px in from the view's right edge.
            const QRectF view = scroll->mapToScene(scroll->local_rect()).boundingRect();
            // With the view's right edge at 400 the bar covers 395 to 399.
            const QRectF bar(view.right() - 5, view.top(), 4, view.height());
            QList<engine::Control*> under;
            for (auto* b : items_of<engine::Button>(scroll))
                under.append(b);
            for (auto* p : items_of<engine::PanelContainer>(scroll))
                under.append(p);
            for (engine::Control* c : under) {
                // Cut to the view, because rows scrolled out above or below keep their place in
                // the scene but are not drawn there.
                const QRectF at = c->mapToScene(c->local_rect()).boundingRect() & view;
                QVERIFY2(!c->is_visible_in_tree() || !at.intersects(bar),
                         qPrintable(scroll->objectName() + " over " + c->objectName()));
            }
        }
        // Without this the test would pass with nothing checked if no list happened to scroll. The
        // friends list and the blocked list are expected to.
        QVERIFY(scrolling >= 2);
    }

    void removing_asks_first_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void removing_asks_first() {
        QFETCH(bool, confirm);
        Stage s;
        s.show(record(pals(2)));
        s.h.clear_sent();
        s.click(s.part<engine::Control>("Amigo_ZV-AMG001")->find<engine::Button>("Quitar"));
        ConfirmDialog* dialog = s.screen()->confirm_dialog();
        QCOMPARE(dialog->objectName(), QString("Confirmar"));
        QVERIFY(dialog->isVisible());
        // The screen remembers which friend the question is about while the dialog is open, since
        // the answer itself names nobody.
        QCOMPARE(s.screen()->removing().value("id_jugador").toString(), QString("ZV-AMG001"));
        QCOMPARE(dialog->message_label()->text_key(), QString("FRIENDS_REMOVE_MSG"));
        // Pressing "Quitar" must send nothing yet; the request waits for the confirm button.
        QVERIFY(s.h.sent_of("quitar_amigo").isEmpty());
        s.click(confirm ? dialog->confirm_button() : dialog->cancel_button());
        QCOMPARE(s.h.sent_of("quitar_amigo").size(), confirm ? 1 : 0);
        if (confirm)
            QCOMPARE(s.h.last_sent("quitar_amigo").value("id_jugador").toString(), QString("ZV-AMG001"));
        // Cleared on both answers, so a later question cannot act on a friend left over from this
        // one.
        QVERIFY(s.screen()->removing().isEmpty());
    }

    // A room for two is asked for by mode, "modo": "pvp", and larger ones by a number in
    // "jugadores". Size 0 means that no size button is pressed, and the dialog must then ask for
    // four.
    void inviting_to_a_new_room_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("duel") << 2 << "modo" << QJsonValue("pvp");
        QTest::newRow("three") << 3 << "jugadores" << QJsonValue(3);
        QTest::newRow("four, preselected") << 0 << "jugadores" << QJsonValue(4);
    }
    void inviting_to_a_new_room() {
        QFETCH(int, size);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        Stage s;
        s.show(record({pal(1, "en_linea"), pal(2, "en_partida")}));
        s.h.clear_sent();
        s.click(s.part<engine::Control>("Amigo_ZV-AMG001")->find<engine::Button>("Invitar"));
        FriendInviteDialog* dialog = s.screen()->invite_dialog();
        QCOMPARE(dialog->objectName(), QString("InvitarAmigo"));
        QVERIFY(dialog->isVisible());
        if (size)
            s.click(dialog->find<engine::Button>(QString("Jugadores%1").arg(size)));
        s.click(dialog->confirm_button());
        QCOMPARE(s.h.sent_of("crear_sala").size(), 1);
        QCOMPARE(s.h.last_sent("crear_sala").value(key), value);
        // The invitation has to wait: this client gets the room's code from the server's "sala"
        // answer, which has not come yet. It is checked again after that message.
        QVERIFY(s.h.sent_of("invitar").isEmpty());
        // The new room with this player as host brings the invitation and the rooms screen.
        s.h.handle({{"t", "sala"}, {"codigo", "HJKLM"}, {"eres_anfitrion", true}, {"publica", false}});
        s.h.step();
        s.h.step();
        QCOMPARE(s.h.last_sent("invitar").value("id_jugador").toString(), QString("ZV-AMG001"));
        // The same message also moves the player on, so one "sala" leads both to the "invitar"
        // request and to the change of screen.
        QCOMPARE(s.current(), QString(Screens::PRIVATE_ROOMS));
    }

    void reporting_a_friend() {
        Stage s;
        s.show(record({pal(1, "desconectado", "Zeta", "")}));
        s.click(s.part<engine::Control>("Amigo_ZV-AMG001")->find<engine::Button>("Reportar"));
        auto* dialog = s.part<ReportDialog>("VentanaReporte");
        QVERIFY(dialog);
        QCOMPARE(dialog->target().value("nombre").toString(), QString("Zeta"));
        QCOMPARE(dialog->target().value("id_jugador").toString(), QString("ZV-AMG001"));
        // The expected colour is worked out from the name "Zeta"; the friend's look is given empty
        // in the record.
        QCOMPARE(dialog->target().value("color").toString(), Avatar::color_for("Zeta"));
        // The "amigo" mark goes with the offer, in the same dialog, to remove the friend as well.
        // That control has to exist and be visible for someone on the list.
        QVERIFY(dialog->target().value("amigo").toBool());
        QVERIFY(dialog->remove_friend() && dialog->remove_friend()->is_visible_in_tree());
    }

    // "limite_amigos" is listed twice because it can answer two actions, adding a friend and
    // accepting a request. The toast must be the same for both.
    void refusals_show_as_toasts_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        for (const char* code : {"amistad_muy_rapido", "id_desconocido", "jugador_bloqueado",
                                 "ya_son_amigos", "limite_amigos", "solicitud_pendiente",
                                 "limite_solicitudes"})
            QTest::newRow(qPrintable(QString("add: ") + code)) << "add" << code;
        QTest::newRow("answer: sin_solicitud") << "answer" << "sin_solicitud";
        QTest::newRow("accept: limite_amigos") << "answer" << "limite_amigos";
        QTest::newRow("remove: no_son_amigos") << "remove" << "no_son_amigos";
        QTest::newRow("unblock: id_desconocido") << "unblock" << "id_desconocido";
    }
    void refusals_show_as_toasts() {
        QFETCH(QString, action);
        QFETCH(QString, code);
        Stage s;
        // One entry in each list, numbered 000, gives every branch below a row to press.
        s.show(record(pals(1), asking(1), blocking(1)));
        if (action == "add") {
            s.screen()->add_panel()->field()->set_text("ZV-NADIE");
            s.click(s.part<engine::Button>("AgregarAmigo"));
        } else if (action == "answer") {
            s.click(s.part<engine::Control>("Solicitud_ZV-SOL000")->find<engine::Button>("Aceptar"));
        } else if (action == "remove") {
            s.click(s.part<engine::Control>("Amigo_ZV-AMG000")->find<engine::Button>("Quitar"));
            // Removing takes two presses, since the first one just opens the question.
            s.click(s.screen()->confirm_dialog()->confirm_button());
        } else {
            s.click(s.part<engine::Control>("Bloqueado_ZV-BLQ000")->find<engine::Button>("Desbloquear"));
        }
        QVERIFY(!s.h.sent().isEmpty());
        // The error holds a code and no word of which request it answers, so the text shown
        // depends on the code alone.
        s.error(code);
        // "id_desconocido" becomes "ERR_ID_DESCONOCIDO".
        const QString key = "ERR_" + code.toUpper();
        // The key is checked by itself, because the comparison below just shows that the toast
        // agrees with whatever Tr::t returns for it.
        QVERIFY2(engine::Tr::instance().has(key), qPrintable(key));
        QCOMPARE(s.toast_text(), engine::Tr::t(key));
        QCOMPARE(s.screen()->toast()->objectName(), QString("CapsulaAviso"));
    }

    void the_toast_rises_holds_and_fades() {
        Stage s;
        FriendsToast* toast = s.screen()->toast();
        s.error("ya_son_amigos");
        // The y of the toast at rest on a screen 720 high, measured from its own height so that
        // the test does not depend on how tall the text makes it.
        const double rest = 720 - toast->size().height() - FriendsToast::BOTTOM_GAP;
        QVERIFY(toast->isVisible());
        QVERIFY(toast->opacity() < 0.5);
        // Just after the error the toast is still below its resting place and on its way up.
        QVERIFY(toast->y() > rest + 2);
        // Centred on a screen 1280 wide, whose middle is 640, with a pixel allowed for rounding.
        QVERIFY(qAbs(toast->x() + toast->size().width() / 2 - 640) <= 1);
        s.h.advance(0.3);
        QCOMPARE(toast->opacity(), 1.0);
        QVERIFY(qAbs(toast->y() - rest) < 0.5);
        s.h.advance(2.0);
        QVERIFY(toast->isVisible());
        // A new toast starts over and holds its full time.
        s.error("limite_amigos");
        // If the first toast's clock went on, 2.3 + 2.2 = 4.5 s would have passed and the toast
        // would be gone. Started over, it is still at full opacity after 2.2 s and hidden by 3.0
        // s.
        s.h.advance(2.2);
        QCOMPARE(toast->opacity(), 1.0);
        QCOMPARE(toast->text_label()->text(), engine::Tr::t("ERR_LIMITE_AMIGOS"));
        s.h.advance(0.8);
        QVERIFY(!toast->isVisible());
    }

    // The view repaints only what changed: the items' old and new bounds, two pixels wider.
    // Done that way frame by frame over a toast's whole life, the picture where it was ends as
    // a fresh drawing of the screen, with no frame of the toast left behind.
    void a_toast_leaves_nothing_behind_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("desktop") << QSize(1280, 720) << false;
        QTest::newRow("desktop, reduced motion") << QSize(1280, 720) << true;
        QTest::newRow("phone") << QSize(390, 844) << false;
    }
    void a_toast_leaves_nothing_behind() {
        QFETCH(QSize, size);
        QFETCH(bool, reduced);
        // Set after init() has cleared it and before the stage is built, so the screen has the
        // chosen motion from its first frame.
        Motion::reduced = reduced;
        Stage s{QSizeF(size)};
        FriendsToast* toast = s.screen()->toast();
        QImage view = s.h.tree.grab(size);
        // Repaints one region of the kept picture: the bounds rounded outwards, grown by two
        // pixels and cut to the picture. It is blacked out first so that old pixels cannot show
        // through, and the same rectangle is source and target, so nothing is scaled.
        const auto repaint = [&](const QRectF& dirty) {
            const QRect r = dirty.toAlignedRect().adjusted(-2, -2, 2, 2) & view.rect();
            QPainter p(&view);
            p.setClipRect(r);
            p.fillRect(r, Qt::black);
            s.h.tree.render(&p, QRectF(r), QRectF(r));
        };
        QRectF before = toast->isVisible() ? toast->sceneBoundingRect() : QRectF();
        QRectF reach;
        s.error("id_desconocido");
        QVERIFY(toast->isVisible());
        for (int frame = 0; frame < 240; ++frame) {
            const QRectF now = toast->isVisible() ? toast->sceneBoundingRect() : QRectF();
            // The place left comes before the place taken. Where the two overlap the second pass
            // draws the same frame again, so the order does no harm.
            repaint(before);
            repaint(now);
            // Gathers all the places the toast has been. An empty rectangle, as when it is hidden,
            // adds nothing to the union.
            reach |= before | now;
            before = now;
            s.h.step();
        }
        // Makes sure that the 240 frames were enough for the toast's whole life; the comparison
        // below means something only once it is gone.
        QVERIFY(!toast->isVisible());
        repaint(before);
        // Twelve pixels are more than the two that repaint() adds, so the edge of the repainted
        // area and a strip outside it are compared too.
        const QRect around = reach.toAlignedRect().adjusted(-12, -12, 12, 12) & view.rect();
        const QImage fresh = s.h.tree.grab(size);
        QCOMPARE(view.copy(around), fresh.copy(around));
        Motion::reduced = false;
    }

    // The line is drawn straight on the capsule's fill: around its letters, inside the line's
    // own rect, the picture is the same colour as the capsule's fill beside it.
    void the_toast_text_sits_on_the_toast_fill_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("code");
        QTest::newRow("desktop") << QSize(1280, 720) << "id_desconocido";
        QTest::newRow("phone") << QSize(390, 844) << "ya_son_amigos";
    }
    void the_toast_text_sits_on_the_toast_fill() {
        QFETCH(QSize, size);
        QFETCH(QString, code);
        // Under reduced motion the toast is fully opaque after one step, so its colours are not
        // mixed with the screen behind it.
        Motion::reduced = true;
        Stage s{QSizeF(size)};
        FriendsToast* toast = s.screen()->toast();
        s.error(code);
        s.h.step();
        QCOMPARE(toast->opacity(), 1.0);
        const QImage view = s.h.tree.grab(size);
        engine::Label* line = toast->text_label();
        // Both rectangles are brought into scene coordinates, which match the pixels of the
        // grabbed picture because it has the size of the stage.
        const QRect text = line->mapRectToScene(line->local_rect()).toAlignedRect();
        const QRect capsule = toast->mapRectToScene(toast->local_rect()).toAlignedRect();
        // The fill: the capsule's inner right margin, level with the line.
        const QRgb fill = view.pixel(capsule.right() - 6, text.center().y());
        // The line's own rect, where no letter is: its top row and its bottom row.
        const QString off = off_fill_in_rows(view, text, fill);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        Motion::reduced = false;
    }

    void the_toast_holds_under_reduced_motion() {
        Motion::reduced = true;
        Stage s;
        FriendsToast* toast = s.screen()->toast();
        s.error("ya_son_amigos");
        s.h.step();
        QCOMPARE(toast->opacity(), 1.0);
        // No rise at all: after one step the toast already stands where the moving one arrives
        // within 0.3 s.
        QCOMPARE(toast->y(), 720 - toast->size().height() - FriendsToast::BOTTOM_GAP);
        s.h.advance(2.0);
        QVERIFY(toast->isVisible());
        // Reduced motion drops the movement but not the reading time: the toast is still up after
        // 2.0 s and gone by 2.4 s.
        s.h.advance(0.4);
        QVERIFY(!toast->isVisible());
    }

    void more_friends_calls_attention_to_adding() {
        Stage s;
        s.show(record(pals(2)));
        AddFriendPanel* add = s.screen()->add_panel();
        s.click(s.screen()->list()->more_button());
        // The typing happens in a QLineEdit embedded through a proxy, so the scene's focus item is
        // that proxy. The cast gives both sides of the comparison the same pointer type.
        QCOMPARE(s.h.tree.focusItem(), static_cast<QGraphicsItem*>(add->field()->proxy()));
        // The panel is brightened well beyond its normal colours as a flash, which has to be over
        // within 0.6 s.
        QVERIFY(add->tint().r > 1.3f);
        s.h.advance(0.6);
        QVERIFY(add->tint().is_identity());
    }

    void invitations_only_while_free_data() {
        QTest::addColumn<int>("searching");
        QTest::addColumn<bool>("shown");
        QTest::newRow("free") << 0 << true;
        QTest::newRow("searching") << 3 << false;
    }
    void invitations_only_while_free() {
        QFETCH(int, searching);
        QFETCH(bool, shown);
        Stage s;
        // The search is put straight into the session's state, with no search request made. 0
        // stands for a player who is free.
        s.h.session->edit().room.search_size = searching;
        s.h.handle({{"t", "invitacion"}, {"codigo", "CCCCC"}, {"anfitrion", "Ana"}, {"tamano", 3}});
        s.h.step();
        InvitationPopup* popup = s.screen()->invitation();
        QCOMPARE(popup->objectName(), QString("Invitacion"));
        QCOMPARE(popup->isVisible(), shown);
        // With no popup there is nothing to accept, so the rest is for the free player.
        if (!shown)
            return;
        s.h.clear_sent();
        s.click(popup->accept_button());
        QCOMPARE(s.h.last_sent("unirse_sala").value("codigo").toString(), QString("CCCCC"));
    }

    // Three ways to leave, and one case that must not: a dropped connection keeps the player here
    // while the session is still trying to reconnect.
    void departures_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("to");
        QTest::newRow("back") << "back" << Screens::MAIN_LOBBY;
        QTest::newRow("a room") << "room" << Screens::PRIVATE_ROOMS;
        QTest::newRow("lost for good") << "lost" << Screens::LOGIN;
        QTest::newRow("reconnecting stays") << "reconnecting" << Screens::FRIENDS;
    }
    void departures() {
        QFETCH(QString, how);
        QFETCH(QString, to);
        Stage s;
        if (how == "back") {
            s.click(s.part<engine::Button>("Volver"));
        } else if (how == "room") {
            s.h.handle({{"t", "sala"}, {"codigo", "QWERT"}, {"publica", false}});
        } else {
            // Shared by "lost" and "reconnecting". Both begin with the same drop and differ in
            // whether the reconnect window is then allowed to run out.
            s.h.close_from_server();
            s.h.step();
            QVERIFY(s.h.session->is_reconnecting());
            // No server answers again: once Session gives up, the screen leaves.
            if (how == "lost")
                s.h.advance(Session::RECONNECT_WINDOW + 10.0, 0.1);
        }
        s.h.step();
        s.h.step();
        QCOMPARE(s.current(), QString(to));
        if (how == "reconnecting")
            QVERIFY(s.part<ReconnectBanner>("Reconectando")->is_visible_in_tree());
    }

    void from_the_lobby_and_back() {
        Stage s;
        // The stage opens on the friends screen, so the lobby is opened over it before the record
        // arrives, and the card is filled while the lobby is showing.
        s.open(Screens::MAIN_LOBBY);
        s.show(record(pals(2)));
        s.h.advance(0.5);
        auto* card = s.lobby()->find<OnlineFriendsPanel>("Amigos");
        QVERIFY(card);
        s.click(card->find<engine::Button>(LobbyUi::LINK_NAME));
        s.h.advance(0.2);
        QCOMPARE(s.current(), QString(Screens::FRIENDS));
        QVERIFY(s.screen());
        // The record is not sent again after the change of screen, so these two rows come from
        // what the session has kept.
        QCOMPARE(s.screen()->list()->rows()->childItems().size(), 2);
        s.click(s.part<engine::Button>("Volver"));
        s.h.advance(0.2);
        QCOMPARE(s.current(), QString(Screens::MAIN_LOBBY));
    }

    // The first reason to leave wins. Three more follow with no frame stepped in between, and each
    // could ask for another screen; the target must stay the one chosen by back().
    void leaving_once() {
        Stage s;
        FriendsScreen* screen = s.screen();
        screen->back();
        emit s.h.session->room_changed({{"codigo", "QWERT"}});
        s.h.session->go_offline();
        emit s.h.session->connection_changed(false);
        QCOMPARE(screen->leaving_to(), QString(Screens::MAIN_LOBBY));
    }

    // Two languages, three sizes and two list lengths give twelve pictures, and two more have
    // eight friends. The tag, such as "amigos_es_1280x720_3", is also the name given to the
    // snapshot.
    void pictures_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("friends");
        for (const QString& lang : {QStringLiteral("es"), QStringLiteral("en")})
            for (const QSize& size : {QSize(1280, 720), QSize(390, 844), QSize(844, 390)})
                for (int n : {3, 0})
                    QTest::newRow(qPrintable(QString("amigos_%1_%2x%3_%4")
                                                 .arg(lang).arg(size.width()).arg(size.height()).arg(n)))
                        << lang << size << n;
        QTest::newRow("amigos_es_1280x720_8") << "es" << QSize(1280, 720) << 8;
        QTest::newRow("amigos_en_390x844_8") << "en" << QSize(390, 844) << 8;
    }
    void pictures() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        QFETCH(int, friends);
        Stage s{QSizeF(size)};
        s.h.session->set_language(lang);
        // Three hand-made friends cover the three states, an accented name and a long one.
        QJsonArray list{pal(1, "en_linea", "Tomás_99", "rojo:gorra"), pal(2, "en_partida", "Lucía", "amarillo"),
                        pal(3, "desconectado", "CyberNico_Largo_16", "morado")};
        // Fills up from the fourth friend on: for eight friends i runs from 3 to 7, adding ids 004
        // to 008 with on line and offline taking turns.
        for (int i = 3; i < friends; ++i)
            list.append(pal(i + 1, i % 2 ? "en_linea" : "desconectado"));
        // With 0 friends the three above are taken out again, and the requests and blocked lists
        // are left empty too, so the picture shows the panels with nothing in them.
        while (list.size() > friends)
            list.removeLast();
        s.show(record(list, friends ? asking(2) : QJsonArray(), friends ? blocking(4) : QJsonArray()));
        s.h.advance(1.0);
        s.snapshot(QTest::currentDataTag());
        QCOMPARE(raw_keys(s.h.tree), QStringList());
    }
};

// Supplies main(). The .moc file has to be included after it because a class with Q_OBJECT that is
// defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TestFriendsScreen)
#include "tst_friends_screen.moc"
