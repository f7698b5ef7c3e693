// The shop over a Session on a scripted network: what a listing shows (event and weekly
// sections, owned items, columns), buying after a confirmation and the server's refusals, the
// rotation's countdown asking for a new listing, the packs tab, leaving, and the entries to the
// shop and the pass that a player without sales never sees. Pictures go to ZV_SNAPSHOT_DIR.
#include "shop_stage.h"
#include "support/color_match.h"
#include "support/snapshot_dir.h"

#include "core/cosmetics.h"
#include "engine/grid_container.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/locker/netizen_picker.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/main_lobby/lobby_sidebar.h"
#include "ui/shop/shop_item_card.h"
#include "ui/shop/shop_pack_card.h"
#include "ui/shop/shop_packs.h"
#include "ui/shop/shop_tabs.h"
#include "ui/shop/shop_week.h"

#include "ui/arte/cosmetic_art.h"
#include "ui/kit/zeroroda.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds one entry of a listing. The owned flag is fixed at false here, so a card that shows as
// owned in these tests got that from the player's inventory. The section defaults to the weekly
// one; event items have to name theirs.
QJsonObject item(const QString& id, int price, const QString& section = "semana") {
    return {{"id", id}, {"precio", price}, {"seccion", section}, {"rareza", "comun"}, {"lo_tienes", false}};
}

// Other tests lean on this week: buying uses marco:oro at 200, the owned and picture cases need
// mascota:chip and pose:escudo, and the card counts compare with its size. Change a price or drop
// an id and those tests must follow.
const QJsonArray WEEK{item("color:atardecer", 400), item("accesorio:aureola", 200),
                      item("mascota:chip", 400),    item("pose:escudo", 400),
                      item("emote:llorar", 100),    item("marco:oro", 200),
                      item("fondo:corazones", 100)};

// The server's answer to a request for the shop. The time to the next rotation is in seconds and
// may be zero or negative, which is how a listing that is already out of date is made; an empty
// event means a plain week.
QJsonObject listing(const QJsonArray& items = WEEK, double changes_in = 3600,
                    const QString& event = {}) {
    return {{"t", "tienda"}, {"items", items}, {"cambia_en", changes_in}, {"evento", event}};
}

// Two event items ahead of the seven weekly ones, nine in all. The ids differ from those in WEEK,
// so the sections can be counted apart: 2 cards in one grid and 7 in the other.
QJsonArray with_event() {
    QJsonArray all{item("color:baston", 400, "evento"), item("color:pino", 200, "evento")};
    for (const QJsonValue& v : WEEK)
        all.append(v);
    return all;
}

// Counts the cards a player could see in a grid, by its direct children. Graphics items are not
// QObjects, hence the dynamic_cast. A child of a hidden item is itself not visible, so a grid on a
// hidden tab counts as 0.
int cards(engine::GridContainer* grid) {
    int n = 0;
    for (QGraphicsItem* child : grid->childItems())
        if (auto* c = dynamic_cast<ShopItemCard*>(child); c && c->isVisible())
            ++n;
    return n;
}

// How far past its letters (pixels of its font colour) what `label` draws reaches, in px: an
// outline that thick closes up into a box around the text.
int outline_reach(engine::SceneTree& tree, const QSize& view, engine::Label* label) {
    // The label's rectangle in scene coordinates, widened by 8 px a side so that an outline
    // spilling over the label's own bounds is still inside the crop.
    const QRect at =
        label->mapToScene(label->local_rect()).boundingRect().toAlignedRect().adjusted(-8, -8, 8, 8);
    // Two pictures, with the label and without it, so that their difference is what the label
    // draws, whatever lies behind it. The label must start fully opaque: its opacity is put back
    // to 1.0, not to a remembered value.
    const QImage with = tree.grab(view).copy(at);
    label->setOpacity(0.0);
    const QImage without = tree.grab(view).copy(at);
    label->setOpacity(1.0);
    // The reach is the gap between two bounding boxes: one around all changed pixels, one around
    // those close to the font colour. With letters in columns 10 to 30 and changes in columns 8 to
    // 32, it is 2 on either side.
    const QColor ink = label->theme_color("font_color");
    QRect drawn, letters;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            drawn |= QRect(x, y, 1, 1);
            // The tolerance of 8 lets pixels a shade off the font colour still count as letter.
            if (near(with.pixelColor(x, y), ink, 8))
                letters |= QRect(x, y, 1, 1);
        }
    }
    // Without a pixel in the font colour there is nothing to measure from. The -1 lies below the
    // caller's lower bound of 1, so a label that draws no letters fails the check.
    if (letters.isEmpty())
        return -1;
    // The widest of the four sides decides, so an outline that is thick on one side alone is
    // caught too.
    return std::max({letters.left() - drawn.left(), drawn.right() - letters.right(),
                     letters.top() - drawn.top(), drawn.bottom() - letters.bottom()});
}

// A welcomed player on the shop with `bits`, the listing delivered.
struct Shop : ShopStage {
    // The order matters: the player is welcomed with bits and inventory first, then the screen
    // opens and sends its request, and the listing comes last, as an answer would. The defaults
    // give 1000 bits, a plain week and a desktop view in Spanish.
    explicit Shop(qint64 bits = 1000, const QJsonObject& first = listing(),
                  const QSizeF& size = QSizeF(1280, 720), const QJsonArray& inventory = {},
                  const QString& language = "es")
        : ShopStage(size, in_language(language)) {
        welcome_with(bits, inventory);
        open(Screens::SHOP);
        // An empty object stands for a server that has not answered yet. Otherwise one frame runs
        // after the listing, before a test looks at the cards.
        if (!first.isEmpty()) {
            h.handle(first);
            h.step();
        }
    }
    ShopItemCard* card(const QString& id) const { return shop()->week()->card(id); }
    // Requests for a listing sent so far, the one made on opening the screen included, so a shop
    // just opened stands at 1.
    int asks() const { return int(h.sent_of("tienda").size()); }
};

} // namespace

// Each test builds its own Shop or ShopStage, plays the server by handing it messages, moves time
// on by hand and then reads the widgets or the messages sent. No screen or session is carried from
// one test to the next; the translations are shared, which is why the language is reset.
class TestShopScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }
    // Runs before every data row too. The translator is one shared instance and some rows switch
    // it to English, so without this a row's outcome could depend on the one before it.
    void init() { QVERIFY(engine::Tr::instance().set_language("es")); }

    void before_the_first_listing() {
        // The empty listing holds back the constructor's answer: what is on show comes from the
        // screen alone, and the single request from opening it.
        Shop s(1000, {});
        QCOMPARE(s.asks(), 1);
        QCOMPARE(cards(s.shop()->week()->week_grid()), 0);
        QVERIFY(!s.shop()->week()->event_title()->isVisible());
        QVERIFY(!s.shop()->week()->week_title()->isVisible());
        QVERIFY(!s.shop()->tabs()->chip()->isVisible());
        QCOMPARE(s.shop()->subtitle()->text_key(), QString("SHOP_WEEK_INFO"));
    }

    void sections_of_a_listing_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<int>("event_cards");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notice");
        // An empty title here is not compared with anything: a week without event cards hides both
        // headings, and the text is checked only when there are event cards.
        QTest::newRow("a plain week") << listing() << 0 << "" << "";
        QTest::newRow("christmas") << listing(with_event(), 3600, "navidad") << 2
                                   << "SHOP_SECTION_EVENT_NAVIDAD" << "SHOP_CHRISTMAS";
        // Halloween has a section title of its own but no notice, unlike Christmas, so a notice
        // must not follow from the mere presence of an event.
        QTest::newRow("halloween") << listing(with_event(), 3600, "halloween") << 2
                                   << "SHOP_SECTION_EVENT_HALLOWEEN" << "";
    }
    void sections_of_a_listing() {
        QFETCH(QJsonObject, message);
        QFETCH(int, event_cards);
        QFETCH(QString, title);
        QFETCH(QString, notice);
        Shop s(1000, message);
        ShopWeek* week = s.shop()->week();
        QCOMPARE(cards(week->week_grid()), int(WEEK.size()));
        QCOMPARE(cards(week->event_grid()), event_cards);
        QCOMPARE(week->event_title()->isVisible(), event_cards > 0);
        // The weekly heading serves to tell two sections apart, so it shows under the same
        // condition as the event's.
        QCOMPARE(week->week_title()->isVisible(), event_cards > 0);
        if (event_cards > 0)
            QCOMPARE(week->event_title()->text_key(), title);
        QCOMPARE(s.shop()->notice()->text_key(), notice);
        QVERIFY(s.shop()->tabs()->chip()->isVisible());
        QCOMPARE(s.raw_keys(), QStringList());
    }

    // Every catalogue item's kind, rarity and name show whole on a card of the narrowest width;
    // an unknown item's overlong words are cut short and leave the card as narrow.
    void card_texts_fit_the_narrowest_card_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("es") << "es";
        QTest::newRow("en") << "en";
    }
    void card_texts_fit_the_narrowest_card() {
        QFETCH(QString, language);
        // A single word of 2000 wide letters: there is no space to wrap at, and it matches no
        // catalogue id.
        const QString unknown = QString(2000, QLatin1Char('W'));
        Shop s(1000, listing(QJsonArray{item(unknown, 100)}), QSizeF(1280, 720), {}, language);
        // A listing holds at most 18 items: the catalogue goes through in listings of 17.
        for (int from = 0; from < int(std::size(Cosmetics::CATALOG)); from += 17) {
            // The unknown item goes into every batch, which makes 17 + 1 = 18, and is therefore
            // still listed after the loop, when its card is looked up. It also puts the overlong
            // card beside the catalogue's while their widths are checked.
            QJsonArray some{item(unknown, 100)};
            // The last batch may be shorter: 40 entries would go as 0 to 16, 17 to 33 and 34 to
            // 39.
            const int to = std::min<int>(from + 17, int(std::size(Cosmetics::CATALOG)));
            for (int i = from; i < to; ++i)
                some.append(item(QString::fromLatin1(Cosmetics::CATALOG[i].id), 100));
            s.h.handle(listing(some));
            s.h.step();
            for (int i = from; i < to; ++i) {
                const char* id = Cosmetics::CATALOG[i].id;
                ShopItemCard* card = s.card(QString::fromLatin1(id));
                QVERIFY2(card, id);
                // Checked for each card, since the texts below prove nothing about the narrowest
                // card if the grid gave it more room.
                QCOMPARE(card->size().width(), double(ShopItemCard::MIN_SIZE.width()));
                for (const char* name : {"Tipo", "Nombre"}) {
                    auto* label = card->find<engine::Label>(name);
                    QVERIFY(label);
                    // U+2026 is the ellipsis left where text is cut short. All visible lines are
                    // joined first, so a cut on any of them is found.
                    QVERIFY2(!label->visible_lines().join("").contains(QChar(0x2026)),
                             qPrintable(QStringLiteral("%1 %2: %3")
                                            .arg(id, name, label->visible_lines().join("|"))));
                }
            }
        }
        ShopItemCard* odd = s.card(unknown);
        QVERIFY(odd);
        QCOMPARE(odd->size().width(), double(ShopItemCard::MIN_SIZE.width()));
        QVERIFY(odd->find<engine::Label>("Nombre")->line_count() <= 2);
    }

    void an_owned_item_shows_as_owned() {
        // The listing's own flag says otherwise; the inventory decides.
        Shop s(1000, listing(), QSizeF(1280, 720), QJsonArray{"mascota:chip"});
        ShopItemCard* owned = s.card("mascota:chip");
        QVERIFY(owned);
        QVERIFY(owned->find<engine::Label>("LoTienes"));
        // An owned card has no buy button at all, so callers must expect null from it rather than
        // a disabled button.
        QVERIFY(!owned->buy_button());
        QVERIFY(s.card("marco:oro")->buy_button());
        QCOMPARE(s.card("marco:oro")->buy_button()->find<engine::Label>("Precio")->text(), QString("200"));
    }

    void columns_follow_the_room_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<int>("columns");
        QTest::newRow("desktop") << QSizeF(1280, 720) << 6;
        // 390 is below 594 even before margins are taken off, so three columns; on its side, 844 -
        // 32 = 812 leaves room for six.
        QTest::newRow("phone upright") << QSizeF(390, 844) << 3;
        QTest::newRow("phone on its side") << QSizeF(844, 390) << 6;
        // The screen's margins (20) and the panel's inside (12) around a room of 593 and 594.
        QTest::newRow("just too narrow") << QSizeF(593 + 12 + 20, 720) << 3;
        // The two rows pin the threshold to the pixel: views of 625 and 626 wide leave 593 and 594
        // for the grid, and one pixel takes it from three columns to six.
        QTest::newRow("just wide enough") << QSizeF(594 + 12 + 20, 720) << 6;
    }
    void columns_follow_the_room() {
        QFETCH(QSizeF, view);
        QFETCH(int, columns);
        Shop s(1000, listing(), view);
        s.h.step();
        QCOMPARE(s.shop()->week()->week_grid()->columns(), columns);
    }

    void buying_data() {
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("sent");
        QTest::newRow("confirmed") << qint64(1000) << true << true << 1;
        QTest::newRow("cancelled") << qint64(1000) << false << true << 0;
        // The price is 200, so the comparison must let an equal balance through; 199 in the next
        // row is refused before any question is put, and its confirm value plays no part.
        QTest::newRow("exactly the price") << qint64(200) << true << true << 1;
        QTest::newRow("one bit short") << qint64(199) << true << false << 0;
    }
    void buying() {
        QFETCH(qint64, bits);
        QFETCH(bool, confirm);
        QFETCH(bool, asked);
        QFETCH(int, sent);
        Shop s(bits);
        ConfirmDialog* dialog = s.shop()->confirm();
        QSignalSpy confirmed(dialog, &ConfirmDialog::confirmed);
        QString question;
        // The question is read while the dialog's signal is being delivered, because by the time
        // buy_through returns it has been answered. Both signals are connected so that the
        // cancelled row captures its text as well.
        QObject::connect(dialog, &ConfirmDialog::confirmed, [&] { question = dialog->message_label()->text(); });
        QObject::connect(dialog, &ConfirmDialog::cancelled, [&] { question = dialog->message_label()->text(); });
        QCOMPARE(s.buy_through(s.card("marco:oro")->buy_button(), dialog, confirm), asked);
        // Short of bits, the shop explains itself in the notice. Otherwise the question must name
        // the balance that would remain: 800 out of 1000, or 0 out of 200.
        if (!asked)
            QCOMPARE(s.shop()->notice()->text_key(), QString("ERR_BITS_INSUFICIENTES"));
        else
            QVERIFY2(question.contains(LobbyUi::thousands(bits - 200)), qPrintable(question));
        QCOMPARE(confirmed.size(), asked && confirm ? 1 : 0);
        // Nothing may reach the server unless the player confirmed: cancelling and lacking the
        // bits both leave this at 0.
        QCOMPARE(int(s.h.sent_of("comprar").size()), sent);
        if (sent)
            QCOMPARE(s.h.last_sent("comprar").value("id").toString(), QString("marco:oro"));
    }

    void a_purchase_goes_through() {
        Shop s(1000);
        QVERIFY(s.buy_through(s.card("marco:oro")->buy_button(), s.shop()->confirm(), true));
        // The server's answer, in its order: the profile, the purchase, a fresh listing.
        s.h.handle({{"t", "perfil"}, {"perfil", ShopStage::profile(800, QJsonArray{"marco:oro"})}});
        // This message carries just the id; the new balance and the ownership arrived with the
        // profile before it.
        s.h.handle({{"t", "compra"}, {"id", "marco:oro"}});
        QCOMPARE(s.shop()->notice()->text_key(), QString("SHOP_BOUGHT"));
        QVERIFY(s.shop()->notice()->text().contains(CosmeticArt::display_name("marco:oro")));
        s.h.handle(listing());
        // Two seconds of frames pass before the badge is read, so its stored amount and its drawn
        // text must both have settled on 800. The new listing still says the item is not owned,
        // yet its card has to show that it is.
        s.h.advance(2.0);
        QVERIFY(s.card("marco:oro")->find<engine::Label>("LoTienes"));
        QCOMPARE(s.shop()->bits_badge()->meta(CosmeticUi::AMOUNT_META).toLongLong(), qint64(800));
        QCOMPARE(s.shop()->bits_badge()->amount_label()->text(), QString("800"));
    }

    void a_listing_while_the_question_is_open() {
        Shop s(1000);
        // Clicked directly instead of through buy_through, which would also answer the question;
        // here it has to stay open while the listing arrives.
        s.click(s.card("marco:oro")->buy_button());
        QVERIFY(s.shop()->confirm()->isVisible());
        // The cards are rebuilt under the open question; its answer still buys what was asked.
        s.h.handle(listing());
        s.h.step();
        QVERIFY(s.shop()->confirm()->isVisible());
        s.click(s.shop()->confirm()->confirm_button());
        QCOMPARE(s.h.last_sent("comprar").value("id").toString(), QString("marco:oro"));
    }

    void refusals_are_shown_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"mantenimiento_tienda", "no_en_tienda", "ya_lo_tienes", "bits_insuficientes"})
            QTest::newRow(code) << QString(code);
    }
    void refusals_are_shown() {
        QFETCH(QString, code);
        Shop s;
        s.h.handle({{"t", "error"}, {"codigo", code}});
        // The notice's key follows from the server's code: no_en_tienda becomes ERR_NO_EN_TIENDA.
        // A new code needs a translation under such a key.
        const QString key = "ERR_" + code.toUpper();
        QCOMPARE(s.shop()->notice()->text_key(), key);
        QVERIFY(engine::Tr::instance().has(key));
        // Text equal to its key would mean that the player is shown the bare key.
        QVERIFY(s.shop()->notice()->text() != key);
    }

    void the_rotation_asks_for_a_new_listing_data() {
        QTest::addColumn<double>("changes_in");
        QTest::addColumn<double>("wait");
        QTest::addColumn<int>("asks");
        // The entry's own ask is the first.
        QTest::newRow("before the change") << 90.0 << 80.0 << 1;
        // The countdown ends at 90 s and the frames up to 100 s must not repeat the request, so
        // one more is added to the opening one.
        QTest::newRow("at the change, once") << 90.0 << 100.0 << 2;
        // The request made at 90 s goes unanswered and is repeated 60 s later: 155 is past 150 and
        // short of 210, which makes three.
        QTest::newRow("no answer yet, a minute on") << 90.0 << 155.0 << 3;
        // A listing that is already out of date must not make every frame ask.
        QTest::newRow("stale listing") << 0.0 << 30.0 << 1;
        // With nothing left to count down, the first repeat waits out the full minute: none at 30
        // s, one by 61 s.
        QTest::newRow("stale listing, a minute on") << 0.0 << 61.0 << 2;
        // A negative time behaves like zero instead of bringing requests forward: one repeat at 60
        // s, the next not before 120, so 119 s still gives two.
        QTest::newRow("listing in the past") << -500.0 << 119.0 << 2;
    }
    void the_rotation_asks_for_a_new_listing() {
        QFETCH(double, changes_in);
        QFETCH(double, wait);
        QFETCH(int, asks);
        Shop s(1000, listing(WEEK, changes_in));
        s.wait(wait);
        QCOMPARE(s.asks(), asks);
    }

    void a_stale_answer_keeps_the_back_off() {
        Shop s(1000, listing(WEEK, 10));
        // The rotation falls due at 10 s, so the second request is out by 11 s and the next may
        // not follow until about 70 s.
        s.wait(11);
        QCOMPARE(s.asks(), 2);
        // The server answers with the same out-of-date rotation, again and again.
        for (int i = 0; i < 5; ++i) {
            s.h.handle(listing(WEEK, 0));
            s.wait(5);
        }
        // Five stale answers over 25 s bring the time to 36 s. Had any of them reset the back-off,
        // more requests would have gone out by now.
        QCOMPARE(s.asks(), 2);
        // 36 + 40 = 76 s is past the 70 s mark, so exactly one more request is due.
        s.wait(40);
        QCOMPARE(s.asks(), 3);
        // A later rotation counts down afresh and is asked for once it is due.
        s.h.handle(listing(WEEK, 120));
        // 100 of the 120 s have gone by, more than the minute of back-off, and still nothing is
        // asked: a listing that is up to date goes by its own countdown. The 25 s further on pass
        // its end.
        s.wait(100);
        QCOMPARE(s.asks(), 3);
        QVERIFY(s.shop()->tabs()->countdown()->text().contains("1"));
        s.wait(25);
        QCOMPARE(s.asks(), 4);
    }

    void a_countdown_run_out_offline_waits_for_the_connection() {
        Shop s(1000, listing(WEEK, 30));
        // Only the state is changed, with no signal sent, so the screen has to look at the
        // connection itself when the countdown ends.
        s.h.session->edit().connection.online = false;
        s.wait(200);
        QCOMPARE(s.asks(), 1);
        // The countdown rests at zero while offline instead of running into negative time.
        QCOMPARE(s.shop()->tabs()->countdown()->text(),
                 engine::Tr::t("SHOP_CHANGES_IN", {{"tiempo", CosmeticUi::time_left(0)}}));
        s.h.session->edit().connection.online = true;
        s.h.step();
        // One frame back online is enough, and it sends a single request, not one for every minute
        // missed.
        QCOMPARE(s.asks(), 2);
    }

    void the_packs_tab() {
        Shop s;
        // Puts a notice up first, so that the empty notice after the change of tab shows it was
        // cleared.
        s.h.handle({{"t", "error"}, {"codigo", "no_en_tienda"}});
        s.click(s.shop()->tabs()->tab("zerorodas"));
        QCOMPARE(s.shop()->tab(), QString("zerorodas"));
        QVERIFY(s.shop()->notice()->text().isEmpty());
        QVERIFY(!s.shop()->tabs()->chip()->isVisible());
        QCOMPARE(s.shop()->subtitle()->text_key(), QString("COINS_INFO"));
        QCOMPARE(s.shop()->packs()->cards().size(), 4);
        // Forgets the request made on opening the shop; the count of 0 below then speaks for the
        // click on the pack alone.
        s.h.clear_sent();
        ShopPackCard* pack = s.shop()->packs()->cards().at(3);
        s.click(pack->buy_button());
        QCOMPARE(s.shop()->notice()->text_key(), QString("COINS_SOON_MSG"));
        QCOMPARE(s.h.sent().size(), 0);
        QVERIFY(pack->coins().first()->is_flipping());
        s.click(s.shop()->tabs()->tab("semana"));
        // The count takes in visible cards only, so this also shows that the weekly grid is back
        // on display.
        QCOMPARE(cards(s.shop()->week()->week_grid()), int(WEEK.size()));
        QVERIFY(s.shop()->tabs()->chip()->isVisible());
    }

    // Neither the pile nor the coins beside it overhang a pack's pedestal.
    void pack_pedestals_hold_what_stands_on_them() {
        for (int index = 0; index < 4; ++index) {
            ShopPackCard card(index, 7);
            auto* pedestal = card.find<engine::TextureRect>("Pedestal");
            QVERIFY(pedestal);
            // These are positions within the parent, so comparing them holds only while the
            // pedestal, the pile and the coins share one parent.
            const double left = pedestal->pos().x();
            const double right = left + pedestal->size().width();
            QList<engine::Control*> standing;
            // The pile is optional, as a pack may show coins alone. The check that something
            // stands there keeps a card with neither from passing with nothing compared.
            if (auto* pile = card.find<engine::TextureRect>("Monton"))
                standing.append(pile);
            for (Zeroroda* coin : card.coins())
                standing.append(coin);
            QVERIFY(!standing.isEmpty());
            for (engine::Control* c : standing) {
                QVERIFY2(c->pos().x() >= left && c->pos().x() + c->size().width() <= right,
                         qPrintable(QStringLiteral("pack %1: %2").arg(index).arg(c->objectName())));
            }
            QVERIFY(right <= ShopPackCard::SHOW_SIZE.width());
        }
    }

    // The amounts are outlined digits over the card, never a dark box.
    void pack_amounts_are_outlined_text_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::newRow("desktop") << QSizeF(1280, 720);
        QTest::newRow("phone") << QSizeF(390, 844);
    }
    void pack_amounts_are_outlined_text() {
        QFETCH(QSizeF, view);
        Shop s(1500, listing(), view);
        s.shop()->select_tab("zerorodas");
        s.h.advance(1.0);
        for (ShopPackCard* card : s.shop()->packs()->cards()) {
            auto* amount = card->find<engine::Label>("Cantidad");
            QVERIFY(amount);
            const int reach = outline_reach(s.h.tree, view.toSize(), amount);
            // At least 1 px proves there is an outline, and at most 2 that it has not closed into
            // a box. The -1 for a label without letters fails here too.
            QVERIFY2(reach >= 1 && reach <= 2,
                     qPrintable(QStringLiteral("%1: %2 px").arg(card->objectName()).arg(reach)));
        }
    }

    void pack_prices_data() {
        QTest::addColumn<int>("cents");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("249 en") << 249 << "en" << "$2.49";
        // Spanish changes the decimal separator only; the dollar sign stays in front.
        QTest::newRow("249 es") << 249 << "es" << "$2,49";
        QTest::newRow("999 en") << 999 << "en" << "$9.99";
        QTest::newRow("1999 es") << 1999 << "es" << "$19,99";
        // The cents keep two digits even when they are zero: 500 gives $5.00, not $5.
        QTest::newRow("whole dollars") << 500 << "en" << "$5.00";
    }
    void pack_prices() {
        QFETCH(int, cents);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QCOMPARE(ShopPackCard::price_text(cents, language), text);
    }

    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("to");
        QTest::newRow("back") << "back" << QString(Screens::MAIN_LOBBY);
        QTest::newRow("connection lost for good") << "lost" << QString(Screens::LOGIN);
        // An empty destination means that no change of screen is expected: a dropped connection
        // that may still come back must not throw the player out.
        QTest::newRow("reconnecting") << "reconnecting" << QString();
    }
    void leaving() {
        QFETCH(QString, how);
        QFETCH(QString, to);
        Shop s;
        QStringList went;
        // Connected after the shop has opened, so the list holds only the changes that come from
        // leaving it.
        QObject::connect(&s.host, &engine::ScreenHost::screen_changed,
                         [&](const QString& path) { went << path; });
        if (how == "back") {
            // The click may already destroy the screen, and a QPointer then turns null. If the
            // screen is still there, going back a second time must not cause a second change.
            QPointer<ShopScreen> shop = s.shop();
            s.click(shop->find<engine::Button>("Volver"));
            if (shop)
                shop->back();
        } else if (how == "reconnecting") {
            s.h.close_from_server();
        } else {
            // The signal is sent twice because the loss may be reported more than once; the player
            // must still be taken to the login a single time.
            s.h.session->go_offline();
            emit s.h.session->connection_changed(false);
            emit s.h.session->connection_changed(false);
        }
        s.h.advance(0.5);
        // value(0) gives an empty string for an empty list, which matches the reconnecting row
        // without a case of its own.
        QCOMPARE(went.value(0), to);
        QCOMPARE(went.size(), to.isEmpty() ? 0 : 1);
    }

    // Without sales nothing leads to the shop or the pass: not the lobby's menu, not a section
    // asked for in code, not the locker's tile.
    void no_entry_without_sales_data() {
        QTest::addColumn<bool>("ios");
        QTest::newRow("with sales") << false;
        QTest::newRow("sales hidden") << true;
    }
    void no_entry_without_sales() {
        QFETCH(bool, ios);
        SessionHarness::Setup setup;
        setup.ios = ios;
        ShopStage s(QSizeF(1280, 720), setup);
        s.welcome_with(5000);
        s.open(Screens::MAIN_LOBBY);
        QVERIFY(s.lobby());
        LobbySidebar* sidebar = s.lobby()->sidebar();
        QCOMPARE(sidebar->button("tienda") != nullptr, !ios);
        QCOMPARE(sidebar->button("pase") != nullptr, !ios);
        // A button unrelated to sales, so that the missing ones cannot be explained by an empty
        // menu.
        QVERIFY(sidebar->button("salas"));
        // Sent straight from the sidebar, with no button involved: the lobby itself has to refuse
        // the section, since hiding the button does not stop code from asking for it.
        emit sidebar->section_selected("tienda");
        s.h.advance(0.3);
        QCOMPARE(s.current(), ios ? QString(Screens::MAIN_LOBBY) : QString(Screens::SHOP));
        if (!ios) {
            s.click(s.shop()->find<engine::Button>("Volver"));
            s.h.advance(0.3);
            // The sidebar is fetched anew because the earlier pointer belongs to the lobby that
            // was left for the shop and may no longer exist.
            emit s.lobby()->sidebar()->section_selected("pase");
            s.h.advance(0.3);
            QCOMPARE(s.current(), QString(Screens::PASS));
            return;
        }
        emit sidebar->section_selected("pase");
        s.h.advance(0.3);
        QCOMPARE(s.current(), QString(Screens::MAIN_LOBBY));
        if (!qEnvironmentVariableIsEmpty("ZV_SNAPSHOT_DIR"))
            s.snapshot("tienda_sin_ventas_lobby_es");
        NetizenPicker* locker = NetizenPicker::open_on(s.lobby());
        s.h.advance(0.3);
        QVERIFY(locker);
        QVERIFY(!locker->get_more());
        if (!qEnvironmentVariableIsEmpty("ZV_SNAPSHOT_DIR"))
            s.snapshot("tienda_sin_ventas_casillero_es");
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("name");
        // Two languages by three views by two tabs give twelve pictures, each under a name of its
        // own so that none overwrites another.
        for (const char* lang : {"es", "en"}) {
            const QString l(lang);
            QTest::newRow(qPrintable("desktop " + l)) << l << QSizeF(1280, 720) << "semana" << "tienda_escritorio_" + l;
            QTest::newRow(qPrintable("phone " + l)) << l << QSizeF(390, 844) << "semana" << "tienda_telefono_" + l;
            QTest::newRow(qPrintable("phone side " + l)) << l << QSizeF(844, 390) << "semana" << "tienda_telefono_lado_" + l;
            QTest::newRow(qPrintable("packs desktop " + l)) << l << QSizeF(1280, 720) << "zerorodas" << "tienda_paquetes_escritorio_" + l;
            QTest::newRow(qPrintable("packs phone " + l)) << l << QSizeF(390, 844) << "zerorodas" << "tienda_paquetes_telefono_" + l;
            QTest::newRow(qPrintable("packs phone side " + l)) << l << QSizeF(844, 390) << "zerorodas" << "tienda_paquetes_telefono_lado_" + l;
        }
    }
    void pictures() {
        QFETCH(QString, language);
        QFETCH(QSizeF, view);
        QFETCH(QString, tab);
        QFETCH(QString, name);
        // The time left is 3 days and 5 hours, 277200 s. One owned item among the rest puts both
        // kinds of card in the picture, next to the event section.
        Shop s(1500, listing(with_event(), 3 * 86400 + 5 * 3600, "navidad"), view,
               QJsonArray{"pose:escudo"}, language);
        // init() has set Spanish just before, so this confirms that the stage switched language;
        // otherwise an English file name could hold a Spanish picture.
        QCOMPARE(engine::Tr::instance().language(), language);
        s.shop()->select_tab(tab);
        s.h.advance(1.0);
        QCOMPARE(s.raw_keys(), QStringList());
        s.snapshot(name);
    }
};

QTEST_MAIN(TestShopScreen)
#include "tst_shop_screen.moc"
