// The walk room control: the stamp board's ring of eight, bubbles over figures, presses on
// figures and on the floor, and what it reports while it runs.
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/tr.h"
#include "ui/arte/netizen_art.h"
#include "support/popup_stage.h"
#include "ui/lobby/walk_geometry.h"
#include "ui/lobby/walk_room.h"
#include "ui/lobby/walk_room_art.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using G = WalkGeometry;

namespace {

struct Room : PopupStage {
    WalkRoom* room = new WalkRoom(5);
    Room() : PopupStage(false) {
        screen->add_child(room);
        room->set_full_rect();
        room->set_players({QJsonObject{{"nombre", "Yo"}, {"x", 100}, {"y", 120}},
                           QJsonObject{{"nombre", "Otro"}, {"x", 200}, {"y", 130}}},
                          "Yo", "Yo");
        room->set_active(true);
        frames(2);
    }
    QPointF scene_of(QPointF art) const { return room->stage()->mapToScene(art * 2); }
};

QJsonObject stamp(const QString& id) { return {{"id", id}, {"color", "rojo"}}; }

// Whether the board pixel at room point p of the picture shown is red chalk.
bool red_chalk(const QImage& shown, QPoint p) {
    const int scale = shown.width() / WalkRoomArt::PICTURE_SIZE.width();
    const QColor seen = shown.pixelColor((p + G::MARGIN) * scale);
    return seen.rgb() == WalkRoomArt::c("rojo_3").rgb();
}

} // namespace

class TestWalkRoom : public QObject {
    Q_OBJECT

private slots:
    // At Christmas the board greets in the player's language, "¡" and "!" in red where the
    // greeting has them, and a switch made in the room chalks it again.
    void the_board_greets_in_the_players_language_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<QPoint>>("red");
        QTest::addColumn<QList<QPoint>>("plain");
        // "¡FELIZ" starts at x 49, "NAVIDAD!" ends at x 71; "CHRISTMAS!" ends at x 76.
        QTest::newRow("es") << "es" << QList<QPoint>{{45, 41}, {45, 44}, {74, 51}, {74, 55}}
                            << QList<QPoint>{{79, 51}};
        QTest::newRow("en") << "en" << QList<QPoint>{{79, 51}, {79, 53}, {79, 55}}
                            << QList<QPoint>{{45, 41}, {45, 44}, {44, 41}, {74, 51}};
    }
    void the_board_greets_in_the_players_language() {
        QFETCH(QString, language);
        QFETCH(QList<QPoint>, red);
        QFETCH(QList<QPoint>, plain);
        using engine::Tr;
        NetizenArt::festive = QStringLiteral("navidad");
        QVERIFY(Tr::instance().set_language(language == "es" ? "en" : "es"));
        Room r;
        QVERIFY(Tr::instance().set_language(language));
        r.frame();
        const auto* picture = qobject_cast<engine::Sprite*>(r.room->get_node(QStringLiteral("Cuarto")));
        QVERIFY(picture != nullptr);
        for (const QPoint p : red)
            QVERIFY2(red_chalk(picture->texture(), p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (const QPoint p : plain)
            QVERIFY2(!red_chalk(picture->texture(), p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        NetizenArt::festive.clear();
        QVERIFY(Tr::instance().set_language("es"));
    }

    // The terminal shows one whole frame of its sheet at a time, never a part of the next.
    void the_terminal_plays_whole_frames() {
        Room r;
        const auto* terminal =
            qobject_cast<engine::Sprite*>(r.room->get_node(QStringLiteral("Escenario/Mundo/Terminal")));
        QVERIFY(terminal != nullptr);
        const QImage& sheet = terminal->texture();
        QSet<int> lefts;
        for (int i = 0; i < 8; ++i) {
            const QRect shown = terminal->region();
            QCOMPARE(shown.size(), QSize(sheet.width() / 4, sheet.height()));
            QVERIFY(shown.left() % shown.width() == 0 && sheet.rect().contains(shown));
            lefts.insert(shown.left());
            r.frame(1.0 / WalkRoom::TERMINAL_FPS);
        }
        QCOMPARE(lefts.size(), 4);
    }

    void the_board_is_a_ring_of_eight() {
        Room r;
        r.room->set_stamps({stamp("corazon"), stamp("desconocido"), stamp("gg")});
        QCOMPARE(r.room->stamp_count(), 2); // a stamp without a picture takes no slot
        for (int i = 0; i < 6; ++i)
            r.room->add_stamp(stamp("estrella"));
        QCOMPARE(r.room->stamps().size(), 8);
        const QPointF first = r.room->stamps().first()->pos();
        r.room->add_stamp(stamp("netizen"));
        r.frame();
        QCOMPARE(r.room->stamp_count(), 9);
        QCOMPARE(r.room->stamps().size(), 8);
        // The ninth went into the first cell, in place of the oldest.
        const QList<engine::Sprite*> shown = r.room->stamps();
        const auto in_first = std::find_if(shown.begin(), shown.end(),
                                           [](engine::Sprite* s) { return s->name() == "Sello_0"; });
        QVERIFY(in_first != shown.end());
        QVERIFY(std::abs((*in_first)->pos().x() - first.x()) < 8);
        r.room->set_stamps({});
        r.frame();
        QCOMPARE(r.room->stamp_count(), 0);
        QVERIFY(r.room->stamps().isEmpty());
    }

    void bubbles_are_replaced_and_kept_inside() {
        Room r;
        r.room->say("Otro", "hola");
        QPointer<engine::Control> first = r.room->bubble("Otro");
        QVERIFY(first);
        r.room->say("Otro", QString("una frase muy larga ").repeated(6));
        r.frame();
        QVERIFY(!first || first->is_releasing());
        engine::Control* second = r.room->bubble("Otro");
        // A long line wraps within the bubble's width.
        QVERIFY(second->size().width() <= WalkRoom::BUBBLE_WIDTH + 1);
        engine::Label* text = nullptr;
        for (QGraphicsItem* child : second->childItems())
            text = text ? text : dynamic_cast<engine::Label*>(child);
        QVERIFY(text && text->line_count() > 1);
        // Near the stage's edge it stays 4 px inside.
        r.room->move_actor("Otro", {312, 130});
        r.advance(3.0);
        r.room->say("Otro", "borde");
        r.frame();
        engine::Control* edge = r.room->bubble("Otro");
        QVERIFY(edge->pos().x() + edge->size().width() <= G::STAGE_SIZE.width() - 4 + 0.5);
        // Empty texts and unknown names make none.
        r.room->say("Nadie", "hola");
        r.room->say("Yo", "");
        QVERIFY(!r.room->bubble("Nadie"));
        QVERIFY(!r.room->bubble("Yo"));
        // A bubble goes after its time.
        r.advance(WalkRoom::BUBBLE_SECONDS + 0.2);
        QVERIFY(!r.room->bubble("Otro"));
    }

    // A screen narrower than the room (a phone held upright) follows the own figure wherever
    // it stands, without showing past the room's edges; one that holds the room keeps it
    // centred. The figure's name tag stays whole at the room's edge.
    void the_view_keeps_the_own_figure_in_sight_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QPointF>("at");
        const QSize phone(390, 844), small(360, 640), desk(1280, 720), large(1400, 900);
        QTest::newRow("phone, at the door") << phone << QPointF(292, 104);
        QTest::newRow("phone, on the pad") << phone << G::PAD;
        QTest::newRow("phone, far right") << phone << QPointF(312, 158);
        QTest::newRow("phone, on the sofa") << phone << G::SEATS[0];
        QTest::newRow("phone, far left") << phone << QPointF(8, 158);
        QTest::newRow("small phone, far right") << small << QPointF(312, 158);
        QTest::newRow("small phone, middle") << small << QPointF(160, 130);
        QTest::newRow("desktop, at the door") << desk << QPointF(292, 104);
        QTest::newRow("desktop, far right") << desk << QPointF(312, 158);
        QTest::newRow("large, far left") << large << QPointF(8, 158);
    }
    void the_view_keeps_the_own_figure_in_sight() {
        QFETCH(QSize, view);
        QFETCH(QPointF, at);
        Room r;
        r.screen->set_size(view);
        r.tree.setSceneRect(QRectF(QPointF(), view));
        // A name as long as names go, so its tag is wider than the figure.
        const QString name = QStringLiteral("Maximiliano9");
        r.room->set_players({QJsonObject{{"nombre", name}, {"x", at.x()}, {"y", at.y()}},
                             QJsonObject{{"nombre", "Otro"}, {"x", 200}, {"y", 130}}},
                            name, name);
        const_cast<WalkFigure*>(r.room->model().own())->feet = at;
        r.frames(2);
        const QRectF seen = r.room->mapRectToScene(r.room->local_rect());
        const QRectF me = r.room->marks_rect(name);
        QVERIFY2(seen.contains(me), "the own figure is out of sight");
        const QRectF stage = r.room->stage()->mapRectToScene(r.room->stage()->local_rect());
        const double zoom = WalkRoom::zoom_for(view);
        for (const bool across : {true, false}) {
            const double shown = across ? stage.width() : stage.height();
            const double room = across ? view.width() : view.height();
            const double from = across ? stage.left() : stage.top();
            QCOMPARE(shown, (across ? G::STAGE_SIZE.width() : G::STAGE_SIZE.height()) * zoom);
            if (shown > room) {
                QVERIFY2(from <= 0 && from + shown >= room, "the view shows past the room's edge");
            } else {
                QCOMPARE(from, std::floor((room - shown) / 2));
            }
        }
    }

    void presses_name_figures_or_walk() {
        Room r;
        QSignalSpy pressed(r.room, &WalkRoom::actor_pressed);
        r.click_at(r.scene_of({200, 120}));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().toString(), QString("Otro"));
        r.click_at(r.scene_of({150, 60}));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(r.room->model().walk_target().value(), QPointF(150, 94));
    }

    void reports_only_while_active() {
        Room r;
        QSignalSpy moved(r.room, &WalkRoom::moved);
        r.room->set_active(false);
        r.room->set_stick_dir({1, 0});
        r.advance(0.5);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(r.room->stick_dir(), QPointF(1, 0));
        r.room->set_active(true);
        r.room->set_stick_dir({1, 0});
        r.advance(0.5);
        QVERIFY(moved.count() >= 4);
        QVERIFY(moved.last().first().toPointF().x() > 120);
    }
};

QTEST_MAIN(TestWalkRoom)
#include "tst_walk_room.moc"
