/*
 * Builds one small tree of controls twice and asks whether minimum sizes kept from an earlier
 * measure survive a change. The first form is measured, changed and measured again; the second
 * gets the same change and is first measured afterwards, so it has no earlier minimum to reuse.
 * Equal sizes mean that the change reached what was kept. A change is picked by its row name, and
 * that string links the data table to the branches that carry it out. The global theme is shared
 * by both forms and by successive rows, so it has to be put back in between.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/margin_container.h"
#include "engine/panel_container.h"
#include "engine/scene_tree.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/theme.h"

#include <QtTest>

#include <memory>

using namespace engine;

namespace {

// A column of a few kinds of control, three levels deep, none placed by anchors, so that
// nothing measures it before the test asks.
const QString SHORT = QStringLiteral("uno dos tres cuatro");

// The widest width at which SHORT takes `lines` lines.
double width_for_lines(int lines) {
    // The probe has a label's default font and stands outside any tree. The scan runs down from
    // 300 in steps of 1 and stops at the first match, so the result is the widest whole-number
    // width; if no width gives that count, the fallback is 4.
    Label probe(SHORT);
    probe.set_autowrap(true);
    for (double w = 300; w > 4; w -= 1) {
        probe.set_size(QSizeF(w, 20));
        if (probe.line_count() == lines)
            return w;
    }
    return 4;
}

// The column holds the panel and the wrapped label; the panel holds the margins, which hold the
// row with the label, button, picture and leaf. A change to the leaf therefore has to pass through
// four containers to reach the root.
struct Form {
    SceneTree tree;
    VBoxContainer* root = new VBoxContainer("Raiz");
    PanelContainer* panel = new PanelContainer("Panel");
    MarginContainer* margin = new MarginContainer("Margen");
    HBoxContainer* row = new HBoxContainer("Fila");
    Label* label = new Label("Hola");
    Label* wrapped = new Label("una frase bastante larga que se parte en varias lineas");
    Button* button = new Button("Boton");
    TextureRect* picture = new TextureRect(QImage(), "Dibujo");
    Control* leaf = new Control("Hoja");
    Control* other = new Control("Otra");
    int first_lines = 0;

    // `other` is added beside the column, not in it, so a leaf moved there no longer counts
    // towards the root's minimum.
    Form() {
        auto box = StyleBoxFlat::make(Qt::darkBlue);
        box->set_content_margins(3);
        panel->add_stylebox_override("panel", box);
        root->set_theme_type_variation("CajaDePrueba");
        row->set_separation(2);
        margin->set_margins(1, 2, 3, 4);
        wrapped->set_autowrap(true);
        wrapped->set_size(QSizeF(200, 20));
        // Counted with the long text at width 200. prepare() may replace the text later, while
        // this number stays as the line count that change() aims for.
        first_lines = wrapped->line_count();
        QImage image(12, 9, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        picture->set_texture(image);
        leaf->set_custom_minimum_size(QSizeF(10, 30));
        // The casts give the braced list a single element type, which the range-for needs to
        // deduce it; `leaf` is already a Control*.
        for (Control* c : {static_cast<Control*>(label), static_cast<Control*>(button),
                           static_cast<Control*>(picture), leaf})
            row->add_child(c);
        margin->add_child(row);
        panel->add_child(margin);
        root->add_child(panel);
        root->add_child(wrapped);
        tree.add_child(root);
        tree.add_child(other);
    }

    // A change made before the first measure.
    void prepare(const QString& what) {
        // The new text arrives without a line count being asked for. The later resize then returns
        // the label to the count it had with the old text, a case that a comparison with a stale
        // count would miss.
        if (what == "wrapped label, new text, then as many lines as before")
            wrapped->set_text(SHORT);
    }

    // Each name must match a row of the data table. A name that matches no branch leaves the form
    // as it was, and the test's last check then fails. Call it once per form, because deleting the
    // leaf leaves its pointer dangling. No frame is stepped here, so a released leaf has to stop
    // counting at once, not when it is finally deleted.
    void change(const QString& what) {
        if (what == "wrapped label, new text, then as many lines as before")
            wrapped->set_size(QSizeF(width_for_lines(first_lines), 20));
        else if (what == "custom minimum")
            leaf->set_custom_minimum_size(QSizeF(10, 80));
        else if (what == "label text")
            label->set_text("Hola, mundo entero");
        else if (what == "label font size")
            label->set_font_size(40);
        else if (what == "wrapped label narrower")
            wrapped->set_size(QSizeF(60, 20));
        else if (what == "button text")
            button->set_text("Un boton mucho mas ancho");
        else if (what == "button icon") {
            QImage icon(30, 50, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::green);
            button->set_icon(icon);
        } else if (what == "texture")
            picture->set_texture(QImage(90, 70, QImage::Format_ARGB32_Premultiplied));
        else if (what == "texture expands")
            picture->set_expand(true);
        else if (what == "separation")
            row->set_separation(40);
        else if (what == "margins")
            margin->set_margins(20, 20, 20, 20);
        else if (what == "panel box") {
            auto box = StyleBoxFlat::make(Qt::darkRed);
            box->set_content_margins(15);
            panel->add_stylebox_override("panel", box);
        } else if (what == "panel box removed")
            panel->remove_override("panel");
        else if (what == "theme")
            Theme::global().set_constant("CajaDePrueba", "separation", 25);
        else if (what == "column turns into a row")
            root->set_vertical(false);
        else if (what == "hidden")
            leaf->hide();
        else if (what == "child added") {
            // At 120 high it stands well above the leaf's 30, so the row has to grow.
            auto* tall = new Control("Alta");
            tall->set_custom_minimum_size(QSizeF(5, 120));
            row->add_child(tall);
        } else if (what == "child deleted")
            delete leaf;
        else if (what == "child moved away")
            other->add_child(leaf);
        else if (what == "child released")
            leaf->release();
        else if (what == "grandchild hidden")
            label->hide(), button->hide(), picture->hide(), leaf->hide();
    }
};

} // namespace

// A control keeps what its content needs until something changes it; every change that
// affects a minimum must reach the kept sizes of the control and of every container above.
class TstMinimumSize : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The "theme" row leaves the separation at
    // 25 in the global theme, which would otherwise leak into the next row.
    void init() { Theme::global().set_constant("CajaDePrueba", "separation", 0); }

    void a_kept_minimum_follows_each_change_data() {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"wrapped label, new text, then as many lines as before", "custom minimum", "label text", "label font size", "wrapped label narrower",
              "button text", "button icon", "texture", "texture expands", "separation",
              "margins", "panel box", "panel box removed", "theme", "column turns into a row",
              "hidden", "child added", "child deleted", "child moved away", "child released",
              "grandchild hidden"})
            QTest::newRow(change) << QString(change);
    }
    void a_kept_minimum_follows_each_change() {
        QFETCH(QString, change);
        // Measured before and after the change, against a form measured only after it.
        Form kept;
        kept.prepare(change);
        const QSizeF before = kept.root->minimum_size();
        const QSizeF panel_before = kept.panel->minimum_size();
        kept.change(change);
        const QSizeF after = kept.root->minimum_size();
        const QSizeF panel_after = kept.panel->minimum_size();
        // The kept form may just have set this to 25. The second form must start from 0 as the
        // first did, and the kept sizes are already copied, so the reset cannot alter them.
        Theme::global().set_constant("CajaDePrueba", "separation", 0);
        Form fresh;
        fresh.prepare(change);
        fresh.change(change);
        QCOMPARE(after, fresh.root->minimum_size());
        QCOMPARE(panel_after, fresh.panel->minimum_size());
        // Guards against a row that passes because nothing happened. Either size will do: the
        // theme row changes the column's separation, which lies outside the panel.
        QVERIFY2(after != before || panel_after != panel_before, "the change changes a minimum");
    }

    // Measuring twice gives the same, and what is kept is what the content needs.
    void a_second_measure_agrees() {
        Form form;
        const QSizeF first = form.root->minimum_size();
        QCOMPARE(form.root->minimum_size(), first);
        // 30 for the leaf, 2 and 4 for the top and bottom margins and twice 3 for the box make 42.
        // It is a lower bound, since the wrapped label and taller neighbours in the row can add to
        // it.
        QVERIFY(first.height() >= 30 + 2 + 4 + 6); // the leaf inside margins and the box
    }
};

// The macro supplies main(). The .moc include below it is needed because a class with Q_OBJECT is
// declared in a .cpp file.
QTEST_MAIN(TstMinimumSize)
#include "tst_minimum_size.moc"
