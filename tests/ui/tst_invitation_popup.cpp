/*
 * Feeds invitations to the popup, mostly as session messages, and checks what it shows and what it
 * sends back. popup_on puts a popup on the stage's screen and ties it to the session; from then on
 * an "invitacion" message is enough to open it, provided the player is free. Accepting emits the
 * room code and sends a join request, while declining only hides the popup. The tables of rows
 * supply the room sizes and player states.
 */
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "support/popup_stage.h"
#include "ui/components/invitation_popup.h"
#include "ui/palette.h"

#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// The invitation popup: its text by room size, the owning screen's rule for passing
// invitations on, and what accepting and declining do.
class TstInvitationPopup : public QObject {
    Q_OBJECT

    static InvitationPopup* popup_on(PopupStage& stage) {
        auto* popup = new InvitationPopup;
        stage.screen->add_child(popup);
        popup->follow(stage.session);
        stage.frames(2);
        return popup;
    }

private slots:
    // Language and effects are global, so they are set once, before any popup is built or text
    // looked up.
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void text_follows_the_room_size_data() {
        QTest::addColumn<QJsonValue>("size");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("seats");
        QTest::newRow("duel") << QJsonValue(2) << "INVITE_RECEIVED_PVP"
                              << "2";
        // JSON numbers may arrive as reals: 2.0 must pick the duel text just as 2 does.
        QTest::newRow("duel as real") << QJsonValue(2.0) << "INVITE_RECEIVED_PVP"
                                      << "2";
        QTest::newRow("three") << QJsonValue(3) << "INVITE_RECEIVED"
                               << "3";
        QTest::newRow("four") << QJsonValue(4) << "INVITE_RECEIVED"
                              << "4";
        // A null value stands for a message without "tamano". The popup then falls back to the
        // general text with 0 seats, not to the duel text.
        QTest::newRow("missing") << QJsonValue() << "INVITE_RECEIVED"
                                 << "0";
    }
    void text_follows_the_room_size() {
        QFETCH(QJsonValue, size);
        QFETCH(QString, key);
        QFETCH(QString, seats);
        PopupStage stage;
        InvitationPopup* popup = popup_on(stage);
        QVERIFY(!popup->isVisible());
        QJsonObject invite{{"t", "invitacion"}, {"codigo", "K7Q2"}, {"anfitrion", "Luna"}};
        // The key is left out altogether for the missing row, instead of being sent as null.
        if (!size.isNull())
            invite.insert("tamano", size);
        stage.session->handle_message(invite);
        stage.frames(2);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->code(), QString("K7Q2"));
        QCOMPARE(popup->text_label()->name(), QString("TextoInvitacion"));
        QCOMPARE(popup->text_label()->text(), Tr::t(key, {{"anfitrion", "Luna"}, {"n", seats}}));
        QVERIFY(popup->text_label()->text().contains("Luna"));
        // A brace left in the text would mean a placeholder that was not filled in.
        QVERIFY(!popup->text_label()->text().contains("{"));
        // Only the general text has to name the number of seats; the duel text is not held to it.
        if (key == "INVITE_RECEIVED")
            QVERIFY(popup->text_label()->text().contains(seats));
        // Centred on the screen, at least its least width.
        const QRectF r = popup->window()->mapRectToScene(popup->window()->local_rect());
        QVERIFY(r.width() >= InvitationPopup::MIN_WIDTH);
        // The stage is 480 by 300, so its middle is (240, 150); one pixel of rounding is allowed
        // each way.
        QVERIFY(std::abs(r.center().x() - 240) <= 1 && std::abs(r.center().y() - 150) <= 1);
        // Spaces in the row name become underscores, so "duel as real" gives
        // invitacion_duel_as_real.
        stage.snapshot(QString("invitacion_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // Either condition alone is enough to hold an invitation back: a room already joined, or a
    // search under way. A search size of 0 means no search.
    void only_a_free_player_is_invited_data() {
        QTest::addColumn<bool>("in_room");
        QTest::addColumn<int>("searching");
        QTest::addColumn<bool>("shown");
        QTest::newRow("free") << false << 0 << true;
        QTest::newRow("in a room") << true << 0 << false;
        QTest::newRow("searching a duel") << false << 2 << false;
        QTest::newRow("searching four") << false << 4 << false;
    }
    void only_a_free_player_is_invited() {
        QFETCH(bool, in_room);
        QFETCH(int, searching);
        QFETCH(bool, shown);
        PopupStage stage;
        InvitationPopup* popup = popup_on(stage);
        // The state is changed after the popup began to follow, so the rule has to look at the
        // session when the invitation comes, not at what it was when the popup was made.
        if (in_room)
            stage.session->edit().room.info = QJsonObject{{"codigo", "MINE"}};
        stage.session->edit().room.search_size = searching;
        stage.session->handle_message(
            {{"t", "invitacion"}, {"codigo", "ZZ11"}, {"anfitrion", "Bo"}, {"tamano", 3}});
        stage.frames(2);
        QCOMPARE(popup->isVisible(), shown);
    }

    void buttons_hide_and_answer_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accept") << true;
        QTest::newRow("decline") << false;
    }
    void buttons_hide_and_answer() {
        QFETCH(bool, accept);
        PopupStage stage;
        InvitationPopup* popup = popup_on(stage);
        QSignalSpy accepted(popup, &InvitationPopup::accepted);
        stage.session->handle_message(
            {{"t", "invitacion"}, {"codigo", "AAAA"}, {"anfitrion", "Uno"}, {"tamano", 2}});
        // A second invitation replaces the first, text and code.
        stage.session->handle_message(
            {{"t", "invitacion"}, {"codigo", "BBBB"}, {"anfitrion", "Dos"}, {"tamano", 4}});
        stage.frames(2);
        QVERIFY(popup->text_label()->text().contains("Dos"));
        QVERIFY(!popup->text_label()->text().contains("Uno"));
        // The button must not take keyboard focus when clicked.
        QCOMPARE(popup->accept_button()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(popup->accept_button()->size().width(), popup->decline_button()->size().width());
        QVERIFY(popup->accept_button()->size().height() >= 32);
        stage.click(accept ? popup->accept_button() : popup->decline_button());
        // Checked without another frame: the popup has to be hidden by the time the click returns,
        // for both buttons.
        QVERIFY(!popup->isVisible());
        if (accept) {
            QCOMPARE(accepted.count(), 1);
            // The signal and the join request must both carry BBBB. A leftover AAAA would send the
            // player to the room of the replaced invitation.
            QCOMPARE(accepted.at(0).at(0).toString(), QString("BBBB"));
            const QList<QJsonObject> joins = stage.sent("unirse_sala");
            QCOMPARE(joins.size(), 1);
            QCOMPARE(joins.first().value("codigo").toString(), QString("BBBB"));
        } else {
            QCOMPARE(accepted.count(), 0);
            // Declining is silent towards the join: no signal and no request to enter a room.
            QVERIFY(stage.sent("unirse_sala").isEmpty());
        }
    }

    // The popup covers no more than its window as far as input goes. The button sits in the top
    // left corner, away from the centred window, and must still be pressed while the invitation
    // stays open.
    void the_screen_behind_stays_usable() {
        PopupStage stage;
        auto* behind = new Button("Detras", "Detras");
        behind->set_rect(QRectF(4, 4, 60, 24));
        stage.screen->add_child(behind);
        InvitationPopup* popup = popup_on(stage);
        // Shown directly, without a session message, since only the handling of clicks matters
        // here.
        popup->show_invite({{"codigo", "C1"}, {"anfitrion", "Eva"}, {"tamano", 3}});
        stage.frames(2);
        QSignalSpy pressed(behind, &Button::pressed);
        stage.click(behind);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(popup->isVisible());
    }
};

QTEST_MAIN(TstInvitationPopup)
#include "tst_invitation_popup.moc"
