// The duel table at every screen shape a player may hold, from an upright phone to a desktop
// window: the bars, the rival, the arena, every card of the hand and every button stay whole
// on screen, and the rival's strip, the arena and the own area do not cover each other.
#include "duel_stage.h"
#include "screen_fit.h"
#include "support/snapshot_dir.h"
#include "ui/game/pvp_battle.h"
#include "ui/text_floor.h"

#include <QtTest>

class TestPvpTableFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { use_snapshot_dir(); }

    void every_part_stays_on_screen_data() {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(390, 844), QSize(844, 390), QSize(640, 360), QSize(1280, 720)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())))
                << size;
    }
    void every_part_stays_on_screen() {
        QFETCH(QSize, size);
        DuelStage s(size);
        s.h.tree.add_child(new TextFloor); // small texts raised as the program does
        Motion::reduced = true;
        PvpTable* t = s.open_practice();
        QVERIFY(t);
        for (int i = 0; i < 20 && s.session()->match().pvp_state.isEmpty(); ++i)
            s.h.step();
        t->_battle->skip();
        s.h.advance(0.5);
        s.snapshot(QStringLiteral("duel_fit_") + QString::fromLatin1(QTest::currentDataTag()));
        const QRectF view(0, 0, size.width(), size.height());
        auto rect_of = [](engine::Control* c) { return c->mapRectToScene(c->local_rect()); };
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
};

QTEST_MAIN(TestPvpTableFit)
#include "tst_pvp_table_fit.moc"
