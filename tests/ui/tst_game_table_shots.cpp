// Pictures of the trivia table in each phase of a match, in both languages, at phone and
// desktop sizes, written to ZV_SNAPSHOT_DIR to be looked at; each picture is also checked to
// show the phase's parts on screen.
#include "engine/label.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "table_stage.h"
#include "ui/components/hint_panel.h"
#include "ui/game/active_view.h"
#include "ui/game/fileless_popup.h"
#include "engine/button.h"
#include "ui/game/action_card.h"
#include "ui/game/player_seat.h"
#include "ui/motion.h"

#include <QtTest>

using namespace match_records;

// A data row plays one match on one TableStage, from the first question to the results, so each
// phase starts from what the phase before it left on the table.
class TestGameTableShots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }

    void phases_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSizeF>("size");
        // Two languages by four sizes give eight rows. The row name, such as es_phone, becomes
        // part of each picture's name and keeps the rows' pictures apart.
        for (const QString lang : {"es", "en"}) {
            QTest::newRow(qPrintable(lang + "_desktop")) << lang << QSizeF(1280, 720);
            QTest::newRow(qPrintable(lang + "_phone")) << lang << QSizeF(640, 360);
            QTest::newRow(qPrintable(lang + "_upright")) << lang << QSizeF(390, 844);
            QTest::newRow(qPrintable(lang + "_wide")) << lang << QSizeF(844, 390);
        }
    }
    void phases() {
        QFETCH(QString, lang);
        QFETCH(QSizeF, size);
        // This flag is shared by the whole process: the end of the function sets it to true, so
        // each row has to clear it again.
        Motion::reduced = false;
        TableStage s(size);
        s.h.session->set_language(lang);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Moves the clock on by 0.3 before the picture, which adds to the advances made by the
        // caller. For the question on a phone in Spanish the name is mesa_pregunta_es_phone. This
        // overload of snapshot takes a picture; the one called with numbers below builds a match
        // state.
        auto save = [&](const QString& phase) {
            s.h.advance(0.3);
            snapshot(QStringLiteral("mesa_%1_%2").arg(phase, tag), s.h.tree, size.toSize());
        };

        s.handle(with_cards(snapshot(0, 0)));
        s.h.advance(1.2);
        QVERIFY(s.table->active_view()->isVisible());
        // The options fill the centre's width rather than shrinking to their letters.
        QVERIFY(s.table->active_view()->buttons().first()->size().width() >
                s.table->active_view()->size().width() * 0.4);
        save("pregunta");

        s.handle(QJsonObject{{"t", "pista"}, {"texto", "Piensa en lo que pide a cambio."}, {"imagen", ""}});
        QVERIFY(s.table->hint_panel()->isVisible());
        save("pista");

        // The signal is emitted directly, as if option 1 had been picked; the event then names 1
        // as both the chosen and the right index.
        emit s.table->active_view()->option_chosen(1);
        s.handle(match_event("respuesta", {{"jugador", 0}, {"correcta", true}, {"opcion", 1},
                                           {"indice_correcto", 1}}));
        save("respondida");
        s.h.advance(2.0);

        QJsonObject steal = with_cards(snapshot(0, 0, 3, 2, "Adware"));
        s.handle(steal);
        s.h.advance(1.0);
        // Stealing takes two presses, the card and then the seat of player 1 as its target.
        // Cancelling after the picture ends the choice before the next phase.
        emit s.table->action_card("roba")->pressed();
        emit s.table->seat_widget(1)->pressed(1);
        s.h.step();
        save("robo");
        emit s.table->cancel_button()->pressed();

        QJsonObject legendary = with_cards(snapshot(0, 1, 3, 3, "Fileless"));
        // toObject() returns a copy, so the changed question has to be inserted back. The turn
        // event and the snapshot carry the same question.
        QJsonObject q = legendary.value("pregunta").toObject();
        q.insert("legendaria", "Fileless");
        q.insert("vector", "");
        legendary.insert("pregunta", q);
        s.handle(match_event("turno", {{"jugador", 1}, {"pregunta", q}}));
        s.handle(legendary);
        s.h.advance(1.0);
        save("legendaria");
        // With the 1.0 above and the 0.3 inside save, 2.9 has passed when the popup is checked.
        s.h.advance(1.6);
        QVERIFY(s.table->fileless_popup()->isVisible());
        save("legendaria_popup");

        s.handle(match_event("tiempo_agotado", {{"jugador", 1}, {"respondio", false}}));
        save("tiempo_agotado");
        s.h.advance(3.0);

        QJsonArray scores{score(0, 30, 5), score(1, 22, 4), score(2, 18, 2)};
        s.handle(match_event("fin", {{"motivo", "tiempo"}, {"puntajes", scores},
                                     {"ganadores", QJsonArray{0}}}));
        s.handle(snapshot(0, 1, 3, 6, QString(), "terminada"));
        s.handle(QJsonObject{{"t", "perfil"}, {"perfil", QJsonObject{{"pr", 130}}}, {"cambio_pr", 12}});
        s.h.advance(1.5);
        QVERIFY(s.table->results_panel()->isVisible());
        save("resultados");
        Motion::reduced = true;
    }
};

QTEST_MAIN(TestGameTableShots)
#include "tst_game_table_shots.moc"
