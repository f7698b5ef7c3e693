// The plaza's head-up display and its popups on a stage of their own: the chat popup, the list
// of plazas, the figure card, the emotes, the popup slot with its shade, the toast and the
// head, tested with clicks and signal spies. Player text must reach the screen as typed.
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/line_edit.h"
#include "engine/scroll_container.h"
#include "engine/tr.h"
#include "support/rows_on_fill.h"
#include "support/screen_stage.h"
#include "ui/kit/wait_joystick.h"
#include "ui/palette.h"
#include "ui/plaza/notices_placement.h"
#include "ui/plaza/plaza_chat_panel.h"
#include "ui/plaza/plaza_emotes_panel.h"
#include "ui/plaza/plaza_figure_card.h"
#include "ui/plaza/plaza_hud.h"
#include "ui/plaza/plaza_list_panel.h"
#include "ui/plaza/plaza_model.h"
#include "ui/plaza/plaza_popups.h"
#include "ui/plaza/plaza_toast.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using engine::Tr;

namespace {

// A free line of the chat log: the text travels in "texto". A phrase entry has "frase" instead,
// and the panel tells the two apart by these keys.
QJsonObject said(const QString& name, const QString& text) {
    return {{"nombre", name}, {"texto", text}};
}

// A quick phrase holds a number and no text, so each reader gets it in their own language: 1 shows
// as the text of CHAT_1.
QJsonObject phrase(const QString& name, int number) {
    return {{"nombre", name}, {"frase", number}};
}

// Looks at direct children only, in the order QGraphicsItem gives them; labels nested deeper are
// not found. The chat tests count on that order when they take first() as the oldest line and
// last() as the newest.
QList<engine::Label*> labels_in(engine::Control* c) {
    QList<engine::Label*> out;
    for (QGraphicsItem* child : c->childItems())
        if (auto* l = dynamic_cast<engine::Label*>(child))
            out.append(l);
    return out;
}

// A 640 x 400 screen with the popup slot of a plaza model on it.
struct Stage : ScreenStage {
    // Must stay above `popups`, which is built with a reference to it: members are made in the
    // order they are declared and destroyed in reverse.
    PlazaModel model;
    PlazaPopups popups{screen, model};
    Stage() : ScreenStage({640, 400}) { enter(2); }
    // Opens the panel and steps the stage, so that tests can click and measure right after the
    // call. The slot then holds the panel, and a later popup that replaces it also deletes it.
    void show(engine::Control* panel, const QString& kind) {
        popups.open(panel, kind);
        step(2);
    }
};

// One entry of the plaza list. The capacity is fixed at 16, so 16 people make a full plaza and 15
// leave one place.
QJsonObject plaza(int number, int people, int friends = 0, bool own = false) {
    return {{"numero", number}, {"jugadores", people}, {"capacidad", 16}, {"amigos", friends},
            {"tuya", own}};
}

} // namespace

// Each test builds its own Stage, so no popup or model state passes from one to the next. The
// language is the exception: it belongs to the single Tr instance, and init() sets it again.
class TstPlazaHud : public QObject {
    Q_OBJECT
private slots:
    // The notices column over an open game: 150 x 20 at the usual top 44 of a 600-high
    // screen, moved above the game, else below it, else left waiting behind it.
    void the_notices_keep_off_an_open_game_data() {
        QTest::addColumn<QRectF>("content");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("behind");
        // An empty rectangle stands for no open game, and the usual top is kept.
        QTest::newRow("no game") << QRectF() << 44.0 << false;
        QTest::newRow("game well below") << QRectF(100, 200, 400, 300) << 44.0 << false;
        // Shares the height of the notices but ends at x 100, while they begin at 225: without an
        // overlap in width nothing moves.
        QTest::newRow("game beside") << QRectF(0, 0, 100, 600) << 44.0 << false;
        // A game at 60 leaves 60 - 6 - 20 = 34 for the top: still off the screen's edge.
        QTest::newRow("game just under") << QRectF(100, 60, 400, 300) << 34.0 << false;
        // The notices end at 44 + 20 = 64 and the gap is 6, so a game starting at exactly 70 does
        // not push them.
        QTest::newRow("game at the gap") << QRectF(100, 70, 400, 300) << 44.0 << false;
        // Above would be 20 - 6 - 20 = -6, off the screen, so they go below: 20 + 300 + 6 = 326.
        QTest::newRow("no room above") << QRectF(100, 20, 400, 300) << 326.0 << false;
        // Below would start at 20 + 560 + 6 = 586 and end at 606, past the 600 of the screen. The
        // top stays at 44 and only the flag changes.
        QTest::newRow("room for nothing") << QRectF(100, 20, 400, 560) << 44.0 << true;
        // Ten pixels less of game than in the row before: the top is 20 + 550 + 6 = 576 and the
        // end 596, still on the screen.
        QTest::newRow("just fits below") << QRectF(100, 20, 400, 550) << 576.0 << false;
    }
    void the_notices_keep_off_an_open_game() {
        QFETCH(QRectF, content);
        QFETCH(double, top);
        QFETCH(bool, behind);
        // The notices' usual rectangle, the game's rectangle and the screen height. Only the top
        // and the flag come back, as the column never moves sideways.
        const NoticesPlacement::Place p =
            NoticesPlacement::place(QRectF(225, 44, 150, 20), content, 600);
        QCOMPARE(p.top, top);
        QCOMPARE(p.behind, behind);
    }

    // Qt Test runs this before every test function and every data row. It undoes the switch to
    // English made by some chat rows; literals such as "2 amigos" further down need Spanish.
    void init() { QVERIFY(Tr::instance().set_language("es")); }

    // Names and free lines are shown as typed, even when they read like keys or markup; a
    // quick phrase shows in the reader's language.
    void chat_lines_as_typed_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << said("Ana", "hola") << "es" << "Ana:  hola";
        // PLAZA_LEAVE is written like a translation key. If the panel passed free text through the
        // translation, the reader would see other words than Ana typed.
        QTest::newRow("a key as text") << said("Ana", "PLAZA_LEAVE") << "es" << "Ana:  PLAZA_LEAVE";
        QTest::newRow("a phrase key as text") << said("Ana", "CHAT_1") << "en" << "Ana:  CHAT_1";
        QTest::newRow("markup") << said("<b>Ana</b>", "<i>hi</i> &amp;") << "es"
                                << "<b>Ana</b>:  <i>hi</i> &amp;";
        QTest::newRow("a name like a key") << said("CHAT_2", "x") << "en" << "CHAT_2:  x";
        QTest::newRow("phrase in Spanish") << phrase("Ana", 1) << "es" << "Ana:  ¡Hola!";
        QTest::newRow("phrase in English") << phrase("Ana", 1) << "en" << "Ana:  Hi!";
    }
    void chat_lines_as_typed() {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QVERIFY(Tr::instance().set_language(language));
        // The English wording is taken from the translation itself, so rewording CHAT_1 does not
        // break the row. This has to come after set_language, and rows without "Hi!" are left as
        // they are.
        if (language == "en")
            shown.replace("Hi!", Tr::t("CHAT_1"));
        Stage stage;
        // The second argument is the reader's own name, which the panel compares with each line's
        // name to colour the reader's lines.
        auto* chat = new PlazaChatPanel(QJsonArray{entry}, "Yo");
        stage.show(chat, "chat");
        const QList<engine::Label*> lines = labels_in(chat->lines());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0)->text(), shown);
        // The label holds finished text and no key, even for a phrase, because name and phrase are
        // joined in one string.
        QVERIFY(lines.at(0)->text_key().isEmpty());
    }

    void chat_history_keeps_the_last_five() {
        QJsonArray log;
        // Seven lines, of which 3 to 7 must remain. The last is the reader's own, so one log
        // covers both the cut at five and the two colours.
        for (int i = 1; i <= 7; ++i)
            log.append(said(i == 7 ? "Yo" : "Ana", QString::number(i)));
        Stage stage;
        auto* chat = new PlazaChatPanel(log, "Yo");
        stage.show(chat, "chat");
        const QList<engine::Label*> lines = labels_in(chat->lines());
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.first()->text(), QString("Ana:  3"));
        QCOMPARE(lines.last()->theme_color("font_color"), Palette::GREEN);
        QCOMPARE(lines.first()->theme_color("font_color"), Palette::TEXT);
    }

    void an_empty_chat_says_so() {
        Stage stage;
        auto* chat = new PlazaChatPanel({}, "Yo");
        stage.show(chat, "chat");
        const QList<engine::Label*> lines = labels_in(chat->lines());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0)->text(), Tr::t("PLAZA_CHAT_EMPTY"));
        // The comparison above would also hold if the key had no translation and came back
        // unchanged; this one makes sure that real words are shown.
        QVERIFY(lines.at(0)->text() != "PLAZA_CHAT_EMPTY");
    }

    // A free line goes without spaces at its ends and empties the field; spaces only stay.
    void sending_a_line_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("left");
        QTest::newRow("trimmed") << "  hola  " << "hola" << "";
        // An empty `sent` means that no signal is expected at all. The field keeps its four
        // spaces, since it is emptied only when a line goes out.
        QTest::newRow("spaces only") << "    " << "" << "    ";
    }
    void sending_a_line() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, left);
        Stage stage;
        auto* chat = new PlazaChatPanel({}, "Yo");
        stage.show(chat, "chat");
        // The spy has to exist before the click, as it records only signals raised after it is
        // connected.
        QSignalSpy spy(chat, &PlazaChatPanel::text_sent);
        chat->field()->set_text(typed);
        stage.click(chat->send_button(), 2);
        QCOMPARE(spy.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(spy.at(0).at(0).toString(), sent);
        QCOMPARE(chat->field()->text(), left);
        QCOMPARE(chat->field()->max_length(), 80);
    }

    void a_quick_phrase_sends_its_number() {
        Stage stage;
        auto* chat = new PlazaChatPanel({}, "Yo");
        stage.show(chat, "chat");
        QSignalSpy phrases(chat, &PlazaChatPanel::phrase_chosen);
        QSignalSpy texts(chat, &PlazaChatPanel::text_sent);
        // There is a button for phrase 8. Phrases are asked for by the same number that the signal
        // carries, with no shift to a zero-based index.
        QVERIFY(chat->phrase(8));
        stage.click(chat->phrase(3), 2);
        QCOMPARE(phrases.size(), 1);
        QCOMPARE(phrases.at(0).at(0).toInt(), 3);
        // A phrase goes out by its own signal alone; raising text_sent as well would put it in the
        // chat twice.
        QCOMPARE(texts.size(), 0);
    }

    // A rebuilt popup keeps what was being typed, with the caret after it.
    void a_rebuild_keeps_the_typing() {
        Stage stage;
        auto* chat = new PlazaChatPanel({}, "Yo");
        stage.show(chat, "chat");
        chat->field()->set_text("hol");
        // typed() is read while the first panel is still open. Showing the second one replaces it,
        // and `chat` must not be used after that.
        auto* again = new PlazaChatPanel(QJsonArray{said("Ana", "hola")}, "Yo", chat->typed());
        stage.show(again, "chat");
        again->focus_kept();
        QCOMPARE(again->field()->text(), QString("hol"));
        // Column 3 is the end of "hol", so the next letter typed continues the word.
        QCOMPARE(again->field()->caret_column(), 3);
    }

    // Rows by state: the own plaza and full ones cannot be picked; friends are counted.
    void list_rows_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("go_key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("friends");
        // With 5 of 16 there is plenty of room, yet the button is off: being the own plaza decides
        // before the number of people does.
        QTest::newRow("own") << plaza(1, 5, 0, true) << "PLAZA_LIST_HERE" << false << "";
        QTest::newRow("full") << plaza(2, 16) << "PLAZA_LIST_FULL" << false << "";
        // 15 of 16 is the fullest plaza that can still be picked. With no friends inside, as in
        // the rows above, the friends label is empty rather than "0 amigos".
        QTest::newRow("room and friends") << plaza(3, 15, 2) << "PLAZA_LIST_GO" << true
                                          << "2 amigos";
    }
    void list_rows() {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, go_key);
        QFETCH(bool, enabled);
        QFETCH(QString, friends);
        Stage stage;
        auto* list = new PlazaListPanel;
        stage.show(list, "plazas");
        // The panel opens before its entries are known and counts as loading until fill() is
        // called.
        QVERIFY(list->loading());
        list->fill(QJsonArray{entry});
        stage.step(2);
        const int number = entry.value("numero").toInt();
        engine::Button* go = list->go_button(number);
        QVERIFY(go);
        QCOMPARE(go->text(), Tr::t(go_key));
        QCOMPARE(go->is_disabled(), !enabled);
        // Rows are found by name, built from the plaza's number and not from its place in the
        // list.
        auto* row = list->find<engine::Control>(QStringLiteral("Plaza%1").arg(number));
        QCOMPARE(row->find<engine::Label>("Amigos")->text(), friends);
        QCOMPARE(row->find<engine::Label>("Gente")->text(),
                 QStringLiteral("%1/16").arg(entry.value("jugadores").toInt()));
        QCOMPARE(row->find<engine::Label>("Titulo")->text(), QStringLiteral("Plaza %1").arg(number));
        QSignalSpy spy(list, &PlazaListPanel::go);
        // The click is made on disabled buttons too: they must raise nothing, and not merely look
        // switched off.
        stage.click(go, 2);
        QCOMPARE(spy.size(), enabled ? 1 : 0);
        if (enabled)
            QCOMPARE(spy.at(0).at(0).toInt(), number);
    }

    void list_scrolls_past_four_data() {
        QTest::addColumn<int>("plazas");
        QTest::addColumn<double>("height");
        QTest::newRow("none") << 0 << 0.0;
        QTest::newRow("one") << 1 << 30.0;
        // A row takes 30, and the height stops growing at four of them: six plazas would need 180
        // but get 120, and the rest is reached by scrolling.
        QTest::newRow("six") << 6 << 120.0;
    }
    void list_scrolls_past_four() {
        QFETCH(int, plazas);
        QFETCH(double, height);
        Stage stage;
        auto* list = new PlazaListPanel;
        stage.show(list, "plazas");
        QJsonArray entries;
        for (int i = 1; i <= plazas; ++i)
            entries.append(plaza(i, 3, 0, i == 1));
        list->fill(entries);
        stage.step(2);
        QCOMPARE(list->scroll()->size().height(), height);
        // The width does not depend on the content, so an empty list is as wide as a full one.
        QCOMPARE(list->scroll()->size().width(), PlazaListPanel::WIDTH);
    }

    void card_of_a_player_or_a_bot_data() {
        QTest::addColumn<bool>("bot");
        QTest::newRow("player") << false;
        QTest::newRow("bot") << true;
    }
    void card_of_a_player_or_a_bot() {
        QFETCH(bool, bot);
        Stage stage;
        auto* card = new PlazaFigureCard("<b>PLAZA_LEAVE</b>", "verde", bot);
        stage.show(card, "tarjeta");
        QCOMPARE(card->name_label()->text(), QString("<b>PLAZA_LEAVE</b>"));
        // For a bot the report button is not just hidden: it is never made, and report_button()
        // gives null.
        QCOMPARE(card->report_button() != nullptr, !bot);
        QSignalSpy pairs(card, &PlazaFigureCard::pair_chosen);
        // The same card takes all three clicks in turn, so choosing a pair does not close it by
        // itself. The signal's argument is the kind, in the order of PAIRS.
        for (const QString& kind : PlazaFigureCard::PAIRS) {
            QCOMPARE(card->pair_button(kind)->text(), Tr::t("PLAZA_PAIR_" + kind.toUpper()));
            stage.click(card->pair_button(kind), 2);
        }
        QCOMPARE(pairs.size(), 3);
        QCOMPARE(pairs.at(1).at(0).toString(), QString("baile"));
        // Leaves before the report button is used, which is null for a bot.
        if (bot)
            return;
        QSignalSpy report(card, &PlazaFigureCard::report_asked);
        stage.click(card->report_button(), 2);
        QCOMPARE(report.size(), 1);
    }

    void an_emote_sends_its_full_id() {
        Stage stage;
        auto* emotes = new PlazaEmotesPanel({"emote:gg", "emote:risa"});
        stage.show(emotes, "emotes");
        QSignalSpy spy(emotes, &PlazaEmotesPanel::emote_chosen);
        QVERIFY(emotes->button("emote:gg"));
        // The button's name takes only the part after the colon, while the lookup and the signal
        // use the full id.
        QCOMPARE(emotes->button("emote:gg")->name(), QString("Emote_gg"));
        stage.click(emotes->button("emote:risa"), 2);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("emote:risa"));
    }

    // A press on the shade outside the panel closes it, one on the panel does not; nothing
    // closes the popup while an arcade game is open.
    void the_shade_closes_the_popup() {
        Stage stage;
        int raised = 0;
        // Called when a popup is shown; the count of 1 below proves that one opening does not call
        // it twice.
        stage.popups.on_shown = [&raised] { ++raised; };
        auto* card = new PlazaFigureCard("Ana", "verde", true);
        stage.show(card, "tarjeta");
        QCOMPARE(raised, 1);
        QCOMPARE(stage.popups.kind(), QString("tarjeta"));
        QCOMPARE(stage.popups.open()->name(), QString("Ventana"));
        stage.click(card->find<engine::Label>("Nombre"), 2);
        QVERIFY(stage.popups.open());
        // A point near the bottom left corner of the 640 x 400 screen, away from the card, so the
        // press lands on the shade.
        stage.click_at({4, 396}, 2);
        QVERIFY(!stage.popups.open());
        QCOMPARE(stage.popups.kind(), QString());

        stage.show(new PlazaEmotesPanel({}), "juego");
        // With this flag set, both ways out are barred: close() returns false and the shade
        // ignores the press. Once it is cleared, the same close() works.
        stage.model.playing = true;
        QVERIFY(!stage.popups.close());
        stage.click_at({4, 396}, 2);
        QVERIFY(stage.popups.open());
        stage.model.playing = false;
        QVERIFY(stage.popups.close());
    }

    // A newer popup replaces the open one.
    void one_popup_at_a_time() {
        Stage stage;
        stage.show(new PlazaListPanel, "plazas");
        // A QPointer turns null when its object is deleted, so it can show below that the replaced
        // popup is really gone and not just hidden.
        QPointer<engine::Control> first = stage.popups.open();
        // panel() already clears the slot and notes the kind. Until show() is called nothing is
        // open, which leaves time to fill the panel's column.
        engine::PanelContainer* panel = stage.popups.panel(Palette::GREEN, "consejo");
        QVERIFY(!stage.popups.open());
        QVERIFY(PlazaPopups::column_of(panel));
        stage.popups.show(panel);
        stage.step(2);
        QVERIFY(!first);
        QCOMPARE(stage.popups.kind(), QString("consejo"));
    }

    void toast_fades_over_its_last_half_second() {
        Stage stage;
        auto* toast = new PlazaToast;
        stage.screen->add_child(toast);
        toast->show_text("Hola");
        QCOMPARE(toast->opacity(), 1.0);
        const QRectF r = toast->mapRectToScene(toast->local_rect());
        QVERIFY(std::abs(r.center().x() - 320) <= 1 && std::abs(r.center().y() - 200) <= 1);
        // Seventeen steps make 1.7 s, still fully opaque. At 1.95 s the toast is about half faded
        // and at 2.2 s it is gone, which puts the fade between 1.7 and 2.2.
        for (int i = 0; i < 17; ++i)
            toast->step(0.1);
        QCOMPARE(toast->opacity(), 1.0);
        toast->step(0.25);
        QVERIFY(toast->opacity() > 0.4 && toast->opacity() < 0.6);
        toast->step(0.25);
        QCOMPARE(toast->opacity(), 0.0);
        QVERIFY(!toast->isVisible());
        // A new text starts the time again: 1.0 + 1.6 = 2.6 s would be past the end of the first
        // toast, but the second is only 1.6 s old and still opaque.
        toast->show_text("Otra");
        toast->step(1.0);
        toast->show_text("Y otra");
        toast->step(1.6);
        QCOMPARE(toast->opacity(), 1.0);
        // A key is shown translated, a name inside it as typed.
        toast->show_key("PLAZA_LIST_FRIENDS", {{"amigos", "<b>CHAT_1</b>"}});
        QCOMPARE(toast->text(), Tr::t("PLAZA_LIST_FRIENDS", {{"amigos", "<b>CHAT_1</b>"}}));
        QVERIFY(toast->text().contains("<b>CHAT_1</b>"));
        // Unlike a chat line, a toast shown by key remembers that key.
        QCOMPARE(toast->text_key(), QString("PLAZA_LIST_FRIENDS"));
        toast->hide_now();
        QVERIFY(!toast->isVisible());
    }

    void head_and_action() {
        Stage stage;
        PlazaHud hud(stage.screen);
        stage.step(2);
        QCOMPARE(hud.title()->text(), Tr::t("PLAZA_SCREEN_TITLE"));
        // What the head shows before the first set_head: a general title and nobody in a plaza of
        // sixteen.
        QCOMPARE(hud.count()->text(), QString("0/16"));
        hud.set_head(3, 3, 16);
        QCOMPARE(hud.title()->text(), QString("Plaza 3"));
        QCOMPARE(hud.count()->text(), QString("3/16"));
        QVERIFY(!hud.action()->isVisible());
        hud.set_action("Sentarse");
        QVERIFY(hud.action()->isVisible());
        // An empty text is how the action button is hidden; there is no separate call for it here.
        hud.set_action({});
        QVERIFY(!hud.action()->isVisible());
        QCOMPARE(hud.joystick()->name(), QString("Palanca"));
    }

    // The badge's title is drawn straight on the badge's fill: inside the title's own rect,
    // where no letter is, the picture is the colour of the fill just left of the title.
    void the_title_sits_on_the_badge_fill() {
        Stage stage;
        PlazaHud hud(stage.screen);
        hud.set_head(1, 3, 16);
        stage.step(2);
        const QImage view = stage.tree.grab(stage.view);
        engine::Label* title = hud.title();
        // toAlignedRect gives the smallest whole-pixel rectangle that holds the title, so no part
        // of a letter at a fractional position is left out.
        const QRect text = title->mapRectToScene(title->local_rect()).toAlignedRect();
        const QRgb fill = view.pixel(text.left() - 3, text.center().y());
        // The same fill on the badge's far side, past the people count.
        const QRect count = hud.count()->mapRectToScene(hud.count()->local_rect()).toAlignedRect();
        // Comparing names compares red, green and blue only, as name() leaves out alpha. It also
        // shows that the sample at the left was the badge's fill and not some other pixel.
        QCOMPARE(QColor(view.pixel(count.right() + 4, text.center().y())).name(), QColor(fill).name());
        // Returns an empty text when the rows pass, and otherwise a description that serves as the
        // failure message.
        const QString off = off_fill_in_rows(view, text, fill);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void hud_buttons_raise_their_signals_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Salir") << "Salir";
        QTest::newRow("Plazas") << "Plazas";
        QTest::newRow("Chat") << "Chat";
        QTest::newRow("Emotes") << "Emotes";
        QTest::newRow("BuscarPartida") << "BuscarPartida";
    }
    void hud_buttons_raise_their_signals() {
        QFETCH(QString, button);
        Stage stage;
        PlazaHud hud(stage.screen);
        stage.step(2);
        // All five signals are watched for every button, so a button that raised a second signal
        // would be noticed too.
        QSignalSpy leave(&hud, &PlazaHud::leave_pressed);
        QSignalSpy list(&hud, &PlazaHud::list_pressed);
        QSignalSpy chat(&hud, &PlazaHud::chat_pressed);
        QSignalSpy emotes(&hud, &PlazaHud::emotes_pressed);
        QSignalSpy search(&hud, &PlazaHud::search_pressed);
        engine::Button* b = hud.button(button);
        QVERIFY(b && b->is_visible_in_tree());
        QVERIFY(b->size().height() >= 30);
        stage.click(b, 2);
        const QList<int> counts = {int(leave.size()), int(list.size()), int(chat.size()),
                                   int(emotes.size()), int(search.size())};
        // Exactly one signal, raised exactly once: a button that fired twice would give a count of
        // 2, and no 1 would be found.
        QCOMPARE(counts.count(1), 1);
        QCOMPARE(counts.count(0), 4);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that the code behind Q_OBJECT would be missing when linking.
QTEST_MAIN(TstPlazaHud)
#include "tst_plaza_hud.moc"
