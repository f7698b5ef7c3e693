/*
 * Tests the bits badge, menu icon, screen header and item thumbnail that CosmeticUi builds. Time
 * is driven by hand on two clocks: Clock supplies the milliseconds that decide whether a badge is
 * old enough to animate, and the scene tree's own clock moves effects in steps of 1/60 s.
 * set_bits() stores the new amount in the badge's metadata at once, while the label changes at
 * once or follows through a ZerorodaFx, which the tests get from owner_of(). The header and
 * thumbnail tests put a Session in a scene tree to supply the player's bits and name.
 */
#include "client/session.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/arte/cosmetic_art.h"
#include "ui/kit/bits_badge.h"
#include "ui/kit/cosmetic_ui.h"
#include "ui/kit/lobby_ui.h"
#include "ui/kit/marquee_label.h"
#include "ui/kit/zeroroda.h"
#include "ui/kit/zeroroda_fx.h"
#include "ui/motion.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Replaces the time source of CosmeticUi for as long as it lives. The lambda captures this, so a
// Clock must not be copied or moved, and the destructor has to remove the hook before ms is gone.
// Tests declare it ahead of Stage, so it outlives the badges in the tree.
struct Clock {
    qint64 ms = 10000;
    Clock() {
        CosmeticUi::set_clock([this] { return ms; });
    }
    ~Clock() { CosmeticUi::set_clock(nullptr); }
};

// A scene of 320 by 180 with one full-size control as parent for badges. What is added to it is
// freed with the tree; a test deletes only what it left outside.
struct Stage {
    engine::SceneTree tree;
    engine::Control* screen = nullptr;
    Stage() {
        tree.setSceneRect(0, 0, 320, 180);
        screen = new engine::Control("Pantalla");
        screen->set_rect(QRectF(0, 0, 320, 180));
        tree.add_child(screen);
    }
    // Steps the tree until the effect ends or is deleted; the QPointer turns null in the second
    // case. The limit of 2000 steps, about 33 s of animation, keeps an effect that does not end
    // from hanging the test. The final step also runs when fx is null from the start.
    void settle(QPointer<ZerorodaFx> fx) {
        for (int i = 0; i < 2000 && fx && !fx->is_finished(); ++i)
            tree.clock()->step(1.0 / 60);
        tree.clock()->step(1.0 / 60);
    }
};

// Needs a badge with a "Cantidad" label, as the result of find() is used unchecked.
QString text_of(engine::Control* badge) {
    return badge->find<engine::Label>("Cantidad")->text();
}

} // namespace

class TstCosmeticUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Both settings are shared by the whole process, so they are fixed before the first test:
        // several tests expect an effect to start, and the expected texts are written for this
        // language.
        Motion::reduced = false;
        engine::Tr::instance().set_language("es");
    }

    // Units are cut, not rounded, and at most two are shown: 90061 s is 1 day, 1 hour and 61 s,
    // and the rest is dropped. Anything below one minute, negative values included, reads as "1
    // min", so a countdown does not show zero.
    void time_left_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero is a minute") << 0.0 << "1 min";
        QTest::newRow("30 s is a minute") << 30.0 << "1 min";
        QTest::newRow("negative is a minute") << -5.0 << "1 min";
        // NaN fails every ordered comparison and has no defined conversion to an integer, so a
        // simple lower bound written the wrong way round would let it through.
        QTest::newRow("not a number") << std::nan("") << "1 min";
        QTest::newRow("59 minutes") << 3599.0 << "59 min";
        QTest::newRow("an hour") << 3600.0 << "1 h 0 min";
        QTest::newRow("fraction cut") << 7199.9 << "1 h 59 min";
        QTest::newRow("a day and an hour") << 90061.0 << "1 d 1 h";
        QTest::newRow("days") << 86400.0 * 12 + 3600 * 23 + 59 << "12 d 23 h";
    }
    void time_left() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(CosmeticUi::time_left(seconds), text);
    }

    void badge_is_built_with_its_parts() {
        Clock clock;
        BitsBadge* badge = CosmeticUi::bits_badge(12500, 14);
        QCOMPARE(badge->meta(CosmeticUi::AMOUNT_META).toLongLong(), 12500);
        // The time of creation is kept in the badge; set_bits_data() shows its effect at 699 and
        // 700 ms.
        QCOMPARE(badge->meta(CosmeticUi::SINCE_META).toLongLong(), clock.ms);
        QVERIFY(!badge->has_meta(CosmeticUi::EFFECT_META));
        auto* coin = badge->find<Zeroroda>("Moneda");
        QVERIFY(coin);
        QCOMPARE(coin->pixel_scale(), 1);
        auto* label = badge->find<engine::Label>("Cantidad");
        QVERIFY(label);
        QCOMPARE(label->text(), "12.500");
        QCOMPARE(label->font_size(), 14);
        QCOMPARE(label->theme_type_variation(), "Titulo");
        QCOMPARE(badge->mouse_filter(), engine::Control::MouseFilter::Ignore);
        // The badge was not added to a tree, so the test still owns it.
        delete badge;
    }

    // The badge starts at 500. An effect needs an age of at least 700 ms, a place in the tree, a
    // visible badge and a changed amount; each row without an effect fails exactly one of these.
    // The ages 699 and 700 pin the limit from both sides.
    void set_bits_data() {
        QTest::addColumn<qint64>("age_ms");
        QTest::addColumn<bool>("in_tree");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<bool>("effect");
        QTest::newRow("fresh badge writes at once")
            << qint64(699) << true << true << qint64(900) << false;
        QTest::newRow("settled badge animates")
            << qint64(700) << true << true << qint64(900) << true;
        QTest::newRow("same amount changes nothing")
            << qint64(5000) << true << true << qint64(500) << false;
        QTest::newRow("hidden badge writes at once")
            << qint64(5000) << true << false << qint64(900) << false;
        QTest::newRow("outside the tree writes at once")
            << qint64(5000) << false << true << qint64(100) << false;
    }
    void set_bits() {
        QFETCH(qint64, age_ms);
        QFETCH(bool, in_tree);
        QFETCH(bool, visible);
        QFETCH(qint64, amount);
        QFETCH(bool, effect);
        Clock clock;
        Stage stage;
        BitsBadge* badge = CosmeticUi::bits_badge(500);
        if (in_tree)
            stage.screen->add_child(badge);
        badge->setVisible(visible);
        clock.ms += age_ms;
        CosmeticUi::set_bits(badge, amount);
        // The stored amount is already the new one here, even when the label still shows the old
        // figure.
        QCOMPARE(badge->meta(CosmeticUi::AMOUNT_META).toLongLong(), amount);
        QPointer<ZerorodaFx> fx = ZerorodaFx::owner_of(badge);
        QCOMPARE(bool(fx), effect);
        // With an effect the label keeps 500 until the tree's clock moves; without one it has the
        // final text before any step.
        QCOMPARE(text_of(badge), effect ? QString("500") : LobbyUi::thousands(amount));
        stage.settle(fx);
        QCOMPARE(text_of(badge), LobbyUi::thousands(amount));
        // The mark of a running effect must be gone by the end, or the badge would still seem
        // busy.
        QVERIFY(!badge->has_meta(CosmeticUi::EFFECT_META));
        if (!in_tree)
            delete badge;
    }

    void change_after_a_hidden_write_animates_from_it() {
        Clock clock;
        Stage stage;
        BitsBadge* badge = CosmeticUi::bits_badge(500);
        stage.screen->add_child(badge);
        clock.ms += 1000;
        badge->setVisible(false);
        CosmeticUi::set_bits(badge, 800);
        QCOMPARE(text_of(badge), "800");
        badge->setVisible(true);
        // The count has to start at 800, the last amount written, and not at the 500 last seen on
        // screen. No time passes between the two writes, so this also shows that a direct write
        // does not restart the 700 ms wait.
        CosmeticUi::set_bits(badge, 700); // a spend of 100 from 800
        QPointer<ZerorodaFx> fx = ZerorodaFx::owner_of(badge);
        QVERIFY(fx);
        QCOMPARE(fx->coins_flying(), 4);
        stage.tree.clock()->step(1.0 / 60);
        // Amounts below 1000 have no thousands separator, so the text can be read back as a
        // number.
        const qint64 shown = text_of(badge).toLongLong();
        QVERIFY(shown <= 800 && shown > 700);
        stage.settle(fx);
        QCOMPARE(text_of(badge), "700");
    }

    void two_quick_changes_end_on_the_second() {
        Clock clock;
        Stage stage;
        BitsBadge* badge = CosmeticUi::bits_badge(1000);
        stage.screen->add_child(badge);
        clock.ms += 1000;
        auto* card = new engine::Control("Tarjeta");
        card->set_rect(QRectF(10, 100, 30, 30));
        stage.screen->add_child(card);
        CosmeticUi::set_bits(badge, 1300); // a jackpot
        QPointer<ZerorodaFx> first = ZerorodaFx::owner_of(badge);
        QCOMPARE(first->phase(), "cae");
        // A few frames put the first effect in mid-run, so that the second change has to replace
        // it and not just follow it.
        for (int i = 0; i < 5; ++i)
            stage.tree.clock()->step(1.0 / 60);
        CosmeticUi::set_bits(badge, 1100, card); // a spend of 200 from 1300
        QPointer<ZerorodaFx> second = ZerorodaFx::owner_of(badge);
        QVERIFY(second && second != first);
        QCOMPARE(second->coins_flying(), 4);
        QCOMPARE(second->coin_goals().size(), 4);
        // The centre of the card is (10 + 15, 100 + 15) = (25, 115). A distance below 14 keeps
        // each goal inside the 30 by 30 card, so the coins fly to the item that was paid for.
        for (const QPointF& g : second->coin_goals())
            QVERIFY(QLineF(g, QPointF(25, 115)).length() < 14);
        // Both are settled because the replaced effect may still exist; if it is gone, this is a
        // single step. Neither may leave 1.300 in the label at the end.
        stage.settle(first);
        stage.settle(second);
        QCOMPARE(text_of(badge), "1.100");
        QVERIFY(!badge->has_meta(CosmeticUi::EFFECT_META));
    }

    void write_while_an_effect_runs_waits_for_it() {
        Clock clock;
        Stage stage;
        BitsBadge* badge = CosmeticUi::bits_badge(100);
        stage.screen->add_child(badge);
        clock.ms += 1000;
        CosmeticUi::set_bits(badge, 200);
        QPointer<ZerorodaFx> fx = ZerorodaFx::owner_of(badge);
        QVERIFY(fx);
        badge->setVisible(false);
        CosmeticUi::set_bits(badge, 250); // hidden now: no new effect, the running one finishes
        // The running effect stays the owner. Its final text has to come from the amount stored
        // last, so it ends on 250 and not on the 200 it was started for.
        QCOMPARE(ZerorodaFx::owner_of(badge), fx.data());
        stage.settle(fx);
        QCOMPARE(text_of(badge), "250");
    }

    // set_bits() accepts any control that carries the amount, so a missing label must not stop the
    // update. The metadata is read directly because text_of() needs that label.
    void badge_without_label_follows_the_amount() {
        Clock clock;
        auto* bare = new engine::Control("Insignia");
        bare->set_meta(CosmeticUi::AMOUNT_META, 10);
        CosmeticUi::set_bits(bare, 40);
        QCOMPARE(bare->meta(CosmeticUi::AMOUNT_META).toLongLong(), 40);
        CosmeticUi::set_bits(nullptr, 5); // nothing to do, and no crash
        delete bare;
    }

    void menu_icon_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("picture");
        QTest::newRow("bits") << "bits" << 20 << true;
        QTest::newRow("bits large") << "bits" << 28 << true;
        QTest::newRow("unknown keeps its box") << "no_existe" << 20 << false;
    }
    void menu_icon() {
        QFETCH(QString, name);
        QFETCH(int, side);
        QFETCH(bool, picture);
        engine::TextureRect* icon = CosmeticUi::menu_icon(name, side);
        QCOMPARE(!icon->texture().isNull(), picture);
        // The size is set even when no picture is found, so an unknown name leaves an empty square
        // and the row around it does not shift.
        QCOMPARE(icon->minimum_size(), QSizeF(side, side));
        QCOMPARE(icon->mouse_filter(), engine::Control::MouseFilter::Ignore);
        QCOMPARE(icon->v_size_flags(), int(engine::Control::SHRINK_CENTER));
        delete icon;
    }

    void header_is_built_with_the_session_bits() {
        // The temporary folder keeps the session's files apart from a real player's data. It is
        // declared before the tree, so it is removed after the tree has freed the session.
        QTemporaryDir dir;
        SessionOptions options;
        options.data_dir = dir.path();
        engine::SceneTree tree;
        // Without a session the badge starts at 0.
        CosmeticUi::ScreenHeader bare = CosmeticUi::header("NAV_BACK", "bits", Qt::yellow);
        QCOMPARE(text_of(bare.bits), "0");
        // Deleting the row also frees its child items, the badge among them.
        delete bare.fila;

        // The session is created after the bare header has been checked, because header() finds it
        // without being handed one. The bits go in before the second header is built, as the badge
        // takes its amount at that point.
        auto* session = new Session(options);
        session->edit().account.profile.insert("bits", 4321);
        tree.add_child(session);
        CosmeticUi::ScreenHeader h = CosmeticUi::header("NAV_BACK", "bits", QColor("#ffcc00"));
        QCOMPARE(h.fila->objectName(), "Encabezado");
        QCOMPARE(h.bits->objectName(), "MisBits");
        QCOMPARE(text_of(h.bits), "4.321");
        QCOMPARE(h.volver->objectName(), "Volver");
        QCOMPARE(h.volver->focusPolicy(), Qt::NoFocus);
        QCOMPARE(h.subtitulo->objectName(), "Subtitulo");
        QCOMPARE(h.subtitulo->text(), "");
        auto* title = h.fila->find<engine::Label>("Titulo");
        QVERIFY(title);
        QCOMPARE(title->font_size(), 16);
        QCOMPARE(title->text(), engine::Tr::t("NAV_BACK"));
        // Back button first, the badge last.
        const QList<QGraphicsItem*> kids = h.fila->childItems();
        QCOMPARE(kids.first(), h.volver);
        QCOMPARE(kids.last(), h.bits);
        tree.add_child(h.fila);
    }

    void thumbnail_of_name_styles() {
        QTemporaryDir dir;
        SessionOptions options;
        options.data_dir = dir.path();
        engine::SceneTree tree;
        // Not a name style: the catalogue's own preview.
        engine::Control* plain = CosmeticUi::thumbnail("color:negro");
        QVERIFY(!plain->find_node("MiNombreMuestra"));
        QCOMPARE(plain->objectName(), "Miniatura");
        delete plain;
        // A name style before the player has a name: the catalogue's preview too.
        auto* session = new Session(options);
        tree.add_child(session);
        // The name is emptied explicitly, so the test does not depend on what a new session starts
        // with.
        session->edit().settings.player_name.clear();
        engine::Control* nameless = CosmeticUi::thumbnail("nombre:arcoiris");
        QVERIFY(!nameless->find_node("MiNombreMuestra"));
        delete nameless;

        session->edit().settings.player_name = "Ada";
        engine::Control* mine = CosmeticUi::thumbnail("nombre:arcoiris", 2);
        QCOMPARE(mine->objectName(), "Miniatura");
        auto* marquee = mine->find<MarqueeLabel>("MiNombreMuestra");
        QVERIFY(marquee);
        QCOMPARE(marquee->label->text(), "Ada");
        QCOMPARE(marquee->label->font_size(), 15);
        QCOMPARE(mine->mouse_filter(), engine::Control::MouseFilter::Ignore);
        // The name's material is not there right after the call. It arrives with the first frame
        // in the tree, so code that reads it earlier gets nothing.
        QVERIFY(!CosmeticArt::name_material(marquee->label));
        tree.add_child(mine);
        tree.clock()->step(1.0 / 60); // decorated at the end of the frame
        QVERIFY(CosmeticArt::name_material(marquee->label));

        // A name that reads like a text key is the player's name all the same.
        session->edit().settings.player_name = "GAME_HELP";
        // This thumbnail stays outside the tree, so the unique_ptr frees it.
        std::unique_ptr<engine::Control> keyish(CosmeticUi::thumbnail("nombre:arcoiris", 1));
        auto* shown = keyish->find<MarqueeLabel>("MiNombreMuestra");
        QVERIFY(shown);
        QCOMPARE(shown->label->text(), "GAME_HELP");
        // An empty key shows that the name was set as plain text; with a key the label could be
        // translated into the help text.
        QVERIFY(shown->label->text_key().isEmpty());
    }

    void renders_header() {
        use_snapshot_dir();
        QTemporaryDir dir;
        SessionOptions options;
        options.data_dir = dir.path();
        engine::SceneTree tree;
        auto* session = new Session(options);
        session->edit().account.profile.insert("bits", 12840);
        session->edit().settings.player_name = "Ada";
        tree.add_child(session);
        CosmeticUi::ScreenHeader h = CosmeticUi::header("NAV_BACK", "bits", QColor("#ffcc00"));
        h.subtitulo->set_text("Subtitulo de prueba");
        h.fila->set_rect(QRectF(4, 4, 312, 40));
        tree.add_child(h.fila);
        engine::Control* thumb = CosmeticUi::thumbnail("nombre:arcoiris", 1);
        thumb->set_rect(QRectF(4, 56, 80, 24));
        tree.add_child(thumb);
        // The name style needs at least one frame before it is applied, so the picture is taken
        // after ten.
        for (int i = 0; i < 10; ++i)
            tree.clock()->step(1.0 / 60);
        snapshot("cosmetic_header", tree, QSize(320, 90), 3);
    }
};

QTEST_MAIN(TstCosmeticUi)
#include "tst_cosmetic_ui.moc"
