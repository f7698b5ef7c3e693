/*
 * Checks three widgets of the card table: the deck's pile of card backs, the hint panel and the
 * turn timer. Each test builds its own SceneTree, adds the widget and reads its state, and several
 * grab the scene as an image to compare pixels with the expected geometry. Time passes through
 * steps(), which moves the tree's clock by hand, so animations and countdowns do not depend on
 * real time. The reduced-motion flag is shared by the process, and a guard object restores it.
 */
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/color_match.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/components/deck_view.h"
#include "ui/components/hint_panel.h"
#include "ui/components/pixel_glyphs.h"
#include "ui/components/turn_timer.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace engine;

namespace {
// Runs whole frames of 1/60 s. The sum of the steps can end a hair below the target, and the
// margin of 1e-9 keeps that from adding a frame: 0.1 s is 6 steps, not 7.
void steps(SceneTree& tree, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
        tree.clock()->step(1.0 / 60);
}

// Sets the flag for the life of a scope. The destructor restores the old value even when a failed
// check returns early from the test, so later tests aren't affected.
struct ReducedMotion {
    explicit ReducedMotion(bool on) : was(Motion::reduced) { Motion::reduced = on; }
    ~ReducedMotion() { Motion::reduced = was; }
    bool was;
};

} // namespace

class TstDeckWidgets : public QObject {
    Q_OBJECT
private slots:
    // The expected texts are Spanish. If the language can't be set, QtTest runs none of the tests.
    void initTestCase() { QVERIFY(Tr::instance().set_language("es")); }

    void deck_stacks_three_darkened_backs() {
        SceneTree tree;
        auto* deck = new DeckView("Mazo");
        deck->setPos(100, 40);
        tree.add_child(deck);
        deck->set_count(12);
        tree.flush();
        // The minimum size is read after the first flush. The second lets the children take their
        // places before their positions are checked.
        deck->set_size(deck->minimum_size());
        tree.flush();
        auto* pile = deck->find<Control>("Pila");
        // The 44 by 60 card plus the 4 px by which the rearmost back sticks out on the right and
        // at the bottom.
        QCOMPARE(pile->minimum_size(), QSizeF(48, 64));
        const float keep[] = {0.5f, 0.75f, 1.0f};
        // Back 0 is the rearmost, at (4, 4) and half brightness; back 1 lies at (2, 2) with three
        // quarters; back 2 is the top card, at (0, 0) and undimmed.
        for (int i = 0; i < 3; ++i) {
            auto* back = deck->find<TextureRect>(QStringLiteral("Dorso%1").arg(i));
            QVERIFY(back);
            QCOMPARE(back->pos(), QPointF((2 - i) * 2, (2 - i) * 2));
            QCOMPARE(back->size(), DeckView::CARD_SIZE);
            QCOMPARE(back->self_tint(), Tint(keep[i], keep[i], keep[i], 1.0f));
        }
        // The front back is the top card, in scene coordinates.
        const QRectF top = deck->top_rect();
        QCOMPARE(top.size(), DeckView::CARD_SIZE);
        QCOMPARE(top.topLeft(), pile->mapToScene(QPointF(0, 0)));
        QVERIFY(top.left() >= 100 && top.top() > 40);

        const QImage back(QStringLiteral(":/") + DeckView::BACK);
        QCOMPARE(back.size(), QSize(44, 60));
        const QImage shot = tree.grab(QSize(260, 160));
        // Front card pixel as painted; the rearmost peeks out at the bottom right, at half.
        const QPoint probe(20, 8);
        QVERIFY(near(shot.pixelColor(top.topLeft().toPoint() + probe), back.pixelColor(probe), 3));
        // Column 43 is the last of 44. Shifted by 4 it lands at x = 47 from the top card's corner,
        // while the top card ends at 43 and the middle one at 45, so the rear back alone is seen
        // there.
        const QPoint rear_probe(43, 30); // the rear back's right edge column, below nothing else
        const QColor rear = shot.pixelColor(top.topLeft().toPoint() + QPoint(4, 4) + rear_probe);
        const QColor src = back.pixelColor(rear_probe);
        // The tint multiplies the channels, so half of each source channel is expected, within 3
        // steps for rounding.
        QVERIFY2(near(rear,
                      QColor::fromRgbF(src.redF() * 0.5, src.greenF() * 0.5, src.blueF() * 0.5), 3),
                 qPrintable(rear.name() + " " + src.name()));
        snapshot("deck_view", shot.copy(90, 30, 90, 110), 4);
    }

    void deck_count_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero still writes the line") << 0 << "0 CARTAS";
        QTest::newRow("twelve") << 12 << "12 CARTAS";
    }
    void deck_count() {
        QFETCH(int, count);
        QFETCH(QString, text);
        SceneTree tree;
        auto* deck = new DeckView;
        tree.add_child(deck);
        deck->set_count(count);
        auto* label = deck->find<Label>("Cantidad");
        // The visible lines are joined because the label may wrap; the text is what counts, not
        // where it breaks.
        QCOMPARE(label->visible_lines().join(' '), text);
        // The pile has three backs whatever the count, even at 0.
        QCOMPARE(deck->find<Control>("Pila")->childItems().size(), 3);
        QCOMPARE(deck->find<Label>("Titulo")->text(), QString("Mazo"));
    }

    void hint_panel_shows_or_hides_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("text_shown");
        QTest::addColumn<bool>("picture_shown");
        // A picture that exists in the resources. The deck's card back serves here so that the
        // test needs no image of its own.
        const QString real = QStringLiteral(":/") + DeckView::BACK;
        QTest::newRow("nothing") << ""
                                 << "" << false << false << false;
        QTest::newRow("a path to no resource") << ""
                                               << ":/assets/no_hay.png" << false << false << false;
        QTest::newRow("text with a missing picture")
            << "Revisa el remitente"
            << ":/assets/no_hay.png" << true << true << false;
        QTest::newRow("picture alone") << "" << real << true << false << true;
        QTest::newRow("text and picture") << "Mira esto" << real << true << true << true;
    }
    void hint_panel_shows_or_hides() {
        QFETCH(QString, text);
        QFETCH(QString, picture);
        QFETCH(bool, shown);
        QFETCH(bool, text_shown);
        QFETCH(bool, picture_shown);
        SceneTree tree;
        auto* panel = new HintPanel;
        tree.add_child(panel);
        QVERIFY(!panel->isVisible());
        panel->show_hint(text, picture);
        QCOMPARE(panel->isVisible(), shown);
        // A hidden panel has nothing more to check; the state of its parts is left open.
        if (!shown)
            return;
        // Visibility is asked relative to the panel, so the answer is about the part itself and
        // not about the items above it.
        QCOMPARE(panel->find<Control>("TextoPista")->isVisibleTo(panel), text_shown);
        QCOMPARE(panel->find<Control>("ImagenPista")->isVisibleTo(panel), picture_shown);
        if (text_shown)
            QCOMPARE(panel->find<Label>("TextoPista")->text(), text);
        QCOMPARE(panel->mouse_filter(), Control::MouseFilter::Ignore);
    }

    void hint_panel_takes_no_local_files() {
        QTemporaryDir dir;
        const QString file = dir.filePath("pista.png");
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(Qt::red);
        // The file is a valid image that really exists. The panel therefore turns it down because
        // of where it lies, not because it fails to load.
        QVERIFY(img.save(file));
        SceneTree tree;
        auto* panel = new HintPanel;
        tree.add_child(panel);
        panel->show_hint("", file);
        QVERIFY(!panel->isVisible());
        panel->show_hint("texto", file);
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->find<Control>("ImagenPista")->isVisibleTo(panel));
    }

    void hint_panel_pops() {
        SceneTree tree;
        auto* panel = new HintPanel;
        tree.add_child(panel);
        panel->show_hint("Una pista");
        // show_hint() sets the starting scale itself, before a frame has run.
        QCOMPARE(panel->scale_xy(), QPointF(0.8, 0.8));
        steps(tree, 0.1);
        QVERIFY(panel->scale_xy().x() > 0.8);
        // 0.3 s in all, by which time the pop has ended at exactly full size.
        steps(tree, 0.2);
        QCOMPARE(panel->scale_xy(), QPointF(1, 1));

        // With the guard in place, a single frame is enough for the panel to stand at full size.
        ReducedMotion reduced(true);
        panel->show_hint("Otra");
        steps(tree, 1.0 / 60);
        QCOMPARE(panel->scale_xy(), QPointF(1, 1));
    }

    void renders_hint_panel() {
        use_snapshot_dir();
        SceneTree tree;
        auto* root = new Control;
        root->set_size(QSizeF(220, 200));
        tree.add_child(root);
        auto* panel = new HintPanel;
        // Both sides hang from the right edge: 220 - 208 = 12 and 220 - 8 = 212, so the panel is
        // 200 px wide. Top and bottom are both 8, which leaves the height to its content.
        panel->set_anchors(1, 0, 1, 0);
        panel->set_offsets(-208, 8, -8, 8);
        root->add_child(panel);
        panel->show_hint("Desconfía de los adjuntos que no esperabas, aunque parezcan de un amigo.",
                         QStringLiteral(":/") + DeckView::BACK);
        // Longer than the 0.3 s checked in hint_panel_pops, so the picture shows the panel at full
        // size.
        steps(tree, 0.5);
        snapshot("hint_panel", tree, QSize(220, 200), 3);
    }

    // Input is held between 0 and 30, and a value that is not a number counts as 0. The digits
    // round up, and the ring follows them: 9.4 lights 10/30 and not 9.4/30. Red follows the exact
    // time, so 9.4 is red while 10.0 is not, though both show 10.
    void timer_sync_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("red");
        QTest::addColumn<double>("lit_share");
        QTest::newRow("over the turn") << 45.0 << 30 << false << 1.0;
        QTest::newRow("negative") << -3.0 << 0 << true << 0.0;
        QTest::newRow("9.4 shows 10 in red") << 9.4 << 10 << true << 10.0 / 30;
        QTest::newRow("exact 10 is not red") << 10.0 << 10 << false << 10.0 / 30;
        QTest::newRow("half") << 15.0 << 15 << false << 0.5;
        QTest::newRow("not a number") << std::nan("") << 0 << true << 0.0;
    }
    void timer_sync() {
        QFETCH(double, seconds);
        QFETCH(int, left);
        QFETCH(bool, red);
        QFETCH(double, lit_share);
        SceneTree tree;
        auto* timer = new TurnTimer;
        timer->set_size(QSizeF(56, 56));
        tree.add_child(timer);
        timer->sync(seconds);
        QCOMPARE(timer->seconds_left(), left);
        const QImage shot = tree.grab(QSize(56, 56));
        const QColor on = red ? Palette::RED : Palette::NEON_CYAN;
        int lit = 0;
        const auto& ring = timer->shape(56).ring;
        // Makes sure the loop below has enough pixels to mean something; an empty ring would pass
        // it unnoticed.
        QVERIFY(ring.size() > 150);
        for (const TurnTimer::RingPixel& px : ring) {
            const bool is_lit = shot.pixelColor(px.at) == on;
            // turn runs from 0 up to but not including 1, so with a strict comparison a share of 0
            // lights nothing and a share of 1 lights the whole ring.
            QCOMPARE(is_lit, px.turn < lit_share);
            lit += is_lit;
        }
        if (lit_share == 0.5) {
            // From the top clockwise to the bottom: the right half.
            for (const TurnTimer::RingPixel& px : ring)
                QCOMPARE(shot.pixelColor(px.at) == on, px.at.x() >= 28);
        }
        // Digits at scale 2, their box centred with its corner floored.
        const QString digits = QString::number(left);
        // Glyphs are 5 by 7 cells of 2 px with 2 px between them. "30" is 2 * 10 + 2 = 22 px wide,
        // which puts its corner at (17, 21); a lone "0" is 10 px wide and starts at (23, 21).
        const int w = digits.size() * 5 * 2 + (digits.size() - 1) * 2;
        const QPoint corner((56 - w) / 2, (56 - 14) / 2);
        const PixelGlyphs::Glyph first = PixelGlyphs::GLYPHS().value(digits[0]);
        // Reads one pixel from each 2 by 2 block in the top row of the first digit and compares it
        // with the glyph's own cell, so both position and scale have to be right.
        for (int col = 0; col < 5; ++col)
            QCOMPARE(shot.pixelColor(corner + QPoint(col * 2 + 1, 1)) == on, first.lit(col, 0));
    }

    void timer_sizes_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("30 px at scale 1") << 30 << true;
        QTest::newRow("12 px is the least") << 12 << true;
        QTest::newRow("11 px draws nothing") << 11 << false;
    }
    void timer_sizes() {
        QFETCH(int, side);
        QFETCH(bool, drawn);
        SceneTree tree;
        auto* timer = new TurnTimer;
        // The spare 6 px of height leave a margin of 3 above and below the square.
        timer->set_size(QSizeF(side, side + 6)); // the square is centred vertically
        tree.add_child(timer);
        const QImage shot = tree.grab(QSize(side, side + 6));
        int painted = 0;
        // The timer is the tree's one item, so a pixel that is not black was painted by it.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                painted += shot.pixelColor(x, y) != QColor(Qt::black);
        QCOMPARE(painted > 0, drawn);
        if (side == 30) {
            // "30" at scale 1: 11 × 7 px at (9, 3 + 11).
            QCOMPARE(shot.pixelColor(9 + 1, 3 + 11), Palette::NEON_CYAN);
            // The row just above the digit has to be free of its colour, which fixes the vertical
            // position. (30 - 7) / 2 is 11.5, cut to 11.
            QVERIFY(shot.pixelColor(9 + 1, 3 + 10) != Palette::NEON_CYAN);
            QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black)); // above the square
        }
    }

    void timer_counts_down_on_frames() {
        SceneTree tree;
        auto* timer = new TurnTimer;
        timer->set_size(QSizeF(40, 40));
        tree.add_child(timer);
        QCOMPARE(timer->seconds_left(), 30);
        const int before = timer->redraws();
        // 63 frames bring 30 s down to 28.95, which rounds up to 29. Stopping at exactly 1 s would
        // leave the result to rounding in the sum of the steps.
        steps(tree, 1.05);
        QCOMPARE(timer->seconds_left(), 29);
        QCOMPARE(timer->redraws() - before, 1); // once per whole second, not per frame
        timer->sync(0.5);
        // Runs 0.5 s past the end, so the countdown has to stop at 0 and not go negative.
        steps(tree, 1.0);
        QCOMPARE(timer->seconds(), 0.0);
        QCOMPARE(timer->seconds_left(), 0);
        // A clock with processing off stays where it is.
        auto* still = new TurnTimer;
        still->set_process(false);
        tree.add_child(still);
        steps(tree, 2.0);
        QCOMPARE(still->seconds_left(), 30);
    }

    void timer_shape_is_cached() {
        TurnTimer timer;
        const TurnTimer::Shape* a = &timer.shape(56);
        // The addresses are compared: asking again for the same side must return the stored shape.
        // build_shape() makes a new one, and that has to agree in size.
        QCOMPARE(&timer.shape(56), a);
        QCOMPARE(a->side, 56);
        const TurnTimer::Shape fresh = TurnTimer::build_shape(56);
        QCOMPARE(fresh.ring.size(), a->ring.size());
        // Every ring pixel is inside the radius and within two steps of the outside.
        for (const auto& px : fresh.ring) {
            // Measured from the pixel's centre, hence the 0.5, to the middle of the 56 px square.
            // The radius is 28 - 2 = 26.
            const double d = std::hypot(px.at.x() + 0.5 - 28, px.at.y() + 0.5 - 28);
            QVERIFY(d <= 26.0 && d > 23.0);
            QVERIFY(px.turn >= 0.0 && px.turn < 1.0);
        }
        // The disc's runs cover the radius + 1 circle, row by row.
        int covered = 0;
        for (const auto& run : fresh.disc)
            covered += run.length;
        // The area of a circle of radius 27 is about 2290 px. The margin of 60 allows for the
        // stepped edge.
        QVERIFY(std::abs(covered - M_PI * 27 * 27) < 60);
    }

    void renders_turn_timer() {
        use_snapshot_dir();
        SceneTree tree;
        const double values[] = {30, 22.5, 15, 9.4, 3, 0};
        for (int i = 0; i < 6; ++i) {
            auto* t = new TurnTimer;
            // Columns are 60 px apart. The small timer is centred under the large one, 4 + (56 -
            // 30) / 2 = 17, and the last column ends at 360, leaving 4 px of the 364.
            t->set_rect(QRectF(4 + i * 60, 4, 56, 56));
            tree.add_child(t);
            t->sync(values[i]);
            auto* small = new TurnTimer;
            small->set_rect(QRectF(17 + i * 60, 64, 30, 30));
            tree.add_child(small);
            small->sync(values[i]);
        }
        snapshot("turn_timer", tree, QSize(364, 98), 3);
    }
};

QTEST_MAIN(TstDeckWidgets)
#include "tst_deck_widgets.moc"
