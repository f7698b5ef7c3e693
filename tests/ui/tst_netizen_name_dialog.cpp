/*
 * Opens the rename dialog over a staged screen, acts on it as a player or the server would, and
 * checks the messages sent and the labels shown. A test fills the session first, opens the dialog,
 * steps a frame and then types, clicks or emits a session signal. Functions ending in _data supply
 * the rows for the test of the same name. The counter test needs no session and works on a bare
 * scene tree.
 */
#include "client/support/session_harness.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/scene_tree.h"
#include "engine/style_box.h"
#include "engine/tr.h"
#include "support/screen_stage.h"
#include "ui/components/netizen_name_dialog.h"
#include "ui/palette.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
// A screen of 480 x 300 with a connected session whose profile the test sets.
struct Stage : ScreenStage {
    SessionHarness h{detached()};
    Session* session = h.session;

    // Session joins the stage's tree rather than the harness's own.
    static SessionHarness::Setup detached() {
        SessionHarness::Setup s;
        s.enter = false;
        s.open_at_once = true;
        return s;
    }
    explicit Stage(const QJsonObject& profile, const QString& name = "Netizen7")
        : ScreenStage({480, 300}) {
        tree.add_child(session);
        session->net()->connect_to(QStringLiteral("ws://127.0.0.1:1/ws"));
        session->edit().account.profile = profile;
        session->edit().settings.player_name = name;
        session->edit().connection.online = true;
        enter(2);
    }
    void frame() { step(2); }
    // Returns the names from the recorded cambiar_nombre messages. A message without the field
    // would still add an empty string, so the list's size is the number of sends.
    QStringList names_sent() const {
        QStringList out;
        for (const QJsonObject& m : h.sent_of("cambiar_nombre"))
            out << m.value("nombre").toString();
        return out;
    }
    void click(Control* c) { ScreenStage::click(c, 2); }
};

// The non-zero nombre_cambiado makes the change cost bits; with zero there,
// modes_fill_field_and_title finds no price. The rows of price_and_too_few_bits put the price at
// 200, so a balance of 500 is enough.
QJsonObject paid_profile(qint64 bits) {
    return {{"bits", bits}, {"elegir_nombre", false}, {"nombre_cambiado", 1700000000}};
}

// rgb() leaves alpha out, so two colours that differ only in opacity count as the same.
bool same(const QColor& a, const QColor& b) {
    return a.rgb() == b.rgb();
}
} // namespace

class TstNetizenNameDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(Tr::instance().set_language("es")); }

    void submit_checks_name_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "" when nothing may be sent
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "    "
                                << "";
        QTest::newRow("plain") << "Ana"
                               << "Ana";
        QTest::newRow("trimmed") << "  Ana  "
                                 << "Ana";
        // Only the ends are trimmed: a run of spaces inside the name is sent as typed.
        QTest::newRow("inner run") << "Ana   Luz"
                                   << "Ana   Luz";
        QTest::newRow("signs") << "ana_b.c-d"
                               << "ana_b.c-d";
        QTest::newRow("twelve") << "abcdefghijkl"
                                << "abcdefghijkl";
        QTest::newRow("bang") << "Ana!"
                              << "";
        QTest::newRow("at") << "a@b"
                            << "";
        QTest::newRow("emoji") << QString::fromUtf8("ana\xF0\x9F\x98\x80") << "";
        QTest::newRow("tab") << "a\tb"
                             << "";
    }
    void submit_checks_name() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Stage s(paid_profile(500));
        auto* dialog = NetizenNameDialog::open_on(s.screen);
        s.frame();
        dialog->field()->set_text(typed);
        // The signal carries the raw text, so for "  Ana  " the trimming has to happen after this
        // point.
        emit dialog->field()->text_submitted(typed); // Enter
        s.frame();
        if (sent.isEmpty()) {
            QVERIFY(s.names_sent().isEmpty());
            QCOMPARE(dialog->status()->text(), Tr::t("ERR_NOMBRE_INVALIDO"));
            QVERIFY(same(dialog->status()->theme_color("font_color"), Palette::RED));
        } else {
            QCOMPARE(s.names_sent(), QStringList{sent});
            QCOMPARE(dialog->status()->text(), Tr::t("SETTINGS_NAME_RULES"));
        }
        QVERIFY(s.tree.find_node(NetizenNameDialog::NODE_NAME)); // stays open either way
    }

    // Three clicks give two sends: "x!" is refused on the spot, then "Nuevo" goes out twice
    // because an unanswered request does not block the button. A name that passes also puts the
    // status line back to its dim colour.
    void every_press_sends_again_and_error_clears() {
        Stage s(paid_profile(500));
        auto* dialog = NetizenNameDialog::open_on(s.screen);
        s.frame();
        dialog->field()->set_text("x!");
        s.click(dialog->save_button());
        QCOMPARE(dialog->status()->text(), Tr::t("ERR_NOMBRE_INVALIDO"));
        dialog->field()->set_text("Nuevo");
        s.click(dialog->save_button());
        s.click(dialog->save_button());
        QCOMPARE(s.names_sent(), (QStringList{"Nuevo", "Nuevo"}));
        QVERIFY(same(dialog->status()->theme_color("font_color"), Palette::TEXT_DIM));
    }

    void modes_fill_field_and_title_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::newRow("choose") << true << ""
                                << "NAME_CHOOSE_TITLE";
        QTest::newRow("change") << false << "Netizen7"
                                << "SETTINGS_CHANGE_NAME";
    }
    void modes_fill_field_and_title() {
        QFETCH(bool, choose);
        QFETCH(QString, field);
        QFETCH(QString, title);
        // No bits and a zero nombre_cambiado together show that the change is free: with a price,
        // an empty balance would disable the button.
        Stage s(QJsonObject{{"bits", 0}, {"elegir_nombre", choose}, {"nombre_cambiado", 0}});
        auto* dialog = NetizenNameDialog::open_on(s.screen, choose);
        s.frame();
        QCOMPARE(dialog->objectName(), QStringLiteral("DialogoNombre"));
        QCOMPARE(dialog->size(), QSizeF(480, 300));
        QCOMPARE(dialog->field()->text(), field);
        QCOMPARE(dialog->find<Label>("Titulo")->text(), Tr::t(title));
        QCOMPARE(bool(dialog->find<Label>("Pista")), choose);
        QCOMPARE(dialog->field()->max_length(), 12);
        // A free change: the price line says so and the save button works with 0 bits.
        QVERIFY(!dialog->save_button()->is_disabled());
        QVERIFY(!dialog->price_line()->find<Control>("Costo"));
        s.snapshot(choose ? "nombre_elegir" : "nombre_cambiar_gratis");
    }

    void price_and_too_few_bits_data() {
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("enough") << qint64(1200) << false;
        // These two rows are the edge of the price: 200 bits pay for it exactly and 199 fall one
        // short.
        QTest::newRow("exact") << qint64(200) << false;
        QTest::newRow("short") << qint64(199) << true;
    }
    void price_and_too_few_bits() {
        QFETCH(qint64, bits);
        QFETCH(bool, disabled);
        Stage s(paid_profile(bits));
        auto* dialog = NetizenNameDialog::open_on(s.screen);
        s.frame();
        QVERIFY(dialog->price_line()->find<Control>("Costo"));
        auto* have = dialog->price_line()->find<Label>("Tienes");
        QVERIFY(have);
        // The balance is grouped with a dot, 1200 as 1.200. The literal fits that row alone, so
        // another balance of 1000 or more would need its own expected text.
        QVERIFY(
            have->text().contains(bits >= 1000 ? QStringLiteral("1.200") : QString::number(bits)));
        QVERIFY(same(have->theme_color("font_color"), disabled ? Palette::RED : Palette::TEXT_DIM));
        QCOMPARE(dialog->save_button()->is_disabled(), disabled);
        // Enter does not pass through the disabled button, so the dialog has to check the balance
        // on submit as well; with 199 bits it sends nothing and says why.
        dialog->field()->set_text("Otro");
        emit dialog->field()->text_submitted("Otro");
        s.frame();
        QCOMPARE(s.names_sent().size(), disabled ? 0 : 1);
        if (disabled) {
            QCOMPARE(dialog->status()->text(), Tr::t("ERR_BITS_INSUFICIENTES"));
            s.snapshot("nombre_sin_bits");
        }
    }

    void server_errors_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shown");
        // The rows come from the dialog's own list, so a code added there gets a row by itself.
        for (const QString& code : NetizenNameDialog::ERRORS)
            QTest::newRow(qPrintable(code)) << code << true;
        QTest::newRow("other") << "sala_llena" << false;
    }
    void server_errors() {
        QFETCH(QString, code);
        QFETCH(bool, shown);
        Stage s(paid_profile(500));
        auto* dialog = NetizenNameDialog::open_on(s.screen);
        s.frame();
        // No frame is stepped before the check, so the label must change within the signal call.
        // The key is built from the code: nombre_en_uso becomes ERR_NOMBRE_EN_USO, while
        // sala_llena is not one of the dialog's codes and leaves the rules line.
        emit s.session->error_received(code);
        QCOMPARE(dialog->status()->text(),
                 shown ? Tr::t("ERR_" + code.toUpper()) : Tr::t("SETTINGS_NAME_RULES"));
        if (code == "nombre_en_uso")
            s.snapshot("nombre_en_uso");
    }

    void confirmation_closes_and_cancel_closes() {
        Stage s(paid_profile(500));
        QPointer<NetizenNameDialog> dialog = NetizenNameDialog::open_on(s.screen);
        s.frame();
        QSignalSpy saved(dialog.data(), &NetizenNameDialog::name_saved);
        emit s.session->name_changed("Nuevo");
        // name_saved must have fired during the emit above, before the frame after which the
        // dialog is found gone.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toString(), QStringLiteral("Nuevo"));
        s.frame();
        QVERIFY(!dialog);
        QVERIFY(!s.tree.find_node(NetizenNameDialog::NODE_NAME));

        QPointer<NetizenNameDialog> again = NetizenNameDialog::open_on(s.screen, true);
        s.frame();
        QSignalSpy saved_again(again.data(), &NetizenNameDialog::name_saved);
        s.click(again->cancel_button());
        QVERIFY(!again);
        QCOMPARE(saved_again.size(), 0);
        // A dialog gone no longer listens.
        emit s.session->error_received("ocupado");
    }

    void veil_takes_presses() {
        Stage s(paid_profile(500));
        auto* below = new Button("Detras", "Detras");
        below->set_rect(QRectF(410, 270, 60, 24)); // clear of the centred window
        s.screen->add_child(below);
        QSignalSpy pressed(below, &Button::pressed);
        // The dialog opens after the button is added and covers the whole 480 x 300 screen, so a
        // press outside its window still does not reach the button below.
        NetizenNameDialog::open_on(s.screen);
        s.frame();
        s.click(below);
        QCOMPARE(pressed.size(), 0);
    }

    void counter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("red");
        QTest::newRow("empty") << ""
                               << "0/12" << false;
        QTest::newRow("five") << "abcde"
                              << "5/12" << false;
        QTest::newRow("eleven") << "abcdefghijk"
                                << "11/12" << false;
        // Red starts at the limit itself: 11 of 12 is still plain, 12 of 12 is red.
        QTest::newRow("twelve") << "abcdefghijkl"
                                << "12/12" << true;
    }
    void counter() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, red);
        SceneTree tree;
        auto* field = new LineEdit("Campo");
        field->set_max_length(12);
        tree.add_child(field);
        field->set_size(QSizeF(230, 24));
        Label* counter = NetizenNameDialog::add_counter(field);
        QCOMPARE(counter->text(), QStringLiteral("0/12"));
        // The text goes in through the inner QLineEdit rather than set_text, so the counter has to
        // follow a change made there.
        field->line_edit()->setText(text);
        QCOMPARE(counter->text(), shown);
        QCOMPARE(same(counter->theme_color("font_color"), Palette::RED), red);
        // In the 230 px field the counter runs from 190 to 224, leaving 6 px at the right. A right
        // margin of at least 40 ends the typed text at 190 or before, so it cannot run under the
        // counter.
        QCOMPARE(counter->rect().width(), 34.0);
        QCOMPARE(counter->pos().x(), 190.0);
        QVERIFY(field->theme_stylebox("normal")->content_margins.right() >= 40);
    }
};

QTEST_MAIN(TstNetizenNameDialog)
#include "tst_netizen_name_dialog.moc"
