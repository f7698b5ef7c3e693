/*
 * Drives one card view through its faces (malware, legendary, action, move and blank) and through
 * its effects: bonus badge, damage minus, aura and shine. Most tests make a Table, call a show
 * method, flush the tree so that layout and removals settle, and then read named child nodes or
 * grab pixels. Animations advance only when a test steps the tree's clock, so timings are exact
 * and nothing waits. Two globals are shared by all tests, the language and the reduced-motion
 * flag, and a test that changes one puts it back.
 */
#include "core/card_record.h"
#include "engine/box_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/icon_glyph.h"
#include "ui/components/card_points_line.h"
#include "ui/components/card_view.h"
#include "ui/motion.h"
#include "ui/palette.h"
#include "ui/text_floor.h"

#include <QDir>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QtTest>

using namespace engine;

namespace {
QJsonObject card(const QString& malware, const QString& vector, int valor,
                 const QString& legendary = {}) {
    QJsonObject r{{"malware", malware}, {"vector", vector}, {"valor", valor}};
    // An ordinary card carries no "legendaria" key at all, rather than an empty one.
    if (!legendary.isEmpty())
        r.insert("legendaria", legendary);
    return r;
}

// A card view in its own tree, sized before it is added and flushed once, so a test starts from a
// laid-out card. The accessors look nodes up by name on each call and keep no pointers, so they
// stay right when a new face replaces children.
struct Table {
    SceneTree tree;
    CardView* view = new CardView("Carta");
    explicit Table(QSizeF size = {60, 84}) {
        view->set_size(size);
        tree.add_child(view);
        tree.flush();
    }
    void step(double seconds) {
        // Runs whole frames of 1/60 s until the time is covered: 0.06 s takes 4 frames, which is
        // about 0.067 s. The small tolerance stops rounding in the sum from adding a frame when
        // the time is an exact multiple, such as 0.3 s with its 18 frames.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
            tree.clock()->step(1.0 / 60);
    }
    // Counts the row's child items as they are now. Each test that calls this flushes the tree
    // first, so stars of an earlier face are not counted.
    int stars() const { return view->find<HBoxContainer>("Estrellas")->childItems().size(); }
    int star_gap() const {
        return view->find<HBoxContainer>("Estrellas")->theme_constant("separation");
    }
    Label* title() const { return view->find<Label>("Titulo"); }
    CardPointsLine* points() const { return view->find<CardPointsLine>("Puntos"); }
    IconGlyph* vector() const { return view->find<IconGlyph>("Vector"); }
    IconGlyph* fallback() const { return view->find<IconGlyph>("Respaldo"); }
    Control* badge() const { return view->find<Control>("Bonus"); }
    bool shows(const char* name) const {
        // isVisibleTo() takes the parents between the node and the card into account, so a node
        // inside a hidden container counts as hidden even if its own flag is on.
        return view->find<Control>(QString::fromLatin1(name))->isVisibleTo(view);
    }
};

// Sets the global flag for one scope. A failed QVERIFY returns from the test early, and the
// destructor still restores the old value then, so the next test is not affected.
struct ReducedMotion {
    explicit ReducedMotion(bool on) : was(Motion::reduced) { Motion::reduced = on; }
    ~ReducedMotion() { Motion::reduced = was; }
    bool was;
};
} // namespace

class TstCardView : public QObject {
    Q_OBJECT
private slots:
    // Later tests compare literal Spanish texts such as "Roba carta". If the language can't be
    // set, QtTest skips the whole class instead of reporting each text as wrong.
    void initTestCase() { QVERIFY(Tr::instance().set_language("es")); }

    void stars_for_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stars");
        QTest::newRow("7") << 7 << 4;
        QTest::newRow("5") << 5 << 3;
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("3") << 3 << 1;
        // The steps are exact values, not ranges: 6 lies between 5 and 7 but gets 1 star, not 3.
        QTest::newRow("6 is no step") << 6 << 1;
        QTest::newRow("0") << 0 << 1;
    }
    void stars_for() {
        QFETCH(int, value);
        QFETCH(int, stars);
        QCOMPARE(CardView::stars_for(value), stars);
        Table t;
        t.view->show_card(card("Gusano", "Red", value));
        t.tree.flush();
        QCOMPARE(t.stars(), stars);
    }

    // Two kinds of line break are covered. "RANSOM\nWARE" has its break in the text itself, while
    // "WEB SKIMMER" keeps a plain space and is wrapped by the label, so text and number of lines
    // are checked apart.
    void titles_data() {
        QTest::addColumn<QString>("malware");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::newRow("fixed break") << "Ransomware"
                                     << "RANSOM\nWARE" << 2;
        QTest::newRow("one word") << "Rootkit"
                                  << "ROOTKIT" << 1;
        QTest::newRow("wraps at its space") << "Web Skimmer"
                                            << "WEB SKIMMER" << 2;
        QTest::newRow("keylogger") << "Keylogger"
                                   << "KEY\nLOGGER" << 2;
    }
    void titles() {
        QFETCH(QString, malware);
        QFETCH(QString, title);
        QFETCH(int, lines);
        QCOMPARE(CardView::display_name(malware), title);
        Table t;
        t.view->show_card(card(malware, "Web", 4));
        t.tree.flush();
        QCOMPARE(t.title()->text(), title);
        QCOMPARE(t.title()->visible_lines().size(), lines);
    }

    // The width sets the size to start from: 9 from 59 px, 8 from 52 to 58 px, 7 at 51 px. A long
    // name then steps down until it fits, so at 60 px "Virus" stays at 9 while
    // "Man-in-the-Browser" ends at 7. The rows on both sides of 52 and 59 pin the limits.
    void title_size_is_fitted_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("malware");
        QTest::addColumn<int>("size");
        QTest::newRow("59 px starts at 9") << 59.0 << "Virus" << 9;
        QTest::newRow("70 px is capped at 9") << 70.0 << "Virus" << 9;
        QTest::newRow("58 px starts at 8") << 58.0 << "Virus" << 8;
        QTest::newRow("52 px starts at 8") << 52.0 << "Virus" << 8;
        QTest::newRow("51 px starts at 7") << 51.0 << "Virus" << 7;
        QTest::newRow("a word too long even at 7") << 60.0 << "Supercalifragilistico" << 6;
        QTest::newRow("hyphens break a long name") << 60.0 << "Man-in-the-Browser" << 7;
        QTest::newRow("a phone's hand: three lines") << 52.0 << "Man-in-the-Browser" << 7;
        QTest::newRow("a small phone's hand") << 47.0 << "Man-in-the-Browser" << 7;
        QTest::newRow("too small for a third line") << 40.0 << "Man-in-the-Browser" << 6;
    }
    void title_size_is_fitted() {
        QFETCH(double, width);
        QFETCH(QString, malware);
        QFETCH(int, size);
        Table t(QSizeF(width, 84));
        t.view->show_card(card(malware, "Red", 5));
        // Read before any flush: show_card() has to pick the size itself, without waiting for a
        // layout pass.
        QCOMPARE(t.title()->font_size(), size);
        // Every word of the chosen size fits the band's room on its own.
        // Every line of the chosen size fits the band's room, none cut off.
        if (size >= CardView::TITLE_MIN) {
            // Sizes under TITLE_MIN are the last resort for names that don't fit, so the checks on
            // lines hold only from that size up. Wrapped lines and metrics are read after the
            // flush, when the label has its final width.
            t.tree.flush();
            const QFontMetricsF fm(t.title()->theme_qfont());
            const QStringList lines = t.title()->visible_lines();
            // A third line only where two would need letters under the smallest size.
            QVERIFY(lines.size() <= CardView::TITLE_LINES_SMALL);
            if (lines.size() > CardView::TITLE_LINES)
                QCOMPARE(size, CardView::TITLE_MIN);
            // Gluing the lines together again shows that no letter was lost. Spaces are taken out
            // on both sides because wrapping swallows the one at a break; hyphens stay, since they
            // end a line.
            QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')),
                     malware.toUpper().remove(QLatin1Char(' ')));
            for (const QString& line : lines)
                QVERIFY2(fm.horizontalAdvance(line) <= width - 2 * CardView::SIDE - 2,
                         qPrintable(line));
        }
    }

    // Room is what is left for the stars: the sides take 8 px and the vector icon another 10, so
    // 60 px leaves 42 and a legendary of 40 px leaves 32. Four stars have three gaps, so a gap of
    // -1 saves 3 px. That is why 44 px with the icon and 34 px without it, both with 26 px of
    // room, give the same result.
    void star_gap_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("legendary");
        QTest::addColumn<int>("gap");
        QTest::newRow("60 px, icon: 42 px room") << 60.0 << false << 0;
        QTest::newRow("44 px, icon: 26 px room") << 44.0 << false << -1;
        QTest::newRow("30 px: 12 px room, never under -3") << 30.0 << false << -3;
        QTest::newRow("40 px legendary: no icon, 32 px room") << 40.0 << true << 0;
        QTest::newRow("34 px legendary: 26 px room") << 34.0 << true << -1;
    }
    void star_gap() {
        QFETCH(double, width);
        QFETCH(bool, legendary);
        QFETCH(int, gap);
        Table t(QSizeF(width, 84));
        t.view->show_card(card("Stuxnet", "USB", 7, legendary ? "Loader" : QString()));
        t.tree.flush();
        QCOMPARE(t.stars(), 4);
        QCOMPARE(t.star_gap(), gap);
        // Showing a new face in the same frame counts only the new stars.
        t.view->show_card(card("Gusano", "Red", 3));
        // There is no flush since the new face, so the four old stars may still await removal.
        // Counting them would keep the gap negative; the single new star needs none.
        QCOMPARE(t.star_gap(), 0);
    }

    void malware_face() {
        Table t;
        // show_card() takes a CardRecord as well as JSON. The name is one without a picture, which
        // brings up the fallback figure.
        t.view->show_card(CardRecord{"Malware sin dibujo", "Red", 5});
        t.tree.flush();
        const QColor green = Palette::vector_color("Red");
        QCOMPARE(t.view->frame_color(), green);
        QVERIFY(t.shows("Vector"));
        QCOMPARE(t.vector()->icon(), Palette::vector_icon("Red"));
        QCOMPARE(t.vector()->color(), Palette::lightened(green, 0.35));
        QCOMPARE(t.fallback()->color(), Palette::lightened(green, 0.15));
        QCOMPARE(t.fallback()->icon(), QString("capucha"));
        QVERIFY(t.shows("Respaldo"));
        QVERIFY(!t.shows("Ilustracion"));
        QCOMPARE(t.points()->text(), QString("5 PTS"));
        QVERIFY(!t.view->shows_minus());
        QVERIFY(!t.view->aura_pulsing());
        QCOMPARE(t.view->mouse_filter(), Control::MouseFilter::Ignore);
        QVERIFY(t.view->inherits("CardView"));
        // The frame is drawn multiplied by the colour: its bright bevel shows the colour.
        const QImage shot = t.tree.grab(QSize(60, 84));
        // Halfway along the top edge and one pixel down is the bevel. Multiplying a nearly white
        // pixel by a colour gives that colour back, so the vector's green can be read straight
        // from the image, within 2 for rounding.
        const QColor bevel = shot.pixelColor(30, 1);
        QVERIFY2(std::abs(bevel.green() - green.green()) <= 2 &&
                     std::abs(bevel.red() - green.red()) <= 2,
                 qPrintable(bevel.name()));
    }

    void legendary_face() {
        Table t;
        t.view->show_card(card("Loader", "", 9, "Loader"));
        t.tree.flush();
        QCOMPARE(t.view->frame_color(), Palette::GOLD);
        QVERIFY(!t.shows("Vector"));
        // 9 is not among the steps in stars_for_data, yet the legendary face shows the full four
        // stars.
        QCOMPARE(t.stars(), 4);
        QVERIFY(t.view->aura_pulsing());
        QCOMPARE(t.points()->text(), QString("9 PTS"));
        // An ordinary card never switches the aura off by itself.
        t.view->show_card(card("Gusano", "Red", 3));
        QVERIFY(t.view->aura_pulsing());
        t.view->show_card(QJsonObject{}); // nor does the blank card
        QVERIFY(t.view->aura_pulsing());
        // Only this call ends the aura here, so code that reuses a view for an ordinary card must
        // make it, or the legendary's glow carries on.
        t.view->set_aura(false);
        QVERIFY(!t.view->aura_pulsing());
        QCOMPARE(t.view->aura_alpha(), 0.0);
    }

    void blank_after_a_malware_card() {
        Table t;
        t.view->show_card(card("Gusano", "Red", 7));
        // The bonus is on when the blank arrives, so the test also shows that an empty record
        // clears the badge and the doubled points, not just the malware's own texts.
        t.view->set_bonus(true);
        t.view->show_card(QJsonObject{});
        t.tree.flush();
        QCOMPARE(t.stars(), 0);
        QVERIFY(t.points()->text().isEmpty());
        QVERIFY(t.title()->text().isEmpty());
        QVERIFY(!t.shows("Vector"));
        QVERIFY(!t.shows("Sello"));
        QCOMPARE(t.view->frame_color(), Palette::PANEL_LIGHT);
        QCOMPARE(t.fallback()->color(), Palette::PANEL_LIGHT);
        QVERIFY(!t.view->has_points());
        // Switching the bonus rewrites the points on a malware card. On a blank there are none to
        // write, and either switch must leave the line empty instead of printing a zero.
        t.view->set_bonus(false);
        QVERIFY(t.points()->text().isEmpty());
        t.view->set_bonus(true);
        QVERIFY(t.points()->text().isEmpty());
        // The frame is drawn darker than the blank colour.
        const QImage shot = t.tree.grab(QSize(60, 84));
        const QColor want = Palette::darkened(Palette::PANEL_LIGHT, 0.3);
        QVERIFY(std::abs(shot.pixelColor(30, 1).blue() - want.blue()) <= 2);
    }

    void bonus_doubles_and_pops_once() {
        Table t;
        t.view->show_card(card("Gusano", "Red", 7));
        t.view->set_bonus(true);
        QCOMPARE(t.points()->text(), QString("14 PTS"));
        QVERIFY(t.shows("Sello"));
        // The pop starts big and transparent in the same call, before any frame runs, so the badge
        // never flashes at its final size first.
        QCOMPARE(t.badge()->scale_xy(), QPointF(2.2, 2.2));
        QCOMPARE(t.badge()->opacity(), 0.0);
        // Four frames, about 0.067 s, land inside the pop: opacity has risen and scale has
        // dropped, but neither has arrived.
        t.step(0.06);
        QVERIFY(t.badge()->opacity() > 0.2 && t.badge()->opacity() < 1.0);
        QVERIFY(t.badge()->scale_xy().x() < 2.2);
        // Another 15 frames make about 0.32 s in all, by which time the pop must be over, at
        // exactly full size and opacity.
        t.step(0.25);
        QCOMPARE(t.badge()->scale_xy(), QPointF(1, 1));
        QCOMPARE(t.badge()->opacity(), 1.0);
        // A second call only rewrites the points.
        t.view->set_bonus(true);
        QCOMPARE(t.badge()->scale_xy(), QPointF(1, 1));
        t.view->set_bonus(false);
        QCOMPARE(t.points()->text(), QString("7 PTS"));
        QVERIFY(!t.shows("Sello"));
        // The badge overhangs the corner, 14 px from the inner right edge and at least 6 px
        // above, its lower edge above the title's text so that no letter hides under it.
        const QPointF at = t.badge()->mapToItem(t.view, QPointF());
        QCOMPARE(at.x(), double(60 - CardView::SIDE - 14));
        // The limit works out at -1, so the badge starts above the card's own top edge.
        QVERIFY(at.y() <= 5 - 6);
        const auto* title = t.view->find<Label>("Titulo");
        const double text_top = title->mapToItem(t.view, QPointF()).y();
        // At this point the scale is 1 again, so size() is also the height the badge takes up on
        // the card. During the pop the drawn badge is larger and this sum would not describe it.
        QVERIFY2(at.y() + t.badge()->size().height() <= text_top,
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(at.y())
                                .arg(t.badge()->size().height())
                                .arg(text_top)));
    }

    void bonus_without_motion_does_not_pop() {
        // Declared before the Table, so the flag is already set when the view is built and is
        // restored only after the view is gone.
        ReducedMotion reduced(true);
        Table t;
        t.view->show_card(card("Gusano", "Red", 5));
        t.view->set_bonus(true);
        QCOMPARE(t.badge()->scale_xy(), QPointF(1, 1));
        QCOMPARE(t.points()->text(), QString("10 PTS"));
    }

    void bonus_badge_data() {
        QTest::addColumn<int>("unused");
        QTest::newRow("fresh badge") << 0;
    }
    void bonus_badge() {
        SceneTree tree;
        Label* badge = CardView::bonus_badge();
        tree.add_child(badge);
        // The badge is made by a static function and has no container to lay it out here, so it
        // must be given its size by hand before it can be grabbed.
        badge->set_size(badge->minimum_size());
        QCOMPARE(badge->name(), QString("Bonus"));
        QCOMPARE(badge->text(), QString("x2"));
        QCOMPARE(badge->mouse_filter(), Control::MouseFilter::Ignore);
        QCOMPARE(badge->font_size(), 9);
        QVERIFY(badge->minimum_size().width() >= badge->text_width() + 6);
        // Both samples are taken at half height, away from the corners: column 0 is the border and
        // column 1 the first pixel of the fill.
        const QImage shot = tree.grab(badge->size().toSize());
        // Filled in neon cyan inside a one-pixel dark border.
        QCOMPARE(shot.pixelColor(1, int(badge->size().height() / 2)), Palette::NEON_CYAN);
        QCOMPARE(shot.pixelColor(0, int(badge->size().height() / 2)), Palette::BG_DEEP);
    }

    void damage_minus_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("minus");
        QTest::newRow("as written") << QString("7 PTS") << true;
        QTest::newRow("empty caption") << QString() << false;
        QTest::newRow("another text") << QString("-7") << false;
    }
    void damage_minus() {
        QFETCH(QString, caption);
        QFETCH(bool, minus);
        Table t;
        // The flag is a plain field that takes effect at the next show_card(), so it is set first.
        // Clearing it below likewise needs the card shown again.
        t.view->damage = true;
        t.view->show_card(card("Gusano", "Red", 7));
        t.tree.flush();
        QVERIFY(t.view->shows_minus());
        const CardPointsLine* line = t.points();
        const QFontMetricsF fm(line->theme_qfont());
        const QRectF r = line->minus_rect();
        QCOMPARE(r.size(), QSizeF(4, 1));
        QCOMPARE(r.left(), std::round(line->size().width() - fm.horizontalAdvance("7 PTS")) - 5);
        // The bar's height follows the font: an ascent of 7 would put it at round(3.85) = 4 px
        // from the top of the line.
        QCOMPARE(r.top(), std::round(0.55 * fm.ascent()));
        const QPointF on_card = line->mapToItem(t.view, r.topLeft() + QPointF(1, 0));
        QCOMPARE(t.tree.grab(QSize(60, 84)).pixelColor(on_card.toPoint()), Palette::YELLOW);
        // The minus belongs to the points the card wrote. The same caption keeps it, while an
        // empty one or one such as "-7", which has its own sign, must drop it.
        t.view->set_caption(caption);
        QCOMPARE(t.view->shows_minus(), minus);
        // Without the flag the same card has no minus.
        t.view->damage = false;
        t.view->show_card(card("Gusano", "Red", 7));
        QVERIFY(!t.view->shows_minus());
    }

    void aura_pulses_and_keeps_its_phase() {
        Table t;
        t.view->show_card(card("Gusano", "Red", 7));
        QCOMPARE(t.view->aura_alpha(), 0.0);
        t.view->set_aura(true);
        // The aura climbs from 0 to full in 0.8 s, so 0.4 s is half way. The bounds are wide to
        // leave room for the easing curve.
        t.step(0.4);
        const double mid = t.view->aura_alpha();
        QVERIFY2(mid > 0.3 && mid < 0.7, qPrintable(QString::number(mid)));
        // Callers may repeat set_aura(true) on every refresh. A restart would drop the glow to 0
        // each time and show as a flicker.
        t.view->set_aura(true); // no restart
        QCOMPARE(t.view->aura_alpha(), mid);
        t.step(0.4);
        QVERIFY(t.view->aura_alpha() > 0.95);
        // From the peak it sinks to 0.35, not to 0, in 0.8 s, and the next 0.8 s brings it back
        // up. Only the first climb starts from nothing.
        t.step(0.8);
        QVERIFY(std::abs(t.view->aura_alpha() - 0.35) < 0.03);
        t.step(0.8);
        QVERIFY(t.view->aura_alpha() > 0.95); // it goes on
        t.view->set_aura(false);
        QCOMPARE(t.view->aura_alpha(), 0.0);
        // Stepping on after the switch-off shows that the animation itself has stopped; one still
        // running would raise the alpha again.
        t.step(0.5);
        QCOMPARE(t.view->aura_alpha(), 0.0);
    }

    void aura_without_motion_is_steady() {
        ReducedMotion reduced(true);
        Table t;
        t.view->set_aura(true);
        // Without motion the glow takes a fixed level at once, so the card still stands out.
        QCOMPARE(t.view->aura_alpha(), 0.7);
        t.step(1.0);
        QCOMPARE(t.view->aura_alpha(), 0.7);
    }

    void shine_sweeps_once() {
        Table t;
        t.view->show_card(card("Gusano", "Red", 7));
        t.view->shine(0.6);
        QVERIFY(t.view->shining());
        auto* band = t.view->find<TextureRect>("BandaBrillo");
        const double start = band->pos().x();
        // The band starts outside the left edge, so it slides in instead of appearing on the card.
        QVERIFY(start < 0);
        t.step(0.3);
        QVERIFY(band->pos().x() > start);
        // 18 frames and then 21 make 0.65 s, just past the 0.6 s asked for, so the sweep must have
        // ended and hidden its layer.
        t.step(0.35);
        QVERIFY(!t.view->shining());
        QVERIFY(!t.shows("Brillo"));
    }

    void shine_draws_nothing_data() {
        QTest::addColumn<bool>("laid_out");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("before layout") << false << false;
        QTest::newRow("reduced motion") << true << true;
    }
    void shine_draws_nothing() {
        QFETCH(bool, laid_out);
        QFETCH(bool, reduced);
        ReducedMotion motion(reduced);
        SceneTree tree;
        auto* view = new CardView;
        if (laid_out)
            view->set_size(QSizeF(60, 84));
        tree.add_child(view);
        // Neither row may start a sweep: in the first the card has been given no size to cross, in
        // the second motion is off. shining() must be false straight after the call, since no
        // frame is stepped to end a sweep.
        view->shine();
        QVERIFY(!view->shining());
    }

    // An action card on show follows a language change; a card shown after it keeps its own
    // texts.
    void action_texts_follow_the_language() {
        Table t;
        t.view->show_action("roba");
        const QString title_es = t.title()->text();
        QVERIFY(Tr::instance().set_language("en"));
        // The texts are compared right after the language change, with no flush or frame between,
        // so the view has to rewrite them as part of the change.
        QCOMPARE(t.title()->text(), Tr::t("GAME_STEAL").toUpper());
        QCOMPARE(t.points()->text(), Tr::t("CARD_FX_STEAL"));
        QVERIFY(t.title()->text() != title_es);
        t.view->show_card(card("Gusano", "Red", 7));
        // If the view still remembered the action, this change would write ROBA over the card's
        // title. It also brings back the Spanish that the other tests count on.
        QVERIFY(Tr::instance().set_language("es"));
        QCOMPARE(t.title()->text(), QString("GUSANO"));
        QCOMPARE(t.points()->text(), QString("7 PTS"));
    }

    void action_faces_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("effect");
        QTest::newRow("ayuda") << "ayuda" << Palette::YELLOW << "AYUDA"
                               << "Ver pista";
        QTest::newRow("alto") << "alto" << Palette::RED << "ALTO"
                              << "Salta turno";
        QTest::newRow("roba") << "roba" << Palette::ORANGE << "ROBA"
                              << "Roba carta";
        // An unknown kind is no error: the face falls back to yellow with empty texts, and the
        // kind is still passed on as the icon's name.
        QTest::newRow("unknown kind") << "otra" << Palette::YELLOW << ""
                                      << "";
    }
    void action_faces() {
        QFETCH(QString, kind);
        QFETCH(QColor, color);
        QFETCH(QString, title);
        QFETCH(QString, effect);
        Table t;
        t.view->show_card(card("Gusano", "Red", 7));
        // The view starts with stars, doubled points and a badge, so the checks below also show
        // that show_action() clears what the last face left behind.
        t.view->set_bonus(true);
        t.view->show_action(kind);
        t.tree.flush();
        QCOMPARE(t.view->frame_color(), color);
        QCOMPARE(t.title()->text(), title);
        QCOMPARE(t.points()->text(), effect);
        QCOMPARE(t.stars(), 0);
        QVERIFY(!t.shows("Sello"));
        QVERIFY(t.shows("Vector"));
        QCOMPARE(t.vector()->icon(), kind);
        QCOMPARE(t.fallback()->icon(), kind);
        QCOMPARE(t.fallback()->color(), Palette::lightened(color, 0.2));
        // The bonus does not write points over the effect text.
        t.view->set_bonus(false);
        QCOMPARE(t.points()->text(), effect);
        // A malware card shown afterwards keeps the action's picture in its fallback.
        t.view->show_card(card("Gusano", "Red", 7));
        QCOMPARE(t.fallback()->icon(), kind);
    }

    void move_face() {
        Table t(QSizeF(46, 64));
        const QColor violet("#9b59d0");
        t.view->show_card(card("Gusano", "Red", 7));
        // The name gets the same fixed break as a malware title, and the colour given here
        // replaces the vector's. The card shown before had four stars and an icon, which must both
        // go.
        t.view->show_move("Polymorphic", violet, "Polymorphic", "x2 DANO");
        t.tree.flush();
        QCOMPARE(t.title()->text(), QString("POLY\nMORPHIC"));
        QCOMPARE(t.view->frame_color(), violet);
        QVERIFY(!t.shows("Vector"));
        QCOMPARE(t.stars(), 0);
        QCOMPARE(t.points()->text(), QString("x2 DANO"));
        QCOMPARE(t.fallback()->color(), Palette::lightened(violet, 0.2));
    }

    void illustrations_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("spaces become underscores")
            << "Web Skimmer"
            << ":/assets/arte/cartas/ilustraciones/web_skimmer.png";
        QTest::newRow("lower case") << "WannaCry"
                                    << ":/assets/arte/cartas/ilustraciones/wannacry.png";
    }
    void illustrations() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(CardView::illustration_path(name), file);
        // Compares with the resource itself, so the row holds whether or not the picture is
        // packaged.
        QCOMPARE(CardView::illustration(name).isNull(), !QFile::exists(file));
        // Joined to the folder as it stands, this name would point one level up, out of the
        // illustrations. It has to give a null picture, just like a name that has no file.
        QVERIFY(CardView::illustration("../dorso").isNull());
        QVERIFY(CardView::illustration("Nada que ver").isNull());
        // Exactly one of picture and fallback shows, the picture scaled into the window.
        Table t;
        t.view->show_card(card(name, "Red", 5));
        t.tree.flush();
        const bool has = QFile::exists(file);
        QCOMPARE(t.shows("Ilustracion"), has);
        QCOMPARE(t.shows("Respaldo"), !has);
        if (has) {
            auto* pic = t.view->find<TextureRect>("Ilustracion");
            const QRectF r = pic->image_rect();
            const QSize native = CardView::illustration(name).size();
            // The picture may be enlarged but not shrunk, and the next check makes sure both sides
            // grow by the same factor.
            QVERIFY(r.width() >= native.width());
            QCOMPARE(r.width() / r.height(), double(native.width()) / native.height());
        }
    }

    void small_texts_keep_their_size_under_the_text_floor() {
        SceneTree tree;
        tree.add_child(new TextFloor);
        auto* view = new CardView;
        view->set_size(QSizeF(60, 84));
        tree.add_child(view);
        view->show_card(card("Gusano", "Red", 7));
        // One frame gives the TextFloor, added before the card, its chance to act. The card's
        // sizes of 7 and 9 are fitted to its narrow bands, so raising them would push the texts
        // out.
        tree.clock()->step(1.0 / 60);
        QCOMPARE(view->find<CardPointsLine>("Puntos")->font_size(), 7);
        QCOMPARE(view->find<Label>("Titulo")->font_size(), 9);
    }

    void every_bank_card_has_a_picture() {
        // The packaged bank's cards, the duel's wildcards: each has its own picture.
        QFile file(":/data/preguntas/banco_oficial.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray concepts =
            QJsonDocument::fromJson(file.readAll()).object().value("conceptos").toArray();
        // A file that fails to parse gives an empty array, and the loop below would then pass
        // without checking a single concept.
        QVERIFY(concepts.size() > 20);
        QStringList names{"Polymorphic", "Metamorphic"};
        for (const QJsonValue& v : concepts)
            names << v.toObject().value("malware").toString();
        for (const QString& name : std::as_const(names))
            QVERIFY2(!CardView::illustration(name).isNull(), qPrintable(name));
    }

    void renders_card_sheet() {
        use_snapshot_dir();
        SceneTree tree;
        auto* root = new Control;
        root->set_size(QSizeF(560, 230));
        tree.add_child(root);
        // The vectors, names and values below are read by the same index, so a card added to the
        // sheet needs an entry in all three.
        const QStringList vectors{
            "Red",       "Sistema operativo", "USB", "Web", "Aplicaciones móviles",
            "Navegador", "Correo electrónico"};
        const QStringList names{"Gusano",  "Rootkit",     "Stuxnet",   "Drive-by download",
                                "Pegasus", "Formjacking", "Ransomware"};
        const int values[] = {7, 5, 4, 3, 7, 5, 4};
        QList<CardView*> cards;
        // Gives the card its rectangle before it joins the root, which is already in the tree, and
        // notes it in the list so that the shine below can pick one by index.
        auto place = [&](CardView* v, double x, double y, QSizeF size = {60, 84}) {
            v->set_rect(QRectF(x, y, size.width(), size.height()));
            root->add_child(v);
            cards << v;
        };
        for (int i = 0; i < vectors.size(); ++i) {
            auto* v = new CardView;
            place(v, 10 + i * 76, 12);
            v->show_card(card(names[i], vectors[i], values[i]));
        }
        auto* legendary = new CardView;
        place(legendary, 10, 120, QSizeF(70, 96));
        legendary->show_card(card("Jackware", "", 7, "Jackware"));
        const QStringList actions{"ayuda", "alto", "roba"};
        for (int i = 0; i < 3; ++i) {
            auto* v = new CardView;
            place(v, 96 + i * 66, 126);
            v->show_action(actions[i]);
        }
        auto* move = new CardView;
        place(move, 300, 130, QSizeF(46, 64));
        move->show_move("Metamorphic", QColor("#9b59d0"), "Metamorphic", "x2");
        auto* blank = new CardView;
        place(blank, 356, 130, QSizeF(46, 64));
        blank->show_card(QJsonObject{});
        auto* bonus = new CardView;
        place(bonus, 412, 126);
        bonus->show_card(card("Botnet", "Red", 5));
        bonus->set_bonus(true);
        auto* hurt = new CardView;
        place(hurt, 484, 126);
        // As in damage_minus, the flag goes on before the card is shown, or the sheet would have
        // no minus.
        hurt->damage = true;
        hurt->show_card(card("Keylogger", "Sistema operativo", 7));
        tree.flush();
        for (CardView* v : std::as_const(cards))
            (void)v;
        // The shine comes after the flush and on a card with a size, because a card without layout
        // starts no sweep.
        cards[1]->shine(0.6);
        // 20 fixed frames are a third of a second, a little over half of the 0.6 s shine. Counting
        // frames instead of waiting gives the same moment, and so the same picture, on each run.
        for (int i = 0; i < 20; ++i)
            tree.clock()->step(1.0 / 60); // aura rising, badge mid-pop, shine mid-sweep
        snapshot("card_view", tree, QSize(560, 230), 3);
    }
};

QTEST_MAIN(TstCardView)
#include "tst_card_view.moc"
