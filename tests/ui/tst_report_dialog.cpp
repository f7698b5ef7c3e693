/*
 * Opens a ReportDialog on a PopupStage and drives it as a player would: it clicks buttons, steps
 * time, and hands server messages to the session. The tests then look at three things: the JSON
 * the stage saw go out, which parts of the dialog show, and whether its layer still exists. A slot
 * whose name ends in _data fills the table that the slot of the same name without the suffix reads
 * with QFETCH, once per row. The language is shared by the whole process, so a test that switches
 * it has to switch it back.
 */
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/tr.h"
#include "net/report_rules.h"
#include "support/popup_stage.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/report_dialog.h"
#include "ui/components/touch_button.h"
#include "ui/palette.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QAbstractButton>
#include <QtTest>

using namespace engine;

// The report and block dialog: how it opens, the requests it sends and their fields, the
// confirmations and errors, the limits of the detail, and how it closes.
class TstReportDialog : public QObject {
    Q_OBJECT

    static ReportDialog* open(PopupStage& stage, const QJsonObject& target) {
        // Opened from a control deep in the screen; the layer goes on the screen itself.
        auto* row = new Control("Fila");
        // The row joins the screen before the dialog opens, because the layer is expected on the
        // screen that holds the row and not under the row.
        stage.screen->add_child(row);
        ReportDialog* d = ReportDialog::open_on(row, target);
        // Only two frames run here, so the caller gets a dialog that is still fading in. The
        // opacity check in it_opens_on_a_layer_of_the_screen depends on that; tests that need the
        // settled state advance the time themselves.
        stage.frames(2);
        return d;
    }
    static void reply(PopupStage& stage, const QJsonObject& message) {
        // The message goes straight into the session, as if the server had sent it, and one frame
        // runs so that the dialog's reaction can be checked at once.
        stage.session->handle_message(message);
        stage.frames(1);
    }

private slots:
    // Runs once, before the first _data slot, so the texts those tables build with Tr::t are
    // Spanish like the ones the dialog shows.
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void it_opens_on_a_layer_of_the_screen_data() {
        QTest::addColumn<QJsonObject>("target");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("friend_box");
        // A look in "color" brings a portrait; a look that is absent or empty brings none. The
        // friend box depends on "amigo" alone.
        QTest::newRow("seat") << QJsonObject{{"nombre", "Rayo"}, {"color", "azul:lentes"}} << true
                              << false;
        QTest::newRow("no look") << QJsonObject{{"nombre", "Rayo"}} << false << false;
        QTest::newRow("empty look")
            << QJsonObject{{"nombre", "Rayo"}, {"color", ""}} << false << false;
        QTest::newRow("friend") << QJsonObject{{"nombre", "Rayo"},
                                               {"id_jugador", "ZV-AB12CD"},
                                               {"color", "rojo"},
                                               {"amigo", true}}
                                << true << true;
    }
    void it_opens_on_a_layer_of_the_screen() {
        QFETCH(QJsonObject, target);
        QFETCH(bool, portrait);
        QFETCH(bool, friend_box);
        PopupStage stage;
        ReportDialog* d = open(stage, target);
        // The dialog's direct parent is the layer, and the layer's parent is the screen. The cast
        // gives null for an item that is not a Control, and the QVERIFY below ends the test before
        // it is used.
        auto* layer = dynamic_cast<Control*>(d->parentItem());
        QVERIFY(layer);
        QCOMPARE(layer->name(), QString("CapaReporte"));
        QCOMPARE(layer->parentItem(), stage.screen);
        QCOMPARE(layer->zValue(), 60.0);
        QCOMPARE(d->name(), QString("VentanaReporte"));
        QCOMPARE(d->size(), QSizeF(480, 300));
        QCOMPARE(d->title_label()->text(), Tr::t("REPORT_TITLE", {{"nombre", "Rayo"}}));
        QCOMPARE(d->find_node("Retrato") != nullptr, portrait);
        QCOMPARE(d->remove_friend()->isVisible(), friend_box);
        // Sending needs a motive and none is chosen yet, while blocking needs none, so only Send
        // starts disabled.
        QVERIFY(d->send_button()->is_disabled());
        QVERIFY(!d->block_button()->is_disabled());
        QVERIFY(!d->error_label()->isVisible());
        QVERIFY(!d->thanks()->isVisible());
        QVERIFY(d->find<Control>("Ventana")->size().width() >= ReportDialog::WINDOW_MIN_WIDTH);
        QCOMPARE(d->detail()->max_length(), ReportRules::DETAIL_MAX);
        // Walks the same list of motives the rules hold, so a motive added there must also get a
        // button here and a translated text.
        for (const QString& m : ReportRules::MOTIVES) {
            Button* b = d->motive_button(m);
            QVERIFY(b);
            QCOMPARE(b->name(), "Motivo_" + m);
            QCOMPARE(b->text(), Tr::t("REPORT_REASON_" + m.toUpper()));
            // The comparison above would also pass if the button and Tr::t both gave back the bare
            // key, so the text must differ from the key as well.
            QVERIFY(b->text() != "REPORT_REASON_" + m.toUpper());
            QVERIFY(b->size().height() >= 26);
        }
        QVERIFY(d->opacity() > 0.0 && d->opacity() < 1.0); // fading in over 0.15 s
        // The two frames run by open() already count toward the fade, so another 0.15 s is enough
        // to reach exactly 1.0.
        stage.advance(0.15);
        QCOMPARE(d->opacity(), 1.0);
        // Spaces in the row name become underscores: the row "no look" gives reporte_no_look.
        stage.snapshot(QString("reporte_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    void a_long_name_is_cut_in_the_title() {
        PopupStage stage;
        // Sixty wide letters are far more than one title line can hold in a window at most 480
        // wide.
        const QString name = QString(60, 'W');
        ReportDialog* d = open(stage, {{"nombre", name}});
        stage.advance(0.2);
        Label* title = d->title_label();
        // text() still holds the whole name; the cut shows only in visible_lines(), whose single
        // line must end in the ellipsis character U+2026.
        QCOMPARE(title->text(), Tr::t("REPORT_TITLE", {{"nombre", name}}));
        QCOMPARE(title->visible_lines().size(), 1);
        QVERIFY(title->visible_lines().first().endsWith(QChar(0x2026)));
        // The window and the title live in different local coordinates, so both rectangles are
        // mapped to the scene before they are compared.
        const QRectF window =
            d->find<Control>("Ventana")->mapRectToScene(d->find<Control>("Ventana")->local_rect());
        QVERIFY(window.width() <= 480);
        QVERIFY(window.contains(title->mapRectToScene(title->local_rect())));
    }

    void a_report_carries_its_fields_data() {
        QTest::addColumn<QJsonObject>("target");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QJsonObject>("expected");
        // Spaces around the detail are trimmed and those between words are kept.
        QTest::newRow("by name") << QJsonObject{{"nombre", "Rayo"}} << "  insultó en el chat  "
                                 << false
                                 << QJsonObject{{"t", "reportar"},
                                                {"motivo", "mensajes_ofensivos"},
                                                {"detalle", "insultó en el chat"},
                                                {"nombre", "Rayo"}};
        // An empty id counts as no id, so the report falls back to the name.
        QTest::newRow("empty id uses the name")
            << QJsonObject{{"nombre", "Rayo"}, {"id_jugador", ""}} << "" << false
            << QJsonObject{{"t", "reportar"},
                           {"motivo", "mensajes_ofensivos"},
                           {"detalle", ""},
                           {"nombre", "Rayo"}};
        // With an id the name is left out. A detail of spaces alone is trimmed to an empty string,
        // and the field is still sent.
        QTest::newRow("by id, only spaces")
            << QJsonObject{{"nombre", "Rayo"}, {"id_jugador", "ZV-AB12CD"}} << "    " << false
            << QJsonObject{{"t", "reportar"},
                           {"motivo", "mensajes_ofensivos"},
                           {"detalle", ""},
                           {"id_jugador", "ZV-AB12CD"}};
        QTest::newRow("friend removed")
            << QJsonObject{{"nombre", "Rayo"}, {"id_jugador", "ZV-AB12CD"}, {"amigo", true}} << "x"
            << true
            << QJsonObject{{"t", "reportar"},
                           {"motivo", "mensajes_ofensivos"},
                           {"detalle", "x"},
                           {"id_jugador", "ZV-AB12CD"},
                           {"eliminar_amigo", true}};
        // An unticked box leaves "eliminar_amigo" out of the message; it is not sent as false.
        QTest::newRow("friend kept")
            << QJsonObject{{"nombre", "Rayo"}, {"amigo", true}} << "" << false
            << QJsonObject{{"t", "reportar"},
                           {"motivo", "mensajes_ofensivos"},
                           {"detalle", ""},
                           {"nombre", "Rayo"}};
        // The box is ticked although the target is no friend and it stays hidden, and the request
        // must still carry no "eliminar_amigo".
        QTest::newRow("box hidden for a stranger") << QJsonObject{{"nombre", "Rayo"}} << "" << true
                                                   << QJsonObject{{"t", "reportar"},
                                                                  {"motivo", "mensajes_ofensivos"},
                                                                  {"detalle", ""},
                                                                  {"nombre", "Rayo"}};
        // With neither id nor name, "nombre" is sent as an empty string so that the message keeps
        // its shape.
        QTest::newRow("no name") << QJsonObject{} << "" << false
                                 << QJsonObject{{"t", "reportar"},
                                                {"motivo", "mensajes_ofensivos"},
                                                {"detalle", ""},
                                                {"nombre", ""}};
    }
    void a_report_carries_its_fields() {
        QFETCH(QJsonObject, target);
        QFETCH(QString, typed);
        QFETCH(bool, tick);
        QFETCH(QJsonObject, expected);
        PopupStage stage;
        ReportDialog* d = open(stage, target);
        stage.click(d->send_button()); // no motive yet: nothing
        QVERIFY(stage.sent("reportar").isEmpty());
        // Two motives are clicked in turn to show that they exclude each other: the second is
        // pressed, the first is released, and only the second reaches the request.
        stage.click(d->motive_button("trampa"));
        stage.click(d->motive_button("mensajes_ofensivos")); // the choice changes
        QCOMPARE(d->motive(), QString("mensajes_ofensivos"));
        QVERIFY(d->motive_button("mensajes_ofensivos")->is_pressed());
        QVERIFY(!d->motive_button("trampa")->is_pressed());
        QVERIFY(!d->send_button()->is_disabled());
        d->detail()->line_edit()->setText(typed);
        // The state is set directly because the row for a stranger has the box hidden, where a
        // click could not reach it.
        if (tick)
            d->remove_friend()->set_pressed(true);
        stage.click(d->send_button());
        const QList<QJsonObject> sent = stage.sent("reportar");
        // The count is checked first, since first() must not be called on an empty list.
        QCOMPARE(sent.size(), 1);
        // Whole objects are compared, so an extra field fails the test just as a missing or wrong
        // one does.
        QCOMPARE(sent.first(), expected);
        // Each button waits for its own request: sending a report turns Send off and leaves Block
        // usable.
        QVERIFY(d->send_button()->is_disabled());
        QVERIFY(!d->block_button()->is_disabled());
        stage.click(d->send_button()); // disabled while waiting
        QCOMPARE(stage.sent("reportar").size(), 1);
    }

    void the_detail_takes_at_most_its_limit() {
        PopupStage stage;
        ReportDialog* d = open(stage, {{"nombre", "Rayo"}});
        QLineEdit* edit = d->detail()->line_edit();
        // setText fills the field exactly to the limit, and the key events then try to go one past
        // it.
        edit->setText(QString(ReportRules::DETAIL_MAX, 'a'));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "b");
        QCOMPARE(edit->text().size(), ReportRules::DETAIL_MAX);
        // The length alone would not show a "b" that had taken the place of an "a", so the text is
        // searched for it too.
        QVERIFY(!edit->text().contains('b'));
    }

    void confirmations_thank_and_close_data() {
        QTest::addColumn<QString>("first"); // the confirmation that arrives first
        QTest::addColumn<QString>("reply_name");
        QTest::addColumn<QString>("thanks");
        QTest::addColumn<double>("seconds");
        QTest::newRow("report") << "reporte_enviado"
                                << "Rayo" << Tr::t("REPORT_THANKS") << 1.6;
        // The thanks for a block stay longer than those for a report, 4.5 s against 1.6 s.
        QTest::newRow("block") << "bloqueo_hecho"
                               << "Rayo" << Tr::t("BLOCK_DONE", {{"nombre", "Rayo"}}) << 4.5;
        // A reply with an empty name falls back to the name the dialog was opened with, so the
        // text is the same as in the row above.
        QTest::newRow("block without a name")
            << "bloqueo_hecho"
            << "" << Tr::t("BLOCK_DONE", {{"nombre", "Rayo"}}) << 4.5;
    }
    void confirmations_thank_and_close() {
        QFETCH(QString, first);
        QFETCH(QString, reply_name);
        QFETCH(QString, thanks);
        QFETCH(double, seconds);
        PopupStage stage;
        ReportDialog* d = open(stage, {{"nombre", "Rayo"}});
        // The QPointer turns null when the layer is destroyed, which is how the end of the test
        // sees that it has gone.
        QPointer<Control> layer = dynamic_cast<Control*>(d->parentItem());
        stage.click(d->motive_button("trampa"));
        stage.click(d->send_button());
        // Block is clicked while the report is still unanswered, so two requests are pending when
        // the first confirmation arrives.
        stage.click(d->block_button()); // both requests go out
        QCOMPARE(stage.sent("reportar").size(), 1);
        QCOMPARE(stage.sent("bloquear").size(), 1);
        // The parentheses around the expected object keep the commas inside its braces from being
        // read as separate macro arguments.
        QCOMPARE(stage.sent("bloquear").first(),
                 (QJsonObject{{"t", "bloquear"}, {"nombre", "Rayo"}}));
        QVERIFY(d->block_button()->is_disabled());

        reply(stage, {{"t", first}, {"nombre", reply_name}});
        // The later confirmation and any error change nothing.
        const QString other = first == "reporte_enviado" ? "bloqueo_hecho" : "reporte_enviado";
        // The late reply names "Otro" and not "Rayo", so a thanks text rewritten by it would fail
        // the comparison below.
        reply(stage, {{"t", other}, {"nombre", "Otro"}});
        reply(stage, {{"t", "error"}, {"codigo", "reporte_repetido"}});
        QVERIFY(d->sent());
        QVERIFY(!d->form()->isVisible());
        QVERIFY(d->thanks()->isVisible());
        QVERIFY(!d->error_label()->isVisible());
        QCOMPARE(d->thanks_label()->text(), thanks);
        QCOMPARE(d->thanks_seconds(), seconds);
        stage.snapshot(
            QString("reporte_gracias_%1").arg(QTest::currentDataTag()).replace(' ', '_'));

        // The point (6, 6) is in the corner of the screen, on the veil and outside the window.
        // Before a confirmation a tap there closes the dialog.
        stage.click_at(QPointF(6, 6)); // the veil no longer closes
        QVERIFY(layer);
        // Checks both sides of the closing time. For a report the layer must still be there after
        // 1.5 s and be gone after 1.7 s.
        stage.advance(seconds - 0.1);
        QVERIFY(layer);
        stage.advance(0.2);
        QVERIFY(!layer); // the layer goes with the dialog
    }

    void errors_let_the_player_try_again_data() {
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shown");
        // Makes a send row and a block row for each code the dialog lists, so a code added to that
        // list is tested without touching this table.
        for (const QString& code : ReportDialog::ERRORS()) {
            QTest::addRow("send, %s", qPrintable(code)) << false << code << true;
            QTest::addRow("block, %s", qPrintable(code)) << true << code << true;
        }
        // Codes outside the dialog's list belong to something else: no error line appears and the
        // pressed button goes on waiting.
        QTest::newRow("send, other code") << false << "sin_conexion" << false;
        QTest::newRow("block, other code") << true << "ocupado" << false;
    }
    void errors_let_the_player_try_again() {
        QFETCH(bool, block);
        QFETCH(QString, code);
        QFETCH(bool, shown);
        PopupStage stage;
        ReportDialog* d = open(stage, {{"nombre", "Rayo"}});
        // A motive is chosen even in the block rows, because Send can only be enabled again after
        // the error if there is one.
        stage.click(d->motive_button("otro"));
        stage.click(block ? d->block_button() : d->send_button());
        Button* pressed = block ? d->block_button() : d->send_button();
        QVERIFY(pressed->is_disabled());
        reply(stage, {{"t", "error"}, {"codigo", code}});
        QCOMPARE(d->error_label()->isVisible(), shown);
        // A listed error ends the wait and enables the button again; any other code leaves it
        // disabled, since the request is still unanswered.
        QCOMPARE(pressed->is_disabled(), !shown);
        if (!shown)
            return;
        QCOMPARE(d->error_label()->text(), Tr::t("ERR_" + code.toUpper()));
        // As with the motives, this catches a code without a translation, where both sides above
        // could be the same bare key.
        QVERIFY(d->error_label()->text() != "ERR_" + code.toUpper());
        QVERIFY(!d->send_button()->is_disabled());
        QVERIFY(!d->block_button()->is_disabled());
        stage.snapshot(QString("reporte_error_%1").arg(code));
        // A motive change hides the error line.
        stage.click(d->motive_button("trampa"));
        QVERIFY(!d->error_label()->isVisible());
    }

    void an_error_before_any_motive_keeps_send_off() {
        PopupStage stage;
        ReportDialog* d = open(stage, {{"nombre", "Rayo"}});
        // Block works without a motive, so its error can arrive while Send has never been enabled.
        // Ending the wait must bring back Block only, because Send still lacks a motive.
        stage.click(d->block_button());
        reply(stage, {{"t", "error"}, {"codigo", "bloqueo_sin_jugador"}});
        QVERIFY(d->error_label()->isVisible());
        QVERIFY(d->send_button()->is_disabled());
        QVERIFY(!d->block_button()->is_disabled());
    }

    void cancel_and_veil_close_before_a_confirmation_data() {
        QTest::addColumn<bool>("veil");
        QTest::newRow("cancel") << false;
        QTest::newRow("veil") << true;
    }
    void cancel_and_veil_close_before_a_confirmation() {
        QFETCH(bool, veil);
        PopupStage stage;
        ReportDialog* d = open(stage, {{"nombre", "Rayo"}});
        // The layer is watched and not the dialog, so the test also fails if closing leaves an
        // empty layer on the screen.
        QPointer<Control> layer = dynamic_cast<Control*>(d->parentItem());
        stage.click(d->motive_button("trampa"));
        stage.click(d->send_button()); // waiting: still closable
        if (veil)
            stage.click_at(QPointF(6, 6));
        else
            stage.click(d->cancel_button());
        // One frame is allowed for the closing to finish before the layer is checked.
        stage.frames(1);
        QVERIFY(!layer);
    }

    void a_drag_on_the_veil_is_not_a_tap() {
        PopupStage stage;
        ReportDialog* d = open(stage, {{"nombre", "Rayo"}});
        QPointer<ReportDialog> alive(d);
        // Press and release are both on the veil but 24 pixels apart, so only the movement between
        // them tells this drag from a tap.
        stage.tree.feed_mouse(Qt::LeftButton, true, QPointF(6, 6));
        stage.tree.feed_mouse_motion(QPointF(6, 30), Qt::LeftButton);
        stage.tree.feed_mouse(Qt::LeftButton, false, QPointF(6, 30));
        // Two frames are more than the single one in which a real tap closes the dialog, so a
        // dialog still alive here was not closing.
        stage.frames(2);
        QVERIFY(alive);
    }

    // Texts the dialog's own widgets hold follow a language change while it shows.
    void held_texts_follow_the_language() {
        PopupStage stage;
        ReportDialog* d = open(stage, QJsonObject{{"nombre", "Rayo"}, {"amigo", true}});
        TouchButton* flag = ReportDialog::flag_button();
        stage.screen->add_child(flag);
        // The Spanish text is kept to show that the box really changes with the language and then
        // comes back.
        const QString check_es = d->remove_friend()->button()->text();
        // The dialog and the flag were both built in Spanish, so the checks below pass only if
        // their widgets take the new texts while they exist.
        QVERIFY(Tr::instance().set_language("en"));
        QCOMPARE(flag->toolTip(), Tr::t("REPORT_BUTTON"));
        QCOMPARE(d->detail()->line_edit()->placeholderText(), Tr::t("REPORT_DETAIL"));
        QCOMPARE(d->remove_friend()->button()->text(), Tr::t("REPORT_REMOVE_FRIEND"));
        QVERIFY(d->remove_friend()->button()->text() != check_es);
        // Restores the language for the tests that follow as well as checking the way back.
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(d->remove_friend()->button()->text(), check_es);
    }

    void the_flag_button() {
        PopupStage stage(false);
        TouchButton* flag = ReportDialog::flag_button();
        QCOMPARE(flag->name(), QString("Reportar"));
        QCOMPARE(ReportDialog::flag_button("Bandera")->name(), QString("Bandera"));
        // This margin is what lets the press at (98, 98) further down count, two pixels outside
        // the button's corner at (100, 100).
        QCOMPARE(flag->touch_margin(), 5.0);
        QCOMPARE(flag->focusPolicy(), Qt::NoFocus);
        QCOMPARE(flag->toolTip(), Tr::t("REPORT_BUTTON"));
        QVERIFY(flag->minimum_size().width() >= 24 && flag->minimum_size().height() >= 20);
        flag->set_rect(QRectF(100, 100, 24, 20));
        stage.screen->add_child(flag);
        stage.frames(2);
        auto* icon = flag->find<IconGlyph>("Icono");
        QVERIFY(icon);
        // The icon has exactly the size of its texture, so its pixels are drawn unscaled.
        QCOMPARE(icon->size(), QSizeF(IconGlyph::pixel_texture("bandera").size()));
        // The button starts at (100, 100) and measures 24 by 20, so its centre is (100 + 12, 100 +
        // 10).
        QCOMPARE(icon->mapRectToScene(icon->local_rect()).center(), QPointF(112, 110));
        QCOMPARE(icon->color(), ReportDialog::ACCENT());
        QSignalSpy pressed(flag, &Button::pressed);
        // Just outside its drawn edge still hits it.
        stage.tree.feed_mouse(Qt::LeftButton, true, QPointF(98, 98));
        // The icon is white only while the button is held; at rest it has the accent colour
        // checked above.
        QCOMPARE(icon->color(), QColor(Qt::white));
        stage.tree.feed_mouse(Qt::LeftButton, false, QPointF(98, 98));
        stage.frames(1);
        QCOMPARE(pressed.count(), 1);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TstReportDialog)
#include "tst_report_dialog.moc"
