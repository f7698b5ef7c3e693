/*
 * Plays the effects of CardFx on a small scene and checks, at chosen moments, which named nodes
 * sit on the effects layer and where. A typical test builds a fresh Stage, starts one effect and
 * moves the scene clock by hand, so the times given to successive run() calls add up to the moment
 * being checked. Deck and seat rectangles go in as window coordinates, while nodes on the layer
 * report positions relative to the screen. Motion::reduced is shared by the whole program, so it
 * is put back around every test. The last test takes pictures at similar moments.
 */
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "support/snapshot.h"
#include "support/snapshot_dir.h"
#include "ui/components/card_view.h"
#include "ui/game/card_fx.h"
#include "ui/motion.h"
#include "ui/palette.h"

#include <QJsonObject>
#include <QPointer>
#include <QtTest>

namespace {

// The window size. The screen inside it is 16 px narrower and 8 px lower, so it measures 304 by
// 172, and the layer takes the same size.
constexpr QSize SCREEN(320, 180);
// The screen sits away from the window's corner, so the effects must convert coordinates.
const QPointF SCREEN_AT(8, 4);
const QRectF CARD_AT(140, 50, 42, 58); // within the screen
const QRectF DECK(20, 60, 30, 42);     // window coordinates
const QRectF SEAT(250, 120, 50, 40);   // window coordinates

QJsonObject question() {
    return QJsonObject{{"malware", "Troyano"}, {"vector", "Web"}, {"valor", 3}};
}

// QCOMPARE's tolerance for doubles is relative, so a comparison of this with 0.0 passes only when
// the node is exactly transparent.
double alpha(const engine::NodeBase* n) {
    return n->tint().a;
}

// A screen with a card in the middle, an effects layer over it and the effects object.
struct Stage {
    engine::SceneTree tree;
    engine::Control* screen = nullptr;
    // The layer and the card are QPointers because gone_mid_way releases them during an effect and
    // then checks that the pointers have become null.
    QPointer<engine::Control> layer;
    QPointer<CardView> card;
    CardFx* fx = nullptr;

    // Pass false to leave the card without a rectangle, as a card that no layout has reached yet.
    // The layer goes in after the card, so it is drawn over it. The effects object is a child of
    // the screen and not of the layer, so it outlives a released layer and can still be called.
    explicit Stage(bool laid_out = true) {
        tree.setSceneRect(QRectF(QPointF(), QSizeF(SCREEN)));
        screen = new engine::Control("Pantalla");
        screen->set_rect(QRectF(SCREEN_AT, QSizeF(SCREEN) - QSizeF(16, 8)));
        tree.add_child(screen);
        card = new CardView("Carta");
        card->show_card(question());
        screen->add_child(card);
        if (laid_out)
            card->set_rect(CARD_AT);
        layer = new engine::Control("Efectos");
        layer->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        layer->set_rect(QRectF(QPointF(), screen->size()));
        screen->add_child(layer);
        // The layer starts at the screen's origin, so a position on the layer equals one on the
        // screen: a node that covers the card has its pos() at CARD_AT.topLeft().
        fx = new CardFx(layer);
        screen->add_child(fx);
        tree.flush();
        // Set again after the first flush, so that the card ends at CARD_AT whatever that flush
        // did to its geometry.
        if (laid_out)
            card->set_rect(CARD_AT);
        tree.flush();
    }
    // Steps the clock in frames of 0.01 s, so run(0.36) makes 36 steps. Rounding matters: a
    // quotient a hair under a whole number would lose a frame if int() cut it off.
    void run(double seconds) {
        const int frames = int(std::round(seconds / 0.01));
        for (int i = 0; i < frames; ++i)
            tree.clock()->step(0.01);
    }
    // Looks at direct children only and, with no name, returns them all. Sparks that hang from a
    // ghost are therefore not found here and need ghost->find(). Once the layer is gone the list
    // is empty, so an empty list proves something only while the layer lives.
    QList<QGraphicsObject*> on_layer(const QString& name = {}) const {
        QList<QGraphicsObject*> out;
        if (!layer)
            return out;
        for (QGraphicsItem* item : layer->childItems())
            if (QGraphicsObject* o = item->toGraphicsObject())
                if (name.isEmpty() || o->objectName() == name)
                    out << o;
        return out;
    }
    // Takes the first child with that name and then casts it. If that child is of another type the
    // result is null, even when a later one would fit.
    template <class T> T* first(const QString& name) const {
        const QList<QGraphicsObject*> found = on_layer(name);
        return found.isEmpty() ? nullptr : dynamic_cast<T*>(found.first());
    }
    // The card's place in window coordinates: (8, 4) + (140, 50) gives a top left corner of (148,
    // 54).
    QRectF card_screen() const { return QRectF(SCREEN_AT + CARD_AT.topLeft(), CARD_AT.size()); }
};

} // namespace

class TstMatchFx : public QObject {
    Q_OBJECT
private slots:
    // Fixes the language before any data function runs, as some of those call Tr::t() while they
    // build their rows.
    void initTestCase() { QVERIFY(engine::Tr::instance().set_language("es")); }
    void init() { Motion::reduced = false; }
    // QtTest also calls this after a failed test, so a test that stops early cannot leave reduced
    // motion on for the next one.
    void cleanup() { Motion::reduced = false; }

    void reveal_deals_and_flips() {
        Stage s;
        s.fx->reveal(s.card, DECK);
        QCOMPARE(alpha(s.card), 0.0);
        QVERIFY(!s.card->aura_pulsing());
        auto* back = s.first<engine::Control>("Dorso");
        QVERIFY(back);
        // The deck is given in window coordinates and the layer starts at (8, 4), so the back must
        // start at (20, 60) - (8, 4) = (12, 56).
        QCOMPARE(back->pos(), DECK.topLeft() - SCREEN_AT);
        QCOMPARE(back->size(), DECK.size());
        QVERIFY(back->rotation_degrees() < -10.0);
        s.run(0.36);
        QVERIFY(s.first<engine::Control>("Dorso"));
        QCOMPARE(back->pos(), CARD_AT.topLeft());
        QCOMPARE(back->size(), CARD_AT.size());
        QCOMPARE(back->rotation_degrees(), 0.0);
        s.run(0.1); // the back has folded away: the card, a flash and a burst
        QVERIFY(!s.first<engine::Control>("Dorso"));
        QCOMPARE(alpha(s.card), 1.0);
        // At 0.46 s the card is opaque but still opening from the fold, so its width has not
        // reached full scale. The aura and the shine are checked at 0.58 s, when the scale is back
        // at 1.
        QVERIFY(s.card->scale_xy().x() < 1.0);
        auto* flash = s.first<engine::Control>("Destello");
        QVERIFY(flash);
        QCOMPARE(flash->pos(), CARD_AT.topLeft());
        auto* sparks = s.first<engine::Particles>("Chispas");
        QVERIFY(sparks);
        QCOMPARE(sparks->amount(), 18);
        QCOMPARE(sparks->pos(), CARD_AT.center());
        s.run(0.12);
        QCOMPARE(s.card->scale_xy(), QPointF(1, 1));
        QVERIFY(s.card->aura_pulsing());
        QVERIFY(s.card->shining());
        s.run(0.7); // the sparks have died
        QVERIFY(s.on_layer().isEmpty());
    }

    // Follows a won card by its ghost: the real card turns transparent at once and a copy on the
    // layer grows, flies to the seat and gives way to the points.
    void win_flies_to_the_seat() {
        Stage s;
        s.fx->win(s.card, question(), SEAT, 7);
        QCOMPARE(alpha(s.card), 0.0);
        auto* ghost = s.first<CardView>("Fantasma");
        QVERIFY(ghost);
        QCOMPARE(ghost->pos(), CARD_AT.topLeft());
        s.run(0.17);
        QCOMPARE(ghost->scale_xy(), QPointF(1.18, 1.18));
        QVERIFY(s.first<engine::Control>("Destello"));
        // The trail is a child of the ghost, so it travels with it. It exists at 0.17 s but has to
        // stay silent until the flight, and is emitting by 0.32 s. The sparks looked up later, at
        // 0.78 s, are a separate burst on the layer itself.
        auto* trail = ghost->find<engine::Particles>("Chispas");
        QVERIFY(trail && !trail->is_emitting());
        s.run(0.15);
        QVERIFY(trail->is_emitting());
        s.run(0.46);
        QVERIFY(!s.first<CardView>("Fantasma"));
        auto* label = s.first<engine::Label>("TextoFlotante");
        QVERIFY(label);
        QCOMPARE(label->text(), QString("+7"));
        QVERIFY(qAbs(label->mapToScene(label->rect().center()).y() - SEAT.center().y()) < 3);
        QVERIFY(s.first<engine::Particles>("Chispas"));
        s.run(1.4);
        QVERIFY(s.on_layer().isEmpty());
        QCOMPARE(alpha(s.card), 0.0); // the centre stays empty until the next deal
    }

    // The length is the whole effect in seconds. The test looks 0.03 s before it and 0.03 s after
    // it, so a changed duration in the effect needs a new number here.
    void lose_returns_to_the_deck_data() {
        QTest::addColumn<bool>("glitch");
        QTest::addColumn<double>("length");
        QTest::newRow("glitch") << true << 0.7;
        QTest::newRow("quiet") << false << 0.4;
    }
    void lose_returns_to_the_deck() {
        QFETCH(bool, glitch);
        QFETCH(double, length);
        Stage s;
        s.fx->lose(s.card, question(), DECK, glitch);
        QCOMPARE(alpha(s.card), 0.0);
        s.run(0.02);
        // The glitch adds two more ghosts to the one that flies. They must be gone before the end,
        // and the ghost that stays must be the first one, because the pointer taken here is
        // followed to the deck.
        QCOMPARE(s.on_layer("Fantasma").size(), glitch ? 3 : 1);
        auto* ghost = s.first<CardView>("Fantasma");
        QPointF last;
        // The ghost is deleted when it arrives, so its position cannot be read afterwards. Each
        // change of x stores its centre in window coordinates, and the last value stored is
        // compared with the deck's centre, (35, 81). The ghost is also the connection's context,
        // so the connection ends with it.
        auto record = [&] { last = ghost->mapToScene(ghost->rect().center()); };
        connect(ghost, &QGraphicsObject::xChanged, ghost, record);
        s.run(length - 0.05);
        QCOMPARE(s.on_layer("Fantasma").size(), 1);
        QCOMPARE(s.first<CardView>("Fantasma"), ghost);
        QVERIFY(alpha(ghost) < 0.25); // fading out on the way
        s.run(0.06);
        QVERIFY(s.on_layer().isEmpty());
        QVERIFY2(QLineF(last, DECK.center()).length() < 1.0, qPrintable(QString::number(last.x())));
    }

    void reduced_motion_data() {
        QTest::addColumn<QString>("effect");
        QTest::addColumn<bool>("text_left");
        QTest::newRow("reveal") << "reveal" << false;
        QTest::newRow("win") << "win" << true;
        QTest::newRow("lose") << "lose" << false;
        QTest::newRow("flash") << "flash" << false;
        QTest::newRow("burst") << "burst" << false;
        QTest::newRow("shake") << "shake" << false;
    }
    // Under reduced motion each effect has to reach its end state within one frame: the screen is
    // not moved, the card stays opaque and the layer is empty. The win is the exception, since its
    // points still have to be read.
    void reduced_motion() {
        QFETCH(QString, effect);
        QFETCH(bool, text_left);
        Stage s;
        Motion::reduced = true;
        // Turned off first, so that an aura seen after the reveal can only come from the reveal.
        s.card->set_aura(false);
        const QPointF rest = s.screen->pos();
        if (effect == "reveal")
            s.fx->reveal(s.card, DECK);
        else if (effect == "win")
            s.fx->win(s.card, question(), SEAT, 5);
        else if (effect == "lose")
            s.fx->lose(s.card, question(), DECK, true);
        else if (effect == "flash")
            s.fx->flash(SEAT, Palette::RED);
        else if (effect == "burst")
            s.fx->burst(SEAT.center(), Palette::RED, 20);
        else
            s.fx->shake(s.screen, 5, 0.3);
        s.tree.clock()->step(0.01);
        QCOMPARE(s.screen->pos(), rest);
        QCOMPARE(alpha(s.card), 1.0);
        if (effect == "reveal")
            QVERIFY(s.card->aura_alpha() > 0.0);
        if (!text_left) {
            QVERIFY(s.on_layer().isEmpty());
            return;
        }
        QCOMPARE(s.on_layer().size(), 1);
        auto* label = s.first<engine::Label>("TextoFlotante");
        QVERIFY(label);
        QCOMPARE(label->text(), QString("+5"));
        const QPointF at = label->pos();
        // At 0.81 s the text is partly faded without having moved, and by 1.41 s it is gone.
        s.run(0.8);
        QCOMPARE(label->pos(), at); // no rise
        QVERIFY(alpha(label) < 0.9 && alpha(label) > 0.0);
        s.run(0.6);
        QVERIFY(s.on_layer().isEmpty());
    }

    void unlaid_card_shows_at_once() {
        Stage s(false);
        // A width of zero is the condition under test: there is no rectangle to fly to or from.
        // The reveal then shows the card directly, and the win leaves just its floating text.
        QCOMPARE(s.card->size().width(), 0.0);
        s.fx->reveal(s.card, DECK);
        s.tree.clock()->step(0.01);
        QCOMPARE(alpha(s.card), 1.0);
        QVERIFY(s.card->aura_pulsing());
        QVERIFY(s.on_layer().isEmpty());
        s.fx->win(s.card, question(), SEAT, 3);
        s.tree.clock()->step(0.01);
        QCOMPARE(s.on_layer().size(), 1);
        QCOMPARE(s.first<engine::Label>("TextoFlotante")->text(), QString("+3"));
    }

    // A shake must end where the node stood before the first one, even when a second starts while
    // it is displaced. The true origin is kept as metadata on the node, so a different CardFx can
    // find it.
    void shake_returns_to_its_first_rest() {
        Stage s;
        engine::Control* node = s.card;
        const QPointF rest = node->pos();
        s.fx->shake(node, 5, 0.4);
        s.tree.clock()->step(0.001);
        QCOMPARE(node->pos(), rest + QPointF(5, 3)); // step 0: +5, +2.5 rounded
        s.run(0.05);
        // At 0.051 s the 0.4 s shake is in its second step and its strength has dropped by an
        // eighth: 5 * 7/8 = 4.375 with the sign turned, and half of that for y. Both are rounded
        // to whole pixels.
        QCOMPARE(node->pos(), rest + QPointF(-4, -2)); // step 1: -4.375, -2.1875
        // Another effects object shakes the same node from its displaced place.
        CardFx other(s.layer);
        other.shake(node, 3, 0.2);
        s.run(0.3);
        // Only 0.351 s have passed, less than the first shake's 0.4 s. Being at rest with both
        // metadata entries gone shows that the second shake took the place of the first and
        // cleaned up for both.
        QCOMPARE(node->pos(), rest);
        QVERIFY(!node->has_meta(CardFx::SHAKE_ORIGIN));
        QVERIFY(!node->has_meta(CardFx::SHAKE_TWEEN));
        s.fx->shake(nullptr, 5, 0.3); // nothing to shake
        s.run(0.05);
    }

    void gone_mid_way_data() {
        QTest::addColumn<QString>("effect");
        QTest::addColumn<bool>("drop_layer");
        // Seven effects, each with the layer or the card taken away, make fourteen rows. newRow()
        // copies the name, so the temporary string may go.
        for (const char* e : {"reveal", "win", "lose", "shake", "text", "activate", "legendary"}) {
            QTest::newRow(qPrintable(QString(e) + " layer")) << QString(e) << true;
            QTest::newRow(qPrintable(QString(e) + " card")) << QString(e) << false;
        }
    }
    void gone_mid_way() {
        QFETCH(QString, effect);
        QFETCH(bool, drop_layer);
        Stage s;
        if (effect == "reveal")
            s.fx->reveal(s.card, DECK);
        else if (effect == "win")
            s.fx->win(s.card, question(), SEAT, 4);
        else if (effect == "lose")
            s.fx->lose(s.card, question(), DECK, true);
        else if (effect == "shake")
            s.fx->shake(s.card, 5, 0.4);
        else if (effect == "legendary")
            s.fx->legendary(s.card, question(), s.screen);
        else if (effect == "activate")
            s.fx->activate("roba", "Ana", DECK, SEAT);
        else
            s.fx->float_text(SEAT.center(), "+1", Palette::GREEN);
        s.run(0.2);
        if (drop_layer)
            s.layer->release();
        else
            s.card->release();
        // A few frames for the release to take effect. After them the matching QPointer must be
        // null.
        s.run(0.02);
        QVERIFY(drop_layer ? !s.layer : !s.card);
        // The legendary show is the longest: it is over by 2.72 s and its sparks by 3.42 s, while
        // this run ends at 3.72 s.
        s.run(3.5); // the longest show and its last sparks
        if (!drop_layer)
            QVERIFY(s.on_layer().isEmpty());
        // New calls on a gone layer or card do nothing.
        s.fx->flash(SEAT, Palette::RED);
        s.fx->burst(SEAT.center(), Palette::RED, 10);
        s.fx->reveal(s.card, DECK);
        s.run(0.1);
    }

    void activate_shows_the_action_card_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("length");
        QTest::newRow("help") << "ayuda" << 1.25;
        QTest::newRow("stop") << "alto" << 1.65;
        QTest::newRow("steal") << "roba" << 2.1;
    }
    void activate_shows_the_action_card() {
        QFETCH(QString, kind);
        QFETCH(double, length);
        Stage s;
        const QRectF from(30, 10, 40, 30), to(240, 10, 40, 30);
        s.fx->activate(kind, "Ana", from, to);
        auto* card = s.first<CardView>("CartaAccion");
        QVERIFY(card && !card->isVisible());
        QCOMPARE(card->size(), CardFx::ACTION_SIZE);
        // Centred 14 px above the layer's centre.
        QCOMPARE(card->pos() + QPointF(42, 59),
                 QPointF(s.layer->size().width() / 2, s.layer->size().height() / 2 - 14));
        QVERIFY(s.first<engine::Control>("Dorso"));
        s.run(0.45);
        QVERIFY(card->isVisible());
        QVERIFY(!s.first<engine::Control>("Dorso"));
        QVERIFY(s.first<engine::Control>("Onda"));
        auto* band = s.first<engine::Control>("Banda");
        QVERIFY(band);
        QCOMPARE(band->find<engine::Label>("Titulo")->text(),
                 engine::Tr::t(CardView::ACTION_NAMES().value(kind)).toUpper());
        QCOMPARE(band->find<engine::Label>("Subtitulo")->text(),
                 engine::Tr::t("CARD_ACTIVATES", {{"nombre", "Ana"}}));
        // The band starts 6 px below the bottom edge of the 118 px tall card.
        QCOMPARE(band->pos().y(), card->pos().y() + 118 + 6);
        QVERIFY(s.card->isVisible()); // the table's own card is left alone
        bool stolen_seen = false;
        double t = 0.45;
        // Steps frame by frame to just before the expected end, so the stolen card is seen
        // whenever it appears and is checked at every step not to pass the target, whose centre is
        // at x = 260. The loop also stops if the veil goes early, and the check after it then
        // fails.
        for (; t < length - 0.02 && s.first<engine::Control>("Velo"); t += 0.01) {
            s.tree.clock()->step(0.01);
            if (auto* stolen = s.first<engine::Control>("CartaRobada")) {
                stolen_seen = true;
                QVERIFY(stolen->mapToScene(stolen->rect().center()).x() < to.center().x() + 1);
            }
        }
        QVERIFY(s.first<engine::Control>("Velo"));
        QCOMPARE(stolen_seen, kind == "roba");
        s.run(0.05);
        QVERIFY(!s.first<engine::Control>("Velo"));
        QVERIFY(!s.first<CardView>("CartaAccion"));
        s.run(0.7);
        QVERIFY(s.on_layer().isEmpty());
    }

    void activation_subtitle_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mine");
        QTest::newRow("local player") << engine::Tr::t("GAME_YOU") << true;
        QTest::newRow("someone else") << "Ana" << false;
        // The comparison with the local player's name respects case, so a player called by the
        // lower-case word is named like anybody else.
        QTest::newRow("lower-case you") << engine::Tr::t("GAME_YOU").toLower() << false;
    }
    void activation_subtitle() {
        QFETCH(QString, name);
        QFETCH(bool, mine);
        QCOMPARE(CardFx::activation_subtitle(name),
                 mine ? engine::Tr::t("CARD_ACTIVATES_MINE")
                      : engine::Tr::t("CARD_ACTIVATES", {{"nombre", name}}));
        QVERIFY(!CardFx::activation_subtitle(name).contains("{"));
    }

    void activate_under_reduced_motion_leaves_nothing() {
        Stage s;
        Motion::reduced = true;
        s.fx->activate("roba", "Ana", QRectF(30, 10, 40, 30), QRectF(240, 10, 40, 30));
        s.tree.clock()->step(0.01);
        QVERIFY(s.on_layer().isEmpty());
    }

    void legendary_drops_in_and_lands() {
        Stage s;
        s.fx->legendary(s.card, question(), s.screen);
        QCOMPARE(alpha(s.card), 0.0);
        auto* rays = s.first<engine::Control>("Rayos");
        auto* show = s.first<CardView>("CartaLegendaria");
        auto* back = s.first<engine::Control>("Dorso");
        QVERIFY(rays && show && back);
        QCOMPARE(rays->size(), CardFx::RAYS_SIZE);
        QVERIFY(rays->additive());
        QCOMPARE(alpha(rays), 0.0);
        QVERIFY(!show->isVisible());
        QCOMPARE(show->size(), CardFx::LEGENDARY_SIZE);
        // The bottom edge is 10 px above the layer, and the layer is 4 px down in the window, so
        // the back waits 6 px above the window's top edge.
        QCOMPARE(back->pos().y() + back->size().height(), -10.0); // wholly out of sight
        // The card is 96 by 134 and its centre belongs 16 px above the layer's centre, at (152,
        // 70), so its corner is at (104, 3).
        QCOMPARE(show->pos() + QPointF(48, 67),
                 QPointF(s.layer->size().width() / 2, s.layer->size().height() / 2 - 16));
        const QPointF rest = s.screen->pos();
        s.run(0.4);
        // The float literal is deliberate in its effect: 0.9f differs from the double 0.9 by about
        // 2.4e-8, more than QCOMPARE accepts between doubles.
        QCOMPARE(alpha(rays), 0.9f);
        QVERIFY(rays->rotation_degrees() > 20.0);
        s.run(0.32); // 0.32 s into the drop: the screen is shaken
        QVERIFY(s.screen->pos() != rest);
        s.run(0.35);
        QCOMPARE(s.screen->pos(), rest);
        s.run(0.05); // the back has turned into the legendary card
        QVERIFY(!s.first<engine::Control>("Dorso"));
        QVERIFY(show->isVisible());
        auto* band = s.first<engine::Control>("Banda");
        QVERIFY(band);
        QCOMPARE(band->find<engine::Label>("Titulo")->text(), QString("TROYANO"));
        QCOMPARE(band->find<engine::Label>("Subtitulo")->text(),
                 engine::Tr::t("CARD_LEGENDARY_BANNER"));
        // The comparison above would also pass if the lookup returned the key itself. This makes
        // sure that a real text came back.
        QVERIFY(!band->find<engine::Label>("Subtitulo")->text().startsWith("CARD_"));
        QPointF landed;
        // The card is deleted on landing, so its last place is recorded as it moves. The corner
        // comes from the bounding box of the mapped rectangle, which takes the card's scale into
        // account.
        connect(show, &QGraphicsObject::xChanged, show,
                [&] { landed = show->mapToScene(show->rect()).boundingRect().topLeft(); });
        // 1.12 s have been run so far, so this stops at 2.69 s, the last moment with the show
        // still up and the table card hidden. The next 0.03 s must swap the two.
        s.run(2.69 - 1.12);
        QVERIFY(s.first<CardView>("CartaLegendaria"));
        QCOMPARE(alpha(s.card), 0.0);
        s.run(0.03);
        QVERIFY(!s.first<CardView>("CartaLegendaria"));
        QVERIFY(!s.first<engine::Control>("Rayos"));
        QVERIFY(!s.first<engine::Control>("Velo"));
        QVERIFY(QLineF(landed, s.card_screen().topLeft()).length() < 0.5);
        QCOMPARE(alpha(s.card), 1.0);
        QVERIFY(s.card->aura_pulsing());
        s.run(0.7);
        QVERIFY(s.on_layer().isEmpty());
    }

    void legendary_under_reduced_motion() {
        Stage s;
        Motion::reduced = true;
        const QPointF rest = s.screen->pos();
        s.fx->legendary(s.card, question(), s.screen);
        s.tree.clock()->step(0.01);
        QCOMPARE(alpha(s.card), 1.0);
        QVERIFY(s.card->aura_alpha() > 0.0);
        QVERIFY(s.on_layer().isEmpty());
        QCOMPARE(s.screen->pos(), rest);
    }

    void snapshots() {
        use_snapshot_dir();
        {
            Stage s;
            s.fx->reveal(s.card, DECK);
            s.run(0.2);
            snapshot("fx_reveal_deal", s.tree, SCREEN, 3);
            // This is 0.46 s in all, when the back has just gone and the card is still opening.
            s.run(0.26);
            snapshot("fx_reveal_flip", s.tree, SCREEN, 3);
        }
        {
            Stage s;
            s.fx->win(s.card, question(), SEAT, 7);
            // Falls within the flight: the trail is on by 0.32 s and the ghost is gone by 0.78 s.
            // The next picture, at 0.85 s, shows the points.
            s.run(0.55);
            snapshot("fx_win_flight", s.tree, SCREEN, 3);
            s.run(0.3);
            snapshot("fx_win_points", s.tree, SCREEN, 3);
        }
        {
            Stage s;
            s.fx->lose(s.card, question(), DECK, true);
            s.run(0.12);
            snapshot("fx_lose_glitch", s.tree, SCREEN, 3);
        }
        {
            Stage s;
            s.fx->activate("roba", engine::Tr::t("GAME_YOU"), QRectF(30, 10, 40, 30),
                           QRectF(240, 10, 40, 30));
            s.run(0.5);
            snapshot("fx_activate_banner", s.tree, SCREEN, 3);
            // At 1.5 s of the 2.1 s that a steal takes.
            s.run(1.0);
            snapshot("fx_activate_steal", s.tree, SCREEN, 3);
        }
        {
            Stage s;
            s.fx->legendary(s.card, question(), s.screen);
            s.run(0.5);
            snapshot("fx_legendary_drop", s.tree, SCREEN, 3);
            s.run(0.8);
            snapshot("fx_legendary_banner", s.tree, SCREEN, 3);
        }
    }
};

QTEST_MAIN(TstMatchFx)
#include "tst_match_fx.moc"
