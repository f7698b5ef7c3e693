/*
 * Checks that font sizes below 10 px are raised to 10 once a TextFloor is in the scene tree. A
 * SceneTree gets the floor first, then the texts, and a hand-stepped frame lets it do its work.
 * Text on a card or marked with the exempt meta must keep its size. A size set after that first
 * raise must be corrected at once, without another frame.
 */
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/rich_label.h"
#include "engine/scene_tree.h"
#include "ui/text_floor.h"

#include <QtTest>

using namespace engine;

namespace {
// Stands in for the card view: only its class name matters to the floor.
class CardView : public Control {
    Q_OBJECT
public:
    CardView() : Control("Carta") {}
};
} // namespace

class TstTextFloor : public QObject {
    Q_OBJECT
private slots:
    void small_text_is_raised_from_the_next_frame() {
        SceneTree tree;
        int spacing_calls = 0;
        auto* floor = new TextFloor;
        // The callback is set before the floor joins the tree; by the time it has joined, the
        // callback must have run exactly once.
        floor->set_even_spacing([&] { ++spacing_calls; });
        tree.add_child(floor);
        QCOMPARE(spacing_calls, 1);

        auto* small = new Label("chico");
        small->set_font_size(8);
        auto* exempt = new Label("exento");
        exempt->set_font_size(8);
        exempt->set_meta(TextFloor::EXEMPT_META, true);
        auto* card = new CardView;
        auto* on_card = new Label("en carta");
        on_card->set_font_size(7);
        // The label itself carries no exemption: it stays at 7 only because its parent is a
        // CardView.
        card->add_child(on_card);
        auto* button = new Button("ok");
        button->set_font_size(9);
        auto* edit = new LineEdit;
        // The line edit has its size set through a theme override, so this covers a size that does
        // not come from set_font_size.
        edit->add_font_size_override("font_size", 6);
        auto* big = new Label("grande");
        big->set_font_size(14);
        for (QGraphicsItem* item :
             std::initializer_list<QGraphicsItem*>{small, exempt, card, button, edit, big})
            tree.add_child(item);

        QCOMPARE(small->font_size(), 8); // not before the end of the frame
        tree.clock()->step(1.0 / 60);
        QCOMPARE(small->font_size(), 10);
        QCOMPARE(exempt->font_size(), 8);
        QCOMPARE(on_card->font_size(), 7);
        QCOMPARE(button->theme_font_size("font_size"), 10);
        // The button draws its text with an inner label, so both the button's theme size and that
        // label's size must follow.
        QCOMPARE(button->label()->font_size(), 10);
        QCOMPARE(edit->theme_font_size("font_size"), 10);
        QCOMPARE(big->font_size(), 14);

        small->set_font_size(9); // a later theme change is raised again
        QCOMPARE(small->font_size(), 10);
    }

    // A rich label's normal text is raised like a label's, and laid out at the raised size;
    // on a card or under the meta it stays small.
    void rich_text_is_raised_too() {
        // Both sizes are checked: the theme value and the one written into the generated HTML,
        // which would still say 8px if the text were not built again after the raise.
        SceneTree tree;
        tree.add_child(new TextFloor);
        auto make = [](const QString& name) {
            auto* rich = new RichLabel(name);
            rich->add_font_size_override("font_size", 8);
            rich->set_text_key("ENLACES", {});
            return rich;
        };
        RichLabel* plain = make("enlaces");
        RichLabel* exempt = make("exento");
        exempt->set_meta(TextFloor::EXEMPT_META, true);
        auto* card = new CardView;
        RichLabel* on_card = make("en carta");
        card->add_child(on_card);
        for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{plain, exempt, card})
            tree.add_child(item);
        QCOMPARE(plain->theme_font_size("font_size"), 8);
        tree.clock()->step(1.0 / 60);
        QCOMPARE(plain->theme_font_size("font_size"), 10);
        QVERIFY2(plain->html().contains("font-size:10px"), qPrintable(plain->html()));
        QCOMPARE(exempt->theme_font_size("font_size"), 8);
        QCOMPARE(on_card->theme_font_size("font_size"), 8);

        plain->add_font_size_override("font_size", 9); // a later change is raised again
        QCOMPARE(plain->theme_font_size("font_size"), 10);
    }

    // The tree is paused before the label joins, so the raise has to come from a frame that runs
    // during the pause.
    void works_while_paused() {
        SceneTree tree;
        tree.add_child(new TextFloor);
        tree.set_paused(true);
        auto* label = new Label("x");
        label->set_font_size(7);
        tree.add_child(label);
        tree.clock()->step(1.0 / 60);
        QCOMPARE(label->font_size(), 10);
    }
};

QTEST_MAIN(TstTextFloor)
#include "tst_text_floor.moc"
