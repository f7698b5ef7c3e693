// The duel table at every screen shape a player may hold, from an upright phone to a desktop
// window: the bars, the rival, the arena, every card of the hand, every button and the round
// reveal stay whole on screen, and the rival's strip, the arena and the own area do not cover
// each other.
#include "duel_stage.h"
#include "screen_fit.h"
#include "support/snapshot_dir.h"
#include "ui/game/practice_coach.h"
#include "ui/game/pvp_battle.h"
#include "ui/text_floor.h"

#include <QtTest>

using fit::rect_of;

namespace {

// The data column of every screen shape.
void screen_sizes() {
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(390, 844), QSize(360, 640), QSize(844, 390), QSize(640, 360),
                             QSize(1280, 720)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())))
            << size;
}

// A practice duel on the stage, its first snapshot in and the intro skipped; nullptr when it
// did not open.
PvpTable* open_duel(DuelStage& s) {
    s.h.tree.add_child(new TextFloor); // small texts raised as the program does
    Motion::reduced = true;
    PvpTable* t = s.open_practice();
    if (!t)
        return nullptr;
    for (int i = 0; i < 20 && s.session()->match().pvp_state.isEmpty(); ++i)
        s.h.step();
    t->_battle->skip();
    return t;
}

} // namespace

class TestPvpTableFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }

    void every_part_stays_on_screen_data() {
        screen_sizes();
    }
    void every_part_stays_on_screen() {
        QFETCH(QSize, size);
        DuelStage s(size);
        PvpTable* t = open_duel(s);
        QVERIFY(t);
        s.h.advance(0.5);
        s.snapshot(QStringLiteral("duel_fit_") + QString::fromLatin1(QTest::currentDataTag()));
        const QRectF view(0, 0, size.width(), size.height());
        auto inside = [&](engine::Control* part, const QString& what) {
            QVERIFY2(part, qPrintable(what));
            verify_inside(view, rect_of(part), what);
        };
        for (const QString name : {"PildoraRonda", "PildoraReloj", "Ayuda", "Salir", "Ajustes",
                                   "Ficha", "Centro", "MiPanel", "Confirmar", "Accion_ataque",
                                   "Accion_roba", "Accion_av", "MiEspecial", "MiComodin"})
            inside(s.find(name), name);
        int cards = 0;
        auto each_card = [&](auto&& self, QGraphicsItem* item) -> void {
            auto* c = dynamic_cast<engine::Control*>(item->toGraphicsObject());
            if (c && c->objectName().startsWith(QLatin1String("Carta_")) && c->isVisible()) {
                inside(c, c->objectName());
                ++cards;
            }
            for (QGraphicsItem* child : item->childItems())
                self(self, child);
        };
        each_card(each_card, s.find("MiMano"));
        QVERIFY(cards >= 4);
        // The three bands of the table follow each other down the screen.
        const QRectF rival = rect_of(s.find("Ficha"));
        const QRectF arena = rect_of(s.find("Centro"));
        const QRectF own = rect_of(s.find("MiPanel"));
        QVERIFY(rival.bottom() <= arena.top());
        QVERIFY(arena.bottom() <= own.top());
        QVERIFY(rect_of(s.find("Confirmar")).height() >= 28);
        // Each action's word fits inside its button, "Intercambiar" too.
        for (const QString kind : {"ataque", "roba", "av"}) {
            auto* b = s.find<engine::Button>(QStringLiteral("Accion_") + kind);
            const QFontMetricsF fm(b->label()->theme_drawn_qfont());
            const double ink =
                fm.horizontalAdvance(b->text()) + 2 * b->label()->theme_constant("outline_size");
            QVERIFY2(ink <= b->size().width() - 4, qPrintable(b->text()));
            verify_inside(rect_of(b), rect_of(b->label()), b->text());
        }
    }

    // The round reveal (both moves, VS and the damage chips) stays on screen for its whole
    // hold, however narrow the screen, whole inside the arena's frame.
    void the_round_reveal_stays_on_screen_data() {
        screen_sizes();
    }
    void the_round_reveal_stays_on_screen() {
        QFETCH(QSize, size);
        DuelStage s(size);
        PvpTable* t = open_duel(s);
        QVERIFY(t);
        t->coach()->skip();
        for (int i = 0; i < 600 && !(t->reveal().open && t->_reveal_left > 0); ++i) {
            s.choose_a_move();
            s.h.step(0.05);
        }
        QVERIFY2(t->reveal().open && t->_reveal_left > 0, "no round was revealed");
        if (t->_battle->playing())
            t->_battle->skip();
        s.h.advance(0.3);
        QVERIFY(t->_reveal_left > 0);
        QVERIFY(s.find("Danos"));
        s.snapshot(QStringLiteral("duel_reveal_") + QString::fromLatin1(QTest::currentDataTag()));
        const QRectF view(0, 0, size.width(), size.height());
        verify_inside(view, rect_of(s.find("Centro")), QStringLiteral("Centro"));
        // The arena clips what overflows it.
        const QRectF arena = rect_of(s.find("MarcoJugadas"));
        const int me = s.session()->match().pvp_state.value("tu_asiento").toInt();
        for (const QString& name : {QStringLiteral("Jugadas"), QStringLiteral("Danos"),
                                   QStringLiteral("Arena0"), QStringLiteral("Arena1"),
                                   QStringLiteral("Chip%1").arg(me), QStringLiteral("Chip%1").arg(1 - me)}) {
            engine::Control* part = s.find(name);
            QVERIFY2(part, qPrintable(name));
            verify_inside(arena, rect_of(part), name);
        }
        // The moves, VS and the chips do not cover one another.
        const QRectF rival = rect_of(s.find(QStringLiteral("Arena%1").arg(1 - me)));
        const QRectF own = rect_of(s.find(QStringLiteral("Arena%1").arg(me)));
        const QRectF chips = rect_of(s.find("Danos"));
        QVERIFY(!rival.intersects(own));
        QVERIFY(!chips.intersects(rival) && !chips.intersects(own));
    }
};

QTEST_MAIN(TestPvpTableFit)
#include "tst_pvp_table_fit.moc"
