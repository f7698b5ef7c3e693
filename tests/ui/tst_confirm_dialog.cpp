/*
 * Drives ConfirmDialog, and FriendInviteDialog built on it, through real clicks on a 480 x 300
 * screen. A dialog starts hidden, ask() fills and shows it, and a button hides it before its
 * signal goes out. The same object is asked again and again, so several tests check what a second
 * question replaces, frees, resets or keeps. The invitation adds a row of size buttons as the
 * extra control and answers with the chosen size and the friend's id.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "support/color_match.h"
#include "support/screen_stage.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/friend_invite_dialog.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
// Gives the named style as a flat box, so its colours and borders can be read, or null when the
// style is of another kind.
std::shared_ptr<StyleBoxFlat> flat(Control* c, const QString& name) {
    return std::dynamic_pointer_cast<StyleBoxFlat>(c->theme_stylebox(name));
}

// A screen of 480 x 300 with a dialog over it, laid out.
struct Stage : ScreenStage {
    // The button goes in before the dialog, which therefore lies above it. It is what the veil
    // test tries to reach through the dialog. The screen takes both as children, so tests create
    // them with new and do not delete them.
    explicit Stage(ConfirmDialog* dialog) : ScreenStage({480, 300}) {
        auto* content = new Button("Detras", "Detras");
        content->set_rect(QRectF(4, 4, 60, 24));
        screen->add_child(content);
        screen->add_child(dialog);
        enter(2);
    }
    void settle() { step(2); }
    void click(Control* c) { ScreenStage::click(c, 2); }
    void click_at(const QPointF& at) { ScreenStage::click_at(at, 2); }
};
} // namespace

class TstConfirmDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void ask_fills_the_window_and_shows_it() {
        auto* d = new ConfirmDialog;
        Stage stage(d);
        QVERIFY(!d->isVisible());
        d->ask("Salir", "¿Seguro que quieres salir?", "FRIENDS_INVITE_CONFIRM");
        stage.settle();
        QVERIFY(d->isVisible());
        QCOMPARE(d->title_label()->name(), QString("TituloConfirmar"));
        QCOMPARE(d->title_label()->text(), QString("Salir"));
        QCOMPARE(d->title_label()->theme_type_variation(), QString("Titulo"));
        QCOMPARE(d->message_label()->name(), QString("MensajeConfirmar"));
        QCOMPARE(d->message_label()->text(), QString("¿Seguro que quieres salir?"));
        // The third argument may be a translation key: the button shows its text in the current
        // language. Plain words such as "Salir" come out unchanged.
        QCOMPARE(d->confirm_button()->text(), Tr::t("FRIENDS_INVITE_CONFIRM"));
        QCOMPARE(d->cancel_button()->text(), Tr::t("CONFIRM_CANCEL"));
        // Guards the line above, which would also pass if the lookup just gave the key back.
        QVERIFY(d->cancel_button()->text() != "CONFIRM_CANCEL");
        QVERIFY(d->window()->size().width() >= ConfirmDialog::WINDOW_MIN_WIDTH);
        QCOMPARE(d->size(), QSizeF(480, 300)); // covers the screen
        // Centred.
        const QRectF w = d->window()->mapRectToScene(d->window()->local_rect());
        // The middle of 480 x 300 is (240, 150). One pixel of slack allows for a window whose size
        // does not halve evenly.
        QVERIFY(std::abs(w.center().x() - 240) <= 1 && std::abs(w.center().y() - 150) <= 1);
        // Equal widths must hold even though the two texts differ in length.
        QCOMPARE(d->confirm_button()->size().width(), d->cancel_button()->size().width());
        QVERIFY(d->confirm_button()->size().height() >= 30);
        QVERIFY(d->confirm_button()->focusPolicy() == Qt::NoFocus);

        // The cancel text can be changed while the dialog is open, and is translated as well.
        d->set_cancel_text("PVP_MODE");
        QCOMPARE(d->cancel_button()->text(), Tr::t("PVP_MODE"));
    }

    void an_extra_control_is_replaced_and_freed() {
        auto* d = new ConfirmDialog;
        Stage stage(d);
        auto* links = new HBoxContainer("Enlaces");
        d->ask("Terminos", "Lee los terminos", "Aceptar", links);
        stage.settle();
        // From here the dialog owns the control: the test never deletes it, and the next ask()
        // must.
        QCOMPARE(d->extra(), static_cast<Control*>(links));
        QList<QGraphicsItem*> rows = d->message_label()->parentItem()->childItems();
        // The extra control belongs directly below the message, so its index among the rows is one
        // more than the message's.
        QCOMPARE(rows.indexOf(links), rows.indexOf(d->message_label()) + 1);
        // A QPointer turns null when its object is destroyed, so it can be tested after the dialog
        // has freed the control. The raw pointer could not be used for that.
        QPointer<HBoxContainer> gone(links);

        auto* sizes = new HBoxContainer("Tamanos");
        d->ask("Otra", "pregunta", "Si", sizes);
        // Frames run before the check, so the old control may be freed at once or a little later,
        // as long as it is gone by then.
        stage.settle();
        QVERIFY(!gone);
        rows = d->message_label()->parentItem()->childItems();
        QCOMPARE(rows.indexOf(sizes), rows.indexOf(d->message_label()) + 1);

        QPointer<HBoxContainer> second(sizes);
        // Asking with no extra control also removes the previous one, so an old row never stays
        // under a new question.
        d->ask("Sin extra", "nada", "Si");
        stage.settle();
        QVERIFY(!second);
        QVERIFY(!d->extra());
        QVERIFY(!d->find_node("Tamanos") && !d->find_node("Enlaces"));
        // Without an extra control three rows are left. A higher number would mean that something
        // of the earlier questions remained.
        QCOMPARE(d->message_label()->parentItem()->childItems().size(), 3);
    }

    void buttons_hide_then_answer_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirm") << true;
        QTest::newRow("cancel") << false;
    }
    void buttons_hide_then_answer() {
        QFETCH(bool, confirm);
        auto* d = new ConfirmDialog;
        Stage stage(d);
        d->ask("T", "M", "OK");
        stage.settle();
        int yes = 0, no = 0;
        // Filled inside the handlers, because the order matters: the dialog must be hidden already
        // when the signal arrives. If hiding came after, a handler that asks the next question at
        // once would see it disappear.
        bool hidden_when_told = false;
        connect(d, &ConfirmDialog::confirmed, this, [&] {
            ++yes;
            hidden_when_told = !d->isVisible();
        });
        connect(d, &ConfirmDialog::cancelled, this, [&] {
            ++no;
            hidden_when_told = !d->isVisible();
        });
        stage.click(confirm ? d->confirm_button() : d->cancel_button());
        // Exactly one signal per click, and never the other one as well.
        QCOMPARE(yes, confirm ? 1 : 0);
        QCOMPARE(no, confirm ? 0 : 1);
        QVERIFY(hidden_when_told);
        QVERIFY(!d->isVisible());
    }

    void the_veil_takes_taps_and_answers_nothing() {
        auto* d = new ConfirmDialog;
        Stage stage(d);
        auto* behind = stage.screen->find<Button>("Detras");
        QSignalSpy behind_spy(behind, &Button::pressed);
        QSignalSpy yes(d, &ConfirmDialog::confirmed);
        QSignalSpy no(d, &ConfirmDialog::cancelled);
        d->ask("T", "M", "OK");
        stage.settle();
        // The button covers x 4 to 64 and y 4 to 28, so this point would hit it if the veil let
        // presses through. The second tap is near the opposite corner, far from the window.
        // Neither may close the dialog or count as an answer.
        stage.click_at(QPointF(20, 12)); // on the button behind the veil
        stage.click_at(QPointF(470, 290));
        QCOMPARE(behind_spy.count(), 0);
        QCOMPARE(yes.count(), 0);
        QCOMPARE(no.count(), 0);
        QVERIFY(d->isVisible());
        d->hide();
        stage.click_at(QPointF(20, 12)); // with the dialog hidden the screen works again
        // The same point now reaches the button, which shows that the veil, not a missed position,
        // stopped the first tap.
        QCOMPARE(behind_spy.count(), 1);
    }

    void tone_colours_window_and_buttons() {
        auto* d = new ConfirmDialog;
        Stage stage(d);
        QCOMPARE(d->tone(), Palette::NEON_CYAN);
        // The tone is set before asking, and the styles are read afterwards from the controls
        // themselves.
        d->set_tone(Palette::RED);
        d->ask("Borrar cuenta", "No se puede deshacer", "Borrar");
        auto window = flat(d->window(), "panel");
        QVERIFY(window);
        QCOMPARE(window->border_color, Palette::RED);
        QCOMPARE(window->border[0], 2);
        QCOMPARE(window->shadow_size, 6); // glow 12
        QVERIFY(near(window->bg_color, QColor::fromRgbF(0.04f, 0.05f, 0.15f, 0.98f)));
        auto yes = flat(d->confirm_button(), "normal");
        auto no = flat(d->cancel_button(), "normal");
        QCOMPARE(yes->border_color, Palette::RED);
        QCOMPARE(no->border_color, Palette::RED);
        // The confirm button is filled with the tone, darkened by 0.15 at 0.9 opacity, while
        // cancel keeps a dark ground and shows the tone in its border alone. That keeps the two
        // apart in any tone.
        QColor filled = Palette::darkened(Palette::RED, 0.15);
        filled.setAlphaF(0.9f);
        QVERIFY(near(yes->bg_color, filled));                                      // filled
        QVERIFY(near(no->bg_color, QColor::fromRgbF(0.05f, 0.05f, 0.15f, 0.85f))); // outlined
        // The tone belongs to the dialog, not to one question, so a second ask() keeps red. The
        // box is fetched again, since the earlier pointer could be an outdated style.
        d->ask("Otra", "pregunta", "Si");
        QCOMPARE(flat(d->window(), "panel")->border_color, Palette::RED);
    }

    void invite_answers_with_size_and_friend_data() {
        QTest::addColumn<QString>("press"); // size buttons pressed in order, "" for none
        QTest::addColumn<int>("players");
        QTest::newRow("unchanged") << "" << 4;
        QTest::newRow("duel") << "Jugadores2" << 2;
        QTest::newRow("three") << "Jugadores3" << 3;
        // Pressing the chosen size again must not switch it off, since one size has to stay
        // selected.
        QTest::newRow("duel twice stays duel") << "Jugadores2,Jugadores2" << 2;
        QTest::newRow("changed mind") << "Jugadores2,Jugadores4" << 4;
    }
    void invite_answers_with_size_and_friend() {
        QFETCH(QString, press);
        QFETCH(int, players);
        auto* d = new FriendInviteDialog;
        Stage stage(d);
        QSignalSpy invited(d, &FriendInviteDialog::invite_confirmed);
        d->ask_invite(QJsonObject{{"id_jugador", "QW7RT"}, {"nombre", "Lucia"}});
        stage.settle();
        QCOMPARE(d->title_label()->text(),
                 Tr::t("FRIENDS_INVITE_TITLE", {{"nombre", QString("Lucia")}}));
        QVERIFY(d->title_label()->text().contains("Lucia"));
        QCOMPARE(d->message_label()->text(), Tr::t("FRIENDS_INVITE_MSG"));
        QCOMPARE(d->confirm_button()->text(), Tr::t("FRIENDS_INVITE_CONFIRM"));
        // The empty string of the first row gives no clicks and leaves the preset 4.
        // "Jugadores2,Jugadores4" clicks both in turn, and the last one wins.
        for (const QString& name : press.split(',', Qt::SkipEmptyParts))
            stage.click(d->find<Button>(name));
        // The choice is already in force before confirming; the signal then carries it as its
        // first argument and the friend's id as the second.
        QCOMPARE(d->selected(), players);
        stage.click(d->confirm_button());
        QCOMPARE(invited.count(), 1);
        QCOMPARE(invited.at(0).at(0).toInt(), players);
        QCOMPARE(invited.at(0).at(1).toString(), QString("QW7RT"));
    }

    void invite_cancel_only_cancels() {
        auto* d = new FriendInviteDialog;
        Stage stage(d);
        QSignalSpy invited(d, &FriendInviteDialog::invite_confirmed);
        QSignalSpy no(d, &ConfirmDialog::cancelled);
        d->ask_invite(QJsonObject{{"id_jugador", "AB234"}, {"nombre", "Tomas"}});
        stage.settle();
        // Chooses a size other than the preset before cancelling, so the reset checked further
        // down has something to undo.
        stage.click(d->find<Button>("Jugadores2"));
        stage.click(d->cancel_button());
        QCOMPARE(invited.count(), 0);
        QCOMPARE(no.count(), 1);
        // A new invitation starts again from the default size, for the new friend.
        d->ask_invite(QJsonObject{{"id_jugador", "ZZ999"}, {"nombre", "Ana"}});
        stage.settle();
        // Neither the 2 picked for Tomas nor his id may leak into the invitation for Ana.
        QCOMPARE(d->selected(), FriendInviteDialog::DEFAULT_PLAYERS);
        QCOMPARE(d->findChildren<HBoxContainer*>("TamanosInvitar").size(),
                 0); // items, not QObjects
        // The row hangs in the graphics item tree, so it is counted there by name. One match means
        // that the second invitation replaced the first row and did not add another. Plain items
        // give a null toGraphicsObject(), hence the test before reading the name.
        int rows = 0;
        for (QGraphicsItem* i : d->message_label()->parentItem()->childItems())
            rows +=
                i->toGraphicsObject() && i->toGraphicsObject()->objectName() == "TamanosInvitar";
        QCOMPARE(rows, 1);
        stage.click(d->confirm_button());
        // The total is 1 because the cancelled invitation sent nothing, so entry 0 belongs to Ana.
        QCOMPARE(invited.count(), 1);
        QCOMPARE(invited.at(0).at(1).toString(), QString("ZZ999"));
    }

    void size_buttons_show_the_selection() {
        auto* d = new FriendInviteDialog;
        Stage stage(d);
        d->ask_invite(QJsonObject{{"id_jugador", "X"}, {"nombre", "Y"}});
        stage.settle();
        auto* row = d->find<HBoxContainer>("TamanosInvitar");
        QVERIFY(row);
        QCOMPARE(row->theme_constant("separation"), 6);
        QStringList names;
        // The children's order is their order on screen, so sizes must be added from 2 to 4.
        for (QGraphicsItem* i : row->childItems())
            names << i->toGraphicsObject()->objectName();
        QCOMPARE(names, (QStringList{"Jugadores2", "Jugadores3", "Jugadores4"}));
        // Two players are labelled with the name of the duel mode; the other sizes use the counted
        // text, here with n = 3.
        QCOMPARE(d->find<Button>("Jugadores2")->text(), Tr::t("PVP_MODE"));
        QCOMPARE(d->find<Button>("Jugadores3")->text(), Tr::t("LOBBY_PLAYERS_N", {{"n", 3}}));
        stage.click(d->find<Button>("Jugadores3"));
        // After the click on 3, the loop checks all the buttons and not just the clicked one,
        // since the preset 4 must lose its pressed look at the same moment.
        for (int n : {2, 3, 4}) {
            auto* b = d->find<Button>(QString("Jugadores%1").arg(n));
            QVERIFY(b->size().height() >= FriendInviteDialog::SIZE_BUTTON_HEIGHT);
            QVERIFY(b->focusPolicy() == Qt::NoFocus);
            auto box = flat(b, "normal");
            if (n == 3) {
                QVERIFY(b->is_pressed());
                QCOMPARE(box->border_color, ConfirmDialog::COLOR());
                QCOMPARE(b->theme_color("font_color"), Palette::TEXT);
            } else {
                QVERIFY(!b->is_pressed());
                // An unselected size has its border faded to 0.45, but its font is only lightened
                // and stays fully opaque, so that it can still be read.
                QVERIFY(std::abs(box->border_color.alphaF() - 0.45) < 0.01);
                QColor font = Palette::lightened(ConfirmDialog::COLOR(), 0.3);
                QVERIFY(near(b->theme_color("font_color"), font));
                QCOMPARE(b->theme_color("font_color").alpha(), 255);
            }
        }
        snapshot("friend_invite", stage.tree, QSize(480, 300), 2);
    }

    // Makes a picture of a red dialog whose message is long enough to need wrapping. It checks no
    // values of its own.
    void renders_a_warning() {
        use_snapshot_dir();
        auto* d = new ConfirmDialog;
        Stage stage(d);
        d->set_tone(Palette::RED);
        d->ask("Eliminar cuenta",
               "Tu cuenta y todo tu progreso se borraran para siempre. Esta accion no se puede "
               "deshacer.",
               "Eliminar");
        stage.settle();
        snapshot("confirm_red", stage.tree, QSize(480, 300), 2);
    }
};

QTEST_MAIN(TstConfirmDialog)
#include "tst_confirm_dialog.moc"
