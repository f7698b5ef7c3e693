/*
 * Checks the popup that tells a player how the last match ended. One half hands records straight
 * to show_result and compares each line, its colour and whether the points line is shown. The
 * other half goes through the session: a popup that follows it shows the pending result, whether
 * that was there at opening or arrives later, and the result stays pending until the player
 * confirms. The formatting of the points is also tested by itself, without a popup.
 */
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/tr.h"
#include "support/popup_stage.h"
#include "ui/components/last_result_popup.h"
#include "ui/palette.h"

#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// The last-result popup: every line from the record, the lobby's rule of showing and
// forgetting the session's pending result.
class TstLastResultPopup : public QObject {
    Q_OBJECT

    static LastResultPopup* popup_on(PopupStage& stage, bool follow = true) {
        auto* popup = new LastResultPopup;
        stage.screen->add_child(popup);
        if (follow)
            popup->follow(stage.session);
        stage.frames(2);
        return popup;
    }
    // The colour the label resolves from its theme, which is how a result line is told to be gold,
    // red or plain.
    static QColor colour(Label* l) { return l->theme_color("font_color"); }

private slots:
    // Runs before the data functions too, so the texts they look up with Tr::t are already in the
    // language the popup will use.
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    // Each row gives a record and the lines it must produce. The expected texts use the same
    // translation keys as the popup, so the rows fix the choice of key and its values, not the
    // wording. The reason key is a prefix plus "motivo" in capitals: "mazo_agotado" gives
    // END_MAZO_AGOTADO in trivia, and "resistencia" gives PVP_END_RESISTENCIA in a duel.
    void lines_follow_the_record_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QColor>("result_colour");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("points"); // empty: hidden

        const QVariantMap four{{"n", "4"}};
        // First place is gold, and a gain carries an explicit plus: 30 becomes "+30".
        QTest::newRow("trivia first")
            << QJsonObject{{"modo", "educativo"},
                           {"puesto", 1},
                           {"jugadores", 4},
                           {"motivo", "tiempo"},
                           {"cambio_pr", 30}}
            << Tr::t("LAST_RESULT_EDU", four)
            << Tr::t("LAST_RESULT_PLACE", {{"puesto", "1"}, {"n", "4"}}) << Palette::GOLD
            << Tr::t("END_TIEMPO") << Tr::t("LAST_RESULT_PR", {{"cambio", "+30"}});
        // Last of three and losing points, yet the result stays in the plain text colour: in
        // trivia, red is not used for a poor place. The sign is U+2212, so -20 reads as that
        // character followed by "20".
        QTest::newRow("trivia third, a loss")
            << QJsonObject{{"modo", "educativo"},
                           {"puesto", 3},
                           {"jugadores", 3},
                           {"motivo", "mazo_agotado"},
                           {"cambio_pr", -20}}
            << Tr::t("LAST_RESULT_EDU", {{"n", "3"}})
            << Tr::t("LAST_RESULT_PLACE", {{"puesto", "3"}, {"n", "3"}}) << Palette::TEXT
            << Tr::t("END_MAZO_AGOTADO")
            << Tr::t("LAST_RESULT_PR", {{"cambio", QString(QChar(0x2212)) + "20"}});
        // Without "cambio_pr" the match did not count for points, and the line is hidden instead
        // of showing a zero.
        QTest::newRow("trivia unranked")
            << QJsonObject{{"modo", "educativo"},
                           {"puesto", 2},
                           {"jugadores", 4},
                           {"motivo", "tiempo"}}
            << Tr::t("LAST_RESULT_EDU", four)
            << Tr::t("LAST_RESULT_PLACE", {{"puesto", "2"}, {"n", "4"}}) << Palette::TEXT
            << Tr::t("END_TIEMPO") << QString();
        // A record with nothing but the mode must still be shown. Missing numbers count as 0, and
        // a missing reason leaves the bare key END_.
        QTest::newRow("trivia without place")
            << QJsonObject{{"modo", "educativo"}} << Tr::t("LAST_RESULT_EDU", {{"n", "0"}})
            << Tr::t("LAST_RESULT_PLACE", {{"puesto", "0"}, {"n", "0"}}) << Palette::TEXT
            << Tr::t("END_") << QString();
        QTest::newRow("duel won") << QJsonObject{{"modo", "pvp"},
                                                 {"resultado", "victoria"},
                                                 {"motivo", "resistencia"},
                                                 {"cambio_pr", 25}}
                                  << Tr::t("PVP_MODE") << Tr::t("PVP_WIN") << Palette::GOLD
                                  << Tr::t("PVP_END_RESISTENCIA")
                                  << Tr::t("LAST_RESULT_PR", {{"cambio", "+25"}});
        QTest::newRow("duel lost")
            << QJsonObject{{"modo", "pvp"}, {"resultado", "derrota"}, {"motivo", "coleccion"}}
            << Tr::t("PVP_MODE") << Tr::t("PVP_LOSE") << Palette::RED << Tr::t("PVP_END_COLECCION")
            << QString();
        // A change of 0 that is present is not the same as a missing one: the line stays visible
        // and reads "+0".
        QTest::newRow("duel drawn, zero change")
            << QJsonObject{{"modo", "pvp"},
                           {"resultado", "empate"},
                           {"motivo", "empate"},
                           {"cambio_pr", 0}}
            << Tr::t("PVP_MODE") << Tr::t("PVP_DRAW") << Palette::TEXT << Tr::t("PVP_END_EMPATE")
            << Tr::t("LAST_RESULT_PR", {{"cambio", "+0"}});
        // A duel without "resultado" is told as a draw, in the plain colour, not as a loss.
        QTest::newRow("duel without outcome")
            << QJsonObject{{"modo", "pvp"}, {"motivo", "rondas"}} << Tr::t("PVP_MODE")
            << Tr::t("PVP_DRAW") << Palette::TEXT << Tr::t("PVP_END_RONDAS") << QString();
        // Annulment overrides the rest. The record carries a change of 12, but the points line
        // must stay hidden, and the reason is the general annulment text instead of one built from
        // "motivo".
        QTest::newRow("duel annulled")
            << QJsonObject{{"modo", "pvp"},
                           {"anulada", true},
                           {"motivo", "falla_servidor"},
                           {"cambio_pr", 12}}
            << Tr::t("PVP_MODE") << Tr::t("LAST_RESULT_ANNULLED") << Palette::TEXT
            << Tr::t("LAST_RESULT_ANNULLED_WHY") << QString();
        // Uses the short mode text, which takes no player count, even though the record has one.
        QTest::newRow("trivia annulled")
            << QJsonObject{{"modo", "educativo"},
                           {"anulada", true},
                           {"jugadores", 4},
                           {"motivo", "falla_servidor"}}
            << Tr::t("LAST_RESULT_EDU_SHORT") << Tr::t("LAST_RESULT_ANNULLED") << Palette::TEXT
            << Tr::t("LAST_RESULT_ANNULLED_WHY") << QString();
    }
    void lines_follow_the_record() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, mode);
        QFETCH(QString, result);
        QFETCH(QColor, result_colour);
        QFETCH(QString, reason);
        QFETCH(QString, points);
        PopupStage stage;
        LastResultPopup* popup = popup_on(stage, false);
        // A gold duel first, so that every line is refilled by the record under test.
        popup->show_result(
            {{"modo", "pvp"}, {"resultado", "victoria"}, {"motivo", "mazo"}, {"cambio_pr", 99}});
        popup->show_result(record);
        stage.frames(2);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->line("Modo")->text(), mode);
        QCOMPARE(popup->line("Resultado")->text(), result);
        QCOMPARE(colour(popup->line("Resultado")), result_colour);
        QCOMPARE(popup->line("Motivo")->text(), reason);
        Label* change = popup->line("CambioPR");
        // Only the visibility counts when no points are expected; the text of a hidden line is
        // left open.
        QCOMPARE(change->isVisible(), !points.isEmpty());
        if (!points.isEmpty()) {
            QCOMPARE(change->text(), points);
            QVERIFY(!change->text().contains('-')); // the minus sign, never the hyphen
        }
        QVERIFY(popup->window()->size().width() >= LastResultPopup::WINDOW_MIN_WIDTH);
        // The popup itself fills the whole 480 by 300 stage, while its window inside has only a
        // least width.
        QCOMPARE(popup->size(), QSizeF(480, 300));
        // The comma is dropped as well, so "trivia third, a loss" gives
        // ultimo_trivia_third_a_loss.
        stage.snapshot(
            QString("ultimo_%1").arg(QTest::currentDataTag()).replace(' ', '_').remove(','));
    }

    void signed_points_data() {
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("gain") << qint64(30) << "+30";
        QTest::newRow("zero") << qint64(0) << "+0";
        QTest::newRow("loss") << qint64(-20) << QString(QChar(0x2212)) + "20";
        // The lowest qint64 has no positive counterpart in the same type, so negating it would
        // overflow. The digits must come from a wider or unsigned magnitude, or from the text.
        QTest::newRow("least") << std::numeric_limits<qint64>::min()
                               << QString(QChar(0x2212)) + "9223372036854775808";
    }
    void signed_points() {
        QFETCH(qint64, change);
        QFETCH(QString, text);
        // Called on the class, with no popup or stage needed.
        QCOMPARE(LastResultPopup::signed_points(change), text);
    }

    void the_lobby_shows_and_forgets_the_pending_result_data() {
        QTest::addColumn<bool>("pending_at_open");
        QTest::newRow("pending when the lobby opens") << true;
        QTest::newRow("received later") << false;
    }
    void the_lobby_shows_and_forgets_the_pending_result() {
        QFETCH(bool, pending_at_open);
        PopupStage stage;
        const QJsonObject record{{"modo", "pvp"}, {"resultado", "derrota"}, {"motivo", "abandono"}};
        // Has to be in the session before follow is called, to stand for a result that was waiting
        // when the lobby opened.
        if (pending_at_open)
            stage.session->edit().match.pending_result = record;
        auto* popup = new LastResultPopup;
        stage.screen->add_child(popup);
        popup->follow(stage.session);
        QVERIFY(!popup->isVisible()); // deferred until the lobby has been built
        stage.frames(2);
        QCOMPARE(popup->isVisible(), pending_at_open);
        if (!pending_at_open) {
            // The message is the record itself plus its type. It is built as a copy, so the record
            // stays as it was.
            QJsonObject message = record;
            message.insert("t", "resultado_pendiente");
            stage.session->handle_message(message);
            stage.frames(2);
            QVERIFY(popup->isVisible());
            // Showing the result does not use it up; it stays pending until the button is clicked.
            QVERIFY(!stage.session->match().pending_result.isEmpty());
        }
        QCOMPARE(popup->line("Resultado")->text(), Tr::t("PVP_LOSE"));
        // The veil takes a click without closing; only "Entendido" does.
        QSignalSpy closed(popup, &LastResultPopup::closed);
        // A point near the corner, well outside the centred window.
        stage.click_at(QPointF(10, 10));
        QVERIFY(popup->isVisible());
        QVERIFY(closed.isEmpty());
        // Starts false, so the check below also fails if the signal never comes. The popup must
        // hide first and emit closed afterwards, so that a listener finds it already gone.
        bool hidden_when_told = false;
        connect(popup, &LastResultPopup::closed, this,
                [&] { hidden_when_told = !popup->isVisible(); });
        QCOMPARE(popup->ok_button()->name(), QString("Entendido"));
        stage.click(popup->ok_button());
        QCOMPARE(closed.count(), 1);
        QVERIFY(hidden_when_told);
        // Confirming clears the result in the session, so that it is not pending the next time a
        // lobby opens.
        QVERIFY(stage.session->match().pending_result.isEmpty());
    }
};

QTEST_MAIN(TstLastResultPopup)
#include "tst_last_result_popup.moc"
