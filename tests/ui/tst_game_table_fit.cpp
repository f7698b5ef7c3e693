// The trivia table at every screen shape a player may hold, from an upright phone to a desktop
// window: every seat, option, card, button and clock stays whole on screen, and no seat covers
// another seat or an option.
#include "engine/button.h"
#include "screen_fit.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "table_stage.h"
#include "ui/components/card_view.h"
#include "ui/game/action_card.h"
#include "ui/game/active_view.h"
#include "ui/game/card_fx.h"
#include "ui/game/player_seat.h"
#include "ui/game/top_bar.h"
#include "ui/game/waiting_view.h"
#include "ui/motion.h"

#include <QtTest>

using namespace match_records;

namespace {
// Lays the table out at several sizes and game phases and checks the resulting rectangles in
// screen coordinates. Each row builds a fresh stage, brings it to its phase with records, lets the
// layout settle and takes a picture before measuring. Seat rectangles are gathered first because
// they are compared with each other and later with the answer options. Checks common to all phases
// come first; results and waiting then leave early, since they have no options to measure.
QRectF on_screen(engine::Control* c) {
    return CardFx::screen_rect(c);
}
} // namespace

class TestGameTableFit : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all rows. The picture folder has to be set before the first row takes its
    // picture.
    void initTestCase() {
        use_snapshot_dir();
        Motion::reduced = true;
    }

    void every_part_stays_on_screen_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("phase");
        const QList<QSizeF> sizes{{390, 844}, {844, 390}, {640, 360}, {1280, 720}};
        // Four sizes, two seat counts and five phases make 40 rows. The tag holds all three
        // values, for example "390x844 3 seats robo", which keeps rows and their pictures apart.
        for (const QSizeF& size : sizes)
            for (int seats : {3, 4})
                for (const QString phase :
                     {"pregunta", "robo", "espera", "resultados", "resultados rival"})
                    QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3 seats %4")
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(seats)
                                                 .arg(phase)))
                        << size << seats << phase;
    }
    void every_part_stays_on_screen() {
        QFETCH(QSizeF, size);
        QFETCH(int, seats);
        QFETCH(QString, phase);
        TableStage s(size);
        // Only "espera" puts another seat on turn; the results rows also start from the viewer's
        // own turn.
        const bool mine = phase != QLatin1String("espera");
        // Seats are measured with cards in hand, which is also what lets the steal phase begin.
        s.handle(with_cards(snapshot(0, mine ? 0 : 1, seats)));
        s.h.advance(1.0);
        if (phase == QLatin1String("robo")) {
            emit s.table->action_card("roba")->pressed();
            s.h.step();
            QVERIFY(s.table->picking_rival());
            QVERIFY(s.table->cancel_button()->isVisible());
        }
        const bool results = phase.startsWith(QLatin1String("resultados"));
        if (results) {
            // A rival's winning row carries both the crown and the report flag.
            const int winner = phase.endsWith(QLatin1String("rival")) ? 1 : 0;
            QJsonArray scores;
            // The winner gets 40 and the others 30 less 4 per seat index. With seat 1 winning
            // among three, the totals are 30, 40 and 22, so there are no ties.
            for (int i = 0; i < seats; ++i)
                scores.append(score(i, i == winner ? 40 : 30 - i * 4, 5 - i));
            s.handle(match_event("fin", {{"motivo", "tiempo"}, {"puntajes", scores},
                                         {"ganadores", QJsonArray{winner}}}));
            // The end event alone does not open the results; the finished snapshot has to follow
            // it.
            s.handle(snapshot(0, 1, seats, 6, QString(), "terminada"));
            s.h.advance(1.5);
            QVERIFY(s.table->results_panel()->isVisible());
        }
        s.h.step();
        // The arguments select the picture helper here, not the record builder of the same name
        // used above.
        snapshot(QStringLiteral("mesa_fit_") + QString::fromLatin1(QTest::currentDataTag()),
                 s.h.tree, size.toSize());
        const QRectF view(QPointF(), size);
        auto inside = [&](engine::Control* part, const QString& what) {
            // A part that was not found is reported by name and its rectangle is never read.
            QVERIFY2(part, qPrintable(what));
            verify_inside(view, on_screen(part), what);
        };

        QCOMPARE(s.table->seat_indices().size(), seats);
        QList<QRectF> seat_rects;
        for (int i = 0; i < seats; ++i) {
            inside(s.table->seat_widget(i), QStringLiteral("seat %1").arg(i));
            seat_rects.append(on_screen(s.table->seat_widget(i)));
            // Big enough to hit with a thumb.
            QVERIFY(seat_rects.last().height() >= 40);
        }
        for (int i = 0; i < seats; ++i)
            for (int j = i + 1; j < seats; ++j)
                QVERIFY2(!seat_rects[i].intersects(seat_rects[j]),
                         qPrintable(QStringLiteral("seats %1 and %2 overlap").arg(i).arg(j)));
        inside(s.table->top_bar(), "top bar");
        inside(s.table->top_bar()->leave_button(), "leave button");
        inside(s.table->top_bar()->settings_button(), "settings button");
        // The finished match is judged by its panel and the parts checked above; the card, clock
        // and actions belong to a turn in play.
        if (results) {
            inside(s.table->results_panel(), "results");
            return;
        }
        inside(s.table->card(), "card");
        inside(s.table->find<engine::Control>("CronometroTurno"), "clock");
        inside(s.table->confirm_button(), "confirm button");
        for (const QString kind : {"ayuda", "alto", "roba"})
            inside(s.table->action_card(kind), kind);
        // The cancel button is shown while a rival is being picked, so it is measured in that
        // phase alone.
        if (phase == QLatin1String("robo"))
            inside(s.table->cancel_button(), "cancel button");
        if (!mine) {
            inside(s.table->waiting_view(), "waiting view");
            return;
        }
        // The count guards the loop below, which would pass without checking anything if the list
        // were empty.
        QCOMPARE(s.table->active_view()->buttons().size(), 4);
        for (engine::Button* option : s.table->active_view()->buttons()) {
            inside(option, option->name());
            const QRectF r = on_screen(option);
            // Uses the seat rectangles saved earlier, so each option is held against all the seats
            // of this row.
            for (int i = 0; i < seats; ++i)
                QVERIFY2(!seat_rects[i].intersects(r),
                         qPrintable(QStringLiteral("seat %1 covers %2").arg(i).arg(option->name())));
        }
    }
};

QTEST_MAIN(TestGameTableFit)
#include "tst_game_table_fit.moc"
