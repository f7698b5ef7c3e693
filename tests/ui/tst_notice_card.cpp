/*
 * Puts a notice node on a popup stage, feeds it notices directly or through a session, moves the
 * stage's time on, and then reads the visible card by node name, position, style or pixels. The
 * node shows one card and queues the rest, so most checks depend on how far time has run: a card
 * slides down, rests, slides up and makes room for the next. Pressing a card cuts that short.
 * Because a finished card is destroyed, tests ask the node again for its current card after a
 * change instead of keeping the old pointer.
 */
#include "core/cosmetics.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/panel_container.h"
#include "engine/style_box_flat.h"
#include "engine/tr.h"
#include "support/popup_stage.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/plaza_art.h"
#include "ui/components/notice_card.h"
#include "ui/palette.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace engine;

// The sliding notices: each card's look, the queue's timing, dismissal by a press, and the
// lobby's hand-over of the session's notices.
class TstNoticeCard : public QObject {
    Q_OBJECT

    static NoticeCard* card_on(PopupStage& stage) {
        auto* cards = new NoticeCard;
        stage.screen->add_child(cards);
        stage.frames(1);
        return cards;
    }
    static QString text_of(NoticeCard* cards) {
        // An empty string stands for "no card showing". The timing test relies on this to notice
        // the end of the queue, so the notices pushed there need non-empty texts.
        if (!cards->card())
            return {};
        return cards->card()->find<Label>("TextoAviso")->text();
    }
    static QImage gift_icon() { return PlazaArt::gift(); }

private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void a_card_takes_its_colour_and_picture_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("picture");
        const QString listed = QString::fromLatin1(Cosmetics::CATALOG[20].id);
        const QColor rarity = CosmeticArt::rarity_color(listed);
        QTest::newRow("bits only") << QStringList() << false << Palette::NEON_CYAN << "Campana";
        // The listed item stands second, yet cyan and the bell are expected: a catalogue match
        // further down the list must not decide the card's look.
        QTest::newRow("unknown item")
            << QStringList{"mascota:no_existe", listed} << false << Palette::NEON_CYAN << "Campana";
        QTest::newRow("free item")
            << QStringList{"color:verde"} << false << Palette::NEON_CYAN << "Campana";
        QTest::newRow("catalogue item") << QStringList{listed} << false << rarity << "Miniatura";
        // Colour and picture are chosen separately: the item still gives the border its rarity
        // colour while the icon takes the place of the thumbnail.
        QTest::newRow("icon over item") << QStringList{listed} << true << rarity << "Icono";
        QTest::newRow("icon alone") << QStringList() << true << Palette::NEON_CYAN << "Icono";
    }
    void a_card_takes_its_colour_and_picture() {
        QFETCH(QStringList, items);
        QFETCH(bool, icon);
        QFETCH(QColor, colour);
        QFETCH(QString, picture);
        PopupStage stage(false);
        NoticeCard* cards = card_on(stage);
        QCOMPARE(cards->name(), QString("TarjetaAviso"));
        QCOMPARE(cards->zValue(), 40.0);
        cards->push("Ganaste el título Hacker Ético y 50 bits", items,
                    icon ? gift_icon() : QImage());
        stage.advance(0.5);
        PanelContainer* card = cards->card();
        QVERIFY(card);
        QCOMPARE(card->name(), QString("Aviso"));
        auto box = std::dynamic_pointer_cast<StyleBoxFlat>(card->theme_stylebox("panel"));
        QVERIFY(box);
        // rgb() leaves alpha out, so a translucent border in the right colour still matches.
        QCOMPARE(box->border_color.rgb(), colour.rgb());
        QVERIFY(card->find_node(picture));
        // The three pictures exclude each other; finding the expected one is not enough if a
        // second is drawn beside it.
        for (const QString other : {"Campana", "Miniatura", "Icono"})
            if (other != picture)
                QVERIFY(!card->find_node(other));
        if (picture == "Icono") {
            auto* image = card->find<Control>("Icono");
            QCOMPARE(image->size(), QSizeF(gift_icon().size() * 2)); // twice the icon's pixels
        }
        QVERIFY(card->size().width() >= NoticeCard::WIDTH);
        QVERIFY(card->find<Label>("TextoAviso")->size().width() >= NoticeCard::WIDTH - 70);
        // Spaces in the row's name become underscores, so "icon over item" is saved as
        // "aviso_icon_over_item".
        stage.snapshot(QString("aviso_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    void cards_show_one_after_another() {
        PopupStage stage(false);
        NoticeCard* cards = card_on(stage);
        const double pushed_at = stage.now();
        cards->push("uno");
        cards->push("dos");
        cards->push("tres");
        QVERIFY(cards->busy());
        // No frame has run yet: the first notice leaves the queue inside push() itself, so three
        // pushes leave two waiting.
        QCOMPARE(cards->queued(), 2);
        stage.frame(); // the card is sized, placed above the view and starts down
        PanelContainer* first = cards->card();
        const double h = first->size().height();
        QVERIFY(first->pos().y() > -h - NoticeCard::ABOVE && first->pos().y() < 0);
        // Centred in a view 480 wide and rounded to a whole pixel: a card 301 wide gives 89.5,
        // which becomes 90.
        QCOMPARE(first->pos().x(), std::round((480 - first->size().width()) / 2));
        stage.advance(0.12); // the back-out ease overshoots past the resting place
        // y grows downwards, so the lowest point on screen is the largest y. Sampling frame by
        // frame catches the overshoot, which a single later look would miss.
        double lowest = first->pos().y();
        for (int i = 0; i < 12; ++i) {
            stage.frame();
            lowest = std::max(lowest, first->pos().y());
        }
        QVERIFY(lowest > NoticeCard::TOP);
        stage.advance(0.1);
        QCOMPARE(first->pos().y(), NoticeCard::TOP);

        // Each card lives about 4.45 s, in the order pushed.
        QStringList order{text_of(cards)};
        double seconds = 0.0, changed_at = 0.0;
        QString shown = text_of(cards);
        // Three lifetimes take about 13.35 s, so 16 s leaves some slack and still ends the loop if
        // a card never goes away.
        while (stage.now() - pushed_at < 16.0) {
            stage.frame();
            seconds = stage.now() - pushed_at;
            // Cards are told apart by their text, so the three notices must differ. A frame
            // without a card between two of them would read as empty, end the loop early and fail
            // the order check.
            if (text_of(cards) != shown) {
                shown = text_of(cards);
                if (shown.isEmpty())
                    break;
                order << shown;
                if (order.size() == 3)
                    changed_at = seconds;
            }
        }
        QCOMPARE(order, (QStringList{"uno", "dos", "tres"}));
        QVERIFY(!cards->busy());
        QVERIFY(!cards->card());
        // The third card came two lifetimes after the first push, and lasted one.
        QVERIFY2(std::abs(changed_at - 2 * 4.45) < 0.1, qPrintable(QString::number(changed_at)));
        // `seconds` holds the time of the frame that found no card, so the difference is the third
        // card's own lifetime; 4.35 to 4.55 s is accepted.
        QVERIFY(std::abs((seconds - changed_at) - 4.45) < 0.1);
    }

    void a_press_sends_the_card_away() {
        PopupStage stage(false);
        NoticeCard* cards = card_on(stage);
        cards->push("primero");
        cards->push("segundo");
        stage.advance(1.0);
        // QPointer turns null when the card is deleted, which lets the test check for real
        // destruction and not just for a card that went out of sight.
        QPointer<PanelContainer> first = cards->card();
        stage.click(first);
        QVERIFY(first->meta(NoticeCard::LEAVING_META).toBool());
        stage.click_at(QPointF(240, 20)); // a second press on the leaving card changes nothing
        stage.advance(0.2);
        QVERIFY(!first);
        QCOMPARE(text_of(cards), QString("segundo"));
        // The first card's own hold ends without effect: the second stays its full time.
        stage.advance(4.0);
        // About 5.2 s after the pushes, the first card's normal 4.45 s are over. The second
        // started between 1.0 and 1.2 s, so it is due to go between 5.45 and 5.65 s: still here
        // now, gone after another 0.5 s.
        QCOMPARE(text_of(cards), QString("segundo"));
        stage.advance(0.5);
        QVERIFY(!cards->card());
        QVERIFY(!cards->busy());
        // Idle again: a new notice shows at once.
        cards->push("tercero");
        QVERIFY(cards->busy());
        stage.frame();
        QCOMPARE(text_of(cards), QString("tercero"));
    }

    void presses_pass_beside_the_card() {
        PopupStage stage(false);
        auto* behind = new Button("Detras", "Detras");
        behind->set_rect(QRectF(10, 200, 80, 30));
        stage.screen->add_child(behind);
        // Added after the button and with a higher z value, the notice node must let through
        // presses that miss its card, or the button would not fire.
        NoticeCard* cards = card_on(stage);
        cards->push("aviso");
        stage.advance(0.5);
        QSignalSpy pressed(behind, &Button::pressed);
        stage.click(behind);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(cards->card());
        QVERIFY(!cards->card()->meta(NoticeCard::LEAVING_META).toBool());
    }

    // The view repaints only what changed: each moved item's old and new bounds, two pixels
    // wider. Done that way frame by frame over a card's slide down, hold and slide up, the
    // picture where it went ends as a fresh drawing of the screen, with no trace of its frame
    // or glow left at the places it passed (a striped band under the plaza's top edge).
    void a_card_leaves_nothing_behind_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("at the top") << NoticeCard::TOP << false;
        QTest::newRow("below a header") << 44.0 << false;
        QTest::newRow("sent away by a press") << 44.0 << true;
    }
    void a_card_leaves_nothing_behind() {
        QFETCH(double, top);
        QFETCH(bool, pressed);
        PopupStage stage(false);
        NoticeCard* cards = card_on(stage);
        cards->set_top(top);
        const QSize size(480, 300);
        QImage view = stage.tree.grab(size);
        const auto repaint = [&](const QRectF& dirty) {
            // Rounds outwards, widens and clips to the image. A rectangle at (90.5, -20.2) sized
            // 300 x 60 becomes x 88 to 393 and y 0 to 42.
            const QRect r = dirty.toAlignedRect().adjusted(-2, -2, 2, 2) & view.rect();
            if (r.isEmpty())
                return;
            QPainter p(&view);
            p.setClipRect(r);
            // Old pixels are wiped first; otherwise translucent parts would be blended over their
            // own earlier copy and the picture would drift from a fresh one.
            p.fillRect(r, Qt::black);
            stage.tree.render(&p, QRectF(r), QRectF(r));
        };
        // Each item of the card, where it was drawn last.
        const auto drawn = [&] {
            QList<QRectF> rects;
            // Covers the card and its direct children. Anything painted outside these bounds is
            // not repainted, which is how a stray glow shows up in the final comparison.
            if (PanelContainer* card = cards->card(); card && card->isVisible()) {
                rects.append(card->sceneBoundingRect());
                for (QGraphicsItem* item : card->childItems())
                    if (item->isVisible())
                        rects.append(item->sceneBoundingRect());
            }
            return rects;
        };
        cards->push_key("PLAZA_GIFT_HINT", gift_icon());
        QList<QRectF> before = drawn();
        for (int frame = 0; frame < 420 && cards->card(); ++frame) {
            if (pressed && frame == 60)
                cards->dismiss(cards->card());
            stage.frame();
            const QList<QRectF> now = drawn();
            // Both sets are needed: the old places to erase, the new ones to draw. In the frame
            // where the card disappears `now` is empty, and `before` alone clears its last
            // position.
            for (const QRectF& r : before + now)
                repaint(r);
            before = now;
        }
        QVERIFY(!cards->card());
        for (const QRectF& r : before)
            repaint(r);
        const QImage fresh = stage.tree.grab(size);
        // Exact comparison without tolerance; it stops at the first differing pixel and reports
        // where it is.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QVERIFY2(view.pixel(x, y) == fresh.pixel(x, y),
                         qPrintable(QStringLiteral("left at %1,%2").arg(x).arg(y)));
    }

    void the_lobby_takes_the_session_notices() {
        PopupStage stage;
        const QString listed = QString::fromLatin1(Cosmetics::CATALOG[5].id);
        stage.session->add_notice("PVP_WIN", {listed});
        // Appended straight to the texts, so there are two texts but one item entry. The hand-over
        // must cope with the uneven lists and give the second notice the plain bell.
        stage.session->edit().notices.texts.append("sin objetos");
        QCOMPARE(stage.session->notices().items.size(), 1);
        NoticeCard* cards = card_on(stage);
        cards->take_notices(stage.session);
        // Both lists must be emptied by the hand-over, or the same notices would be there to take
        // again.
        QVERIFY(stage.session->notices().texts.isEmpty());
        QVERIFY(stage.session->notices().items.isEmpty());
        stage.advance(0.5);
        QVERIFY(cards->card()->find_node("Miniatura"));
        QCOMPARE(cards->queued(), 1);
        stage.click(cards->card());
        stage.advance(0.5);
        QCOMPARE(text_of(cards), QString("sin objetos"));
        QVERIFY(cards->card()->find_node("Campana"));
    }
};

QTEST_MAIN(TstNoticeCard)
#include "tst_notice_card.moc"
