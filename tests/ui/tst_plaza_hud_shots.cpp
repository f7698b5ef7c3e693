// Pictures of the plaza's head-up display for a person to look at (written when
// ZV_SNAPSHOT_DIR is set): the bare HUD with its joystick, the chat open, the emotes, a figure's card, the
// list of plazas, and the plaza's preview in the waiting room's window, at phone and desktop
// sizes in both languages. Each also checks that no text key reached the screen.
#include "plaza_stage.h"

#include "engine/button.h"
#include "engine/label.h"
#include "engine/tr.h"
#include "ui/lobby/waiting_room.h"
#include "ui/plaza/plaza_hud.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every visible label or button whose text reads like a text key (upper snake case).
QStringList raw_keys(engine::SceneTree& tree) {
    // At least one underscore part is required, so PLAZA_TIP_7 matches, while the room code ABC123
    // shown by the second test does not. A key made of a single word would pass unnoticed.
    static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
    QStringList out;
    for (QGraphicsItem* item : tree.items()) {
        // Plain graphics items give null here, and a dynamic_cast of null is null again, so their
        // text stays empty and cannot match.
        QGraphicsObject* o = item->toGraphicsObject();
        QString text;
        if (auto* label = dynamic_cast<engine::Label*>(o))
            text = label->text();
        else if (auto* button = dynamic_cast<engine::Button*>(o))
            text = button->text();
        // Qt reports an item under a hidden parent as not visible, so labels inside a hidden popup
        // are skipped.
        if (item->isVisible() && key.match(text).hasMatch())
            out << text;
    }
    return out;
}

// Press and release go in at the same scene point, and two steps run before returning, so callers
// can check the outcome directly.
void click_at(PlazaStage& s, QPointF at) {
    s.h.tree.feed_mouse(Qt::LeftButton, true, at);
    s.h.tree.feed_mouse(Qt::LeftButton, false, at);
    s.h.step();
    s.h.step();
}

// Aims at the control's centre in scene coordinates, so the control must already be laid out when
// this is called.
void click(PlazaStage& s, engine::Control* c) {
    click_at(s, c->mapToScene(c->local_rect().center()));
}

} // namespace

class TestPlazaHudShots : public QObject {
    Q_OBJECT

private slots:
    // Five scenes, three sizes and two languages give 30 rows. The tag, such as chat_390x844_en,
    // also ends the picture's name, so two rows must not share one.
    void the_hud_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("language");
        for (const QString scene : {"hud", "chat", "emotes", "tarjeta", "plazas"})
            for (const QSize view : {QSize(1280, 720), QSize(844, 390), QSize(390, 844)})
                for (const QString language : {"es", "en"})
                    QTest::addRow("%s_%dx%d_%s", qPrintable(scene), view.width(), view.height(),
                                  qPrintable(language))
                        << scene << view << language;
    }
    void the_hud() {
        QFETCH(QString, scene);
        QFETCH(QSize, view);
        QFETCH(QString, language);
        PlazaStage s(view, language, true);
        // One name carries markup characters, as does one of the chat lines below, so the pictures
        // show how such text is drawn.
        s.h.handle(plaza_of(2, "Ana", {person("Ana", 300, 245, {{"color", "verde"}}),
                                       person("Beto_<b>", 330, 255, {{"color", "rojo"}}),
                                       person("Caro", 200, 270, {{"color", "morado"}})}));
        s.h.step();
        PlazaScreen* p = s.plaza();
        // The chat is filled before a scene is chosen, so the bare HUD and the popups are pictured
        // with the same lines behind them.
        for (const QString& line : {QStringLiteral("hola a todos"), QStringLiteral("¿vamos al portal? <b>ya</b>"),
                                    QStringLiteral("¿alguien juega? 3 vs 3")})
            s.h.handle({{"t", "chat"}, {"plaza", 2}, {"nombre", "Beto_<b>"}, {"texto", line}});
        s.h.handle({{"t", "chat"}, {"plaza", 2}, {"nombre", "Ana"}, {"frase", 2}});
        s.h.advance(0.5);
        // The "hud" scene matches no branch and keeps every popup closed; the other four open one
        // and check its kind.
        if (scene == "chat") {
            click(s, p->hud()->button("Chat"));
            QCOMPARE(p->popups()->kind(), QString("chat"));
        } else if (scene == "emotes") {
            click(s, p->hud()->button("Emotes"));
            QCOMPARE(p->popups()->kind(), QString("emotes"));
        } else if (scene == "tarjeta") {
            // Feet are kept in the square's own units and the stage draws them at twice that size.
            // Feet at (330, 255) become (660, 510), and going 20 up gives (660, 490), a point on
            // the figure instead of on the ground at its feet.
            click_at(s, p->stage()->mapToScene(p->actors.value("Beto_<b>").feet * 2.0 - QPointF(0, 20)));
            QCOMPARE(p->popups()->kind(), QString("tarjeta"));
        } else if (scene == "plazas") {
            click(s, p->hud()->button("Plazas"));
            // The list is fed in by hand once the popup has been asked for. Its rows cover a full
            // plaza (16 of 16), the player's own, one with friends in it and two ordinary ones.
            s.h.handle({{"t", "plazas"},
                        {"capacidad", 16},
                        {"lista", QJsonArray{QJsonObject{{"numero", 1}, {"jugadores", 16}, {"capacidad", 16}},
                                             QJsonObject{{"numero", 2}, {"jugadores", 3}, {"capacidad", 16}, {"tuya", true}},
                                             QJsonObject{{"numero", 3}, {"jugadores", 9}, {"capacidad", 16}, {"amigos", 2}},
                                             QJsonObject{{"numero", 4}, {"jugadores", 1}, {"capacidad", 16}},
                                             QJsonObject{{"numero", 5}, {"jugadores", 12}, {"capacidad", 16}}}}});
            QCOMPARE(p->popups()->kind(), QString("plazas"));
        }
        s.h.advance(0.3);
        QVERIFY2(raw_keys(s.h.tree).isEmpty(), qPrintable(raw_keys(s.h.tree).join(", ")));
        // An open popup fits the screen.
        if (engine::Control* open = p->popups()->open()) {
            // The panel is the popup's first grandchild, and it is the part measured. Adding
            // another child in front of it, at either level, would make this check measure the
            // wrong item.
            auto* panel = dynamic_cast<engine::Control*>(open->childItems().value(0)->childItems().value(0));
            QVERIFY(panel);
            const QRectF shown = panel->mapRectToScene(panel->local_rect());
            // The whole panel must lie within the view; touching the border still counts as
            // inside. On failure the message gives the panel's size, not its position.
            QVERIFY2(QRectF(QPointF(), QSizeF(view)).contains(shown),
                     qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
        }
        s.snapshot(QStringLiteral("plaza_hud_%1").arg(QTest::currentDataTag()));
    }

    void the_waiting_rooms_window_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QString>("language");
        for (const QSize view : {QSize(1280, 720), QSize(844, 390), QSize(390, 844)})
            for (const QString language : {"es", "en"})
                QTest::addRow("%dx%d_%s", view.width(), view.height(), qPrintable(language))
                    << view << language;
    }
    void the_waiting_rooms_window() {
        QFETCH(QSize, view);
        QFETCH(QString, language);
        SessionHarness h(in_language(language));
        h.session->go_online();
        h.connect_and_welcome();
        auto* floor = new TextFloor();
        floor->set_fit([](int size) { return CrispText::fit(size); });
        h.tree.addItem(floor);
        auto* room = new WaitingRoom(h.session, 3);
        h.tree.screen_root()->add_child(room);
        // No stage sets up the view in this test, so the room's size and the scene's rectangle are
        // both set by hand, and they must agree.
        room->set_size(QSizeF(view));
        h.tree.setSceneRect(QRectF(QPointF(), QSizeF(view)));
        room->show_room({{"codigo", "ABC123"}, {"tamano", 3}, {"minimo", 3}, {"modo", "educativo"},
                         {"tu_nombre", "Ana"}, {"anfitrion", "Ana"}, {"eres_anfitrion", true},
                         {"jugadores", QJsonArray{QJsonObject{{"nombre", "Ana"}, {"x", 100}, {"y", 120}}}}});
        h.step();
        room->open_window();
        // The preview is looked up only after six seconds of stepped time, which also lets the
        // window settle before the picture.
        h.advance(6.0);
        QVERIFY(room->find<PlazaScreen>("Plaza"));
        QVERIFY2(raw_keys(h.tree).isEmpty(), qPrintable(raw_keys(h.tree).join(", ")));
        snapshot(QStringLiteral("plaza_ventana_%1").arg(QTest::currentDataTag()), h.tree, view);
    }
};

QTEST_MAIN(TestPlazaHudShots)
#include "tst_plaza_hud_shots.moc"
