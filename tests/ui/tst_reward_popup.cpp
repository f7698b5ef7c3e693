/*
 * Steps a RewardPopup through its timeline on a PopupStage and reads positions, scales, opacities
 * and textures at chosen moments: the box shakes, grows and bursts, then the first item takes its
 * place. Other tests let the animation finish and check the buttons, how the popup closes, and
 * that its veil stops clicks. The wear tests put a player name and a profile into the session
 * first, because the look that goes out in the "netizen" message is built from them. Times are
 * counted from open_on, so a frame added before a check shifts what that check sees.
 */
#include "core/cosmetics.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/popup_stage.h"
#include "ui/arte/avatar.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/arte/plaza_art.h"
#include "ui/components/reward_popup.h"
#include "ui/palette.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace engine;

// The gift popup: the box's shake and burst, the reveal of the first item, which items can be
// worn, closing once, and the look sent when wearing.
class TstRewardPopup : public QObject {
    Q_OBJECT

    static QList<Control*> sparks(RewardPopup* p) {
        // Sparks are looked up by name, from Chispa0 on, and one that is not found is skipped. The
        // list can therefore be shorter than SPARKS, so callers check its size before indexing.
        QList<Control*> out;
        for (int i = 0; i < RewardPopup::SPARKS; ++i)
            if (auto* s = p->stage()->find<Control>(QString("Chispa%1").arg(i)))
                out << s;
        return out;
    }

private slots:
    void initTestCase() {
        Tr::instance().set_language("es");
        Palette::set_effects(1.0);
    }

    void the_box_shakes_then_opens() {
        PopupStage stage;
        RewardPopup* popup = RewardPopup::open_on(stage.screen, {"marco:neon", "emote:fuego"});
        QCOMPARE(popup->parentItem(), stage.screen);
        QCOMPARE(popup->zValue(), 50.0);
        QCOMPARE(popup->title_key(), QString("GIFT_TITLE"));
        // No frame has run yet, so the checks that follow see the popup as it starts: the box
        // centred, closed and not turned, the caption and the buttons invisible.
        stage.tree.flush();
        QCOMPARE(popup->size(), QSizeF(480, 300));
        QCOMPARE(popup->stage()->size(), RewardPopup::STAGE);
        QCOMPARE(popup->box()->size(), QSizeF(64, 60));
        // Centres the 64 by 60 box on the stage of 120 by 92: (120 - 64) / 2 = 28 and (92 - 60) /
        // 2 = 16.
        QCOMPARE(popup->box()->pos(), QPointF(28, 16));
        // One pixel from the middle of the box is enough to tell the closed picture from the open
        // one, which is compared at the same spot after the reveal.
        QCOMPARE(popup->box()->texture().pixel(32, 30),
                 PlazaArt::gift(false).scaled(64, 60).pixel(32, 30));
        QCOMPARE(popup->caption()->opacity(), 0.0);
        QCOMPARE(popup->button_row()->opacity(), 0.0);

        // Six turns of SHAKE_TIME / 7, alternating and growing; back to 0; a grow to 1.25.
        const double step = RewardPopup::SHAKE_TIME / RewardPopup::SHAKE_STEPS;
        // Each turn is 1.08 degrees wider than the one before and goes the other way, from 4.5 up
        // to 9.9. The seventh step brings the box back upright.
        const QList<double> angles{4.5, -5.58, 6.66, -7.74, 8.82, -9.9, 0.0};
        for (int i = 0; i < angles.size(); ++i) {
            // A frame lasts exactly one step, so each angle is read at the end of its turn and not
            // on the way there.
            stage.frame(step);
            if (i == 5)
                stage.snapshot("regalo_agitando");
            QVERIFY2(
                std::abs(popup->box()->rotation_degrees() - angles[i]) < 0.01,
                qPrintable(QString("step %1: %2").arg(i).arg(popup->box()->rotation_degrees())));
        }
        // The end of the shake is not yet the reveal; the box has to finish growing first.
        QVERIFY(!popup->revealed());
        stage.frame(RewardPopup::GROW_TIME / 2);
        // Halfway through, the box only has to be clearly larger than at rest, so the check does
        // not depend on the exact curve.
        QVERIFY(popup->box()->scale_xy().x() > 1.05);
        stage.frame(RewardPopup::GROW_TIME / 2);
        QVERIFY(popup->revealed()); // 1.02 s after the start
        // The frame that ends the growth also puts the scale back to 1 and swaps in the open box.
        QCOMPARE(popup->box()->scale_xy(), QPointF(1, 1));
        QCOMPARE(popup->box()->texture().pixel(32, 30),
                 PlazaArt::gift(true).scaled(64, 60).pixel(32, 30));

        // Ten sparks from the middle, three colours in turn, spark 0 to the right and the
        // next ones turning clockwise.
        QList<Control*> all = sparks(popup);
        QCOMPARE(all.size(), 10);
        const QPointF middle(58, 44);
        QCOMPARE(all[0]->pos(), middle);
        // The sparks are pictured in flight after 0.1 s; the further 0.5 s carries them to the end
        // of their path, where they have faded out.
        stage.advance(0.1);
        stage.snapshot("regalo_chispas");
        stage.advance(0.5);
        for (int i = 0; i < 10; ++i) {
            // Spark i flies 52 pixels at i tenths of a full turn. Spark 0 ends at (110, 44) and
            // spark 1, at 36 degrees, near (100.1, 74.6). Scene y grows downwards, so a growing
            // angle runs clockwise.
            const double a = 2 * M_PI * i / 10;
            const QPointF expected = middle + 52 * QPointF(std::cos(a), std::sin(a));
            QVERIFY(QLineF(all[i]->pos(), expected).length() < 0.5);
            QCOMPARE(all[i]->opacity(), 0.0);
        }
        QVERIFY(all[1]->pos().y() > middle.y()); // clockwise on screen: down from the right
        const QColor colours[] = {Palette::YELLOW, Palette::NEON_CYAN, Palette::NEON_MAGENTA};
        // Four sparks cover the cycle of three colours and its return: spark 3 is yellow again,
        // like spark 0.
        for (int i = 0; i < 4; ++i) {
            auto box = std::dynamic_pointer_cast<StyleBoxFlat>(all[i]->theme_stylebox("panel"));
            QCOMPARE(box->bg_color.rgb(), colours[i % 3].rgb());
        }
        QCOMPARE(popup->box()->opacity(), 0.0);

        // The first item is on the stage, whole-pixel centred, grown to full size.
        Control* prize = popup->prize();
        QVERIFY(prize);
        QCOMPARE(prize->scale_xy(), QPointF(1, 1));
        // The rounding keeps the item on whole pixels when its size is odd: a width of 33 gives
        // 43.5, which becomes 44.
        QCOMPARE(prize->pos().x(), std::round((120 - prize->size().width()) / 2));
        QCOMPARE(prize->pos().y(), std::round((92 - prize->size().height()) / 2));
        QCOMPARE(popup->caption()->opacity(), 1.0);
        QCOMPARE(popup->button_row()->opacity(), 1.0);
        // The caption lists all the items in the order given, though only the first is shown on
        // the stage.
        QCOMPARE(popup->caption()->text(),
                 Tr::t("GIFT_RECEIVED", {{"lista", CosmeticArt::display_name("marco:neon") + ", " +
                                                       CosmeticArt::display_name("emote:fuego")}}));
        // The colour of the caption follows the rarity of the first item alone.
        QCOMPARE(popup->caption()->theme_color("font_color"),
                 CosmeticArt::rarity_color("marco:neon"));
        stage.snapshot("regalo_marco");
    }

    void the_prize_grows_with_an_overshoot() {
        PopupStage stage;
        RewardPopup* popup = RewardPopup::open_on(stage.screen, {"mascota:chip"});
        // Stops just before the reveal at 1.02 s, so the loop below sees the growth from its
        // beginning.
        stage.advance(1.0);
        // The starting values lie outside the range of scales expected, so the first reading
        // replaces both.
        double biggest = 0, smallest = 9;
        for (int i = 0; i < 40; ++i) {
            stage.frame();
            // There is no prize until the reveal, so the first frames may have nothing to measure.
            if (!popup->prize())
                continue;
            biggest = std::max(biggest, popup->prize()->scale_xy().x());
            smallest = std::min(smallest, popup->prize()->scale_xy().x());
        }
        // If the prize never appeared, smallest would still be 9 and the test would end here,
        // before the last line uses the pointer.
        QVERIFY(smallest < 0.6);
        QVERIFY(biggest > 1.01);
        QCOMPARE(popup->prize()->scale_xy().x(), 1.0);
    }

    void what_can_be_worn_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("wearable");
        QTest::newRow("colour") << QStringList{"color:glitch"} << true;
        QTest::newRow("accessory") << QStringList{"accesorio:aureola"} << true;
        QTest::newRow("pet") << QStringList{"mascota:bichito"} << true;
        QTest::newRow("frame") << QStringList{"marco:circuito"} << true;
        QTest::newRow("name style") << QStringList{"nombre:liga_oro"} << true;
        QTest::newRow("pose") << QStringList{"pose:hacker"} << true;
        QTest::newRow("background") << QStringList{"fondo:nieve"} << true;
        // Only the first item decides: an emote cannot be worn, so the frame after it does not
        // bring the wear button.
        QTest::newRow("emote first") << QStringList{"emote:fuego", "marco:neon"} << false;
        QTest::newRow("nothing") << QStringList() << false;
    }
    void what_can_be_worn() {
        QFETCH(QStringList, items);
        QFETCH(bool, wearable);
        PopupStage stage;
        stage.session->edit().settings.player_name = "Nico";
        RewardPopup* popup = RewardPopup::open_on(stage.screen, items);
        // Two seconds are well past the reveal at 1.02 s and leave time for the prize to grow and
        // the buttons to appear.
        stage.advance(2.0);
        // The wear button is not created at all when the item cannot be worn, while the later
        // button is there in every row, even for an empty gift.
        QCOMPARE(popup->wear_button() != nullptr, wearable);
        QVERIFY(popup->later_button());
        QCOMPARE(popup->later_button()->size(), QSizeF(96, 30));
        if (wearable)
            QCOMPARE(popup->wear_button()->size(), QSizeF(110, 30));
        QCOMPARE(popup->prize() != nullptr, !items.isEmpty());
        if (popup->prize()) {
            // The rectangle is mapped into the stage's coordinates, so the scale and position of
            // the prize count in the checks below.
            const QRectF on_stage =
                popup->prize()->mapRectToItem(popup->stage(), popup->prize()->local_rect());
            QVERIFY2(on_stage.width() > 8 && on_stage.height() > 8,
                     qPrintable(QString("%1x%2").arg(on_stage.width()).arg(on_stage.height())));
            // The centre is checked for every kind of prize, including the name style that is
            // excused from lying wholly inside.
            QVERIFY(QRectF(QPointF(), RewardPopup::STAGE).contains(on_stage.center()));
            // Whole on the stage, a frame's bars too (a name style's marquee scrolls by design).
            if (QTest::currentDataTag() != QByteArray("name style"))
                QVERIFY2(QRectF(QPointF(), RewardPopup::STAGE).contains(on_stage),
                         qPrintable(QString("%1,%2 %3x%4")
                                        .arg(on_stage.x())
                                        .arg(on_stage.y())
                                        .arg(on_stage.width())
                                        .arg(on_stage.height())));
        }
        if (items.isEmpty()) {
            // With no first item there is no rarity to take a colour from, so the caption uses the
            // plain text colour and must still fade in.
            QCOMPARE(popup->caption()->theme_color("font_color"), Palette::TEXT);
            QCOMPARE(popup->caption()->opacity(), 1.0);
        }
        stage.snapshot(QString("regalo_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    void closing_happens_once_data() {
        QTest::addColumn<bool>("wear");
        QTest::newRow("later") << false;
        QTest::newRow("wear") << true;
    }
    void closing_happens_once() {
        QFETCH(bool, wear);
        PopupStage stage;
        stage.session->edit().account.profile = QJsonObject{{"netizen", "azul"}};
        // The popup destroys itself after closing, so it is held in a QPointer that turns null
        // then.
        QPointer<RewardPopup> popup = RewardPopup::open_on(stage.screen, {"pose:cafe"});
        QSignalSpy closed(popup.data(), &RewardPopup::closed);
        stage.advance(2.0);
        Button* b = wear ? popup->wear_button() : popup->later_button();
        // The position is taken once, before the first click, so the second click does not depend
        // on the button still being usable.
        const QPointF at = b->mapToScene(b->local_rect().center());
        stage.tree.feed_mouse(Qt::LeftButton, true, at);
        stage.tree.feed_mouse(Qt::LeftButton, false, at);
        // The second click comes with no frame in between, and close() follows it. Of these three
        // requests to close only one may emit closed, and the popup has to exist until the next
        // frame for the calls to be valid.
        stage.tree.feed_mouse(Qt::LeftButton, true, at);
        stage.tree.feed_mouse(Qt::LeftButton, false, at);
        popup->close();
        QCOMPARE(closed.count(), 1);
        stage.frame();
        QVERIFY(!popup);
        // Wearing sends the look once despite the double click, and the later button sends
        // nothing.
        QCOMPARE(stage.sent("netizen").size(), wear ? 1 : 0);
    }

    void the_veil_blocks_the_screen() {
        PopupStage stage;
        auto* behind = new Button("Detras", "Detras");
        behind->set_rect(QRectF(4, 4, 60, 24));
        stage.screen->add_child(behind);
        RewardPopup::open_on(stage.screen, {"fondo:nieve"});
        // At 0.3 s the box is still shaking, so the veil has to block clicks well before the
        // reveal.
        stage.advance(0.3);
        QSignalSpy pressed(behind, &Button::pressed);
        stage.click(behind);
        QCOMPARE(pressed.count(), 0);
    }

    void wearing_keeps_the_rest_of_the_look_data() {
        QTest::addColumn<QString>("netizen"); // the stored look; empty: none
        QTest::addColumn<QString>("id");
        QTest::addColumn<QJsonObject>("expected");
        // These are the items already equipped. They must come back in every message, unless the
        // new item replaces one of them.
        const QJsonObject worn{{"marco", "marco:neon"}, {"mascota", "mascota:chip"}};
        // Builds the expected message from the worn items, the colour and, for the other kinds,
        // the new item under its own key. insert() overwrites an existing key, so the pet row ends
        // with mascota:bichito in place of mascota:chip and keeps marco:neon.
        auto with = [&](const QString& colour, const QString& key = {}, const QString& id = {}) {
            QJsonObject m = worn;
            m.insert("t", "netizen");
            m.insert("color", colour);
            if (!key.isEmpty())
                m.insert(key, id);
            return m;
        };
        // The look is a colour and an accessory joined by a colon. A new colour replaces the first
        // half and keeps the second, so azul:lentes becomes glitch:lentes.
        QTest::newRow("colour") << "azul:lentes"
                                << "color:glitch" << with("glitch:lentes");
        // Without an accessory the colon is left out too.
        QTest::newRow("colour, no accessory") << "rojo"
                                              << "color:glitch" << with("glitch");
        // A new accessory replaces the second half and keeps the colour.
        QTest::newRow("accessory") << "azul:lentes"
                                   << "accesorio:aureola" << with("azul:aureola");
        QTest::newRow("pet") << "azul:lentes"
                             << "mascota:bichito"
                             << with("azul:lentes", "mascota", "mascota:bichito");
        QTest::newRow("frame") << "azul"
                               << "marco:circuito" << with("azul", "marco", "marco:circuito");
        QTest::newRow("name style")
            << "azul"
            << "nombre:liga_oro" << with("azul", "nombre", "nombre:liga_oro");
        QTest::newRow("pose") << "azul"
                              << "pose:hacker" << with("azul", "pose", "pose:hacker");
        QTest::newRow("background") << "azul"
                                    << "fondo:nieve" << with("azul", "fondo", "fondo:nieve");
        // Without a stored look the colour is derived from the player's name, so the name here
        // must match the one the test sets in the session.
        QTest::newRow("no stored look")
            << ""
            << "fondo:nieve" << with(Avatar::color_for("Nico"), "fondo", "fondo:nieve");
    }
    void wearing_keeps_the_rest_of_the_look() {
        QFETCH(QString, netizen);
        QFETCH(QString, id);
        QFETCH(QJsonObject, expected);
        PopupStage stage;
        stage.session->edit().settings.player_name = "Nico";
        // The equipped items must be the same as those in worn above, since each expected message
        // starts from them.
        QJsonObject profile{
            {"equipado", QJsonObject{{"marco", "marco:neon"}, {"mascota", "mascota:chip"}}}};
        // For the row without a look the key is left out of the profile altogether, not stored as
        // an empty string.
        if (!netizen.isEmpty())
            profile.insert("netizen", netizen);
        stage.session->edit().account.profile = profile;
        // wear() is static and works from the session alone, so no popup is opened here.
        RewardPopup::wear(id);
        const QList<QJsonObject> sent = stage.sent("netizen");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first(), expected);
    }

    void wearing_without_a_session_does_nothing() {
        PopupStage stage(false);
        RewardPopup::wear("fondo:nieve");
        // The whole list of sent messages is checked and not only "netizen", so nothing of any
        // type may go out.
        QVERIFY(stage.h.sent().isEmpty());
    }
};

QTEST_MAIN(TstRewardPopup)
#include "tst_reward_popup.moc"
