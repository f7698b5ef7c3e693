/*
 * Exercises the small interface controls and helpers one by one: taps, badge, spinner, enlarged
 * touch area, safe margins, marquee and clipboard buttons. Most tests build a SceneTree, feed it
 * mouse events or emit signals directly, and move time on by hand through step(), so animation
 * checks do not wait on real time. Platform answers come from one shared fake that the helpers
 * read and write, and Motion::reduced is a global switch; init() puts back the values the tests
 * rely on. Drawing is checked pixel by pixel in small images, and some of these images are also
 * passed to snapshot().
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/platform_services.h"
#include "engine/scene_tree.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/components/clipboard_buttons.h"
#include "ui/components/count_badge.h"
#include "ui/components/safe_area.h"
#include "ui/components/spinner.h"
#include "ui/components/touch_button.h"
#include "ui/kit/crisp_text.h"
#include "ui/kit/marquee_label.h"
#include "ui/kit/tap.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
// A 100 px square in a tree of its own that counts its taps.
struct TapArea {
    // The constructor's lambda captures this, so a TapArea has to stay where it was built; a copy
    // or a move would leave the handler counting into the old object.
    SceneTree tree;
    Control* area = new Control("Area");
    int count = 0;
    TapArea() {
        area->set_rect(QRectF(0, 0, 100, 100));
        tree.add_child(area);
        Tap::connect_tap(area, [this] { ++count; });
    }
};

// Answers platform queries from plain public fields, so a test sets up a device by assigning to
// them. Clipboard writes land in clip, where a test can put text beforehand and read the result
// afterwards.
class FakePlatform : public PlatformServices {
public:
    QString name = QStringLiteral("linux");
    QSize screen{1920, 1080};
    QRect safe{0, 0, 1920, 1080};
    QString clip;
    int clip_writes = 0;
    QString platform() const override { return name; }
    QSize screen_size() const override { return screen; }
    QRect display_safe_area() const override { return safe; }
    QString clipboard_text() const override { return clip; }
    void set_clipboard_text(const QString& text) override {
        clip = text;
        ++clip_writes;
    }
};

// Draws one control on its own (its _draw only) into a transparent image.
QImage paint_control(Control* c) {
    // The image takes its dimensions from the control's current size, so the control must have
    // been sized before this is called.
    QImage img(c->size().toSize(), QImage::Format_RGBA8888);
    // A new QImage holds undefined pixels; without this fill the checks for alpha 0 would read
    // garbage.
    img.fill(Qt::transparent);
    QPainter p(&img);
    c->paint(&p, nullptr, nullptr);
    return img;
}

// Advances the tree's clock in fixed 1/60 s frames: 0.25 s is 15 frames and 1.4 s is 84. Rounding
// instead of truncating keeps a product that lands just below a whole number from losing a frame.
void step(SceneTree& tree, double seconds) {
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i)
        tree.clock()->step(1.0 / 60);
}
} // namespace

// The private slots are the tests. A slot ending in _data fills the table for the slot of the same
// name, which then runs once for each row.
class TstSmallControls : public QObject {
    Q_OBJECT
    FakePlatform _fake;

private slots:
    // Installs a pointer to the member _fake, so every test shares that one object. The language
    // is fixed here too, which keeps translated texts the same whatever the machine's locale is.
    void initTestCase() {
        Tr::instance().set_language("es");
        PlatformServices::install(&_fake);
    }
    // Takes the pointer to _fake out again while the member still exists, so none is left behind
    // once this object is destroyed.
    void cleanupTestCase() { PlatformServices::install(nullptr); }
    // Runs before each test and before each data row. A test may therefore change the platform,
    // the screen, the clipboard or Motion::reduced without undoing it, even when a failed check
    // makes it return early.
    void init() {
        _fake.name = "linux";
        _fake.screen = QSize(1920, 1080);
        _fake.safe = QRect(0, 0, 1920, 1080);
        _fake.clip.clear();
        Motion::reduced = false;
    }

    void tap_needs_press_and_release_close_together_data() {
        QTest::addColumn<double>("moved");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("taps");
        QTest::newRow("still") << 0.0 << int(Qt::LeftButton) << 1;
        // The limit is inclusive: a move of 6 px still counts as a tap, while 6.5 px already makes
        // it a drag.
        QTest::newRow("6 px") << 6.0 << int(Qt::LeftButton) << 1;
        QTest::newRow("6.5 px is a drag") << 6.5 << int(Qt::LeftButton) << 0;
        QTest::newRow("right button") << 0.0 << int(Qt::RightButton) << 0;
    }
    void tap_needs_press_and_release_close_together() {
        QFETCH(double, moved);
        QFETCH(int, button);
        QFETCH(int, taps);
        TapArea t;
        SceneTree& tree = t.tree;
        Control* area = t.area;
        // A reference, not a copy: the handler raises t.count later, and the checks below must see
        // the new value.
        const int& count = t.count;
        const auto b = Qt::MouseButton(button);
        tree.feed_mouse(b, true, QPointF(40, 40));
        tree.feed_mouse_motion(QPointF(40 + moved, 40), b);
        tree.feed_mouse(b, false, QPointF(40 + moved, 40));
        QCOMPARE(count, taps);
        // Whatever way the gesture ended, as a tap, a drag or with the wrong button, no entry
        // under FROM_META may stay on the control, or it could leak into the next gesture.
        QVERIFY(!area->has_meta(Tap::FROM_META));
    }

    void tap_release_without_press_does_nothing() {
        TapArea t;
        SceneTree& tree = t.tree;
        Control* area = t.area;
        const int& count = t.count;
        InputEvent release;
        release.kind = InputEvent::Kind::MouseButton;
        release.button = Qt::LeftButton;
        release.pressed = false;
        // Emitting the signal directly hands the handler a bare release, with no press fed through
        // the tree first.
        emit area->gui_input(release);
        QCOMPARE(count, 0);
        // A second release after a tap finds no press either.
        tree.feed_mouse(Qt::LeftButton, true, QPointF(10, 10));
        tree.feed_mouse(Qt::LeftButton, false, QPointF(10, 10));
        // The count has to stay at 1: the finished tap must have used up its press, so this extra
        // release cannot pair with it again.
        emit area->gui_input(release);
        QCOMPARE(count, 1);
    }

    void count_badge_text_and_size_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        // Zero and negative counts give an empty text and hide the badge. The size is not compared
        // for such rows, so an invalid QSize() is enough.
        QTest::newRow("zero") << 0 << "" << QSize();
        QTest::newRow("negative") << -3 << "" << QSize();
        QTest::newRow("one") << 1 << "1" << QSize(11, 11);
        QTest::newRow("nine") << 9 << "9" << QSize(11, 11);
        // From 10 upwards the text stays at "9+", so 10 and 250 look the same. The second
        // character widens the badge from 11 to 15 px; the height stays 11.
        QTest::newRow("ten") << 10 << "9+" << QSize(15, 11);
        QTest::newRow("many") << 250 << "9+" << QSize(15, 11);
    }
    void count_badge_text_and_size() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        CountBadge badge;
        badge.set_count(5); // shown first, so that hiding is checked too
        badge.set_count(count);
        QCOMPARE(badge.text(), text);
        QCOMPARE(badge.isVisible(), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(badge.size().toSize(), size);
    }

    void count_badge_pixels() {
        CountBadge badge;
        // A count of 14 gives "9+" and so a 15 by 11 image, whose last pixel is (14, 10).
        badge.set_count(14);
        const QImage img = paint_control(&badge);
        snapshot("count_badge_9plus", img, 8);
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0); // corners stay empty
        QCOMPARE(img.pixelColor(14, 10).alpha(), 0);
        // The border is one pixel thick and skips the corner: (0, 0) is empty, (1, 0) and (0, 5)
        // are border, and (1, 1) is already fill. QColor::rgb() leaves alpha out, so these lines
        // compare colour only.
        QCOMPARE(img.pixelColor(1, 0).rgb(), badge.border_color().rgb());
        QCOMPARE(img.pixelColor(0, 5).rgb(), badge.border_color().rgb());
        QCOMPARE(img.pixelColor(1, 1).rgb(), Palette::NEON_MAGENTA.rgb());
        // "9": row 0 is 0E (columns 1-3 lit), so x 3 is fill and x 4 ink; "+" starts at x 9.
        QCOMPARE(img.pixelColor(3, 2).rgb(), Palette::NEON_MAGENTA.rgb());
        QCOMPARE(img.pixelColor(4, 2).rgb(), QColor(Qt::white).rgb());
        // The glyphs' row 0 lies at y 2, so y 5 is their row 3, where the bar crosses. At (10, 2),
        // above the bar, the fill shows through.
        QCOMPARE(img.pixelColor(10, 5).rgb(), QColor(Qt::white).rgb()); // the plus's bar
        QCOMPARE(img.pixelColor(10, 2).rgb(), Palette::NEON_MAGENTA.rgb());
        QVERIFY(badge.border_color().red() > Palette::NEON_MAGENTA.red());
    }

    void crisp_text_floor_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("shown");
        // Sizes under 10 are raised to 10, and sizes from 10 up pass unchanged: 6 and 9 become 10,
        // 18 stays 18.
        QTest::newRow("tiny") << 6 << 10;
        QTest::newRow("nine") << 9 << 10;
        QTest::newRow("floor") << 10 << 10;
        QTest::newRow("big") << 18 << 18;
    }
    void crisp_text_floor() {
        QFETCH(int, size);
        QFETCH(int, shown);
        QCOMPARE(CrispText::fit(size), shown);
    }

    void crisp_text_font_files_are_packaged() {
        CrispText::even_spacing();
        QCOMPARE(CrispText::FONT_FILES().size(), 2);
        for (const QString& f : CrispText::FONT_FILES())
            QVERIFY2(QFile::exists(f), qPrintable(f));
    }

    void spinner_under_reduced_motion_stands_still() {
        // Has to be set before the spinner is created and stepped; init() switches it off again
        // for the next test.
        Motion::reduced = true;
        SceneTree tree;
        auto* spinner = new Spinner;
        spinner->set_size(QSizeF(24, 24));
        tree.add_child(spinner);
        step(tree, 1.0);
        QCOMPARE(spinner->head(), 0.0);
        // With the head at dot 0 the tail lies behind it, wrapping round the ring: dots 7, 6 and 5
        // fade through 0.75, 0.5 and 0.25, and the others rest at 0.15.
        const double expected[8] = {1, 0.15, 0.15, 0.15, 0.15, 0.25, 0.5, 0.75};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(spinner->dot_alpha(i), expected[i]);
        // The 24 px square has its centre at (12, 12). A radius of 9 puts dot 0 at y 12 - 9 = 3
        // and dot 4, opposite it, at y 12 + 9 = 21, with nothing drawn in the middle.
        const QImage img = paint_control(spinner);
        snapshot("spinner_still", img, 8);
        // Radius 9, dot side 3: dot 0 centred at (12, 3), dot 4 at (12, 21).
        QCOMPARE(img.pixelColor(12, 3).rgb(), Palette::NEON_CYAN.rgb());
        QCOMPARE(img.pixelColor(12, 3).alpha(), 255);
        // An 8-bit alpha cannot hold 0.15 exactly (38 / 255 is about 0.149), hence the tolerance.
        QVERIFY(qAbs(img.pixelColor(12, 21).alphaF() - 0.15) < 0.02);
        QCOMPARE(img.pixelColor(12, 12).alpha(), 0);
    }

    void spinner_runs_clockwise_only_while_shown() {
        SceneTree tree;
        auto* spinner = new Spinner;
        spinner->set_size(QSizeF(24, 24));
        tree.add_child(spinner);
        step(tree, 0.25);
        // Only a range is checked, as the head moves by fractions between dots. Anywhere from 2 up
        // to 3, dot 2 is the bright one and dot 1, just behind it, has 0.75, which shows the
        // clockwise direction.
        QVERIFY(spinner->head() >= 2.0 && spinner->head() < 3.0);
        QCOMPARE(spinner->dot_alpha(2), 1.0);
        QCOMPARE(spinner->dot_alpha(1), 0.75);
        spinner->hide();
        // Hidden time must not move the head: after 0.5 s it has to equal this value exactly, and
        // it goes on from there when shown.
        const double head = spinner->head();
        step(tree, 0.5);
        QCOMPARE(spinner->head(), head);
        spinner->show();
        step(tree, 0.6); // wraps past 8
        QVERIFY(spinner->head() < 8.0);
    }

    void touch_button_grows_its_hit_area_data() {
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("outside");
        QTest::addColumn<bool>("hit");
        QTest::newRow("3 px out, margin 4") << 4.0 << 3.0 << true;
        QTest::newRow("5 px out, margin 4") << 4.0 << 5.0 << false;
        QTest::newRow("5 px out, margin 5") << 5.0 << 4.5 << true;
    }
    void touch_button_grows_its_hit_area() {
        QFETCH(double, margin);
        QFETCH(double, outside);
        QFETCH(bool, hit);
        SceneTree tree;
        auto* b = new TouchButton("x");
        QCOMPARE(b->touch_margin(), TouchButton::DEFAULT_MARGIN);
        b->set_touch_margin(margin);
        b->set_rect(QRectF(100, 100, 30, 20));
        tree.add_child(b);
        QSignalSpy spy(b, &Button::pressed);
        // The point lies left of the button at half its height, so only the horizontal margin
        // matters. With margin 4 the area begins at x 96: 3 px out gives x 97, a hit, and 5 px out
        // gives x 95, a miss.
        const QPointF at(100 - outside, 110);
        tree.feed_mouse(Qt::LeftButton, true, at);
        tree.feed_mouse(Qt::LeftButton, false, at);
        QCOMPARE(spy.count(), hit ? 1 : 0);
    }

    void safe_area_insets_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("safe");
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<double>("side");
        // The same cut-out as in the next row, but on a desktop platform, where the safe area is
        // ignored and the inset is 0.
        QTest::newRow("desktop") << "linux" << QSize(2400, 1080) << QRect(90, 0, 2310, 1080)
                                 << QSizeF(1200, 540) << 0.0;
        // Screen pixels are scaled to the viewport: 90 * 1200 / 2400 = 45. The right side has no
        // gap, since 90 + 2310 = 2400, yet it gets 45 too.
        QTest::newRow("left cut-out") << "android" << QSize(2400, 1080) << QRect(90, 0, 2310, 1080)
                                      << QSizeF(1200, 540) << 45.0;
        // Both sides take the larger gap, which keeps the content centred. Left is 30 and right is
        // 2400 - 2330 = 70, so each side gets 70 / 2 = 35.
        QTest::newRow("right is larger")
            << "ios" << QSize(2400, 1080) << QRect(30, 0, 2300, 1080) << QSizeF(1200, 540) << 35.0;
        // 91 / 2 = 45.5 goes up to 46, so the inset never falls short of the cut-out.
        QTest::newRow("rounded up") << "android" << QSize(2400, 1080) << QRect(91, 0, 2309, 1080)
                                    << QSizeF(1200, 540) << 46.0;
        // A screen width of 0 would otherwise be the divisor of the scale; the result is no inset
        // at all.
        QTest::newRow("no screen size")
            << "android" << QSize(0, 0) << QRect(90, 0, 10, 10) << QSizeF(1200, 540) << 0.0;
    }
    void safe_area_insets() {
        QFETCH(QString, platform);
        QFETCH(QSize, screen);
        QFETCH(QRect, safe);
        QFETCH(QSizeF, viewport);
        QFETCH(double, side);
        _fake.name = platform;
        _fake.screen = screen;
        _fake.safe = safe;
        QCOMPARE(SafeArea::insets_for(viewport), QMarginsF(side, 0, side, 0));
        // The inset counts twice, once for each side: with 45 a viewport of 1200 leaves 1110.
        QCOMPARE(SafeArea::usable_width(viewport), viewport.width() - 2 * side);
    }

    void safe_area_adds_insets_to_its_margins_and_follows_the_viewport() {
        _fake.name = "android";
        _fake.screen = QSize(2400, 1080);
        _fake.safe = QRect(90, 0, 2310, 1080);
        SceneTree tree;
        tree.setSceneRect(0, 0, 1200, 540);
        auto* area = new SafeArea;
        area->set_margins(10, 6, 12, 8);
        tree.add_child(area);
        // The inset of 45 is added to the left and right margins only: 10 + 45 = 55 and 12 + 45 =
        // 57. Top and bottom keep 6 and 8.
        QCOMPARE(area->margins(), QMarginsF(55, 6, 57, 8));
        // Doubling the scene doubles the inset to 90, giving 100 and 102. The sum must start from
        // the base margins each time; adding to the previous result would give 145 on the left.
        tree.setSceneRect(0, 0, 2400, 1080);
        QCOMPARE(area->margins(), QMarginsF(100, 6, 102, 8));
        QCOMPARE(area->base_margins(), QMarginsF(10, 6, 12, 8));
    }

    void marquee_scrolls_only_an_overflowing_text() {
        SceneTree tree;
        MarqueeLabel* m = MarqueeLabel::make("Un nombre bastante largo para la fila", 10);
        m->set_size(QSizeF(400, 14));
        tree.add_child(m);
        // A minimum width of 0 lets a container make the label narrower than its text, which is
        // what causes the overflow in the first place.
        QCOMPARE(m->minimum_size().width(), 0.0);
        QCOMPARE(m->overflow(), 0.0);
        QVERIFY(!m->is_scrolling());
        step(tree, 3.0);
        QCOMPARE(m->label->pos().x(), 0.0);

        const double text = m->label->text_width();
        // Makes the label at least 20 px too narrow, whatever width the font gives the text on
        // this machine. The steps below add up from here: 1.4, 1.9, 3.0, 4.2 and 4.7 s, so
        // changing one duration shifts all later checks.
        m->set_size(QSizeF(std::floor(text) - 20, 14));
        QVERIFY(m->is_scrolling());
        // While scrolling, the inner label is as wide as the whole text, rounded up so that its
        // last pixel is not cut; the outer control is the narrower window it slides behind.
        QCOMPARE(m->label->size().width(), std::ceil(text));
        step(tree, 1.4); // the first rest
        QCOMPARE(m->offset(), 0.0);
        step(tree, 0.5); // about seven steps of 1 px
        QVERIFY2(m->offset() >= 5 && m->offset() <= 8, qPrintable(QString::number(m->offset())));
        QCOMPARE(m->label->pos().x(), -std::floor(m->offset()));
        step(tree, 1.1); // reaches the end (about 20 px) and rests there
        QCOMPARE(m->offset(), m->overflow());
        // The direction turns on arrival, before the rest at the end is over, so -1 together with
        // a full offset means waiting to slide back.
        QCOMPARE(m->direction(), -1);
        step(tree, 1.2);
        QCOMPARE(m->offset(), m->overflow());
        step(tree, 0.5); // the rest is over: sliding back
        QVERIFY(m->offset() < m->overflow() - 3);

        m->set_size(QSizeF(400, 14)); // fits again: back to the start, timer stopped
        QVERIFY(!m->is_scrolling());
        QCOMPARE(m->offset(), 0.0);
        QCOMPARE(m->label->pos().x(), 0.0);
    }

    void marquee_under_reduced_motion_ends_with_an_ellipsis() {
        Motion::reduced = true;
        SceneTree tree;
        MarqueeLabel* m = MarqueeLabel::make("Un nombre bastante largo para la fila", 10);
        m->set_size(QSizeF(60, 14));
        tree.add_child(m);
        QVERIFY(!m->is_scrolling());
        // Without scrolling the inner label keeps the control's own 60 px, and this is what forces
        // the text to be shortened.
        QCOMPARE(m->label->size().width(), 60.0);
        const QStringList lines = m->label->visible_lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(QChar(0x2026)));
        step(tree, 3.0);
        QCOMPARE(m->offset(), 0.0);
    }

    void copy_button_puts_trimmed_text_on_the_clipboard_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("clipboard");
        // Outer blanks and the line break are trimmed before the text is written.
        QTest::newRow("code") << "  AB12C \n"
                              << "AB12C";
        // "antes" is what the clipboard holds beforehand, so expecting it means that nothing was
        // written.
        QTest::newRow("empty") << ""
                               << "antes";
        QTest::newRow("blank") << "   "
                               << "antes";
    }
    void copy_button_puts_trimmed_text_on_the_clipboard() {
        QFETCH(QString, source);
        QFETCH(QString, clipboard);
        _fake.clip = "antes";
        SceneTree tree;
        Button* b = ClipboardButtons::copy_button([source] { return source; });
        QCOMPARE(b->name(), QString("Copiar"));
        QVERIFY(b->focusPolicy() == Qt::NoFocus);
        tree.add_child(b);
        emit b->pressed();
        QCOMPARE(_fake.clip, clipboard);
        // A copy that wrote nothing must not claim success, so the label then keeps its normal
        // text throughout.
        const bool copied = clipboard != "antes";
        QCOMPARE(b->label()->text_key(), QString(copied ? "CLIPBOARD_COPIED" : "CLIPBOARD_COPY"));
        step(tree, 1.4);
        QCOMPARE(b->label()->text_key(), QString(copied ? "CLIPBOARD_COPIED" : "CLIPBOARD_COPY"));
        // 1.4 s and 0.2 s make 1.6 s, just past the 1.5 s for which "copied" is shown.
        step(tree, 0.2);
        QCOMPARE(b->label()->text_key(), QString("CLIPBOARD_COPY"));
        QCOMPARE(b->text(), Tr::t("CLIPBOARD_COPY"));
        if (!copied)
            return;
        emit b->pressed();
        step(tree, 1.0);
        emit b->pressed(); // a second copy keeps "copied" for its own 1.5 s
        // Now 2.0 s after the first press but only 1.0 s after the second. If the first press's
        // delay were still running, it would already have put the label back.
        step(tree, 1.0);
        QCOMPARE(b->label()->text_key(), QString("CLIPBOARD_COPIED"));
        step(tree, 0.6);
        QCOMPARE(b->label()->text_key(), QString("CLIPBOARD_COPY"));
    }

    void add_copy_wraps_a_target_outside_a_row() {
        SceneTree tree;
        auto* column = new VBoxContainer;
        column->set_alignment(BoxContainer::Align::Center);
        auto* before = new Label("antes");
        auto* code = new Label("XK3P9");
        // Gives the target non-default flags and the column a non-default setup, so the checks can
        // tell whether the new row takes them over.
        code->set_h_size_flags(Control::EXPAND_FILL);
        auto* after = new Label("despues");
        column->add_child(before);
        column->add_child(code);
        column->add_child(after);
        tree.add_child(column);
        Button* b = ClipboardButtons::add_copy(
            code, [] { return QString("XK3P9"); }, "CopiarCodigo");
        // The target sat at index 1, and the row made for it must stand in that same place,
        // between the two other labels. The cast gives null if something else is there, which the
        // next check catches.
        auto* row = qobject_cast<HBoxContainer*>(column->childItems().at(1)->toGraphicsObject());
        QVERIFY(row);
        QCOMPARE(row->name(), QString("FilaCopiarCodigo"));
        QCOMPARE(row->h_size_flags(), int(Control::EXPAND_FILL));
        QCOMPARE(row->alignment(), BoxContainer::Align::Center);
        QCOMPARE(row->childItems(), (QList<QGraphicsItem*>{code, b}));
        QCOMPARE(column->childItems().at(2), static_cast<QGraphicsItem*>(after));
        // The button follows its target's visibility in both directions, although only the target
        // is touched here.
        code->hide();
        QVERIFY(!b->isVisible());
        code->show();
        QVERIFY(b->isVisible());
    }

    void add_copy_goes_right_after_a_target_in_a_row() {
        auto* row = new HBoxContainer;
        auto* a = new Label("a");
        auto* code = new Label("ID");
        auto* z = new Label("z");
        row->add_child(a);
        row->add_child(code);
        row->add_child(z);
        // Hidden before add_copy() is called, so the button must read the target's present state
        // and cannot rely on a later change.
        code->hide();
        Button* b = ClipboardButtons::add_copy(code, [] { return QString("ID"); });
        QCOMPARE(row->childItems(), (QList<QGraphicsItem*>{a, code, b, z}));
        QVERIFY(!b->isVisible()); // hidden with its target from the start
        // This row never joins a tree, so the test deletes it; as a graphics item it deletes its
        // children with it, the button included.
        delete row;
    }

    void paste_cleans_and_cuts_the_clipboard_text_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("emitted");
        // All white space goes first, inside the text too, and the cut comes after: " ab c "
        // becomes "abc" and then "ab". Cutting first would leave just "a".
        QTest::newRow("cut to max") << " ab c " << 2 << "ab" << 1;
        // A maximum of 0 means no limit, not an empty field.
        QTest::newRow("no max") << "x y\tz" << 0 << "xyz" << 1;
        // When nothing is left after cleaning, the old text stays and no change is signalled.
        // "viejo" has five letters, so it fits the maximum of 5 in these rows.
        QTest::newRow("only spaces") << "   " << 5 << "viejo" << 0;
        QTest::newRow("empty") << "" << 5 << "viejo" << 0;
    }
    void paste_cleans_and_cuts_the_clipboard_text() {
        QFETCH(QString, clipboard);
        QFETCH(int, max);
        QFETCH(QString, field);
        QFETCH(int, emitted);
        _fake.clip = clipboard;
        auto* row = new HBoxContainer;
        auto* edit = new LineEdit("Codigo");
        edit->set_max_length(max);
        edit->set_text("viejo");
        auto* tail = new Label("fin");
        row->add_child(edit);
        row->add_child(tail);
        Button* b = ClipboardButtons::add_paste(edit);
        QCOMPARE(b->name(), QString("Pegar"));
        QCOMPARE(row->childItems(), (QList<QGraphicsItem*>{edit, b, tail}));
        // Created after set_text("viejo"), so only signals caused by the paste are counted.
        QSignalSpy spy(edit, &LineEdit::text_changed);
        emit b->pressed();
        QCOMPARE(edit->text(), field);
        QCOMPARE(spy.count(), emitted);
        if (emitted) {
            QCOMPARE(spy.at(0).at(0).toString(), field);
            // The caret must end up behind the pasted text, so that typing goes on from there.
            QCOMPARE(edit->caret_column(), int(field.size()));
        }
        delete row;
    }

    // Lays the controls out together and hands the picture to snapshot(), with no comparisons of
    // its own in this function.
    void renders_controls() {
        use_snapshot_dir();
        SceneTree tree;
        tree.setSceneRect(0, 0, 240, 90);
        auto* bg = new Control;
        auto* column = new VBoxContainer;
        column->set_rect(QRectF(6, 6, 228, 80));
        auto* row = new HBoxContainer;
        auto* code = new Label("XK3P9");
        code->set_font_size(10);
        row->add_child(code);
        column->add_child(row);
        tree.add_child(bg);
        tree.add_child(column);
        // The label is already in a row, so the button joins that row directly and no extra one is
        // made. The paste button below does the same beside its field.
        ClipboardButtons::add_copy(code, [] { return QString("XK3P9"); });
        auto* edit = new LineEdit;
        edit->set_custom_minimum_size(QSizeF(90, 22));
        auto* row2 = new HBoxContainer;
        row2->add_child(edit);
        column->add_child(row2);
        ClipboardButtons::add_paste(edit);
        auto* badge = new CountBadge;
        badge->set_count(3);
        auto* spinner = new Spinner;
        spinner->set_custom_minimum_size(QSizeF(24, 24));
        auto* row3 = new HBoxContainer;
        row3->add_child(badge);
        row3->add_child(spinner);
        MarqueeLabel* m = MarqueeLabel::make("Marquesina con un texto largo", 10);
        // The marquee asks for no width by itself, so this minimum reserves 90 px for it in the
        // row.
        m->set_custom_minimum_size(QSizeF(90, 14));
        row3->add_child(m);
        column->add_child(row3);
        // Runs 120 fixed frames before the grab, so the spinner and the marquee are caught after
        // the same amount of animation time on every run.
        step(tree, 2.0);
        QImage img = tree.grab(QSize(240, 90));
        snapshot("small_controls", img, 4);
    }
};

// The test class with Q_OBJECT is defined in a .cpp, so its generated meta-object code has to be
// included after it; that name must match this file's base name.
QTEST_MAIN(TstSmallControls)
#include "tst_small_controls.moc"
