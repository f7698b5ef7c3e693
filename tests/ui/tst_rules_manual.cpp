/*
 * Puts a RulesManual on a small stage and reads back what a player would see there: page number,
 * counter, index buttons, tabs, optional boxes and pictures. A test builds a Stage, opens a page,
 * steps some frames so that layout and texts settle, and then looks up child nodes by name. One
 * zero-based index runs through both tabs, with the duel pages starting at RulesManual::PVP_FIRST,
 * while the names and numbers on screen count from one. The language and the reduced-motion flag
 * are shared by the whole process, so init() sets Spanish again before a test and the fade test
 * puts its own flag back.
 */
#include "core/pvp_match.h"
#include "core/zenta_match.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "support/catalogues.h"
#include "support/scene_items.h"
#include "support/screen_stage.h"
#include "ui/components/card_view.h"
#include "ui/components/hint_panel.h"
#include "ui/components/rules_manual.h"
#include "ui/components/turn_timer.h"
#include "ui/kit/lobby_ui.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

namespace {
const QSize VIEW(640, 360);


// Member initialisers run after the base constructor and before the body, so the manual exists by
// the time the body adds it to the screen, and it is in place before enter() starts the tree.
struct Stage : ScreenStage {
    RulesManual* manual = new RulesManual;
    Stage() : ScreenStage(VIEW) {
        screen->add_child(manual);
        enter(3);
    }
    void settle(int frames = 3) { step(frames); }
    // label() and most callers use the result without a null check, so the name passed here has to
    // match the object name the manual gives its node, and T has to match the node's type.
    template <class T> T* part(const char* name) {
        return manual->find<T>(QString::fromLatin1(name));
    }
    QString label(const char* name) { return part<Label>(name)->text(); }
    // This one-argument click hides the base's, so the qualified call is required: a plain
    // click(c, 3) would not find the two-argument one.
    void click(Control* c) { ScreenStage::click(c, 3); }
    // The fade test below finds the picture at full opacity after 21 frames of 1/60 s. Waiting 30
    // frames keeps a half-faded picture out of the saved image.
    void snapshot(const QString& name) {
        settle(30);
        ScreenStage::snapshot(name);
    }
    // Every label under the illustration row, in tree order.
    QStringList illustration_texts() {
        QStringList out;
        for (Label* l : items_of<Label>(part<Control>("Ilustracion")))
            out << l->text();
        return out;
    }
};

// Walks depth first and adds a label before its children, so the list follows the tree. Hiding a
// Qt item hides its descendants too, so returning at a hidden item drops the whole branch without
// losing a label the player can see.
void collect_labels(QGraphicsItem* item, QList<Label*>* out) {
    if (!item->isVisible())
        return;
    if (auto* l = dynamic_cast<Label*>(item))
        out->append(l);
    for (QGraphicsItem* c : item->childItems())
        collect_labels(c, out);
}
} // namespace

class TstRulesManual : public QObject {
    Q_OBJECT
private slots:
    // Colours and animation depend on these process-wide settings, so they are fixed before the
    // first comparison.
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
        Motion::reduced = false;
    }
    // Runs before each data row as well as each plain test. Two tests below finish with English
    // set, and without this their language would carry over into the next one.
    void init() { Tr::instance().set_language("es"); }

    // The column asked is what open() receives and shown is the index after limiting it to 0..19,
    // so -5 gives 0 and 99 gives 19. Numbers and counters restart in the duel tab: index 11 reads
    // "1" and "1 / 9".
    void open_shows_the_page_of_its_tab_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("previous_off");
        QTest::addColumn<bool>("next_off");
        QTest::addColumn<bool>("duel");
        QTest::newRow("first trivia page") << 0 << 0 << "1"
                                           << "1 / 11" << true << false << false;
        QTest::newRow("middle trivia page") << 4 << 4 << "5"
                                            << "5 / 11" << false << false << false;
        QTest::newRow("last trivia page") << 10 << 10 << "11"
                                          << "11 / 11" << false << true << false;
        QTest::newRow("first duel page") << 11 << 11 << "1"
                                         << "1 / 9" << true << false << true;
        QTest::newRow("last duel page") << 19 << 19 << "9"
                                        << "9 / 9" << false << true << true;
        QTest::newRow("below the range") << -5 << 0 << "1"
                                         << "1 / 11" << true << false << false;
        QTest::newRow("above the range") << 99 << 19 << "9"
                                         << "9 / 9" << false << true << true;
    }
    void open_shows_the_page_of_its_tab() {
        QFETCH(int, asked);
        QFETCH(int, shown);
        QFETCH(QString, number);
        QFETCH(QString, counter);
        QFETCH(bool, previous_off);
        QFETCH(bool, next_off);
        QFETCH(bool, duel);
        Stage s;
        QVERIFY(!s.manual->isVisible());
        s.manual->open(asked);
        s.settle();
        QVERIFY(s.manual->isVisible());
        QCOMPARE(s.manual->current(), shown);
        QCOMPARE(s.label("Numero"), number);
        QCOMPARE(s.label("Contador"), counter);
        QCOMPARE(s.part<Button>("Anterior")->is_disabled(), previous_off);
        QCOMPARE(s.part<Button>("Siguiente")->is_disabled(), next_off);
        QCOMPARE(s.label("Titulo"), Tr::t(RulesManual::page_key(shown, "TITLE")));
        // Only the index buttons of the page's own tab show, the current one first in yellow.
        int visible = 0;
        // Button names count from one across both tabs, but is_pvp() takes the zero-based index.
        // Seccion12 is therefore index 11, the first duel page.
        for (int k = 1; k <= RulesManual::SECTIONS; ++k) {
            auto* b = s.manual->find<Button>(QStringLiteral("Seccion%1").arg(k));
            QVERIFY(b);
            if (b->isVisible()) {
                ++visible;
                QCOMPARE(RulesManual::is_pvp(k - 1), duel);
            }
        }
        QCOMPARE(visible, duel ? 9 : 11);
        // The caption number is relative to the tab while the button name is not. For index 19 the
        // button is Seccion20 and its caption starts with 19 - 11 + 1 = 9.
        const int first = duel ? RulesManual::PVP_FIRST : 0;
        auto* current = s.manual->find<Button>(QStringLiteral("Seccion%1").arg(shown + 1));
        QCOMPARE(current->text(), QStringLiteral("%1. %2")
                                      .arg(shown - first + 1)
                                      .arg(Tr::t(RulesManual::page_key(shown, "TITLE"))));
        QCOMPARE(current->theme_color("font_color"), Palette::YELLOW);
    }

    // Indices 10 and 11 are neighbours but belong to different tabs. The walk presses against that
    // border from both sides to show that only the tab buttons cross it.
    void buttons_walk_within_a_tab_and_tabs_jump() {
        Stage s;
        s.manual->open(9);
        s.settle();
        s.click(s.part<Button>("Siguiente"));
        QCOMPARE(s.manual->current(), 10);
        // The last trivia page does not lead into the duel.
        s.click(s.part<Button>("Siguiente"));
        QCOMPARE(s.manual->current(), 10);
        s.click(s.part<Button>("Anterior"));
        QCOMPARE(s.manual->current(), 9);
        s.click(s.part<Button>("PestanaBatalla"));
        QCOMPARE(s.manual->current(), RulesManual::PVP_FIRST);
        s.click(s.part<Button>("Anterior"));
        QCOMPARE(s.manual->current(), RulesManual::PVP_FIRST);
        // The name counts from one, so Seccion15 leads to index 14.
        s.click(s.part<Button>("Seccion15"));
        QCOMPARE(s.manual->current(), 14);
        s.click(s.part<Button>("PestanaEducativo"));
        QCOMPARE(s.manual->current(), 0);
        QCOMPARE(s.part<Button>("PestanaEducativo")->theme_color("font_color"),
                 Palette::lightened(Palette::NEON_CYAN, 0.3));
        QCOMPARE(s.part<Button>("PestanaBatalla")->theme_color("font_color"), Palette::TEXT_DIM);
        s.click(s.part<Button>("Seccion4"));
        QCOMPARE(s.manual->current(), 3);
        // A spy counts only the signals emitted after it was made, so it has to exist before the
        // click.
        QSignalSpy closed(s.manual, &RulesManual::closed);
        s.click(s.part<Button>("CerrarManual"));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!s.manual->isVisible());
        // The manual keeps the last page shown until it is opened at another.
        s.manual->show();
        QCOMPARE(s.manual->current(), 3);
    }

    // Goes through all pages in both languages. TITLE and BODY must exist for a page, whereas
    // EXAMPLE and RULES may be missing.
    void every_shown_text_is_in_both_catalogues() {
        const auto es = catalogue("es"), en = catalogue("en");
        QVERIFY(!es.isEmpty() && !en.isEmpty());
        // Matches a whole text of upper-case parts joined by underscores, such as MANUAL_2_TITLE,
        // which is how an untranslated key looks on screen. A single word such as OK does not
        // match, because at least one underscore part is required.
        const QRegularExpression raw_key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
        for (const QString lang : {"es", "en"}) {
            Tr::instance().set_language(lang);
            // Built after the language is set, so that no caption in it dates from the other
            // language.
            Stage s;
            s.manual->open(0);
            for (int i = 0; i < RulesManual::SECTIONS; ++i) {
                s.manual->show_section(i);
                s.settle();
                for (const char* part : {"TITLE", "BODY"}) {
                    const QString key = RulesManual::page_key(i, part);
                    QVERIFY2(es.contains(key) && en.contains(key), qPrintable(key));
                }
                QList<Label*> labels;
                collect_labels(s.manual, &labels);
                for (Label* l : labels) {
                    // A label with an empty key skips the catalogue lookup, but its text still
                    // goes through the raw-key pattern below.
                    if (!l->text_key().isEmpty())
                        QVERIFY2(es.contains(l->text_key()) && en.contains(l->text_key()),
                                 qPrintable(l->text_key()));
                    QVERIFY2(!raw_key.match(l->text()).hasMatch(),
                             qPrintable(QStringLiteral("page %1 shows %2").arg(i).arg(l->text())));
                }
                // An optional text may be absent, but then from both catalogues; otherwise a box
                // would come and go with the language.
                for (const char* box : {"EXAMPLE", "RULES"}) {
                    const QString key = RulesManual::page_key(i, box);
                    QCOMPARE(es.contains(key), en.contains(key));
                }
            }
        }
    }

    void optional_boxes_follow_their_keys_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < RulesManual::SECTIONS; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void optional_boxes_follow_their_keys() {
        QFETCH(int, page);
        Stage s;
        s.manual->open(page);
        s.settle();
        // An empty result means the page has no such box, and the visibility of the box must agree
        // with it.
        const QString example = RulesManual::optional_text(RulesManual::page_key(page, "EXAMPLE"));
        const QString rules = RulesManual::optional_text(RulesManual::page_key(page, "RULES"));
        QCOMPARE(s.part<Control>("Ejemplo")->isVisible(), !example.isEmpty());
        QCOMPARE(s.part<Control>("Reglas")->isVisible(), !rules.isEmpty());
        // Compared on pages without an example too, so there the label inside the hidden box must
        // be empty.
        QCOMPARE(s.label("TextoEjemplo"), example);
        // The file number counts from one and is padded to two digits: page 0 is saved as
        // manual_01 and page 11 as manual_12.
        s.snapshot(QStringLiteral("manual_%1").arg(page + 1, 2, 10, QLatin1Char('0')));
    }

    // Seccion2 is already on show in Spanish while page 0 is open. Showing page 1 after the switch
    // must therefore refresh the index captions as well as the page's own text.
    void a_language_switch_shows_on_the_next_page() {
        Stage s;
        s.manual->open(0);
        s.settle();
        const QString spanish = s.manual->find<Button>("Seccion2")->text();
        Tr::instance().set_language("en");
        s.manual->show_section(1);
        s.settle();
        const QString english = s.manual->find<Button>("Seccion2")->text();
        QVERIFY(spanish != english);
        QCOMPARE(english, QStringLiteral("2. ") + Tr::t("MANUAL_2_TITLE"));
        QCOMPARE(s.label("Texto"), Tr::t("MANUAL_2_BODY"));
        s.snapshot("manual_en_02");
    }

    // A row lists texts that must occur among the labels of the picture; further labels are
    // allowed and order is not checked. The action card counts are read from
    // ZentaMatch::ACTION_CARDS, so they follow that table, while the other rows hold literal
    // texts.
    void the_pictures_show_the_rule_numbers_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("texts");
        const auto& three = ZentaMatch::ACTION_CARDS.value(3);
        const auto& four = ZentaMatch::ACTION_CARDS.value(4);
        auto x = [](int n) { return QStringLiteral("×%1").arg(n); };
        QTest::newRow("action cards per table")
            << 1 << QStringList{x(three.ayuda), x(three.alto), x(three.roba),
                                x(four.ayuda),  x(four.alto),  x(four.roba)};
        QTest::newRow("match clock") << 2 << QStringList{"05:00"};
        QTest::newRow("legendary doubling")
            << 8 << QStringList{"3 → 6", "4 → 8", "5 → 10", "7 → 14", "9 → 18"};
        QTest::newRow("scoring") << 9 << QStringList{"+1", "0", "×2"};
        QTest::newRow("duel length") << 12 << QStringList{"15", "40 s", "10 min"};
        QTest::newRow("round clock") << 14 << QStringList{"00:40"};
        QTest::newRow("vector match") << 15 << QStringList{"×2 = 8"};
        QTest::newRow("antivirus") << 16 << QStringList{"×2 = 10", "−3"};
    }
    void the_pictures_show_the_rule_numbers() {
        QFETCH(int, page);
        QFETCH(QStringList, texts);
        Stage s;
        s.manual->open(page);
        s.settle();
        const QStringList shown = s.illustration_texts();
        for (const QString& t : texts)
            QVERIFY2(shown.contains(t), qPrintable(t + " not in " + shown.join(" | ")));
    }

    // One stage walks through several pages, so a change of page also has to remove the previous
    // picture; the missing TurnTimer on page 5 shows that it does.
    void the_pictures_use_the_game_widgets() {
        Stage s;
        s.manual->open(2);
        s.settle();
        // value(0) gives a null pointer for an empty list, so a missing widget fails the check
        // below instead of reading past the end.
        auto* timer = items_of<TurnTimer>(s.part<Control>("Ilustracion")).value(0);
        QVERIFY(timer);
        // The timer in the picture stands still. If it were processing, the settling frames would
        // eat into the full TURN_SECONDS expected next.
        QVERIFY(!timer->is_processing());
        QCOMPARE(timer->seconds_left(), ZentaMatch::TURN_SECONDS);
        s.manual->show_section(5);
        s.settle();
        auto* hint = items_of<HintPanel>(s.part<Control>("Ilustracion")).value(0);
        QVERIFY(hint && hint->isVisible());
        QVERIFY(!items_of<TurnTimer>(s.part<Control>("Ilustracion")).value(0));
        s.manual->show_section(8);
        s.settle();
        const auto legends = items_of<CardView>(s.part<Control>("Ilustracion"));
        QCOMPARE(legends.size(), ZentaMatch::GOLDEN_POINTS.size());
        for (CardView* c : legends)
            QCOMPARE(c->frame_color().isValid(), true);
        s.manual->show_section(15);
        s.settle();
        auto* botnet = items_of<CardView>(s.part<Control>("Ilustracion")).value(0);
        QVERIFY(botnet && botnet->damage && botnet->shows_minus());
        // The points are compared with the card's own spec, so the picture has to follow the
        // bank's value.
        QCOMPARE(botnet->points(), RulesManual::card_spec("Botnet").puntos);
        s.manual->show_section(18);
        s.settle();
        QCOMPARE(items_of<CardView>(s.part<Control>("Ilustracion")).size(),
                 PvpMatch::SPECIALS.size());
    }

    // An unknown name yields a spec with an empty malware field, which is how a caller can tell
    // that the card does not exist.
    void card_specs_come_from_the_bank() {
        QCOMPARE(RulesManual::card_spec("Botnet").vector, QStringLiteral("Red"));
        QCOMPARE(RulesManual::card_spec("Ransomware").puntos, 7);
        QVERIFY(!RulesManual::card_spec("Trojan").malware.isEmpty());
        QVERIFY(RulesManual::card_spec("No existe").malware.isEmpty());
    }

    void the_picture_fades_in_unless_motion_is_reduced_data() {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("normal") << false;
        QTest::newRow("reduced") << true;
    }
    void the_picture_fades_in_unless_motion_is_reduced() {
        QFETCH(bool, reduced);
        // Set before the stage is built, so the manual starts out with the value under test.
        Motion::reduced = reduced;
        Stage s;
        s.manual->open(3);
        // Steps the clock by hand instead of calling settle(), because the opacity has to be read
        // exactly one frame after opening.
        s.tree.clock()->step(1.0 / 60);
        auto* row = s.part<Control>("Ilustracion");
        if (reduced) {
            QCOMPARE(row->opacity(), 1.0);
        } else {
            // One frame in, the fade has barely begun. Twenty more frames bring the total to 21 /
            // 60 = 0.35 s, by which time it must be complete.
            QVERIFY(row->opacity() < 0.2);
            for (int i = 0; i < 20; ++i)
                s.tree.clock()->step(1.0 / 60);
            QCOMPARE(row->opacity(), 1.0);
        }
        // init() resets the language but not this flag, so it is put back here.
        Motion::reduced = false;
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated moc code has to be included
// after it in the same unit.
QTEST_MAIN(TstRulesManual)
#include "tst_rules_manual.moc"
