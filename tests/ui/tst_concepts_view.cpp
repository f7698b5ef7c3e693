/*
 * Puts a ConceptsView on a small stage and checks its six glossary cards, its texts in two
 * languages, its fade and the ways to close it. Input goes through the scene tree as mouse events
 * at scene positions, so hit testing and layout are exercised along with the view. Frames advance
 * only when a test steps them, which lets it look at the fade in mid-course. Language and reduced
 * motion are global, so the tests that change them put them back.
 */
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/style_box_flat.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/catalogues.h"
#include "support/screen_stage.h"
#include "ui/components/concepts_view.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
const QSize VIEW(640, 360);

// A fresh view in its own tree for every test. The view is added to the screen before enter(), so
// it is part of the tree when the first frames run.
struct Stage : ScreenStage {
    ConceptsView* view = new ConceptsView;
    Stage() : ScreenStage(VIEW) {
        screen->add_child(view);
        enter(3);
    }
    void settle(int frames = 3) { step(frames); }
    // Presses at one point, moves with the button held and releases at the other. Equal points
    // make a tap and distant ones a drag, so one path serves both kinds of gesture.
    void press_release(const QPointF& from, const QPointF& to) {
        tree.feed_mouse(Qt::LeftButton, true, from);
        tree.feed_mouse_motion(to, Qt::LeftButton);
        tree.feed_mouse(Qt::LeftButton, false, to);
        settle();
    }
    void click(Control* c) {
        const QPointF at = c->mapToScene(c->local_rect().center());
        press_release(at, at);
    }
    // Runs 20 frames first, so the picture shows the view after its fade and not during it.
    void snapshot(const QString& name) {
        settle(20);
        ScreenStage::snapshot(name);
    }
};
} // namespace

class TstConceptsView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void six_cards_in_order_with_picture_name_and_definition() {
        const auto es = catalogue("es"), en = catalogue("en");
        Stage s;
        auto* grid = s.view->find<GridContainer>("Conceptos");
        QVERIFY(grid);
        QCOMPARE(grid->columns(), 2);
        // childItems() lists siblings of equal z in the order they were added, so the index of a
        // card is also its place in the grid.
        const QList<QGraphicsItem*> cards = grid->childItems();
        QCOMPARE(cards.size(), 6);
        const QStringList stems{"SISTEMA", "SUPERFICIE", "VECTOR",
                                "MALWARE", "TIPO",       "MOVIMIENTOS"};
        for (int i = 0; i < stems.size(); ++i) {
            auto* card = dynamic_cast<Control*>(cards[i]);
            QCOMPARE(card->name(), QStringLiteral("Concepto_") + stems[i].toLower());
            auto* icon = card->find<TextureRect>("Icono");
            QVERIFY2(icon && !icon->texture().isNull(), qPrintable(stems[i]));
            auto* name = card->find<Label>("Nombre");
            auto* text = card->find<Label>("Definicion");
            QCOMPARE(name->text_key(), QStringLiteral("CONCEPT_") + stems[i]);
            QCOMPARE(text->text_key(), QStringLiteral("CONCEPT_%1_DESC").arg(stems[i]));
            // Both catalogues must hold the key, because a text missing from one of them would
            // only show up after switching to that language.
            for (const QString& key : {name->text_key(), text->text_key()})
                QVERIFY2(es.contains(key) && en.contains(key), qPrintable(key));
            QVERIFY(text->custom_minimum_size().width() >= 200);
        }
        // Side by side: the second card of a row stands right of the first.
        QVERIFY(dynamic_cast<Control*>(cards[1])->x() > dynamic_cast<Control*>(cards[0])->x());
        // With two columns, card 2 opens the second row and so shares its x with card 0.
        QCOMPARE(dynamic_cast<Control*>(cards[2])->x(), dynamic_cast<Control*>(cards[0])->x());
        QVERIFY(es.contains("CONCEPTS_TITLE") && en.contains("CONCEPTS_TITLE"));
    }

    void the_texts_follow_the_language() {
        Stage s;
        s.view->open();
        // The label is looked up once and read again after the switch, so the texts must change in
        // place and not through rebuilt cards.
        auto* name = s.view->find<Control>("Concepto_superficie")->find<Label>("Nombre");
        QCOMPARE(name->text(), Tr::t("CONCEPT_SUPERFICIE"));
        s.snapshot("glosario_es");
        Tr::instance().set_language("en");
        s.settle();
        // A literal, not Tr::t(): this proves that the English text is really shown, where
        // comparing two lookups would not.
        QCOMPARE(name->text(), QStringLiteral("Attack surface"));
        s.snapshot("glosario_en");
        Tr::instance().set_language("es");
    }

    void open_fades_in_unless_motion_is_reduced_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("normal") << false;
        QTest::newRow("reduced") << true;
    }
    void open_fades_in_unless_motion_is_reduced() {
        QFETCH(bool, reduced);
        // Set before the view is built and opened, so that the whole opening runs under the chosen
        // setting.
        Motion::reduced = reduced;
        Stage s;
        QVERIFY(!s.view->isVisible());
        auto* scroll = s.view->find<ScrollContainer>("Desplazable");
        s.view->open();
        s.settle();
        // Scrolled to the end and reopened, the view must be back at the top at once: no frame
        // runs between open() and the check.
        scroll->set_scroll_v(scroll->v_max());
        s.view->hide();
        s.view->open();
        QCOMPARE(scroll->scroll_v(), 0.0);
        // A single frame of 1/60 s: enough to see the full opacity of reduced motion, and too
        // short for the normal fade to pass half. Ten more frames bring the fade to exactly 1.0.
        s.tree.clock()->step(1.0 / 60);
        if (reduced) {
            QCOMPARE(s.view->opacity(), 1.0);
        } else {
            QVERIFY(s.view->opacity() < 0.5);
            s.settle(10);
            QCOMPARE(s.view->opacity(), 1.0);
        }
        Motion::reduced = false;
    }

    void taps_and_buttons_close_it_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("tap on the backdrop") << "tap" << true;
        QTest::newRow("short wobble on the backdrop") << "wobble" << true;
        QTest::newRow("drag on the backdrop") << "drag" << false;
        // A tap inside the window must not count as one on the backdrop around it. In the last two
        // rows the value is the name of the button to find and click.
        QTest::newRow("tap on the window") << "window" << false;
        QTest::newRow("cross") << "CerrarX" << true;
        QTest::newRow("close button") << "Cerrar" << true;
    }
    void taps_and_buttons_close_it() {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        Stage s;
        s.view->open();
        s.settle();
        // Watching starts after the opening, so only the gesture itself is counted.
        QSignalSpy closed(s.view, &ConceptsView::closed);
        const QPointF corner(4, 4); // the backdrop, outside the window's margins
        // The wobble moves 4 px on each axis, about 5.7 px in all, and still closes; the drag
        // moves 20 px and does not. The limit between tap and drag lies somewhere between the two.
        if (how == "tap")
            s.press_release(corner, corner);
        else if (how == "wobble")
            s.press_release(corner, corner + QPointF(4, 4));
        else if (how == "drag")
            s.press_release(corner, corner + QPointF(20, 0));
        else if (how == "window")
            s.click(s.view->find<Control>("Titulo"));
        else
            s.click(s.view->find<Button>(how));
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(s.view->isVisible(), !closes);
    }

    void card_box_is_the_blue_card() {
        for (int width : {1, 2}) {
            auto box = ConceptsView::card_box(width);
            QCOMPARE(box->border[0], width);
            // rgb() ignores alpha, so colour and opacity are compared apart, the opacity with a
            // small tolerance for rounding.
            QCOMPARE(box->border_color.rgb(), ConceptsView::CARD_BLUE.rgb());
            QVERIFY(std::abs(box->border_color.alphaF() - 0.85) < 0.01);
            QCOMPARE(box->bg_color.rgb(), Palette::darkened(ConceptsView::CARD_BLUE, 0.78).rgb());
            QVERIFY(std::abs(box->bg_color.alphaF() - 0.92) < 0.01);
        }
    }
};

QTEST_MAIN(TstConceptsView)
#include "tst_concepts_view.moc"
