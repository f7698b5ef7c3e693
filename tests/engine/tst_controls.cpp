/*
 * Builds small scene trees, feeds them mouse and key events and checks the signals and states that
 * result. Mouse events go in at scene coordinates, and the tree decides which control receives
 * them. The effects are read straight after each call, with no event loop run in between. Controls
 * are created with new and handed to the tree through add_child; the tests never delete them.
 */
#include "engine/button.h"
#include "engine/check_box.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/option_button.h"
#include "engine/scene_tree.h"
#include "engine/slider.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// Buttons, fields and the drop-down, driven through the tree's input entry points.
class TstControls : public QObject {
    Q_OBJECT

    struct Fixture {
        SceneTree tree;
        Button* button;
        Fixture() {
            // The scene is much larger than the button, which covers x 100 to 180 and y 100 to
            // 130, so points such as (10, 10) and (300, 250) hit empty space.
            tree.setSceneRect(0, 0, 400, 300);
            button = new Button("Jugar", "Jugar");
            tree.add_child(button);
            button->set_rect(QRectF(100, 100, 80, 30));
            tree.flush();
        }
        void click(const QPointF& p) {
            // No motion event comes before the press, so the control has to be found from the
            // press position alone.
            tree.feed_mouse(Qt::LeftButton, true, p);
            tree.feed_mouse(Qt::LeftButton, false, p);
        }
    };

private slots:
    void press_fires_on_release_over_it() {
        Fixture f;
        QSignalSpy pressed(f.button, &Button::pressed);
        f.click(QPointF(120, 110));
        QCOMPARE(pressed.count(), 1);
        // Pressed, moved away and let go elsewhere: no press.
        f.tree.feed_mouse(Qt::LeftButton, true, QPointF(120, 110));
        // The pointer was never moved here by a motion event, so the press itself has to count as
        // hovering.
        QCOMPARE(f.button->draw_state(), Button::State::HoverPressed);
        f.tree.feed_mouse_motion(QPointF(300, 250), Qt::LeftButton);
        // The button stays held while the pointer is away, but it loses the hover part of its
        // state.
        QCOMPARE(f.button->draw_state(), Button::State::Pressed);
        f.tree.feed_mouse(Qt::LeftButton, false, QPointF(300, 250));
        QCOMPARE(pressed.count(), 1);
        f.button->set_disabled(true);
        f.click(QPointF(120, 110));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(f.button->draw_state(), Button::State::Disabled);
    }

    void states_follow_hover_and_toggle() {
        Fixture f;
        f.button->set_toggle_mode(true);
        QSignalSpy toggled(f.button, &Button::toggled);
        QCOMPARE(f.button->draw_state(), Button::State::Normal);
        f.tree.feed_mouse_motion(QPointF(120, 110), Qt::NoButton);
        QCOMPARE(f.button->draw_state(), Button::State::Hover);
        f.click(QPointF(120, 110));
        // One click gives one toggle, and the button stays down after the release.
        QCOMPARE(toggled.count(), 1);
        QVERIFY(f.button->is_pressed());
        QCOMPARE(f.button->draw_state(), Button::State::HoverPressed);
        f.tree.feed_mouse_motion(QPointF(5, 5), Qt::NoButton);
        QCOMPARE(f.button->draw_state(), Button::State::Pressed);
        // Releases the toggle silently, so the next hover shows Hover and not HoverPressed.
        f.button->set_pressed_no_signal(false);
        QCOMPARE(toggled.count(), 1);
        // The text colour follows the state.
        f.tree.feed_mouse_motion(QPointF(120, 110), Qt::NoButton);
        // The label's own font_color must resolve to the button's hover colour, so the button has
        // to pass its state's colour on to its label.
        QCOMPARE(f.button->label()->theme_color("font_color"),
                 f.button->theme_color("font_hover_color"));
    }

    void paused_controls_take_no_input_unless_always() {
        Fixture f;
        auto* coach = new Button("Seguir", "Coach");
        // Only this button is exempt from the pause; the fixture's button keeps the default mode.
        coach->set_process_mode(ProcessMode::Always);
        f.tree.add_child(coach);
        coach->set_rect(QRectF(100, 200, 80, 30));
        QSignalSpy game(f.button, &Button::pressed), kept(coach, &Button::pressed);
        f.tree.set_paused(true);
        f.click(QPointF(120, 110));
        f.click(QPointF(120, 210));
        QCOMPARE(game.count(), 0);
        QCOMPARE(kept.count(), 1);
        f.tree.set_paused(false);
        f.click(QPointF(120, 110));
        // The count is 1 and not 2: the click made during the pause is dropped, not kept for
        // later.
        QCOMPARE(game.count(), 1);
    }

    void touch_margin_grows_the_hit_area() {
        Fixture f;
        QSignalSpy pressed(f.button, &Button::pressed);
        // x = 97 lies 3 units left of the button's edge at 100. A margin of 4 moves the edge of
        // the hit area to 96, so the same click then lands.
        f.click(QPointF(97, 110));
        QCOMPARE(pressed.count(), 0);
        f.button->set_touch_margin(4);
        f.click(QPointF(97, 110));
        QCOMPARE(pressed.count(), 1);
    }

    void mouse_filters_stop_pass_ignore() {
        Fixture f;
        QSignalSpy pressed(f.button, &Button::pressed);
        auto* cover = new Label("encima");
        // Added after the button over the same rectangle, so it lies on top and would take the
        // click if it did not ignore the mouse.
        f.tree.add_child(cover);
        cover->set_rect(QRectF(100, 100, 80, 30)); // labels ignore the mouse
        f.click(QPointF(120, 110));
        QCOMPARE(pressed.count(), 1);
        // A control that passes sees the press and lets it go on to the button below.
        auto* passer = new Control;
        passer->set_mouse_filter(Control::MouseFilter::Pass);
        f.tree.add_child(passer);
        passer->set_rect(QRectF(100, 100, 80, 30));
        int seen = 0;
        connect(passer, &Control::gui_input, this,
                [&](const InputEvent& e) { seen += e.is_left_press(); });
        f.click(QPointF(120, 110));
        QCOMPARE(seen, 1);
        QCOMPARE(pressed.count(), 2);
        // No filter is set, so this relies on a plain Control stopping the mouse by default. It
        // also covers the passing control from the step before.
        auto* stopper = new Control;
        f.tree.add_child(stopper);
        stopper->set_rect(QRectF(100, 100, 80, 30));
        f.click(QPointF(120, 110));
        QCOMPARE(pressed.count(), 2);
        // Nothing takes a press on empty space: the unhandled hooks see it.
        int unhandled = 0;
        f.tree.add_unhandled_hook(&f.tree, [&](const InputEvent& e) {
            unhandled += e.is_left_press();
            return false;
        });
        // Every control in this tree lies within x 100 to 180, so nothing is under this point.
        f.click(QPointF(10, 10));
        QCOMPARE(unhandled, 1);
    }

    void held_keys_ignore_auto_repeat() {
        SceneTree tree;
        tree.feed_key(Qt::Key_A, true);
        // The third argument marks the event as auto-repeat. Only the unflagged release at the end
        // may clear the held state.
        tree.feed_key(Qt::Key_A, true, true);
        QVERIFY(tree.is_key_held(Qt::Key_A));
        tree.feed_key(Qt::Key_A, false, true); // a repeat's release is not the real one
        QVERIFY(tree.is_key_held(Qt::Key_A));
        tree.feed_key(Qt::Key_A, false);
        QVERIFY(!tree.is_key_held(Qt::Key_A));
    }

    void line_edit_upper_cases_and_keeps_the_caret() {
        SceneTree tree;
        auto* edit = new LineEdit("Codigo");
        tree.add_child(edit);
        edit->set_uppercase(true);
        edit->set_max_length(6);
        QSignalSpy changed(edit, &LineEdit::text_changed);
        edit->set_text("AB");
        QCOMPARE(changed.count(), 0); // set by code: no notice
        // Puts the caret between A and B, so that an edit which rewrote the text and sent the
        // caret to the end would be noticed.
        edit->set_caret_column(1);
        // Sent straight to the inner QLineEdit and not through the tree. Two of the six places are
        // taken, so x, y, z and 1 fit and 2345 is refused; the caret moves from 1 to 5.
        QTest::keyClicks(edit->line_edit(), "xyz12345");
        QCOMPARE(edit->text(), QString("AXYZ1B")); // typed in the middle, cut at 6
        QCOMPARE(edit->caret_column(), 5);
        QVERIFY(changed.count() > 0);
        // The signal must carry the text already in upper case, not as it was typed.
        QCOMPARE(changed.last().first().toString(), QString("AXYZ1B"));
        QSignalSpy submitted(edit, &LineEdit::text_submitted);
        QTest::keyClick(edit->line_edit(), Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
    }

    void check_box_and_slider_set_without_signals() {
        SceneTree tree;
        auto* check = new CheckBox("Sonido");
        auto* sw = new CheckBox(QString(), true);
        auto* slider = new Slider(0, 10, 0.5);
        // The casts give the list one common element type, which can't be deduced from three
        // different pointer types.
        for (Control* c : {static_cast<Control*>(check), static_cast<Control*>(sw),
                           static_cast<Control*>(slider)})
            tree.add_child(c);
        QSignalSpy t1(check, &CheckBox::toggled), t2(sw, &CheckBox::toggled);
        QSignalSpy moved(slider, &Slider::value_changed);
        check->set_pressed_no_signal(true);
        sw->set_pressed_no_signal(true);
        slider->set_value_no_signal(7.5);
        QVERIFY(check->is_pressed() && sw->is_pressed());
        QCOMPARE(slider->value(), 7.5);
        // All three controls changed their values above, so a sum of 0 means that none of them
        // reported it.
        QCOMPARE(t1.count() + t2.count() + moved.count(), 0);
        // It was switched on silently before, so this is a real change and must signal once.
        sw->set_pressed(false);
        slider->set_value(12); // clamped
        QCOMPARE(t2.count(), 1);
        QCOMPARE(slider->value(), 10.0);
    }

    void drop_down_opens_selects_and_closes() {
        Fixture f;
        auto* drop = new OptionButton("Idioma");
        drop->add_item("Español");
        drop->add_item("English");
        f.tree.add_child(drop);
        drop->set_rect(QRectF(10, 10, 120, 30));
        f.tree.flush();
        // Nothing was selected by code, so the first item added becomes the selection.
        QCOMPARE(drop->selected(), 0);
        QSignalSpy selected(drop, &OptionButton::item_selected);
        f.click(QPointF(20, 20));
        QVERIFY(drop->is_open());
        f.tree.flush();
        Button* english = drop->popup_item(1);
        QVERIFY(english);
        // The item's centre is in its own coordinates, while the tree takes scene positions, so it
        // has to be mapped first.
        f.click(english->mapToScene(english->local_rect().center()));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(drop->selected(), 1);
        QVERIFY(!drop->is_open());
        // Opening it again after a choice shows that closing left the control usable, and sets up
        // the press outside.
        f.click(QPointF(20, 20));
        QVERIFY(drop->is_open());
        f.click(QPointF(390, 290)); // a press elsewhere closes it
        QVERIFY(!drop->is_open());
    }
};

QTEST_MAIN(TstControls)
#include "tst_controls.moc"
