/*
 * Checks a credits roll that scrolls by itself, driving it with simulated frames and input and
 * reading back where it stands. Stage puts one roll on a 640 by 360 screen and steps the scene in
 * frames of 1/60 s, so waits are counted in frames and not in real time. The tests compare two
 * values: offset(), the roll's own running figure, and the scroll container's position, which
 * stops at the end while offset() goes on. Language, effects and reduced motion are process-wide,
 * so initTestCase sets them once and a test that changes one puts it back.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "support/catalogues.h"
#include "support/scene_items.h"
#include "support/screen_stage.h"
#include "ui/components/credits_roll.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/touch_scroll.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
const QSize VIEW(640, 360);
constexpr double FRAME = 1.0 / 60;

// The constructor leaves the roll in the tree but still closed, after three frames to settle, so a
// test has to call open() itself before anything moves.
struct Stage : ScreenStage {
    CreditsRoll* roll = new CreditsRoll;
    Stage() : ScreenStage(VIEW) {
        screen->add_child(roll);
        enter(0);
        run(3);
    }
    void run(int frames, double dt = FRAME) { step(frames, dt); }
    // Rounds to whole frames, so 1.9 s is 114 steps. Cutting off the fraction could lose a frame
    // when the division lands just under a whole number.
    void run_for(double seconds) { run(int(std::lround(seconds / FRAME))); }
    double position() const { return roll->scroll()->scroll_v(); }
    // The furthest the column can scroll: its height less that of the window it shows through, or
    // 0 when it all fits.
    double end() const {
        return std::max(0.0, roll->column()->size().height() - roll->scroll()->size().height());
    }
};

} // namespace

class TstCreditsRoll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
        Motion::reduced = false;
    }

    void it_rises_on_the_frame_clock_and_starts_over() {
        Stage s;
        QVERIFY(!s.roll->isVisible());
        QVERIFY(!s.roll->is_processing());
        s.roll->open();
        s.run(2);
        QVERIFY(s.roll->is_processing());
        auto* top = s.roll->find<Control>("EspacioArriba");
        auto* bottom = s.roll->find<Control>("EspacioAbajo");
        QCOMPARE(top->size().height(), double(VIEW.height()));
        QCOMPARE(bottom->size().height(), double(VIEW.height()));
        // The view starts empty: the logo stands just below the bottom edge.
        QCOMPARE(s.position(), 0.0);
        s.run_for(1.0);
        // A second of frames is worth SPEED pixels. The pixel of slack takes in the fraction
        // dropped from the position and the two frames run earlier.
        QVERIFY2(std::abs(s.position() - CreditsRoll::SPEED) <= 1.0,
                 qPrintable(QString::number(s.position())));
        s.run_for(9.0);
        QVERIFY(std::abs(s.position() - 10 * CreditsRoll::SPEED) <= 1.0);
        QCOMPARE(s.position(), std::floor(s.position()));
        // To the end: it rests there two seconds' worth, then starts from the top.
        const double end = s.end();
        // With a window of 360, the two spacers alone give 360 + 360 - 360 = 360 px of travel, so
        // passing 720 means the content between them is taller than one more view.
        QVERIFY(end > 2 * VIEW.height());
        double highest = 0;
        int frames = 0;
        // offset() keeps growing past the end during the rest, so its first drop marks the
        // restart, and highest then holds the value of the frame before. The cap turns a roll that
        // does not restart into a failure instead of an endless loop.
        while (s.roll->offset() >= highest && frames < 20000) {
            highest = s.roll->offset();
            s.run(1);
            ++frames;
        }
        QVERIFY(frames < 20000);
        QVERIFY(highest > end + 2 * CreditsRoll::SPEED - 1);
        QCOMPARE(s.roll->offset(), 0.0);
        QCOMPARE(s.position(), 0.0);
        QVERIFY(s.roll->isVisible());
    }

    void a_touch_pauses_it_for_two_seconds_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("press") << "press";
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("drag with a button held") << "drag";
    }
    void a_touch_pauses_it_for_two_seconds() {
        QFETCH(QString, input);
        Stage s;
        s.roll->open();
        s.run_for(2.0);
        const QPointF at(320, 200);
        if (input == "press") {
            s.tree.feed_mouse(Qt::LeftButton, true, at);
            s.tree.feed_mouse(Qt::LeftButton, false, at);
        } else if (input == "wheel") {
            s.tree.feed_wheel(at, QPointF(0, -15));
        } else {
            s.tree.feed_mouse_motion(at, Qt::LeftButton);
        }
        // No frame is run between the input and this check, so the event itself has to set the
        // hold, at its full value.
        QCOMPARE(s.roll->hold(), CreditsRoll::HOLD_AFTER_TOUCH);
        // The player moves the roll by hand; it stays where it was left.
        s.roll->scroll()->set_scroll_v(300);
        // 1.9 s is still inside the hold. The 1.1 s that follow bring the total to 3.0 s, about
        // one second past it, hence a gain above 0 and below 1.2 times SPEED.
        s.run_for(1.9);
        QCOMPARE(s.position(), 300.0);
        QCOMPARE(s.roll->offset(), 300.0);
        s.run_for(1.1);
        QVERIFY(s.position() > 300.0);
        QVERIFY(s.position() < 300.0 + 1.2 * CreditsRoll::SPEED);
    }

    void a_fling_keeps_it_paused_until_it_stops_and_two_seconds_more() {
        Stage s;
        auto* touch = new TouchScroll;
        qint64 now = 0;
        // The touch reads its time from now, so the speed of the fling is fixed by the loop below:
        // six drags of 30 px upwards, 16 clock units apart.
        touch->set_clock([&now] { return now; });
        s.tree.add_child(touch);
        s.roll->open();
        s.run_for(1.0);
        using Kind = InputEvent::Kind;
        const QPointF from(320, 300), to(320, 120);
        s.tree.feed_touch(0, Kind::TouchDown, from);
        for (int i = 1; i <= 6; ++i) {
            now += 16;
            s.tree.feed_touch(0, Kind::TouchDrag, from + (to - from) * (i / 6.0));
        }
        s.tree.feed_touch(0, Kind::TouchUp, to);
        QVERIFY(touch->fling_speed() > 0);
        // The finger is up, yet the scroll still counts as dragged while the fling carries it; the
        // loop below waits for that to end.
        QVERIFY(TouchScroll::is_dragging(s.roll->scroll()));
        int frames = 0;
        // now stays at 96 from here on, so the fling has to run down on the frames.
        while (TouchScroll::is_dragging(s.roll->scroll()) && frames < 2000) {
            s.run(1);
            ++frames;
            // Renewed every frame of the fling (the last one may already count down).
            QVERIFY(s.roll->hold() >= CreditsRoll::HOLD_AFTER_TOUCH - 2.0 / 60 - 1e-9);
        }
        QVERIFY(frames > 1 && frames < 2000);
        const double left_at = s.position();
        // 1.9 s after the fling the hold still applies; 0.5 s more makes 2.4 s, enough for it to
        // have run out.
        s.run_for(1.9);
        QCOMPARE(s.position(), left_at);
        s.run_for(0.5);
        QVERIFY(s.position() > left_at);
    }

    void input_outside_the_roll_does_not_pause_it() {
        Stage s;
        s.roll->open();
        s.run(2);
        // The roll is hidden and the click lands where it would otherwise pause it, so what is
        // checked is that a roll out of sight ignores input.
        s.roll->hide();
        s.tree.feed_mouse(Qt::LeftButton, true, QPointF(320, 200));
        s.tree.feed_mouse(Qt::LeftButton, false, QPointF(320, 200));
        QCOMPARE(s.roll->hold(), 0.0);
    }

    void closing_stops_it_and_opening_starts_from_the_top() {
        Stage s;
        QSignalSpy closed(s.roll, &CreditsRoll::closed);
        s.roll->open();
        s.run_for(3.0);
        QVERIFY(s.position() > 0);
        auto* x = s.roll->find<Button>("CerrarCreditos");
        // The button's centre is mapped to scene coordinates because feed_mouse takes those. It
        // has to lie within 42 px of the top right corner.
        const QPointF at = x->mapToScene(x->local_rect().center());
        QVERIFY(at.x() > VIEW.width() - 42 && at.y() < 42);
        s.tree.feed_mouse(Qt::LeftButton, true, at);
        s.tree.feed_mouse(Qt::LeftButton, false, at);
        s.run(1);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!s.roll->isVisible());
        QVERIFY(!s.roll->is_processing());
        const double left_at = s.position();
        s.run_for(1.0);
        QCOMPARE(s.position(), left_at);
        s.roll->open();
        // No frame runs after open(), so the return to the top has to happen inside that call.
        // Closing alone left the position as it was.
        QCOMPARE(s.position(), 0.0);
        QCOMPARE(s.roll->offset(), 0.0);
    }

    void a_resize_keeps_the_spacers_as_high_as_the_roll() {
        Stage s;
        s.roll->open();
        s.run(2);
        s.screen->set_size(QSizeF(800, 480));
        s.run(3);
        QCOMPARE(s.roll->find<Control>("EspacioArriba")->size().height(), 480.0);
        QCOMPARE(s.roll->find<Control>("EspacioAbajo")->size().height(), 480.0);
    }

    void reduced_motion_shows_it_at_once_and_it_still_rolls() {
        Motion::reduced = true;
        Stage s;
        s.roll->open();
        s.run(1);
        QCOMPARE(s.roll->opacity(), 1.0);
        s.run_for(1.0);
        QVERIFY(s.position() >= CreditsRoll::SPEED - 1);
        // Put back before the second stage, which is the contrast: with motion on, the roll is
        // still less than half opaque after one frame.
        Motion::reduced = false;
        Stage t;
        t.roll->open();
        t.run(1);
        QVERIFY(t.roll->opacity() < 0.5);
    }

    void the_column_reads_the_blocks() {
        const auto es = catalogue("es"), en = catalogue("en");
        Stage s;
        QStringList keys, shown;
        for (Label* l : items_of<Label>(s.roll->column())) {
            // A label without a key holds literal text such as a name, so it goes into shown but
            // not into keys.
            if (!l->text_key().isEmpty())
                keys << l->text_key();
            shown << l->text();
        }
        for (const QString& key : keys)
            QVERIFY2(es.contains(key) && en.contains(key), qPrintable(key));
        for (const CreditsRoll::Block& block : CreditsRoll::SECTIONS()) {
            QVERIFY(keys.contains(block.heading));
            for (const QString& line : block.lines) {
                // A line with a bar joins a catalogue key to literal text: "ROLE|Names" has its
                // bar at 4, so left(4) is the key and mid(5) the text shown. Without a bar, the
                // CREDITS_ prefix tells a key from a name.
                const qsizetype bar = line.indexOf('|');
                if (bar > 0) {
                    QVERIFY(keys.contains(line.left(bar)));
                    QVERIFY(shown.contains(line.mid(bar + 1)));
                    QVERIFY(line.mid(bar + 1).split(CreditsRoll::NAME_SEPARATOR).size() >= 1);
                } else if (line.startsWith("CREDITS_")) {
                    QVERIFY(keys.contains(line));
                } else {
                    QVERIFY2(shown.contains(line), qPrintable(line)); // names as written
                }
            }
        }
        for (const char* key : {"CREDITS_TITLE", "CREDITS_THANK_YOU", "CREDITS_LOGO_SUBTITLE"})
            QVERIFY(keys.contains(key));
        // The people of a role stay as written in every language.
        Tr::instance().set_language("en");
        // The frame lets the labels take up the new language before they are read again. Their
        // number must not change, and Spanish is restored at the end for the tests that follow.
        s.run(1);
        QVERIFY(items_of<Label>(s.roll->column()).size() == shown.size());
        bool names_kept = false;
        for (Label* l : items_of<Label>(s.roll->column()))
            names_kept |= l->text() == QStringLiteral("Equipo de arte");
        QVERIFY(names_kept);
        Tr::instance().set_language("es");
    }

    void a_held_roll_shows_where_it_was_put() {
        Stage s;
        s.roll->open();
        s.run(20);
        s.snapshot("creditos_0");
        for (int shot = 1; shot <= 6; ++shot) {
            s.tree.feed_wheel(QPointF(320, 200), QPointF(0, 0)); // holds the roll still
            s.roll->scroll()->set_scroll_v(shot * 300.0);
            s.run(2);
            // Targets run from 300 to 1800. One beyond the end is cut to v_max(), so the smaller
            // of the two is expected.
            QCOMPARE(s.position(), std::min(shot * 300.0, s.roll->scroll()->v_max()));
            s.snapshot(QStringLiteral("creditos_%1").arg(shot));
        }
    }
};

QTEST_MAIN(TstCreditsRoll)
#include "tst_credits_roll.moc"
