// The search overlay and its radar: the size line and seats per size, seats lit as others queue
// (popping only the first time), the offline state, the found state and its one sound, the
// clock and the tips, the seats' colours, and reduced motion.
#include "lobby_stage.h"

#include "engine/button.h"
#include "engine/label.h"
#include "ui/main_lobby/matchmaking_overlay.h"
#include "ui/main_lobby/search_radar.h"
#include "ui/palette.h"

#include <cmath>

#include <QSignalSpy>
#include <QTest>

namespace {

// An overlay over a signed-in session whose own look is `look`.
struct OverlayStage : LobbyStage {
    // Built before the constructor's body runs, so before Motion::reduced is set and the session
    // is welcomed. It joins the tree after both.
    MatchmakingOverlay* overlay = new MatchmakingOverlay();
    explicit OverlayStage(const QString& look = "verde", bool reduced = false)
        : LobbyStage(QSizeF(640, 400)) {
        Motion::reduced = reduced;
        // The profile's "netizen" value is the player's own look, from which the colours of the
        // seats are worked out.
        welcome({{"perfil", QJsonObject{{"nombre", "Tester"}, {"netizen", look}}}});
        h.tree.add_child(overlay);
        overlay->set_size(QSizeF(640, 400));
        h.step();
    }
    // Sends one queue state and makes one step, so that checks right after it see the first frame
    // of whatever the state started. The count of those waiting goes in the status object.
    void search(int players, int waiting, bool online = true) {
        overlay->show_search(players, {{"jugadores", players}, {"esperando", waiting}}, online);
        h.step();
    }
};

} // namespace

class TestMatchmakingOverlay : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Motion::reduced = false; }
    void the_size_line_and_seats_follow_the_size_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("key");
        QTest::newRow("duel") << 2 << "PVP_QUEUE_SIZE";
        QTest::newRow("four") << 4 << "QUEUE_SIZE";
    }
    // A duel has a text of its own, while larger tables share one. Seats are counted from 0 here
    // but named from 1. Asking for a table of zero players is how the overlay is hidden, and that
    // must stop its clock as well.
    void the_size_line_and_seats_follow_the_size() {
        QFETCH(int, players);
        QFETCH(QString, key);
        OverlayStage stage;
        stage.search(players, 1);
        QVERIFY(stage.overlay->isVisible());
        QCOMPARE(stage.overlay->size_line()->text_key(), key);
        QCOMPARE(stage.overlay->seat_count(), players);
        QCOMPARE(stage.overlay->seat(0)->objectName(), QString("Lugar1"));
        stage.overlay->show_search(0, {}, true);
        QVERIFY(!stage.overlay->isVisible());
        QVERIFY(!stage.overlay->clock_running());
    }

    // The waiting count lights seats from the first one on, so going from 1 to 3 fills indexes 1
    // and 2. A seat pops when it fills for the first time in a search. If it empties and fills
    // again, it only changes its light.
    void seats_pop_only_the_first_time_they_fill() {
        OverlayStage stage;
        stage.search(4, 1);
        // Lets the first seat's pop finish, so that the later scales belong to the new seats.
        stage.h.advance(0.5);
        stage.search(4, 3);
        // Seats 2 and 3 start their pop; seat 4 stays empty.
        QVERIFY(stage.overlay->seat(1)->scale_xy().x() < 1.0);
        QVERIFY(stage.overlay->seat(2)->scale_xy().x() < 1.0);
        QVERIFY(!stage.overlay->seat_filled(3));
        QCOMPARE(stage.overlay->waiting_label()->text_key(), QString("QUEUE_WAITING"));
        stage.h.advance(0.5);
        QCOMPARE(stage.overlay->seat(2)->scale_xy(), QPointF(1, 1));
        stage.search(4, 2);
        QVERIFY(!stage.overlay->seat_filled(2));
        QCOMPARE(stage.overlay->seat(2)->scale_xy(), QPointF(1, 1)); // dimmed without a pop
        // The scale is read one step after the seat fills again. A second pop would show here as a
        // scale below 1, as it did for the first.
        stage.search(4, 3);
        QVERIFY(stage.overlay->seat_filled(2));
        QCOMPARE(stage.overlay->seat(2)->scale_xy(), QPointF(1, 1));
    }

    // Two players are waiting according to the status, but without a connection that count is not
    // shown: no seat is lit and the label is hidden. Cancelling has to remain possible.
    void offline_every_seat_is_dim_and_the_dot_yellow() {
        OverlayStage stage;
        stage.search(3, 2, false);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!stage.overlay->seat_filled(i));
        QVERIFY(!stage.overlay->waiting_label()->isVisible());
        QCOMPARE(stage.overlay->connection_line()->text_key(), QString("QUEUE_RECONNECTING"));
        QCOMPARE(stage.overlay->connection_dot()->theme_color("font_color"), Palette::YELLOW);
        QVERIFY(stage.overlay->cancel_button()->isVisible());
    }

    // The sound belongs to the change into the found state. A repeated call is silent, and a new
    // search leaves the state, so the next find plays again: the count goes 1, 1, 2.
    void the_found_state_plays_its_sound_once() {
        OverlayStage stage;
        QSignalSpy sounds(stage.overlay, &MatchmakingOverlay::sound_played);
        // On a hidden overlay it shows and plays.
        stage.overlay->show_found();
        QVERIFY(stage.overlay->isVisible());
        QCOMPARE(sounds.count(), 1);
        stage.overlay->show_found();
        QCOMPARE(sounds.count(), 1);
        stage.search(3, 1);
        QVERIFY(!stage.overlay->is_found());
        stage.overlay->show_found();
        QCOMPARE(sounds.count(), 2);
        QVERIFY(stage.overlay->radar()->found());
        QCOMPARE(stage.overlay->radar()->color(), MatchmakingOverlay::FOUND_COLOR);
        QCOMPARE(stage.overlay->title()->text_key(), QString("QUEUE_FOUND"));
        QCOMPARE(stage.overlay->size_line()->text_key(), QString("QUEUE_PREPARING"));
        // Only one player was waiting in the last search, yet a found match lights all three
        // seats.
        for (int i = 0; i < 3; ++i)
            QVERIFY(stage.overlay->seat_filled(i));
        QVERIFY(!stage.overlay->cancel_button()->isVisible());
        QVERIFY(!stage.overlay->clock_running());
    }

    void the_clock_counts_minutes_and_turns_the_tips() {
        OverlayStage stage;
        stage.search(3, 1);
        const int first = stage.overlay->tip();
        stage.h.advance(4.9, 0.1);
        QCOMPARE(stage.overlay->tip(), first);
        stage.h.advance(0.2, 0.1);
        // Tips are numbered from 1 to TIPS, so the remainder is taken before adding 1: tip 1 leads
        // to 2, and the last tip leads back to 1. The test works from whichever tip came first.
        QCOMPARE(stage.overlay->tip(), first % MatchmakingOverlay::TIPS + 1);
        QCOMPARE(stage.overlay->tip_label()->text_key(),
                 QString("LOADING_TIP_%1").arg(stage.overlay->tip()));
        // 5.1 s have been asked for already, so this brings the total to 299.05 s, or 4:59. The
        // extra 0.05 s keeps the reading away from the edge of a second. One more second crosses
        // into 5:00.
        stage.h.advance(299.0 - 5.1 + 0.05, 0.1);
        QCOMPARE(stage.overlay->clock_label()->text(), QString("4:59"));
        stage.h.advance(1.0, 0.1);
        QCOMPARE(stage.overlay->clock_label()->text(), QString("5:00"));
        // Hidden and shown again, it starts over.
        stage.overlay->show_search(0, {}, true);
        stage.search(3, 1);
        QCOMPARE(stage.overlay->clock_label()->text(), QString("0:00"));
    }

    // The own look takes the first seat and the others follow without repeating it. The looks are
    // set for empty seats too, since nobody is waiting here.
    void seats_take_the_colours_after_the_own_look() {
        OverlayStage stage("azul");
        stage.search(4, 0);
        QStringList looks;
        for (int i = 0; i < 4; ++i)
            looks << stage.overlay->seat(i)->meta("aspecto").toString();
        QCOMPARE(looks, (QStringList{"azul", "verde", "rojo", "amarillo"}));
    }

    void under_reduced_motion_the_radar_stands_still() {
        OverlayStage stage("verde", true);
        stage.search(3, 0);
        // Seats 1 and 2 fill between the two searches, which would normally start a pop. Here the
        // scale must be 1 at once.
        stage.search(3, 2);
        QCOMPARE(stage.overlay->seat(1)->scale_xy(), QPointF(1, 1));
        stage.h.advance(1.0);
        QVERIFY(!stage.overlay->radar()->is_turning());
        QCOMPARE(stage.overlay->radar()->angle(), -M_PI / 2);
    }

    void the_radar_turns_while_searching_on_screen() {
        OverlayStage stage;
        stage.search(3, 0);
        const double before = stage.overlay->radar()->angle();
        stage.h.advance(0.5);
        QVERIFY(stage.overlay->radar()->is_turning());
        // More than half a radian in half a second. The absolute difference accepts a turn in
        // either direction.
        QVERIFY(std::abs(stage.overlay->radar()->angle() - before) > 0.5);
        stage.overlay->show_found();
        QVERIFY(!stage.overlay->radar()->is_turning());
        // The found picture has no sweep: the blips' light is gone.
        const QImage found = SearchRadar::paint(QSize(36, 36), MatchmakingOverlay::FOUND_COLOR,
                                                true, 0.7);
        const QImage searching = SearchRadar::paint(QSize(36, 36), MatchmakingOverlay::FOUND_COLOR,
                                                    false, 0.7);
        // Both pictures have the same size, colour and angle, so the found flag alone must account
        // for the difference.
        QVERIFY(found != searching);
    }
};

QTEST_MAIN(TestMatchmakingOverlay)
#include "tst_matchmaking_overlay.moc"
